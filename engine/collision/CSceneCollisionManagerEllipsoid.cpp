// The ellipsoid sliding of the scene collision manager: all sweeping is done in
// ellipsoid space, where every coordinate is divided by the radius on its axis and the
// body is a sphere of radius 1.
#include "engine/collision/CSceneCollisionManager.h"

#include "engine/collision/CollisionMath.h"
#include "engine/scene/ITriangleSelector.h"

#include <cfloat>
#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{
//! A radius component that cannot scale into ellipsoid space and back: zero, NaN,
//! infinite, or so small that its reciprocal is infinite.
bool isUnusableRadius(f32 r) { return r == 0.f || !std::isfinite(r) || !std::isfinite(1.f / r); }
} // namespace

core::vector3df CSceneCollisionManager::getCollisionResultPosition(ITriangleSelector* selector,
	const core::vector3df& position, const core::vector3df& radius, const core::vector3df& direction,
	core::triangle3df& triout, bool& outFalling, f32 slidingSpeed, const core::vector3df& gravity)
{
	return collideEllipsoidWithWorld(selector, position, radius, direction, slidingSpeed, gravity, triout,
		outFalling);
}

core::vector3df CSceneCollisionManager::collideEllipsoidWithWorld(ITriangleSelector* selector,
	const core::vector3df& position, const core::vector3df& radius, const core::vector3df& velocity,
	f32 slidingSpeed, const core::vector3df& gravity, core::triangle3df& triout, bool& outFalling)
{
	// a radius that makes positions NaN would leave the body there for good: treat it as 0
	if (!selector || isUnusableRadius(radius.X) || isUnusableRadius(radius.Y) || isUnusableRadius(radius.Z))
		return position;

	SCollisionData data;
	data.Radii = radius;
	data.WorldVelocity = velocity;
	data.WorldPosition = position;
	data.StepVelocity.set(0, 0, 0);
	data.StepDirection.set(0, 0, 0);
	data.StepStart.set(0, 0, 0);
	data.HitFound = false;
	data.HitDistance = FLT_MAX;
	data.HitPoint.set(0, 0, 0);
	data.HitTriangle.set(data.HitPoint, data.HitPoint, data.HitPoint);
	data.HitUpdates = 0;
	data.CloseDistance = slidingSpeed;
	data.Selector = selector;

	core::vector3df finalPos = collideWithWorld(0, data, position / radius, velocity / radius);
	outFalling = false;

	if (!isNearlyZero(gravity))
	{
		data.WorldPosition = finalPos * radius;
		data.WorldVelocity = gravity;
		data.HitUpdates = 0;
		finalPos = collideWithWorld(0, data, finalPos, gravity / radius);
		outFalling = data.HitUpdates == 0;
	}

	if (data.HitUpdates)
	{
		triout = data.HitTriangle;
		triout.cornerA *= radius;
		triout.cornerB *= radius;
		triout.cornerC *= radius;
	}
	return finalPos * radius;
}

