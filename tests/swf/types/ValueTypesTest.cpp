#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/types/vqswf_types.h"
#include "tools/writers/SwfWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using namespace vqswf;
using kvtest::SwfBits;

namespace
{
struct ValueReader
{
	explicit ValueReader(const std::string& bytes)
	    : Bytes(bytes), File(vq_file::memory_buffer, static_cast<int>(Bytes.size()), &Bytes[0]), In(&File)
	{
	}
	std::string Bytes;
	vq_file File;
	stream In;
};

std::vector<std::string> s_lines;
void capture(bool, const char* text) { s_lines.push_back(text); }
} // namespace

TEST(SwfValueTypes, RectAndMatrixRecords)
{
	ValueReader r(SwfBits()
	             .rect(-20, 6400, 0, 4800)
	             .matrix(false, 0, 0, false, 0, 0, 0, 0)
	             .matrix(true, 0x10000, 0x20000, true, 0x100, -0x200, 40, -20)
	             .ub(1, 1).ub(5, 17).ub(17, 0x10000).ub(17, 0x10000).ub(1, 0).ub(5, 0) // 17-bit fields: -1
	             .bytes());
	rect frame;
	frame.read(&r.In);
	EXPECT_EQ(frame.x_min, -20.0f);
	EXPECT_EQ(frame.x_max, 6400.0f);
	EXPECT_EQ(frame.y_max, 4800.0f);
	matrix m;
	m.read(&r.In);
	EXPECT_EQ(std::memcmp(&m, &matrix::identity, sizeof(matrix)), 0);
	m.read(&r.In);
	EXPECT_EQ(m.m_[0][0], 1.0f);
	EXPECT_EQ(m.m_[1][1], 2.0f);
	EXPECT_EQ(m.m_[1][0], 0x100 / 65536.0f); // skew 0 first
	EXPECT_EQ(m.m_[0][1], -0x200 / 65536.0f);
	EXPECT_EQ(m.m_[0][2], 40.0f);
	EXPECT_EQ(m.m_[1][2], -20.0f);
	m.read(&r.In);
	EXPECT_EQ(m.m_[0][0], -1.0f);
	EXPECT_EQ(m.m_[1][1], -1.0f);
}

TEST(SwfValueTypes, ColorRecords)
{
	const int32_t mult[4] = {512, 256, 128, 64};
	const int32_t add[4] = {-10, 20, 30, 40};
	ValueReader r(SwfBits()
	             .cxform(false, false, mult, true, add)
	             .cxform(true, true, mult, true, add)
	             .u8(1).u8(2).u8(3).u8(9)
	             .u8(4).u8(5).u8(6).u8(7)
	             .bytes());
	cxform rgb;
	rgb.read_rgb(&r.In);
	EXPECT_EQ(rgb.m_[0][0], 1.0f); // add terms only: multiplies stay 1
	EXPECT_EQ(rgb.m_[0][1], -10.0f);
	EXPECT_EQ(rgb.m_[2][1], 30.0f);
	EXPECT_EQ(rgb.m_[3][1], 0.0f);
	cxform full;
	full.read_rgba(&r.In);
	EXPECT_EQ(full.m_[0][0], 2.0f);
	EXPECT_EQ(full.m_[3][0], 0.25f);
	EXPECT_EQ(full.m_[3][1], 40.0f);
	rgba c;
	c.read(&r.In, 22);
	EXPECT_EQ(c.b, 3);
	EXPECT_EQ(c.a, 255);
	EXPECT_EQ(r.In.read_u8(), 9); // three bytes only
	c.read(&r.In, 32);
	EXPECT_EQ(c.a, 7);
}

TEST(SwfValueTypes, InversesUndoTheirMatrix)
{
	matrix m;
	m.m_[0][0] = 2.0f;
	m.m_[1][1] = 2.0f;
	m.m_[0][2] = 40.0f;
	m.m_[1][2] = 20.0f;
	matrix inv;
	inv.set_inverse(m);
	EXPECT_EQ(inv.m_[0][0], 0.5f);
	EXPECT_EQ(inv.m_[0][2], -20.0f);
	EXPECT_EQ(inv.m_[1][2], -10.0f);
	m.set_inverse(m); // onto itself
	EXPECT_EQ(std::memcmp(&m, &inv, sizeof(matrix)), 0);

	matrix singular;
	singular.m_[0][0] = 0.0f;
	singular.m_[0][2] = 40.0f;
	singular.m_[1][2] = 20.0f;
	inv.set_inverse(singular);
	EXPECT_EQ(inv.m_[0][0], 1.0f);
	EXPECT_EQ(inv.m_[1][1], 1.0f);
	EXPECT_EQ(inv.m_[0][2], -40.0f);
	EXPECT_EQ(inv.m_[1][2], -20.0f);

	matrix rot;
	rot.set_scale_rotation(2.0f, 3.0f, 0.5f);
	rot.concatenate_translation(10.0f, -4.0f);
	point p(7.0f, 9.0f);
	point q;
	rot.transform(&q, p);
	point back;
	rot.transform_by_inverse(&back, q);
	EXPECT_NEAR(back.x, 7.0f, 1e-4);
	EXPECT_NEAR(back.y, 9.0f, 1e-4);
	EXPECT_NEAR(rot.get_rotation(), 0.5f, 1e-6);
	EXPECT_NEAR(rot.get_x_scale(), std::sqrt(4 * std::cos(0.5f) * std::cos(0.5f) + 9 * std::sin(0.5f) * std::sin(0.5f)), 1e-5);
	matrix flip;
	flip.m_[0][0] = -1.0f;
	EXPECT_TRUE(flip.does_flip());
	EXPECT_EQ(flip.get_x_scale(), -1.0f);
}

