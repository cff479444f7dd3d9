#include "engine/core/CMatrix4.h"
#include "engine/video/SMaterial.h"
#include "tests/engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ruv;
using namespace ruv::video;

TEST(SMaterial, NewMaterialHasDefaultsAndFirstKey)
{
	SMaterial m;
	EXPECT_EQ(m.getFlags(), 0x387u);
	EXPECT_EQ(m.getChangeMask(), 0xFCu);
	EXPECT_EQ(m.getZBufferFunc(), 3u);
	EXPECT_EQ(m.getAmbientColor(), SColor(0xFFFFFFFFu));
	EXPECT_EQ(m.getEmissiveColor(), SColor(0u));
	EXPECT_EQ(m.getThickness(), 1.f);
	EXPECT_EQ(m.getHashValue(), 0x00000A71u);
	EXPECT_EQ(m.getChangeMask(), 0xF8u);
	EXPECT_TRUE(m.getColorMaterialRequest());
}

TEST(SMaterial, KeyRefreshSequences)
{
	// lighting off: type-and-flags part stale; colour material stays derived on
	SMaterial m;
	m.getHashValue();
	m.setFlag(EMF_LIGHTING, false);
	EXPECT_EQ(m.getChangeMask() & 0x07u, 0x01u);
	EXPECT_TRUE(m.getFlag(EMF_COLOR_MATERIAL));
	EXPECT_EQ((m.getHashValue() >> 24) & 0xFu, 0x2u); // colour material (bit 2 of flags) alone

	// type 1: bits 28-31 = 14 mod 16; types 0 and 8 share them
	SMaterial t;
	t.setMaterialType(EMT_SOLID_2_LAYER);
	EXPECT_EQ(t.getHashValue() >> 28, 14u);
	SMaterial a, b;
	a.setMaterialType(EMT_LIGHTMAP_LIGHTING_M2);
	b.setMaterialType((E_MATERIAL_TYPE)1);
	b.setMaterialType(EMT_SOLID);
	EXPECT_EQ(a.getHashValue() >> 28, 0u);
	EXPECT_EQ(b.getHashValue() >> 28, 0u);

	// a state change touches only key bits 1-11
	SMaterial s;
	const u32 before = s.getHashValue();
	s.setShininess(20.f);
	EXPECT_EQ(s.getChangeMask() & 0x07u, 0x04u);
	const u32 after = s.getHashValue();
	EXPECT_EQ(before & ~0xFFEu, after & ~0xFFEu);
	EXPECT_NE(before, after);

	// setting the same value marks nothing
	s.setShininess(20.f);
	EXPECT_EQ(s.getChangeMask() & 0x07u, 0u);
}

TEST(SMaterial, DiffuseColourDerivesBatchableFlag)
{
	SMaterial m;
	m.setFlag(EMF_COLOR_MATERIAL, false);
	EXPECT_FALSE(m.getColorMaterialRequest());
	EXPECT_EQ(m.getHashValue() & 1u, 0u);
	EXPECT_TRUE(m.getFlag(EMF_COLOR_MATERIAL)); // diffuse equals ambient
	EXPECT_EQ(m.getChangeMask() & 0x01u, 0u);

	m.setDiffuseColor(SColor(255, 10, 20, 30));
	EXPECT_FALSE(m.getFlag(EMF_COLOR_MATERIAL));
	EXPECT_EQ(m.getChangeMask() & 0x09u, 0x09u);
	m.getHashValue();
	m.setDiffuseColor(SColor(0xFFFFFFFFu));
	EXPECT_TRUE(m.getFlag(EMF_COLOR_MATERIAL));

	// two materials differing only in a batchable diffuse colour share a key but are not equal
	SMaterial x, y;
	y.setDiffuseColor(SColor(255, 1, 2, 3)); // request set by default: still batchable
	EXPECT_TRUE(y.getFlag(EMF_COLOR_MATERIAL));
	EXPECT_EQ(x.getHashValue(), y.getHashValue());
	EXPECT_FALSE(x == y);
}

TEST(SMaterial, TexturesAreCountedAndKeyed)
{
	ruvtest::TestTexture* t = new ruvtest::TestTexture();
	{
		SMaterial m;
		m.setTexture(4, t);
		EXPECT_EQ(t->getReferenceCount(), 1);
		m.setTexture(0, t);
		m.setTexture(0, t);
		EXPECT_EQ(t->getReferenceCount(), 2);
		EXPECT_EQ(m.getChangeMask() & 0x02u, 0x02u);
		SMaterial plain;
		EXPECT_NE(m.getHashValue() & 0x00FFF000u, plain.getHashValue() & 0x00FFF000u);
		SMaterial copy(m);
		EXPECT_EQ(t->getReferenceCount(), 3);
		copy = copy; // self-assignment keeps the reference
		EXPECT_EQ(t->getReferenceCount(), 3);
	}
	EXPECT_EQ(t->getReferenceCount(), 1);
	t->drop();
}

TEST(SMaterial, TextureMatricesInEqualityAndAssignment)
{
	SMaterial a, b;
	core::CMatrix4<f32>& m = b.getTextureMatrixForWrite(0);
	m[12] = 0.5f;
	EXPECT_EQ(b.getChangeMask() & 0x10u, 0x10u);
	EXPECT_TRUE(a == b); // a missing matrix equals any matrix

	SMaterial c;
	c.getTextureMatrixForWrite(0)[12] = 0.25f;
	EXPECT_FALSE(b == c);
	c.getTextureMatrixForWrite(0)[12] = 0.5f;
	EXPECT_TRUE(b == c);

	// assigning a material with a matrix to one without allocates; the reverse frees
	SMaterial d;
	EXPECT_EQ(d.getTextureMatrix(0), nullptr);
	d = b;
	ASSERT_NE(d.getTextureMatrix(0), nullptr);
	EXPECT_NE(d.getTextureMatrix(0), b.getTextureMatrix(0));
	EXPECT_EQ((*d.getTextureMatrix(0))[12], 0.5f);
	d = a;
	EXPECT_EQ(d.getTextureMatrix(0), nullptr);
}

TEST(SMaterial, OrderIsKeyThenTypeThenTexturesThenState)
{
	std::vector<SMaterial> v(50);
	for (u32 i = 0; i < v.size(); ++i)
	{
		v[i].setMaterialType((E_MATERIAL_TYPE)(i % 7));
		v[i].setShininess((f32)(i % 5));
		v[i].setFlag(EMF_FOG_ENABLE, (i % 3) == 0);
	}
	std::sort(v.begin(), v.end());
	for (u32 i = 1; i < v.size(); ++i)
	{
		EXPECT_FALSE(v[i] < v[i - 1]);
		EXPECT_LE(v[i - 1].getHashValue(), v[i].getHashValue());
	}
}
