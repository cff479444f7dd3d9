#ifndef KV_TESTS_E2E_GAMEE2EFIXTURE_H_INCLUDED
#define KV_TESTS_E2E_GAMEE2EFIXTURE_H_INCLUDED

// The game in-process on its own content pack, shared by the in-process e2e tests: the real
// application and its states on a real device (SDL's dummy video, headless OpenGL ES), frames
// stepped by the test (100 ms each on the virtual clock), touches pushed as SDL mouse events
// between frames, frames read back and written as PNG pictures. The frames run as kelvara runs
// them from an input script on a fixed step, and every touch and grab is kept as a line of such a
// script, so that the program can replay the play.

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/image/IImage.h"
#include "engine/os/FixedRealTime.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/InputScript.h"
#include "game/app/LoadingState.h"
#include "game/app/Tarn.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuFX.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "platform/cin/CIN.h"
#include "platform/gl/GLContext.h"
#include "tests/e2e/PackFolder.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/GLTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/LevelPlan.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/PackLevels.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/Pictures.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kve2e
{

using kvcontent::Rgb;

// the device's window, portrait; the game's screen is landscape
const int WindowWidth = 320, WindowHeight = 480;
// a frame's step on the virtual clock, as kelvara's KELVARA_FIXED_STEP gives it, unless a test
// steps its own (StepMs)
const unsigned FrameMs = 100;
//! The program's frame grabs of a replay are these names of the play's grabs.
const char* const ReplayPrefix = "replay_";

class GameE2EFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::setCinPlayTime(50);
		platform::clearCinCalls();
		enterNewPackFolder(Dir, OldDir);
		if (HasFatalFailure())
			return;
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}

	void TearDown() override
	{
		if (Application::s_instance)
		{
			Application::s_instance->Quit();
			delete Application::s_instance;
		}
		delete Factory;
		ruv::CRuvFactory::s_instance = nullptr;
		// the settings outlive the game: a test played on god mode leaves the next one in this
		// process without it, as the program starts
		GameSettings::GetInstance()->GodMode = false;
		EXPECT_EQ(chdir(OldDir), 0);
		kvtest::removeTree(Dir);
	}

	//! Starts the game on the pack; false (skipped) without GL.
	bool start()
	{
		// the virtual clock from before the device, as the program sets it for an input script;
		// nothing here talks to a peer on the real clock, so the frames need not wait for it
		ruv::os::setFixedRealTime(true, false);
		Factory = new CustomRuvFactory();
		Device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(WindowWidth, WindowHeight),
			16, false, false, false, nullptr);
		if (!Device || !ruv::getDeviceGLContext())
		{
			if (kvtest::glRequired())
				ADD_FAILURE() << "no OpenGL ES device: " << platform::GLContext::lastError();
			if (Device)
				Device->drop();
			Device = nullptr;
			return false;
		}
		Game = new Tarn();
		Game->InitRiruPre(Device, 0, 0, WindowWidth, WindowHeight);
		std::srand(InputScript::FixedRandomSeed);
		return true;
	}

	//! One iteration of the program's frame loop, a step after the last: events, then the frame.
	void frame()
	{
		if (Frames)
			ruv::os::advanceFixedRealTime(StepMs);
		++Frames;
		Device->run();
		if (Device->isWindowMinimized())
			Device->yield();
		else
			Game->Update();
	}

	template <class T>
	T* current() const
	{
		return dynamic_cast<T*>(Game->GetCurrentState());
	}

	//! Frames until the current state is a T; null when it is not within limit frames.
	template <class T>
	T* runUntil(int limit)
	{
		for (int i = 0; i < limit && !current<T>(); ++i)
			frame();
		return current<T>();
	}

	//! From the program's start to its start menu, shown; false when it does not come.
	bool reachStartMenu()
	{
		if (!runUntil<FlashMenu>(60))
			return false;
		for (int i = 0; i < 120 && !topPageIs(kvcontent::menu::StartPage); ++i)
			frame();
		for (int i = 0; i < 3; ++i)
			frame();
		return topPageIs(kvcontent::menu::StartPage);
	}

	//! From a level's loading screen to the level running; null when it does not come.
	Gameplay* startLoadedLevel()
	{
		LoadingState* loading = runUntil<LoadingState>(40);
		if (!loading)
			return nullptr;
		frame();
		loading->SetReady();
		Gameplay* level = runUntil<Gameplay>(4);
		for (int i = 0; i < 20 && level && !level->m_world->IsReallyStarted(); ++i)
			frame();
		return level && level->m_world->IsReallyStarted() ? level : nullptr;
	}

	//! From the start menu, through the campaign's level choice, to its level (0 or 1) running;
	//! null when it does not come.
	Gameplay* enterCampaignLevel(int level)
	{
		if (!reachStartMenu())
			return nullptr;
		tap(kvcontent::campaign::Campaign);
		for (int i = 0; i < 20 && !topPageIs(kvcontent::campaign::LevelChoicePage); ++i)
			frame();
		for (int i = 0; i < 5; ++i)
			frame();
		tap(kvcontent::campaign::LevelButtons[level]);
		return startLoadedLevel();
	}

	//! The level running, and its objects by name.
	static World& world() { return *Gameplay::s_instance->m_world; }
	static GameObject* object(const char* name) { return world().GetObjects()->GetGameObjectByName(name); }
	//! The character of that name; null for none, or for an object of another kind.
	static Character* character(const char* name)
	{
		GameObject* o = object(name);
		return o && o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o) : nullptr;
	}
	//! Whether the object's state machine stands in its state of that index.
	static bool inState(GameObject* o, int index)
	{
		return o && o->Automat && o->Automat->GetCurrentState() == o->Automat->GetState(index);
	}

	//! The plan of the level running: TRAINING, a campaign level or the match map; null for none.
	static const kvcontent::plan::Plan* runningPlan()
	{
		const int d = Gameplay::s_instance ? Gameplay::s_instance->WorldToLoad : -1;
		if (d == kvcontent::FirstLevelIds().descriptor)
			return &kvcontent::levels::training();
		if (d == kvcontent::multiplayer::MapIds().descriptor)
			return &kvcontent::levels::matchMap();
		for (int level = 0; level < kvcontent::campaign::LevelCount; ++level)
			if (d == kvcontent::campaign::levelIds(level).descriptor)
				return &kvcontent::campaign::levelPlan(level);
		return nullptr;
	}

	//! The doorways' points on the way from where the player stands to (x, z) in the running level:
	//! a point before each doorway and one past it; the first doorway's point before it left out
	//! when he already stands in line with it, nearer to it.
	static std::vector<kvcontent::plan::Point> wayTo(float x, float z)
	{
		const kvcontent::plan::Plan* shape = runningPlan();
		const ruv::core::vector3df p = Gameplay::GetPlayer()->GetPosition();
		std::vector<kvcontent::plan::Point> way = shape ? shape->way(p.X, p.Z, x, z) : std::vector<kvcontent::plan::Point>();
		if (way.size() >= 2)
		{
			const float nx = way[1].x - way[0].x, nz = way[1].z - way[0].z, length = std::sqrt(nx * nx + nz * nz);
			const float mx = (way[0].x + way[1].x) / 2, mz = (way[0].z + way[1].z) / 2;
			const float along = ((p.X - mx) * nx + (p.Z - mz) * nz) / length;
			const float aside = std::fabs((p.X - mx) * nz - (p.Z - mz) * nx) / length;
			if (along > -length / 2 && along <= 0 && aside < 15)
				way.erase(way.begin());
		}
		return way;
	}

	//! The frame just drawn, as the program's frame grab writes it; the replay grabs it too.
	void screenshot(const char* name)
	{
		ruv::video::IVideoDriver* driver = Device->getVideoDriver();
		ruv::video::IImage* image = driver->createScreenShot();
		ASSERT_NE(image, nullptr);
		const std::string path = std::string(KV_E2E_OUTPUT_DIR) + "/" + name;
		EXPECT_TRUE(driver->writeImageToFile(image, path.c_str())) << path;
		image->drop();
		Recording +=
			kvtest::script::shot((Frames - 1) * StepMs, KV_E2E_OUTPUT_DIR, std::string(ReplayPrefix) + name);
	}

	//! A mouse button event on the portrait window where a finger on the
	//! landscape screen's point (x, y) would be: the mouse stands for the finger.
	void mouse(Uint8 type, int x, int y)
	{
		touch(type == SDL_MOUSEBUTTONDOWN ? InputScript::Down : InputScript::Up, x, y);
	}

	//! The mouse moved, with its button held, to where a finger on the landscape screen's point
	//! (x, y) would be.
	void motion(int x, int y) { touch(InputScript::Move, x, y); }

	//! The touch as the program's input script gives it, for the next frame, and its script line.
	void touch(InputScript::Kind kind, int x, int y)
	{
		InputScript::Step step;
		step.ms = Frames * StepMs;
		step.kind = kind;
		step.a = WindowWidth - y;
		step.b = x;
		SDL_Event e;
		ASSERT_TRUE(InputScript::toEvent(step, e));
		ASSERT_EQ(SDL_PushEvent(&e), 0);
		const char* name = kind == InputScript::Down ? "down" : kind == InputScript::Up ? "up" : "move";
		Recording += kvtest::script::touch(step.ms, name, step.a, step.b);
	}

	//! The landscape screen's pixel (x, y), top row first, from the portrait surface.
	static Rgb screenPixel(const std::vector<kvtest::RGBA>& surface, int x, int y)
	{
		// landscape (x, y) lies at portrait column width - 1 - y, row x from the top
		const kvtest::RGBA p = surface[(size_t)(WindowHeight - 1 - x) * WindowWidth + (WindowWidth - 1 - y)];
		return Rgb{p.r, p.g, p.b};
	}

	//! A finger down and up again, a frame each, on the middle of a button.
	void tap(const kvcontent::menu::Button& b)
	{
		mouse(SDL_MOUSEBUTTONDOWN, b.x + b.width / 2, b.y + b.height / 2);
		frame();
		mouse(SDL_MOUSEBUTTONUP, b.x + b.width / 2, b.y + b.height / 2);
		frame();
	}

	//! A tap on the start menu's language button, then on the language page's button.
	void chooseLanguage(const kvcontent::menu::Button& choice)
	{
		tap(kvcontent::menu::Language);
		for (int i = 0; i < 20 && !topPageIs(kvcontent::menu::LanguagePage); ++i)
			frame();
		ASSERT_TRUE(topPageIs(kvcontent::menu::LanguagePage)) << "on top: " << topPage();
		for (int i = 0; i < 3; ++i)
			frame();
		tap(choice);
	}

	static std::string topPage()
	{
		MenuFX::State* top = MenuManager::s_instance->GetMenuFX()->GetCurrentState();
		return top ? top->GetName() : "no page";
	}

	static bool topPageIs(const char* name) { return topPage() == name; }

	//! The text a button's label shows, without its markup.
	static std::string label(const kvcontent::menu::Button& b)
	{
		return text(std::string(b.page) + "." + b.name + ".label");
	}

	//! The text of the field at a path, without its markup.
	static std::string text(const std::string& path)
	{
		return plainText(MenuManager::s_instance->GetMenuFX()->Find(path.c_str()));
	}

	//! A field's text without its markup.
	static std::string plainText(vqswf::character* field)
	{
		const char* html = field ? DudodeZU::GetText(field) : nullptr;
		std::string plain;
		bool inTag = false;
		for (const char* c = html ? html : ""; *c; ++c)
			if (*c == '<')
				inTag = true;
			else if (*c == '>')
				inTag = false;
			else if (!inTag)
				plain += *c;
		return plain;
	}

	static std::vector<kvtest::RGBA> surface()
	{
		std::vector<kvtest::RGBA> out((size_t)WindowWidth * WindowHeight);
		glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
		return out;
	}

	//! A frame's step on the virtual clock (ms), set before the first frame.
	unsigned StepMs = FrameMs;
	//! Frames run so far; the next runs at Frames * StepMs of the run.
	unsigned Frames = 0;
	//! Every touch and frame grab so far as input-script lines, as they came (a grab may follow
	//! the next frame's touches: kvtest::script::inTimeOrder sorts them).
	std::string Recording;
	std::string Dir;
	char OldDir[1024];
	CustomRuvFactory* Factory = nullptr;
	ruv::VezirariDevice* Device = nullptr;
	Tarn* Game = nullptr;
};

inline bool near(const Rgb& a, const Rgb& b, int tolerance)
{
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

//! Whether the colour is one the room is drawn in (its floor, walls or ceiling), give or take.
inline bool roomColour(const Rgb& c, const kvcontent::plan::Room& room, int tolerance = 8)
{
	for (const Rgb& own : kvcontent::plan::colours(room))
		if (near(c, own, tolerance))
			return true;
	return false;
}

inline std::string describe(const Rgb& c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

} // namespace kve2e

#endif
