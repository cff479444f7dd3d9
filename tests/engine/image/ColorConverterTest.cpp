#include "engine/image/CColorConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
std::vector<u16> to16(const std::vector<short>& v)
{
	return std::vector<u16>(v.begin(), v.end());
}
} // namespace

TEST(ColorConverter, BitRowsReadMostSignificantFirstAndSkipTheRestOfTheByte)
{
	// width 3: one byte per row, plus one pad byte
	const unsigned char in[] = {0xA0, 0xEE, 0x40, 0xEE};
	std::vector<short> out(6);
	CColorConverter::convert1BitTo16Bit(in, out.data(), 3, 2, 1, false);
	EXPECT_EQ(to16(out), (std::vector<u16>{0xFFFF, 0x8000, 0xFFFF, 0x8000, 0xFFFF, 0x8000}));
}

TEST(ColorConverter, NibbleRowsTakeTheHighNibbleFirst)
{
	int palette[256] = {};
	palette[1] = 0x00FF0000;  // red
	palette[15] = 0x000000FF; // blue
	palette[2] = 0x0000FF00;  // green
	const unsigned char in[] = {0x1F, 0x20, 0xF1, 0x00};
	std::vector<short> out(6);
	// width 3 consumes two bytes per row
	CColorConverter::convert4BitTo16Bit(in, out.data(), 3, 2, palette, 0, false);
	EXPECT_EQ(to16(out), (std::vector<u16>{0xFC00, 0x801F, 0x83E0, 0x801F, 0xFC00, 0x8000}));
}

TEST(ColorConverter, PalettePixelsAreOpaqueAndFlipSwapsRows)
{
	int palette[256] = {};
	palette[0] = 0x00FFFFFF; // alpha 0 in the palette is ignored
	palette[1] = 0x00000000;
	const unsigned char in[] = {0, 1};
	std::vector<short> out(2);
	CColorConverter::convert8BitTo16Bit(in, out.data(), 1, 2, palette, 0, false);
	EXPECT_EQ(to16(out), (std::vector<u16>{0xFFFF, 0x8000}));
	CColorConverter::convert8BitTo16Bit(in, out.data(), 1, 2, palette, 0, true);
	EXPECT_EQ(to16(out), (std::vector<u16>{0x8000, 0xFFFF}));
}

TEST(ColorConverter, WordRowsSkipTheirPadding)
{
	// 16-bit rows: a pad of 3 bytes skips 2
	const short in16[] = {1, 2, 99, 3, 4};
	std::vector<short> out16(4);
	CColorConverter::convert16BitTo16Bit(in16, out16.data(), 2, 2, 3, false);
	EXPECT_EQ(out16, (std::vector<short>{1, 2, 3, 4}));

	// 32-bit rows: padding counts words
	const int in32[] = {1, 99, 2, 99};
	std::vector<int> out32(2);
	CColorConverter::convert32BitTo32Bit(in32, out32.data(), 1, 2, 1, true);
	EXPECT_EQ(out32, (std::vector<int>{2, 1}));

	// 24-bit rows with the byte swap
	const unsigned char in24[] = {1, 2, 3, 0, 4, 5, 6, 0};
	unsigned char out24[6];
	CColorConverter::convert24BitTo24Bit(in24, out24, 1, 2, 1, false, true);
	EXPECT_EQ(0, std::memcmp(out24, "\x03\x02\x01\x06\x05\x04", 6));
}

TEST(ColorConverter, RunRoutinesWriteTheirDocumentedByteOrders)
{
	const u16 red16 = 0xFC00;
	u8 out[16] = {};
	CColorConverter::convert_A1R5G5B5toR8G8B8(&red16, 1, out);
	EXPECT_EQ(0, std::memcmp(out, "\x00\x00\xF8", 3)); // blue first, for the BMP writer
	CColorConverter::convert_A1R5G5B5toB8G8R8(&red16, 1, out);
	EXPECT_EQ(0, std::memcmp(out, "\xF8\x00\x00", 3)); // red first, for the JPEG writer

	const u16 white565[3] = {0xFFFF, 0xFFFF, 0xFFFF};
	std::memset(out, 0xAA, sizeof(out));
	CColorConverter::convert_R5G6B5toR8G8B8(white565, 3, out);
	EXPECT_EQ(0, std::memcmp(out, "\xF8\xFC\xF8\xF8\xFC\xF8\xF8\xFC\xF8\xAA", 10));

	const u32 argb = 0x11223344;
	u32 rgba = 0;
	CColorConverter::convert_A8R8G8B8toR8G8B8A8(&argb, 1, &rgba);
	EXPECT_EQ(0x22334411u, rgba);

	const u32 pixels[2] = {0xFFFFFFFF, 0xFF204080};
	u8 r332[2];
	CColorConverter::convert_A8R8G8B8toR3G3B2(pixels, 2, r332);
	EXPECT_EQ(0xFF, r332[0]);
	EXPECT_EQ(0x2A, r332[1]);
}

TEST(ColorConverter, ViaFormatConvertsEveryKnownPairAndIgnoresTheRest)
{
	// opaque pure red in each layout
	const u16 red1555 = 0xFC00;
	const u16 red565 = 0xF800;
	const u8 red888[3] = {0xFF, 0, 0};
	const u32 red8888 = 0xFFFF0000;
	const u32 redRGBA = 0xFF0000FF;

	u8 out[4];
	// A1R5G5B5 to R8G8B8 is red first like every R8G8B8 pixel
	CColorConverter::convert_viaFormat(&red1555, ECF_A1R5G5B5, 1, out, ECF_R8G8B8);
	EXPECT_EQ(0, std::memcmp(out, "\xF8\x00\x00", 3));
	CColorConverter::convert_viaFormat(&red565, ECF_R5G6B5, 1, out, ECF_R8G8B8);
	EXPECT_EQ(0, std::memcmp(out, "\xF8\x00\x00", 3));

	u32 word = 0;
	CColorConverter::convert_viaFormat(red888, ECF_R8G8B8, 1, &word, ECF_A8R8G8B8);
	EXPECT_EQ(0xFFFF0000u, word);
	CColorConverter::convert_viaFormat(&redRGBA, ECF_R8G8B8A8, 1, &word, ECF_A8R8G8B8);
	EXPECT_EQ(0xFFFF0000u, word);
	CColorConverter::convert_viaFormat(&red8888, ECF_A8R8G8B8, 1, &word, ECF_R8G8B8A8);
	EXPECT_EQ(0xFF0000FFu, word);
	u16 w16 = 0;
	CColorConverter::convert_viaFormat(&red8888, ECF_A8R8G8B8, 1, &w16, ECF_A1R5G5B5);
	EXPECT_EQ(0xFC00, w16);
	CColorConverter::convert_viaFormat(red888, ECF_R8G8B8, 1, &w16, ECF_R5G6B5);
	EXPECT_EQ(0xF800, w16);

	word = 0x12345678;
	EXPECT_FALSE(CColorConverter::convert_viaFormat(&red8888, ECF_A8R8G8B8, 1, &word, ECF_A8));
	EXPECT_FALSE(CColorConverter::convert_viaFormat(&red8888, ECF_A8, 1, &word, ECF_A8R8G8B8));
	EXPECT_EQ(0x12345678u, word);
}
