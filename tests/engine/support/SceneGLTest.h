#ifndef KV_TESTS_ENGINE_SCENEGLTEST_H_INCLUDED
#define KV_TESTS_ENGINE_SCENEGLTEST_H_INCLUDED

// A scene manager over the GL ES driver, headless, with a disk file system and a
// fresh folder for the files a test writes.

#include "engine/core/ruvMemory.h"
#include "engine/io/CFileSystem.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/support/GLTest.h"

namespace kvtest
{

class SceneGLTest : public GLTest
{
protected:
	void SetUp() override
	{
		GLTest::SetUp();
		if (!Context)
			return;
		ASSERT_FALSE(Files.Path.empty());
		FileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		ruv::SVezirariCreationParameters p;
		p.DriverType = ruv::video::EDT_OGLES1;
		p.WindowSize = ruv::core::dimension2d<ruv::s32>(surfaceWidth(), surfaceHeight());
		Driver = ruv::video::createOpenGLES1Driver(p, FileSystem);
		ASSERT_NE(Driver, nullptr);
		Smgr = new (ruv::EMH_DEFAULT) ruv::scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		if (Driver)
			Driver->drop();
		if (FileSystem)
			FileSystem->drop();
		GLTest::TearDown();
	}

	TempFolder Files;
	ruv::io::CFileSystem* FileSystem = nullptr;
	ruv::video::IVideoDriver* Driver = nullptr;
	ruv::scene::CSceneManager* Smgr = nullptr;
};

} // namespace kvtest

#endif
