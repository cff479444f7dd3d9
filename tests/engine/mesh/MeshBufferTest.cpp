#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace
{
core::aabbox3d<f32> box(f32 a, f32 b, f32 c, f32 d, f32 e, f32 f)
{
	return core::aabbox3d<f32>(a, b, c, d, e, f);
}

S3DVertex at(f32 x, f32 y, f32 z)
{
	return S3DVertex(x, y, z, 0, 0, 1, SColor(0xFFFFFFFFu), 0, 0);
}

struct CountingBinding : IDriverBinding
{
	CountingBinding(int* notices, int* deletions) : Notices(notices), Deletions(deletions) {}
	~CountingBinding() override { ++*Deletions; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
	void onDelete() override
	{
		// the buffer is still whole when the notice comes
		++*Notices;
	}
	int* Notices;
	int* Deletions;
};
} // namespace

TEST(CMeshBuffer, NewBuffersReportTheirKind)
{
	SMeshBuffer a;
	SMeshBufferLightMap b;
	SMeshBufferTangents c;
	EXPECT_EQ(a.getVertexType(), EVT_STANDARD);
	EXPECT_EQ(b.getVertexType(), EVT_2TCOORDS);
	EXPECT_EQ(c.getVertexType(), EVT_TANGENTS);
	EXPECT_EQ(a.getPrimitiveType(), EPT_TRIANGLES);
	EXPECT_EQ(a.getIndexType(), EIT_16BIT);
	EXPECT_EQ(a.getVertexCount(), 0u);
	EXPECT_EQ(a.getChangedID_Vertex(), 1u);
	EXPECT_EQ(a.getChangedID_Index(), 1u);
	EXPECT_EQ(a.getHardwareMappingHint_Vertex(), EHM_NEVER);
	EXPECT_EQ(a.getBoundingBox(), box(-1, -1, -1, 1, 1, 1));
	EXPECT_EQ(a.Binding, nullptr);
}

TEST(CMeshBuffer, AppendGrowsBoxAndRebasesIndices)
{
	SMeshBuffer b;
	const S3DVertex v[3] = {at(5, 5, 5), at(6, 5, 5), at(5, 6, 5)};
	const u16 idx[3] = {0, 1, 2};
	b.append(v, 3, idx, 3);
	EXPECT_EQ(b.getBoundingBox(), box(-1, -1, -1, 6, 6, 5));
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox(), box(5, 5, 5, 6, 6, 5));
	EXPECT_EQ(b.getChangedID_Vertex(), 1u); // appends leave the counters alone

	// appending to 3 vertices stores index 0 as 3
	b.append(v, 3, idx, 3);
	EXPECT_EQ(b.getIndices()[3], 3u);

	// own storage is ignored; append(other) does nothing
	const u32 n = b.getVertexCount();
	b.append(b.getVertices(), 3, idx, 3);
	b.append(&b);
	EXPECT_EQ(b.getVertexCount(), n);

	// 16-bit wrap of rebased indices
	SMeshBuffer w;
	w.Vertices.set_used(65530);
	const u16 ten = 10;
	w.append(v, 1, &ten, 1);
	EXPECT_EQ(w.getIndices()[0], 4u);

	SMeshBuffer e;
	e.recalculateBoundingBox();
	EXPECT_EQ(e.getBoundingBox(), box(0, 0, 0, 0, 0, 0));
}

TEST(CMeshBuffer, HintsAndDirtyCounters)
{
	SMeshBuffer b;
	b.setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), EHM_STATIC);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), EHM_STATIC);
	b.setHardwareMappingHint(EHM_DYNAMIC, EBT_INDEX);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), EHM_STATIC);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), EHM_DYNAMIC);
	b.setDirty(EBT_INDEX);
	EXPECT_EQ(b.getChangedID_Vertex(), 1u);
	EXPECT_EQ(b.getChangedID_Index(), 2u);
	b.setDirty(EBT_NONE);
	EXPECT_EQ(b.getChangedID_Index(), 2u);
}

TEST(CMeshBuffer, LastDropNotifiesThenDeletesBinding)
{
	int notices = 0, deletions = 0;
	SMeshBuffer* b = new SMeshBuffer();
	b->Binding = new CountingBinding(&notices, &deletions);
	b->grab();
	b->drop();
	EXPECT_EQ(notices, 0);
	b->drop();
	EXPECT_EQ(notices, 1);
	EXPECT_EQ(deletions, 1);
}

TEST(SMesh, HoldsBuffersAndFindsByMaterial)
{
	SMesh* m = new SMesh();
	EXPECT_EQ(m->getUserProperty().size(), 0u);
	m->recalculateBoundingBox();
	EXPECT_EQ(m->getBoundingBox(), box(0, 0, 0, 0, 0, 0));

	SMeshBuffer* a = new SMeshBuffer();
	SMeshBuffer* b = new SMeshBuffer();
	m->addMeshBuffer(a);
	m->addMeshBuffer(b);
	m->addMeshBuffer(0);
	EXPECT_EQ(a->getReferenceCount(), 2);
	EXPECT_EQ(m->getMeshBufferCount(), 2u);
	EXPECT_EQ(m->getMeshBuffer(SMaterial()), b); // the last of equal materials
	EXPECT_EQ(m->getMeshBuffer(2), nullptr);

	SMaterial other;
	other.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(m->getMeshBuffer(other), nullptr);

	a->setBoundingBox(box(0, 0, 0, 1, 1, 1));
	b->setBoundingBox(box(-2, 0.5f, 0, 0, 3, 0.5f));
	m->recalculateBoundingBox();
	EXPECT_EQ(m->getBoundingBox(), box(-2, 0, 0, 1, 3, 1));

	m->setMaterialFlag(EMF_WIREFRAME, true);
	EXPECT_TRUE(a->getMaterial().getFlag(EMF_WIREFRAME));
	EXPECT_TRUE(b->getMaterial().getFlag(EMF_WIREFRAME));

	a->drop();
	b->grab();
	m->drop();
	EXPECT_EQ(b->getReferenceCount(), 2);
	b->drop();
	b->drop();
}

TEST(SAnimatedMesh, ForwardsToFirstFrame)
{
	SAnimatedMesh* am = new SAnimatedMesh();
	EXPECT_EQ(am->getMesh(0), nullptr);
	EXPECT_EQ(am->getMeshBufferCount(), 0u);
	EXPECT_EQ(am->getMeshBuffer(0), nullptr);
	am->recalculateBoundingBox();
	EXPECT_EQ(am->getBoundingBox(), box(0, 0, 0, 0, 0, 0));

	SMesh* frames[3];
	for (SMesh*& f : frames)
	{
		f = new SMesh();
		am->addMesh(f);
		f->drop();
	}
	SMeshBuffer* buf = new SMeshBuffer();
	frames[0]->addMeshBuffer(buf);
	buf->drop();

	EXPECT_EQ(am->getFrameCount(), 3u);
	EXPECT_EQ(am->getMesh(2, 0, 7, 9), frames[2]);
	EXPECT_EQ(am->getMesh(3), nullptr);
	EXPECT_EQ(am->getMeshBufferCount(), 1u);
	EXPECT_EQ(am->getMeshBuffer(0), buf);
	EXPECT_EQ(am->getMeshType(), EAMT_UNKNOWN);
	EXPECT_EQ(am->getUserProperty().size(), 0u);
	am->drop();
}
