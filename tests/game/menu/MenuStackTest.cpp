#include "game/menu/MenuFX.h"
#include "swf/base/vqswf_log.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using vqswf::character;
typedef std::vector<std::string> Lines;

std::vector<std::string>& swfLog()
{
	static std::vector<std::string> lines;
	return lines;
}
void captureSwf(bool, const char* text) { swfLog().push_back(text); }

// A page that writes every call of the stack into a shared log.
struct Page : MenuFX::State
{
	Page(const char* name, Lines* log)
	    : MenuFX::State(name), Log(log)
	{
	}
	void note(const char* what) { Log->push_back(std::string(m_name) + " " + what); }
	void OnEventNote(DudodeZU::Event& e)
	{
		if (LogEvents)
			note((std::string("event ") + (e.name ? e.name : "")).c_str());
	}
	void Create() override { note("create"); }
	void Show() override { note("show"); }
	void Hide() override { note("hide"); }
	void GotFocus() override { note("got"); }
	void LostFocus() override { note("lost"); }
	void OnEvent(DudodeZU::Event& e) override { OnEventNote(e); }
	void OnFSCommand(const char* command, const char*) override { note(command); }
	Lines* Log;
	//! Focus changes send events too: noted only where the test looks at them.
	bool LogEvents = false;
};

// The front menu with a third page, on a menu movie of its own.
class Stack : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		kvtest::SwfMenuMovie menu = kvtest::frontMenu();
		kvtest::SwfMenuPage third = kvtest::menuPage("menu_third");
		third.buttons = {kvtest::menuButton("btn_third", 300, 200)};
		menu.pages.push_back(third);
		// the back button's click outlasts its page's hide animation
		menu.pages[1].buttons[0].clickFrames = 5;
		start(menu);
		Fx.Load((Dir + "/data/menus/front.swf").c_str(), nullptr);
		Fx.SetInputBehavior(DudodeZU::INPUT_KEEP_FOCUS | 24);
		MenuFX::State* pages[] = {&A, &B, &C, &Missing};
		vqswf::register_log_callback(captureSwf);
		swfLog().clear();
		Fx.RegisterStates(pages, 4);
		Log.clear();
	}

	void TearDown() override
	{
		vqswf::register_log_callback(nullptr);
		Fx.Unload();
		MenuFixture::TearDown();
	}

	character* find(const char* path) { return Fx.Find(path, Fx.GetFlashRoot()); }
	void step(int n = 1)
	{
		for (int i = 0; i < n; ++i)
			Fx.Update(34, false);
	}
	//! Whether the page's clip stands on the label's frame.
	bool at(MenuFX::State& page, const char* label)
	{
		return page.GetClip()->get_current_frame() == kvtest::labelFrame(page.GetClip(), label);
	}

	Lines Log;
	Page A{"menu_main", &Log};
	Page B{"menu_options", &Log};
	Page C{"menu_third", &Log};
	Page Missing{"menu_missing", &Log};
	MenuFX Fx;
};


TEST_F(Stack, RegistrationBindsHidesAndCreatesAndReportsMissingClips)
{
	EXPECT_TRUE(A.GetClip() && B.GetClip() && C.GetClip());
	EXPECT_FALSE(A.GetClip()->get_visible());
	EXPECT_EQ(Missing.GetClip(), nullptr);
	EXPECT_EQ(std::count(swfLog().begin(), swfLog().end(), "menu menu_missing not found\n"), 1);
	EXPECT_EQ(Fx.GetState("menu_third"), &C);
	EXPECT_EQ(Fx.GetState("MENU_THIRD"), nullptr);
	EXPECT_EQ(Fx.GetCurrentState(), nullptr);

	// buttons come out of registration enabled
	static_cast<vqswf::sprite_instance*>(find("btn_quit"))->set_enabled(false);
	Page late("menu_third", &Log);
	MenuFX::State* pages[] = {&late};
	Fx.RegisterStates(pages, 1);
	EXPECT_TRUE(static_cast<vqswf::sprite_instance*>(find("btn_quit"))->get_enabled());
	EXPECT_EQ(Fx.GetState("menu_third"), &C) << "the first of a name";
}

