#include "tests/engine/device/DeviceTestSupport.h"

#include "engine/device/CRuvDeviceSDL.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/os/SEvent.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/IVideoDriver.h"
#include "platform/gl/GLContext.h"
#include "platform/pdk/PDL.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace ruv;
using kvtest::AppCall;

class SDLDevice : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::setPdkLogging(false);
		platform::clearPdkCalls();
	}

	VezirariDevice* make(video::E_DRIVER_TYPE type = video::EDT_NULL)
	{
		return createDevice(type, core::dimension2d<s32>(320, 480), 16, false, false, false, &User);
	}

	static void push(const SDL_Event& ev)
	{
		SDL_Event copy = ev;
		ASSERT_EQ(SDL_PushEvent(&copy), 0) << SDL_GetError();
	}

	// a finger event at the portrait point (x, y)
	static SDL_Event button(bool down, int finger, int x, int y, int which = SDL_BUTTON_LEFT)
	{
		SDL_Event ev{};
		ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		ev.button.which = (Uint8)finger;
		ev.button.button = (Uint8)which;
		ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
		ev.button.x = (Uint16)x;
		ev.button.y = (Uint16)y;
		return ev;
	}
	static SDL_Event motion(int finger, int x, int y)
	{
		SDL_Event ev{};
		ev.type = SDL_MOUSEMOTION;
		ev.motion.which = (Uint8)finger;
		ev.motion.x = (Uint16)x;
		ev.motion.y = (Uint16)y;
		return ev;
	}
	// the same for a landscape point (X, Y): x = 320 - Y, y = X
	static SDL_Event buttonL(bool down, int finger, int X, int Y) { return button(down, finger, 320 - Y, X); }
	static SDL_Event motionL(int finger, int X, int Y) { return motion(finger, 320 - Y, X); }

	static SDL_Event key(bool down, int sym, Uint16 unicode = 0, int mod = KMOD_NONE)
	{
		SDL_Event ev{};
		ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
		ev.key.keysym.sym = (SDLKey)sym;
		ev.key.keysym.unicode = unicode;
		ev.key.keysym.mod = (SDLMod)mod;
		return ev;
	}
	static SDL_Event active(int state, int gain)
	{
		SDL_Event ev{};
		ev.type = SDL_ACTIVEEVENT;
		ev.active.state = (Uint8)state;
		ev.active.gain = (Uint8)gain;
		return ev;
	}

	static std::vector<std::string> pdk()
	{
		std::vector<std::string> out;
		for (const auto& c : platform::pdkCalls())
			out.push_back(c.name + "(" + (c.args.empty() ? "" : c.args[0]) + ")");
		return out;
	}

	kvtest::Recorder User;
	kvtest::RecordingApplication App;
};

TEST_F(SDLDevice, TouchIsRotatedForTheGameAndUnrotatedForTheCommunityUI)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	push(button(true, 0, 10, 400));
	push(motion(0, 12, 402));
	push(button(false, 0, 12, 402));
	EXPECT_TRUE(dev->run());
	const std::vector<AppCall> expected = {
		{"began", 400, 310, 0, true}, {"vido", 10, 400, 0, true},
		{"moved", 402, 308, 0, true}, {"vido", 12, 402, 0, true},
		{"ended", 402, 308, 0, false}, {"vido", 12, 402, 0, false},
	};
	EXPECT_EQ(App.Calls, expected);
	// touches are never posted as engine events
	EXPECT_TRUE(User.Events.empty());
	dev->drop();
}

