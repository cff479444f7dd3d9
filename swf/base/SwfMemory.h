#ifndef VQSWF_BASE_SWF_MEMORY_H_INCLUDED
#define VQSWF_BASE_SWF_MEMORY_H_INCLUDED

#include <cstddef>

namespace swf
{
//! Passed with every allocation of the SWF player; the player always passes 0
//! and the hooks ignore it.
enum MemHint
{
	SMH_DEFAULT = 0
};
} // namespace swf

// The player's allocation hooks. They belong to the application: its memory
// library defines them and every program and test links it. Blocks are
// zero-filled, a request of 0 bytes (or one the heap cannot give) is null, and
// a release of null does nothing.
void* SwfAlloc(unsigned size, swf::MemHint hint);
void* SwfAlloc(unsigned size, swf::MemHint hint, const char* file, int line);
void SwfFree(void* block);

//! Always a new zero-filled block of new_size bytes holding the first
//! min(old_size, new_size) bytes of p; p is freed. Never grows in place.
void* SwfRealloc(void* p, unsigned new_size, unsigned old_size, swf::MemHint hint);
void* SwfRealloc(void* p, unsigned new_size, unsigned old_size, swf::MemHint hint, const char* file, int line);

// The player's allocation operators forward to the hooks unchanged. Blocks
// from them may also be released by the plain global delete (one C heap).
void* operator new(std::size_t size, swf::MemHint hint) noexcept;
void* operator new[](std::size_t size, swf::MemHint hint) noexcept;
void* operator new(std::size_t size, swf::MemHint hint, const char* file, int line) noexcept;
void* operator new[](std::size_t size, swf::MemHint hint, const char* file, int line) noexcept;
void operator delete(void* p, swf::MemHint) noexcept;
void operator delete[](void* p, swf::MemHint) noexcept;
void operator delete(void* p, swf::MemHint, const char*, int) noexcept;
void operator delete[](void* p, swf::MemHint, const char*, int) noexcept;

#endif
