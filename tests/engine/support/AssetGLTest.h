#ifndef KV_TESTS_ENGINE_ASSETGLTEST_H_INCLUDED
#define KV_TESTS_ENGINE_ASSETGLTEST_H_INCLUDED

// Asset scenes drawn by the GL ES driver, headless, pixels read back.

#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/video/gl/GLDriverFixture.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/BdaeWriter.h"

#include <unistd.h>

namespace kvtest
{

//! The colours asset scenes are drawn in, as read back.
const RGBA BLACK{0, 0, 0, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
	WHITE{255, 255, 255, 255}, YELLOW{255, 255, 0, 255};

//! A GL ES driver on a 64x64 surface in a fresh folder, its scene manager and an
//! asset cache; asset files written there and built below the manager's root.
class AssetGLTest : public GLDriverTest
{
protected:
	int surfaceWidth() const override { return 64; }
	int surfaceHeight() const override { return 64; }
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		Dir = makeTempDir();
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		FileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		// a driver that loads the asset files' pictures from the folder
		Driver->drop();
		ruv::SVezirariCreationParameters p;
		p.DriverType = ruv::video::EDT_OGLES1;
		p.WindowSize = ruv::core::dimension2d<ruv::s32>(surfaceWidth(), surfaceHeight());
		Driver = static_cast<ruv::video::COpenGLESDriver*>(ruv::video::createOpenGLES1Driver(p, FileSystem));
		ASSERT_NE(nullptr, Driver);
		Cache = new (ruv::EMH_DEFAULT) ruv::collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		Smgr = new (ruv::EMH_DEFAULT) ruv::scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		if (Cache)
			Cache->drop();
		if (FileSystem)
			FileSystem->drop();
		if (!Dir.empty())
		{
			EXPECT_EQ(chdir("/"), 0);
			removeTree(Dir);
		}
		GLDriverTest::TearDown();
	}

	//! Builds the file's scene below the manager's root.
	ruv::collada::CRootSceneNode* load(const kvtest::BdaeWriter& w)
	{
		const std::vector<uint8_t> bytes = w.build();
		writeFileBytes(Dir + "/s.bdae", std::string(bytes.begin(), bytes.end()));
		ruv::scene::ISceneNode* root = ruv::collada::CColladaDatabase::constructScene(
			"s.bdae", false, &ruv::collada::CColladaDatabase::DefaultFactory);
		if (!root)
			return nullptr;
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		return dynamic_cast<ruv::collada::CRootSceneNode*>(root);
	}
	void camera(const ruv::core::vector3df& at, const ruv::core::vector3df& target = ruv::core::vector3df(0, 0, 0))
	{
		if (!Cam)
			Cam = Smgr->addCameraSceneNode(nullptr, at, target);
		Cam->setPosition(at);
		Cam->setTarget(target);
	}
	void frame(ruv::f32 step = 0)
	{
		Driver->setClearColor(ruv::video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		Smgr->update(step);
		Smgr->drawAll();
		Driver->endScene();
		expectNoGLError("frame");
	}
	//! The pixel onto which a world point projects through the active camera.
	RGBA at(const ruv::core::vector3df& p)
	{
		ruv::scene::ICameraSceneNode* cam = Smgr->getActiveCamera();
		ruv::core::matrix4 m = cam->getProjectionMatrix() * cam->getViewMatrix();
		ruv::f32 h[4];
		m.transformVect(h, p);
		const ruv::f32 x = (h[0] / h[3] + 1.f) * 0.5f * surfaceWidth();
		const ruv::f32 y = (1.f - h[1] / h[3]) * 0.5f * surfaceHeight();
		return topPixel((int)x, (int)y);
	}
	RGBA centre() { return topPixel(surfaceWidth() / 2, surfaceHeight() / 2); }

	std::string Dir;
	ruv::io::IFileSystem* FileSystem = nullptr;
	ruv::collada::CResFileManager* Cache = nullptr;
	ruv::scene::CSceneManager* Smgr = nullptr;
	ruv::scene::ICameraSceneNode* Cam = nullptr;
};

} // namespace kvtest

#endif
