#include "tests/engine/support/GUITestSupport.h"

#include "engine/widgets/CGUIListBox.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class Receiver : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& e) override
	{
		Events.push_back(e);
		return Absorb;
	}
	std::vector<SEvent> Events;
	bool Absorb = false;
};

class GUIEnvironmentTest : public GUITest
{
};

TEST_F(GUIEnvironmentTest, RootCoversTheScreenAndIsATabGroup)
{
	EXPECT_EQ(Root->getAbsolutePosition(), R(0, 0, 480, 320));
	EXPECT_EQ(Root->getType(), EGUIET_ELEMENT);
	EXPECT_EQ(Root->getTypeName(), nullptr);
	EXPECT_TRUE(Root->isTabGroup());
	EXPECT_EQ(Root->getEnvironment(), Env);
	EXPECT_EQ(Env->getElementById(0), Root);
	EXPECT_EQ(Env->getSkin()->getType(), EGST_WINDOWS_METALLIC);
	EXPECT_EQ(Env->getRegisteredGUIElementFactoryCount(), 1u);
	EXPECT_EQ(Env->getGUIElementFactory(1), nullptr);
	EXPECT_EQ(Env->getTTFont("any.ttf", 12), nullptr);
	EXPECT_TRUE(Env->removeTTFont("any.ttf", 12));
}

TEST_F(GUIEnvironmentTest, FocusChangeSendsLostThenFocused)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* b = probe(R(20, 0, 30, 10));
	EXPECT_TRUE(Env->setFocus(a));
	ASSERT_EQ(a->guiEvents(EGET_ELEMENT_FOCUSED), 1);
	EXPECT_EQ(a->Events.back().GUIEvent.Element, nullptr);

	EXPECT_TRUE(Env->setFocus(b));
	EXPECT_EQ(a->guiEvents(EGET_ELEMENT_FOCUS_LOST), 1);
	EXPECT_EQ(a->Events.back().GUIEvent.Element, b);
	EXPECT_EQ(b->Events.back().GUIEvent.Element, a);
	EXPECT_TRUE(Env->hasFocus(b));

	const size_t before = b->Events.size();
	EXPECT_FALSE(Env->setFocus(b)); // already the focus: no event
	EXPECT_EQ(b->Events.size(), before);

	EXPECT_TRUE(Env->setFocus(Root)); // the root means no focus
	EXPECT_EQ(Env->getFocus(), nullptr);
	EXPECT_EQ(b->guiEvents(EGET_ELEMENT_FOCUS_LOST), 1);
}

TEST_F(GUIEnvironmentTest, AbsorbedFocusEventsRefuseTheChange)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* b = probe(R(20, 0, 30, 10));
	ASSERT_TRUE(Env->setFocus(a));

	a->Absorb = [](const SEvent& e) { return e.EventType == EET_GUI_EVENT; };
	EXPECT_FALSE(Env->setFocus(b));
	EXPECT_EQ(Env->getFocus(), a);
	EXPECT_TRUE(b->Events.empty());

	a->Absorb = nullptr;
	b->Absorb = [](const SEvent& e) { return e.GUIEvent.EventType == EGET_ELEMENT_FOCUSED; };
	const s32 refs = b->getReferenceCount();
	EXPECT_FALSE(Env->setFocus(b));
	EXPECT_EQ(Env->getFocus(), a); // a already heard it lost the focus and keeps it
	EXPECT_EQ(a->guiEvents(EGET_ELEMENT_FOCUS_LOST), 2);
	EXPECT_EQ(b->getReferenceCount(), refs);
}

