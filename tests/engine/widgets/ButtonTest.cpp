// Buttons and check boxes: their states and the events they report.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUICheckBox.h"

#include <climits>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class ButtonTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Parent = probe(R(0, 0, 400, 300));
		Button = Env->addButton(R(10, 10, 110, 40), Parent, 1, L"OK");
	}
	void mouse(s32 x, s32 y, s32 kind) { Env->postEventFromUser(mouseEvent(x, y, kind)); }
	int clicks() const { return Parent->guiEvents(EGET_BUTTON_CLICKED); }

	ProbeElement* Parent = nullptr;
	IGUIButton* Button = nullptr;
};

TEST_F(ButtonTest, MouseClicksAndTheirCancellation)
{
	mouse(20, 20, 0);
	EXPECT_TRUE(Button->isPressed());
	EXPECT_EQ(Env->getFocus(), Button);
	mouse(200, 200, 3); // released outside: no click
	EXPECT_FALSE(Button->isPressed());
	EXPECT_EQ(clicks(), 0);

	mouse(20, 20, 3); // released inside without a press
	EXPECT_EQ(clicks(), 0);
	mouse(20, 20, 0);
	mouse(20, 20, 3);
	EXPECT_EQ(clicks(), 1);

	// a focused button pressed outside gives up the focus and lets the event go on
	EXPECT_FALSE(Button->OnEvent(mouseEvent(300, 200, 0)));
	EXPECT_EQ(Env->getFocus(), nullptr);

	Button->setIsPushButton(true);
	mouse(20, 20, 0);
	EXPECT_FALSE(Button->isPressed());
	mouse(20, 20, 3);
	EXPECT_TRUE(Button->isPressed());
	mouse(20, 20, 0);
	mouse(20, 20, 3);
	EXPECT_FALSE(Button->isPressed());
	EXPECT_EQ(clicks(), 3);
	mouse(20, 20, 0);
	mouse(200, 200, 3); // outside in push mode: nothing changes
	EXPECT_FALSE(Button->isPressed());
	EXPECT_EQ(clicks(), 3);
}

TEST_F(ButtonTest, KeysClickAtTheReleaseAndEscapeCancels)
{
	Env->setFocus(Button);
	Env->postEventFromUser(keyEvent(13));
	EXPECT_TRUE(Button->isPressed());
	EXPECT_EQ(clicks(), 0);
	Env->postEventFromUser(keyEvent(13, 0, false, false, false));
	EXPECT_EQ(clicks(), 1);
	Env->postEventFromUser(keyEvent(32));
	Env->postEventFromUser(keyEvent(27));
	Env->postEventFromUser(keyEvent(32, 0, false, false, false));
	EXPECT_EQ(clicks(), 1);

	Button->setIsPushButton(true);
	Env->postEventFromUser(keyEvent(32)); // flips at the press
	EXPECT_TRUE(Button->isPressed());
	Env->postEventFromUser(keyEvent(32, 0, false, false, false));
	EXPECT_EQ(clicks(), 2);
	Env->postEventFromUser(keyEvent(32));
	Env->postEventFromUser(keyEvent(32, 0, false, false, false)); // released: no click
	EXPECT_EQ(clicks(), 2);

	Button->setEnabled(false);
	Parent->Events.clear();
	mouse(20, 20, 0);
	EXPECT_FALSE(Parent->Events.empty()); // passed to the parent
}

TEST_F(ButtonTest, PanesCaptionAndPressedImage)
{
	video::ITexture* tex = Driver->addTexture(core::dimension2d<s32>(8, 6), "pic");
	ASSERT_NE(tex, nullptr);
	Button->setImage(tex); // also the pressed image
	IGUISkin* skin = Env->getSkin();

	Driver->clearRecords();
	Env->drawAll();
	ASSERT_FALSE(Driver->Images.empty());
	EXPECT_EQ(Driver->Images[0].texture, tex);
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(60 - 4, 25 - 3));
	EXPECT_EQ(builtInFontText(Env, *Driver), L"OK");
	const s32 captionY = Driver->Images[1].pos.Y;

	Button->setPressed(true);
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(60 - 4 + 1, 25 - 3 + 1)); // one pixel down and right
	EXPECT_EQ(Driver->Images[1].pos.Y, captionY + 1); // the caption's rectangle moves 2 down, centred
	(void)skin;

	Button->setPressedImage(tex, R(0, 0, 4, 4)); // another rectangle: no shift
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(60 - 2, 25 - 2));

	Button->setEnabled(false);
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(Driver->Images.back().color, skin->getColor(EGDC_GRAY_TEXT));
}

