#include "engine/core/CharacterEncoding.h"

#include <cstring>

namespace ruv
{
namespace core
{

namespace
{
Encoding CharacterEncoding = ENCODING_SINGLE_BYTE;

inline u8 byteAt(const c8* s, s32 i)
{
	return static_cast<u8>(s[i]);
}

// Bytes a character starting with this byte declares; 1 for bytes that start none.
inline s32 declaredLength(u8 b)
{
	if (b < 0x80)
		return 1;
	if (b >= 0xC0 && b <= 0xDF)
		return 2;
	if (b >= 0xE0 && b <= 0xEF)
		return 3;
	if (b >= 0xF0 && b <= 0xF7)
		return 4;
	return 1;
}

inline bool startsCharacter(u8 b)
{
	return b < 0x80 || (b >= 0xC0 && b <= 0xF7);
}

// Bytes of the character at p, cut at the terminator so that no walk ever
// steps past the end of the text.
inline s32 boundedLength(const c8* p)
{
	const s32 declared = declaredLength(static_cast<u8>(*p));
	s32 n = 1;
	while (n < declared && p[n] != 0)
		++n;
	return n;
}

// Decodes a group of 1 to 4 bytes by how many bytes it holds.
s32 decodeGroup(const u8* g, s32 n)
{
	switch (n)
	{
	case 1:
		return g[0] & 0x7F;
	case 2:
		return ((g[0] & 0x1F) << 6) | (g[1] & 0x3F);
	case 3:
		return ((g[0] & 0x0F) << 12) | ((g[1] & 0x3F) << 6) | (g[2] & 0x3F);
	case 4:
		return ((g[0] & 0x07) << 18) | ((g[1] & 0x3F) << 12) | ((g[2] & 0x3F) << 6) | (g[3] & 0x3F);
	default:
		return 0;
	}
}

s32 byteLength(const c8* s)
{
	return s ? static_cast<s32>(std::strlen(s)) : 0;
}

// Walks n characters from byte position pos; ends right after the n-th
// counted character, or at the terminator.
s32 walk(const c8* s, s32 pos, s32 n)
{
	s32 counted = 0;
	while (counted < n && s[pos] != 0)
	{
		if (startsCharacter(byteAt(s, pos)))
			++counted;
		pos += boundedLength(s + pos);
	}
	return pos;
}

s32 utf8Strlen(const c8* s)
{
	s32 count = 0;
	for (s32 pos = 0; s[pos] != 0; pos += boundedLength(s + pos))
		if (startsCharacter(byteAt(s, pos)))
			++count;
	return count;
}

// The value of the character at p and its length in bytes (0 for a stray byte).
s32 decodeAt(const c8* p, s32* length)
{
	const u8 b = static_cast<u8>(*p);
	if (!startsCharacter(b))
	{
		*length = 1;
		return 0;
	}
	const s32 n = boundedLength(p);
	*length = n;
	return decodeGroup(reinterpret_cast<const u8*>(p), n);
}
} // namespace

void setCharacterEncoding(Encoding encoding)
{
	CharacterEncoding = encoding;
}

Encoding getCharacterEncoding()
{
	return CharacterEncoding;
}

s32 encodedStrlen(const c8* s)
{
	if (!s)
		return 0;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return byteLength(s);
	case ENCODING_UTF8:
		return utf8Strlen(s);
	default:
		return 0;
	}
}

s32 getCharIndexFromByteIndex(const c8* s, s32 byteIndex)
{
	if (!s || byteIndex < 0 || byteIndex >= byteLength(s))
		return -1;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return byteIndex;
	case ENCODING_UTF8:
	{
		s32 count = 0;
		for (s32 pos = 0; pos < byteIndex && s[pos] != 0; pos += boundedLength(s + pos))
			if (startsCharacter(byteAt(s, pos)))
				++count;
		return count;
	}
	default:
		return -1;
	}
}

s32 getByteIndexFromCharIndex(const c8* s, s32 charIndex)
{
	if (!s || charIndex < 0 || charIndex >= encodedStrlen(s))
		return -1;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return charIndex;
	case ENCODING_UTF8:
		return walk(s, 0, charIndex);
	default:
		return -1;
	}
}

