#ifndef RUV_SKINNED_IANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_IANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/loaders/IAnimatedMeshMD2.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IAnimatedMesh;
class IBoneSceneNode;
class IMesh;
class IShadowVolumeSceneNode;
struct SMD3QuaterionTag;
class IAnimatedMeshSceneNode;

//! How an animated mesh node and the bone nodes of its skinned mesh exchange the pose.
enum E_JOINT_UPDATE_ON_RENDER
{
	//! No bone nodes are used.
	EJUOR_NONE = 0,
	//! Each animation step copies the joints into the bone nodes.
	EJUOR_READ,
	//! Drawing builds the mesh from the bone nodes.
	EJUOR_CONTROL
};

//! Told when a non-looping animation has passed its end.
class IAnimationEndCallBack : public virtual IReferenceCounted
{
public:
	virtual void animationEnded(IAnimatedMeshSceneNode* node) = 0;
};

//! A scene node that plays an animated mesh (type "amsh").
class IAnimatedMeshSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	virtual void setCurrentFrame(f32 frame) = 0;
	//! The loop is clamped to the mesh's frames; always true.
	virtual bool setFrameLoop(s32 begin, s32 end) = 0;
	virtual void setAnimationSpeed(f32 framesPerSecond) = 0;
	//! Null mesh stands for the node's own; null when the driver has no stencil buffer.
	virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = nullptr, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 10000.0f) = 0;
	virtual IBoneSceneNode* getJointNode(const c8* jointName) = 0;
	virtual IBoneSceneNode* getJointNode(u32 jointID) = 0;
	virtual u32 getJointCount() const = 0;
	virtual IBoneSceneNode* getMS3DJointNode(const c8* jointName) = 0;
	virtual IBoneSceneNode* getXJointNode(const c8* jointName) = 0;
	virtual bool setMD2Animation(EMD2_ANIMATION_TYPE anim) = 0;
	virtual bool setMD2Animation(const c8* animationName) = 0;
	virtual f32 getFrameNr() const = 0;
	//! The first and last frame of the current loop.
	virtual s32 getStartFrame() const = 0;
	virtual s32 getEndFrame() const = 0;
	virtual void setLoopMode(bool playAnimationLooped) = 0;
	//! Null clears the callback.
	virtual void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) = 0;
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
	//! Null keeps the current mesh.
	virtual void setMesh(IAnimatedMesh* mesh) = 0;
	//! The mesh played; no reference is added.
	virtual IAnimatedMesh* getMesh() const = 0;
	//! The named tag of the node's MD3 tags in its parent model's space; never null.
	virtual const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) = 0;
	virtual void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) = 0;
	//! Blends the bone nodes into each newly chosen pose over this time.
	virtual void setTransitionTime(f32 time) = 0;
	//! Poses the bone nodes at the current frame; called by the node's user once per frame.
	virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
	//! Draws the buffers with the identity world transformation.
	virtual void setRenderFromIdentity(bool on) = 0;
};

} // namespace scene
} // namespace ruv

#endif
