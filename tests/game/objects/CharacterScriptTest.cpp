// A character's own conditions and instructions: run by its state machine from written state data,
// and as tables on characters loaded from written records.
#include "game/hud/Hud.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int Rifle = 100, Pistol = 101, Smg = 2464, Shotgun = 2462, TurretGun = 110;

//! A level whose metatypes make weapons and frag grenades.
struct ScriptLevel : kvtest::ObjectLevel
{
	ScriptLevel()
	{
		std::vector<std::pair<int, int32_t>> types = {
			{Rifle, 9}, {Pistol, 9}, {Smg, 9}, {Shotgun, 9}, {Character::FragGrenade, 11}, {TurretGun, 10}};
		kvtest::MetatypeTableWriter table = kvtest::MetatypeTableWriter::numbered(2480, types);
		const kvtest::WeaponPartRecord gun;
		for (const auto& t : types)
		{
			const std::string name = "mt" + std::to_string(t.first);
			if (t.second == 9)
				table.entries[t.first] = kvtest::objectrecords::weapon(name, -1, gun);
			else if (t.second == 10)
				table.entries[t.first] = kvtest::objectrecords::turret(name, -1, gun, {}, {}, {}, 0, 0, 0);
			else
				table.entries[t.first] = kvtest::objectrecords::grenade(name, 10, 3000, -980, 50);
		}
		metatypes(table.build());
		GameSettings::GetInstance()->Difficulty = 1;
		GameSettings::GetInstance()->MultiplayerClass = -1;
	}
	Character* fighter(const std::string& name, int faction, std::vector<int32_t> stateData = {})
	{
		kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter(name, faction, 0, 0, 0, {Rifle, Pistol});
		r.record.stateData = stateData;
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, r.record);
		kvtest::ObjectRecordWriter::character(bytes, r.character);
		GameObject* o = loadBytes(bytes);
		if (!o || o->GetType() != GameObject::TYPE_CHARACTER)
			return nullptr;
		o->Initialize();
		return static_cast<Character*>(o);
	}
};

int countObjects(GameObjectManager& objects)
{
	int n = 0;
	for (GameObject* o = objects.GetHead(); o; o = o->Next)
		++n;
	return n;
}

//! A state of the type running the instruction on entry, leaving for next on the condition tokens.
kvtest::StateDataWriter::State scriptState(int type, int instruction, int arg, std::vector<int32_t> condition = {},
	int next = -1, int turnStep = 0)
{
	kvtest::StateDataWriter::State s;
	s.type = type;
	if (!condition.empty())
	{
		condition.push_back(next);
		s.transitions.push_back(condition);
	}
	kvtest::ObjectStateRecord r;
	r.instructionCode = instruction;
	r.instructionArg = arg;
	r.turnStep = turnStep;
	s.raw = kvtest::ObjectStateRecord::build(r, type);
	return s;
}

class CharacterScript : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		// 0: asks to crouch, leaves on that flag; 1: health to 40, leaves once hit; 2: starts shooting
		kvtest::StateDataWriter machine;
		machine.state(scriptState(13, 124, Character::BEHAVIOUR_CROUCH, {129}, 1));
		machine.state(scriptState(13, 73, 40, {83}, 2));
		machine.state(scriptState(13, 226, 0));
		// a move state turning 30 degrees a step
		kvtest::StateDataWriter walk;
		walk.state(scriptState(17, -1, 0, {}, -1, 30));
		kvtest::ResourceTableWriter table;
		table.add("data/states/ai.bin");
		table.add("data/states/walk.bin");
		write("data/states/ai.bin", machine.build());
		write("data/states/walk.bin", walk.build());
		startTable(table);
	}
	void TearDown() override
	{
		Level.reset();
		GameContent::TearDown();
	}
	std::unique_ptr<ScriptLevel> Level{new ScriptLevel()};
};

