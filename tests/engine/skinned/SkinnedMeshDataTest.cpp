#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace
{
typedef ISkinnedMesh::SJoint SJoint;

S3DVertex at(f32 x, f32 y, f32 z)
{
	return S3DVertex(x, y, z, 0, 1, 0, SColor(0x80402010u), x * 0.5f, y * 0.25f);
}
} // namespace

TEST(SkinnedMesh, NewMeshIsEmptyStaticAndOfTheSkinnedKind)
{
	CSkinnedMesh mesh;
	EXPECT_EQ(10, (int)EAMT_SKINNED);
	EXPECT_EQ(EAMT_SKINNED, mesh.getMeshType());
	EXPECT_EQ(0u, mesh.getMeshBufferCount());
	EXPECT_EQ(0u, mesh.getJointCount());
	EXPECT_EQ(0u, mesh.getFrameCount());
	EXPECT_TRUE(mesh.isStatic());
	EXPECT_EQ(core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1).minCorner, mesh.getBoundingBox().minCorner);
	EXPECT_EQ(core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1).maxCorner, mesh.getBoundingBox().maxCorner);
	EXPECT_TRUE(mesh.getUserProperty() == "");
}

TEST(SkinnedMesh, LookupsAnswerNullOrMinusOneOutOfRange)
{
	CSkinnedMesh mesh;
	mesh.createBuffer();
	mesh.createJoint()->Name = "arm";
	mesh.createJoint()->Name = "armpit";
	mesh.createJoint()->Name = "arm";
	EXPECT_EQ(nullptr, mesh.getMeshBuffer(1u));
	EXPECT_NE(nullptr, mesh.getMeshBuffer(0u));
	EXPECT_EQ(nullptr, mesh.getJointName(3));
	EXPECT_STREQ("armpit", mesh.getJointName(1));

	const struct
	{
		const char* name;
		s32 index;
	} cases[] = {{"arm", 0}, {"armpit", 1}, {"ar", -1}, {"armpits", -1}, {"", -1}, {nullptr, -1}};
	for (const auto& c : cases)
		EXPECT_EQ(c.index, mesh.getJointNumber(c.name)) << (c.name ? c.name : "(null)");
}

TEST(SkinnedMesh, FillingCreatesRecordsWithTheirStartValues)
{
	CSkinnedMesh mesh;
	EXPECT_EQ(nullptr, mesh.createWeight(nullptr));
	EXPECT_EQ(nullptr, mesh.createPositionKey(nullptr));
	EXPECT_EQ(nullptr, mesh.createScaleKey(nullptr));
	EXPECT_EQ(nullptr, mesh.createRotationKey(nullptr));

	SJoint* root = mesh.createJoint();
	SJoint* child = mesh.createJoint(root);
	ASSERT_EQ(1u, root->Children.size());
	EXPECT_EQ(child, root->Children[0]);
	EXPECT_EQ(2u, mesh.getJointCount());
	EXPECT_EQ(-1, child->PositionHint);
	EXPECT_EQ(-1, child->RotationHint);
	EXPECT_EQ(nullptr, child->AnimationSource);
	EXPECT_TRUE(child->LocalMatrix.getKnownIdentity());
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), child->AnimatedRotation);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), child->AnimatedScale);

	SSkinWeight* w = mesh.createWeight(child);
	EXPECT_EQ(0, w->BufferIndex);
	EXPECT_EQ(0u, w->VertexIndex);
	EXPECT_EQ(0.f, w->Strength);
	EXPECT_EQ(nullptr, w->MovedFlag);

	ISkinnedMesh::SRotationKey* r = mesh.createRotationKey(child);
	EXPECT_EQ(0.f, r->Frame);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), r->Rotation);
	ISkinnedMesh::SPositionKey* p = mesh.createPositionKey(child);
	EXPECT_EQ(0.f, p->Frame);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), p->Position);
	ISkinnedMesh::SScaleKey* s = mesh.createScaleKey(child);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), s->Scale);
}

TEST(SkinnedMesh, MaterialLookupAndFlagsCoverEveryBuffer)
{
	CSkinnedMesh mesh;
	SSkinMeshBuffer* a = mesh.createBuffer();
	SSkinMeshBuffer* b = mesh.createBuffer();
	SSkinMeshBuffer* c = mesh.createBuffer();
	a->Material.setFlag(EMF_WIREFRAME, true);
	SMaterial plain;
	EXPECT_EQ(b, mesh.getMeshBuffer(plain));
	(void)c;
	mesh.setMaterialFlag(EMF_LIGHTING, false);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_FALSE(mesh.getMeshBuffer(i)->getMaterial().getFlag(EMF_LIGHTING));
}

TEST(SkinnedMesh, FrameCountRoundsDownAndSaturatesHugeKeyFrames)
{
	const struct
	{
		f32 lastFrame;
		u32 frames;
	} cases[] = {{30.7f, 30},
		{5.f, 5},
		{1e30f, 0x7FFFFFFFu},
		{std::numeric_limits<f32>::infinity(), 0x7FFFFFFFu},
		{std::numeric_limits<f32>::quiet_NaN(), 0}};
	for (const auto& c : cases)
	{
		CSkinnedMesh mesh;
		mesh.createPositionKey(mesh.createJoint())->Frame = c.lastFrame;
		mesh.finalize();
		EXPECT_EQ(c.frames, mesh.getFrameCount()) << c.lastFrame;
	}
}

