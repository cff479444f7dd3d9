#include "game/objects/GameObjectManager.h"

#include "game/app/Application.h"
#include "game/io/DataStream.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/EffectObject.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameCamera.h"
#include "game/objects/GameObjectPool.h"
#include "game/io/BufferStream.h"
#include "game/io/FileManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/objects/PickableObject.h"
#include "game/objects/SpawnGroup.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/SpawnPointMP.h"
#include "game/objects/TriggerZone.h"
#include "game/world/World.h"
#include "engine/scene/ICameraSceneNode.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool GameObjectPool::Add(int count, int metatype)
{
	// counts come from level files: none asks for more than the pools make in all
	if (count > gamelimits::MaxPoolCount)
		count = gamelimits::MaxPoolCount;
	for (int i = 0; i < used; ++i)
		if (entries[i].metatype == metatype)
		{
			if (count > entries[i].count)
				entries[i].count = count;
			return true;
		}
	if (used >= Capacity)
	{
		logger::error("GameObjectPool: more than %d metatypes; metatype %d left out\n", Capacity, metatype);
		return false;
	}
	entries[used].metatype = metatype;
	entries[used].count = count > 0 ? count : 0;
	++used;
	return true;
}

GameObjectManager::GameObjectManager(World& world)
	: TheWorld(world), FrameId(0), RoomsVisited(0), ObjectsUpdated(0), ObjectsSynchronized(0),
	  MetatypeData(nullptr), MetatypeDataSize(0), MetatypeDataShared(false), MetatypeCount(0),
	  MetatypeStarts(nullptr), MetatypeSizes(nullptr), Listeners(), ListenerCount(0), CreationChain(),
	  CreationDepth(0), LoadDepth(0), CreatedInLoad(0)
{
}

GameObjectManager::~GameObjectManager()
{
	UnloadMetatypes();
	// the level goes with its objects: nobody is left to be told
	while (GameObject* o = Head)
	{
		Remove(o);
		delete o;
	}
}

// ---- the metatype table

void GameObjectManager::UnloadMetatypes()
{
	CustomFree(MetatypeStarts);
	CustomFree(MetatypeSizes);
	MetatypeStarts = MetatypeSizes = nullptr;
	MetatypeCount = 0;
	if (MetatypeDataShared && FileManager::s_mgr)
		FileManager::s_mgr->_Unload(MetatypeData);
	else if (!MetatypeDataShared)
		CustomFree(MetatypeData);
	MetatypeData = nullptr;
	MetatypeDataSize = 0;
	MetatypeDataShared = false;
}

void GameObjectManager::LoadMetatypes(int resourceId)
{
	UnloadMetatypes();
	if (!FileManager::s_mgr)
		return;
	int size = 0;
	MetatypeData = (unsigned char*)FileManager::s_mgr->_Load(resourceId, &size);
	MetatypeDataShared = MetatypeData != nullptr;
	MetatypeDataSize = MetatypeData ? size : 0;
	IndexMetatypes();
}

void GameObjectManager::LoadMetatypes(DataStream& in)
{
	UnloadMetatypes();
	const int size = in.Remaining();
	if (size <= 0)
		return;
	MetatypeData = (unsigned char*)CustomAlloc((unsigned)size);
	if (!MetatypeData)
		return;
	MetatypeDataSize = in.Read(MetatypeData, size);
	IndexMetatypes();
}

void GameObjectManager::IndexMetatypes()
{
	BufferStream data(BufferStream::MODE_READ, MetatypeDataSize, MetatypeData);
	DataStream in(data, DataStream::ENDIAN_BIG);
	const int count = in.ReadInt();
	// every entry holds at least its size
	if (count < 0 || (long long)count * 4 > in.Remaining())
	{
		logger::error("GameObjectManager: metatype count %d does not fit its table\n", count);
		return;
	}
	if (count == 0)
		return;
	MetatypeStarts = (int*)CustomAlloc((unsigned)count * 4u);
	MetatypeSizes = (int*)CustomAlloc((unsigned)count * 4u);
	if (!MetatypeStarts || !MetatypeSizes)
		return;
	for (int i = 0; i < count; ++i)
	{
		const bool sized = in.Remaining() >= 4;
		const int size = in.ReadInt();
		if (!sized || size < 0 || size > in.Remaining())
		{
			logger::error("GameObjectManager: metatype %d of size %d runs past its table; the rest is left out\n", i,
				size);
			return;
		}
		MetatypeStarts[i] = in.Tell();
		MetatypeSizes[i] = size;
		++MetatypeCount;
		in.Skip(size);
	}
}

