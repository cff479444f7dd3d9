#include "online/port/SSEncDec.h"

#include "online/port/QuillonAlphabet.h"

#include <cstring>
#include <new>

QUILLON_NAMESPACE_BEGIN

namespace
{
constexpr char kAlphabet[] = QL_BLOB_ALPHABET;
static_assert(sizeof(kAlphabet) == 65, "the encoding has 64 symbols");

struct KeyTable
{
	unsigned char value[256];
	constexpr KeyTable() : value()
	{
		for (int i = 0; i < 64; ++i)
			value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
	}
};
constexpr KeyTable kKeys;

// Decodes into a new array of the decoded count plus one zero byte; null when
// it cannot be allocated.
unsigned char* decode(const char* blob, size_t& count)
{
	const size_t symbols = blob ? std::strlen(blob) : 0;
	count = symbols * 6 / 8;
	unsigned char* out = new (std::nothrow) unsigned char[count + 1]();
	if (!out)
	{
		count = 0;
		return nullptr;
	}
	const unsigned char* s = reinterpret_cast<const unsigned char*>(blob);
	size_t i = 0, o = 0;
	for (; i + 4 <= symbols; i += 4, o += 3)
	{
		const unsigned w = kKeys.value[s[i]] | kKeys.value[s[i + 1]] << 6 | kKeys.value[s[i + 2]] << 12 |
			kKeys.value[s[i + 3]] << 18;
		out[o] = static_cast<unsigned char>(w);
		out[o + 1] = static_cast<unsigned char>(w >> 8);
		out[o + 2] = static_cast<unsigned char>(w >> 16);
	}
	// the last 1 to 3 symbols: bits beyond the last whole byte are dropped
	unsigned w = 0;
	for (size_t k = 0; i + k < symbols; ++k)
		w |= static_cast<unsigned>(kKeys.value[s[i + k]]) << (6 * k);
	for (; o < count; ++o, w >>= 8)
		out[o] = static_cast<unsigned char>(w);
	return out;
}
} // namespace

#if QUILLON_VIDO
char Vido_SSEncDec_GetCharFromKeyByIndex(int value)
#else
char SSEncDec_GetCharFromKeyByIndex(int value)
#endif
{
	return kAlphabet[value & 63];
}

int SSEncDec_GetKeyFromChar(char symbol) { return kKeys.value[static_cast<unsigned char>(symbol)]; }

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int count)
{
	const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
	const size_t symbols = (n * 8 + 5) / 6;
	const bool extra = !QUILLON_VIDO && n > 0 && n % 3 == 0;
	char* out = new (std::nothrow) char[symbols + (extra ? 1 : 0) + 1]();
	if (!out)
		return nullptr;
	char* p = out;
	size_t i = 0;
	for (; i + 3 <= n; i += 3)
	{
		const unsigned w = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16;
		p[0] = kAlphabet[w & 63];
		p[1] = kAlphabet[w >> 6 & 63];
		p[2] = kAlphabet[w >> 12 & 63];
		p[3] = kAlphabet[w >> 18];
		p += 4;
	}
	if (n - i == 1)
	{
		*p++ = kAlphabet[bytes[i] & 63];
		*p++ = kAlphabet[bytes[i] >> 6];
	}
	else if (n - i == 2)
	{
		const unsigned w = bytes[i] | bytes[i + 1] << 8;
		*p++ = kAlphabet[w & 63];
		*p++ = kAlphabet[w >> 6 & 63];
		*p++ = kAlphabet[w >> 12];
	}
	if (extra)
		*p++ = kAlphabet[0];
	*p = 0;
	return out;
}

char* SSEncDec_String2Blob(const char* text)
{
	const size_t n = text ? std::strlen(text) : 0;
	if (n > 0x7FFFFFFF)
		return nullptr;
	return SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(text), static_cast<int>(n));
}

int SSEncDec_Blob2ByteArray(unsigned char** bytes, const char* blob)
{
	size_t count = 0;
	unsigned char* out = decode(blob, count);
	if (bytes)
		*bytes = out;
	else
		delete[] out;
#if QUILLON_VIDO
	return out ? static_cast<int>(count + 1) : 0;
#else
	return static_cast<int>(count);
#endif
}

char* SSEncDec_Blob2String(const char* blob)
{
	size_t count = 0;
	return reinterpret_cast<char*>(decode(blob, count));
}

QUILLON_NAMESPACE_END
