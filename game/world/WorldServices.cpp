// What the level's objects ask of it between frames: caches, pools, shared models, the grenade
// marker, the multiplayer spawn points and rays through the rooms.
#include "game/world/World.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/memory/Logger.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/GameObjectManager.h"
#include "game/settings/GameSettings.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;

namespace
{

//! A condition that leaves one object out.
class Without : public IterationCondition
{
public:
	Without(IterationCondition& condition, GameObject* leaving) : Condition(condition), Leaving(leaving) {}
	bool IsRespected(GameObject& o, int data) const override
	{
		return &o != Leaving && Condition.IsRespected(o, data);
	}

private:
	IterationCondition& Condition;
	GameObject* Leaving;
};

//! Drops every entry equal to o from an array, keeping the order; the new count.
template <typename T>
int dropFrom(T** list, int count, GameObject* o)
{
	int n = 0;
	for (int i = 0; i < count; ++i)
		if (list[i] != o)
			list[n++] = list[i];
	for (int i = n; i < count; ++i)
		list[i] = nullptr;
	return n;
}

} // namespace

// ---- caches

void World::CacheAllCharacters() { CacheAllCharacters(nullptr); }

void World::CacheAllCharacters(GameObject* leaving)
{
	delete[] characters;
	characters = nullptr;
	neutralCharacters = badCharacters = nullptr;
	characterCount = 0;
	if (!objects)
		return;
	IterationConditionFaction anyFaction(0);
	Without all(anyFaction, leaving);
	int total = 0;
	objects->FillList(&all, INT_MAX, nullptr, total, true);
	// zeroed: a character of a faction outside 1 to 3 stands in no run and leaves no slot unfilled
	characters = new GameObject*[total > 0 ? total : 1]();
	IterationConditionFaction goodFaction(Character::FACTION_GOOD), neutralFaction(Character::FACTION_NEUTRAL),
		badFaction(Character::FACTION_BAD);
	Without good(goodFaction, leaving), neutral(neutralFaction, leaving), bad(badFaction, leaving);
	int n1 = 0, n3 = 0, n2 = 0;
	objects->FillList(&good, total, characters, n1, true);
	n1 = n1 < total ? n1 : total;
	neutralCharacters = characters + n1;
	objects->FillList(&neutral, total - n1, neutralCharacters, n3, true);
	n3 = n3 < total - n1 ? n3 : total - n1;
	badCharacters = neutralCharacters + n3;
	objects->FillList(&bad, total - n1 - n3, badCharacters, n2, true);
	n2 = n2 < total - n1 - n3 ? n2 : total - n1 - n3;
	// the runs count what was filled
	characterCount = n1 + n3 + n2;
}

GameObject** World::GetAllCharacters(int& n)
{
	n = characterCount;
	return characters;
}

GameObject** World::GetGoodCharacters(int& n)
{
	n = characters ? (int)(neutralCharacters - characters) : 0;
	return characters;
}

GameObject** World::GetNeutralCharacters(int& n)
{
	n = characters ? (int)(badCharacters - neutralCharacters) : 0;
	return neutralCharacters;
}

GameObject** World::GetBadCharacters(int& n)
{
	n = characters ? (int)(characters + characterCount - badCharacters) : 0;
	return badCharacters;
}

GameObject** World::GetCharacterAllies(Character* c, int& n)
{
	n = 0;
	if (!c || !characters)
		return nullptr;
	switch (c->Faction)
	{
	case Character::FACTION_GOOD: n = (int)(badCharacters - characters); return characters;
	case Character::FACTION_BAD: n = (int)(characters + characterCount - neutralCharacters); return neutralCharacters;
	case Character::FACTION_NEUTRAL: n = characterCount; return characters;
	default: return nullptr;
	}
}

GameObject** World::GetCharacterEnemies(Character* c, int& n)
{
	n = 0;
	if (!c)
		return nullptr;
	if (c->Faction == Character::FACTION_GOOD)
		return GetBadCharacters(n);
	if (c->Faction == Character::FACTION_BAD)
		return GetGoodCharacters(n);
	return nullptr;
}

