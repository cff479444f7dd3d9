#include "game/objects/GameObjectManager.h"

#include "game/app/Application.h"
#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/CombatPeers.h"
#include "game/objects/CoverZone.h"
#include "game/objects/EffectObject.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameCamera.h"
#include "game/objects/GameObjectPool.h"
#include "game/world/World.h"

#include <cstring>
#include <strings.h>

bool GameObjectPool::Add(int count, int metatype)
{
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
	: TheWorld(world), Metatypes(nullptr), MetatypeCount(0), Listeners(), ListenerCount(0)
{
}

GameObjectManager::~GameObjectManager()
{
	// the level goes with its objects: nobody is left to be told
	while (GameObject* o = Head)
	{
		Remove(o);
		delete o;
	}
	for (int i = 0; i < MetatypeCount; ++i)
		CustomFree(Metatypes[i].name);
	CustomFree(Metatypes);
}

void GameObjectManager::LoadMetatypes(int resourceId)
{
	ResStream res(resourceId);
	DataStream in(res, DataStream::ENDIAN_BIG);
	LoadMetatypes(in);
}

void GameObjectManager::LoadMetatypes(DataStream& in)
{
	const int count = in.ReadInt();
	// each entry takes at least its text length and its type
	if (count <= 0 || count > MaxMetatypes || (long long)count * 8 > in.Remaining())
	{
		if (count != 0)
			logger::error("GameObjectManager: metatype count %d does not fit its table\n", count);
		return;
	}
	Metatypes = (Metatype*)CustomAlloc((unsigned)(count * sizeof(Metatype)));
	if (!Metatypes)
		return;
	for (int i = 0; i < count; ++i)
	{
		Metatypes[i].name = in.ReadAndAllocateString();
		Metatypes[i].type = in.ReadInt();
		++MetatypeCount;
	}
}

int GameObjectManager::GetMetatypeFromName(const char* name) const
{
	if (!name)
		return -1;
	const char* cut = std::strchr(name, '_');
	const size_t n = cut ? (size_t)(cut - name) : std::strlen(name);
	for (int i = 0; i < MetatypeCount; ++i)
		if (Metatypes[i].name && std::strncmp(Metatypes[i].name, name, n) == 0)
			return i;
	return -1;
}

int GameObjectManager::GetMetatypeType(int metatype) const
{
	return metatype >= 0 && metatype < MetatypeCount ? Metatypes[metatype].type : GameObject::TYPE_OBJECT;
}

bool GameObjectManager::Load(int resourceId)
{
	ResStream res(resourceId);
	DataStream in(res, DataStream::ENDIAN_BIG);
	return Load(in);
}

bool GameObjectManager::Load(DataStream& in)
{
	const int count = in.ReadInt();
	if (count < 0 || count > MaxObjectsPerResource || (long long)count * 4 > in.Remaining())
	{
		logger::error("GameObjectManager: object count %d does not fit its data\n", count);
		return false;
	}
	for (int i = 0; i < count; ++i)
		if (!LoadGameObject(in, nullptr))
		{
			logger::error("GameObjectManager: object record %d is damaged; the rest is left out\n", i);
			return false;
		}
	return true;
}

GameObject* GameObjectManager::Create(int type, GameObject* owner)
{
	switch (type)
	{
	case GameObject::TYPE_CAMERA: return new GameCamera(owner, TheWorld);
	case GameObject::TYPE_CHARACTER: return new Character(owner, TheWorld);
	case GameObject::TYPE_EFFECT: return new EffectObject(owner, TheWorld);
	case GameObject::TYPE_COVER_ZONE: return new CoverZone(owner, TheWorld);
	case GameObject::TYPE_FP_ARMS: return new FPArms(owner, TheWorld);
	case GameObject::TYPE_WEAPON: return new Weapon(owner, TheWorld);
	case GameObject::TYPE_TURRET: return new Turret(owner, TheWorld);
	case GameObject::TYPE_GRENADE: return new Grenade(owner, TheWorld);
	case GameObject::TYPE_ROCKET: return new Rocket(owner, TheWorld);
	default: return new GameObject(type, owner, TheWorld);
	}
}

GameObject* GameObjectManager::LoadGameObject(DataStream& in, GameObject* owner)
{
	// the type code leads the record: peek at it to choose the class
	const int at = in.Tell();
	const int type = in.ReadInt();
	in.Seek(at, 0);
	Structs::GameObjectBasic basic;
	GameObject* o = Create(type, owner);
	bool ok;
	switch (type)
	{
	case GameObject::TYPE_CHARACTER: ok = static_cast<Character*>(o)->ReadCharacter(in, basic); break;
	case GameObject::TYPE_CAMERA: ok = static_cast<GameCamera*>(o)->ReadGameCamera(in, basic); break;
	case GameObject::TYPE_EFFECT: ok = static_cast<EffectObject*>(o)->ReadEffect(in, basic); break;
	default: ok = basic.Read(in);
	}
	if (!ok)
	{
		// a kind's own fields may be cut after a whole basic record: its texts go too
		basic.Free();
		delete o;
		return nullptr;
	}
	o->Load(basic);
	basic.Free();
	Add(o);
	return o;
}

GameObject* GameObjectManager::SpawnGameObject(int metatype, GameObject* owner)
{
	GameObject* o = Create(GetMetatypeType(metatype), owner);
	o->Metatype = metatype;
	// as a loaded object: kept after unspawn and restored at checkpoints unless its owner makes
	// temporary objects
	if (!owner || !(owner->DataFlags & GameObject::FLAG_TEMPORARY_OWNED))
		o->DataFlags |= GameObject::FLAG_CHECKPOINT_RESTORED | GameObject::FLAG_KEPT;
	o->Flags = o->SavedFlags = o->DataFlags;
	o->SpawnTime = TheWorld.GetTime();
	Add(o);
	OnObjectCreated(o);
	return o;
}

void GameObjectManager::InitializeGameObjects()
{
	for (GameObject* o = Head; o; o = o->Next)
		if (!(o->State & GameObject::STATE_INITIALIZED))
		{
			Application::LoadingRefreshCallback();
			o->Initialize();
		}
}

void GameObjectManager::UpdateGameObjects(int step)
{
	for (GameObject* o = Head; o;)
	{
		// an update may ask for this object's end; the next link is held first
		GameObject* next = o->Next;
		if (o->State & GameObject::STATE_UNSPAWN_REQUESTED)
			o->Unspawn();
		else if (!o->IsUnspawned())
			o->Update(step);
		o = next;
	}
	DeleteRequestedObjects();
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

void GameObjectManager::Synchronize3dObjects()
{
	for (GameObject* o = Head; o; o = o->Next)
		if (o->State & GameObject::STATE_NEEDS_SYNC3D)
			o->Synchronize3dObject();
}

void GameObjectManager::OnObjectCreated(GameObject* object)
{
	for (GameObject* o = Head; o; o = o->Next)
		if (o != object)
			o->OnObjectCreated(object);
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
