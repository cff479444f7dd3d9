#ifndef RUV_MESH_SMESH_H_INCLUDED
#define RUV_MESH_SMESH_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! A static mesh holding one reference on each of its buffers.
class SMesh : public IMesh
{
public:
	SMesh() : BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f)) {}

	~SMesh() override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->drop();
	}

	u32 getMeshBufferCount() const override { return MeshBuffers.size(); }

	//! Null for an index out of range.
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr < MeshBuffers.size() ? MeshBuffers[nr] : 0; }

	//! The last buffer whose material equals the given one.
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		for (s32 i = (s32)MeshBuffers.size() - 1; i >= 0; --i)
			if (material == MeshBuffers[i]->getMaterial())
				return MeshBuffers[i];
		return 0;
	}

	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }

	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
	}

	core::stringc getUserProperty() const override { return UserProperty; }

	//! Takes a reference on the buffer and appends it; null is ignored.
	void addMeshBuffer(IMeshBuffer* buf)
	{
		if (!buf)
			return;
		buf->grab();
		MeshBuffers.push_back(buf);
	}

	//! The union of the buffers' boxes; the zero box without buffers.
	void recalculateBoundingBox()
	{
		if (MeshBuffers.size() == 0)
		{
			BoundingBox.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
			return;
		}
		BoundingBox = MeshBuffers[0]->getBoundingBox();
		for (u32 i = 1; i < MeshBuffers.size(); ++i)
			BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
	}

	core::stringc UserProperty;
	core::array<IMeshBuffer*> MeshBuffers;
	core::aabbox3d<f32> BoundingBox;
};

} // namespace scene
} // namespace ruv

#endif
