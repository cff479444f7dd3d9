#include "game/objects/GameObjectList.h"

#include "game/objects/Character.h"

bool IterationConditionFlag::IsRespected(GameObject& object, int) { return (object.Flags & Mask) != 0; }

bool IterationConditionType::IsRespected(GameObject& object, int) { return object.GetType() == Type; }

bool IterationConditionFaction::IsRespected(GameObject& object, int)
{
	return object.GetType() == GameObject::TYPE_CHARACTER &&
		(Faction == 0 || static_cast<Character&>(object).Faction == Faction);
}

bool IterationConditionMetatypes::IsRespected(GameObject& object, int)
{
	for (int i = 0; i < Count; ++i)
		if (object.Metatype == Metatypes[i])
			return true;
	return false;
}

void GameObjectList::Add(GameObject* object, bool)
{
	if (!object)
		return;
	object->Previous = Last;
	object->Next = nullptr;
	if (Last)
		Last->Next = object;
	else
		Head = object;
	Last = object;
}

void GameObjectList::Remove(GameObject* object)
{
	if (!object)
		return;
	if (object->Previous)
		object->Previous->Next = object->Next;
	else if (Head == object)
		Head = object->Next;
	if (object->Next)
		object->Next->Previous = object->Previous;
	else if (Last == object)
		Last = object->Previous;
	object->Previous = object->Next = nullptr;
}

void GameObjectList::FillList(IterationCondition* condition, int max, GameObject** out, int& count,
	bool withUnspawned) const
{
	count = 0;
	for (GameObject* o = Head; o; o = o->Next)
	{
		if (!withUnspawned && o->IsUnspawned())
			continue;
		if (condition && !condition->IsRespected(*o, 0))
			continue;
		if (out && count < max)
			out[count] = o;
		++count;
	}
}
