#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/skinned/CMorphingMesh.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace
{
typedef core::vector3d<f32> v3;

//! A mesh of one buffer of the layout V holding n vertices with the given position x,
//! normal, coordinate and colour.
template <class V>
SMesh* meshOf(u32 n, f32 x, SColor color, f32 u = 0.f)
{
	CMeshBuffer<V>* b = new CMeshBuffer<V>();
	for (u32 i = 0; i < n; ++i)
	{
		V v;
		v.Pos.set(x, (f32)i, 0);
		v.Normal.set(0, x, 0);
		v.Color = color;
		v.TCoords.set(u, u);
		b->Vertices.push_back(v);
	}
	b->Indices.push_back(0);
	b->BoundingBox = core::aabbox3d<f32>(x, 0, 0, x, (f32)n, 0);
	SMesh* m = new SMesh();
	m->addMeshBuffer(b);
	b->drop();
	return m;
}

SMesh* standard(u32 n, f32 x, SColor color = SColor(0xFFFFFFFFu), f32 u = 0.f)
{
	return meshOf<S3DVertex>(n, x, color, u);
}

const S3DVertex& out(CMorphingMesh& m, u32 i)
{
	return static_cast<const S3DVertex*>(m.getMeshBuffer(0u)->getVertices())[i];
}
} // namespace

TEST(MorphingMesh, TheSourceTakesTheWeightTheTargetsLeave)
{
	SMesh* s = standard(1, 0);
	SMesh* s2 = standard(1, 0);
	SMesh* a = standard(1, 0);
	SMesh* b = standard(1, 0);
	{
		CMorphingMesh m;
		m.addTargets(a, 0.5f); // no source yet
		m.setSource(nullptr);
		EXPECT_EQ(0u, m.Targets.size());

		m.setSource(s);
		ASSERT_EQ(1u, m.Targets.size());
		EXPECT_EQ(s, m.Targets[0]);
		EXPECT_EQ(1.f, m.TargetWeights[0]);

		m.addTargets(a, 0.25f);
		m.addTargets(b, 0.5f);
		EXPECT_EQ(std::vector<IMesh*>({a, b, s}), std::vector<IMesh*>(m.Targets.pointer(), m.Targets.pointer() + 3));
		EXPECT_EQ(std::vector<f32>({0.25f, 0.5f, 0.25f}),
			std::vector<f32>(m.TargetWeights.pointer(), m.TargetWeights.pointer() + 3));

		m.setSource(s2);
		EXPECT_EQ(s2, m.Targets[2]);
		EXPECT_EQ(0.25f, m.TargetWeights[2]);
		EXPECT_EQ(1, s->getReferenceCount());
		EXPECT_EQ(2, s2->getReferenceCount());
		EXPECT_EQ(2, a->getReferenceCount());

		// setting the held source again keeps it alive
		s2->drop();
		m.setSource(s2);
		EXPECT_EQ(1, s2->getReferenceCount());
		s2->grab();

		// a reservation never cuts what is held
		m.reserveTargets(0);
		EXPECT_EQ(3u, m.Targets.size());
		EXPECT_EQ(3u, m.TargetWeights.size());
		m.reserveTargets(9);
		EXPECT_EQ(10u, m.Targets.allocated_size());
	}
	EXPECT_EQ(1, a->getReferenceCount());
	EXPECT_EQ(1, s2->getReferenceCount());
	for (SMesh* x : {s, s2, a, b})
		x->drop();
}

TEST(MorphingMesh, AnOverweightTargetLeavesTheSourceANegativeWeight)
{
	SMesh* s = standard(1, 0);
	SMesh* a = standard(1, 0);
	CMorphingMesh m;
	m.setSource(s);
	m.addTargets(a, 1.5f);
	EXPECT_EQ(1.5f, m.TargetWeights[0]);
	EXPECT_EQ(-0.5f, m.TargetWeights[1]);
	s->drop();
	a->drop();
}

