#include "engine/core/CMatrix4.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/CMeshManipulator.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/ExpectVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;
using kvtest::expectVec;
typedef core::vector3d<f32> vec3;
typedef core::vector2d<f32> vec2;

namespace
{
const CMeshManipulator manip;

S3DVertex vtx(f32 x, f32 y, f32 z, SColor c = SColor(0xFF804020u), f32 u = 0.f, f32 v = 0.f)
{
	return S3DVertex(x, y, z, 0.f, 0.f, 1.f, c, u, v);
}

//! A buffer of standard vertices and indices, with one reference for the caller.
SMeshBuffer* makeBuffer(const std::vector<S3DVertex>& v, const std::vector<u16>& idx)
{
	SMeshBuffer* b = new SMeshBuffer();
	for (const S3DVertex& x : v)
		b->Vertices.push_back(x);
	for (u16 i : idx)
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	return b;
}

//! A mesh holding the buffers; the mesh takes its own references.
SMesh* meshOfBuffers(std::initializer_list<IMeshBuffer*> buffers)
{
	SMesh* m = new SMesh();
	for (IMeshBuffer* b : buffers)
	{
		m->addMeshBuffer(b);
		b->drop();
	}
	m->recalculateBoundingBox();
	return m;
}

//! A quad of four vertices and two triangles in the plane z = 0.
SMeshBuffer* makeQuad()
{
	return makeBuffer({vtx(0, 0, 0, SColor(0xFF0000FFu), 0, 0), vtx(1, 0, 0, SColor(0xFF00FF00u), 1, 0),
	                   vtx(1, 1, 0, SColor(0xFFFF0000u), 1, 1), vtx(0, 1, 0, SColor(0xFFFFFFFFu), 0, 1)},
	                  {0, 1, 2, 0, 2, 3});
}

//! A mesh buffer that is not the engine's own class: it keeps its data in std::vectors and
//! reports whatever vertex type it is given.
class ForeignBuffer : public IMeshBuffer
{
public:
	explicit ForeignBuffer(E_VERTEX_TYPE type) : Type(type) {}
	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	SMaterial& getMaterial() override { return Material; }
	const SMaterial& getMaterial() const override { return Material; }
	E_VERTEX_TYPE getVertexType() const override { return Type; }
	const void* getVertices() const override { return V.data(); }
	void* getVertices() override { return V.data(); }
	u32 getVertexCount() const override { return (u32)V.size(); }
	E_INDEX_TYPE getIndexType() const override { return EIT_16BIT; }
	const u16* getIndices() const override { return I.data(); }
	u16* getIndices() override { return I.data(); }
	u32 getIndexCount() const override { return (u32)I.size(); }
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { Box = box; }
	void recalculateBoundingBox() override {}
	const vec3* getPosition(u32 i) const override { return &V[i].Pos; }
	vec3* getPosition(u32 i) override { return &V[i].Pos; }
	const vec3* getNormal(u32 i) const override { return &V[i].Normal; }
	vec3* getNormal(u32 i) override { return &V[i].Normal; }
	const vec2* getTCoords(u32 i, u32) const override { return &V[i].TCoords; }
	vec2* getTCoords(u32 i, u32) override { return &V[i].TCoords; }
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer* const) override {}
	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return EHM_STATIC; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_DYNAMIC; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING, E_BUFFER_TYPE) override {}
	void setDirty(E_BUFFER_TYPE) override {}
	u32 getChangedID_Vertex() const override { return 7; }
	u32 getChangedID_Index() const override { return 9; }

	E_VERTEX_TYPE Type;
	SMaterial Material;
	std::vector<S3DVertex> V;
	std::vector<u16> I;
	core::aabbox3d<f32> Box{1, 2, 3, 4, 5, 6};
};
} // namespace

