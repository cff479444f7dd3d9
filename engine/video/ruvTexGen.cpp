#include "engine/video/ruvTexGen.h"

#include <cmath>

namespace ruv
{
namespace video
{

namespace
{
template <class T>
T* at(T* base, u32 i, u32 stride)
{
	return (T*)((const u8*)base + (size_t)i * stride);
}

// Rotates (u - 0.5, v - 0.5) = (a, b) with the screen.
void store(core::vector2d<f32>* o, f32 a, f32 b, E_ORTHO_ORIENTATION orientation)
{
	switch (orientation)
	{
	case EOO_90:
		o->X = 0.5f + b;
		o->Y = 0.5f - a;
		break;
	case EOO_180:
		o->X = 0.5f + a;
		o->Y = 0.5f - b;
		break;
	case EOO_270:
		o->X = 0.5f + b;
		o->Y = 0.5f + a;
		break;
	default:
		o->X = 0.5f + a;
		o->Y = 0.5f + b;
		break;
	}
}
} // namespace

void computeSimpleSphereMapTexCoords(const core::CMatrix4<f32>& matrix, u32 start, u32 end,
                                     const core::vector3d<f32>* normals, u32 normalStride, core::vector2d<f32>* out,
                                     u32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation)
{
	const f32* m = matrix.pointer();
	for (u32 i = start; i < end; ++i)
	{
		const core::vector3d<f32>& n = *at(normals, i, normalStride);
		f32 x = n.X * m[0] + n.Y * m[4] + n.Z * m[8];
		f32 y = n.X * m[1] + n.Y * m[5] + n.Z * m[9];
		if (normalize)
		{
			const f32 z = n.X * m[2] + n.Y * m[6] + n.Z * m[10];
			const f32 l2 = x * x + y * y + z * z;
			if (l2 != 0.f)
			{
				const f32 l = std::sqrt(l2);
				x /= l;
				y /= l;
			}
		}
		store(at(out, i, outStride), 0.5f * x, 0.5f * y, orientation);
	}
}

void computeSphereMapTexCoords(const core::CMatrix4<f32>& matrix, const core::CMatrix4<f32>* normalMatrix, u32 start,
                               u32 end, const core::vector3d<f32>* positions, u32 positionStride,
                               const core::vector3d<f32>* normals, u32 normalStride, core::vector2d<f32>* out,
                               u32 outStride, E_ORTHO_ORIENTATION orientation)
{
	const f32* m = matrix.pointer();
	const f32* nm = normalMatrix ? normalMatrix->pointer() : m;
	for (u32 i = start; i < end; ++i)
	{
		const core::vector3d<f32>& pos = *at(positions, i, positionStride);
		f32 px = pos.X * m[0] + pos.Y * m[4] + pos.Z * m[8] + m[12];
		f32 py = pos.X * m[1] + pos.Y * m[5] + pos.Z * m[9] + m[13];
		f32 pz = pos.X * m[2] + pos.Y * m[6] + pos.Z * m[10] + m[14];
		const f32 pl2 = px * px + py * py + pz * pz;
		if (pl2 != 0.f)
		{
			const f32 l = std::sqrt(pl2);
			px /= l;
			py /= l;
			pz /= l;
		}
		const core::vector3d<f32>& n = *at(normals, i, normalStride);
		f32 nx = n.X * nm[0] + n.Y * nm[4] + n.Z * nm[8];
		f32 ny = n.X * nm[1] + n.Y * nm[5] + n.Z * nm[9];
		f32 nz = n.X * nm[2] + n.Y * nm[6] + n.Z * nm[10];
		if (normalMatrix)
		{
			const f32 nl2 = nx * nx + ny * ny + nz * nz;
			if (nl2 != 0.f)
			{
				const f32 l = std::sqrt(nl2);
				nx /= l;
				ny /= l;
				nz /= l;
			}
		}
		const f32 d = 2.f * (nx * px + ny * py + nz * pz);
		const f32 rx = px - d * nx;
		const f32 ry = py - d * ny;
		const f32 rz = pz - d * nz;
		const f32 q = rx * rx + ry * ry + (rz + 1.f) * (rz + 1.f);
		// a reflection straight back along -z has no sphere-map direction: use the centre
		if (q == 0.f)
		{
			store(at(out, i, outStride), 0.f, 0.f, orientation);
			continue;
		}
		const f32 k = 0.5f / std::sqrt(q);
		store(at(out, i, outStride), k * rx, k * ry, orientation);
	}
}

} // namespace video
} // namespace ruv
