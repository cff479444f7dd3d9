#ifndef KV_TESTS_GAME_SUPPORT_LEVELCONTENT_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_LEVELCONTENT_H_INCLUDED

// A content folder holding the two-floor level of tools/writers/LevelFixtures.h, listed by
// the resource table, with a device whose scene manager is the game's: the OpenGL ES driver
// (headless, pixels read back) or the null driver.

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/CustomRuvFactory.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/SceneAnimationSet.h"
#include "platform/gl/GLContext.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/LevelFixtures.h"

#include <GLES/gl.h>

namespace kvtest
{

class LevelContent : public GameContent
{
protected:
	static constexpr int Side = 64;

	//! Writes the level and starts a device of that driver; false (test skipped) without GL.
	bool start(ruv::video::E_DRIVER_TYPE driver, const std::vector<levelfiles::LevelFile>& extra = {})
	{
		ResourceTableWriter table;
		std::vector<levelfiles::LevelFile> files = levelfiles::levelFiles(Ids, "data/levels/level0", "level0");
		files.insert(files.end(), extra.begin(), extra.end());
		std::sort(files.begin(), files.end(),
			[](const levelfiles::LevelFile& a, const levelfiles::LevelFile& b) { return a.id < b.id; });
		for (const levelfiles::LevelFile& f : files)
		{
			table.at(f.id, f.path);
			write(f.path, f.bytes);
		}
		startTable(table);
		Factory = new CustomRuvFactory();
		Device = ruv::createDevice(driver, ruv::core::dimension2d<ruv::s32>(Side, Side), 16, false, false, false, nullptr);
		if (driver == ruv::video::EDT_OGLES1 && (!Device || !ruv::getDeviceGLContext()))
		{
			if (Device)
				Device->drop();
			Device = nullptr;
			if (glRequired())
				ADD_FAILURE() << "no OpenGL ES device: " << platform::GLContext::lastError();
			return false;
		}
		if (!Device)
			return false;
		App->Init(Device);
		Smgr = Device->getSceneManager();
		Driver = Device->getVideoDriver();
		return true;
	}

	void TearDown() override
	{
		SceneAnimationSet::ClearAnimationSets();
		ParticleSystemManager::Destroy();
		GameContent::TearDown();
		ruv::CRuvFactory::s_instance = nullptr;
		delete Factory;
	}

	RGBA pixel(int x, int y) const
	{
		RGBA p;
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
		return p;
	}

	levelfiles::LevelIds Ids;
	CustomRuvFactory* Factory = nullptr;
	ruv::VezirariDevice* Device = nullptr;
	ruv::scene::ISceneManager* Smgr = nullptr;
	ruv::video::IVideoDriver* Driver = nullptr;
};

} // namespace kvtest

#endif
