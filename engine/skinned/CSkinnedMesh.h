#ifndef RUV_SKINNED_CSKINNED_MESH_H_INCLUDED
#define RUV_SKINNED_CSKINNED_MESH_H_INCLUDED

#include "engine/skinned/ISkinnedMesh.h"

namespace ruv
{
namespace scene
{

class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class ISceneManager;

//! The joint-and-weight skinned mesh that the B3D, MS3D and X loaders fill. It samples its
//! joints' keys at any frame and skins its vertices on the CPU.
class CSkinnedMesh : public ISkinnedMesh
{
public:
	CSkinnedMesh();
	~CSkinnedMesh() override;

	u32 getMeshBufferCount() const override;
	IMeshBuffer* getMeshBuffer(u32 nr) const override;
	//! The first buffer whose material equals the given one, or null.
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3d<f32>& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3d<f32>& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

	//! The animation length rounded down.
	u32 getFrameCount() const override;
	//! The mesh posed at the frame; -1 returns it untouched. Level and loop are ignored.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override;

	u32 getJointCount() const override;
	const c8* getJointName(u32 number) const override;
	s32 getJointNumber(const c8* name) const override;
	//! Holds a reference on the other mesh until the next borrow or destruction.
	bool useAnimationFrom(const ISkinnedMesh* mesh) override;
	void updateNormalsWhenAnimating(bool on) override;
	void setInterpolationMode(E_INTERPOLATION_MODE mode) override;
	void animateMesh(f32 frame, f32 blend) override;
	void skinMesh() override;
	void convertMeshToTangents() override;
	bool setHardwareSkinning(bool on) override;
	core::array<SSkinMeshBuffer*>& getMeshBuffers() override;
	core::array<SJoint*>& getAllJoints() override;
	const core::array<SJoint*>& getAllJoints() const override;
	void finalize() override;

	SSkinMeshBuffer* createBuffer() override;
	SJoint* createJoint(SJoint* parent = 0) override;
	SSkinWeight* createWeight(SJoint* joint) override;
	SPositionKey* createPositionKey(SJoint* joint) override;
	SScaleKey* createScaleKey(SJoint* joint) override;
	SRotationKey* createRotationKey(SJoint* joint) override;

	bool isStatic() override;

	// Transfers between the joints and the bone nodes of an animated mesh node, entry i of
	// nodes standing for joint i. The walks stop at the shorter of the two arrays and pass
	// over empty entries.

	//! Fills an empty nodes array with one new bone node per joint, arranged as the joint
	//! tree under meshNode. Each entry keeps its creation reference for the array's owner,
	//! besides the reference of its scene parent. A non-empty array is left alone.
	virtual void createJoints(core::array<IBoneSceneNode*>& nodes, IAnimatedMeshSceneNode* meshNode,
		ISceneManager* manager);
	//! The nodes' rotations, positions, hints and skinning spaces become the joints' local
	//! animated matrices and settings; the next skinning uses them as they are.
	virtual void transferJointsToMesh(const core::array<IBoneSceneNode*>& nodes);
	virtual void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& nodes);
	//! The joints' local animated matrices and hints become the nodes' positions, rotations and hints.
	virtual void recoverJointsFromMesh(core::array<IBoneSceneNode*>& nodes);

	//! Decides whether the mesh is animated and how long; prepares the weights once,
	//! after finalize has made the moved flags.
	void checkForAnimation();
	//! Scales the weights of each vertex to sum to 1; weights of 0 or less are removed.
	void normalizeWeights();
	//! Bind-pose matrices of the joint and its subtree; two nulls for every root.
	void CalculateGlobalMatrices(SJoint* joint, SJoint* parent);
	//! Writes the normal, tangent and binormal of the corner p1 of a triangle.
	void calculateTangents(core::vector3d<f32>& normal, core::vector3d<f32>& tangent, core::vector3d<f32>& binormal,
		const core::vector3d<f32>& vt1, const core::vector3d<f32>& vt2, const core::vector3d<f32>& vt3,
		const core::vector2d<f32>& tc1, const core::vector2d<f32>& tc2, const core::vector2d<f32>& tc3);

	//! Samples the three tracks of the joint's animation source at the frame. Each output
	//! and its hint change only when its track gives a value.
	void getFrameData(f32 frame, SJoint* joint, core::vector3d<f32>& position, s32& positionHint,
		core::vector3d<f32>& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint);
	void buildAll_LocalAnimatedMatrices();
	//! Animated global matrices of the joint and its subtree; two nulls for every root.
	void buildAll_GlobalAnimatedMatrices(SJoint* joint = 0, SJoint* parent = 0);
	//! Applies the weights of the joint and of its subtree.
	void SkinJoint(SJoint* joint, SJoint* parent);

private:
	//! What one visit of a tree walk does.
	enum EWalk
	{
		EW_BIND_POSE,
		EW_ANIMATED,
		EW_SKIN
	};

	//! Visits the joint, then its children in order, depth first, with an explicit stack.
	//! A child already on the current path is not followed, and the walk ends after a
	//! number of visits bounded by the joint count. Returns false when it skipped anything.
	bool walk(SJoint* joint, SJoint* parent, EWalk what);
	bool walk(SJoint* joint, SJoint* parent, EWalk what, u32& budget);
	u32 walkBudget() const;
	void visit(SJoint* joint, SJoint* parent, EWalk what);
	//! Every joint of RootJoints with a null parent.
	bool walkRoots(EWalk what);

	void calculateBindPose(SJoint* joint, SJoint* parent);
	void skinWeights(SJoint* joint);
	void prepareWeights();
	bool namesVertex(const SSkinWeight& w) const;
	void attachBuffers();
	void cleanKeys(SJoint* joint);
	void computeBoundingBox();
	void clearMovedFlags();

	core::array<SSkinMeshBuffer*>* TargetBuffers;
	core::array<SSkinMeshBuffer*> Buffers;
	core::array<SJoint*> Joints;
	core::array<SJoint*> RootJoints;
	bool IsAnimated;
	bool SkinningPrepared;
	f32 AnimationLength;
	f32 LastFrame;
	bool UpdateNormals;
	bool HardwareSkinning;
	E_INTERPOLATION_MODE Interpolation;
	core::aabbox3d<f32> BoundingBox;
	core::array<core::array<bool> > VertexMovedFlags;

	//! Set once finalize has made VertexMovedFlags, which never grows afterwards so that
	//! the weights' flag pointers stay valid.
	bool MovedFlagsMade;
	//! The mesh whose keys useAnimationFrom borrowed; one reference is held on it.
	const ISkinnedMesh* AnimationDonor;
	//! The explicit stack of the tree walks, kept between walks.
	struct SWalkFrame
	{
		SJoint* Joint;
		u32 NextChild;
	};
	core::array<SWalkFrame> WalkStack;
};

} // namespace scene
} // namespace ruv

#endif
