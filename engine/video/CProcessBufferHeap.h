#ifndef RUV_VIDEO_CPROCESSBUFFERHEAP_H_INCLUDED
#define RUV_VIDEO_CPROCESSBUFFERHEAP_H_INCLUDED

#include "engine/core/ruvProcessBuffer.h"
#include "engine/core/ruvTypes.h"
#include "engine/os/ELogLevel.h"

namespace ruv
{

class ILogger;

//! Scratch memory of the renderer, taken in stack order from one block set aside once.
//! A request is served from the top; a released buffer below the top becomes a hole that
//! merges with its free neighbours and is reclaimed once everything above it is gone.
//! A request that does not fit goes to the general allocator, so callers never see a
//! failure; a release tells the two apart by the address.
//!
//! Blocks are 32-bit words: a header and a footer holding the block's size in words
//! (positive in use, negative free) around the payload.
class CProcessBufferHeap
{
public:
	explicit constexpr CProcessBufferHeap(s32 defaultSize = 0)
		: Begin(nullptr), End(nullptr), Top(nullptr), DefaultSize(defaultSize)
	{
	}
	~CProcessBufferHeap();

	CProcessBufferHeap(const CProcessBufferHeap&) = delete;
	CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

	//! At least size bytes: from the top of the heap when they fit, else from the general
	//! allocator (zero-filled; null for 0 bytes there). Negative sizes give null.
	void* alloc(s32 size);

	//! Gives a buffer back: into the heap when it lies inside it, else to the general
	//! allocator as an array. Null is ignored.
	void release(void* buffer);

	//! (Re)creates or frees the area. 0: done (or nothing to change); 1: blocks are in use,
	//! nothing changed; 2: the new area could not be had, the heap is without memory.
	s32 setSize(s32 size);

	//! The largest request the top can still serve: free bytes above the top minus 8;
	//! -8 when the heap is full or has no memory. Holes are not counted.
	s32 getAvailableMemory() const;

	//! Lists the blocks in use through the logger ("0x<address>: <bytes>") and returns how many.
	s32 dump(ILogger* logger, ELOG_LEVEL level) const;

private:
	s32* Begin;
	s32* End;
	s32* Top;
	s32 DefaultSize;
};

//! Sizes the process heap; see CProcessBufferHeap::setSize.
s32 setProcessBufferHeapSize(s32 size);
//! See CProcessBufferHeap::getAvailableMemory.
s32 getProcessBufferHeapAvailableMemory();
//! Lists the process heap's blocks in use; returns their number.
s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);

} // namespace ruv

#endif
