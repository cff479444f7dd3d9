#include "game/objects/SpawnPoint.h"

#include "engine/scene/ICameraSceneNode.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterManager.h"
#include "game/objects/CoverZone.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/GameObjectPool.h"
#include "game/objects/SpawnGroup.h"
#include "game/objects/TriggerZone.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace core = ruv::core;

Structs::SpawnPoint::SpawnPoint()
	: groupName(nullptr), maxConcurrent(0), maxAlive(0), totalLimit(-1), spawnThreshold(0), weight(0), delayMax(0),
	  delayMin(0), metatypeCount(0), metatypes(nullptr), waitForEmpty(0)
{
}

bool Structs::SpawnPoint::Read(DataStream& in)
{
	Free();
	bool ok = in.ReadAndAllocateText(groupName) && in.Remaining() >= 7 * 4;
	if (ok)
	{
		maxConcurrent = in.ReadInt();
		maxAlive = in.ReadInt();
		totalLimit = in.ReadInt();
		spawnThreshold = in.ReadInt();
		weight = in.ReadInt();
		delayMax = in.ReadInt();
		delayMin = in.ReadInt();
		ok = in.ReadAndAllocateIntList(metatypeCount, metatypes) && in.Remaining() >= 4;
	}
	if (ok)
		waitForEmpty = in.ReadInt();
	else
		Free();
	return ok;
}

void Structs::SpawnPoint::Free()
{
	CustomFree(groupName);
	CustomFree(metatypes);
	groupName = nullptr;
	metatypes = nullptr;
	metatypeCount = 0;
}

namespace
{

//! Drops obj from a list of count entries, the last entry taking its place; false when absent.
bool swapRemove(GameObject** list, int& count, GameObject* obj)
{
	for (int i = 0; i < count; ++i)
		if (list[i] == obj)
		{
			list[i] = list[--count];
			list[count] = nullptr;
			return true;
		}
	return false;
}

CharacterManager* characterManager(World* world) { return world ? world->characterManager : nullptr; }

} // namespace

SpawnPoint::SpawnPoint(GameObject* owner, World& world)
	: GameObject(TYPE_SPAWN_POINT, owner, world), SpawnThreshold(0), MaxAlive(0), TotalLimit(-1), MaxConcurrent(0),
	  TotalReleased(0), Alive(true), WaitForEmpty(false), GroupName(nullptr), Group(nullptr), GroupLooked(false),
	  ReadyCount(0), Ready(), AliveCount(0), AliveObjects(), DelayMin(0), DelayMax(0), Delay(0), MetatypeCount(0),
	  Metatypes(nullptr), Open(false), Weight(0), ForceActivationTime(0)
{
}

SpawnPoint::~SpawnPoint()
{
	CustomFree(GroupName);
	CustomFree(Metatypes);
}

bool SpawnPoint::ReadSpawnPoint(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	Structs::SpawnPoint r;
	if (!r.Read(in))
	{
		basic.Free();
		return false;
	}
	Load(r);
	return true;
}

void SpawnPoint::Load(Structs::SpawnPoint& r)
{
	CustomFree(GroupName);
	GroupName = r.groupName;
	r.groupName = nullptr;
	MaxConcurrent = r.maxConcurrent;
	MaxAlive = r.maxAlive;
	TotalLimit = r.totalLimit;
	SpawnThreshold = r.spawnThreshold;
	// the ready and alive lists hold eight objects each
	if (MaxAlive > MaxObjects)
	{
		logger::error("SpawnPoint %s: %d alive at once; %d are kept\n", Name ? Name : "", MaxAlive, MaxObjects);
		MaxAlive = MaxObjects;
		// a threshold above what the lists hold is never reached: the point would reserve and
		// never release
		if (SpawnThreshold > MaxAlive)
			SpawnThreshold = MaxAlive;
	}
	Weight = r.weight;
	DelayMax = r.delayMax;
	DelayMin = r.delayMin;
	WaitForEmpty = r.waitForEmpty != 0;
	CustomFree(Metatypes);
	MetatypeCount = r.metatypeCount;
	Metatypes = r.metatypes;
	r.metatypes = nullptr;
	r.metatypeCount = 0;
	if (MetatypeCount > MaxMetatypes)
	{
		logger::error("SpawnPoint %s: %d metatypes; the first %d are used\n", Name ? Name : "", MetatypeCount,
			MaxMetatypes);
		MetatypeCount = MaxMetatypes;
	}
	ResetRandomTimer();
}

