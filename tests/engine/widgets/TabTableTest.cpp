// Tab controls with their pages, and tables: columns, rows, sorting, resizing, hit testing.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUITab.h"
#include "engine/widgets/CGUITab.h"
#include "engine/widgets/CGUITabControl.h"
#include "engine/widgets/CGUITable.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class TabTableTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Parent = probe(R(0, 0, 480, 320));
		Font = Env->getSkin()->getFont();
	}
	void mouse(s32 x, s32 y, s32 kind) { Env->postEventFromUser(mouseEvent(x, y, kind)); }
	void click(s32 x, s32 y)
	{
		mouse(x, y, 0);
		mouse(x, y, 3);
	}
	s32 width(const wchar_t* t) const { return Font->getDimension(t).width; }

	ProbeElement* Parent = nullptr;
	IGUIFont* Font = nullptr;
};

TEST_F(TabTableTest, TabButtonsActivatePagesAndReportOnce)
{
	CGUITabControl* tabs = static_cast<CGUITabControl*>(Env->addTabControl(R(10, 10, 410, 210), Parent, true, true, 1));
	IGUITab* a = tabs->addTab(L"First", 11);
	IGUITab* b = tabs->addTab(L"Second", 12);
	tabs->addTab(L"Third", 13);
	EXPECT_EQ(tabs->getActiveTab(), 0);
	EXPECT_TRUE(a->isVisible());
	EXPECT_FALSE(b->isVisible());
	EXPECT_EQ(Parent->guiEvents(EGET_TAB_CHANGED), 0);
	EXPECT_EQ(a->getRelativePosition(), R(1, tabs->getTabHeight(), 399, 199));
	EXPECT_FALSE(tabs->getLeftArrow()->isVisible());

	const s32 second = 12 + width(L"First") + 20 + 5;
	click(second, 15);
	EXPECT_EQ(tabs->getActiveTab(), 1);
	EXPECT_TRUE(b->isVisible());
	EXPECT_FALSE(a->isVisible());
	click(second, 15); // the active one: nothing
	EXPECT_EQ(Parent->guiEvents(EGET_TAB_CHANGED), 1);

	// removing a page renumbers the later ones; the active index stays
	tabs->removeChild(a);
	EXPECT_EQ(tabs->getTabCount(), 2);
	EXPECT_EQ(static_cast<CGUITab*>(tabs->getTab(0))->getNumber(), 0);
	EXPECT_EQ(tabs->getTab(0), b);
	EXPECT_EQ(tabs->getActiveTab(), 1);

	tabs->setTabExtraWidth(-5);
	EXPECT_EQ(tabs->getTabExtraWidth(), 0);
	tabs->setTabHeight(-1);
	EXPECT_EQ(tabs->getTabHeight(), 0);
	Env->drawAll();
}

TEST_F(TabTableTest, ArrowsAppearOnOverflowAndScrollTheRow)
{
	CGUITabControl* tabs = static_cast<CGUITabControl*>(Env->addTabControl(R(0, 0, 200, 100), Parent, true, true, 1));
	for (int i = 0; i < 6; ++i)
		tabs->addTab(L"Tab number");
	ASSERT_GT(6 * (width(L"Tab number") + 20), 200);
	EXPECT_TRUE(tabs->getLeftArrow()->isVisible());
	EXPECT_TRUE(tabs->getRightArrow()->isVisible());

	SEvent e{};
	e.EventType = EET_GUI_EVENT;
	e.GUIEvent.EventType = EGET_BUTTON_CLICKED;
	e.GUIEvent.Caller = tabs->getRightArrow();
	for (int i = 0; i < 10; ++i)
		tabs->OnEvent(e);
	// it stops once the tabs from the first shown one fit beside the arrows
	const s32 first = tabs->getFirstShownTab();
	EXPECT_GT(first, 0);
	EXPECT_LT(first, 5);
	e.GUIEvent.Caller = tabs->getLeftArrow();
	for (int i = 0; i < 10; ++i)
		tabs->OnEvent(e);
	EXPECT_EQ(tabs->getFirstShownTab(), 0);
	EXPECT_TRUE(tabs->getLeftArrow()->isVisible());

	CGUITabControl* bottom = static_cast<CGUITabControl*>(Env->addTabControl(R(0, 100, 200, 200), Parent));
	bottom->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
	IGUITab* page = bottom->addTab(L"x");
	EXPECT_EQ(page->getRelativePosition(), R(1, 1, 199, 100 - bottom->getTabHeight()));
}

