// The height-map terrain over the null driver: loading every height-map kind, the
// grid, thresholds, heights, level-of-detail choice, stitched indices and attributes.
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CDynamicMeshBuffer.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tools/writers/HeightMapWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::scene;
using kvtest::HeightMapImage;

namespace
{

class TerrainNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}

	io::IReadFile* file(const std::string& bytes, const char* name)
	{
		Bytes.push_back(bytes);
		return new (EMH_DEFAULT) io::CMemoryReadFile((void*)Bytes.back().data(), (long)Bytes.back().size(), name, false);
	}

	CTerrainSceneNode* terrain(s32 maxLOD = 4, E_TERRAIN_PATCH_SIZE patch = ETPS_17,
		const core::vector3df& scale = core::vector3df(1, 1, 1))
	{
		CTerrainSceneNode* n = new (EMH_DEFAULT)
			CTerrainSceneNode(nullptr, -1, maxLOD, patch, core::vector3df(0, 0, 0), core::quaternion(), scale);
		Smgr->getRootSceneNode()->addChild(n);
		n->drop();
		return n;
	}

	bool load(CTerrainSceneNode* n, const std::string& bytes, const char* name, s32 smooth = 0)
	{
		io::IReadFile* f = file(bytes, name);
		const bool ok = n->loadHeightMap(f, video::SColor(255, 255, 255, 255), smooth);
		f->drop();
		return ok;
	}

	bool loadRaw(CTerrainSceneNode* n, const std::string& bytes, s32 bits)
	{
		io::IReadFile* f = file(bytes, "h.raw");
		const bool ok = n->loadHeightMapRAW(f, bits, video::SColor(255, 255, 255, 255), 0);
		f->drop();
		return ok;
	}

	static f32 heightAt(CTerrainSceneNode* n, s32 r, s32 c)
	{
		return n->getMesh()->getMeshBuffer(0)->getPosition((u32)(r * n->getSize() + c))->Y;
	}

	std::vector<std::string> Bytes;
	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
};

// a grid whose height at vertex (r, c) is (r * 7 + c * 3) % 251
u32 gridHeight(int r, int c)
{
	return (u32)((r * 7 + c * 3) % 251);
}

} // namespace

TEST_F(TerrainNodeTest, LoadsEveryHeightMapKindThroughTheEngineLoaders)
{
	const int side = 33;
	// image pixel (x, y) feeds vertex (side - 1 - x, y)
	const HeightMapImage image = kvtest::greyHeightMap(side, [&](int x, int y) { return gridHeight(side - 1 - x, y); });
	std::vector<uint8_t> s8;
	std::vector<uint16_t> s16;
	std::vector<float> s32f;
	for (int r = 0; r < side; ++r)
		for (int c = 0; c < side; ++c)
		{
			s8.push_back((uint8_t)gridHeight(r, c));
			s16.push_back((uint16_t)(gridHeight(r, c) * 200));
			s32f.push_back((float)gridHeight(r, c) * 0.5f);
		}
	struct Case
	{
		const char* what;
		std::string bytes;
		int bits; // 0: image
		f32 factor;
	};
	const Case cases[] = {
		{"png", kvtest::heightMapPng(image), 0, 1.f},
		{"bmp", kvtest::heightMapBmp(image), 0, 1.f},
		{"raw8", kvtest::rawHeights8(s8), 8, 1.f},
		{"raw16", kvtest::rawHeights16(s16), 16, 200.f},
		{"raw32", kvtest::rawHeights32(s32f), 32, 0.5f},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.what);
		CTerrainSceneNode* n = terrain();
		const std::string name = std::string("map.") + (k.bits ? "raw" : k.what);
		ASSERT_TRUE(k.bits ? loadRaw(n, k.bytes, k.bits) : load(n, k.bytes, name.c_str()));
		ASSERT_EQ(n->getSize(), side);
		EXPECT_EQ(n->getPatchCountPerSide(), 2);
		for (int r = 0; r < side; r += 5)
			for (int c = 0; c < side; c += 3)
			{
				const f32 want = k.bits ? (f32)gridHeight(r, c) * k.factor
				                        : 0.59f * gridHeight(r, c) + 0.3f * gridHeight(r, c) + 0.11f * gridHeight(r, c);
				ASSERT_FLOAT_EQ(heightAt(n, r, c), want) << r << "," << c;
				EXPECT_FLOAT_EQ(n->getHeight((f32)r, (f32)c), want);
			}
		// the image loader names the map; the raw loader keeps the old name
		EXPECT_EQ(n->getHeightMapFileName(), k.bits ? "" : name.c_str());
		n->remove();
	}
}