TEST(MorphingMesh, InitCopiesTheSourcesFirstBufferOnlyWhenThereIsOne)
{
	CMorphingMesh m;
	m.init();
	EXPECT_EQ(0u, m.getMeshBufferCount());
	SMesh* empty = new SMesh();
	m.setSource(empty);
	m.init();
	EXPECT_EQ(nullptr, m.getMeshBuffer(0u));

	SMesh* s = meshOf<S3DVertex2TCoords>(3, 2, SColor(0xFF102030u));
	m.setSource(s);
	m.init();
	IMeshBuffer* first = m.getMeshBuffer(0u);
	ASSERT_NE(nullptr, first);
	EXPECT_EQ(EVT_2TCOORDS, first->getVertexType());
	EXPECT_EQ(3u, first->getVertexCount());
	EXPECT_EQ(1u, first->getIndexCount());
	EXPECT_EQ(v3(2, 3, 0), m.getBoundingBox().maxCorner);
	EXPECT_NE(s->getMeshBuffer(0u)->getVertices(), first->getVertices());

	// a source without buffers keeps the output; prepare without a change does nothing
	m.setSource(empty);
	m.init();
	EXPECT_EQ(first, m.getMeshBuffer(0u));
	m.prepare();
	EXPECT_EQ(v3(2, 1, 0), *first->getPosition(1));
	empty->drop();
	s->drop();
}

TEST(MorphingMesh, PrepareBlendsPositionsNormalsAndCoordinatesByWeight)
{
	SMesh* s = standard(2, 2, SColor(0xFF000000u), 1.f);
	SMesh* a = standard(2, 6, SColor(0xFF000000u), 3.f);
	CMorphingMesh m;
	m.prepare(); // no output yet
	m.setSource(s);
	m.addTargets(a, 0.25f);
	m.init();
	m.Changed = true;
	m.prepare();
	EXPECT_FALSE(m.Changed);
	EXPECT_EQ(v3(3, 1, 0), out(m, 1).Pos);
	EXPECT_EQ(v3(0, 3, 0), out(m, 1).Normal);
	EXPECT_EQ(core::vector2d<f32>(1.5f, 1.5f), out(m, 1).TCoords);

	// only the target: its values, colours truncated per channel
	m.TargetWeights[0] = 1.f;
	m.TargetWeights[1] = 0.f;
	static_cast<S3DVertex*>(a->getMeshBuffer(0u)->getVertices())[0].Color = SColor(0x7F3F1F0Fu);
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(v3(6, 0, 0), out(m, 0).Pos);
	EXPECT_EQ(SColor(0x7F3F1F0Fu), out(m, 0).Color);
	m.TargetWeights[0] = 0.5f;
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(SColor(0x3F1F0F07u), out(m, 0).Color);
	s->drop();
	a->drop();
}

TEST(MorphingMesh, ColoursSaturateAndNeverDarken)
{
	SMesh* s = standard(1, 0, SColor(0xC0C0C0C0u));
	SMesh* a = standard(1, 0, SColor(0x80808080u));
	SMesh* b = standard(1, 0, SColor(0xFFFFFFFFu));
	CMorphingMesh m;
	m.setSource(s);
	m.addTargets(a, 1.f);
	m.init();
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(SColor(0x80808080u), out(m, 0).Color); // the source has weight 0 and is skipped

	m.TargetWeights[0] = 1.5f;
	m.TargetWeights[1] = -0.5f;
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(SColor(0xC0C0C0C0u), out(m, 0).Color);
	EXPECT_EQ(v3(0, 0, 0), out(m, 0).Pos);

	m.addTargets(b, 1e30f);
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(SColor(0xFFFFFFFFu), out(m, 0).Color);
	for (SMesh* x : {s, a, b})
		x->drop();
}

TEST(MorphingMesh, MeshesThatCannotSupplyEveryVertexAreSkipped)
{
	SMesh* s = standard(3, 1);
	SMesh* shorter = standard(2, 50);
	SMesh* other = meshOf<S3DVertexTangents>(3, 50, SColor(0xFFFFFFFFu));
	SMesh* none = new SMesh();
	CMorphingMesh m;
	m.setSource(s);
	m.addTargets(shorter, 0.25f);
	m.addTargets(other, 0.25f);
	m.addTargets(none, 0.25f);
	m.init();
	m.Changed = true;
	m.prepare();
	EXPECT_EQ(v3(0.25f, 0.5f, 0), out(m, 2).Pos);

	// the extra members of the output's layout keep what init copied
	SMesh* t = meshOf<S3DVertexTangents>(1, 4, SColor(0xFFFFFFFFu));
	static_cast<S3DVertexTangents*>(t->getMeshBuffer(0u)->getVertices())[0].Tangent.set(9, 9, 9);
	CMorphingMesh tangents;
	tangents.setSource(t);
	tangents.init();
	tangents.Changed = true;
	tangents.prepare();
	const S3DVertexTangents& v = static_cast<const S3DVertexTangents*>(tangents.getMeshBuffer(0u)->getVertices())[0];
	EXPECT_EQ(v3(9, 9, 9), v.Tangent);
	EXPECT_EQ(v3(4, 0, 0), v.Pos);
	for (SMesh* x : {s, shorter, other, none, t})
		x->drop();
}
