#include "engine/image/CImage.h"
#include "engine/image/IImageLoader.h"
#include "engine/image/IImageWriter.h"

#include "tests/engine/image/ImageTestUtil.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ruv;
using namespace ruv::video;
using namespace kvtest;

namespace
{
typedef core::dimension2d<s32> Size;

CImage* image(ECOLOR_FORMAT f, s32 w, s32 h)
{
	return new CImage(f, Size(w, h));
}

Bytes write(IImageWriter* writer, IImage* img, u32 param = 0, bool* ok = nullptr, size_t limit = (size_t)-1)
{
	Ref<MemoryWriteFile> file(new MemoryWriteFile(limit));
	const bool r = writer->writeImage(file.get(), img, param);
	if (ok)
		*ok = r;
	return file->Data;
}

// A picture whose colours survive every format: channels are multiples of 8
// with alpha 255 (or 0 on the first pixel for formats that keep alpha).
void paint(IImage* img)
{
	const s32 w = img->getDimension().width, h = img->getDimension().height;
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
			img->setPixel(x, y, SColor(x == 0 && y == 0 ? 0 : 255, (x * 64) & 0xF8, (y * 96) & 0xF8, 0x80));
}
} // namespace

TEST(ImageWriter, BmpBytes)
{
	Ref<IImageWriter> writer(createImageWriterBMP());
	Ref<CImage> one(image(ECF_A8R8G8B8, 1, 1));
	one->setPixel(0, 0, SColor(255, 0x10, 0x20, 0x30));
	bool ok = false;
	const Bytes b = write(writer.get(), one.get(), 0, &ok);
	EXPECT_TRUE(ok);
	ByteBuilder expect;
	expect.le16(0x4D42).le32(58).le32(0).le32(54).le32(40).le32(1).le32(1).le16(1).le16(24).le32(0).le32(4);
	expect.zeros(16).u8(0x30).u8(0x20).u8(0x10).u8(0);
	EXPECT_EQ(expect.b, b);

	// a 2-pixel row takes 8 bytes; the bottom row comes first
	Ref<CImage> two(image(ECF_R8G8B8, 2, 2));
	two->setPixel(0, 1, SColor(255, 1, 2, 3));
	const Bytes t = write(writer.get(), two.get());
	ASSERT_EQ(54u + 16u, t.size());
	EXPECT_EQ(Bytes({3, 2, 1, 0, 0, 0, 0, 0}), Bytes(t.begin() + 54, t.begin() + 62));

	// R5G6B5 pixels are stored blue first like every other
	Ref<CImage> r565(image(ECF_R5G6B5, 1, 1));
	r565->setPixel(0, 0, SColor(255, 0xF8, 0, 0));
	const Bytes r = write(writer.get(), r565.get());
	EXPECT_EQ(Bytes({0, 0, 0xF8}), Bytes(r.begin() + 54, r.begin() + 57));

	// refused formats write nothing; a short write fails
	Ref<CImage> rgba(image(ECF_R8G8B8A8, 1, 1));
	EXPECT_TRUE(write(writer.get(), rgba.get(), 0, &ok).empty());
	EXPECT_FALSE(ok);
	write(writer.get(), two.get(), 0, &ok, 60);
	EXPECT_FALSE(ok);
}

TEST(ImageWriter, TgaBytes)
{
	Ref<IImageWriter> writer(createImageWriterTGA());
	Ref<CImage> img(image(ECF_A8R8G8B8, 1, 2));
	img->setPixel(0, 0, SColor(0x80, 1, 2, 3));
	bool ok = false;
	const Bytes b = write(writer.get(), img.get(), 0, &ok);
	EXPECT_TRUE(ok);
	ByteBuilder expect;
	expect.u8(0).u8(0).u8(2).le16(0).le16(0).u8(0).le16(0).le16(0).le16(1).le16(2).u8(32).u8(0x28);
	expect.u8(3).u8(2).u8(1).u8(0x80).le32(0); // top row first
	expect.le32(0).le32(0).text("TRUEVISION-XFILE.").u8(0);
	EXPECT_EQ(expect.b, b);

	const struct
	{
		ECOLOR_FORMAT f;
		u8 depth, descriptor;
	} formats[] = {{ECF_A1R5G5B5, 16, 0x21}, {ECF_R5G6B5, 16, 0x21}, {ECF_R8G8B8, 24, 0x20}};
	for (const auto& f : formats)
	{
		Ref<CImage> i(image(f.f, 3, 1));
		const Bytes out = write(writer.get(), i.get(), 0, &ok);
		EXPECT_TRUE(ok);
		ASSERT_EQ(18u + 3 * f.depth / 8 + 26, out.size());
		EXPECT_EQ(f.depth, out[16]);
		EXPECT_EQ(f.descriptor, out[17]);
	}

	Ref<CImage> rgba(image(ECF_R8G8B8A8, 1, 1));
	EXPECT_TRUE(write(writer.get(), rgba.get(), 0, &ok).empty());
	EXPECT_FALSE(ok);
	// sides above the header's 16 bits are refused, not truncated
	Ref<CImage> wideRgb(new CImage(ECF_R8G8B8, Size(70000, 1)));
	EXPECT_TRUE(write(writer.get(), wideRgb.get(), 0, &ok).empty());
	EXPECT_FALSE(ok);
	write(writer.get(), img.get(), 0, &ok, 30);
	EXPECT_FALSE(ok);
}

