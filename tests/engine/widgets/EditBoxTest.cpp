#include "tests/engine/support/GUITestSupport.h"

#include "engine/device/VezirariDevice.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/video/SVezirariCreationParameters.h"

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
		if (e.EventType == EET_GUI_EVENT)
			GUIEvents.push_back(e.GUIEvent);
		// the game's keyboard closes its box on return and escape before the GUI sees the key
		if (CloseOnEnter && e.EventType == EET_KEY_INPUT_EVENT && (e.KeyInput.Key == 13 || e.KeyInput.Key == 27))
		{
			CloseOnEnter->setVisible(false);
			CloseOnEnter->setEnabled(false);
		}
		return false;
	}
	std::vector<SEvent::SGUIEvent> GUIEvents;
	IGUIEditBox* CloseOnEnter = nullptr;
};

// The game's text entry: a hidden edit box behind the device, typed into through the device's events.
class DeviceEditBoxTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_NULL;
		p.WindowSize = core::dimension2d<s32>(320, 480);
		p.EventReceiver = &User;
		Device = createDeviceEx(p);
		ASSERT_NE(Device, nullptr);
		Env = Device->getGUIEnvironment();
		ASSERT_NE(Env, nullptr);
		Box = Env->addEditBox(L"", R(0, 0, 0, 0), true, nullptr, 0);
		ASSERT_NE(Box, nullptr);
		Box->setVisible(false);
		Box->setEnabled(false);
		Box->setMax(15);
	}
	void TearDown() override
	{
		if (Device)
			Device->drop();
	}

	void type(const wchar_t* text)
	{
		for (; *text; ++text)
		{
			Device->postEventFromUser(keyEvent(0x41, *text));
			Device->postEventFromUser(keyEvent(0x41, *text, false, false, false));
		}
	}

	Receiver User;
	VezirariDevice* Device = nullptr;
	IGUIEnvironment* Env = nullptr;
	IGUIEditBox* Box = nullptr;
};

TEST_F(DeviceEditBoxTest, TypedCharactersReachTheHiddenFocusedBox)
{
	ASSERT_TRUE(Env->setFocus(Box));
	type(L"off");
	EXPECT_STREQ(Box->getText(), L""); // disabled: the keys reach it and are ignored

	Box->setEnabled(true);
	Box->setPasswordBox(true, L'*');
	type(L"secret pass word!");
	EXPECT_STREQ(Box->getText(), L"secret pass wor"); // cut at 15
	Device->postEventFromUser(keyEvent(8));
	Device->postEventFromUser(keyEvent(8));
	type(L"d");
	EXPECT_STREQ(Box->getText(), L"secret pass wd");
	EXPECT_TRUE(Box->isPasswordBox());

	Box->setMax(6);
	EXPECT_STREQ(Box->getText(), L"secret");
	for (int i = 0; i < 8; ++i)
		Device->postEventFromUser(keyEvent(8));
	EXPECT_STREQ(Box->getText(), L"");
	Box->setText(L"much too long text"); // the maximum limits typing, not setText
	EXPECT_STREQ(Box->getText(), L"much too long text");
}

TEST_F(DeviceEditBoxTest, ReturnAndEscapeCloseTheKeyboardWithoutAGUIEvent)
{
	User.CloseOnEnter = Box;
	for (s32 closing : {13, 27})
	{
		Box->setVisible(false);
		Box->setEnabled(true);
		Box->setPasswordBox(false, L'*');
		ASSERT_TRUE(Env->setFocus(Box) || Env->getFocus() == Box);
		Box->setText(L"");
		type(L"name");
		EXPECT_STREQ(Box->getText(), L"name");
		Device->postEventFromUser(keyEvent(closing));
		EXPECT_FALSE(Box->isEnabled());
		type(L"x");
		EXPECT_STREQ(Box->getText(), L"name");
	}
	for (const SEvent::SGUIEvent& e : User.GUIEvents)
		EXPECT_NE(e.EventType, EGET_EDITBOX_ENTER);
}

TEST_F(DeviceEditBoxTest, FocusHoverAndTabThroughTheDevice)
{
	IGUIEditBox* a = Env->addEditBox(L"", R(10, 10, 100, 30), true, nullptr, 1);
	IGUIEditBox* b = Env->addEditBox(L"", R(10, 40, 100, 60), true, nullptr, 2);
	a->setTabStop(true);
	a->setTabOrder(1);
	b->setTabStop(true);
	b->setTabOrder(2);

	Device->postEventFromUser(mouseEvent(20, 20, 0)); // press on a: hovered, then focused
	ASSERT_GE(User.GUIEvents.size(), 2u);
	EXPECT_EQ(User.GUIEvents[0].EventType, EGET_ELEMENT_HOVERED);
	EXPECT_EQ(User.GUIEvents[1].EventType, EGET_ELEMENT_FOCUSED);
	EXPECT_EQ(User.GUIEvents[1].Caller, a);
	EXPECT_EQ(Env->getFocus(), a);

	User.GUIEvents.clear();
	Device->postEventFromUser(mouseEvent(20, 50)); // over b: a is left
	ASSERT_EQ(User.GUIEvents.size(), 2u);
	EXPECT_EQ(User.GUIEvents[0].EventType, EGET_ELEMENT_LEFT);
	EXPECT_EQ(User.GUIEvents[0].Caller, a);
	EXPECT_EQ(User.GUIEvents[1].Caller, b);

	Device->postEventFromUser(keyEvent(9));
	EXPECT_EQ(Env->getFocus(), b);
	Device->postEventFromUser(keyEvent(9, 0, true));
	EXPECT_EQ(Env->getFocus(), a);
	Device->postEventFromUser(keyEvent(9, 0, false, true)); // no tab groups: the root, no focus
	EXPECT_EQ(Env->getFocus(), nullptr);
}

class EditBoxDrawTest : public GUITest
{
};

TEST_F(EditBoxDrawTest, PasswordBoxDrawsTheMask)
{
	IGUIEditBox* box = Env->addEditBox(L"ab", R(10, 10, 200, 40));
	IGUIFontBitmap* font = static_cast<IGUIFontBitmap*>(Env->getBuiltInFont());
	const core::rect<s32>* glyphs = font->getSpriteBank()->getPositions().const_pointer();
	const wchar_t star = L'*', a = L'a';

	box->setPasswordBox(true, L'*');
	Env->drawAll();
	ASSERT_EQ(Driver->Images.size(), 2u);
	EXPECT_EQ(Driver->Images[0].source, glyphs[font->getSpriteNoFromChar(&star)]);
	EXPECT_EQ(Driver->Images[1].source, glyphs[font->getSpriteNoFromChar(&star)]);

	Driver->clearRecords();
	box->setPasswordBox(false);
	Env->drawAll();
	ASSERT_EQ(Driver->Images.size(), 2u);
	EXPECT_EQ(Driver->Images[0].source, glyphs[font->getSpriteNoFromChar(&a)]);
	EXPECT_FALSE(Driver->Rects.empty()); // the sunken border
}

} // namespace
} // namespace kvtest
