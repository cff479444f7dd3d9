#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/CBatchBuffer.h"
#include "tests/engine/video/TestDriver.h"
#include "tests/engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
// A batch with memory of its own for a given layout.
struct BatchFixture : ::testing::Test
{
	BatchFixture() : batch(&driver)
	{
		batch.setVertexBuffer(0, 64 * 1024, true, false);
		batch.setIndexBuffer(0, 4096, true, false);
	}

	// Source vertices as a float description (standard vertices).
	S3DVertexComponentArrays describe(std::vector<S3DVertex>& v)
	{
		S3DVertexComponentArrays a;
		std::memset(&a, 0, sizeof(a));
		a = v.data();
		return a;
	}

	ruvtest::TestDriver driver;
	CBatchBuffer batch;
};

std::vector<S3DVertex> triangle()
{
	std::vector<S3DVertex> v;
	v.push_back(S3DVertex(1, 2, 3, 0, 0, 1, SColor(255, 10, 20, 30), 0.f, 0.f));
	v.push_back(S3DVertex(4, 5, 6, 0, 1, 0, SColor(255, 40, 50, 60), 1.f, 0.f));
	v.push_back(S3DVertex(7, 8, 9, 1, 0, 0, SColor(255, 70, 80, 90), 0.f, 1.f));
	return v;
}

core::vector3d<f32> readVec(const u8* p)
{
	f32 f[3];
	std::memcpy(f, p, 12);
	return core::vector3d<f32>(f[0], f[1], f[2]);
}
} // namespace

TEST(CBatchBuffer, NewBatchIsEmpty)
{
	CBatchBuffer b((IVideoDriver*)0);
	EXPECT_EQ(b.getVertexType(), EVT_COMPONENT_ARRAYS);
	EXPECT_EQ(b.getPrimitiveType(), scene::EPT_TRIANGLES);
	EXPECT_EQ(b.getVertexCount(), 0u);
	EXPECT_EQ(b.getIndexCount(), 0u);
	EXPECT_EQ(b.getVertexAttributeMask(), (u32)EVA_POSITION);
	EXPECT_EQ(b.getVertexStride(), 12u);
	EXPECT_EQ(b.getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
	EXPECT_EQ(b.getChangedID_Index(), 0u);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), scene::EHM_NEVER);

	// no memory: appends are refused and nothing is written
	const u16 idx[3] = {0, 1, 2};
	EXPECT_EQ(b.append(idx, 0, 1, scene::EPT_TRIANGLES), 0u);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	a = v.data();
	EXPECT_EQ(b.append(a, 0, 3), 0u);
	EXPECT_EQ(b.getVertexCount(), 0u);

	// no memory: the box stays
	core::aabbox3d<f32> box(1, 2, 3, 4, 5, 6);
	b.getBoundingBox(0, 0, box);
	EXPECT_EQ(box, core::aabbox3d<f32>(1, 2, 3, 4, 5, 6));
	b.transferToHardwareBuffer(scene::EHM_STATIC);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
}

TEST(CBatchBuffer, LayoutOfMasks)
{
	u8 mem[1024];
	CBatchBuffer b((IVideoDriver*)0);
	b.setVertexBuffer(mem, sizeof(mem), false, false);
	b.commitMaterialChanges(0x17);
	const S3DVertexComponentArrays& a = b.getComponentArrays();
	EXPECT_EQ(b.getVertexStride(), 36u);
	EXPECT_EQ(a.Normal.Data, mem + 12);
	EXPECT_EQ(a.Color0.Data, mem + 24);
	EXPECT_EQ(a.TexCoord[0].Data, mem + 28);
	b.commitMaterialChanges(0x11);
	EXPECT_EQ(a.Normal.Data, mem + 12); // left where it was
	EXPECT_EQ(a.Color0.Data, nullptr);
	EXPECT_EQ(a.TexCoord[0].Data, mem + 12);
	EXPECT_EQ(b.getVertexStride(), 20u);
	b.commitMaterialChanges(0x37);
	EXPECT_EQ(b.getVertexStride(), 44u);
	EXPECT_EQ(a.TexCoord[1].Data, mem + 36);

	// accessors follow component types and the layout
	EXPECT_EQ((const u8*)b.getPosition(2), mem + 88);
	EXPECT_NE(b.getTCoords(0, 1), nullptr);
	b.commitMaterialChanges(0x15);
	EXPECT_EQ(b.getTCoords(0, 1), nullptr);
	EXPECT_EQ(b.getNormal(0), nullptr);
}

