#include "engine/image/CImage.h"
#include "engine/mesh/CGeometryCreator.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshManipulator.h"
#include "engine/mesh/SMesh.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/video/TestTexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/ExpectVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;
using kvtest::expectVec;
typedef core::vector3d<f32> vec3;
typedef core::vector2d<f32> vec2;
typedef CGeometryCreator G;

namespace
{
const SColor RED(255, 255, 0, 0);
const SColor BLUE(255, 0, 0, 255);

const SMeshBuffer* buf(const IMesh* m, u32 i = 0)
{
	return (const SMeshBuffer*)m->getMeshBuffer(i);
}

//! Every index of every buffer names an existing vertex.
void expectIndicesInRange(const IMesh* m)
{
	for (u32 b = 0; b < m->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* mb = m->getMeshBuffer(b);
		u32 highest = 0;
		for (u32 i = 0; i < mb->getIndexCount(); ++i)
			highest = std::max<u32>(highest, mb->getIndices()[i]);
		if (mb->getIndexCount())
		{
			EXPECT_LT(highest, mb->getVertexCount());
		}
	}
}

IMesh* hillPlane(u32 w, u32 h, f32 hillHeight = 0.f, core::dimension2d<f32> hills = {1, 1},
                 core::dimension2d<f32> repeat = {1, 1})
{
	return G::createHillPlaneMesh(core::dimension2d<f32>(10, 20), core::dimension2d<u32>(w, h), 0, hillHeight, hills,
	                              repeat);
}

//! A null driver that makes a pixel-less texture of the image's size for every addTexture.
class TextureDriver : public CNullDriver
{
public:
	TextureDriver() : CNullDriver(0, core::dimension2d<s32>(320, 480)) {}
	~TextureDriver() override
	{
		for (ITexture* t : Textures)
			t->drop();
	}
	ITexture* addTexture(const c8* name, IImage* image) override
	{
		Names.push_back(name);
		Sizes.push_back(image->getDimension());
		if (Fail)
			return 0;
		Textures.push_back(new ruvtest::TestTexture(name, image->getDimension().width, image->getDimension().height));
		return Textures.back();
	}
	using CNullDriver::addTexture;

	bool Fail = false;
	std::vector<std::string> Names;
	std::vector<core::dimension2d<s32>> Sizes;
	std::vector<ITexture*> Textures;
};

IImage* greyImage(s32 w, s32 h, u32 grey)
{
	CImage* img = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(w, h));
	img->fill(SColor(255, grey, grey, grey));
	return img;
}
} // namespace

