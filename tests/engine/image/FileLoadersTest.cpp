// TGA, PCX, PSD and Netpbm loaders.
#include "engine/image/IImageLoader.h"

#include "tests/engine/image/ImageTestUtil.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::video;
using namespace kvtest;

namespace
{
const char* const TgaSignature = "TRUEVISION-XFILE.";

Bytes tgaHeader(u32 type, u32 w, u32 h, u32 depth, u32 descriptor, u32 idLength = 0, u32 mapLength = 0, u32 mapEntry = 0)
{
	ByteBuilder b;
	b.u8(idLength).u8(mapLength ? 1 : 0).u8(type).le16(0).le16(mapLength).u8(mapEntry);
	b.le16(0).le16(0).le16(w).le16(h).u8(depth).u8(descriptor);
	b.zeros(idLength);
	b.zeros(mapLength * ((mapEntry + 7) / 8));
	return b.b;
}

Bytes withFooter(Bytes b)
{
	ByteBuilder f;
	f.bytes(b).le32(0).le32(0).text(TgaSignature).u8(0);
	return f.b;
}

u32 px32(IImage* img, u32 x, u32 y)
{
	u32 v;
	std::memcpy(&v, (u8*)img->lock() + y * img->getPitch() + 4 * x, 4);
	return v;
}
u16 px16(IImage* img, u32 x, u32 y)
{
	u16 v;
	std::memcpy(&v, (u8*)img->lock() + y * img->getPitch() + 2 * x, 2);
	return v;
}
const u8* px(IImage* img, u32 x, u32 y)
{
	return (const u8*)img->lock() + y * img->getPitch() + x * img->getBytesPerPixel();
}
} // namespace

TEST(TgaLoader, DepthsOriginsAndRunLengthPackets)
{
	Ref<IImageLoader> loader(createImageLoaderTGA());
	// 2 x 2, 32 bits, bottom row first: rows (1,2) then (3,4) in the file
	ByteBuilder raw32;
	raw32.bytes(tgaHeader(2, 2, 2, 32, 0x08, 3, 4, 24)).le32(0xFF000001).le32(0xFF000002).le32(0xFF000003).le32(0xFF000004);
	Ref<IImage> a(load(loader.get(), raw32.b));
	ASSERT_TRUE(a);
	EXPECT_EQ(ECF_A8R8G8B8, a->getColorFormat());
	EXPECT_EQ(0xFF000003u, px32(a.get(), 0, 0));
	EXPECT_EQ(0xFF000002u, px32(a.get(), 1, 1));

	// top row first (descriptor 0x28): not flipped
	raw32.b[17] = 0x28;
	Ref<IImage> top(load(loader.get(), raw32.b));
	ASSERT_TRUE(top);
	EXPECT_EQ(0xFF000001u, px32(top.get(), 0, 0));

	// 24 bits: the file's blue, green, red become red, green, blue
	ByteBuilder raw24;
	raw24.bytes(tgaHeader(2, 1, 1, 24, 0x20)).u8(1).u8(2).u8(3);
	Ref<IImage> b(load(loader.get(), raw24.b));
	ASSERT_TRUE(b);
	EXPECT_EQ(0, std::memcmp(px(b.get(), 0, 0), "\x03\x02\x01", 3));

	// 16 bits, run-length: a run of 3 and a raw packet of 2 cross the rows of a 5 x 1... 
	// here 2 x 3: packets run across rows
	ByteBuilder rle;
	rle.bytes(tgaHeader(10, 2, 3, 16, 0x20)).u8(0x82).le16(0x801F).u8(0x02).le16(0xFC00).le16(0x83E0).le16(0x8001);
	Ref<IImage> c(load(loader.get(), rle.b));
	ASSERT_TRUE(c);
	EXPECT_EQ(ECF_A1R5G5B5, c->getColorFormat());
	const u16 expect[] = {0x801F, 0x801F, 0x801F, 0xFC00, 0x83E0, 0x8001};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(expect[i], px16(c.get(), i % 2, i / 2)) << i;

	// 24 bits, run-length, bottom row first: flipped and red first
	ByteBuilder rle24;
	rle24.bytes(tgaHeader(10, 1, 3, 24, 0)).u8(0x01).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(0x80).u8(7).u8(8).u8(9);
	Ref<IImage> e(load(loader.get(), rle24.b));
	ASSERT_TRUE(e);
	EXPECT_EQ(0, std::memcmp(e->lock(), "\x09\x08\x07\x06\x05\x04\x03\x02\x01", 9));

	// 32 bits, bottom row first, 3 x 2: a run of 4 fills the bottom row and starts the
	// top one, a raw packet ends it; read in place from memory and copied from a window
	ByteBuilder rle32;
	rle32.bytes(tgaHeader(10, 3, 2, 32, 0x08)).u8(0x83).le32(0x80000001).u8(0x01).le32(0xFF000002).le32(0xFF000003);
	io::IReadFile* whole = readFile(rle32.b);
	io::IReadFile* window = io::createLimitReadFile("window", whole, (long)rle32.size());
	for (io::IReadFile* f : {whole, window})
	{
		Ref<IImage> g(loader->loadImage(f));
		ASSERT_TRUE(g);
		const u32 rows[2][3] = {{0x80000001, 0xFF000002, 0xFF000003}, {0x80000001, 0x80000001, 0x80000001}};
		for (u32 y = 0; y < 2; ++y)
			for (u32 x = 0; x < 3; ++x)
				EXPECT_EQ(rows[y][x], px32(g.get(), x, y)) << x << "," << y;
		whole->seek(0);
	}
	window->drop();
	whole->drop();

	// the footer makes the file recognisable by content; without it only the name does
	EXPECT_FALSE(recognises(loader.get(), raw24.b));
	EXPECT_TRUE(recognises(loader.get(), withFooter(raw24.b)));
	EXPECT_TRUE(loader->isALoadableFileExtension("x.TGA"));
	Ref<IImage> d(load(loader.get(), withFooter(raw24.b)));
	EXPECT_TRUE(d);
}

