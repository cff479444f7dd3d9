#include "game/objects/GameObjectList.h"

#include "game/memory/Logger.h"
#include "game/objects/Character.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

GameObject* GameObjectList::s_gameObjectsFound[MaxRandomCandidates];

bool IterationConditionType::IsRespected(GameObject& object, int) const { return object.GetType() == Type; }

bool IterationConditionNotType::IsRespected(GameObject& object, int) const { return object.GetType() != Type; }

bool IterationConditionFlag::IsRespected(GameObject& object, int) const { return (object.Flags & Mask) != 0; }

bool IterationConditionInitialFlag::IsRespected(GameObject& object, int) const
{
	return (object.DataFlags & Mask) != 0;
}

bool IterationConditionFaction::IsRespected(GameObject& object, int) const
{
	return object.GetType() == GameObject::TYPE_CHARACTER &&
		(Faction == 0 || static_cast<Character&>(object).Faction == Faction);
}

bool IterationConditionRoom::IsRespected(GameObject& object, int) const { return object.Room == Room; }

bool IterationConditionTarget::IsRespected(GameObject& object, int) const { return object.GetTarget() == Target; }

bool IterationConditionOwner::IsRespected(GameObject& object, int) const { return object.GetOwner() == Owner; }

bool IterationConditionName::IsRespected(GameObject& object, int) const
{
	return Name && object.GetName() && std::strcmp(object.GetName(), Name) == 0;
}

void IterationConditionPrefix::SetPrefix(const char* prefix)
{
	Prefix = prefix;
	Length = prefix ? (int)std::strlen(prefix) : 0;
}

bool IterationConditionPrefix::IsRespected(GameObject& object, int) const
{
	return Prefix && object.GetName() && strncasecmp(object.GetName(), Prefix, (size_t)Length) == 0;
}

bool IterationConditionMetatypes::IsRespected(GameObject& object, int) const
{
	const int metatype = object.GetMetatype();
	for (int i = 0; i < Count; ++i)
		if (metatype == Metatypes[i])
			return true;
	return false;
}

bool IterationConditionGroup::Append(const IterationCondition& condition)
{
	// eight members fill the group: a ninth would be written past it
	if (Count >= MaxMembers)
	{
		logger::error("IterationCondition: a group holds %d conditions; one more is left out\n", MaxMembers);
		return false;
	}
	Members[Count++] = &condition;
	return true;
}

bool IterationConditionAnd::IsRespected(GameObject& object, int data) const
{
	for (int i = 0; i < Count; ++i)
		if (!Members[i]->IsRespected(object, data))
			return false;
	return true;
}

bool IterationConditionOr::IsRespected(GameObject& object, int data) const
{
	for (int i = 0; i < Count; ++i)
		if (Members[i]->IsRespected(object, data))
			return true;
	return false;
}

GameObjectList::~GameObjectList() { Clear(); }

void GameObjectList::Clear()
{
	for (GameObject* o = Head; o;)
	{
		GameObject* next = o->Next;
		delete o;
		o = next;
	}
	Head = Last = nullptr;
}

int GameObjectList::Size() const
{
	int n = 0;
	for (GameObject* o = Head; o; o = o->Next)
		++n;
	return n;
}

bool GameObjectList::IsLinked(const GameObject* object) const
{
	return object == Head || object->Previous || object->Next;
}

void GameObjectList::Add(GameObject* object, bool)
{
	if (!object)
		return;
	// linking an object that is already linked would close a cycle
	if (IsLinked(object))
		Remove(object);
	object->Previous = Last;
	object->Next = nullptr;
	if (Last)
		Last->Next = object;
	else
		Head = object;
	Last = object;
	OnLink(object);
}

void GameObjectList::Remove(GameObject* object)
{
	if (!object)
		return;
	OnUnlink(object);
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

void GameObjectList::InsertAfter(GameObject* object, GameObject* after)
{
	// after itself there is no place; a linked object is unlinked first so that no cycle forms
	if (!object || !after || object == after)
		return;
	if (IsLinked(object))
		Remove(object);
	object->Previous = after;
	object->Next = after->Next;
	if (after->Next)
		after->Next->Previous = object;
	else
		Last = object;
	after->Next = object;
	OnLink(object);
}

void GameObjectList::ForEach(ForEachFunction& function) const
{
	// the next link is taken first: the call may move or unlink the object
	for (GameObject* o = Head; o;)
	{
		GameObject* next = o->Next;
		function(*o, 0);
		o = next;
	}
}

void GameObjectList::ForEachIf(ForEachFunction& function, IterationCondition* condition) const
{
	for (GameObject* o = Head; o;)
	{
		GameObject* next = o->Next;
		if (!o->IsUnspawned() && (!condition || condition->IsRespected(*o, 0)))
			function(*o, 0);
		o = next;
	}
}

bool GameObjectList::FillList(IterationCondition* condition, int max, GameObject** out, int& count,
	bool withUnspawned) const
{
	count = 0;
	for (GameObject* o = Head; o; o = o->Next)
	{
		if (!withUnspawned && o->IsUnspawned())
			continue;
		if (condition && !condition->IsRespected(*o, 0))
			continue;
		// a maximum of 0 or less stores nothing: the count never passes it
		if (count >= max)
			return false;
		if (out)
			out[count] = o;
		++count;
	}
	return true;
}

GameObject* GameObjectList::FindFirst(const IterationCondition& condition) const
{
	for (GameObject* o = Head; o; o = o->Next)
		if (!o->IsUnspawned() && condition.IsRespected(*o, 0))
			return o;
	return nullptr;
}

GameObject* GameObjectList::GetGameObjectByType(int type) const { return FindFirst(IterationConditionType(type)); }

GameObject* GameObjectList::GetGameObjectByName(const char* name) const
{
	return FindFirst(IterationConditionName(name));
}

GameObject* GameObjectList::GetGameObjectByPrefix(const char* prefix) const
{
	return FindFirst(IterationConditionPrefix(prefix));
}

GameObject* GameObjectList::GetRandomGameObjectByPrefix(const char* prefix) const
{
	IterationConditionPrefix condition(prefix);
	int n = 0;
	for (GameObject* o = Head; o && n < MaxRandomCandidates; o = o->Next)
		if (!o->IsUnspawned() && condition.IsRespected(*o, 0))
			s_gameObjectsFound[n++] = o;
	return n > 0 ? s_gameObjectsFound[std::rand() % n] : nullptr;
}
