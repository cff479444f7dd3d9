// Trigger zones and pickups made from written records: objects moving in and out, the triggers
// they fire, the watched and target lists across creations and deletions, the action buttons and
// the items a character picks up.
#include "game/objects/Character.h"
#include "game/objects/PickableObject.h"
#include "game/objects/TriggerZone.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using ruv::core::vector3df;
using kvtest::TriggerZoneRecord;

namespace
{

//! The player's side as the zones see it: unlocked weapons, weapon slots with their ammunition
//! types, reserves, and the HUD's action buttons as they were shown.
struct Services : ZoneServices
{
	Services() { ZoneServices::Register(this); }
	~Services() override { ZoneServices::Register(nullptr); }
	bool IsWeaponUnlocked(Character&, int w) override { return w == unlocked; }
	void ActivateActionButton(int code, int slot, int x) override { shown.push_back({code, slot, x}); }
	void UpdateActionButton(int code, int slot, int x) override { updated.push_back({code, slot, x}); }
	void DeactivateActionButton(int slot) override { hidden.push_back(slot); }
	void StartWeaponSwap(Character&, TriggerZone&, int weaponId) override { swaps.push_back(weaponId); }
	int GetWeaponSlotCount(Character&) override { return (int)slotAmmoTypes.size(); }
	int GetWeaponAmmoType(Character&, int slot) override { return slotAmmoTypes[slot]; }
	bool IsIdWeaponUnlocked(Character&, int) override { return true; }
	void AddAmmo(Character&, int type, int n) override { ammo[type] += n; }
	void AddGrenades(Character&, int n) override { frags += n; }
	void AddFlashGrenades(Character&, int n) override { flashes += n; }

	struct Button
	{
		int code, slot, x;
		bool operator==(const Button& o) const { return code == o.code && slot == o.slot && x == o.x; }
	};
	int unlocked = -1;
	std::vector<Button> shown, updated;
	std::vector<int> hidden;
	std::vector<int> swaps;
	std::vector<int> slotAmmoTypes;
	int ammo[4] = {};
	int frags = 0, flashes = 0;
};

struct ZoneLevel : kvtest::ObjectLevel
{
	//! A zone of the record at the origin, a 200-unit cube from its size fields unless given none.
	TriggerZone* zone(const std::string& name, const TriggerZoneRecord& r, int size = 200)
	{
		kvtest::LevelObjectRecord o = kvtest::objectrecords::triggerZone(name, 0, 0, 0, r, size, size, size);
		return static_cast<TriggerZone*>(loadRecord(o));
	}
	GameObject* loadRecord(const kvtest::LevelObjectRecord& o)
	{
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, o.record);
		for (int32_t v : o.tail)
			kvtest::putBEInt(bytes, v);
		bytes += o.tailBytes;
		return loadBytes(bytes);
	}
	GameObject* at(const std::string& name, float x, int type = 0)
	{
		GameObject* o = add(name, type);
		o->SetPosition(vector3df(x, 0, 0));
		return o;
	}
};

//! Consumes the triggers set since the last call: one bit per trigger number.
unsigned fired(GameObject* o)
{
	const unsigned bits = o->TriggerBits;
	o->ClearTriggers();
	return bits;
}

TEST(TriggerZone, ReadsItsRecordAndBuildsItsBoxFromTheSize)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.storedAmmo = {0, 12};
	r.buttons = {5, 9};
	r.filters = {"hero"};
	r.targets = {"door"};
	r.turretFlag = 7;
	r.triggerId = 3;
	r.triggerBack = 1;
	kvtest::LevelObjectRecord o = kvtest::objectrecords::triggerZone("zone", 100, 0, 50, r, 100, 40, 60);
	o.record.rotation[1] = 90;
	TriggerZone* z = static_cast<TriggerZone*>(level.loadRecord(o));
	ASSERT_NE(z, nullptr);
	EXPECT_EQ(z->GetType(), GameObject::TYPE_TRIGGER_ZONE);
	EXPECT_EQ(z->GetButtonCount(), 2);
	EXPECT_EQ(z->GetStoredAmmo(1), 12);
	EXPECT_EQ(z->GetTriggerId(), 3);
	EXPECT_EQ(z->GetTurretFlag(), 7);
	z->Initialize();
	// turned 90 degrees: width and depth change axes
	const ruv::core::aabbox3df& b = z->GetZone(0);
	EXPECT_NEAR(b.minCorner.X, 100 - 20, 1e-3);
	EXPECT_NEAR(b.maxCorner.Z, 50 + 50, 1e-3);
	EXPECT_NEAR(b.maxCorner.Y, 30, 1e-3);
}

