#include "engine/core/fast_atof.h"

#include <cmath>

namespace ruv
{
namespace core
{

const f32 fast_atof_table[16] = {
	0.f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f, 0.000001f, 0.0000001f, 0.00000001f, 0.000000001f,
	0.0000000001f, 0.00000000001f, 0.000000000001f, 0.0000000000001f, 0.00000000000001f, 0.000000000000001f,
};

namespace
{
inline bool isDigit(c8 c)
{
	return c >= '0' && c <= '9';
}

// Digits a u64 takes without overflow, and fraction digits the table can scale.
const s32 kMaxExactIntegerDigits = 19;
const s32 kMaxTableDigits = 15;
// Exponents beyond this give infinity or zero anyway; capping keeps the count from wrapping.
const u32 kExponentCap = 100000;

// The careful path for what the single-precision steps cannot hold: integer parts of
// more than 19 digits, fractions of more than 15, and scalings whose power of ten leaves
// the float range. The significant digits gather in 64 bits and are scaled once in double.
f32 readWide(const c8* digits, s32 exponent)
{
	const u64 kFoldLimit = 1000000000000000000ull; // 10^18: one more digit still fits
	u64 mantissa = 0;
	s32 scale = exponent;
	const c8* c = digits;
	for (; isDigit(*c); ++c)
	{
		if (mantissa < kFoldLimit)
			mantissa = mantissa * 10 + (u64)(*c - '0');
		else
			++scale; // an integer digit past the significant ones still counts a power of ten
	}
	if (*c == '.')
	{
		for (++c; isDigit(*c); ++c)
		{
			if (mantissa < kFoldLimit)
			{
				mantissa = mantissa * 10 + (u64)(*c - '0');
				--scale;
			}
		}
	}
	if (mantissa == 0)
		return 0.f;
	return (f32)((f64)mantissa * std::pow(10.0, (f64)scale));
}
} // namespace

const c8* fast_atof_advance(const c8* c, f32& out)
{
	bool negative = false;
	if (*c == '-')
	{
		negative = true;
		++c;
	}
	const c8* const digits = c;

	// Digits gather exactly in 64 bits: a 32-bit count would wrap and turn long
	// numbers into unrelated small ones.
	u64 integer = 0;
	s32 integerDigits = 0;
	for (; isDigit(*c); ++c, ++integerDigits)
		if (integerDigits < kMaxExactIntegerDigits)
			integer = integer * 10 + (u64)(*c - '0');
	bool exact = integerDigits <= kMaxExactIntegerDigits;
	f32 value = (f32)integer;

	if (*c == '.')
	{
		++c;
		u64 fraction = 0;
		s32 fractionDigits = 0;
		for (; isDigit(*c); ++c, ++fractionDigits)
			if (fractionDigits < kMaxTableDigits)
				fraction = fraction * 10 + (u64)(*c - '0');
		if (fractionDigits > kMaxTableDigits)
			exact = false;
		else
			value = value + (f32)fraction * fast_atof_table[fractionDigits];

		if (*c == 'e')
		{
			++c;
			bool negativeExponent = false;
			if (*c == '-')
			{
				negativeExponent = true;
				++c;
			}
			u32 exponent = 0;
			for (; isDigit(*c); ++c)
				if (exponent < kExponentCap)
					exponent = exponent * 10 + (u32)(*c - '0');
			f32 fexponent = (f32)exponent;
			if (negativeExponent)
				fexponent = -fexponent;

			if (exact && value != 0.f)
			{
				const f32 power = (f32)std::pow(10.0, (f64)fexponent);
				// a power outside the float range would give infinity or zero where the
				// number itself fits (and 0 times infinity would be NaN)
				if (std::isinf(power) || power == 0.f)
					exact = false;
				else
					value *= power;
			}
			if (!exact)
				value = readWide(digits, (s32)fexponent);
		}
		else if (!exact)
			value = readWide(digits, 0);
	}
	else if (!exact)
		value = readWide(digits, 0);

	out = negative ? -value : value;
	return c;
}

} // namespace core
} // namespace ruv
