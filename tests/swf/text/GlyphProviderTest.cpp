#include "swf/image/image.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/texture_cache.h"
#include "swf/text/glyph_provider.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/StdioFileFunctions.h"
#include "tests/swf/support/TextTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace vqswf;
using namespace kvtest;

namespace
{
// FreeType's own rendering of a character, for comparison.
struct Reference
{
	Reference()
	{
		FT_Init_FreeType(&Lib);
		FT_New_Face(Lib, dejavuSansPath().c_str(), 0, &Face);
	}
	~Reference()
	{
		FT_Done_Face(Face);
		FT_Done_FreeType(Lib);
	}
	FT_GlyphSlot load(int code, int size, FT_Int32 flags)
	{
		FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(size));
		EXPECT_EQ(FT_Load_Char(Face, static_cast<FT_ULong>(code), flags), 0);
		return Face->glyph;
	}
	FT_Library Lib = nullptr;
	FT_Face Face = nullptr;
};

class GlyphProviderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		registerStdioFileFunctions();
		registerFontFiles({{"DejaVu", dejavuSansPath()}, {"Sans", dejavuSansPath()}, {"Broken", "/nonexistent.ttf"}});
	}
	SwfLog Log;
};

const uint8_t* texels(glyph_texture_cache* cache)
{
	return cache->get_bitmap_info()->get_image()->m_data;
}
} // namespace

TEST_F(GlyphProviderTest, MetricsAndTexelsEqualFreeTypesOwnRendering)
{
	glyph_provider provider(256, 256, false);
	Reference ref;
	for (int size : {12, 20, 33})
		for (int code : {'A', 'g', 'W'})
		{
			rect bounds;
			float advance = 0;
			bitmap_info* bi = provider.get_char_image(static_cast<uint16_t>(code), "DejaVu", false, false, size,
			                                          &bounds, &advance);
			ASSERT_EQ(bi, provider.get_texture_cache()->get_bitmap_info());
			FT_GlyphSlot slot = ref.load(code, size, FT_LOAD_NO_BITMAP);
			const FT_Glyph_Metrics& m = slot->metrics;
			EXPECT_FLOAT_EQ(advance, static_cast<float>(m.horiAdvance) * (16.0f / size));
			int rw = static_cast<int>(m.width / 64) + 1;
			int rh = static_cast<int>(m.height / 64) + 1;
			texture_cache::get_region_size_requirement(&rw, &rh);
			EXPECT_FLOAT_EQ(bounds.x_max, static_cast<float>(m.width / 64) / rw);
			EXPECT_FLOAT_EQ(bounds.y_max, static_cast<float>(m.height / 64) / rh);
			EXPECT_FLOAT_EQ(bounds.y_min, bounds.y_max * (static_cast<float>(m.horiBearingY) / m.height));

			rect region;
			face_entity* face = provider.get_face_entity("DejaVu", false, false);
			ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region(static_cast<uint16_t>(code), face, size,
			                                                           glyph_texture_cache::filter_info(), &region));
			FT_GlyphSlot rendered = ref.load(code, size, FT_LOAD_RENDER);
			const FT_Bitmap& bm = rendered->bitmap;
			const uint8_t* tex = texels(provider.get_texture_cache());
			const int width = provider.get_texture_cache()->get_width();
			for (unsigned y = 0; y < bm.rows; ++y)
				for (unsigned x = 0; x < bm.width; ++x)
					ASSERT_EQ(tex[(static_cast<int>(region.y_min) + y) * width + static_cast<int>(region.x_min) + x],
					          bm.buffer[y * bm.pitch + x])
					    << code << " at " << size;
		}
}