bool GameObjectManager::MetatypeHeader(int metatype, int& type, const char*& name, int& nameLength) const
{
	if (metatype < 0 || metatype >= MetatypeCount || MetatypeSizes[metatype] < 8)
		return false;
	const unsigned char* p = MetatypeData + MetatypeStarts[metatype];
	auto be = [](const unsigned char* b) {
		return (int)((unsigned)b[0] << 24 | (unsigned)b[1] << 16 | (unsigned)b[2] << 8 | (unsigned)b[3]);
	};
	type = be(p);
	nameLength = be(p + 4);
	// a name running past its entry is no name
	if (nameLength < 0 || nameLength > MetatypeSizes[metatype] - 8)
		return false;
	name = (const char*)p + 8;
	return true;
}

int GameObjectManager::GetMetatypeFromName(const char* name) const
{
	if (!name)
		return -1;
	const char* cut = std::strchr(name, '_');
	const int n = (int)(cut ? (size_t)(cut - name) : std::strlen(name));
	for (int i = 0; i < MetatypeCount; ++i)
	{
		int type = 0, length = 0;
		const char* entryName = nullptr;
		if (!MetatypeHeader(i, type, entryName, length) || type == -1)
			continue;
		if (length >= n && std::memcmp(entryName, name, (size_t)n) == 0)
			return i;
	}
	return -1;
}

const char* GameObjectManager::GetMetatypeName(int metatype) const
{
	int type = 0, length = 0;
	const char* name = nullptr;
	return MetatypeHeader(metatype, type, name, length) ? name : nullptr;
}

GameObject* GameObjectManager::CreateGameObjectFromMetatype(int metatype, GameObject* owner)
{
	if (LoadDepth == 0)
		CreatedInLoad = 0;
	if (metatype < 0 || metatype >= MetatypeCount)
	{
		logger::error("GameObjectManager: no metatype %d in a table of %d\n", metatype, MetatypeCount);
		return nullptr;
	}
	// a metatype whose object spawns that metatype again (a character carrying itself) would
	// make objects without end; the depth cap alone bounds only the stack, not k^depth objects
	for (int i = 0; i < CreationDepth; ++i)
		if (CreationChain[i] == metatype)
		{
			logger::error("GameObjectManager: metatype %d spawns itself; refused\n", metatype);
			return nullptr;
		}
	if (CreationDepth >= MaxMetatypeNesting)
	{
		logger::error("GameObjectManager: metatype %d nests deeper than %d\n", metatype, MaxMetatypeNesting);
		return nullptr;
	}
	BufferStream entry(BufferStream::MODE_READ, MetatypeSizes[metatype], MetatypeData + MetatypeStarts[metatype]);
	DataStream in(entry, DataStream::ENDIAN_BIG);
	CreationChain[CreationDepth++] = metatype;
	GameObject* o = LoadGameObject(in, owner);
	--CreationDepth;
	if (o)
	{
		o->Metatype = metatype;
		// its own metatype, not one its name found while it loaded: a rename keeps it
		o->MetatypeNameLookedUp = false;
	}
	else
		logger::error("GameObjectManager: metatype %d makes no object\n", metatype);
	return o;
}

GameObject* GameObjectManager::SpawnGameObject(int metatype, GameObject* owner)
{
	GameObject* o = CreateGameObjectFromMetatype(metatype, owner);
	if (!o)
		return nullptr;
	o->SpawnTime = TheWorld.GetTime();
	Add(o);
	OnObjectCreated(o);
	return o;
}

// ---- object resources

