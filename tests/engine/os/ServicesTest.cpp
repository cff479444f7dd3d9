#include "engine/os/CFPSCounter.h"
#include "engine/os/COSOperator.h"

#include <gtest/gtest.h>

using namespace ruv;

TEST(OSOperator, KeepsVersionTextWidenedBytewise)
{
	COSOperator op("SDL Version 1.2 \xE9");
	const wchar_t* v = op.getOperationSystemVersion();
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v[0], L'S');
	EXPECT_EQ(static_cast<u32>(v[16]), 0xFFFFFFE9u);
	EXPECT_EQ(v[17], 0);
	EXPECT_EQ(op.getTextFromClipboard(), nullptr);
	u32 mhz = 77;
	EXPECT_FALSE(op.getProcessorSpeedMHz(&mhz));
	EXPECT_EQ(mhz, 77u);
}

TEST(OSOperator, ReportsSystemMemoryInKilobytes)
{
	COSOperator op("");
	EXPECT_TRUE(op.getSystemMemory(nullptr, nullptr));
	u32 total = 0, avail = 0;
	ASSERT_TRUE(op.getSystemMemory(&total, &avail));
	EXPECT_GT(total, 0u);
	EXPECT_LE(avail, total);
}

TEST(FPSCounter, FirstFrameClosesAWindowThenEveryFifteenHundredMs)
{
	video::CFPSCounter fps;
	EXPECT_EQ(fps.getFPS(), 60);

	// window lengths that are powers of two keep the float arithmetic exact
	fps.registerFrame(4096, 10, 2, 1, 3);
	EXPECT_EQ(fps.getFPS(), 1);
	EXPECT_EQ(fps.getPrimitive(), 10u);
	EXPECT_EQ(fps.getPrimitiveAverage(), 3u); // ceil(1000 * 10 / 4096)
	EXPECT_EQ(fps.getDrawCalls(), 2u);
	EXPECT_EQ(fps.getDrawCalls2D(), 1u);
	EXPECT_EQ(fps.getTextureBindings(), 3u);

	// nothing changes until 1.5 s have passed
	for (u32 i = 1; i <= 44; ++i)
		fps.registerFrame(4096 + i * 30, 100, 0, 0, 0);
	EXPECT_EQ(fps.getFPS(), 1);
	fps.registerFrame(4096 + 2048, 100, 0, 0, 0);
	EXPECT_EQ(fps.getFPS(), 22); // ceil(1000 * 45 / 2048)
	EXPECT_EQ(fps.getPrimitiveAverage(), 2198u); // ceil(1000 * 4500 / 2048)
	EXPECT_EQ(fps.getPrimitiveTotal(), 10u + 45u * 100u);
}

TEST(FPSCounter, PrimitiveAverageHoldsPastFourMillionPrimitivesASecond)
{
	video::CFPSCounter fps;
	fps.registerFrame(2048, 0, 0, 0, 0);
	// 5 M primitives over 2,048 ms: 1000 times the count passes 32 bits
	fps.registerFrame(3072, 2500000, 0, 0, 0);
	fps.registerFrame(4096, 2500000, 0, 0, 0);
	EXPECT_EQ(fps.getPrimitiveAverage(), 2441407u); // ceil(1000 * 5,000,000 / 2048)
}