TEST(MeshManipulator, FaceNormalSignFollowsWindingAndFlipReversesIt)
{
	SMesh* m = meshOfBuffers({makeBuffer({vtx(0, 0, 0), vtx(1, 0, 0), vtx(0, 1, 0)}, {0, 1, 2})});
	IMeshBuffer* b = m->getMeshBuffer(0);
	manip.recalculateNormals(m, false, false);
	for (u32 i = 0; i < 3; ++i)
		expectVec(*b->getNormal(i), vec3(0, 0, -1));

	manip.flipSurfaces(m);
	EXPECT_EQ(b->getIndices()[1], 2);
	EXPECT_EQ(b->getIndices()[2], 1);
	manip.recalculateNormals(m, false, false);
	for (u32 i = 0; i < 3; ++i)
		expectVec(*b->getNormal(i), vec3(0, 0, 1));

	manip.flipSurfaces(m);
	EXPECT_EQ(b->getIndices()[1], 1);
	EXPECT_EQ(b->getIndices()[2], 2);
	// in-place edits leave the change counters to the caller
	EXPECT_EQ(b->getChangedID_Vertex(), 1u);
	EXPECT_EQ(b->getChangedID_Index(), 1u);
	m->drop();
}

TEST(MeshManipulator, SmoothingSumsFaceNormalsOfSharedVertices)
{
	// two triangles folded along the edge 1-2: one faces -z, the other -x
	const std::vector<S3DVertex> v = {vtx(0, 0, 0), vtx(0, 1, 0), vtx(0, 0, 1), vtx(1, 0, 0)};
	SMeshBuffer* b = makeBuffer(v, {0, 2, 1, 3, 1, 2});
	// (0,0,0),(0,0,1),(0,1,0) -> normal (1,0,0); (1,0,0),(0,1,0),(0,0,1) -> -(1,1,1)/sqrt3
	const vec3 n1(1, 0, 0);
	vec3 n2(-1, -1, -1);
	n2.normalize();

	manip.recalculateNormals(b, false, false);
	expectVec(b->Vertices[0].Normal, n1);
	expectVec(b->Vertices[1].Normal, n2); // last triangle wins
	expectVec(b->Vertices[2].Normal, n2);

	manip.recalculateNormals(b, true, false);
	vec3 sum = n1 + n2;
	sum.normalize();
	expectVec(b->Vertices[0].Normal, n1);
	expectVec(b->Vertices[1].Normal, sum);
	expectVec(b->Vertices[2].Normal, sum);
	expectVec(b->Vertices[3].Normal, n2);

	// a single triangle keeps its face direction under angle weighting
	SMeshBuffer* one = makeBuffer({vtx(0, 0, 0), vtx(3, 0, 0), vtx(0, 1, 0)}, {0, 1, 2});
	manip.recalculateNormals(one, true, true);
	for (u32 i = 0; i < 3; ++i)
		expectVec(one->Vertices[i].Normal, vec3(0, 0, -1));
	one->drop();
	b->drop();
}

TEST(MeshManipulator, AngleWeightsOfDegenerateCornersAreZeroNotNaN)
{
	f32 w[3];
	// a zero-length side: the corners at its ends have no angle
	CMeshManipulator::getAngleWeights(vec3(0, 0, 0), vec3(1, 0, 0), vec3(1, 0, 0), w);
	for (f32 x : w)
		EXPECT_FALSE(std::isnan(x));
	EXPECT_EQ(w[1], 0.f);
	EXPECT_EQ(w[2], 0.f);
	// collinear points whose law-of-cosines quotient rounds past -1
	CMeshManipulator::getAngleWeights(vec3(0, 0, 0), vec3(0.1f, 0, 0), vec3(0.3f, 0, 0), w);
	for (f32 x : w)
		EXPECT_FALSE(std::isnan(x));
	EXPECT_NEAR(w[1], core::PI, 1e-3f);

	// a degenerate triangle beside a good one leaves the shared normals finite
	SMeshBuffer* b = makeBuffer({vtx(0, 0, 0), vtx(1, 0, 0), vtx(0, 1, 0)}, {0, 1, 2, 0, 1, 1});
	manip.recalculateNormals(b, true, true);
	for (u32 i = 0; i < 3; ++i)
		expectVec(b->Vertices[i].Normal, vec3(0, 0, -1));
	b->drop();
}

TEST(MeshManipulator, IndicesPastTheVerticesAreLeftAlone)
{
	SMesh* m = meshOfBuffers({makeBuffer({vtx(0, 0, 0), vtx(1, 0, 0), vtx(0, 1, 0)}, {0, 1, 2, 0, 1, 40})});
	IMeshBuffer* b = m->getMeshBuffer(0);
	manip.recalculateNormals(m, false, false);
	manip.recalculateNormals(m, true, true);
	manip.makePlanarTextureMapping(m, 1.f);
	expectVec(*b->getNormal(0), vec3(0, 0, -1));
	EXPECT_EQ(manip.getPolyCount(m), 2);
	m->drop();
}

