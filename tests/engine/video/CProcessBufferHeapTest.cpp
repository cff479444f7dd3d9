#include "engine/video/CProcessBufferHeap.h"

#include "engine/os/ILogger.h"
#include "engine/os/os.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace ruv;

namespace
{
// Keeps every line it is given, for the listing tests.
class RecordingLogger : public ILogger
{
public:
	ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
	void setLogLevel(ELOG_LEVEL) override {}
	void log(const c8* text, ELOG_LEVEL level) override
	{
		lines.push_back(text);
		levels.push_back(level);
	}
	void log(const c8* text, const c8* hint, ELOG_LEVEL level) override
	{
		log((std::string(text) + ": " + hint).c_str(), level);
	}
	void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
	void log(const wchar_t*, ELOG_LEVEL) override {}

	std::vector<std::string> lines;
	std::vector<ELOG_LEVEL> levels;
};

// Writes each line to standard error, where a death test can see it.
class StderrLogger : public RecordingLogger
{
public:
	using RecordingLogger::log;
	void log(const c8* text, ELOG_LEVEL level) override { std::fprintf(stderr, "%s\n", text); }
};

const s32 kHeapBytes = 262144;

// Every test sizes the process heap and frees it again, so that no state leaks.
class ProcessBufferHeap : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(setProcessBufferHeapSize(kHeapBytes), 0); }
	void TearDown() override { EXPECT_EQ(setProcessBufferHeapSize(0), 0); }

	static s32 available() { return getProcessBufferHeapAvailableMemory(); }
};

bool insideHeap(const void* p, const void* first, s32 bytes)
{
	const uintptr_t a = (uintptr_t)p, b = (uintptr_t)first - 4;
	return a >= b && a < b + (uintptr_t)bytes;
}
} // namespace

TEST_F(ProcessBufferHeap, SmallRequestTakesThreeWordsFromTheTop)
{
	EXPECT_EQ(available(), kHeapBytes - 8);
	void* a = allocProcessBuffer(1);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(available(), 262124);
	void* b = allocProcessBuffer(8);
	EXPECT_EQ((uintptr_t)b, (uintptr_t)a + 12); // packed: a's payload and footer, then b's header
	EXPECT_EQ((uintptr_t)a % 4, 0u);
	releaseProcessBuffer(b);
	releaseProcessBuffer(a);
	EXPECT_EQ(available(), kHeapBytes - 8);
}

TEST_F(ProcessBufferHeap, ReleasesInAnyOrderMergeHolesAndReturnToTheTop)
{
	struct Order
	{
		int first, second, third;
	};
	// every release order of three blocks ends with an empty heap
	const Order orders[] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}, {1, 2, 0}};
	for (const Order& o : orders)
	{
		void* blocks[3] = {allocProcessBuffer(100), allocProcessBuffer(40), allocProcessBuffer(20)};
		const s32 afterAll = available();
		releaseProcessBuffer(blocks[o.first]);
		releaseProcessBuffer(blocks[o.second]);
		if (o.first != 2 && o.second != 2)
		{
			EXPECT_EQ(available(), afterAll) << "holes below the top are not reclaimed yet";
		}
		releaseProcessBuffer(blocks[o.third]);
		EXPECT_EQ(available(), kHeapBytes - 8) << o.first << o.second << o.third;
	}
}

