// Scene frames through the OpenGL ES driver, read back from GL.
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

// The driver fixture's quad and material, for the nodes to draw with.
struct GLHelpers : GLDriverTest
{
	using GLDriverTest::flatMaterial;
	using GLDriverTest::quad;
};

//! A flat square of side 2·Half at the node, facing the camera, in one colour.
class CQuadNode : public CTestNode
{
public:
	CQuadNode(ISceneManager* mgr, const char* name, const core::vector3df& pos, video::SColor color, bool transparent)
		: CTestNode(mgr->getRootSceneNode(), mgr, name, pos), Color(color)
	{
		video::SMaterial m = GLHelpers::flatMaterial(transparent ? video::EMT_TRANSPARENT_VERTEX_ALPHA : video::EMT_SOLID);
		Materials.push_back(m);
		Pass = ESNRP_AUTOMATIC;
	}
	void render(void* data) override
	{
		CTestNode::render(data);
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		video::S3DVertex v[4];
		GLHelpers::quad(v, -Half, -Half, Half, Half, 0.f, Color);
		static const u16 idx[6] = {0, 1, 2, 0, 2, 3};
		driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
		driver->setMaterial(Materials[0]);
		driver->drawVertexPrimitiveList(v, idx, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT, nullptr);
		if (DeleteWhenDrawn)
			SceneManager->addToDeletionQueue(this);
	}
	video::SColor Color;
	f32 Half = 100.f;
	bool DeleteWhenDrawn = false;
};

class SceneFrameGLTest : public GLDriverTest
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

	CQuadNode* quad(const char* name, f32 z, video::SColor color, bool transparent)
	{
		CQuadNode* n = new (EMH_DEFAULT) CQuadNode(Smgr, name, core::vector3df(0, 0, z), color, transparent);
		n->Log = &Log;
		n->drop();
		return n;
	}

	void frame()
	{
		Log.entries.clear();
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
	}

	RGBA centre() const { return pixel(surfaceWidth() / 2, surfaceHeight() / 2); }

	CSceneManager* Smgr = nullptr;
	DrawLog Log;
};

} // namespace

TEST_F(SceneFrameGLTest, SolidsThenTransparentsBackToFrontUnlessLayerOrOffsetSaySo)
{
	const struct
	{
		const char* what;
		s32 nearLayer;
		f32 nearOffset;
		RGBA expected;
	} cases[] = {
		// red, then the farther blue, then the nearer green: each adds its colour and halves what is below
		{"back to front", 0, 0.f, {63, 255, 127, 255}},
		{"near on a higher layer first", 1, 0.f, {63, 127, 255, 255}},
		{"near pushed back by its camera offset", 0, 10000.f, {63, 127, 255, 255}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Smgr->clear();
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		CQuadNode* nearGreen = quad("green", 50, video::SColor(128, 0, 255, 0), true);
		quad("blue", 80, video::SColor(128, 0, 0, 255), true);
		quad("red", 200, video::SColor(255, 255, 0, 0), false);
		CQuadNode* behind = quad("behind", -500, video::SColor(255, 255, 255, 0), false);
		nearGreen->setRenderingLayer(c.nearLayer);
		nearGreen->setCameraOffset(c.nearOffset);
		frame();

		EXPECT_TRUE(near(centre(), c.expected, 3)) << centre();
		EXPECT_EQ(Log.order().find("red"), 0u) << Log.order();
		EXPECT_TRUE(std::none_of(Log.entries.begin(), Log.entries.end(),
			[](const DrawLog::Entry& e) { return e.name == "behind"; }));
		// the node behind the camera, and the camera's second registration from the tree
		EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 2);
		EXPECT_NE(behind->getParent(), nullptr);
		// each render saw the entry drawn after it; only the solid pass kept the batch
		for (size_t i = 0; i < Log.entries.size(); ++i)
		{
			const ISceneNode* next = i + 1 < Log.entries.size() ? Smgr->getSceneNodeFromName(Log.entries[i + 1].name.c_str()) : nullptr;
			// the last solid entry's next is the end of its pass
			if (Log.entries[i].noFlushOption && (i + 1 == Log.entries.size() || !Log.entries[i + 1].noFlushOption))
				next = nullptr;
			EXPECT_EQ(Log.entries[i].next, next) << Log.entries[i].name;
			EXPECT_EQ(Log.entries[i].noFlushOption, Log.entries[i].name == "red") << Log.entries[i].name;
		}
	}
}

