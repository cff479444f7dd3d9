#include "engine/os/os.h"

#include "engine/os/FixedRealTime.h"
#include "engine/os/ILogger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace ruv
{
namespace os
{

// ---- Byteswap

u16 Byteswap::byteswap(u16 num)
{
	return static_cast<u16>((num >> 8) | (num << 8));
}

s16 Byteswap::byteswap(s16 num)
{
	return static_cast<s16>(byteswap(static_cast<u16>(num)));
}

u32 Byteswap::byteswap(u32 num)
{
	return (num >> 24) | ((num >> 8) & 0x0000FF00u) | ((num << 8) & 0x00FF0000u) | (num << 24);
}

s32 Byteswap::byteswap(s32 num)
{
	return static_cast<s32>(byteswap(static_cast<u32>(num)));
}

f32 Byteswap::byteswap(f32 num)
{
	u32 bits;
	std::memcpy(&bits, &num, sizeof(bits));
	bits = byteswap(bits);
	f32 result;
	std::memcpy(&result, &bits, sizeof(result));
	return result;
}

// ---- Printer

ILogger* Printer::Logger = nullptr;

void Printer::print(const c8* text)
{
	std::printf("%s\n", text ? text : "");
}

void Printer::log(const c8* text, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, level);
}

void Printer::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, hint, level);
}

void Printer::log(const wchar_t* text, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, level);
}

void Printer::setLogLevel(ELOG_LEVEL level)
{
	if (Logger)
		Logger->setLogLevel(level);
}

ELOG_LEVEL Printer::getLogLevel()
{
	return Logger ? Logger->getLogLevel() : ELL_NONE;
}

// ---- Randomizer

s32 Randomizer::seed = 0x0f0f0f0f;

void Randomizer::reset()
{
	seed = 0x0f0f0f0f;
}

s32 Randomizer::rand()
{
	// Schrage's method keeps 40692 * seed mod 2147483399 inside 32 bits.
	const s32 m = 2147483399;
	const s32 a = 40692;
	const s32 q = m / a; // 52774
	const s32 r = m % a; // 3791

	seed = a * (seed % q) - r * (seed / q);
	if (seed < 0)
		seed += m;
	return seed;
}

// ---- Timer

f32 Timer::VirtualTimerSpeed = 1.0f;
s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::TickCount = 0;

namespace
{
bool FixedRealTime = false;
bool FixedRealTimePaced = true;
u32 FixedRealTimeNow = 0;
//! the real time when the fixed clock was set, where both clocks start
u32 FixedRealTimeStart = 0;

u32 monotonicMs()
{
	// A monotonic clock: setting the wall clock must not make engine time jump.
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u);
}
} // namespace

u32 Timer::getRealTime()
{
	if (FixedRealTime)
		return FixedRealTimeNow;
	return monotonicMs();
}

void setFixedRealTime(bool fixed, bool keepPace)
{
	FixedRealTimeNow = FixedRealTimeStart = monotonicMs();
	FixedRealTime = fixed;
	FixedRealTimePaced = keepPace;
}

void advanceFixedRealTime(u32 ms)
{
	FixedRealTimeNow += ms;
	if (!FixedRealTime || !FixedRealTimePaced)
		return;
	// Never ahead of the real time since the start: a fast process waits, so that a slower
	// peer on the real clock never sees it count more seconds than have passed.
	const u32 counted = FixedRealTimeNow - FixedRealTimeStart;
	const u32 passed = monotonicMs() - FixedRealTimeStart;
	if (counted <= passed)
		return;
	const u32 ahead = counted - passed;
	timespec wait{static_cast<time_t>(ahead / 1000u), static_cast<long>(ahead % 1000u) * 1000000L};
	while (nanosleep(&wait, &wait) == -1 && errno == EINTR)
	{
	}
}

void Timer::initTimer()
{
	initVirtualTimer();
}

void Timer::initVirtualTimer()
{
	StaticTime = getRealTime();
	StartRealTime = StaticTime;
}

u32 Timer::getTime()
{
	if (isStopped())
		return LastVirtualTime;

	// a huge speed times a long run passes 32 bits: saturate rather than convert out of range
	const f32 elapsed = static_cast<f32>(StaticTime - StartRealTime) * VirtualTimerSpeed;
	u32 step = 0;
	if (elapsed >= 4294967296.0f)
		step = 0xFFFFFFFFu;
	else if (elapsed > 0.0f)
		step = static_cast<u32>(elapsed);
	return LastVirtualTime + step;
}

void Timer::setTime(u32 time)
{
	StaticTime = getRealTime();
	LastVirtualTime = time;
	StartRealTime = StaticTime;
}

void Timer::stopTimer()
{
	if (!isStopped())
		LastVirtualTime = getTime();

	--VirtualTimerStopCounter;
}

void Timer::startTimer()
{
	++VirtualTimerStopCounter;

	if (!isStopped())
		setTime(LastVirtualTime);
}

void Timer::setSpeed(f32 speed)
{
	setTime(getTime());

	// NaN fails every comparison: only a speed that is at least 0 is taken
	VirtualTimerSpeed = speed >= 0.0f ? speed : 0.0f;
}

f32 Timer::getSpeed()
{
	return VirtualTimerSpeed;
}

bool Timer::isStopped()
{
	return VirtualTimerStopCounter != 0;
}

void Timer::tick()
{
	StaticTime = getRealTime();
	++TickCount;
}

} // namespace os
} // namespace ruv