TEST_F(GUIEnvironmentTest, RemoveFocus)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* b = probe(R(20, 0, 30, 10));
	EXPECT_TRUE(Env->removeFocus(a)); // no focus at all
	ASSERT_TRUE(Env->setFocus(a));
	const size_t before = a->Events.size();
	EXPECT_TRUE(Env->removeFocus(b)); // clears a's focus without telling a
	EXPECT_EQ(Env->getFocus(), nullptr);
	EXPECT_EQ(a->Events.size(), before);

	ASSERT_TRUE(Env->setFocus(a));
	a->Absorb = [](const SEvent& e) { return e.EventType == EET_GUI_EVENT; };
	EXPECT_FALSE(Env->removeFocus(a));
	EXPECT_EQ(Env->getFocus(), a);
	a->Absorb = nullptr;
	EXPECT_TRUE(Env->removeFocus(a));
	EXPECT_EQ(a->Events.back().GUIEvent.EventType, EGET_ELEMENT_FOCUS_LOST);
	EXPECT_EQ(a->Events.back().GUIEvent.Element, nullptr);
}

TEST_F(GUIEnvironmentTest, AHandlerMayDropItsOwnElement)
{
	bool destroyed = false;
	ProbeElement* a = probe(R(0, 0, 10, 10));
	a->Destroyed = &destroyed;
	ASSERT_TRUE(Env->setFocus(a));
	a->Hook = [this, a](const SEvent& e) {
		if (e.EventType != EET_KEY_INPUT_EVENT)
			return;
		Env->removeFocus(a);
		a->remove();
	};
	// the handler reads its own members after the hook: the environment holds it meanwhile
	EXPECT_FALSE(Env->postEventFromUser(keyEvent(65, L'a')));
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(Env->getFocus(), nullptr);

	ProbeElement* b = probe(R(0, 0, 10, 10));
	b->Destroyed = &destroyed;
	destroyed = false;
	b->Hook = [b](const SEvent& e) {
		if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_ELEMENT_HOVERED)
			b->remove();
	};
	Env->postEventFromUser(mouseEvent(5, 5));
	Env->postEventFromUser(mouseEvent(100, 100));
	EXPECT_TRUE(destroyed);
}

TEST_F(GUIEnvironmentTest, PointerPressFocusesWhatItHits)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	Env->postEventFromUser(mouseEvent(5, 5, 0));
	EXPECT_EQ(Env->getFocus(), a);
	const int focused = a->guiEvents(EGET_ELEMENT_FOCUSED);
	Env->postEventFromUser(mouseEvent(6, 6, 0)); // pressing the focus again changes nothing
	EXPECT_EQ(a->guiEvents(EGET_ELEMENT_FOCUSED), focused);
	EXPECT_EQ(a->Events.back().EventType, EET_MOUSE_INPUT_EVENT);

	Env->postEventFromUser(mouseEvent(900, 900, 0)); // outside the root
	EXPECT_EQ(Env->getFocus(), a);
	Env->postEventFromUser(mouseEvent(100, 100, 0)); // the bare root
	EXPECT_EQ(Env->getFocus(), nullptr);
}

TEST_F(GUIEnvironmentTest, PointerEventsGoToTheFocusThenTheHovered)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* b = probe(R(20, 0, 30, 10));
	ASSERT_TRUE(Env->setFocus(a));
	b->Absorb = [](const SEvent& e) { return e.EventType == EET_MOUSE_INPUT_EVENT; };
	EXPECT_FALSE(Env->postEventFromUser(mouseEvent(25, 5))); // a does not absorb; b is not asked
	EXPECT_EQ(b->Events.back().EventType, EET_GUI_EVENT);

	a->Hook = [this](const SEvent& e) {
		if (e.EventType == EET_MOUSE_INPUT_EVENT)
			Env->removeFocus(nullptr);
	};
	EXPECT_TRUE(Env->postEventFromUser(mouseEvent(26, 5))); // a gave the focus up: b gets it
	EXPECT_EQ(b->Events.back().EventType, EET_MOUSE_INPUT_EVENT);
	a->Hook = nullptr;
	EXPECT_TRUE(Env->postEventFromUser(mouseEvent(27, 5)));

	SEvent log{};
	log.EventType = EET_LOG_TEXT_EVENT;
	EXPECT_FALSE(Env->postEventFromUser(log));
}

