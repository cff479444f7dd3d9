#include "tests/engine/video/gl/GLDriverFixture.h"

#include "engine/batch/IBatchList.h"
#include "engine/image/IImage.h"
#include "engine/mesh/CMeshBuffer.h"

#include <GLES/gl.h>

#include <vector>

using namespace ruv;
using namespace ruv::video;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

// a batch list that only records what the driver hands it
class CFakeBatchList : public IBatchList
{
public:
	struct Batch
	{
		CBatchBuffer* Buffer = nullptr;
		std::vector<std::pair<u16, u16> > Segments;
		std::vector<const IMeshBuffer*> Compiled;
	};
	~CFakeBatchList() override
	{
		for (Batch& b : Batches)
			if (b.Buffer)
				b.Buffer->drop();
	}
	u32 addBatch() override
	{
		Batches.push_back(Batch());
		return (u32)Batches.size() - 1;
	}
	u32 addSegment(u32 batch, u16 first, u16 end, u32, u32) override
	{
		Batches[batch].Segments.push_back({first, end});
		return (u32)Batches[batch].Segments.size() - 1;
	}
	void setBuffer(u32 batch, CBatchBuffer* buffer) override
	{
		++SetBufferCalls;
		buffer->grab();
		if (Batches[batch].Buffer)
			Batches[batch].Buffer->drop();
		Batches[batch].Buffer = buffer;
	}
	CBatchBuffer* getBuffer(u32 batch) const override { return Batches[batch].Buffer; }
	u32 getBatchCount() const override { return (u32)Batches.size(); }
	void getSegmentIndexRange(u32, u32, u32& start, u32& end) const override { start = end = 0; }
	void* getSegmentData(u32, u32) override { return nullptr; }
	const void* getSegmentData(u32, u32) const override { return nullptr; }
	void getSegmentBoundingBox(u32, u32, core::aabbox3df&) const override {}
	core::vector3df getSegmentCenter(u32, u32) const override { return core::vector3df(0, 0, 0); }
	u32 getSegmentCount(u32 batch) const override { return (u32)Batches[batch].Segments.size(); }
	void getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const override
	{
		first = Batches[batch].Segments[segment].first;
		end = Batches[batch].Segments[segment].second;
	}
	void setSegmentCompileInfo(u32 batch, u32, const SCompileInfo& info) override
	{
		Batches[batch].Compiled.push_back(info.MeshBuffer);
	}

	std::vector<Batch> Batches;
	int SetBufferCalls = 0;
};

class GLDriverBuffersTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		setPixelProjection();
	}

	// a mesh buffer of two quads with a colour per corner
	static void fill(CMeshBuffer<S3DVertex>& mb, f32 x)
	{
		S3DVertex v[4];
		quad(v, x, 0, x + 40, 40, 0, SColor(255, 255, 0, 0));
		v[1].Color = SColor(255, 0, 255, 0);
		v[2].Color = SColor(255, 0, 0, 255);
		for (const S3DVertex& e : v)
			mb.Vertices.push_back(e);
		for (u16 i : QuadIdx)
			mb.Indices.push_back(i);
		mb.Material = flatMaterial();
	}

	std::vector<RGBA> drawBuffer(CMeshBuffer<S3DVertex>& mb)
	{
		Driver->beginScene();
		Driver->clearBuffers(ECBF_COLOR);
		Driver->setMaterial(mb.Material);
		Driver->drawMeshBuffer(&mb);
		Driver->endScene();
		return readPixels();
	}
};

