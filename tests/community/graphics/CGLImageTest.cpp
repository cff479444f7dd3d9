#include "community/graphics/CGLImage.h"

#include "community/graphics/CVidoStream.h"
#include "tests/community/support/VidoGLTest.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/VidoResourceWriter.h"

#include <GLES/gl.h>
#include <SDL/SDL.h>
#include <png.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vido;
using kvtest::RGBA;

namespace
{

class CGLImageTest : public kvtest::VidoGLTest
{
protected:
	//! Draws a texture image whole at (x, y) with a transform code on black.
	void drawWhole(CGLImage* img, int code = 0, int x = 0, int y = 0)
	{
		clear(0, 0, 0);
		G->BeginDraw2D(320, 480);
		G->ResetClip();
		G->DrawRegion(img, 0, 0, img->GetWidth(), img->GetHeight(), code, x, y, 0);
		G->EndDraw2D();
	}

	static std::string png(int w, int h, int type, const std::function<std::vector<uint8_t>(int, int)>& px)
	{
		std::vector<uint8_t> bytes;
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const std::vector<uint8_t> p = px(x, y);
				bytes.insert(bytes.end(), p.begin(), p.end());
			}
		return kvtest::writePng(w, h, type, bytes);
	}
};

TEST_F(CGLImageTest, PalettedTexturesGoUpConvertedWithMagentaTransparent)
{
	// 8-bit: a 4 x 4 texture whose data rows hold indices 0 (magenta), 1 (white), 2 (blue), 3 (red)
	std::vector<uint16_t> pal(256, 0);
	pal[0] = 0xF81F;
	pal[1] = 0xFFFF;
	pal[2] = 0x001F;
	pal[3] = 0xF800;
	std::string idx;
	for (int row = 0; row < 4; ++row)
		idx += std::string(4, static_cast<char>(row));
	const std::string file = kvtest::vidoImageStream(0x8B97, 0, 4, 4, kvtest::vidoPalette(pal) + idx);

	std::string copy = file;
	CVidoMemoryStream s(&copy[0], static_cast<int>(copy.size()));
	VidoTextureData t;
	ASSERT_TRUE(CGLImage::ReadTextureData(s, false, 64, t));
	EXPECT_EQ(0x8B99, t.format);
	const auto colour = [&](int i) { return t.data[2 * i] | (t.data[2 * i + 1] << 8); };
	EXPECT_EQ(0xFFFE, colour(0));
	EXPECT_EQ(0xFFFF, colour(1));
	EXPECT_EQ(0x003F, colour(2));
	EXPECT_EQ(0xF801, colour(3));

	for (bool flip : {false, true})
	{
		std::unique_ptr<CGLImage> img(gtx(file, flip));
		ASSERT_FALSE(img->IsNull());
		ASSERT_NE(0u, img->GLName());
		EXPECT_EQ(4, img->GetWidth());
		EXPECT_EQ(4, img->GetPitch());
		EXPECT_EQ(0x8B97, img->GetKind());
		clear(0, 255, 0);
		G->BeginDraw2D(320, 480);
		G->ResetClip();
		G->DrawRegion(img.get(), 0, 0, 4, 4, 0, 0, 0, 0);
		G->EndDraw2D();
		// source row y is data row 3 - y; flipped, data row y
		const RGBA rows[4] = {{0, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}};
		for (int y = 0; y < 4; ++y)
			EXPECT_EQ(rows[flip ? y : 3 - y], ui(1, y)) << "flip " << flip << " row " << y;
	}

	// 4-bit: two texels per byte, 16 colours
	std::vector<uint16_t> pal16(16, 0xF800);
	pal16[0] = 0xF81F;
	pal16[5] = 0x07E0;
	std::unique_ptr<CGLImage> four(gtx(kvtest::vidoImageStream(0x8B92, 0, 4, 2, kvtest::vidoPalette(pal16) + "\x55\x55\x05\x50")));
	ASSERT_FALSE(four->IsNull());
	EXPECT_EQ(2, four->GetPitch());
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->DrawRegion(four.get(), 0, 0, 4, 2, 0, 0, 0, 0);
	G->EndDraw2D();
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(0, 1)); // data row 0 is source row 1
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(3, 1));
	EXPECT_EQ((RGBA{0, 0, 0, 255}), ui(0, 0));
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(1, 0));
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(2, 0));
	EXPECT_EQ((RGBA{0, 0, 0, 255}), ui(3, 0));
}

