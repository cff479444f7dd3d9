#include "swf/base/vq_string.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "tools/writers/SwfWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

using namespace vqswf;
using kvtest::SwfBits;

namespace
{
// A stream over a copy of the bytes, in a memory file.
struct Reader
{
	explicit Reader(const std::string& bytes, int data_end = INT_MAX)
	    : Bytes(bytes), File(vq_file::memory_buffer, static_cast<int>(Bytes.size()), &Bytes[0]), In(&File, data_end)
	{
	}
	std::string Bytes;
	vq_file File;
	stream In;
};

std::string vqText(const vq_string& s) { return std::string(s.c_str(), static_cast<size_t>(s.size())); }
} // namespace

TEST(SwfStream, BitFieldsReadMostSignificantFirst)
{
	Reader r("\xB5\x0F\xF0\x70");
	EXPECT_EQ(r.In.read_uint(3), 5u);
	EXPECT_EQ(r.In.read_uint(0), 0u); // consumes nothing
	EXPECT_EQ(r.In.read_uint(7), 84u);
	EXPECT_EQ(r.In.read_uint(6), 15u);
	EXPECT_EQ(r.In.read_sint(5), -2); // 11110
	EXPECT_EQ(r.In.read_sint(0), 0);
	r.In.align();
	EXPECT_EQ(r.In.read_sint(5), 14); // 01110
	EXPECT_FALSE(r.In.at_end());

	Reader wide("\x12\x34\x56\x78\x9A");
	EXPECT_EQ(wide.In.read_uint(40), 0x12345678u); // bit counts above 32 read 32
	EXPECT_EQ(wide.In.read_sint(32), static_cast<int32_t>(0x9A000000)); // short: the missing bits are 0
	EXPECT_TRUE(wide.In.at_end());
}

TEST(SwfStream, ByteReadsStartAtTheNextWholeByte)
{
	Reader r(SwfBits().ub(3, 5).u8(0xAB).u16(0xFFFE).u32(0x80000001u).bytes());
	EXPECT_EQ(r.In.read_uint(3), 5u);
	EXPECT_EQ(r.In.read_u8(), 0xAB);
	EXPECT_EQ(r.In.read_s16(), -2);
	EXPECT_EQ(r.In.read_s32(), INT_MIN + 1);
}

TEST(SwfStream, NumbersOfEveryForm)
{
	Reader r(SwfBits().u32(0x00018000u).f32(-2.5f).f64(1.0 / 3.0).u16(0x3C00).u16(0x4000).u16(0x8000).u16(0x7FFF).bytes());
	EXPECT_EQ(r.In.read_fixed(), 1.5f);
	EXPECT_EQ(r.In.read_float(), -2.5f);
	EXPECT_EQ(r.In.read_double(), 1.0 / 3.0);
	EXPECT_EQ(r.In.read_float16(), 0.5f);
	EXPECT_EQ(r.In.read_float16(), 1.0f);
	const float negative_zero = r.In.read_float16();
	EXPECT_EQ(negative_zero, 0.0f);
	EXPECT_TRUE(std::signbit(negative_zero));
	EXPECT_TRUE(std::isfinite(r.In.read_float16())); // exponent 31 is an ordinary value
}

TEST(SwfStream, VariableLengthIntegers)
{
	const struct
	{
		std::string bytes;
		uint32_t value;
		int length;
	} cases[] = {
	    {"\x05", 5, 1},
	    {std::string("\x80\x01", 2), 128, 2},
	    {"\xFF\x7F", 0x3FFF, 2},
	    {"\xFF\xFF\x01", 0x7FFF, 3},
	    {"\xFF\xFF\xFF\xFF\x0F", 0xFFFFFFFFu, 5},
	    {"\xFF\xFF\xFF\xFF\xFF\xFF", 0xFFFFFFFFu, 5}, // never more than 5 bytes
	};
	for (const auto& c : cases)
	{
		Reader r(c.bytes);
		EXPECT_EQ(r.In.read_vu32(), c.value);
		EXPECT_EQ(r.In.get_position(), c.length);
	}
}

TEST(SwfStream, StringsOfTheThreeForms)
{
	Reader r(std::string("hello\0\x03" "A\0B" "xy\0z", 14));
	vq_string s("previous");
	r.In.read_string(&s);
	EXPECT_EQ(vqText(s), "hello");
	r.In.read_string_with_length(&s);
	EXPECT_EQ(vqText(s), "AB"); // zero bytes inside are dropped
	r.In.read_string_with_length(4, &s);
	EXPECT_EQ(vqText(s), "xyz");
	r.In.read_string_with_length(0, &s);
	EXPECT_EQ(vqText(s), "");
	EXPECT_FALSE(r.In.at_end());
	r.In.read_string(&s); // the input ends: what came is kept
	EXPECT_EQ(vqText(s), "");
	EXPECT_TRUE(r.In.at_end());

	Reader cut("unterminated text running off the end");
	cut.In.read_string(&s);
	EXPECT_EQ(vqText(s), "unterminated text running off the end");
	Reader huge("ab");
	huge.In.read_string_with_length(INT_MAX, &s); // ends with the input, not after 2^31 reads
	EXPECT_EQ(vqText(s), "ab");
}