TEST_F(GLDriverBuffersTest, ABufferObjectDrawMatchesTheClientMemoryDrawPixelForPixel)
{
	// the driver's buffer links hold references: the buffers live on the heap
	CMeshBuffer<S3DVertex>& mb = *new CMeshBuffer<S3DVertex>();
	fill(mb, 10);
	const std::vector<RGBA> client = drawBuffer(mb);
	EXPECT_EQ(0u, Driver->getHardwareBufferLinkCount());

	mb.setHardwareMappingHint(EHM_STATIC, EBT_VERTEX);
	CGLCallCounter counter;
	const std::vector<RGBA> object = drawBuffer(mb);
	EXPECT_EQ(1u, Driver->getHardwareBufferLinkCount());
	EXPECT_EQ(1u, counter.count(EGLF_BufferData));
	EXPECT_TRUE(client == object);
	EXPECT_TRUE(near(RGBA({0, 255, 0, 255}), pixel(49, 1), 16)) << pixel(49, 1);
	// a second frame reuses the buffer object
	counter.reset();
	drawBuffer(mb);
	EXPECT_EQ(0u, counter.count(EGLF_BufferData) + counter.count(EGLF_BufferSubData));
	expectShadowMatchesGL();

	// indices in a buffer object as well
	CMeshBuffer<S3DVertex>& both = *new CMeshBuffer<S3DVertex>();
	fill(both, 10);
	both.setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	EXPECT_TRUE(client == drawBuffer(both));
	mb.drop();
	both.drop();
}

TEST_F(GLDriverBuffersTest, ABufferGLRefusesIsDrawnFromClientMemory)
{
	CMeshBuffer<S3DVertex> mb;
	fill(mb, 10);
	const std::vector<RGBA> client = drawBuffer(mb);

	// stream usage has no GL ES value: GL refuses the store and the link is dropped
	CMeshBuffer<S3DVertex> stream;
	fill(stream, 10);
	stream.setHardwareMappingHint(EHM_STREAM, EBT_VERTEX);
	EXPECT_TRUE(client == drawBuffer(stream));
	EXPECT_EQ(0u, Driver->getHardwareBufferLinkCount());
	EXPECT_EQ(GL_NO_ERROR, glGetError());
}

GLenum GL_APIENTRY outOfMemory()
{
	return GL_OUT_OF_MEMORY;
}

TEST_F(GLDriverBuffersTest, AFailedUpdateDrawsTheNewVerticesFromClientMemory)
{
	CMeshBuffer<S3DVertex>& mb = *new CMeshBuffer<S3DVertex>();
	fill(mb, 10);
	mb.setHardwareMappingHint(EHM_STATIC, EBT_VERTEX);
	drawBuffer(mb);
	ASSERT_EQ(1u, Driver->getHardwareBufferLinkCount());

	for (u32 i = 0; i < 4; ++i)
		mb.Vertices[i].Color = SColor(255, 255, 255, 0);
	mb.setDirty(EBT_VERTEX);
	const SGLFunctions saved = gl;
	gl.GetError = &outOfMemory;
	const std::vector<RGBA> after = drawBuffer(mb);
	gl = saved;
	EXPECT_EQ(RGBA({255, 255, 0, 255}), pixel(30, 20));
	(void)after;
	mb.drop();
}

TEST_F(GLDriverBuffersTest, UploadsReportGLErrorsInsteadOfSuccess)
{
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW); // nothing bound: an error
	EXPECT_TRUE(Driver->testGLError());
	EXPECT_FALSE(Driver->testGLError());
}

class GLDriverScreenShotTest : public GLDriverBuffersTest
{
protected:
	// a width whose RGB rows are not a multiple of four bytes
	int surfaceWidth() const override { return 31; }
	int surfaceHeight() const override { return 17; }
};

TEST_F(GLDriverScreenShotTest, ScreenShotsOfOddWidthsHoldTheScreenTopRowFirst)
{
	Driver->setMaterial(flatMaterial());
	S3DVertex v[4];
	quad(v, 0, 9, 31, 17, 0, SColor(255, 255, 0, 0)); // the top half red
	Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	quad(v, 30, 0, 31, 17, 0, SColor(255, 0, 255, 0)); // the last column green
	Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);

	IImage* shot = Driver->createScreenShot();
	ASSERT_NE(nullptr, shot);
	EXPECT_EQ(ECF_R8G8B8, shot->getColorFormat());
	EXPECT_EQ(31, shot->getDimension().width);
	EXPECT_EQ(17, shot->getDimension().height);
	const std::vector<RGBA> screen = readPixels();
	for (u32 y = 0; y < 17; ++y)
		for (u32 x = 0; x < 31; ++x)
		{
			const SColor c = shot->getPixel(x, y);
			const RGBA& e = screen[(16 - y) * 31 + x];
			ASSERT_EQ(e, RGBA({(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue(), e.a}))
				<< x << ", " << y;
		}
	EXPECT_EQ(255u, shot->getPixel(0, 0).getRed());
	EXPECT_EQ(255u, shot->getPixel(30, 16).getGreen());
	shot->drop();
}

