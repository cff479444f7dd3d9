#include "community/graphics/CVidoImage.h"

#include "community/graphics/CVidoStream.h"
#include "tools/writers/VidoResourceWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace vido;

namespace
{

struct Stream
{
	explicit Stream(const std::string& b) : bytes(b), s(&bytes[0], static_cast<int>(bytes.size())) {}
	std::string bytes;
	CVidoMemoryStream s;
};

TEST(CVidoImage, RgbImagesTurnUpsideDownAndSwapRedAndBlue)
{
	// 2 x 3, 32-bit: rows 0 and 2 exchange, every pixel's first and third byte swap
	std::string px;
	for (int row = 0; row < 3; ++row)
		for (int x = 0; x < 2; ++x)
			px += std::string{static_cast<char>(10 * row + x), 'g', 'b', 'a'};
	Stream in(kvtest::vidoImageStream(0x1908, 0x1401, 2, 3, px));
	std::unique_ptr<CVidoRgbImage> img(new CVidoRgbImage(in.s));
	ASSERT_NE(nullptr, img->GetPixelData());
	EXPECT_EQ(CVidoImage::KIND_RGB, img->GetKind());
	EXPECT_TRUE(img->HasAlpha());
	EXPECT_EQ(32, img->GetBitsPerPixel());
	EXPECT_EQ(8, img->GetPitch());
	const unsigned char* p = static_cast<unsigned char*>(img->GetPixelData());
	const unsigned char want[] = {'b', 'g', 20, 'a', 'b', 'g', 21, 'a', 'b', 'g', 10, 'a', 'b', 'g', 11, 'a', 'b', 'g', 0,
		'a', 'b', 'g', 1, 'a'};
	EXPECT_EQ(0, std::memcmp(want, p, sizeof(want)));

	// 16-bit 4444 only turns upside down; 565 stays as stored
	Stream s4444(kvtest::vidoImageStream(0x1908, 0x8033, 1, 2, "ABCD"));
	CVidoRgbImage a(s4444.s);
	EXPECT_EQ(0, std::memcmp("CDAB", a.GetPixelData(), 4));
	Stream s565(kvtest::vidoImageStream(0x1907, 0x8363, 1, 2, "ABCD"));
	CVidoRgbImage b(s565.s);
	EXPECT_FALSE(b.HasAlpha());
	EXPECT_EQ(0, std::memcmp("ABCD", b.GetPixelData(), 4));
}

TEST(CVidoImage, StreamsThatDoNotHoldGiveNoPixels)
{
	const std::string cases[] = {
		kvtest::vidoImageStream(0x1908, 0x1401, 4, 4, std::string(63, 'x')),
		kvtest::vidoImageStream(0x1908, 0x1401, 0, 4, ""),
		kvtest::vidoImageStream(0x1908, 0x1401, 60000, 60000, "x"),
		kvtest::vidoImageStream(0x1908, 0x1234, 1, 1, "xxxx"),
		std::string("\x08\x19", 2),
	};
	for (const std::string& c : cases)
	{
		Stream in(c);
		CVidoRgbImage img(in.s);
		EXPECT_EQ(nullptr, img.GetPixelData());
	}
	// palettes and indices beyond the data
	Stream pal(kvtest::vidoImageStream(0x8B97, 0, 2, 2, std::string(511, 'p'), 1));
	CVidoIndexedImage a(pal.s);
	EXPECT_EQ(nullptr, a.GetPaletteData());
	EXPECT_EQ(nullptr, a.GetPixelData());
	Stream many(kvtest::vidoImageStream(0x8B97, 0, 2, 2, std::string(600, 'p'), 0xFFFF));
	CVidoIndexedImage b(many.s);
	EXPECT_EQ(nullptr, b.GetPaletteData());
	Stream idx(kvtest::vidoImageStream(0x8B97, 0, 2, 2, std::string(512, 'p') + "abc", 1));
	CVidoIndexedImage c(idx.s);
	EXPECT_NE(nullptr, c.GetPaletteData());
	EXPECT_EQ(nullptr, c.GetPixelData());
}

TEST(CVidoImage, IndexedImagesKeepTheirPalettesInsideTheirBlock)
{
	std::string pal;
	for (int i = 0; i < 512; ++i)
		pal += static_cast<char>(i & 0xFF);
	Stream in(kvtest::vidoImageStream(0x8B97, 0, 3, 2, pal + "012345", 1));
	CVidoIndexedImage img(in.s);
	ASSERT_NE(nullptr, img.GetPixelData());
	EXPECT_EQ(CVidoImage::KIND_INDEXED, img.GetKind());
	EXPECT_EQ(3, img.GetPitch());
	EXPECT_EQ(0, std::memcmp("012345", img.GetPixelData(), 6));
	unsigned short* p = img.GetPaletteData();
	EXPECT_EQ(0x0100, p[0]);
	EXPECT_EQ(0x0302, p[1]);

	img.SetPaletteColor(0xFF8040, 5);
	EXPECT_EQ(0xFC08, p[5]);
	img.SetPaletteColor(0xFFFFFF, 256); // past the block: nothing
	img.SetPaletteColor(0xFFFFFF, -1);
	unsigned short colours[4] = {1, 2, 3, 4};
	img.MergePal(254, colours, 4); // only two fit
	EXPECT_EQ(1, p[254]);
	EXPECT_EQ(2, p[255]);
	img.MergePal(-3, colours, 4);
	img.MergePal(256, colours, 1);
	EXPECT_EQ(0x0302, p[1]);

	Stream mask(kvtest::vidoImageStream(0x8B97, 0, 3, 2, pal + "mmmmmm", 1));
	img.LoadMaskBitmap(mask.s);
	ASSERT_NE(nullptr, img.GetMask());
	EXPECT_EQ(0, std::memcmp("mmmmmm", img.GetMask(), 6));
	Stream shortMask(kvtest::vidoImageStream(0x8B97, 0, 3, 2, pal + "mm", 1));
	img.LoadMaskBitmap(shortMask.s); // too short: the loaded mask stays
	EXPECT_EQ(0, std::memcmp("mmmmmm", img.GetMask(), 6));
}

TEST(CVidoImage, FactoriesAndTypeProbe)
{
	Stream in(std::string(8, 'z') + kvtest::vidoImageStream(0x1907, 0x8363, 1, 1, "xx"));
	in.s.SetPosition(8);
	EXPECT_EQ(1, CVidoImage::GetImageType(in.s));
	EXPECT_EQ(0, in.s.GetPosition()); // rewound to 0, not to where it was
	const struct
	{
		uint16_t format, type;
		int kind;
	} types[] = {{0x1907, 0x1401, 4}, {0x1908, 0x1401, 1}, {0x1908, 0x8033, 1}, {0x1908, 0x8363, 4},
		{0x8B97, 0, 0}, {0x8B92, 0, 4}};
	for (const auto& t : types)
	{
		Stream s(kvtest::vidoImageStream(t.format, t.type, 1, 1, ""));
		EXPECT_EQ(t.kind, CVidoImage::GetImageType(s.s)) << std::hex << t.format << " " << t.type;
	}

	// the second byte of the stream picks the kind: 0x8B.. indexed, 0x19.. none
	Stream indexed(kvtest::vidoImageStream(0x8B97, 0, 1, 1, std::string(512, '\0') + "i", 1));
	std::unique_ptr<CVidoImage> a(CVidoImage::CreateImage(indexed.s));
	ASSERT_NE(nullptr, a);
	EXPECT_EQ(CVidoImage::KIND_INDEXED, a->GetKind());
	Stream rgbFormat(kvtest::vidoImageStream(0x1908, 0x1401, 1, 1, "rgba"));
	EXPECT_EQ(nullptr, CVidoImage::CreateImage(rgbFormat.s));
	Stream rgb(kvtest::vidoImageStream(0x0408, 0x1401, 1, 1, "rgba"));
	std::unique_ptr<CVidoImage> b(CVidoImage::CreateImage(rgb.s));
	ASSERT_NE(nullptr, b);
	EXPECT_EQ(CVidoImage::KIND_RGB, b->GetKind());
	Stream cut(kvtest::vidoImageStream(0x8B97, 0, 4, 4, "", 1));
	EXPECT_EQ(nullptr, CVidoImage::CreateImage(cut.s));
	EXPECT_EQ(nullptr, CVidoImage::CreateImage("no such image"));
}

TEST(CVidoImage, MutableImagesAllocateWithinTheBound)
{
	CVidoMutableImage a(10, 10, 24);
	EXPECT_EQ(40, a.GetPitch());
	ASSERT_NE(nullptr, a.GetPixelData());
	static_cast<unsigned char*>(a.GetPixelData())[399] = 1; // 400 bytes
	EXPECT_EQ(CVidoImage::KIND_MUTABLE, a.GetKind());
	EXPECT_EQ(0xFFFFFFFFu, a.GetColorKey());
	CVidoMutableImage b(3, 2, 8);
	EXPECT_EQ(3, b.GetPitch());
	CVidoMutableImage c(3, 2, 16);
	EXPECT_EQ(6, c.GetPitch());
	// sizes whose product leaves 32 bits, or any side above the bound, get no block
	CVidoMutableImage huge(0x10000, 0x10000, 32);
	EXPECT_EQ(nullptr, huge.GetPixelData());
	CVidoMutableImage wide(0xFFFFFFFFu, 1, 32);
	EXPECT_EQ(nullptr, wide.GetPixelData());
	unsigned char block[8];
	CVidoMutableImage wrap(2, 2, 4, 16, block);
	EXPECT_EQ(block, wrap.GetPixelData());
	wrap.EnableColorKey(true);
	EXPECT_TRUE(wrap.IsColorKeyEnabled());
	wrap.EnableColorKey(false);
	EXPECT_FALSE(wrap.IsColorKeyEnabled());
}

} // namespace