TEST_F(GlyphProviderTest, ARegionAtAnotherSizeThanTheLastMeasureHoldsItsOwnGlyph)
{
	// measuring leaves the glyph in the face's slot at its pixel size: the
	// region of the same code at another size must not take it over
	glyph_provider provider(512, 512, false);
	Reference ref;
	face_entity* face = provider.get_face_entity("DejaVu", false, false);
	const int width = provider.get_texture_cache()->get_width();
	const int sizes[] = {12, 33, 20};
	for (int code : {'A', 'g', '%'})
		for (int k = 0; k < 3; ++k)
		{
			const int size = sizes[k];
			const int other = sizes[(k + 1) % 3];
			rect bounds;
			float advance = 0;
			ASSERT_NE(provider.get_char_image(static_cast<uint16_t>(code), "DejaVu", false, false, size, &bounds,
			                                  &advance),
			          nullptr);
			EXPECT_FLOAT_EQ(advance,
			                static_cast<float>(ref.load(code, size, FT_LOAD_NO_BITMAP)->metrics.horiAdvance) *
			                    (16.0f / size));
			rect region;
			ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region(static_cast<uint16_t>(code), face, other,
			                                                           glyph_texture_cache::filter_info(), &region));
			const FT_Bitmap& bm = ref.load(code, other, FT_LOAD_RENDER)->bitmap;
			const uint8_t* tex = texels(provider.get_texture_cache());
			for (unsigned y = 0; y < bm.rows; ++y)
				for (unsigned x = 0; x < bm.width; ++x)
					ASSERT_EQ(tex[(static_cast<int>(region.y_min) + y) * width + static_cast<int>(region.x_min) + x],
					          bm.buffer[y * bm.pitch + x])
					    << code << " at " << other;
		}
}

TEST_F(GlyphProviderTest, FaceKeysShareFilesAndRememberFailures)
{
	glyph_provider provider(0, 0, true);
	face_entity* a = provider.get_face_entity("DejaVu", true, true);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(provider.get_face_entity("Sans", false, false), a);
	EXPECT_EQ(provider.get_face_entity("DejaVu", true, true), a);
	EXPECT_NE(a->file_data, nullptr);

	EXPECT_EQ(provider.get_face_entity("Nothing", false, false), nullptr);
	EXPECT_EQ(provider.get_face_entity("Nothing", false, false), nullptr);
	EXPECT_EQ(Log.count("can't find font file 'Nothing'\n"), 1);

	// a file that does not open is tried again on every request
	EXPECT_EQ(provider.get_face_entity("Broken", false, false), nullptr);
	EXPECT_EQ(provider.get_face_entity("Broken", false, false), nullptr);
	EXPECT_EQ(Log.count("some error opening font '/nonexistent.ttf'\n"), 2);
}

TEST_F(GlyphProviderTest, AnUnreadableFontFileGoesToFreeTypeAgainOnlyWhenItChanges)
{
	// the game answers its bitmap-font file for every name; asked for a glyph
	// the bitmap font lacks, the provider must not reopen it for every request
	std::ifstream in(dejavuSansPath(), std::ios::binary);
	const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(font.empty());
	for (bool inMemory : {true, false})
	{
		SCOPED_TRACE(inMemory ? "read into memory" : "opened by FreeType");
		TempDir dir;
		const std::string path = dir.write("menu.fnt", std::string(40, '\0') + "not a face");
		registerFontFiles({{"Menu", path}});
		Log.clear();
		glyph_provider provider(0, 0, inMemory);
		const int opens = stdioFileOpens();
		rect bounds;
		float advance = 0;
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_EQ(provider.get_char_image(' ', "Menu", false, false, 12, &bounds, &advance), nullptr);
			EXPECT_EQ(provider.get_face_entity("Menu", false, false), nullptr);
		}
		// every request still logs its failure
		EXPECT_EQ(Log.count("some error opening font '" + path + "'\n"), 6);
		if (inMemory)
		{
			EXPECT_EQ(stdioFileOpens() - opens, 1);
		}

		// a file written again is tried again, and opens once it is a face
		dir.write("menu.fnt", font);
		face_entity* face = provider.get_face_entity("Menu", false, false);
		ASSERT_NE(face, nullptr);
		EXPECT_EQ(provider.get_face_entity("Menu", false, false), face);
		if (inMemory)
		{
			EXPECT_EQ(stdioFileOpens() - opens, 2);
		}
	}
}

