#ifndef RUV_LOADERS_CANIMATED_MESH_MD2_H_INCLUDED
#define RUV_LOADERS_CANIMATED_MESH_MD2_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/loaders/IAnimatedMeshMD2.h"
#include "engine/mesh/CMeshBuffer.h"

#include <vector>

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io

namespace scene
{

//! An MD2 model: every key frame a de-indexed triangle list, blended into the one
//! buffer whenever a frame is asked for.
class CAnimatedMeshMD2 : public IAnimatedMeshMD2
{
public:
	CAnimatedMeshMD2();
	~CAnimatedMeshMD2() override;

	u32 getMeshBufferCount() const override { return 1; }
	IMeshBuffer* getMeshBuffer(u32 nr) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3d<f32>& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3d<f32>& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

	u32 getFrameCount() const override;
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }

	void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& beginFrame, s32& endFrame, s32& fps) const override;
	bool getFrameLoop(const c8* name, s32& beginFrame, s32& endFrame, s32& fps) const override;
	s32 getAnimationCount() const override;
	const c8* getAnimationName(s32 nr) const override;

	//! Reads the whole model; false (with a log line) when the file is refused.
	virtual bool loadFile(io::IReadFile* file);
	virtual void calculateBoundingBox();

	struct SFrameData
	{
		core::stringc name;
		s32 firstFrame;
		s32 lastFrame;
		s32 framesPerSecond;
	};

	SMeshBuffer* InterpolationBuffer;
	std::vector<std::vector<video::S3DVertex>> KeyFrames;
	core::array<core::aabbox3d<f32>> KeyFrameBoxes;
	core::array<SFrameData> Animations;
	u32 KeyFrameCount;
	s32 NumTriangles;

private:
	void updateInterpolationBuffer(s32 frame, s32 startFrameLoop, s32 endFrameLoop);
};

} // namespace scene
} // namespace ruv

#endif
