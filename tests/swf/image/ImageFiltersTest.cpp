#include "swf/image/image.h"
#include "swf/image/image_filters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vqswf;

namespace
{
std::unique_ptr<image_rgba> pattern(int w, int h)
{
	std::unique_ptr<image_rgba> im(create_rgba(w, h));
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			im->set_pixel(x, y, static_cast<uint8_t>(x * 40 + y), static_cast<uint8_t>(y * 30), static_cast<uint8_t>((x * y) & 0xFF), 255);
	return im;
}

const uint8_t* px(image_base* im, int x, int y) { return scanline(im, y) + 4 * x; }
} // namespace

TEST(SwfImageFilters, KernelsAtTheirKeyPoints)
{
	EXPECT_EQ(box_filter(0.5f), 1.0f);
	EXPECT_EQ(box_filter(-0.5f), 0.0f);
	EXPECT_EQ(triangle_filter(0.25f), 0.75f);
	EXPECT_EQ(bell_filter(0.0f), 0.75f);
	EXPECT_EQ(bell_filter(1.0f), 0.125f);
	EXPECT_NEAR(B_spline_filter(0.0f), 2.0f / 3.0f, 1e-6);
	EXPECT_NEAR(B_spline_filter(1.0f), 1.0f / 6.0f, 1e-6);
	EXPECT_EQ(cubic_filter(0.0f), 1.0f);
	EXPECT_EQ(cubic_filter(1.0f), 0.0f);
	EXPECT_EQ(Lanczos3_filter(0.0f), 1.0f);
	EXPECT_NEAR(Lanczos3_filter(1.0f), 0.0f, 1e-6);
	EXPECT_EQ(Lanczos3_filter(3.0f), 0.0f);
	EXPECT_NEAR(Mitchell_filter(0.0f), 8.0f / 9.0f, 1e-6);
	EXPECT_NEAR(Mitchell_filter(1.0f), 1.0f / 18.0f, 1e-6);
	EXPECT_EQ(sinc(0.0f), 1.0f);
	for (const filter_table_entry& e : filter_table)
		EXPECT_EQ(e.function(e.support + 0.01f), 0.0f);
	EXPECT_EQ(default_type, 1);
}

TEST(SwfImageFilters, PutPixelRoundsClampsAndSkipsOutsiders)
{
	image_rgba im(2, 2);
	put_pixel(&im, 1, 1, 254.49f, 254.5f, -0.4f, 1000.0f);
	const uint8_t* p = px(&im, 1, 1);
	EXPECT_EQ(p[0], 254);
	EXPECT_EQ(p[1], 255);
	EXPECT_EQ(p[2], 0);
	EXPECT_EQ(p[3], 255);
	put_pixel(&im, 2, 0, 9, 9, 9, 9);
	put_pixel(&im, -1, 0, 9, 9, 9, 9);
	put_pixel(&im, 0, 2, 9, 9, 9, 9);
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(im.m_data[i], 0);
}

TEST(SwfImageFilters, RowsAndColumnsRepeatTheirEdges)
{
	std::unique_ptr<image_rgba> im = pattern(3, 2);
	unsigned char row[4 * 6];
	get_row(row, im.get(), -2, 6, 5); // row 5 is row 1; columns -2..3 clamp to 0..2
	const int cols[6] = {0, 0, 0, 1, 2, 2};
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(row[4 * i], px(im.get(), cols[i], 1)[0]) << i;
	unsigned char column[4 * 2];
	get_column(column, im.get(), 7);
	EXPECT_EQ(column[0], px(im.get(), 2, 0)[0]);
	EXPECT_EQ(column[4], px(im.get(), 2, 1)[0]);
	std::unique_ptr<image_rgb> rgb(create_rgb(2, 1));
	scanline(rgb.get(), 0)[3] = 77;
	unsigned char rgbrow[9];
	get_row(rgbrow, rgb.get(), 1, 3, 0);
	EXPECT_EQ(rgbrow[0], 77);
	EXPECT_EQ(rgbrow[6], 77);
}

