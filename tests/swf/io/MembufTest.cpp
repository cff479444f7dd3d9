#include "swf/base/vq_string.h"
#include "swf/io/membuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vqswf;

namespace
{
std::string membufText(const membuf& m) { return std::string(static_cast<const char*>(m.data()), static_cast<size_t>(m.size())); }
} // namespace

TEST(SwfMembuf, CapacityMovesInSteps256BothWays)
{
	membuf m;
	EXPECT_EQ(m.capacity(), 0);
	const struct
	{
		int size;
		int capacity;
	} steps[] = {{1, 256}, {256, 256}, {257, 512}, {10, 256}, {0, 256}};
	for (const auto& s : steps)
	{
		EXPECT_TRUE(m.resize(s.size));
		EXPECT_EQ(m.capacity(), s.capacity) << s.size;
	}
	m.append("abc", 3);
	m.shrink();
	EXPECT_EQ(m.capacity(), 3);
	EXPECT_EQ(membufText(m), "abc");
	EXPECT_FALSE(m.resize(-1));
	EXPECT_EQ(m.size(), 3);
}

TEST(SwfMembuf, CopiesCompareByContent)
{
	membuf a("hello", 5);
	membuf b(vqswf::vq_string("hello"));
	EXPECT_TRUE(a == b);
	b.append(static_cast<unsigned char>('!'));
	EXPECT_TRUE(a != b);
	membuf c(b);
	EXPECT_EQ(membufText(c), "hello!");
	c = a;
	EXPECT_EQ(membufText(c), "hello");
	c.append(vqswf::vq_string(" world"));
	c.append(a);
	EXPECT_EQ(membufText(c), "hello worldhello");
	membuf empty("", 0);
	EXPECT_EQ(empty.capacity(), 0);
}

TEST(SwfMembuf, AppendingItsOwnBytesCopiesThemFirst)
{
	membuf m;
	m.resize(256);
	std::memset(m.data(), 'x', 256);
	m.append(m); // grows to 512: the source block moves
	EXPECT_EQ(m.size(), 512);
	EXPECT_EQ(membufText(m), std::string(512, 'x'));
	m.append(static_cast<const char*>(m.data()) + 500, 12);
	EXPECT_EQ(m.size(), 524);
	EXPECT_EQ(membufText(m), std::string(524, 'x'));
}

TEST(SwfMembuf, ViewsBecomeOwnedCopiesBeforeTheyChange)
{
	char bytes[] = "viewed";
	membuf view(membuf::READ_ONLY, bytes, 6);
	EXPECT_TRUE(view.is_read_only());
	EXPECT_EQ(view.data(), bytes);
	view.append("!", 1);
	EXPECT_FALSE(view.is_read_only());
	EXPECT_NE(view.data(), bytes);
	EXPECT_EQ(membufText(view), "viewed!");
	EXPECT_STREQ(bytes, "viewed");

	membuf other(membuf::READ_ONLY, bytes, 6);
	other.resize(2);
	EXPECT_EQ(membufText(other), "vi");
	EXPECT_STREQ(bytes, "viewed");
	membuf assigned(membuf::READ_ONLY, bytes, 6);
	assigned = membuf("new", 3);
	EXPECT_EQ(membufText(assigned), "new");
	EXPECT_STREQ(bytes, "viewed");
	membuf negative(membuf::READ_ONLY, bytes, -5);
	EXPECT_EQ(negative.size(), 0);
}