bool GameObjectManager::Load(int resourceId)
{
	if (!FileManager::s_mgr)
		return false;
	int size = 0;
	void* data = FileManager::s_mgr->_Load(resourceId, &size);
	if (!data)
	{
		logger::error("GameObjectManager: object resource %d cannot be read\n", resourceId);
		return false;
	}
	const bool ok = LoadRecords((const unsigned char*)data, size);
	FileManager::s_mgr->_Unload(data);
	return ok;
}

bool GameObjectManager::Load(DataStream& in)
{
	const int size = in.Remaining();
	unsigned char* data = size > 0 ? (unsigned char*)CustomAlloc((unsigned)size) : nullptr;
	const bool ok = LoadRecords(data, data ? in.Read(data, size) : 0);
	CustomFree(data);
	return ok;
}

bool GameObjectManager::LoadRecords(const unsigned char* data, int size)
{
	BufferStream whole(BufferStream::MODE_READ, size, const_cast<unsigned char*>(data));
	DataStream in(whole, DataStream::ENDIAN_BIG);
	const int count = in.ReadInt();
	// every record holds at least its size
	if (count < 0 || (long long)count * 4 > in.Remaining())
	{
		logger::error("GameObjectManager: object count %d does not fit its data\n", count);
		return false;
	}
	for (int i = 0; i < count; ++i)
	{
		const bool sized = in.Remaining() >= 4;
		const int recordSize = in.ReadInt();
		if (!sized || recordSize < 0 || recordSize > in.Remaining())
		{
			logger::error("GameObjectManager: object record %d of size %d runs past its data; the rest is left out\n",
				i, recordSize);
			return false;
		}
		// each record is read inside its own bytes, and the next one starts after them whatever
		// the reader took
		const int at = in.Tell();
		BufferStream recordBytes(BufferStream::MODE_READ, recordSize, const_cast<unsigned char*>(data) + at);
		DataStream record(recordBytes, DataStream::ENDIAN_BIG);
		if (GameObject* o = LoadGameObject(record, nullptr))
			Add(o, o->GetType() != GameObject::TYPE_CHARACTER);
		in.Seek(at + recordSize, 0);
	}
	return true;
}

GameObject* GameObjectManager::Create(int type, GameObject* owner)
{
	switch (type)
	{
	case GameObject::TYPE_OBJECT: return new GameObject(type, owner, TheWorld);
	case GameObject::TYPE_CAMERA: return new GameCamera(owner, TheWorld);
	case GameObject::TYPE_COVER_ZONE: return new CoverZone(owner, TheWorld);
	case GameObject::TYPE_CHARACTER: return new Character(owner, TheWorld);
	case GameObject::TYPE_FP_ARMS: return new FPArms(owner, TheWorld);
	case GameObject::TYPE_WEAPON: return new Weapon(owner, TheWorld);
	case GameObject::TYPE_TURRET: return new Turret(owner, TheWorld);
	case GameObject::TYPE_GRENADE:
	case GameObject::TYPE_GRENADE + 1:
	case GameObject::TYPE_GRENADE_LAST: return new Grenade(type, owner, TheWorld);
	case GameObject::TYPE_ROCKET: return new Rocket(owner, TheWorld);
	case GameObject::TYPE_TRIGGER_ZONE: return new TriggerZone(owner, TheWorld);
	case GameObject::TYPE_PICKABLE: return new PickableObject(owner, TheWorld);
	case GameObject::TYPE_SPAWN_POINT: return new SpawnPoint(owner, TheWorld);
	case GameObject::TYPE_SPAWN_GROUP: return new SpawnGroup(owner, TheWorld);
	case GameObject::TYPE_SPAWN_POINT_MP: return new SpawnPointMP(owner, TheWorld);
	case GameObject::TYPE_EFFECT: return new EffectObject(owner, TheWorld);
	default: return nullptr;
	}
}