TEST_F(TabTableTest, PagesFromFilesTakeTheirNumbersWithinBounds)
{
	CGUITabControl* tabs = static_cast<CGUITabControl*>(Env->addTabControl(R(0, 0, 200, 100), Parent));
	struct Case
	{
		s32 number;
		s32 slot;
	};
	// -5 and 2^30 go to the end instead of before the array or 2^30 empty slots later
	for (const Case& c : {Case{3, 3}, Case{-5, 4}, Case{1 << 30, 5}, Case{3, 3}})
	{
		CGUITab* t = new (EMH_DEFAULT) CGUITab(c.number, Env, tabs, R(0, 0, 10, 10), -1);
		tabs->addTab(t);
		t->drop();
		EXPECT_EQ(tabs->getTab(c.slot), t) << c.number;
		EXPECT_EQ(t->getNumber(), c.slot);
	}
	EXPECT_EQ(tabs->getTabCount(), 7); // the second tab 3 moved the first to the end
	EXPECT_EQ(tabs->getTab(0), nullptr);
	EXPECT_TRUE(tabs->setActiveTab(2)); // an empty slot: no page shown
	// empty slots are measured 0 wide, drawn as nothing and never hit
	Env->drawAll();
	click(3, 5);
	click(150, 5);
}

class TableTest : public TabTableTest
{
protected:
	void SetUp() override
	{
		TabTableTest::SetUp();
		Table = static_cast<CGUITable*>(Env->addTable(R(10, 10, 310, 210), Parent, 1, true));
		Row = Table->getRowHeight();
	}
	//! y in the middle of body row i.
	s32 rowY(s32 i) const { return 11 + Row + 1 + i * Row + Row / 2; }
	std::vector<std::wstring> column(u32 c) const
	{
		std::vector<std::wstring> v;
		for (s32 r = 0; r < Table->getRowCount(); ++r)
			v.push_back(Table->getCellText((u32)r, c));
		return v;
	}
	CGUITable* Table = nullptr;
	s32 Row = 0;
};

TEST_F(TableTest, HeaderClicksSortStablyAndReport)
{
	Table->addColumn(L"Name");
	Table->addColumn(L"Kind");
	EXPECT_EQ(Table->getActiveColumn(), 0);
	const wchar_t* names[] = {L"pear", L"apple", L"fig", L"app", L"apple"};
	const wchar_t* kinds[] = {L"1", L"2", L"3", L"4", L"5"};
	for (u32 i = 0; i < 5; ++i)
	{
		Table->addRow(i);
		Table->setCellText(i, 0, names[i]);
		Table->setCellText(i, 1, kinds[i]);
	}
	Table->setColumnOrdering(0, EGCO_FLIP_ASCENDING_DESCENDING);
	click(50, rowY(0));
	ASSERT_EQ(Table->getSelected(), 0);

	click(20, 15); // the header of the active column: sorted, no event
	EXPECT_EQ(column(0), (std::vector<std::wstring>{L"app", L"apple", L"apple", L"fig", L"pear"}));
	EXPECT_EQ(column(1), (std::vector<std::wstring>{L"4", L"2", L"5", L"3", L"1"})); // equal texts keep their order
	EXPECT_EQ(Table->getSelected(), 4); // the selection follows its row
	EXPECT_EQ(Table->getActiveColumnOrdering(), EGOM_ASCENDING);
	EXPECT_EQ(Parent->guiEvents(EGET_TABLE_HEADER_CHANGED), 0);
	click(20, 15);
	EXPECT_EQ(column(0), (std::vector<std::wstring>{L"pear", L"fig", L"apple", L"apple", L"app"}));

	Table->setColumnOrdering(1, EGCO_CUSTOM);
	click(11 + (s32)Table->getColumnWidth(0) + 3, 15); // another column, custom: two events
	EXPECT_EQ(Table->getActiveColumn(), 1);
	EXPECT_EQ(Parent->guiEvents(EGET_TABLE_HEADER_CHANGED), 2);

	// ordering by a column past the count (clear keeps the active column) does nothing
	Table->clear();
	Table->orderRows(-1, EGOM_ASCENDING);
	Table->orderRows(7, EGOM_DESCENDING);
}

TEST_F(TableTest, RowsArePickedByPointerAndWheel)
{
	Table->addColumn(L"A");
	click(50, rowY(0)); // empty: -1, kind 23 since it was -1 already
	EXPECT_EQ(Table->getSelected(), -1);
	EXPECT_EQ(Parent->guiEvents(EGET_TABLE_SELECTED_AGAIN), 1);
	for (u32 i = 0; i < 40; ++i)
		Table->addRow(i);
	click(50, rowY(2));
	EXPECT_EQ(Table->getSelected(), 2);
	EXPECT_EQ(Parent->guiEvents(EGET_TABLE_CHANGED), 1);
	click(50, 11 + Row); // the header's last line selects row 0
	EXPECT_EQ(Table->getSelected(), 0);

	s32 row = 99, col = 99;
	Table->getRowColumn(20, (u32)rowY(3), row, col);
	EXPECT_EQ(row, 3);
	EXPECT_EQ(col, 0);
	Table->getRowColumn(300, (u32)rowY(1), row, col);
	EXPECT_EQ(col, 0); // no column there: not written

	ASSERT_TRUE(Table->getVerticalScrollBar()->isVisible());
	SEvent wheel = mouseEvent(50, 100, 7);
	wheel.MouseInput.Wheel = -1.f;
	Env->postEventFromUser(wheel);
	EXPECT_EQ(Table->getVerticalScrollBar()->getPos(), 10);
	wheel.MouseInput.Wheel = 0.9f;
	Env->postEventFromUser(wheel);
	EXPECT_EQ(Table->getVerticalScrollBar()->getPos(), 10);

	while (Table->getRowCount() > 3)
		Table->removeRow(3);
	click(50, rowY(2) - 10);
	ASSERT_EQ(Table->getSelected(), 2);
	Table->removeRow(2); // the selected last row: the selection moves to the new last row
	EXPECT_EQ(Table->getSelected(), 1);
	Table->removeRow(2); // the row count: nothing
	EXPECT_EQ(Table->getRowCount(), 2);
}

