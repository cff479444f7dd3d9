// Images and the fader over the recording driver, the fader on the engine's virtual clock.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIInOutFader.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class ImageFaderTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		os::Timer::stopTimer();
		os::Timer::setTime(10000);
	}
	void drawAt(u32 t)
	{
		os::Timer::setTime(t);
		Driver->clearRecords();
		Env->drawAll();
	}
};

TEST_F(ImageFaderTest, ImageDrawsItsTextureOrTheDarkShadow)
{
	IGUIImage* img = Env->addImage(R(10, 10, 60, 40));
	Env->drawAll();
	ASSERT_EQ(Driver->Rects.size(), 1u);
	EXPECT_EQ(Driver->Rects[0].colors[0], Env->getSkin()->getColor(EGDC_3D_DARK_SHADOW));
	EXPECT_EQ(Driver->Rects[0].pos, R(10, 10, 60, 40));

	video::ITexture* tex = Driver->addTexture(core::dimension2d<s32>(8, 6), "pic");
	img->setImage(tex);
	img->setColor(video::SColor(0x80FF0000u));
	Driver->clearRecords();
	Env->drawAll();
	ASSERT_EQ(Driver->Images.size(), 1u);
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(10, 10));
	EXPECT_EQ(Driver->Images[0].source, R(0, 0, 8, 6));
	EXPECT_EQ(Driver->Images[0].color, video::SColor(0x80FF0000u));
	EXPECT_TRUE(Driver->Rects.empty());

	img->setImage(tex); // the same texture again keeps the one reference (ASan sees a wrong count)
	img->setImage(nullptr);
}

TEST_F(ImageFaderTest, FadeOutReachesHalfAlphaAtItsMiddle)
{
	IGUIInOutFader* fader = Env->addInOutFader();
	EXPECT_EQ(fader->getAbsolutePosition(), R(0, 0, 480, 320));
	drawAt(10000);
	EXPECT_TRUE(Driver->Rects.empty()); // idle

	fader->fadeOut(1000);
	const struct
	{
		u32 t;
		u32 alpha;
	} cases[] = {{10000, 0}, {10500, 127}, {11000, 255}, {20000, 255}};
	for (const auto& c : cases)
	{
		drawAt(c.t);
		ASSERT_EQ(Driver->Rects.size(), 1u) << c.t;
		EXPECT_EQ(Driver->Rects[0].colors[0].getAlpha(), c.alpha) << c.t;
	}
	os::Timer::setTime(11000);
	EXPECT_FALSE(fader->isReady());
	os::Timer::setTime(11001);
	EXPECT_TRUE(fader->isReady());

	fader->setColor(video::SColor(0xFF0000FFu)); // a new pair at once, from the same fraction
	drawAt(20000);
	EXPECT_EQ(Driver->Rects[0].colors[0], video::SColor(0xFF0000FFu));
}

TEST_F(ImageFaderTest, FadeInOfNoTimeStopsAfterItsMillisecond)
{
	IGUIInOutFader* fader = Env->addInOutFader();
	fader->fadeIn(0);
	drawAt(10000);
	ASSERT_EQ(Driver->Rects.size(), 1u);
	EXPECT_EQ(Driver->Rects[0].colors[0], video::SColor(0xFF000000u));
	drawAt(10001);
	EXPECT_TRUE(Driver->Rects.empty());
	drawAt(10000); // finished: stays idle
	EXPECT_TRUE(Driver->Rects.empty());
}

} // namespace
} // namespace kvtest
