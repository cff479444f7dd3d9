// List boxes and combo boxes: selection by pointer, keys and letters, their events,
// scrolling, colours and the drop-down list.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIComboBox.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/widgets/CGUIComboBox.h"
#include "engine/widgets/CGUIListBox.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class ListBoxTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		os::Timer::stopTimer();
		os::Timer::setTime(10000);
		Parent = probe(R(0, 0, 400, 300));
		List = static_cast<CGUIListBox*>(Env->addListBox(R(10, 10, 110, 110), Parent, 1, true));
		RowHeight = Env->getSkin()->getFont()->getDimension(L"A").height + 4;
	}
	void mouse(s32 x, s32 y, s32 kind) { Env->postEventFromUser(mouseEvent(x, y, kind)); }
	void click(s32 x, s32 y)
	{
		mouse(x, y, 0);
		mouse(x, y, 3);
	}
	//! y in the middle of row i.
	s32 rowY(s32 i) const { return 11 + i * RowHeight + RowHeight / 2; }
	void key(s32 code, wchar_t c = 0) { Env->postEventFromUser(keyEvent(code, c)); }
	int events(s32 kind) const { return Parent->guiEvents(kind); }

	ProbeElement* Parent = nullptr;
	CGUIListBox* List = nullptr;
	s32 RowHeight = 0;
};

TEST_F(ListBoxTest, ClicksSelectAndReportChangedThenSelectedAgainWithin500ms)
{
	for (const wchar_t* t : {L"one", L"two", L"three"})
		List->addItem(t);
	click(50, rowY(1));
	EXPECT_EQ(List->getSelected(), 1);
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 1);
	os::Timer::setTime(10499);
	click(50, rowY(1));
	EXPECT_EQ(events(EGET_LISTBOX_SELECTED_AGAIN), 1);
	os::Timer::setTime(11000);
	click(50, rowY(1)); // 500 ms later: changed again
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 2);
	click(50, 105); // below the last item: the last item
	EXPECT_EQ(List->getSelected(), 2);

	// dragging with the button held selects without events
	Parent->Events.clear();
	mouse(50, rowY(0), 0);
	mouse(50, rowY(1), 6);
	EXPECT_EQ(List->getSelected(), 1);
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED) + events(EGET_LISTBOX_SELECTED_AGAIN), 0);
	mouse(50, rowY(1), 3);
	EXPECT_EQ(events(EGET_LISTBOX_SELECTED_AGAIN), 1);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndAnEmptyListKeepsNone)
{
	Env->setFocus(List);
	for (s32 k : {40, 35, 36, 34})
		key(k);
	EXPECT_EQ(List->getSelected(), -1);
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 0);
	click(50, rowY(0)); // a click on an empty list still reports, keeping -1
	EXPECT_EQ(List->getSelected(), -1);
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 1);

	for (int i = 0; i < 30; ++i)
		List->addItem(L"x");
	Env->setFocus(List);
	Parent->Events.clear();
	key(40);
	EXPECT_EQ(List->getSelected(), 0);
	key(34); // a page is the list's height in rows
	EXPECT_EQ(List->getSelected(), 100 / RowHeight);
	key(35);
	EXPECT_EQ(List->getSelected(), 29);
	key(40); // past the end: stays, no event
	key(33);
	EXPECT_EQ(List->getSelected(), 29 - 100 / RowHeight);
	key(36);
	EXPECT_EQ(List->getSelected(), 0);
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 5);
	// the selection stays in view
	key(35);
	EXPECT_GT(List->getScrollBar()->getPos(), 0);
	Env->postEventFromUser(keyEvent(13, 0, false, false, false));
	EXPECT_EQ(events(EGET_LISTBOX_SELECTED_AGAIN), 1);
}

TEST_F(ListBoxTest, TypedLettersSearchIgnoringCaseAndWrap)
{
	for (const wchar_t* t : {L"apple", L"Banana", L"bean", L"cherry", L"berry"})
		List->addItem(t);
	Env->setFocus(List);
	key(66, L'b');
	EXPECT_EQ(List->getSelected(), 1);
	os::Timer::setTime(10100);
	key(69, L'e'); // "be": Banana does not match, bean does
	EXPECT_EQ(List->getSelected(), 2);
	os::Timer::setTime(10200);
	key(69, L'e'); // "bee": nothing matches, nothing changes
	EXPECT_EQ(List->getSelected(), 2);

	os::Timer::setTime(11000); // a new word; the same letter steps through the matches
	key(66, L'b');
	EXPECT_EQ(List->getSelected(), 4);
	os::Timer::setTime(11100);
	key(66, L'b');
	EXPECT_EQ(List->getSelected(), 1); // wrapped to the top
	EXPECT_EQ(events(EGET_LISTBOX_CHANGED), 4);
}

