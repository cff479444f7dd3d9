#include "engine/image/IImage.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"
#include "swf/image/image.h"
#include "swf/io/membuf.h"
#include "swf/io/vq_file.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/bitmap_loaders.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/generic_character.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
smart_ptr<movie_def_impl> loadBitmaps(MovieFiles& files, const std::string& tags)
{
	return files.load("bitmaps.swf", swfMovie(tags + showFrame() + endTag(), false));
}

const image_base* pixelsOf(movie_def_impl* m, int id)
{
	bitmap_character_def* ch = m->get_bitmap_character(id);
	return ch && ch->get_bitmap_info() ? ch->get_bitmap_info()->get_image() : nullptr;
}

std::vector<int> row(const image_base* image, int y)
{
	const uint8_t* p = scanline(image, y);
	const int bytes = image->m_width * (image->m_type == image_base::RGBA ? 4 : 3);
	return std::vector<int>(p, p + bytes);
}

// A texture that remembers the decoded image's size and first pixel.
class ImageTexture : public ruv::video::ITexture
{
public:
	ImageTexture(const char* name, ruv::video::IImage* image)
	    : ITexture(name), Size(image->getDimension()), First(image->getPixel(0, 0))
	{
	}
	void* lock(bool) override { return nullptr; }
	void unlock() override {}
	const ruv::core::dimension2d<ruv::s32>& getOriginalSize() const override { return Size; }
	const ruv::core::dimension2d<ruv::s32>& getSize() const override { return Size; }
	ruv::video::E_DRIVER_TYPE getDriverType() const override { return ruv::video::EDT_NULL; }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return ruv::video::ECF_A8R8G8B8; }
	ruv::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	ruv::core::dimension2d<ruv::s32> Size;
	ruv::video::SColor First;
};

// The null driver, with textures made from what the engine's loaders decode.
class TextureDriver : public ruv::video::CNullDriver
{
public:
	TextureDriver()
	    : CNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 480))
	{
	}
	ruv::video::ITexture* createDeviceDependentTexture(ruv::video::IImage* image, const char* name) override
	{
		return new ImageTexture(name, image);
	}
};

struct RecordingRenderHandler : render_handler
{
	void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv, const rgba& color) override
	{
		Mat = m;
		Bitmap = bi;
		Coords = coords;
		Uv = uv;
		Color = color;
		++Draws;
	}
	matrix Mat;
	bitmap_info* Bitmap = nullptr;
	rect Coords;
	rect Uv;
	rgba Color;
	int Draws = 0;
};
} // namespace

TEST(BitmapCharacter, BoundsAndHitTestsInTwipsWithTheEdges)
{
	image_rgb* image = create_rgb(10, 4);
	smart_ptr<bitmap_character> ch = new bitmap_character(nullptr, render::create_bitmap_info_rgb(image));
	delete image;
	EXPECT_TRUE(ch->is(31) && ch->is(9) && !ch->is(10));
	rect bound;
	ch->get_bound(&bound);
	EXPECT_FLOAT_EQ(bound.x_max, 200.0f);
	EXPECT_FLOAT_EQ(bound.y_max, 80.0f);
	EXPECT_TRUE(ch->point_test_local(200.0f, 80.0f));
	EXPECT_TRUE(ch->point_test_local(0.0f, 0.0f));
	EXPECT_FALSE(ch->point_test_local(200.5f, 0.0f));
	EXPECT_FALSE(ch->point_test_local(-0.1f, 0.0f));

	// a generic instance under a scaled matrix tests through the inverse
	smart_ptr<character> instance = ch->create_character_instance(nullptr, 4);
	matrix scaled;
	scaled.m_[0][0] = 2.0f;
	scaled.m_[0][2] = 100.0f;
	instance->set_matrix(scaled);
	EXPECT_TRUE(instance->hit_test(500.0f, 10.0f));
	EXPECT_EQ(instance->get_topmost_mouse_entity(500.0f, 10.0f), instance.get_ptr());
	EXPECT_FALSE(instance->hit_test(501.0f, 10.0f));
	EXPECT_FALSE(instance->hit_test(99.0f, 10.0f));
	EXPECT_EQ(instance->get_character_def(), ch.get_ptr());
}

