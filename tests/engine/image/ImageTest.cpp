#include "engine/core/ruvMemory.h"
#include "engine/image/CCompressedImage.h"
#include "engine/image/CImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
typedef core::dimension2d<s32> Size;
typedef core::position2d<s32> Pos;
typedef core::rect<s32> Rect;

// Images are reference counted; this keeps tests free of explicit drops.
struct ImagePtr
{
	CImage* p;
	explicit ImagePtr(CImage* i) : p(i) {}
	~ImagePtr() { p->drop(); }
	CImage* operator->() const { return p; }
	CImage* get() const { return p; }
};

u16 pixel16(IImage* img, u32 i)
{
	u16 v;
	std::memcpy(&v, (u8*)img->lock() + 2 * i, 2);
	return v;
}
u32 pixel32(IImage* img, u32 i)
{
	u32 v;
	std::memcpy(&v, (u8*)img->lock() + 4 * i, 4);
	return v;
}
void set16(IImage* img, u32 i, u16 v)
{
	std::memcpy((u8*)img->lock() + 2 * i, &v, 2);
}
void set32(IImage* img, u32 i, u32 v)
{
	std::memcpy((u8*)img->lock() + 4 * i, &v, 4);
}
SColor argb(u32 a, u32 r, u32 g, u32 b)
{
	return SColor(a, r, g, b);
}
} // namespace