GameObject* GameObjectManager::LoadGameObject(DataStream& in, GameObject* owner)
{
	// a record whose load spawns objects that spawn others (characters carrying characters) is
	// bounded in all it makes, not only in how deep it nests
	if (LoadDepth == 0)
		CreatedInLoad = 0;
	if (CreatedInLoad >= MaxObjectsPerSpawn)
	{
		logger::error("GameObjectManager: one record makes more than %d objects; the rest are refused\n",
			MaxObjectsPerSpawn);
		return nullptr;
	}
	++CreatedInLoad;
	++LoadDepth;
	GameObject* o = ReadGameObject(in, owner);
	--LoadDepth;
	return o;
}

GameObject* GameObjectManager::ReadGameObject(DataStream& in, GameObject* owner)
{
	Application::LoadingRefreshCallback();
	// the type code leads the record: peek at it to choose the class
	const int type = in.Peek4();
	GameObject* o = Create(type, owner);
	if (!o)
	{
		logger::error("GameObjectManager: object type %d makes no object\n", type);
		return nullptr;
	}
	Structs::GameObjectBasic basic;
	bool ok;
	switch (type)
	{
	case GameObject::TYPE_CHARACTER: ok = static_cast<Character*>(o)->ReadCharacter(in, basic); break;
	case GameObject::TYPE_CAMERA: ok = static_cast<GameCamera*>(o)->ReadGameCamera(in, basic); break;
	case GameObject::TYPE_COVER_ZONE: ok = static_cast<CoverZone*>(o)->ReadCoverZone(in, basic); break;
	case GameObject::TYPE_EFFECT: ok = static_cast<EffectObject*>(o)->ReadEffect(in, basic); break;
	case GameObject::TYPE_WEAPON: ok = static_cast<Weapon*>(o)->ReadWeapon(in, basic); break;
	case GameObject::TYPE_TURRET: ok = static_cast<Turret*>(o)->ReadTurret(in, basic); break;
	case GameObject::TYPE_GRENADE:
	case GameObject::TYPE_GRENADE + 1:
	case GameObject::TYPE_GRENADE_LAST: ok = static_cast<Grenade*>(o)->ReadGrenade(in, basic); break;
	case GameObject::TYPE_ROCKET: ok = static_cast<Rocket*>(o)->ReadRocket(in, basic); break;
	case GameObject::TYPE_TRIGGER_ZONE: ok = static_cast<TriggerZone*>(o)->ReadTriggerZone(in, basic); break;
	case GameObject::TYPE_PICKABLE: ok = static_cast<PickableObject*>(o)->ReadPickableObject(in, basic); break;
	case GameObject::TYPE_SPAWN_POINT: ok = static_cast<SpawnPoint*>(o)->ReadSpawnPoint(in, basic); break;
	case GameObject::TYPE_SPAWN_GROUP: ok = static_cast<SpawnGroup*>(o)->ReadSpawnGroup(in, basic); break;
	case GameObject::TYPE_SPAWN_POINT_MP: ok = static_cast<SpawnPointMP*>(o)->ReadSpawnPointMP(in, basic); break;
	default: ok = basic.Read(in);
	}
	if (!ok)
	{
		// a kind's own fields may be cut after a whole basic record: its texts go too
		logger::error("GameObjectManager: a record of type %d does not fit its data\n", type);
		basic.Free();
		delete o;
		return nullptr;
	}
	if (type == GameObject::TYPE_TRIGGER_ZONE && MergeTriggerZone(basic))
	{
		basic.Free();
		delete o;
		return nullptr;
	}
	o->Load(basic);
	basic.Free();
	return o;
}

bool GameObjectManager::MergeTriggerZone(const Structs::GameObjectBasic& r)
{
	if (!r.name || GetMetatypeFromName(r.name) == TriggerZone::UnmergedMetatype)
		return false;
	for (GameObject* o = Head; o; o = o->Next)
		if (o->GetType() == GameObject::TYPE_TRIGGER_ZONE && !o->IsUnspawned() && o->GetName() &&
			!std::strcmp(o->GetName(), r.name))
		{
			const int h = r.scale[0] / 2;
			const float x = (float)r.position[0], y = (float)r.position[1], z = (float)r.position[2];
			ruv::core::aabbox3df box(x - (float)h, z - (float)h, -y - (float)h, x + (float)h, z + (float)h, -y + (float)h);
			// a mirrored (negative) scale would turn the box inside out
			box.repair();
			static_cast<TriggerZone*>(o)->AddZone(box);
			return true;
		}
	return false;
}

