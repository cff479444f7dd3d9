#include "tests/engine/video/gl/GLDriverFixture.h"

#include "engine/mesh/CMeshBuffer.h"
#include "tests/engine/support/CapturingLogger.h"

#include <GLES/gl.h>

#include <algorithm>
#include <vector>

using namespace ruv;
using namespace ruv::video;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class GLDriverDrawTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		setPixelProjection();
	}

	// a list of n vertices whose first four make a quad at (x, y) of size s; the rest repeat the corner
	static std::vector<S3DVertex> listVertices(u32 n, f32 x, f32 y, f32 s, SColor c)
	{
		std::vector<S3DVertex> v(n < 4 ? 4 : n);
		quad(v.data(), x, y, x + s, y + s, 0.f, c);
		for (u32 i = 4; i < v.size(); ++i)
			v[i] = v[0];
		return v;
	}

	void drawList(const std::vector<S3DVertex>& v, const u16* idx = QuadIdx, u32 prims = 2,
		E_PRIMITIVE_TYPE type = EPT_TRIANGLES)
	{
		Driver->drawVertexPrimitiveList(v.data(), idx, 0, (u32)v.size(), prims, EVT_STANDARD, type, EIT_16BIT,
			nullptr);
	}
};

TEST_F(GLDriverDrawTest, SmallListsOfOneMaterialReachGLAsOneDraw)
{
	for (bool batching : {true, false})
	{
		Driver->setOption(EDO_BATCHING, batching);
		Driver->beginScene();
		Driver->clearBuffers(ECBF_COLOR);
		Driver->setMaterial(flatMaterial());
		CGLCallCounter counter;
		for (u32 i = 0; i < 100; ++i)
			drawList(listVertices(20, (f32)(i % 10) * 20, (f32)(i / 10) * 20, 10, SColor(255, 0, 255, 0)));
		Driver->endScene();
		EXPECT_EQ(batching ? 1u : 100u, counter.count(EGLF_DrawElements)) << batching;
		EXPECT_EQ(batching ? 1u : 100u, Driver->getDrawCallCount());
		EXPECT_EQ(200u, Driver->getPrimitiveCountDrawn());
		// every quad landed where it was drawn
		for (u32 i = 0; i < 100; i += 11)
			EXPECT_EQ(RGBA({0, 255, 0, 255}), pixel((i % 10) * 20 + 5, (i / 10) * 20 + 5)) << i;
		EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(15, 15));
		expectShadowMatchesGL();
	}
}

TEST_F(GLDriverDrawTest, BatchedListsKeepTheirOwnWorldTransforms)
{
	Driver->setOption(EDO_BATCHING, true);
	Driver->beginScene();
	Driver->setMaterial(flatMaterial());
	CGLCallCounter counter;
	core::CMatrix4<f32> world;
	for (u32 i = 0; i < 3; ++i)
	{
		world.setTranslation(core::vector3d<f32>(100.f * i, 50.f, 0.f));
		Driver->setTransform(ETS_WORLD, world);
		drawList(listVertices(4, 0, 0, 10, SColor(255, 255, 0, 0)));
	}
	Driver->endScene();
	EXPECT_EQ(1u, counter.drawCalls());
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(RGBA({255, 0, 0, 255}), pixel(100 * i + 5, 55)) << i;
	EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(5, 5));
}

