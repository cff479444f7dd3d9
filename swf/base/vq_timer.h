#ifndef VQSWF_BASE_TIMER_H_INCLUDED
#define VQSWF_BASE_TIMER_H_INCLUDED

#include <cstdint>

namespace vqswf
{
namespace vq_timer
{

//! Wall-clock milliseconds.
uint64_t get_ticks();
double ticks_to_seconds(uint64_t ticks);
//! No profiling clock: always 0.
uint64_t get_profile_ticks();
double profile_ticks_to_seconds(uint64_t ticks);
double profile_ticks_to_milliseconds(uint64_t ticks);
void sleep(int milliseconds);

//! System time in seconds.
int64_t get_systime();
//! Seconds given in milliseconds.
uint64_t get_time(int64_t t);

// Fields of the local time of t seconds since the epoch.
int get_year(int64_t t);
int get_fullyear(int64_t t);
int get_month(int64_t t);
int get_date(int64_t t);
int get_day(int64_t t);
int get_hours(int64_t t);
int get_minutes(int64_t t);
int get_seconds(int64_t t);
int get_milli(int64_t t);

} // namespace vq_timer
} // namespace vqswf

#endif