void World::CacheForceActivateRoomObjs() { CacheForceActivateRoomObjs(nullptr); }

void World::CacheForceActivateRoomObjs(GameObject* leaving)
{
	forceActivateRoomObjectCount = 0;
	for (GameObject*& slot : forceActivateRoomObjects)
		slot = nullptr;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
	{
		if (o == leaving || o->IsUnspawned() || !(o->Flags & GameObject::FLAG_FORCE_ACTIVATE_ROOMS) || o == mainCharacter)
			continue;
		if (forceActivateRoomObjectCount >= MaxForceActivateObjects)
		{
			logger::error("World: more than %d objects activate rooms; the rest are left out\n", MaxForceActivateObjects);
			break;
		}
		forceActivateRoomObjects[forceActivateRoomObjectCount++] = o;
	}
}

GameObject** World::GetForceActivateRoomObjs(int& n)
{
	n = forceActivateRoomObjectCount;
	return forceActivateRoomObjects;
}

CoverZone** World::GetCoverZones(int& n)
{
	n = coverZones ? coverZoneCount : 0;
	return coverZones;
}

void World::CacheScalingObjects()
{
	scalingObjectCount = 0;
	for (GameObject*& slot : scalingObjects)
		slot = nullptr;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
	{
		if (!o->ScaledNode || o->IsInNeedOfDelete())
			continue;
		if (scalingObjectCount >= MaxScalingObjects)
		{
			logger::error("World: more than %d scaling objects; the rest are left out\n", MaxScalingObjects);
			break;
		}
		scalingObjects[scalingObjectCount++] = o;
	}
}

void World::UpdateScalingObjects()
{
	SceneRoom* here = mainCharacter ? mainCharacter->Room : nullptr;
	if (!here)
		return;
	for (int i = 0; i < scalingObjectCount; ++i)
	{
		GameObject* o = scalingObjects[i];
		SceneRoom* room = o ? o->Room : nullptr;
		if (!room || (room != here && !room->IsAdjacent(here, 1)))
			continue;
		const GameObject::ScreenBox r = o->CalculateScreenBoundingBox();
		// the rectangle holds the screen centre, edges included
		const bool centred = r.left <= 240 && r.top <= 160 && r.right >= 240 && r.bottom >= 160;
		if (centred && !o->ScaledUp)
			o->ScaleNode(1.25f);
		else if (!centred && o->ScaledUp)
			o->ScaleNode(1.0f);
	}
}

void World::OnObjectCreated(GameObject* o)
{
	if (!o)
		return;
	if (characters && o->GetType() == GameObject::TYPE_CHARACTER)
		CacheAllCharacters();
	if (o->Flags & GameObject::FLAG_FORCE_ACTIVATE_ROOMS)
		CacheForceActivateRoomObjs();
}

void World::OnObjectDeleted(GameObject* o)
{
	if (!o)
		return;
	if (mainCharacter == o)
		mainCharacter = nullptr;
	if (cutsceneObject == o)
		cutsceneObject = nullptr;
	if (grenadeMarker == o)
		grenadeMarker = nullptr;
	if (characters)
		CacheAllCharacters(o);
	CacheForceActivateRoomObjs(o);
	scalingObjectCount = dropFrom(scalingObjects, scalingObjectCount, o);
	if (coverZones)
		coverZoneCount = dropFrom(coverZones, coverZoneCount, o);
	mpSpawnPointCount = dropFrom(mpSpawnPoints, mpSpawnPointCount, o);
	if (characterManager)
		characterManager->OnObjectDeleted(o);
	for (auto& entry : graphicalPool.Instances)
		for (GraphicalPoolInstance& instance : entry.second)
			if (instance.user == o)
				instance.user = nullptr;
	if (sceneManager)
		sceneManager->OnObjectDeleted(o);
}

// ---- object queries

void World::GetGameObjectByName(GameObject** out, int& count, const char* name)
{
	if (!name || !*name || !objects)
		return;
	if (GameObject* o = objects->GetGameObjectByName(name))
		out[count++] = o;
}

