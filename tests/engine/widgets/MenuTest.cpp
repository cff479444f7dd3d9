// Context menus, menu bars and tool bars: layout, highlighting, selection, closing.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/widgets/CGUIContextMenu.h"
#include "engine/widgets/CGUIMenu.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class MenuTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		Parent = probe(R(0, 0, 480, 320));
		Font = Env->getSkin()->getFont(EGDF_MENU);
		H = Font->getDimension(L"A").height;
	}
	void mouse(s32 x, s32 y, s32 kind) { Env->postEventFromUser(mouseEvent(x, y, kind)); }
	s32 width(const wchar_t* t) const { return Font->getDimension(t).width; }

	ProbeElement* Parent = nullptr;
	IGUIFont* Font = nullptr;
	s32 H = 0;
};

TEST_F(MenuTest, ContextMenuLaysOutItemsAndSeparators)
{
	IGUIContextMenu* empty = Env->addContextMenu(R(30, 40, 200, 200), Parent, 1);
	EXPECT_EQ(empty->getRelativePosition(), R(30, 40, 130, 50));

	CGUIContextMenu* menu = static_cast<CGUIContextMenu*>(Env->addContextMenu(R(10, 20, 11, 21), Parent, 2));
	menu->addItem(L"Open", 1);
	menu->addSeparator();
	const wchar_t* wide = L"A rather long menu item text";
	menu->addItem(wide, 2);
	EXPECT_EQ(menu->getItemCount(), 3u);
	EXPECT_STREQ(menu->getItemText(1), L"");
	const s32 w = width(wide) + 40 > 100 ? width(wide) + 40 : 100;
	EXPECT_EQ(menu->getRelativePosition(), R(10, 20, 10 + w, 20 + 3 + H + 10 + H + 5));
	EXPECT_EQ(menu->getHRect(0, menu->getAbsolutePosition()), R(10, 23, 10 + w, 23 + H));
	EXPECT_EQ(menu->getHRect(2, menu->getAbsolutePosition()).topLeft.Y, 23 + H + 10);
	EXPECT_EQ(menu->getRect(0, menu->getAbsolutePosition()).topLeft.X, 30);

	// separators draw two lines 3 and 4 pixels below their top
	IGUISkin* skin = Env->getSkin();
	Driver->clearRecords();
	menu->draw();
	int lines = 0;
	for (const RecordingDriver::Rect2D& r : Driver->Rects)
		if (r.pos == R(15, 23 + H + 3, 10 + w - 5, 23 + H + 4) && r.colors[0] == skin->getColor(EGDC_3D_SHADOW))
			++lines;
		else if (r.pos == R(15, 23 + H + 4, 10 + w - 5, 23 + H + 5) &&
				 r.colors[0] == skin->getColor(EGDC_3D_HIGH_LIGHT))
			++lines;
	EXPECT_EQ(lines, 2);

	menu->setItemText(7, L"ignored");
	EXPECT_EQ(menu->getItemCommandId(9), -1);
	EXPECT_EQ(menu->getSubMenu(9), nullptr);
}

TEST_F(MenuTest, SelectionInASubMenuIsReportedByTheSubMenuAndClosesTheMenu)
{
	IGUIContextMenu* menu = Env->addContextMenu(R(10, 10, 11, 11), Parent, 2);
	menu->addItem(L"Plain", 10);
	menu->addItem(L"Disabled", 11, false);
	menu->addItem(L"More", 12, true, true);
	IGUIContextMenu* sub = menu->getSubMenu(2);
	ASSERT_NE(sub, nullptr);
	sub->addItem(L"Deep", 20);
	EXPECT_EQ(Env->getFocus(), menu);
	EXPECT_FALSE(sub->isVisible());

	// a release on a disabled item keeps the menu
	const s32 y0 = 13 + H / 2;
	mouse(20, y0 + H, 6);
	EXPECT_EQ(menu->getSelectedItem(), 1);
	mouse(20, y0 + H, 3);
	EXPECT_EQ(Env->getFocus(), menu);
	EXPECT_EQ(Parent->guiEvents(EGET_MENU_ITEM_SELECTED), 0);

	// the pointer on the last item opens its sub menu, placed at the right edge
	mouse(20, y0 + 2 * H, 6);
	EXPECT_TRUE(sub->isVisible());
	const R subRect = sub->getAbsolutePosition();
	EXPECT_EQ(subRect.topLeft.X, menu->getAbsolutePosition().bottomRight.X - 5);

	const IGUIElement* caller = nullptr;
	Parent->Hook = [&](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_MENU_ITEM_SELECTED)
			caller = e.GUIEvent.Caller;
	};
	mouse(subRect.topLeft.X + 30, subRect.topLeft.Y + 3 + H / 2, 6);
	EXPECT_EQ(sub->getSelectedItem(), 0);
	mouse(subRect.topLeft.X + 30, subRect.topLeft.Y + 3 + H / 2, 3);
	EXPECT_EQ(Parent->guiEvents(EGET_MENU_ITEM_SELECTED), 1);
	EXPECT_EQ(caller, sub);
	// the menu gave up the focus and removed itself
	EXPECT_TRUE(Parent->getChildren().empty());
}