TEST(BitmapCharacter, DrawsThroughTheRenderHandlerWhenThereIsOne)
{
	image_rgba* image = create_rgba(3, 2);
	smart_ptr<bitmap_character> ch = new bitmap_character(nullptr, render::create_bitmap_info_rgba(image));
	delete image;
	smart_ptr<character> instance = ch->create_character_instance(nullptr, 1);
	instance->display(); // no handler: nothing happens

	RecordingRenderHandler handler;
	set_render_handler(&handler);
	cxform half;
	half.m_[3][0] = 0.5f;
	instance->set_cxform_ptr(&half);
	matrix moved;
	moved.m_[1][2] = 60.0f;
	instance->set_matrix(moved);
	instance->display();
	set_render_handler(nullptr);
	ASSERT_EQ(handler.Draws, 1);
	EXPECT_EQ(handler.Bitmap, ch->get_bitmap_info());
	EXPECT_FLOAT_EQ(handler.Coords.x_max, 60.0f);
	EXPECT_FLOAT_EQ(handler.Coords.y_max, 40.0f);
	EXPECT_FLOAT_EQ(handler.Uv.x_max, 1.0f);
	EXPECT_FLOAT_EQ(handler.Uv.y_max, 1.0f);
	EXPECT_FLOAT_EQ(handler.Mat.m_[1][2], 60.0f);
	EXPECT_EQ(handler.Color.r, 255);
	EXPECT_EQ(handler.Color.a, 127);
}

