#include "engine/video/CNullDriver.h"
#include "game/hud/DudodeZU.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using vqswf::character;

const char* typeName(int type)
{
	static const char* const names[] = {"focus_in", "focus_out",       "clicked",   "navigate", "press",
	                                    "drag",     "release", "release_outside", "roll_over", "roll_out"};
	return type >= 0 && type < 10 ? names[type] : "?";
}

// Every event as "type name"; refuses what the test asks it to.
struct Recorder : DudodeZU::EventListener
{
	void OnEvent(DudodeZU::Event& e) override
	{
		Events.push_back(std::string(typeName(e.type)) + " " + (e.name ? e.name : ""));
		Last = e;
		if (OnEach)
			OnEach(e);
	}
	void OnFSCommand(const char* command, const char* argument) override
	{
		Commands.push_back(std::string(command) + " " + argument);
	}
	bool CanHandleEvent(DudodeZU::Event& e) override { return e.type != Refuse; }

	std::vector<std::string> Events;
	std::vector<std::string> Commands;
	DudodeZU::Event Last;
	int Refuse = -1;
	std::function<void(DudodeZU::Event&)> OnEach;
};

// A wrapper of its own on the fixture's movie, with a recording listener;
// the pointer is in movie pixels (no render handler turns it).
class Input : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		start(kvtest::frontMenu());
		Wrapper.Load((Dir + "/data/menus/front.swf").c_str(), nullptr);
		Wrapper.SetEventListener(&Events);
		Wrapper.SetInputBehavior(24);
		// the main page alone, as its menu shows it
		Wrapper.SetVisible("menu_options", false);
		step();
	}

	void TearDown() override
	{
		Wrapper.Unload();
		MenuFixture::TearDown();
	}

	character* find(const char* path) { return Wrapper.Find(path); }

	void step() { Wrapper.Update(34, false); }

	void pointer(float x, float y, bool down)
	{
		DudodeZU::Cursor c;
		c.x = x;
		c.y = y;
		c.pressed = down ? 1 : 0;
		Wrapper.UpdateCursor(c, 0);
	}

	std::vector<std::string> events() const { return Events.Events; }

	DudodeZU Wrapper;
	Recorder Events;
};

typedef std::vector<std::string> Lines;

TEST_F(Input, TapPressesReleasesAndReportsTheClickWhenTheAnimationStops)
{
	pointer(100, 60, true);
	EXPECT_EQ(events(), (Lines{"focus_in btn_play", "roll_over btn_play", "press btn_play"}));
	step();
	pointer(100, 60, false);
	EXPECT_EQ(events().back(), "release btn_play");
	ASSERT_EQ(Wrapper.GetController(0).clicked, find("btn_play"));
	const size_t released = events().size();

	// the pointer is ignored while the click animation runs
	pointer(360, 60, true);
	EXPECT_EQ(events().size(), released);
	step();
	EXPECT_EQ(events().size(), released) << "one frame into three";
	step();
	EXPECT_EQ(events().back(), "clicked btn_play") << "the frame the animation stopped";
	EXPECT_EQ(Wrapper.GetController(0).clicked, nullptr);
	EXPECT_EQ(Events.Commands, (Lines{"PushMenu menu_options"})) << "on_clicked sent its command";
}

TEST_F(Input, ButtonWithoutClickAnimationIsClickedAtTheRelease)
{
	kvtest::SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].buttons[0].clickAnimations = false;
	write("plain.swf", menu.build());
	Wrapper.Load("plain.swf", nullptr);
	Wrapper.SetVisible("menu_options", false);
	step();
	pointer(100, 60, true);
	pointer(100, 60, false);
	EXPECT_EQ(events(), (Lines{"focus_in btn_play", "roll_over btn_play", "press btn_play", "release btn_play",
	                           "clicked btn_play"}));
	EXPECT_EQ(Events.Last.x, 60.0f * 20) << "at the pointer, in the button's twips";
	EXPECT_EQ(Wrapper.GetController(0).clicked, nullptr);
}

TEST_F(Input, SlidingOffReleasesOutsideAndDropsTheFocus)
{
	pointer(100, 60, true);
	pointer(400, 250, true);
	pointer(400, 250, false);
	EXPECT_EQ(events(), (Lines{"focus_in btn_play", "roll_over btn_play", "press btn_play", "roll_out btn_play",
	                           "drag btn_play", "release_outside btn_play", "focus_out btn_play"}));
	EXPECT_EQ(Wrapper.GetController(0).focus, nullptr);
	for (int i = 0; i < 5; ++i)
		step();
	EXPECT_EQ(events().back(), "focus_out btn_play") << "no click";
}

TEST_F(Input, KeptFocusIsReleasedWhereverTheFingerLifts)
{
	Wrapper.SetInputBehavior(DudodeZU::INPUT_KEEP_FOCUS | 24);
	pointer(100, 60, true);
	pointer(400, 250, false);
	EXPECT_EQ(events().back(), "release btn_play");
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_play"));
	EXPECT_EQ(Wrapper.GetController(0).clicked, find("btn_play"));
}