TEST_F(TerrainNodeTest, PixelChannelsWeighAndOrientTheGrid)
{
	HeightMapImage m = kvtest::greyHeightMap(3, [](int, int) { return 0; });
	m.set(2, 0, 255, 0, 0);   // vertex (0, 0)
	m.set(2, 1, 0, 255, 0);   // vertex (0, 1)
	m.set(2, 2, 0, 0, 255);   // vertex (0, 2)
	m.set(0, 2, 255, 255, 255); // vertex (2, 2)
	CTerrainSceneNode* n = terrain();
	ASSERT_TRUE(load(n, kvtest::heightMapPng(m), "m.png"));
	EXPECT_FLOAT_EQ(heightAt(n, 0, 0), 76.5f);
	EXPECT_FLOAT_EQ(heightAt(n, 0, 1), 150.45f);
	EXPECT_FLOAT_EQ(heightAt(n, 0, 2), 28.05f);
	EXPECT_EQ(heightAt(n, 2, 2), 255.f);
	const IMeshBuffer* mb = n->getMesh()->getMeshBuffer(0);
	EXPECT_EQ(mb->getTCoords(0)->X, 1.f);
	EXPECT_EQ(mb->getTCoords(8)->X, 0.f);
	EXPECT_EQ(mb->getTCoords(8)->Y, 1.f);
}

TEST_F(TerrainNodeTest, GridSizeSetsPatchesLevelsAndIndexWidth)
{
	struct Case
	{
		int side;
		E_TERRAIN_PATCH_SIZE patch;
		s32 maxLOD;
		s32 patches;
		s32 levels;
		video::E_INDEX_TYPE index;
	};
	const Case cases[] = {
		{129, ETPS_33, 6, 4, 5, video::EIT_16BIT},
		{129, ETPS_17, 6, 8, 4, video::EIT_16BIT},
		{130, ETPS_17, 2, 8, 2, video::EIT_16BIT},
		{255, ETPS_17, 4, 15, 4, video::EIT_16BIT},
		{257, ETPS_17, 4, 16, 4, video::EIT_32BIT},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.side);
		CTerrainSceneNode* n = terrain(k.maxLOD, k.patch);
		ASSERT_TRUE(loadRaw(n, std::string((size_t)k.side * k.side, '\x10'), 8));
		EXPECT_EQ(n->getPatchCountPerSide(), k.patches);
		EXPECT_EQ(n->getMaxLOD(), k.levels);
		EXPECT_EQ(n->getMesh()->getMeshBuffer(0)->getIndexType(), k.index);
		EXPECT_EQ(n->getRenderBuffer()->getIndexType(), k.index);
		const u32 calc = (u32)k.patch - 1;
		EXPECT_EQ(n->getRenderBuffer()->getIndexCount(), (u32)(k.patches * k.patches) * calc * calc * 6);
		n->remove();
	}
}

TEST_F(TerrainNodeTest, ThresholdsGrowWithPatchAreaAndHorizontalScale)
{
	CTerrainSceneNode* n = terrain(5, ETPS_33);
	ASSERT_TRUE(loadRaw(n, std::string(65 * 65, '\0'), 8));
	const f64 want[] = {1089, 4356, 17424, 27225, 53361};
	ASSERT_EQ(n->getLODDistanceThresholds().size(), 5u);
	for (u32 i = 0; i < 5; ++i)
		EXPECT_DOUBLE_EQ(n->getLODDistanceThresholds()[i], want[i]);
	n->setScale(core::vector3df(2, 7, 3));
	for (u32 i = 0; i < 5; ++i)
		EXPECT_DOUBLE_EQ(n->getLODDistanceThresholds()[i], 6 * want[i]);
}

TEST_F(TerrainNodeTest, FlatMapNormalsPointDownButCancelAtTwoCorners)
{
	CTerrainSceneNode* n = terrain();
	ASSERT_TRUE(loadRaw(n, std::string(5 * 5, '\x20'), 8));
	const IMeshBuffer* mb = n->getMesh()->getMeshBuffer(0);
	for (u32 i = 0; i < 25; ++i)
	{
		const core::vector3df want = (i == 0 || i == 24) ? core::vector3df(0, 0, 0) : core::vector3df(0, -1, 0);
		EXPECT_EQ(*mb->getNormal(i), want) << i;
	}
}