TEST(ImageWriter, PpmText)
{
	Ref<IImageWriter> writer(createImageWriterPPM());
	Ref<CImage> img(image(ECF_R8G8B8, 3, 1));
	img->setPixel(0, 0, SColor(255, 255, 0, 0));
	img->setPixel(1, 0, SColor(255, 0, 255, 0));
	img->setPixel(2, 0, SColor(255, 0, 0, 255));
	bool ok = false;
	const Bytes b = write(writer.get(), img.get(), 0, &ok);
	EXPECT_TRUE(ok);
	EXPECT_EQ("P3\n3 1\n255\n255 000 000  000 255 000  000 000 255  ", std::string(b.begin(), b.end()));

	Ref<CImage> six(image(ECF_A1R5G5B5, 6, 1));
	const std::string s = [&] { Bytes x = write(writer.get(), six.get()); return std::string(x.begin(), x.end()); }();
	EXPECT_EQ("P3\n6 1\n255\n000 000 000  000 000 000  000 000 000  000 000 000  000 000 000\n000 000 000  ", s);
	write(writer.get(), img.get(), 0, &ok, 12);
	EXPECT_FALSE(ok);
}

TEST(ImageWriter, JpegQualityAndErrors)
{
	CapturingLogger log;
	Ref<IImageWriter> writer(createImageWriterJPG());
	Ref<CImage> img(image(ECF_A8R8G8B8, 40, 30));
	paint(img.get());
	bool ok = false;
	const Bytes q0 = write(writer.get(), img.get(), 0, &ok);
	EXPECT_TRUE(ok);
	EXPECT_EQ(q0, write(writer.get(), img.get(), 75));
	EXPECT_NE(q0, write(writer.get(), img.get(), 90));

	// a write error comes back as false instead of ending the program
	write(writer.get(), img.get(), 0, &ok, 100);
	EXPECT_FALSE(ok);
	EXPECT_FALSE(log.lines().empty());

	Ref<CImage> a8(image(ECF_A8, 2, 2));
	EXPECT_TRUE(write(writer.get(), a8.get(), 0, &ok).empty());
	EXPECT_FALSE(ok);
}

TEST(ImageWriter, PngColourTypesAndErrors)
{
	CapturingLogger log;
	Ref<IImageWriter> writer(createImageWriterPNG());
	Ref<CImage> a16(image(ECF_A1R5G5B5, 2, 1));
	bool ok = false;
	const Bytes withAlpha = write(writer.get(), a16.get(), 0, &ok);
	EXPECT_TRUE(ok);
	ASSERT_GT(withAlpha.size(), 26u);
	EXPECT_EQ(6, withAlpha[25]); // IHDR colour type
	Ref<CImage> rgb(image(ECF_R8G8B8, 2, 1));
	const Bytes without = write(writer.get(), rgb.get());
	EXPECT_EQ(2, without[25]);

	Ref<CImage> rgba(image(ECF_R8G8B8A8, 2, 1));
	write(writer.get(), rgba.get(), 0, &ok);
	EXPECT_FALSE(ok);
	write(writer.get(), rgb.get(), 0, &ok, 40);
	EXPECT_FALSE(ok);
	EXPECT_TRUE(log.contains("PNG FATAL ERROR: Write Error", ELL_ERROR));
}

