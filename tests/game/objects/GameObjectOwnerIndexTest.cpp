// The object manager's index of owned objects against the walk over the level it replaces: after
// every owner change, list move, unspawn, respawn and deletion both give the same objects in the
// same order.
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectList.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

struct OwnerLevel
{
	kvtest::ObjectLevel level;
	std::vector<GameObject*> all;
	int made = 0;

	OwnerLevel()
	{
		for (int i = 0; i < 8; ++i)
			make(i % 3 == 2 ? GameObject::TYPE_WEAPON : GameObject::TYPE_OBJECT);
	}
	GameObjectManager& objects() { return level.objects(); }
	GameObject* make(int type = GameObject::TYPE_OBJECT)
	{
		GameObject* o = level.add("o" + std::to_string(made++));
		// only the type code is asked of the weapons here: plain objects carry it
		o->Type = type;
		o->DataFlags |= GameObject::FLAG_KEPT;
		o->Initialize();
		all.push_back(o);
		return o;
	}
	//! Drops the objects no longer listed (freed) from `all`, which keeps the order of making.
	void forgetFreed()
	{
		std::vector<GameObject*> listed;
		for (GameObject* o = objects().GetHead(); o; o = o->Next)
			listed.push_back(o);
		std::vector<GameObject*> kept;
		for (GameObject* o : all)
			if (std::find(listed.begin(), listed.end(), o) != listed.end())
				kept.push_back(o);
		all = kept;
	}
	GameObject* pick(std::mt19937& r) { return all[r() % all.size()]; }
	//! An object made later is given to one made earlier: owners never form a cycle, which a
	//! respawn would follow for ever.
	void giveAway(std::mt19937& r, GameObject* owned = nullptr)
	{
		size_t b = owned ? (size_t)(std::find(all.begin(), all.end(), owned) - all.begin()) : r() % all.size();
		if (b == 0 || b >= all.size())
			return;
		all[b]->SetOwner(all[r() % b]);
	}

	//! For every listed object and null, the index answers as the walk; "" when they agree.
	std::string compare()
	{
		std::vector<GameObject*> owners = all;
		owners.push_back(nullptr);
		for (GameObject* owner : owners)
			for (int type : {-1, (int)GameObject::TYPE_WEAPON})
				for (int max : {2, 64})
				{
					IterationConditionOwner owned(owner);
					IterationConditionType typed(type);
					IterationConditionAnd both;
					both.And(owned);
					if (type >= 0)
						both.And(typed);
					GameObject* walked[64];
					int n = 0;
					objects().FillList(&both, max, walked, n, true);
					n = n < max ? n : max;
					GameObject* indexed[64];
					const int m = objects().GetOwnedObjects(owner, indexed, max, type);
					if (owner == nullptr)
					{
						// nothing is indexed under no owner
						if (m != 0)
							return "objects indexed under no owner";
						continue;
					}
					if (std::vector<GameObject*>(walked, walked + n) != std::vector<GameObject*>(indexed, indexed + m))
						return std::string("owner ") + owner->GetName() + " type " + std::to_string(type) + " max " +
							std::to_string(max) + ": " + std::to_string(n) + " walked, " + std::to_string(m) + " indexed";
					if (max == 64 && type < 0 && objects().GetOwnedCount(owner) != n)
						return std::string("owner ") + owner->GetName() + ": count differs";
				}
		return "";
	}
};

struct Step
{
	const char* what;
	std::function<void(OwnerLevel&, std::mt19937&)> run;
};

