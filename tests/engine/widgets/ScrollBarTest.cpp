// The scroll bar: limits, keys, wheel, thumb, track stepping and its arithmetic at the extremes.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/widgets/CGUIScrollBar.h"

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class ScrollBarTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Parent = probe(R(0, 0, 400, 300));
		Bar = static_cast<CGUIScrollBar*>(Env->addScrollBar(true, R(0, 0, 100, 10), Parent));
	}
	int changes() const { return Parent->guiEvents(EGET_SCROLL_BAR_CHANGED); }
	SEvent wheel(f32 w)
	{
		SEvent e = mouseEvent(50, 5, 7);
		e.MouseInput.Wheel = w;
		return e;
	}

	ProbeElement* Parent = nullptr;
	CGUIScrollBar* Bar = nullptr;
};

TEST_F(ScrollBarTest, LimitsAndSteps)
{
	const struct
	{
		s32 set, want;
	} positions[] = {{-5, 0}, {40, 40}, {101, 100}};
	for (const auto& c : positions)
	{
		Bar->setPos(c.set);
		EXPECT_EQ(Bar->getPos(), c.want) << c.set;
	}
	Bar->setSmallStep(0);
	Bar->setLargeStep(-5);
	EXPECT_EQ(Bar->getSmallStep(), 10);
	EXPECT_EQ(Bar->getLargeStep(), 50);
	Bar->setMax(-3);
	EXPECT_EQ(Bar->getMax(), 0);
	EXPECT_EQ(Bar->getPos(), 0);
	int disabled = 0;
	for (IGUIElement* child : Bar->getChildren())
		disabled += !child->isEnabled();
	EXPECT_EQ(disabled, 2);
}

TEST_F(ScrollBarTest, KeysAndWheelReportChanges)
{
	Env->setFocus(Bar);
	const struct
	{
		s32 key, pos;
	} keys[] = {{34, 50}, {39, 60}, {40, 70}, {35, 100}, {34, 100}, {37, 90}, {33, 40}, {36, 0}, {38, 0}};
	for (const auto& k : keys)
	{
		Env->postEventFromUser(keyEvent(k.key));
		EXPECT_EQ(Bar->getPos(), k.pos) << k.key;
	}
	EXPECT_EQ(changes(), 7); // Page Down at the end and Up at 0 move nothing

	Env->postEventFromUser(wheel(-2.f));
	EXPECT_EQ(Bar->getPos(), 20);
	Env->postEventFromUser(wheel(0.5f)); // converted toward zero: no move, still reported
	EXPECT_EQ(Bar->getPos(), 20);
	EXPECT_EQ(changes(), 9);
	const f32 extremes[] = {std::numeric_limits<f32>::quiet_NaN(), 1e30f, std::numeric_limits<f32>::infinity(), -1e30f};
	for (f32 w : extremes)
		Env->postEventFromUser(wheel(w));
	EXPECT_EQ(Bar->getPos(), 100);

	Env->removeFocus(Bar);
	const int before = changes();
	Bar->OnEvent(wheel(1.f));
	EXPECT_EQ(changes(), before);
}

TEST_F(ScrollBarTest, ThumbSpansItsPixels)
{
	const struct
	{
		s32 pos, left, right;
	} cases[] = {{0, 10, 20}, {100, 80, 90}};
	for (const auto& c : cases)
	{
		Bar->setPos(c.pos);
		Env->drawAll();
		EXPECT_EQ(Bar->getThumbRect().topLeft.X, c.left);
		EXPECT_EQ(Bar->getThumbRect().bottomRight.X, c.right);
	}
}

TEST_F(ScrollBarTest, TrackPressStepsAtDrawsEvery200Milliseconds)
{
	Bar->setMax(1000);
	Bar->setLargeStep(30);
	Env->drawAll(); // places the thumb at the start
	Env->setFocus(Bar);
	Env->postEventFromUser(mouseEvent(85, 5, 0)); // on the track near the end
	EXPECT_EQ(Bar->getPos(), 0);
	Env->drawAll();
	EXPECT_LE(Bar->getPos(), 30);
	const s32 first = Bar->getPos();
	Env->drawAll(); // within 200 ms of wall time: no further step
	EXPECT_EQ(Bar->getPos(), first);
	Env->postEventFromUser(mouseEvent(85, 5, 3));
}

TEST_F(ScrollBarTest, ParentMayDropTheBarWhenItReportsFromInsideDraw)
{
	Bar->setMax(1000);
	Bar->setLargeStep(30);
	IGUIElement* sibling = Env->addScrollBar(true, R(0, 20, 100, 30), Parent);
	Env->drawAll();
	Env->setFocus(Bar);
	Env->postEventFromUser(mouseEvent(85, 5, 0));
	// the parent lets the bar go on its report
	Parent->Hook = [this](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_SCROLL_BAR_CHANGED)
			Parent->removeChild(Bar);
	};
	Driver->clearRecords();
	Env->drawAll();
	ASSERT_EQ(changes(), 1);
	ASSERT_EQ(Parent->getChildren().size(), 1u);
	// the walk goes on to the sibling after the dropped bar
	bool siblingDrawn = false;
	for (const RecordingDriver::Rect2D& r : Driver->Rects)
		siblingDrawn |= r.pos == sibling->getAbsolutePosition();
	EXPECT_TRUE(siblingDrawn);
}

TEST_F(ScrollBarTest, HostileRangesStayInside)
{
	Bar->setMax(0x7FFFFFFF);
	Bar->setSmallStep(0x7FFFFFFF);
	Bar->setLargeStep(0x7FFFFFFF);
	Bar->setPos(0x7FFFFFF0);
	Env->setFocus(Bar);
	Env->postEventFromUser(keyEvent(34));
	EXPECT_EQ(Bar->getPos(), 0x7FFFFFFF);
	Env->postEventFromUser(wheel(-3.f));
	EXPECT_EQ(Bar->getPos(), 0x7FFFFFFF);
	Env->postEventFromUser(keyEvent(33));
	Env->postEventFromUser(keyEvent(33));
	EXPECT_EQ(Bar->getPos(), 0);
	Env->drawAll();

	// a bar no longer than three times its thickness has no track to map the mouse on
	CGUIScrollBar* shortBar = static_cast<CGUIScrollBar*>(Env->addScrollBar(true, R(0, 50, 30, 60)));
	EXPECT_EQ(shortBar->getPosFromMousePos(15, 55), 0);
	Env->setFocus(shortBar);
	Env->postEventFromUser(mouseEvent(15, 55, 0));
	Env->postEventFromUser(mouseEvent(29, 55, 6));
	Env->drawAll();
	EXPECT_EQ(shortBar->getPos(), 0);
}

} // namespace
} // namespace kvtest
