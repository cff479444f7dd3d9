#ifndef RUV_MESH_CMESH_BUFFER_H_INCLUDED
#define RUV_MESH_CMESH_BUFFER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! Plain mesh buffer over one of the fixed vertex structures.
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
	CMeshBuffer()
		: ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER),
		  BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f))
	{
	}

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return T().getType(); }
	const void* getVertices() const override { return Vertices.const_pointer(); }
	void* getVertices() override { return Vertices.pointer(); }
	u32 getVertexCount() const override { return Vertices.size(); }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }
	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }

	//! With no vertices the box is the zero box; otherwise the box of the positions.
	void recalculateBoundingBox() override
	{
		if (Vertices.size() == 0)
		{
			BoundingBox.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
			return;
		}
		BoundingBox.reset(Vertices[0].Pos);
		for (u32 i = 1; i < Vertices.size(); ++i)
			BoundingBox.addInternalPoint(Vertices[i].Pos);
	}

	const core::vector3d<f32>* getPosition(u32 i) const override { return &Vertices[i].Pos; }
	core::vector3d<f32>* getPosition(u32 i) override { return &Vertices[i].Pos; }
	const core::vector3d<f32>* getNormal(u32 i) const override { return &Vertices[i].Normal; }
	core::vector3d<f32>* getNormal(u32 i) override { return &Vertices[i].Normal; }
	//! The layer is not looked at: a second set is reached through the vertex array.
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override
	{
		(void)layer;
		return &Vertices[i].TCoords;
	}
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override
	{
		(void)layer;
		return &Vertices[i].TCoords;
	}

	//! Appends vertices of this buffer's own type; indices are rebased onto them (wrapping at 65536).
	//! The box grows without being reset first.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override
	{
		if (vertices == getVertices())
			return;
		const u32 base = getVertexCount();
		Vertices.reallocate(base + numVertices);
		const T* src = (const T*)vertices;
		for (u32 i = 0; i < numVertices; ++i)
		{
			Vertices.push_back(src[i]);
			BoundingBox.addInternalPoint(src[i].Pos);
		}
		Indices.reallocate(getIndexCount() + numIndices);
		for (u32 i = 0; i < numIndices; ++i)
			Indices.push_back((u16)(indices[i] + base));
	}

	//! Does nothing.
	void append(const IMeshBuffer* const other) override { (void)other; }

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

	u32 ChangedID_Vertex;
	u32 ChangedID_Index;
	E_HARDWARE_MAPPING MappingHint_Vertex;
	E_HARDWARE_MAPPING MappingHint_Index;
	video::SMaterial Material;
	core::array<T> Vertices;
	core::array<u16> Indices;
	core::aabbox3d<f32> BoundingBox;
};

typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // namespace scene
} // namespace ruv

#endif