// A zone's box bounds its whole turned rectangle: a square turned 45 or 135 degrees keeps its inside.
TEST(TriggerZone, ATurnedSquareBoundsItsWholeArea)
{
	ZoneLevel level;
	for (int degrees : {0, 30, 45, 90, 135})
	{
		kvtest::LevelObjectRecord o = kvtest::objectrecords::triggerZone(
			"square" + std::to_string(degrees), 0, 0, 0, TriggerZoneRecord(), 200, 200, 200);
		o.record.rotation[1] = degrees;
		TriggerZone* z = static_cast<TriggerZone*>(level.loadRecord(o));
		ASSERT_NE(z, nullptr) << degrees;
		z->Initialize();
		const float a = degrees * 0.017453292f;
		const float half = 100 * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
		EXPECT_NEAR(z->GetZone(0).maxCorner.X, half, 1e-2) << degrees;
		EXPECT_NEAR(z->GetZone(0).minCorner.Z, -half, 1e-2) << degrees;
		EXPECT_TRUE(z->TestInZone(vector3df(0, 0, 0))) << degrees;
		EXPECT_TRUE(z->TestInZone(vector3df(0, 0, 95))) << degrees;
	}
}

TEST(TriggerZone, DamagedRecordsMakeNoObject)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.buttons = {3};
	r.filters = {"a", "b"};
	r.targets = {"t"};
	kvtest::LevelObjectRecord whole = kvtest::objectrecords::triggerZone("zone", 0, 0, 0, r);
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, whole.record);
	const size_t basicSize = bytes.size();
	bytes += whole.tailBytes;
	for (size_t cut = basicSize; cut < bytes.size(); ++cut)
	{
		std::string part = bytes.substr(0, cut);
		EXPECT_EQ(level.loadBytes(part), nullptr) << cut;
	}
	for (int which = 0; which < 3; ++which)
	{
		TriggerZoneRecord big = r;
		(which == 0 ? big.buttonCountOverride : which == 1 ? big.filterCountOverride : big.targetCountOverride) =
			0x7FFFFFFF;
		kvtest::LevelObjectRecord o = kvtest::objectrecords::triggerZone("zone", 0, 0, 0, big);
		EXPECT_EQ(level.loadRecord(o), nullptr) << which;
	}
	EXPECT_EQ(level.objects().Size(), 0);
}

TEST(TriggerZone, CountsObjectsInAndOutAndFiresTheirNumbers)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.filters = {"hero"};
	r.targets = {"door"};
	r.triggerBack = 1;
	TriggerZone* z = level.zone("zone", r);
	GameObject* a = level.at("hero_a", 500);
	GameObject* b = level.at("hero_b", 500);
	GameObject* door = level.at("door", 900);
	z->Initialize();
	ASSERT_EQ(z->GetWatchedCount(), 2);
	ASSERT_EQ(z->GetTargetCount(), 2) << "the door, then the zone itself";
	struct Move
	{
		GameObject* who;
		float x;
		int inside;
		unsigned bits;
	};
	// id -1: each move fires the number inside afterwards
	for (const Move& m : {Move{a, 0, 1, 1u << 1}, Move{b, 10, 2, 1u << 2}, Move{a, 100, 1, 1u << 1},
			 Move{b, -150, 0, 1u << 0}})
	{
		m.who->SetPosition(vector3df(m.x, 0, 0));
		z->Update(33);
		EXPECT_EQ(z->GetNumObjectsInZone(), m.inside) << m.x;
		EXPECT_EQ(fired(door), m.bits) << m.x;
		EXPECT_EQ(fired(m.who), m.bits) << "trigger back";
		EXPECT_EQ(fired(z), m.bits);
	}
	// a face of the box is outside: comparisons are strict
	a->SetPosition(vector3df(100, 0, 0));
	z->Update(33);
	EXPECT_EQ(z->GetNumObjectsInZone(), 0);
	EXPECT_TRUE(z->TestInZone(vector3df(99.9f, 99.9f, -99.9f)));
	// an unspawned target is passed over
	door->Unspawn();
	a->SetPosition(vector3df(0, 0, 0));
	z->Update(33);
	EXPECT_EQ(fired(door), 0u);
}