TEST_F(GLDriverBuffersTest, FogMixesTheFogColourByEyeDistance)
{
	Driver->setFog(SColor(255, 255, 255, 255), true, 0.f, 1.f, 0.01f, false, false);
	GLfloat mode = 0, end = 0;
	glGetFloatv(GL_FOG_MODE, &mode);
	glGetFloatv(GL_FOG_END, &end);
	EXPECT_EQ((GLfloat)GL_LINEAR, mode);
	EXPECT_EQ(1.f, end);

	SMaterial m = flatMaterial();
	m.setFlag(EMF_FOG_ENABLE, true);
	Driver->setMaterial(m);
	S3DVertex v[4];
	quad(v, 0, 0, 40, 40, -0.5f, SColor(255, 0, 0, 0));
	Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_TRUE(glIsEnabled(GL_FOG));
	EXPECT_TRUE(near(RGBA({128, 128, 128, 255}), pixel(20, 20), 3)) << pixel(20, 20);

	CGLCallCounter counter;
	Driver->setFog(SColor(255, 0, 0, 0), false, 5.f, 6.f, 0.25f, true, false);
	EXPECT_EQ(2u, counter.count(EGLF_Fogf));
	glGetFloatv(GL_FOG_MODE, &mode);
	EXPECT_EQ((GLfloat)GL_EXP, mode);
	GLfloat density = 0;
	glGetFloatv(GL_FOG_DENSITY, &density);
	EXPECT_EQ(0.25f, density);
	GLint hint = 0;
	glGetIntegerv(GL_FOG_HINT, &hint);
	EXPECT_EQ(GL_NICEST, hint);
}

TEST_F(GLDriverBuffersTest, OneDynamicLightAtATimeLightsTheScene)
{
	SLight light;
	light.Type = ELT_DIRECTIONAL;
	light.Direction = core::vector3d<f32>(0, 0, 1);
	light.DiffuseColor = SColorf(1, 1, 1, 1);
	core::CMatrix4<f32> w;
	w.setTranslation(core::vector3d<f32>(5, 0, 0));
	Driver->setTransform(ETS_WORLD, w);
	Driver->addDynamicLight(light);
	EXPECT_TRUE(Driver->getTransform(ETS_WORLD).getKnownIdentity());
	Driver->addDynamicLight(light);
	EXPECT_EQ(1u, Driver->getDynamicLightCount());
	EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
	EXPECT_FALSE(glIsEnabled(GL_LIGHT1));

	SMaterial lit;
	lit.setFlag(EMF_ZBUFFER, false);
	lit.setFlag(EMF_BACK_FACE_CULLING, false);
	lit.setAmbientColor(SColor(255, 0, 0, 0));
	lit.setDiffuseColor(SColor(255, 0, 0, 0));
	lit.setFlag(EMF_COLOR_MATERIAL, true);
	Driver->setMaterial(lit);
	S3DVertex v[4];
	quad(v, 0, 0, 40, 40, 0, SColor(255, 200, 100, 50));
	Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_TRUE(near(RGBA({200, 100, 50, 255}), pixel(20, 20), 2)) << pixel(20, 20);

	Driver->deleteAllDynamicLights();
	EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
	EXPECT_EQ(0u, Driver->getDynamicLightCount());
	Driver->addDynamicLight(light);
	EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
	EXPECT_FALSE(Driver->setClipPlane(0, core::plane3d<f32>(), true));
}

