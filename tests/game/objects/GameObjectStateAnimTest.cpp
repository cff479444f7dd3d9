// Animation names of behaviour states turned into resource names through the real resource table,
// random picks, weapon sorting and the animation chosen for a walking direction.
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/GameObject.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/state/StateAutomat.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using Names = GameObjectStateAnimId::AnimNames;

std::vector<std::string> list(const Names& n)
{
	std::vector<std::string> out;
	for (int i = 0; i < n.count; ++i)
		out.push_back(n.names[i]);
	return out;
}

class StateAnims : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		kvtest::ResourceTableWriter table;
		for (const char* path : {"data/anims/sol_idle_smg.bdae", "data/anims/sol_idle_smg_silenced.bdae",
				 "data/anims/sol_idle_pistol.bdae", "data/anims/sol_run.bdae", "data/other/sol_idle_from_another_folder.bdae"})
		{
			table.add(path);
			write(path, "x");
		}
		startTable(table);
		Level.reset(new kvtest::ObjectLevel());
		Object = Level->add("soldier");
		Object->SetAnimPrefix("sol_");
	}
	void TearDown() override
	{
		Level.reset();
		GameContent::TearDown();
	}
	std::unique_ptr<kvtest::ObjectLevel> Level;
	GameObject* Object = nullptr;
};

TEST_F(StateAnims, NamesBecomeResourceNames)
{
	Names n;
	struct Case
	{
		const char* text;
		std::vector<std::string> names;
	};
	const Case cases[] = {
		{"Run", {"sol_run_bdae"}},
		{"self", {"self"}},
		{"&", {"self"}},
		// the folder of the shortest match, every name of it with the prefix, in table order
		{"idle_*", {"sol_idle_pistol_bdae", "sol_idle_smg_bdae", "sol_idle_smg_silenced_bdae"}},
		{"walk*", {}},
		{"", {}},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(GameObjectStateAnimId::ResolveAnimNames(c.text, *Object, n), !c.names.empty()) << c.text;
		EXPECT_EQ(list(n), c.names) << c.text;
	}
	EXPECT_FALSE(GameObjectStateAnimId::ResolveAnimNames(nullptr, *Object, n));
	Object->AnimList = const_cast<char*>("stand");
	EXPECT_TRUE(GameObjectStateAnimId::ResolveAnimNames("&", *Object, n));
	EXPECT_EQ(list(n), std::vector<std::string>{"sol_stand_bdae"});
	Object->AnimList = nullptr;
	// a name that does not fit its slot names nothing rather than another animation
	for (size_t length : {240, 250, 251, 300})
	{
		const std::string longName(length, 'a');
		EXPECT_EQ(GameObjectStateAnimId::ResolveAnimNames(longName.c_str(), *Object, n), length + 4 + 5 < 256)
			<< length;
		const std::string star = longName + "*";
		EXPECT_FALSE(GameObjectStateAnimId::ResolveAnimNames(star.c_str(), *Object, n)) << length;
	}
}

TEST_F(StateAnims, SetsPickAtRandomAndReuseTheirArrays)
{
	GameObjectStateAnimId set;
	EXPECT_EQ(set.GetAnimId(), -1);
	EXPECT_TRUE(set.ResolveAnims("self", *Object));
	EXPECT_EQ(set.GetAnimId(), 0) << "self is the model's own first animation";
	// without a model a named animation is not found: dropped, or kept in place as -1
	Names n;
	ASSERT_TRUE(GameObjectStateAnimId::ResolveAnimNames("idle_*", *Object, n));
	set.ResolveAnimIds(*Object, n, false);
	EXPECT_EQ(set.GetCount(), 0);
	set.ResolveAnimIds(*Object, n, true);
	EXPECT_EQ(set.GetCount(), 3);
	EXPECT_EQ(set.GetAnimId(2), -1);
	EXPECT_EQ(set.GetAnimId(3), -1);
	EXPECT_EQ(set.GetAnimId(-1), -1);
	// a pattern naming nothing leaves the set as it was
	EXPECT_FALSE(set.ResolveAnims("walk*", *Object));
	EXPECT_EQ(set.GetCount(), 3);
	// fewer names reuse the larger array; more replace it
	std::snprintf(n.names[0], sizeof(n.names[0]), "self");
	n.count = 1;
	set.ResolveAnimIds(*Object, n, false);
	EXPECT_EQ(set.GetCount(), 1);
	n.count = 5;
	for (int i = 0; i < 5; ++i)
		std::snprintf(n.names[i], sizeof(n.names[i]), "self");
	set.ResolveAnimIds(*Object, n, true);
	EXPECT_EQ(set.GetCount(), 5);
	std::set<int> seen;
	for (int i = 0; i < 50; ++i)
		seen.insert(set.GetAnimId());
	EXPECT_EQ(seen, std::set<int>{0});
}