TEST_F(ProcessBufferHeap, MergedHoleIsReclaimedWithTheBlockAboveIt)
{
	// B then A released: one free block below C; releasing C lowers the top past both
	void* a = allocProcessBuffer(16);
	void* b = allocProcessBuffer(16);
	void* c = allocProcessBuffer(16);
	releaseProcessBuffer(b);
	releaseProcessBuffer(a);
	RecordingLogger log;
	EXPECT_EQ(dumpProcessBufferAllocations(&log, ELL_INFORMATION), 1);
	releaseProcessBuffer(c);
	EXPECT_EQ(available(), kHeapBytes - 8);
	EXPECT_EQ(dumpProcessBufferAllocations(&log, ELL_INFORMATION), 0);

	// a hole between two blocks in use merges with a freed neighbour on either side
	void* p[5];
	for (void*& q : p)
		q = allocProcessBuffer(12);
	releaseProcessBuffer(p[1]);
	releaseProcessBuffer(p[3]);
	releaseProcessBuffer(p[2]); // joins 1 and 3 into one hole
	EXPECT_EQ(dumpProcessBufferAllocations(&log, ELL_INFORMATION), 2);
	releaseProcessBuffer(p[4]); // the top falls past the whole hole down to block 0
	void* again = allocProcessBuffer(12);
	EXPECT_EQ(again, p[1]);
	releaseProcessBuffer(again);
	releaseProcessBuffer(p[0]);
	EXPECT_EQ(available(), kHeapBytes - 8);
}

TEST_F(ProcessBufferHeap, HolesAreNotReusedBeforeTheTopComesDown)
{
	void* a = allocProcessBuffer(64);
	void* b = allocProcessBuffer(64);
	releaseProcessBuffer(a);
	void* c = allocProcessBuffer(16);
	EXPECT_GT((uintptr_t)c, (uintptr_t)b);
	releaseProcessBuffer(c);
	releaseProcessBuffer(b);
	EXPECT_EQ(available(), kHeapBytes - 8);
}

TEST_F(ProcessBufferHeap, ZeroBytesGiveADistinctBlockInTheHeap)
{
	void* a = allocProcessBuffer(0);
	void* b = allocProcessBuffer(0);
	ASSERT_NE(a, nullptr);
	EXPECT_NE(a, b);
	EXPECT_EQ(available(), kHeapBytes - 16 - 8);
	releaseProcessBuffer(a);
	releaseProcessBuffer(b);
	EXPECT_EQ(available(), kHeapBytes - 8);
}

TEST_F(ProcessBufferHeap, OversizedRequestFallsBackToZeroFilledMemory)
{
	void* inHeap = allocProcessBuffer(1000);
	// dirty the heap block so that the fallback's zero filling is not an accident
	std::memset(inHeap, 0xAB, 1000);
	releaseProcessBuffer(inHeap);

	const s32 before = available();
	u8* big = static_cast<u8*>(allocProcessBuffer(300000));
	ASSERT_NE(big, nullptr);
	EXPECT_EQ(available(), before);
	EXPECT_FALSE(insideHeap(big, inHeap, kHeapBytes + 4));
	for (int i = 0; i < 300000; i += 997)
		ASSERT_EQ(big[i], 0) << i;
	releaseProcessBuffer(big); // freed by the general allocator (ASan checks the pairing)

	// exactly what is left still fits; four more bytes do not
	void* rest = allocProcessBuffer(available());
	EXPECT_TRUE(insideHeap(rest, inHeap, kHeapBytes + 4));
	EXPECT_EQ(available(), -8);
	void* over = allocProcessBuffer(1);
	EXPECT_FALSE(insideHeap(over, inHeap, kHeapBytes + 4));
	releaseProcessBuffer(over);
	releaseProcessBuffer(rest);

	EXPECT_EQ(allocProcessBuffer(-1), nullptr);
	releaseProcessBuffer(nullptr);
}

