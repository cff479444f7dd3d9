#include "game/objects/SpawnGroup.h"

#include "game/io/DataStream.h"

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
}