TEST_F(GUIEnvironmentTest, HoverSendsLeftAndHovered)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* b = probe(R(20, 0, 30, 10));
	Env->postEventFromUser(mouseEvent(5, 5));
	ASSERT_EQ(a->guiEvents(EGET_ELEMENT_HOVERED), 1);
	EXPECT_EQ(a->Events[0].GUIEvent.Caller, a);
	EXPECT_EQ(a->Events[1].EventType, EET_MOUSE_INPUT_EVENT); // then the event itself
	Env->postEventFromUser(mouseEvent(6, 6));
	EXPECT_EQ(a->guiEvents(EGET_ELEMENT_HOVERED), 1);
	Env->postEventFromUser(mouseEvent(25, 5));
	EXPECT_EQ(a->guiEvents(EGET_ELEMENT_LEFT), 1);
	EXPECT_EQ(b->guiEvents(EGET_ELEMENT_HOVERED), 1);
	Env->postEventFromUser(mouseEvent(-50, 5)); // outside everything: no event
	EXPECT_EQ(b->guiEvents(EGET_ELEMENT_LEFT), 0);
	Env->postEventFromUser(mouseEvent(100, 100));
	EXPECT_EQ(b->guiEvents(EGET_ELEMENT_LEFT), 0); // the outside pointer forgot b
}

TEST_F(GUIEnvironmentTest, ToolTipAppearsAfterTheDelayAboveThePointer)
{
	os::Timer::stopTimer();
	ProbeElement* a = probe(R(0, 100, 100, 200));
	ProbeElement* b = probe(R(200, 100, 300, 200));
	a->setToolTipText(L"first");
	b->setToolTipText(L"second");
	ProbeElement* front = probe(R(0, 0, 5, 5));

	os::Timer::setTime(5000);
	Env->postEventFromUser(mouseEvent(50, 150));
	os::Timer::setTime(5999);
	Env->drawAll();
	EXPECT_EQ(Root->getChildren().size(), 3u);
	os::Timer::setTime(6000);
	Env->drawAll();
	ASSERT_EQ(Root->getChildren().size(), 4u);
	IGUIElement* tip = *Root->getChildren().getLast();
	EXPECT_EQ(tip->getType(), EGUIET_STATIC_TEXT);
	EXPECT_TRUE(tip->isSubElement());
	EXPECT_STREQ(tip->getText(), L"first");
	IGUIFont* font = Env->getSkin()->getFont(EGDF_TOOLTIP);
	const core::dimension2d<s32> d = font->getDimension(L"first");
	// above the pointer: bottom two pixels above it, text distances 2 and 0
	// its height is the wrapped text's
	const s32 height = static_cast<IGUIStaticText*>(tip)->getTextHeight();
	EXPECT_EQ(tip->getRelativePosition(), R(50, 150 - d.height - 1, 50 + d.width + 4, 150 - d.height - 1 + height));

	Env->bringToFront(front);
	Env->drawAll();
	EXPECT_EQ(*Root->getChildren().getLast(), tip); // drawn above every element

	os::Timer::setTime(7000);
	Env->postEventFromUser(mouseEvent(250, 150));
	EXPECT_EQ(Root->getChildren().size(), 3u);
	Env->drawAll(); // the reference time moved only to 5500: the next tip comes at once
	ASSERT_EQ(Root->getChildren().size(), 4u);
	EXPECT_STREQ((*Root->getChildren().getLast())->getText(), L"second");
}

TEST_F(GUIEnvironmentTest, ToolTipIsPushedInsideTheScreen)
{
	os::Timer::stopTimer();
	os::Timer::setTime(10000);
	ProbeElement* a = probe(R(400, 0, 480, 320));
	a->setToolTipText(L"a long tool tip text");
	Env->postEventFromUser(mouseEvent(470, 3));
	os::Timer::setTime(11000);
	Env->drawAll();
	IGUIElement* tip = *Root->getChildren().getLast();
	ASSERT_EQ(tip->getType(), EGUIET_STATIC_TEXT);
	const R& r = tip->getAbsolutePosition();
	EXPECT_EQ(r.bottomRight.X, 480);
	EXPECT_EQ(r.topLeft.Y, 0);
	EXPECT_GT(r.getWidth(), 100);
}

