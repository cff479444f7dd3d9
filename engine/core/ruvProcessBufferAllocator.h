#ifndef RUV_PROCESS_BUFFER_ALLOCATOR_H_INCLUDED
#define RUV_PROCESS_BUFFER_ALLOCATOR_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/core/ruvProcessBuffer.h"

#include <new>

namespace ruv
{

//! Allocator for short-lived scratch arrays: storage comes from the process
//! buffer heap instead of the general heap. A block from the heap is not
//! cleared; the heap is reclaimed only in last-taken, first-given-back order.
template <typename T>
class ruvProcessBufferAllocator
{
public:
	T* allocate(u32 count)
	{
		const u64 bytes = static_cast<u64>(count) * sizeof(T);
		// the heap takes a signed 32-bit size: a larger request would wrap
		if (bytes > 0x7FFFFFFFu)
			return nullptr;
		return static_cast<T*>(allocProcessBuffer(static_cast<s32>(bytes)));
	}

	void deallocate(T* block)
	{
		if (block)
			releaseProcessBuffer(block);
	}

	void construct(T* place, const T& value)
	{
		if (place)
			new (static_cast<void*>(place)) T(value);
	}

	void destruct(T* place) { place->~T(); }
};

} // namespace ruv

#endif