TEST_F(SceneFrameGLTest, NodeQueuedForDeletionWhileDrawnIsGoneAfterTheFrame)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	// a higher layer is drawn first: the small blue square lies on the red one
	quad("red", 200, video::SColor(255, 255, 0, 0), false)->setRenderingLayer(1);
	CQuadNode* blue = quad("blue", 80, video::SColor(255, 0, 0, 255), false);
	blue->Half = 10.f;
	blue->DeleteWhenDrawn = true;
	frame();
	EXPECT_EQ(centre(), RGBA({0, 0, 255, 255}));
	EXPECT_EQ(Smgr->getSceneNodeFromName("blue"), nullptr);
	frame();
	EXPECT_EQ(centre(), RGBA({255, 0, 0, 255}));
	EXPECT_EQ(Log.order(), "red");
}

TEST_F(SceneFrameGLTest, CameraMatricesReachGLAfterTheOrientationTransforms)
{
	for (int o = 0; o < 4; ++o)
	{
		SCOPED_TRACE(o);
		Smgr->clear();
		Driver->setOrientation3D((video::E_ORTHO_ORIENTATION)o);
		ICameraSceneNode* cam =
			Smgr->addCameraSceneNode(nullptr, core::vector3df(3, 4, -20), core::vector3df(10, 0, 100));
		quad("origin", 0, video::SColor(255, 255, 255, 255), false)->Half = 0.5f;
		frame();

		GLfloat projection[16], modelView[16];
		glGetFloatv(GL_PROJECTION_MATRIX, projection);
		glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
		for (int i = 0; i < 16; ++i)
		{
			EXPECT_NEAR(projection[i], cam->getProjectionMatrix()[i], 1e-5f) << i;
			EXPECT_NEAR(modelView[i], cam->getViewMatrix()[i], 1e-5f) << i;
		}
		// quarter turns swap the projection's scales
		const f32 fov = 1.f / std::tan(cam->getFOV() * 0.5f);
		EXPECT_NEAR(projection[o % 2 ? 0 : 5], fov, 1e-5f);
	}
	Driver->setOrientation3D(video::EOO_0);
}

TEST_F(SceneFrameGLTest, OnlyTheNearestLightsUpToTheDriversLimitAreEnabledAtTheirPositions)
{
	const u32 limit = Driver->getMaximalDynamicLightAmount();
	ASSERT_GT(limit, 0u);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	quad("lit", 100, video::SColor(255, 255, 255, 255), false);
	std::vector<core::vector3df> placed;
	for (u32 i = 0; i < limit + 2; ++i)
	{
		// added farthest first, so that the order of the tree is not the order of distance
		const core::vector3df pos((f32)(i % 2 ? 1 : -1) * 5.f, 1.f, 10.f * (f32)(limit + 2 - i));
		Smgr->addLightSceneNode(nullptr, pos, video::SColorf(1, 1, 1), 1.f);
		placed.push_back(pos);
	}
	frame();

	std::sort(placed.begin(), placed.end(),
		[](const core::vector3df& a, const core::vector3df& b) { return a.getLengthSQ() < b.getLengthSQ(); });
	std::vector<core::vector3df> enabled;
	for (u32 i = 0; i < limit; ++i)
	{
		ASSERT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
		GLfloat p[4];
		glGetLightfv(GL_LIGHT0 + i, GL_POSITION, p);
		// GL keeps positions in eye space; the view mirrors x
		enabled.push_back(core::vector3df(-p[0], p[1], p[2]));
	}
	for (u32 i = 0; i < limit; ++i)
		EXPECT_TRUE(std::any_of(enabled.begin(), enabled.end(),
			[&](const core::vector3df& e) { return e.equals(placed[i], 1e-4f); })) << i;
}

} // namespace kvtest