TEST_F(GUIEnvironmentTest, TabMovesThroughTabOrders)
{
	ProbeElement* three = probe(R(0, 0, 10, 10));
	ProbeElement* seven = probe(R(0, 0, 10, 10));
	ProbeElement* noStop = probe(R(0, 0, 10, 10));
	three->setTabStop(true);
	three->setTabOrder(3);
	seven->setTabStop(true);
	seven->setTabOrder(7);
	noStop->setTabOrder(4);

	ASSERT_TRUE(Env->setFocus(three));
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9)));
	EXPECT_EQ(Env->getFocus(), seven); // wanted 4, the closest above is 7
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9)));
	EXPECT_EQ(Env->getFocus(), three); // wraps to the lowest
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9, 0, true)));
	EXPECT_EQ(Env->getFocus(), seven); // backwards wraps to the highest
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9, 0, true)));
	EXPECT_EQ(Env->getFocus(), three);

	seven->setVisible(false);
	const size_t before = three->Events.size();
	EXPECT_FALSE(Env->postEventFromUser(keyEvent(9))); // nothing else to go to: the key reaches the focus
	EXPECT_EQ(three->Events.size(), before + 1);
	EXPECT_EQ(three->Events.back().EventType, EET_KEY_INPUT_EVENT);
}

TEST_F(GUIEnvironmentTest, ControlTabMovesAmongTabGroups)
{
	ProbeElement* g1 = probe(R(0, 0, 100, 100));
	ProbeElement* g2 = probe(R(0, 0, 100, 100));
	ProbeElement* inner = probe(R(0, 0, 10, 10), g1);
	for (ProbeElement* g : {g1, g2})
	{
		g->setTabGroup(true);
		g->setTabStop(true);
	}
	g1->setTabOrder(1);
	g2->setTabOrder(2);
	inner->setTabStop(true);
	inner->setTabOrder(1);

	ASSERT_TRUE(Env->setFocus(inner));
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9, 0, false, true)));
	EXPECT_EQ(Env->getFocus(), g2); // from inner's group g1 to the next group

	// plain tab inside g1 stays in the group
	ASSERT_TRUE(Env->setFocus(inner));
	EXPECT_FALSE(Env->postEventFromUser(keyEvent(9)));
	EXPECT_EQ(Env->getFocus(), inner);

	g1->setTabStop(false);
	g2->setTabStop(false);
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(9, 0, false, true)));
	EXPECT_EQ(Env->getFocus(), nullptr); // no group qualifies: the root, that is no focus
}

TEST_F(GUIEnvironmentTest, KeysReachAHiddenDisabledFocus)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	a->setVisible(false);
	a->setEnabled(false);
	EXPECT_FALSE(Env->postEventFromUser(keyEvent(65, L'a'))); // no focus
	ASSERT_TRUE(Env->setFocus(a));
	a->Absorb = [](const SEvent& e) { return e.EventType == EET_KEY_INPUT_EVENT; };
	EXPECT_TRUE(Env->postEventFromUser(keyEvent(65, L'a')));
	EXPECT_EQ(a->Events.back().KeyInput.Char, L'a');
}

