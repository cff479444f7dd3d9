#ifndef RUV_OS_OS_H_INCLUDED
#define RUV_OS_OS_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/os/ELogLevel.h"

namespace ruv
{

class ILogger;

namespace os
{

//! Byte-order reversal for reading files of the other endianness.
class Byteswap
{
public:
	static u16 byteswap(u16 num);
	static s16 byteswap(s16 num);
	static u32 byteswap(u32 num);
	static s32 byteswap(s32 num);
	static f32 byteswap(f32 num);
};

//! The engine log front: forwards to the installed logger, if any.
class Printer
{
public:
	//! Writes the text and a line break to standard output.
	static void print(const c8* text);
	static void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION);
	static void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION);
	static void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION);
	static void setLogLevel(ELOG_LEVEL level);
	//! ELL_NONE while no logger is installed.
	static ELOG_LEVEL getLogLevel();

	//! Not owned here; whoever installs it keeps the reference.
	static ILogger* Logger;
};

//! The engine's own pseudo-random numbers (minimal standard generator).
class Randomizer
{
public:
	static void reset();
	//! 1 to 2147483398.
	static s32 rand();

	static s32 seed;
};

//! The engine clock: real time in milliseconds and a virtual time that only
//! moves at ticks, so that every read within one frame agrees.
class Timer
{
public:
	static u32 getRealTime();
	static u32 getTime();
	static void setTime(u32 time);
	static void stopTimer();
	static void startTimer();
	static void setSpeed(f32 speed);
	static f32 getSpeed();
	static bool isStopped();
	static void initTimer();
	static void initVirtualTimer();
	static void tick();

	//! The frame counter, one more for every tick; batching code stamps records with it.
	static u32 TickCount;

private:
	static f32 VirtualTimerSpeed;
	static s32 VirtualTimerStopCounter;
	static u32 LastVirtualTime;
	static u32 StaticTime;
	static u32 StartRealTime;
};

} // namespace os
} // namespace ruv

#endif
