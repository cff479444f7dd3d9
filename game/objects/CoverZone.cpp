#include "game/objects/CoverZone.h"

#include "game/world/World.h"

void CoverZone::Load(Structs::GameObjectBasic& record)
{
	GameObject::Load(record);
	if (TheWorld)
		++TheWorld->coverZoneCount;
}