TEST(GeometryCreator, ShapeSizesAndFirstTriangles)
{
	struct Case
	{
		const char* name;
		std::function<IMesh*()> make;
		u32 buffer;
		u32 vertices;
		u32 indices;
		std::vector<u16> first; // the first triangles, in index order
		std::vector<u16> last;  // the last triangle
	};
	const Case cases[] = {
		{"hill plane 0x0", [] { return hillPlane(0, 0); }, 0, 1, 0, {}, {}},
		{"hill plane 2x3", [] { return hillPlane(2, 3); }, 0, 12, 36, {0, 1, 4, 1, 5, 4}, {6, 7, 10, 7, 11, 10}},
		{"sphere 1x1", [] { return G::createSphereMesh(1, 1, 1); }, 0, 8, 24, {3, 0, 1, 3, 1, 4}, {4, 3, 7}},
		{"sphere 200x200", [] { return G::createSphereMesh(1, 200, 200); }, 0, 32765, 195600, {201, 0, 1}, {}},
		{"sphere 400x100", [] { return G::createSphereMesh(1, 400, 100); }, 0, 32702, 6 * 326 * 100, {}, {}},
		{"sphere 300x100", [] { return G::createSphereMesh(1, 300, 100); }, 0, 301 * 100 + 2, 180000, {}, {}},
		{"cone 8", [] { return G::createConeMesh(1, 2, 8, RED, BLUE); }, 0, 18, 96, {0, 16, 1}, {17, 15, 0}},
		{"cylinder 8 open", [] { return G::createCylinderMesh(1, 2, 8, RED, false); }, 0, 33, 144,
		 {2, 0, 1, 2, 1, 3}, {32, 30, 0}},
		{"cylinder 8 closed", [] { return G::createCylinderMesh(1, 2, 8, RED, true); }, 0, 34, 192,
		 {2, 0, 1, 2, 1, 3}, {31, 33, 1}},
		{"arrow shaft", [] { return G::createArrowMesh(4, 8, 1, 0.6f, 0.1f, 0.3f, RED, BLUE); }, 0, 17, 72,
		 {2, 0, 1}, {16, 14, 0}},
		{"arrow head", [] { return G::createArrowMesh(4, 8, 1, 0.6f, 0.1f, 0.3f, RED, BLUE); }, 1, 18, 96,
		 {0, 16, 1}, {17, 15, 0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IMesh* m = c.make();
		ASSERT_GT(m->getMeshBufferCount(), c.buffer);
		const IMeshBuffer* b = m->getMeshBuffer(c.buffer);
		EXPECT_EQ(b->getVertexType(), EVT_STANDARD);
		EXPECT_EQ(b->getVertexCount(), c.vertices);
		ASSERT_EQ(b->getIndexCount(), c.indices);
		for (u32 i = 0; i < c.first.size(); ++i)
			EXPECT_EQ(b->getIndices()[i], c.first[i]) << "index " << i;
		for (u32 i = 0; i < c.last.size(); ++i)
			EXPECT_EQ(b->getIndices()[c.indices - c.last.size() + i], c.last[i]) << "from the end " << i;
		expectIndicesInRange(m);
		m->drop();
	}
}

TEST(GeometryCreator, HillPlaneSurface)
{
	IMesh* flat = hillPlane(4, 2, 0.f, {3, 3}, {2, 5});
	const SMeshBuffer* b = buf(flat);
	for (u32 i = 0; i < b->Vertices.size(); ++i)
	{
		EXPECT_EQ(b->Vertices[i].Normal, vec3(0, -1, 0));
		EXPECT_EQ(b->Vertices[i].Pos.Y, 0.f);
		EXPECT_EQ(b->Vertices[i].Color.color, 0xFFFFFFFFu);
	}
	EXPECT_EQ(b->Vertices[0].Pos, vec3(-20, 0, -20));
	EXPECT_EQ(b->Vertices[0].TCoords, vec2(0, 1));
	EXPECT_NEAR(b->Vertices[14].TCoords.X, 2.f, 1e-5f);
	EXPECT_NEAR(b->Vertices[14].TCoords.Y, -4.f, 1e-5f);
	EXPECT_EQ(flat->getBoundingBox(), core::aabbox3d<f32>(-20, 0, -20, 20, 0, 20));
	flat->drop();

	// hill counts below 0.01 are taken as 1; 0.01 itself is kept
	IMesh* one = hillPlane(4, 4, 2.f, {1, 1});
	IMesh* low = hillPlane(4, 4, 2.f, {0, 0.005f});
	IMesh* kept = hillPlane(4, 4, 2.f, {0.01f, 1});
	const u32 probe = 7; // x = -10, z = 0
	EXPECT_EQ(buf(low)->Vertices[probe].Pos.Y, buf(one)->Vertices[probe].Pos.Y);
	EXPECT_NE(buf(kept)->Vertices[probe].Pos.Y, buf(one)->Vertices[probe].Pos.Y);
	const f32 expected = sinf(-10.f * 1.f * 3.1415927f / 20.f) * cosf(0.f * 1.f * 3.1415927f / 40.f) * 2.f;
	EXPECT_EQ(buf(one)->Vertices[probe].Pos.Y, expected);
	one->drop();
	low->drop();
	kept->drop();

	SMaterial mat;
	mat.setMaterialType(EMT_LIGHTMAP);
	IMesh* withMaterial = G::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(1, 1), &mat, 0,
	                                             core::dimension2d<f32>(1, 1), core::dimension2d<f32>(1, 1));
	EXPECT_EQ(buf(withMaterial)->Material.getMaterialType(), EMT_LIGHTMAP);
	withMaterial->drop();
}

TEST(GeometryCreator, ArgumentsThatWouldWrapOrStallAreClamped)
{
	kvtest::CapturingLogger log;
	IMesh* plane = hillPlane(1000, 1000);
	EXPECT_LE(buf(plane)->Vertices.size(), 65536u);
	EXPECT_GT(buf(plane)->Vertices.size(), 60000u);
	expectIndicesInRange(plane);
	plane->drop();
	EXPECT_TRUE(log.contains("Hill plane grid too large for 16-bit indices, tile count reduced", ELL_WARNING));

	IMesh* cone0 = G::createConeMesh(1, 1, 0, RED, BLUE);
	EXPECT_EQ(buf(cone0)->Vertices.size(), 4u);
	expectIndicesInRange(cone0);
	cone0->drop();
	EXPECT_TRUE(log.contains("Tessellation out of range, clamped", ELL_WARNING));

	IMesh* coneBig = G::createConeMesh(1, 1, 40000, RED, BLUE);
	EXPECT_EQ(buf(coneBig)->Vertices.size(), 65536u);
	expectIndicesInRange(coneBig);
	coneBig->drop();

	IMesh* cyl0 = G::createCylinderMesh(1, 1, 0, RED, true);
	EXPECT_EQ(buf(cyl0)->Vertices.size(), 6u);
	expectIndicesInRange(cyl0);
	cyl0->drop();
	IMesh* cylBig = G::createCylinderMesh(1, 1, 20000, RED, true);
	EXPECT_EQ(buf(cylBig)->Vertices.size(), 4u * 16383 + 2);
	expectIndicesInRange(cylBig);
	cylBig->drop();

	IMesh* arrow = G::createArrowMesh(0, 0, 1, 0.5f, 0.1f, 0.2f, RED, BLUE);
	EXPECT_EQ(arrow->getMeshBufferCount(), 2u);
	expectIndicesInRange(arrow);
	arrow->drop();

	log.clear();
	// both reductions would leave a count of 0 (or wrap) here
	const u32 counts[][2] = {{40000, 40000}, {70000, 20000}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
	for (const auto& c : counts)
	{
		IMesh* s = G::createSphereMesh(1, c[0], c[1]);
		EXPECT_LE(buf(s)->Vertices.size(), 65536u);
		EXPECT_GT(buf(s)->Indices.size(), 0u);
		expectIndicesInRange(s);
		s->drop();
	}
	EXPECT_TRUE(log.contains("Sphere polygon count too large, clamped", ELL_WARNING));
}

TEST(GeometryCreator, SphereSurface)
{
	IMesh* m = G::createSphereMesh(2, 8, 4);
	const SMeshBuffer* b = buf(m);
	const u32 p = 9;
	for (u32 i = 0; i < b->Vertices.size(); ++i)
		EXPECT_EQ(b->Vertices[i].Color.getAlpha(), 100u);
	for (u32 r = 0; r < 4; ++r)
	{
		const S3DVertex& seam = b->Vertices[r * p + 8];
		const S3DVertex& first = b->Vertices[r * p];
		EXPECT_EQ(seam.TCoords.X, 1.f);
		EXPECT_EQ(seam.Pos, first.Pos);
		EXPECT_EQ(seam.TCoords.Y, first.TCoords.Y);
		for (u32 k = 0; k < 8; ++k)
		{
			// u along a ring is the angle around the axis over a full turn
			EXPECT_NEAR(b->Vertices[r * p + k].TCoords.X, k / 8.f, 1e-3f);
			expectVec(b->Vertices[r * p + k].Normal, b->Vertices[r * p + k].Pos / 2.f);
		}
	}
	expectVec(b->Vertices[36].Pos, vec3(0, 2, 0));
	expectVec(b->Vertices[37].Pos, vec3(0, -2, 0));
	EXPECT_EQ(b->Vertices[37].TCoords, vec2(0.5f, 1));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3d<f32>(-2, -2, -2, 2, 2, 2));
	m->drop();
}

TEST(GeometryCreator, ConeCylinderAndArrowSurfaces)
{
	IMesh* cone = G::createConeMesh(1, 2, 8, RED, BLUE, 0.5f);
	const SMeshBuffer* c = buf(cone);
	expectVec(c->Vertices[16].Pos, vec3(0.5f, 2, 0));
	EXPECT_EQ(c->Vertices[16].Color.color, RED.color);
	EXPECT_EQ(c->Vertices[17].Color.color, BLUE.color);
	expectVec(c->Vertices[1].Normal, vec3(cosf(3.1415927f / 8), 0, sinf(3.1415927f / 8)));
	cone->drop();

	IMesh* cyl = G::createCylinderMesh(1, 1, 8, RED, true);
	const SMeshBuffer* y = buf(cyl);
	vec3 lean(1, 1, 0);
	lean.normalize();
	expectVec(y->Vertices[1].Normal, lean); // the top vertex's normal is its position's direction
	EXPECT_EQ(y->Vertices[1].TCoords, vec2(0, 1));
	EXPECT_NEAR(y->Vertices[3].TCoords.X, 1.f / 16, 1e-6f);
	EXPECT_EQ(y->Vertices[32].TCoords, vec2(1, 1));
	cyl->drop();

	IMesh* arrow = G::createArrowMesh(4, 8, 1, 0.6f, 0.1f, 0.3f, RED, BLUE);
	const SMeshBuffer* head = buf(arrow, 1);
	expectVec(head->Vertices[16].Pos, vec3(0, 1, 0));
	expectVec(head->Vertices[17].Pos, vec3(0, 0.6f, 0));
	EXPECT_EQ(head->Vertices[16].Color.color, BLUE.color);
	EXPECT_EQ(head->Vertices[17].Color.color, RED.color);
	EXPECT_NEAR(arrow->getBoundingBox().maxCorner.Y, 1.f, 1e-6f);
	EXPECT_EQ(arrow->getBoundingBox().minCorner.Y, 0.f);
	EXPECT_EQ(head->getReferenceCount(), 1);
	arrow->drop();
}

TEST(GeometryCreator, TerrainBlocksShareBordersAndGetTextures)
{
	kvtest::CapturingLogger log;
	TextureDriver driver;
	IImage* height = greyImage(64, 64, 90);
	height->setPixel(63, 63, SColor(255, 255, 255, 255));
	IImage* tex = greyImage(128, 64, 10);

	IMesh* m = G::createTerrainMesh(tex, height, core::dimension2d<f32>(2, 3), 255.f, &driver,
	                                core::dimension2d<s32>(64, 64), false);
	ASSERT_EQ(m->getMeshBufferCount(), 4u);
	const u32 sizes[4][3] = {{64 * 64, 63 * 63 * 6, 0}, {64, 0, 0}, {64, 0, 0}, {1, 0, 0}};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(buf(m, i)->Vertices.size(), sizes[i][0]);
		EXPECT_EQ(buf(m, i)->Indices.size(), sizes[i][1]);
		EXPECT_EQ(buf(m, i)->getHardwareMappingHint_Vertex(), EHM_STATIC);
		EXPECT_EQ(buf(m, i)->Material.getTexture(0), driver.Textures[i]);
	}
	// block 1 is the column at x = 63, block 2 the row at y = 63
	EXPECT_EQ(buf(m, 1)->Vertices[0].Pos, vec3(126, 90, 0));
	EXPECT_EQ(buf(m, 2)->Vertices[0].Pos, vec3(0, 90, 189));
	EXPECT_EQ(buf(m, 3)->Vertices[0].Pos, vec3(126, 255, 189));
	EXPECT_EQ(buf(m, 1)->Vertices[0].Normal, vec3(0, 0, 0)); // no triangles of its own
	EXPECT_EQ(buf(m, 0)->Vertices[65].Normal, vec3(0, -1, 0));
	EXPECT_EQ(buf(m, 0)->Vertices[1].TCoords, vec2(1.5f / 64, 0.5f / 64));

	// texture names carry one seconds value and count the buffers
	ASSERT_EQ(driver.Names.size(), 4u);
	unsigned secs[4], index[4];
	for (u32 i = 0; i < 4; ++i)
	{
		ASSERT_EQ(std::sscanf(driver.Names[i].c_str(), "terrain%u_%u", &secs[i], &index[i]), 2);
		EXPECT_EQ(secs[i], secs[0]);
		EXPECT_EQ(index[i], i);
	}
	EXPECT_EQ(driver.Sizes[0], core::dimension2d<s32>(128, 64));
	EXPECT_EQ(driver.Sizes[1], core::dimension2d<s32>(2, 64));
	EXPECT_TRUE(log.contains("Generated terrain texture (128x64): " + driver.Names[0], ELL_INFORMATION));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3d<f32>(0, 90, 0, 126, 255, 189));
	m->drop();

	IMesh* one = G::createTerrainMesh(tex, height, core::dimension2d<f32>(1, 1), 10.f, &driver,
	                                  core::dimension2d<s32>(64, 64), true);
	EXPECT_EQ(one->getMeshBufferCount(), 1u);
	one->drop();

	driver.Fail = true;
	log.clear();
	IMesh* bare = G::createTerrainMesh(tex, height, core::dimension2d<f32>(1, 1), 10.f, &driver,
	                                   core::dimension2d<s32>(64, 64), true);
	EXPECT_EQ(buf(bare)->Material.getTexture(0), nullptr);
	ASSERT_EQ(log.lines().size(), 1u);
	EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
	EXPECT_EQ(log.lines()[0].text.rfind("Could not create terrain texture.: terrain", 0), 0u);
	bare->drop();
	driver.Fail = false;

	log.clear();
	EXPECT_EQ(G::createTerrainMesh(0, height, core::dimension2d<f32>(1, 1), 1, &driver, {8, 8}), nullptr);
	EXPECT_EQ(G::createTerrainMesh(tex, 0, core::dimension2d<f32>(1, 1), 1, &driver, {8, 8}), nullptr);
	EXPECT_TRUE(log.lines().empty());

	IImage* empty = greyImage(0, 4, 0);
	IMesh* none = G::createTerrainMesh(tex, empty, core::dimension2d<f32>(1, 1), 1, &driver, {8, 8});
	EXPECT_EQ(none->getMeshBufferCount(), 0u);
	EXPECT_EQ(none->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
	none->drop();
	empty->drop();
	tex->drop();
	height->drop();
}

