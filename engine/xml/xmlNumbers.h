#ifndef RUV_IO_XMLNUMBERS_H_INCLUDED
#define RUV_IO_XMLNUMBERS_H_INCLUDED

// Number texts of XML values and attribute texts, over any code-unit width.
// Wider units count by their low 8 bits, as if the text had been narrowed
// first. Digit runs gather exactly in 64 bits and saturate, so long runs
// neither wrap nor lose integer precision through a float.

#include "engine/core/fast_atof.h"
#include "engine/core/ruvTypes.h"

#include <cstddef>

#include <cstdint>

namespace ruv
{
namespace io
{
namespace xmlnum
{

template <class C>
inline unsigned char low8(C c)
{
	return static_cast<unsigned char>(static_cast<uint32_t>(c) & 0xFFu);
}

inline bool isDigit(unsigned char c)
{
	return c >= '0' && c <= '9';
}

//! Gathers decimal digits, saturating at the u64 limit; returns the first non-digit.
template <class C>
inline const C* gatherDigits(const C* p, u64& value, int* count = nullptr)
{
	u64 v = 0;
	int n = 0;
	const u64 limit = UINT64_MAX / 10;
	for (unsigned char c = low8(*p); isDigit(c); c = low8(*++p))
	{
		const unsigned d = c - '0';
		if (v > limit || (v == limit && d > UINT64_MAX % 10))
			v = UINT64_MAX;
		else
			v = v * 10 + d;
		++n;
	}
	value = v;
	if (count)
		*count = n;
	return p;
}

//! The engine's float text grammar (core::fast_atof) over any code-unit width:
//! wider units are narrowed to their low 8 bits first. Returns where reading stopped.
template <class C>
inline const C* readFloat(const C* in, float& out)
{
	// only '-', digits, '.' and 'e' can belong to a number: narrow just that run
	const C* p = in;
	while (isDigit(low8(*p)) || low8(*p) == '-' || low8(*p) == '.' || low8(*p) == 'e')
		++p;
	const size_t n = static_cast<size_t>(p - in);
	char local[64];
	char* buffer = n < sizeof(local) ? local : new char[n + 1];
	if (!buffer)
	{
		out = 0.f;
		return in;
	}
	for (size_t i = 0; i < n; ++i)
		buffer[i] = static_cast<char>(low8(in[i]));
	buffer[n] = 0;
	const char* end = core::fast_atof_advance(buffer, out);
	const size_t used = static_cast<size_t>(end - buffer);
	if (buffer != local)
		delete[] buffer;
	return in + used;
}

inline const char* readFloat(const char* in, float& out)
{
	return core::fast_atof_advance(in, out);
}

template <class C>
inline float readFloat(const C* in)
{
	float f = 0.f;
	readFloat(in, f);
	return f;
}

//! Float to s32 the engine's way: toward zero, saturating, NaN gives 0.
inline s32 saturateToS32(double d)
{
	if (d != d)
		return 0;
	if (d >= 2147483647.0)
		return INT32_MAX;
	if (d <= -2147483648.0)
		return INT32_MIN;
	return static_cast<s32>(d);
}

inline s32 saturateToS32(u64 magnitude, bool negative)
{
	if (negative)
		return magnitude >= 2147483648ull ? INT32_MIN : -static_cast<s32>(magnitude);
	return magnitude >= 2147483647ull ? INT32_MAX : static_cast<s32>(magnitude);
}

//! The float grammar above read straight to an integer, truncated toward zero
//! and saturated, without a detour through float precision.
template <class C>
inline s32 readIntFloatGrammar(const C* in)
{
	const C* p = in;
	bool negative = false;
	if (low8(*p) == '-')
	{
		negative = true;
		++p;
	}
	u64 whole = 0;
	p = gatherDigits(p, whole);
	if (low8(*p) == '.')
	{
		const C* fracBegin = p + 1;
		const C* q = fracBegin;
		while (isDigit(low8(*q)))
			++q;
		if (low8(*q) == 'e')
		{
			// An exponent can move fraction digits into the integer part:
			// this rare form goes through double precision.
			float f = 0.f;
			readFloat(in, f);
			return saturateToS32(static_cast<double>(f));
		}
	}
	return saturateToS32(whole, negative);
}

inline bool isCSpace(unsigned char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

//! A decimal integer as the C library's strtol reads it, limited to s32:
//! leading white space, an optional sign, digits; no digits give 0.
template <class C>
inline s32 readDecimalInt(const C* in)
{
	if (!in)
		return 0;
	const C* p = in;
	while (isCSpace(low8(*p)))
		++p;
	bool negative = false;
	if (low8(*p) == '-' || low8(*p) == '+')
	{
		negative = low8(*p) == '-';
		++p;
	}
	u64 v = 0;
	gatherDigits(p, v);
	return saturateToS32(v, negative);
}

} // namespace xmlnum
} // namespace io
} // namespace ruv

#endif
