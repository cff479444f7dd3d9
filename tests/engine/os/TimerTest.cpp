#include "engine/os/CTimer.h"
#include "engine/os/os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <unistd.h>

using namespace ruv;

namespace
{
void sleepMs(unsigned ms)
{
	usleep(ms * 1000);
}

//! CLOCK_MONOTONIC in whole milliseconds, the clock the real time is read from.
u32 monotonicMs()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}
} // namespace

// Readings are bracketed by the monotonic clock read before and after them: a
// busy machine may stretch the brackets, never move a reading out of them.
TEST(Timer, RealTimeIsMonotonicMilliseconds)
{
	const u32 start = monotonicMs();
	const u32 t0 = os::Timer::getRealTime();
	const u32 read = monotonicMs();
	EXPECT_LE(t0 - start, read - start);
	sleepMs(20);
	const u32 t1 = os::Timer::getRealTime();
	const u32 end = monotonicMs();
	EXPECT_GE(t1 - t0, 20u);
	EXPECT_LE(t1 - start, end - start);
}

TEST(Timer, VirtualTimeMovesOnlyAtTicksAndBySpeed)
{
	os::Timer::initTimer();
	os::Timer::setSpeed(2.0f);
	const u32 start = monotonicMs();
	os::Timer::setTime(1000);
	EXPECT_EQ(os::Timer::getTime(), 1000u);
	sleepMs(100);
	// no tick yet: the time of this frame stays put
	EXPECT_EQ(os::Timer::getTime(), 1000u);
	os::Timer::tick();
	const u32 passed = monotonicMs() - start;
	const u32 t = os::Timer::getTime();
	EXPECT_GE(t, 1200u);
	// twice the real time that passed, a millisecond of rounding at each end
	EXPECT_LE(t, 1000u + 2 * (passed + 2));
}

TEST(Timer, SpeedThatIsNotAtLeastZeroFreezesWithoutStopping)
{
	for (f32 speed : {-3.0f, -std::numeric_limits<f32>::infinity(), std::numeric_limits<f32>::quiet_NaN()})
	{
		os::Timer::initTimer();
		os::Timer::setTime(500);
		os::Timer::setSpeed(speed);
		EXPECT_EQ(os::Timer::getSpeed(), 0.0f) << speed;
		sleepMs(30);
		os::Timer::tick();
		EXPECT_EQ(os::Timer::getTime(), 500u) << speed;
		EXPECT_FALSE(os::Timer::isStopped());
	}
}

TEST(Timer, AStepPast32BitsSaturates)
{
	os::Timer::initTimer();
	os::Timer::setTime(1000);
	os::Timer::setSpeed(std::numeric_limits<f32>::infinity());
	// no time has passed yet: infinity times nothing is no step
	EXPECT_EQ(os::Timer::getTime(), 1000u);
	os::Timer::setSpeed(1e30f);
	sleepMs(5);
	os::Timer::tick();
	EXPECT_EQ(os::Timer::getTime() - 1000u, 0xFFFFFFFFu);
}

TEST(Timer, StopCounterNestsAndRestartsWithoutJump)
{
	CTimer timer;
	timer.setSpeed(1.0f);
	timer.tick();
	timer.setTime(0);
	timer.stop();
	timer.stop();
	const u32 stoppedAt = timer.getTime();
	sleepMs(30);
	timer.tick();
	timer.start();
	EXPECT_TRUE(timer.isStopped());
	EXPECT_EQ(timer.getTime(), stoppedAt);
	timer.start();
	EXPECT_FALSE(timer.isStopped());
	EXPECT_EQ(timer.getTime(), stoppedAt);
	sleepMs(30);
	timer.tick();
	EXPECT_GE(timer.getTime(), stoppedAt + 30);
}

TEST(Timer, StartWithoutStopStopsTheClock)
{
	os::Timer::initTimer();
	os::Timer::startTimer();
	EXPECT_TRUE(os::Timer::isStopped());
	os::Timer::stopTimer();
	EXPECT_FALSE(os::Timer::isStopped());
}

TEST(Randomizer, FollowsTheMinimalStandardSequence)
{
	os::Randomizer::reset();
	s64 seed = 0x0F0F0F0F;
	for (int i = 0; i < 10000; ++i)
	{
		seed = (seed * 40692) % 2147483399;
		const s32 r = os::Randomizer::rand();
		ASSERT_EQ(r, seed) << "at step " << i;
		ASSERT_GT(r, 0);
	}
	os::Randomizer::reset();
	EXPECT_EQ(os::Randomizer::rand(), static_cast<s32>((0x0F0F0F0FLL * 40692) % 2147483399));
}

TEST(Byteswap, ReversesBytes)
{
	EXPECT_EQ(os::Byteswap::byteswap(static_cast<u16>(0x1234)), 0x3412);
	EXPECT_EQ(os::Byteswap::byteswap(static_cast<s16>(0x00FF)), static_cast<s16>(0xFF00));
	EXPECT_EQ(os::Byteswap::byteswap(static_cast<u32>(0x12345678)), 0x78563412u);
	EXPECT_EQ(os::Byteswap::byteswap(static_cast<s32>(0x000000FF)), static_cast<s32>(0xFF000000));
	const f32 one = 1.0f; // 0x3F800000
	const f32 swapped = os::Byteswap::byteswap(one);
	EXPECT_EQ(os::Byteswap::byteswap(swapped), one);
	u32 bits;
	static_assert(sizeof(bits) == sizeof(swapped), "f32 is 32 bits");
	std::memcpy(&bits, &swapped, 4);
	EXPECT_EQ(bits, 0x0000803Fu);
}