TEST_F(Input, RestingPointerMovesTheFocusAndRollsOutBeforeRollingOver)
{
	Wrapper.SetInputBehavior(0);
	pointer(100, 60, false);
	pointer(360, 60, false);
	EXPECT_EQ(events(), (Lines{"focus_in btn_play", "roll_over btn_play", "focus_out btn_play", "focus_in btn_quit",
	                           "roll_out btn_play", "roll_over btn_quit"}));
	pointer(250, 300, false);
	EXPECT_EQ(Wrapper.GetController(0).focus, nullptr) << "empty space takes the focus away";

	// a disabled button takes nothing
	Events.Events.clear();
	Wrapper.SetEnabled("btn_quit", false);
	pointer(360, 60, false);
	EXPECT_EQ(events(), Lines{});
	// a refused focus leaves none
	Events.Refuse = DudodeZU::EVENT_FOCUS_IN;
	pointer(100, 60, false);
	EXPECT_EQ(Wrapper.GetController(0).focus, nullptr);
}

TEST_F(Input, NavigationPicksTheNearestButtonWithSidewaysStepsCountedTenfold)
{
	Wrapper.SetFocus("btn_play", 0);
	Wrapper.UpdateInput(DudodeZU::NAV_DOWN, 0);
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_options")) << "never btn_quit, level with play";
	Wrapper.UpdateInput(DudodeZU::NAV_UP, 0);
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_play")) << "above and 20 pixels aside beats 240";
	Wrapper.UpdateInput(DudodeZU::NAV_RIGHT, 0);
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_quit"));
	Wrapper.UpdateInput(DudodeZU::NAV_UP, 0);
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_quit")) << "nothing above";

	Events.OnEach = [](DudodeZU::Event& e) { e.handled = e.type == DudodeZU::EVENT_NAVIGATE && e.flags == DudodeZU::NAV_LEFT; };
	Wrapper.UpdateInput(DudodeZU::NAV_LEFT, 0);
	EXPECT_EQ(Wrapper.GetController(0).focus, find("btn_quit")) << "the listener took it";
	Events.OnEach = nullptr;

	Wrapper.UpdateInput(DudodeZU::NAV_ACTIVATE, 0);
	EXPECT_EQ(Wrapper.GetController(0).clicked, find("btn_quit"));
	step();
	step();
	EXPECT_EQ(events().back(), "clicked btn_quit");
}

TEST_F(Input, DisabledControllerOnlyMovesItsCursorClip)
{
	Wrapper.SetCursor("btn_options", 0);
	Wrapper.SetControllerEnabled(0, false);
	DudodeZU::Cursor c;
	c.x = 100;
	c.y = 60;
	c.angle = 0.5f;
	c.pressed = 1;
	Wrapper.UpdateCursor(c, 0);
	const vqswf::matrix& m = find("btn_options")->get_matrix();
	EXPECT_FLOAT_EQ(m.m_[0][2], 2000.0f);
	EXPECT_FLOAT_EQ(m.m_[1][2], 1200.0f);
	EXPECT_NEAR(m.get_rotation(), 0.5f, 1e-5);
	EXPECT_EQ(events(), Lines{});
	EXPECT_EQ(Wrapper.GetController(0).lastPressed, 0) << "not recorded";
}

TEST_F(Input, QuarterTurnedScreenSwapsTheMoviesSidesInTheMapping)
{
	ruv::video::IVideoDriver* driver = ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 480));
	vqswf::set_render_handler(vqswf::create_render_handler_vezirari(driver));
	driver->drop();
	Wrapper.SetOrientation(1);
	// a point of btn_options, on a landscape area 480 by 320 mapped onto a
	// portrait movie 320 by 480
	pointer(150, 220.0f * 320 / 480, true);
	ASSERT_FALSE(events().empty());
	EXPECT_EQ(events()[0], "focus_in btn_options");
}

TEST_F(Input, AreaOfNoSizeOrControllerOutOfRangeGivesNoPointer)
{
	Wrapper.SetBounds(0, 0, 0, 0);
	pointer(100, 60, true);
	EXPECT_EQ(events(), Lines{});
	EXPECT_EQ(Wrapper.GetController(0).lastPressed, 0);
	int x = -1, y = -1, buttons = -1;
	Wrapper.GetRoot()->get_mouse_state(&x, &y, &buttons);
	EXPECT_EQ(x, 0) << "no position from a division by zero";

	Wrapper.SetBounds(0, 0, 480, 320);
	for (int number : {-1, 4, 1000})
	{
		DudodeZU::Cursor c;
		c.x = 100;
		c.y = 60;
		c.pressed = 1;
		Wrapper.UpdateCursor(c, number);
		Wrapper.SetFocus("btn_play", number);
		Wrapper.UpdateInput(DudodeZU::NAV_DOWN, number);
		Wrapper.SetControllerEnabled(number, false);
		Wrapper.SetCursor("btn_play", number);
		EXPECT_EQ(Wrapper.GetController(number).focus, nullptr);
	}
	EXPECT_EQ(events(), Lines{});
	EXPECT_TRUE(Wrapper.GetController(0).enabled);
}

TEST_F(Input, ListenerThatDropsTheTargetLeavesItsScriptCallSafe)
{
	vqswf::smart_ptr<character> button = find("btn_options");
	vqswf::sprite_instance* page = static_cast<vqswf::sprite_instance*>(button->get_parent());
	DudodeZU::Event e;
	e.target = button.get_ptr();
	e.name = "btn_options";
	e.type = DudodeZU::EVENT_CLICKED;
	button = nullptr;
	Events.OnEach = [page](DudodeZU::Event& ev) { page->remove_display_object(ev.target); };
	Wrapper.SendEvent(e);
	EXPECT_EQ(events(), (Lines{"clicked btn_options"}));
	EXPECT_EQ(find("btn_options"), nullptr);
}

} // namespace
