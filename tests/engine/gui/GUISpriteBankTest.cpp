#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUISpriteBank.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class GUISpriteBankTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Bank = new (EMH_DEFAULT) CGUISpriteBank(Env);
		video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(64, 16));
		Texture = new (EMH_DEFAULT) ImageTexture("strip", image);
		image->drop();
	}
	void TearDown() override
	{
		Bank->drop();
		Texture->drop();
		GUITest::TearDown();
	}

	//! A sprite of count frames, frame i showing rectangle i (16 by 16 at 16 * i).
	void addStrip(u32 count, u32 frameTime)
	{
		SGUISprite sprite;
		sprite.frameTime = frameTime;
		for (u32 i = 0; i < count; ++i)
		{
			Bank->getPositions().push_back(R(16 * i, 0, 16 * i + 16, 16));
			sprite.Frames.push_back(SGUISpriteFrame{0, i});
		}
		Bank->getSprites().push_back(sprite);
	}

	//! The rectangle number drawn by one call, or -1 when nothing was drawn.
	int frameAt(u32 start, u32 now, bool loop)
	{
		Driver->clearRecords();
		Bank->draw2DSprite(0, core::position2d<s32>(0, 0), nullptr, video::SColor(0xFFFFFFFFu), start, now, loop);
		return Driver->Images.empty() ? -1 : Driver->Images[0].source.topLeft.X / 16;
	}

	CGUISpriteBank* Bank = nullptr;
	ImageTexture* Texture = nullptr;
};

TEST_F(GUISpriteBankTest, FrameIsChosenByTime)
{
	Bank->addTexture(Texture);
	addStrip(4, 100);
	struct Case
	{
		u32 start, now;
		bool loop;
		int frame;
	};
	const Case cases[] = {
		{1000, 1250, true, 2},
		{1000, 1450, true, 0},
		{1000, 1450, false, 3},
		{1000, 11000, false, 3},
		{1000, 1000, false, 0},
		// a current time before the start wraps around in unsigned arithmetic
		{1000, 900, true, ((0xFFFFFFFFu - 99u) / 100u) % 4},
		{1000, 900, false, 3},
	};
	for (const Case& c : cases)
		EXPECT_EQ(frameAt(c.start, c.now, c.loop), c.frame) << c.start << " " << c.now << " " << c.loop;

	Bank->getSprites()[0].frameTime = 0; // not animated: always the first frame
	EXPECT_EQ(frameAt(0, 12345, true), 0);
}

TEST_F(GUISpriteBankTest, DrawsThroughTheDriverCentredAndClipped)
{
	Bank->addTexture(Texture);
	Bank->getPositions().push_back(R(0, 0, 16, 16));
	Bank->getPositions().push_back(R(0, 0, 15, 15));
	for (u32 i = 0; i < 2; ++i)
	{
		SGUISprite s;
		s.Frames.push_back(SGUISpriteFrame{0, i});
		Bank->getSprites().push_back(s);
	}
	const R clip(0, 0, 50, 50);
	Bank->draw2DSprite(0, core::position2d<s32>(100, 100), &clip, video::SColor(0xFF102030u), 0, 0, true, true);
	Bank->draw2DSprite(1, core::position2d<s32>(100, 100), nullptr, video::SColor(0xFF102030u), 0, 0, true, true);
	ASSERT_EQ(Driver->Images.size(), 2u);
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(92, 92));
	EXPECT_EQ(Driver->Images[1].pos, core::position2d<s32>(93, 93));
	EXPECT_EQ(Driver->Images[0].texture, Texture);
	EXPECT_EQ(Driver->Images[0].color, video::SColor(0xFF102030u));
	EXPECT_TRUE(Driver->Images[0].alpha);
}

TEST_F(GUISpriteBankTest, OutOfRangeIndicesDrawNothing)
{
	addStrip(1, 0);
	Bank->getSprites().push_back(SGUISprite()); // no frames
	SGUISprite badRect;
	badRect.Frames.push_back(SGUISpriteFrame{0, 9});
	Bank->getSprites().push_back(badRect);
	for (u32 sprite : {0u, 1u, 2u, 3u}) // no texture yet, no frames, no rectangle 9, no sprite 3
		Bank->draw2DSprite(sprite, core::position2d<s32>(0, 0), nullptr, video::SColor(0u));
	Bank->addTexture(nullptr); // an empty entry draws nothing either
	Bank->draw2DSprite(0, core::position2d<s32>(0, 0), nullptr, video::SColor(0u));
	EXPECT_TRUE(Driver->Images.empty());
	EXPECT_EQ(Bank->getTexture(5), nullptr);
}

TEST_F(GUISpriteBankTest, SetTexturePadsAndKeepsReferences)
{
	Bank->addTexture(Texture);
	Bank->setTexture(3, Texture);
	EXPECT_EQ(Bank->getTextureCount(), 4u);
	EXPECT_EQ(Bank->getTexture(1), nullptr);
	EXPECT_EQ(Bank->getTexture(2), nullptr);
	EXPECT_EQ(Bank->getTexture(3), Texture);
	EXPECT_EQ(Texture->getReferenceCount(), 3);

	CGUISpriteBank* empty = new (EMH_DEFAULT) CGUISpriteBank(Env);
	empty->setTexture(0, Texture);
	EXPECT_EQ(empty->getTextureCount(), 1u);
	empty->drop();
	EXPECT_EQ(Texture->getReferenceCount(), 3);

	// the bank holding the only reference stores the same texture again
	Bank->setTexture(3, nullptr);
	Texture->drop();
	ASSERT_EQ(Texture->getReferenceCount(), 1);
	Bank->setTexture(0, Texture);
	ASSERT_EQ(Texture->getReferenceCount(), 1);
	EXPECT_EQ(Bank->getTexture(0)->getOriginalSize(), core::dimension2d<s32>(64, 16));
	Texture->grab(); // for the fixture's drop
}

} // namespace
} // namespace kvtest