TEST(TriggerZone, AllInsideModeFiresOnlyWhenEveryoneIsInAndWhenThatEnds)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.filters = {"guard"};
	r.allInside = 1;
	r.triggerId = 4;
	TriggerZone* z = level.zone("zone", r);
	std::vector<GameObject*> guards = {level.at("guard_1", 500), level.at("guard_2", 500), level.at("guard_3", 500)};
	z->Initialize();
	for (int i = 0; i < 3; ++i)
	{
		guards[i]->SetPosition(vector3df(0, 0, 0));
		z->Update(33);
		EXPECT_EQ(fired(z), i == 2 ? 1u << 4 : 0u) << i;
	}
	for (int i = 0; i < 3; ++i)
	{
		guards[i]->SetPosition(vector3df(500, 0, 0));
		z->Update(33);
		EXPECT_EQ(fired(z), i == 0 ? 1u << 4 : 0u) << i;
	}
}

TEST(TriggerZone, FiltersChooseTheWatchedObjects)
{
	ZoneLevel level;
	level.add("crate");
	GameObject* gone = level.add("barrel");
	gone->Unspawn();
	TriggerZone* all = level.zone("all", TriggerZoneRecord());
	TriggerZoneRecord marked;
	marked.markerFilter = "m";
	marked.filters = {"crate"};
	TriggerZone* none = level.zone("marked", marked);
	TriggerZoneRecord many;
	many.filters = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "crate"};
	TriggerZone* nine = level.zone("nine", many);
	TriggerZoneRecord empty;
	empty.filters = {""};
	TriggerZone* emptyList = level.zone("empty", empty);
	for (TriggerZone* z : {all, none, nine, emptyList})
		z->Initialize();
	EXPECT_EQ(all->GetWatchedCount(), 6) << "every object, unspawned ones and zones too";
	EXPECT_EQ(none->GetWatchedCount(), 0) << "a marker filter never holds";
	EXPECT_EQ(nine->GetWatchedCount(), 0) << "only the first eight names are tested";
	EXPECT_EQ(emptyList->GetWatchedCount(), 6) << "one empty name is no filter";
}

TEST(TriggerZone, DeletedObjectsLeaveTheListsAndAnotherTakesTheirPlace)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.filters = {"hero"};
	r.targets = {"hero"};
	TriggerZone* z = level.zone("zone", r);
	GameObject* a = level.at("hero_a", 0);
	GameObject* b = level.at("hero_b", 500);
	z->Initialize();
	z->Update(33);
	ASSERT_EQ(z->GetNumObjectsInZone(), 1);
	fired(z);
	a->RequestDelete();
	level.objects().DeleteRequestedObjects();
	EXPECT_EQ(z->GetNumObjectsInZone(), 0) << "the deleted object left the zone";
	EXPECT_EQ(fired(z), 1u << 0);
	ASSERT_EQ(z->GetWatchedCount(), 1);
	EXPECT_EQ(z->GetWatched(0), b);
	ASSERT_EQ(z->GetTargetCount(), 2);
	EXPECT_EQ(z->GetCachedTarget(0), b);
	// a pooled object joins unannounced: the rebuild finds as many members as before, another one
	b->SetPosition(vector3df(0, 0, 0));
	z->Update(33);
	GameObject* c = level.at("hero_c", 500);
	b->RequestDelete();
	level.objects().DeleteRequestedObjects();
	ASSERT_EQ(z->GetWatchedCount(), 1);
	EXPECT_EQ(z->GetWatched(0), c);
	EXPECT_EQ(z->GetNumObjectsInZone(), 0);
	EXPECT_EQ(z->GetCachedTarget(0), c);
}