TEST(GeometryCreator, TerrainBlockSizesThatWouldStallOrWrapAreClamped)
{
	kvtest::CapturingLogger log;
	TextureDriver driver;
	IImage* height = greyImage(9, 9, 0);
	IImage* tex = greyImage(9, 9, 0);
	// block size 1 without borders would not advance
	IMesh* m = G::createTerrainMesh(tex, height, core::dimension2d<f32>(1, 1), 1, &driver, {1, 0}, false);
	EXPECT_EQ(m->getMeshBufferCount(), 81u); // 2x2 blocks, step 1
	m->drop();
	EXPECT_TRUE(log.contains("Terrain block size too small, enlarged", ELL_WARNING));

	IMesh* big = G::createTerrainMesh(tex, height, core::dimension2d<f32>(1, 1), 1, &driver, {1000, 1000}, false);
	EXPECT_EQ(big->getMeshBufferCount(), 1u);
	big->drop();
	EXPECT_TRUE(log.contains("Terrain block too large for 16-bit indices, block size reduced", ELL_WARNING));
	tex->drop();
	height->drop();

	// a narrow block may not be narrowed further: its length gives way instead
	IImage* tall = greyImage(2, 40000, 0);
	IMesh* strip = G::createTerrainMesh(tall, tall, core::dimension2d<f32>(1, 1), 1, &driver, {2, 100000}, false);
	ASSERT_EQ(strip->getMeshBufferCount(), 4u); // columns 0-1 and 1, rows from 0 and 32767
	EXPECT_EQ(buf(strip)->Vertices.size(), 65536u);
	expectIndicesInRange(strip);
	strip->drop();
	tall->drop();
}

TEST(GeometryCreator, NullDriverOwnsAMeshManipulator)
{
	TextureDriver driver;
	IMeshManipulator* manip = driver.getMeshManipulator();
	ASSERT_NE(manip, nullptr);
	IMesh* m = G::createCylinderMesh(1, 1, 8, RED, true);
	EXPECT_EQ(manip->getPolyCount(m), 64);
	m->drop();
}