GameObject* World::GetAvailableObject(IterationCondition& condition)
{
	GameObject* idle = nullptr;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
	{
		if (!condition.IsRespected(*o, 0))
			continue;
		if (o->IsUnspawned() && !o->GetOwner())
			return o;
		if (!idle && !o->IsUnspawned() && !o->WasUpdatedLastFrame())
			idle = o;
	}
	if (idle)
		idle->Unspawn();
	return idle;
}

GameObject* World::GetAvailableObject(int metatype)
{
	IterationConditionMetatype c(metatype);
	return GetAvailableObject(c);
}

GameObject* World::GetAvailableObject(int* metatypes, int count)
{
	IterationConditionMetatypes c(metatypes, count);
	return GetAvailableObject(c);
}

int World::CountAvailableObject(int metatype)
{
	int n = 0;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
		if (o->GetMetatype() == metatype && o->IsUnspawned() && !o->GetOwner())
			++n;
	return n;
}

GameObject* World::GetOldestObject(IterationCondition& condition)
{
	GameObject* best = nullptr;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
		if (!o->IsUnspawned() && condition.IsRespected(*o, 0) && (!best || o->GetLifeTime() > best->GetLifeTime()))
			best = o;
	return best;
}

GameObject* World::GetOldestObject(int metatype)
{
	IterationConditionMetatype c(metatype);
	return GetOldestObject(c);
}

GameObject* World::GetOldestObject(int* metatypes, int count)
{
	IterationConditionMetatypes c(metatypes, count);
	return GetOldestObject(c);
}

GameObject* World::GetFarthestBehindObject(IterationCondition& condition)
{
	scene::ICameraSceneNode* camera = sceneManager ? sceneManager->getActiveCamera() : nullptr;
	if (!camera)
		return nullptr;
	const core::vector3df c = camera->getAbsolutePosition();
	const core::vector3df d = camera->getTarget() - c;
	GameObject* best = nullptr;
	float bestDistance = 0;
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
	{
		if (o->IsUnspawned() || !condition.IsRespected(*o, 0))
			continue;
		const core::vector3df v = o->GetPosition() - c;
		if (v.dotProduct(d) >= 0)
			continue;
		const float dist = v.getLengthSQ();
		if (!best || dist > bestDistance)
		{
			best = o;
			bestDistance = dist;
		}
	}
	return best;
}

GameObject* World::GetFarthestBehindObject(int metatype)
{
	IterationConditionMetatype c(metatype);
	return GetFarthestBehindObject(c);
}

GameObject* World::GetFarthestBehindObject(int* metatypes, int count)
{
	IterationConditionMetatypes c(metatypes, count);
	return GetFarthestBehindObject(c);
}

// ---- shared models

SceneObject* World::GetShared3DObject(int modelId, GameObject* requester, GameObject** previousUser)
{
	auto found = graphicalPool.Instances.find(modelId);
	if (found == graphicalPool.Instances.end() || found->second.empty())
		return nullptr;
	GraphicalPoolInstance* chosen = nullptr;
	GraphicalPoolInstance* best = nullptr;
	for (GraphicalPoolInstance& instance : found->second)
	{
		if (!instance.user || instance.user == requester)
		{
			chosen = &instance;
			break;
		}
		if (instance.user->IsMainCharacter())
			continue;
		if (!best)
			best = &instance;
		else if (instance.user->IsUnspawned() ||
			(!best->user->IsUnspawned() && instance.user->GetTimeSinceLastUpdate() > best->user->GetTimeSinceLastUpdate()))
			best = &instance;
	}
	if (!chosen)
		chosen = best;
	if (!chosen)
		return nullptr;
	if (previousUser)
		*previousUser = chosen->user;
	GameObject* u = chosen->user;
	if (u && u != requester)
	{
		u->DetachOwnedObjects();
		u->Detach(true);
		u->State |= GameObject::STATE_SHARED_MODEL_LOST;
		u->NeedsSync();
		if (time > 0 && !u->IsUnspawned() && chosen->stamp == time && requester &&
			requester->GetLifeTime() < u->GetLifeTime())
		{
			GameObject* top = u;
			while (top->GetOwner() && top->GetOwner()->Model)
				top = top->GetOwner();
			top->Unspawn();
		}
	}
	chosen->user = requester;
	chosen->stamp = time;
	if (requester)
		requester->State &= ~GameObject::STATE_SHARED_MODEL_LOST;
	return chosen->model;
}

