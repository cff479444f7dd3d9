#ifndef RUV_SCENE_ISCENENODE_H_INCLUDED
#define RUV_SCENE_ISCENENODE_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvList.h"
#include "engine/core/ruvString.h"
#include "engine/scene/ESceneNodeTypes.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/xml/IAttributeExchangingObject.h"

namespace ruv
{
namespace video
{
class ITexture;
class SMaterial;
} // namespace video

namespace scene
{

class ISceneManager;
class ISceneNodeAnimator;
class ITriangleSelector;

//! Bits of a node's flags word.
enum E_SCENE_NODE_FLAG : u32
{
	ESNF_SCALE_ANIMATED = 0x01,
	ESNF_ROTATION_ANIMATED = 0x02,
	ESNF_POSITION_ANIMATED = 0x04,
	ESNF_SCALE_CHANGED = 0x08,
	ESNF_ROTATION_CHANGED = 0x10,
	ESNF_POSITION_CHANGED = 0x20,
	//! The absolute transformation changed in this animation step.
	ESNF_ABSOLUTE_CHANGED = 0x40,
	ESNF_PARENT_CHANGED = 0x80,
	ESNF_DEBUG_OBJECT = 0x100,
	//! The cached world box must be recomputed.
	ESNF_BOX_STALE = 0x200
};

//! A node of the scene tree: its place in the tree, its transformation (a
//! relative position, rotation and scale with a lazily rebuilt relative matrix,
//! and the absolute matrix), its animators, identity and drawing settings.
class ISceneNode : public virtual io::IAttributeExchangingObject
{
public:
	//! A node under parent (which takes a reference when not null).
	ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	//! A detached node without scene manager, attached later.
	ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Detaches and releases every child and the triangle selector.
	~ISceneNode() override;

	//! Lets the visible subtree register itself for drawing.
	virtual void OnRegisterSceneNode();
	//! Runs the animators, brings the absolute transformation up to date and animates the children.
	virtual void OnAnimate(u32 timeMs);
	//! Advances only the animators' clocks, here and below.
	virtual void OnUpdateTime(u32 timeMs);

	//! Draws one registered entry; renderData is what the node gave when it registered.
	virtual void render(void* renderData) = 0;
	//! The number of vertices drawn for that entry, which orders equal materials; -1 here.
	virtual s32 getRenderVertexCount(void* renderData) const { return -1; }

	virtual const c8* getName() const { return Name.c_str(); }
	//! Null sets the empty name.
	virtual void setName(const c8* name) { Name = name; }
	virtual void setName(const core::stringc& name) { Name = name; }

	//! The box in the node's own space.
	virtual const core::aabbox3df& getBoundingBox() const = 0;
	//! The box in world space, cached until the absolute transformation changes.
	virtual const core::aabbox3df& getTransformedBoundingBox() const;

	virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
	virtual void setAbsoluteTransformation(const core::matrix4& m);
	//! The relative matrix, rebuilt first when a component changed or is animated.
	virtual const core::matrix4& getRelativeTransformation() const;
	//! Decomposes m into position, rotation and scale and keeps m itself in use.
	virtual void setRelativeTransformation(const core::matrix4& m);

	virtual bool isVisible() const { return Visible; }
	virtual bool& getVisibility() { return Visible; }
	//! Stores the flag only; no hook is called.
	virtual void setVisible(bool visible) { Visible = visible; }

	//! True when any of the given ESCENE_NODE_ANIMATION_FLAG bits is set.
	virtual bool isAnimated(u32 flags) const { return (Flags & flags) != 0; }
	virtual void setIsAnimated(u32 flags, bool on);

	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }
	//! The unique id of an asset node; "" here.
	virtual const c8* getUID() const { return ""; }
	//! The scope id of an asset node; "" here.
	virtual const c8* getScopeID() const { return ""; }

	//! Appends child (it leaves its former parent); null, the node itself and its ancestors are ignored.
	virtual void addChild(ISceneNode* child);
	//! Detaches a child; false when it is not one.
	virtual bool removeChild(ISceneNode* child);
	virtual void removeAll();
	//! Leaves the parent. The parent's reference may have been the last one.
	virtual void remove();

	//! Appends the animator (no check for a second entry), references and binds it.
	virtual void addAnimator(ISceneNodeAnimator* animator);
	virtual void removeAnimator(ISceneNodeAnimator* animator);
	virtual void removeAnimators();
	//! Keeps a reference on an animator that writes into this node but runs elsewhere.
	virtual void addBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimators();

	//! The node's materials; none here.
	virtual video::SMaterial* getMaterial(u32 index) { return nullptr; }
	virtual u32 getMaterialCount() const { return 0; }
	virtual void notifyMaterialChanged() {}

	// The components, for animators to write through.
	virtual core::vector3df& getScale() { return Scale; }
	virtual void setScale(const core::vector3df& scale);
	virtual core::quaternion& getRotation() { return Rotation; }
	virtual void setRotation(const core::quaternion& rotation);
	virtual core::vector3df& getPosition() { return Position; }
	virtual void setPosition(const core::vector3df& position);
	virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

	//! Which debug drawings the node shows; the bits belong to each node type.
	virtual void setDebugDataVisible(s32 state) { DebugDataVisible = state; }

