#include "game/objects/SpawnPointMP.h"

#include "game/io/DataStream.h"
#include "game/world/World.h"

bool SpawnPointMP::ReadSpawnPointMP(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	if (in.Remaining() < 4)
	{
		basic.Free();
		return false;
	}
	Value = in.ReadInt();
	return true;
}

void SpawnPointMP::Load(Structs::GameObjectBasic& record)
{
	GameObject::Load(record);
	if (TheWorld)
		TheWorld->MP_AddSpawnPoint(this);
}

bool SpawnPointMP::CanSpawn() const
{
	int n = 0;
	GameObject** characters = TheWorld ? TheWorld->GetAllCharacters(n) : nullptr;
	for (int i = 0; characters && i < n; ++i)
		if (characters[i] && characters[i]->GetPosition().getDistanceFromSQ(Position) > 40000.0f)
			return true;
	return false;
}