TEST_F(CharacterScript, StateDataRunsTheCharactersOwnConditionsAndInstructions)
{
	Character* c = Level->fighter("ai", Character::FACTION_BAD, {0});
	Character* shooter = Level->fighter("shooter", Character::FACTION_GOOD);
	ASSERT_TRUE(c && shooter);
	ASSERT_NE(c->Automat, nullptr);
	for (int frame = 0; frame < 3; ++frame)
		c->Update(30);
	EXPECT_TRUE(c->BehaviourFlags & Character::BEHAVIOUR_CROUCH) << "124 ran on entry, 129 saw it";
	EXPECT_EQ(c->GetHealth(), 40) << "73 lowered the health";
	EXPECT_EQ(c->GetNumAttackers(), 0) << "without an attacker";
	EXPECT_EQ(c->CurrentAction, Character::ACTION_NONE) << "83 holds until a hit";

	c->DamageHealth(shooter, 1, false, false);
	ASSERT_TRUE(c->WasHit);
	for (int frame = 0; frame < 3; ++frame)
		c->Update(30);
	EXPECT_FALSE(c->WasHit) << "83 consumed the hit";
	EXPECT_EQ(c->CurrentAction, Character::ACTION_SHOOT) << "226 started shooting";
}

TEST_F(CharacterScript, TurnConditionReadsTheMoveStatesTurnStep)
{
	Character* c = Level->fighter("walker", Character::FACTION_BAD, {1});
	ASSERT_TRUE(c && c->Automat);
	c->Update(30);
	const StateAutomat::State* walking = c->Automat->GetCurrentState();
	ASSERT_NE(walking, nullptr);
	ASSERT_EQ(walking->Record->type, 17);
	// heading 0 faces +z: a waypoint ahead, one 20 degrees aside, one 40 aside, one behind
	struct Case
	{
		float x, z;
		int within, beyond;
	} cases[] = {{0, 100, 1, 0}, {34.2f, 94, 1, 0}, {64.3f, 76.6f, 0, 0}, {0, -100, 0, 1}};
	c->Rotation.Y = 0;
	c->Position = {0, 0, 0};
	for (const Case& k : cases)
	{
		// heading faces atan2(dz, dx) - 90 degrees: swap to put the test points in front
		c->NextWaypoint = {-k.x, 0, k.z};
		EXPECT_EQ(c->SA_CheckCondition(*walking, 51), k.within) << k.x << "," << k.z;
		EXPECT_EQ(c->SA_CheckCondition(*walking, 50), k.beyond) << k.x << "," << k.z;
	}
	Structs::SA_State plain{};
	plain.type = 13;
	plain.subAutomat = -1;
	StateAutomat::State other(*c->Automat, plain);
	c->NextWaypoint = {0, 0, 100};
	EXPECT_EQ(c->SA_CheckCondition(other, 51), 0) << "only move states have an angle";
}