// ---- initialisation

void GameObjectManager::InitializeGameObjects()
{
	// an initialisation places its object, and those it depends on, in their rooms, which moves
	// them in the list: a walk by the links would skip the objects they jump over. The ones to do
	// are listed first; objects made meanwhile are listed in the next round
	std::vector<GameObject*> pending;
	for (;;)
	{
		pending.clear();
		for (GameObject* o = Head; o; o = o->Next)
			if (!o->IsInitialized())
				pending.push_back(o);
		bool progressed = false;
		for (GameObject* o : pending)
			if (!o->IsInitialized())
			{
				InitializeGameObjectWithDependencies(*o);
				progressed = progressed || o->IsInitialized();
			}
		if (!progressed)
			break;
	}
	if (CustomSceneManager* scene = TheWorld.GetSceneManager())
		scene->CreateUnroomedObjectsList(*this);
}

void GameObjectManager::InitializeGameObjectWithDependencies(GameObject& object)
{
	InProgress.clear();
	InitializeWithDependencies(object, 0);
}

void GameObjectManager::InitializeWithDependencies(GameObject& object, int depth)
{
	if (object.IsInitialized())
		return;
	if (depth >= MaxDependencyDepth)
	{
		logger::error("GameObjectManager: dependencies of \"%s\" nest deeper than %d; they are cut\n",
			object.GetName() ? object.GetName() : "", MaxDependencyDepth);
		return;
	}
	GameObject* dependencies[MaxDependencies] = {};
	int count = MaxDependencies;
	object.GetDependencies(dependencies, count);
	// an object reports at most the room it was given
	count = count < 0 ? 0 : count > MaxDependencies ? MaxDependencies : count;
	InProgress.push_back(&object);
	for (int i = 0; i < count; ++i)
	{
		GameObject* d = dependencies[i];
		if (!d)
			continue;
		if (std::find(InProgress.begin(), InProgress.end(), d) != InProgress.end())
		{
			// a cycle would recurse for ever: the object waiting on this one is left as it is
			logger::error("GameObjectManager: \"%s\" depends on itself through \"%s\"; that dependency is skipped\n",
				object.GetName() ? object.GetName() : "", d->GetName() ? d->GetName() : "");
			continue;
		}
		InitializeWithDependencies(*d, depth + 1);
	}
	InProgress.pop_back();
	if (object.IsInitialized())
		return;
	Application::LoadingRefreshCallback();
	object.Initialize();
}

// ---- the room passes

int GameObjectManager::NewFrameId()
{
	CustomSceneManager* scene = TheWorld.GetSceneManager();
	FrameId = scene ? (int)scene->GetNewFrameId() : FrameId + 1;
	return FrameId;
}

void GameObjectManager::UpdateObject(GameObject* o, int step)
{
	// a follower is placed from its owner (the first-person arms, which carry the view, from the
	// player): the owner lives the frame first, whichever the rooms' lists give first
	GameObject* lead = o;
	for (int i = 0; i < MaxFollowDepth && lead->FollowsOwnersRoom(); ++i)
	{
		GameObject* owner = lead->GetOwner();
		if (!owner || owner == lead || owner->IsUnspawned() || owner->UpdatedInPass == FrameId)
			break;
		lead = owner;
	}
	UpdateWithFollowers(lead, step, 0);
	UpdateWithFollowers(o, step, 0);
}

void GameObjectManager::UpdateWithFollowers(GameObject* o, int step, int depth)
{
	// an object its update carried into a room the pass reaches later would live the frame twice
	if (o->UpdatedInPass == FrameId)
		return;
	o->UpdatedInPass = FrameId;
	if (o->IsInNeedOfUnspawn())
		o->Unspawn();
	if (o->IsUnspawned())
		return;
	o->Update(step);
	++ObjectsUpdated;
	if (o->IsEnemyCharacter() && TheWorld.characterManager)
		TheWorld.characterManager->OnCharacterUpdated(static_cast<Character*>(o));
	if (depth >= MaxFollowDepth)
		return;
	GameObject* owned[MaxFollowers];
	const int n = GetOwnedObjects(o, owned, MaxFollowers);
	for (int i = 0; i < n; ++i)
		// an earlier follower's update may have handed this one to another owner
		if (owned[i]->FollowsOwnersRoom() && owned[i]->GetOwner() == o)
			UpdateWithFollowers(owned[i], step, depth + 1);
}