TEST(ProcessBufferHeapSize, ResizeRulesAndResults)
{
	// no memory at first: every request falls back, 0 bytes to null
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), -8);
	EXPECT_EQ(allocProcessBuffer(0), nullptr);
	void* fallback = allocProcessBuffer(4);
	ASSERT_NE(fallback, nullptr);
	releaseProcessBuffer(fallback);

	ASSERT_EQ(setProcessBufferHeapSize(1024), 0);
	void* block = allocProcessBuffer(10);
	EXPECT_EQ(setProcessBufferHeapSize(1024), 0) << "same size: nothing to do, even in use";
	EXPECT_EQ(setProcessBufferHeapSize(1021), 0) << "rounds to the same number of words";
	EXPECT_EQ(setProcessBufferHeapSize(2048), 1) << "a block is in use";
	EXPECT_EQ(setProcessBufferHeapSize(0), 1);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 1024 - 20 - 8);
	releaseProcessBuffer(block);

	EXPECT_EQ(setProcessBufferHeapSize(2048), 0);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 2048 - 8);

	// an area that cannot be had leaves the heap without memory
	EXPECT_EQ(setProcessBufferHeapSize(-4), 2);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), -8);
	void* after = allocProcessBuffer(16);
	ASSERT_NE(after, nullptr);
	releaseProcessBuffer(after);

	EXPECT_EQ(setProcessBufferHeapSize(0), 0);
	EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

TEST(ProcessBufferHeapSize, TenByteHeapHoldsExactlyOneFourByteRequest)
{
	CProcessBufferHeap heap;
	ASSERT_EQ(heap.setSize(10), 0);
	EXPECT_EQ(heap.getAvailableMemory(), 4);

	void* five = heap.alloc(5); // 4 words: falls back
	EXPECT_EQ(heap.getAvailableMemory(), 4);
	void* four = heap.alloc(4); // 3 words: fits exactly
	EXPECT_EQ(heap.getAvailableMemory(), -8);
	RecordingLogger log;
	EXPECT_EQ(heap.dump(&log, ELL_WARNING), 1);
	heap.release(five);
	heap.release(four);
	EXPECT_EQ(heap.getAvailableMemory(), 4);
}

TEST(ProcessBufferHeapSize, HeapWithADefaultSizeMakesItsAreaOnFirstUse)
{
	CProcessBufferHeap heap(64);
	EXPECT_EQ(heap.getAvailableMemory(), -8);
	void* p = heap.alloc(8);
	EXPECT_EQ(heap.getAvailableMemory(), 64 - 16 - 8);
	heap.release(p);
	EXPECT_EQ(heap.setSize(0), 0);
}

TEST_F(ProcessBufferHeap, DumpListsBlocksInUseWithAddressAndPaddedSize)
{
	void* a = allocProcessBuffer(16);
	void* hole = allocProcessBuffer(8);
	void* b = allocProcessBuffer(3);
	void* top = allocProcessBuffer(1);
	releaseProcessBuffer(hole);
	releaseProcessBuffer(top);

	RecordingLogger log;
	EXPECT_EQ(dumpProcessBufferAllocations(&log, ELL_ERROR), 2);
	ASSERT_EQ(log.lines.size(), 2u);
	char expected[64];
	std::snprintf(expected, sizeof(expected), "0x%08" PRIxPTR ":       16", (uintptr_t)a);
	EXPECT_EQ(log.lines[0], expected);
	std::snprintf(expected, sizeof(expected), "0x%08" PRIxPTR ":        4", (uintptr_t)b);
	EXPECT_EQ(log.lines[1], expected);
	EXPECT_EQ(log.levels[0], ELL_ERROR);

	// no logger: still counted
	EXPECT_EQ(dumpProcessBufferAllocations(nullptr, ELL_ERROR), 2);
	releaseProcessBuffer(b);
	releaseProcessBuffer(a);
}

TEST(ProcessBufferHeapSize, BlocksStillInUseAtExitAreReported)
{
	EXPECT_EXIT(
		{
			// outlives every static destructor, the heap's included
			alignas(StderrLogger) static unsigned char storage[sizeof(StderrLogger)];
			os::Printer::Logger = new (storage) StderrLogger;
			setProcessBufferHeapSize(64);
			allocProcessBuffer(12);
			std::exit(0);
		},
		::testing::ExitedWithCode(0), "Destroying process buffer heap with allocated blocks:\n0x[0-9a-f]+: +12\n");
}