TEST(ImageWriter, RoundTripsThroughTheLoaders)
{
	struct Pair
	{
		IImageWriter* (*writer)();
		IImageLoader* (*loader)();
		bool keepsAlpha, exact;
	} pairs[] = {
		{createImageWriterBMP, createImageLoaderBMP, false, true},
		{createImageWriterTGA, createImageLoaderTGA, true, true},
		{createImageWriterPNG, createImageLoaderPNG, true, true},
		{createImageWriterPPM, createImageLoaderPPM, false, true},
		{createImageWriterJPG, createImageLoaderJPG, false, false},
	};
	for (const Pair& p : pairs)
		for (ECOLOR_FORMAT f : {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8})
		{
			Ref<IImageWriter> writer(p.writer());
			Ref<IImageLoader> loader(p.loader());
			Ref<CImage> src(image(f, 7, 5));
			paint(src.get());
			bool ok = false;
			const Bytes file = write(writer.get(), src.get(), 100, &ok);
			SCOPED_TRACE(testing::Message() << "format " << f << ", file of " << file.size() << " bytes");
			ASSERT_TRUE(ok);
			Ref<IImage> back(load(loader.get(), file));
			ASSERT_TRUE(back);
			ASSERT_EQ(7, back->getDimension().width);
			ASSERT_EQ(5, back->getDimension().height);
			const bool alpha = p.keepsAlpha && (f == ECF_A1R5G5B5 || f == ECF_A8R8G8B8);
			s32 sums[4] = {0, 0, 0, 0}; // lossy files: mean red and blue of both images
			for (u32 y = 0; y < 5; ++y)
				for (u32 x = 0; x < 7; ++x)
				{
					SColor want = src->getPixel(x, y);
					const SColor got = back->getPixel(x, y);
					if (!alpha)
						want.setAlpha(255);
					if (f == ECF_R5G6B5 && p.writer == createImageWriterTGA)
						want = SColor(255, want.getRed(), want.getGreen() & 0xF8, want.getBlue()); // through A1R5G5B5
					if (p.exact)
					{
						// 16-bit sources widen differently in each file layout: compare the top 5 bits
						const u32 m = (f == ECF_A1R5G5B5 || f == ECF_R5G6B5) ? 0xF8 : 0xFF;
						EXPECT_EQ(want.getRed() & m, got.getRed() & m) << x << "," << y;
						EXPECT_EQ(want.getGreen() & m, got.getGreen() & m) << x << "," << y;
						EXPECT_EQ(want.getBlue() & m, got.getBlue() & m) << x << "," << y;
						EXPECT_EQ(want.getAlpha(), got.getAlpha()) << x << "," << y;
					}
					else
					{
						sums[0] += want.getRed();
						sums[1] += got.getRed();
						sums[2] += want.getBlue();
						sums[3] += got.getBlue();
					}
				}
			if (!p.exact)
			{
				// red varies across the picture, blue does not: a swap shows at once
				EXPECT_NEAR(sums[0] / 35, sums[1] / 35, 8);
				EXPECT_NEAR(sums[2] / 35, sums[3] / 35, 8);
			}
		}
}

TEST(ImageWriter, ExtensionsAndWritersThatRefuse)
{
	CapturingLogger log;
	Ref<IImageWriter> pcx(createImageWriterPCX()), psd(createImageWriterPSD());
	Ref<CImage> img(image(ECF_A8R8G8B8, 1, 1));
	bool ok = true;
	EXPECT_TRUE(write(pcx.get(), img.get(), 0, &ok).empty());
	EXPECT_FALSE(ok);
	EXPECT_TRUE(log.contains("PCX writer not yet implemented. Image not written.", ELL_WARNING));
	EXPECT_TRUE(write(psd.get(), img.get(), 0, &ok).empty());
	EXPECT_TRUE(log.contains("PSD writer not yet implemented. Image not written.", ELL_WARNING));

	Ref<IImageWriter> jpg(createImageWriterJPG()), bmp(createImageWriterBMP()), png(createImageWriterPNG());
	EXPECT_TRUE(jpg->isAWriteableFileExtension("shot.jpeg"));
	EXPECT_TRUE(jpg->isAWriteableFileExtension("shot.JPG"));
	EXPECT_FALSE(jpg->isAWriteableFileExtension("shot.jpg.tmp"));
	EXPECT_TRUE(bmp->isAWriteableFileExtension("shot.bmp.tmp"));
	EXPECT_TRUE(png->isAWriteableFileExtension("a.PNG"));
	EXPECT_TRUE(pcx->isAWriteableFileExtension("a.pcx"));
	EXPECT_FALSE(pcx->isAWriteableFileExtension("a.PCX"));
}