TEST_F(CGLImageTest, TrueColourTexturesGoUpAsStored)
{
	// 16-bit R5G6B5 and RGBA4444, 32-bit RGBA
	std::unique_ptr<CGLImage> rgb565(gtx(kvtest::vidoImageStream(0x1907, 0x8363, 2, 1, std::string("\x1F\x00\xE0\x07", 4))));
	EXPECT_EQ(16, rgb565->GetBitsPerPixel());
	drawWhole(rgb565.get());
	EXPECT_EQ((RGBA{0, 0, 255, 255}), ui(0, 0));
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(1, 0));

	std::unique_ptr<CGLImage> rgba4444(gtx(kvtest::vidoImageStream(0x1908, 0x8033, 1, 1, std::string("\x0F\xF0", 2))));
	drawWhole(rgba4444.get());
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(0, 0));

	std::unique_ptr<CGLImage> rgba(gtx(kvtest::vidoImageStream(0x1908, 0x1401, 1, 1, std::string("\x10\x20\x30\xFF", 4))));
	EXPECT_EQ(32, rgba->GetBitsPerPixel());
	EXPECT_EQ(4, rgba->GetPitch());
	drawWhole(rgba.get());
	EXPECT_EQ((RGBA{0x10, 0x20, 0x30, 255}), ui(0, 0));
}

TEST_F(CGLImageTest, TextureDataThatDoesNotHoldGivesNoTexture)
{
	GLint maxSide = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
	const std::string pal(512, '\0');
	const struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
		{"zero width", kvtest::vidoImageStream(0x8B97, 0, 0, 4, pal)},
		{"zero height", kvtest::vidoImageStream(0x1908, 0x1401, 4, 0, "")},
		{"wider than GL takes", kvtest::vidoImageStream(0x1908, 0x1401, 0xFFFF, 1, std::string(0xFFFF * 4, 'x'))},
		{"unknown format", kvtest::vidoImageStream(0x1234, 0x1401, 2, 2, std::string(16, 'x'))},
		{"data one byte short", kvtest::vidoImageStream(0x8B97, 0, 4, 4, pal + std::string(15, '\1'))},
		{"palette cut", kvtest::vidoImageStream(0x8B92, 0, 2, 2, std::string(20, '\0'))},
		{"huge announced", kvtest::vidoImageStream(0x1908, 0x1401, 4096, 4096, "tiny")},
		{"header cut", std::string("\x08\x19\x01\x14\x04", 5)},
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<CGLImage> img(gtx(c.bytes));
		EXPECT_TRUE(img->IsNull()) << c.what;
		EXPECT_EQ(0u, img->GLName()) << c.what;
		drawWhole(img.get()); // draws nothing, raises no GL error
		EXPECT_EQ((RGBA{0, 0, 0, 255}), ui(0, 0)) << c.what;
	}
	CGLImage empty;
	EXPECT_TRUE(empty.IsNull());
	EXPECT_EQ(0, empty.GetWidth());
}

TEST_F(CGLImageTest, PngPicturesSitOnTheLastRowsOfASquareTexture)
{
	// red top row, blue elsewhere
	const std::string bytes = png(100, 30, PNG_COLOR_TYPE_RGB, [](int, int y) {
		return y == 0 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
	});
	std::string copy = bytes;
	std::unique_ptr<CGLImage> img(new CGLImage(&copy[0], static_cast<int>(copy.size())));
	EXPECT_FALSE(img->IsNull());
	ASSERT_NE(0u, img->GLName());
	EXPECT_EQ(128, img->GetWidth());
	EXPECT_EQ(128, img->GetHeight());
	EXPECT_EQ(512, img->GetPitch());
	// drawn with the vertical mirror the picture stands upright at the top
	clear(0, 255, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->DrawRegion(img.get(), 0, 0, 100, 30, 1, 10, 10, 0);
	G->EndDraw2D();
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(10, 10));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(109, 10));
	EXPECT_EQ((RGBA{0, 0, 255, 255}), ui(50, 11));
	EXPECT_EQ((RGBA{0, 0, 255, 255}), ui(50, 39));
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(50, 40));

	for (const auto& size : {std::pair<int, int>{64, 64}, {65, 10}, {1, 1}, {10, 129}})
	{
		std::string p = png(size.first, size.second, PNG_COLOR_TYPE_RGB_ALPHA, [](int, int) {
			return std::vector<uint8_t>{1, 2, 3, 4};
		});
		int w = 0, h = 0;
		const unsigned tex = GenTextureFromPNGBuf(&p[0], static_cast<int>(p.size()), w, h);
		EXPECT_NE(0u, tex);
		const int want = size.first > 128 || size.second > 128 ? 256 : (size.first > 64 || size.second > 64 ? 128 : 64);
		EXPECT_EQ(want, w) << size.first << " x " << size.second;
		EXPECT_EQ(want, h);
		glDeleteTextures(1, &tex);
	}
}