SceneObject* World::Add3DObject(int modelId, GameObject*)
{
	SceneObject* m = new SceneObject(modelId);
	if (sceneManager)
		sceneManager->getRootSceneNode()->addChild(m->root);
	return m;
}

// ---- grenade marker

void World::ActivateGrenadeDest(bool on)
{
	if (on)
	{
		// an empty pool has no marker to give: nothing is shown
		grenadeMarker = GetAvailableObject(GrenadeMarker);
		if (!grenadeMarker)
			return;
		if (mainCharacter)
			grenadeMarker->SetPosition(mainCharacter->GetPosition());
		grenadeMarker->Respawn();
		grenadeMarker->SetVisible(false);
		return;
	}
	if (grenadeMarker)
	{
		grenadeMarker->Unspawn();
		grenadeMarker = nullptr;
	}
}

void World::UpdateGrenadeDestPos(int x, int y)
{
	if ((float)x == grenadeMarkerX && (float)y == grenadeMarkerY)
		return;
	grenadeMarkerX = (float)x;
	grenadeMarkerY = (float)y;
	if (!grenadeMarker || !sceneManager || !mainCharacter)
		return;
	GameSettings* settings = GameSettings::GetInstance();
	const bool flip = settings && settings->FlipScreenSetting;
	video::IVideoDriver* driver = sceneManager->getVideoDriver();
	if (driver)
		driver->setOrientation3D((video::E_ORTHO_ORIENTATION)(flip ? 1 : 3));
	const auto clampTo = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
	const core::position2d<s32> point(clampTo((int)(x + 0.0), 480), clampTo((int)(y - 25.0), 320));
	PhysicalMap::CollisionResult r;
	if (sceneManager->getSceneCollisionManager() && sceneManager->getActiveCamera())
	{
		const core::line3df ray =
			sceneManager->getSceneCollisionManager()->getRayFromScreenCoordinates(point, sceneManager->getActiveCamera());
		const unsigned saved = mainCharacter->Flags & GameObject::FLAG_SHOOTABLE;
		mainCharacter->Flags &= ~GameObject::FLAG_SHOOTABLE;
		IterationConditionFlag shootable(GameObject::FLAG_SHOOTABLE);
		r = CollideRay(mainCharacter, ray.start, ray.end - ray.start, &shootable);
		mainCharacter->Flags |= saved;
	}
	if (driver)
		driver->setOrientation3D((video::E_ORTHO_ORIENTATION)(flip ? 2 : 0));
	if (r.distance > 0)
	{
		grenadeMarker->SetPosition(r.position);
		grenadeMarker->SetVisible(true);
		grenadeMarker->SetModel(r.distance > 1500.0f ? 1 : 0);
		grenadeMarker->SwitchAnim(0, 0, true);
	}
	else
		grenadeMarker->SetVisible(false);
}

// ---- multiplayer

bool World::MP_AddSpawnPoint(GameObject* p)
{
	if (mpSpawnPointCount >= MaxMPSpawnPoints)
	{
		logger::error("World: more than %d multiplayer spawn points; the rest are left out\n", MaxMPSpawnPoints);
		return false;
	}
	mpSpawnPoints[mpSpawnPointCount++] = p;
	return true;
}

