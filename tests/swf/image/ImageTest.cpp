#include "swf/image/image.h"
#include "swf/image/jpeg.h"
#include "swf/io/vq_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vqswf;

TEST(SwfImage, LayoutsAndPitchesByKind)
{
	const struct
	{
		int width;
		int pitch;
	} rgb[] = {{5, 16}, {4, 12}, {1, 4}};
	for (const auto& c : rgb)
	{
		std::unique_ptr<image_rgb> im(create_rgb(c.width, 3));
		ASSERT_TRUE(im);
		EXPECT_EQ(im->m_pitch, c.pitch) << c.width;
		EXPECT_EQ(im->m_type, image_base::RGB);
	}
	std::unique_ptr<image_rgba> rgba(create_rgba(3, 2));
	EXPECT_EQ(rgba->m_pitch, 12);
	std::unique_ptr<image_alpha> alpha(create_alpha(7, 2));
	EXPECT_EQ(alpha->m_pitch, 7);
	for (int i = 0; i < 12 * 2; ++i)
		EXPECT_EQ(rgba->m_data[i], 0);
	rgba->set_pixel(2, 1, 1, 2, 3, 4);
	EXPECT_EQ(scanline(rgba.get(), 1)[8], 1);
	EXPECT_EQ(scanline(rgba.get(), 1)[11], 4);
}

TEST(SwfImage, SizesBeyondTheCapGetNoPixels)
{
	const struct
	{
		int width;
		int height;
	} refused[] = {{0, 10}, {10, 0}, {-1, 5}, {8193, 1}, {5000, 5000}, {0x7FFFFFFF, 0x7FFFFFFF}};
	for (const auto& c : refused)
	{
		EXPECT_EQ(create_rgb(c.width, c.height), nullptr) << c.width << "x" << c.height;
		EXPECT_EQ(create_rgba(c.width, c.height), nullptr);
		EXPECT_EQ(create_alpha(c.width, c.height), nullptr);
		image_rgba direct(c.width, c.height);
		EXPECT_EQ(direct.m_data, nullptr);
		EXPECT_EQ(direct.m_width, 0);
		EXPECT_EQ(direct.m_height, 0);
	}
	std::unique_ptr<image_rgba> biggest(create_rgba(4096, 4096));
	EXPECT_TRUE(biggest);
}

TEST(SwfImage, MipLevelsAverageEvenImagesAndKeepOddBytes)
{
	std::unique_ptr<image_rgba> im(create_rgba(4, 4));
	const uint8_t reds[4] = {0, 1, 2, 3};
	im->set_pixel(0, 0, reds[0], 0, 0, 255);
	im->set_pixel(1, 0, reds[1], 0, 0, 255);
	im->set_pixel(0, 1, reds[2], 0, 0, 255);
	im->set_pixel(1, 1, reds[3], 0, 0, 255);
	im->set_pixel(3, 3, 200, 100, 40, 8);
	make_next_miplevel(im.get());
	EXPECT_EQ(im->m_width, 2);
	EXPECT_EQ(im->m_pitch, 8);
	EXPECT_EQ(scanline(im.get(), 0)[0], 1);
	EXPECT_EQ(scanline(im.get(), 0)[3], 255);
	EXPECT_EQ(scanline(im.get(), 1)[4], 50);

	std::unique_ptr<image_rgba> odd(create_rgba(3, 4));
	odd->set_pixel(0, 0, 9, 8, 7, 6);
	make_next_miplevel(odd.get());
	EXPECT_EQ(odd->m_width, 1);
	EXPECT_EQ(odd->m_height, 2);
	EXPECT_EQ(odd->m_data[0], 9);
	std::unique_ptr<image_rgb> one(create_rgb(1, 1));
	make_next_miplevel(one.get());
	EXPECT_EQ(one->m_width, 1);
	EXPECT_EQ(one->m_pitch, 4);
	std::unique_ptr<image_rgb> rgb(create_rgb(6, 2));
	scanline(rgb.get(), 0)[3] = 40;
	scanline(rgb.get(), 1)[3] = 40;
	make_next_miplevel(rgb.get());
	EXPECT_EQ(rgb->m_pitch, 12);
	EXPECT_EQ(rgb->m_data[0], 20);
}

TEST(SwfImage, AlphaImagesHashAndCompareTheirVisibleBytes)
{
	// the same visible bytes under different pitches
	image_alpha a(3, 2);
	image_alpha b(8, 2);
	b.m_width = 3; // rows of 8 bytes, 3 of them visible
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 3; ++x)
		{
			a.set_pixel(x, y, static_cast<uint8_t>(x + 10 * y));
			b.set_pixel(x, y, static_cast<uint8_t>(x + 10 * y));
		}
	b.m_data[5] = 99; // padding
	EXPECT_TRUE(a == b);
	EXPECT_EQ(a.compute_hash(), b.compute_hash());
	image_alpha taller(3, 3);
	EXPECT_FALSE(a == taller);
	EXPECT_NE(a.compute_hash(), taller.compute_hash());

	// empty content: the width and height bytes alone, last byte first
	image_alpha one(1, 1);
	uint32_t h = 5381;
	for (uint8_t byte : {0, 0, 0, 1, 0, 0, 0, 1, 0})
		h = (h * 33) ^ byte;
	EXPECT_EQ(one.compute_hash(), h);
}

TEST(SwfImage, TgaShowsTheImageAsItIs)
{
	image_rgba im(2, 1);
	im.set_pixel(0, 0, 10, 20, 30, 40);
	im.set_pixel(1, 0, 50, 60, 70, 80);
	vq_file out(vq_file::memory_buffer);
	write_tga(&out, &im);
	EXPECT_EQ(out.get_position(), 26);
	std::string bytes(26, '\0');
	out.set_position(0);
	out.read_bytes(&bytes[0], 26);
	const std::string header("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x20\x28", 18);
	EXPECT_EQ(bytes.substr(0, 18), header);
	EXPECT_EQ(bytes.substr(18), std::string("\x1E\x14\x0A\x28\x46\x3C\x32\x50", 8)); // blue, green, red, alpha
}

TEST(SwfImage, JpegReadersHaveNoDecoder)
{
	std::string bytes = "\xFF\xD8\xFF\xE0 not decoded";
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	EXPECT_EQ(read_jpeg(&in), nullptr);
	EXPECT_EQ(read_jpeg("/nonexistent.jpg"), nullptr);
	EXPECT_EQ(read_swf_jpeg2(&in), nullptr);
	EXPECT_EQ(read_swf_jpeg3(&in), nullptr);
	EXPECT_EQ(jpeg::output::create(&in, 4, 4, 90), nullptr);
}