TEST_F(GUIEnvironmentTest, GUIEventsOfElementsReachTheUserReceiver)
{
	Receiver user;
	ProbeElement* a = probe(R(0, 0, 10, 10));
	EXPECT_TRUE(Env->setFocus(a)); // no user receiver yet
	Env->setUserEventReceiver(&user);
	ProbeElement* b = probe(R(20, 0, 30, 10));
	ASSERT_TRUE(Env->setFocus(b));
	ASSERT_EQ(user.Events.size(), 2u);
	EXPECT_EQ(user.Events[0].GUIEvent.Caller, a);
	EXPECT_EQ(user.Events[1].GUIEvent.EventType, EGET_ELEMENT_FOCUSED);

	user.Absorb = true; // the user receiver's answer is the element's
	EXPECT_FALSE(Env->setFocus(a));

	user.Events.clear();
	EXPECT_FALSE(Root->OnEvent(keyEvent(65)));
	EXPECT_FALSE(Root->OnEvent(mouseEvent(1, 1)));
	SEvent fromRoot{};
	fromRoot.EventType = EET_GUI_EVENT;
	fromRoot.GUIEvent.Caller = Root;
	EXPECT_FALSE(Root->OnEvent(fromRoot));
	EXPECT_TRUE(user.Events.empty());
	SEvent log{};
	log.EventType = EET_LOG_TEXT_EVENT;
	EXPECT_TRUE(Root->OnEvent(log));
}

TEST_F(GUIEnvironmentTest, CreationOperationsMakeEachWidget)
{
	video::ITexture* none = nullptr;
	struct Case
	{
		IGUIElement* made;
		EGUI_ELEMENT_TYPE type;
	};
	const Case cases[] = {
		{Env->addButton(R(0, 0, 10, 10), nullptr, 1, L"ok", L"tip"), EGUIET_BUTTON},
		{Env->addWindow(R(0, 0, 10, 10), false, L"w", nullptr, 2), EGUIET_WINDOW},
		{Env->addScrollBar(true, R(0, 0, 10, 10), nullptr, 3), EGUIET_SCROLL_BAR},
		{Env->addImage(none, core::position2d<s32>(4, 5), true, nullptr, 4), EGUIET_IMAGE},
		{Env->addImage(R(0, 0, 10, 10), nullptr, 5, L"i"), EGUIET_IMAGE},
		{Env->addCheckBox(true, R(0, 0, 10, 10), nullptr, 6, L"c"), EGUIET_CHECK_BOX},
		{Env->addListBox(R(0, 0, 10, 10), nullptr, 7), EGUIET_LIST_BOX},
		{Env->addMeshViewer(R(0, 0, 10, 10), nullptr, 8, L"m"), EGUIET_MESH_VIEWER},
		{Env->addFileOpenDialog(L"f", false, nullptr, 9), EGUIET_FILE_OPEN_DIALOG},
		{Env->addColorSelectDialog(L"c", false, nullptr, 10), EGUIET_COLOR_SELECT_DIALOG},
		{Env->addStaticText(L"s", R(0, 0, 10, 10), false, true, nullptr, 11), EGUIET_STATIC_TEXT},
		{Env->addEditBox(L"e", R(0, 0, 10, 10), true, nullptr, 12), EGUIET_EDIT_BOX},
		{Env->addSpinBox(L"1", R(0, 0, 10, 10), nullptr, 13), EGUIET_SPIN_BOX},
		{Env->addInOutFader(nullptr, nullptr, 14), EGUIET_IN_OUT_FADER},
		{Env->addTabControl(R(0, 0, 10, 10), nullptr, false, true, 15), EGUIET_TAB_CONTROL},
		{Env->addTab(R(0, 0, 10, 10), nullptr, 16), EGUIET_TAB},
		{Env->addMenu(nullptr, 18), EGUIET_MENU},
		{Env->addToolBar(nullptr, 19), EGUIET_TOOL_BAR},
		{Env->addComboBox(R(0, 0, 10, 10), nullptr, 20), EGUIET_COMBO_BOX},
		{Env->addTable(R(0, 0, 10, 10), nullptr, 21), EGUIET_TABLE},
		{Env->addMessageBox(L"cap", L"text", false, 0, nullptr, 22), EGUIET_MESSAGE_BOX},
		{Env->addModalScreen(nullptr), EGUIET_MODAL_SCREEN},
		// last: a context menu takes the focus and removes itself once it loses it
		{Env->addContextMenu(R(0, 0, 10, 10), nullptr, 17), EGUIET_CONTEXT_MENU},
	};
	for (const Case& c : cases)
	{
		ASSERT_NE(c.made, nullptr) << GUIElementTypeNames[c.type];
		EXPECT_EQ(c.made->getType(), c.type);
		EXPECT_STREQ(c.made->getTypeName(), GUIElementTypeNames[c.type]);
		EXPECT_EQ(c.made->getParent(), Root);
		// held by the root only, and by the environment while it has the focus
		EXPECT_EQ(c.made->getReferenceCount(), c.made == Env->getFocus() ? 2 : 1);
	}
	EXPECT_STREQ(cases[0].made->getText(), L"ok");
	EXPECT_STREQ(cases[0].made->getToolTipText().c_str(), L"tip");
	EXPECT_EQ(cases[3].made->getRelativePosition(), R(4, 5, 4, 5)); // no texture: 0 by 0
	EXPECT_EQ(cases[13].made->getRelativePosition(), R(0, 0, 480, 320));
	// the menu bar spans the root, as high as its font's line plus 5; the tool bar lies below it
	const s32 barHeight = Env->getSkin()->getFont(EGDF_MENU)->getDimension(L"A").height + 5;
	EXPECT_EQ(cases[16].made->getRelativePosition(), R(0, 0, 480, barHeight));
	EXPECT_EQ(cases[17].made->getRelativePosition(),
		R(0, barHeight, 480, barHeight + Env->getSkin()->getSize(EGDS_MENU_HEIGHT)));
	// the message box is centred in its parent with the skin's width; its layout sets the height
	const R box = cases[20].made->getRelativePosition();
	EXPECT_EQ(box.topLeft.X, -10);
	EXPECT_EQ(box.bottomRight.X, 490);
	EXPECT_EQ(box.topLeft.Y, (320 - box.getHeight()) / 2);
	EXPECT_STREQ(cases[20].made->getText(), L"cap");
	EXPECT_EQ(static_cast<IGUIListBox*>(cases[6].made)->getReferenceCount(), 1);
}

