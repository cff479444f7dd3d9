#ifndef KV_TESTS_GAME_SUPPORT_MODELCONTENT_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_MODELCONTENT_H_INCLUDED

// A content folder holding the character model, its animation files and an
// effect, listed by the resource table, with a headless OpenGL ES device that
// the application uses (its scene manager, its asset cache).

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/SceneAnimationSet.h"
#include "platform/gl/GLContext.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/ModelFixtures.h"

#include <GLES/gl.h>

namespace kvtest
{

class ModelContent : public GameContent
{
protected:
	static constexpr int ModelId = 0;
	static constexpr int WalkId = 1;
	static constexpr int RunId = 2;
	static constexpr int MissingId = 4;
	static constexpr int RulesId = 7;
	static constexpr int Side = 64;

	void SetUp() override
	{
		GameContent::SetUp();
		models::ModelFiles files;
		ResourceTableWriter table;
		table.add(files.model);
		const std::vector<std::vector<uint8_t>> anims = models::animationFiles();
		for (size_t i = 0; i < files.animations.size(); ++i)
		{
			table.add(files.animations[i]);
			write(files.animations[i], std::string(anims[i].begin(), anims[i].end()));
		}
		// listed, never written: a damaged package
		table.add("data/anims/char_lost.bdae");
		table.add("data/fx/spark.xml");
		table.add("data/fx/empty.xml");
		table.add("data/models/rules.bdae");
		const std::vector<uint8_t> model = models::character().build();
		write(files.model, std::string(model.begin(), model.end()));
		write("data/fx/spark.xml", models::effectFile(20, 40, 300));
		write("data/fx/empty.xml", "<ruv_scene></ruv_scene>");
		const std::vector<uint8_t> rules = models::materialRules().build();
		write("data/models/rules.bdae", std::string(rules.begin(), rules.end()));
		moreFiles(table);
		startTable(table);
		Device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(Side, Side), 16, false,
			false, false, nullptr);
		if (!Device || !ruv::getDeviceGLContext())
		{
			if (Device)
				Device->drop();
			Device = nullptr;
			if (glRequired())
				FAIL() << "no OpenGL ES device: " << platform::GLContext::lastError();
			GTEST_SKIP() << "no OpenGL ES device: " << platform::GLContext::lastError();
		}
		App->Init(Device);
		Smgr = Device->getSceneManager();
		Driver = Device->getVideoDriver();
	}

	//! A test's own files, written and listed before the table starts.
	virtual void moreFiles(ResourceTableWriter&) {}

	void TearDown() override
	{
		SceneAnimationSet::ClearAnimationSets();
		ParticleSystemManager::Destroy();
		GameContent::TearDown();
	}

	//! One frame: clear to the colour, animate and draw the scene.
	void frame(ruv::u32 timeMs = 0, ruv::video::SColor clear = ruv::video::SColor(255, 0, 0, 0))
	{
		Driver->setClearColor(clear);
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		Smgr->update((ruv::f32)timeMs);
		Smgr->drawAll();
		DrawCalls = Driver->getDrawCallCount();
		Driver->endScene();
	}

	RGBA pixel(int x, int y) const
	{
		RGBA p;
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
		return p;
	}

	ruv::VezirariDevice* Device = nullptr;
	ruv::scene::ISceneManager* Smgr = nullptr;
	ruv::video::IVideoDriver* Driver = nullptr;
	//! The draw calls of the last frame's scene.
	ruv::u32 DrawCalls = 0;
};

} // namespace kvtest

#endif
