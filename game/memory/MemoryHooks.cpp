#include "game/memory/MemoryHooks.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// counted from every thread the program runs
std::atomic<unsigned long long> allocations{0};

inline void count() { allocations.fetch_add(1, std::memory_order_relaxed); }

inline void* zeroAlloc(std::size_t size)
{
	if (size == 0)
		return nullptr;
	count();
	// calloc zero-fills and returns null when the heap has no block to give
	return std::calloc(1, size);
}

// The plain global forms must never hand out null: retry through the new-handler,
// then stop the program (the system never throws).
void* plainAlloc(std::size_t size)
{
	if (size == 0)
		size = 1;
	count();
	for (;;)
	{
		if (void* p = std::malloc(size))
			return p;
		std::new_handler h = std::get_new_handler();
		if (!h)
			std::abort();
		h();
	}
}
} // namespace

void* CustomAlloc(unsigned size) { return zeroAlloc(size); }
void CustomFree(void* block)
{
	if (block)
		std::free(block);
}

void* RuvAlloc(unsigned size, ruv::MemHint) { return zeroAlloc(size); }
void* RuvAlloc(unsigned size, ruv::MemHint, int, const char*, int) { return zeroAlloc(size); }
void RuvFree(void* block) { CustomFree(block); }

void* SwfAlloc(unsigned size, swf::MemHint) { return zeroAlloc(size); }
void* SwfAlloc(unsigned size, swf::MemHint, const char*, int) { return zeroAlloc(size); }
void SwfFree(void* block) { CustomFree(block); }

void InitMemory() {}
unsigned GetSystemAllocatedMemory() { return 0; }
unsigned long long GetAllocationCount() { return allocations.load(std::memory_order_relaxed); }

// The program's global operators, all over the same C heap, so that a block from
// any hook may be released through any delete and the sanitizers see matched pairs.
void* operator new(std::size_t size) { return plainAlloc(size); }
void* operator new[](std::size_t size) { return plainAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	count();
	return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	count();
	return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { CustomFree(p); }
void operator delete[](void* p) noexcept { CustomFree(p); }
void operator delete(void* p, std::size_t) noexcept { CustomFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CustomFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CustomFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CustomFree(p); }
