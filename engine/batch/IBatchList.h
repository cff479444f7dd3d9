#ifndef RUV_BATCH_IBATCH_LIST_H_INCLUDED
#define RUV_BATCH_IBATCH_LIST_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/video/EPrimitiveTypes.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace video
{
class CBatchBuffer;
}

namespace core
{
template <class T>
class aabbox3d;
template <class T>
class vector3d;
} // namespace core

namespace scene
{
class IMeshBuffer;
class IBatchList;

//! What the driver knows about the draw that produced a segment.
struct SCompileInfo
{
	SCompileInfo() : MeshBuffer(0) {}

	//! The mesh buffer drawn into the segment, or null.
	const IMeshBuffer* MeshBuffer;
};

//! Told about every compiled segment; lists never delete their callback.
class IBatchCompileCallback
{
public:
	virtual void operator()(IBatchList* list, u32 batch, u32 segment, const SCompileInfo& info) = 0;
};

//! Static batches of a compiled scene subtree: each batch has one buffer (one material)
//! and is cut into segments, one per draw compiled into it.
class IBatchList
{
public:
	IBatchList() : CompileCallback(0) {}
	virtual ~IBatchList() {}

	//! The index of a new batch without buffer.
	virtual u32 addBatch() = 0;
	//! Records a segment of the last added batch; returns its index within the batch.
	virtual u32 addSegment(u32 batch, u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd) = 0;
	virtual u32 getBatchCount() const = 0;
	//! Makes the buffer the batch's (a reference is taken; the previous buffer's is dropped).
	virtual void setBuffer(u32 batch, video::CBatchBuffer* buffer) = 0;
	//! The batch's buffer, no reference taken.
	virtual video::CBatchBuffer* getBuffer(u32 batch) const = 0;
	virtual u32 getSegmentCount(u32 batch) const = 0;
	virtual void getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const = 0;
	virtual void getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const = 0;
	virtual void* getSegmentData(u32 batch, u32 segment) = 0;
	virtual const void* getSegmentData(u32 batch, u32 segment) const = 0;
	//! The box of the segment's vertices, computed from the batch buffer.
	virtual void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3d<f32>& box) const = 0;
	virtual core::vector3d<f32> getSegmentCenter(u32 batch, u32 segment) const = 0;
	//! Hands a segment's compile information to the compile callback, when one is set.
	virtual void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info);
	//! Packs every batch buffer's components (16-bit normals, 16-bit positions when asked).
	virtual void quantizeComponents(bool wideNormals, bool quantizePositions);

	void setCompileCallback(IBatchCompileCallback* callback) { CompileCallback = callback; }
	//! Moves batch vertex data into hardware buffers, within maxBytes when it is not 0.
	void transferToHardwareBuffers(E_HARDWARE_MAPPING mapping, u32 maxBytes);

	IBatchCompileCallback* CompileCallback;
};

//! What a batch scene node hands to the driver's beginCompile.
class CBatchListCompileData : public video::IVideoDriver::ICompileData
{
public:
	CBatchListCompileData(IBatchList* list, u32 vertexBytes, u32 indexBytes)
		: List(list), VertexBytes(vertexBytes), IndexBytes(indexBytes)
	{
	}

	u32 getType() const override { return 0; }

	IBatchList* List;
	//! Vertex memory for compiling, in bytes.
	u32 VertexBytes;
	//! Index memory for compiling, in bytes.
	u32 IndexBytes;
};

} // namespace scene
} // namespace ruv

#endif
