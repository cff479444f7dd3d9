#ifndef KV_TESTS_WORKMETER_H_INCLUDED
#define KV_TESTS_WORKMETER_H_INCLUDED

// What a piece of work cost, in measures that a machine busy with other work
// does not change: the heap blocks it asked for, and, where only time shows the
// work, the CPU time of its own thread (time spent waiting for a core is not
// counted). Tests of growth compare two sizes of the same job with these, never
// a duration with a bound.

#include <atomic>
#include <cstddef>
#include <ctime>
#include <functional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_HAVE_ALLOCATION_HOOK 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
	void (*free_hook)(const volatile void*));
#else
#define KV_HAVE_ALLOCATION_HOOK 0
#endif

namespace kvtest
{

//! Every heap block asked for while a meter is alive (one at a time), as the
//! sanitizers' runtime reports each allocation to a hook: every allocator of the
//! program (the engine's hooks, new, the C heap) ends there. Without a sanitizer
//! there is no hook: available() is false and tests skip.
class AllocationMeter
{
public:
	static bool available()
	{
#if KV_HAVE_ALLOCATION_HOOK
		static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
		return installed;
#else
		return false;
#endif
	}

	AllocationMeter()
	{
		available();
		counts().blocks = 0;
		counts().bytes = 0;
		counts().largest = 0;
		counts().on = true;
	}
	~AllocationMeter() { counts().on = false; }
	AllocationMeter(const AllocationMeter&) = delete;
	AllocationMeter& operator=(const AllocationMeter&) = delete;

	//! Blocks so far, their bytes together, and the largest of them.
	size_t blocks() const { return counts().blocks.load(); }
	size_t bytes() const { return counts().bytes.load(); }
	size_t largest() const { return counts().largest.load(); }

private:
	struct Counts
	{
		std::atomic<bool> on{false};
		std::atomic<size_t> blocks{0};
		std::atomic<size_t> bytes{0};
		std::atomic<size_t> largest{0};
	};
	static Counts& counts()
	{
		static Counts c;
		return c;
	}
	static void onMalloc(const volatile void*, size_t size)
	{
		Counts& c = counts();
		if (!c.on.load(std::memory_order_relaxed))
			return;
		c.blocks.fetch_add(1, std::memory_order_relaxed);
		c.bytes.fetch_add(size, std::memory_order_relaxed);
		size_t seen = c.largest.load(std::memory_order_relaxed);
		while (size > seen && !c.largest.compare_exchange_weak(seen, size))
		{
		}
	}
	static void onFree(const volatile void*) {}
};

//! The bytes of the heap blocks that work() asked for.
inline size_t allocatedBytes(const std::function<void()>& work)
{
	AllocationMeter meter;
	work();
	return meter.bytes();
}

//! The CPU seconds this thread spent in work(): time it waited for a core while
//! the machine ran other work is not counted.
inline double cpuSeconds(const std::function<void()>& work)
{
	timespec a, b;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
	work();
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
	return (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) * 1e-9;
}

} // namespace kvtest

#endif