TEST_F(GUIEnvironmentTest, ModalElementsGoUnderAModalScreen)
{
	IGUIElement* parent = Env->addWindow(R(10, 10, 210, 110));
	IGUIWindow* w = Env->addWindow(R(0, 0, 50, 50), true, L"modal", parent, 5);
	ASSERT_NE(w, nullptr);
	IGUIElement* screen = w->getParent();
	EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
	EXPECT_EQ(screen->getParent(), parent);
	EXPECT_EQ(screen->getID(), -1);
	EXPECT_EQ(screen->getRelativePosition(), R(0, 0, 200, 100));

	IGUIWindow* box = Env->addMessageBox(L"c", L"t", true, 0, parent);
	EXPECT_EQ(box->getParent()->getType(), EGUIET_MODAL_SCREEN);
	EXPECT_EQ(box->getRelativePosition().topLeft.X, -150); // measured on the given parent
	EXPECT_EQ(box->getRelativePosition().bottomRight.X, 350);

	Env->setSkin(nullptr);
	EXPECT_EQ(Env->addMessageBox(L"c"), nullptr);
}

TEST_F(GUIEnvironmentTest, ListBoxesTakeTheSkinsSpriteBank)
{
	IGUISpriteBank* fontBank = static_cast<IGUIFontBitmap*>(Env->getBuiltInFont())->getSpriteBank();
	IGUISpriteBank* own = Env->addEmptySpriteBank("own");
	Env->getSkin()->setSpriteBank(own);
	CGUIListBox* a = static_cast<CGUIListBox*>(Env->addListBox(R(0, 0, 10, 10)));
	EXPECT_EQ(a->getSpriteBank(), own);
	Env->getSkin()->setSpriteBank(nullptr);
	CGUIListBox* b = static_cast<CGUIListBox*>(Env->addListBox(R(0, 0, 10, 10)));
	EXPECT_EQ(b->getSpriteBank(), fontBank);
	// the list box and its scroll bar's buttons release the bank: only the environment keeps it
	a->remove();
	EXPECT_EQ(own->getReferenceCount(), 1);
	const s32 fontRefs = fontBank->getReferenceCount();
	b->remove();
	EXPECT_EQ(fontBank->getReferenceCount(), fontRefs - 1);
}

