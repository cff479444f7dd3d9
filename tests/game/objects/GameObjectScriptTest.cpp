// The script instructions of the object base, as a table of what each does to the object, its
// target, its list and its owner.
#include "game/objects/GameObject.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

struct Scene
{
	Scene()
	{
		self = level.add("self");
		target = level.add("target");
		other = level.add("other");
		owner = level.add("owner");
		for (GameObject* o : {self, target, other, owner})
			o->Initialize();
		self->SetTarget(target);
		GameObject* list[2] = {target, other};
		self->CopyTargetList(list, 2);
		self->SetTarget(target);
		self->SetOwner(owner);
	}
	kvtest::ObjectLevel level;
	GameObject *self, *target, *other, *owner;
};

struct Case
{
	int code;
	int arg;
	std::function<void(Scene&)> before;
	std::function<bool(Scene&)> check;
	const char* what;
};

TEST(GameObjectScript, InstructionsOfTheBase)
{
	const auto none = [](Scene&) {};
	const unsigned active = GameObject::FLAG_ACTIVE, visible = GameObject::FLAG_VISIBLE;
	const std::vector<Case> cases = {
		{52, 0, none, [](Scene& s) { return s.self->IsActive() && s.self->User == s.self; }, "activate"},
		{53, 0, [](Scene& s) { s.self->Flags |= GameObject::FLAG_ACTIVE; },
			[](Scene& s) { return !s.self->IsActive(); }, "deactivate"},
		{54, 0, none, [](Scene& s) { return s.self->IsVisible() && s.self->IsInNeedOfSync(); }, "show"},
		{55, 0, [](Scene& s) { s.self->Flags |= GameObject::FLAG_VISIBLE; },
			[](Scene& s) { return !s.self->IsVisible() && s.self->IsInNeedOfSync(); }, "hide"},
		{57, 9, none, [](Scene& s) { return s.self->ModelIndex == 0; }, "model out of range: nothing"},
		{59, 0, none, [](Scene& s) { return (s.self->Flags & GameObject::FLAG_OBSTRUCTS) != 0; }, "obstruct"},
		{60, 0, [](Scene& s) { s.self->Flags |= GameObject::FLAG_OBSTRUCTS; },
			[](Scene& s) { return !(s.self->Flags & GameObject::FLAG_OBSTRUCTS); }, "stop obstructing"},
		{65, 0, none, [](Scene& s) { return s.target->IsActive() && s.target->User == s.self; }, "activate target"},
		{67, 0, none, [](Scene& s) { return s.target->IsActive() && s.other->IsActive(); }, "activate list"},
		{68, 0, [](Scene& s) { s.other->Flags |= GameObject::FLAG_ACTIVE; },
			[](Scene& s) { return !s.other->IsActive(); }, "deactivate list"},
		{81, 0, none, [](Scene& s) { return s.self->IsUnspawned(); }, "unspawn"},
		{82, 0, none, [](Scene& s) { return s.target->IsUnspawned() && !s.self->IsUnspawned(); }, "unspawn target"},
		{83, 0, none,
			[](Scene& s) { return s.self->IsUnspawned() && (s.self->State & GameObject::STATE_RESPAWN_REQUESTED); },
			"unspawn and ask for a respawn"},
		{95, 0, none, [](Scene& s) { return s.self->TriggerBits == 1u; }, "trigger bit 0"},
		{96, 0, none, [](Scene& s) { return s.self->TriggerBits == 1u; }, "trigger bit 0 as well"},
		{97, 0, none, [](Scene& s) { return s.self->TriggerBits == 2u; }, "trigger bit 1"},
		{103, 0, none, [](Scene& s) { return s.self->TriggerBits == 0x80u; }, "trigger bit 7"},
		{104, 0, none, [](Scene& s) { return s.target->TriggerBits == 1u; }, "target bit 0"},
		{105, 0, none, [](Scene& s) { return s.target->TriggerBits == 1u; }, "target bit 0 as well"},
		{112, 0, none, [](Scene& s) { return s.target->TriggerBits == 0x80u; }, "target bit 7"},
		{113, 0, none, [](Scene& s) { return s.target->TriggerBits == 2u && s.other->TriggerBits == 2u; },
			"list bit 1"},
		{114, 0, [](Scene& s) { s.self->TriggerBits = 0xF0; }, [](Scene& s) { return s.self->TriggerBits == 0u; },
			"clear triggers"},
		{115, 0, none, [](Scene& s) { return !s.self->GetTarget(); }, "clear target"},
		{116, 0, none, [](Scene& s) { return s.self->TargetListCount == 0; }, "empty list"},
		{119, 0x8000, none, [](Scene& s) { return (s.self->Flags & 0x8000u) != 0; }, "set flags"},
		{120, (int)active, [](Scene& s) { s.self->Flags |= GameObject::FLAG_ACTIVE; },
			[](Scene& s) { return !s.self->IsActive(); }, "clear flags"},
		{121, (int)visible,
			[](Scene& s) {
				s.self->DataFlags |= GameObject::FLAG_VISIBLE;
				s.self->Flags &= ~GameObject::FLAG_VISIBLE;
			},
			[](Scene& s) { return s.self->IsVisible(); }, "reset to the loaded flags"},
		{121, (int)visible,
			[](Scene& s) {
				s.self->DataFlags |= GameObject::FLAG_VISIBLE;
				s.self->Flags |= GameObject::FLAG_VISIBLE | 0x8000;
			},
			[](Scene& s) { return s.self->IsVisible() && (s.self->Flags & 0x8000); }, "flags agreeing: unchanged"},
		{122, 0x8000, none, [](Scene& s) { return (s.target->Flags & 0x8000u) != 0; }, "target gains flags"},
		{123, (int)active, [](Scene& s) { s.target->Flags |= GameObject::FLAG_ACTIVE; },
			[](Scene& s) { return !s.target->IsActive(); }, "target loses flags"},
		{135, 0,
			[](Scene& s) {
				s.target->SetPosition(vector3df(7, 8, 9));
				s.target->SetRotation(vector3df(0, 1, 0));
			},
			[](Scene& s) {
				return s.self->GetPosition() == vector3df(7, 8, 9) && s.self->GetRotation() == vector3df(0, 1, 0);
			},
			"take the target's place"},
		{137, 0, [](Scene& s) { s.self->SetPosition(vector3df(50, 0, 50)); },
			[](Scene& s) { return s.self->GetPosition() == s.self->GetInitialPosition(); }, "back to the start"},
		{139, 12, none,
			[](Scene& s) { return s.level.Level.cutsceneId == 12 && s.level.Level.cutsceneObject == s.self; },
			"start a cutscene"},
		{139, 0, none, [](Scene& s) { return s.level.Level.cutsceneId == 0; }, "cutscene 0: nothing"},
		{147, 0, none, [](Scene& s) { return s.owner->Mounted; }, "owner mounted"},
		{153, 0, none, [](Scene& s) { return s.self->FollowObject == s.target; }, "follow the target"},
		{152, 0, [](Scene& s) { s.self->SetFollowObject(s.other); }, [](Scene& s) { return !s.self->FollowObject; },
			"stop following"},
		{154, 0, none, [](Scene& s) { return s.self->CanSnapOnFloor(); }, "snap on floor"},
		{9999, 0, none, [](Scene& s) { return s.self->TriggerBits == 0 && s.self->GetTarget() == s.target; },
			"unknown: nothing"},
	};
	for (const Case& c : cases)
	{
		Scene s;
		c.before(s);
		s.self->State &= ~GameObject::STATE_NEEDS_SYNC3D;
		s.self->ProcessScriptInstruction(c.code, c.arg);
		EXPECT_TRUE(c.check(s)) << c.code << ": " << c.what;
	}
}