TEST_F(StateAnims, WeaponStatesSortNamesByWeaponId)
{
	Weapon smg(nullptr, Level->Level), pistol(nullptr, Level->Level), odd(nullptr, Level->Level);
	smg.WeaponId = 3;
	smg.AnimSuffix = "smg";
	pistol.WeaponId = 0;
	pistol.AnimSuffix = "pistol";
	odd.WeaponId = 20;
	odd.AnimSuffix = "idle";
	Names resolved, sorted;
	ASSERT_TRUE(GameObjectStateAnimId::ResolveAnimNames("idle_*", *Object, resolved));
	Weapon* weapons[] = {&smg, &odd, nullptr, &pistol};
	CharacterWeaponState::SortByWeaponIds(resolved, weapons, 4, sorted);
	ASSERT_EQ(sorted.count, CharacterWeaponState::MaxWeapons);
	EXPECT_STREQ(sorted.names[3], "sol_idle_smg_bdae") << "the shortest holding the suffix";
	EXPECT_STREQ(sorted.names[0], "sol_idle_pistol_bdae");
	for (int i : {1, 2, 4, 15})
		EXPECT_STREQ(sorted.names[i], "") << i;

	// the states of a character, of its arms and of anything else
	Structs::CharacterWeaponState record{};
	record.type = 21;
	record.subAutomat = -1;
	record.animNames = const_cast<char*>("idle_*");
	GameObject* hero = Level->load([] {
		kvtest::BasicObjectRecord r;
		r.type = GameObject::TYPE_CHARACTER;
		r.name = "hero";
		return r;
	}());
	GameObject* arms = Level->add("arms", GameObject::TYPE_FP_ARMS);
	arms->SetOwner(hero);
	for (GameObject* o : {hero, arms, Object})
	{
		StateAutomat machine(*o, nullptr);
		CharacterWeaponState state(machine, record, *o);
		state.ResolveAnims(*o);
		EXPECT_EQ(state.Main.GetCount(), o == Object ? 0 : CharacterWeaponState::MaxWeapons) << o->GetName();
		EXPECT_EQ(state.GetAnimIdFromWeapon(odd), -1);
	}
	arms->SetOwner(nullptr);
	StateAutomat machine(*arms, nullptr);
	CharacterWeaponState ownerless(machine, record, *arms);
	ownerless.ResolveAnims(*arms);
	EXPECT_EQ(ownerless.Main.GetCount(), 0);
}

TEST_F(StateAnims, WalkingDirectionsChooseTheirAnimation)
{
	Structs::MoveState record{};
	record.type = 17;
	record.subAutomat = -1;
	StateAutomat machine(*Object, nullptr);
	MoveState walk(machine, record, *Object);
	float factor = 0, a = -7, b = -7;
	// only the set asked for holds an animation (self, id 0): 0 means that set was chosen
	struct Unblended
	{
		float x, z;
		GameObjectStateAnimId* filled;
		int expected;
	};
	const Unblended unblended[] = {
		{2, 1, &walk.Main, 0},
		{2, 1, &walk.Right, 0},
		{-2, 1, &walk.Left, 0},
		{-2, 1, &walk.Right, -1},
		{2, -1, &walk.Backward, -1},
		{2, -1, &walk.Main, 0},
		{1, -1, &walk.Backward, 0},
		{0, 0, &walk.Main, 0},
	};
	for (const Unblended& c : unblended)
	{
		GameObjectStateAnimId* sets[] = {&walk.Main, &walk.Backward, &walk.Left, &walk.Right};
		for (GameObjectStateAnimId* s : sets)
		{
			Names none;
			s->ResolveAnimIds(*Object, none, false);
		}
		c.filled->ResolveAnims("self", *Object);
		EXPECT_EQ(walk.GetAnimFromDir(ruv::core::vector3df(c.x, 0, c.z), factor, a, b), c.expected) << c.x << "," << c.z;
		EXPECT_FLOAT_EQ(factor, std::sqrt(c.x * c.x + c.z * c.z));
		EXPECT_EQ(a, -7) << "the weights are left alone";
	}
	walk.Blended[0] = 10;
	walk.Blended[1] = 11;
	walk.Blended[2] = 12;
	walk.Blended[3] = 13;
	struct Blended
	{
		float x, z;
		int anim;
		float a, b, factor;
	};
	const Blended blended[] = {
		{1, 1, 10, 0.5f, 0.5f, std::sqrt(2.0f)},
		{0, -1, 13, 1, 0, 1},
		{-3, 1, 11, 0.25f, 0.75f, 1 / std::sqrt(0.25f * 0.25f + 0.75f * 0.75f)},
		{2, 0, 12, 0, 1, 1},
		// no direction at all: forward-left, straight ahead
		{0, 0, 11, 1, 0, 1},
	};
	for (const Blended& c : blended)
	{
		EXPECT_EQ(walk.GetAnimFromDir(ruv::core::vector3df(c.x, 5, c.z), factor, a, b), c.anim) << c.x << "," << c.z;
		EXPECT_FLOAT_EQ(a, c.a);
		EXPECT_FLOAT_EQ(b, c.b);
		EXPECT_FLOAT_EQ(factor, c.factor);
	}
}

} // namespace