TEST_F(GLDriverBuffersTest, RenderTargetsTakeTheirSizeAndGiveTheScreenBack)
{
	CTestTexture* rt = new CTestTexture(Driver, 64, 64);
	EXPECT_TRUE(Driver->setRenderTarget(rt, 0));
	EXPECT_EQ(64, Driver->getCurrentRenderTargetSize().width);
	EXPECT_TRUE(rt->isRenderTarget());
	Driver->setClearColor(SColor(255, 0, 255, 0));
	Driver->clearBuffers(ECBF_COLOR);

	Driver->setClearColor(SColor(255, 0, 0, 0));
	EXPECT_TRUE(Driver->setRenderTarget(nullptr, ECBF_COLOR));
	EXPECT_EQ(surfaceWidth(), Driver->getCurrentRenderTargetSize().width);
	GLint vp[4];
	glGetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(surfaceWidth(), vp[2]);
	EXPECT_EQ(RGBA({0, 0, 0, 255}), pixel(10, 10));

	// the texture holds what was drawn into it
	SMaterial m = flatMaterial();
	m.setTexture(0, rt);
	Driver->setMaterial(m);
	S3DVertex v[4];
	quad(v, 0, 0, 40, 40, 0, SColor(0xFFFFFFFF));
	Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_EQ(RGBA({0, 255, 0, 255}), pixel(20, 20));

	CTestTexture* foreign = new CTestTexture(Driver, 4, 4);
	foreign->DriverType = EDT_NULL;
	EXPECT_FALSE(Driver->setRenderTarget(foreign, 0));
	foreign->drop();
	rt->drop();
}

TEST_F(GLDriverBuffersTest, CompilingRecordsOneBatchPerMaterialWithASegmentPerBuffer)
{
	CFakeBatchList list;
	CBatchListCompileData data(&list, 65536, 8192);
	CMeshBuffer<S3DVertex> a, b, c;
	fill(a, 0);
	fill(b, 50);
	fill(c, 100);
	c.Material.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);

	CGLCallCounter counter;
	Driver->beginCompile(&data);
	Driver->setOption(EDO_BATCHING, false);
	EXPECT_TRUE(Driver->getOption(EDO_BATCHING));
	for (CMeshBuffer<S3DVertex>* mb : {&a, &b, &c})
	{
		Driver->setMaterial(mb->Material);
		Driver->drawMeshBuffer(mb);
	}
	// a line list cannot be compiled: it is dropped
	Driver->drawVertexPrimitiveList(a.Vertices.const_pointer(), QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_LINES,
		EIT_16BIT, nullptr);
	Driver->endCompile();
	EXPECT_EQ(0u, counter.drawCalls());
	EXPECT_FALSE(Driver->getOption(EDO_BATCHING));

	ASSERT_EQ(2u, list.Batches.size());
	EXPECT_EQ(2, list.SetBufferCalls);
	EXPECT_EQ(2u, list.Batches[0].Segments.size());
	EXPECT_EQ(1u, list.Batches[1].Segments.size());
	EXPECT_EQ(8u, list.Batches[0].Buffer->getVertexCount());
	EXPECT_EQ(12u, list.Batches[0].Buffer->getIndexCount());
	EXPECT_EQ((std::vector<const IMeshBuffer*>{&a, &b}), list.Batches[0].Compiled);
	EXPECT_EQ(std::make_pair((u16)4, (u16)8), list.Batches[0].Segments[1]);

	const CCommonGLDriver::SBinding* bb = static_cast<const CCommonGLDriver::SBinding*>(b.Binding);
	ASSERT_NE(nullptr, bb);
	EXPECT_EQ(&list, bb->BatchList);
	EXPECT_EQ(0u, bb->BatchId);
	EXPECT_EQ(1u, bb->SegmentId);

	// process buffers of a compiled buffer point into its segment
	S3DVertexComponentArrays arrays;
	std::memset(&arrays, 0, sizeof(arrays));
	EXPECT_EQ(5u, Driver->getProcessBuffer(0, 4, 0x03, EPBT_KEPT, arrays, &b.Binding, false));
	const S3DVertexComponentArrays& batch = list.Batches[0].Buffer->getComponentArrays();
	EXPECT_EQ((u8*)batch.Position.Data + 4 * batch.Position.Stride, arrays.Position.Data);
	EXPECT_EQ(batch.Position.Stride, arrays.Position.Stride);
	// once the batch is quantised its vertices are no floats to write into
	list.Batches[0].Buffer->quantizeComponents(false, true);
	EXPECT_EQ(8u, Driver->getProcessBuffer(0, 4, 0x03, EPBT_KEPT, arrays, &b.Binding, false));
}