TEST(SwfStream, ReadsPastTheEndGiveZero)
{
	Reader r("\x01");
	EXPECT_EQ(r.In.read_u8(), 1);
	EXPECT_FALSE(r.In.at_end());
	EXPECT_EQ(r.In.read_u8(), 0);
	EXPECT_EQ(r.In.read_u32(), 0u);
	EXPECT_EQ(r.In.read_double(), 0.0);
	EXPECT_EQ(r.In.read_vu32(), 0u);
	EXPECT_EQ(r.In.read_uint(17), 0u);
	EXPECT_EQ(r.In.open_tag(), 0);
	EXPECT_TRUE(r.In.at_end());
	Reader partial("\x01\x02");
	EXPECT_EQ(partial.In.read_u32(), 0u);
}

TEST(SwfStream, TagHeadersShortAndLong)
{
	const std::string body(1000, 'x');
	Reader r(kvtest::swfTag(2, body, true) + kvtest::swfTag(1, "abc") + kvtest::swfTag(9, std::string(63, 'y')));
	EXPECT_EQ(r.Bytes.substr(0, 2), std::string("\xBF\x00", 2));
	EXPECT_EQ(r.In.open_tag(), 2);
	EXPECT_EQ(r.In.get_tag_end_position(), 6 + 1000);
	r.In.read_u8(); // a loader reading part of its tag
	r.In.close_tag();
	EXPECT_EQ(r.In.get_position(), 1006);
	EXPECT_EQ(r.In.open_tag(), 1);
	EXPECT_EQ(r.In.get_tag_end_position(), 1006 + 2 + 3);
	r.In.read_u32(); // and one reading past it
	r.In.read_u32();
	r.In.close_tag();
	EXPECT_EQ(r.In.get_position(), 1011);
	EXPECT_EQ(r.In.open_tag(), 9); // 63 bytes need the long form
	EXPECT_EQ(r.In.get_tag_end_position(), 1011 + 6 + 63);
	r.In.close_tag();
	EXPECT_EQ(r.In.get_position(), static_cast<int>(r.Bytes.size()));
}

TEST(SwfStream, TagEndsStayInsideTheirParentAndTheData)
{
	const struct
	{
		const char* name;
		std::string inner; // the inner tag's header
		int data_end;
		int expected_end;
	} cases[] = {
	    {"negative long length", SwfBits().u16(5 << 6 | 63).u32(0xFFFFFFF0u).bytes(), INT_MAX, 2 + 40},
	    {"past the parent", kvtest::swfTag(5, std::string(50, 'z')).substr(0, 2), INT_MAX, 2 + 40},
	    {"past int range", SwfBits().u16(5 << 6 | 63).u32(0x7FFFFFFFu).bytes(), INT_MAX, 2 + 40},
	};
	for (const auto& c : cases)
	{
		// a 40-byte parent holding the inner header
		const std::string parent = kvtest::swfTag(39, c.inner + std::string(40 - c.inner.size(), '\0'));
		Reader r(parent + std::string(200, '\0'), c.data_end);
		EXPECT_EQ(r.In.open_tag(), 39) << c.name;
		EXPECT_EQ(r.In.open_tag(), 5) << c.name;
		EXPECT_EQ(r.In.get_tag_end_position(), c.expected_end) << c.name;
		r.In.close_tag();
		EXPECT_EQ(r.In.get_position(), c.expected_end) << c.name;
		r.In.close_tag();
		EXPECT_EQ(r.In.get_position(), 42) << c.name;
	}

	// outermost tags stop at the data's end, negative lengths there too
	Reader top(SwfBits().u16(7 << 6 | 63).u32(0x80000000u).bytes() + std::string(20, '\0'), 16);
	EXPECT_EQ(top.In.open_tag(), 7);
	EXPECT_EQ(top.In.get_tag_end_position(), 16);
	Reader beyond(kvtest::swfTag(7, std::string(30, 'q')), 16);
	beyond.In.open_tag();
	EXPECT_EQ(beyond.In.get_tag_end_position(), 16);
}

TEST(SwfStream, WithoutAnOpenTagCloseDoesNothing)
{
	Reader r("abcdef");
	r.In.read_u16();
	r.In.close_tag();
	EXPECT_EQ(r.In.get_position(), 2);
	EXPECT_EQ(r.In.get_tag_end_position(), 2);
	EXPECT_EQ(r.In.set_position(5), 0);
	EXPECT_EQ(r.In.read_u8(), 'f');
}