TEST_F(TableTest, HeaderBordersResizeDownToTheCaptionAndTextsAreCutWithDots)
{
	Table->addColumn(L"Caption");
	const s32 minWidth = width(L"Caption") + 10;
	const s32 w0 = Table->getColumnWidth(0);
	EXPECT_EQ(w0, minWidth + 15);
	const s32 border = 11 + w0;
	mouse(border - 3, 15, 0); // grabbed from 3 left of the border
	mouse(border - 100, 15, 6);
	mouse(border - 100, 15, 3);
	EXPECT_EQ(Table->getColumnWidth(0), minWidth);
	EXPECT_EQ(Table->getActiveColumn(), 0);

	Table->setColumnWidth(0, 50);
	Table->addRow(0);
	Table->setCellText(0, 0, L"abc");
	EXPECT_STREQ(Table->getCellBrokenText(0, 0), L"abc"); // fits: whole
	const std::wstring ten = L"abcdefghij";
	ASSERT_GT(width(ten.c_str()), 40);
	Table->setCellText(0, 0, ten.c_str());
	// cut: a prefix that stays within 50 - 2 x 5, then the dots
	const std::wstring broken = Table->getCellBrokenText(0, 0);
	ASSERT_GT(broken.size(), 3u);
	EXPECT_EQ(broken.substr(broken.size() - 3), L"...");
	const std::wstring kept = broken.substr(0, broken.size() - 3);
	EXPECT_EQ(ten.compare(0, kept.size(), kept), 0);
	EXPECT_LE(width(kept.c_str()), 40);
	EXPECT_GT(width((kept + ten[kept.size()]).c_str()), 40 - width(L"..."));
	Table->setCellText(0, 0, L"ab\ncd");
	EXPECT_EQ(std::wstring(Table->getCellBrokenText(0, 0)), L"...");
}


TEST_F(TableTest, DrawFlagsChooseRowLinesColumnLinesAndTheRowHighlight)
{
	Table->addColumn(L"A");
	Table->addColumn(L"B");
	for (u32 i = 0; i < 3; ++i)
		Table->addRow(i);
	click(20, rowY(1));
	ASSERT_EQ(Table->getSelected(), 1);
	IGUISkin* skin = Env->getSkin();
	const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW), highlight = skin->getColor(EGDC_HIGH_LIGHT);
	const s32 headerBottom = 11 + Row;
	auto count = [&](s32 flags, bool selectableColumn) {
		Table->setDrawFlags(flags);
		Table->setSelectableColumn(selectableColumn);
		Driver->clearRecords();
		Table->draw();
		struct
		{
			int rowLines = 0, columnLines = 0, rowHighlight = 0, columnHighlight = 0;
		} n;
		for (const RecordingDriver::Rect2D& r : Driver->Rects)
		{
			if (r.colors[0] == shadow && r.pos.getHeight() == 1 && r.pos.topLeft.Y > headerBottom)
				++n.rowLines;
			if (r.colors[0] == shadow && r.pos.getWidth() == 1 && r.pos.topLeft.Y == headerBottom + 1)
				++n.columnLines;
			if (r.colors[0] == highlight && r.pos.topLeft.Y == headerBottom + 1 + Row)
				++n.rowHighlight;
			if (r.colors[0] == highlight && r.pos.topLeft.Y == 11 && r.pos.bottomRight.Y > headerBottom)
				++n.columnHighlight;
		}
		return std::vector<int>{n.rowLines, n.columnLines, n.rowHighlight, n.columnHighlight};
	};
	EXPECT_EQ(count(7, false), (std::vector<int>{3, 2, 1, 0}));
	EXPECT_EQ(count(0, false), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(count(0, true), (std::vector<int>{0, 0, 0, 1})); // the column's highlight ignores the flags
	EXPECT_EQ(count(EGTDF_ROWS, false), (std::vector<int>{3, 0, 0, 0}));
}

} // namespace
} // namespace kvtest
