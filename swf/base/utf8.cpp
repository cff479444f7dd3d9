#include "swf/base/utf8.h"

namespace vqswf
{

namespace
{
const uint32_t kReplacement = 0xFFFD;
}

uint32_t decode_next_unicode_character(const char** cursor)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(*cursor);
	const unsigned b0 = *p;
	if (b0 == 0)
		return 0;
	++p;
	if (b0 < 0x80)
	{
		*cursor = reinterpret_cast<const char*>(p);
		return b0;
	}

	int extra;
	uint32_t value;
	uint32_t minimum;
	if ((b0 & 0xE0) == 0xC0)
	{
		extra = 1;
		value = b0 & 0x1F;
		minimum = 0x80;
	}
	else if ((b0 & 0xF0) == 0xE0)
	{
		extra = 2;
		value = b0 & 0x0F;
		minimum = 0x800;
	}
	else if ((b0 & 0xF8) == 0xF0)
	{
		extra = 3;
		value = b0 & 0x07;
		minimum = 0x10000;
	}
	else if ((b0 & 0xFC) == 0xF8)
	{
		extra = 4;
		value = b0 & 0x03;
		minimum = 0x200000;
	}
	else if ((b0 & 0xFE) == 0xFC)
	{
		extra = 5;
		value = b0 & 0x01;
		minimum = 0x4000000;
	}
	else
	{
		*cursor = reinterpret_cast<const char*>(p);
		return kReplacement;
	}

	for (int k = 0; k < extra; ++k)
	{
		const unsigned b = *p;
		if (b == 0)
		{
			*cursor = reinterpret_cast<const char*>(p);
			return 0;
		}
		if ((b & 0xC0) != 0x80)
		{
			*cursor = reinterpret_cast<const char*>(p);
			return kReplacement;
		}
		value = (value << 6) | (b & 0x3F);
		++p;
	}
	*cursor = reinterpret_cast<const char*>(p);

	if (value < minimum)
		return kReplacement;
	if (extra == 2 && ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF))
		return kReplacement;
	return value;
}

int utf8_encoded_length(uint32_t c)
{
	if (c < 0x80)
		return 1;
	if (c < 0x800)
		return 2;
	if (c < 0x10000)
		return 3;
	if (c < 0x200000)
		return 4;
	if (c < 0x4000000)
		return 5;
	if (c < 0x80000000u)
		return 6;
	return 0;
}

void encode_unicode_character(char* buffer, int* index, uint32_t c)
{
	const int n = utf8_encoded_length(c);
	if (n == 0)
		return;
	char* out = buffer + *index;
	if (n == 1)
		out[0] = static_cast<char>(c);
	else
	{
		// lead byte: n high bits set, then the top bits of the value
		static const unsigned kLead[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
		out[0] = static_cast<char>(kLead[n] + (c >> (6 * (n - 1))));
		for (int k = 1; k < n; ++k)
			out[k] = static_cast<char>(0x80 + ((c >> (6 * (n - 1 - k))) & 0x3F));
	}
	*index += n;
}

void format_utf_text(const char* src, char* dst, int dst_size, int special)
{
	if (!dst || dst_size <= 0)
		return;
	int out = 0;
	// the last byte of dst is kept for the terminator
	const int limit = dst_size - 1;
	if (src)
	{
		for (const char* p = src; *p; ++p)
		{
			const char c = *p;
			if (c == ' ' && (p[1] == '!' || p[1] == ':' || p[1] == ';' || p[1] == '?'))
			{
				// such punctuation must never start a new line
				if (out + 2 > limit)
					break;
				dst[out++] = static_cast<char>(0xC2);
				dst[out++] = static_cast<char>(0xA0);
				continue;
			}
			if (out + 1 > limit)
				break;
			// a space stays a space, whatever the special character
			dst[out++] = (c != ' ' && static_cast<signed char>(c) == special) ? static_cast<char>(0x11) : c;
		}
	}
	dst[out] = 0;
}

} // namespace vqswf