TEST(CBatchBuffer, MemoryIsBorrowedOrOwned)
{
	CBatchBuffer b((IVideoDriver*)0);
	u8 mem[256];
	b.setVertexBuffer(mem, sizeof(mem), false, false);
	EXPECT_EQ(b.Buffers.VertexBegin, mem);
	// detaching borrowed memory frees nothing
	b.setVertexBuffer(0, 0, false, false);
	EXPECT_EQ(b.Buffers.VertexBegin, nullptr);

	b.setVertexBuffer(0, 120, true, false);
	u8* owned = b.Buffers.VertexBegin;
	ASSERT_NE(owned, nullptr);
	b.Buffers.VertexEnd = owned + 36;
	b.setVertexBuffer(0, 120, true, false); // the same size: the block is kept, emptied
	EXPECT_EQ(b.Buffers.VertexBegin, owned);
	EXPECT_EQ(b.getVertexCount(), 0u);

	// keep: written bytes survive, clamped to the new size
	b.Buffers.VertexEnd = owned + 48;
	b.setVertexBuffer(mem, 24, false, true);
	EXPECT_EQ(b.getVertexCount(), 2u);
	EXPECT_EQ(b.getComponentArrays().Position.Data, mem);

	u16 idx[8];
	b.setIndexBuffer(idx, 7, false, false);
	EXPECT_EQ(b.Buffers.IndexCapacityEnd - b.Buffers.IndexBegin, 4);
	b.Buffers.IndexEnd = b.Buffers.IndexBegin + 4;
	// keeping into smaller memory never leaves the written end past the capacity
	b.setIndexBuffer(idx, 4, false, true);
	EXPECT_EQ(b.getIndexCount(), 2u);
	EXPECT_LE(b.Buffers.IndexEnd, b.Buffers.IndexCapacityEnd);
}

TEST_F(BatchFixture, IndicesAreRebasedAsTriangleLists)
{
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin + 10 * batch.getVertexStride();

	// strip of 2: the odd triangle swaps its first two indices so it faces the same way
	const u16 strip[4] = {0, 1, 2, 3};
	EXPECT_EQ(batch.append(strip, 0, 2, scene::EPT_TRIANGLE_STRIP), 0u);
	const u16 expectStrip[6] = {10, 11, 12, 12, 11, 13};
	EXPECT_EQ(0, std::memcmp(batch.getIndices(), expectStrip, sizeof(expectStrip)));

	// fan of 3 starting at source vertex 4 onto 100 vertices
	batch.Buffers.IndexEnd = batch.Buffers.IndexBegin;
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin + 100 * batch.getVertexStride();
	const u16 fan[5] = {4, 5, 6, 7, 8};
	batch.append(fan, 4, 3, scene::EPT_TRIANGLE_FAN);
	const u16 expectFan[9] = {100, 101, 102, 100, 102, 103, 100, 103, 104};
	EXPECT_EQ(0, std::memcmp(batch.getIndices(), expectFan, sizeof(expectFan)));

	// a list whose first vertex is the current count is copied unchanged
	const u16 list[3] = {100, 102, 101};
	EXPECT_EQ(batch.append(list, 100, 1, scene::EPT_TRIANGLES), 9u);
	EXPECT_EQ(0, std::memcmp(batch.getIndices() + 9, list, sizeof(list)));

	// other primitive types write nothing
	for (scene::E_PRIMITIVE_TYPE t : {scene::EPT_LINES, scene::EPT_QUADS})
		EXPECT_EQ(batch.append(list, 0, 1, t), 12u);
	EXPECT_EQ(batch.getIndexCount(), 12u);

	// no room: refused
	EXPECT_EQ(batch.append(list, 0, 1000, scene::EPT_TRIANGLES), 12u);
	EXPECT_EQ(batch.getIndexCount(), 12u);

	// overwrite converts to a given place and touches no member
	u16 out[6] = {};
	CBatchBuffer::overwrite(strip, 5, 6, scene::EPT_TRIANGLE_STRIP, out);
	const u16 expectOut[6] = {5, 6, 7, 7, 6, 8};
	EXPECT_EQ(0, std::memcmp(out, expectOut, sizeof(out)));
	EXPECT_EQ(batch.getIndexCount(), 12u);
}