TEST(TriggerZone, RecordsOfOneNameMergeIntoOneZone)
{
	ZoneLevel level;
	TriggerZone* z = level.zone("room", TriggerZoneRecord());
	ASSERT_NE(z, nullptr);
	kvtest::LevelObjectRecord second = kvtest::objectrecords::triggerZone("room", 1000, 20, 300, TriggerZoneRecord());
	second.record.scale[0] = 101;
	EXPECT_EQ(level.loadRecord(second), nullptr) << "no object: a box";
	EXPECT_EQ(level.objects().Size(), 1);
	ASSERT_EQ(z->GetZoneCount(), 2);
	EXPECT_EQ(z->GetZone(1).minCorner, vector3df(950, 250, -70));
	EXPECT_EQ(z->GetZone(1).maxCorner, vector3df(1050, 350, 30));
	// a mirrored (negative) scale gives the same box, not one turned inside out
	second.record.scale[0] = -101;
	EXPECT_EQ(level.loadRecord(second), nullptr);
	ASSERT_EQ(z->GetZoneCount(), 3);
	EXPECT_EQ(z->GetZone(2).minCorner, vector3df(950, 250, -70));
	EXPECT_EQ(z->GetZone(2).maxCorner, vector3df(1050, 350, 30));
	for (int i = 3; i < TriggerZone::MaxBoxes; ++i)
		EXPECT_TRUE(z->AddZone(ruv::core::aabbox3df(0, 0, 0, 1, 1, 1)));
	EXPECT_FALSE(z->AddZone(ruv::core::aabbox3df(0, 0, 0, 1, 1, 1))) << "an 11th box";
	z->Unspawn();
	EXPECT_NE(level.loadRecord(second), nullptr) << "a zone out of play takes no box";
}

TEST(TriggerZone, ScriptInstructionsFireTriggers)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.targets = {"door"};
	r.triggerId = -1;
	TriggerZone* z = level.zone("zone", r);
	GameObject* door = level.add("door");
	z->Initialize();
	struct Op
	{
		int op;
		unsigned bits;
	};
	for (const Op& o : {Op{96, 1u}, Op{103, 1u << 7}, Op{95, 1u}, Op{99, 1u << 3}})
	{
		z->ProcessScriptInstruction(o.op, 0);
		EXPECT_EQ(fired(door), o.bits) << o.op;
		EXPECT_EQ(fired(z), o.bits) << o.op;
	}
	// 219 makes the zone's user follow it, 218 stops
	GameObject* user = level.add("user");
	z->SetUser(user);
	z->ProcessScriptInstruction(219, 0);
	EXPECT_EQ(user->FollowObject, z);
	z->ProcessScriptInstruction(218, 0);
	EXPECT_EQ(user->FollowObject, nullptr);
}

TEST(TriggerZone, ZoneFollowingAnObjectMovesItsBoxes)
{
	ZoneLevel level;
	TriggerZone* z = level.zone("zone", TriggerZoneRecord());
	GameObject* lift = level.at("lift", 0);
	lift->InitialPosition = lift->GetPosition();
	z->Initialize();
	z->SetFollowObject(lift);
	lift->SetPosition(vector3df(300, 50, 0));
	z->Update(33);
	EXPECT_EQ(z->GetPosition(), vector3df(300, 50, 0));
	EXPECT_TRUE(z->TestInZone(vector3df(300, 50, 0)));
	EXPECT_FALSE(z->TestInZone(vector3df(0, 0, 0)));
}