TEST_F(SDLDevice, FirstMoveFarFromTheTouchDownDropsTheFingersMotionUntilItLifts)
{
	struct Case
	{
		int finger;
		int firstX, firstY;
		bool passes;
	} cases[] = {
		{0, 250, 100, false}, // 150 away on X
		{1, 100, -1, false},  // 101 away on Y
		{2, 200, 200, true},  // 100 away on both axes is still near
		{3, 0, 0, true},
		{5, 400, 300, true}, // fingers above 3 carry no state
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.finger);
		App.Calls.clear();
		VezirariDevice* dev = make();
		ASSERT_NE(dev, nullptr);
		push(buttonL(true, c.finger, 100, 100));
		push(motionL(c.finger, c.firstX, c.firstY));
		push(motionL(c.finger, 460, 10)); // later moves follow the first one's fate
		push(buttonL(false, c.finger, 460, 10));
		ASSERT_TRUE(dev->run());

		std::vector<std::string> kinds;
		for (const auto& call : App.Calls)
			if (call.what != "vido")
				kinds.push_back(call.what);
		if (c.passes)
			EXPECT_EQ(kinds, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
		else
			EXPECT_EQ(kinds, (std::vector<std::string>{"began", "ended"}));

		// lifting clears the rule: the next touch of the finger moves freely
		App.Calls.clear();
		push(buttonL(true, c.finger, 100, 100));
		push(motionL(c.finger, 110, 100));
		push(buttonL(false, c.finger, 110, 100));
		ASSERT_TRUE(dev->run());
		EXPECT_EQ(App.Calls.size(), 6u);
		dev->drop();
	}
}

TEST_F(SDLDevice, MotionOfAFingerThatIsNotDownPasses)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	push(motionL(0, 400, 300));
	push(motionL(0, 10, 10));
	ASSERT_TRUE(dev->run());
	ASSERT_EQ(App.Calls.size(), 4u);
	EXPECT_EQ(App.Calls[2], (AppCall{"moved", 10, 10, 0, true}));
	dev->drop();
}

TEST_F(SDLDevice, OtherButtonsMoveTheCursorButReachNobody)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	push(button(true, 0, 100, 200, SDL_BUTTON_WHEELUP));
	push(button(false, 0, 100, 200, SDL_BUTTON_WHEELUP));
	push(button(true, 1, 100, 200, SDL_BUTTON_RIGHT));
	ASSERT_TRUE(dev->run());
	ASSERT_EQ(App.Calls.size(), 2u);
	EXPECT_EQ(App.Calls[0], (AppCall{"began", 200, 220, 1, true}));
	push(button(true, 0, 50, 60, SDL_BUTTON_WHEELDOWN));
	ASSERT_TRUE(dev->run());
	EXPECT_EQ(dev->getCursorControl()->getPosition(), core::position2d<s32>(60, 270));
	dev->drop();
}

TEST_F(SDLDevice, WithoutAnApplicationTouchesAndFocusAreStillTracked)
{
	setDeviceApplication(nullptr);
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	push(buttonL(true, 0, 100, 100));
	push(motionL(0, 300, 100));
	push(active(SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0));
	ASSERT_TRUE(dev->run());
	EXPECT_TRUE(dev->isWindowMinimized());
	EXPECT_EQ(dev->getCursorControl()->getPosition(), core::position2d<s32>(300, 100));
	dev->drop();
}

TEST_F(SDLDevice, CursorIsTheLastTouchClampedToTheLandscapeScreen)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	gui::ICursorControl* cursor = dev->getCursorControl();
	ASSERT_NE(cursor, nullptr);
	struct Case
	{
		int x, y; // portrait SDL point
		core::position2d<s32> pos;
	} cases[] = {
		{10, 400, {400, 310}}, // beyond the portrait width, inside the landscape screen
		{0, 480, {480, 320}},
		{330, 500, {480, 0}}, // landscape (500, -10)
		{160, 240, {240, 160}},
	};
	for (const Case& c : cases)
	{
		push(button(true, 0, c.x, c.y));
		ASSERT_TRUE(dev->run());
		EXPECT_EQ(cursor->getPosition(), c.pos) << c.x << "," << c.y;
		const core::position2d<f32> rel = cursor->getRelativePosition();
		EXPECT_FLOAT_EQ(rel.X, c.pos.X / 480.f);
		EXPECT_FLOAT_EQ(rel.Y, c.pos.Y / 320.f);
	}
	EXPECT_TRUE(cursor->isVisible());
	cursor->setVisible(false);
	EXPECT_FALSE(cursor->isVisible());
	dev->drop();
}

