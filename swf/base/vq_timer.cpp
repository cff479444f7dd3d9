#include "swf/base/vq_timer.h"

#include <ctime>
#include <sys/time.h>
#include <unistd.h>

namespace vqswf
{
namespace vq_timer
{

namespace
{
struct tm local_fields(int64_t t)
{
	// the calendar takes the low 32 bits as the C library's time value
	const time_t value = static_cast<int32_t>(static_cast<uint32_t>(t));
	struct tm fields = {};
	localtime_r(&value, &fields);
	return fields;
}
} // namespace

uint64_t get_ticks()
{
	struct timeval tv;
	gettimeofday(&tv, nullptr);
	return static_cast<uint64_t>(tv.tv_sec) * 1000 + static_cast<uint64_t>(tv.tv_usec) / 1000;
}

// ticks are milliseconds
double ticks_to_seconds(uint64_t ticks) { return static_cast<double>(ticks) / 1000.0; }
uint64_t get_profile_ticks() { return 0; }
double profile_ticks_to_seconds(uint64_t ticks) { return static_cast<double>(ticks) / 1000000.0; }
double profile_ticks_to_milliseconds(uint64_t ticks) { return static_cast<double>(ticks) / 1000.0; }

void sleep(int milliseconds)
{
	if (milliseconds > 0)
		usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

int64_t get_systime() { return static_cast<int64_t>(time(nullptr)); }
uint64_t get_time(int64_t t) { return static_cast<uint64_t>(t) * 1000; }

int get_year(int64_t t) { return local_fields(t).tm_year; }
int get_fullyear(int64_t t) { return local_fields(t).tm_year + 1900; }
int get_month(int64_t t) { return local_fields(t).tm_mon; }
int get_date(int64_t t) { return local_fields(t).tm_mday; }
int get_day(int64_t t) { return local_fields(t).tm_wday; }
int get_hours(int64_t t) { return local_fields(t).tm_hour; }
int get_minutes(int64_t t) { return local_fields(t).tm_min; }
int get_seconds(int64_t t) { return local_fields(t).tm_sec; }
int get_milli(int64_t) { return 0; }

} // namespace vq_timer
} // namespace vqswf
