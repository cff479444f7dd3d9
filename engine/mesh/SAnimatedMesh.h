#ifndef RUV_MESH_SANIMATED_MESH_H_INCLUDED
#define RUV_MESH_SANIMATED_MESH_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

//! An animated mesh holding one reference on each frame's mesh.
class SAnimatedMesh : public IAnimatedMesh
{
public:
	SAnimatedMesh()
		: BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f)), Type(EAMT_UNKNOWN)
	{
	}

	~SAnimatedMesh() override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->drop();
	}

	u32 getFrameCount() const override { return Meshes.size(); }

	//! The frame's mesh; null without frames or for a frame out of range.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override
	{
		(void)detailLevel;
		(void)startFrameLoop;
		(void)endFrameLoop;
		if (frame < 0 || (u32)frame >= Meshes.size())
			return 0;
		return Meshes[frame];
	}

	//! Takes a reference on the mesh and appends it as the next frame; null is ignored.
	void addMesh(IMesh* mesh)
	{
		if (!mesh)
			return;
		mesh->grab();
		Meshes.push_back(mesh);
	}

	u32 getMeshBufferCount() const override { return Meshes.size() ? Meshes[0]->getMeshBufferCount() : 0; }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Meshes.size() ? Meshes[0]->getMeshBuffer(nr) : 0; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		return Meshes.size() ? Meshes[0]->getMeshBuffer(material) : 0;
	}

	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->setMaterialFlag(flag, newvalue);
	}

	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }

	//! The union of the frames' boxes; the zero box without frames.
	void recalculateBoundingBox()
	{
		BoundingBox.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
		if (Meshes.size() == 0)
			return;
		BoundingBox = Meshes[0]->getBoundingBox();
		for (u32 i = 1; i < Meshes.size(); ++i)
			BoundingBox.addInternalBox(Meshes[i]->getBoundingBox());
	}

	E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

	core::aabbox3d<f32> BoundingBox;
	core::array<IMesh*> Meshes;
	E_ANIMATED_MESH_TYPE Type;
};

} // namespace scene
} // namespace ruv

#endif
