#ifndef KELVARA_MEMORY_HOOKS_H_INCLUDED
#define KELVARA_MEMORY_HOOKS_H_INCLUDED

#include "engine/core/ruvMemory.h"

// Every heap block of the system comes from these hooks, over one C heap:
// zero-filled blocks, null for 0 bytes and when the heap has none, and a release
// of null does nothing. The engine's hooks are declared with the engine.

namespace swf
{
enum MemHint
{
	SMH_DEFAULT = 0
};
} // namespace swf

void* CustomAlloc(unsigned size);
void CustomFree(void* block);

void* SwfAlloc(unsigned size, swf::MemHint hint);
void* SwfAlloc(unsigned size, swf::MemHint hint, const char* file, int line);
void SwfFree(void* block);

void InitMemory();
unsigned GetSystemAllocatedMemory();

#endif
