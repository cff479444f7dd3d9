#ifndef KV_TESTS_LARGESTALLOCATION_H_INCLUDED
#define KV_TESTS_LARGESTALLOCATION_H_INCLUDED

// The largest single block allocated while a scope runs, as the address sanitizer's
// runtime reports every allocation to a hook. Readers that size a block by a count
// from the file show it here. Without the sanitizer there is no hook: available()
// is false and tests skip.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
	void (*free_hook)(const volatile void*));
#endif

namespace kvtest
{

class LargestAllocation
{
public:
	static bool available()
	{
#if defined(__SANITIZE_ADDRESS__)
		static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
		return installed;
#else
		return false;
#endif
	}

	LargestAllocation()
	{
		largest() = 0;
		watching() = true;
	}
	~LargestAllocation() { watching() = false; }
	//! The largest block so far in this scope.
	size_t bytes() const { return largest().load(); }

private:
	static std::atomic<bool>& watching()
	{
		static std::atomic<bool> on{false};
		return on;
	}
	static std::atomic<size_t>& largest()
	{
		static std::atomic<size_t> n{0};
		return n;
	}
	static void onMalloc(const volatile void*, size_t size)
	{
		if (!watching().load(std::memory_order_relaxed))
			return;
		size_t seen = largest().load(std::memory_order_relaxed);
		while (size > seen && !largest().compare_exchange_weak(seen, size))
		{
		}
	}
	static void onFree(const volatile void*) {}
};

} // namespace kvtest

#endif
