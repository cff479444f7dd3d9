#ifndef RUV_MESH_CINDEX_BUFFER_H_INCLUDED
#define RUV_MESH_CINDEX_BUFFER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IIndexBuffer.h"

namespace ruv
{
namespace scene
{

//! 16- or 32-bit indices behind a typed list.
class CIndexBuffer : public IIndexBuffer
{
public:
	class IIndexList
	{
	public:
		virtual ~IIndexList() {}
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		virtual void push_back(const u32& element) = 0;
		virtual u32 operator[](u32 index) const = 0;
		virtual u32 getLast() = 0;
		virtual void setValue(u32 index, u32 value) = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 newSize) = 0;
		virtual u32 allocated_size() const = 0;
		virtual void* pointer() = 0;
		virtual video::E_INDEX_TYPE getType() const = 0;
	};

	template <class T>
	class CSpecificIndexList : public IIndexList
	{
	public:
		core::array<T> Indices;

		u32 stride() const override { return sizeof(T); }
		u32 size() const override { return Indices.size(); }
		void push_back(const u32& element) override { Indices.push_back((T)element); }
		u32 operator[](u32 index) const override { return (u32)Indices[index]; }
		u32 getLast() override { return (u32)Indices[Indices.size() - 1]; }
		void setValue(u32 index, u32 value) override { Indices[index] = (T)value; }
		void set_used(u32 usedNow) override { Indices.set_used(usedNow); }
		void reallocate(u32 newSize) override { Indices.reallocate(newSize); }
		u32 allocated_size() const override { return Indices.allocated_size(); }
		void* pointer() override { return Indices.pointer(); }
		video::E_INDEX_TYPE getType() const override
		{
			return sizeof(T) == sizeof(u16) ? video::EIT_16BIT : video::EIT_32BIT;
		}
	};

	explicit CIndexBuffer(video::E_INDEX_TYPE type) : Indices(nullptr), MappingHint(EHM_NEVER), ChangedID(1)
	{
		setType(type);
	}
	~CIndexBuffer() override { delete Indices; }

	//! 1 makes a 32-bit list, anything else a 16-bit one; narrowed indices keep their low 16 bits.
	void setType(video::E_INDEX_TYPE indexType) override
	{
		IIndexList* list;
		if (indexType == video::EIT_32BIT)
			list = new CSpecificIndexList<u32>;
		else
			list = new CSpecificIndexList<u16>;
		if (Indices)
		{
			list->reallocate(Indices->size());
			for (u32 i = 0; i < Indices->size(); ++i)
				list->push_back((*Indices)[i]);
			delete Indices;
		}
		Indices = list;
	}

	void* getData() override { return Indices->pointer(); }
	video::E_INDEX_TYPE getType() const override { return Indices->getType(); }
	u32 stride() const override { return Indices->stride(); }
	u32 size() const override { return Indices->size(); }
	void push_back(const u32& element) override { Indices->push_back(element); }
	u32 operator[](u32 index) const override { return (*Indices)[index]; }
	u32 getLast() override { return Indices->getLast(); }
	void setValue(u32 index, u32 value) override { Indices->setValue(index, value); }
	void set_used(u32 usedNow) override { Indices->set_used(usedNow); }
	void reallocate(u32 newSize) override { Indices->reallocate(newSize); }
	u32 allocated_size() const override { return Indices->allocated_size(); }
	void* pointer() override { return Indices->pointer(); }
	E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

private:
	IIndexList* Indices;
	E_HARDWARE_MAPPING MappingHint;
	u32 ChangedID;
};

} // namespace scene
} // namespace ruv

#endif