TEST_F(GLDriverDrawTest, MaterialChangesFlushOnlyWhenTheMaterialDrawsDifferently)
{
	CTestTexture* a = new CTestTexture(Driver, 2, 2);
	CTestTexture* b = new CTestTexture(Driver, 2, 2);
	SMaterial base = flatMaterial();
	base.setFlag(EMF_LIGHTING, true);
	base.setTexture(0, a);

	struct Row
	{
		const char* what;
		void (*change)(SMaterial&, ITexture*);
		u32 draws;
	};
	const Row rows[] = {
		{"nothing", [](SMaterial&, ITexture*) {}, 1},
		{"diffuse under colour material", [](SMaterial& m, ITexture*) { m.setDiffuseColor(SColor(255, 1, 2, 3)); }, 1},
		{"texture matrix", [](SMaterial& m, ITexture*) { m.getTextureMatrixForWrite(0)[12] = 0.5f; }, 1},
		{"texture", [](SMaterial& m, ITexture* t) { m.setTexture(0, t); }, 2},
		{"type", [](SMaterial& m, ITexture*) { m.setMaterialType(EMT_TRANSPARENT_ADD_COLOR); }, 2},
		{"flag", [](SMaterial& m, ITexture*) { m.setFlag(EMF_FOG_ENABLE, true); }, 2},
		{"thickness", [](SMaterial& m, ITexture*) { m.setThickness(3.f); }, 2},
		{"diffuse without colour material",
			[](SMaterial& m, ITexture*) {
				m.setFlag(EMF_COLOR_MATERIAL, false);
				m.setDiffuseColor(SColor(255, 1, 2, 3));
			},
			2},
	};
	Driver->setOption(EDO_BATCHING, true);
	for (const Row& r : rows)
	{
		Driver->beginScene();
		CGLCallCounter counter;
		Driver->setMaterial(base);
		drawList(listVertices(4, 0, 0, 10, SColor(0xFFFFFFFF)));
		SMaterial other = base;
		r.change(other, b);
		Driver->setMaterial(other);
		drawList(listVertices(4, 20, 0, 10, SColor(0xFFFFFFFF)));
		// a texture matrix does not flush, but it still reaches the driver
		if (other.getTextureMatrix(0))
		{
			EXPECT_FALSE(Driver->getTransform(ETS_TEXTURE_0).getKnownIdentity());
		}
		Driver->endScene();
		EXPECT_EQ(r.draws, counter.drawCalls()) << r.what;
	}

	// with batching off, setMaterial never flushes
	Driver->setOption(EDO_BATCHING, false);
	{
		CGLCallCounter counter;
		Driver->setMaterial(base);
		SMaterial other = base;
		other.setTexture(0, b);
		Driver->setMaterial(other);
		EXPECT_EQ(0u, counter.total());
	}
	a->drop();
	b->drop();
}

TEST_F(GLDriverDrawTest, ListsThatCannotBeBatchedAreDrawnDirectlyAfterAFlush)
{
	Driver->setOption(EDO_BATCHING, true);
	Driver->beginScene();
	Driver->setMaterial(flatMaterial());
	const u32 limit = Driver->getCurrentSegmentLimit();
	ASSERT_EQ(512u, limit);

	CGLCallCounter counter;
	drawList(listVertices(limit - 1, 0, 0, 10, SColor(0xFFFFFFFF)));
	EXPECT_EQ(0u, counter.drawCalls());
	// exactly the limit: not batched, and the batch goes first
	drawList(listVertices(limit, 20, 0, 10, SColor(0xFFFFFFFF)));
	EXPECT_EQ(2u, counter.drawCalls());

	counter.reset();
	drawList(listVertices(4, 0, 0, 10, SColor(0xFFFFFFFF)));
	const u16 lines[4] = {0, 1, 2, 3};
	drawList(listVertices(4, 0, 0, 10, SColor(0xFFFFFFFF)), lines, 2, EPT_LINES);
	EXPECT_EQ(2u, counter.drawCalls());

	// option 256 draws directly without flushing first
	counter.reset();
	Driver->setOption(EDO_NO_FLUSH_BEFORE_DIRECT_DRAW, true);
	drawList(listVertices(4, 0, 0, 10, SColor(0xFFFFFFFF)));
	const u32 idx32[6] = {0, 1, 2, 0, 2, 3};
	const std::vector<S3DVertex> v = listVertices(4, 40, 0, 10, SColor(0xFFFFFFFF));
	Driver->drawVertexPrimitiveList(v.data(), idx32, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_32BIT, nullptr);
	EXPECT_EQ(1u, counter.drawCalls());
	Driver->endScene();
	EXPECT_EQ(2u, counter.drawCalls());
}

