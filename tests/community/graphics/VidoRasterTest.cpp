#include "community/graphics/VidoRaster.h"

#include "community/graphics/CFMath.h"
#include "community/graphics/CVidoGraphics.h"
#include "tests/community/support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vido;

namespace
{

BlitParam param(int w, int h, int srcPitch, int dstStep, int dstRowStep, const void* palette = nullptr)
{
	BlitParam p{};
	p.width = static_cast<uint16_t>(w);
	p.height = static_cast<uint16_t>(h);
	p.srcPitch = static_cast<int16_t>(srcPitch);
	p.dstStep = static_cast<int16_t>(dstStep);
	p.dstRowStep = static_cast<int16_t>(dstRowStep);
	p.palette = palette;
	return p;
}

uint16_t rgb565(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

} // namespace

// The keyed paletted blits: the 16-bit one compares the key with the palette
// entry, the 24-bit one with the index; brightness moves drawn pixels only.
TEST(VidoRaster, KeyedPalettedBlitsAndBrightness)
{
	const uint16_t pal16[4] = {0xF81F, rgb565(10, 20, 30), rgb565(0, 63, 0), 3};
	const uint32_t pal32[4] = {0x00FF00FF, 0x00102030, 0x0000FF00, 0x00000003};
	const uint8_t src[2 * 4] = {0, 1, 2, 3, 3, 2, 1, 0};
	std::vector<uint16_t> d16(8, 0x1111);
	BlitParam p = param(4, 2, 4, 2, 8, pal16);
	p.colorKey = 0xF81F;
	BlitD16S8PK(d16.data(), src, &p);
	EXPECT_EQ(d16, (std::vector<uint16_t>{0x1111, pal16[1], pal16[2], 3, 3, pal16[2], pal16[1], 0x1111}));

	// the same key value 3 skips entry 3 (the value 3) in 16 bits and index 3 in 24
	p.colorKey = 3;
	std::fill(d16.begin(), d16.end(), 0x1111);
	BlitD16S8PK(d16.data(), src, &p);
	EXPECT_EQ(d16[3], 0x1111);
	std::vector<uint32_t> d32(8, 0x11111111);
	BlitParam p32 = param(4, 2, 4, 4, 16, pal32);
	p32.colorKey = 3;
	BlitD24S8PK(d32.data(), src, &p32);
	EXPECT_EQ(d32, (std::vector<uint32_t>{pal32[0], pal32[1], pal32[2], 0x11111111, 0x11111111, pal32[2], pal32[1],
						pal32[0]}));

	// brightness 16 is white, -16 black, half of it halfway (toward white: c + 8 * (63 - c) / 16)
	p.colorKey = 0xF81F;
	for (int b : {16, -16, 8})
	{
		std::fill(d16.begin(), d16.end(), 0x1111);
		p.brightness = b;
		BlitD16S8PK(d16.data(), src, &p);
		EXPECT_EQ(d16[0], 0x1111) << "keyed pixels stay";
		const uint16_t want = b == 16 ? 0xFFFF : b == -16 ? 0 : rgb565((20 + 8 * 43 / 16) / 2, 20 + 8 * 43 / 16, (60 + 8 * 3 / 16) / 2);
		EXPECT_EQ(d16[1], want) << b;
	}

	// a negative destination step from the last pixel draws the row mirrored
	std::fill(d16.begin(), d16.end(), 0);
	BlitParam m = param(4, 1, 4, -2, 8, pal16);
	m.colorKey = 0xFFFFFFFF;
	BlitD16S8P(&d16[3], src, &m);
	EXPECT_EQ(d16[0], 3);
	EXPECT_EQ(d16[3], 0xF81F);
}

TEST(VidoRaster, BlendsByOpacityAlphaAndMask)
{
	struct Case
	{
		const char* name;
		uint32_t want;
		uint32_t got;
	};
	std::vector<Case> cases;
	{
		// opacity 128 moves each channel halfway, flooring
		uint16_t d = rgb565(0, 0, 31), s = rgb565(31, 63, 0);
		BlitParam p = param(1, 1, 2, 2, 2);
		p.opacity = 128;
		BlitD16S16O(&d, &s, &p);
		cases.push_back({"D16S16O", rgb565(15, 31, 15), d});
	}
	{
		uint16_t d = 0x000, s = 0xF8F;
		BlitParam p = param(1, 1, 2, 2, 2);
		p.opacity = 256;
		BlitD12S12O(&d, &s, &p);
		cases.push_back({"D12S12O full", 0xF8F, d});
	}
	{
		// a 32-bit source blended by its alpha at the 5-6-5 precision
		uint16_t d = 0;
		const uint32_t s = 0x80FF8040;
		BlitParam p = param(1, 1, 4, 2, 2);
		BlitD16S32A(&d, &s, &p);
		cases.push_back({"D16S32A", rgb565(15, 16, 4), d});
		d = 0;
		p.opacity = 128;
		BlitD16S32AO(&d, &s, &p);
		cases.push_back({"D16S32AO", rgb565(7, 8, 2), d});
	}
	{
		uint32_t d = 0x00000000;
		const uint32_t s = 0x40FF0080;
		BlitParam p = param(1, 1, 4, 4, 4);
		BlitD24S32A(&d, &s, &p);
		cases.push_back({"D24S32A", 0x003F0020, d});
	}
	{
		// 4-4-4-4: alpha 15 of 15 is the source widened, alpha 0 the destination
		uint16_t d = rgb565(1, 2, 3);
		const uint16_t s = 0xF0AF;
		BlitParam p = param(1, 1, 2, 2, 2);
		BlitD16S16A(&d, &s, &p);
		cases.push_back({"D16S16A opaque", rgb565(30, 0, 20), d});
		const uint16_t clear = 0xF0A0;
		BlitD16S16A(&d, &clear, &p);
		cases.push_back({"D16S16A clear", rgb565(30, 0, 20), d});
	}
	{
		// the mask byte per pixel
		const uint16_t pal[2] = {0, rgb565(31, 63, 31)};
		uint16_t d[2] = {0, 0};
		const uint8_t src[2] = {1, 1}, mask[2] = {0, 255};
		BlitParam p = param(2, 1, 2, 2, 4, pal);
		p.alphaMask = mask;
		BlitD16S8A(d, src, &p);
		cases.push_back({"D16S8A mask 0", 0, d[0]});
		cases.push_back({"D16S8A mask 255", rgb565(30, 62, 30), d[1]});
	}
	for (const Case& c : cases)
		EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(VidoRaster, FillsLinesAndCopies)
{
	// the word path (aligned, even width) and the 16-bit path give the same block
	alignas(4) uint16_t a[6 * 3], b[7 * 3 + 1];
	std::fill(std::begin(a), std::end(a), 0);
	std::fill(std::begin(b), std::end(b), 0);
	FillRect16(a, 4, 2, 12, 0xABCD);
	FillRect16(b + 1, 4, 2, 14, 0xABCD);
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < 6; ++x)
		{
			const bool in = x < 4 && y < 2;
			EXPECT_EQ(a[y * 6 + x], in ? 0xABCD : 0) << x << "," << y;
			EXPECT_EQ(b[1 + y * 7 + x], in ? 0xABCD : 0) << x << "," << y;
		}

	// blended fills: alpha 0 leaves the block, 255 keeps the colour's share only
	uint16_t px = rgb565(31, 63, 31);
	FillRectARGB16(&px, 1, 1, 2, 0x00FF0000);
	EXPECT_EQ(px, rgb565(31, 63, 31));
	FillRectARGB16(&px, 1, 1, 2, 0xFF804020);
	EXPECT_EQ(px, rgb565(255 * 0x80 / 2048, 255 * 0x40 / 1024, 255 * 0x20 / 2048));
	uint32_t w = 0x00FFFFFF;
	FillRectARGB24(&w, 1, 1, 4, 0x80000000);
	EXPECT_EQ(w, 0x007F7F7Fu);

	// Bresenham: dx 3, dy 1 writes four pixels; negative directions and steep lines
	struct Line
	{
		int x0, y0, dx, dy;
		std::vector<std::pair<int, int>> pixels;
	} const lines[] = {
		{0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
		{3, 2, -3, -2, {{3, 2}, {2, 1}, {1, 1}, {0, 0}}},
		{1, 0, 1, 3, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
		{2, 2, 0, 0, {{2, 2}}},
	};
	for (const Line& l : lines)
	{
		uint16_t grid[5 * 5] = {};
		DrawLine16(&grid[l.y0 * 5 + l.x0], l.dx, l.dy, 10, 7);
		uint32_t grid24[5 * 5] = {};
		DrawLine24(&grid24[l.y0 * 5 + l.x0], l.dx, l.dy, 20, 7);
		int count = 0;
		for (int i = 0; i < 25; ++i)
		{
			count += grid[i] == 7;
			EXPECT_EQ(grid24[i], grid[i]);
		}
		EXPECT_EQ(count, static_cast<int>(l.pixels.size())) << l.dx << "," << l.dy;
		for (const auto& p : l.pixels)
			EXPECT_EQ(grid[p.second * 5 + p.first], 7) << l.dx << "," << l.dy << " at " << p.first << "," << p.second;
	}

	// copies in 32-bit units take whole pairs, and nothing when the step is not positive
	const uint16_t s[4] = {1, 2, 3, 4};
	uint16_t d[4] = {};
	BlitParam p = param(3, 1, 8, 2, 8);
	BlitD16S16In4Byte(d, s, &p);
	EXPECT_EQ(d[1], 2);
	EXPECT_EQ(d[2], 0);
	p.dstStep = -2;
	uint16_t e[4] = {};
	BlitD16S16In4Byte(e, s, &p);
	EXPECT_EQ(e[0], 0);
}

// The span generator: rows of an edge walk, refused ranges, and the triangle
// fill built on it.
TEST(VidoRaster, SpanTablesAndTriangles)
{
	CVidoGraphics::CSpanGenerator spans;
	EXPECT_FALSE(spans.Prepare(0, 320, 0, 480)) << "320 rows";
	EXPECT_TRUE(spans.Prepare(0, 319, 0, 480));
	EXPECT_FALSE(spans.Prepare(5, 5, 0, 480));
	EXPECT_FALSE(spans.Prepare(0, 10, 20, 30)) << "outside the clip";

	ASSERT_TRUE(spans.Prepare(0, 4, 0, 100));
	const CVidoGraphics::Vertex2D a{0, 0, 3, 5}, b{3, 4, 7, 9};
	spans.EmitEdgeT(&b, &a);
	// x = ceil(3 * y / 4): 0, 1, 2, 3
	for (int y = 0; y < 4; ++y)
	{
		EXPECT_EQ(spans.rows[y].xMin, (3 * y + 3) / 4) << y;
		EXPECT_EQ(spans.rows[y].xMax, (3 * y + 3) / 4) << y;
	}
	EXPECT_EQ(spans.rows[0].uMin, IntToF12(3)) << "the upper vertex's coordinates";

	kvtest::RecordingGraphics g;
	g.SetClip(0, 2, 480, 318);
	g.FillTriangle(10, 0, 20, 10, 0, 10);
	// rows 2 to 9 (clipped above), each from the left edge to the right one
	ASSERT_EQ(g.Rects.size(), 8u);
	for (size_t i = 0; i < g.Rects.size(); ++i)
	{
		const int y = static_cast<int>(i) + 2;
		EXPECT_EQ(g.Rects[i].y, y);
		EXPECT_EQ(g.Rects[i].h, 1);
		EXPECT_EQ(g.Rects[i].x, 10 - y) << y;
		EXPECT_EQ(g.Rects[i].w, 2 * y) << y;
	}
}
