#include "engine/image/IImageLoader.h"

#include "tests/engine/image/ImageTestUtil.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tools/writers/JpegWriter.h"
#include "tools/writers/PngWriter.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <png.h>

using namespace ruv;
using namespace ruv::video;
using namespace kvtest;

namespace
{
// A PNG whose samples are sample(x, y, channel) of the bit depth.
Bytes makePng(u32 w, u32 h, int depth, int colorType, bool trns, bool interlace, u32 (*sample)(u32, u32, u32))
{
	static const u32 channelsOf[7] = {1, 0, 3, 1, 2, 0, 4};
	const u32 channels = channelsOf[colorType];
	const size_t rowBytes = ((size_t)w * channels * depth + 7) / 8;
	Bytes rows(rowBytes * h, 0);
	for (u32 y = 0; y < h; ++y)
	{
		u8* row = &rows[rowBytes * y];
		for (u32 x = 0; x < w; ++x)
			for (u32 c = 0; c < channels; ++c)
			{
				const u32 v = sample(x, y, c);
				const u32 bit = (x * channels + c) * depth;
				if (depth == 16)
				{
					row[bit / 8] = (u8)(v >> 8);
					row[bit / 8 + 1] = (u8)v;
				}
				else
					row[bit / 8] |= (u8)(v << (8 - depth - bit % 8));
			}
	}
	PngOptions options;
	options.bitDepth = depth;
	options.interlace = interlace;
	if (colorType == PNG_COLOR_TYPE_PALETTE)
	{
		options.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
		if (trns)
			options.paletteAlpha = {0, 128};
	}
	const std::string png = writePng((int)w, (int)h, colorType, rows, options);
	return Bytes(png.begin(), png.end());
}

// A JPEG of a smooth pattern; samp 2 gives 4:2:0, 1 gives 4:4:4.
Bytes makeJpeg(u32 w, u32 h, int components, int samp, bool progressive, int restartRows, bool jfif = true)
{
	Bytes pixels((size_t)w * h * components);
	for (u32 y = 0; y < h; ++y)
		for (u32 x = 0; x < w; ++x)
			for (int k = 0; k < components; ++k)
				pixels[((size_t)y * w + x) * components + k] = (u8)(k == 0 ? 200 : (k == 1 ? 40 + y : 90));
	JpegOptions options;
	options.quality = 95;
	options.sampling = samp;
	options.progressive = progressive;
	options.restartRows = restartRows;
	options.jfif = jfif;
	const std::string jpeg = writeJpeg((int)w, (int)h, components, pixels, options);
	return Bytes(jpeg.begin(), jpeg.end());
}

u32 gradient(u32 x, u32 y, u32 c)
{
	return (x * 40 + y * 10 + c * 3) & 0xFF;
}
u32 grey2(u32 x, u32, u32)
{
	return x & 3;
}
u32 palIndex(u32 x, u32, u32)
{
	return x % 4;
}
u32 wide16(u32 x, u32 y, u32 c)
{
	return c == 3 ? 0x8000 : (x * 0x1000 + y * 0x100 + c * 0x10) & 0xFFFF;
}
} // namespace

TEST(PngLoader, FormatsAndTransformations)
{
	Ref<IImageLoader> loader(createImageLoaderPNG());

	// opaque RGB: R8G8B8, red first
	Ref<IImage> rgb(load(loader.get(), makePng(3, 2, 8, PNG_COLOR_TYPE_RGB, false, false, gradient)));
	ASSERT_TRUE(rgb);
	EXPECT_EQ(ECF_R8G8B8, rgb->getColorFormat());
	EXPECT_EQ(SColor(255, 50, 53, 56), rgb->getPixel(1, 1));

	// alpha: A8R8G8B8, bytes blue, green, red, alpha
	Ref<IImage> rgba(load(loader.get(), makePng(3, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, false, gradient)));
	ASSERT_TRUE(rgba);
	EXPECT_EQ(ECF_A8R8G8B8, rgba->getColorFormat());
	const u8* p = (const u8*)rgba->lock();
	EXPECT_EQ(6, p[0]);
	EXPECT_EQ(3, p[1]);
	EXPECT_EQ(0, p[2]);
	EXPECT_EQ(9, p[3]);

	// interlaced decodes to the same pixels
	Ref<IImage> inter(load(loader.get(), makePng(9, 9, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, true, gradient)));
	ASSERT_TRUE(inter);
	EXPECT_EQ(SColor(gradient(5, 7, 3), gradient(5, 7, 0), gradient(5, 7, 1), gradient(5, 7, 2)), inter->getPixel(5, 7));

	// palettes, with and without transparency
	Ref<IImage> pal(load(loader.get(), makePng(4, 1, 2, PNG_COLOR_TYPE_PALETTE, false, false, palIndex)));
	ASSERT_TRUE(pal);
	EXPECT_EQ(ECF_R8G8B8, pal->getColorFormat());
	EXPECT_EQ(SColor(255, 0, 0, 255), pal->getPixel(2, 0));
	Ref<IImage> palA(load(loader.get(), makePng(4, 1, 8, PNG_COLOR_TYPE_PALETTE, true, false, palIndex)));
	ASSERT_TRUE(palA);
	EXPECT_EQ(ECF_A8R8G8B8, palA->getColorFormat());
	EXPECT_EQ(SColor(0, 255, 0, 0), palA->getPixel(0, 0));
	EXPECT_EQ(SColor(128, 0, 255, 0), palA->getPixel(1, 0));
	EXPECT_EQ(SColor(255, 0, 0, 255), palA->getPixel(2, 0));

	// grey of every depth becomes RGB
	for (int depth : {1, 2, 4, 8, 16})
	{
		auto sample = [](u32 x, u32, u32) { return x & 1; };
		Ref<IImage> g(load(loader.get(), makePng(5, 2, depth, PNG_COLOR_TYPE_GRAY, false, false, sample)));
		ASSERT_TRUE(g) << depth;
		EXPECT_EQ(ECF_R8G8B8, g->getColorFormat());
		const u32 one = depth == 16 ? 0 : (depth == 8 ? 1 : 255 / ((1u << depth) - 1));
		EXPECT_EQ(SColor(255, one, one, one), g->getPixel(1, 1)) << depth;
		EXPECT_EQ(SColor(255, 0, 0, 0), g->getPixel(0, 0)) << depth;
	}
	Ref<IImage> g2(load(loader.get(), makePng(4, 1, 2, PNG_COLOR_TYPE_GRAY, false, false, grey2)));
	ASSERT_TRUE(g2);
	EXPECT_EQ(SColor(255, 170, 170, 170), g2->getPixel(2, 0));

	Ref<IImage> ga(load(loader.get(), makePng(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, false, gradient)));
	ASSERT_TRUE(ga);
	EXPECT_EQ(ECF_A8R8G8B8, ga->getColorFormat());
	EXPECT_EQ(SColor(43, 40, 40, 40), ga->getPixel(1, 0));

	// 16 bits a channel keep the high byte
	Ref<IImage> rgb16(load(loader.get(), makePng(2, 2, 16, PNG_COLOR_TYPE_RGB, false, false, wide16)));
	ASSERT_TRUE(rgb16);
	EXPECT_EQ(ECF_R8G8B8, rgb16->getColorFormat());
	EXPECT_EQ(SColor(255, 0x11, 0x11, 0x11), rgb16->getPixel(1, 1));
	Ref<IImage> rgba16(load(loader.get(), makePng(2, 2, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, false, wide16)));
	ASSERT_TRUE(rgba16);
	EXPECT_EQ(ECF_A8R8G8B8, rgba16->getColorFormat());
	EXPECT_EQ(SColor(0x80, 0x10, 0x10, 0x10), rgba16->getPixel(1, 0));
}