TEST(MeshManipulator, ColoursAndAlpha)
{
	SMeshBufferTangents* t = new SMeshBufferTangents();
	t->Vertices.push_back(S3DVertexTangents(vec3(), vec3(), SColor(10, 20, 30, 40), vec2()));
	t->Vertices.push_back(S3DVertexTangents(vec3(), vec3(), SColor(11, 21, 31, 41), vec2()));
	ForeignBuffer* arrays = new ForeignBuffer(EVT_COMPONENT_ARRAYS);
	arrays->V.push_back(vtx(0, 0, 0, SColor(0x11223344u)));
	SMesh* m = meshOfBuffers({makeQuad(), t, arrays});

	const struct
	{
		s32 alpha;
		u32 expected;
	} cases[] = {{256, 0}, {300, 44}, {-1, 255}, {7, 7}};
	for (const auto& c : cases)
	{
		manip.setVertexColorAlpha(m, c.alpha);
		EXPECT_EQ(t->Vertices[1].Color.getAlpha(), c.expected) << c.alpha;
		EXPECT_EQ(t->Vertices[1].Color.getRed(), 21u);
		EXPECT_EQ(t->Vertices[1].Color.getBlue(), 41u);
		EXPECT_EQ(((SMeshBuffer*)m->getMeshBuffer(0))->Vertices[3].Color.getAlpha(), c.expected);
	}
	manip.setVertexColors(m, SColor(0xA1B2C3D4u));
	EXPECT_EQ(t->Vertices[0].Color.color, 0xA1B2C3D4u);
	EXPECT_EQ(((SMeshBuffer*)m->getMeshBuffer(0))->Vertices[2].Color.color, 0xA1B2C3D4u);
	// buffers of other vertex types are not written
	EXPECT_EQ(arrays->V[0].Color.color, 0x11223344u);
	m->drop();
}

TEST(MeshManipulator, ScaleSetsBoxesAndLeavesNormals)
{
	SMeshBuffer* b = makeQuad();
	SMeshBuffer* empty = new SMeshBuffer();
	empty->setBoundingBox(core::aabbox3d<f32>(5, 5, 5, 6, 6, 6));
	SMesh* m = meshOfBuffers({b, empty});

	manip.scale(m, vec3(2, 2, 2));
	expectVec(b->Vertices[2].Pos, vec3(2, 2, 0));
	expectVec(b->Vertices[2].Normal, vec3(0, 0, 1));
	EXPECT_EQ(b->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 2, 2, 0));
	EXPECT_EQ(empty->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 2, 2, 1));

	SMesh* none = new SMesh();
	none->setBoundingBox(core::aabbox3d<f32>(3, 3, 3, 4, 4, 4));
	manip.scaleMesh(none, vec3(2, 2, 2));
	EXPECT_EQ(none->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
	none->drop();
	m->drop();
}

TEST(MeshManipulator, TransformMovesPointsAndTurnsNormalsThroughTheMatrix)
{
	SMeshBuffer* b = makeQuad();
	b->Vertices[1].Normal = vec3(1, 1, 0);
	b->Vertices[1].Normal.normalize();
	SMeshBuffer* empty = new SMeshBuffer();
	empty->setBoundingBox(core::aabbox3d<f32>(5, 5, 5, 6, 6, 6));
	SMesh* m = meshOfBuffers({b, empty});

	core::matrix4 s;
	s.setScale(vec3(3, 3, 3));
	s.setTranslation(vec3(1, 0, 0));
	manip.transform(m, s);
	expectVec(b->Vertices[2].Pos, vec3(4, 3, 0));
	EXPECT_NEAR(b->Vertices[1].Normal.getLength(), 1.f, 1e-6f);
	EXPECT_EQ(b->getBoundingBox(), core::aabbox3d<f32>(1, 0, 0, 4, 3, 0));
	// an empty buffer keeps its box and brings it into the mesh's
	EXPECT_EQ(empty->getBoundingBox(), core::aabbox3d<f32>(5, 5, 5, 6, 6, 6));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3d<f32>(1, 0, 0, 6, 6, 6));

	// normals are not inverse-transposed: a stretch along x tilts a diagonal normal toward x
	core::matrix4 stretch;
	stretch.setScale(vec3(4, 1, 1));
	manip.transformMesh(m, stretch);
	vec3 tilted(4, 1, 0);
	tilted.normalize();
	expectVec(b->Vertices[1].Normal, tilted);
	m->drop();
}

