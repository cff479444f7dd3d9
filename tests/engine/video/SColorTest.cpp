#include "engine/video/SColor.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ruv;
using namespace ruv::video;

TEST(SColor, ChannelsLieRedFirstInMemory)
{
	SColor c(255, 255, 0, 0);
	EXPECT_EQ(c.color, 0xFF0000FFu);
	u8 bytes[4];
	std::memcpy(bytes, &c, 4);
	EXPECT_EQ(bytes[0], 0xFF);
	EXPECT_EQ(bytes[1], 0x00);
	EXPECT_EQ(bytes[2], 0x00);
	EXPECT_EQ(bytes[3], 0xFF);
	EXPECT_EQ(c.toA8R8G8B8(), 0xFFFF0000u);

	SColor d(0x1FF, 0x102, 0x203, 0x304); // channels keep their low 8 bits
	EXPECT_EQ(d.getAlpha(), 0xFFu);
	EXPECT_EQ(d.getRed(), 0x02u);
	EXPECT_EQ(d.getGreen(), 0x03u);
	EXPECT_EQ(d.getBlue(), 0x04u);
	d.setGreen(0x80);
	EXPECT_EQ(d.color, 0xFF048002u);
}

TEST(SColor, ArgbNumbersConvertThroughOneHelper)
{
	const SColor c = fromARGB(0x80112233u);
	EXPECT_EQ(c.getAlpha(), 0x80u);
	EXPECT_EQ(c.getRed(), 0x11u);
	EXPECT_EQ(c.getGreen(), 0x22u);
	EXPECT_EQ(c.getBlue(), 0x33u);
	EXPECT_EQ(c.toA8R8G8B8(), 0x80112233u);
}

TEST(SColor, InterpolationClampsAndTruncates)
{
	const SColor a(255, 200, 100, 0);
	const SColor b(0, 0, 50, 255);
	EXPECT_EQ(a.getInterpolated(b, -0.5f), b);
	EXPECT_EQ(a.getInterpolated(b, 2.f), a);
	EXPECT_EQ(a.getInterpolated(b, 1.f), a);
	EXPECT_EQ(a.getInterpolated(b, 0.f), b);
	// white to black at one half: 255 + 0.5 * (0 - 255) = 127.5 truncates to 127
	const SColor h = SColor(255, 255, 255, 255).getInterpolated(SColor(255, 0, 0, 0), 0.5f);
	EXPECT_EQ(h.getRed(), 127u);
	EXPECT_EQ(h.getAlpha(), 255u);
	// exactly 255.0 stays 255; 254.99 becomes 254
	EXPECT_EQ(SColor(0, 255, 0, 0).getInterpolated(SColor(0, 255, 0, 0), 0.3f).getRed(), 255u);
	EXPECT_EQ(SColor(0, 254, 0, 0).getInterpolated(SColor(0, 255, 0, 0), 0.01f).getRed(), 254u);
}

TEST(SColor, PixelWordConversions)
{
	struct Case
	{
		u32 (*fn)(u32);
		u32 in, out;
	};
	const Case cases[] = {
	    {[](u32 c) { return A1R5G5B5toA8R8G8B8(c); }, 0xFFFF, 0xFFFFFFFFu},
	    {[](u32 c) { return A1R5G5B5toA8R8G8B8(c); }, 0x7FFF, 0x00FFFFFFu},
	    {[](u32 c) { return A1R5G5B5toA8R8G8B8(c); }, 0x8000 | (1 << 10) | (1 << 5) | 1, 0xFF080808u},
	    {[](u32 c) { return A1R5G5B5toA8R8G8B8(c); }, 0x8000 | (16 << 10), 0xFF840000u},
	    // no bit repetition: white becomes 248, 252, 248
	    {[](u32 c) { return R5G6B5toA8R8G8B8(c); }, 0xFFFF, 0xFFF8FCF8u},
	    {[](u32 c) { return (u32)A8R8G8B8toA1R5G5B5(c); }, 0x7FFFFFFF, 0x7FFF},
	    {[](u32 c) { return (u32)A8R8G8B8toA1R5G5B5(c); }, 0x80FFFFFF, 0xFFFF},
	    {[](u32 c) { return (u32)A8R8G8B8toR5G6B5(c); }, 0xFFFFFFFF, 0xFFFF},
	    {[](u32 c) { return (u32)A1R5G5B5toR5G6B5(c); }, 0xFFFF, 0xFFDF},
	    {[](u32 c) { return (u32)R5G6B5toA1R5G5B5(c); }, 0x0000, 0x8000},
	    {[](u32 c) { return (u32)R5G6B5toA1R5G5B5(c); }, 0xFFFF, 0xFFFF},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.fn(c.in), c.out) << std::hex << c.in;
}

TEST(SColorf, ConvertsBothWays)
{
	const SColorf def;
	EXPECT_EQ(def.a, 1.f);
	EXPECT_EQ(def.r, 0.f);

	const SColor c = SColorf(1.f, 0.5f, 0.f, 1.f).toSColor();
	EXPECT_EQ(c.getRed(), 255u);
	EXPECT_EQ(c.getGreen(), 127u);
	EXPECT_EQ(c.getBlue(), 0u);
	EXPECT_EQ(c.getAlpha(), 255u);

	const SColorf f(SColor(255, 0, 255, 51));
	EXPECT_FLOAT_EQ(f.g, 1.f);
	EXPECT_FLOAT_EQ(f.b, 0.2f);
	EXPECT_EQ(f.toSColor(), SColor(255, 0, 255, 51));
}