TEST_F(TerrainNodeTest, SmoothingAveragesInnerVerticesInPlace)
{
	// 4 × 4: vertex (1, 2) sees the already smoothed (1, 1)
	std::vector<uint8_t> s(16, 0);
	s[1 * 4 + 1] = 100;
	s[0 * 4 + 2] = 40;
	CTerrainSceneNode* n = terrain();
	io::IReadFile* f = file(kvtest::rawHeights8(s), "s.raw");
	ASSERT_TRUE(n->loadHeightMapRAW(f, 8, video::SColor(255, 255, 255, 255), 1));
	f->drop();
	const f32 v11 = (0 + 0 + 0 + 0) / 4.f;
	EXPECT_FLOAT_EQ(heightAt(n, 1, 1), v11);
	EXPECT_FLOAT_EQ(heightAt(n, 1, 2), (v11 + 0 + 40 + 0) / 4.f);
	EXPECT_FLOAT_EQ(heightAt(n, 0, 2), 40.f);
}

TEST_F(TerrainNodeTest, HeightQueriesStayInsideTheGrid)
{
	CTerrainSceneNode* n = terrain();
	EXPECT_EQ(n->getHeight(1, 1), 0.f); // nothing loaded
	std::vector<uint8_t> s;
	for (int r = 0; r < 9; ++r)
		for (int c = 0; c < 9; ++c)
			s.push_back((uint8_t)gridHeight(r, c));
	ASSERT_TRUE(loadRaw(n, kvtest::rawHeights8(s), 8));
	EXPECT_FLOAT_EQ(n->getHeight(3, 5), (f32)gridHeight(3, 5));
	// on the diagonal the second formula holds
	const f32 h = (f32)gridHeight(2, 2) + ((f32)gridHeight(3, 3) - (f32)gridHeight(2, 3)) * 0.5f +
		((f32)gridHeight(2, 3) - (f32)gridHeight(2, 2)) * 0.5f;
	EXPECT_FLOAT_EQ(n->getHeight(2.5f, 2.5f), h);
	const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
	for (f32 x : {8.f, -0.5f, 1e30f, -1e30f, nan, inf})
		EXPECT_EQ(n->getHeight(x, 1.f), -999999.9f) << x;
	EXPECT_EQ(n->getHeight(1.f, nan), -999999.9f);
	n->setScale(core::vector3df(0, 1, 0));
	EXPECT_EQ(n->getHeight(1.f, 1.f), -999999.9f);
}

TEST_F(TerrainNodeTest, HostileHeightMapsAreRefusedWithinTheCap)
{
	kvtest::CapturingLogger log;
	CTerrainSceneNode* n = terrain();
	HeightMapImage wide;
	wide.width = 8192;
	wide.height = 1;
	wide.rgb.assign(8192 * 3, 9);
	EXPECT_FALSE(load(n, kvtest::heightMapPng(wide), "wide.png"));
	EXPECT_TRUE(log.contains("Unable to load heightmap."));
	EXPECT_EQ(n->getMesh()->getMeshBufferCount(), 0u);

	for (s32 bits : {0, 1, 24, 64, -8})
	{
		log.clear();
		EXPECT_FALSE(loadRaw(n, std::string(64, '\1'), bits)) << bits;
		EXPECT_TRUE(log.contains("Unable to load heightmap.")) << bits;
	}
	// a raw file longer than the cap's square
	EXPECT_FALSE(loadRaw(n, std::string(2050 * 2050, '\1'), 8));
	EXPECT_FALSE(n->loadHeightMap(nullptr));
	EXPECT_FALSE(load(n, "not an image at all", "x.png"));
	EXPECT_EQ(n->getMaterialCount(), 0u);
}