void GameObjectManager::UpdateGameObjects(int step)
{
	RoomsVisited = ObjectsUpdated = 0;
	ObjectsSynchronized = 0;
	NewFrameId();
	CustomSceneManager* scene = TheWorld.GetSceneManager();
	if (!scene)
	{
		// a level without rooms: every object stands outside them
		for (GameObject* o = Head; o;)
		{
			// an update may move or end this object; the next link is held first
			GameObject* next = o->Next;
			UpdateObject(o, step);
			o = next;
		}
		DeleteRequestedObjects();
		return;
	}
	Character* player = TheWorld.GetMainCharacter();
	if (SceneRoom* room = player ? player->GetRoom() : nullptr)
		UpdateGameObjects(room, step);
	int n = 0;
	GameObject** forced = TheWorld.GetForceActivateRoomObjs(n);
	SceneRoom* rooms[World::MaxForceActivateObjects];
	int roomCount = 0;
	for (int i = 0; forced && i < n && roomCount < World::MaxForceActivateObjects; ++i)
		if (forced[i] && forced[i]->IsActive() && forced[i]->GetRoom())
			rooms[roomCount++] = forced[i]->GetRoom();
	for (int i = 0; i < roomCount; ++i)
		if (!rooms[i]->WasRendered(FrameId))
			UpdateGameObjects(rooms[i], step);
	GameObject** unroomed = scene->GetUnroomedObjects();
	for (int i = 0; unroomed && i < scene->GetNumUnroomedObjects(); ++i)
		if (GameObject* o = unroomed[i])
			UpdateObject(o, step);
	DeleteRequestedObjects();
}

void GameObjectManager::UpdateGameObjects(SceneRoom* room, int step)
{
	// The rooms on the way from the first, each with the next of its portals to look through: a
	// stack of its own, since a level may chain any number of active rooms, kept between passes so
	// that a pass allocates nothing once it has grown
	std::vector<std::pair<SceneRoom*, int>>& walk = RoomWalk;
	const size_t base = walk.size();
	const auto enter = [&](SceneRoom* r) {
		r->FlagAsRendered(FrameId);
		r->Desactivate();
		++RoomsVisited;
		// the run as it stands on entering: an update may move others out of it (an owner's
		// followers live right after it and take its new room), which must not end the walk there.
		// Nothing is freed before the pass ends.
		RoomRun.clear();
		for (GameObject* o = r->GetFirst(); o && o->GetRoom() == r; o = o->Next)
			RoomRun.push_back(o);
		for (GameObject* o : RoomRun)
		{
			UpdateObject(o, step);
			if (o->IsUnspawned())
			{
				// out of play: out of its room and its opening; freed, if asked, at the pass's end
				if (SceneRoom* own = o->GetRoom())
					own->RemoveObject(o);
				if (ScenePortal* p = o->Portal)
					p->RemoveObject(o);
			}
		}
		walk.emplace_back(r, 0);
	};
	enter(room);
	while (walk.size() > base)
	{
		SceneRoom* here = walk.back().first;
		const int i = walk.back().second++;
		if (i >= here->GetNumPortals())
		{
			walk.pop_back();
			continue;
		}
		ScenePortal* portal = here->GetPortals()[i];
		SceneRoom* other = portal->GetRoom();
		if (!other)
			continue;
		if (other->IsActive())
		{
			if (!other->WasRendered(FrameId))
				enter(other);
			continue;
		}
		// objects crossing into a room that sleeps must not stay behind in it
		ScenePortal* paired = portal->GetLinked();
		if (!paired)
			continue;
		GameObject* crossing[ScenePortal::MaxBorderObjects];
		const int count = paired->GetNumBorderObjects();
		for (int k = 0; k < count; ++k)
			crossing[k] = paired->GetBorderObjects()[k];
		for (int k = 0; k < count; ++k)
			crossing[k]->UpdateRoom(false);
	}
}

