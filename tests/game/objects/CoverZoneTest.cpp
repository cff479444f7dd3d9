// Cover zones read from written object records: capacity and height from the scale, the box and
// the cover line, spots, eviction, activation, the player walking in and out, and the deletion
// notice through the level's object manager.
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using ruv::core::vector3df;
namespace rec = kvtest::objectrecords;

class CoverZones : public ::testing::Test
{
protected:
	CoverZone* zone(const kvtest::LevelObjectRecord& r, bool initialize = true)
	{
		std::string bytes = kvtest::objectRecord(r);
		GameObject* o = Level.loadBytes(bytes);
		if (o && initialize)
			o->Initialize();
		return static_cast<CoverZone*>(o);
	}
	//! A character of the faction at (x, 0, z), not in the level's list.
	Character& person(float x, float z, int faction = Character::FACTION_BAD)
	{
		People.emplace_back(new Character(&Level.Level));
		Character& c = *People.back();
		c.Position = vector3df(x, 0, z);
		c.Faction = faction;
		return c;
	}
	kvtest::ObjectLevel Level;
	std::vector<std::unique_ptr<Character>> People;
};

TEST_F(CoverZones, CapacityHeightAndRecordFromTheScale)
{
	const struct
	{
		int sx, sy, sz;
		int capacity;
		bool low;
	} cases[] = {
		{100, 100, 100, 1, true},
		{200, 100, 200, 2, true},
		{400, 100, 400, 10, true},
		{100, 101, 100, 1, false},
		// a huge scale is computed without overflow and capped
		{2000000000, 100, 2000000000, CoverZone::MaxSpots, true},
		// a mirrored (negative) scale spans the same zone
		{-200, -100, 200, 2, true},
	};
	for (const auto& c : cases)
	{
		CoverZone* z = zone(rec::coverZone("z", 0, 0, 0, 6, 1, c.sx, c.sy, c.sz));
		ASSERT_NE(z, nullptr);
		EXPECT_EQ(z->GetCapacity(), c.capacity) << c.sx;
		EXPECT_EQ(z->IsLow(), c.low) << c.sy;
		EXPECT_EQ(z->GetFactionMask(), 6);
		EXPECT_TRUE(z->NeedsActivation);
		EXPECT_TRUE(z->IsPointInside(vector3df(0, 0, 0))) << c.sx;
	}
	EXPECT_EQ(Level.Level.coverZoneCount, 6);

	// a record cut before its three integers makes no zone
	kvtest::LevelObjectRecord cut = rec::coverZone("cut", 0, 0, 0, 1);
	cut.tail.pop_back();
	EXPECT_EQ(zone(cut), nullptr);
}

