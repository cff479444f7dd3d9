// The spin box: its buttons, its format and its range, over the recording driver.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUISpinBox.h"

#include <cstring>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class SpinBoxTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Parent = probe(R(0, 0, 400, 300));
		Spin = Env->addSpinBox(L"3", R(10, 10, 110, 40), Parent);
		for (IGUIElement* child : Spin->getChildren())
			if (child->getType() == EGUIET_BUTTON)
				(child->getRelativePosition().topLeft.Y == 0 ? Up : Down) = static_cast<IGUIButton*>(child);
		ASSERT_NE(Up, nullptr);
		ASSERT_NE(Down, nullptr);
	}
	//! A click of the button as the button reports it.
	void click(IGUIButton* b)
	{
		const core::rect<s32>& r = b->getAbsolutePosition();
		Env->postEventFromUser(mouseEvent(r.topLeft.X + 2, r.topLeft.Y + 2, 0));
		Env->postEventFromUser(mouseEvent(r.topLeft.X + 2, r.topLeft.Y + 2, 3));
	}

	ProbeElement* Parent = nullptr;
	IGUISpinBox* Spin = nullptr;
	IGUIButton* Up = nullptr;
	IGUIButton* Down = nullptr;
};

TEST_F(SpinBoxTest, ButtonsStepAndReformat)
{
	EXPECT_STREQ(Spin->getText(), L"3"); // the range is not applied at construction
	click(Up);
	EXPECT_STREQ(Spin->getText(), L"4.000000");
	EXPECT_EQ(Parent->guiEvents(EGET_SPINBOX_CHANGED), 1);
	Spin->setDecimalPlaces(2);
	EXPECT_STREQ(Spin->getText(), L"4.00");
	Spin->setStepSize(0.5f);
	click(Down);
	EXPECT_STREQ(Spin->getText(), L"3.50");

	Spin->setRange(0.f, 10.f);
	Spin->setValue(10.f);
	click(Up); // 11, then back into the range, still reported
	EXPECT_STREQ(Spin->getText(), L"10.00");
	EXPECT_EQ(Parent->guiEvents(EGET_SPINBOX_CHANGED), 3);

	Spin->getEditBox()->setText(L"-4");
	Env->setFocus(Spin->getEditBox());
	Env->postEventFromUser(keyEvent(13));
	EXPECT_STREQ(Spin->getText(), L"0.00");
	EXPECT_EQ(Parent->guiEvents(EGET_SPINBOX_CHANGED), 4);

	Spin->setEnabled(false);
	click(Up);
	EXPECT_STREQ(Spin->getText(), L"0.00");
	EXPECT_EQ(Parent->guiEvents(EGET_SPINBOX_CHANGED), 4);
	EXPECT_GE(Parent->guiEvents(EGET_BUTTON_CLICKED), 1); // passed on unhandled
}

TEST_F(SpinBoxTest, NumbersAreReadLikeTheEngine)
{
	const struct
	{
		const wchar_t* text;
		f32 value;
	} cases[] = {{L"1e3", 1.f}, {L"1.5e2", 150.f}, {L"-2.25", -2.25f}, {L"abc", 0.f}, {L"", 0.f}};
	for (const auto& c : cases)
	{
		Spin->getEditBox()->setText(c.text);
		EXPECT_EQ(Spin->getValue(), c.value) << c.text;
	}
}

TEST_F(SpinBoxTest, ReversedRangesAndExtremePrecisionsSettle)
{
	Spin->setRange(5.f, 1.f); // used to bounce between the ends without end
	EXPECT_EQ(Spin->getValue(), 5.f);
	Spin->setValue(3.f);
	EXPECT_EQ(Spin->getValue(), 5.f);

	Spin->setRange(0.5f, 10.f);
	Spin->setDecimalPlaces(0); // 0.5 written without decimals reads below the minimum: checked once
	Spin->setValue(0.f);
	EXPECT_STREQ(Spin->getText(), L"0");

	Spin->setDecimalPlaces(-7); // a negative precision is the plain format
	Spin->setValue(2.f);
	EXPECT_STREQ(Spin->getText(), L"2.000000");

	Spin->setDecimalPlaces(1000); // cut at 99 characters
	EXPECT_EQ(std::wcslen(Spin->getText()), 99u);
	EXPECT_EQ(std::wcsncmp(Spin->getText(), L"2.000", 5), 0);
	Spin->setDecimalPlaces(0x7FFFFFFF);
	EXPECT_EQ(std::wcslen(Spin->getText()), 99u);
}

TEST_F(SpinBoxTest, WithoutSkinTheButtonsShowSigns)
{
	Env->setSkin(nullptr);
	IGUISpinBox* s = Env->addSpinBox(L"1", R(0, 0, 100, 20));
	IGUIEditBox* edit = s->getEditBox();
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->getRelativePosition(), R(0, 0, 100 - 16 - 1, 20));
	int signs = 0;
	for (IGUIElement* child : s->getChildren())
		if (child->getType() == EGUIET_BUTTON)
		{
			EXPECT_EQ(child->getRelativePosition().getWidth(), 16);
			signs += std::wcscmp(child->getText(), L"+") == 0 || std::wcscmp(child->getText(), L"-") == 0;
		}
	EXPECT_EQ(signs, 2);
}

} // namespace
} // namespace kvtest