TEST_F(CharacterScript, ConditionsConsumeWhatTheyTest)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	Character* player = Level->fighter("p", Character::FACTION_GOOD);
	ASSERT_TRUE(c && player);
	Structs::SA_State record{};
	record.type = 13;
	record.subAutomat = -1;
	StateAutomat machine(*c, nullptr);
	StateAutomat::State state(machine, record);
	GameObject* smg = Level->objects().SpawnGameObject(Smg, nullptr);
	GameObject* shotgun = Level->objects().SpawnGameObject(Shotgun, nullptr);
	ASSERT_TRUE(smg && shotgun);

	// the hit flag: 192 (metatype 2464) and 193 (2462) consume it only for their own weapon
	c->WasHit = true;
	c->LastHittingObject = smg;
	EXPECT_EQ(c->SA_CheckCondition(state, 193), 0);
	EXPECT_TRUE(c->WasHit) << "another weapon leaves the flag";
	EXPECT_EQ(c->SA_CheckCondition(state, 192), 1);
	EXPECT_EQ(c->SA_CheckCondition(state, 192), 0) << "once per hit";
	c->WasHit = true;
	c->LastHittingObject = shotgun;
	EXPECT_EQ(c->SA_CheckCondition(state, 198), 0) << "not a grenade";
	EXPECT_EQ(c->SA_CheckCondition(state, 83), 1);
	EXPECT_EQ(c->SA_CheckCondition(state, 83), 0);

	struct Case
	{
		int code;
		std::function<void()> setUp;
		int first, second;
	};
	const std::vector<Case> cases = {
		{90, [&] { c->ActiveCommand = 3; }, 1, 0},
		{91, [&] { c->ActiveCommand = 3; }, 0, 0},
		{89, [&] { c->ActiveCommand = 1; }, 1, 1},
		{148, [&] { c->CurrentAction = 6; }, 1, 0},
		{151, [&] { c->CurrentAction = 6; }, 1, 0},
		{150, [&] { c->CurrentAction = 7; }, 0, 0},
		{146, [&] { c->CurrentAction = Character::ACTION_RELOAD; }, 1, 1},
		{165, [&] { c->CurrentAction = Character::ACTION_GRAB_FLASH_GRENADE; }, 1, 1},
		{171, [&] { c->CurrentAction = Character::ACTION_RELEASE_TURRET; }, 1, 1},
		{119, [] {}, 100, 100},
		{85, [&] { c->Health = 12.9f; }, 12, 12},
		{112, [&] { c->FlinchType = 2; }, 1, 1},
		{110, [&] { c->FlinchType = 0; }, 0, 0},
		{117, [&] { c->DeathType = 3; }, 1, 1},
		{54, [&] { c->Crouched = true; }, 0, 0},
		{72, [] {}, 0, 0},
		{127, [&] { c->BehaviourFlags = Character::BEHAVIOUR_STAND; }, 0, 0},
		{130, [] {}, 1, 1},
		{80, [&] { c->SetTarget(player); }, 1, 1},
		{80, [&] { c->SetTarget(c); }, 0, 0},
		{105, [] {}, 0, 0},
		{57, [&] { c->MovementType = 2; }, 1, 1},
		{53, [&] { c->MovementType = 4; }, 1, 1},
		{53, [&] { c->MovementType = 3; }, 0, 0},
		{106, [] {}, 2, 2},
		{21, [] {}, 1, 1},
	};
	for (const Case& k : cases)
	{
		k.setUp();
		EXPECT_EQ(c->SA_CheckCondition(state, k.code), k.first) << k.code;
		EXPECT_EQ(c->SA_CheckCondition(state, k.code), k.second) << k.code << " again";
	}
	EXPECT_EQ(c->ActiveCommand, 1);
}

TEST_F(CharacterScript, AllyInTheLineOfFireBlocksTheShot)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	Character* enemy = Level->fighter("e", Character::FACTION_GOOD);
	Character* ally = Level->fighter("a", Character::FACTION_BAD);
	ASSERT_TRUE(c && enemy && ally);
	Structs::SA_State record{};
	record.type = 13;
	record.subAutomat = -1;
	StateAutomat machine(*c, nullptr);
	StateAutomat::State state(machine, record);
	c->SecondTarget = enemy;
	EXPECT_EQ(c->SA_CheckCondition(state, 200), 0) << "not in a list";
	// the last sight ray toward the enemy stopped at whom it hit first
	c->Visibles[3] = enemy;
	c->VisibleCount = 1;
	c->VisibleResults[3][0].object = ally;
	EXPECT_EQ(c->SA_CheckCondition(state, 200), 1);
	c->VisibleResults[3][0].object = enemy;
	EXPECT_EQ(c->SA_CheckCondition(state, 200), 0) << "the enemy itself is no ally";
	c->VisibleResults[3][0].object = nullptr;
	EXPECT_EQ(c->SA_CheckCondition(state, 200), 0) << "a clear line";
	c->Visibles[3] = nullptr;
	c->VisibleCount = 0;
}

