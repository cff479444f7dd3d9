#ifndef RUV_BATCH_IBATCH_LIST_H_INCLUDED
#define RUV_BATCH_IBATCH_LIST_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace video
{
class CBatchBuffer;
}

namespace scene
{
class IMeshBuffer;

//! What a compiled segment records about the draw that made it.
struct SCompileInfo
{
	SCompileInfo() : MeshBuffer(0) {}

	//! The mesh buffer drawn into the segment.
	IMeshBuffer* MeshBuffer;
};

//! Static batches of a compiled scene subtree: each batch has one buffer (one material)
//! and is cut into segments, one per draw compiled into it.
class IBatchList
{
public:
	virtual ~IBatchList() {}

	//! The id of a new, empty batch.
	virtual u32 addBatch() = 0;
	//! Records a segment of a batch: vertex range [firstVertex, endVertex) and index range
	//! [firstIndex, endIndex) in the batch's buffer. Returns the segment id.
	virtual u32 addSegment(u32 batch, u16 firstVertex, u16 endVertex, u32 firstIndex, u32 endIndex) = 0;
	//! Makes the buffer the batch's (a reference is taken; the previous buffer's is dropped).
	virtual void setBuffer(u32 batch, video::CBatchBuffer* buffer) = 0;
	//! The batch's buffer, no reference taken.
	virtual video::CBatchBuffer* getBuffer(u32 batch) const = 0;
	virtual u32 getSegmentCount(u32 batch) const = 0;
	virtual void getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const = 0;
	//! Hands a segment's compile information to the list's compile callback, when one is set.
	virtual void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info) = 0;
};

//! What a batch scene node hands to the driver's beginCompile.
class CBatchListCompileData : public video::IVideoDriver::ICompileData
{
public:
	CBatchListCompileData(IBatchList* list, u32 vertexBytes, u32 indexBytes)
		: BatchList(list), VertexBytes(vertexBytes), IndexBytes(indexBytes)
	{
	}

	u32 getType() const override { return 0; }

	IBatchList* BatchList;
	//! Vertex memory for compiling, in bytes.
	u32 VertexBytes;
	//! Index memory for compiling, in bytes.
	u32 IndexBytes;
};

} // namespace scene
} // namespace ruv

#endif
