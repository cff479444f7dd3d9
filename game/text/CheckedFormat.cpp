#include "game/text/CheckedFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
//! A width or precision has at most this many digits.
const int MaxFormatDigits = 3;

//! Steps over the digits at p; false when there are more than MaxFormatDigits.
bool skipDigits(const char*& p)
{
	int digits = 0;
	while (*p >= '0' && *p <= '9')
	{
		++p;
		++digits;
	}
	return digits <= MaxFormatDigits;
}
} // namespace

bool FormatMatches(const char* format, const char* kinds)
{
	if (!format || !kinds)
		return false;
	const char* kind = kinds;
	for (const char* p = format; *p; ++p)
	{
		if (*p != '%')
			continue;
		++p;
		if (*p == '%')
			continue;
		while (*p && std::strchr("-+ #0", *p))
			++p;
		// a width or precision of thousands of characters would keep the formatting busy for seconds
		if (!skipDigits(p))
			return false;
		if (*p == '.')
		{
			++p;
			if (!skipDigits(p))
				return false;
		}
		char got = 0;
		if (*p && std::strchr("diuxXc", *p))
			got = 'd';
		else if (*p == 's')
			got = 's';
		if (!got || *kind != got)
			return false;
		++kind;
	}
	return *kind == 0;
}

void CheckedFormat(char* out, size_t size, const char* format, const char* kinds, ...)
{
	if (!out || size == 0)
		return;
	if (!FormatMatches(format, kinds))
	{
		std::snprintf(out, size, "%s", format ? format : "");
		return;
	}
	va_list args;
	va_start(args, kinds);
	std::vsnprintf(out, size, format, args);
	va_end(args);
}
