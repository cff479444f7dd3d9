#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace ruv;
using namespace ruv::core;

TEST(ByteReader, ReadsBothByteOrdersAndFloats)
{
	const u8 data[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78,
		0x00, 0x00, 0x80, 0x3F, 0xAA, 0xBB};
	ByteReader r(data, sizeof(data));
	EXPECT_EQ(r.u8(), 0x01);
	EXPECT_EQ(r.le16(), 0x1234);
	EXPECT_EQ(r.le32(), 0x12345678u);
	EXPECT_EQ(r.be16(), 0x1234);
	EXPECT_EQ(r.be32(), 0x12345678u);
	EXPECT_EQ(r.f32(), 1.0f);
	EXPECT_EQ(r.pos(), 17u);
	EXPECT_EQ(r.left(), 2u);
	u8 tail[2];
	EXPECT_TRUE(r.bytes(tail, 2));
	EXPECT_EQ(tail[1], 0xBB);
	EXPECT_EQ(r.left(), 0u);
	EXPECT_TRUE(r.ok());
}

TEST(ByteReader, ReadPastTheEndGivesZeroAndStaysFailed)
{
	const u8 data[] = {0xFF, 0xFF, 0xFF};
	ByteReader r(data, sizeof(data));
	EXPECT_EQ(r.le32(), 0u); // three bytes left: nothing is taken from beyond
	EXPECT_FALSE(r.ok());
	EXPECT_EQ(r.left(), 0u);
	// once failed, later reads give 0 even where bytes would fit again
	EXPECT_FALSE(r.seek(0));
	EXPECT_EQ(r.u8(), 0u);
	EXPECT_FALSE(r.ok());

	ByteReader s(data, sizeof(data));
	u8 out[4] = {1, 2, 3, 4};
	EXPECT_FALSE(s.bytes(out, 4));
	EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0); // never half-filled with stale bytes
	EXPECT_EQ(ByteReader(data, 3).bytes(4), nullptr);
	ByteReader t(data, sizeof(data));
	EXPECT_FALSE(t.skip(SIZE_MAX)); // a hostile skip does not wrap the position
	EXPECT_FALSE(ByteReader(data, 3).seek(4));
	ByteReader empty(nullptr, 100); // no data means no bytes, whatever the size says
	EXPECT_EQ(empty.le16(), 0u);
	EXPECT_FALSE(empty.ok());
}

TEST(CheckedSize, MultipliesAndAddsAgainstTheCap)
{
	struct Case
	{
		s64 a, b, add;
		u64 cap;
		bool ok;
		u64 value;
	};
	const Case cases[] = {
		{4096, 4096, 0, 4096 * 4096, true, 4096 * 4096},
		{4096, 4097, 0, 4096 * 4096, false, 0},
		{10, 10, 5, 105, true, 105},
		{10, 10, 6, 105, false, 0},
		{-1, 0, 0, 100, false, 0},                      // a negative side, even times zero
		{0, -1, 0, 100, false, 0},
		{INT64_MAX, INT64_MAX, 0, UINT64_MAX, false, 0}, // overflow, not a wrapped small size
		{1, 1, INT64_MAX, UINT64_MAX, true, (u64)INT64_MAX + 1},
	};
	for (const Case& c : cases)
	{
		CheckedSize s(c.a, c.cap);
		s.mul(c.b).add(c.add);
		EXPECT_EQ(s.ok(), c.ok) << c.a << " * " << c.b << " + " << c.add;
		EXPECT_EQ(s.value(), c.value) << c.a << " * " << c.b << " + " << c.add;
	}
	EXPECT_EQ(CheckedSize::product(3, 5, 15), 15);
	EXPECT_EQ(CheckedSize::product(3, 6, 15), -1);
}