GameObject* World::MP_GetRandomSpawnPoint(Character* who)
{
	if (mpSpawnPointCount == 0)
		return nullptr;
	GameObject* random = mpSpawnPoints[std::rand() % mpSpawnPointCount];
	if (characterCount == 0)
		return random;
	GameObject* best = nullptr;
	float bestDistance = -1;
	for (int i = 0; i < mpSpawnPointCount; ++i)
	{
		float nearest = -1;
		for (int k = 0; k < characterCount; ++k)
		{
			GameObject* c = characters[k];
			if (!c || c->IsUnspawned() || c == who || static_cast<Character*>(c)->GetHealth() <= 0)
				continue;
			const float d = c->GetPosition().getDistanceFromSQ(mpSpawnPoints[i]->GetPosition());
			if (nearest < 0 || d < nearest)
				nearest = d;
		}
		if (nearest < 0)
			return random;
		if (nearest > bestDistance)
		{
			bestDistance = nearest;
			best = mpSpawnPoints[i];
		}
	}
	return best;
}

Character* World::MP_SpawnNetworkObject(int kind, const char* name, bool withHeadObject, bool isLocal)
{
	if (isLocal)
	{
		if (mainCharacter)
		{
			mainCharacter->SetCharacterName(name);
			mainCharacter->MPFirstSpawn();
		}
		return mainCharacter;
	}
	// the kind comes from the network: past the metatype ids it names nobody (and must not overflow)
	if (kind < 0 || kind > INT_MAX - NetworkCharacter)
		return nullptr;
	GameObject* o = GetAvailableObject(NetworkCharacter + kind);
	// an empty pool, or a pooled object that is no character, spawns nobody
	if (!o || o->GetType() != GameObject::TYPE_CHARACTER)
		return nullptr;
	Character* c = static_cast<Character*>(o);
	c->SetCharacterName(name);
	c->MPFirstSpawn();
	if (withHeadObject)
		if (GameObject* h = GetAvailableObject(HeadObject))
		{
			h->Respawn();
			h->SetOwner(c);
			h->AttachTo(c, "Bip01_Head", nullptr, true);
		}
	return c;
}

// ---- rays

PhysicalMap::CollisionResult World::CollideRay(GameObject* from, const core::vector3df& start,
	const core::vector3df& dir, IterationCondition* condition)
{
	if (!from || !from->Room)
		return PhysicalMap::CollisionResult();
	++rayStamp;
	return CollideRayRooms(from->Room, start, dir, condition);
}

namespace
{

//! The ray ended on a shut doorway's quad (level geometry leaves the floor at -1, an object
//! hit names the object).
bool stoppedByDoorway(const PhysicalMap::CollisionResult& r)
{
	return r.distance >= 0 && r.floor == 0 && !r.object;
}

//! One room on a ray's walk: its result so far, the segment it still tests and the next of its
//! portals to examine.
struct RayStep
{
	SceneRoom* room;
	core::vector3df reach;
	PhysicalMap::CollisionResult result;
	int portal;
	//! an object hit at the start ends the room's walk there
	bool done;
};

} // namespace