TEST(MeshManipulator, ScaleTCoordsByLevel)
{
	SMeshBufferLightMap* l = new SMeshBufferLightMap();
	l->Vertices.push_back(S3DVertex2TCoords(vec3(), vec3(), SColor(), vec2(1, 1), vec2(1, 1)));
	SMeshBuffer* s = makeQuad();
	SMesh* m = meshOfBuffers({s, l});

	manip.scaleTCoords(m, vec2(2, 3), 2);
	EXPECT_EQ(s->Vertices[2].TCoords, vec2(1, 1));
	EXPECT_EQ(l->Vertices[0].TCoords, vec2(1, 1));
	EXPECT_EQ(l->Vertices[0].TCoords2, vec2(2, 3));

	manip.scaleTCoords(m, vec2(2, 3), 1);
	EXPECT_EQ(s->Vertices[2].TCoords, vec2(2, 3));
	EXPECT_EQ(l->Vertices[0].TCoords, vec2(2, 3));
	EXPECT_EQ(l->Vertices[0].TCoords2, vec2(2, 3));

	manip.scaleTCoords(m, vec2(0.5f, 0.5f), 0);
	EXPECT_EQ(l->Vertices[0].TCoords2, vec2(1, 1.5f));
	m->drop();
}

TEST(MeshManipulator, PlanarMappingPicksThePlaneOfTheLargestNormalComponent)
{
	// lies in z = 2; then a triangle whose normal has |x| = |y| > |z|
	SMeshBuffer* b = makeBuffer({vtx(2, 4, 2), vtx(6, 4, 2), vtx(2, 8, 2), vtx(1, 0, 0), vtx(0, 1, 0), vtx(1, 0, 1)},
	                            {0, 1, 2, 3, 4, 5});
	SMesh* m = meshOfBuffers({b});
	manip.makePlanarTextureMapping(m, 0.5f);
	EXPECT_EQ(b->Vertices[1].TCoords, vec2(3, 2));
	EXPECT_EQ(b->Vertices[2].TCoords, vec2(1, 4));
	EXPECT_EQ(b->Vertices[4].TCoords, vec2(0, 0.5f));
	EXPECT_EQ(b->Vertices[5].TCoords, vec2(0.5f, 0));
	m->drop();
}

TEST(MeshManipulator, PolyCount)
{
	SMesh* m = meshOfBuffers({makeBuffer({vtx(0, 0, 0)}, {0, 0, 0, 0, 0, 0, 0}), makeQuad()});
	EXPECT_EQ(manip.getPolyCount(m), 4);
	EXPECT_EQ(manip.getPolyCount((IMesh*)0), 0);
	SAnimatedMesh* none = new SAnimatedMesh();
	EXPECT_EQ(manip.getPolyCount(none), 0);
	IAnimatedMesh* one = manip.createAnimatedMesh(m, EAMT_OBJ);
	EXPECT_EQ(manip.getPolyCount(one), 4);
	one->drop();
	none->drop();
	m->drop();
}