TEST(SkinMeshBuffer, StartsEmptyWithCountersAtOneAndTheDefaultBox)
{
	SSkinMeshBuffer b;
	EXPECT_EQ(EPT_TRIANGLES, b.getPrimitiveType());
	EXPECT_EQ(EIT_16BIT, b.getIndexType());
	EXPECT_EQ(EVT_STANDARD, b.getVertexType());
	EXPECT_EQ(1u, b.getChangedID_Vertex());
	EXPECT_EQ(1u, b.getChangedID_Index());
	EXPECT_EQ(EHM_NEVER, b.getHardwareMappingHint_Vertex());
	EXPECT_EQ(core::vector3d<f32>(-1, -1, -1), b.getBoundingBox().minCorner);
	EXPECT_TRUE(b.Transformation.getKnownIdentity());
	b.recalculateBoundingBox();
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), b.getBoundingBox().minCorner);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), b.getBoundingBox().maxCorner);
}

TEST(SkinMeshBuffer, HintsAndChangeCountersFollowTheBufferType)
{
	const struct
	{
		E_BUFFER_TYPE which;
		bool vertex, index;
	} cases[] = {{EBT_NONE, false, false}, {EBT_VERTEX, true, false}, {EBT_INDEX, false, true},
		{EBT_VERTEX_AND_INDEX, true, true}};
	for (const auto& c : cases)
	{
		SSkinMeshBuffer b;
		b.setHardwareMappingHint(EHM_STATIC, c.which);
		b.setDirty(c.which);
		EXPECT_EQ(c.vertex ? EHM_STATIC : EHM_NEVER, b.getHardwareMappingHint_Vertex()) << c.which;
		EXPECT_EQ(c.index ? EHM_STATIC : EHM_NEVER, b.getHardwareMappingHint_Index()) << c.which;
		EXPECT_EQ(c.vertex ? 2u : 1u, b.getChangedID_Vertex()) << c.which;
		EXPECT_EQ(c.index ? 2u : 1u, b.getChangedID_Index()) << c.which;
	}
}

TEST(SkinMeshBuffer, AccessorsReadTheArrayOfTheVertexType)
{
	SSkinMeshBuffer b;
	b.StandardVertices.push_back(at(1, 2, 3));
	b.TwoTCoordVertices.push_back(S3DVertex2TCoords(core::vector3d<f32>(4, 5, 6), core::vector3d<f32>(0, 0, 1),
		SColor(0xFFu), core::vector2d<f32>(0.5f, 0.5f), core::vector2d<f32>(0.9f, 0.9f)));
	EXPECT_EQ(1u, b.getVertexCount());
	EXPECT_EQ(core::vector3d<f32>(1, 2, 3), *b.getPosition(0));
	EXPECT_EQ(b.StandardVertices.const_pointer(), b.getVertices());

	b.VertexType = EVT_2TCOORDS;
	EXPECT_EQ(core::vector3d<f32>(4, 5, 6), b.getVertex(0)->Pos);
	EXPECT_EQ(b.getTCoords(0, 0), b.getTCoords(0, 1));
	EXPECT_EQ(core::vector2d<f32>(0.5f, 0.5f), *b.getTCoords(0, 1));
	b.recalculateBoundingBox();
	EXPECT_EQ(core::vector3d<f32>(4, 5, 6), b.getBoundingBox().maxCorner);

	// component arrays are no layout of this buffer: the standard array is read, the box kept
	b.VertexType = EVT_COMPONENT_ARRAYS;
	EXPECT_EQ(core::vector3d<f32>(1, 2, 3), *b.getPosition(0));
	b.setBoundingBox(core::aabbox3d<f32>(-7, -7, -7, 7, 7, 7));
	b.recalculateBoundingBox();
	EXPECT_EQ(core::vector3d<f32>(7, 7, 7), b.getBoundingBox().maxCorner);

	// appending is not for skinned buffers
	const S3DVertex more[1] = {at(9, 9, 9)};
	const u16 idx[1] = {0};
	b.VertexType = EVT_STANDARD;
	b.append(more, 1, idx, 1);
	EXPECT_EQ(1u, b.getVertexCount());
	EXPECT_EQ(0u, b.getIndexCount());
}

TEST(SkinMeshBuffer, LayoutConversionsKeepTheSharedMembers)
{
	SSkinMeshBuffer b;
	b.StandardVertices.push_back(at(1, 2, 3));
	b.StandardVertices.push_back(at(4, 5, 6));

	b.MoveTo_2TCoords();
	ASSERT_EQ(EVT_2TCOORDS, b.getVertexType());
	EXPECT_EQ(0u, b.StandardVertices.allocated_size());
	ASSERT_EQ(2u, b.getVertexCount());
	EXPECT_EQ(core::vector2d<f32>(0, 0), b.TwoTCoordVertices[1].TCoords2);
	EXPECT_EQ(core::vector2d<f32>(2.f, 1.25f), b.TwoTCoordVertices[1].TCoords);
	b.TwoTCoordVertices[1].TCoords2.set(3, 3);

	b.MoveTo_2TCoords(); // only standard vertices convert
	EXPECT_EQ(2u, b.TwoTCoordVertices.size());

	b.MoveTo_Tangents();
	ASSERT_EQ(EVT_TANGENTS, b.getVertexType());
	EXPECT_EQ(0u, b.TwoTCoordVertices.allocated_size());
	const S3DVertexTangents& t = b.TangentVertices[1];
	EXPECT_EQ(core::vector3d<f32>(4, 5, 6), t.Pos);
	EXPECT_EQ(core::vector3d<f32>(0, 1, 0), t.Normal);
	EXPECT_EQ(SColor(0x80402010u), t.Color);
	EXPECT_EQ(core::vector2d<f32>(2.f, 1.25f), t.TCoords);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), t.Tangent);

	b.MoveTo_Tangents();
	b.MoveTo_2TCoords();
	EXPECT_EQ(EVT_TANGENTS, b.getVertexType());
	EXPECT_EQ(2u, b.getVertexCount());
	EXPECT_EQ(1u, b.getChangedID_Vertex());
}
