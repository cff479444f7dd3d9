#ifndef RUV_MESH_CVERTEX_BUFFER_H_INCLUDED
#define RUV_MESH_CVERTEX_BUFFER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IVertexBuffer.h"

namespace ruv
{
namespace scene
{

//! Vertices of one of the three fixed vertex types behind a typed list.
class CVertexBuffer : public IVertexBuffer
{
public:
	class IVertexList
	{
	public:
		virtual ~IVertexList() {}
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		virtual void push_back(const video::S3DVertex& element) = 0;
		virtual video::S3DVertex& operator[](const u32 index) const = 0;
		virtual video::S3DVertex& getLast() = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 newSize) = 0;
		virtual u32 allocated_size() const = 0;
		virtual void* pointer() = 0;
		virtual video::E_VERTEX_TYPE getType() const = 0;
	};

	template <class T>
	class CSpecificVertexList : public IVertexList
	{
	public:
		core::array<T> Vertices;

		u32 stride() const override { return sizeof(T); }
		u32 size() const override { return Vertices.size(); }
		void push_back(const video::S3DVertex& element) override { Vertices.push_back((const T&)element); }
		video::S3DVertex& operator[](const u32 index) const override
		{
			return const_cast<T&>(Vertices[index]);
		}
		video::S3DVertex& getLast() override { return Vertices[Vertices.size() - 1]; }
		void set_used(u32 usedNow) override { Vertices.set_used(usedNow); }
		void reallocate(u32 newSize) override { Vertices.reallocate(newSize); }
		u32 allocated_size() const override { return Vertices.allocated_size(); }
		void* pointer() override { return Vertices.pointer(); }
		video::E_VERTEX_TYPE getType() const override { return T().getType(); }
	};

	explicit CVertexBuffer(video::E_VERTEX_TYPE type) : Vertices(nullptr), MappingHint(EHM_NEVER), ChangedID(1)
	{
		setType(type);
	}
	~CVertexBuffer() override { delete Vertices; }

	//! Converts the held vertices: the fields both types have keep their values, the
	//! others start at zero. An unknown type changes nothing.
	void setType(video::E_VERTEX_TYPE vertexType) override;

	void* getData() override { return Vertices->pointer(); }
	video::E_VERTEX_TYPE getType() const override { return Vertices->getType(); }
	u32 stride() const override { return Vertices->stride(); }
	u32 size() const override { return Vertices->size(); }
	void push_back(const video::S3DVertex& element) override { Vertices->push_back(element); }
	video::S3DVertex& operator[](const u32 index) const override { return (*Vertices)[index]; }
	video::S3DVertex& getLast() override { return Vertices->getLast(); }
	void set_used(u32 usedNow) override { Vertices->set_used(usedNow); }
	void reallocate(u32 newSize) override { Vertices->reallocate(newSize); }
	u32 allocated_size() const override { return Vertices->allocated_size(); }
	video::S3DVertex* pointer() override { return (video::S3DVertex*)Vertices->pointer(); }
	E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

private:
	IVertexList* Vertices;
	E_HARDWARE_MAPPING MappingHint;
	u32 ChangedID;
};

} // namespace scene
} // namespace ruv

#endif
