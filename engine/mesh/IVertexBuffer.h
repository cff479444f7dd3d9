#ifndef RUV_MESH_IVERTEX_BUFFER_H_INCLUDED
#define RUV_MESH_IVERTEX_BUFFER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/video/EPrimitiveTypes.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

//! Reference-counted vertices whose vertex type is chosen, and can change, at run time.
//! Every vertex is seen through its leading S3DVertex part.
class IVertexBuffer : public virtual IReferenceCounted
{
public:
	virtual void* getData() = 0;
	virtual video::E_VERTEX_TYPE getType() const = 0;
	virtual void setType(video::E_VERTEX_TYPE vertexType) = 0;
	virtual u32 stride() const = 0;
	virtual u32 size() const = 0;
	//! Appends a copy of the vertex of this buffer's type that begins at element.
	virtual void push_back(const video::S3DVertex& element) = 0;
	virtual video::S3DVertex& operator[](const u32 index) const = 0;
	virtual video::S3DVertex& getLast() = 0;
	virtual void set_used(u32 usedNow) = 0;
	virtual void reallocate(u32 newSize) = 0;
	virtual u32 allocated_size() const = 0;
	virtual video::S3DVertex* pointer() = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) = 0;
	virtual void setDirty() = 0;
	virtual u32 getChangedID() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
