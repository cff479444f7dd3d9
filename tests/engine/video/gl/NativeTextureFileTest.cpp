#include "engine/video/gl/CNativeTextureFile.h"

#include "tests/engine/video/gl/NativeTextureBuilder.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

using namespace ruv;
using namespace ruv::video;
using kvtest::NativeTextureBuilder;

namespace
{
bool parse(const std::vector<uint8_t>& file, CNativeTextureFile& out)
{
	if (!CNativeTextureFile::hasSignature(file.data(), (u32)file.size()))
		return false;
	return out.parse(file.data() + 8, (u32)file.size() - 8);
}
} // namespace

TEST(NativeTextureFile, ReadsRgb565SingleLevel)
{
	NativeTextureBuilder b;
	b.Width = b.Height = 64;
	b.PixelType = 0x13;
	b.BitsPerPixel = 16;
	b.fillLevels();
	CNativeTextureFile f;
	ASSERT_TRUE(parse(b.build(), f));
	EXPECT_EQ(64, f.Width);
	EXPECT_EQ(64, f.Height);
	EXPECT_EQ(1u, f.LevelCount);
	EXPECT_EQ(8192u, f.Levels[0].Size);
	EXPECT_EQ(52u, f.Levels[0].Offset);
	EXPECT_EQ((u32)GL_RGB, f.InternalFormat);
	EXPECT_EQ((u32)GL_RGB, f.PixelFormat);
	EXPECT_EQ((u32)GL_UNSIGNED_SHORT_5_6_5, f.PixelType);
	EXPECT_FALSE(f.Compressed);
}

TEST(NativeTextureFile, ReadsRgba8888MipChainOfNonSquareTexture)
{
	NativeTextureBuilder b;
	b.Width = 8;
	b.Height = 2;
	b.MipCount = 3; // 8x2, 4x1, 2x1, 1x1
	b.fillLevels();
	CNativeTextureFile f;
	ASSERT_TRUE(parse(b.build(), f));
	ASSERT_EQ(4u, f.LevelCount);
	const s32 sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
	u32 offset = 52;
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(sizes[i][0], f.Levels[i].Width) << i;
		EXPECT_EQ(sizes[i][1], f.Levels[i].Height) << i;
		EXPECT_EQ(offset, f.Levels[i].Offset) << i;
		EXPECT_EQ((u32)(sizes[i][0] * sizes[i][1] * 4), f.Levels[i].Size) << i;
		offset += f.Levels[i].Size;
	}
	EXPECT_EQ((u32)GL_RGBA, f.InternalFormat);
	EXPECT_EQ((u32)GL_UNSIGNED_BYTE, f.PixelType);
}

