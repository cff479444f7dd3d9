#include "community/screens/VidoText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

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
	va_list args, again;
	va_start(args, expected);
	va_copy(again, args);
	const int n = std::vsnprintf(nullptr, 0, format, args);
	va_end(args);
	// formatted whole first, so that the cut can end on a whole character
	std::string whole(n > 0 ? static_cast<size_t>(n) : 0, '\0');
	if (n > 0)
		std::vsnprintf(&whole[0], whole.size() + 1, format, again);
	va_end(again);
	return CopyText(out, size, whole.c_str());
}

char* CopyText(char* out, size_t size, const char* text)
{
	if (!out || size == 0)
		return out;
	const char* from = text ? text : "";
	const size_t n = Utf8Fit(from, size - 1);
	std::memcpy(out, from, n);
	out[n] = '\0';
	return out;
}

namespace
{
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool lead(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; }
} // namespace

size_t Utf8Fit(const char* text, size_t max)
{
	if (!text)
		return 0;
	if (strnlen(text, max + 1) <= max)
		return strnlen(text, max);
	// the byte at max continues a character: that character is left out whole
	size_t n = max;
	int back = 0;
	for (; back < 3 && n > 0 && continuation(text[n]); ++back)
		--n;
	return back > 0 && lead(text[n]) ? n : max;
}

size_t Utf8DropLast(const char* text, size_t length)
{
	if (!text || length == 0)
		return 0;
	size_t n = length - 1;
	for (int k = 0; k < 3 && n > 0 && continuation(text[n]); ++k)
		--n;
	// a character is its lead byte and the continuation bytes after it; anything else goes byte by byte
	return lead(text[n]) ? n : length - 1;
}

size_t Utf8Count(const char* text)
{
	size_t n = 0;
	for (const char* p = text; p && *p; ++p)
		if (!continuation(*p))
			++n;
	return n;
}

} // namespace vido
