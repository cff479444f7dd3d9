#include "game/objects/SpawnGroup.h"

#include "game/io/DataStream.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/SpawnPoint.h"
#include "game/world/World.h"

bool SpawnGroup::ReadSpawnGroup(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	if (in.Remaining() < 4)
	{
		basic.Free();
		return false;
	}
	MaxConcurrent = in.ReadInt();
	return true;
}

int SpawnGroup::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	if (code == ConditionDone)
		return !Alive;
	return GameObject::SA_CheckCondition(state, code);
}

void SpawnGroup::Update(int ms)
{
	GameObject::Update(ms);
	if (ActivePoints <= 0)
		Alive = false;
}

void SpawnGroup::Respawn()
{
	GameObject::Respawn();
	Alive = true;
}

void SpawnGroup::OnMCRespawn()
{
	if (!(DataFlags & FLAG_CHECKPOINT_RESTORED))
		return;
	Alive = true;
	Respawn();
	RestoreStateToCheckPoint();
	RecountActivePoints();
}

void SpawnGroup::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	// the deleted point has left the level's list already
	if (object && object != this && object->GetType() == TYPE_SPAWN_POINT)
		RecountActivePoints();
}

void SpawnGroup::RecountActivePoints()
{
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	if (!objects)
		return;
	int n = 0;
	for (GameObject* o = objects->GetHead(); o; o = o->Next)
	{
		if (o->GetType() != TYPE_SPAWN_POINT || !o->IsInitialized())
			continue;
		SpawnPoint* p = static_cast<SpawnPoint*>(o);
		if (p->GetGroup() == this && (p->IsAlive() || p->GetAliveCount() > 0))
			++n;
	}
	ActivePoints = n;
}
