#include "game/memory/Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace sys
{

namespace
{
void write(const char* fmt, va_list args, bool newline)
{
	char text[8192];
	std::vsnprintf(text, sizeof(text), fmt, args);
	std::fputs(text, stdout);
	if (newline)
		std::fputc('\n', stdout);
}
} // namespace

void print(const char* fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	write(fmt, args, false);
	va_end(args);
}

void println(const char* fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	write(fmt, args, true);
	va_end(args);
}

unsigned getime()
{
	return 0;
}

unsigned getnanotime()
{
	return 0;
}

bool lstr::operator()(const char* a, const char* b) const
{
	return std::strcmp(a, b) != 0;
}

} // namespace sys