const std::vector<Step>& steps()
{
	static const std::vector<Step> table = {
		{"owner change", [](OwnerLevel& l, std::mt19937& r) { l.giveAway(r); }},
		{"owner cleared", [](OwnerLevel& l, std::mt19937& r) { l.pick(r)->SetOwner(nullptr); }},
		{"moved to the end", [](OwnerLevel& l, std::mt19937& r) { l.objects().Add(l.pick(r)); }},
		{"inserted after another",
			[](OwnerLevel& l, std::mt19937& r) { l.objects().InsertAfter(l.pick(r), l.pick(r)); }},
		{"inserted after the head again and again (labels run out)",
			[](OwnerLevel& l, std::mt19937& r) {
				for (int i = 0; i < 80; ++i)
					l.objects().InsertAfter(l.pick(r), l.objects().GetHead());
			}},
		{"unlisted and listed again",
			[](OwnerLevel& l, std::mt19937& r) {
				GameObject* o = l.pick(r);
				l.objects().Remove(o);
				o->SetOwner(nullptr);
				l.giveAway(r, o);
				l.objects().Add(o);
			}},
		{"unspawned with what it owns", [](OwnerLevel& l, std::mt19937& r) { l.pick(r)->Unspawn(); }},
		{"respawned", [](OwnerLevel& l, std::mt19937& r) { l.pick(r)->Respawn(); }},
		{"made owned by another",
			[](OwnerLevel& l, std::mt19937& r) {
				GameObject* owner = l.pick(r);
				l.make(r() % 2 ? GameObject::TYPE_WEAPON : GameObject::TYPE_OBJECT)->SetOwner(owner);
			}},
		{"deleted at the end of the update pass",
			[](OwnerLevel& l, std::mt19937& r) {
				if (l.all.size() < 4)
					return;
				GameObject* o = l.pick(r);
				o->DataFlags &= ~GameObject::FLAG_KEPT;
				o->RequestDelete();
				l.objects().DeleteRequestedObjects();
				l.forgetFreed();
			}},
		{"freed outside the manager",
			[](OwnerLevel& l, std::mt19937& r) {
				if (l.all.size() < 4)
					return;
				GameObject* o = l.pick(r);
				l.objects().Remove(o);
				delete o;
				l.forgetFreed();
			}},
	};
	return table;
}

TEST(GameObjectOwnerIndex, EachStepAnswersAsTheWalk)
{
	for (const Step& step : steps())
	{
		OwnerLevel l;
		std::mt19937 r(7);
		// owners first, so that each step has something to change
		for (int i = 0; i < 12; ++i)
			l.giveAway(r);
		for (int i = 0; i < 20; ++i)
		{
			step.run(l, r);
			ASSERT_EQ(l.compare(), "") << step.what << ", round " << i;
		}
	}
}

TEST(GameObjectOwnerIndex, MixedStepsAnswerAsTheWalk)
{
	for (unsigned seed : {1u, 2u, 3u, 4u})
	{
		OwnerLevel l;
		std::mt19937 r(seed);
		for (int i = 0; i < 400; ++i)
		{
			const Step& step = steps()[r() % steps().size()];
			step.run(l, r);
			ASSERT_EQ(l.compare(), "") << "seed " << seed << ", step " << i << ": " << step.what;
			if (l.all.size() < 4)
				for (int k = 0; k < 4; ++k)
					l.make();
		}
	}
}

TEST(GameObjectOwnerIndex, OwnedObjectsLoseAFreedOwner)
{
	OwnerLevel l;
	GameObject* owner = l.all[0];
	GameObject* gun = l.all[2];
	gun->SetOwner(owner);
	l.objects().Remove(owner);
	delete owner;
	EXPECT_EQ(gun->GetOwner(), nullptr) << "no owner left pointing at freed memory";

	// the deletion notice clears it too and the respawn of the next owner finds only its own
	GameObject* boss = l.all[1];
	gun->SetOwner(boss);
	l.all[3]->SetOwner(boss);
	l.all[3]->DataFlags &= ~GameObject::FLAG_KEPT;
	l.all[3]->RequestDelete();
	l.objects().DeleteRequestedObjects();
	GameObject* owned[4];
	ASSERT_EQ(l.objects().GetOwnedObjects(boss, owned, 4), 1);
	EXPECT_EQ(owned[0], gun);
}

} // namespace
