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

template <bool Normals> void skinLoop(const SSkinInput& in)
{
	const u16* pair = in.Pairs;
	const u8* matrices = reinterpret_cast<const u8*>(in.Matrices);
	for (u32 v = in.Start; v < in.End; ++v)
	{
		const f32* s = reinterpret_cast<const f32*>(in.SourcePositions + static_cast<size_t>(v) * in.SourcePositionStride);
		const f32* sn = Normals
			? reinterpret_cast<const f32*>(in.SourceNormals + static_cast<size_t>(v) * in.SourceNormalStride)
			: nullptr;
		f32 px = 0, py = 0, pz = 0, nx = 0, ny = 0, nz = 0, sum = 0;
		const u32 n = in.Counts[v];
		for (u32 i = 0; i < n; ++i, pair += 2)
		{
			const f32 w = in.Weights[pair[1]];
			if (w == 0.f)
				continue;
			const f32* m =
				reinterpret_cast<const core::matrix4*>(matrices + static_cast<size_t>(pair[0]) * in.MatrixStride)->pointer();
			px += w * (m[0] * s[0] + m[4] * s[1] + m[8] * s[2] + m[12]);
			py += w * (m[1] * s[0] + m[5] * s[1] + m[9] * s[2] + m[13]);
			pz += w * (m[2] * s[0] + m[6] * s[1] + m[10] * s[2] + m[14]);
			if (Normals)
			{
				nx += w * (m[0] * sn[0] + m[4] * sn[1] + m[8] * sn[2]);
				ny += w * (m[1] * sn[0] + m[5] * sn[1] + m[9] * sn[2]);
				nz += w * (m[2] * sn[0] + m[6] * sn[1] + m[10] * sn[2]);
			}
			sum += w;
		}
		if (sum == 0.f)
		{
			// no usable weight: the source vertex through the bind shape alone
			const f32* b = in.BindShape;
			px = b ? b[0] * s[0] + b[4] * s[1] + b[8] * s[2] + b[12] : s[0];
			py = b ? b[1] * s[0] + b[5] * s[1] + b[9] * s[2] + b[13] : s[1];
			pz = b ? b[2] * s[0] + b[6] * s[1] + b[10] * s[2] + b[14] : s[2];
			if (Normals)
			{
				nx = b ? b[0] * sn[0] + b[4] * sn[1] + b[8] * sn[2] : sn[0];
				ny = b ? b[1] * sn[0] + b[5] * sn[1] + b[9] * sn[2] : sn[1];
				nz = b ? b[2] * sn[0] + b[6] * sn[1] + b[10] * sn[2] : sn[2];
			}
		}
		else if (sum != 1.f)
		{
			const f32 inv = 1.f / sum;
			px *= inv;
			py *= inv;
			pz *= inv;
			if (Normals)
			{
				nx *= inv;
				ny *= inv;
				nz *= inv;
			}
		}
		f32* d = reinterpret_cast<f32*>(in.Positions + static_cast<size_t>(v) * in.PositionStride);
		d[0] = px;
		d[1] = py;
		d[2] = pz;
		if (Normals)
		{
			f32* dn = reinterpret_cast<f32*>(in.Normals + static_cast<size_t>(v) * in.NormalStride);
			dn[0] = nx;
			dn[1] = ny;
			dn[2] = nz;
		}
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

void blendVectors(u8* dst, u32 dstStride, const u8* src, u32 srcStride, u32 count, f32 weight, bool first)
{
	if (first && weight == 1.f && dstStride == 12 && srcStride == 12)
	{
		std::memcpy(dst, src, static_cast<size_t>(count) * 12);
		return;
	}
	for (u32 v = 0; v < count; ++v, dst += dstStride, src += srcStride)
	{
		f32* d = reinterpret_cast<f32*>(dst);
		const f32* s = reinterpret_cast<const f32*>(src);
		if (first)
		{
			d[0] = weight == 1.f ? s[0] : weight * s[0];
			d[1] = weight == 1.f ? s[1] : weight * s[1];
			d[2] = weight == 1.f ? s[2] : weight * s[2];
		}
		else if (weight == 1.f)
		{
			d[0] += s[0];
			d[1] += s[1];
			d[2] += s[2];
		}
		else
		{
			d[0] += weight * s[0];
			d[1] += weight * s[1];
			d[2] += weight * s[2];
		}
	}
}

} // namespace skinning
} // namespace collada
} // namespace ruv
