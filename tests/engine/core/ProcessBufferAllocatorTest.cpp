#include "engine/core/ruvArray.h"
#include "engine/core/ruvProcessBufferAllocator.h"
#include "engine/video/CProcessBufferHeap.h"

#include <gtest/gtest.h>

namespace
{
typedef ruv::core::array<unsigned, ruv::ruvProcessBufferAllocator<unsigned> > ScratchArray;

class ProcessBufferArray : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(ruv::setProcessBufferHeapSize(4096), 0); }
	void TearDown() override { EXPECT_EQ(ruv::setProcessBufferHeapSize(0), 0); }
};

TEST_F(ProcessBufferArray, ScratchArrayTakesAndReturnsItsBlock)
{
	const ruv::s32 before = ruv::getProcessBufferHeapAvailableMemory();
	{
		ScratchArray a(8);
		a.set_used(8);
		// eight words of payload and the two size words around them
		EXPECT_EQ(ruv::getProcessBufferHeapAvailableMemory(), before - 40);
		unsigned* p = a.pointer();
		for (unsigned i = 0; i < 8; ++i)
			p[i] = 8 - i;
		EXPECT_EQ(a[0], 8u);
		EXPECT_EQ(a[7], 1u);
	}
	EXPECT_EQ(ruv::getProcessBufferHeapAvailableMemory(), before);
}

TEST_F(ProcessBufferArray, GrowthTakesTheNewBlockBeforeReleasingTheOld)
{
	const ruv::s32 before = ruv::getProcessBufferHeapAvailableMemory();
	{
		ScratchArray a;
		for (unsigned i = 0; i < 20; ++i)
			a.push_back(i);
		for (unsigned i = 0; i < 20; ++i)
			ASSERT_EQ(a[i], i);
		// the older blocks are holes below the live one: the top stays above them
		EXPECT_LT(ruv::getProcessBufferHeapAvailableMemory(), before - (31 * 4 + 8));
		a.clear();
		EXPECT_EQ(ruv::getProcessBufferHeapAvailableMemory(), before);
	}
	EXPECT_EQ(ruv::getProcessBufferHeapAvailableMemory(), before);
}

TEST_F(ProcessBufferArray, OversizedRequestsFallBackToZeroFilledGeneralStorage)
{
	const ruv::s32 before = ruv::getProcessBufferHeapAvailableMemory();
	ScratchArray a(4000);
	a.set_used(4000);
	EXPECT_EQ(ruv::getProcessBufferHeapAvailableMemory(), before);
	for (unsigned i = 0; i < 4000; ++i)
		ASSERT_EQ(a[i], 0u) << i;
	a.clear();
}

TEST(ProcessBufferAllocator, RefusesSizesBeyondThePositiveThirtyTwoBitRange)
{
	ruv::ruvProcessBufferAllocator<unsigned> alloc;
	EXPECT_EQ(alloc.allocate(0x20000000u), nullptr);
	alloc.deallocate(nullptr);
}
} // namespace
