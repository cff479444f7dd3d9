#include "online/port/QuillonCharset.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
int putUtf8(char* out, unsigned unit)
{
	if (unit <= 0x7F)
	{
		if (out)
			out[0] = static_cast<char>(unit);
		return 1;
	}
	if (unit <= 0x7FF)
	{
		if (out)
		{
			out[0] = static_cast<char>(0xC0 | unit >> 6);
			out[1] = static_cast<char>(0x80 | (unit & 0x3F));
		}
		return 2;
	}
	if (out)
	{
		out[0] = static_cast<char>(0xE0 | unit >> 12);
		out[1] = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
		out[2] = static_cast<char>(0x80 | (unit & 0x3F));
	}
	return 3;
}

// Units of a source that may sit at an odd address: read byte by byte, low first.
unsigned unitAt(const unsigned char* p, int i) { return p[2 * i] | static_cast<unsigned>(p[2 * i + 1]) << 8; }

int unicodeToUtf8Any(char* destination, const void* source)
{
	const unsigned char* p = static_cast<const unsigned char*>(source);
	int written = 0;
	for (int i = 0; unsigned unit = unitAt(p, i); ++i)
		written += putUtf8(destination ? destination + written : nullptr, unit);
	if (!destination)
		return written + 1;
	destination[written] = 0;
	return written;
}
} // namespace

#if QUILLON_VIDO
int ConvertUnicodeToUTF8(char* destination, const void* source) { return unicodeToUtf8Any(destination, source); }
#else
int ConvertUnicodeToUTF8(char* destination, const unsigned short* source, int count)
{
	int written = 0;
	for (int i = 0; i < count; ++i)
		written += putUtf8(destination + written, source[i]);
	destination[written] = 0;
	return written;
}

int ConvertUnicodeToUTF8_(char* destination, const unsigned short* source)
{
	int count = 0;
	while (source[count])
		++count;
	return ConvertUnicodeToUTF8(destination, source, count);
}

int ConvertUnicodeToUTF8_Old(char* destination, const void* source) { return unicodeToUtf8Any(destination, source); }

int ConvertUTF8ToUnicode(unsigned short* destination, const char* source, int length)
{
	const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
	// a sequence cut by the end of the input takes no bytes beyond it
	auto next = [&](int& i) -> unsigned { return i < length ? (s[i++] & 0x3Fu) : 0u; };
	int units = 0;
	int i = 0;
	while (i < length)
	{
		const unsigned lead = s[i++];
		unsigned unit;
		if (lead >= 0xE0)
		{
			unit = (lead & 0x0F) << 12;
			unit |= next(i) << 6;
			unit |= next(i);
		}
		else if (lead >= 0xC0)
		{
			unit = (lead & 0x1F) << 6;
			unit |= next(i);
		}
		else if (lead >= 0x80)
			unit = 0xFF00 | lead;
		else
			unit = lead;
		destination[units++] = static_cast<unsigned short>(unit);
	}
	destination[units] = 0;
	return units;
}

int UTF8ToUnicode_Old(unsigned short* destination, const char* source)
{
	const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
	int units = 0;
	while (*s)
	{
		const unsigned lead = *s;
		int ones = 0;
		while (ones < 8 && (lead & (0x80u >> ones)))
			++ones;
		unsigned value;
		if (ones >= 7)
		{
			// 0xFE and 0xFF: the byte, sign-extended
			value = static_cast<unsigned short>(static_cast<signed char>(lead));
			++s;
		}
		else if (ones <= 1)
		{
			value = lead;
			++s;
		}
		else
		{
			value = lead & (0x7Fu >> ones);
			++s;
			// a terminator inside the sequence ends the text there
			for (int k = 1; k < ones && *s; ++k)
				value = value << 6 | (*s++ & 0x3Fu);
		}
		destination[units++] = static_cast<unsigned short>(value);
	}
	return units;
}

int TranslateUtf82Unicode(unsigned short** destination, const char* source, int length, bool allocate)
{
	if (length < 0)
		length = 0;
	if (allocate)
		*destination = new unsigned short[length + 1];
	std::memset(*destination, 0, sizeof(unsigned short) * static_cast<size_t>(length + 1));
	return ConvertUTF8ToUnicode(*destination, source, length);
}

int TranslateUnicode2Utf8(char** destination, const unsigned short* source, int count, bool allocate)
{
	if (count < 0)
		count = 0;
	const size_t size = static_cast<size_t>(count) * 3 + 1;
	if (allocate)
		*destination = new char[size];
	std::memset(*destination, 0, size);
	return ConvertUnicodeToUTF8(*destination, source, count);
}
#endif

QUILLON_NAMESPACE_END