TEST(MeshManipulator, ExpandingConvertersGiveEveryIndexItsOwnVertex)
{
	SMesh* src = meshOfBuffers({makeQuad()});
	const struct
	{
		const char* name;
		IMesh* mesh;
		E_VERTEX_TYPE type;
	} cases[] = {{"2tcoords", manip.createMeshWith2TCoords(src), EVT_2TCOORDS},
	             {"tangents", manip.createMeshWithTangents(src), EVT_TANGENTS},
	             {"unique", manip.createMeshUniquePrimitives(src), EVT_STANDARD}};
	const u16 quad[6] = {0, 1, 2, 0, 2, 3};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_EQ(c.mesh->getMeshBufferCount(), 1u);
		IMeshBuffer* b = c.mesh->getMeshBuffer(0);
		EXPECT_EQ(b->getVertexType(), c.type);
		ASSERT_EQ(b->getVertexCount(), 6u);
		ASSERT_EQ(b->getIndexCount(), 6u);
		for (u32 i = 0; i < 6; ++i)
		{
			EXPECT_EQ(b->getIndices()[i], i);
			EXPECT_EQ(*b->getPosition(i), ((SMeshBuffer*)src->getMeshBuffer(0))->Vertices[quad[i]].Pos);
		}
		EXPECT_EQ(b->getBoundingBox(), src->getMeshBuffer(0)->getBoundingBox());
		EXPECT_EQ(c.mesh->getBoundingBox(), src->getBoundingBox());
		c.mesh->drop();
	}

	IMesh* two = manip.createMeshWith2TCoords(src);
	const S3DVertex2TCoords& v = ((SMeshBufferLightMap*)two->getMeshBuffer(0))->Vertices[4];
	EXPECT_EQ(v.TCoords2, v.TCoords);
	EXPECT_EQ(v.TCoords, vec2(1, 1));
	EXPECT_EQ(v.Normal, vec3(0, 0, 1));
	EXPECT_EQ(v.Color.color, 0xFFFF0000u);
	two->drop();
	src->drop();

	EXPECT_EQ(manip.createMeshWith2TCoords(0), nullptr);
	EXPECT_EQ(manip.createMeshWithTangents(0), nullptr);
	EXPECT_EQ(manip.createMeshUniquePrimitives(0), nullptr);
	EXPECT_EQ(manip.createMeshWelded(0), nullptr);
	EXPECT_EQ(manip.createMeshCopy(0), nullptr);
}

TEST(MeshManipulator, ConvertersSkipTrianglesWithBadIndicesAndBuffersTheyCannotHold)
{
	kvtest::CapturingLogger log;
	SMeshBuffer* big = new SMeshBuffer();
	big->Vertices.push_back(vtx(0, 0, 0));
	big->Indices.set_used(65539); // zero-filled: 21,846 triangles of vertex 0
	ForeignBuffer* arrays = new ForeignBuffer(EVT_COMPONENT_ARRAYS);
	arrays->V.push_back(vtx(0, 0, 0));
	arrays->I = {0, 0, 0};
	SMesh* src = meshOfBuffers({makeBuffer({vtx(0, 0, 0), vtx(1, 0, 0), vtx(0, 1, 0)}, {0, 1, 2, 0, 3, 1, 2, 1, 0}), big,
	                       arrays});

	IMesh* results[] = {manip.createMeshWith2TCoords(src), manip.createMeshWithTangents(src, true, true, true),
	                    manip.createMeshUniquePrimitives(src), manip.createMeshWelded(src, 0.f)};
	for (IMesh* r : results)
	{
		// the buffer with 65,539 indices and the one of vertex type 3 are left out
		ASSERT_EQ(r->getMeshBufferCount(), r == results[3] ? 2u : 1u);
		IMeshBuffer* b = r->getMeshBuffer(0);
		ASSERT_EQ(b->getIndexCount(), 6u);
		EXPECT_EQ(*b->getPosition(b->getIndices()[3]), vec3(0, 1, 0));
		for (u32 i = 0; i < b->getIndexCount(); ++i)
			EXPECT_LT(b->getIndices()[i], b->getVertexCount());
		r->drop();
	}
	EXPECT_TRUE(log.contains("Triangles left out, vertex index out of range", ELL_ERROR));
	EXPECT_TRUE(log.contains("Mesh buffer left out, too many indices for 16-bit vertex numbers", ELL_ERROR));
	EXPECT_TRUE(log.contains("Mesh buffer left out, vertex type unsupported", ELL_ERROR));
	src->drop();
}

TEST(MeshManipulator, TangentTriangle)
{
	const vec3 p[3] = {vec3(0, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0)};
	const vec2 t[3] = {vec2(0, 0), vec2(1, 0), vec2(0, 1)};
	for (u32 k = 0; k < 3; ++k)
	{
		SCOPED_TRACE(k);
		vec3 n, tan, bin;
		CMeshManipulator::calculateTangents(n, tan, bin, p[k], p[(k + 1) % 3], p[(k + 2) % 3], t[k],
		                                    t[(k + 1) % 3], t[(k + 2) % 3]);
		expectVec(n, vec3(0, 0, -1));
		expectVec(tan, vec3(1, 0, 0));
		expectVec(bin, vec3(0, -1, 0));
	}
}

