#include "engine/image/CImageLoaderBMP.h"

#include "tests/engine/image/ImageTestUtil.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::video;
using namespace kvtest;

namespace
{
u32 paletteEntry(u32 i)
{
	return ((i * 40) & 0xF8) << 16 | ((i * 24) & 0xF8) << 8 | ((i * 8) & 0xF8);
}

// The 16-bit word an entry becomes.
u16 as16(u32 p)
{
	return (u16)(0x8000 | ((p & 0x00F80000) >> 9) | ((p & 0x0000F800) >> 6) | ((p & 0x000000F8) >> 3));
}

u32 indexAt(u32 x, u32 y, u32 bpp)
{
	return (x * 3 + y * 5) % (1u << bpp);
}

struct BmpOptions
{
	bool topDown = false;
	u32 headerSize = 40;
	bool dataSizeZero = false;
};

// A bitmap whose pixels follow indexAt (palette formats) or simple formulas.
Bytes makeBmp(s32 w, s32 h, u32 bpp, const BmpOptions& o = BmpOptions())
{
	const u32 lineData = (w * bpp + 7) / 8;
	const u32 row = (lineData + 3) & ~3u;
	const u32 palCount = bpp <= 8 ? (1u << bpp) : 0;
	const u32 offset = 14 + o.headerSize + palCount * 4;
	ByteBuilder b;
	b.le16(0x4D42).le32(offset + row * h).le32(0).le32(offset);
	b.le32(o.headerSize).le32(w).le32(o.topDown ? -h : h).le16(1).le16(bpp).le32(0);
	b.le32(o.dataSizeZero ? 0 : row * h).le32(0).le32(0).le32(0).le32(0);
	b.zeros(o.headerSize - 40);
	for (u32 i = 0; i < palCount; ++i)
		b.le32(paletteEntry(i));
	for (s32 fileRow = 0; fileRow < h; ++fileRow)
	{
		const s32 y = o.topDown ? fileRow : h - 1 - fileRow;
		Bytes line(row, 0);
		for (s32 x = 0; x < w; ++x)
		{
			switch (bpp)
			{
			case 1:
			case 4:
			case 8:
			{
				const u32 bit = x * bpp;
				line[bit / 8] |= (u8)(indexAt(x, y, bpp) << (8 - bpp - bit % 8));
				break;
			}
			case 16:
				line[2 * x] = (u8)(x * 7 + y);
				line[2 * x + 1] = (u8)(0x80 | y);
				break;
			case 24:
				line[3 * x] = (u8)x; // blue
				line[3 * x + 1] = (u8)y;
				line[3 * x + 2] = (u8)(x + y);
				break;
			case 32:
				line[4 * x] = (u8)x;
				line[4 * x + 1] = (u8)y;
				line[4 * x + 2] = (u8)(x + y);
				line[4 * x + 3] = (u8)(200 + x);
				break;
			}
		}
		b.bytes(line);
	}
	return b.b;
}

void expectPixels(IImage* img, s32 w, s32 h, u32 bpp)
{
	ASSERT_TRUE(img);
	ASSERT_EQ(w, img->getDimension().width);
	ASSERT_EQ(h, img->getDimension().height);
	const u8* d = (const u8*)img->lock();
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
		{
			const u8* p = d + y * img->getPitch() + x * img->getBytesPerPixel();
			switch (bpp)
			{
			case 1:
				EXPECT_EQ(indexAt(x, y, 1) ? 0xFFFF : 0x8000, p[0] | p[1] << 8) << x << "," << y;
				break;
			case 4:
			case 8:
				EXPECT_EQ(as16(paletteEntry(indexAt(x, y, bpp))), p[0] | p[1] << 8) << x << "," << y;
				break;
			case 16:
				EXPECT_EQ((u8)(x * 7 + y), p[0]);
				EXPECT_EQ((u8)(0x80 | y), p[1]);
				break;
			case 24:
				EXPECT_EQ((u8)(x + y), p[0]); // red first in the image
				EXPECT_EQ((u8)y, p[1]);
				EXPECT_EQ((u8)x, p[2]);
				break;
			case 32:
				EXPECT_EQ((u8)x, p[0]);
				EXPECT_EQ((u8)(200 + x), p[3]);
				break;
			}
		}
}
} // namespace