TEST_F(SDLDevice, RelativeCursorSetterIsTheInverseOfTheGetter)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	// SDL warps the mouse only over a video mode, which the null driver does not open
	ASSERT_NE(SDL_SetVideoMode(320, 480, 0, SDL_SWSURFACE), nullptr) << SDL_GetError();
	gui::ICursorControl* cursor = dev->getCursorControl();
	// landscape points; 63 and 125 are where a truncated fraction falls one pixel short
	const core::position2d<s32> points[] = {{240, 160}, {400, 310}, {63, 220}, {125, 1}, {479, 319}};
	for (const core::position2d<s32>& p : points)
	{
		push(buttonL(true, 0, p.X, p.Y));
		push(buttonL(false, 0, p.X, p.Y));
		ASSERT_TRUE(dev->run());
		ASSERT_EQ(cursor->getPosition(), p);
		cursor->setPosition(cursor->getRelativePosition());
		ASSERT_TRUE(dev->run());
		EXPECT_EQ(cursor->getPosition(), p) << p.X << "," << p.Y;
	}
	// the setter moves the cursor to the landscape point of the fraction
	cursor->setPosition(0.25f, 0.75f);
	ASSERT_TRUE(dev->run());
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(120, 240));
	dev->drop();
}

TEST_F(SDLDevice, QuitEndsTheRunAndLeavesLaterEventsQueued)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	push(quit);
	push(quit);
	EXPECT_FALSE(dev->run());
	SDL_Event left[4];
	EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
	EXPECT_FALSE(dev->run());
	EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
	dev->drop();
}

TEST_F(SDLDevice, CloseDeviceEndsTheNextRun)
{
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	EXPECT_TRUE(dev->run());
	dev->closeDevice();
	EXPECT_FALSE(dev->run());
	dev->drop();
}

TEST_F(SDLDevice, OnlyIconifyingPausesTheGameAndSwitchesThePhonesSettings)
{
	struct Step
	{
		int state, gain;
		bool focused, minimized, paused;
		std::vector<std::string> pdk;
	} steps[] = {
		// the focus alone neither pauses nor switches the phone's settings
		{SDL_APPINPUTFOCUS, 1, true, false, false, {}},
		// losing only the application's activity leaves the focus flag alone
		{SDL_APPACTIVE, 0, true, true, true, {"PDL_NotifyMusicPlaying(0)", "PDL_BannerMessagesEnable(1)"}},
		{SDL_APPACTIVE, 1, true, false, false, {"PDL_NotifyMusicPlaying(1)", "PDL_BannerMessagesEnable(0)"}},
		// the pointer leaving the window, or the keyboard focus going elsewhere, keeps the game running
		{SDL_APPMOUSEFOCUS, 0, false, false, false, {}},
		{SDL_APPINPUTFOCUS, 0, false, false, false, {}},
		{SDL_APPMOUSEFOCUS, 1, true, false, false, {}},
		// iconified: SDL reports the activity and the input focus together
		{SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0, false, true, true,
			{"PDL_NotifyMusicPlaying(0)", "PDL_BannerMessagesEnable(1)"}},
		{SDL_APPINPUTFOCUS | SDL_APPACTIVE, 1, true, false, false,
			{"PDL_NotifyMusicPlaying(1)", "PDL_BannerMessagesEnable(0)"}},
	};
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	EXPECT_FALSE(dev->isWindowFocused());
	EXPECT_FALSE(dev->isWindowMinimized());
	for (const Step& s : steps)
	{
		SCOPED_TRACE(testing::Message() << "state " << s.state << " gain " << s.gain);
		platform::clearPdkCalls();
		App.Calls.clear();
		push(active(s.state, s.gain));
		ASSERT_TRUE(dev->run());
		EXPECT_EQ(dev->isWindowFocused(), s.focused);
		EXPECT_EQ(dev->isWindowMinimized(), s.minimized);
		EXPECT_EQ(dev->isWindowActive(), s.focused && !s.minimized);
		EXPECT_EQ(App.Calls.size(), s.paused ? 1u : 0u);
		EXPECT_EQ(pdk(), s.pdk);
	}
	dev->drop();
}