TEST(SwfValueTypes, BoundsOfTransformedRects)
{
	matrix m;
	m.set_scale_rotation(1.0f, 1.0f, static_cast<float>(M_PI / 2));
	m.m_[0][2] = 100.0f;
	rect r;
	r.x_min = 0;
	r.x_max = 10;
	r.y_min = 0;
	r.y_max = 20;
	rect out;
	out.enclose_transformed_rect(m, r);
	EXPECT_NEAR(out.x_min, 80.0f, 1e-4);
	EXPECT_NEAR(out.x_max, 100.0f, 1e-4);
	EXPECT_NEAR(out.y_min, 0.0f, 1e-4);
	EXPECT_NEAR(out.y_max, 10.0f, 1e-4);
	m.transform(&r);
	EXPECT_EQ(std::memcmp(&r, &out, sizeof(rect)), 0);
}

TEST(SwfValueTypes, ColorTransformsClampAndConcatenate)
{
	cxform c;
	c.m_[0][0] = 2.0f;
	c.m_[0][1] = 10.0f;
	c.m_[1][0] = 2.0f;
	c.m_[1][1] = 10.0f;
	c.m_[2][1] = -300.0f;
	const rgba out = c.transform(rgba(200, 50, 7, 128));
	EXPECT_EQ(out.r, 255);
	EXPECT_EQ(out.g, 110);
	EXPECT_EQ(out.b, 0);
	EXPECT_EQ(out.a, 128);
	cxform first;
	first.m_[0][0] = 0.5f;
	first.m_[0][1] = 4.0f;
	cxform both = c;
	both.concatenate(first);
	// first, then c: (v * 0.5 + 4) * 2 + 10
	EXPECT_EQ(both.m_[0][0], 1.0f);
	EXPECT_EQ(both.m_[0][1], 18.0f);
	both.clamp();
	EXPECT_EQ(both.m_[2][1], -255.0f);
	EXPECT_EQ(both.m_[1][0], 1.0f);
}

TEST(SwfValueTypes, LerpsRoundColorsAndGuardMatrices)
{
	rgba a(0, 0, 0, 0);
	rgba b(255, 255, 255, 255);
	rgba mid;
	mid.set_lerp(a, b, 0.5f);
	EXPECT_EQ(mid.r, 128);
	matrix big;
	big.m_[0][2] = FLT_MAX;
	matrix neg;
	neg.m_[0][2] = -FLT_MAX;
	matrix m;
	m.set_lerp(neg, big, 2.0f);
	EXPECT_EQ(m.m_[0][2], 0.0f);
	rect rb;
	rb.x_max = FLT_MAX;
	rect rn;
	rn.x_max = -FLT_MAX;
	rect r;
	r.set_lerp(rn, rb, 2.0f);
	EXPECT_TRUE(std::isinf(r.x_max));
}

TEST(SwfValueTypes, PrintsThroughTheLog)
{
	register_log_callback(capture);
	rect r;
	r.x_max = 200;
	r.y_max = 100;
	r.print();
	matrix::identity.print();
	rgba(1, 2, 3, 4).print();
	cxform::identity.print();
	ASSERT_EQ(s_lines.size(), 1u + 2u + 1u + 5u);
	EXPECT_EQ(s_lines[0], "xmin = 0, ymin = 0, xmax = 10, ymax = 5\n");
	EXPECT_EQ(s_lines[1], "| 1.0000 0.0000 0.0000 |\n");
	EXPECT_EQ(s_lines[3], "rgba: 1 2 3 4\n");
	EXPECT_EQ(s_lines[4], "    *         +\n");
	EXPECT_EQ(s_lines[5], "| 1.0000 0.0000|\n");
}