TEST_F(CoverZones, BoxCoverLineAndBestPosition)
{
	// 200 x 100 x 200 at (1000, 0, 500), heading 0: box 900..1100, line at z 560 from x 940 to 1060
	CoverZone* z = zone(rec::coverZone("z", 1000, 0, 500, Character::FACTION_BAD, 0, 200, 100, 200));
	EXPECT_TRUE(z->IsPointInside(vector3df(900, 50, 400)));
	EXPECT_FALSE(z->IsPointInside(vector3df(1100.5f, 0, 500)));
	EXPECT_FALSE(z->IsPointInside(vector3df(1000, 51, 500)));
	EXPECT_EQ(z->GetBestCoverPosition(), vector3df(1000, 0, 560));
	const struct
	{
		float x, z;
		vector3df best;
	} cases[] = {
		{1010, 0, {1010, 0, 560}},
		{0, 0, {940, 0, 560}},
		{5000, 900, {1060, 0, 560}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(z->GetBestCoverPosition(&person(c.x, c.z)), c.best) << c.x;
	// a character holding a spot goes to the zone's position
	Character& holder = person(0, 0);
	ASSERT_TRUE(z->TakeCoverSpot(&holder, false));
	EXPECT_EQ(z->GetBestCoverPosition(&holder), z->GetPosition());

	// a line of length 0 (a zone 80 wide) gives its start
	CoverZone* narrow = zone(rec::coverZone("n", 0, 0, 0, 2, 0, 80, 100, 200));
	EXPECT_NEAR(narrow->CoverLineStart.getDistanceFrom(narrow->CoverLineEnd), 0, 1e-4);
	narrow->CoverLineEnd = narrow->CoverLineStart;
	const vector3df best = narrow->GetBestCoverPosition(&person(300, 300));
	EXPECT_EQ(best, narrow->CoverLineStart);

	// turned a quarter: the line runs along z, 40 inside the far edge
	CoverZone* turned = zone(rec::coverZone("t", 0, 0, 0, 2, 0, 200, 100, 200, 90));
	EXPECT_NEAR(turned->CoverLineStart.X, -60, 1e-3);
	EXPECT_NEAR(turned->CoverLineStart.Z, -60, 1e-3);
	EXPECT_NEAR(turned->CoverLineEnd.Z, 60, 1e-3);
}

TEST_F(CoverZones, ThePlayersZonesWidenToTheGrid)
{
	Character& player = person(0, 0, Character::FACTION_GOOD);
	Level.Level.mainCharacter = &player;
	CoverZone* mine = zone(rec::coverZone("m", 1030, 0, -260, Character::FACTION_GOOD));
	// 980..1080 and -310..-210: min x 900, max x 1000 + 101, min z -300 - 101, max z -200
	EXPECT_EQ(mine->BoxMin.X, 900);
	EXPECT_EQ(mine->BoxMax.X, 1101);
	EXPECT_EQ(mine->BoxMin.Z, -401);
	EXPECT_EQ(mine->BoxMax.Z, -200);
	CoverZone* theirs = zone(rec::coverZone("t", 1030, 0, -260, Character::FACTION_BAD));
	EXPECT_EQ(theirs->BoxMin.X, 980);
}

TEST_F(CoverZones, SpotsEvictionAndRoom)
{
	CoverZone* z = zone(rec::coverZone("z", 0, 0, 0, 2, 0, 200, 100, 200));
	ASSERT_EQ(z->GetCapacity(), 2);
	Character& near = person(100, 0);
	Character& far = person(300, 0);
	EXPECT_TRUE(z->TakeCoverSpot(&near, false));
	EXPECT_TRUE(z->TakeCoverSpot(&near, false)) << "holding already";
	EXPECT_TRUE(z->TakeCoverSpot(&far, false));
	EXPECT_EQ(z->GetOccupied(), 2);
	EXPECT_EQ(z->GetFarthestOccupant(), &far);
	// full: room for someone nearer than the farthest occupant only
	EXPECT_TRUE(z->HasRoom(&person(200, 0)));
	EXPECT_FALSE(z->HasRoom(&person(400, 0)));
	EXPECT_FALSE(z->HasRoom(nullptr));
	EXPECT_FALSE(z->TakeCoverSpot(&person(200, 0), false));

	Character& newcomer = person(200, 0);
	far.SetCoverZone(z);
	EXPECT_TRUE(z->TakeCoverSpot(&newcomer, true));
	EXPECT_EQ(far.CurrentCoverZone, nullptr) << "the evicted occupant loses the zone";
	EXPECT_FALSE(z->HoldsSpot(&far));
	EXPECT_EQ(z->GetOccupied(), 2);

	// full without a farthest occupant: refused, nothing written
	z->FarthestOccupant = nullptr;
	EXPECT_FALSE(z->TakeCoverSpot(&person(10, 0), true));
	EXPECT_FALSE(z->HasRoom(&person(10, 0)));

	z->FreeCoverSpot(&near);
	z->FreeCoverSpot(nullptr);
	z->FreeCoverSpot(&near);
	EXPECT_EQ(z->GetOccupied(), 1);
	EXPECT_TRUE(z->HasRoom(nullptr));
}

TEST_F(CoverZones, ActivationByTriggers)
{
	CoverZone* z = zone(rec::coverZone("z", 0, 0, 0, 2, 1));
	Character& c = person(0, 0);
	EXPECT_FALSE(z->HasRoom(&c));
	z->Update(16);
	EXPECT_FALSE(z->HasRoom(&c));
	z->TriggerBits |= 1u << 1;
	z->Update(16);
	EXPECT_TRUE(z->HasRoom(&c));
	z->TriggerBits |= 1u << 0;
	z->Update(16);
	EXPECT_FALSE(z->HasRoom(&c));
}

TEST_F(CoverZones, ThePlayerWalksInAndOut)
{
	CoverZone* a = zone(rec::coverZone("a", 0, 0, 0, Character::FACTION_GOOD));
	CoverZone* b = zone(rec::coverZone("b", 1000, 0, 0, Character::FACTION_GOOD));
	// no main character: nothing happens
	a->Update(16);
	Character& player = person(0, 0, Character::FACTION_GOOD);
	Level.Level.mainCharacter = &player;
	a->Update(16);
	EXPECT_EQ(player.CurrentCoverZone, a);
	EXPECT_TRUE(player.EnteredZone);
	EXPECT_TRUE(player.InCoverSpot);
	a->Update(16);
	EXPECT_FALSE(player.EnteredZone) << "entered only on the first update";

	// into another zone while in a's spot: the zone stays
	player.Position = vector3df(1000, 0, 0);
	b->Update(16);
	EXPECT_EQ(player.CurrentCoverZone, a);
	a->Update(16);
	EXPECT_EQ(player.CurrentCoverZone, nullptr);
	EXPECT_FALSE(player.InCoverSpot);
	b->Update(16);
	EXPECT_EQ(player.CurrentCoverZone, b);

	// a zone of another faction ignores the player
	CoverZone* other = zone(rec::coverZone("o", 1000, 0, 0, Character::FACTION_BAD));
	player.SetCoverZone(nullptr);
	player.SetIsInCoverSpot(false);
	other->Update(16);
	EXPECT_EQ(player.CurrentCoverZone, nullptr);
}

TEST_F(CoverZones, DeletedCharactersLeaveTheirSpots)
{
	CoverZone* z = zone(rec::coverZone("z", 0, 0, 0, 2, 0, 400, 100, 400));
	std::vector<Character*> held;
	for (int i = 0; i < 3; ++i)
	{
		std::string bytes = kvtest::objectRecord(rec::fighter("f" + std::to_string(i), 2, 100 * i, 0, 0, {}));
		held.push_back(static_cast<Character*>(Level.loadBytes(bytes)));
		ASSERT_NE(held.back(), nullptr);
		ASSERT_TRUE(z->TakeCoverSpot(held.back(), false));
		held.back()->SetCoverZone(z);
	}
	z->FreeCoverSpot(held[1]);
	held[2]->NearCandidate = held[2]->FarCandidate = held[2]->PreferredCoverZone = z;
	held[2]->RequestDelete();
	Level.objects().DeleteRequestedObjects();
	EXPECT_EQ(z->GetSpot(2), nullptr);
	EXPECT_EQ(z->GetOccupied(), 1);
	EXPECT_EQ(z->GetSpot(0), held[0]);

	// the dead give their spot back
	held[0]->Health = 10;
	held[0]->DamageHealth(nullptr, 50, false, true);
	EXPECT_EQ(z->GetOccupied(), 0);
	EXPECT_FALSE(z->HoldsSpot(held[0]));
	ASSERT_TRUE(z->TakeCoverSpot(held[0], false));
	held[0]->SetCoverZone(z);

	// the zone goes: every character drops it
	z->RequestDelete();
	Level.objects().DeleteRequestedObjects();
	EXPECT_EQ(held[0]->CurrentCoverZone, nullptr);
}

} // namespace
