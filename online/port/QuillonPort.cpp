#include "online/port/QuillonPort.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/time.h>

QUILLON_NAMESPACE_BEGIN

namespace
{
// Walks the fields of text and calls put(offset) for each character of field
// index; returns the offset of its first character or -1.
template <class Put>
int walkField(const char* text, int index, char separator, Put put)
{
	int result = -1;
	if (!text || index < 0)
		return -1;
	for (int i = 0; text[i]; ++i)
	{
		if (text[i] == separator)
		{
			--index;
			continue;
		}
		if (index == 0)
		{
			put(i);
			if (result < 0)
				result = i;
		}
		else if (index < 0)
			break;
	}
	return result;
}

int parseInto(const char* text, char* out, int outSize, int index, char separator)
{
	if (out && outSize > 0)
		out[0] = 0;
	int length = 0;
	// a field longer than the caller's buffer is cut; its offset stays the same
	return walkField(text, index, separator, [&](int i) {
		if (out && length < outSize - 1)
		{
			out[length++] = text[i];
			out[length] = 0;
		}
	});
}

inline int lowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

unsigned g_timeOffset = 0;
bool g_timeFrozen = false;
unsigned g_frozenAt = 0;

unsigned wallClock()
{
	timeval tv;
	gettimeofday(&tv, nullptr);
	return static_cast<unsigned>(static_cast<unsigned long long>(tv.tv_sec) * 1000u + tv.tv_usec / 1000);
}
} // namespace

int QL_API_PARSE_DATA(const char* text, char* out, int outSize, int index, char separator)
{
	return parseInto(text, out, outSize, index, separator);
}

int getValue(const char* text, char* out, int outSize, int index, char separator)
{
	parseInto(text, out, outSize, index, separator);
	return 0;
}

int QL_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator)
{
	int first = -1;
	int length = 0;
	const int result = walkField(text, index, separator, [&](int i) {
		if (first < 0)
			first = i;
		++length;
	});
	char* copy = new char[length + 1];
	if (length > 0)
		std::memcpy(copy, text + first, length);
	copy[length] = 0;
	if (out)
		*out = copy;
	else
		delete[] copy;
	return result;
}

int QL_API_STRLEN(const char* text) { return static_cast<int>(std::strlen(text)); }
char* QL_API_STRCPY(char* destination, const char* source) { return std::strcpy(destination, source); }
char* QL_API_STRNCPY(char* destination, const char* source, int n)
{
	return std::strncpy(destination, source, n > 0 ? static_cast<size_t>(n) : 0);
}
char* QL_API_STRCAT(char* destination, const char* source) { return std::strcat(destination, source); }
int QL_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
int QL_API_STRNCMP(const char* a, const char* b, int n)
{
	return std::strncmp(a, b, n > 0 ? static_cast<size_t>(n) : 0);
}
char* QL_API_STRSTR(const char* text, const char* pattern) { return const_cast<char*>(std::strstr(text, pattern)); }

char* QL_API_STRCHR(const char* text, char c, int which)
{
	return const_cast<char*>(which == 1 ? std::strchr(text, c) : std::strrchr(text, c));
}

char* QL_API_STRCHRFIND(const char* text, char c, int n)
{
	const char* p = text;
	int count = 0;
	while (count < n && *p)
	{
		if (*p++ == c)
			++count;
	}
	return count >= n ? const_cast<char*>(p) : nullptr;
}

char* QL_API_STRTRIM(char* text)
{
	if (!text)
		return text;
	size_t lead = 0;
	while (text[lead] == ' ')
		++lead;
	if (lead)
		std::memmove(text, text + lead, std::strlen(text + lead) + 1);
	return text;
}

char* QL_API_STRNEW(const char* text)
{
	if (!text)
		return nullptr;
	const size_t n = std::strlen(text);
	char* copy = new char[n + 1]();
	std::memcpy(copy, text, n);
	return copy;
}

int QL_API_ATOI(const char* text)
{
#if QUILLON_VIDO
	if (!text)
		return 0;
#endif
	return std::atoi(text);
}

double QL_API_ATOF(const char* text) { return std::atof(text); }

void QL_API_GetNationality(const char*) {}