void GameObjectManager::Synchronize3dObjects()
{
	ObjectsSynchronized = 0;
	NewFrameId();
	CustomSceneManager* scene = TheWorld.GetSceneManager();
	if (!scene)
	{
		for (GameObject* o = Head; o;)
		{
			// a synchronisation may take a model back and move the object: its next link is held
			GameObject* next = o->Next;
			if (o->IsInNeedOfSync())
			{
				o->Synchronize3dObject();
				++ObjectsSynchronized;
			}
			o = next;
		}
		return;
	}
	ruv::scene::ICameraSceneNode* camera = scene->getActiveCamera();
	if (!camera || !camera->getViewFrustum())
		return;
	// Here only what the view is made from: the player's room (he, his arms and weapons carry the
	// camera) and the camera's. Which rooms the camera sees is decided once, by the drawing walk
	// with the camera where it is drawn from, which is asked to bring those rooms' objects up to
	// date before it draws them: a walk of its own here, by the camera as it stood before,
	// disagreed with it.
	Character* player = TheWorld.GetMainCharacter();
	SceneRoom* own = player ? player->GetRoom() : nullptr;
	SynchronizeRoom(own);
	if (scene->GetCameraRoom() != own)
		SynchronizeRoom(scene->GetCameraRoom());
	scene->SynchronizeRoomsSeenByNextWalk();
	GameObject** unroomed = scene->GetUnroomedObjects();
	for (int i = 0; unroomed && i < scene->GetNumUnroomedObjects(); ++i)
		if (GameObject* o = unroomed[i])
			if (o->IsInNeedOfSync())
			{
				o->Synchronize3dObject();
				++ObjectsSynchronized;
			}
}

void GameObjectManager::SynchronizeRoom(SceneRoom* room)
{
	if (!room)
		return;
	ObjectsSynchronized += room->SynchronizeObjects();
}

void GameObjectManager::DeleteRequestedObjects()
{
	for (GameObject* o = Head; o;)
	{
		if (!o->IsInNeedOfDelete())
		{
			o = o->Next;
			continue;
		}
		if (!o->IsUnspawned())
			o->Unspawn();
		// out of its room while still linked: a room whose first object it was takes its
		// successor from its link, which the unlink clears (the rest of the room would be lost)
		if (SceneRoom* room = o->Room)
			room->RemoveObject(o);
		if (ScenePortal* portal = o->Portal)
			portal->RemoveObject(o);
		// out of the list first: holders that rebuild from the list must not find it again; the
		// notice may unlink others, so the walk starts over from the head
		Remove(o);
		OnObjectDeleted(o);
		delete o;
		o = Head;
	}
}

bool GameObjectManager::AddListener(GameObjectListener* listener)
{
	if (!listener)
		return false;
	for (int i = 0; i < ListenerCount; ++i)
		if (Listeners[i] == listener)
			return true;
	if (ListenerCount >= MaxListeners)
	{
		logger::error("GameObjectManager: more than %d listeners; one is left out\n", MaxListeners);
		return false;
	}
	Listeners[ListenerCount++] = listener;
	return true;
}

void GameObjectManager::RemoveListener(GameObjectListener* listener)
{
	for (int i = 0; i < ListenerCount; ++i)
		if (Listeners[i] == listener)
		{
			for (int k = i + 1; k < ListenerCount; ++k)
				Listeners[k - 1] = Listeners[k];
			Listeners[--ListenerCount] = nullptr;
			return;
		}
}

void GameObjectManager::OnObjectCreated(GameObject* object)
{
	// the new object hears of itself too
	for (GameObject* o = Head; o;)
	{
		GameObject* next = o->Next;
		o->OnObjectCreated(object);
		o = next;
	}
	TheWorld.OnObjectCreated(object);
}