TEST_F(CGLImageTest, OtherPngLayoutsAreConvertedToRgba)
{
	// grey and paletted pictures (8 bits per pixel) are converted through SDL
	const std::string grey = png(2, 1, PNG_COLOR_TYPE_GRAY, [](int x, int) {
		return std::vector<uint8_t>{static_cast<uint8_t>(x ? 200 : 50)};
	});
	int size = 0, format = 0;
	SDL_Surface* s = DecodePNGToTextureSurface(grey.data(), static_cast<int>(grey.size()), 64, size, format);
	ASSERT_NE(nullptr, s);
	EXPECT_EQ(GL_RGBA, format);
	EXPECT_EQ(4, s->format->BytesPerPixel);
	const uint8_t* last = static_cast<const uint8_t*>(s->pixels) + 63 * s->pitch;
	EXPECT_EQ(50, last[0]);
	EXPECT_EQ(50, last[2]);
	EXPECT_EQ(255, last[3]);
	EXPECT_EQ(200, last[4]);
	SDL_FreeSurface(s);

	std::vector<uint8_t> pal = {255, 0, 0, 0, 255, 0};
	std::string indexed = kvtest::writePng(2, 1, PNG_COLOR_TYPE_PALETTE, {1, 0}, pal);
	std::unique_ptr<CGLImage> img(new CGLImage(&indexed[0], static_cast<int>(indexed.size())));
	ASSERT_NE(0u, img->GLName());
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->DrawRegion(img.get(), 0, 0, 2, 1, 1, 0, 0, 0);
	G->EndDraw2D();
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(0, 0));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(1, 0));

	// 24-bit pictures go up as RGB
	const std::string rgb = png(3, 3, PNG_COLOR_TYPE_RGB, [](int, int) { return std::vector<uint8_t>{9, 8, 7}; });
	s = DecodePNGToTextureSurface(rgb.data(), static_cast<int>(rgb.size()), 64, size, format);
	ASSERT_NE(nullptr, s);
	EXPECT_EQ(GL_RGB, format);
	EXPECT_EQ(64, size);
	SDL_FreeSurface(s);
}

TEST_F(CGLImageTest, PngBytesThatDoNotHoldGiveTextureZero)
{
	const std::string good = png(8, 8, PNG_COLOR_TYPE_RGB, [](int, int) { return std::vector<uint8_t>{1, 1, 1}; });
	std::string huge = png(5000, 1, PNG_COLOR_TYPE_GRAY, [](int, int) { return std::vector<uint8_t>{0}; });
	std::string claimsHuge = good;
	// IHDR width 0x7FFFFFF0 (the CRC no longer fits, but the size is refused before decoding)
	claimsHuge[16] = 0x7F;
	claimsHuge[17] = claimsHuge[18] = static_cast<char>(0xFF);
	claimsHuge[19] = static_cast<char>(0xF0);
	const struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
		{"not a PNG", "definitely not a picture"},
		{"cut after the header", good.substr(0, 40)},
		{"cut inside the signature", good.substr(0, 5)},
		{"wider than the texture limit", huge},
		{"header claims a huge picture", claimsHuge},
		{"empty", ""},
	};
	for (const auto& c : cases)
	{
		std::string copy = c.bytes;
		int w = -1, h = -1;
		EXPECT_EQ(0u, GenTextureFromPNGBuf(copy.empty() ? nullptr : &copy[0], static_cast<int>(copy.size()), w, h))
			<< c.what;
		EXPECT_EQ(0, w) << c.what;
	}
	int size = 0, format = 0;
	EXPECT_EQ(nullptr, DecodePNGToTextureSurface(good.data(), static_cast<int>(good.size()), 4, size, format));
}

} // namespace