core::vector3df CSceneCollisionManager::collideWithWorld(s32 recursionDepth, SCollisionData& colData,
	core::vector3df pos, core::vector3df vel)
{
	if (recursionDepth > 5)
		return pos;

	colData.StepVelocity = vel;
	colData.StepDirection = vel;
	colData.StepDirection.normalize();
	colData.StepStart = pos;
	colData.HitFound = false;
	colData.HitDistance = FLT_MAX;

	// the box of the whole pass, in world units
	core::aabbox3df box(colData.WorldPosition);
	box.addInternalPoint(colData.WorldPosition + colData.WorldVelocity);
	box.minCorner -= colData.Radii;
	box.maxCorner += colData.Radii;

	const s32 capacity = prepareTriangles(colData.Selector);
	core::matrix4 scale(core::matrix4::CONSTRUCT_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		scale[i] = 0.f;
	scale[0] = 1.f / colData.Radii.X;
	scale[5] = 1.f / colData.Radii.Y;
	scale[10] = 1.f / colData.Radii.Z;
	scale[15] = 1.f;

	s32 count = 0;
	colData.Selector->getTriangles(Triangles.pointer(), capacity, count, box, &scale);
	if (count > capacity)
		count = capacity;
	for (s32 i = 0; i < count; ++i)
		testTriangleIntersection(&colData, Triangles[(u32)i]);

	if (!colData.HitFound)
		return pos + vel;

	const core::vector3df destinationPoint = pos + vel;
	core::vector3df newBasePoint = pos;

	if (colData.HitDistance >= colData.CloseDistance)
	{
		core::vector3df v = vel;
		v.setLength(colData.HitDistance - colData.CloseDistance);
		newBasePoint = colData.StepStart + v;
		v.normalize();
		colData.HitPoint -= v * colData.CloseDistance;
	}

	// slide: the destination projected onto the plane through the touching point
	const core::vector3df slidePlaneOrigin = colData.HitPoint;
	core::vector3df slidePlaneNormal = newBasePoint - colData.HitPoint;
	slidePlaneNormal.normalize();
	const f32 dist = slidePlaneNormal.dotProduct(destinationPoint) - slidePlaneNormal.dotProduct(slidePlaneOrigin);
	const core::vector3df newDestinationPoint = destinationPoint - slidePlaneNormal * dist;
	const core::vector3df newVelocityVector = newDestinationPoint - colData.HitPoint;

	if (colData.CloseDistance > newVelocityVector.getLength())
		return newBasePoint;
	return collideWithWorld(recursionDepth + 1, colData, newBasePoint, newVelocityVector);
}

void CSceneCollisionManager::testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle)
{
	const core::triangle3df& t = triangle;
	core::vector3df n = (t.cornerC - t.cornerA).crossProduct(t.cornerB - t.cornerA);
	n.normalize();
	const f32 planeD = -n.dotProduct(t.cornerA);

	// back faces never block
	if (!(n.dotProduct(colData->StepDirection) <= 0.f))
		return;

	const core::vector3df& base = colData->StepStart;
	const core::vector3df& velocity = colData->StepVelocity;
	const f32 signedDistToPlane = n.dotProduct(base) + planeD;
	const f32 normalDotVelocity = n.dotProduct(velocity);

	f32 t0;
	bool embeddedInPlane = false;
	if (std::fabs(normalDotVelocity) <= 0.000001f)
	{
		if (std::fabs(signedDistToPlane) >= 1.0f)
			return;
		embeddedInPlane = true;
		t0 = 0.0f;
	}
	else
	{
		const f32 normalDotVelocityInv = 1.0f / normalDotVelocity;
		t0 = (-1.f - signedDistToPlane) * normalDotVelocityInv;
		f32 t1 = (1.f - signedDistToPlane) * normalDotVelocityInv;
		if (t0 > t1)
		{
			const f32 tmp = t1;
			t1 = t0;
			t0 = tmp;
		}
		if (t0 > 1.0f || t1 < 0.0f)
			return;
		if (t0 < 0.f)
			t0 = 0.f;
		if (t0 > 1.f)
			t0 = 1.f;
	}

	core::vector3df collisionPoint;
	bool foundCollision = false;
	f32 tt = 1.0f;

	if (!embeddedInPlane)
	{
		const core::vector3df planeIntersectionPoint = (base - n) + (velocity * t0);
		const core::vector3df f = t.cornerB - t.cornerA;
		const core::vector3df g = t.cornerC - t.cornerA;
		const core::vector3df q = planeIntersectionPoint - t.cornerA;
		const f32 a = f.dotProduct(f);
		const f32 b = f.dotProduct(g);
		const f32 c = g.dotProduct(g);
		const f32 d = q.dotProduct(f);
		const f32 e = q.dotProduct(g);
		const f32 x = (d * c) - (e * b);
		const f32 y = (e * a) - (d * b);
		const f32 z = x + y - ((a * c) - (b * b));
		if (std::signbit(z) && !std::signbit(x) && !std::signbit(y))
		{
			foundCollision = true;
			tt = t0;
			collisionPoint = planeIntersectionPoint;
		}
	}

	if (!foundCollision)
	{
		const f32 velocitySqaredLength = velocity.getLengthSQ();
		f32 newT;

		// every vertex is bounded by the earliest hit so far, so that a corner met
		// earlier is not passed for one found first
		const core::vector3df* corners[3] = {&t.cornerA, &t.cornerB, &t.cornerC};
		for (u32 i = 0; i < 3; ++i)
		{
			const core::vector3df& p = *corners[i];
			const f32 b = 2.0f * velocity.dotProduct(base - p);
			const f32 c = (p - base).getLengthSQ() - 1.f;
			if (getLowestRoot(velocitySqaredLength, b, c, tt, &newT))
			{
				tt = newT;
				foundCollision = true;
				collisionPoint = p;
			}
		}

		for (u32 i = 0; i < 3; ++i)
		{
			const core::vector3df& p = *corners[i];
			const core::vector3df& q = *corners[(i + 1) % 3];
			const core::vector3df edge = q - p;
			const core::vector3df baseToVertex = p - base;
			const f32 edgeSqaredLength = edge.getLengthSQ();
			const f32 edgeDotVelocity = edge.dotProduct(velocity);
			const f32 edgeDotBaseToVertex = edge.dotProduct(baseToVertex);

			const f32 a = edgeSqaredLength * -velocitySqaredLength + edgeDotVelocity * edgeDotVelocity;
			const f32 b = edgeSqaredLength * (2.f * velocity.dotProduct(baseToVertex)) -
				2.0f * edgeDotVelocity * edgeDotBaseToVertex;
			const f32 c = edgeSqaredLength * (1.f - baseToVertex.getLengthSQ()) +
				edgeDotBaseToVertex * edgeDotBaseToVertex;

			if (getLowestRoot(a, b, c, tt, &newT))
			{
				const f32 f = (edgeDotVelocity * newT - edgeDotBaseToVertex) / edgeSqaredLength;
				if (f >= 0.0f && f <= 1.0f)
				{
					tt = newT;
					foundCollision = true;
					collisionPoint = p + edge * f;
				}
			}
		}
	}

	if (foundCollision)
	{
		const f32 distToCollision = tt * velocity.getLength();
		if (!colData->HitFound || distToCollision < colData->HitDistance)
		{
			colData->HitDistance = distToCollision;
			colData->HitPoint = collisionPoint;
			colData->HitFound = true;
			colData->HitTriangle = triangle;
			++colData->HitUpdates;
		}
	}
}

bool CSceneCollisionManager::getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32* root)
{
	const f32 determinant = (a * -4.0f) * c + b * b;
	if (determinant < 0.0f)
		return false;

	const f32 sqrtD = std::sqrt(determinant);
	f32 r1 = (-b - sqrtD) / (2 * a);
	f32 r2 = (sqrtD - b) / (2 * a);
	if (r1 > r2)
	{
		const f32 tmp = r2;
		r2 = r1;
		r1 = tmp;
	}
	if (r1 > 0 && r1 < maxR)
	{
		*root = r1;
		return true;
	}
	if (r2 > 0 && r2 < maxR)
	{
		*root = r2;
		return true;
	}
	return false;
}

} // namespace scene
} // namespace ruv
