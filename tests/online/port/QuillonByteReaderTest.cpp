#include "online/port/QuillonByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

TEST(QuillonByteReader, ReadsBothByteOrders)
{
	const uint8_t b[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0xFF};
	QuillonByteReader r(b, sizeof(b));
	EXPECT_EQ(0x0201u, r.u16le());
	EXPECT_EQ(0x0304u, r.u16be());
	EXPECT_EQ(0x08070605u, r.u32le());
	EXPECT_EQ(0x090A0B0Cu, r.u32be());
	EXPECT_EQ(0xFFu, r.u8());
	EXPECT_TRUE(r.ok());
	EXPECT_EQ(0u, r.left());
	EXPECT_EQ(sizeof(b), r.pos());
}

TEST(QuillonByteReader, PastTheEndGivesZeroAndStaysFailed)
{
	const uint8_t b[] = {0x11, 0x22, 0x33};
	QuillonByteReader r(b, sizeof(b));
	EXPECT_EQ(0x00332211u, r.u32le()); // the missing high byte reads as 0
	EXPECT_FALSE(r.ok());
	EXPECT_EQ(3u, r.pos());
	EXPECT_EQ(0u, r.u8());
	EXPECT_FALSE(r.ok());

	QuillonByteReader c(b, sizeof(b));
	uint8_t out[5] = {9, 9, 9, 9, 9};
	EXPECT_EQ(3u, c.bytes(out, 5));
	EXPECT_EQ(0x22, out[1]);
	EXPECT_EQ(0, out[3]);
	EXPECT_EQ(0, out[4]);
	EXPECT_FALSE(c.ok());

	QuillonByteReader s(b, sizeof(b));
	EXPECT_TRUE(s.skip(2));
	EXPECT_FALSE(s.skip(2));
	EXPECT_EQ(3u, s.pos());
	EXPECT_FALSE(s.ok());

	QuillonByteReader n(nullptr, 100); // no data has no size
	EXPECT_EQ(0u, n.left());
	EXPECT_EQ(0u, n.u16be());
	EXPECT_FALSE(n.ok());
}

TEST(QuillonByteReader, CheckedSizeRefusesNegativeAndOverflowingProducts)
{
	struct Case
	{
		int64_t a, b, cap;
		bool ok;
		int64_t product;
	} cases[] = {
		{0, 5, 10, true, 0},
		{3, 4, 12, true, 12},
		{3, 5, 12, false, 0},
		{-1, 8, 100, false, 0},
		{8, -1, 100, false, 0},
		{INT64_MAX, 2, INT64_MAX, false, 0},
		{0x100000000LL, 0x100000000LL, INT64_MAX, false, 0},
		{0x7FFFFFFF, 8, INT64_MAX, true, 0x7FFFFFFFLL * 8},
	};
	for (const Case& c : cases)
	{
		int64_t out = -7;
		EXPECT_EQ(c.ok, QuillonCheckedSize(c.a, c.b, c.cap, out)) << c.a << " x " << c.b;
		EXPECT_EQ(c.product, out);
	}
}

} // namespace