void SpawnPoint::ResetRandomTimer()
{
	if (DelayMax < 1)
	{
		Delay = 0;
		return;
	}
	// a maximum equal to the minimum leaves no range to draw from
	const long long range = (long long)DelayMax - DelayMin;
	const long long d = range == 0 ? DelayMin : DelayMin + (long long)std::rand() % range;
	Delay = (int)std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, d));
}

SpawnGroup* SpawnPoint::GetGroup()
{
	if (GroupLooked)
		return Group;
	GroupLooked = true;
	if (!GroupName || !*GroupName || !TheWorld || !TheWorld->GetObjects())
		return nullptr;
	// a name may also be taken by an object of another kind
	for (GameObject* o = TheWorld->GetObjects()->GetHead(); o; o = o->Next)
		if (o->GetType() == TYPE_SPAWN_GROUP && o->GetName() && !std::strcmp(o->GetName(), GroupName))
		{
			Group = static_cast<SpawnGroup*>(o);
			break;
		}
	return Group;
}

int SpawnPoint::GetMaxConcurrentObjects()
{
	SpawnGroup* g = GetGroup();
	return g ? g->MaxConcurrent : MaxConcurrent;
}

void SpawnPoint::RecountGroup()
{
	if (SpawnGroup* g = GetGroup())
		g->RecountActivePoints();
}

void SpawnPoint::Initialize()
{
	GameObject::Initialize();
	RecountGroup();
	CoverZones.clear();
	MetatypeTargets.clear();
	GameObject* single = Target;
	GameObject** targets = TargetListCount > 0 ? TargetList : &single;
	const int n = TargetListCount > 0 ? TargetListCount : (single ? 1 : 0);
	for (int i = 0; i < n; ++i)
	{
		GameObject* t = targets[i];
		if (!t)
			continue;
		if (t->GetType() == TYPE_COVER_ZONE)
			CoverZones.push_back(static_cast<CoverZone*>(t));
		else if (t->GetMetatype() == TargetMetatypeA || t->GetMetatype() == TargetMetatypeB)
			MetatypeTargets.push_back(t);
	}
}

void SpawnPoint::CollectGameObjectPool(GameObjectPool& pool)
{
	const long long limit = GetMaxConcurrentObjects();
	for (int i = 0; i < MetatypeCount; ++i)
	{
		int at = -1;
		for (int k = 0; k < pool.used && at < 0; ++k)
			if (pool.entries[k].metatype == Metatypes[i])
				at = k;
		if (at < 0)
		{
			if (!pool.Add(0, Metatypes[i]))
				continue;
			at = pool.used - 1;
		}
		const long long n = pool.entries[at].count;
		pool.entries[at].count = (int)std::min(std::max(n, limit), n + MaxAlive);
	}
}

GameObject* SpawnPoint::IncReadyObjects()
{
	if (!IsActive() || AliveCount + ReadyCount >= MaxAlive || MetatypeCount <= 0 || !TheWorld)
		return nullptr;
	GameObject* o = TheWorld->GetAvailableObject(Metatypes[std::rand() % MetatypeCount]);
	if (!o && MetatypeCount > 1)
		o = TheWorld->GetAvailableObject(Metatypes, MetatypeCount);
	if (!o)
	{
		o = TheWorld->GetFarthestBehindObject(Metatypes, MetatypeCount);
		if (!o)
			return nullptr;
		// one of this point's own may be taken back: it leaves the alive list first
		DecSpawnedObjects(o);
		o->Unspawn();
		// an object that stays in play cannot be reserved
		if (!o->IsUnspawned())
			return nullptr;
	}
	// a list holds an object once
	swapRemove(Ready, ReadyCount, o);
	o->SetOwner(this);
	Ready[ReadyCount++] = o;
	return o;
}