TEST_F(TerrainNodeTest, PatchIndicesFollowLevelsAndStitchToCoarserNeighbours)
{
	CTerrainSceneNode* n = terrain(4, ETPS_17);
	ASSERT_TRUE(loadRaw(n, std::string(129 * 129, '\0'), 8));
	core::array<u32> idx;
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, 4), -1);
	EXPECT_EQ(n->getIndicesForPatch(idx, 8, 0, 0), -1);
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, -2), -1);
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, 0), 1536);
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, 2), 96);
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, 3), 24);
	EXPECT_EQ(idx.size(), 17u * 17u * 6u);
	n->setLODOfPatch(0, 0, -1);
	EXPECT_EQ(n->getIndicesForPatch(idx, 0, 0, -1), -2);

	// patch (0, 0) at level 0 beside (0, 1) at level 1: the quad at row offset 0, column
	// offset 15 has its b and d corners on the shared edge (column offset 16)
	n->setLODOfPatch(0, 0, 0);
	n->setLODOfPatch(0, 1, 1);
	ASSERT_EQ(n->getIndicesForPatch(idx, 0, 0, -1), 1536);
	const u32 size = 129;
	// quad (x 15, z 1): c = (2, 15), a = (1, 15), d = (2, 16), d, a, b = (1, 16) -> (0, 16)
	const u32 q = (1 * 16 + 15) * 6;
	EXPECT_EQ(idx[q + 5], 0 * size + 16);
	EXPECT_EQ(idx[q + 2], 2 * size + 16);
	// the fixed-level query leaves the patches' levels as they were
	n->getIndicesForPatch(idx, 0, 0, 2);
	core::array<s32> lods;
	EXPECT_EQ(n->getCurrentLODOfPatches(lods), 64);
	EXPECT_EQ(lods[1], 1);
}

TEST_F(TerrainNodeTest, LevelsAreRecomputedOnlyPastTheCameraDeltas)
{
	ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, core::vector3df(64, 300, -50), core::vector3df(64, 300, 50));
	CTerrainSceneNode* n = terrain(4, ETPS_17);
	ASSERT_TRUE(loadRaw(n, std::string(129 * 129, '\0'), 8));

	auto frame = [&](const core::vector3df& pos, const core::vector3df& target) {
		cam->setPosition(pos);
		cam->setTarget(target);
		cam->updateAbsolutePosition();
		Smgr->drawAll();
	};
	// marks patch (0, 0) and tells whether the next frame kept the mark
	auto kept = [&](const core::vector3df& pos, const core::vector3df& target) {
		n->setLODOfPatch(0, 0, 77);
		frame(pos, target);
		core::array<s32> lods;
		n->getCurrentLODOfPatches(lods);
		return lods[0] == 77;
	};
	const core::vector3df p0(64, 300, -50), ahead(0, 0, 100);
	frame(p0, p0 + ahead);
	EXPECT_TRUE(kept(p0, p0 + ahead));
	EXPECT_TRUE(kept(p0 + core::vector3df(9.9f, 0, 0), p0 + core::vector3df(9.9f, 0, 0) + ahead));
	EXPECT_FALSE(kept(p0 + core::vector3df(10.f, 0, 0), p0 + core::vector3df(10.f, 0, 0) + ahead));

	// the yaw as the node measures it, from the target's and the position's difference;
	// the rotation delta is set to the yaw of a turn of about 1 degree, so that the
	// strict test is met exactly at that turn and missed just below it
	const core::vector3df p1 = p0 + core::vector3df(10.f, 0, 0);
	auto yaw = [&](const core::vector3df& t) {
		const f32 dx = t.X - p1.X, dz = t.Z - p1.Z;
		return (f32)(std::atan2((f64)dx, (f64)dz) * 57.29577951308232);
	};
	auto turned = [&](f64 degrees) { return p1 + core::vector3df(100.f * (f32)std::tan(degrees / 57.29577951308232), 0, 100.f); };
	n->setCameraRotationDelta(yaw(turned(1.0)));
	EXPECT_NEAR(yaw(turned(1.0)), 1.f, 1e-5f);
	EXPECT_TRUE(kept(p1, turned(0.99)));
	EXPECT_FALSE(kept(p1, turned(1.0)));

	// a change of the node's own transformation forces the next pass
	const core::vector3df t1 = turned(1.0);
	n->setPosition(core::vector3df(0, 0, 0));
	EXPECT_FALSE(kept(p1, t1));
	EXPECT_TRUE(kept(p1, t1));
}

TEST_F(TerrainNodeTest, OverridingDistancesBeforeLoadingKeepsACompleteTable)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(64, 50, 64), core::vector3df(64, 0, 65));
	CTerrainSceneNode* n = terrain(4, ETPS_17);
	EXPECT_TRUE(n->overrideLODDistance(1, 50));
	EXPECT_FALSE(n->overrideLODDistance(4, 50));
	ASSERT_TRUE(loadRaw(n, std::string(129 * 129, '\0'), 8));
	ASSERT_EQ(n->getLODDistanceThresholds().size(), 4u);
	EXPECT_EQ(n->getLODDistanceThresholds()[1], 2500.0);
	EXPECT_EQ(n->getLODDistanceThresholds()[0], 289.0);
	Smgr->drawAll();
	EXPECT_GT(n->getIndexCount(), 0u);
	// overridden thresholds survive a scale change
	n->setScale(core::vector3df(2, 1, 2));
	EXPECT_EQ(n->getLODDistanceThresholds()[1], 2500.0);
}