TEST_F(ListBoxTest, ScrollBarAppearsOnePixelPastTheFitAndRowsNarrow)
{
	IGUISkin* skin = Env->getSkin();
	const s32 fit = 100 / RowHeight;
	CGUIListBox* exact = static_cast<CGUIListBox*>(Env->addListBox(R(200, 10, 300, 10 + fit * RowHeight), Root, 2));
	for (s32 i = 0; i < fit; ++i)
		exact->addItem(L"row");
	EXPECT_FALSE(exact->getScrollBar()->isVisible());
	exact->setRelativePosition(R(200, 10, 300, 10 + fit * RowHeight - 1));
	EXPECT_TRUE(exact->getScrollBar()->isVisible());

	exact->setSelected(0);
	Driver->clearRecords();
	exact->draw();
	bool highlighted = false;
	for (const RecordingDriver::Rect2D& r : Driver->Rects)
		if (r.colors[0] == skin->getColor(EGDC_HIGH_LIGHT))
		{
			highlighted = true;
			EXPECT_EQ(r.pos.topLeft.Y, 10);
			EXPECT_EQ(r.pos.bottomRight.X, 300 - skin->getSize(EGDS_SCROLLBAR_SIZE));
		}
	EXPECT_TRUE(highlighted);
}

TEST_F(ListBoxTest, ItemsColoursAndRemovalKeepTheSelectionConsistent)
{
	for (const wchar_t* t : {L"a", L"b", L"c", L"d"})
		List->addItem(t, 3);
	// an index past the count appends instead of writing out of range
	EXPECT_EQ(List->insertItem(99, L"e", -1), 4);
	EXPECT_STREQ(List->getListItem(4), L"e");
	EXPECT_EQ(List->insertItem(0, L"first", -1), 0);
	EXPECT_EQ(List->getListItem(6), nullptr);
	EXPECT_EQ(List->getIcon(1), 3);

	List->setSelected(3);
	List->removeItem(0);
	EXPECT_EQ(List->getSelected(), 2);
	List->removeItem(2);
	EXPECT_EQ(List->getSelected(), -1);
	List->setSelected(-5);
	EXPECT_EQ(List->getSelected(), -1);

	const video::SColor red(255, 255, 0, 0);
	List->setItemOverrideColor(0, EGUI_LBC_TEXT, red);
	EXPECT_TRUE(List->hasItemOverrideColor(0, EGUI_LBC_TEXT));
	List->clearItemOverrideColor(0, EGUI_LBC_TEXT);
	EXPECT_EQ(List->getItemOverrideColor(0, EGUI_LBC_TEXT), red); // kept when not used
	EXPECT_EQ(List->getItemOverrideColor(50, EGUI_LBC_TEXT), video::SColor(0));
	EXPECT_EQ(List->getItemOverrideColor(0, EGUI_LISTBOX_COLOR(9)), video::SColor(0));
	EXPECT_EQ(List->getItemDefaultColor(EGUI_LBC_ICON), Env->getSkin()->getColor(EGDC_ICON));
	Env->setSkin(nullptr);
	EXPECT_EQ(List->getItemDefaultColor(EGUI_LBC_ICON), video::SColor(0));
}

TEST_F(ListBoxTest, WithoutAFontPagesAreOneRowAndClicksKeepTheSelection)
{
	for (const wchar_t* t : {L"a", L"b", L"c"})
		List->addItem(t);
	Env->getSkin()->setFont(nullptr);
	Env->drawAll();
	Env->setFocus(List);
	key(34);
	EXPECT_EQ(List->getSelected(), 0);
	key(34);
	EXPECT_EQ(List->getSelected(), 1);
	click(50, 100);
	EXPECT_EQ(List->getSelected(), 1);
	List->clear();
	click(50, 100);
	EXPECT_EQ(List->getSelected(), -1);
	Env->drawAll();
}

