#include "engine/video/S3DVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace ruv;
using namespace ruv::video;

TEST(S3DVertex, FixedStructuresHaveTheirSizes)
{
	EXPECT_EQ(sizeof(S3DVertex), 36u);
	EXPECT_EQ(sizeof(S3DVertex2TCoords), 44u);
	EXPECT_EQ(sizeof(S3DVertexTangents), 60u);
	EXPECT_STREQ(sBuiltInVertexTypeNames[1], "2tcoords");
	EXPECT_EQ(sBuiltInVertexTypeNames[3], nullptr);
}

TEST(S3DVertex, EqualityToleratesPositionsAndNormalsOnlyAndOrderIsExact)
{
	const S3DVertex a(1, 2, 3, 0, 0, 1, SColor(255, 1, 2, 3), 0.5f, 0.25f);
	S3DVertex b = a;
	b.Pos.X += 0.0000005f;
	b.Normal.Z -= 0.0000005f;
	EXPECT_TRUE(a == b);
	// the order is exact, so near-equal vertices still sort apart
	EXPECT_TRUE(a < b || b < a);
	S3DVertex c = a;
	c.TCoords.Y = std::nextafter(0.25f, 1.f);
	EXPECT_FALSE(a == c);
	c = a;
	c.Color.setAlpha(254);
	EXPECT_FALSE(a == c);
	EXPECT_TRUE(c < a);
	EXPECT_FALSE(a < a);
	// lexicographic: position before normal before colour before texture coordinates
	S3DVertex d = a, e = a;
	d.Pos.Z = 4;
	e.Normal.X = -5;
	e.TCoords.X = -9;
	EXPECT_TRUE(e < d);
	EXPECT_FALSE(d < e);
}

TEST(S3DVertexComponentArrays, DescribesFixedVertices)
{
	S3DVertex v[2];
	S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	a = v;
	const u8* d = (const u8*)v;
	EXPECT_EQ(a.Position.Data, d);
	EXPECT_EQ(a.Normal.Data, d + 12);
	EXPECT_EQ(a.Color0.Data, d + 24);
	EXPECT_EQ(a.Color0.Type, (u32)ECT_UNSIGNED_BYTE);
	EXPECT_EQ(a.TexCoord[0].Data, d + 28);
	EXPECT_EQ(a.TexCoord[1].Data, d + 28);
	EXPECT_EQ(a.TexCoord[1].Stride, 36u);
	EXPECT_EQ(a.Color1.Data, nullptr);

	S3DVertex2TCoords v2[1];
	a = v2;
	EXPECT_EQ(a.TexCoord[1].Data, (u8*)v2 + 36);
	EXPECT_EQ(a.Position.Stride, 44u);
	S3DVertexTangents vt[1];
	a = vt;
	EXPECT_EQ(a.TexCoord[1].Data, nullptr);
	EXPECT_EQ(a.Position.Stride, 60u);

	// an unknown type changes nothing; type 3 copies a description with its scales
	S3DVertexComponentArrays before = a;
	a.assign(v, (E_VERTEX_TYPE)7);
	EXPECT_EQ(0, std::memcmp(&before, &a, sizeof(a)));
	S3DVertexComponentArrays src;
	std::memset(&src, 0, sizeof(src));
	src.Position.Type = ECT_SHORT;
	src.PositionScale[1] = 0.5f;
	src.TexCoord[0].Offset[1] = 2.f;
	a.assign(&src, EVT_COMPONENT_ARRAYS);
	EXPECT_EQ(0, std::memcmp(&src, &a, sizeof(a)));
}

TEST(S3DVertexComponentArrays, AccessorsCheckTypes)
{
	S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	s16 pos[3] = {1, 2, 3};
	a.Position.Type = ECT_SHORT;
	a.Position.Data = pos;
	a.Position.Stride = 6;
	a.PositionScale[0] = 0.25f;
	a.PositionOffset[2] = 7.f;

	S3DVertexComponentArrays::SVector3fAccessor f;
	EXPECT_EQ(a.getPositionAccessor(f), -1);
	S3DVertexComponentArrays::SVector3sAccessor s;
	ASSERT_EQ(a.getPositionAccessor(s), 0);
	EXPECT_EQ(s.Scale[0], 0.25f);
	EXPECT_EQ(s.Offset[2], 7.f);
	EXPECT_EQ(s.get(0)[1], 2);

	S3DVertexComponentArrays::SAccessor c;
	c.Stride = 99;
	EXPECT_EQ(a.getColor0Accessor(c), -1);
	EXPECT_EQ(c.Stride, 99u); // untouched on failure
}

TEST(S3DVertexComponentArrays, InterleavedLayoutOfMasks)
{
	struct Case
	{
		u32 mask, stride;
		intptr_t normal, color, tex0, tex1;
	};
	const Case cases[] = {
	    {0x15, 24, -1, 12, 16, -1},
	    {0x35, 32, -1, 12, 16, 24},
	    {0x17, 36, 12, 24, 28, -1},
	    {0x37, 44, 12, 24, 28, 36},
	    {0x10, 8, -1, -1, 0, -1},
	    {0x04, 4, -1, 0, -1, -1},
	};
	u8 buffer[64];
	for (const Case& c : cases)
	{
		S3DVertexComponentArrays a;
		std::memset(&a, 0, sizeof(a));
		const u32 stride = detail::getStrides(c.mask, a);
		EXPECT_EQ(stride, c.stride) << c.mask;
		detail::assignPointers(buffer, stride, c.mask, a);
		if (c.mask & 1)
		{
			EXPECT_EQ(a.Position.Data, buffer);
		}
		if (c.normal >= 0)
		{
			EXPECT_EQ(a.Normal.Data, buffer + c.normal);
		}
		if (c.color >= 0)
		{
			EXPECT_EQ(a.Color0.Data, buffer + c.color) << c.mask;
		}
		if (c.tex0 >= 0)
		{
			EXPECT_EQ(a.TexCoord[0].Data, buffer + c.tex0) << c.mask;
		}
		if (c.tex1 >= 0)
		{
			EXPECT_EQ(a.TexCoord[1].Data, buffer + c.tex1);
		}
	}

	S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	EXPECT_EQ(detail::getStrides(0x01, a), 12u);
	EXPECT_EQ(detail::getStrides(0x03, a), 24u);
	detail::assignPointers(buffer, 24, 0x03, a);
	EXPECT_EQ(a.Normal.Data, buffer + 12);
	EXPECT_EQ(a.Normal.Stride, 24u);
}
