#ifndef KELVARA_MEMORY_HOOKS_H_INCLUDED
#define KELVARA_MEMORY_HOOKS_H_INCLUDED

#include "engine/core/ruvMemory.h"
#include "swf/base/SwfMemory.h"

// Every heap block of the system comes from these hooks, over one C heap:
// zero-filled blocks, null for 0 bytes and when the heap has none, and a release
// of null does nothing. The engine's and the SWF player's hooks are declared
// with their bodies.

void* CustomAlloc(unsigned size);
void CustomFree(void* block);

void InitMemory();
unsigned GetSystemAllocatedMemory();
//! How many blocks the hooks and the global operators new have handed out since the start: work
//! that must not allocate is checked by it.
unsigned long long GetAllocationCount();

#endif