TEST_F(GlyphProviderTest, WithoutACacheEachGlyphHasItsOwnPowerOfTwoBitmap)
{
	glyph_provider provider(0, 0, false);
	rect bounds;
	float advance = 0;
	bitmap_info* bi = provider.get_char_image('M', "DejaVu", false, false, 24, &bounds, &advance);
	ASSERT_NE(bi, nullptr);
	Reference ref;
	FT_GlyphSlot slot = ref.load('M', 24, FT_LOAD_RENDER);
	EXPECT_FLOAT_EQ(bounds.x_max, static_cast<float>(slot->bitmap.width) / bi->get_width());
	EXPECT_FLOAT_EQ(bounds.y_max, static_cast<float>(slot->bitmap.rows) / bi->get_height());

	struct Case
	{
		int pitch, rows, w, h;
	} cases[] = {{10, 12, 16, 16}, {3, 1, 4, 1}, {0, 0, 4, 1}, {17, 2, 32, 2}};
	for (const Case& c : cases)
	{
		std::vector<unsigned char> pixels(static_cast<size_t>(c.pitch * c.rows) + 1, 7);
		FT_Bitmap bm;
		std::memset(&bm, 0, sizeof(bm));
		bm.pitch = c.pitch;
		bm.width = static_cast<unsigned>(c.pitch);
		bm.rows = static_cast<unsigned>(c.rows);
		bm.buffer = pixels.data();
		image_alpha* im = glyph_provider::draw_bitmap(bm);
		ASSERT_NE(im, nullptr);
		EXPECT_EQ(im->m_width, c.w);
		EXPECT_EQ(im->m_height, c.h);
		if (c.rows > 0)
		{
			EXPECT_EQ(im->m_data[0], 7);
			EXPECT_EQ(im->m_data[im->m_pitch * (c.h - 1) + c.w - 1], c.pitch == c.w && c.rows == c.h ? 7 : 0);
		}
		delete im;
	}
}

TEST_F(GlyphProviderTest, PixelSizesShareTextureKeysButNotGlyphEntitiesAndSizesBelowOneFail)
{
	glyph_provider provider(256, 256, false);
	rect a, b;
	float adv_a = 0, adv_b = 0;
	ASSERT_NE(provider.get_char_image('x', "DejaVu", false, false, 16, &a, &adv_a), nullptr);
	ASSERT_NE(provider.get_char_image('x', "DejaVu", false, false, 272, &b, &adv_b), nullptr);
	EXPECT_NE(adv_a, adv_b);
	face_entity* face = provider.get_face_entity("DejaVu", false, false);
	EXPECT_EQ(face->glyph_entities.size(), 2);
	glyph_texture_cache::filter_info none;
	EXPECT_TRUE(glyph_texture_cache::make_key(face, 'x', 16, none) == glyph_texture_cache::make_key(face, 'x', 272, none));

	rect untouched;
	untouched.x_max = 99;
	float adv = 5;
	EXPECT_EQ(provider.get_char_image('x', "DejaVu", false, false, 0, &untouched, &adv), nullptr);
	EXPECT_EQ(untouched.x_max, 99.0f);
	EXPECT_EQ(adv, 5.0f);
}

namespace
{
// The glow of the bitmap placed at the offsets, as the weights give it.
std::vector<uint8_t> referenceGlow(const FT_Bitmap& bm, int g, int w, int h)
{
	std::vector<uint8_t> out(static_cast<size_t>(w * h), 0);
	for (int a = 2 * g + 1; a >= 0; --a)
		for (int c = 2 * g + 1; c >= 0; --c)
		{
			const int dy = a - g;
			const int dx = c - g;
			float v = ((2.0f * g - std::abs(dx) - std::abs(dy)) / (2.0f * g)) * 255.0f;
			v = std::min(255.0f, std::max(0.0f, v));
			const int s1 = static_cast<int>(std::floor(std::sqrt(255.0 * static_cast<int>(v))));
			const int s2 = static_cast<int>(std::floor(std::sqrt(255.0 * s1)));
			const float weight = s2 / 255.0f;
			for (unsigned row = 0; row < bm.rows; ++row)
				for (unsigned col = 0; col < bm.width; ++col)
				{
					uint8_t& d = out[(a + row) * w + c + col];
					const int p = std::min(255, static_cast<int>(bm.buffer[row * bm.pitch + col] * weight));
					d = static_cast<uint8_t>(std::max<int>(d, p));
				}
		}
	return out;
}

// Box averages over 2r + 1 samples, horizontal then vertical.
std::vector<uint8_t> referenceBlur(const FT_Bitmap& bm, int bx, int by, int w, int h)
{
	std::vector<int> a(static_cast<size_t>(w * h), 0);
	for (unsigned row = 0; row < bm.rows; ++row)
		for (unsigned col = 0; col < bm.width; ++col)
			a[(by + row) * w + bx + col] = bm.buffer[row * bm.pitch + col];
	const int cw = w - 1;
	const int ch = h - 1;
	std::vector<int> b(a.size(), 0);
	for (int y = 0; y < ch; ++y)
		for (int x = 0; x < cw; ++x)
		{
			int sum = 0;
			for (int k = x - bx; k <= x + bx; ++k)
				if (k >= 0 && k < cw)
					sum += a[y * w + k];
			b[y * w + x] = sum / (2 * bx + 1);
		}
	std::vector<uint8_t> out(a.size(), 0);
	for (int y = 0; y < ch; ++y)
		for (int x = 0; x < cw; ++x)
		{
			int sum = 0;
			for (int k = y - by; k <= y + by; ++k)
				if (k >= 0 && k < ch)
					sum += b[k * w + x];
			out[y * w + x] = static_cast<uint8_t>(sum / (2 * by + 1));
		}
	return out;
}
} // namespace

