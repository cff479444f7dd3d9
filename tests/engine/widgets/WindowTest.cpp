// Windows, modal screens and message boxes with real focus routing.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/core/EngineLimits.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIColorSelectDialog.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITab.h"
#include "engine/gui/IGUIWindow.h"
#include "engine/widgets/CGUIMessageBox.h"
#include "engine/xml/IAttributes.h"

#include <climits>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class WindowTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		os::Timer::stopTimer();
		os::Timer::setTime(7000);
		Parent = probe(R(0, 0, 400, 300));
	}
	void click(IGUIElement* e)
	{
		const core::rect<s32>& r = e->getAbsolutePosition();
		Env->postEventFromUser(mouseEvent(r.topLeft.X + 2, r.topLeft.Y + 2, 0));
		Env->postEventFromUser(mouseEvent(r.topLeft.X + 2, r.topLeft.Y + 2, 3));
	}
	void key(s32 code, bool down = true) { Env->postEventFromUser(keyEvent(code, 0, false, false, down)); }

	ProbeElement* Parent = nullptr;
};

TEST_F(WindowTest, CloseButtonAsksTheParent)
{
	IGUIWindow* w = Env->addWindow(R(10, 10, 200, 150), false, L"Title", Parent);
	ASSERT_NE(w->getCloseButton(), nullptr);
	EXPECT_FALSE(w->getMaximizeButton()->isVisible());
	EXPECT_FALSE(w->getMinimizeButton()->isVisible());

	Parent->Absorb = [](const SEvent& e) { return e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_ELEMENT_CLOSED; };
	click(w->getCloseButton());
	EXPECT_EQ(Parent->guiEvents(EGET_ELEMENT_CLOSED), 1);
	EXPECT_EQ(w->getParent(), Parent); // absorbed: the window stays

	Parent->Absorb = nullptr;
	w->grab();
	click(w->getCloseButton()); // the window and its button go while the button still handles the click
	EXPECT_EQ(w->getParent(), nullptr);
	EXPECT_EQ(Parent->guiEvents(EGET_ELEMENT_CLOSED), 2);
	w->drop();

	// closing inside the handler with no other reference left: nothing is touched after
	IGUIWindow* w2 = Env->addWindow(R(10, 10, 200, 150), false, nullptr, Parent);
	click(w2->getCloseButton());
	EXPECT_EQ(Parent->getChildren().size(), 0u);
}

TEST_F(WindowTest, DraggingStaysInsideTheParent)
{
	IGUIWindow* w = Env->addWindow(R(10, 10, 200, 150), false, L"Title", Parent);
	Env->postEventFromUser(mouseEvent(50, 15, 0));
	Env->postEventFromUser(mouseEvent(60, 25, 6));
	EXPECT_EQ(w->getAbsolutePosition().topLeft, core::position2d<s32>(20, 20));
	Env->postEventFromUser(mouseEvent(500, 25, 6)); // outside the parent: absorbed, no move
	EXPECT_EQ(w->getAbsolutePosition().topLeft, core::position2d<s32>(20, 20));
	Env->postEventFromUser(mouseEvent(70, 25, 6)); // jumps from the old start
	EXPECT_EQ(w->getAbsolutePosition().topLeft, core::position2d<s32>(30, 20));
	Env->postEventFromUser(mouseEvent(70, 25, 3));
	Env->postEventFromUser(mouseEvent(90, 45, 6));
	EXPECT_EQ(w->getAbsolutePosition().topLeft, core::position2d<s32>(30, 20));

	// the caption is drawn in the title bar
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(builtInFontText(Env, *Driver).substr(0, 5), L"Title"); // then the close button's icon
	Env->setSkin(nullptr);
	Env->drawAll(); // only the children then
}