TEST(TgaLoader, RefusesBadInput)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderTGA());
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), tgaHeader(1, 1, 1, 8, 0))));
	EXPECT_TRUE(log.contains("Unsupported TGA file type: test", ELL_ERROR));
	ByteBuilder grey;
	grey.bytes(tgaHeader(2, 1, 1, 8, 0)).u8(0);
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), grey.b)));
	EXPECT_TRUE(log.contains("Unsupported TGA format: test", ELL_ERROR));

	// cut raw data, a run-length stream that ends early, zero and huge sides,
	// a colour map longer than the file
	ByteBuilder cut;
	cut.bytes(tgaHeader(2, 4, 4, 32, 0)).zeros(60);
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), cut.b)));
	ByteBuilder shortRle;
	shortRle.bytes(tgaHeader(10, 4, 4, 24, 0)).u8(0x81).u8(1).u8(2).u8(3).u8(0x05).u8(1);
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), shortRle.b)));
	ByteBuilder longRun; // one run packet covering more than the image is cut at its end
	longRun.bytes(tgaHeader(10, 2, 1, 24, 0)).u8(0xFF).u8(1).u8(2).u8(3);
	EXPECT_TRUE(Ref<IImage>(load(loader.get(), longRun.b)));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), tgaHeader(2, 0, 5, 24, 0))));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), tgaHeader(10, 65535, 65535, 32, 0))));
	Bytes map = tgaHeader(2, 1, 1, 24, 0);
	map[1] = 1;
	map[5] = 0xFF;
	map[6] = 0xFF;
	map[7] = 32;
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), map)));
}

namespace
{
Bytes pcxHeader(u32 manufacturer, u32 encoding, u32 bpp, u32 w, u32 h, u32 planes, u32 bytesPerLine)
{
	ByteBuilder b;
	b.u8(manufacturer).u8(5).u8(encoding).u8(bpp).le16(0).le16(0).le16(w - 1).le16(h - 1);
	b.le16(72).le16(72).zeros(48).u8(0).u8(planes).le16(bytesPerLine).le16(1).le16(0).le16(0).zeros(54);
	return b.b;
}
} // namespace

