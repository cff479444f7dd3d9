// Asset scenes built from written asset files and drawn by the GL ES driver,
// pixels read back.
#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CInstancingProxy.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/gl/GLFunctions.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/PngWriter.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/AssetGLTest.h"

#include <cmath>
#include <unistd.h>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace kvtest
{

namespace
{

typedef AssetGLTest AssetSceneGLTest;


} // namespace

TEST_F(AssetSceneGLTest, StaticMeshLandsWhereItsNodePutsItForFloatAndQuantisedPositions)
{
	for (bool quantised : {false, true})
	{
		SCOPED_TRACE(quantised ? "16-bit positions" : "float positions");
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("q", quantised)};
		BdaeWriter::Node n = assets::node("n", {assets::geometryInstance("#q", {0})});
		n.translation[0] = 3;
		w.withScene({n});
		ASSERT_NE(nullptr, load(w));
		camera(core::vector3df(0, 0, -10));
		frame();
		EXPECT_EQ(RED, at(core::vector3df(3, 0, 0)));
		EXPECT_EQ(RED, at(core::vector3df(3.8f, 0.8f, 0)));
		EXPECT_EQ(BLACK, at(core::vector3df(0, 0, 0)));
		EXPECT_EQ(BLACK, at(core::vector3df(4.5f, 0, 0)));
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(AssetSceneGLTest, TransparentBufferIsDrawnAfterTheSolidOneAndBlended)
{
	BdaeWriter w = assets::palette();
	// buffer 0 is the additive one in front, buffer 1 the solid one behind it
	BdaeWriter::Geometry g = assets::quad("q");
	g.meshBuffers.push_back(g.meshBuffers[0]);
	g.sources[0].values = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
	g.meshBuffers[1].indices = {4, 5, 6, 4, 6, 7};
	g.meshBuffers[1].first = 4;
	g.meshBuffers[1].last = 7;
	g.meshBuffers[0].last = 3;
	w.geometries = {g};
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::GREEN_ADD, assets::RED_SOLID})})});
	CRootSceneNode* root = load(w);
	ASSERT_NE(nullptr, root);
	camera(core::vector3df(0, 0, -10));
	frame();
	EXPECT_EQ(YELLOW, centre());
	CColladaMeshSceneNode* mesh = dynamic_cast<CColladaMeshSceneNode*>(
		root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
	ASSERT_NE(nullptr, mesh);
	EXPECT_EQ(1u, mesh->getTransparentCount());
	EXPECT_EQ(1u, mesh->getSolidCount());

	// the buffers' own (default, lit) materials: both solid, nothing lights them
	mesh->setReadOnlyMaterials(true);
	mesh->notifyMaterialChanged();
	frame();
	EXPECT_EQ(0u, mesh->getTransparentCount());
	EXPECT_EQ(BLACK, centre());
}

TEST_F(AssetSceneGLTest, OneDrawCallPerRegisteredBufferAndNoScratchMemory)
{
	ASSERT_EQ(0, setProcessBufferHeapSize(65536));
	BdaeWriter w = assets::palette();
	BdaeWriter::Geometry g = assets::quad("q");
	g.meshBuffers.push_back(g.meshBuffers[0]);
	w.geometries = {g};
	BdaeWriter::Node a = assets::node("a", {assets::geometryInstance("#q", {0, 0})});
	BdaeWriter::Node b = assets::node("b", {assets::geometryInstance("#q", {0, 0})});
	b.translation[0] = 2;
	// a node far behind the camera is culled as a whole
	BdaeWriter::Node c = assets::node("c", {assets::geometryInstance("#q", {0, 0})});
	c.translation[2] = -100;
	w.withScene({a, b, c});
	ASSERT_NE(nullptr, load(w));
	camera(core::vector3df(0, 0, -10));
	frame();
	const s32 free = getProcessBufferHeapAvailableMemory();
	video::CGLCallCounter counter;
	frame();
	EXPECT_EQ(4u, counter.drawCalls());
	// the static path draws straight from the file's arrays
	EXPECT_EQ(free, getProcessBufferHeapAvailableMemory());
	EXPECT_EQ(0, dumpProcessBufferAllocations(nullptr, ELL_NONE));
	setProcessBufferHeapSize(0);
}

