#ifndef RUV_MESH_IINDEX_BUFFER_H_INCLUDED
#define RUV_MESH_IINDEX_BUFFER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/video/EPrimitiveTypes.h"

namespace ruv
{
namespace scene
{

//! Reference-counted indices of 16 or 32 bits, chosen and changeable at run time.
class IIndexBuffer : public virtual IReferenceCounted
{
public:
	virtual void* getData() = 0;
	virtual video::E_INDEX_TYPE getType() const = 0;
	virtual void setType(video::E_INDEX_TYPE indexType) = 0;
	virtual u32 stride() const = 0;
	virtual u32 size() const = 0;
	//! A 16-bit list keeps the value's low 16 bits.
	virtual void push_back(const u32& element) = 0;
	virtual u32 operator[](u32 index) const = 0;
	virtual u32 getLast() = 0;
	virtual void setValue(u32 index, u32 value) = 0;
	virtual void set_used(u32 usedNow) = 0;
	virtual void reallocate(u32 newSize) = 0;
	virtual u32 allocated_size() const = 0;
	virtual void* pointer() = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) = 0;
	virtual void setDirty() = 0;
	virtual u32 getChangedID() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
