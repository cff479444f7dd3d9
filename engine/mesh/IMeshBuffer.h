#ifndef RUV_MESH_IMESH_BUFFER_H_INCLUDED
#define RUV_MESH_IMESH_BUFFER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/EPrimitiveTypes.h"
#include "engine/video/IDriverBinding.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace video
{
class SMaterial;
} // namespace video

namespace scene
{

//! One material, a vertex array, 16-bit indices, a primitive type and a box, plus the
//! hints and change counters a driver reads and the driver's binding, which the buffer owns.
class IMeshBuffer : public virtual IReferenceCounted
{
public:
	IMeshBuffer() : Binding(0), BatchTracking(false), Visible(true) {}

	virtual ~IMeshBuffer()
	{
		if (Binding)
		{
			delete Binding;
			Binding = 0;
		}
	}

	void onDelete() override
	{
		if (Binding)
			Binding->onDelete();
	}

	virtual E_PRIMITIVE_TYPE getPrimitiveType() const = 0;
	virtual video::SMaterial& getMaterial() = 0;
	virtual const video::SMaterial& getMaterial() const = 0;
	virtual video::E_VERTEX_TYPE getVertexType() const = 0;
	//! For vertex type 3 this is an S3DVertexComponentArrays describing the data.
	virtual const void* getVertices() const = 0;
	virtual void* getVertices() = 0;
	virtual u32 getVertexCount() const = 0;
	//! Lowest vertex index the indices refer to.
	virtual u32 getVertexIndexStart() const { return 0; }
	//! One past the highest vertex index the indices refer to.
	virtual u32 getVertexIndexEnd() const { return getVertexCount(); }
	virtual video::E_INDEX_TYPE getIndexType() const = 0;
	virtual const u16* getIndices() const = 0;
	virtual u16* getIndices() = 0;
	virtual u32 getIndexCount() const = 0;
	virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3d<f32>& box) = 0;
	virtual void recalculateBoundingBox() = 0;
	virtual const core::vector3d<f32>* getPosition(u32 i) const = 0;
	virtual core::vector3d<f32>* getPosition(u32 i) = 0;
	virtual const core::vector3d<f32>* getNormal(u32 i) const = 0;
	virtual core::vector3d<f32>* getNormal(u32 i) = 0;
	virtual const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const = 0;
	virtual core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) = 0;
	virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) = 0;
	virtual void append(const IMeshBuffer* const other) = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint,
	                                    E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	virtual u32 getChangedID_Vertex() const = 0;
	virtual u32 getChangedID_Index() const = 0;

	//! The driver's binding; a driver is handed this member's address and attaches its binding here.
	video::IDriverBinding* Binding;
	//! A batch segment compiled from this buffer keeps it as its source: visibility, box
	//! and later content follow the buffer (set on buffers rewritten every frame).
	bool BatchTracking;
	//! Whether the buffer's owner shows it this frame; read by batch segment culling.
	bool Visible;
};

} // namespace scene
} // namespace ruv

#endif