#if QUILLON_VIDO
int QL_API_STRICMP(const char* a, const char* b, int n)
{
	if (!a || !b)
		return -1;
	for (int i = 0; n < 0 || i < n; ++i)
	{
		const int ca = lowerAscii(static_cast<unsigned char>(a[i]));
		const int cb = lowerAscii(static_cast<unsigned char>(b[i]));
		if (ca != cb)
			return ca - cb;
		if (!ca)
			break;
	}
	return 0;
}

char* QL_API_STRNSET(char* text, char c, int n)
{
	for (int i = 0; i < n; ++i)
		text[i] = c;
	return text;
}

char* QL_API_STRSET(char* text, char c) { return QL_API_STRNSET(text, c, QL_API_STRLEN(text)); }
#else
int QL_API_STRCASECMP(const char* a, const char* b)
{
	for (size_t i = 0;; ++i)
	{
		const int ca = lowerAscii(static_cast<unsigned char>(a[i]));
		const int cb = lowerAscii(static_cast<unsigned char>(b[i]));
		if (ca != cb || !ca)
			return ca - cb;
	}
}

void QL_API_TOLOWER(const char* source, char* destination)
{
	if (!source || !destination)
		return;
	size_t i = 0;
	for (; source[i]; ++i)
		destination[i] = static_cast<char>(lowerAscii(static_cast<unsigned char>(source[i])));
	destination[i] = 0;
}
#endif

void* QL_API_MEMCPY(void* destination, const void* source, int n)
{
	return n > 0 ? std::memcpy(destination, source, static_cast<size_t>(n)) : destination;
}

void* QL_API_MEMSET(void* block, int value, int n)
{
	return n > 0 ? std::memset(block, value, static_cast<size_t>(n)) : block;
}

void* QL_API_MALLOC(int size) { return size > 0 ? ::operator new(static_cast<size_t>(size), std::nothrow) : nullptr; }
void QL_API_FREE(void* block) { ::operator delete(block); }

char* QL_API_ITOA(int value, char* buffer, int radix)
{
	static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	char* p = buffer;
	if (radix < 2 || radix > 36)
	{
		*p = 0;
		return buffer;
	}
	// the magnitude is taken unsigned, so that the most negative int has one
	unsigned magnitude = static_cast<unsigned>(value);
	if (value < 0)
	{
		*p++ = '-';
		magnitude = 0u - magnitude;
	}
	char* first = p;
	do
	{
		*p++ = digits[magnitude % static_cast<unsigned>(radix)];
		magnitude /= static_cast<unsigned>(radix);
	} while (magnitude);
	*p = 0;
	for (char* q = p - 1; first < q; ++first, --q)
	{
		const char t = *first;
		*first = *q;
		*q = t;
	}
	return buffer;
}

char* QL_API_FTOA(float value, char* buffer, int)
{
	std::sprintf(buffer, "%f", static_cast<double>(value));
	return buffer;
}

char* QL_API_IP_INT2STR(int address, char* buffer)
{
	const unsigned a = static_cast<unsigned>(address);
	std::sprintf(buffer, "%d.%d.%d.%d", static_cast<int>(a & 0xFF), static_cast<int>(a >> 8 & 0xFF),
		static_cast<int>(a >> 16 & 0xFF), static_cast<int>(a >> 24 & 0xFF));
	return buffer;
}

int QL_API_IP_STR2INT(const char* text)
{
	unsigned result = 0;
	for (int k = 0; k < 4; ++k)
	{
		// parts longer than the 16-byte work buffer are cut at 15 characters
		char part[16];
		QL_API_PARSE_DATA(text, part, sizeof(part), k, '.');
		result |= (static_cast<unsigned>(std::atoi(part)) & 0xFFu) << (8 * k);
	}
	return static_cast<int>(result);
}

unsigned QL_API_GET_TIME()
{
	return (g_timeFrozen ? g_frozenAt : wallClock()) + g_timeOffset;
}

int QL_API_GET_RANDOM(const char* text)
{
	std::srand(static_cast<unsigned>(std::time(nullptr)));
	int sum = 0;
	if (text)
		for (const char* p = text; *p; ++p)
			sum += static_cast<signed char>(*p);
	return sum + std::rand();
}

void QL_API_SET_TIME_OFFSET(unsigned offset) { g_timeOffset = offset; }

void QL_API_FREEZE_TIME(bool frozen)
{
	if (frozen && !g_timeFrozen)
		g_frozenAt = wallClock();
	g_timeFrozen = frozen;
}

QUILLON_NAMESPACE_END
