#ifndef RUV_CORE_MEMORY_H_INCLUDED
#define RUV_CORE_MEMORY_H_INCLUDED

#include <cstddef>

namespace ruv
{
//! Passed with every engine allocation; the engine always passes 0 and the hooks ignore it.
enum MemHint
{
	EMH_DEFAULT = 0
};
} // namespace ruv

// The allocation hooks. They belong to the application: one unit of its memory
// library defines them, and every program and test links it. Blocks are
// zero-filled, a request of 0 bytes (or one the heap cannot give) is null, and a
// release of null does nothing.
void* RuvAlloc(unsigned size, ruv::MemHint hint);
void* RuvAlloc(unsigned size, ruv::MemHint hint, int, const char* file, int line);
void RuvFree(void* block);

// The engine's allocation operators forward to the hooks unchanged.
void* operator new(std::size_t size, ruv::MemHint hint) noexcept;
void* operator new[](std::size_t size, ruv::MemHint hint) noexcept;
void* operator new(std::size_t size, ruv::MemHint hint, int, const char* file, int line) noexcept;
void* operator new[](std::size_t size, ruv::MemHint hint, int, const char* file, int line) noexcept;
void operator delete(void* p, ruv::MemHint) noexcept;
void operator delete[](void* p, ruv::MemHint) noexcept;
void operator delete(void* p, ruv::MemHint, int, const char*, int) noexcept;
void operator delete[](void* p, ruv::MemHint, int, const char*, int) noexcept;

extern "C" void* ruv_malloc(unsigned size);
extern "C" int ruv_free(void* p);

#endif
