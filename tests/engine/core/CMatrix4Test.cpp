#include "engine/core/CMatrix4.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ruv;
using namespace ruv::core;

namespace
{
matrix4 fromElements(const f32 (&e)[16])
{
	matrix4 m(matrix4::CONSTRUCT_NOTHING);
	f32* p = m.pointer();
	for (int i = 0; i < 16; ++i)
		p[i] = e[i];
	return m;
}

// A general matrix: rotation, non-uniform scale, translation and a projective column.
matrix4 sample()
{
	const f32 e[16] = {2, 1, 0, 0.5f, -1, 3, 0.25f, 0, 0.5f, 0, 4, 0, 7, -2, 3, 1};
	return fromElements(e);
}

matrix4 translation(f32 x, f32 y, f32 z)
{
	matrix4 m;
	m.setTranslation(vector3df(x, y, z));
	return m;
}

bool sameBits(const matrix4& a, const matrix4& b)
{
	return std::memcmp(a.pointer(), b.pointer(), 16 * sizeof(f32)) == 0 &&
		a.getKnownIdentity() == b.getKnownIdentity();
}
} // namespace

TEST(CMatrix4, IdentityKindsAndSharedIdentityAreFlaggedIdentities)
{
	const matrix4 byDefault;
	const matrix4 byKind(matrix4::CONSTRUCT_IDENTITY);
	const matrix4 ignoringOther(sample(), matrix4::CONSTRUCT_IDENTITY);
	for (const matrix4* m : {&byDefault, &byKind, &ignoringOther, &IdentityMatrix})
	{
		EXPECT_TRUE(m->getKnownIdentity());
		for (int i = 0; i < 16; ++i)
			EXPECT_EQ((*m)[i], (i % 5 == 0) ? 1.f : 0.f) << i;
	}
	// a kind past the known ones makes the identity alone, and nothing with another matrix
	EXPECT_TRUE(matrix4((matrix4::eConstructor)9).getKnownIdentity());
	EXPECT_FALSE(matrix4(sample(), (matrix4::eConstructor)9).getKnownIdentity());
}

TEST(CMatrix4, ProductsWithTheFlaggedIdentityAreExactCopies)
{
	const matrix4 m = sample();
	EXPECT_TRUE(sameBits(IdentityMatrix * m, m));
	EXPECT_TRUE(sameBits(m * IdentityMatrix, m));

	matrix4 a(m);
	a *= IdentityMatrix;
	EXPECT_TRUE(sameBits(a, m));

	matrix4 b;
	b *= m;
	EXPECT_TRUE(sameBits(b, m));

	// the identity times the identity keeps the flag
	matrix4 c;
	c *= IdentityMatrix;
	EXPECT_TRUE(c.getKnownIdentity());
	EXPECT_TRUE((IdentityMatrix * IdentityMatrix).getKnownIdentity());
}

TEST(CMatrix4, IdentityWrittenElementByElementIsNotFlaggedButTestsAsIdentity)
{
	matrix4 m;
	m[0] = 1.f; // writing through the writable access drops the flag, even with the same value
	EXPECT_FALSE(m.getKnownIdentity());
	EXPECT_TRUE(m.isIdentity());
	m[5] = 1.0000005f;
	EXPECT_TRUE(m.isIdentity());
	m[5] = 1.00001f;
	EXPECT_FALSE(m.isIdentity());

	// an unflagged identity still multiplies in full: the result is correct but unflagged
	matrix4 u;
	u[0] = 1.f;
	const matrix4 p = u * sample();
	EXPECT_FALSE(p.getKnownIdentity());
	EXPECT_TRUE(p.equals(sample(), 0.f));
}