// SDL 1.2 key numbers and the engine codes they give.
std::map<int, int> expectedKeyTable()
{
	std::map<int, int> t;
	for (int k : {8, 9, 12, 13, 19, 27, 32, 37, 94})
		t[k] = k;
	for (int k = 48; k <= 57; ++k)
		t[k] = k;
	for (int k = 97; k <= 122; ++k)
		t[k] = k - 32;
	for (int k = 256; k <= 265; ++k)
		t[k] = 96 + (k - 256);
	for (int k = 282; k <= 296; ++k)
		t[k] = 112 + (k - 282);
	const int others[][2] = {{33, 259}, {34, 266}, {35, 265}, {36, 260}, {38, 255}, {39, 270}, {40, 263}, {41, 264},
		{42, 261}, {43, 187}, {44, 188}, {45, 189}, {46, 190}, {47, 256}, {58, 268}, {59, 269}, {61, 271}, {63, 262},
		{64, 257}, {95, 267}, {127, 46}, {266, 110}, {267, 111}, {268, 106}, {269, 109}, {270, 107}, {273, 38},
		{274, 40}, {275, 39}, {277, 45}, {278, 36}, {279, 35}, {280, 33}, {281, 34}, {300, 144}, {301, 20}, {302, 145},
		{303, 161}, {304, 160}, {305, 163}, {306, 162}, {307, 165}, {308, 164}, {311, 91}, {312, 92}, {315, 47},
		{316, 44}, {320, 95}, {321, 258}};
	for (const auto& o : others)
		t[o[0]] = o[1];
	return t;
}

TEST_F(SDLDevice, KeyTableMapsEverySDLKey)
{
	kvtest::InstalledLogger installed;
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	const std::map<int, int> expected = expectedKeyTable();
	ASSERT_EQ(expected.size(), 119u);

	std::map<int, int> got;
	for (int sym = 0; sym < SDLK_LAST; ++sym)
	{
		User.Events.clear();
		User.Logs.clear();
		push(key(true, sym, 'x'));
		ASSERT_TRUE(dev->run());
		if (User.Events.empty())
		{
			EXPECT_TRUE(User.logged("Could not find win32 key for SDL key.")) << sym;
			continue;
		}
		ASSERT_EQ(User.Events.size(), 1u);
		const SEvent& e = User.Events[0];
		EXPECT_EQ(e.EventType, EET_KEY_INPUT_EVENT);
		EXPECT_TRUE(e.KeyInput.PressedDown);
		// right control types a caret on the phone; every other key its Unicode value
		EXPECT_EQ(e.KeyInput.Char, sym == SDLK_RCTRL ? L'^' : L'x') << sym;
		got[sym] = e.KeyInput.Key;
	}
	EXPECT_EQ(got, expected);
	EXPECT_EQ(got.count(SDLK_LEFT), 0u);
	dev->drop();
}

