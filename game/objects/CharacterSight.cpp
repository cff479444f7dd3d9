// Whether one character sees another: rays from the eye point to the other's belly and eye
// through the level's rooms, the quick re-test against the wall or shut door that stopped the
// last ray, the reverse sighting and the drop back to the in-range lists when a re-test fails.
#include "engine/scene/ICameraSceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectList.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>

using ruv::core::vector3df;

namespace
{

//! The old blocking triangle still cuts the segment from origin along ray.
bool stillBlocks(const ruv::core::triangle3df& t, const vector3df& origin, const vector3df& ray)
{
	const vector3df end = origin + ray;
	const vector3df& a = t.cornerA;
	const vector3df& b = t.cornerB;
	const vector3df& c = t.cornerC;
	// all three corners beyond the segment's span along an axis: the triangle cannot block
	const auto outside = [](float p, float q, float u, float v, float w) {
		const float lo = p < q ? p : q, hi = p < q ? q : p;
		return (u < lo && v < lo && w < lo) || (u > hi && v > hi && w > hi);
	};
	if (outside(origin.X, end.X, a.X, b.X, c.X) || outside(origin.Y, end.Y, a.Y, b.Y, c.Y) ||
		outside(origin.Z, end.Z, a.Z, b.Z, c.Z))
		return false;
	vector3df n = (t.cornerC - t.cornerA).crossProduct(t.cornerB - t.cornerA);
	n.normalize();
	vector3df u = ray;
	u.normalize();
	const float d = n.dotProduct(u);
	if (std::fabs(d) <= 0.000001f)
		return false;
	const float along = -(n.dotProduct(origin) - n.dotProduct(t.cornerA)) / d;
	const vector3df p = origin + u * along;
	if (!t.isPointInside(p))
		return false;
	const float length = origin.getDistanceFromSQ(end);
	return length > p.getDistanceFromSQ(origin) && length > p.getDistanceFromSQ(end);
}

} // namespace

vector3df Character::GetHeadPosition() const
{
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	// the player looks through the camera; without one the head rule holds
	if ((Arms || GetFirstPersonCamera()) && camera)
		return camera->getAbsolutePosition();
	if (HeadDummy)
		return HeadDummy->getAbsolutePosition() + vector3df(0, 15, 0);
	return Position + vector3df(0, 15, 0);
}

vector3df Character::GetBellyPosition() const
{
	if (HasHead())
		return Position + vector3df(0, 20, 0);
	ruv::core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	GetBoundingVolume(box);
	return box.minCorner + (box.maxCorner - box.minCorner) * 0.5f;
}

vector3df Character::GetTorsoPosition() const
{
	return TorsoDummy ? TorsoDummy->getAbsolutePosition() : Position + vector3df(0, 40, 0);
}

bool Character::IsObjInFront(GameObject* obj, float halfAngle) const
{
	if (!obj)
		return false;
	const float toward = (float)(std::atan2((double)(obj->Position.Z - Position.Z), (double)(obj->Position.X - Position.X)) -
		1.5707963705062866);
	return std::fabs(GetAngleDeltaRad(Rotation.Y, toward)) < halfAngle;
}

bool Character::TestLineOfSight(GameObject* target, const vector3df& ray, const vector3df& origin,
	CollisionResult& result)
{
	// the wall that stopped this slot's last ray spares a walk through the rooms while it still
	// stands in the way; a doorway that has opened since stands nowhere
	if (World::StopStillStands(result) && stillBlocks(result.triangle, origin, ray))
		return false;
	if (TheWorld)
	{
		const unsigned saved = Flags & FLAG_SHOOTABLE;
		Flags &= ~FLAG_SHOOTABLE;
		IterationConditionFlag shootable(FLAG_SHOOTABLE);
		result = TheWorld->CollideRay(this, origin, ray, &shootable);
		Flags |= saved;
	}
	else
		result = CollisionResult();
	GameObject* hit = result.object;
	if (!hit || !target)
		return false;
	if (hit == target)
		return true;
	return (hit->GetType() == TYPE_FP_ARMS || hit->GetType() == TYPE_WEAPON) && hit->GetOwner() == target;
}

int Character::TestLineOfSight(GameObject* target, const vector3df* rays, int count, const vector3df& origin,
	CollisionResult* results)
{
	for (int i = 0; i < count; ++i)
		if (TestLineOfSight(target, rays[i], origin, results[i]))
		{
			for (int k = i + 1; k < count; ++k)
				results[k] = results[i];
			return count - i;
		}
	return 0;
}

void Character::TestCharacterVisiblePoints(Character* c, CollisionResult* results, bool dropOnFail)
{
	if (!c || !results)
		return;
	const vector3df eye = GetHeadPosition();
	int level = 0;
	float eyeDistance = 0;
	if (c->HasHead())
	{
		const vector3df head = c->GetHeadPosition();
		if (TestLineOfSight(c, c->GetBellyPosition() - eye, eye, results[0]))
		{
			results[1] = results[0];
			level = 2;
		}
		else
			level = TestLineOfSight(c, head - eye, eye, results[1]) ? 1 : 0;
		eyeDistance = head.getDistanceFromSQ(eye);
	}
	else
		level = TestLineOfSight(c, c->GetBellyPosition() - eye, eye, results[0]) ? 1 : 0;

	if (level > 0)
	{
		if (!IsMatchRunning() && c->HasHead() &&
			(c->IsInVisibles(this) ||
				(c->IsObjInFront(this, VisionHalfAngle) && (VisionDistanceSq < 0 || eyeDistance < VisionDistanceSq))))
		{
			// the reverse ray goes into c's slot for this character; without one, into a record of
			// its own
			CollisionResult spare;
			CollisionResult* slot = c->GetCloseCollision(this, 0);
			if (!slot)
				slot = &spare;
			const vector3df from = c->GetHeadPosition();
			const bool seen = c->TestLineOfSight(this, GetBellyPosition() - from, from, *slot);
			c->AddVisibleCharacter(this, seen ? 2 : 1);
		}
		AddVisibleCharacter(c, level);
		return;
	}
	if (!dropOnFail)
		return;
	// the removals below mark the slot's records empty: the failed rays go on from a copy
	CollisionResult failed[2] = {results[0], results[1]};
	c->RemoveVisibleCharacter(this);
	RemoveVisibleCharacter(c);
	if (c->IsUnspawned())
		return;
	AddEnemyInRange(c, failed);
	c->AddEnemyInRange(this, failed);
}

PhysicalMap::CollisionResult* Character::GetVisibleCollision(Character* c, int i)
{
	if (!c || i < 0 || i > 1)
		return nullptr;
	for (int k = 0; k < MaxPerceived; ++k)
		if (Visibles[k] == c)
			return &VisibleResults[k][i];
	return nullptr;
}

PhysicalMap::CollisionResult* Character::GetCloseCollision(Character* c, int i)
{
	if (!c || i < 0 || i > 1)
		return nullptr;
	for (int k = 0; k < MaxPerceived; ++k)
		if (InRange[k] == c)
			return &InRangeResults[k][i];
	return GetVisibleCollision(c, i);
}

PhysicalMap::CollisionResult Character::GetLasCollisionResult(Character* c, int i)
{
	if (CollisionResult* r = GetCloseCollision(c, i))
		return *r;
	CollisionResult none;
	none.distance = -1;
	return none;
}

int Character::GetNumVisiblePoints(Character* c) const
{
	for (int k = 0; k < MaxPerceived; ++k)
		if (c && Visibles[k] == c)
			return VisibilityLevels[k];
	return 0;
}