TEST(BmpLoader, DecodesEveryDepthAndRowPadding)
{
	Ref<IImageLoader> loader(createImageLoaderBMP());
	const ECOLOR_FORMAT formats[] = {ECF_A1R5G5B5, ECF_A1R5G5B5, ECF_A1R5G5B5, ECF_A1R5G5B5, ECF_R8G8B8, ECF_A8R8G8B8};
	const u32 depths[] = {1, 4, 8, 16, 24, 32};
	for (u32 i = 0; i < 6; ++i)
		for (s32 w : {1, 3, 10})
		{
			SCOPED_TRACE(testing::Message() << depths[i] << " bits, width " << w);
			Ref<IImage> img(load(loader.get(), makeBmp(w, 3, depths[i])));
			expectPixels(img.get(), w, 3, depths[i]);
			if (img)
			{
				EXPECT_EQ(formats[i], img->getColorFormat());
			}
		}
}

TEST(BmpLoader, HeaderVariants)
{
	Ref<IImageLoader> loader(createImageLoaderBMP());
	BmpOptions topDown;
	topDown.topDown = true;
	Ref<IImage> a(load(loader.get(), makeBmp(3, 4, 24, topDown)));
	expectPixels(a.get(), 3, 4, 24);

	// a later, larger information header: the palette starts after it
	BmpOptions v5;
	v5.headerSize = 124;
	Ref<IImage> b(load(loader.get(), makeBmp(5, 2, 8, v5)));
	expectPixels(b.get(), 5, 2, 8);

	BmpOptions unknownSize;
	unknownSize.dataSizeZero = true;
	Ref<IImage> c(load(loader.get(), makeBmp(3, 2, 32, unknownSize)));
	expectPixels(c.get(), 3, 2, 32);
}

TEST(BmpLoader, RunLengthCodes)
{
	Ref<IImageLoader> loader(createImageLoaderBMP());
	auto rleBmp = [](u32 bpp, s32 w, s32 h, const Bytes& data) {
		ByteBuilder b;
		const u32 pal = 1u << bpp;
		const u32 offset = 54 + pal * 4;
		b.le16(0x4D42).le32(offset + (u32)data.size()).le32(0).le32(offset);
		b.le32(40).le32(w).le32(h).le16(1).le16(bpp).le32(bpp == 8 ? 1 : 2).le32((u32)data.size());
		b.zeros(16);
		for (u32 i = 0; i < pal; ++i)
			b.le32(paletteEntry(i));
		b.bytes(data);
		return b.b;
	};
	auto word = [](IImage* img, u32 x, u32 y) {
		const u8* p = (const u8*)img->lock() + y * img->getPitch() + 2 * x;
		return (u16)(p[0] | p[1] << 8);
	};

	// 8-bit, 4 x 3, stored bottom row first: a run, end of line, an odd
	// absolute run (padded), a delta, and end of bitmap
	const Bytes rle8 = {2, 1, 0, 0,            // file row 0: 1 1 (then 0 0)
		0, 3, 2, 3, 4, 0,                     // file row 1: absolute 2 3 4, pad byte
		0, 2, 1, 0,                           // delta: right 1 -> past the row end to file row 2, x 0
		5, 5,                                 // run of 5 clipped at the end of the image
		0, 1};
	Ref<IImage> a(load(loader.get(), rleBmp(8, 4, 3, rle8)));
	ASSERT_TRUE(a);
	const u16 p0 = as16(paletteEntry(0)), p1 = as16(paletteEntry(1)), p5 = as16(paletteEntry(5));
	EXPECT_EQ(p1, word(a.get(), 0, 2));
	EXPECT_EQ(p1, word(a.get(), 1, 2));
	EXPECT_EQ(p0, word(a.get(), 2, 2));
	EXPECT_EQ(as16(paletteEntry(2)), word(a.get(), 0, 1));
	EXPECT_EQ(as16(paletteEntry(4)), word(a.get(), 2, 1));
	EXPECT_EQ(p0, word(a.get(), 3, 1));
	EXPECT_EQ(p5, word(a.get(), 0, 0));
	EXPECT_EQ(p5, word(a.get(), 3, 0));

	// 4-bit, 5 x 2: a run of 3 alternating nibbles, an odd absolute run of 3,
	// end of line, a delta of one pixel onto a low nibble, a run of 2
	const Bytes rle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 0, 2, 0x77, 0, 1};
	Ref<IImage> b(load(loader.get(), rleBmp(4, 5, 2, rle4)));
	ASSERT_TRUE(b);
	const u32 expect4[2][5] = {{0, 7, 7, 0, 0}, {1, 2, 1, 3, 4}};
	for (u32 y = 0; y < 2; ++y)
		for (u32 x = 0; x < 5; ++x)
			EXPECT_EQ(as16(paletteEntry(expect4[y][x])), word(b.get(), x, y)) << x << "," << y;
}

