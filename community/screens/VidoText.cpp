#include "community/screens/VidoText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vido
{

bool FormatMatches(const char* format, const char* expected)
{
	if (!format || !expected)
		return false;
	const char* want = expected;
	for (const char* p = format; *p; ++p)
	{
		if (*p != '%')
			continue;
		++p;
		if (*p == '%')
			continue;
		// no flags, widths or precisions: a width from the table could be huge
		if (*p != 'd' && *p != 's')
			return false;
		if (*want != *p)
			return false;
		++want;
	}
	return *want == '\0';
}

char* FormatText(char* out, size_t size, const char* format, const char* expected, ...)
{
	if (!out || size == 0)
		return out;
	if (!FormatMatches(format, expected))
		return CopyText(out, size, format);
	va_list args;
	va_start(args, expected);
	std::vsnprintf(out, size, format, args);
	va_end(args);
	return out;
}

char* CopyText(char* out, size_t size, const char* text)
{
	if (!out || size == 0)
		return out;
	std::snprintf(out, size, "%s", text ? text : "");
	return out;
}

} // namespace vido
