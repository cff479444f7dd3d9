// Terrains and octree nodes drawn through the OpenGL ES driver and read back.
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/COctTreeSceneNode.h"
#include "engine/nodes/CShadowVolumeSceneNode.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/video/SLight.h"
#include "tests/engine/video/gl/GLDriverFixture.h"
#include "tools/writers/HeightMapWriter.h"

#include <cmath>
#include <set>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{

namespace
{

class TerrainOctTreeGLTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		GLDriverTest::TearDown();
	}

	void frame()
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
	}

	//! The screen point of a world point through the active camera, top-left origin.
	core::vector2df project(const core::vector3df& p)
	{
		ICameraSceneNode* cam = Smgr->getActiveCamera();
		core::matrix4 m = cam->getProjectionMatrix() * cam->getViewMatrix();
		f32 h[4];
		m.transformVect(h, p);
		return core::vector2df((h[0] / h[3] + 1.f) * 0.5f * surfaceWidth(), (1.f - h[1] / h[3]) * 0.5f * surfaceHeight());
	}

	CSceneManager* Smgr = nullptr;
};

f32 wave(int r, int c)
{
	return 10.f + 9.f * std::sin(r * 0.37f) * std::cos(c * 0.29f);
}

} // namespace

// Patches at several levels side by side: inside the terrain's outline seen from above,
// every pixel is terrain (a crack between patches would show the background).
TEST_F(TerrainOctTreeGLTest, MixedLevelTerrainsDrawWithoutCracks)
{
	struct Case
	{
		int side;
		f32 height;
		f64 thresholds[4];
	};
	// the driver draws at most 65,535 triangles a call: the 257² terrain is kept below that
	const Case cases[] = {{129, 150.f, {0, 152, 156, 162}}, {257, 300.f, {0, 301, 306, 315}}};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.side);
		std::vector<uint16_t> samples;
		for (int r = 0; r < k.side; ++r)
			for (int c = 0; c < k.side; ++c)
				samples.push_back((uint16_t)wave(r, c));
		const std::string bytes = rawHeights16(samples);
		io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile((void*)bytes.data(), (long)bytes.size(), "t.raw", false);
		const f32 mid = (f32)(k.side - 1) / 2;
		ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, core::vector3df(mid, k.height, mid),
			core::vector3df(mid, 0, mid));
		cam->setUpVector(core::vector3df(0, 0, 1));
		cam->setFarValue(10000.f);
		CTerrainSceneNode* t = new (EMH_DEFAULT) CTerrainSceneNode(nullptr, -1, 4, ETPS_17, core::vector3df(0, 0, 0),
			core::quaternion(), core::vector3df(1, 1, 1));
		Smgr->getRootSceneNode()->addChild(t);
		t->drop();
		ASSERT_TRUE(Driver->HasElementIndexUint);
		ASSERT_TRUE(t->loadHeightMapRAW(file, 16, video::SColor(255, 255, 255, 255), 0));
		file->drop();
		t->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
		t->getMaterial(0)->setFlag(video::EMF_BACK_FACE_CULLING, false);
		for (s32 i = 0; i < 4; ++i)
			t->overrideLODDistance(i, k.thresholds[i]);

		frame();
		{
			video::CGLCallCounter calls;
			frame();
			EXPECT_EQ(calls.drawCalls(), 1u);
		}
		core::array<s32> lods;
		t->getCurrentLODOfPatches(lods);
		std::set<s32> levels(lods.const_pointer(), lods.const_pointer() + lods.size());
		EXPECT_GE(levels.size(), 3u);
		EXPECT_EQ(levels.count(-1), 0u);
		EXPECT_LT(t->getIndexCount(), (u32)(k.side - 1) * (k.side - 1) * 6);

		// the outline's inner rectangle: the inset square's corners at the lowest and highest heights
		const f32 in = 4.f, out = (f32)(k.side - 1) - 4.f;
		const core::vector2df a0 = project(core::vector3df(in, 20.f, in)), a1 = project(core::vector3df(out, 20.f, out));
		const core::vector2df b0 = project(core::vector3df(in, 0.f, in)), b1 = project(core::vector3df(out, 0.f, out));
		const int x0 = (int)std::ceil(std::max(std::min(a0.X, a1.X), std::min(b0.X, b1.X)));
		const int x1 = (int)std::floor(std::min(std::max(a0.X, a1.X), std::max(b0.X, b1.X)));
		const int y0 = (int)std::ceil(std::max(std::min(a0.Y, a1.Y), std::min(b0.Y, b1.Y)));
		const int y1 = (int)std::floor(std::min(std::max(a0.Y, a1.Y), std::max(b0.Y, b1.Y)));
		ASSERT_LT(x0 + 50, x1);
		ASSERT_LT(y0 + 50, y1);
		int holes = 0;
		for (int y = y0; y <= y1; ++y)
			for (int x = x0; x <= x1; ++x)
				if (topPixel(x, y) == RGBA{0, 0, 0, 255})
					++holes;
		EXPECT_EQ(holes, 0);
		// outside the terrain the background shows
		EXPECT_EQ(topPixel(2, 2), (RGBA{0, 0, 0, 255}));
		if (k.side == 257)
		{
			// without GL's 32-bit indices the list is narrowed, and refused past 65,535
			Driver->HasElementIndexUint = false;
			video::CGLCallCounter calls;
			frame();
			EXPECT_EQ(calls.drawCalls(), 0u);
			Driver->HasElementIndexUint = true;
		}
		t->remove();
		cam->remove();
	}
}