TEST(BmpLoader, RefusesBadInput)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderBMP());
	Bytes good = makeBmp(4, 4, 24);

	Bytes compressed = good;
	compressed[30] = 3;
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), compressed)));
	EXPECT_TRUE(log.contains("Compression mode not supported.", ELL_ERROR));

	log.clear();
	Bytes twoBits = good;
	twoBits[28] = 2;
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), twoBits)));
	EXPECT_TRUE(log.lines().empty());

	// every cut of the file is refused or decoded, never read past
	for (size_t n = 0; n < good.size(); n += 7)
		Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.begin() + n)));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.end() - 1))));

	// sizes beyond the cap, zero and negative widths
	for (u32 w : {0u, 0x80000000u, 100000u})
	{
		Bytes big = good;
		big[18] = (u8)w;
		big[19] = (u8)(w >> 8);
		big[20] = (u8)(w >> 16);
		big[21] = (u8)(w >> 24);
		EXPECT_FALSE(Ref<IImage>(load(loader.get(), big))) << w;
	}

	// a palette offset far beyond the entries the depth can index
	Bytes farPalette = makeBmp(2, 2, 1);
	farPalette[10] = 0xFF;
	farPalette[11] = 0xFF;
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), farPalette)));

	// run-length data that runs, moves and copies far past the image
	Bytes wild = {255, 7, 0, 2, 255, 255, 0, 255, 1, 2, 3};
	u8* data = new (ruv::EMH_DEFAULT) u8[wild.size()];
	std::memcpy(data, wild.data(), wild.size());
	CImageLoaderBMP::decompress8BitRLE(data, (s32)wild.size(), 3, 2, 1);
	CImageLoaderBMP::decompress4BitRLE(data, (s32)wild.size(), 3, 2, 2);
	delete[] data;
}

TEST(BmpLoader, ExtensionAndContentTests)
{
	Ref<IImageLoader> loader(createImageLoaderBMP());
	EXPECT_TRUE(loader->isALoadableFileExtension("a.bmp"));
	EXPECT_TRUE(loader->isALoadableFileExtension("A.BMP"));
	EXPECT_TRUE(loader->isALoadableFileExtension("x.bmp.bak"));
	EXPECT_FALSE(loader->isALoadableFileExtension("a.Bmp"));
	EXPECT_TRUE(recognises(loader.get(), makeBmp(1, 1, 24)));
	EXPECT_FALSE(recognises(loader.get(), Bytes{'B'}));
}