TEST_F(TerrainNodeTest, MeshBufferForLevelCopiesTheGridAndRefusesTangentVertices)
{
	CTerrainSceneNode* n = terrain(4, ETPS_17);
	ASSERT_TRUE(loadRaw(n, std::string(33 * 33, '\5'), 8));
	CDynamicMeshBuffer mb(video::EVT_STANDARD, video::EIT_32BIT);
	n->getMeshBufferForLOD(mb, 9); // clamped to level 3
	EXPECT_EQ(mb.getVertexCount(), 33u * 33u);
	EXPECT_EQ(mb.getIndexType(), video::EIT_16BIT);
	EXPECT_EQ(mb.getIndexCount(), 4u * 2u * 2u * 6u);
	EXPECT_EQ(mb.getPosition(34)->Y, 5.f);

	kvtest::CapturingLogger log;
	CDynamicMeshBuffer tangents(video::EVT_TANGENTS, video::EIT_16BIT);
	n->getMeshBufferForLOD(tangents, 0);
	EXPECT_EQ(tangents.getVertexCount(), 0u);
	EXPECT_EQ(tangents.getIndexCount(), 0u);
}

TEST_F(TerrainNodeTest, AttributesAndTextureScales)
{
	CTerrainSceneNode* n = terrain();
	ASSERT_TRUE(load(n, kvtest::heightMapPng(kvtest::greyHeightMap(5, [](int, int) { return 3; })), "grey.png"));
	n->scaleTexture(4, 0);
	const video::S3DVertex2TCoords* v =
		static_cast<const video::S3DVertex2TCoords*>(n->getRenderBuffer()->getVertices());
	EXPECT_FLOAT_EQ(v[2 * 5 + 3].TCoords.X, 1.f - 4.f * 2 / 4);
	EXPECT_FLOAT_EQ(v[2 * 5 + 3].TCoords.Y, 4.f * 3 / 4);
	EXPECT_EQ(v[2 * 5 + 3].TCoords2, v[2 * 5 + 3].TCoords);

	io::CAttributes attrs(Driver);
	n->serializeAttributes(&attrs);
	EXPECT_EQ(attrs.getAttributeAsString("Heightmap"), "grey.png");
	EXPECT_EQ(attrs.getAttributeAsFloat("TextureScale1"), 4.f);
	EXPECT_EQ(attrs.getAttributeAsFloat("TextureScale2"), 0.f);

	// scales of 0 read as 1: a node at 1 and 1 is left alone
	CTerrainSceneNode* other = terrain();
	io::CAttributes zero(Driver);
	zero.addString("Heightmap", "");
	zero.addFloat("TextureScale1", 0.f);
	zero.addFloat("TextureScale2", 0.f);
	other->deserializeAttributes(&zero);
	io::CAttributes back(Driver);
	other->serializeAttributes(&back);
	EXPECT_EQ(back.getAttributeAsFloat("TextureScale1"), 1.f);

	CTerrainSceneNode* copy = static_cast<CTerrainSceneNode*>(terrain(6, ETPS_33)->clone(nullptr, nullptr));
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getPatchSize(), 17);
	EXPECT_EQ(copy->getMaxLOD(), 4);
	EXPECT_EQ(copy->getParent(), nullptr);
	copy->drop();
}

TEST_F(TerrainNodeTest, DynamicSelectorFollowsTheDrawnLevels)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(16, 40, -30), core::vector3df(16, 0, 16));
	CTerrainSceneNode* n = terrain(4, ETPS_9);
	ASSERT_TRUE(loadRaw(n, std::string(33 * 33, '\3'), 8));
	ITriangleSelector* s = Smgr->createTerrainTriangleSelector(n, 0);
	n->setTriangleSelector(s);
	s->drop();
	EXPECT_EQ(s->getTriangleCount(), 32 * 32 * 2);
	n->setDynamicSelectorUpdate(true);
	Smgr->drawAll();
	ASSERT_GT(n->getIndexCount(), 0u);
	EXPECT_EQ((u32)s->getTriangleCount(), n->getIndexCount() / 3);
	EXPECT_LT((u32)s->getTriangleCount(), 32u * 32u * 2u);
}
