#include "tests/engine/video/gl/GLDriverFixture.h"

#include "engine/video/ruvTextureUtilities.h"

using namespace ruv;
using namespace ruv::video;

namespace kvtest
{
namespace
{

class TextureUtilitiesTest : public GLDriverTest
{
};

TEST_F(TextureUtilitiesTest, ColourKeysClearTheKeyColourAndMakeTheRestOpaque)
{
	// rows padded beyond the width: texels are found by the pitch
	CTestTexture* t = new CTestTexture(Driver, 3, 2, ECF_A8R8G8B8, 20);
	t->setTexel(0, 0, 0x00FF0000);
	t->setTexel(1, 0, 0xFFFF0000);
	t->setTexel(2, 0, 0x1200FF00);
	t->setTexel(0, 1, 0x00000000);
	t->setTexel(1, 1, 0xFFFF0000);
	t->setTexel(4, 1, 0x00FF0000); // in the padding, still a texel of the row
	Driver->makeColorKeyTexture(t, SColor(255, 255, 0, 0));
	EXPECT_EQ(0u, t->texel(0, 0));
	EXPECT_EQ(0u, t->texel(1, 0));
	EXPECT_EQ(0xFF00FF00u, t->texel(2, 0));
	EXPECT_EQ(0xFF000000u, t->texel(0, 1));
	EXPECT_EQ(0u, t->texel(1, 1));
	EXPECT_EQ(0u, t->texel(4, 1));

	// keyed by the texel at (1, 1): the second row's own texel, found through the pitch
	t->setTexel(0, 0, 0xFF123456);
	t->setTexel(1, 1, 0x80123456);
	t->setTexel(2, 1, 0xFF654321);
	Driver->makeColorKeyTexture(t, core::position2d<s32>(1, 1));
	EXPECT_EQ(0u, t->texel(0, 0));
	EXPECT_EQ(0u, t->texel(1, 1));
	EXPECT_EQ(0xFF654321u, t->texel(2, 1));

	// a position outside the texture changes nothing
	t->setTexel(2, 1, 0x00654321);
	Driver->makeColorKeyTexture(t, core::position2d<s32>(3, 0));
	Driver->makeColorKeyTexture(t, core::position2d<s32>(0, -1));
	EXPECT_EQ(0x00654321u, t->texel(2, 1));
	Driver->makeColorKeyTexture(nullptr, SColor(0));
	t->drop();
}

TEST_F(TextureUtilitiesTest, SixteenBitColourKeysCompareFiveBitChannels)
{
	CTestTexture* t = new CTestTexture(Driver, 2, 1, ECF_A1R5G5B5);
	t->setTexel(0, 0, 0x7C00); // red without alpha
	t->setTexel(1, 0, 0x03E0); // green
	Driver->makeColorKeyTexture(t, SColor(255, 255, 0, 0));
	EXPECT_EQ(0u, t->texel(0, 0));
	EXPECT_EQ(0x83E0u, t->texel(1, 0));
	t->drop();
}

TEST_F(TextureUtilitiesTest, UnsupportedFormatsAndEmptyTexturesStayUnchanged)
{
	struct CR5G6B5 : CTestTexture
	{
		using CTestTexture::CTestTexture;
		ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
	};
	CR5G6B5* t = new CR5G6B5(Driver, 2, 2);
	t->fill(0x00FF0000);
	Driver->makeColorKeyTexture(t, SColor(255, 255, 0, 0));
	Driver->makeNormalMapTexture(t, 1.f);
	EXPECT_EQ(0x00FF0000u, t->texel(0, 0));
	t->drop();

	CTestTexture* empty = new CTestTexture(Driver, 0, 0);
	Driver->makeNormalMapTexture(empty, 1.f);
	Driver->makeColorKeyTexture(empty, core::position2d<s32>(0, 0));
	EXPECT_EQ(0, empty->MipMapRebuilds);
	empty->drop();
}

TEST_F(TextureUtilitiesTest, AFlatHeightMapGivesNormalsAlongTheSecondAxis)
{
	CTestTexture* t = new CTestTexture(Driver, 4, 2);
	t->fill(0xFF404040);
	Driver->makeNormalMapTexture(t, 2.f);
	for (u32 y = 0; y < 2; ++y)
		for (u32 x = 0; x < 4; ++x)
			EXPECT_EQ(0x407F7F00u, t->texel(x, y)) << x << ", " << y;
	EXPECT_EQ(1, t->MipMapRebuilds);

	// a ridge: the red of the middle column leans the neighbours' normals apart
	CTestTexture* r = new CTestTexture(Driver, 3, 3);
	r->fill(0xFF000000);
	for (u32 y = 0; y < 3; ++y)
		r->setTexel(1, y, 0xFFFF0000);
	Driver->makeNormalMapTexture(r, 255.f);
	const u32 left = r->texel(0, 1), right = r->texel(2, 1);
	EXPECT_GT((left >> 16) & 0xFF, 0x7Fu);
	EXPECT_LT((right >> 16) & 0xFF, 0x7Fu);
	EXPECT_EQ(0xFFu, r->texel(1, 1) >> 24);
	t->drop();
	r->drop();
}

} // namespace
} // namespace kvtest
