#include "engine/os/SEvent.h"
#include "game/input/TouchScreenRiruPre.h"

#include <gtest/gtest.h>

namespace
{

typedef TouchScreenBase::Point Point;

class TouchScreen : public ::testing::Test
{
protected:
	const TouchScreenBase::_TouchPointInfo* info(long id) const { return Screen.getTouchPointInfo(id); }

	static ruv::SEvent mouse(int kind, int finger, int x, int y)
	{
		ruv::SEvent e{};
		e.EventType = ruv::EET_MOUSE_INPUT_EVENT;
		e.Finger = finger;
		e.MouseInput.X = x;
		e.MouseInput.Y = y;
		e.MouseInput.Event = kind;
		return e;
	}

	TouchScreenRiruPre Screen{0, 0, 320, 480};
};

TEST_F(TouchScreen, TapInOneFrameShowsPressedThenReleasedThenDisappears)
{
	Screen.touchBegan(Point(10, 20), 0);
	Screen.touchEnded(Point(12, 22), 0);
	Screen.update(1000);
	ASSERT_NE(info(0), nullptr);
	EXPECT_TRUE(info(0)->pressed);
	EXPECT_TRUE(info(0)->first);
	EXPECT_EQ(info(0)->x, 10);
	Point p;
	EXPECT_TRUE(Screen.getTouchPoint(0, p));

	Screen.update(1030);
	ASSERT_NE(info(0), nullptr);
	EXPECT_FALSE(info(0)->pressed);
	EXPECT_EQ(info(0)->x, 12);
	EXPECT_EQ(info(0)->prevX, 10);
	EXPECT_FALSE(Screen.getTouchPoint(0, p));

	Screen.update(1330);
	EXPECT_NE(info(0), nullptr) << "300 ms exactly keeps the record";
	Screen.update(1331);
	EXPECT_EQ(info(0), nullptr);
}

TEST_F(TouchScreen, SecondTapWithinTheDelayCountsAgainAndIsNotFirst)
{
	Screen.touchBegan(Point(1, 1), 2);
	Screen.update(0);
	Screen.touchEnded(Point(1, 1), 2);
	Screen.update(30);
	Screen.touchBegan(Point(5, 5), 2);
	Screen.update(200);
	ASSERT_NE(info(2), nullptr);
	EXPECT_EQ(info(2)->beginCount, 2);
	EXPECT_FALSE(info(2)->first);
	EXPECT_TRUE(info(2)->pressed);

	// a second finger joining a table that has records is not first either
	Screen.touchBegan(Point(9, 9), 3);
	Screen.update(230);
	EXPECT_FALSE(info(3)->first);
}

TEST_F(TouchScreen, StillFingerBecomesHeldAndStaysHeldWhenMoved)
{
	Screen.touchBegan(Point(50, 60), 1);
	Screen.update(0);
	Screen.update(300);
	EXPECT_FALSE(info(1)->held);
	Screen.update(301);
	EXPECT_TRUE(info(1)->held);
	Screen.touchMoved(Point(55, 64), 1);
	Screen.update(320);
	EXPECT_TRUE(info(1)->held);
	EXPECT_EQ(Screen.getTouchDisplacement(1), Point(5, 4));
	Screen.touchMoved(Point(58, 70), 1);
	Screen.update(340);
	EXPECT_EQ(Screen.getTouchDisplacement(1), Point(3, 6));
	Screen.update(360);
	EXPECT_EQ(Screen.getTouchDisplacement(1), Point(0, 0)) << "no motion in this frame";
}

TEST_F(TouchScreen, CancelledTouchIsReleasedAtMinusHundred)
{
	Screen.touchBegan(Point(50, 60), 1);
	Screen.update(0);
	Screen.touchCancelled(Point(0, 0), 1);
	Screen.update(30);
	EXPECT_FALSE(info(1)->pressed);
	EXPECT_EQ(info(1)->x, -100);
	EXPECT_EQ(info(1)->y, -100);
}

TEST_F(TouchScreen, ReleaseAndPressNeverShareAFrameAcrossFingers)
{
	Screen.touchBegan(Point(1, 1), 0);
	Screen.update(0);
	Screen.touchEnded(Point(1, 1), 0);
	Screen.touchMoved(Point(2, 2), 1);
	Screen.touchBegan(Point(3, 3), 1);
	Screen.update(30);
	EXPECT_FALSE(info(0)->pressed);
	EXPECT_EQ(info(1), nullptr) << "the press of another finger waits for the next frame";
	EXPECT_EQ(Screen.TouchEventCount(), 1);
	Screen.update(60);
	EXPECT_TRUE(info(1)->pressed);
	// events of a finger without a record are dropped
	Screen.touchMoved(Point(9, 9), 7);
	Screen.touchEnded(Point(9, 9), 7);
	Screen.update(90);
	EXPECT_EQ(info(7), nullptr);
}

TEST_F(TouchScreen, QueueHoldsAtMost256Events)
{
	for (int i = 0; i < 257; ++i)
		Screen.touchMoved(Point(1, 1), 0);
	EXPECT_EQ(Screen.TouchEventCount(), 256);
	TouchScreenBase::_TouchEvent e{};
	EXPECT_FALSE(Screen.TouchEventListAddAtBack(e));
	Screen.Reset();
	EXPECT_EQ(Screen.TouchEventCount(), 0);
	EXPECT_TRUE(Screen.TouchEventListAddAtBack(e));
}

TEST_F(TouchScreen, RegionTestsUseThePhonesOffsetPoint)
{
	Screen.touchBegan(Point(0, 100), 4);
	Screen.update(0);
	EXPECT_TRUE(Screen.isRegionPressed(TouchScreenBase::Region(80, 20, 100, 40)));
	EXPECT_EQ(Screen.getTouchIDInRegion(TouchScreenBase::Region(80, 20, 100, 40)), 4);
	EXPECT_FALSE(Screen.isRegionPressed(TouchScreenBase::Region(0, 100, 10, 110)));
	EXPECT_EQ(Screen.getTouchIDInRegion(TouchScreenBase::Region(81, 20, 100, 40)), -1);
	EXPECT_EQ(Screen.getDimension(), TouchScreenBase::Region(0, 0, 320, 480));
}

TEST_F(TouchScreen, MouseEventsQueueTouchesAndMotionsWaitForAPress)
{
	EXPECT_TRUE(Screen.OnEvent(mouse(6, 0, 5, 5)));
	EXPECT_EQ(Screen.TouchEventCount(), 0) << "motion before any press";
	EXPECT_TRUE(Screen.OnEvent(mouse(0, 1, 10, 10)));
	EXPECT_TRUE(Screen.OnEvent(mouse(6, 1, 12, 10)));
	EXPECT_TRUE(Screen.OnEvent(mouse(3, 1, 12, 10)));
	EXPECT_TRUE(Screen.OnEvent(mouse(6, 1, 14, 10)));
	EXPECT_EQ(Screen.TouchEventCount(), 3);
	EXPECT_FALSE(Screen.OnEvent(mouse(1, 1, 0, 0)));
	ruv::SEvent key{};
	key.EventType = ruv::EET_KEY_INPUT_EVENT;
	EXPECT_FALSE(Screen.OnEvent(key));
}

} // namespace