TEST_F(GLDriverDrawTest, ListsWithAnIndexOutsideTheirVerticesAreDrawnDirectly)
{
	// four triangles over vertices 1 to 4; the bad index lies in the first eight or after them
	struct Case
	{
		int at;
		u16 value;
		bool batched;
	};
	const Case cases[] = {{-1, 0, true}, {2, 5, false}, {10, 5, false}, {7, 0, false}, {11, 0, false}};
	for (const Case& c : cases)
	{
		Driver->setOption(EDO_BATCHING, true);
		Driver->beginScene();
		Driver->setMaterial(flatMaterial());
		// a sixth vertex, so that the direct draw reads inside the array
		const std::vector<S3DVertex> v = listVertices(6, 0, 0, 10, SColor(0xFFFFFFFF));
		u16 idx[12] = {1, 2, 3, 1, 3, 4, 1, 2, 3, 1, 3, 4};
		if (c.at >= 0)
			idx[c.at] = c.value;
		CGLCallCounter counter;
		Driver->drawVertexPrimitiveList(v.data(), idx, 1, 5, 4, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
		EXPECT_EQ(c.batched ? 0u : 1u, counter.drawCalls()) << c.at;
		// a refused list leaves none of its indices in the batch
		EXPECT_EQ(c.batched ? 12u : 0u, Driver->getDynamicBatch()->getIndexCount()) << c.at;
		Driver->endScene();
	}
}

TEST_F(GLDriverDrawTest, TheBatchIsFlushedBeforeItWouldPassSixtyFiveThousandFiveHundredThirtyFiveVertices)
{
	Driver->setDynamicBatchCapatity(65535 * 16, 0x4000);
	Driver->setOption(EDO_BATCHING, true);
	Driver->beginScene();
	Driver->setMaterial(flatMaterial()); // positions and colours: 16 bytes a vertex
	ASSERT_EQ(16u, Driver->getDynamicBatch()->getVertexStride());
	const std::vector<S3DVertex> big = listVertices(500, 0, 0, 10, SColor(0xFFFFFFFF));
	CGLCallCounter counter;
	for (u32 i = 0; i < 131; ++i)
		drawList(big, QuadIdx, 1);
	EXPECT_EQ(65500u, Driver->getDynamicBatch()->getVertexCount());
	EXPECT_EQ(0u, counter.drawCalls());
	drawList(listVertices(40, 0, 0, 10, SColor(0xFFFFFFFF)), QuadIdx, 1);
	EXPECT_EQ(1u, counter.drawCalls());
	EXPECT_EQ(40u, Driver->getDynamicBatch()->getVertexCount());
	Driver->endScene();
}

TEST_F(GLDriverDrawTest, PrimitiveTypesDrawTheIndexCountsTheirCountImplies)
{
	// each shape fills the square (0, 0)-(40, 40); the primitive count is what the type implies
	const u16 strip[4] = {0, 1, 3, 2};
	const u16 fan[4] = {0, 1, 2, 3};
	const u16 quadStrip[4] = {0, 1, 3, 2};
	const struct
	{
		E_PRIMITIVE_TYPE type;
		const u16* idx;
		u32 prims;
		u32 indicesDrawn;
	} rows[] = {{EPT_TRIANGLE_STRIP, strip, 2, 4}, {EPT_TRIANGLE_FAN, fan, 2, 4}, {EPT_TRIANGLES, QuadIdx, 2, 6},
		{EPT_QUAD_STRIP, quadStrip, 1, 4}, {EPT_QUADS, fan, 1, 4}, {EPT_POLYGON, fan, 4, 4}};
	Driver->setMaterial(flatMaterial());
	for (const auto& r : rows)
	{
		Driver->clearBuffers(ECBF_COLOR);
		CGLCallCounter counter;
		drawList(listVertices(4, 0, 0, 40, SColor(255, 0, 0, 255)), r.idx, r.prims, r.type);
		EXPECT_EQ(1u, counter.drawCalls()) << r.type;
		EXPECT_EQ(RGBA({0, 0, 255, 255}), pixel(30, 10)) << r.type;
		EXPECT_EQ(RGBA({0, 0, 255, 255}), pixel(10, 30)) << r.type;
	}

	// a strip mesh buffer of four indices holds two triangles, not one
	CMeshBuffer<S3DVertex> mb;
	const std::vector<S3DVertex> v = listVertices(4, 0, 0, 40, SColor(255, 255, 0, 0));
	for (const S3DVertex& x : v)
		mb.Vertices.push_back(x);
	for (u16 i : strip)
		mb.Indices.push_back(i);
	struct StripBuffer : CMeshBuffer<S3DVertex>
	{
		E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLE_STRIP; }
	} sb;
	sb.Vertices = mb.Vertices;
	sb.Indices = mb.Indices;
	sb.Material = flatMaterial();
	Driver->beginScene();
	Driver->clearBuffers(ECBF_COLOR);
	Driver->setMaterial(sb.Material);
	Driver->drawMeshBuffer(&sb);
	Driver->endScene();
	EXPECT_EQ(RGBA({255, 0, 0, 255}), pixel(30, 10));
	EXPECT_EQ(RGBA({255, 0, 0, 255}), pixel(10, 30));
	EXPECT_EQ(2u, Driver->getPrimitiveCountDrawn(0));
}