namespace
{

//! A height grid of n × n quads over [x0, x0 + n] × [z0, z0 + n] in one colour.
SMeshBuffer* grid(int n, f32 x0, f32 z0, f32 y0, video::SColor color, bool flat)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (int i = 0; i <= n; ++i)
		for (int j = 0; j <= n; ++j)
		{
			const f32 y = flat ? y0 : y0 + 3.f * std::sin((x0 + i) * 0.3f) * std::cos((z0 + j) * 0.21f);
			b->Vertices.push_back(video::S3DVertex(x0 + i, y, z0 + j, 0, 1, 0, color, 0, 0));
		}
	for (int i = 0; i < n; ++i)
		for (int j = 0; j < n; ++j)
		{
			const u16 a = (u16)(i * (n + 1) + j), c = (u16)(a + n + 1);
			for (u16 v : {a, c, (u16)(a + 1), (u16)(a + 1), c, (u16)(c + 1)})
				b->Indices.push_back(v);
		}
	b->getMaterial().setFlag(video::EMF_LIGHTING, false);
	b->getMaterial().setFlag(video::EMF_BACK_FACE_CULLING, false);
	b->recalculateBoundingBox();
	return b;
}

} // namespace

// 20,000 triangles in three chunks, one transparent, drawn through the octree and plainly
// buffer by buffer: the pictures agree from every pose, also under a rotated,
// non-uniformly scaled node.
TEST_F(TerrainOctTreeGLTest, OctTreeDrawsWhatThePlainMeshDraws)
{
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* parts[3] = {grid(64, 0, 0, 0, video::SColor(255, 200, 40, 40), false),
		grid(64, 64, 0, 0, video::SColor(255, 40, 200, 40), false), grid(44, 20, 10, 6, video::SColor(128, 40, 40, 230), true)};
	parts[2]->getMaterial().setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	for (SMeshBuffer* b : parts)
	{
		mesh->addMeshBuffer(b);
		b->drop();
	}
	mesh->recalculateBoundingBox();

	ICameraSceneNode* cam = Smgr->addCameraSceneNode();
	cam->setFarValue(1000.f);
	struct Pose
	{
		core::vector3df pos, target;
		core::vector3df rotation, scale;
	};
	const Pose poses[] = {
		{{64, 60, -40}, {64, 0, 32}, {0, 0, 0}, {1, 1, 1}},
		{{10, 8, 10}, {60, 0, 50}, {0, 0, 0}, {1, 1, 1}},
		{{120, 20, 30}, {0, 0, 30}, {0, 0, 0}, {1, 1, 1}},
		{{0, 50, -60}, {20, 0, 20}, {0, 0.7f, 0}, {0.5f, 1, 2.5f}},
		{{-30, 15, 10}, {40, 0, 60}, {0.2f, -0.4f, 0}, {2, 1.5f, 0.4f}},
	};
	for (const Pose& p : poses)
	{
		SCOPED_TRACE(p.pos.X);
		cam->setPosition(p.pos);
		cam->setTarget(p.target);
		ISceneNode* oct = Smgr->addOctTreeSceneNode(mesh, nullptr, -1, 64);
		ASSERT_NE(oct, nullptr);
		oct->setRotation(core::quaternion(p.rotation.X, p.rotation.Y, p.rotation.Z));
		oct->setScale(p.scale);
		frame();
		frame();
		const std::vector<RGBA> viaTree = readPixels();
		oct->remove();

		ISceneNode* plain = Smgr->addMeshSceneNode(mesh);
		plain->setRotation(core::quaternion(p.rotation.X, p.rotation.Y, p.rotation.Z));
		plain->setScale(p.scale);
		frame();
		frame();
		const std::vector<RGBA> direct = readPixels();
		plain->remove();

		size_t differ = 0, lit = 0;
		for (size_t i = 0; i < direct.size(); ++i)
		{
			differ += !(direct[i] == viaTree[i]);
			lit += !(direct[i] == RGBA{0, 0, 0, 255});
		}
		EXPECT_EQ(differ, 0u);
		EXPECT_GT(lit, direct.size() / 20);
	}
	mesh->drop();
}

