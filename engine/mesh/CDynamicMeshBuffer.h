#ifndef RUV_MESH_CDYNAMIC_MESH_BUFFER_H_INCLUDED
#define RUV_MESH_CDYNAMIC_MESH_BUFFER_H_INCLUDED

#include "engine/mesh/CIndexBuffer.h"
#include "engine/mesh/CVertexBuffer.h"
#include "engine/mesh/IDynamicMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! A triangle-list mesh buffer over a vertex and an index buffer object of run-time types.
class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
	CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
		: BoundingBox(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), VertexBuffer(new CVertexBuffer(vertexType)),
		  IndexBuffer(new CIndexBuffer(indexType))
	{
	}

	~CDynamicMeshBuffer() override
	{
		if (VertexBuffer)
			VertexBuffer->drop();
		if (IndexBuffer)
			IndexBuffer->drop();
	}

	IVertexBuffer& getVertexBuffer() const override { return *VertexBuffer; }
	IIndexBuffer& getIndexBuffer() const override { return *IndexBuffer; }

	void setVertexBuffer(IVertexBuffer* newBuffer) override
	{
		if (newBuffer)
			newBuffer->grab();
		if (VertexBuffer)
			VertexBuffer->drop();
		VertexBuffer = newBuffer;
	}

	void setIndexBuffer(IIndexBuffer* newBuffer) override
	{
		if (newBuffer)
			newBuffer->grab();
		if (IndexBuffer)
			IndexBuffer->drop();
		IndexBuffer = newBuffer;
	}

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	//! The zero box without vertices, else the box of the positions.
	void recalculateBoundingBox() override
	{
		const u32 n = VertexBuffer->size();
		if (!n)
		{
			BoundingBox.reset(0.f, 0.f, 0.f);
			return;
		}
		BoundingBox.reset((*VertexBuffer)[0].Pos);
		for (u32 i = 1; i < n; ++i)
			BoundingBox.addInternalPoint((*VertexBuffer)[i].Pos);
	}

	video::SMaterial Material;
	core::aabbox3d<f32> BoundingBox;

private:
	IVertexBuffer* VertexBuffer;
	IIndexBuffer* IndexBuffer;
};

} // namespace scene
} // namespace ruv

#endif