TEST(PcxLoader, PaletteAndRgbImages)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderPCX());
	// 8-bit, 3 x 2, 4 bytes a line: a run of 3 of index 1, a literal 0xC1 as a run
	// of one, then index 2 twice and a pad byte; then the palette
	ByteBuilder pal8;
	pal8.bytes(pcxHeader(10, 1, 8, 3, 2, 1, 4)).u8(0xC3).u8(1).u8(0xC1).u8(0xC1);
	pal8.u8(2).u8(2).u8(0xC1).u8(2).u8(0);
	pal8.u8(0x0C);
	for (u32 i = 0; i < 256; ++i)
		pal8.u8(i * 8).u8(0).u8(255 - i);
	pal8.b.erase(pal8.b.end() - 768 - 1); // the palette is the last 768 bytes
	Ref<IImage> a(load(loader.get(), pal8.b));
	ASSERT_TRUE(a);
	EXPECT_EQ(ECF_A1R5G5B5, a->getColorFormat());
	EXPECT_EQ(SColor(255, 8, 0, 255), a->getPixel(0, 0)); // entry 1: red 8, blue 254 -> 31
	EXPECT_EQ(SColor(255, 16, 0, 255), a->getPixel(0, 1));

	// manufacturer 10 with encoding 0 is still run-length data
	Bytes enc0 = pal8.b;
	enc0[2] = 0;
	EXPECT_TRUE(Ref<IImage>(load(loader.get(), enc0)));

	// 24 bits in one plane: red, green, blue a pixel
	ByteBuilder rgb1;
	rgb1.bytes(pcxHeader(10, 1, 24, 2, 1, 1, 6)).u8(10).u8(20).u8(30).u8(40).u8(50).u8(60);
	Ref<IImage> b(load(loader.get(), rgb1.b));
	ASSERT_TRUE(b);
	EXPECT_EQ(0, std::memcmp(b->lock(), "\x0A\x14\x1E\x28\x32\x3C", 6));

	// 8 bits in three planes: each line holds the red, green and blue planes
	ByteBuilder rgb3;
	rgb3.bytes(pcxHeader(10, 1, 8, 2, 1, 3, 2)).u8(10).u8(40).u8(20).u8(50).u8(30).u8(60);
	Ref<IImage> c(load(loader.get(), rgb3.b));
	ASSERT_TRUE(c);
	EXPECT_EQ(ECF_R8G8B8, c->getColorFormat());
	EXPECT_EQ(0, std::memcmp(c->lock(), "\x0A\x14\x1E\x28\x32\x3C", 6));

	EXPECT_FALSE(Ref<IImage>(load(loader.get(), pcxHeader(10, 1, 4, 2, 2, 1, 2))));
	EXPECT_TRUE(log.contains("Unsupported bits per pixel in PCX file.: test", ELL_WARNING));
	// cut data, short lines, a short file without room for the palette
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), Bytes(rgb3.b.begin(), rgb3.b.end() - 1))));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), pcxHeader(10, 1, 8, 9, 1, 1, 2))));
	ByteBuilder tiny;
	tiny.bytes(pcxHeader(10, 1, 8, 1, 1, 1, 1)).u8(7);
	EXPECT_TRUE(Ref<IImage>(load(loader.get(), tiny.b)));
	EXPECT_TRUE(recognises(loader.get(), tiny.b));
}

namespace
{
Bytes psd(u32 version, u32 channels, u32 w, u32 h, u32 compression, const Bytes& data, u32 mode = 3)
{
	ByteBuilder b;
	b.text("8BPS").be16(version).zeros(6).be16(channels).be32(h).be32(w).be16(8).be16(mode);
	b.be32(0).be32(4).zeros(4).be32(0).be16(compression).bytes(data);
	return b.b;
}
} // namespace