TEST_F(MenuTest, AParentThatRemovesTheMenuWhileItReportsDoesNotBreakIt)
{
	IGUIContextMenu* menu = Env->addContextMenu(R(10, 10, 11, 11), Parent, 2);
	menu->addItem(L"Plain", 10);
	Parent->Hook = [&](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_MENU_ITEM_SELECTED)
			menu->remove();
	};
	mouse(20, 13 + H / 2, 6);
	mouse(20, 13 + H / 2, 3);
	EXPECT_EQ(Parent->guiEvents(EGET_MENU_ITEM_SELECTED), 1);
	EXPECT_TRUE(Parent->getChildren().empty());
}

TEST_F(MenuTest, MenuBarOpensAndClosesSubMenusByPresses)
{
	CGUIMenu* bar = static_cast<CGUIMenu*>(Env->addMenu(Parent, 3));
	bar->addItem(L"File", 1, true, true);
	bar->addSeparator();
	bar->addItem(L"Edit", 2, true, true);
	bar->getSubMenu(0)->addItem(L"Quit", 100);
	bar->getSubMenu(2)->addItem(L"Copy", 200);
	const s32 fileW = width(L"File") + 20, editW = width(L"Edit") + 20;
	EXPECT_EQ(bar->getRelativePosition(), R(0, 0, 480, H + 5));
	EXPECT_EQ(bar->getHRect(0, bar->getAbsolutePosition()), R(0, 0, fileW, H + 5));
	EXPECT_EQ(bar->getHRect(2, bar->getAbsolutePosition()), R(fileW, 0, fileW + editW, H + 5));

	mouse(5, 5, 0);
	EXPECT_TRUE(bar->getSubMenu(0)->isVisible());
	EXPECT_EQ(Env->getFocus(), bar);
	mouse(fileW + 5, 5, 6); // with one open, the pointer along the bar switches
	EXPECT_FALSE(bar->getSubMenu(0)->isVisible());
	EXPECT_TRUE(bar->getSubMenu(2)->isVisible());
	mouse(fileW + 5, 5, 0); // a second press closes
	EXPECT_FALSE(bar->hasOpenSubMenu());
	mouse(5, 5, 6); // none open: only the highlight moves
	EXPECT_EQ(bar->getSelectedItem(), 0);
	EXPECT_FALSE(bar->hasOpenSubMenu());

	mouse(5, 5, 0);
	const R quit = bar->getSubMenu(0)->getAbsolutePosition();
	mouse(quit.topLeft.X + 30, quit.topLeft.Y + 3 + H / 2, 6);
	mouse(quit.topLeft.X + 30, quit.topLeft.Y + 3 + H / 2, 0);
	EXPECT_EQ(Parent->guiEvents(EGET_MENU_ITEM_SELECTED), 1);
	EXPECT_NE(Env->getFocus(), bar);
	EXPECT_FALSE(bar->hasOpenSubMenu());
	EXPECT_EQ(bar->getParent(), Parent); // a bar never removes itself

	// a press outside the bar and its menus is absorbed and gives the focus up
	mouse(5, 5, 0);
	EXPECT_TRUE(bar->OnEvent(mouseEvent(300, 300, 0)));
	EXPECT_FALSE(bar->hasOpenSubMenu());

	Parent->setRelativePosition(R(0, 0, 400, 320));
	EXPECT_EQ(bar->getAbsolutePosition().getWidth(), 400);
}

TEST_F(MenuTest, ToolBarsStackBelowFullWidthBarsAndPlaceTheirButtons)
{
	IGUIElement* bar = Env->addMenu(nullptr, 3);
	const s32 barBottom = bar->getAbsolutePosition().bottomRight.Y;
	IGUIToolBar* tools = Env->addToolBar(nullptr, 4);
	const s32 menuHeight = Env->getSkin()->getSize(EGDS_MENU_HEIGHT);
	EXPECT_EQ(tools->getRelativePosition(), R(0, barBottom, 480, barBottom + menuHeight));
	IGUIToolBar* second = Env->addToolBar(nullptr, 5);
	EXPECT_EQ(second->getRelativePosition().topLeft.Y, barBottom + menuHeight);

	video::ITexture* icon = Driver->addTexture(core::dimension2d<s32>(16, 16), "icon");
	IGUIButton* a = tools->addButton(1, nullptr, L"tip", icon);
	IGUIButton* b = tools->addButton(2, nullptr, nullptr, icon, nullptr, true);
	EXPECT_EQ(a->getRelativePosition(), R(8, 2, 32, 24));
	EXPECT_EQ(b->getRelativePosition().topLeft.X, 35);
	EXPECT_TRUE(b->isPushButton());

	// a button without image is as wide as its caption and the next one follows it
	IGUIButton* text = tools->addButton(3, L"Text");
	const s32 w = Env->getSkin()->getFont(EGDF_BUTTON)->getDimension(L"Text").width + 8;
	EXPECT_EQ(text->getRelativePosition(), R(62, 2, 62 + w, menuHeight - 2));
	EXPECT_EQ(tools->addButton(4, nullptr, nullptr, icon)->getRelativePosition().topLeft.X, 62 + w + 3);

	// a press on the empty bar is absorbed
	ProbeElement* p = probe(R(0, 100, 480, 320));
	IGUIToolBar* inner = Env->addToolBar(p, 6);
	EXPECT_TRUE(inner->OnEvent(mouseEvent(400, inner->getAbsolutePosition().topLeft.Y + 3, 0)));
	EXPECT_TRUE(p->Events.empty());
	Env->setSkin(nullptr);
	Env->drawAll();
}

} // namespace
} // namespace kvtest
