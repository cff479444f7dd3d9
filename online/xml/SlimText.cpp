#include "online/xml/SlimText.h"

namespace slim
{

size_t utf8toutf16(const char* source, size_t sourceLength, wchar_t* destination, size_t destinationCount)
{
	const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
	size_t i = 0;
	size_t written = 0;
	while (i < sourceLength && written < destinationCount)
	{
		const unsigned b0 = s[i];
		if (b0 < 0x80)
		{
			destination[written++] = static_cast<wchar_t>(b0);
			i += 1;
		}
		else if ((b0 & 0xE0) == 0xC0)
		{
			if (sourceLength - i < 2)
				break;
			destination[written++] = static_cast<wchar_t>(((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F));
			i += 2;
		}
		else if ((b0 & 0xF0) == 0xE0)
		{
			if (sourceLength - i < 3)
				break;
			destination[written++] =
				static_cast<wchar_t>(((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
			i += 3;
		}
		else
			break;
	}
	return written;
}

size_t utf16toutf8(const wchar_t* source, size_t sourceCount, char* destination, size_t destinationSize)
{
	size_t written = 0;
	for (size_t i = 0; i < sourceCount; ++i)
	{
		const unsigned u = static_cast<unsigned>(source[i]) & 0xFFFF;
		const size_t need = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
		if (destinationSize - written < need)
			break;
		if (need == 1)
			destination[written++] = static_cast<char>(u);
		else if (need == 2)
		{
			destination[written++] = static_cast<char>(0xC0 | (u >> 6));
			destination[written++] = static_cast<char>(0x80 | (u & 0x3F));
		}
		else
		{
			destination[written++] = static_cast<char>(0xE0 | (u >> 12));
			destination[written++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
			destination[written++] = static_cast<char>(0x80 | (u & 0x3F));
		}
	}
	return written;
}

bool detectUtf8(const char* data, size_t length)
{
	const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
	size_t i = 0;
	while (i < length)
	{
		const unsigned b0 = s[i];
		size_t more = 0;
		if (b0 < 0x80)
			more = 0;
		else if (b0 >= 0xC0 && b0 <= 0xDF)
			more = 1;
		else if (b0 >= 0xE0 && b0 <= 0xEF)
			more = 2;
		else if (b0 >= 0xF0 && b0 <= 0xF7)
			more = 3;
		else
			return false;
		if (length - i - 1 < more)
			return false;
		for (size_t k = 1; k <= more; ++k)
			if (s[i + k] < 0x80 || s[i + k] > 0xBF)
				return false;
		i += more + 1;
	}
	return true;
}

} // namespace slim
