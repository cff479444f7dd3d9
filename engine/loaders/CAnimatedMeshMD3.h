#ifndef RUV_LOADERS_CANIMATED_MESH_MD3_H_INCLUDED
#define RUV_LOADERS_CANIMATED_MESH_MD3_H_INCLUDED

#include "engine/loaders/IAnimatedMeshMD3.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io

namespace scene
{

//! An MD3 model: the file's surfaces and tags kept as read, and one mesh and one tag
//! list interpolated for the frame last asked for.
class CAnimatedMeshMD3 : public IAnimatedMeshMD3
{
public:
	CAnimatedMeshMD3();
	~CAnimatedMeshMD3() override;

	// the model's buffers are reached through the mesh getMesh gives
	u32 getMeshBufferCount() const override { return 0; }
	IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return InterpolatedMesh.getBoundingBox(); }
	void setBoundingBox(const core::aabbox3d<f32>&) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	u32 getFrameCount() const override;
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD3; }

	void setInterpolationShift(u32 shift, u32 loopMode) override;
	SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
	SMD3Mesh* getOriginalMesh() override { return SourceMesh; }

	//! Reads the whole model; false (with a log line) for a missing file or a wrong header.
	virtual bool loadModelFile(u32 modelIndex, io::IReadFile* file);

private:
	struct SCacheInfo
	{
		s32 frame;
		s32 startFrameLoop;
		s32 endFrameLoop;
	};

	SMeshBuffer* createMeshBuffer(const SMD3MeshBuffer* surface) const;
	void buildVertexArray(u32 frameA, u32 frameB, f32 interpolate, const SMD3MeshBuffer* surface,
		SMeshBuffer* dest) const;
	void buildTagArray(u32 frameA, u32 frameB, f32 interpolate);

	SMD3Mesh* SourceMesh;
	u32 InterpolationShift;
	u32 Looping;
	SCacheInfo LastRequest;
	//! LastRequest names what InterpolatedMesh holds; false until the first build and
	//! after the shift or loop mode changed.
	bool LastRequestBuilt;
	SMesh InterpolatedMesh;
	SMD3QuaterionTagList InterpolatedTags;
};

} // namespace scene
} // namespace ruv

#endif
