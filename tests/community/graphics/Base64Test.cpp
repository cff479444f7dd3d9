#include "community/graphics/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vido;

namespace
{

std::string encode(const std::string& in, int* n = nullptr)
{
	char* out = nullptr;
	int len = -2;
	base64_encode(in.data(), static_cast<int>(in.size()), out, len);
	if (n)
		*n = len;
	std::string s = out ? std::string(out) : std::string("<null>");
	delete[] out;
	return s;
}

std::string decode(const std::string& in, int* n = nullptr)
{
	char* out = nullptr;
	int len = -2;
	base64_decode(in.data(), static_cast<int>(in.size()), out, len);
	if (n)
		*n = len;
	std::string s = out && len >= 0 ? std::string(out, static_cast<size_t>(len)) : std::string("<null>");
	delete[] out;
	return s;
}

TEST(Base64, EncodesTheStandardVectors)
{
	const struct
	{
		std::string in;
		const char* out;
	} cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
		{"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
	for (const auto& c : cases)
	{
		const std::string& in = c.in;
		int n = 0;
		EXPECT_EQ(c.out, encode(in, &n)) << c.out;
		EXPECT_EQ(static_cast<int>(std::strlen(c.out)), n);
		int m = 0;
		EXPECT_EQ(in, decode(c.out, &m)) << c.out;
		EXPECT_EQ(static_cast<int>(in.size()), m);
	}
}

TEST(Base64, NullAndNegativeLengthsGiveNoText)
{
	for (auto fn : {base64_encode, base64_decode})
	{
		char* out = nullptr;
		int n = 7;
		fn(nullptr, 4, out, n);
		EXPECT_EQ(nullptr, out);
		EXPECT_EQ(-1, n);
		fn("Zm9v", -1, out, n);
		EXPECT_EQ(nullptr, out);
		EXPECT_EQ(-1, n);
	}
}

TEST(Base64, PaddingIsCountedOnlyInsideTheInput)
{
	// one or two characters, padding or not: never a negative length, nothing read outside
	const struct
	{
		const char* in;
		int n;
	} cases[] = {{"=", 0}, {"==", 0}, {"A", 0}, {"AB", 1}, {"A=", 0}, {"QQ==", 1}, {"QUI=", 2}, {"Q", 0},
		{"QUJD", 3}, {"QUJDRA", 4}, {"QUJDR", 3}};
	for (const auto& c : cases)
	{
		int n = -2;
		const std::string out = decode(c.in, &n);
		EXPECT_EQ(c.n, n) << c.in;
		EXPECT_EQ(static_cast<size_t>(c.n), out.size()) << c.in;
	}
	EXPECT_EQ("ABC", decode("QUJD"));
	EXPECT_EQ(std::string("ABC\xFF", 4), decode(std::string("QUJD\0\0", 6))); // a zero byte decodes as 63
}

TEST(Base64, ReleasesTheBlockItIsGiven)
{
	char* out = new char[16];
	int n = 0;
	base64_decode("Zm9v", 4, out, n); // the old block is freed (the leak checker would see it)
	ASSERT_EQ(3, n);
	EXPECT_EQ(0, std::memcmp("foo", out, 3));
	base64_encode("foo", 3, out, n);
	EXPECT_STREQ("Zm9v", out);
	delete[] out;
}

} // namespace