TEST(NativeTextureFile, PvrtcLevelsHaveAMinimumOfTwoByTwoBlocks)
{
	struct Case
	{
		u32 type;
		u32 bpp;
		bool alpha;
		u32 format;
	} cases[] = {
		{0x19, 4, true, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG},
		{0x19, 4, false, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG},
		{0x18, 2, true, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG},
		{0x18, 2, false, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG},
	};
	for (const Case& c : cases)
	{
		NativeTextureBuilder b;
		b.Width = b.Height = 256;
		b.MipCount = 8;
		b.PixelType = c.type;
		b.BitsPerPixel = c.bpp;
		b.Alpha = c.alpha;
		b.fillLevels();
		CNativeTextureFile f;
		ASSERT_TRUE(parse(b.build(), f)) << c.type;
		EXPECT_TRUE(f.Compressed);
		EXPECT_EQ(c.format, f.InternalFormat);
		EXPECT_EQ(c.format, f.PixelFormat);
		ASSERT_EQ(9u, f.LevelCount);
		if (c.type == 0x19)
		{
			const u32 expect[9] = {32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
			u32 sum = 0;
			for (u32 i = 0; i < 9; ++i)
			{
				EXPECT_EQ(expect[i], f.Levels[i].Size) << i;
				sum += expect[i];
			}
			EXPECT_EQ(43776u, sum);
		}
		EXPECT_EQ(32u, f.Levels[8].Size);
	}
}

TEST(NativeTextureFile, RefusesBrokenHeaders)
{
	struct Case
	{
		const char* what;
		void (*breakIt)(NativeTextureBuilder&);
	} cases[] = {
		{"data size one byte long", [](NativeTextureBuilder& b) { b.DataSizeError = 1; }},
		{"data size one byte short", [](NativeTextureBuilder& b) { b.DataSizeError = -1; }},
		{"header size", [](NativeTextureBuilder& b) { b.HeaderSize = 44; }},
		{"tag", [](NativeTextureBuilder& b) { b.Tag = "PVR?"; }},
		{"type 0x14", [](NativeTextureBuilder& b) { b.PixelType = 0x14; b.BitsPerPixel = 16; }},
		{"type 0x0D", [](NativeTextureBuilder& b) { b.PixelType = 0x0D; }},
		{"type 0x1A", [](NativeTextureBuilder& b) { b.PixelType = 0x1A; }},
		{"bits per pixel against type", [](NativeTextureBuilder& b) { b.BitsPerPixel = 16; }},
		{"zero bits per pixel", [](NativeTextureBuilder& b) { b.BitsPerPixel = 0; }},
		{"huge bits per pixel", [](NativeTextureBuilder& b) { b.BitsPerPixel = 0x80000000u; }},
		{"zero width", [](NativeTextureBuilder& b) { b.Width = 0; }},
		{"width above the cap", [](NativeTextureBuilder& b) { b.Width = 1u << 20; }},
		{"huge height", [](NativeTextureBuilder& b) { b.Height = 0xFFFFFFFFu; }},
		{"more levels than the chain", [](NativeTextureBuilder& b) { b.MipCount = 3; }},
		{"huge mip count", [](NativeTextureBuilder& b) { b.MipCount = 0xFFFFFFFFu; }},
	};
	for (const Case& c : cases)
	{
		NativeTextureBuilder b; // 4x4 RGBA8888, one level
		b.fillLevels();
		c.breakIt(b);
		CNativeTextureFile f;
		EXPECT_FALSE(parse(b.build(), f)) << c.what;
	}
}

TEST(NativeTextureFile, LevelsMustFitTheData)
{
	NativeTextureBuilder b;
	b.MipCount = 2;
	b.fillLevels();
	b.Data.resize(b.Data.size() - 1); // the field still matches: only the last level is cut
	CNativeTextureFile f;
	EXPECT_FALSE(parse(b.build(), f));
	EXPECT_EQ(3u, f.LevelCount);

	NativeTextureBuilder empty; // data size 0: the header passes, level 0 has no bytes
	CNativeTextureFile g;
	EXPECT_FALSE(parse(empty.build(), g));
	EXPECT_EQ(1u, g.LevelCount);
}

TEST(NativeTextureFile, AcceptsBytesAfterTheLastLevel)
{
	NativeTextureBuilder b;
	b.fillLevels();
	b.Data.resize(b.Data.size() + 7, 0xEE);
	CNativeTextureFile f;
	EXPECT_TRUE(parse(b.build(), f));
}

TEST(NativeTextureFile, LevelCountIsKnownWhenTheTypeIsRefused)
{
	NativeTextureBuilder b;
	b.PixelType = 0x14;
	b.MipCount = 2;
	b.Data.assign(100, 0);
	CNativeTextureFile f;
	EXPECT_FALSE(parse(b.build(), f));
	EXPECT_EQ(3u, f.LevelCount);
}

TEST(NativeTextureFile, SignatureAndCutInput)
{
	NativeTextureBuilder b;
	b.fillLevels();
	std::vector<uint8_t> file = b.build();
	EXPECT_TRUE(CNativeTextureFile::hasSignature(file.data(), 8));
	EXPECT_FALSE(CNativeTextureFile::hasSignature(file.data(), 7));
	EXPECT_FALSE(CNativeTextureFile::hasSignature(0, 8));
	std::vector<uint8_t> other = file;
	other[7] = 'x'; // "pvr" and a byte other than zero
	EXPECT_FALSE(CNativeTextureFile::hasSignature(other.data(), 8));

	// every cut of the file is refused without reading past it
	for (size_t n = 8; n < file.size(); ++n)
	{
		std::vector<uint8_t> cut(file.begin(), file.begin() + n);
		CNativeTextureFile f;
		EXPECT_FALSE(f.parse(cut.data() + 8, (u32)(n - 8))) << n;
	}
	CNativeTextureFile f;
	EXPECT_FALSE(f.parse(0, 100));
}