class ComboBoxTest : public ListBoxTest
{
protected:
	void SetUp() override
	{
		ListBoxTest::SetUp();
		Combo = static_cast<CGUIComboBox*>(Env->addComboBox(R(10, 150, 110, 170), Parent, 5));
	}
	CGUIComboBox* Combo = nullptr;
};

TEST_F(ComboBoxTest, KeysAndWheelStepThroughTheItemsAndReportChanges)
{
	EXPECT_EQ(Combo->getSelected(), -1);
	EXPECT_EQ(Combo->getText(), nullptr);
	for (const wchar_t* t : {L"zero", L"one", L"two", L"three", L"four"})
		Combo->addItem(t);
	EXPECT_EQ(Combo->getSelected(), 0);
	Env->setFocus(Combo);
	key(38); // Up on the first item: nothing
	EXPECT_EQ(events(EGET_COMBO_BOX_CHANGED), 0);
	key(40);
	key(35);
	EXPECT_STREQ(Combo->getText(), L"four");
	key(40);
	EXPECT_EQ(events(EGET_COMBO_BOX_CHANGED), 2);

	Combo->setSelected(2);
	SEvent wheel = mouseEvent(50, 160, 7);
	wheel.MouseInput.Wheel = -1.f;
	Env->postEventFromUser(wheel);
	EXPECT_EQ(Combo->getSelected(), 3);
	wheel.MouseInput.Wheel = 1.f;
	Env->postEventFromUser(wheel);
	EXPECT_EQ(Combo->getSelected(), 2);
	EXPECT_EQ(events(EGET_COMBO_BOX_CHANGED), 4);

	// removing an item before the selection keeps the index
	Combo->removeItem(0);
	EXPECT_EQ(Combo->getSelected(), 2);
	Combo->removeItem(2);
	EXPECT_EQ(Combo->getSelected(), -1);
	EXPECT_EQ(Combo->getText(), nullptr);
	key(27); // an unhandled key still clamps: the first item is selected
	EXPECT_EQ(Combo->getSelected(), 0);
}

TEST_F(ComboBoxTest, TheDropDownShowsUpToFiveRowsAndAChoiceClosesIt)
{
	struct Case
	{
		int items;
		s32 rows;
	};
	for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{12, 5}})
	{
		Combo->clear();
		for (int i = 0; i < c.items; ++i)
			Combo->addItem(L"item");
		Combo->OnEvent([&] {
			SEvent e{};
			e.EventType = EET_GUI_EVENT;
			e.GUIEvent.Caller = Combo->getListButton();
			e.GUIEvent.EventType = EGET_BUTTON_CLICKED;
			return e;
		}());
		IGUIListBox* list = Combo->getListBox();
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->getAbsolutePosition(), R(10, 170, 110, 170 + c.rows * RowHeight)) << c.items;
		EXPECT_EQ(Env->getFocus(), list);
		Env->postEventFromUser(keyEvent(27));
		EXPECT_EQ(Combo->getListBox(), nullptr);
	}

	// a release on a row of the open list chooses it: the list box is removed while it reports
	Combo->setSelected(4);
	click(50, 160);
	ASSERT_NE(Combo->getListBox(), nullptr);
	Parent->Events.clear();
	mouse(50, 171 + 2 * RowHeight + 1, 6);
	mouse(50, 171 + 2 * RowHeight + 1, 3);
	EXPECT_EQ(Combo->getListBox(), nullptr);
	EXPECT_EQ(Combo->getSelected(), 2);
	EXPECT_EQ(events(EGET_COMBO_BOX_CHANGED), 1);
	click(50, 160);
	mouse(50, 171 + 2 * RowHeight + 1, 3); // the same item again still reports
	EXPECT_EQ(events(EGET_COMBO_BOX_CHANGED), 2);
}

TEST_F(ComboBoxTest, WithoutASkinTheListStaysClosedAndOnlyChildrenDraw)
{
	Combo->addItem(L"a");
	Env->setSkin(nullptr);
	click(50, 160);
	EXPECT_EQ(Combo->getListBox(), nullptr);
	Env->drawAll();
	CGUIComboBox* bare = static_cast<CGUIComboBox*>(Env->addComboBox(R(0, 0, 50, 20), Root, 9));
	bare->addItem(L"b");
	Env->setFocus(bare);
	key(13);
	EXPECT_EQ(bare->getListBox(), nullptr);
	Env->drawAll();
}

} // namespace
} // namespace kvtest
