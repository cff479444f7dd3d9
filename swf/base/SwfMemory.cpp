#include "swf/base/SwfMemory.h"

#include <climits>
#include <cstring>

namespace
{
// Requests beyond the hooks' 32-bit size are refused rather than truncated.
inline void* hookAlloc(std::size_t size, swf::MemHint hint)
{
	if (size > UINT_MAX)
		return nullptr;
	return SwfAlloc(static_cast<unsigned>(size), hint);
}

inline void* moveBlock(void* fresh, void* p, unsigned new_size, unsigned old_size)
{
	if (fresh && p)
		std::memcpy(fresh, p, new_size < old_size ? new_size : old_size);
	SwfFree(p);
	return fresh;
}
} // namespace

void* SwfRealloc(void* p, unsigned new_size, unsigned old_size, swf::MemHint hint)
{
	return moveBlock(SwfAlloc(new_size, hint), p, new_size, old_size);
}

void* SwfRealloc(void* p, unsigned new_size, unsigned old_size, swf::MemHint hint, const char* file, int line)
{
	return moveBlock(SwfAlloc(new_size, hint, file, line), p, new_size, old_size);
}

void* operator new(std::size_t size, swf::MemHint hint) noexcept { return hookAlloc(size, hint); }
void* operator new[](std::size_t size, swf::MemHint hint) noexcept { return hookAlloc(size, hint); }

void* operator new(std::size_t size, swf::MemHint hint, const char* file, int line) noexcept
{
	if (size > UINT_MAX)
		return nullptr;
	return SwfAlloc(static_cast<unsigned>(size), hint, file, line);
}

void* operator new[](std::size_t size, swf::MemHint hint, const char* file, int line) noexcept
{
	if (size > UINT_MAX)
		return nullptr;
	return SwfAlloc(static_cast<unsigned>(size), hint, file, line);
}

void operator delete(void* p, swf::MemHint) noexcept { SwfFree(p); }
void operator delete[](void* p, swf::MemHint) noexcept { SwfFree(p); }
void operator delete(void* p, swf::MemHint, const char*, int) noexcept { SwfFree(p); }
void operator delete[](void* p, swf::MemHint, const char*, int) noexcept { SwfFree(p); }
