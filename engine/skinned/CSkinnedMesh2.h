#ifndef RUV_SKINNED_CSKINNEDMESH2_H_INCLUDED
#define RUV_SKINNED_CSKINNEDMESH2_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

class ISceneNode;

//! Skin data in the shape of a skin controller: a bind shape matrix, joints by name with
//! their inverse bind matrices, a weight list, and per vertex a count of (joint index,
//! weight index) pairs.
class CSkin : public virtual IReferenceCounted
{
public:
	core::matrix4 BindShapeMatrix;
	core::array<core::matrix4> InverseBindMatrices;
	core::array<f32> Weights;
	//! One per vertex of the source buffer.
	core::array<u8> VertexInfluenceCounts;
	//! Two per influence, joint index then weight index, vertex after vertex.
	core::array<u8> InfluencePairs;
	core::array<core::stringc> JointNames;
};

//! An animated mesh whose one buffer is a copy of a source mesh's buffer 0, deformed on
//! the CPU by a skin whose joints are scene nodes found by scope id under a skeleton root.
class CSkinnedMesh2 : public IAnimatedMesh
{
public:
	CSkinnedMesh2();
	~CSkinnedMesh2() override;

	u32 getMeshBufferCount() const override { return 1; }
	//! The one skinned buffer, whatever the argument.
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return SkinnedBuffer; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override { return SkinnedBuffer; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override {}
	u32 getFrameCount() const override { return 1; }
	//! Skins and returns the mesh itself.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	virtual void OnAnimate(u32 timeMs);

	// Null arguments are ignored.
	void setSkin(const CSkin* skin);
	void setSkeleton(const ISceneNode* root);
	//! Copies the source's buffer 0 into a new skinned buffer of the same vertex type.
	void setSource(const IMesh* mesh);

	//! Looks the joint nodes up by name, once per skin or skeleton.
	void prepareSkeletonMtxPtrCache();
	//! Joint node matrix times inverse bind matrix, per joint.
	void prepareSkeletonMtxCache();
	//! Moves the skinned buffer's positions to the skeleton's pose; nothing until the
	//! source, the skin and the skeleton are all set.
	void skin();

	const core::vector3df& getFirstVertexOffset() const { return FirstVertexOffset; }
	const core::array<core::matrix4>& getSkeletonMtxCache() const { return SkeletonMtxCache; }

private:
	void releaseJointNodes();

	const IMesh* Source;
	const CSkin* Skin;
	const ISceneNode* Skeleton;
	bool SkeletonMtxPtrCacheDirty;
	core::aabbox3d<f32> BoundingBox;
	core::vector3df FirstVertexOffset;
	//! Per joint, its node's absolute transformation, or null when no node has its name.
	core::array<const core::matrix4*> SkeletonMtxPtrCache;
	core::array<core::matrix4> SkeletonMtxCache;
	//! The joint nodes found, each held by one reference while the cache points into it.
	core::array<const ISceneNode*> SkeletonNodes;
	IMeshBuffer* SkinnedBuffer;
};

} // namespace scene
} // namespace ruv

#endif