TEST_F(Stack, PushCoversThePageAndPopBringsItBackWithItsFocus)
{
	ASSERT_TRUE(Fx.PushMenu("menu_main"));
	EXPECT_EQ(Log, (Lines{"menu_main show", "menu_main got"}));
	EXPECT_EQ(A.GetStatus(), MenuFX::STATUS_SHOWN);
	EXPECT_TRUE(A.GetClip()->get_visible());
	EXPECT_TRUE(at(A, "show"));
	EXPECT_EQ(Fx.GetContext(), A.GetClip());
	EXPECT_EQ(Fx.GetController(0).focus, find("btn_play")) << "the page's first button";

	Log.clear();
	ASSERT_TRUE(Fx.PushMenu("menu_options"));
	EXPECT_EQ(Log, (Lines{"menu_main lost", "menu_options show", "menu_options got"}));
	EXPECT_EQ(A.GetStatus(), MenuFX::STATUS_COVERED);
	EXPECT_TRUE(at(A, "focus_out"));
	EXPECT_EQ(A.m_savedFocus, find("btn_play"));
	EXPECT_EQ(Fx.GetContext(), B.GetClip());
	EXPECT_EQ(Fx.GetController(0).focus, find("btn_back"));
	EXPECT_TRUE(Fx.IsStateInStack(&A));

	Log.clear();
	Fx.PopMenu();
	EXPECT_EQ(Log, (Lines{"menu_options lost", "menu_options hide", "menu_main got"}));
	EXPECT_EQ(B.GetStatus(), MenuFX::STATUS_HIDDEN);
	EXPECT_TRUE(at(B, "hide"));
	EXPECT_EQ(A.GetStatus(), MenuFX::STATUS_ON_TOP_AGAIN);
	EXPECT_TRUE(at(A, "focus_in"));
	EXPECT_EQ(Fx.GetController(0).focus, find("btn_play"));
	EXPECT_EQ(Fx.GetCurrentState(), &A);

	Fx.PopMenu();
	EXPECT_EQ(Fx.GetContext(), Fx.GetFlashRoot()) << "the last pop leaves the main timeline";
	Fx.PopMenu();
	EXPECT_FALSE(Fx.PushMenu("menu_unknown"));
	EXPECT_EQ(Fx.GetStackSize(), 0);
}

TEST_F(Stack, SwitchReplacesTheTopAndPopAllHidesTopFirstWithoutLosingFocus)
{
	ASSERT_TRUE(Fx.SwitchMenu("menu_main"));
	ASSERT_TRUE(Fx.SwitchMenu("menu_options"));
	EXPECT_EQ(Fx.GetStackSize(), 1);
	EXPECT_EQ(A.GetStatus(), MenuFX::STATUS_HIDDEN);
	EXPECT_TRUE(at(A, "hide"));
	Fx.PushMenu("menu_third");
	Fx.PushMenu("menu_options");
	EXPECT_EQ(Fx.GetStackSize(), 3) << "a page may stand twice";
	Log.clear();
	Fx.PopAll();
	EXPECT_EQ(Log, (Lines{"menu_options hide", "menu_third hide", "menu_options hide"}));
	EXPECT_EQ(Fx.GetStackSize(), 0);
	EXPECT_EQ(Fx.GetContext(), Fx.GetFlashRoot());

	// a page without clip goes on the stack and does nothing
	ASSERT_TRUE(Fx.PushMenu("menu_missing"));
	EXPECT_EQ(Fx.GetCurrentState(), &Missing);
	step(3);
	Fx.PopMenu();
}

TEST_F(Stack, HiddenPageStaysOnScreenUntilItsHideAnimationAndPendingClickEnd)
{
	// no focus moves at the push and the pop, which would end the click animation
	Fx.SetInputBehavior(24);
	Fx.PushMenu("menu_main");
	Fx.PushMenu("menu_options");
	Fx.SetFocus("btn_back", 0);
	step();
	// a click animation runs on the options page while it is popped
	Fx.UpdateInput(DudodeZU::NAV_ACTIVATE, 0);
	ASSERT_EQ(Fx.GetController(0).clicked, find("btn_back"));
	Fx.PopMenu();
	step();
	EXPECT_TRUE(B.GetClip()->get_visible()) << "hiding";
	step();
	EXPECT_EQ(B.GetClip()->get_play_state(), vqswf::STOPPED);
	EXPECT_TRUE(B.GetClip()->get_visible()) << "the click animation still runs";
	step(2);
	EXPECT_EQ(Fx.GetController(0).clicked, nullptr);
	EXPECT_FALSE(B.GetClip()->get_visible()) << "stopped, and the click reported";
	EXPECT_TRUE(A.GetClip()->get_visible());
}

TEST_F(Stack, EventsGoToThePageHoldingTheClipAndCommandsToTheTop)
{
	Fx.PushMenu("menu_main");
	Fx.PushMenu("menu_options");
	A.LogEvents = B.LogEvents = true;
	Log.clear();
	DudodeZU::Event e;
	e.target = find("btn_quit");
	e.name = "btn_quit";
	e.type = DudodeZU::EVENT_CLICKED;
	Fx.SendEvent(e);
	e.target = Fx.GetFlashRoot();
	e.name = "root";
	Fx.SendEvent(e);
	Fx.FSCommand("PushMenu", "x");
	EXPECT_EQ(Log, (Lines{"menu_main event btn_quit", "menu_options event root", "menu_options PushMenu"}));
	Fx.PopAll();
	Log.clear();
	Fx.FSCommand("PushMenu", "x");
	Fx.SendEvent(e);
	EXPECT_TRUE(Fx.CanHandleEvent(e));
	EXPECT_EQ(Log, Lines{});
}

} // namespace