TEST(SwfImageFilters, ResampleAtScaleOneCopiesTheSource)
{
	std::unique_ptr<image_rgba> src = pattern(5, 4);
	image_rgba out(5, 4);
	resample(&out, 0, 0, 4, 3, src.get(), 0.0f, 0.0f, 4.0f, 3.0f);
	for (int i = 0; i < 5 * 4 * 4; ++i)
		ASSERT_EQ(out.m_data[i], src->m_data[i]) << i;
	std::unique_ptr<image_rgb> rgb(create_rgb(4, 3));
	for (int i = 0; i < rgb->m_pitch * 3; ++i)
		rgb->m_data[i] = static_cast<uint8_t>(i * 7);
	image_rgb rgb_out(4, 3);
	resample(&rgb_out, 0, 0, 3, 2, rgb.get(), 0.0f, 0.0f, 3.0f, 2.0f);
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < 12; ++x)
			EXPECT_EQ(scanline(&rgb_out, y)[x], scanline(rgb.get(), y)[x]);
}

TEST(SwfImageFilters, ResampleShrinksAndSkipsTargetsOutsideTheImage)
{
	// a flat image stays flat away from its edges, where taps repeat the edge
	image_rgba flat(16, 16);
	for (int y = 0; y < 16; ++y)
		for (int x = 0; x < 16; ++x)
			flat.set_pixel(x, y, 100, 100, 100, 100);
	image_rgba small(4, 4);
	resample(&small, 0, 0, 3, 3, &flat, 0.0f, 0.0f, 15.0f, 15.0f);
	EXPECT_NEAR(px(&small, 1, 1)[0], 100, 1);
	EXPECT_NEAR(px(&small, 2, 2)[3], 100, 1);
	// a window partly outside the target writes only what lies inside
	image_rgba part(3, 3);
	resample(&part, 1, 1, 4, 4, &flat, 0.0f, 0.0f, 15.0f, 15.0f);
	EXPECT_EQ(px(&part, 0, 0)[0], 0);
	EXPECT_NEAR(px(&part, 2, 2)[0], 100, 1);
	// a target one pixel wide takes its taps around the first source column
	image_rgba narrow(1, 4);
	std::unique_ptr<image_rgba> src = pattern(5, 4);
	resample(&narrow, 0, 0, 0, 3, src.get(), 0.0f, 0.0f, 4.0f, 3.0f);
	EXPECT_EQ(px(&narrow, 0, 2)[1], px(src.get(), 0, 2)[1]);
}

TEST(SwfImageFilters, ZoomInterpolatesInFixedPoint)
{
	image_rgba src(2, 2);
	src.set_pixel(0, 0, 0, 0, 0, 0);
	src.set_pixel(1, 0, 200, 0, 0, 0);
	src.set_pixel(0, 1, 0, 100, 0, 0);
	src.set_pixel(1, 1, 200, 100, 0, 0);
	image_rgba dst(4, 4);
	zoom(&src, &dst);
	// columns at fractions 0, 0.25, 0.5, 0.75 of the way to source column 1
	const int reds[4] = {0, 50, 100, 150};
	for (int x = 0; x < 4; ++x)
		EXPECT_EQ(px(&dst, x, 0)[0], reds[x]) << x;
	EXPECT_EQ(px(&dst, 0, 2)[1], 50);
}

TEST(SwfImageFilters, ZoomOfASinglePixelRowOrColumnReplicatesItsEdge)
{
	image_rgba line(3, 1);
	line.set_pixel(0, 0, 10, 0, 0, 0);
	line.set_pixel(1, 0, 20, 0, 0, 0);
	line.set_pixel(2, 0, 30, 0, 0, 0);
	image_rgba dst(6, 3);
	zoom(&line, &dst);
	for (int y = 0; y < 3; ++y)
		EXPECT_EQ(px(&dst, 0, y)[0], 10);
	image_rgba dot(1, 1);
	dot.set_pixel(0, 0, 7, 8, 9, 10);
	image_rgba big(5, 5);
	zoom(&dot, &big);
	EXPECT_EQ(px(&big, 4, 4)[3], 10);
}
