#ifndef RUV_SKINNED_CMORPHING_MESH_H_INCLUDED
#define RUV_SKINNED_CMORPHING_MESH_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IMesh.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

//! Adds, for each mesh with a weight other than 0, the weighted position, normal, first
//! texture coordinate and colour of the first buffer's vertices to the destination. A mesh
//! whose first buffer is missing, of another layout or shorter than vertexCount is skipped.
//! Colour channels saturate at 255 and never go down.
template <class V>
void AddWeightedVertexArrays(V* destination, const IMesh* const* meshes, const f32* weights, s32 vertexCount,
	s32 meshCount);

//! Blends a source mesh and weighted target meshes of the same layout into one output
//! buffer, which is the mesh's buffer 0. The source takes the weight the targets leave.
class CMorphingMesh : public IMesh
{
public:
	CMorphingMesh();
	~CMorphingMesh() override;

	//! 1 once init made an output buffer, else 0.
	u32 getMeshBufferCount() const override;
	IMeshBuffer* getMeshBuffer(u32 nr) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3d<f32>& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3d<f32>& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

	//! Holds a reference on the source; it stays the last entry of the targets. Null does nothing.
	void setSource(IMesh* source);
	//! Holds a reference on the target and gives it weight, taken from the source's share.
	//! Does nothing without a source or target.
	void addTargets(IMesh* target, f32 weight);
	//! Room for count targets and the source.
	void reserveTargets(u32 count);
	//! A fresh output buffer copied from the source's first buffer.
	void init();
	//! Recomputes the output while Changed is set.
	void prepare();

	//! The output must be recomputed; prepare clears it.
	bool Changed;
	IMeshBuffer* Buffer;
	IMesh* Source;
	//! The targets in the order added, the source last.
	core::array<IMesh*> Targets;
	//! One per target; the last is the source's, so that they sum to 1.
	core::array<f32> TargetWeights;

private:
	core::aabbox3d<f32> BoundingBox;
};

} // namespace scene
} // namespace ruv

#endif
