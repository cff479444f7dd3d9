#ifndef GAME_OBJECTS_GAMEOBJECTLIST_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTLIST_H_INCLUDED

class GameObject;
class SceneRoom;

//! A test that objects of a list pass or not. Conditions are built on the caller's stack; they
//! keep the strings, arrays and conditions they are given by address.
class IterationCondition
{
public:
	virtual ~IterationCondition() {}
	virtual bool IsRespected(GameObject& object, int data) const = 0;
};

//! The objects of one type code.
class IterationConditionType : public IterationCondition
{
public:
	explicit IterationConditionType(int type) : Type(type) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	int Type;
};

//! The objects of any other type code.
class IterationConditionNotType : public IterationCondition
{
public:
	explicit IterationConditionNotType(int type) : Type(type) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	int Type;
};

//! The objects whose current flag word has any bit of the mask.
class IterationConditionFlag : public IterationCondition
{
public:
	explicit IterationConditionFlag(unsigned mask) : Mask(mask) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	unsigned Mask;
};

//! The objects whose loaded flag word has any bit of the mask.
class IterationConditionInitialFlag : public IterationCondition
{
public:
	explicit IterationConditionInitialFlag(unsigned mask) : Mask(mask) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	unsigned Mask;
};

//! The characters of one faction; faction 0 takes every character.
class IterationConditionFaction : public IterationCondition
{
public:
	explicit IterationConditionFaction(int faction) : Faction(faction) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	int Faction;
};

//! Never true.
class IterationConditionMarkerName : public IterationCondition
{
public:
	bool IsRespected(GameObject&, int) const override { return false; }
};

//! The objects of one room.
class IterationConditionRoom : public IterationCondition
{
public:
	explicit IterationConditionRoom(SceneRoom* room) : Room(room) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	SceneRoom* Room;
};

//! The objects whose target is the given one.
class IterationConditionTarget : public IterationCondition
{
public:
	explicit IterationConditionTarget(GameObject* target) : Target(target) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	GameObject* Target;
};

//! The objects owned by the given one.
class IterationConditionOwner : public IterationCondition
{
public:
	explicit IterationConditionOwner(GameObject* owner) : Owner(owner) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	GameObject* Owner;
};

//! The objects named exactly so (case counts); a null name matches nothing.
class IterationConditionName : public IterationCondition
{
public:
	explicit IterationConditionName(const char* name) : Name(name) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	const char* Name;
};

//! The objects whose name begins with the prefix, whatever the case; without a prefix (null)
//! nothing matches, an empty prefix matches every named object.
class IterationConditionPrefix : public IterationCondition
{
public:
	IterationConditionPrefix() : Prefix(nullptr), Length(0) {}
	explicit IterationConditionPrefix(const char* prefix) { SetPrefix(prefix); }
	void SetPrefix(const char* prefix);
	bool IsRespected(GameObject& object, int data) const override;

private:
	const char* Prefix;
	int Length;
};

//! The objects whose metatype is one of a list of count (the list is not copied).
class IterationConditionMetatypes : public IterationCondition
{
public:
	IterationConditionMetatypes(const int* metatypes, int count) : Metatypes(metatypes), Count(count) {}
	bool IsRespected(GameObject& object, int data) const override;

private:
	const int* Metatypes;
	int Count;
};

//! The objects of one metatype.
class IterationConditionMetatype : public IterationConditionMetatypes
{
public:
	explicit IterationConditionMetatype(int metatype) : IterationConditionMetatypes(&Metatype, 1), Metatype(metatype) {}

private:
	int Metatype;
};

//! Up to eight conditions combined: all of them (true when empty) or any of them (false when empty).
class IterationConditionGroup : public IterationCondition
{
public:
	static constexpr int MaxMembers = 8;

protected:
	IterationConditionGroup() : Members(), Count(0) {}
	//! False (logged, nothing kept) when the eight places are taken.
	bool Append(const IterationCondition& condition);

	const IterationCondition* Members[MaxMembers];
	int Count;
};

class IterationConditionAnd : public IterationConditionGroup
{
public:
	bool And(const IterationCondition& condition) { return Append(condition); }
	bool IsRespected(GameObject& object, int data) const override;
};

class IterationConditionOr : public IterationConditionGroup
{
public:
	bool Or(const IterationCondition& condition) { return Append(condition); }
	bool IsRespected(GameObject& object, int data) const override;
};

//! What `ForEach` calls for each object.
class ForEachFunction
{
public:
	virtual ~ForEachFunction() {}
	virtual void operator()(GameObject& object, int data) = 0;
};

//! A doubly linked list threaded through the objects' own links: an object is in one list at
//! most. Destroying or clearing the list deletes its objects.
class GameObjectList
{
public:
	//! The most objects a random prefix search chooses among.
	static constexpr int MaxRandomCandidates = 256;

	GameObjectList() : Head(nullptr), Last(nullptr) {}
	virtual ~GameObjectList();
	GameObjectList(const GameObjectList&) = delete;
	GameObjectList& operator=(const GameObjectList&) = delete;

	//! Appends after the last object (the flag is not read); an object already linked here is
	//! moved, not linked twice.
	virtual void Add(GameObject* object, bool flag = false);
	//! Unlinks the object and clears its links.
	virtual void Remove(GameObject* object);
	//! Deletes every object, first to last.
	void Clear();
	int Size() const;
	//! Links object right after `after` (which is in the list); refused for itself.
	void InsertAfter(GameObject* object, GameObject* after);
	//! Every object, unspawned ones too.
	void ForEach(ForEachFunction& function) const;
	//! Every object in play that respects the condition (all in play for null).
	void ForEachIf(ForEachFunction& function, IterationCondition* condition) const;
	//! count = the objects met, in list order; false when the array filled up before the end.
	bool FillList(IterationCondition* condition, int max, GameObject** out, int& count, bool withUnspawned) const;

	GameObject* GetGameObjectByType(int type) const;
	GameObject* GetGameObjectByName(const char* name) const;
	GameObject* GetGameObjectByPrefix(const char* prefix) const;
	GameObject* GetRandomGameObjectByPrefix(const char* prefix) const;

	GameObject* GetHead() const { return Head; }
	GameObject* GetLast() const { return Last; }

	GameObject* Head;
	GameObject* Last;

protected:
	//! In this list: the head, or linked to neighbours.
	bool IsLinked(const GameObject* object) const;
	//! The first object in play respecting the condition.
	GameObject* FindFirst(const IterationCondition& condition) const;
	//! Told after an object took its place in the list (appended, moved or inserted) and before
	//! it is unlinked: a list that keeps an index of its objects follows them here.
	virtual void OnLink(GameObject*) {}
	virtual void OnUnlink(GameObject*) {}

	static GameObject* s_gameObjectsFound[MaxRandomCandidates];
};

#endif