TEST(BitmapLoaders, LosslessFormatsDecodeToStraightPixels)
{
	struct Case
	{
		const char* what;
		int tag;
		int format;
		int width;
		int height;
		std::string data;
		int table;
		std::vector<std::vector<int> > rows;
	};
	const std::string rgb_table("\x0A\x0B\x0C\x14\x15\x16", 6);
	const std::string rgba_table("\x0A\x0B\x0C\xFF\x14\x15\x16\x80", 8);
	const std::vector<Case> cases = {
	    {"mapped RGB, width 5 in rows of 8, an index beyond the table", 20, 3, 5, 2,
	     rgb_table + std::string("\x00\x01\x01\x00\x07\xEE\xEE\xEE" "\x01\x00\x00\x00\x00\xEE\xEE\xEE", 16), 2,
	     {{10, 11, 12, 20, 21, 22, 20, 21, 22, 10, 11, 12, 0, 0, 0}, {20, 21, 22, 10, 11, 12, 10, 11, 12, 10, 11, 12, 10, 11, 12}}},
	    {"mapped RGBA, width 8 in rows of 8", 36, 3, 8, 1, rgba_table + std::string("\x01\x00\x01\x00\x01\x00\x01\x05", 8), 2,
	     {{20, 21, 22, 128, 10, 11, 12, 255, 20, 21, 22, 128, 10, 11, 12, 255, 20, 21, 22, 128, 10, 11, 12, 255, 20, 21, 22, 128, 0, 0, 0, 255}}},
	    {"15-bit RGB rows of 4", 20, 4, 1, 2, std::string("\x7C\x00\xEE\xEE\x00\x1F\xEE\xEE", 8), 0, {{248, 0, 0}, {0, 0, 248}}},
	    {"15-bit RGBA", 36, 4, 2, 1, std::string("\x03\xE0\x7F\xFF", 4), 0, {{0, 248, 0, 255, 248, 248, 248, 255}}},
	    {"32-bit RGB drops the first byte", 20, 5, 2, 1, std::string("\x11\x01\x02\x03\x22\x04\x05\x06", 8), 0, {{1, 2, 3, 4, 5, 6}}},
	    {"32-bit premultiplied RGBA", 36, 5, 3, 1, std::string("\x80\x40\x00\x80" "\x00\x10\x20\x30" "\x10\xFF\x08\x10", 12), 0,
	     {{127, 0, 255, 128, 0, 0, 0, 0, 255, 127, 255, 16}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		MovieFiles files;
		smart_ptr<movie_def_impl> m = loadBitmaps(files, swfDefineBitsLossless(c.tag, 7, c.format, c.width, c.height, c.data, c.table));
		ASSERT_TRUE(m);
		const image_base* image = pixelsOf(m.get_ptr(), 7);
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(image->m_width, c.width);
		EXPECT_EQ(image->m_height, c.height);
		for (int y = 0; y < c.height; ++y)
			EXPECT_EQ(row(image, y), c.rows[y]) << "row " << y;
	}
}

TEST(BitmapLoaders, EveryPremultipliedColourAndAlphaUnpremultipliesExactly)
{
	// pixel (v, a): alpha a, red v, green 255 - v, blue v / 2; colours above their
	// alpha saturate
	std::string pixels;
	for (int a = 0; a < 256; ++a)
		for (int v = 0; v < 256; ++v)
			pixels += {static_cast<char>(a), static_cast<char>(v), static_cast<char>(255 - v), static_cast<char>(v / 2)};
	MovieFiles files;
	smart_ptr<movie_def_impl> m = loadBitmaps(files, swfDefineBitsLossless(36, 7, 5, 256, 256, pixels));
	ASSERT_TRUE(m);
	const image_base* image = pixelsOf(m.get_ptr(), 7);
	ASSERT_NE(image, nullptr);
	const auto straight = [](int c, int a) { return a == 0 ? 0 : std::min(255, c * 255 / a); };
	int wrong = 0;
	for (int a = 0; a < 256; ++a)
	{
		const std::vector<int> r = row(image, a);
		for (int v = 0; v < 256; ++v)
		{
			const std::vector<int> want = {straight(v, a), straight(255 - v, a), straight(v / 2, a), a};
			wrong += std::vector<int>(r.begin() + 4 * v, r.begin() + 4 * v + 4) != want;
		}
	}
	EXPECT_EQ(wrong, 0);
}

TEST(BitmapLoaders, RefusedOrEmptyLosslessTagsStillRegisterABitmap)
{
	struct Case
	{
		const char* what;
		std::string tag;
		const char* message;
	};
	const std::vector<Case> cases = {
	    {"beyond the image cap", swfDefineBitsLossless(36, 7, 5, 9000, 1, std::string(36000, '\0')), "of 9000 by 1 pixels refused"},
	    {"no pixels", swfDefineBitsLossless(20, 7, 5, 0, 4, ""), "of 0 by 4 pixels refused"},
	    {"more pixels than the tag can hold", swfDefineBitsLossless(36, 7, 5, 4096, 4096, "tiny"), "claims more pixels"},
	    // no pixels can be read for it, so a blank image would cost the claimed size for nothing
	    {"an unknown format", swfDefineBitsLossless(36, 7, 7, 4096, 4096, "tiny"), "unknown format 7"},
	    {"a tag that ends after its header", swfTag(36, SwfBits().u16(7).u8(5).u16(2).u16(2).bytes()), nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfLog log;
		MovieFiles files;
		smart_ptr<movie_def_impl> m = loadBitmaps(files, c.tag);
		ASSERT_TRUE(m);
		ASSERT_NE(m->get_bitmap_character(7), nullptr);
		EXPECT_EQ(m->get_bitmap_info_count(), 1);
		EXPECT_EQ(pixelsOf(m.get_ptr(), 7), nullptr); // the inert placeholder
		if (c.message)
		{
			EXPECT_EQ(log.countContaining(c.message), 1);
		}
	}
}

TEST(BitmapLoaders, JpegTagsGivePlaceholders)
{
	SwfLog log;
	MovieFiles files;
	const std::string tags = swfTag(6, SwfBits().u16(1).raw("jpeg").bytes()) + swfTag(21, SwfBits().u16(2).raw("jpeg").bytes()) +
	                         swfTag(35, SwfBits().u16(3).u32(4).raw("jpegalpha").bytes()) + swfTag(8, "tables");
	smart_ptr<movie_def_impl> m = loadBitmaps(files, tags);
	ASSERT_TRUE(m);
	EXPECT_EQ(log.count("vqswf is not linked to jpeglib -- can't load jpeg image data!\n"), 2);
	EXPECT_EQ(log.count("vqswf is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n"), 1);
	for (int id : {1, 2, 3})
		EXPECT_NE(m->get_bitmap_character(id), nullptr);

	// with a render handler the placeholder is a 2 by 2 alpha bitmap
	RecordingRenderHandler handler;
	set_render_handler(&handler);
	smart_ptr<bitmap_info> placeholder = render::create_bitmap_info_empty();
	set_render_handler(nullptr);
	ASSERT_NE(placeholder->get_image(), nullptr);
	EXPECT_EQ(placeholder->get_width(), 2);
	EXPECT_EQ(scanline(placeholder->get_image(), 0)[0], 255);
	EXPECT_EQ(scanline(placeholder->get_image(), 0)[1], 0);
	EXPECT_EQ(scanline(placeholder->get_image(), 1)[0], 0);
}

TEST(BitmapLoaders, MoviesThatDoNotWantBitmapsGetPlaceholders)
{
	SwfLog log;
	registerMovieOpener();
	TempDir dir;
	const std::string tags = swfDefineBitsLossless(20, 1, 5, 1, 1, std::string(4, '\x40')) + swfTag(21, SwfBits().u16(2).bytes());
	const std::string path = dir.write("nobitmaps.swf", swfMovie(tags + showFrame() + endTag(), false));
	ensure_loaders_registered();
	smart_ptr<movie_def_impl> m = new movie_def_impl(nullptr, DO_NOT_LOAD_BITMAPS, DO_LOAD_FONT_SHAPES);
	m->read(new vq_file(path.c_str(), "rb"));
	EXPECT_EQ(pixelsOf(m.get_ptr(), 1), nullptr);
	EXPECT_NE(m->get_bitmap_character(2), nullptr);
	EXPECT_EQ(log.countContaining("jpeglib"), 0);
}

TEST(BitmapLoaders, NativeImagesBecomeEngineTexturesOnLayout)
{
	const std::vector<uint8_t> pixels = {200, 100, 50, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
	const std::string png = writePng(3, 2, 6, pixels);
	for (const bool compressed : {false, true})
	{
		SCOPED_TRACE(compressed ? "zlib" : "raw");
		MovieFiles files;
		smart_ptr<movie_def_impl> m = loadBitmaps(files, swfNativeImage(5, 3, 2, compressed, png));
		ASSERT_TRUE(m);
		bitmap_info* bi = m->get_bitmap_character(5)->get_bitmap_info();
		ASSERT_NE(bi, nullptr);
		EXPECT_EQ(bi->get_width(), 3);
		ASSERT_NE(bi->get_native_data(), nullptr);
		EXPECT_EQ(std::string(static_cast<const char*>(bi->get_native_data()->data()), bi->get_native_data()->size()), png);

		TextureDriver* driver = new TextureDriver();
		bi->layout(driver);
		EXPECT_EQ(bi->get_native_data(), nullptr); // the bytes are freed once used
		ImageTexture* texture = static_cast<ImageTexture*>(bi->get_texture());
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->Size, ruv::core::dimension2d<ruv::s32>(3, 2));
		EXPECT_EQ(texture->First.getRed(), 200u);
		EXPECT_EQ(texture->First.getGreen(), 100u);
		m = nullptr;
		driver->drop();
	}
}

TEST(BitmapLoaders, NativeImageLengthsAreCheckedBeforeAnythingIsSized)
{
	struct Case
	{
		const char* what;
		std::string tag;
		bool placeholder;
		int bytes;
	};
	const std::string file = "not really an image file";
	// incompressible bytes, so that the tag is large enough to claim more than the cap
	std::string noise(200000, '\0');
	uint32_t x = 12345;
	for (char& ch : noise)
	{
		x = x * 1103515245u + 12345u;
		ch = static_cast<char>(x >> 24);
	}
	const std::vector<Case> cases = {
	    {"an empty raw image", swfNativeImage(5, 1, 1, false, ""), false, 0},
	    {"a raw length beyond the tag", swfNativeImage(5, 1, 1, false, file, 25), true, 0},
	    {"a zlib length beyond what the tag can inflate to", swfNativeImage(5, 1, 1, true, file, 1000000), true, 0},
	    {"a length beyond the cap", swfNativeImage(5, 1, 1, true, noise, 140000000), true, 0},
	    {"a zlib stream shorter than its length", swfNativeImage(5, 1, 1, true, file, 100), false, 100},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfLog log;
		MovieFiles files;
		smart_ptr<movie_def_impl> m = loadBitmaps(files, c.tag);
		ASSERT_TRUE(m);
		bitmap_character_def* ch = m->get_bitmap_character(5);
		ASSERT_NE(ch, nullptr);
		const membuf* data = ch->get_bitmap_info()->get_native_data();
		if (c.placeholder)
		{
			EXPECT_EQ(data, nullptr);
			EXPECT_EQ(log.countContaining("do not fit in its tag"), 1);
			continue;
		}
		ASSERT_NE(data, nullptr);
		EXPECT_EQ(data->size(), c.bytes);
	}
}

TEST(BitmapLoaders, InflateWrapperStopsJustAfterTheStreamOrAtItsLimits)
{
	const std::string payload = "0123456789abcdef";
	const std::string packed = zlibCompress(payload);
	struct Case
	{
		const char* what;
		std::string input;
		int size;
		int end;
		std::string expect;
		int position;
		int errors;
	};
	const std::vector<Case> cases = {
	    {"a whole stream", packed + "#tail", 16, 1000, payload, static_cast<int>(packed.size()), 0},
	    {"a stream cut by the tag end", packed + "#tail", 16, 6, "", 6, 1},
	    {"a stream cut by the file end", packed.substr(0, packed.size() - 3), 16, 1000, payload,
	     static_cast<int>(packed.size()) - 3, 1},
	    {"more output than the buffer", packed + "#tail", 10, 1000, payload.substr(0, 10), -1, 1},
	    {"damaged data", std::string("\x78\x9C\xFF\xFF\xFF\xFF", 6) + "#tail", 16, 1000, "", -1, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfLog log;
		std::string bytes = c.input;
		vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
		std::string out(static_cast<size_t>(c.size), '\0');
		inflate_wrapper(&in, &out[0], c.size, c.end);
		EXPECT_EQ(out.substr(0, c.expect.size()), c.expect);
		if (c.position >= 0)
		{
			EXPECT_EQ(in.get_position(), c.position);
		}
		EXPECT_EQ(log.countContaining("inflate_wrapper() inflate() returned"), c.errors);
	}
}

namespace
{
std::vector<std::string> s_offered;
ruv::video::ITexture* s_substitute = nullptr;
ruv::video::ITexture* offerTexture(const char* name, int width, int height)
{
	s_offered.push_back(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
	return s_substitute;
}
} // namespace

TEST(BitmapLoaders, ExportedBitmapsAreOfferedToTheTextureCallback)
{
	const std::string tags = swfDefineBitsLossless(20, 3, 5, 4, 2, std::string(32, '\x10')) + swfExportAssets({{3, "logo"}});
	{
		MovieFiles files;
		smart_ptr<movie_def_impl> m = loadBitmaps(files, tags);
		ASSERT_TRUE(m);
		EXPECT_EQ(m->get_exported_resource("logo"), m->get_bitmap_character(3));
		EXPECT_TRUE(s_offered.empty());
	}
	TextureDriver* driver = new TextureDriver();
	ruv::video::IImage* image = driver->createImage(ruv::video::ECF_A8R8G8B8, ruv::core::dimension2d<ruv::s32>(1, 1));
	s_substitute = new ImageTexture("substitute", image);
	image->drop();
	register_texture_loader_callback(offerTexture);
	MovieFiles files;
	smart_ptr<movie_def_impl> m = loadBitmaps(files, tags);
	ASSERT_TRUE(m);
	EXPECT_EQ(s_offered, std::vector<std::string>{"logo 4x2"});
	EXPECT_EQ(m->get_bitmap_character(3)->get_bitmap_info()->get_texture(), s_substitute);
	register_texture_loader_callback(nullptr);
	m = nullptr;
	s_substitute->drop();
	driver->drop();
}