s32 getNextCharIndex(const c8* s, s32 byteIndex)
{
	const s32 len = byteLength(s);
	if (!s || byteIndex < 0 || byteIndex >= len)
		return -1;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return byteIndex + 1 < len ? byteIndex + 1 : byteIndex;
	case ENCODING_UTF8:
	{
		const s32 c = getCharIndexFromByteIndex(s, byteIndex);
		if (c == encodedStrlen(s) - 1)
			return byteIndex;
		return getByteIndexFromCharIndex(s, c + 1);
	}
	default:
		return -1;
	}
}

s32 getPrevCharIndex(const c8* s, s32 byteIndex)
{
	if (!s || byteIndex < 0 || byteIndex >= byteLength(s))
		return -1;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return byteIndex > 0 ? byteIndex - 1 : 0;
	case ENCODING_UTF8:
	{
		const s32 c = getCharIndexFromByteIndex(s, byteIndex);
		if (c == 0)
			return 0;
		return getByteIndexFromCharIndex(s, c - 1);
	}
	default:
		return -1;
	}
}

s32 getCharValue(const c8* s)
{
	if (!s)
		return 0;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return static_cast<s8>(s[0]);
	case ENCODING_UTF8:
	{
		// the first character only, not the whole text as one group
		s32 length;
		return decodeAt(s, &length);
	}
	default:
		return 0;
	}
}

s32 iterateString(const c8*& cursor)
{
	if (!cursor)
		return 0;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return static_cast<s8>(*cursor++);
	case ENCODING_UTF8:
	{
		s32 length;
		const s32 value = decodeAt(cursor, &length);
		cursor += length;
		return value;
	}
	default:
		return 0;
	}
}

s32 getValueFromCharIndex(const c8* s, s32 charIndex)
{
	if (!s || charIndex < 0 || charIndex >= encodedStrlen(s))
		return 0;
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		return static_cast<s8>(s[charIndex]);
	case ENCODING_UTF8:
	{
		const s32 pos = walk(s, 0, charIndex);
		const u8 b = byteAt(s, pos);
		if (!startsCharacter(b))
			return b & 0x7F;
		return decodeGroup(reinterpret_cast<const u8*>(s + pos), boundedLength(s + pos));
	}
	default:
		return 0;
	}
}

stringc encodeChar(u32 code)
{
	c8 bytes[5] = {};
	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		bytes[0] = static_cast<c8>(code & 0xFF);
		break;
	case ENCODING_UTF8:
		if (code == 0 || code > 0x10FFFF)
			break;
		if (code < 0x80)
			bytes[0] = static_cast<c8>(code);
		else if (code < 0x800)
		{
			bytes[0] = static_cast<c8>(0xC0 | (code >> 6));
			bytes[1] = static_cast<c8>(0x80 | (code & 0x3F));
		}
		else if (code < 0x10000)
		{
			bytes[0] = static_cast<c8>(0xE0 | (code >> 12));
			bytes[1] = static_cast<c8>(0x80 | ((code >> 6) & 0x3F));
			bytes[2] = static_cast<c8>(0x80 | (code & 0x3F));
		}
		else
		{
			bytes[0] = static_cast<c8>(0xF0 | (code >> 18));
			bytes[1] = static_cast<c8>(0x80 | ((code >> 12) & 0x3F));
			bytes[2] = static_cast<c8>(0x80 | ((code >> 6) & 0x3F));
			bytes[3] = static_cast<c8>(0x80 | (code & 0x3F));
		}
		break;
	default:
		break;
	}
	return stringc(bytes);
}

stringc encodedSubstr(const c8* s, s32 start, s32 count)
{
	const s32 length = encodedStrlen(s);
	if (!s || start < 0 || start >= length || count < 0)
		return stringc();
	if (count == 0 || count > length - start)
		count = length - start;

	switch (CharacterEncoding)
	{
	case ENCODING_SINGLE_BYTE:
		if (count < 1)
			return stringc();
		return stringc(s + start, static_cast<u32>(count));
	case ENCODING_UTF8:
	{
		const s32 bytes = byteLength(s);
		const s32 startByte = walk(s, 0, start);
		if (count < 1)
			return stringc();
		s32 endByte = walk(s, startByte, count);
		if (endByte <= startByte || startByte >= bytes)
			return stringc();
		if (endByte > bytes)
			endByte = bytes;
		return stringc(s + startByte, static_cast<u32>(endByte - startByte));
	}
	default:
		return stringc();
	}
}

} // namespace core
} // namespace ruv