TEST_F(GLDriverDrawTest, WireframeAndPointMaterialsDrawLinesAndPoints)
{
	SMaterial wire = flatMaterial();
	wire.setFlag(EMF_WIREFRAME, true);
	Driver->setMaterial(wire);
	{
		CGLCallCounter counter;
		// two triangles outlined by two line loops; the edges lie on pixel centres
		drawList(listVertices(4, 10.5f, 10.5f, 40, SColor(0xFFFFFFFF)));
		EXPECT_EQ(2u, counter.count(EGLF_DrawElements));
	}
	EXPECT_EQ(RGBA({255, 255, 255, 255}), pixel(10, 30));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(40, 20));

	SMaterial points = flatMaterial();
	points.setFlag(EMF_POINTCLOUD, true);
	Driver->clearBuffers(ECBF_COLOR);
	Driver->setMaterial(points);
	CGLCallCounter counter;
	const std::vector<S3DVertex> v = listVertices(4, 10, 10, 20, SColor(0xFFFFFFFF));
	// points ignore the index list and the vertex start
	Driver->drawVertexPrimitiveList(v.data(), QuadIdx, 0, 4, 3, EVT_STANDARD, EPT_POINTS, EIT_16BIT, nullptr);
	EXPECT_EQ(1u, counter.count(EGLF_DrawArrays));
	EXPECT_EQ(RGBA({255, 255, 255, 255}), pixel(30, 10));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(10, 30));
}

TEST_F(GLDriverDrawTest, ListsWithoutIndicesAreDrawnFromTheirVertices)
{
	Driver->setOption(EDO_BATCHING, true);
	Driver->beginScene();
	Driver->setMaterial(flatMaterial());
	std::vector<S3DVertex> v = listVertices(8, 0, 0, 1, SColor(0xFFFFFFFF));
	// vertices 2 to 7: two triangles of the square (0, 0)-(40, 40)
	quad(&v[4], 0, 0, 40, 40, 0, SColor(255, 0, 255, 0));
	v[2] = v[4];
	v[3] = v[5];
	v[4] = v[6];
	v[5] = v[4 + 0];
	v[5] = S3DVertex(0, 0, 0, 0, 0, 1, SColor(255, 0, 255, 0), 0, 0);
	v[6] = S3DVertex(40, 40, 0, 0, 0, 1, SColor(255, 0, 255, 0), 0, 0);
	v[7] = S3DVertex(0, 40, 0, 0, 0, 1, SColor(255, 0, 255, 0), 0, 0);
	CGLCallCounter counter;
	Driver->drawVertexPrimitiveList(v.data(), nullptr, 2, 8, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_EQ(1u, counter.count(EGLF_DrawArrays));
	EXPECT_EQ(0u, counter.count(EGLF_DrawElements));
	Driver->endScene();
	EXPECT_EQ(RGBA({0, 255, 0, 255}), pixel(30, 10));
	EXPECT_EQ(RGBA({0, 255, 0, 255}), pixel(10, 30));
}

TEST_F(GLDriverDrawTest, ThirtyTwoBitIndicesAreNarrowedWhenTheyFitAndRefusedOtherwise)
{
	Driver->setMaterial(flatMaterial());
	const std::vector<S3DVertex> v = listVertices(4, 0, 0, 40, SColor(255, 255, 0, 255));
	const u32 idx[6] = {0, 1, 2, 0, 2, 3};
	Driver->drawVertexPrimitiveList(v.data(), idx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_32BIT, nullptr);
	EXPECT_EQ(RGBA({255, 0, 255, 255}), pixel(30, 10));

	Driver->clearBuffers(ECBF_COLOR);
	const u32 far[6] = {0, 1, 2, 0, 2, 70000};
	CGLCallCounter counter;
	Driver->drawVertexPrimitiveList(v.data(), far, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_32BIT, nullptr);
	EXPECT_EQ(0u, counter.drawCalls());
	EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(30, 10));
}