TEST_F(AssetSceneGLTest, LightRecordLightsAMeshWithItsColourTimesIntensity)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	// a white lit material, and a red directional light at half intensity
	BdaeWriter::Light light;
	light.id = "sun";
	light.type = 3;
	light.color = 0xFF0000FFu;
	light.intensity = 0.5f;
	w.lights = {light};
	// the driver places a directional light along its node's Z axis: turned to the viewer's side
	BdaeWriter::Node lamp = assets::node("lamp", {BdaeWriter::Instance{4, "#sun"}});
	lamp.rotation[1] = 1;
	lamp.rotation[3] = 0;
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::WHITE_LIT})}), lamp});
	ASSERT_NE(nullptr, load(w));
	camera(core::vector3df(0, 0, -10));
	frame();
	const RGBA c = centre();
	EXPECT_NEAR(c.r, 128, 3);
	EXPECT_EQ(0, c.g);
	EXPECT_EQ(0, c.b);
}

TEST_F(AssetSceneGLTest, CameraRecordsFieldOfViewPutsAKnownPointAtThePredictedPixel)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	BdaeWriter::Camera cam;
	cam.id = "eye";
	cam.xfovOrMag = 90;
	cam.aspect = 1;
	w.cameras = {cam};
	// the camera looks down its negative Z axis; the point is half way to the edge of the view
	BdaeWriter::Node mark = assets::node("mark", {assets::geometryInstance("#q", {0})});
	mark.translation[0] = 5;
	mark.translation[2] = -10;
	w.withScene({assets::node("eye-node", {BdaeWriter::Instance{1, "#eye"}}), mark});
	CRootSceneNode* root = load(w);
	ASSERT_NE(nullptr, root);
	ASSERT_EQ(1u, root->Cameras.size());
	scene::ICameraSceneNode* eye = dynamic_cast<scene::ICameraSceneNode*>(*root->Cameras.begin());
	ASSERT_NE(nullptr, eye);
	Smgr->setActiveCamera(eye);
	eye->setAspectRatio(1.f);
	frame();
	// tan(45 degrees) = 1: x / 10 = 0.5 of the half width from the centre
	const int dx = surfaceWidth() / 4;
	const RGBA left = topPixel(surfaceWidth() / 2 - dx, surfaceHeight() / 2);
	const RGBA right = topPixel(surfaceWidth() / 2 + dx, surfaceHeight() / 2);
	EXPECT_TRUE((left == RED) != (right == RED)) << left << " " << right;
	EXPECT_EQ(BLACK, centre());
}

TEST_F(AssetSceneGLTest, BillboardsFaceTheCameraFromEveryPosition)
{
	struct Case
	{
		int32_t mode, facing;
	};
	for (const Case& k : {Case{0, 0}, Case{0, 2}, Case{2, 0}})
	{
		SCOPED_TRACE(testing::Message() << "mode " << k.mode << " facing " << k.facing);
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("q")};
		BdaeWriter::Node board = assets::node("board", {assets::geometryInstance("#q", {0})});
		board.billboard = 1;
		board.billboardRecord.mode = k.mode;
		board.billboardRecord.facing = k.facing;
		// the quad's face looks along -Z; its up is Y
		board.billboardRecord.firstAxis[2] = -1;
		w.withScene({board});
		ASSERT_NE(nullptr, load(w));
		for (f32 angle : {0.f, 1.2f, 2.5f, 4.f})
		{
			camera(core::vector3df(10 * std::sin(angle), 0, -10 * std::cos(angle)));
			// the camera moves after the scene's nodes: the billboard sees it a frame later
			frame();
			frame();
			EXPECT_EQ(RED, centre()) << angle;
		}
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(AssetSceneGLTest, InstancesDrawOneModelAtEachPlaceAnimatingAndRegisteringItOnce)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::RED_SOLID})})});
	const std::vector<uint8_t> bytes = w.build();
	writeFileBytes(Dir + "/m.bdae", std::string(bytes.begin(), bytes.end()));
	scene::ISceneNode* model = CColladaDatabase::constructScene("m.bdae", false, &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, model);
	CTestAnimator* animator = new (EMH_DEFAULT) CTestAnimator();
	model->addAnimator(animator);
	animator->drop();
	CInstancingProxy* proxy = new (EMH_DEFAULT) CInstancingProxy(Driver, model);
	model->drop();
	CInstancedSceneNode* instances[2];
	for (int i = 0; i < 2; ++i)
	{
		instances[i] = new (EMH_DEFAULT) CInstancedSceneNode(proxy);
		instances[i]->setPosition(core::vector3df(i ? 3.f : -3.f, 0, 0));
		Smgr->getRootSceneNode()->addChild(instances[i]);
		instances[i]->drop();
	}
	proxy->drop();
	EXPECT_EQ(scene::ESNT_COLLADA_ROOT, instances[0]->getType());
	camera(core::vector3df(0, 0, -10));

	for (int f = 1; f <= 2; ++f)
	{
		video::CGLCallCounter counter;
		frame(16);
		EXPECT_EQ(f, animator->Animated);
		EXPECT_EQ(2u, counter.drawCalls());
		EXPECT_EQ(RED, at(core::vector3df(-3, 0, 0)));
		EXPECT_EQ(RED, at(core::vector3df(3, 0, 0)));
		EXPECT_EQ(BLACK, centre());
		// the last instance to draw empties the list for the next frame
		EXPECT_FALSE(proxy->hasSolidEntries());
		EXPECT_EQ(0, proxy->getSolidCountdown());
	}

	// without a camera nothing registers and the countdowns stay
	Smgr->setActiveCamera(nullptr);
	frame(16);
	EXPECT_EQ(0, proxy->getSolidCountdown());
	EXPECT_FALSE(proxy->hasSolidEntries());
}