TEST(CMatrix4, ProductAppliesTheRightMatrixFirst)
{
	const matrix4 t = translation(1, 2, 3) * translation(10, 20, 30);
	EXPECT_EQ(t.getTranslation(), vector3df(11, 22, 33));
	EXPECT_FALSE(t.getKnownIdentity());

	matrix4 s;
	s.setScale(2.f);
	// T × S scales first, then translates
	vector3df p(1, 1, 1);
	(translation(5, 0, 0) * s).transformVect(p);
	EXPECT_EQ(p, vector3df(7, 2, 2));

	// the same product, rule by rule, for a general pair
	const matrix4 a = sample();
	const matrix4 b = translation(1, -2, 0.5f) * s;
	const matrix4 ab = a * b;
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
		{
			f32 e = 0;
			for (int k = 0; k < 4; ++k)
				e += a[4 * k + j] * b[4 * i + k];
			EXPECT_EQ(ab[4 * i + j], e);
		}

	vector3df q(0.5f, -1.f, 2.f), viaB(q), viaProduct(q);
	b.transformVect(viaB);
	vector3df viaBThenA(viaB);
	matrix4 affine = a;
	affine[3] = 0; // keep it affine so that transformVect's 3-component result is the whole story
	(affine * b).transformVect(viaProduct);
	affine.transformVect(viaBThenA);
	EXPECT_TRUE(viaProduct.equals(viaBThenA, 1e-5f));

	matrix4 inPlace(a);
	inPlace *= b;
	EXPECT_TRUE(sameBits(inPlace, ab));
}

TEST(CMatrix4, InverseUndoesTheMatrixAndFailsBelowTheDeterminantTolerance)
{
	const matrix4 m = sample();
	matrix4 inv(matrix4::CONSTRUCT_NOTHING);
	ASSERT_TRUE(m.getInverse(inv));
	EXPECT_FALSE(inv.getKnownIdentity());
	EXPECT_TRUE((m * inv).equals(IdentityMatrix, 1e-5f));
	EXPECT_TRUE((inv * m).equals(IdentityMatrix, 1e-5f));

	// inverting into itself gives the same result
	matrix4 self(m);
	ASSERT_TRUE(self.getInverse(self));
	EXPECT_TRUE(sameBits(self, inv));

	// determinant 0.0000005: refused, output untouched; the inverting constructors give zeros
	matrix4 tiny;
	tiny[0] = 0.0000005f;
	matrix4 out = sample();
	EXPECT_FALSE(tiny.getInverse(out));
	EXPECT_TRUE(sameBits(out, sample()));
	for (auto kind : {matrix4::CONSTRUCT_INVERSE, matrix4::CONSTRUCT_INVERSE_TRANSPOSED})
	{
		const matrix4 z(tiny, kind);
		EXPECT_FALSE(z.getKnownIdentity());
		for (int i = 0; i < 16; ++i)
			EXPECT_EQ(z[i], 0.f);
	}
	matrix4 keep(tiny);
	EXPECT_FALSE(keep.makeInverse());
	EXPECT_TRUE(sameBits(keep, tiny));

	// just above the tolerance it inverts
	matrix4 small;
	small[0] = 0.000002f;
	EXPECT_TRUE(small.getInverse(out));
	EXPECT_FLOAT_EQ(out[0], 500000.f);
}

TEST(CMatrix4, InversionOfTheFlaggedIdentityIsACopy)
{
	matrix4 out = sample();
	EXPECT_TRUE(IdentityMatrix.getInverse(out));
	EXPECT_TRUE(sameBits(out, IdentityMatrix));
	EXPECT_TRUE(sameBits(matrix4(IdentityMatrix, matrix4::CONSTRUCT_INVERSE), IdentityMatrix));
	EXPECT_TRUE(sameBits(matrix4(IdentityMatrix, matrix4::CONSTRUCT_INVERSE_TRANSPOSED), IdentityMatrix));
}

