#ifndef RUV_MESH_IDYNAMIC_MESH_BUFFER_H_INCLUDED
#define RUV_MESH_IDYNAMIC_MESH_BUFFER_H_INCLUDED

#include "engine/mesh/IIndexBuffer.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IVertexBuffer.h"

namespace ruv
{
namespace scene
{

//! A mesh buffer answering every data question from its vertex and index buffer objects.
class IDynamicMeshBuffer : public IMeshBuffer
{
public:
	video::E_VERTEX_TYPE getVertexType() const override { return getVertexBuffer().getType(); }
	const void* getVertices() const override { return getVertexBuffer().getData(); }
	void* getVertices() override { return getVertexBuffer().getData(); }
	u32 getVertexCount() const override { return getVertexBuffer().size(); }
	video::E_INDEX_TYPE getIndexType() const override { return getIndexBuffer().getType(); }
	//! For 32-bit indices this is the start of the 32-bit list.
	const u16* getIndices() const override { return (const u16*)getIndexBuffer().getData(); }
	u16* getIndices() override { return (u16*)getIndexBuffer().getData(); }
	u32 getIndexCount() const override { return getIndexBuffer().size(); }
	const core::vector3d<f32>* getPosition(u32 i) const override { return &getVertexBuffer()[i].Pos; }
	core::vector3d<f32>* getPosition(u32 i) override { return &getVertexBuffer()[i].Pos; }
	const core::vector3d<f32>* getNormal(u32 i) const override { return &getVertexBuffer()[i].Normal; }
	core::vector3d<f32>* getNormal(u32 i) override { return &getVertexBuffer()[i].Normal; }
	//! The first coordinates whatever the layer.
	const core::vector2d<f32>* getTCoords(u32 i, u32 = 0) const override { return &getVertexBuffer()[i].TCoords; }
	core::vector2d<f32>* getTCoords(u32 i, u32 = 0) override { return &getVertexBuffer()[i].TCoords; }
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer* const) override {}
	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
	{
		return getVertexBuffer().getHardwareMappingHint();
	}
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
	{
		return getIndexBuffer().getHardwareMappingHint();
	}
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			getVertexBuffer().setHardwareMappingHint(hint);
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			getIndexBuffer().setHardwareMappingHint(hint);
	}
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			getVertexBuffer().setDirty();
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			getIndexBuffer().setDirty();
	}
	u32 getChangedID_Vertex() const override { return getVertexBuffer().getChangedID(); }
	u32 getChangedID_Index() const override { return getIndexBuffer().getChangedID(); }

	virtual IVertexBuffer& getVertexBuffer() const = 0;
	virtual IIndexBuffer& getIndexBuffer() const = 0;
	virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
	virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;
};

} // namespace scene
} // namespace ruv

#endif