TEST(GameObjectScript, InstructionsThatNeedAnObjectDoNothingWithout)
{
	kvtest::ObjectLevel level;
	GameObject* lonely = level.add("lonely");
	lonely->Initialize();
	for (int code : {58, 63, 64, 65, 66, 67, 68, 82, 86, 104, 113, 122, 123, 135, 147, 148})
		lonely->ProcessScriptInstruction(code, 1);
	EXPECT_FALSE(lonely->IsUnspawned());
	EXPECT_EQ(level.objects().Size(), 1) << "86 without target spawns nothing";
}

TEST(GameObjectScript, SpawningTakesAPooledObjectOrMakesAnOwnedOne)
{
	kvtest::ObjectLevel level;
	level.metatypes(kvtest::MetatypeTableWriter::numbered(8, {}).build());
	GameObject* spawner = level.add("spawner");
	spawner->Initialize();
	spawner->SetPosition(vector3df(30, 0, 40));
	// nothing pooled: a new object owned by the spawner, unspawned with it
	spawner->ProcessScriptInstruction(84, 5);
	ASSERT_EQ(level.objects().Size(), 2);
	GameObject* made = level.objects().GetLast();
	EXPECT_EQ(made->GetOwner(), spawner);
	EXPECT_EQ(made->GetPosition(), vector3df(30, 0, 40));
	EXPECT_TRUE(made->IsInitialized());
	spawner->Unspawn();
	EXPECT_TRUE(made->IsUnspawned());

	// a pooled one is respawned at the target and no longer counts as placed in the level
	GameObject* pooled = level.objects().SpawnGameObject(6, nullptr);
	pooled->Unspawn();
	GameObject* user = level.add("user");
	user->Initialize();
	user->SetTarget(spawner);
	spawner->SetPosition(vector3df(1, 2, 3));
	user->ProcessScriptInstruction(86, 6);
	EXPECT_FALSE(pooled->IsUnspawned());
	EXPECT_FALSE(pooled->PlacedInLevel);
	EXPECT_EQ(pooled->GetPosition(), vector3df(1, 2, 3));
}

} // namespace