TEST(PngLoader, RefusesBadInput)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderPNG());
	const Bytes good = makePng(16, 16, 8, PNG_COLOR_TYPE_RGB, false, false, gradient);

	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.begin() + 5))));
	EXPECT_TRUE(log.contains("LOAD PNG: can't read file\n: test", ELL_ERROR));
	Bytes badSig = good;
	badSig[1] = 'X';
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), badSig)));
	EXPECT_TRUE(log.contains("LOAD PNG: not really a png\n: test", ELL_ERROR));

	log.clear();
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.end() - 30))));
	EXPECT_TRUE(log.contains("PNG FATAL ERROR: Read Error", ELL_ERROR));
	for (size_t n = 8; n < good.size(); n += 9)
		Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.begin() + n)));

	// a header asking for sides beyond the cap is refused before any allocation
	Bytes huge = makePng(1, 1, 8, PNG_COLOR_TYPE_RGB, false, false, gradient);
	huge[16] = 0x00;
	huge[17] = 0x01; // width 65537 (the CRC is wrong too: either way, refused)
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), huge)));

	EXPECT_TRUE(loader->isALoadableFileExtension("a.png"));
	EXPECT_FALSE(loader->isALoadableFileExtension("x.png.bak"));
	EXPECT_TRUE(recognises(loader.get(), good));
}

TEST(JpegLoader, DecodesTheCommonKinds)
{
	Ref<IImageLoader> loader(createImageLoaderJPG());
	struct Case
	{
		const char* what;
		Bytes file;
	} cases[] = {
		{"4:2:0", makeJpeg(33, 17, 3, 2, false, 0)},
		{"4:4:4", makeJpeg(16, 16, 3, 1, false, 0)},
		{"grey", makeJpeg(9, 7, 1, 1, false, 0)},
		{"progressive", makeJpeg(24, 24, 3, 2, true, 0)},
		{"restart markers", makeJpeg(16, 40, 3, 1, false, 1)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Ref<IImage> img(load(loader.get(), c.file));
		ASSERT_TRUE(img);
		EXPECT_EQ(ECF_R8G8B8, img->getColorFormat());
		EXPECT_TRUE(recognises(loader.get(), c.file));
		// rows top first: green grows with the row in colour pictures
		const SColor top = img->getPixel(1, 0), bottom = img->getPixel(1, img->getDimension().height - 1);
		if (std::string(c.what) == "grey")
			EXPECT_NEAR(200, (int)top.getRed(), 3);
		else
		{
			EXPECT_NEAR(200, (int)top.getRed(), 8);
			EXPECT_LT(top.getGreen() + 4, bottom.getGreen());
		}
	}
}

TEST(JpegLoader, ExifOnlyFilesAndBadInput)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderJPG());
	const Bytes exif = makeJpeg(8, 8, 3, 1, false, 0, false);
	EXPECT_FALSE(recognises(loader.get(), exif));
	EXPECT_TRUE(loader->isALoadableFileExtension("photo.jpg"));
	EXPECT_TRUE(Ref<IImage>(load(loader.get(), exif)));

	const Bytes good = makeJpeg(32, 32, 3, 2, false, 0);
	// cut files end cleanly (the missing rows come out grey) or fail; never read past
	for (size_t n = 0; n < good.size(); n += 13)
		Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.begin() + n)));
	log.clear();
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes(good.begin(), good.begin() + 20))));
	ASSERT_FALSE(log.lines().empty());
	EXPECT_EQ(0u, log.lines()[0].text.find("JPEG FATAL ERROR: "));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes{1, 2, 3})));
}