TEST(PsdLoader, RawAndPackBitsChannels)
{
	Ref<IImageLoader> loader(createImageLoaderPSD());
	// raw, 3 channels, 2 x 1: opaque
	Ref<IImage> a(load(loader.get(), psd(1, 3, 2, 1, 0, {10, 11, 20, 21, 30, 31})));
	ASSERT_TRUE(a);
	EXPECT_EQ(0xFF0A141Eu, px32(a.get(), 0, 0));
	EXPECT_EQ(0xFF0B151Fu, px32(a.get(), 1, 0));
	// raw, 4 channels: the fourth is alpha
	Ref<IImage> b(load(loader.get(), psd(1, 4, 1, 1, 0, {1, 2, 3, 128})));
	ASSERT_TRUE(b);
	EXPECT_EQ(0x80010203u, px32(b.get(), 0, 0));

	// PackBits, 4 channels, 3 x 1: a literal row, a repeat row, a row with a
	// no-op header, an alpha row
	ByteBuilder rle;
	rle.be16(4).be16(2).be16(3).be16(2);
	rle.u8(2).u8(1).u8(2).u8(3);  // literal of 3
	rle.u8(0xFE).u8(9);           // 3 times 9
	rle.u8(0x80).u8(0xFE).u8(7);  // -128 does nothing, then 3 times 7
	rle.u8(0xFE).u8(255);
	Ref<IImage> c(load(loader.get(), psd(1, 4, 3, 1, 1, rle.b)));
	ASSERT_TRUE(c);
	EXPECT_EQ(0xFF010907u, px32(c.get(), 0, 0));
	EXPECT_EQ(0xFF030907u, px32(c.get(), 2, 0));

	// PackBits without alpha: opaque
	ByteBuilder rle3;
	rle3.be16(2).be16(2).be16(2).u8(0xFF).u8(5).u8(0xFF).u8(6).u8(0xFF).u8(7);
	Ref<IImage> d(load(loader.get(), psd(1, 3, 2, 1, 1, rle3.b)));
	ASSERT_TRUE(d);
	EXPECT_EQ(0xFF050607u, px32(d.get(), 1, 0));
	EXPECT_TRUE(recognises(loader.get(), rle3.b) == false);
	EXPECT_TRUE(recognises(loader.get(), psd(1, 3, 2, 1, 1, rle3.b)));
}

TEST(PsdLoader, RefusesBadInput)
{
	CapturingLogger log;
	Ref<IImageLoader> loader(createImageLoaderPSD());
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(2, 3, 1, 1, 0, {1, 2, 3}))));
	EXPECT_TRUE(log.contains("Unsupported PSD file version: test", ELL_ERROR));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(1, 3, 1, 1, 0, {1, 2, 3}, 4))));
	EXPECT_TRUE(log.contains("Unsupported PSD color mode or depth.\n: test", ELL_ERROR));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(1, 3, 1, 1, 2, {1, 2, 3}))));
	EXPECT_TRUE(log.contains("Unsupported psd compression mode.\n: test", ELL_ERROR));

	// a section length past the end of the file
	Bytes longSection = psd(1, 3, 1, 1, 0, {1, 2, 3});
	longSection[26] = 0x7F;
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), longSection)));
	EXPECT_TRUE(log.contains("Error seeking file pos to image resources.\n: test", ELL_ERROR));

	// raw channels cut short: logged, the image still made
	log.clear();
	Ref<IImage> partial(load(loader.get(), psd(1, 3, 2, 1, 0, {1, 2})));
	EXPECT_TRUE(partial);
	EXPECT_TRUE(log.contains("Error reading color channel\n: test", ELL_ERROR));

	// row counts that promise more than the file holds; many channels
	ByteBuilder counts;
	counts.be16(0xFFFF).be16(0xFFFF).be16(0xFFFF);
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(1, 3, 1, 1, 1, counts.b))));
	EXPECT_TRUE(log.contains("Error reading rle rows\n: test", ELL_ERROR));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(1, 60000, 8000, 8000, 1, counts.b))));
	EXPECT_FALSE(Ref<IImage>(load(loader.get(), psd(1, 3, 0, 1, 0, {}))));
}

