#ifndef KV_TESTS_GAME_SUPPORT_TOUCHCONTENT_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_TOUCHCONTENT_H_INCLUDED

// A content folder for the touch controls and sprites: the resources a test
// places, the game application on it, and (for drawing) a real device with
// headless OpenGL ES at 480 by 320.

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/CustomRuvFactory.h"
#include "game/input/TouchScreenRiruPre.h"
#include "platform/gl/GLContext.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/SpriteWriter.h"

#include <GLES/gl.h>

namespace kvtest
{

class TouchContent : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Logged().clear();
		ASSERT_NE(getcwd(OldDir, sizeof(OldDir)), nullptr);
		Dir = makeTempDir();
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Dir.c_str());
		mkdir("data", 0755);
		logger::register_log_callback(capture);
	}

	void TearDown() override
	{
		// the application drops the device
		ruv::VezirariDevice* device = App ? nullptr : Device;
		if (App)
		{
			App->Quit();
			delete App;
			FileManager::Destroy();
		}
		if (device)
			device->drop();
		delete Factory;
		ruv::CRuvFactory::s_instance = nullptr;
		logger::register_log_callback(nullptr);
		EXPECT_EQ(chdir(OldDir), 0);
		removeTree(Dir);
	}

	//! Places a file at a fixed resource id.
	void place(int id, const std::string& path, const std::string& bytes, const std::string& shortName = std::string())
	{
		Table.at(id, path, shortName);
		mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
		writeFileBytes(path, bytes);
	}

	//! Starts the application (with a GL device when gl is set; false without one).
	bool start(bool gl)
	{
		writeFileBytes("data/Res.array", Table.build());
		if (gl)
		{
			Factory = new CustomRuvFactory();
			Device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(480, 320), 16, false,
				false, false, nullptr);
			if (!Device || !ruv::getDeviceGLContext())
			{
				if (glRequired())
					ADD_FAILURE() << "no OpenGL ES device: " << platform::GLContext::lastError();
				return false;
			}
		}
		App = new ContentApplication();
		App->InitRiruPre(Device, 0, 0, 320, 480);
		FileManager::Init();
		return true;
	}

	ruv::video::IVideoDriver* driver() const { return Device->getVideoDriver(); }

	void beginDraw()
	{
		driver()->setClearColor(ruv::video::SColor(255, 0, 0, 0));
		driver()->beginScene();
		driver()->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		driver()->beginScene2D();
	}

	void endDraw()
	{
		driver()->endScene2D();
		driver()->endScene();
		Pixels.assign(480 * 320, RGBA{});
		glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
	}

	//! A pixel read back, origin at the top left.
	RGBA at(int x, int y) const { return Pixels[(size_t)(319 - y) * 480 + (size_t)x]; }

	//! Pixels of the colour inside a rectangle [x0, x1) x [y0, y1).
	int count(const RGBA& c, int x0 = 0, int y0 = 0, int x1 = 480, int y1 = 320) const
	{
		int n = 0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				n += near(at(x, y), c, 8);
		return n;
	}

	//! A w by h piece of the colour at (x, y): at least all but one column of it,
	//! and none of it in a 2-pixel margin around. The driver samples the
	//! texture linearly and may shift a piece by one column, which is allowed.
	bool piece(const RGBA& c, int x, int y, int w, int h) const
	{
		const int in = count(c, x, y, x + w, y + h);
		const int around = count(c, x - 3, y - 2, x + w + 3, y + h + 2) - count(c, x - 1, y, x + w + 1, y + h);
		return in >= (w - 1) * h && around == 0;
	}

	//! Fingers through the application, then the touch screen's frame step.
	void touch(int kind, int x, int y, long id)
	{
		if (kind == 0)
			App->touchBegan((ruv::s16)x, (ruv::s16)y, id);
		else if (kind == 1)
			App->touchMoved((ruv::s16)x, (ruv::s16)y, id);
		else
			App->touchEnded((ruv::s16)x, (ruv::s16)y, id);
		App->GetTouchScreen()->update(Now += 33);
	}

	static bool logged(const std::string& part)
	{
		for (const std::string& line : Logged())
			if (line.find(part) != std::string::npos)
				return true;
		return false;
	}
	static std::vector<std::string>& Logged()
	{
		static std::vector<std::string> lines;
		return lines;
	}

	ResourceTableWriter Table;
	ContentApplication* App = nullptr;
	ruv::VezirariDevice* Device = nullptr;
	CustomRuvFactory* Factory = nullptr;
	std::vector<RGBA> Pixels;
	std::string Dir;
	int Now = 1000;

private:
	static void capture(logger::log_type, const char* text) { Logged().push_back(text); }
	char OldDir[1024];
};

} // namespace kvtest

#endif