TEST_F(GlyphProviderTest, BlurAndGlowRegionsEqualTheirReference)
{
	glyph_provider provider(256, 256, false);
	glyph_texture_cache* cache = provider.get_texture_cache();
	face_entity* face = provider.get_face_entity("DejaVu", false, false);
	Reference ref;
	FT_GlyphSlot slot = ref.load('o', 14, FT_LOAD_RENDER);
	const FT_Bitmap& bm = slot->bitmap;
	const int width = cache->get_width();

	glyph_texture_cache::filter_info glow;
	glow.glow_radius = 2;
	rect region;
	ASSERT_TRUE(cache->get_glyph_region('o', face, 14, glow, &region));
	int w = bm.pitch + 1 + 4;
	int h = static_cast<int>(bm.rows) + 1 + 4;
	texture_cache::get_region_size_requirement(&w, &h);
	EXPECT_EQ(region.x_max - region.x_min, w);
	const std::vector<uint8_t> want_glow = referenceGlow(bm, 2, w, h);
	for (int y = 0; y < h - 1; ++y)
		for (int x = 0; x < w - 1; ++x)
			ASSERT_EQ(texels(cache)[(static_cast<int>(region.y_min) + y) * width + static_cast<int>(region.x_min) + x],
			          want_glow[y * w + x])
			    << x << "," << y;

	glyph_texture_cache::filter_info blur;
	blur.blur_x = 3;
	blur.blur_y = 1;
	ASSERT_TRUE(cache->get_glyph_region('o', face, 14, blur, &region));
	w = bm.pitch + 1 + 6;
	h = static_cast<int>(bm.rows) + 1 + 2;
	texture_cache::get_region_size_requirement(&w, &h);
	const std::vector<uint8_t> want_blur = referenceBlur(bm, 3, 1, w, h);
	for (int y = 0; y < h - 1; ++y)
		for (int x = 0; x < w - 1; ++x)
			ASSERT_EQ(texels(cache)[(static_cast<int>(region.y_min) + y) * width + static_cast<int>(region.x_min) + x],
			          want_blur[y * w + x])
			    << x << "," << y;
}

TEST_F(GlyphProviderTest, AFullTextureReusesTheOldestRegionThenResets)
{
	RecordingScope scope;
	glyph_provider provider(32, 32, false);
	glyph_texture_cache* cache = provider.get_texture_cache();
	face_entity* face = provider.get_face_entity("DejaVu", false, false);
	glyph_texture_cache::filter_info none;
	rect r;
	for (int code : {'a', 'b', 'c', 'd'})
		ASSERT_TRUE(cache->get_glyph_region(static_cast<uint16_t>(code), face, 8, none, &r));
	EXPECT_EQ(cache->get_key_count(), 4);
	// a fifth glyph takes back the oldest region, after a flush
	ASSERT_TRUE(cache->get_glyph_region('e', face, 8, none, &r));
	EXPECT_EQ(scope.Handler.Flushes, 1);
	EXPECT_EQ(cache->find_region(glyph_texture_cache::make_key(face, 'a', 8, none)), nullptr);
	EXPECT_NE(cache->find_region(glyph_texture_cache::make_key(face, 'b', 8, none)), nullptr);
	// one larger than any region in use: the whole texture is reset for it
	ASSERT_TRUE(cache->get_glyph_region('W', face, 20, none, &r));
	EXPECT_EQ(cache->get_key_count(), 1);
	EXPECT_EQ(r.x_max - r.x_min, 32);
	// one larger than the texture: no region, nothing written
	rect untouched;
	untouched.x_min = -5;
	EXPECT_FALSE(cache->get_glyph_region('W', face, 60, none, &untouched));
	EXPECT_EQ(untouched.x_min, -5.0f);
}