TEST(TriggerZone, ActionButtonsOfferTheWeaponsLyingInTheZone)
{
	Services s;
	ZoneLevel level;
	GameObject* player = level.add("player", GameObject::TYPE_CHARACTER);
	static_cast<Character*>(player)->PlayerFlag = true;
	level.Level.mainCharacter = static_cast<Character*>(player);
	TriggerZoneRecord r;
	// weapon 1 (odd, rounds stored), weapon 2 (even), weapon 3 (odd, none stored), a plain code
	r.buttons = {5, 8, 9, 20};
	r.storedAmmo = {30, 0, 0, 0};
	TriggerZone* z = level.zone("zone", r);
	s.unlocked = 3;
	z->ProcessScriptInstruction(161, 0);
	// 240 - 40 * 3 for the first, 80 apart
	EXPECT_EQ(s.shown, (std::vector<Services::Button>{{5, 0, 120}, {7, 1, 200}, {10, 2, 280}, {20, 3, 360}}));
	z->ProcessScriptInstruction(162, 0);
	EXPECT_EQ(s.hidden, (std::vector<int>{0, 1, 2, 3}));
	// weapon ids of records past any button offer nothing
	EXPECT_EQ(z->SwitchButtonFromWeapons(INT_MAX, INT_MIN, 5, false), 0);
	EXPECT_EQ(z->SwitchButtonFromWeapons(INT_MAX, INT_MAX, 5, false), 0);
	struct Slot
	{
		int slot, weapon;
	};
	for (const Slot& c : {Slot{0, 1}, Slot{1, 2}, Slot{3, -1}, Slot{4, -1}, Slot{-1, -1}})
	{
		EXPECT_EQ(z->GetWeaponIdFromButton(c.slot), c.weapon) << c.slot;
		// the swap instruction starts only for a weapon's slot
		s.swaps.clear();
		z->ProcessScriptInstruction(250, c.slot);
		EXPECT_EQ(s.swaps, c.weapon < 0 ? std::vector<int>{} : std::vector<int>{c.weapon}) << c.slot;
	}

	// dropped = taken: the weapon's button turns even and hands over its rounds
	EXPECT_EQ(z->SwitchButtonFromWeapons(1, 1, 0, false), 30);
	EXPECT_EQ(z->GetButton(0), 6);
	EXPECT_EQ(z->GetStoredAmmo(0), 0);
	// dropping weapon 2 with 15 rounds for weapon 3: 2's slot keeps the rounds, 3's turns even
	s.updated.clear();
	EXPECT_EQ(z->SwitchButtonFromWeapons(2, 3, 15, false), 0);
	EXPECT_EQ(z->GetButton(1), 5 + 2);
	EXPECT_EQ(z->GetStoredAmmo(1), 15);
	EXPECT_EQ(z->GetButton(2), 10);
	EXPECT_EQ(s.updated.size(), 4u);
	// no slot of the taken weapon: nothing
	EXPECT_EQ(z->SwitchButtonFromWeapons(0, 6, 5, false), 0);
}

TEST(TriggerZone, StoredAmmunitionOfAnotherLengthFillsWhatFits)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.buttons = {3, 5, 7};
	r.storedAmmo = {10};
	TriggerZone* z = level.zone("zone", r);
	EXPECT_EQ(z->GetStoredAmmo(0), 10);
	EXPECT_EQ(z->GetStoredAmmo(2), 0);
	r.storedAmmo = {1, 2, 3, 4, 5};
	z = level.zone("other", r);
	EXPECT_EQ(z->GetStoredAmmo(2), 3);
	EXPECT_EQ(z->GetStoredAmmo(3), 0) << "past the buttons";
}

TEST(TriggerZone, CheckpointsBringTheButtonsBack)
{
	ZoneLevel level;
	TriggerZoneRecord r;
	r.buttons = {5};
	r.storedAmmo = {20};
	TriggerZone* z = level.zone("zone", r);
	z->DataFlags |= GameObject::FLAG_CHECKPOINT_RESTORED;
	z->PlacedInLevel = true;
	z->Initialize();
	z->SaveStateOnCheckPoint();
	z->SwitchButtonFromWeapons(1, 1, 0, false);
	ASSERT_EQ(z->GetButton(0), 6);
	z->SetPosition(vector3df(1000, 0, 0));
	z->Update(33);
	ASSERT_FALSE(z->TestInZone(vector3df(0, 0, 0)));
	z->OnMCRespawn();
	EXPECT_EQ(z->GetButton(0), 5);
	EXPECT_EQ(z->GetStoredAmmo(0), 20);
	EXPECT_EQ(z->GetPosition(), vector3df(0, 0, 0));
	EXPECT_TRUE(z->TestInZone(vector3df(0, 0, 0))) << "the boxes came back with it";
}

// ---- pickups