PhysicalMap::CollisionResult World::CollideRayRooms(SceneRoom* room, const core::vector3df& start,
	const core::vector3df& dir, IterationCondition* condition)
{
	PhysicalMap::CollisionResult empty;
	empty.distance = -1.0f;
	if (!room)
		return empty;
	// the room's own geometry and objects, before its portals
	const auto enter = [&](SceneRoom* r, const core::vector3df& segment) {
		RayStep step{r, segment, empty, 0, false};
		r->FlagAsCollided(rayStamp);
		if (sceneManager)
		{
			float distance = 0;
			core::triangle3df triangle;
			core::vector3df point;
			if (sceneManager->CollideRay(r, start, segment, distance, triangle, point))
			{
				step.result.distance = distance;
				step.result.triangle = triangle;
				step.result.position = point;
				step.reach.setLength(distance);
			}
		}
		if (condition)
			for (GameObject* o = r->GetFirst(); o && o->Room == r; o = o->Next)
			{
				if (o->IsUnspawned() || (o->Flags & GameObject::FLAG_NO_RAY) ||
					(o->State & GameObject::STATE_SHARED_MODEL_LOST) || !o->Model || !condition->IsRespected(*o, 0))
					continue;
				const PhysicalMap::CollisionResult hit = o->CollideSelf(start, segment);
				if (hit.floor == -1)
					continue;
				if (step.result.distance < 0 || hit.distance < step.result.distance)
				{
					step.result = hit;
					step.reach = segment;
					step.reach.setLength(hit.distance);
					if (step.reach.X == 0)
					{
						step.done = true;
						break;
					}
				}
			}
		return step;
	};
	// the rooms the ray is in, outermost first: a stack of its own, since a ray may cross any
	// number of open rooms and a call a room would exhaust the thread's stack
	std::vector<RayStep> walk;
	walk.push_back(enter(room, dir));
	for (;;)
	{
		bool entered = false;
		while (!walk.back().done && walk.back().portal < walk.back().room->GetNumPortals())
		{
			RayStep& step = walk.back();
			// a room's portal leads to the portal's own room
			ScenePortal* portal = step.room->GetPortals()[step.portal++];
			SceneRoom* next = portal->GetRoom();
			if (portal->GetType() != 0 || !next)
				continue;
			// the padded boxes of other doorways may have led the ray round into the room behind a
			// shut portal: that room was walked, but the shut portal still stands in the ray's way
			if (portal->IsOpen() && next->WasCollided(rayStamp))
				continue;
			const float length = step.reach.getLength();
			core::vector3df u = step.reach;
			if (length > 0)
				u *= 1.0f / length;
			const core::aabbox3df& box = portal->GetBox();
			if (!SegmentTouchesBox(start + step.reach * 0.5f, u, length * 0.5f, box.getCenter(), box.getExtent() * 0.5f))
				continue;
			if (portal->IsOpen())
			{
				// a ray that a shut doorway stopped keeps naming that doorway
				if (!stoppedByDoorway(step.result))
					step.result.portal = portal;
				RayStep inner = enter(next, step.reach);
				walk.push_back(inner);
				entered = true;
				break;
			}
			core::vector3df point;
			float distanceSq;
			core::triangle3df triangle;
			if (portal->GetIntersectionWithLine(core::line3df(start, start + step.reach), point, distanceSq, triangle))
			{
				step.result.floor = 0;
				step.result.object = nullptr;
				// the doorway, not the level, stopped the ray: whoever keeps the result must see
				// that it stops nothing once the doorway opens
				step.result.portal = portal;
				step.result.distance = std::sqrt(distanceSq);
				step.result.position = point;
				step.result.triangle = triangle;
				step.reach.setLength(step.result.distance);
			}
		}
		if (entered)
			continue;
		// the room is done: its nearest hit stands for it in the room it was reached from
		const PhysicalMap::CollisionResult inner = walk.back().result;
		walk.pop_back();
		if (walk.empty())
			return inner;
		RayStep& outer = walk.back();
		if (inner.distance >= 0 && (outer.result.distance < 0 || inner.distance < outer.result.distance))
		{
			outer.result = inner;
			outer.reach.setLength(inner.distance);
		}
	}
}

bool World::StopStillStands(const PhysicalMap::CollisionResult& r)
{
	if (r.distance <= 0 || r.object)
		return false;
	if (r.floor == -1)
		return true;
	return stoppedByDoorway(r) && r.portal && !r.portal->IsOpen();
}

void World::GetPickRay(scene::ICameraSceneNode* camera, core::vector2df& screen, core::vector3df& origin,
	core::vector3df& direction)
{
	if (!camera)
		return;
	const core::matrix4& p = camera->getProjectionMatrix();
	const core::matrix4& v = camera->getViewMatrix();
	const int w = 480 / 2, h = 320 / 2;
	const float vx = -((screen.X - w) / w) / p[0];
	const float vy = -((screen.Y - h) / h) / p[5];
	direction = core::vector3df(v[2], v[6], v[10]) - core::vector3df(v[0], v[4], v[8]) * vx -
		core::vector3df(v[1], v[5], v[9]) * vy;
	if (direction.getLength() != 0)
		direction.normalize();
	origin = camera->getAbsolutePosition();
}