TEST(MeshManipulator, TangentMeshFlags)
{
	std::vector<S3DVertex> v = {vtx(0, 0, 0, SColor(), 0, 0), vtx(1, 0, 0, SColor(), 1, 0),
	                            vtx(0, 1, 0, SColor(), 0, 1), vtx(5, 5, 5), vtx(5, 5, 5), vtx(6, 5, 5)};
	SMesh* src = meshOfBuffers({makeBuffer(v, {0, 1, 2, 3, 4, 5})});

	IMesh* plain = manip.createMeshWithTangents(src, false, false, false);
	const SMeshBufferTangents* b = (const SMeshBufferTangents*)plain->getMeshBuffer(0);
	expectVec(b->Vertices[1].Normal, vec3(0, 0, 1)); // the source's, not the face's
	expectVec(b->Vertices[1].Tangent, vec3(1, 0, 0));
	expectVec(b->Vertices[1].Binormal, vec3(0, -1, 0));
	plain->drop();

	IMesh* smoothed = manip.createMeshWithTangents(src, false, true, true);
	b = (const SMeshBufferTangents*)smoothed->getMeshBuffer(0);
	expectVec(b->Vertices[2].Normal, vec3(0, 0, 1));
	expectVec(b->Vertices[2].Tangent, vec3(1, 0, 0));
	// the degenerate triangle (two equal corners) is skipped
	expectVec(b->Vertices[4].Tangent, vec3(0, 0, 0));
	expectVec(b->Vertices[4].Binormal, vec3(0, 0, 0));
	expectVec(b->Vertices[4].Normal, vec3(0, 0, 1));
	smoothed->drop();

	IMesh* normals = manip.createMeshWithTangents(src, true, true, false);
	b = (const SMeshBufferTangents*)normals->getMeshBuffer(0);
	expectVec(b->Vertices[0].Normal, vec3(0, 0, -1));
	expectVec(b->Vertices[3].Normal, vec3(0, 0, 0));
	normals->drop();
	src->drop();
}