TEST_F(GUIEnvironmentTest, LookupByName)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	ProbeElement* deep = probe(R(0, 0, 10, 10), a, 4);
	deep->setName("deep");
	EXPECT_EQ(Env->getElementByName("deep"), deep);
	EXPECT_EQ(Env->getElementByName("deep", a), deep);
	EXPECT_EQ(Env->getElementByName("Deep"), nullptr);
	EXPECT_EQ(Env->getElementByName(nullptr), nullptr);
	EXPECT_EQ(Env->getElementByName(""), Root); // the root's name is empty
	EXPECT_EQ(Env->getElementById(4), deep);
	EXPECT_EQ(Env->getElementById(99), nullptr);
}

TEST_F(GUIEnvironmentTest, SpriteBanksByName)
{
	IGUISpriteBank* bank = Env->addEmptySpriteBank("Icons");
	ASSERT_NE(bank, nullptr);
	EXPECT_EQ(Env->addEmptySpriteBank("Icons"), nullptr);
	EXPECT_EQ(Env->getSpriteBank("Icons"), nullptr); // looked up lower-cased, stored as given
	EXPECT_TRUE(Log.contains("Could not load sprite bank because the file does not exist: Icons", ELL_ERROR));
	IGUISpriteBank* lower = Env->addEmptySpriteBank("icons");
	EXPECT_EQ(Env->getSpriteBank("ICONS"), lower);
}

TEST_F(GUIEnvironmentTest, ClearRemovesEveryElement)
{
	ProbeElement* a = probe(R(0, 0, 10, 10));
	probe(R(0, 0, 10, 10), a);
	bool destroyed = false;
	a->Destroyed = &destroyed;
	ASSERT_TRUE(Env->setFocus(a));
	Env->postEventFromUser(mouseEvent(5, 5));
	Env->clear();
	EXPECT_TRUE(Root->getChildren().empty());
	EXPECT_EQ(Env->getFocus(), nullptr);
	EXPECT_TRUE(destroyed); // neither the focus nor the hover keeps it
}

class RotatedGUITest : public GUITest
{
protected:
	void SetUp() override
	{
		registerGUIWidgets();
		FS = io::createFileSystem();
		Driver = new (EMH_DEFAULT) RecordingDriver(FS, 320, 480);
		Env = new (EMH_DEFAULT) CGUIEnvironment(FS, Driver, nullptr);
		Root = Env->getRootGUIElement();
	}
};

TEST_F(RotatedGUITest, RootFollowsQuarterTurns)
{
	IGUIElement* corner = probe(R(300, 460, 320, 480));
	corner->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
	for (video::E_ORTHO_ORIENTATION o : {video::EOO_90, video::EOO_270})
	{
		Driver->setOrthoOrientation(video::EOO_0);
		Env->drawAll();
		EXPECT_EQ(corner->getAbsolutePosition(), R(300, 460, 320, 480));
		Driver->setOrthoOrientation(o);
		Env->drawAll();
		EXPECT_EQ(Root->getAbsolutePosition(), R(0, 0, 480, 320));
		EXPECT_EQ(corner->getAbsolutePosition(), R(460, 300, 480, 320));
	}
	Driver->setOrthoOrientation(video::EOO_180);
	Env->drawAll();
	EXPECT_EQ(Root->getAbsolutePosition(), R(0, 0, 320, 480));
}

} // namespace
} // namespace kvtest
