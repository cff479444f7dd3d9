// Vertex and index buffer objects whose element types change at run time.
#include "engine/mesh/CDynamicMeshBuffer.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

TEST(DynamicMeshBuffer, IndexListsConvertBetweenWidthsKeepingLowBits)
{
	CIndexBuffer ib(video::EIT_32BIT);
	EXPECT_EQ(ib.getType(), video::EIT_32BIT);
	EXPECT_EQ(ib.stride(), 4u);
	ib.push_back(70000);
	ib.push_back(12);
	ib.setType(video::EIT_16BIT);
	EXPECT_EQ(ib.getType(), video::EIT_16BIT);
	EXPECT_EQ(ib.stride(), 2u);
	ASSERT_EQ(ib.size(), 2u);
	EXPECT_EQ(ib[0], 4464u);
	EXPECT_EQ(ib.getLast(), 12u);
	ib.setValue(1, 0x12345);
	EXPECT_EQ(ib[1], 0x2345u);
	// an unknown type makes a 16-bit list
	ib.setType((video::E_INDEX_TYPE)7);
	EXPECT_EQ(ib.getType(), video::EIT_16BIT);
}

TEST(DynamicMeshBuffer, WideningVertexTypeKeepsSharedFieldsAndZeroesTheRest)
{
	CVertexBuffer vb(video::EVT_STANDARD);
	vb.push_back(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(255, 9, 8, 7), 0.5f, 0.25f));
	vb.setType(video::EVT_TANGENTS);
	ASSERT_EQ(vb.getType(), video::EVT_TANGENTS);
	EXPECT_EQ(vb.stride(), (u32)sizeof(video::S3DVertexTangents));
	const video::S3DVertexTangents& t = static_cast<video::S3DVertexTangents*>(vb.getData())[0];
	EXPECT_EQ(t.Pos, core::vector3df(1, 2, 3));
	EXPECT_EQ(t.Color, video::SColor(255, 9, 8, 7));
	EXPECT_EQ(t.TCoords, core::vector2df(0.5f, 0.25f));
	EXPECT_EQ(t.Tangent, core::vector3df(0, 0, 0));
	EXPECT_EQ(t.Binormal, core::vector3df(0, 0, 0));

	vb.setType(video::EVT_2TCOORDS);
	const video::S3DVertex2TCoords& two = static_cast<video::S3DVertex2TCoords*>(vb.getData())[0];
	EXPECT_EQ(two.Pos, core::vector3df(1, 2, 3));
	EXPECT_EQ(two.TCoords2, core::vector2df(0, 0));

	// an unknown type changes nothing
	vb.setType((video::E_VERTEX_TYPE)9);
	EXPECT_EQ(vb.getType(), video::EVT_2TCOORDS);
	EXPECT_EQ(vb.size(), 1u);
}

TEST(DynamicMeshBuffer, HintsAndChangeCountersFollowTheSelectedBuffers)
{
	CDynamicMeshBuffer mb(video::EVT_2TCOORDS, video::EIT_16BIT);
	EXPECT_EQ(mb.getChangedID_Vertex(), 1u);
	EXPECT_EQ(mb.getChangedID_Index(), 1u);
	mb.setDirty(EBT_VERTEX_AND_INDEX);
	mb.setDirty(EBT_NONE);
	mb.setDirty(EBT_INDEX);
	EXPECT_EQ(mb.getChangedID_Vertex(), 2u);
	EXPECT_EQ(mb.getChangedID_Index(), 3u);

	mb.setHardwareMappingHint(EHM_STATIC, EBT_INDEX);
	EXPECT_EQ(mb.getHardwareMappingHint_Vertex(), EHM_NEVER);
	EXPECT_EQ(mb.getHardwareMappingHint_Index(), EHM_STATIC);

	mb.getVertexBuffer().push_back(video::S3DVertex2TCoords(core::vector3df(4, 5, 6), core::vector3df(),
		video::SColor(), core::vector2df(0.1f, 0.2f), core::vector2df(0.7f, 0.8f)));
	EXPECT_EQ(*mb.getTCoords(0, 1), core::vector2df(0.1f, 0.2f));
	mb.append(mb.getVertices(), 1, nullptr, 0);
	EXPECT_EQ(mb.getVertexCount(), 1u);

	// storing the held object again keeps it alive
	IVertexBuffer* vb = &mb.getVertexBuffer();
	mb.setVertexBuffer(vb);
	EXPECT_EQ(&mb.getVertexBuffer(), vb);
	EXPECT_EQ(mb.getVertexCount(), 1u);

	mb.recalculateBoundingBox();
	EXPECT_EQ(mb.getBoundingBox().minCorner, core::vector3df(4, 5, 6));
	mb.getVertexBuffer().set_used(0);
	mb.recalculateBoundingBox();
	EXPECT_EQ(mb.getBoundingBox().maxCorner, core::vector3df(0, 0, 0));
}
