#ifndef KV_TESTS_GAME_SUPPORT_APPCONTENT_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_APPCONTENT_H_INCLUDED

// A content folder with the application flow at 1619, the intro movie at 344, the logo, the
// menus' movie (all green) and the written test level (descriptor 110), and the game
// application on a real device (SDL dummy video, headless OpenGL ES).

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/Tarn.h"
#include "platform/cin/CIN.h"
#include "platform/gl/GLContext.h"
#include "platform/pdk/PDL.h"
#include "tests/support/GLTest.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/SwfWriter.h"
#include "tools/writers/TgaWriter.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvtest
{

typedef StateDataWriter::State FlowState;

inline FlowState flowState(int type, std::vector<std::vector<int32_t>> transitions, std::vector<int32_t> extra = {})
{
	FlowState s;
	s.type = type;
	s.transitions = std::move(transitions);
	s.extra = std::move(extra);
	return s;
}

// The game application whose frame steps are recorded.
class RecordingTarn : public Tarn
{
public:
	void _Update(int dt) override
	{
		Steps.push_back(dt);
		Tarn::_Update(dt);
	}
	std::vector<int> Steps;
};

// A content folder with the application flow at 1619, the intro movie at 344 and
// the logo, and the game application on a real device (SDL dummy video,
// headless OpenGL ES).
class AppContent : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::setPdkLogging(false);
		platform::setCinLogging(false);
		platform::setCinPlayTime(40);
		platform::clearCinCalls();
		ASSERT_NE(getcwd(OldDir, sizeof(OldDir)), nullptr);
		Dir = makeTempDir();
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Dir.c_str());
		mkdir("data", 0755);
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
		EXPECT_EQ(chdir(OldDir), 0);
		removeTree(Dir);
	}

	//! The written level's descriptor: the world to load.
	static constexpr int LevelWorld = 110;

	//! Writes the content and starts the application on it; false (skipped) without GL. A chapter
	//! list is written when chapters are given.
	bool start(const StateDataWriter& flow, const std::vector<int32_t>& chapters = {})
	{
		ResourceTableWriter table;
		table.add("data/corvane.tga");
		// the multiplayer map 105: the written test level
		// (its ids past the fillers that other tests write as menus)
		levelfiles::LevelIds ids;
		int* const fields[] = {&ids.descriptor, &ids.level, &ids.roomMap, &ids.light, &ids.floor0, &ids.floor1,
			&ids.grid0, &ids.grid1, &ids.objects, &ids.crate, &ids.sky, &ids.sun, &ids.objectiveTree, &ids.cameraRig,
			&ids.effect, &ids.fighterStates, &ids.soldier, &ids.gate, &ids.gateStates, &ids.gateOpen, &ids.dope,
			&ids.beacon, &ids.playerBody};
		for (int* f : fields)
			*f += 100;
		std::vector<levelfiles::LevelFile> files =
			levelfiles::levelFiles(ids, "data/levels/level105", "level105");
		files.push_back({344, "data/movies/intro.mp4", ""});
		files.push_back({1619, "data/flow.bin", ""});
		files.push_back({3151, "data/menus/front.swf", ""});
		if (!chapters.empty())
			files.push_back({2637, "data/levels/chapters.bin", chapterList(chapters)});
		std::sort(files.begin(), files.end(),
			[](const levelfiles::LevelFile& a, const levelfiles::LevelFile& b) { return a.id < b.id; });
		for (const levelfiles::LevelFile& f : files)
		{
			table.at(f.id, f.path);
			if (!f.bytes.empty())
			{
				for (size_t slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', slash + 1))
					mkdir(f.path.substr(0, slash).c_str(), 0755);
				writeFileBytes(f.path, f.bytes);
			}
		}
		writeFileBytes("data/Res.array", table.build());
		// the menus' movie: a page all green, so that a frame it is shown in shows (the
		// movie's own stage stays clear over the game's frame)
		SwfMenuMovie menus;
		menus.background = SwfColor{0, 255, 0, 255};
		SwfMenuPage green;
		green.name = "menu_green";
		green.background = SwfColor{0, 255, 0, 255};
		menus.pages.push_back(green);
		mkdir("data/menus", 0755);
		writeFileBytes("data/menus/front.swf", menus.build());
		writeFileBytes("data/corvane.tga", tgaFile(16, 16, 255, 0, 0));
		writeFileBytes("data/flow.bin", flow.build());

		Factory = new CustomRuvFactory();
		Device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false,
			false, false, nullptr);
		if (!Device || !ruv::getDeviceGLContext())
		{
			if (glRequired())
				ADD_FAILURE() << "no OpenGL ES device: " << platform::GLContext::lastError();
			if (Device)
				Device->drop();
			Device = nullptr;
			return false;
		}
		Game = new RecordingTarn();
		Game->InitRiruPre(Device, 0, 0, 320, 480);
		return true;
	}

	//! One iteration of the frame loop: events, then the frame.
	void frame()
	{
		Device->run();
		Game->Update();
	}

	//! A frame whose step is about ms (the last frame time set back).
	void frameAfter(unsigned ms)
	{
		Game->SetLastFrameTime(Device->getTimer()->getRealTime() - ms);
		Game->Update();
	}

	std::vector<RGBA> pixels() const
	{
		std::vector<RGBA> out(320 * 480);
		glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
		return out;
	}

	int count(const RGBA& colour) const
	{
		int n = 0;
		for (const RGBA& p : pixels())
			n += p == colour;
		return n;
	}

	template <class T>
	T* current() const
	{
		return dynamic_cast<T*>(Game->GetCurrentState());
	}

	static void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 0); }

	std::string Dir;
	char OldDir[1024];
	CustomRuvFactory* Factory = nullptr;
	ruv::VezirariDevice* Device = nullptr;
	RecordingTarn* Game = nullptr;
};

} // namespace kvtest

#endif