TEST(CMatrix4, CopyTransposeAndInverseTransposeConstructors)
{
	const matrix4 m = sample();
	EXPECT_TRUE(sameBits(matrix4(m, matrix4::CONSTRUCT_COPY), m));
	EXPECT_TRUE(sameBits(matrix4(m), m));

	const matrix4 t(m, matrix4::CONSTRUCT_TRANSPOSED);
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			EXPECT_EQ(t[4 * r + c], m[4 * c + r]);
	EXPECT_TRUE(matrix4(IdentityMatrix, matrix4::CONSTRUCT_TRANSPOSED).getKnownIdentity());

	matrix4 inv(matrix4::CONSTRUCT_NOTHING);
	ASSERT_TRUE(m.getInverse(inv));
	EXPECT_TRUE(sameBits(matrix4(m, matrix4::CONSTRUCT_INVERSE), inv));
	EXPECT_TRUE(sameBits(matrix4(m, matrix4::CONSTRUCT_INVERSE_TRANSPOSED), inv.getTransposed()));
}

TEST(CMatrix4, RotationDegreesSetsOnlyTheRotationPart)
{
	matrix4 m = translation(4, 5, 6);
	m[3] = 0.25f;
	m.setRotationDegrees(vector3df(0, 90, 0));
	EXPECT_NEAR(m[0], 0.f, 1e-6f);
	EXPECT_EQ(m[2], -1.f);
	EXPECT_NEAR(m[8], 1.f, 1e-6f);
	EXPECT_NEAR(m[10], 0.f, 1e-6f);
	EXPECT_EQ(m.getTranslation(), vector3df(4, 5, 6));
	EXPECT_EQ(m[3], 0.25f);
	EXPECT_FALSE(m.getKnownIdentity());

	// a point on X turns to -Z under 90 degrees about Y
	matrix4 r;
	r.setRotationDegrees(vector3df(0, 90, 0));
	vector3df p(1, 0, 0);
	r.transformVect(p);
	EXPECT_TRUE(p.equals(vector3df(0, 0, -1), 1e-6f));

	// angles read back
	matrix4 back;
	back.setRotationDegrees(vector3df(30, 40, 50));
	EXPECT_TRUE(back.getRotationDegrees().equals(vector3df(30, 40, 50), 1e-3f));
}

TEST(CMatrix4, PostScaleOnIdentityAndOnAGeneralMatrix)
{
	matrix4 m;
	m.postScale(vector3df(2, 3, 4));
	EXPECT_FALSE(m.getKnownIdentity());
	const f32 diag[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
	EXPECT_TRUE(sameBits(m, fromElements(diag)));

	matrix4 g = sample();
	g.postScale(vector3df(2, 3, 4));
	const matrix4 s = sample();
	for (int i = 0; i < 16; ++i)
	{
		const int row = i / 4, col = i % 4;
		const f32 factor = (row < 3 && col < 3) ? (row == 0 ? 2.f : row == 1 ? 3.f : 4.f) : 1.f;
		EXPECT_EQ(g[i], s[i] * factor) << i;
	}
}

TEST(CMatrix4, ComparisonHonoursTheFlag)
{
	matrix4 a;
	matrix4 b;
	b[1] = 0.f; // unflagged but identical
	EXPECT_TRUE(a == b);
	b[1] = 0.5f;
	EXPECT_TRUE(a != b);
}

TEST(CMatrix4, ExactBoxOfATurnedBoxHoldsAllItsCorners)
{
	matrix4 m;
	m.setRotationDegrees(vector3df(0, 45, 0));
	m.setTranslation(vector3df(10, 0, 0));
	aabbox3df box(-1, -1, -1, 1, 1, 1);
	m.transformBoxEx(box);
	const f32 h = std::sqrt(2.f);
	EXPECT_TRUE(box.minCorner.equals(vector3df(10 - h, -1, -h), 1e-5f));
	EXPECT_TRUE(box.maxCorner.equals(vector3df(10 + h, 1, h), 1e-5f));

	aabbox3df same(-1, -2, -3, 1, 2, 3);
	IdentityMatrix.transformBoxEx(same);
	EXPECT_EQ(same.minCorner, vector3df(-1, -2, -3));
}