PickableObject* pickup(ZoneLevel& level, const kvtest::PickupRecord& p, const std::vector<int>& scale = {100, 100, 100})
{
	TriggerZoneRecord zone;
	zone.filters = {"player"};
	kvtest::LevelObjectRecord o = kvtest::objectrecords::pickup("ammo_box", 0, 0, 0, zone, p);
	for (int i = 0; i < 3; ++i)
		o.record.scale[i] = scale[i];
	return static_cast<PickableObject*>(level.loadRecord(o));
}

TEST(Pickup, BoxSpansItsHalfWidthAndScaledHeight)
{
	ZoneLevel level;
	kvtest::PickupRecord p;
	p.halfWidth = 40;
	// the record's scale goes x, z, y
	PickableObject* box = pickup(level, p, {100, 100, 200});
	ASSERT_NE(box, nullptr);
	box->SetPosition(vector3df(10, 0, 20));
	box->Initialize();
	EXPECT_EQ(box->GetZone(0).minCorner, vector3df(-30, -300, -20));
	EXPECT_EQ(box->GetZone(0).maxCorner, vector3df(50, 300, 60));
	// a mirrored (negative) scale or width spans the same box, not one turned inside out
	p.halfWidth = -40;
	PickableObject* mirrored = pickup(level, p, {-100, 100, -200});
	ASSERT_NE(mirrored, nullptr);
	mirrored->SetPosition(vector3df(10, 0, 20));
	mirrored->Initialize();
	EXPECT_EQ(mirrored->GetZone(0).minCorner, vector3df(-30, -300, -20));
	EXPECT_EQ(mirrored->GetZone(0).maxCorner, vector3df(50, 300, 60));
	EXPECT_TRUE(mirrored->TestInZone(vector3df(10, 0, 20)));
}

TEST(Pickup, CharacterTakesWhatItCanUse)
{
	Services s;
	s.slotAmmoTypes = {1, 3};
	ZoneLevel level;
	kvtest::PickupRecord p;
	// 30 rounds of type 0 (no weapon takes it), 20 of type 3, 2 frags, 0 flashes, a kind of nothing
	p.kinds = {0, 3, 5, 6, 4, 9};
	p.amounts = {30, 20, 2, 0, 7, 1};
	PickableObject* box = pickup(level, p);
	GameObject* player = level.at("player", 500, GameObject::TYPE_CHARACTER);
	GameObject* crate = level.at("player_crate", 500);
	box->Initialize();
	ASSERT_EQ(box->GetItemCount(), 6);
	player->SetPosition(vector3df(0, 0, 0));
	crate->SetPosition(vector3df(0, 0, 0));
	box->Update(33);
	EXPECT_EQ(box->GetNumObjectsInZone(), 2) << "the crate counts, but picks nothing";
	EXPECT_EQ(s.ammo[0], 0);
	EXPECT_EQ(s.ammo[3], 20);
	EXPECT_EQ(s.frags, 2) << "once: only the character picks";
	EXPECT_EQ(s.flashes, 0);
	// a respawn with the player inside counts it in once at the next update
	box->Respawn();
	box->Update(33);
	EXPECT_EQ(box->GetNumObjectsInZone(), 2);
	EXPECT_EQ(s.frags, 4);
}

TEST(Pickup, AmountsShorterThanKindsLimitTheItems)
{
	ZoneLevel level;
	kvtest::PickupRecord p;
	p.kinds = {5, 6, 5};
	p.amounts = {1};
	PickableObject* box = pickup(level, p);
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->GetItemCount(), 1);
	p.kinds.assign(20, 5);
	p.amounts.assign(20, 1);
	EXPECT_EQ(pickup(level, p)->GetItemCount(), PickableObject::MaxItems);
	// cut inside the pickup's own fields
	kvtest::LevelObjectRecord o = kvtest::objectrecords::pickup("cut", 0, 0, 0, TriggerZoneRecord(), p);
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, o.record);
	bytes += o.tailBytes;
	const size_t size = level.objects().Size();
	for (size_t cut = bytes.size() - 4 * 44; cut < bytes.size(); ++cut)
	{
		std::string part = bytes.substr(0, cut);
		EXPECT_EQ(level.loadBytes(part), nullptr) << cut;
	}
	EXPECT_EQ(level.objects().Size(), size);
}

} // namespace