TEST_F(SDLDevice, KeyEventsCarryPressAndModifiers)
{
	struct Case
	{
		bool down;
		int mod;
		bool shift, control;
	} cases[] = {
		{true, KMOD_NONE, false, false},
		{false, KMOD_NONE, false, false},
		{true, KMOD_LSHIFT, true, false},
		{true, KMOD_RSHIFT, true, false},
		{false, KMOD_LCTRL, false, true},
		{true, KMOD_RCTRL | KMOD_RSHIFT, true, true},
		{true, KMOD_LALT | KMOD_CAPS | KMOD_NUM, false, false},
	};
	VezirariDevice* dev = make();
	ASSERT_NE(dev, nullptr);
	for (const Case& c : cases)
	{
		User.Events.clear();
		push(key(c.down, SDLK_a, 'a', c.mod));
		ASSERT_TRUE(dev->run());
		ASSERT_EQ(User.Events.size(), 1u);
		const SEvent::SKeyInput& k = User.Events[0].KeyInput;
		EXPECT_EQ(k.Key, 65);
		EXPECT_EQ(k.Char, L'a');
		EXPECT_EQ(k.PressedDown, c.down) << c.mod;
		EXPECT_EQ(k.Shift, c.shift) << c.mod;
		EXPECT_EQ(k.Control, c.control) << c.mod;
	}
	dev->drop();
}

TEST_F(SDLDevice, NullDriverDeviceHasNoWindowAndMakesNoPhoneCalls)
{
	VezirariDevice* dev = make(video::EDT_NULL);
	ASSERT_NE(dev, nullptr);
	EXPECT_NE(dev->getVideoDriver(), nullptr);
	EXPECT_EQ(getDeviceGLContext(), nullptr);
	EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
	EXPECT_TRUE(platform::pdkCalls().empty());
	dev->drop();
}

TEST_F(SDLDevice, UnavailableDriverTypesGiveNoDevice)
{
	kvtest::InstalledLogger installed;
	struct Case
	{
		int type;
		const char* log;
	} cases[] = {
		{16, "This driver is not available in SDL."},
		{24, "This driver is not available in SDL."},
		{7, "Unable to create video driver of unknown type."},
		{-1, "Unable to create video driver of unknown type."},
	};
	for (const Case& c : cases)
	{
		User.Logs.clear();
		SVezirariCreationParameters p;
		p.DriverType = c.type;
		p.EventReceiver = &User;
		EXPECT_EQ(createDeviceEx(p), nullptr) << c.type;
		EXPECT_TRUE(User.logged(c.log)) << c.type;
	}
}

TEST_F(SDLDevice, GLDeviceOpensItsContextAndAppliesThePhoneSettings)
{
	VezirariDevice* dev = make(video::EDT_OGLES1);
	ASSERT_NE(dev, nullptr) << platform::GLContext::lastError();
	ASSERT_NE(dev->getVideoDriver(), nullptr);
	EXPECT_EQ(dev->getVideoDriver()->getDriverType(), video::EDT_OPENGLES);
	platform::GLContext* gl = getDeviceGLContext();
	ASSERT_NE(gl, nullptr);
	EXPECT_EQ(gl->kind(), platform::GLContext::HEADLESS); // tests run on SDL's dummy video driver
	EXPECT_EQ(gl->width(), 320);
	EXPECT_EQ(gl->height(), 480);
	EXPECT_NE(SDL_GetVideoSurface(), nullptr);
	EXPECT_EQ(pdk(), (std::vector<std::string>{"PDL_SetOrientation(3)", "PDL_NotifyMusicPlaying(1)",
						 "PDL_BannerMessagesEnable(0)"}));

	// a frame cleared through the driver reaches the context's buffer
	video::IVideoDriver* driver = dev->getVideoDriver();
	driver->setClearColor(video::SColor(255, 255, 0, 0));
	driver->beginScene();
	driver->clearBuffers(video::ECBF_COLOR);
	driver->endScene();
	GLubyte px[4] = {};
	glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
	EXPECT_EQ(px[0], 255);
	EXPECT_EQ(px[1], 0);
	EXPECT_TRUE(swapDeviceGLBuffers());

	dev->drop();
	EXPECT_EQ(getDeviceGLContext(), nullptr);
	EXPECT_FALSE(swapDeviceGLBuffers());
}

} // namespace