TEST(TextureCache, RegionsPackSplitAndComeBackOnReset)
{
	texture_cache cache(64, 64, 1, false);
	int w = 10, h = 17;
	texture_cache::get_region_size_requirement(&w, &h);
	EXPECT_EQ(w, 16);
	EXPECT_EQ(h, 32);
	w = 0;
	h = 16;
	texture_cache::get_region_size_requirement(&w, &h);
	EXPECT_EQ(w, 16);
	EXPECT_EQ(h, 16);

	texture_cache::region* a = cache.find_available_region(32, 32);
	ASSERT_NE(a, nullptr);
	int x = -1, y = -1;
	cache.get_region_position(a, &x, &y);
	EXPECT_EQ(x, 0);
	EXPECT_EQ(y, 0);
	texture_cache::key k;
	k.object = &cache;
	cache.set_region(k, a);
	texture_cache::region* b = cache.find_available_region(32, 32);
	ASSERT_NE(b, nullptr);
	cache.get_region_position(b, &x, &y);
	EXPECT_EQ(x, 32);
	EXPECT_EQ(y, 0);
	EXPECT_EQ(cache.find_available_region(64, 64), nullptr);
	EXPECT_NE(cache.find_available_region(64, 32), nullptr);
	EXPECT_EQ(cache.find_available_region(16, 16), nullptr);
	EXPECT_EQ(cache.find_used_region(32, 48), nullptr);
	texture_cache::region* again = cache.find_used_region(16, 16);
	EXPECT_EQ(again, a);
	EXPECT_EQ(a->width, 1);
	EXPECT_EQ(cache.get_key_count(), 0);
	cache.reset();
	EXPECT_NE(cache.find_available_region(64, 64), nullptr);
}

TEST(TextureCache, AnAlphaCacheTakesItsLargeTextureForLanguageFive)
{
	texture_cache cache(64, 32, 1, false);
	EXPECT_EQ(get_language_setting(), -1);
	EXPECT_EQ(cache.get_width(), 64);
	EXPECT_EQ(cache.get_height(), 32);
	bitmap_info* first = cache.get_bitmap_info();
	const uint32_t generation = cache.get_generation();
	const struct
	{
		int language;
		int side;
	} cases[] = {{5, 1024}, {6, 64}, {5, 1024}, {-1, 64}};
	for (const auto& c : cases)
	{
		static int s_language;
		s_language = c.language;
		register_language_callback([]() { return s_language; });
		// the texture changes only when the cache is emptied
		cache.reset();
		EXPECT_EQ(cache.get_width(), c.side) << c.language;
		EXPECT_EQ(cache.get_bitmap_info() == first, c.side == 64) << c.language;
		EXPECT_NE(cache.find_available_region(c.side, c.side == 64 ? 32 : 512), nullptr) << c.language;
		// the small texture (64 by 32) is full now, the large one half empty
		EXPECT_EQ(cache.find_available_region(16, 16) != nullptr, c.side == 1024) << c.language;
	}
	register_language_callback(nullptr);
	EXPECT_GT(cache.get_generation(), generation);
	// an image cache has one texture whatever the language
	register_language_callback([]() { return 5; });
	texture_cache rgba(32, 32, 4, false);
	EXPECT_EQ(rgba.get_width(), 32);
	register_language_callback(nullptr);
}

TEST(TextureCache, SqrtTableHoldsTheFlooredRoots)
{
	for (int i = 0; i < 256; ++i)
		ASSERT_EQ(sqrt_table[i], static_cast<int>(std::floor(std::sqrt(255.0 * i)))) << i;
}