void GameObjectManager::OnObjectDeleted(GameObject* object)
{
	for (GameObject* o = Head; o;)
	{
		GameObject* next = o->Next;
		if (o != object)
			o->OnObjectDeleted(object);
		o = next;
	}
	// a listener may unregister itself while told
	for (int i = 0; i < ListenerCount;)
	{
		GameObjectListener* l = Listeners[i];
		l->OnObjectDeleted(object);
		if (i < ListenerCount && Listeners[i] == l)
			++i;
	}
}

// ---- the index of owned objects

void GameObjectManager::OnLink(GameObject* object)
{
	// a label between the neighbours' keeps the labels rising along the list
	constexpr unsigned long long Gap = 1ull << 32;
	object->IndexedBy = this;
	const unsigned long long low = object->Previous ? object->Previous->ListOrder : 0;
	if (!object->Next && low <= ~0ull - Gap)
		object->ListOrder = low + Gap;
	else if (object->Next && object->Next->ListOrder - low >= 2)
		object->ListOrder = low + (object->Next->ListOrder - low) / 2;
	else
		RelabelList();
	// a move in the list may move it among its owner's other objects
	UnindexOwned(*object);
	IndexOwned(*object);
}

void GameObjectManager::OnUnlink(GameObject* object)
{
	if (object->IndexedBy != this)
		return;
	UnindexOwned(*object);
	object->IndexedBy = nullptr;
	object->ListOrder = 0;
}

void GameObjectManager::RelabelList()
{
	unsigned long long label = 0;
	for (GameObject* o = Head; o; o = o->Next)
		o->ListOrder = label += 1ull << 32;
}

void GameObjectManager::IndexOwned(GameObject& object)
{
	GameObject* owner = object.Owner;
	if (!owner || object.IndexedBy != this)
		return;
	GameObject* after = nullptr;
	for (GameObject* o = owner->OwnedFirst; o && o->ListOrder < object.ListOrder; o = o->OwnedNext)
		after = o;
	object.OwnedPrevious = after;
	object.OwnedNext = after ? after->OwnedNext : owner->OwnedFirst;
	if (object.OwnedNext)
		object.OwnedNext->OwnedPrevious = &object;
	if (after)
		after->OwnedNext = &object;
	else
		owner->OwnedFirst = &object;
	object.IndexedOwner = owner;
}

void GameObjectManager::UnindexOwned(GameObject& object)
{
	GameObject* owner = object.IndexedOwner;
	if (!owner)
		return;
	if (object.OwnedPrevious)
		object.OwnedPrevious->OwnedNext = object.OwnedNext;
	else
		owner->OwnedFirst = object.OwnedNext;
	if (object.OwnedNext)
		object.OwnedNext->OwnedPrevious = object.OwnedPrevious;
	object.OwnedNext = object.OwnedPrevious = nullptr;
	object.IndexedOwner = nullptr;
}

void GameObjectManager::ChangeOwner(GameObject& object, GameObject* owner)
{
	UnindexOwned(object);
	object.Owner = owner;
	IndexOwned(object);
}

void GameObjectManager::ForgetOwnerIndex(GameObject& object)
{
	UnindexOwned(object);
	while (GameObject* o = object.OwnedFirst)
	{
		UnindexOwned(*o);
		if (o->Owner == &object)
			o->Owner = nullptr;
	}
}

int GameObjectManager::GetOwnedObjects(const GameObject* owner, GameObject** out, int max, int type) const
{
	int count = 0;
	for (GameObject* o = owner ? owner->OwnedFirst : nullptr; o && count < max; o = o->OwnedNext)
		// an owner written past SetOwner is not followed: such an object is not answered
		if (o->IndexedBy == this && o->Owner == owner && (type < 0 || o->Type == type))
			out[count++] = o;
	return count;
}

int GameObjectManager::GetOwnedCount(const GameObject* owner) const
{
	int count = 0;
	for (GameObject* o = owner ? owner->OwnedFirst : nullptr; o; o = o->OwnedNext)
		count += o->IndexedBy == this && o->Owner == owner;
	return count;
}