TEST_F(AssetSceneGLTest, TextureSwappedOnAMaterialsImageShowsInTheNextFrame)
{
	std::vector<uint8_t> red;
	for (int i = 0; i < 4; ++i)
		red.insert(red.end(), {255, 0, 0});
	writeFileBytes(Dir + "/red.png", writePng(2, 2, 2, red));
	BdaeWriter w = assets::texturedQuad({"red.png", "red.png"});
	CRootSceneNode* root = load(w);
	ASSERT_NE(nullptr, root);
	ASSERT_EQ(1u, root->Images.size());
	ASSERT_NE(nullptr, (*root->Images.begin())->CurrentTexture);
	camera(core::vector3df(0, 0, -10));
	frame();
	EXPECT_EQ(RED, centre());

	CTestTexture* green = new CTestTexture(Driver, 4, 4);
	green->fill(0xFF00FF00u);
	(*root->Images.begin())->CurrentTexture = green;
	CColladaMeshSceneNode* mesh =
		dynamic_cast<CColladaMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
	ASSERT_NE(nullptr, mesh);
	video::SMaterial* m = mesh->getMaterial(0);
	EXPECT_EQ(green, m->getTexture(0));
	EXPECT_NE(0u, m->getChangeMask() & video::EMC_TEXTURES);
	frame();
	EXPECT_EQ((RGBA{0, 255, 0, 255}), centre());
	green->drop();
}

TEST_F(AssetSceneGLTest, InstanceListsHoldTheirNodesWhileNoInstanceDrawsThem)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::RED_SOLID})})});
	const std::vector<uint8_t> bytes = w.build();
	writeFileBytes(Dir + "/m.bdae", std::string(bytes.begin(), bytes.end()));
	scene::ISceneNode* model = CColladaDatabase::constructScene("m.bdae", false, &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, model);
	CInstancingProxy* proxy = new (EMH_DEFAULT) CInstancingProxy(Driver, model);
	model->drop();
	CInstancedSceneNode* instance = new (EMH_DEFAULT) CInstancedSceneNode(proxy);
	proxy->drop();
	Smgr->getRootSceneNode()->addChild(instance);
	instance->drop();
	camera(core::vector3df(0, 0, -10));

	// out of view: the real manager refuses the instance, the proxy keeps its list
	instance->setPosition(core::vector3df(0, 0, -100));
	frame(16);
	ASSERT_TRUE(proxy->hasSolidEntries());
	// the queued node leaves the model meanwhile
	scene::ISceneNode* mesh = model->getSceneNodeFromType(scene::ESNT_COLLADA_MESH);
	ASSERT_NE(nullptr, mesh);
	mesh->remove();
	// the entry still holds it: drawn (out of any scene now, so without a driver) and then let go
	instance->setPosition(core::vector3df(0, 0, 0));
	frame(16);
	EXPECT_FALSE(proxy->hasSolidEntries());
	EXPECT_EQ(0, proxy->getSolidCountdown());
	frame(16);
	EXPECT_EQ(BLACK, centre());
}

} // namespace kvtest