TEST_F(WindowTest, DragFromAFarPressMovesByAClampedOffset)
{
	IGUIElement* window = Env->addWindow(R(10, 10, 200, 150), false, L"Title", Parent);
	IGUIElement* dialog = Env->addColorSelectDialog(L"Pick", false, Parent);
	for (IGUIElement* e : {window, dialog})
	{
		// the press as far as an event can put it, the move inside the parent
		e->OnEvent(mouseEvent(INT_MIN, INT_MIN, 0));
		e->OnEvent(mouseEvent(60, 25, 6));
		EXPECT_EQ(limits::MaxGUICoordinate, e->getRelativePosition().topLeft.X) << e->getTypeName();
		EXPECT_EQ(limits::MaxGUICoordinate, e->getRelativePosition().topLeft.Y) << e->getTypeName();
	}
}

TEST_F(WindowTest, FocusInsideBringsTheWindowToTheFront)
{
	IGUIElement* outside = probe(R(0, 0, 5, 5), Parent);
	IGUIWindow* a = Env->addWindow(R(10, 10, 200, 150), false, nullptr, Parent);
	IGUIWindow* b = Env->addWindow(R(20, 20, 210, 160), false, nullptr, Parent);
	IGUIElement* inner = Env->addButton(R(30, 30, 60, 50), Env->addTab(R(0, 0, 150, 100), a));
	EXPECT_EQ(*Parent->getChildren().getLast(), static_cast<IGUIElement*>(b));
	Env->setFocus(inner);
	EXPECT_EQ(*Parent->getChildren().getLast(), static_cast<IGUIElement*>(a));
	Env->setFocus(outside);
	EXPECT_EQ(*Parent->getChildren().getLast(), static_cast<IGUIElement*>(a)); // one from outside does not
}

TEST_F(WindowTest, ModalScreenKeepsTheFocusAndFlashes)
{
	IGUIWindow* w = Env->addWindow(R(100, 100, 300, 200), true, L"Modal", Parent);
	IGUIElement* modal = w->getParent();
	ASSERT_EQ(modal->getType(), EGUIET_MODAL_SCREEN);
	EXPECT_EQ(Env->getFocus(), w);
	IGUIElement* inside = Env->addButton(R(10, 40, 60, 60), w);
	Env->setFocus(inside);
	EXPECT_EQ(Env->getFocus(), inside);

	EXPECT_FALSE(Env->removeFocus(inside)); // refused: the focus stays and the outlines flash
	EXPECT_EQ(Env->getFocus(), inside);
	const video::SColor flash = Env->getSkin()->getColor(EGDC_3D_HIGH_LIGHT);
	auto outlined = [&](u32 t) {
		os::Timer::setTime(t);
		Driver->clearRecords();
		Env->drawAll();
		for (const RecordingDriver::Rect2D& r : Driver->Rects)
			if (r.pos == R(99, 99, 301, 201) && r.colors[0] == flash)
				return true;
		return false;
	};
	EXPECT_FALSE(outlined(7000)); // 7000 / 70 = 100, even
	EXPECT_TRUE(outlined(7070));
	EXPECT_FALSE(outlined(7140));
	EXPECT_TRUE(outlined(7210));
	EXPECT_FALSE(outlined(7350)); // 300 ms over

	Parent->Events.clear();
	EXPECT_TRUE(Env->postEventFromUser(mouseEvent(5, 5, 0))); // outside the window: swallowed
	EXPECT_TRUE(Env->getFocus() == inside || Env->getFocus() == modal);
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(65, L'a')));

	w->remove(); // the last child: the modal screen goes too
	EXPECT_EQ(Parent->getChildren().size(), 0u);
}

