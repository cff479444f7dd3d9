#ifndef RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/loaders/IAnimatedMeshMD3.h"
#include "engine/skinned/IAnimatedMeshSceneNode.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class CSkinnedMesh;

//! A node's MD3 tags: the name under which it asks its parent model for a tag, and its
//! own tags in the parent model's space.
struct SMD3Special
{
	core::stringc TagName;
	SMD3QuaterionTagList AbsoluteTags;
};

//! A node playing a frame-animated or joint-skinned mesh (type "amsh"); detached at
//! construction. Holds a reference on its mesh, its end callback, its shadow and each
//! of its bone nodes.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale);
	~CAnimatedMeshSceneNode() override;

	void setCurrentFrame(f32 frame) override;
	bool setFrameLoop(s32 begin, s32 end) override;
	void setAnimationSpeed(f32 framesPerSecond) override;
	IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = nullptr, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 10000.0f) override;
	IBoneSceneNode* getJointNode(const c8* jointName) override;
	IBoneSceneNode* getJointNode(u32 jointID) override;
	u32 getJointCount() const override;
	IBoneSceneNode* getMS3DJointNode(const c8* jointName) override { return getJointNode(jointName); }
	IBoneSceneNode* getXJointNode(const c8* jointName) override { return getJointNode(jointName); }
	bool setMD2Animation(EMD2_ANIMATION_TYPE anim) override;
	bool setMD2Animation(const c8* animationName) override;
	f32 getFrameNr() const override { return FrameNr; }
	s32 getStartFrame() const override { return StartFrame; }
	s32 getEndFrame() const override { return EndFrame; }
	void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
	void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) override;
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
	void setMesh(IAnimatedMesh* mesh) override;
	IAnimatedMesh* getMesh() const override { return Mesh; }
	const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) override;
	void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) override;
	void setTransitionTime(f32 time) override;
	void animateJoints(bool calculateAbsolutePositions = true) override;
	void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	//! The mesh's own box (the node's box without a mesh).
	const core::aabbox3df& getBoundingBox() const override;
	//! Forgets the shadow, or empties a bone node's slot.
	bool removeChild(ISceneNode* child) override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	void updateAbsolutePosition(bool updateChildren = false) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }
	ISceneNode* clone() override;

	//! The frame shown at the scene time, running the end callback when it is past the end.
	f32 buildFrameNr(u32 timeMs);
	//! Creates the bone nodes of a skinned mesh once.
	void checkJoints();
	void beginTransition();

	// What the tests and tools read.
	u32 getStartTime() const { return StartTime; }
	f32 getAnimationSpeed() const { return FramesPerSecond; }
	bool getLoopMode() const { return Looping; }
	E_JOINT_UPDATE_ON_RENDER getJointMode() const { return JointMode; }
	u32 getTransitionTime() const { return TransitionTime; }
	f32 getTransitionBlend() const { return TransitionBlend; }
	f32 getTransitionRate() const { return TransitionRate; }
	bool areJointsCreated() const { return JointsCreated; }
	s32 getRenderCallCount() const { return RenderCallCount; }
	IShadowVolumeSceneNode* getShadow() const { return Shadow; }
	const core::array<IBoneSceneNode*>& getJointNodes() const { return JointNodes; }
	const core::aabbox3df& getFrameBoundingBox() const { return BoundingBox; }
	SMD3Special& getMD3Special() { return MD3Special; }

protected:
	//! The geometry of the current frame; a skinned mesh is animated and skinned first.
	IMesh* frameGeometry(f32 frame);
	//! Sets the world transformation of buffer i where buffers carry their own.
	void setBufferTransform(video::IVideoDriver* driver, u32 i) const;
	void renderDebugData(video::IVideoDriver* driver, IMesh* m);
	void updateBoneSubtrees();

	core::array<video::SMaterial> Materials;
	core::aabbox3df BoundingBox;
	IAnimatedMesh* Mesh;
	//! Mesh when it is a joint-skinned mesh, else null.
	CSkinnedMesh* SkinnedMesh;
	u32 StartTime;
	s32 StartFrame;
	s32 EndFrame;
	//! Frames per millisecond.
	f32 FramesPerSecond;
	f32 FrameNr;
	E_JOINT_UPDATE_ON_RENDER JointMode;
	bool JointsCreated;
	u32 TransitionTime;
	f32 TransitionRate;
	f32 TransitionBlend;
	bool Looping;
	bool ReadOnlyMaterials;
	IAnimationEndCallBack* AnimationEndCallback;
	s32 RenderCallCount;
	IShadowVolumeSceneNode* Shadow;
	//! Entry i is the bone node of joint i, or null once removeChild took it out.
	core::array<IBoneSceneNode*> JointNodes;
	core::array<core::matrix4> SavedJointMatrices;
	bool RenderFromIdentity;
	SMD3Special MD3Special;
};

} // namespace scene
} // namespace ruv

#endif
