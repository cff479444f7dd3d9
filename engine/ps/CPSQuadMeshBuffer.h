#ifndef RUV_PS_CPSQUADMESHBUFFER_H_INCLUDED
#define RUV_PS_CPSQUADMESHBUFFER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IMeshBuffer.h"

namespace ruv
{
namespace ps
{

//! The template quad a particle is drawn as: its vertex layout, four texture
//! coordinates, six indices and (through its material) the default colour.
class CPSQuadMeshBuffer : public scene::IMeshBuffer
{
public:
	CPSQuadMeshBuffer();

	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
	//! The owner's material; a white default one while none is set.
	video::SMaterial& getMaterial() override;
	const video::SMaterial& getMaterial() const override;
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Vertices; }
	void* getVertices() override { return &Vertices; }
	u32 getVertexCount() const override { return 4; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3d<f32>&) override {}
	void recalculateBoundingBox() override {}
	const core::vector3d<f32>* getPosition(u32) const override { return &Spare; }
	core::vector3d<f32>* getPosition(u32) override { return &Spare; }
	const core::vector3d<f32>* getNormal(u32) const override { return &Spare; }
	core::vector3d<f32>* getNormal(u32) override { return &Spare; }
	const core::vector2d<f32>* getTCoords(u32, u32) const override { return &TexCoords[0]; }
	core::vector2d<f32>* getTCoords(u32, u32) override { return &TexCoords[0]; }
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer* const) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return scene::EHM_STREAM; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return scene::EHM_STREAM; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING, scene::E_BUFFER_TYPE) override {}
	void setDirty(scene::E_BUFFER_TYPE) override {}
	u32 getChangedID_Vertex() const override { return 0; }
	u32 getChangedID_Index() const override { return 0; }

	//! Not owned; null for none.
	video::SMaterial* Material;

private:
	video::S3DVertexComponentArrays Vertices;
	core::array<u16> Indices;
	core::aabbox3d<f32> Box;
	core::vector3d<f32> Spare;
	u8 ColorSlot[4];
	core::vector2d<f32> TexCoords[4];
};

} // namespace ps
} // namespace ruv

#endif
