#include "engine/core/ruvMemory.h"

#include <climits>

namespace
{
// Requests beyond the hooks' 32-bit size are refused rather than truncated.
inline void* hookAlloc(std::size_t size, ruv::MemHint hint)
{
	if (size > UINT_MAX)
		return nullptr;
	return RuvAlloc(static_cast<unsigned>(size), hint);
}
} // namespace

void* operator new(std::size_t size, ruv::MemHint hint) noexcept { return hookAlloc(size, hint); }
void* operator new[](std::size_t size, ruv::MemHint hint) noexcept { return hookAlloc(size, hint); }

void* operator new(std::size_t size, ruv::MemHint hint, int a, const char* file, int line) noexcept
{
	if (size > UINT_MAX)
		return nullptr;
	return RuvAlloc(static_cast<unsigned>(size), hint, a, file, line);
}

void* operator new[](std::size_t size, ruv::MemHint hint, int a, const char* file, int line) noexcept
{
	if (size > UINT_MAX)
		return nullptr;
	return RuvAlloc(static_cast<unsigned>(size), hint, a, file, line);
}

void operator delete(void* p, ruv::MemHint) noexcept { RuvFree(p); }
void operator delete[](void* p, ruv::MemHint) noexcept { RuvFree(p); }
void operator delete(void* p, ruv::MemHint, int, const char*, int) noexcept { RuvFree(p); }
void operator delete[](void* p, ruv::MemHint, int, const char*, int) noexcept { RuvFree(p); }

extern "C" void* ruv_malloc(unsigned size) { return RuvAlloc(size, ruv::EMH_DEFAULT); }

extern "C" int ruv_free(void* p)
{
	RuvFree(p);
	return 0;
}
