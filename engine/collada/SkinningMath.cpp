#include "engine/collada/SkinningMath.h"

#include <cstring>

namespace ruv
{
namespace collada
{
namespace skinning
{

void affineProduct(const f32* a, const f32* b, f32* p)
{
	for (u32 k = 0; k < 4; ++k)
	{
		const f32 b0 = b[4 * k], b1 = b[4 * k + 1], b2 = b[4 * k + 2];
		for (u32 c = 0; c < 3; ++c)
			p[4 * k + c] = a[c] * b0 + a[4 + c] * b1 + a[8 + c] * b2 + (k == 3 ? a[12 + c] : 0.f);
	}
	p[3] = p[7] = p[11] = 0.f;
	p[15] = 1.f;
}

void transformPoint(const f32* m, core::vector3df& p)
{
	const f32 x = p.X, y = p.Y, z = p.Z;
	p.X = m[0] * x + m[4] * y + m[8] * z + m[12];
	p.Y = m[1] * x + m[5] * y + m[9] * z + m[13];
	p.Z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

namespace
{

// Four float lanes: a matrix column, x y z w. Each lane adds in the order of the
// scalar sums (x, y, z, then the translation), so the results are the same bits.
typedef f32 SkinLanes __attribute__((vector_size(16)));

SkinLanes skinColumn(const f32* c)
{
	SkinLanes v;
	std::memcpy(&v, c, sizeof(v));
	return v;
}

template <bool Normals> void skinLoop(const SSkinInput& in)
{
	const u16* pair = in.Pairs;
	for (u32 v = in.Start; v < in.End; ++v)
	{
		const f32* s = reinterpret_cast<const f32*>(in.SourcePositions + static_cast<size_t>(v) * in.SourcePositionStride);
		const f32* sn = Normals
			? reinterpret_cast<const f32*>(in.SourceNormals + static_cast<size_t>(v) * in.SourceNormalStride)
			: nullptr;
		// the weighted sum of the joints' matrices, then one product: the same
		// blend as summing the transformed vertices, in fewer operations
		SkinLanes c0 = {0, 0, 0, 0}, c1 = c0, c2 = c0, c3 = c0;
		f32 sum = 0;
		const u32 n = in.Counts[v];
		for (u32 i = 0; i < n; ++i, pair += 2)
		{
			const f32 w = in.Weights[pair[1]];
			if (w == 0.f)
				continue;
			const f32* j = in.Matrices + 16 * static_cast<size_t>(pair[0]);
			c0 += w * skinColumn(j);
			c1 += w * skinColumn(j + 4);
			c2 += w * skinColumn(j + 8);
			c3 += w * skinColumn(j + 12);
			sum += w;
		}
		if (sum == 0.f)
		{
			// no usable weight: the source vertex through the bind shape alone
			static const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
			const f32* b = in.BindShape ? in.BindShape : identity;
			c0 = skinColumn(b);
			c1 = skinColumn(b + 4);
			c2 = skinColumn(b + 8);
			c3 = skinColumn(b + 12);
			sum = 1.f;
		}
		SkinLanes p = c0 * s[0] + c1 * s[1] + c2 * s[2] + c3;
		SkinLanes q = {0, 0, 0, 0};
		if (Normals)
			q = c0 * sn[0] + c1 * sn[1] + c2 * sn[2];
		if (sum != 1.f)
		{
			const f32 inv = 1.f / sum;
			p *= inv;
			if (Normals)
				q *= inv;
		}
		std::memcpy(in.Positions + static_cast<size_t>(v) * in.PositionStride, &p, 12);
		if (Normals)
			std::memcpy(in.Normals + static_cast<size_t>(v) * in.NormalStride, &q, 12);
	}
}

} // namespace

void skinVertices(const SSkinInput& in)
{
	if (!in.SourcePositions || !in.Positions || in.Start >= in.End)
		return;
	if (in.SourceNormals && in.Normals)
		skinLoop<true>(in);
	else
		skinLoop<false>(in);
}

void blendSources(u8* dst, u32 dstStride, const SBlendSource* sources, u32 n, u32 count, bool add)
{
	if (!add && n == 1 && sources[0].Weight == 1.f)
	{
		// one entry of weight 1: a copy, a single block when both sides are packed
		const u8* src = sources[0].Data;
		if (dstStride == 12 && sources[0].Stride == 12)
			std::memcpy(dst, src, static_cast<size_t>(count) * 12);
		else
			for (u32 v = 0; v < count; ++v, dst += dstStride, src += sources[0].Stride)
				std::memcpy(dst, src, 12);
		return;
	}
	for (u32 v = 0; v < count; ++v, dst += dstStride)
	{
		f32* d = reinterpret_cast<f32*>(dst);
		f32 x = add ? d[0] : 0.f, y = add ? d[1] : 0.f, z = add ? d[2] : 0.f;
		for (u32 i = 0; i < n; ++i)
		{
			const f32* s = reinterpret_cast<const f32*>(sources[i].Data + static_cast<size_t>(v) * sources[i].Stride);
			const f32 w = sources[i].Weight;
			x += w * s[0];
			y += w * s[1];
			z += w * s[2];
		}
		d[0] = x;
		d[1] = y;
		d[2] = z;
	}
}

void blendSourcePairs(u8* positions, u32 positionStride, u8* normals, u32 normalStride, const SBlendSource* sources,
	u32 n, u32 count, bool add)
{
	for (u32 v = 0; v < count; ++v, positions += positionStride, normals += normalStride)
	{
		f32* d = reinterpret_cast<f32*>(positions);
		f32* e = reinterpret_cast<f32*>(normals);
		f32 x = add ? d[0] : 0.f, y = add ? d[1] : 0.f, z = add ? d[2] : 0.f;
		f32 a = add ? e[0] : 0.f, b = add ? e[1] : 0.f, c = add ? e[2] : 0.f;
		for (u32 i = 0; i < n; ++i)
		{
			const SBlendSource& sp = sources[2 * i];
			const SBlendSource& sn = sources[2 * i + 1];
			const f32* p = reinterpret_cast<const f32*>(sp.Data + static_cast<size_t>(v) * sp.Stride);
			const f32* q = reinterpret_cast<const f32*>(sn.Data + static_cast<size_t>(v) * sn.Stride);
			const f32 w = sp.Weight;
			x += w * p[0];
			y += w * p[1];
			z += w * p[2];
			a += w * q[0];
			b += w * q[1];
			c += w * q[2];
		}
		d[0] = x;
		d[1] = y;
		d[2] = z;
		e[0] = a;
		e[1] = b;
		e[2] = c;
	}
}

} // namespace skinning
} // namespace collada
} // namespace ruv