TEST_F(WindowTest, MessageBoxLayoutAndAnswers)
{
	IGUISkin* skin = Env->getSkin();
	const s32 bh = skin->getSize(EGDS_BUTTON_HEIGHT), bw = skin->getSize(EGDS_BUTTON_WIDTH);
	const s32 th = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2, bd = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
	CGUIMessageBox* box =
		static_cast<CGUIMessageBox*>(Env->addMessageBox(L"Caption", L"Text", false, 1 | 2 | 4 | 8, Parent));
	ASSERT_NE(box, nullptr);
	const s32 textHeight = box->getMessageTextElement()->getTextHeight();
	EXPECT_EQ(box->getRelativePosition().getHeight(), textHeight + (5 * bh) / 2 + th);
	EXPECT_EQ(box->getRelativePosition().topLeft.Y, (300 - box->getRelativePosition().getHeight()) / 2);
	const s32 w = box->getAbsoluteClippingRect().getWidth();
	const s32 flags[] = {1, 2, 4, 8};
	for (int i = 0; i < 4; ++i)
	{
		IGUIButton* b = box->getButton(flags[i]);
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(b->getRelativePosition().topLeft.X, (w - (bw + bd) * 4) / 2 + i * (bw + bd));
	}
	EXPECT_EQ(Env->getFocus(), box->getButton(1));

	click(box->getButton(4));
	EXPECT_EQ(Parent->guiEvents(EGET_MESSAGEBOX_YES), 1);
	EXPECT_EQ(Parent->getChildren().size(), 0u);
}

TEST_F(WindowTest, MessageBoxKeysAnswerAtTheRelease)
{
	CGUIMessageBox* box = static_cast<CGUIMessageBox*>(Env->addMessageBox(L"", L"Sure?", false, 4 | 8, Parent));
	Env->setFocus(box);
	key(13);
	key(13, false); // no OK button: passed on, no answer
	EXPECT_EQ(Parent->getChildren().size(), 1u);
	key(89);
	key(27); // releases Yes again
	key(89, false);
	EXPECT_EQ(Parent->getChildren().size(), 1u);
	EXPECT_FALSE(box->getButton(4)->isPressed());
	key(27); // presses the close button
	key(27, false);
	EXPECT_EQ(Parent->guiEvents(EGET_MESSAGEBOX_CANCEL), 1);
	EXPECT_EQ(Parent->getChildren().size(), 0u);

	// a parent that removes the box while it reports: the box touches nothing after
	box = static_cast<CGUIMessageBox*>(Env->addMessageBox(L"", L"Again", false, 1, Parent));
	Parent->Hook = [&](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_MESSAGEBOX_OK)
			e.GUIEvent.Caller->remove();
	};
	click(box->getButton(1));
	EXPECT_EQ(Parent->guiEvents(EGET_MESSAGEBOX_OK), 1);
	EXPECT_EQ(Parent->getChildren().size(), 0u);
}

TEST_F(WindowTest, MessageBoxFlagsFromAttributesRebuildTheRow)
{
	CGUIMessageBox* box = static_cast<CGUIMessageBox*>(Env->addMessageBox(L"", L"Text", false, 1, Parent));
	io::IAttributes* attr = FS->createEmptyAttributes(Driver);
	box->serializeAttributes(attr);
	attr->setAttribute("OkayButton", false);
	attr->setAttribute("CancelButton", true);
	box->deserializeAttributes(attr);
	attr->drop();
	EXPECT_EQ(box->getButton(1), nullptr);
	ASSERT_NE(box->getButton(2), nullptr);
	const s32 w = box->getAbsoluteClippingRect().getWidth();
	IGUISkin* skin = Env->getSkin();
	EXPECT_EQ(box->getButton(2)->getRelativePosition().topLeft.X,
		(w - skin->getSize(EGDS_BUTTON_WIDTH) - skin->getSize(EGDS_WINDOW_BUTTON_WIDTH)) / 2);
	EXPECT_STREQ(box->getButton(2)->getText(), skin->getDefaultText(EGDT_MSG_BOX_CANCEL));

	// without a skin the layout stays as it was
	const R before = box->getRelativePosition();
	skin->grab();
	Env->setSkin(nullptr);
	attr = FS->createEmptyAttributes(Driver);
	box->serializeAttributes(attr);
	attr->setAttribute("YesButton", true);
	box->deserializeAttributes(attr);
	attr->drop();
	EXPECT_EQ(box->getButton(4), nullptr);
	EXPECT_EQ(box->getRelativePosition().getWidth(), before.getWidth());
	Env->drawAll();
	Env->setSkin(skin);
	skin->drop();
}

} // namespace
} // namespace kvtest
