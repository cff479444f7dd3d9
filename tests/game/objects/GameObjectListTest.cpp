// The intrusive object list: linking without cycles, filling arrays, searches and conditions.
#include "game/objects/Character.h"
#include "game/objects/GameObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

struct Objects
{
	GameObject* add(const char* name, int type = 0)
	{
		GameObject* o = type == GameObject::TYPE_CHARACTER ? new Character() : new GameObject(type);
		if (name)
			o->Rename(name);
		List.Add(o);
		return o;
	}
	std::vector<GameObject*> order() const
	{
		std::vector<GameObject*> out;
		for (GameObject* o = List.GetHead(); o; o = o->Next)
			out.push_back(o);
		return out;
	}
	//! The links agree both ways and end at the list's ends.
	bool consistent() const
	{
		GameObject* previous = nullptr;
		int n = 0;
		for (GameObject* o = List.GetHead(); o; o = o->Next)
		{
			if (o->Previous != previous || ++n > 100000)
				return false;
			previous = o;
		}
		return previous == List.GetLast();
	}
	GameObjectList List;
};

TEST(GameObjectList, FillListStopsAtItsMaximum)
{
	Objects s;
	for (int i = 0; i < 5; ++i)
		s.add("guard");
	s.add("civilian");
	s.List.GetLast()->State |= GameObject::STATE_UNSPAWNED;
	IterationConditionPrefix guards("guard");
	struct Case
	{
		int max;
		bool withOut;
		bool result;
		int count;
	};
	for (const Case& c : {Case{3, true, false, 3}, Case{5, true, true, 5}, Case{0, true, false, 0},
			 Case{-4, true, false, 0}, Case{1000, false, true, 5}})
	{
		GameObject* out[8] = {};
		int count = -1;
		EXPECT_EQ(s.List.FillList(&guards, c.max, c.withOut ? out : nullptr, count, false), c.result) << c.max;
		EXPECT_EQ(count, c.count) << c.max;
		for (int i = count; i < 8; ++i)
			EXPECT_EQ(out[i], nullptr) << "nothing written past the count, max " << c.max;
	}
	int count = 0;
	EXPECT_TRUE(s.List.FillList(nullptr, 10, nullptr, count, true));
	EXPECT_EQ(count, 6) << "unspawned ones only when asked";
	s.List.FillList(nullptr, 10, nullptr, count, false);
	EXPECT_EQ(count, 5);
	GameObjectList empty;
	EXPECT_TRUE(empty.FillList(nullptr, 0, nullptr, count, true));
	EXPECT_EQ(count, 0);
}

TEST(GameObjectList, LinkingNeverMakesACycle)
{
	Objects s;
	GameObject* a = s.add("a");
	GameObject* b = s.add("b");
	GameObject* c = s.add("c");
	s.List.InsertAfter(a, c);
	EXPECT_EQ(s.order(), (std::vector<GameObject*>{b, c, a}));
	EXPECT_EQ(s.List.GetLast(), a) << "inserted after the last: the new last";
	s.List.InsertAfter(b, b);
	EXPECT_EQ(s.order(), (std::vector<GameObject*>{b, c, a})) << "after itself is refused";
	s.List.Add(b);
	EXPECT_EQ(s.order(), (std::vector<GameObject*>{c, a, b})) << "adding a linked object moves it";
	s.List.InsertAfter(c, a);
	EXPECT_EQ(s.order(), (std::vector<GameObject*>{a, c, b}));
	EXPECT_TRUE(s.consistent());
	s.List.Remove(c);
	EXPECT_EQ(c->Next, nullptr);
	EXPECT_EQ(c->Previous, nullptr);
	EXPECT_EQ(s.List.Size(), 2);
	s.List.InsertAfter(c, b);
	EXPECT_EQ(s.order(), (std::vector<GameObject*>{a, b, c}));
	EXPECT_TRUE(s.consistent());
}

TEST(GameObjectList, SearchesByNamePrefixAndType)
{
	Objects s;
	GameObject* unnamed = s.add(nullptr);
	GameObject* guard = s.add("guard_1");
	GameObject* hidden = s.add("Guard_0");
	hidden->State |= GameObject::STATE_UNSPAWNED;
	GameObject* hero = s.add("hero", GameObject::TYPE_CHARACTER);
	EXPECT_EQ(s.List.GetGameObjectByPrefix("GUARD"), guard) << "prefixes ignore case; unspawned objects are skipped";
	EXPECT_EQ(s.List.GetGameObjectByName("GUARD_1"), nullptr) << "names are compared exactly";
	EXPECT_EQ(s.List.GetGameObjectByName("guard_1"), guard);
	EXPECT_EQ(s.List.GetGameObjectByName(nullptr), nullptr);
	EXPECT_EQ(s.List.GetGameObjectByPrefix(nullptr), nullptr) << "no prefix matches nothing";
	EXPECT_EQ(s.List.GetGameObjectByPrefix(""), guard) << "an empty prefix matches any named object";
	EXPECT_EQ(s.List.GetGameObjectByType(GameObject::TYPE_CHARACTER), hero);
	EXPECT_EQ(s.List.GetGameObjectByType(GameObject::TYPE_OBJECT), unnamed);

	struct Counter : ForEachFunction
	{
		void operator()(GameObject& o, int) override
		{
			++n;
			// the walk holds its next link: unlinking the current object is safe
			List->Remove(&o);
		}
		GameObjectList* List = nullptr;
		int n = 0;
	};
	Counter some;
	some.List = &s.List;
	IterationConditionPrefix g("g");
	s.List.ForEachIf(some, &g);
	EXPECT_EQ(some.n, 1) << "in play and respecting the condition";
	Counter all;
	all.List = &s.List;
	s.List.ForEach(all);
	EXPECT_EQ(all.n, 3) << "unspawned included";
	EXPECT_EQ(s.List.GetHead(), nullptr);
	for (GameObject* o : {unnamed, guard, hidden, hero})
		delete o;
}

