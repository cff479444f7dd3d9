// The byte form the fuzz target decodes meshes from: it must refuse cut and oversized input.
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

using kvtest::SkinnedMeshDesc;

namespace
{
bool decode(const std::string& bytes, SkinnedMeshDesc& d)
{
	return kvtest::decodeSkinnedMesh(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d);
}
} // namespace

TEST(SkinnedMeshBytes, DescriptionsSurviveTheRoundTripAndCutInputIsRefused)
{
	SkinnedMeshDesc strip = kvtest::skinnedStrip();
	strip.joints[1].links = {0, 7};
	strip.joints[1].attached = {3};
	strip.joints[0].repeat = 3;
	const std::string bytes = kvtest::encodeSkinnedMesh(strip);
	SkinnedMeshDesc d;
	ASSERT_TRUE(decode(bytes, d));
	EXPECT_EQ(bytes, kvtest::encodeSkinnedMesh(d));
	EXPECT_EQ("bend", d.joints[1].name);
	EXPECT_EQ(0, d.joints[1].parent);

	for (size_t n = 0; n < bytes.size(); ++n)
		EXPECT_FALSE(decode(bytes.substr(0, n), d)) << n;
}

TEST(SkinnedMeshBytes, CountsBeyondTheLimitsOrTheInputAreRefused)
{
	const struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
		{"more buffers than allowed", std::string("\0\x41", 2)},
		{"a varint of six bytes", std::string("\0\xFF\xFF\xFF\xFF\xFF\x01", 7)},
		{"vertices beyond the input", std::string("\0\x01\0\x7F", 4)},
		{"a joint repeated past the limit", std::string("\0\0\x01\x81\x80\x04\0\0\0", 9)},
	};
	for (const auto& c : cases)
	{
		SkinnedMeshDesc d;
		EXPECT_FALSE(decode(c.bytes, d)) << c.what;
	}

	// the whole allowance of joints in one record is fine
	SkinnedMeshDesc chain;
	chain.joint("j").repeat = kvtest::SkinLimits::Joints;
	SkinnedMeshDesc d;
	EXPECT_TRUE(decode(kvtest::encodeSkinnedMesh(chain), d));
}