TEST(PnmLoader, AllSixKinds)
{
	Ref<IImageLoader> loader(createImageLoaderPPM());
	auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };

	Ref<IImage> p3(load(loader.get(), text("P3\n# comment\n2 1\n255\n255 0 0 0 255 0\n")));
	ASSERT_TRUE(p3);
	EXPECT_EQ(SColor(255, 255, 0, 0), p3->getPixel(0, 0));
	EXPECT_EQ(SColor(255, 0, 255, 0), p3->getPixel(1, 0));

	// samples are scaled by the maximum value
	Ref<IImage> p2(load(loader.get(), text("P2 2 1 15\n15 5      \n")));
	ASSERT_TRUE(p2);
	EXPECT_EQ(SColor(255, 255, 255, 255), p2->getPixel(0, 0));
	EXPECT_EQ(SColor(255, 85, 85, 85), p2->getPixel(1, 0));

	// a token, a comment inside it and the next line: "1#c\n2" reads as 12
	Ref<IImage> joined(load(loader.get(), text("P2 1 1 255 1#c\n2  \n  ")));
	ASSERT_TRUE(joined);
	EXPECT_EQ(SColor(255, 12, 12, 12), joined->getPixel(0, 0));

	ByteBuilder p5;
	p5.text("P5 2 1 255\n").u8(0).u8(200);
	Ref<IImage> g(load(loader.get(), p5.b));
	ASSERT_TRUE(g);
	EXPECT_EQ(SColor(255, 200, 200, 200), g->getPixel(1, 0));

	ByteBuilder p6;
	p6.text("P6\n1 1\n255\n").u8(1).u8(2).u8(3).text("   ");
	Ref<IImage> c(load(loader.get(), p6.b));
	ASSERT_TRUE(c);
	EXPECT_EQ(SColor(255, 1, 2, 3), c->getPixel(0, 0));

	// bitmaps: a set bit is black; width 10 gives rows of 2 bytes
	Ref<IImage> p1(load(loader.get(), text("P1\n10 2\n1 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0\n")));
	ASSERT_TRUE(p1);
	EXPECT_EQ(SColor(255, 0, 0, 0), p1->getPixel(0, 0));
	EXPECT_EQ(SColor(255, 255, 255, 255), p1->getPixel(1, 0));
	EXPECT_EQ(SColor(255, 0, 0, 0), p1->getPixel(9, 0));
	EXPECT_EQ(SColor(255, 255, 255, 255), p1->getPixel(9, 1));
	ByteBuilder p4;
	p4.text("P4\n10 2\n").u8(0x80).u8(0x40).u8(0).u8(0).text("pad pad");
	Ref<IImage> bits(load(loader.get(), p4.b));
	ASSERT_TRUE(bits);
	EXPECT_EQ(SColor(255, 0, 0, 0), bits->getPixel(0, 0));
	EXPECT_EQ(SColor(255, 0, 0, 0), bits->getPixel(9, 0));
	EXPECT_EQ(SColor(255, 255, 255, 255), bits->getPixel(8, 0));
}

TEST(PnmLoader, RefusesBadInput)
{
	Ref<IImageLoader> loader(createImageLoaderPPM());
	auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
	const char* bad[] = {
		"P3 1 1 65535 1 1 1      ",  // maximum above 255
		"P3 1 1 0 0 0 0          ",  // maximum 0
		"P2 2 2 255 1 2 3",           // too short for four samples
		"P6 100000 100000 255\n     ", // beyond the size cap
		"P6 0 5 255\n               ",
		"P5 3 3 255\n12345678",       // binary samples cut short
		"P7 1 1 255 1 1 1 1 1 1 1 1",
		"P3 1 1",
	};
	for (const char* b : bad)
		EXPECT_FALSE(Ref<IImage>(load(loader.get(), text(b)))) << b;
	EXPECT_TRUE(loader->isALoadableFileExtension("a.pgm"));
	EXPECT_TRUE(recognises(loader.get(), text("P6")));
	EXPECT_FALSE(recognises(loader.get(), text("P0")));
}