TEST_F(GLDriverBuffersTest, CompilingAListOfTheFullSixteenBitRangeLeavesNoIndexPastTheBatch)
{
	CFakeBatchList list;
	// room for far more than 65,536 vertices: only the 16-bit segment range limits the list
	CBatchListCompileData data(&list, 8 << 20, 8192);
	CMeshBuffer<S3DVertex> small;
	fill(small, 0);
	std::vector<S3DVertex> big(65536, small.Vertices[0]);
	const u16 tri[3] = {0, 1, 65535};

	Driver->beginCompile(&data);
	Driver->setMaterial(small.Material);
	Driver->drawVertexPrimitiveList(big.data(), tri, 0, 65536, 1, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	Driver->drawMeshBuffer(&small);
	Driver->endCompile();

	// the big list is dropped like any list a batch cannot take; the small one is batched alone
	ASSERT_EQ(1u, list.Batches.size());
	EXPECT_EQ((std::vector<std::pair<u16, u16> >{{0, 4}}), list.Batches[0].Segments);
	const CBatchBuffer* batch = list.Batches[0].Buffer;
	ASSERT_NE(nullptr, batch);
	EXPECT_EQ(4u, batch->getVertexCount());
	ASSERT_EQ(6u, batch->getIndexCount());
	for (u32 i = 0; i < batch->getIndexCount(); ++i)
		EXPECT_LT(batch->getIndices()[i], batch->getVertexCount()) << i;
}

TEST_F(GLDriverBuffersTest, ProcessBuffersAreKeptInTheBindingOrTakenForTheFrame)
{
	IDriverBinding* slot = nullptr;
	S3DVertexComponentArrays arrays;
	std::memset(&arrays, 0, sizeof(arrays));
	EXPECT_EQ(16u, Driver->getProcessBuffer(0, 100, 0x03, EPBT_KEPT, arrays, &slot, false));
	ASSERT_NE(nullptr, slot);
	EXPECT_EQ(4u, Driver->getProcessBuffer(0, 100, 0x03, EPBT_KEPT, arrays, &slot, true));
	CCommonGLDriver::SBinding* b = static_cast<CCommonGLDriver::SBinding*>(slot);
	EXPECT_EQ(24u, b->KeptStride);
	u8* kept = b->KeptBase;
	EXPECT_EQ(kept, arrays.Position.Data);
	EXPECT_EQ(kept + 12, arrays.Normal.Data);
	EXPECT_EQ(4u, Driver->getProcessBuffer(0, 100, 0x03, EPBT_KEPT, arrays, &slot, true));
	EXPECT_EQ(kept, b->KeptBase);
	EXPECT_EQ(9u, Driver->getProcessBuffer(0, 50, 0x03, EPBT_KEPT, arrays, &slot, false));
	// a kept buffer means nothing to process in a frame buffer
	EXPECT_EQ(16u, Driver->getProcessBuffer(0, 100, 0x03, EPBT_FRAME, arrays, &slot, true));
	Driver->releaseProcessBuffer(EPBT_KEPT, slot, 0, 0);
	EXPECT_EQ(nullptr, b->KeptBase);

	EXPECT_EQ(8u, Driver->getProcessBuffer(10, 10, 0x03, EPBT_FRAME, arrays, nullptr, true));
	EXPECT_EQ(4u, Driver->getProcessBuffer(10, 20, 0x15, EPBT_FRAME, arrays, nullptr, true));
	EXPECT_EQ(24u, arrays.Position.Stride);
	Driver->releaseProcessBuffer(EPBT_FRAME, arrays.Position.Data, 10, 24);
	delete slot;
}

} // namespace
} // namespace kvtest