TEST(MeshManipulator, WeldingTolerances)
{
	const S3DVertex base = vtx(0, 0, 0, SColor(0xFF102030u), 0.25f, 0.5f);
	S3DVertex x0005 = base, colourBit = base, uv = base;
	x0005.Pos.X += 0.0005f;
	colourBit.Color.color ^= 1u;
	uv.TCoords.X += 0.00001f;

	const struct
	{
		const char* name;
		std::vector<S3DVertex> v;
		f32 tolerance;
		u32 kept;
		std::vector<u16> expectedIndices;
	} cases[] = {
		{"0.0005 within 0.001", {base, x0005, base}, 0.001f, 1, {0, 0, 0}},
		{"0.0005 beyond 0.0001", {base, x0005, base}, 0.0001f, 2, {0, 1, 0}},
		{"one colour bit", {base, colourBit, base}, 10.f, 2, {0, 1, 0}},
		{"texture coordinates 0.00001 apart", {base, uv, base}, 10.f, 2, {0, 1, 0}},
		{"chain collapses onto its first vertex", {vtx(0, 0, 0), vtx(0.8f, 0, 0), vtx(1.6f, 0, 0)}, 1.f, 1, {0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SMesh* src = meshOfBuffers({makeBuffer(c.v, {0, 1, 2})});
		IMesh* w = manip.createMeshWelded(src, c.tolerance);
		const IMeshBuffer* b = w->getMeshBuffer(0);
		EXPECT_EQ(b->getVertexCount(), c.kept);
		ASSERT_EQ(b->getIndexCount(), 3u);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(b->getIndices()[i], c.expectedIndices[i]);
		w->drop();
		src->drop();
	}

	// a quad with nothing to merge comes back as it was
	SMesh* quad = meshOfBuffers({makeQuad()});
	IMesh* w = manip.createMeshWelded(quad, 0.f);
	EXPECT_EQ(w->getMeshBuffer(0)->getVertexCount(), 4u);
	const u16 expected[6] = {0, 1, 2, 0, 2, 3};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(w->getMeshBuffer(0)->getIndices()[i], expected[i]);
	w->drop();
	quad->drop();
}

TEST(MeshManipulator, WeldingLogsEachBufferOfAnUnsupportedType)
{
	kvtest::CapturingLogger log;
	ForeignBuffer* arrays = new ForeignBuffer(EVT_COMPONENT_ARRAYS);
	SMesh* src = meshOfBuffers({makeQuad(), arrays});
	IMesh* w = manip.createMeshWelded(src, 0.f);
	EXPECT_EQ(w->getMeshBufferCount(), 1u);
	EXPECT_EQ(log.lines().size(), 1u);
	EXPECT_TRUE(log.contains("Cannot create welded mesh, vertex type unsupported", ELL_ERROR));
	w->drop();
	src->drop();
}

TEST(MeshManipulator, CopyReadsAnyBufferThroughItsInterface)
{
	ForeignBuffer* foreign = new ForeignBuffer(EVT_STANDARD);
	foreign->V = {vtx(1, 2, 3), vtx(4, 5, 6), vtx(7, 8, 9)};
	foreign->I = {0, 2, 1};
	foreign->Material.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);
	ForeignBuffer* arrays = new ForeignBuffer(EVT_COMPONENT_ARRAYS);
	SMeshBuffer* own = makeQuad();
	own->setHardwareMappingHint(EHM_STATIC);
	own->setDirty();
	SMesh* src = meshOfBuffers({foreign, arrays, own});
	src->setBoundingBox(core::aabbox3d<f32>(-7, -7, -7, 7, 7, 7));

	IMesh* copy = manip.createMeshCopy(src);
	ASSERT_EQ(copy->getMeshBufferCount(), 2u); // the vertex type 3 buffer is left out
	const SMeshBuffer* c = (const SMeshBuffer*)copy->getMeshBuffer(0);
	ASSERT_EQ(c->Vertices.size(), 3u);
	EXPECT_EQ(c->Vertices[2].Pos, vec3(7, 8, 9));
	EXPECT_EQ(c->Indices[1], 2);
	EXPECT_EQ(c->Material.getMaterialType(), EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(c->getBoundingBox(), core::aabbox3d<f32>(1, 2, 3, 4, 5, 6));
	EXPECT_EQ(c->getHardwareMappingHint_Vertex(), EHM_STATIC);
	EXPECT_EQ(c->getHardwareMappingHint_Index(), EHM_DYNAMIC);
	EXPECT_EQ(c->getChangedID_Vertex(), 7u);
	EXPECT_EQ(c->getChangedID_Index(), 9u);
	EXPECT_EQ(c->Binding, nullptr);

	const SMeshBuffer* q = (const SMeshBuffer*)copy->getMeshBuffer(1);
	EXPECT_NE(q, own);
	EXPECT_EQ(q->Vertices.size(), 4u);
	EXPECT_EQ(q->getChangedID_Vertex(), 2u);
	EXPECT_EQ(q->getHardwareMappingHint_Index(), EHM_STATIC);
	EXPECT_EQ(copy->getBoundingBox(), src->getBoundingBox());

	// dropping the copy leaves the source's buffers as they were
	EXPECT_EQ(own->getReferenceCount(), 1);
	copy->drop();
	EXPECT_EQ(own->getReferenceCount(), 1);
	EXPECT_EQ(foreign->getReferenceCount(), 1);
	src->drop();
}

TEST(MeshManipulator, AnimatedMeshWrapsOneFrame)
{
	SMesh* m = meshOfBuffers({makeQuad()});
	IAnimatedMesh* a = manip.createAnimatedMesh(m, EAMT_3DS);
	EXPECT_EQ(a->getFrameCount(), 1u);
	EXPECT_EQ(a->getMeshType(), EAMT_3DS);
	EXPECT_EQ(a->getBoundingBox(), m->getBoundingBox());
	EXPECT_EQ(m->getReferenceCount(), 2);
	a->drop();
	EXPECT_EQ(m->getReferenceCount(), 1);
	m->drop();

	IAnimatedMesh* empty = manip.createAnimatedMesh(0);
	EXPECT_EQ(empty->getFrameCount(), 0u);
	EXPECT_EQ(empty->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
	empty->drop();
}