namespace
{

// a context with 8 stencil bits, and a driver told that it has them
class ShadowGLTest : public TerrainOctTreeGLTest
{
protected:
	int surfaceStencilBits() const override { return 8; }
	void SetUp() override
	{
		TerrainOctTreeGLTest::SetUp();
		if (Driver)
			Driver->HasStencilBuffer = true;
	}
};

} // namespace

// A cube above a white floor under one light nearly straight above (off the axes, so that
// three of its sides face the light and the z-fail caps leave room for every quad): the
// volume's stencil count darkens the floor below the cube and nothing beside it, by
// either counting method.
TEST_F(ShadowGLTest, CubeShadowDarkensTheFloorBelowItInBothMethods)
{
	GLint bits = 0;
	glGetIntegerv(GL_STENCIL_BITS, &bits);
	ASSERT_EQ(bits, 8);
	for (bool zfail : {false, true})
	{
		SCOPED_TRACE(zfail);
		ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 40, -60), core::vector3df(0, 0, 0));
		cam->setFarValue(1000.f);
		SMesh* floorMesh = new (EMH_DEFAULT) SMesh();
		SMeshBuffer* floor = grid(1, 0, 0, 0, video::SColor(255, 255, 255, 255), true);
		floorMesh->addMeshBuffer(floor);
		floor->drop();
		floorMesh->recalculateBoundingBox();
		ISceneNode* floorNode = Smgr->addMeshSceneNode(floorMesh, nullptr, -1, core::vector3df(-50, 0, -50),
			core::vector3df(0, 0, 0), core::vector3df(100, 1, 100));
		floorMesh->drop();
		IMeshSceneNode* cube = static_cast<IMeshSceneNode*>(
			Smgr->addCubeSceneNode(10.f, nullptr, -1, core::vector3df(0, 10, 0)));
		cube->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
		cube->updateAbsolutePosition();
		CShadowVolumeSceneNode* shadow =
			new (EMH_DEFAULT) CShadowVolumeSceneNode(cube->getMesh(), cube, Smgr, -1, zfail, 10.f);
		shadow->drop();
		video::SLight light;
		light.Position.set(0.5f, 50, 0.3f);
		light.Radius = 100.f;
		Driver->deleteAllDynamicLights();
		Driver->addDynamicLight(light);

		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		glClear(GL_STENCIL_BUFFER_BIT);
		Smgr->update(0);
		shadow->updateShadowVolumes();
		ASSERT_EQ(shadow->getVolumeCount(), 1);
		Smgr->drawAll();
		// under the camera's perspective projection and over the scene's depth
		const video::SColor dark(150, 0, 0, 0);
		Driver->drawStencilShadow(true, dark, dark, dark, dark);
		GLint depthFunc = 0;
		glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
		EXPECT_NE(depthFunc, GL_ALWAYS);
		Driver->endScene();

		auto at = [&](const core::vector3df& p) {
			const core::vector2df s = project(p);
			return topPixel((int)s.X, (int)s.Y);
		};
		for (const core::vector3df& p : {core::vector3df(0, 0, -4), core::vector3df(-3, 0, -4), core::vector3df(3, 0, -3)})
		{
			const RGBA c = at(p);
			EXPECT_LT(c.r, 140) << p.X << "," << p.Z;
			EXPECT_GT(c.r, 80) << p.X << "," << p.Z;
		}
		for (const core::vector3df& p : {core::vector3df(0, 0, -7), core::vector3df(9, 0, 0), core::vector3df(-9, 0, -3)})
			EXPECT_EQ(at(p), (RGBA{255, 255, 255, 255})) << p.X << "," << p.Z;
		shadow->remove();
		cube->remove();
		floorNode->remove();
		cam->remove();
	}
}

} // namespace kvtest