TEST_F(CharacterScript, ConditionsWithoutAWeaponInHand)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	ASSERT_TRUE(c);
	Structs::SA_State record{};
	record.type = 21;
	record.subAutomat = -1;
	StateAutomat machine(*c, nullptr);
	StateAutomat::State state(machine, record);
	Weapon* held = c->GetWeaponInHand();
	ASSERT_NE(held, nullptr);
	held->Ammo = 0;
	held->OwnerValueE = 2;
	held->OwnerValueF = 1;
	EXPECT_EQ(c->SA_CheckCondition(state, 208), 1) << "an empty magazine";
	EXPECT_EQ(c->SA_CheckCondition(state, 136), 1);
	EXPECT_EQ(c->SA_CheckCondition(state, 140), 1);
	EXPECT_EQ(c->SA_CheckCondition(state, 211), c->GetAmmo(held->GetAmmoType()));

	c->UnlockedFlags[0] = c->UnlockedFlags[1] = 0;
	c->CurrentWeaponSlot = -1;
	ASSERT_EQ(c->GetWeaponInHand(), nullptr);
	EXPECT_EQ(c->SA_CheckCondition(state, 208), 0);
	EXPECT_EQ(c->SA_CheckCondition(state, 211), 0);
	EXPECT_EQ(c->SA_CheckCondition(state, 68), 1);
	EXPECT_EQ(c->SA_CheckCondition(state, 136), 0);
	EXPECT_EQ(c->SA_CheckCondition(state, 177), 0);
}

TEST_F(CharacterScript, InstructionsAsTheirTableSays)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	Character* victim = Level->fighter("v", Character::FACTION_GOOD);
	ASSERT_TRUE(c && victim);

	// 73 above the health raises it without a damage event
	c->ProcessScriptInstruction(73, 150);
	EXPECT_EQ(c->GetHealth(), 150);
	EXPECT_FALSE(c->WasHit);

	// 69 without an argument, damage value or weapon deals nothing
	c->Damage = 0;
	c->UnlockedFlags[0] = c->UnlockedFlags[1] = 0;
	c->CurrentWeaponSlot = -1;
	ASSERT_EQ(c->GetWeaponInHand(), nullptr);
	c->SetTarget(victim);
	c->ProcessScriptInstruction(69, 0);
	EXPECT_EQ(victim->GetHealth(), 100);
	// with an argument it kills, and the targets go
	c->EnemyTarget = victim;
	c->TargetChanged = false;
	c->ProcessScriptInstruction(69, 500);
	EXPECT_LE(victim->GetHealth(), 0);
	EXPECT_EQ(c->EnemyTarget, nullptr);
	EXPECT_TRUE(c->TargetChanged);

	// 226 leaves a running action
	c->CurrentAction = Character::ACTION_RELOAD;
	c->ProcessScriptInstruction(226, 0);
	EXPECT_EQ(c->CurrentAction, Character::ACTION_RELOAD);
	c->ProcessScriptInstruction(249, 0);
	c->ProcessScriptInstruction(226, 0);
	EXPECT_EQ(c->CurrentAction, Character::ACTION_SHOOT);
	c->ProcessScriptInstruction(241, 0);
	EXPECT_EQ(c->CurrentAction, Character::ACTION_NONE);

	// 138 leaves scripted mode and its action
	c->CurrentAction = 5;
	c->ProcessScriptInstruction(138, 1);
	EXPECT_TRUE(c->ScriptedMode);
	EXPECT_EQ(c->CurrentAction, 5);
	c->ProcessScriptInstruction(138, 0);
	EXPECT_FALSE(c->ScriptedMode);
	EXPECT_EQ(c->CurrentAction, 0);

	// behaviour flags, movement type, targets and the base's codes
	c->ProcessScriptInstruction(124, 0x30);
	c->ProcessScriptInstruction(125, 0x10);
	EXPECT_EQ(c->BehaviourFlags & 0x30, 0x20);
	c->MovementTypeChanged = false;
	c->ProcessScriptInstruction(151, c->MovementType);
	EXPECT_FALSE(c->MovementTypeChanged);
	c->ProcessScriptInstruction(151, 3);
	EXPECT_TRUE(c->MovementTypeChanged);
	c->EnemyTarget = c->SecondTarget = victim;
	c->ProcessScriptInstruction(117, 0);
	EXPECT_EQ(c->EnemyTarget, nullptr);
	EXPECT_EQ(c->SecondTarget, nullptr);
	c->ProcessScriptInstruction(55, 0);
	EXPECT_FALSE(c->IsVisible()) << "other codes go to the base";
}

