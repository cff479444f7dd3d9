#ifndef RUV_CORE_PROCESS_BUFFER_H_INCLUDED
#define RUV_CORE_PROCESS_BUFFER_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{

// The two calls of the process buffer heap that the core's scratch containers
// use; the heap itself belongs to the renderer (engine/video/CProcessBufferHeap.h).

//! At least size bytes of scratch memory; see CProcessBufferHeap::alloc.
void* allocProcessBuffer(s32 size);
//! Gives a buffer from allocProcessBuffer back; see CProcessBufferHeap::release.
void releaseProcessBuffer(void* buffer);

} // namespace ruv

#endif