TEST_F(GLDriverDrawTest, MissingTextureCoordinatesAreWarnedAboutAndLeftOut)
{
	CTestTexture* t = new CTestTexture(Driver, 2, 2);
	t->fill(0xFFFFFFFF);
	SMaterial m = flatMaterial();
	m.setTexture(0, t);
	Driver->setMaterial(m);
	std::vector<S3DVertex> v = listVertices(4, 0, 0, 40, SColor(255, 0, 0, 255));
	S3DVertexComponentArrays a;
	a.assign(v.data(), EVT_STANDARD);
	a.TexCoord[0].Data = nullptr;
	Driver->drawVertexPrimitiveList(&a, QuadIdx, 0, 4, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_EQ(RGBA({0, 0, 255, 255}), pixel(20, 20));
	EXPECT_EQ(0u, Driver->getEnabledArrays() & EVA_TEXCOORD0);
	t->drop();
}

// A mesh drawn every frame without the component its material needs is warned about once, not
// once a frame; another mesh lacking it is warned about too.
TEST_F(GLDriverDrawTest, AMeshMissingAComponentIsWarnedAboutOnce)
{
	CapturingLogger log;
	log.setLogLevel(ELL_WARNING);
	SMaterial lit = flatMaterial();
	lit.setFlag(EMF_LIGHTING, true);
	CTestTexture* t = new CTestTexture(Driver, 2, 2);
	t->fill(0xFFFFFFFF);
	SMaterial textured = flatMaterial();
	textured.setTexture(0, t);
	std::vector<S3DVertex> v1 = listVertices(4, 0, 0, 40, SColor(255, 0, 0, 255));
	std::vector<S3DVertex> v2 = listVertices(4, 50, 0, 40, SColor(255, 0, 0, 255));
	S3DVertexComponentArrays first, second;
	first.assign(v1.data(), EVT_STANDARD);
	second.assign(v2.data(), EVT_STANDARD);
	for (S3DVertexComponentArrays* a : {&first, &second})
	{
		a->Normal.Data = nullptr;
		a->TexCoord[0].Data = nullptr;
	}
	auto count = [&log](const std::string& text) {
		return std::count_if(log.lines().begin(), log.lines().end(),
			[&](const CapturingLogger::Line& l) { return l.text == text && l.level == ELL_WARNING; });
	};
	for (int frame = 0; frame < 5; ++frame)
		for (const SMaterial* m : {&lit, &textured})
		{
			Driver->setMaterial(*m);
			Driver->drawVertexPrimitiveList(&first, QuadIdx, 0, 4, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT,
				nullptr);
		}
	EXPECT_EQ(count("missing normal component"), 1);
	EXPECT_EQ(count("missing tex coord component"), 1);
	Driver->setMaterial(lit);
	Driver->drawVertexPrimitiveList(&second, QuadIdx, 0, 4, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_EQ(count("missing normal component"), 2);
	t->drop();
}

} // namespace
} // namespace kvtest
