// MD2 key frames drawn through the OpenGL ES driver and read back: a triangle
// moving between two key frames lands at the blended place for each frame number.
#include "engine/io/CFileSystem.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/support/GLTest.h"
#include "tests/support/MeshFileWriters/Md2Writer.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class KeyFrameMeshGLTest : public GLTest
{
protected:
	void SetUp() override
	{
		GLTest::SetUp();
		if (!Context)
			return;
		ASSERT_FALSE(Files.Path.empty());
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_OGLES1;
		p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
		Driver = video::createOpenGLES1Driver(p, FileSystem);
		ASSERT_NE(Driver, nullptr);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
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

	void draw(IMesh* mesh)
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		const core::matrix4 identity;
		Driver->setTransform(video::ETS_PROJECTION, identity);
		Driver->setTransform(video::ETS_VIEW, identity);
		Driver->setTransform(video::ETS_WORLD, identity);
		IMeshBuffer* b = mesh->getMeshBuffer(0);
		video::SMaterial m = b->getMaterial();
		m.setFlag(video::EMF_LIGHTING, false);
		m.setFlag(video::EMF_BACK_FACE_CULLING, false);
		Driver->setMaterial(m);
		Driver->drawMeshBuffer(b);
		Driver->endScene();
	}

	TempFolder Files;
	io::CFileSystem* FileSystem = nullptr;
	video::IVideoDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
};

} // namespace

TEST_F(KeyFrameMeshGLTest, Md2TriangleLandsAtTheBlendedPlace)
{
	// a thin upright triangle at x = -0.5 in key frame 0 and x = +0.5 in key frame 1:
	// file x and z are the screen's x and y (z becomes the mesh's Y), scaled into -1..1
	Md2Model m;
	m.texcoords = {{0, 0}};
	m.triangles = {{0, 1, 2, 0, 0, 0}};
	for (int k = 0; k < 2; ++k)
	{
		Md2Frame f;
		f.name = "move";
		for (int i = 0; i < 3; ++i)
		{
			f.scale[i] = 0.01f;
			f.translate[i] = -1;
		}
		const uint8_t x = (uint8_t)(50 + 100 * k);
		f.vertices = {{(uint8_t)(x - 4), 100, 50, 0}, {(uint8_t)(x + 4), 100, 50, 0}, {x, 100, 150, 0}};
		m.frames.push_back(f);
	}
	std::string path = Files.put("move.md2", writeMd2(m));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	const int w = surfaceWidth();
	const int row = surfaceHeight() / 2 - 20;
	// frames 0..3 go from key frame 0 toward 1; 4..7 from 1 back toward the loop's first
	const float expected[8] = {-0.5f, -0.25f, 0.f, 0.25f, 0.5f, 0.25f, 0.f, -0.25f};
	for (int frame = 0; frame < 8; ++frame)
	{
		SCOPED_TRACE(frame);
		draw(mesh->getMesh(frame, 255, 0, 7));
		const int column = (int)((expected[frame] + 1.f) * 0.5f * (float)w);
		EXPECT_EQ(pixel(column, row), (RGBA{255, 255, 255, 255}));
		for (float other : {-0.5f, 0.5f})
		{
			if (std::fabs(other - expected[frame]) > 0.2f)
			{
				EXPECT_EQ(pixel((int)((other + 1.f) * 0.5f * (float)w), row), (RGBA{0, 0, 0, 255}));
			}
		}
	}
	expectNoGLError();
}

} // namespace kvtest