GameObject* SpawnPoint::DecReadyObjects()
{
	if (ReadyCount <= 0)
		return nullptr;
	GameObject* o = Ready[0];
	Ready[0] = Ready[--ReadyCount];
	Ready[ReadyCount] = nullptr;
	return o;
}

void SpawnPoint::ReleaseReadyObjects()
{
	for (int i = 0; i < ReadyCount; ++i)
	{
		if (Ready[i]->GetOwner() == this)
			Ready[i]->SetOwner(nullptr);
		Ready[i] = nullptr;
	}
	ReadyCount = 0;
}

core::vector3df SpawnPoint::ReleasePosition(const core::vector3df& p)
{
	unsigned tile = 0;
	const PhysicalMap::CollisionResult own = CollideGridFloor(p, tile, -1);
	if (own.floor >= 0 && (tile & 1u))
		return p;
	static const int offsets[8][2] = {{-200, -200}, {-200, 0}, {-200, 200}, {0, -200}, {0, 200}, {200, -200},
		{200, 0}, {200, 200}};
	for (const auto& d : offsets)
	{
		const core::vector3df q(p.X + (float)d[0], p.Y, p.Z + (float)d[1]);
		unsigned t = 0;
		const PhysicalMap::CollisionResult r = CollideGridFloor(q, t, -1);
		if (r.floor >= 0 && (t & 1u) && (own.floor < 0 || r.floor == own.floor))
			return q;
	}
	return p;
}

core::vector3df SpawnPoint::GetSpawnPosition() { return ReleasePosition(Position); }

void SpawnPoint::IncSpawnedObjects(GameObject* obj)
{
	if (!obj)
		return;
	if (AliveCount >= MaxObjects)
	{
		logger::error("SpawnPoint %s: more than %d objects alive; one is not released\n", Name ? Name : "",
			MaxObjects);
		return;
	}
	AliveObjects[AliveCount++] = obj;
	obj->SetPosition(ReleasePosition(Position));
	obj->SetRotation(Rotation);
	if (obj->GetType() == TYPE_CHARACTER)
	{
		if (!CoverZones.empty())
			GiveCover(*static_cast<Character*>(obj));
		else if (!MetatypeTargets.empty())
			obj->CopyTargetList(MetatypeTargets.data(), (int)MetatypeTargets.size());
	}
	obj->Respawn();
	ForceActivationTime = ForceActivationMs;
	++TotalReleased;
	// a killed point that follows an object may still release: it counts again
	if (!Alive && AliveCount == 1)
		RecountGroup();
	if (TotalLimit != -1 && TotalReleased >= TotalLimit)
		Kill();
}

void SpawnPoint::GiveCover(Character& c)
{
	const int n = (int)CoverZones.size();
	const int start = std::rand() % n;
	CoverZone* zone = CoverZones[start];
	for (int i = 0; i < n; ++i)
		if (CoverZones[(start + i) % n]->HasRoom(&c))
		{
			zone = CoverZones[(start + i) % n];
			break;
		}
	// a zone left from the character's last life holds its spot no more
	if (c.CurrentCoverZone && c.CurrentCoverZone != zone)
		c.CurrentCoverZone->FreeCoverSpot(&c);
	// the zone holding the spot is the character's: another one would never free that spot, as a
	// character gives back only its own zone's spot when it dies
	c.SetCoverZone(zone->TakeCoverSpot(&c, true) ? zone : nullptr);
}

void SpawnPoint::DecSpawnedObjects(GameObject* obj)
{
	// an object the point no longer lists (after a checkpoint emptied the lists) changes nothing
	if (!swapRemove(AliveObjects, AliveCount, obj))
		return;
	if (AliveCount == 0 && !Alive)
		RecountGroup();
}

void SpawnPoint::SetOpen(bool open)
{
	if (open == Open)
		return;
	Open = open;
	CharacterManager* cm = characterManager(TheWorld);
	if (!open)
	{
		ReleaseReadyObjects();
		if (cm)
			cm->DecNumOpened(this);
		return;
	}
	if (cm)
		cm->IncNumOpened(this);
	ForceActivationTime = ForceActivationMs;
	Flags |= FLAG_FORCE_ACTIVATE_ROOMS;
	if (TheWorld)
		TheWorld->CacheForceActivateRoomObjs();
}

