#include "community/graphics/Base64.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace vido
{

const char BASE64_STRING[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace
{
struct ReverseTable
{
	uint8_t v[256];
	ReverseTable()
	{
		for (int i = 0; i < 256; ++i)
			v[i] = 0;
		for (int i = 0; i < 64; ++i)
			v[static_cast<uint8_t>(BASE64_STRING[i])] = static_cast<uint8_t>(i);
		v[0] = 255;
	}
};
const ReverseTable kReverse;

bool answerEmpty(const char* in, int length, char*& out, int& outLength)
{
	if (!in || length < 0)
	{
		out = nullptr;
		outLength = -1;
		return true;
	}
	if (length == 0)
	{
		out = new char[1];
		out[0] = 0;
		outLength = 0;
		return true;
	}
	return false;
}
} // namespace

void base64_encode(const char* in, int length, char*& out, int& outLength)
{
	if (answerEmpty(in, length, out, outLength))
		return;
	delete[] out;
	out = nullptr;
	const int64_t n = 4 * ((static_cast<int64_t>(length) + 2) / 3);
	if (n >= INT32_MAX)
	{
		outLength = -1;
		return;
	}
	out = new (std::nothrow) char[static_cast<size_t>(n) + 1];
	if (!out)
	{
		outLength = -1;
		return;
	}
	const uint8_t* src = reinterpret_cast<const uint8_t*>(in);
	char* dst = out;
	int i = 0;
	for (; i + 3 <= length; i += 3)
	{
		const uint32_t g = (uint32_t(src[i]) << 16) | (uint32_t(src[i + 1]) << 8) | src[i + 2];
		*dst++ = BASE64_STRING[g >> 18];
		*dst++ = BASE64_STRING[(g >> 12) & 63];
		*dst++ = BASE64_STRING[(g >> 6) & 63];
		*dst++ = BASE64_STRING[g & 63];
	}
	if (i < length)
	{
		const bool two = i + 1 < length;
		const uint32_t g = (uint32_t(src[i]) << 16) | (two ? uint32_t(src[i + 1]) << 8 : 0);
		*dst++ = BASE64_STRING[g >> 18];
		*dst++ = BASE64_STRING[(g >> 12) & 63];
		*dst++ = two ? BASE64_STRING[(g >> 6) & 63] : '=';
		*dst++ = '=';
	}
	*dst = 0;
	outLength = static_cast<int>(n);
}

void base64_decode(const char* in, int length, char*& out, int& outLength)
{
	if (answerEmpty(in, length, out, outLength))
		return;
	delete[] out;
	out = nullptr;
	// padding is counted only among characters the input has
	int pad = 0;
	if (in[length - 1] == '=')
		++pad;
	if (length >= 2 && in[length - 2] == '=')
		++pad;
	const int values = length - pad;
	int64_t n = static_cast<int64_t>(length) * 3 / 4 - pad;
	if (n < 0)
		n = 0;
	out = new (std::nothrow) char[static_cast<size_t>(n) + 1];
	if (!out)
	{
		outLength = -1;
		return;
	}
	const uint8_t* src = reinterpret_cast<const uint8_t*>(in);
	// values past the last one read as 0, so the tail of a short group never
	// reaches outside the input
	auto value = [&](int k) -> uint32_t { return k < values ? (kReverse.v[src[k]] & 63u) : 0u; };
	int64_t o = 0;
	for (int k = 0; o < n; k += 4)
	{
		const uint32_t g = (value(k) << 18) | (value(k + 1) << 12) | (value(k + 2) << 6) | value(k + 3);
		out[o++] = static_cast<char>(g >> 16);
		if (o < n)
			out[o++] = static_cast<char>(g >> 8);
		if (o < n)
			out[o++] = static_cast<char>(g);
	}
	out[n] = 0;
	outLength = static_cast<int>(n);
}

} // namespace vido