TEST(GameObjectList, RandomPrefixChoosesAmongTheFirst256)
{
	Objects s;
	std::vector<GameObject*> made;
	for (int i = 0; i < 300; ++i)
		made.push_back(s.add(("door" + std::to_string(i)).c_str()));
	std::srand(7);
	std::set<GameObject*> seen;
	for (int i = 0; i < 3000; ++i)
		seen.insert(s.List.GetRandomGameObjectByPrefix("DOOR"));
	for (GameObject* o : seen)
		EXPECT_LT(std::find(made.begin(), made.end(), o) - made.begin(), 256);
	EXPECT_GT(seen.size(), 200u);
	EXPECT_EQ(s.List.GetRandomGameObjectByPrefix("window"), nullptr);
}

TEST(GameObjectList, ConditionsAndTheirCombinations)
{
	Objects s;
	GameObject* owner = s.add("boss", GameObject::TYPE_CHARACTER);
	static_cast<Character*>(owner)->Faction = Character::FACTION_BAD;
	GameObject* gun = s.add("gun", GameObject::TYPE_WEAPON);
	gun->SetOwner(owner);
	gun->Flags = GameObject::FLAG_SHOOTABLE;
	gun->DataFlags = GameObject::FLAG_KEPT;
	gun->SetTarget(owner);
	gun->Metatype = 12;
	const int metatypes[] = {3, 12};
	IterationConditionType weapon(GameObject::TYPE_WEAPON);
	IterationConditionNotType notWeapon(GameObject::TYPE_WEAPON);
	IterationConditionFlag shootable(GameObject::FLAG_SHOOTABLE);
	IterationConditionInitialFlag kept(GameObject::FLAG_KEPT);
	IterationConditionFaction bad(Character::FACTION_BAD);
	IterationConditionFaction good(Character::FACTION_GOOD);
	IterationConditionOwner owned(owner);
	IterationConditionTarget aiming(owner);
	IterationConditionMetatype twelve(12);
	IterationConditionMetatypes either(metatypes, 2);
	IterationConditionName named("gun");
	IterationConditionMarkerName marker;
	IterationConditionRoom noRoom(nullptr);
	struct Case
	{
		const IterationCondition* c;
		bool owner, gun;
	};
	for (const Case& c : {Case{&weapon, false, true}, Case{&notWeapon, true, false}, Case{&shootable, false, true},
			 Case{&kept, false, true}, Case{&bad, true, false}, Case{&good, false, false}, Case{&owned, false, true},
			 Case{&aiming, false, true}, Case{&twelve, false, true}, Case{&either, false, true},
			 Case{&named, false, true}, Case{&marker, false, false}, Case{&noRoom, true, true}})
	{
		EXPECT_EQ(c.c->IsRespected(*owner, 0), c.owner);
		EXPECT_EQ(c.c->IsRespected(*gun, 0), c.gun);
	}
	IterationConditionAnd none;
	IterationConditionOr nothing;
	EXPECT_TRUE(none.IsRespected(*gun, 0)) << "all of nothing holds";
	EXPECT_FALSE(nothing.IsRespected(*gun, 0)) << "any of nothing fails";
	IterationConditionAnd both;
	both.And(weapon);
	both.And(owned);
	IterationConditionOr any;
	any.Or(bad);
	any.Or(twelve);
	EXPECT_TRUE(both.IsRespected(*gun, 0));
	EXPECT_FALSE(both.IsRespected(*owner, 0));
	EXPECT_TRUE(any.IsRespected(*owner, 0));
	EXPECT_TRUE(any.IsRespected(*gun, 0));
	// a ninth member has no place
	IterationConditionAnd full;
	for (int i = 0; i < IterationConditionGroup::MaxMembers; ++i)
		EXPECT_TRUE(full.And(weapon));
	EXPECT_FALSE(full.And(marker));
	EXPECT_TRUE(full.IsRespected(*gun, 0)) << "the refused member is not tested";
}

} // namespace
