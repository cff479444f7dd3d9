#include "game/memory/Logger.h"

#include <cstdarg>
#include <cstdio>

namespace logger
{

bool FLAG_verbose_log = false;

namespace
{
log_callback Callback = nullptr;

void post(log_type type, const char* fmt, va_list args)
{
	if (!Callback)
		return;
	char line[500];
	std::vsnprintf(line, sizeof(line), fmt, args);
	Callback(type, line);
}
} // namespace

void register_log_callback(log_callback callback)
{
	Callback = callback;
}

void set_standard_log_handlers()
{
	Callback = standard_logger;
}

void error(const char* fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	post(LOG_ERROR, fmt, args);
	va_end(args);
}

void msg(const char* fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	post(LOG_MESSAGE, fmt, args);
	va_end(args);
}

void vmsg(const char* fmt, ...)
{
	if (!FLAG_verbose_log)
		return;
	va_list args;
	va_start(args, fmt);
	post(LOG_VERBOSE, fmt, args);
	va_end(args);
}

void standard_logger(log_type type, const char* text)
{
	FILE* to = type == LOG_ERROR ? stderr : stdout;
	std::fputs(text, to);
	// a log written to a file is read while the program runs, or after it was killed
	std::fflush(to);
}

} // namespace logger
