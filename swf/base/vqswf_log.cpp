#include "swf/base/vqswf_log.h"

#include <cstdarg>
#include <cstdio>

namespace vqswf
{

namespace
{
log_callback s_log_callback = standard_logger;
char s_log_buffer[500];

void log_va(bool error, const char* fmt, va_list ap)
{
	vsnprintf(s_log_buffer, sizeof(s_log_buffer), fmt, ap);
	s_log_callback(error, s_log_buffer);
}
} // namespace

void register_log_callback(log_callback callback) { s_log_callback = callback; }

void log_msg(const char* fmt, ...)
{
	if (!s_log_callback)
		return;
	va_list ap;
	va_start(ap, fmt);
	log_va(false, fmt, ap);
	va_end(ap);
}

void log_error(const char* fmt, ...)
{
	if (!s_log_callback)
		return;
	va_list ap;
	va_start(ap, fmt);
	log_va(true, fmt, ap);
	va_end(ap);
}

void standard_logger(bool error, const char* text)
{
	std::fputs(text, error ? stderr : stdout);
}

} // namespace vqswf
