#ifndef GAME_OBJECTS_GAMEOBJECTLIST_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTLIST_H_INCLUDED

class GameObject;

//! A test that objects of a list pass or not.
class IterationCondition
{
public:
	virtual ~IterationCondition() {}
	virtual bool IsRespected(GameObject& object, int data) = 0;
};

//! The objects whose current flag word has any bit of the mask.
class IterationConditionFlag : public IterationCondition
{
public:
	explicit IterationConditionFlag(unsigned mask) : Mask(mask) {}
	bool IsRespected(GameObject& object, int data) override;

private:
	unsigned Mask;
};

//! The objects of one type code.
class IterationConditionType : public IterationCondition
{
public:
	explicit IterationConditionType(int type) : Type(type) {}
	bool IsRespected(GameObject& object, int data) override;

private:
	int Type;
};

//! The characters of one faction; faction 0 takes every character.
class IterationConditionFaction : public IterationCondition
{
public:
	explicit IterationConditionFaction(int faction) : Faction(faction) {}
	bool IsRespected(GameObject& object, int data) override;

private:
	int Faction;
};

//! The objects whose metatype is one of a list of count (the list is not copied).
class IterationConditionMetatypes : public IterationCondition
{
public:
	IterationConditionMetatypes(const int* metatypes, int count) : Metatypes(metatypes), Count(count) {}
	bool IsRespected(GameObject& object, int data) override;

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

//! A doubly linked list threaded through the objects' own links; it owns nothing.
class GameObjectList
{
public:
	GameObjectList() : Head(nullptr), Last(nullptr) {}
	virtual ~GameObjectList() {}

	//! Appends after the last object (the flag is not read).
	void Add(GameObject* object, bool flag = false);
	//! Unlinks the object and clears its links.
	void Remove(GameObject* object);
	//! count = the objects meeting condition (all for null), in order, unspawned ones only when
	//! asked; at most max written to out (null only counts).
	void FillList(IterationCondition* condition, int max, GameObject** out, int& count, bool withUnspawned) const;

	GameObject* GetHead() const { return Head; }
	GameObject* GetLast() const { return Last; }

	GameObject* Head;
	GameObject* Last;
};

#endif