TEST_F(BatchFixture, VerticesGoToWorldSpace)
{
	batch.commitMaterialChanges(0x17);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a = describe(v);
	EXPECT_EQ(batch.append(a, 0, 3), 0u);
	ASSERT_EQ(batch.getVertexCount(), 3u);
	EXPECT_EQ(*batch.getPosition(1), core::vector3d<f32>(4, 5, 6));

	core::CMatrix4<f32> world;
	world[12] = 10.f;
	driver.setTransform(ETS_WORLD, world);
	EXPECT_EQ(batch.append(a, 1, 3), 3u);
	EXPECT_EQ(*batch.getPosition(3), core::vector3d<f32>(14, 5, 6));
	EXPECT_EQ(*batch.getNormal(3), core::vector3d<f32>(0, 1, 0)); // no translation for normals
	EXPECT_EQ(*batch.getTCoords(4, 0), core::vector2d<f32>(0.f, 1.f));
	batch.recalculateBoundingBox();
	EXPECT_EQ(batch.getBoundingBox(), core::aabbox3d<f32>(1, 2, 3, 17, 8, 9));
	core::aabbox3d<f32> box;
	batch.getBoundingBox(2, 2, box);
	EXPECT_EQ(box, core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
}

TEST_F(BatchFixture, QuantisedSourcesDecode)
{
	batch.commitMaterialChanges(0x03);
	s16 pos[3] = {100, -50, 0};
	s8 nrm[4] = {127, 0, 0, 0};
	S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	a.Position.Type = ECT_SHORT;
	a.Position.Data = pos;
	a.Position.Stride = 6;
	a.PositionScale[0] = a.PositionScale[1] = a.PositionScale[2] = 0.01f;
	a.PositionOffset[0] = 1.f;
	a.PositionOffset[1] = 2.f;
	a.PositionOffset[2] = 3.f;
	a.Normal.Type = ECT_BYTE;
	a.Normal.Data = nrm;
	a.Normal.Stride = 4;
	batch.append(a, 0, 1);
	const core::vector3d<f32> p = *batch.getPosition(0);
	EXPECT_FLOAT_EQ(p.X, 2.f);
	EXPECT_FLOAT_EQ(p.Y, 1.5f);
	EXPECT_FLOAT_EQ(p.Z, 3.f);
	EXPECT_FLOAT_EQ(batch.getNormal(0)->X, 1.f);

	// a world rotation that turns x into y
	core::CMatrix4<f32> w;
	w[0] = 0.f;
	w[1] = 1.f;
	w[4] = -1.f;
	w[5] = 0.f;
	driver.setTransform(ETS_WORLD, w);
	batch.append(a, 0, 1);
	const core::vector3d<f32> n = *batch.getNormal(1);
	EXPECT_NEAR(n.X, 0.f, 1e-6f);
	EXPECT_NEAR(n.Y, 1.f, 1e-6f);
	// decode, then rotate: (2, 1.5, 3) becomes (-1.5, 2, 3)
	const core::vector3d<f32> q = *batch.getPosition(1);
	EXPECT_NEAR(q.X, -1.5f, 1e-5f);
	EXPECT_NEAR(q.Y, 2.f, 1e-5f);
	EXPECT_NEAR(q.Z, 3.f, 1e-5f);
}

TEST_F(BatchFixture, ColoursAreCopiedOrReplacedByDiffuse)
{
	batch.commitMaterialChanges(0x05);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a = describe(v);
	const SColor diffuse(255, 1, 2, 3);
	auto colourOf = [&](u32 i) {
		SColor c;
		std::memcpy(&c, (const u8*)batch.getComponentArrays().Color0.Data + i * batch.getVertexStride(), 4);
		return c;
	};

	struct Case
	{
		bool lighting, request, expectSource;
	};
	const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
	for (const Case& c : cases)
	{
		SMaterial m;
		m.setDiffuseColor(diffuse);
		m.setFlag(EMF_LIGHTING, c.lighting);
		m.setFlag(EMF_COLOR_MATERIAL, c.request);
		batch.Buffers.VertexEnd = batch.Buffers.VertexBegin;
		batch.overwrite(a, 0, 3, batch.Buffers.VertexBegin, 0xFFFFFFFFu, &m);
		EXPECT_EQ(colourOf(1), c.expectSource ? v[1].Color : diffuse) << c.lighting << c.request;
	}

	// a source without colours appended with the batch's own material takes its diffuse colour
	// and the material now takes its colour from the vertices
	batch.getMaterial().setDiffuseColor(diffuse);
	batch.getMaterial().setFlag(EMF_COLOR_MATERIAL, false);
	batch.getMaterial().getHashValue();
	a.Color0.Data = 0;
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin;
	batch.append(a, 0, 3);
	EXPECT_EQ(colourOf(2), diffuse);
	EXPECT_TRUE(batch.getMaterial().getColorMaterialRequest());
	EXPECT_TRUE(batch.getMaterial().getFlag(EMF_COLOR_MATERIAL));
}

TEST_F(BatchFixture, OverwriteWritesOnlyAskedComponents)
{
	batch.commitMaterialChanges(0x15);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a = describe(v);
	std::memset(batch.Buffers.VertexBegin, 0xAB, 3 * 24);
	batch.overwrite(a, 0, 3, batch.Buffers.VertexBegin, 0x01, 0);
	EXPECT_EQ(readVec(batch.Buffers.VertexBegin + 24), core::vector3d<f32>(4, 5, 6));
	for (u32 i = 12; i < 24; ++i)
		EXPECT_EQ(batch.Buffers.VertexBegin[24 + i], 0xAB);

	// with a material, its layer's texture matrix moves the coordinates
	SMaterial m;
	m.getTextureMatrixForWrite(0)[8] = 0.5f;
	batch.overwrite(a, 0, 3, batch.Buffers.VertexBegin, 0xFFFFFFFFu, &m);
	f32 uv[2];
	std::memcpy(uv, batch.Buffers.VertexBegin + 24 + 16, 8);
	EXPECT_FLOAT_EQ(uv[0], 1.5f);
}

TEST_F(BatchFixture, AppendsWholeArraysAndMeshBuffers)
{
	batch.commitMaterialChanges(0x17);
	std::vector<S3DVertex> v = triangle();
	v.push_back(v[0]);
	S3DVertexComponentArrays a = describe(v);
	const u16 idx[7] = {0, 1, 2, 2, 1, 3, 0};
	batch.append(&a, 4, idx, 7);
	EXPECT_EQ(batch.getIndexCount(), 6u);
	EXPECT_EQ(batch.getVertexCount(), 4u);

	scene::SMeshBuffer* mb = new scene::SMeshBuffer();
	std::vector<S3DVertex> t = triangle();
	const u16 tri[3] = {0, 1, 2};
	mb->append(t.data(), 3, tri, 3);
	batch.Buffers.IndexEnd = batch.Buffers.IndexBegin;
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin + 5 * batch.getVertexStride();
	batch.append(mb);
	EXPECT_EQ(batch.getIndices()[0], 5u);
	EXPECT_EQ(batch.getIndices()[2], 7u);
	EXPECT_EQ(*batch.getPosition(6), core::vector3d<f32>(4, 5, 6));
	EXPECT_EQ(*batch.getNormal(7), core::vector3d<f32>(1, 0, 0));
	mb->drop();
}

TEST_F(BatchFixture, QuantisationPacksComponents)
{
	struct Case
	{
		bool shortNormals, positions;
		u32 stride;
	};
	// float positions keep 4-byte alignment: short normals pad 26 bytes to 28
	const Case cases[] = {{false, true, 18}, {true, true, 20}, {false, false, 24}, {true, false, 28}};
	for (const Case& c : cases)
	{
		CBatchBuffer b(&driver);
		b.setVertexBuffer(0, 36 * 8, true, false);
		b.commitMaterialChanges(0x17);
		std::vector<S3DVertex> v;
		v.push_back(S3DVertex(-10, 0, 5, 1, 0, 0, SColor(255, 1, 2, 3), 0.f, 0.f));
		v.push_back(S3DVertex(30, 4, 5, 0, -1, 0, SColor(255, 4, 5, 6), 1.f, 2.f));
		v.push_back(S3DVertex(0, 2, 5, 0, 0, 1, SColor(255, 7, 8, 9), 0.5f, 1.f));
		S3DVertexComponentArrays a;
		std::memset(&a, 0, sizeof(a));
		a = v.data();
		b.append(a, 0, 3);
		b.quantizeComponents(c.shortNormals, c.positions);
		EXPECT_EQ(b.getVertexStride(), c.stride);
		EXPECT_EQ(b.getVertexCount(), 3u);
		const S3DVertexComponentArrays& q = b.getComponentArrays();
		if (!c.positions)
		{
			EXPECT_EQ(*b.getPosition(1), core::vector3d<f32>(30, 4, 5));
			core::aabbox3d<f32> box;
			b.getBoundingBox(0, 3, box);
			EXPECT_EQ(box, core::aabbox3d<f32>(-10, 0, 5, 30, 4, 5));
			continue;
		}
		EXPECT_FLOAT_EQ(q.PositionScale[0], 40.f / 65535.f);
		EXPECT_FLOAT_EQ(q.PositionOffset[0], 10.f);
		s16 raw[3];
		std::memcpy(raw, (const u8*)q.Position.Data + 1 * c.stride, 6);
		EXPECT_EQ(raw[0], 32767);
		EXPECT_NEAR(raw[0] * q.PositionScale[0] + q.PositionOffset[0], 30.f, q.PositionScale[0]);
		EXPECT_EQ(raw[2], 0); // constant z stores 0 and decodes to 5
		EXPECT_EQ(b.getPosition(0), nullptr);
		core::aabbox3d<f32> box;
		b.getBoundingBox(0, 3, box);
		EXPECT_NEAR(box.maxCorner.X, 30.f, 0.001f);
		EXPECT_NEAR(box.minCorner.X, -10.f, 0.001f);
		EXPECT_FLOAT_EQ(box.minCorner.Z, 5.f);
		b.getBoundingBox(1, 1, box);
		EXPECT_EQ(box, core::aabbox3d<f32>(10, 2, 5, 10, 2, 5));
		SColor col;
		std::memcpy(&col, q.Color0.Data, 4);
		EXPECT_EQ(col, SColor(255, 1, 2, 3));
		EXPECT_EQ(q.TexCoord[0].Type, (u32)ECT_SHORT);
		EXPECT_FLOAT_EQ(q.TexCoord[0].Offset[1], 1.f);
	}
}

TEST_F(BatchFixture, PackedBatchIsPackedOnceAndCopiedInItsOwnLayout)
{
	// a compiled level batch is packed when compiled; a second packing read it as floats
	// past its end
	struct Case
	{
		bool firstPositions, secondPositions;
	};
	const Case cases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
	for (const Case& c : cases)
	{
		CBatchBuffer b(&driver);
		b.setVertexBuffer(0, 36 * 8, true, false);
		b.commitMaterialChanges(0x17);
		std::vector<S3DVertex> v = triangle();
		S3DVertexComponentArrays a = describe(v);
		b.append(a, 0, 3);
		b.quantizeComponents(false, c.firstPositions);
		const u32 stride = b.getVertexStride();
		const std::vector<u8> packed(b.Buffers.VertexBegin, b.Buffers.VertexBegin + 3 * stride);
		b.quantizeComponents(true, c.secondPositions);
		EXPECT_EQ(stride, b.getVertexStride()) << c.firstPositions << c.secondPositions;
		ASSERT_EQ(3u, b.getVertexCount());
		EXPECT_EQ(packed, std::vector<u8>(b.Buffers.VertexBegin, b.Buffers.VertexBegin + 3 * stride));

		// a copy keeps the packed layout: the same box, the same bytes
		CBatchBuffer copy(&b);
		EXPECT_EQ(stride, copy.getVertexStride());
		ASSERT_EQ(3u, copy.getVertexCount());
		EXPECT_EQ(packed, std::vector<u8>(copy.Buffers.VertexBegin, copy.Buffers.VertexBegin + 3 * stride));
		core::aabbox3d<f32> box, copied;
		b.getBoundingBox(0, 3, box);
		copy.getBoundingBox(0, 3, copied);
		EXPECT_EQ(box, copied);
		EXPECT_NEAR(7.f, copied.maxCorner.X, 0.001f);
		const S3DVertexComponentArrays& q = copy.getComponentArrays();
		// the last component, the texture set, points into the copy's own memory
		EXPECT_EQ(copy.Buffers.VertexBegin + stride - 4, (const u8*)q.TexCoord[0].Data);
	}

	// memory handed to a buffer object: only offsets are left, nothing to pack or copy
	batch.commitMaterialChanges(0x17);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a = describe(v);
	batch.append(a, 0, 3);
	batch.setVertexBuffer(0, 3 * batch.getVertexStride(), false, true);
	ASSERT_EQ(nullptr, batch.Buffers.VertexBegin);
	batch.quantizeComponents(false, true);
	EXPECT_EQ(36u, batch.getVertexStride());
	CBatchBuffer copy(&batch);
	EXPECT_EQ(0u, copy.getVertexCount());
}

TEST_F(BatchFixture, CopyOwnsExactlyTheWrittenContents)
{
	ruvtest::MaskRenderer* r = new ruvtest::MaskRenderer(0x15);
	driver.addMaterialRenderer(r, "layout");
	r->drop();
	ruvtest::TestTexture* t = new ruvtest::TestTexture();
	SMaterial& m = batch.getMaterial();
	m.setMaterialType((E_MATERIAL_TYPE)0);
	m.setFlag(EMF_LIGHTING, false);
	m.setTexture(0, t);
	const u32 mask = CBatchBuffer::getBatchMask(&driver, m);
	ASSERT_EQ(mask, 0x15u);
	batch.commitMaterialChanges(mask);
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin + 30 * 24;
	batch.Buffers.IndexEnd = batch.Buffers.IndexBegin + 45;
	batch.setBoundingBox(core::aabbox3d<f32>(1, 1, 1, 2, 2, 2));

	CBatchBuffer copy(&batch);
	EXPECT_EQ(copy.getVertexCount(), 30u);
	EXPECT_EQ(copy.getIndexCount(), 45u);
	EXPECT_EQ(copy.Buffers.VertexCapacityEnd - copy.Buffers.VertexBegin, 720);
	EXPECT_EQ(copy.Buffers.IndexCapacityEnd - copy.Buffers.IndexBegin, 45);
	EXPECT_EQ(copy.getBoundingBox(), batch.getBoundingBox());
	EXPECT_EQ(0, std::memcmp(copy.Buffers.VertexBegin, batch.Buffers.VertexBegin, 720));
	t->drop();
}

TEST_F(BatchFixture, TransferKeepsCountAndDrops)
{
	batch.transferToHardwareBuffer(scene::EHM_NEVER);
	EXPECT_NE(batch.Buffers.VertexBegin, nullptr);
	std::vector<S3DVertex> v = triangle();
	S3DVertexComponentArrays a = describe(v);
	batch.append(a, 0, 3);
	driver.setOption(EDO_BATCHING, true);
	batch.transferToHardwareBuffer(scene::EHM_STATIC);
	EXPECT_EQ(driver.HardwareDraws, 1);
	EXPECT_TRUE(driver.getOption(EDO_BATCHING));
	EXPECT_EQ(batch.Buffers.VertexBegin, nullptr);
	EXPECT_EQ(batch.getVertexCount(), 3u);
	EXPECT_EQ(batch.getComponentArrays().Position.Data, nullptr); // offset 0 in the buffer object
	driver.removeAllHardwareBuffers();
}

TEST_F(BatchFixture, TransformedPositionsAndCopiedColoursAreTheScalarProductsBitForBit)
{
	// positions then colours (stride 16): the layout that small batched draws take
	batch.commitMaterialChanges(0x05);
	ASSERT_EQ(batch.getVertexStride(), 16u);
	batch.getMaterial().setFlag(EMF_LIGHTING, false);
	batch.getMaterial().getHashValue();
	u32 seed = 12345u;
	auto next = [&]() {
		seed = seed * 1664525u + 1013904223u;
		return seed;
	};
	auto randomFloat = [&]() { return ((f32)(s32)(next() >> 8) - 8388608.f) / (f32)(1u << (next() % 20)); };

	// interleaved vertices (16-byte reads), a bare position array (12-byte stride) and the
	// short runs that take only the one-at-a-time tail
	struct Case
	{
		u32 count;
		bool interleaved;
	};
	const Case cases[] = {{1000, true}, {1001, false}, {1, true}, {2, true}, {3, false}};
	for (const Case& c : cases)
	{
		std::vector<S3DVertex> v(c.count);
		std::vector<f32> bare(3 * c.count);
		for (u32 i = 0; i < c.count; ++i)
		{
			v[i].Pos = core::vector3d<f32>(randomFloat(), randomFloat(), randomFloat());
			v[i].Color = SColor(next());
			std::memcpy(&bare[3 * i], &v[i].Pos, 12);
		}
		S3DVertexComponentArrays a = describe(v);
		if (!c.interleaved)
		{
			a.Position.Data = bare.data();
			a.Position.Stride = 12;
		}
		core::CMatrix4<f32> world;
		for (u32 k = 0; k < 16; ++k)
			world[k] = randomFloat();
		world.setKnownIdentity(false);
		driver.setTransform(ETS_WORLD, world);

		batch.Buffers.VertexEnd = batch.Buffers.VertexBegin;
		batch.Buffers.IndexEnd = batch.Buffers.IndexBegin;
		// a guard after the last vertex must stay as it was
		std::memset(batch.Buffers.VertexBegin + 16 * c.count, 0xAB, 16);
		ASSERT_EQ(batch.append(a, 0, (u16)c.count), 0u);
		ASSERT_EQ(batch.getVertexCount(), c.count);

		const f32* w = world.pointer();
		u32 wrong = 0;
		for (u32 i = 0; i < c.count; ++i)
		{
			const f32 x = v[i].Pos.X, y = v[i].Pos.Y, z = v[i].Pos.Z;
			const f32 expect[3] = {w[0] * x + w[4] * y + w[8] * z + w[12], w[1] * x + w[5] * y + w[9] * z + w[13],
				w[2] * x + w[6] * y + w[10] * z + w[14]};
			const u8* d = batch.Buffers.VertexBegin + 16 * i;
			if (std::memcmp(d, expect, 12) != 0 || std::memcmp(d + 12, &v[i].Color, 4) != 0)
				++wrong;
		}
		EXPECT_EQ(wrong, 0u) << c.count;
		for (u32 k = 0; k < 16; ++k)
			EXPECT_EQ(batch.Buffers.VertexBegin[16 * c.count + k], 0xAB) << c.count;
	}
}

TEST_F(BatchFixture, ListIndicesAreCheckedWhileTheyAreAppended)
{
	batch.Buffers.VertexEnd = batch.Buffers.VertexBegin + 10 * batch.getVertexStride();
	// nineteen indices over vertices [3, 8): the vector run of eight and the tail both checked
	struct Case
	{
		int at;
		u16 value;
		bool inside;
	};
	const Case cases[] = {{-1, 0, true}, {0, 2, false}, {5, 8, false}, {17, 0xFFFF, false}, {16, 8, false},
		{4, 7, true}};
	for (const Case& c : cases)
	{
		batch.Buffers.IndexEnd = batch.Buffers.IndexBegin;
		std::vector<u16> idx(18);
		for (u32 i = 0; i < idx.size(); ++i)
			idx[i] = (u16)(3 + i % 5);
		if (c.at >= 0)
			idx[c.at] = c.value;
		EXPECT_EQ(batch.appendListInside(idx.data(), 3, 8, 6), c.inside) << c.at;
		ASSERT_EQ(batch.getIndexCount(), c.inside ? 18u : 0u) << c.at;
		for (u32 i = 0; c.inside && i < idx.size(); ++i)
			EXPECT_EQ(batch.getIndices()[i], (u16)(idx[i] + 7)) << i;
	}
	// no room: refused, nothing written
	batch.Buffers.IndexEnd = batch.Buffers.IndexCapacityEnd - 3;
	const u16 two[6] = {3, 4, 5, 3, 5, 6};
	EXPECT_FALSE(batch.appendListInside(two, 3, 8, 2));
	EXPECT_EQ(batch.Buffers.IndexEnd, batch.Buffers.IndexCapacityEnd - 3);
}