	//! The user properties of an asset node; null here.
	virtual const void* getUserProperty() const { return nullptr; }
	virtual const c8* getUserPropertyStr() const { return nullptr; }

	virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
	virtual void setTriangleSelector(ITriangleSelector* selector);

	virtual void updateAbsolutePosition(bool updateChildren = false);

	virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }
	//! A detached copy with one reference for the caller; null for a node that cannot be copied.
	virtual ISceneNode* clone() { return nullptr; }

	//! An opaque value for the game; the engine never reads it.
	virtual void setGameData(void* data) { GameData = data; }
	virtual void* getGameData() const { return GameData; }
	//! Added to the squared camera distance when transparent entries are ordered.
	virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
	virtual f32 getCameraOffset() const { return CameraOffset; }
	//! Within the solid and the transparent pass a higher layer is drawn earlier.
	virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
	virtual s32 getRenderingLayer() const { return RenderingLayer; }

	virtual void onMaterialChanged() {}
	//! Asset nodes go back to their source's transformation.
	virtual void resetTransform(bool recursive) {}
	//! Unbinds and releases the animators while the node is whole.
	void onDelete() override;
	virtual void notifyVisibilityChanged(bool visible) {}
	virtual void onChangedSceneManager() {}

	void SetOption(u32 option, bool on);
	bool GetOption(u32 option) const { return (Options & option) != 0; }
	u32 getNodeFlags() const { return Flags; }
	void SetNodeFlags(u32 flags) { Flags = flags; }
	void setAutomaticCulling(E_CULLING_TYPE state) { AutomaticCullingState = state; }
	E_CULLING_TYPE getAutomaticCulling() const { return AutomaticCullingState; }
	s32 isDebugDataVisible() const { return DebugDataVisible; }
	void setIsDebugObject(bool debugObject);
	bool isDebugObject() const { return (Flags & ESNF_DEBUG_OBJECT) != 0; }

	const core::list<ISceneNode*>& getChildren() const { return Children; }
	ISceneNode* getParent() const { return Parent; }
	ISceneManager* getSceneManager() const { return SceneManager; }
	const core::list<ISceneNodeAnimator*>& getAnimators() const { return Animators; }
	const core::list<ISceneNodeAnimator*>& getBindedAnimators() const { return BindedAnimators; }

	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on);
	//! Layers above 3 are ignored.
	void setMaterialTexture(u32 layer, video::ITexture* texture);
	void setMaterialType(video::E_MATERIAL_TYPE type);

	void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }

	// Depth-first searches of the subtree, the node itself first; the first match or null.
	ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type);
	void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out);
	// Texts are compared ignoring ASCII letter case; a null text matches nothing.
	ISceneNode* getSceneNodeFromName(const c8* name);
	const ISceneNode* getSceneNodeFromName(const c8* name) const;
	ISceneNode* getSceneNodeFromUID(const c8* uid);
	const ISceneNode* getSceneNodeFromUID(const c8* uid) const;
	ISceneNode* getSceneNodeFromScopeID(const c8* scopeId);
	const ISceneNode* getSceneNodeFromScopeID(const c8* scopeId) const;

	//! The second half of addChild: the node leaves its parent and takes the new one's manager.
	void setParent(ISceneNode* newParent);
	//! Takes the parent's scene manager (mgr when there is no parent) and passes it down.
	void setSceneManager(ISceneManager* mgr);
	//! Copies the base members, the children and the animators of from into this fresh copy.
	void cloneMembers(ISceneNode* from);
	//! Prints the subtree, one indented line per node.
	void LogTree(s32 depth);

protected:
	//! Runs every animator, then animates every child. Either may remove this
	//! node, any animator or any sibling meanwhile: the walks stand on held
	//! copies of the lists and skip what left them; the caller holds the node.
	void animateAnimators(u32 timeMs);
	void animateChildren(u32 timeMs);
	//! Whether the animator is still one of this node's.
	bool hasAnimator(const ISceneNodeAnimator* animator) const;

	//! The rotation of a matrix taken as given (a scaled matrix is not divided by its scale first).
	static core::quaternion getRotationFromMatrix(const core::matrix4& m);
	static core::vector3df getScaleFromMatrix(const core::matrix4& m);

	core::stringc Name;
	core::matrix4 AbsoluteTransformation;
	mutable core::matrix4 RelativeTransformation;
	core::vector3df Position;
	core::quaternion Rotation;
	core::vector3df Scale;
	mutable core::aabbox3df TransformedBoundingBox;
	ISceneNode* Parent;
	core::list<ISceneNode*> Children;
	core::list<ISceneNodeAnimator*> Animators;
	core::list<ISceneNodeAnimator*> BindedAnimators;
	s32 ID;
	ISceneManager* SceneManager;
	ITriangleSelector* TriangleSelector;
	E_CULLING_TYPE AutomaticCullingState;
	u32 Options;
	mutable u32 Flags;
	bool Visible;
	s32 DebugDataVisible;
	void* GameData;
	f32 CameraOffset;
	s32 RenderingLayer;
};

} // namespace scene
} // namespace ruv

#endif