TEST_F(CharacterScript, ReloadTakesAtMostItsArgument)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	ASSERT_TRUE(c);
	Weapon* w = c->GetWeaponInHand();
	ASSERT_NE(w, nullptr);
	const int type = w->GetAmmoType();
	ASSERT_GE(type, 0);
	w->MaxAmmo = 30;
	struct Case
	{
		int magazine, reserve, arg, magazineAfter, reserveAfter;
	} cases[] = {
		{10, 60, 5, 15, 55},   // at most 5 although 20 would fit
		{10, 60, 0, 30, 40},   // 0 fills the magazine
		{10, 3, 0, 13, 0},     // the reserve runs out
		{10, -1, 7, 17, -1},   // an unlimited reserve gives what is asked
		// a magazine and its size from a record at the ends of the int range: the room left and
		// the refill are held in it
		{-10, -1, 0, INT_MAX - 10, -1},
		{INT_MAX, -1, 5, INT_MAX, -1},
	};
	for (const Case& k : cases)
	{
		w->MaxAmmo = k.magazine < 0 ? INT_MAX : 30;
		w->Ammo = k.magazine;
		c->Ammo[type] = k.reserve;
		c->ProcessScriptInstruction(233, k.arg);
		EXPECT_EQ(w->Ammo, k.magazineAfter) << k.arg << " from " << k.reserve;
		EXPECT_EQ(c->Ammo[type], k.reserveAfter) << k.arg << " from " << k.reserve;
	}
}

TEST_F(CharacterScript, InstructionsThatNeedSomethingDoNothingWithout)
{
	Character* c = Level->fighter("c", Character::FACTION_BAD);
	Character* player = Level->fighter("p", Character::FACTION_GOOD);
	ASSERT_TRUE(c && player);
	player->PlayerFlag = true;
	const ruv::core::vector3df heading = c->Rotation;
	c->SetTarget(nullptr);
	c->TurretZoneInUse = nullptr;
	for (int code : {74, 144, 145, 230, 135, 136, 129, 79, 222})
		c->ProcessScriptInstruction(code, 0);
	EXPECT_EQ(c->Rotation, heading);
	EXPECT_EQ(c->CurrentAction, Character::ACTION_NONE);
	// a turret zone with nothing behind it mounts nothing
	GameObject* zone = Level->add("zone", GameObject::TYPE_TRIGGER_ZONE);
	c->TurretZoneInUse = zone;
	c->ProcessScriptInstruction(144, 0);
	EXPECT_FALSE(c->OnTurret);
	// 85 of a metatype that makes nothing
	const int before = countObjects(Level->objects());
	c->ProcessScriptInstruction(85, 5000);
	EXPECT_EQ(countObjects(Level->objects()), before);
	c->ProcessScriptInstruction(85, Character::FragGrenade);
	EXPECT_EQ(countObjects(Level->objects()), before + 1) << "a frag grenade is made at the belly";

	// 255 and 256 never act on the player
	Weapon* held = player->GetWeaponInHand();
	ASSERT_NE(held, nullptr);
	player->ProcessScriptInstruction(255, 0);
	EXPECT_EQ(player->GetWeaponInHand(), held);
}

TEST_F(CharacterScript, CheckpointInstructionIsIgnoredInAMatch)
{
	Character* c = Level->fighter("c", Character::FACTION_GOOD);
	ASSERT_TRUE(c);
	c->CheckPoint(false);
	c->Health = 10;
	WorldDescriptor none;
	World syncLevel(none, -1);
	StateAutomat::Interface owner;
	StateAutomat machine(owner, nullptr);
	Structs::Gameplay record{};
	record.subAutomat = -1;
	std::unique_ptr<Gameplay> game(new Gameplay(machine, record));
	game->m_hud = new Hud();
	game->m_sync = new WorldSynchronizer(syncLevel, nullptr);
	c->ProcessScriptInstruction(94, 0);
	EXPECT_EQ(c->GetHealth(), 10) << "a match has no checkpoints";
	delete game->m_sync;
	game->m_sync = nullptr;
	c->ProcessScriptInstruction(94, 0);
	EXPECT_EQ(c->GetHealth(), 100);
}