void SpawnPoint::EndForceActivation()
{
	if (!(Flags & FLAG_FORCE_ACTIVATE_ROOMS) || (DataFlags & FLAG_FORCE_ACTIVATE_ROOMS))
		return;
	Flags &= ~FLAG_FORCE_ACTIVATE_ROOMS;
	if (TheWorld)
		TheWorld->CacheForceActivateRoomObjs();
}

void SpawnPoint::Update(int ms)
{
	if (Alive || FollowObject)
	{
		GameObject::Update(ms);
		if ((TriggerBits & 1u) && User && (User->GetType() == TYPE_TRIGGER_ZONE || User->GetType() == TYPE_PICKABLE))
		{
			ClearTriggers();
			Kill();
			return;
		}
		if (TriggeredAny())
			SetOpen(!Open);
		CharacterManager* cm = characterManager(TheWorld);
		if (ReadyCount > 0 && Delay <= 0 && ReadyCount + AliveCount >= SpawnThreshold &&
			(!WaitForEmpty || AliveCount == 0) && (!cm || cm->HasRoomForSpawn()))
		{
			IncSpawnedObjects(DecReadyObjects());
			ResetRandomTimer();
		}
		if (Delay > 0 && AliveCount < MaxAlive)
			Delay -= ms;
	}
	if (Room && ForceActivationTime > 0 && !(FollowObject && (FollowObject->Flags & FLAG_FORCE_ACTIVATE_ROOMS)) &&
		!(DataFlags & FLAG_FORCE_ACTIVATE_ROOMS))
	{
		ForceActivationTime -= ms;
		if (ForceActivationTime <= 0)
		{
			ForceActivationTime = 0;
			EndForceActivation();
		}
	}
}

void SpawnPoint::Kill()
{
	// a dead point must not lower its group's count again
	if (!Alive)
		return;
	Alive = false;
	ReleaseReadyObjects();
	SetOpen(false);
	RecountGroup();
	EndForceActivation();
}

bool SpawnPoint::WouldReallyLoveToSpawn()
{
	if (ReadyCount > 0 || AliveCount > 0)
		return false;
	ruv::scene::ICameraSceneNode* camera =
		TheWorld && TheWorld->GetSceneManager() ? TheWorld->GetSceneManager()->getActiveCamera() : nullptr;
	if (!camera)
		return false;
	const core::vector3df c = camera->getAbsolutePosition();
	return (camera->getTarget() - c).dotProduct(Position - c) > 0;
}

void SpawnPoint::Activate(GameObject* by, bool active)
{
	if (IsActive() && !active)
		ReleaseReadyObjects();
	GameObject::Activate(by, active);
}

void SpawnPoint::Respawn()
{
	GameObject::Respawn();
	ClearTriggers();
	Alive = true;
	SetOpen(false);
	// a killed point that comes back counts in its group again
	RecountGroup();
}

void SpawnPoint::Unspawn()
{
	SetOpen(false);
	GameObject::Unspawn();
}

void SpawnPoint::OnMCRespawn()
{
	if (!(DataFlags & FLAG_CHECKPOINT_RESTORED))
		return;
	Respawn();
	RestoreStateToCheckPoint();
	// the objects stay where they are: the lists only forget them
	std::fill(Ready, Ready + MaxObjects, nullptr);
	std::fill(AliveObjects, AliveObjects + MaxObjects, nullptr);
	ReadyCount = AliveCount = TotalReleased = 0;
	Flags = SavedFlags;
	TriggerBits = SavedTriggerBits;
	Target = SavedTarget;
	RecountGroup();
}

void SpawnPoint::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (!object || object == this)
		return;
	swapRemove(Ready, ReadyCount, object);
	DecSpawnedObjects(object);
	if (Group == object)
		Group = nullptr;
	CoverZones.erase(std::remove(CoverZones.begin(), CoverZones.end(), object), CoverZones.end());
	MetatypeTargets.erase(std::remove(MetatypeTargets.begin(), MetatypeTargets.end(), object), MetatypeTargets.end());
}
