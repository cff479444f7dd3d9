#ifndef RUV_OS_FIXED_REAL_TIME_H_INCLUDED
#define RUV_OS_FIXED_REAL_TIME_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace os
{

//! A real-time clock that only moves when told to (virtual time, for test runs
//! that must replay alike on a loaded machine): while set, Timer::getRealTime
//! starts from the real time of the call that set it and moves only by
//! advanceFixedRealTime. With keepPace, that waits while the clock would be
//! ahead of the real time passed since then: it may fall behind a slow
//! process's real time, never run ahead of it, so that peers on the real clock
//! (servers, other processes) never see it count more seconds than pass. A run
//! with no such peer needs no wait: without keepPace the clock moves as fast as
//! it is told.
void setFixedRealTime(bool fixed, bool keepPace = true);
void advanceFixedRealTime(u32 ms);

} // namespace os
} // namespace ruv

#endif