TEST_F(CharacterScript, ObjectsActOnThePlayerByScript)
{
	Character* player = Level->fighter("p", Character::FACTION_GOOD);
	Character* guard = Level->fighter("g", Character::FACTION_BAD);
	ASSERT_TRUE(player && guard);
	player->PlayerFlag = true;
	World& level = Level->Level;
	level.mainCharacter = player;
	GameObject* zone = Level->add("zone");
	GameObject* turret = Level->objects().SpawnGameObject(TurretGun, nullptr);
	ASSERT_NE(turret, nullptr);

	// 142 mounts a turret only
	zone->SetTarget(guard);
	zone->ProcessScriptInstruction(142, 0);
	EXPECT_EQ(player->TurretZoneInUse, nullptr) << "a character is no turret";
	zone->SetTarget(turret);
	zone->ProcessScriptInstruction(142, 0);
	EXPECT_EQ(player->TurretZoneInUse, zone);
	EXPECT_EQ(player->CurrentAction, Character::ACTION_GRAB_TURRET);

	// 159 shows the target character's health bar
	zone->SetTarget(guard);
	zone->ProcessScriptInstruction(159, 1);
	EXPECT_TRUE(guard->ShowHealthBar);
	zone->ProcessScriptInstruction(159, 0);
	EXPECT_FALSE(guard->ShowHealthBar);

	// 221 without gun nodes throws nothing
	zone->ProcessScriptInstruction(221, 3);

	// 160 fails the mission once; the text 131077 marks the statistics
	level.failTextCount = 2;
	level.failTexts = (int*)CustomAlloc(2 * sizeof(int));
	ASSERT_NE(level.failTexts, nullptr);
	level.failTexts[0] = 5;
	level.failTexts[1] = 131077;
	level.challengeFlags[1] = false;
	zone->ProcessScriptInstruction(160, 1);
	EXPECT_TRUE(level.missionFailed);
	EXPECT_EQ(level.failText, 1);
	EXPECT_TRUE(level.challengeFlags[1]);
	level.challengeFlags[1] = false;
	zone->ProcessScriptInstruction(160, 0);
	EXPECT_EQ(level.failText, 1) << "a failed mission fails once";
	EXPECT_FALSE(level.challengeFlags[1]);
	// an index outside the list has no text
	level.missionFailed = false;
	zone->ProcessScriptInstruction(160, 7);
	EXPECT_FALSE(level.challengeFlags[1]);
	level.mainCharacter = nullptr;
}

TEST_F(CharacterScript, ActionMeterConditions)
{
	GameObject* o = Level->add("o");
	Structs::SA_State record{};
	record.type = 1;
	record.subAutomat = -1;
	StateAutomat machine(*o, nullptr);
	StateAutomat::State state(machine, record);
	EXPECT_EQ(o->SA_CheckCondition(state, 207), 0) << "no HUD";
	StateAutomat::Interface owner;
	StateAutomat gameMachine(owner, nullptr);
	Structs::Gameplay gameRecord{};
	gameRecord.subAutomat = -1;
	std::unique_ptr<Gameplay> game(new Gameplay(gameMachine, gameRecord));
	game->m_hud = new Hud();
	game->m_hud->StartActionMeter(1000);
	EXPECT_EQ(o->SA_CheckCondition(state, 206), 0);
	game->m_hud->ActionMeterElapsed = 333;
	EXPECT_EQ(o->SA_CheckCondition(state, 206), 1);
	EXPECT_EQ(o->SA_CheckCondition(state, 207), 33);
	EXPECT_EQ(o->SA_CheckCondition(state, 204), 0) << "no player, no arms";
}

} // namespace
