#include "engine/core/fast_atof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace ruv;
using namespace ruv::core;

namespace
{
struct Case
{
	const char* text;
	f32 value;
	size_t consumed;
};

void expectCases(const Case* cases, size_t count)
{
	for (size_t i = 0; i < count; ++i)
	{
		const Case& c = cases[i];
		f32 v = 12345.f;
		const c8* end = fast_atof_advance(c.text, v);
		EXPECT_EQ(v, c.value) << '"' << c.text << '"';
		EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << '"' << c.text << '"';
		EXPECT_EQ((size_t)(end - c.text), c.consumed) << '"' << c.text << '"';
		EXPECT_EQ(fast_atof(c.text), v) << '"' << c.text << '"';
	}
}
} // namespace

TEST(FastAtof, TableScalesByDigitCountWithZeroFirst)
{
	EXPECT_EQ(fast_atof_table[0], 0.f);
	for (int k = 1; k < 16; ++k)
		EXPECT_EQ(fast_atof_table[k], (f32)std::pow(10.0, -k)) << k;
}

TEST(FastAtof, GrammarOfSignFractionAndExponent)
{
	const Case cases[] = {
		{"", 0.f, 0},
		{"-", -0.f, 1},
		{".", 0.f, 1},
		{".5", 0.5f, 2},
		{"-.5", -0.5f, 3},
		{"5.", 5.f, 2},
		{"2.9", 2.9f, 3},
		{"-0.5", -0.5f, 4},
		{"1e3", 1.f, 1},
		{"1e5", 1.f, 1},
		{"1.0e3", 1000.f, 5},
		{"1.e2", 100.f, 4},
		{"1.5e2", 150.f, 5},
		{"2.5e-1", 0.25f, 6},
		{"1.0E3", 1.f, 3},
		{"1.0e+3", 1.f, 4},
		{"1.5e-", 1.5f, 5},
		{"+1", 0.f, 0},
		{" 1", 0.f, 0},
		{"x", 0.f, 0},
		{"12,5", 12.f, 2},
		{"-0", -0.f, 2},
		{"0.001", 0.001f, 5},
		{"123456789.123456789", 123456792.f, 19},
		{"3.14159 2.71", 3.14159f, 7},
	};
	expectCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(FastAtof, LongDigitRunsKeepTheirValueInsteadOfWrapping)
{
	const Case cases[] = {
		{"4294967296", 4294967296.f, 10},
		{"4294967297.5", 4294967296.f, 12},
		{"18446744073709551615", 18446744073709551615.f, 20},
		{"100000000000000000000000000000", 1e29f, 30},
		{"0.9999999999", 0.9999999999f, 12},
		{"0.00000000000000000001", 1e-20f, 22},
		{"0.1234567890123456789", 0.1234567890123456789f, 21},
		{"00000000000000000000000000042", 42.f, 29},
		{"1.0e4294967297", INFINITY, 14},
	};
	expectCases(cases, sizeof(cases) / sizeof(cases[0]));

	// an integer part past 64 bits, scaled back by the exponent
	const std::string big = "1" + std::string(50, '0') + ".0e-40";
	EXPECT_FLOAT_EQ(fast_atof(big.c_str()), 1e10f);

	// oversized runs: read to their end, no overflow on the way
	const std::string nines(1 << 20, '9');
	f32 v;
	EXPECT_EQ(fast_atof_advance(nines.c_str(), v), nines.c_str() + nines.size());
	EXPECT_EQ(v, INFINITY);
	const std::string third = "0." + std::string(1 << 20, '3') + "e-" + std::string(1 << 10, '9');
	EXPECT_EQ(fast_atof_advance(third.c_str(), v), third.c_str() + third.size());
	EXPECT_EQ(v, 0.f);
	EXPECT_EQ(fast_atof(("0." + std::string(1 << 20, '3')).c_str()), 1.f / 3.f);
}

TEST(FastAtof, ExponentsAtTheEdgesOfTheFloatRange)
{
	const Case cases[] = {
		{"0.0e40", 0.f, 6},       // zero stays zero, not 0 times infinity
		{"-0.0e40", -0.f, 7},
		{"1.0e39", INFINITY, 6},
		{"-1.0e39", -INFINITY, 7},
		{"0.001e39", 1e36f, 8},   // the power alone leaves the float range, the number does not
		{"1000.0e-46", 1e-43f, 10},
		{"1.0e-50", 0.f, 7},
		{"3.0e38", 3e38f, 6},
	};
	expectCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(FastAtof, StopsAtTheEndOfAnUnterminatedBuffer)
{
	// the reader stops at the first character that cannot continue, so a number cut at
	// a buffer's end followed by any other byte never reads past that byte
	const char text[] = {'1', '.', '2', '5', 'e', '-', '1', '\n'};
	f32 v;
	EXPECT_EQ(fast_atof_advance(text, v), text + 7);
	EXPECT_FLOAT_EQ(v, 0.125f);
}