TEST(Image, FormatGeometryAndMasks)
{
	struct Case
	{
		ECOLOR_FORMAT f;
		u32 bits, red, alpha;
	} cases[] = {
		{ECF_A1R5G5B5, 16, 0x7C00, 0x8000}, {ECF_R5G6B5, 16, 0xF800, 0},
		{ECF_R8G8B8, 24, 0xFF0000, 0}, {ECF_A8R8G8B8, 32, 0xFF0000, 0xFF000000},
		{ECF_R8G8B8A8, 32, 0xFF000000, 0xFF}, {ECF_A8, 8, 0, 0xFF}, {ECF_DXT1, 0, 0, 0},
		{ECF_UNKNOWN, 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		ImagePtr img(new CImage(c.f, Size(3, 2)));
		EXPECT_EQ(c.bits, img->getBitsPerPixel()) << c.f;
		EXPECT_EQ(c.bits / 8 * 3, img->getPitch()) << c.f;
		EXPECT_EQ(c.red, img->getRedMask()) << c.f;
		EXPECT_EQ(c.alpha, img->getAlphaMask()) << c.f;
		EXPECT_EQ(6u, img->getImageDataSizeInPixels());
		EXPECT_EQ(c.bits ? c.bits / 8 * 6 : 0u, img->getImageDataSizeInBytes());
		EXPECT_EQ(c.bits == 0, img->lock() == nullptr);
	}
}

TEST(Image, PixelAccessPerFormat)
{
	ImagePtr a(new CImage(ECF_A1R5G5B5, Size(4, 1)));
	set16(a.get(), 0, 0xFFFF);
	set16(a.get(), 1, 0x7C00);
	set16(a.get(), 2, 0x0421);
	EXPECT_EQ(argb(255, 255, 255, 255), a->getPixel(0, 0));
	EXPECT_EQ(argb(0, 255, 0, 0), a->getPixel(1, 0));
	EXPECT_EQ(argb(0, 8, 8, 8), a->getPixel(2, 0));
	a->setPixel(3, 0, argb(127, 255, 0, 0));
	EXPECT_EQ(0x7C00, pixel16(a.get(), 3));
	a->setPixel(3, 0, argb(128, 255, 0, 0));
	EXPECT_EQ(0xFC00, pixel16(a.get(), 3));

	ImagePtr r(new CImage(ECF_R5G6B5, Size(1, 1)));
	set16(r.get(), 0, 0xFFFF);
	EXPECT_EQ(argb(255, 248, 252, 248), r->getPixel(0, 0));

	// every format the image holds reads back what was written
	const SColor c = argb(200, 10, 20, 30);
	for (ECOLOR_FORMAT f : {ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8, ECF_A8})
	{
		ImagePtr img(new CImage(f, Size(2, 2)));
		img->setPixel(1, 1, c);
		const SColor back = img->getPixel(1, 1);
		if (f == ECF_A8)
			EXPECT_EQ(argb(200, 0, 0, 0), back);
		else if (f == ECF_R8G8B8)
			EXPECT_EQ(argb(255, 10, 20, 30), back);
		else
			EXPECT_EQ(c, back) << f;
	}
	ImagePtr rgba(new CImage(ECF_R8G8B8A8, Size(1, 1)));
	rgba->setPixel(0, 0, c);
	EXPECT_EQ(0x0A141EC8u, pixel32(rgba.get(), 0));

	// out of range reads 0 and writes nothing
	ImagePtr w(new CImage(ECF_A8R8G8B8, Size(2, 1)));
	w->setPixel(2, 0, c);
	w->setPixel(0, 1, c);
	EXPECT_EQ(SColor(0), w->getPixel(2, 0));
	EXPECT_EQ(0u, pixel32(w.get(), 0) | pixel32(w.get(), 1));
}

TEST(Image, FillCoversEveryPixelOfEveryFormat)
{
	const SColor c = argb(255, 248, 0, 0); // exact in every format
	ImagePtr a(new CImage(ECF_A1R5G5B5, Size(3, 1)));
	a->fill(c);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(0xFC00, pixel16(a.get(), i));
	for (ECOLOR_FORMAT f : {ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8, ECF_A8})
	{
		ImagePtr img(new CImage(f, Size(3, 3)));
		img->fill(c);
		for (u32 y = 0; y < 3; ++y)
			for (u32 x = 0; x < 3; ++x)
				EXPECT_EQ(f == ECF_A8 ? argb(255, 0, 0, 0) : c, img->getPixel(x, y)) << f;
	}
}

TEST(Image, ConvertingCopies)
{
	ImagePtr src16(new CImage(ECF_A1R5G5B5, Size(2, 1)));
	set16(src16.get(), 0, 0xFFFF);
	set16(src16.get(), 1, 0x7FFF);
	ImagePtr to32(new CImage(ECF_A8R8G8B8, src16.get()));
	EXPECT_EQ(0xFFFFFFFFu, pixel32(to32.get(), 0));
	EXPECT_EQ(0x00FFFFFFu, pixel32(to32.get(), 1));

	// premultiplied 32 to 16
	ImagePtr src32(new CImage(ECF_A8R8G8B8, Size(3, 1)));
	set32(src32.get(), 0, 0x80FFFFFF);
	set32(src32.get(), 1, 0x7FFFFFFF);
	set32(src32.get(), 2, 0x00FFFFFF);
	ImagePtr dst16(new CImage(ECF_A1R5G5B5, Size(3, 1)));
	src32->copyTo(dst16.get());
	EXPECT_EQ(0xC210, pixel16(dst16.get(), 0));
	EXPECT_EQ(0x3DEF, pixel16(dst16.get(), 1));
	EXPECT_EQ(0x0000, pixel16(dst16.get(), 2));

	// pairs without a kernel of their own still convert instead of staying blank
	set32(src32.get(), 0, 0xFFFF0000);
	ImagePtr to565(new CImage(ECF_R5G6B5, src32.get()));
	EXPECT_EQ(0xF800, pixel16(to565.get(), 0));
	ImagePtr rgba(new CImage(ECF_R8G8B8A8, Size(1, 1)));
	set32(rgba.get(), 0, 0x11223344);
	ImagePtr back(new CImage(ECF_A8R8G8B8, rgba.get()));
	EXPECT_EQ(0x44112233u, pixel32(back.get(), 0));
	// no conversion at all: stays zero
	ImagePtr alpha(new CImage(ECF_A8, src32.get()));
	EXPECT_EQ(0, *(u8*)alpha->lock());

	// sub-rectangle constructor and a null source
	ImagePtr part(new CImage(src32.get(), Pos(1, 0), Size(2, 1)));
	EXPECT_EQ(ECF_A8R8G8B8, part->getColorFormat());
	EXPECT_EQ(0x7FFFFFFFu, pixel32(part.get(), 0));
	ImagePtr empty(new CImage(ECF_A8R8G8B8, (IImage*)nullptr));
	EXPECT_EQ(0, empty->getDimension().width);
	EXPECT_EQ(nullptr, empty->lock());
}

TEST(Image, ForeignAndCopiedBlocks)
{
	u8* block = new (ruv::EMH_DEFAULT) u8[4];
	block[0] = 7;
	{
		// takes the block over and frees it (the leak checker would flag otherwise)
		ImagePtr own(new CImage(ECF_A8R8G8B8, Size(1, 1), block, true, true));
		EXPECT_EQ(block, own->lock());
	}
	u8 stackBlock[4] = {1, 2, 3, 4};
	{
		ImagePtr lent(new CImage(ECF_A8R8G8B8, Size(1, 1), stackBlock, true, false));
		EXPECT_EQ(stackBlock, lent->lock());
	}
	{
		// a copy made without permission to delete is still freed (leak checker)
		ImagePtr copy(new CImage(ECF_A8R8G8B8, Size(1, 1), stackBlock, false, false));
		EXPECT_NE(stackBlock, copy->lock());
		EXPECT_EQ(0x04030201u, pixel32(copy.get(), 0));
	}
}

TEST(Image, BlitClipsAndReportsNothingDone)
{
	ImagePtr src(new CImage(ECF_A8R8G8B8, Size(2, 2)));
	src->fill(argb(255, 1, 2, 3));
	ImagePtr dst(new CImage(ECF_A8R8G8B8, Size(3, 3)));
	const Pos left(-2, 0), above(0, -2), inside(2, 2);
	EXPECT_EQ(0, CImage::Blit(BLIT_TEXTURE_COPY, dst.get(), nullptr, &left, src.get(), nullptr, 0));
	EXPECT_EQ(0, CImage::Blit(BLIT_TEXTURE_COPY, dst.get(), nullptr, &above, src.get(), nullptr, 0));
	for (u32 i = 0; i < 9; ++i)
		EXPECT_EQ(0u, pixel32(dst.get(), i));
	// only the one pixel inside the destination is written
	EXPECT_EQ(1, CImage::Blit(BLIT_TEXTURE_COPY, dst.get(), nullptr, &inside, src.get(), nullptr, 0));
	EXPECT_EQ(argb(255, 1, 2, 3), dst->getPixel(2, 2));
	EXPECT_EQ(SColor(0), dst->getPixel(1, 2));
	// rectangles reaching outside either image are kept inside them
	ImagePtr fresh(new CImage(ECF_A8R8G8B8, Size(3, 3)));
	const Rect wide(-1, -1, 50, 50);
	const Pos origin(0, 0);
	EXPECT_EQ(1, CImage::Blit(BLIT_TEXTURE_COPY, fresh.get(), &wide, &origin, src.get(), &wide, 0));
	EXPECT_EQ(SColor(0), fresh->getPixel(0, 0));
	EXPECT_EQ(argb(255, 1, 2, 3), fresh->getPixel(1, 1));
	EXPECT_EQ(argb(255, 1, 2, 3), fresh->getPixel(2, 2));
	// no kernel: R5G6B5 destination for a colour fill
	ImagePtr r565(new CImage(ECF_R5G6B5, Size(2, 2)));
	r565->drawRectangle(Rect(0, 0, 2, 2), argb(255, 255, 255, 255));
	EXPECT_EQ(0, pixel16(r565.get(), 0));
}

TEST(Image, RectanglesAndLines)
{
	ImagePtr img(new CImage(ECF_A8R8G8B8, Size(4, 3)));
	img->drawRectangle(Rect(2, 1, 9, 9), argb(255, 9, 9, 9));
	for (u32 y = 0; y < 3; ++y)
		for (u32 x = 0; x < 4; ++x)
			EXPECT_EQ(x >= 2 && y >= 1 ? argb(255, 9, 9, 9) : SColor(0), img->getPixel(x, y));

	// translucent rectangle blends the colour channels
	ImagePtr blend(new CImage(ECF_A8R8G8B8, Size(1, 1)));
	blend->drawRectangle(Rect(0, 0, 1, 1), argb(128, 255, 255, 255));
	EXPECT_EQ(0x00808080u, pixel32(blend.get(), 0));

	ImagePtr line(new CImage(ECF_A8R8G8B8, Size(4, 2)));
	line->drawLine(Pos(0, 0), Pos(3, 0), argb(255, 255, 0, 0));
	EXPECT_EQ(argb(255, 255, 0, 0), line->getPixel(0, 0));
	EXPECT_EQ(argb(255, 255, 0, 0), line->getPixel(2, 0));
	EXPECT_EQ(SColor(0), line->getPixel(3, 0));
	// clipped at the image edge, far end points do not overflow
	line->drawLine(Pos(-1000000000, 1), Pos(1000000000, 1), argb(255, 0, 255, 0));
	for (u32 x = 0; x < 3; ++x)
		EXPECT_EQ(argb(255, 0, 255, 0), line->getPixel(x, 1));
	EXPECT_EQ(SColor(0), line->getPixel(3, 1)); // the clipped end point is not drawn
}

TEST(Image, AlphaCopiesBlendSourceOverDestination)
{
	ImagePtr src(new CImage(ECF_A8R8G8B8, Size(2, 1)));
	set32(src.get(), 0, 0x80FFFFFF);
	set32(src.get(), 1, 0x00FFFFFF);
	ImagePtr dst(new CImage(ECF_A8R8G8B8, Size(2, 1)));
	set32(dst.get(), 0, 0xFF000000);
	set32(dst.get(), 1, 0x12345678);
	src->copyToWithAlpha(dst.get(), Pos(0, 0), Rect(0, 0, 2, 1), argb(255, 255, 255, 255));
	// an opaque destination stays opaque
	EXPECT_EQ(0xFF808080u, pixel32(dst.get(), 0));
	EXPECT_EQ(0x12345678u, pixel32(dst.get(), 1));

	// tinted: half-red tint on an opaque white source over black
	set32(src.get(), 0, 0xFFFFFFFF);
	set32(dst.get(), 0, 0xFF000000);
	src->copyToWithAlpha(dst.get(), Pos(0, 0), Rect(0, 0, 1, 1), argb(255, 128, 255, 255));
	EXPECT_EQ(0xFF7EFDFDu, pixel32(dst.get(), 0));

	// 16-bit: an opaque source pixel replaces, a clear one leaves the destination alone
	ImagePtr s16(new CImage(ECF_A1R5G5B5, Size(1, 2)));
	set16(s16.get(), 0, 0xFC00);
	set16(s16.get(), 1, 0x03E0);
	ImagePtr d16(new CImage(ECF_A1R5G5B5, Size(1, 2)));
	set16(d16.get(), 0, 0x801F);
	set16(d16.get(), 1, 0x801F);
	s16->copyToWithAlpha(d16.get(), Pos(0, 0), Rect(0, 0, 1, 2), argb(255, 255, 255, 255));
	EXPECT_EQ(0xFC00, pixel16(d16.get(), 0));
	EXPECT_EQ(0x801F, pixel16(d16.get(), 1));
}

TEST(Image, PointSampledScaling)
{
	ImagePtr row4(new CImage(ECF_A8R8G8B8, Size(4, 1)));
	for (u32 i = 0; i < 4; ++i)
		set32(row4.get(), i, 0xFF000000 | i);
	u32 out[3];
	row4->copyToScaling(out, 3, 1, ECF_A8R8G8B8);
	EXPECT_EQ(0xFF000000u, out[0]);
	EXPECT_EQ(0xFF000001u, out[1]);
	EXPECT_EQ(0xFF000002u, out[2]);

	ImagePtr row3(new CImage(ECF_A8R8G8B8, Size(3, 1)));
	for (u32 i = 0; i < 3; ++i)
		set32(row3.get(), i, 0xFF000000 | i);
	row3->copyToScaling(out, 2, 1, ECF_A8R8G8B8);
	EXPECT_EQ(0xFF000000u, out[0]);
	EXPECT_EQ(0xFF000001u, out[1]);

	// same size and format, wider pitch: rows copied, the rest zeroed
	ImagePtr two(new CImage(ECF_R8G8B8, Size(1, 2)));
	two->fill(argb(255, 1, 2, 3));
	u8 padded[10];
	std::memset(padded, 0xAA, sizeof(padded));
	two->copyToScaling(padded, 1, 2, ECF_R8G8B8, 5);
	EXPECT_EQ(0, std::memcmp(padded, "\x01\x02\x03\x00\x00\x01\x02\x03\x00\x00", 10));

	// into an image of another size converts to its format
	ImagePtr big(new CImage(ECF_R5G6B5, Size(8, 2)));
	row4->copyToScaling(big.get());
	EXPECT_EQ(0u, pixel16(big.get(), 0));
	EXPECT_EQ(argb(255, 0, 0, 0), big->getPixel(7, 1));
}

TEST(Image, BoxFilterAveragesTheSamplesItTakes)
{
	ImagePtr src(new CImage(ECF_A8R8G8B8, Size(4, 4)));
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			src->setPixel(x, y, argb(255, (x + y) * 10, 0, 0));
	ImagePtr dst(new CImage(ECF_A8R8G8B8, Size(2, 2)));
	src->copyToScalingBoxFilter(dst.get(), 0);
	EXPECT_EQ(argb(255, 10, 0, 0), dst->getPixel(0, 0)); // (0+10+10+20)/4
	EXPECT_EQ(argb(255, 50, 0, 0), dst->getPixel(1, 1));
	src->copyToScalingBoxFilter(dst.get(), 16);
	EXPECT_EQ(argb(255, 26, 16, 16), dst->getPixel(0, 0));

	// 3x3 into 1x1: nine samples, divided by nine
	ImagePtr nine(new CImage(ECF_A8R8G8B8, Size(3, 3)));
	nine->fill(argb(255, 200, 90, 9));
	ImagePtr one(new CImage(ECF_A8R8G8B8, Size(1, 1)));
	nine->copyToScalingBoxFilter(one.get(), 0);
	EXPECT_EQ(argb(255, 200, 90, 9), one->getPixel(0, 0));
}

TEST(CompressedImage, HoldsBytesWithoutPixelOperations)
{
	const u32 pitches[][2] = {{ECF_DXT1, 128}, {ECF_DXT2, 0}, {ECF_DXT3, 256}, {ECF_DXT5, 256}};
	for (const auto& p : pitches)
	{
		CCompressedImage* img = new CCompressedImage((ECOLOR_FORMAT)p[0], Size(64, 64), nullptr, 16, 0);
		EXPECT_EQ(p[1], img->getPitch());
		img->drop();
	}
	u8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	CCompressedImage* small = new CCompressedImage(ECF_DXT1, Size(2, 2), bytes, 8, 5);
	EXPECT_EQ(0u, small->getPitch());
	EXPECT_EQ(8u, small->getImageDataSizeInBytes());
	EXPECT_EQ(SColor(0), small->getPixel(0, 0));
	EXPECT_NE((void*)bytes, small->lock());
	EXPECT_EQ(0, std::memcmp(small->lock(), bytes, 8));
	CCompressedImage* copy = new CCompressedImage(small);
	EXPECT_EQ(0, std::memcmp(copy->lock(), bytes, 8));

	ImagePtr target(new CImage(ECF_A8R8G8B8, Size(2, 2)));
	target->fill(argb(255, 1, 1, 1));
	small->copyTo(target.get());
	EXPECT_EQ(argb(255, 1, 1, 1), target->getPixel(0, 0));
	copy->drop();
	small->drop();

	// foreign memory: freed only when asked to (the leak checker sees the rest)
	u8* owned = new (ruv::EMH_DEFAULT) u8[8];
	(new CCompressedImage(ECF_DXT1, Size(4, 4), owned, 8, 0, true, true))->drop();
	(new CCompressedImage(ECF_DXT1, Size(4, 4), bytes, 8, 0, true, false))->drop();
	CCompressedImage* none = new CCompressedImage((CCompressedImage*)nullptr);
	EXPECT_EQ(nullptr, none->lock());
	none->drop();
}