TEST_F(ButtonTest, ImageRectangleSpanningTheIntegersIsPlacedWithoutWrapping)
{
	video::ITexture* tex = Driver->addTexture(core::dimension2d<s32>(8, 6), "pic");
	ASSERT_NE(tex, nullptr);
	// as a GUI file may give it: its width and height do not fit in 32 bits
	Button->setImage(tex, R(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
	Button->setPressedImage(tex, R(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
	const s32 half = INT_MAX; // (2^32 - 1) / 2
	for (const bool pressed : {false, true})
	{
		Button->setPressed(pressed);
		Driver->clearRecords();
		Env->drawAll();
		ASSERT_FALSE(Driver->Images.empty());
		EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(60 - half + pressed, 25 - half + pressed)) << pressed;
	}
}

TEST_F(ButtonTest, SpritesNeedABankAndAStateInRange)
{
	Button->setSprite(EGBS_BUTTON_UP, 0, video::SColor(0xFFFFFFFFu)); // no bank yet: no sprite
	Button->setSpriteBank(Env->getSkin()->getSpriteBank());
	Button->setSprite(static_cast<EGUI_BUTTON_STATE>(6), 0); // past the six records: ignored
	Button->setSprite(static_cast<EGUI_BUTTON_STATE>(-1), 0);
	Button->setText(L"");
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_TRUE(Driver->Images.empty());
}

TEST_F(ButtonTest, CheckBoxFlipsOnCompletedPresses)
{
	IGUICheckBox* box = Env->addCheckBox(false, R(10, 100, 200, 130), Parent, 2, L"Check");
	mouse(20, 110, 0);
	EXPECT_EQ(Env->getFocus(), box);
	mouse(300, 250, 3); // released outside: nothing, and the focus is given up
	EXPECT_FALSE(box->isChecked());
	EXPECT_EQ(Env->getFocus(), nullptr);
	mouse(20, 110, 3); // not pressed
	EXPECT_FALSE(box->isChecked());
	mouse(20, 110, 0);
	mouse(20, 110, 3);
	EXPECT_TRUE(box->isChecked());
	EXPECT_EQ(Parent->guiEvents(EGET_CHECKBOX_CHANGED), 1);

	Env->setFocus(box);
	Env->postEventFromUser(keyEvent(32));
	Env->postEventFromUser(keyEvent(27));
	Env->postEventFromUser(keyEvent(32, 0, false, false, false));
	EXPECT_TRUE(box->isChecked());
	Env->postEventFromUser(keyEvent(13));
	Env->postEventFromUser(keyEvent(13, 0, false, false, false));
	EXPECT_FALSE(box->isChecked());
	EXPECT_EQ(Parent->guiEvents(EGET_CHECKBOX_CHANGED), 2);

	// without a parent it never flips on input
	IGUICheckBox* orphan = Env->addCheckBox(true, R(0, 0, 50, 20));
	orphan->grab();
	orphan->remove();
	orphan->OnEvent(mouseEvent(5, 5, 0));
	orphan->OnEvent(mouseEvent(5, 5, 3));
	EXPECT_TRUE(orphan->isChecked());
	orphan->drop();

	// pressed or disabled: the box is filled with the face colour, the caption stays in button text
	const video::SColor face = Env->getSkin()->getColor(EGDC_3D_FACE);
	box->setEnabled(false);
	Driver->clearRecords();
	Env->drawAll();
	bool faceFill = false;
	for (const RecordingDriver::Rect2D& r : Driver->Rects)
		faceFill |= r.colors[0] == face;
	EXPECT_TRUE(faceFill);
	EXPECT_EQ(Driver->Images.back().color, Env->getSkin()->getColor(EGDC_BUTTON_TEXT));
}

} // namespace
} // namespace kvtest
