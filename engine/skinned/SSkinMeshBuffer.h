#ifndef RUV_SKINNED_SSKIN_MESH_BUFFER_H_INCLUDED
#define RUV_SKINNED_SSKIN_MESH_BUFFER_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/ruvArray.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! The buffer of a skinned mesh: one of three vertex arrays is in use, chosen by
//! VertexType, and a placement for buffers rigidly attached to a joint. Loaders fill the
//! arrays and the material directly.
class SSkinMeshBuffer final : public IMeshBuffer
{
public:
	SSkinMeshBuffer();

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return VertexType; }

	const void* getVertices() const override
	{
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return TwoTCoordVertices.const_pointer();
		case video::EVT_TANGENTS:
			return TangentVertices.const_pointer();
		default:
			return StandardVertices.const_pointer();
		}
	}
	void* getVertices() override { return const_cast<void*>(static_cast<const SSkinMeshBuffer*>(this)->getVertices()); }

	u32 getVertexCount() const override
	{
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return TwoTCoordVertices.size();
		case video::EVT_TANGENTS:
			return TangentVertices.size();
		default:
			return StandardVertices.size();
		}
	}

	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }
	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }
	//! The box of the positions in use; the zero box without vertices.
	void recalculateBoundingBox() override;

	// The index is the caller's to keep below the vertex count.
	const core::vector3d<f32>* getPosition(u32 i) const override { return &getVertex(i)->Pos; }
	core::vector3d<f32>* getPosition(u32 i) override { return &getVertex(i)->Pos; }
	const core::vector3d<f32>* getNormal(u32 i) const override { return &getVertex(i)->Normal; }
	core::vector3d<f32>* getNormal(u32 i) override { return &getVertex(i)->Normal; }
	//! The first coordinate, whatever the layer.
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override
	{
		(void)layer;
		return &getVertex(i)->TCoords;
	}
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override
	{
		(void)layer;
		return &getVertex(i)->TCoords;
	}

	//! Does nothing: skinned buffers are filled by their loader.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override {}
	//! Does nothing.
	void append(const IMeshBuffer* const other) override {}

	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHint_Index; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			MappingHint_Vertex = hint;
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			MappingHint_Index = hint;
	}
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			++ChangedID_Vertex;
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			++ChangedID_Index;
	}
	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return ChangedID_Index; }

	//! Vertex i of the array in use, through the members all three layouts begin with.
	virtual video::S3DVertex* getVertex(u32 i)
	{
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return &TwoTCoordVertices[i];
		case video::EVT_TANGENTS:
			return &TangentVertices[i];
		default:
			return &StandardVertices[i];
		}
	}
	const video::S3DVertex* getVertex(u32 i) const { return const_cast<SSkinMeshBuffer*>(this)->getVertex(i); }

	//! Standard vertices become two-coordinate ones with a zero second coordinate.
	virtual void MoveTo_2TCoords();
	//! Standard or two-coordinate vertices become tangent ones with zero tangents.
	virtual void MoveTo_Tangents();

	u32 ChangedID_Vertex;
	u32 ChangedID_Index;
	E_HARDWARE_MAPPING MappingHint_Vertex;
	E_HARDWARE_MAPPING MappingHint_Index;
	//! Placement of a buffer rigidly attached to a joint.
	core::matrix4 Transformation;
	video::SMaterial Material;
	video::E_VERTEX_TYPE VertexType;
	core::array<video::S3DVertexTangents> TangentVertices;
	core::array<video::S3DVertex2TCoords> TwoTCoordVertices;
	core::array<video::S3DVertex> StandardVertices;
	core::array<u16> Indices;
	core::aabbox3d<f32> BoundingBox;
};

} // namespace scene
} // namespace ruv

#endif
