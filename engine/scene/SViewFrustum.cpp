#include "engine/scene/SViewFrustum.h"

#include <cmath>

namespace ruv
{
namespace scene
{

void SViewFrustum::setTransformState(u32 state)
{
	if (state == ETS_VIEW)
	{
		// view applied first, then the projection
		Matrices[ETS_VIEW_PROJECTION].setbyproduct_nocheck(Matrices[ETS_PROJECTION], Matrices[ETS_VIEW]);
		Matrices[ETS_VIEW_INVERSE] = Matrices[ETS_VIEW];
		// a singular view keeps the copy
		if (!Matrices[ETS_VIEW].getKnownIdentity())
			Matrices[ETS_VIEW].getInverse(Matrices[ETS_VIEW_INVERSE]);
	}
	else if (state == ETS_WORLD)
	{
		const core::matrix4& vp = Matrices[ETS_VIEW_PROJECTION];
		const core::matrix4& w = Matrices[ETS_WORLD];
		if (vp.getKnownIdentity())
			Matrices[ETS_WORLD_VIEW_PROJECTION] = w;
		else if (w.getKnownIdentity())
			Matrices[ETS_WORLD_VIEW_PROJECTION] = vp;
		else
			Matrices[ETS_WORLD_VIEW_PROJECTION].setbyproduct_nocheck(vp, w);
	}
}

void SViewFrustum::recalculateFromViewProjection(const core::vector3df& position)
{
	cameraPosition = position;
	const f32* m = Matrices[ETS_VIEW_PROJECTION].pointer();
	// column j of the matrix is (m[j], m[4 + j], m[8 + j], m[12 + j])
	const auto set = [&](u32 plane, f32 x, f32 y, f32 z, f32 d) {
		planes[plane].normal.set(x, y, z);
		planes[plane].d = d;
	};
	set(VF_FAR_PLANE, m[3] - m[2], m[7] - m[6], m[11] - m[10], m[15] - m[14]);
	set(VF_NEAR_PLANE, m[2], m[6], m[10], m[14]);
	set(VF_LEFT_PLANE, m[3] + m[0], m[7] + m[4], m[11] + m[8], m[15] + m[12]);
	set(VF_RIGHT_PLANE, m[3] - m[0], m[7] - m[4], m[11] - m[8], m[15] - m[12]);
	set(VF_BOTTOM_PLANE, m[3] + m[1], m[7] + m[5], m[11] + m[9], m[15] + m[13]);
	set(VF_TOP_PLANE, m[3] - m[1], m[7] - m[5], m[11] - m[9], m[15] - m[13]);
	// unit normals pointing out of the volume
	for (u32 i = 0; i < VF_PLANE_COUNT; ++i)
	{
		const f32 k = -1.0f / planes[i].normal.getLength();
		planes[i].normal *= k;
		planes[i].d *= k;
	}

	boundingBox.reset(cameraPosition);
	const core::plane3df& farPlane = planes[VF_FAR_PLANE];
	boundingBox.addInternalPoint(getCorner(farPlane, planes[VF_TOP_PLANE], planes[VF_LEFT_PLANE]));
	boundingBox.addInternalPoint(getCorner(farPlane, planes[VF_TOP_PLANE], planes[VF_RIGHT_PLANE]));
	boundingBox.addInternalPoint(getCorner(farPlane, planes[VF_BOTTOM_PLANE], planes[VF_LEFT_PLANE]));
	boundingBox.addInternalPoint(getCorner(farPlane, planes[VF_BOTTOM_PLANE], planes[VF_RIGHT_PLANE]));
}

core::vector3df SViewFrustum::getCorner(const core::plane3df& p, const core::plane3df& q, const core::plane3df& r)
{
	const f32 lp = p.normal.getLength();
	const f32 lq = q.normal.getLength();
	const f32 pq = p.normal.dotProduct(q.normal);
	const f32 det = lp * lq - pq * pq;
	if (std::fabs(det) < 1e-8f)
		return core::vector3df(0, 0, 0);
	const f64 invdet = 1.0 / (f64)det;
	const f32 cp = (f32)(((f64)lq * -(f64)p.d + (f64)pq * q.d) * invdet);
	const f32 cq = (f32)(((f64)lp * -(f64)q.d + (f64)pq * p.d) * invdet);
	const core::vector3df point = p.normal * cp + q.normal * cq;
	const core::vector3df dir = p.normal.crossProduct(q.normal);
	const f32 ru = r.normal.dotProduct(dir);
	if (ru == 0.0f)
		return core::vector3df(0, 0, 0);
	const f32 t = -(r.normal.dotProduct(point) + r.d) / ru;
	return point + dir * t;
}

} // namespace scene
} // namespace ruv
