#ifndef RUV_VIDEO_IDRIVER_BINDING_H_INCLUDED
#define RUV_VIDEO_IDRIVER_BINDING_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/video/EDriverTypes.h"

namespace ruv
{
namespace scene
{
class IBatchList;
}

namespace video
{

class IBatchBinding;

//! Driver-private data attached to a mesh buffer; the buffer owns it and deletes it with itself.
class IDriverBinding
{
public:
	virtual ~IDriverBinding() {}
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	//! Notice that the mesh buffer is going away.
	virtual void onDelete() {}
	//! The batch part of the binding, for drivers that compile buffers into batches.
	virtual IBatchBinding* getBatchBinding() { return 0; }
};

//! Where a compiled mesh buffer's vertices live in a batch list: the driver writes the
//! buffer's processed vertices there; the list re-points it when it moves the segment.
class IBatchBinding : public IDriverBinding
{
public:
	IBatchBinding() : BatchList(0), BatchId(0), SegmentId(0) {}
	IBatchBinding* getBatchBinding() override { return this; }

	scene::IBatchList* BatchList;
	u32 BatchId;
	u32 SegmentId;
};

} // namespace video
} // namespace ruv

#endif
