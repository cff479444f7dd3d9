// Targets by name and target lists, triggers and activation, checkpoints and the multiplayer
// record of an object.
#include "game/objects/GameObject.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

TEST(GameObjectTargets, ListWordsWalkTheList)
{
	kvtest::ObjectLevel level;
	GameObject* me = level.add("me");
	GameObject* a = level.add("a");
	GameObject* b = level.add("b");
	GameObject* c = level.add("c");
	GameObject* list[3] = {a, b, c};
	me->CopyTargetList(list, 3);
	EXPECT_EQ(me->GetTarget(), a);
	struct Step
	{
		const char* word;
		GameObject* expected;
	};
	for (const Step& s : {Step{"next", b}, Step{"next", c}, Step{"next", nullptr}, Step{"previous", c},
			 Step{"first", a}, Step{"previous", c}, Step{"last", c}})
		EXPECT_EQ(me->GetTargetByName(s.word), s.expected) << s.word;
	me->LoopTargetList = true;
	me->GetTargetByName("last");
	EXPECT_EQ(me->GetTargetByName("next"), a) << "a looping list wraps";
	// the relation words
	me->SetUser(b);
	me->Trigger(nullptr, 2, c);
	me->SetOwner(a);
	EXPECT_EQ(me->GetTargetByName("owner"), a);
	EXPECT_EQ(me->GetTargetByName("user"), nullptr) << "a trigger replaced the user";
	EXPECT_EQ(me->GetTargetByName("triggerer"), c);
	for (const char* none : {"", "0door", static_cast<const char*>(nullptr), "nobody"})
		EXPECT_EQ(me->GetTargetByName(none), nullptr);
	me->InitialTargetName = nullptr;
	EXPECT_EQ(me->GetTargetByName("initial"), nullptr);
}

TEST(GameObjectTargets, PatternsBuildLists)
{
	kvtest::ObjectLevel level;
	GameObject* me = level.add("me");
	GameObject* g0 = level.add("guard_0");
	GameObject* g1 = level.add("guard_1");
	level.add("guard_3");
	GameObject* upper = level.add("GUARD_hidden");
	upper->State |= GameObject::STATE_UNSPAWNED;
	// numbered: stops at the first gap, objects in play only
	EXPECT_EQ(me->GetTargetByName("guard_%d"), g0);
	EXPECT_EQ(me->TargetListCount, 2);
	EXPECT_EQ(me->TargetList[1], g1);
	g1->State |= GameObject::STATE_UNSPAWNED;
	me->GetTargetByName("guard_%d");
	EXPECT_EQ(me->TargetListCount, 1);
	// a pattern is formatted only when it is one integer conversion
	for (const char* bad : {"guard_%s", "guard_%d_%d", "guard_%n", "%x%", "guard_%", "100%% %d %", "guard_%1111012646d",
			 "guard_%.5000d"})
	{
		me->GetTargetByName(bad);
		if (std::string(bad).back() != '%')
		{
			EXPECT_EQ(me->TargetListCount, 0) << bad;
		}
	}
	EXPECT_EQ(me->GetTargetByName("guard_%1d"), g0) << "flags and widths are allowed";
	EXPECT_EQ(me->GetTargetByName("%%guard_%d"), nullptr) << "%% stands for itself";
	// prefix lists take unspawned objects and ignore case
	EXPECT_EQ(me->GetTargetByName("Guard%"), g0);
	EXPECT_EQ(me->TargetListCount, 4);
	// a plain name chooses among the objects whose names begin with it
	std::srand(3);
	std::set<GameObject*> seen;
	for (int i = 0; i < 50; ++i)
		seen.insert(me->GetTargetByName("guard"));
	EXPECT_EQ(seen, (std::set<GameObject*>{g0, level.objects().GetGameObjectByName("guard_3")}));
}

TEST(GameObjectTargets, PrefixListsStopAt128)
{
	kvtest::ObjectLevel level;
	GameObject* me = level.add("me");
	for (int i = 0; i < 150; ++i)
		level.add("crate" + std::to_string(i));
	me->GetTargetByName("crate%");
	EXPECT_EQ(me->TargetListCount, GameObject::MaxPrefixTargets);
}

TEST(GameObjectRelations, TriggersAreConsumedByTheirTests)
{
	kvtest::ObjectLevel level;
	GameObject* me = level.add("me");
	GameObject* first = level.add("first");
	me->Trigger(first, 3, first);
	me->Trigger(nullptr, 3, nullptr);
	EXPECT_EQ(me->Triggerer, first) << "a trigger without triggerer keeps the last one";
	EXPECT_TRUE(me->Triggered(3));
	EXPECT_FALSE(me->Triggered(3));
	for (int bit : {-1, 32, 1000})
	{
		me->Trigger(nullptr, bit, nullptr);
		EXPECT_FALSE(me->Triggered(bit));
	}
	EXPECT_EQ(me->TriggerBits, 0u);
	me->Trigger(nullptr, 31, nullptr);
	me->Trigger(nullptr, 0, nullptr);
	EXPECT_TRUE(me->TriggeredAny());
	EXPECT_FALSE(me->TriggeredAny());
	// activation marks for synchronisation only when it changes the flag
	me->Flags = GameObject::FLAG_ACTIVE;
	me->State = 0;
	me->Activate(first, true);
	EXPECT_FALSE(me->IsInNeedOfSync());
	EXPECT_EQ(me->User, first);
	me->Activate(nullptr, false);
	EXPECT_TRUE(me->IsInNeedOfSync());
	EXPECT_FALSE(me->IsActive());
}

TEST(GameObjectSync, RecordIsSevenLittleEndianBytes)
{
	kvtest::ObjectLevel level;
	GameObject* local = level.add("local");
	unsigned char out[7] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
	local->MP_SyncStateTo(out);
	EXPECT_EQ(out[0], 0xEE) << "no buffer: nothing written";
	int size = 0;
	unsigned char* first = local->MP_CreateSyncState(size);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(size, 7);
	local->MP_CreateSyncState(size);
	local->SetPosition(vector3df(40000.7f, 12, -3.9f));
	local->SetRotation(vector3df(0, -1.5f, 0));
	local->FloorResult.floor = 2;
	local->MP_SyncStateTo(out);
	const unsigned char expected[7] = {0x40, 0x9C, 0xFD, 0xFF, 0xAB, 0xFF, 0x02};
	for (int i = 0; i < 7; ++i)
		EXPECT_EQ(out[i], expected[i]) << "byte " << i;
	// headings past ±32767 degrees lose whole turns before they are cut to 16 bits
	local->SetRotation(vector3df(0, 700.0f, 0));
	local->MP_SyncStateTo(out);
	EXPECT_EQ((short)(out[4] | out[5] << 8), (short)(40107 % 360));

	// a remote object reads it back
	GameObject* remote = level.add("remote");
	remote->Flags |= GameObject::FLAG_REMOTE;
	remote->MP_CreateSyncState(size);
	remote->MP_SyncStateFrom(expected);
	EXPECT_FLOAT_EQ(remote->GetPosition().X, -25536);
	EXPECT_FLOAT_EQ(remote->GetPosition().Z, -3);
	EXPECT_NEAR(remote->GetRotation().Y, -1.4835298f, 1e-6);
	// interpolation: half way per update toward a near point, at once to a far one
	remote->NetInterpolation = 0.5f;
	remote->SetPosition(vector3df(0, 0, 0));
	const unsigned char near10[7] = {10, 0, 0, 0, 0, 0, 0};
	remote->MP_SyncStateFrom(near10);
	EXPECT_FLOAT_EQ(remote->GetPosition().X, 0);
	remote->Update(30);
	EXPECT_FLOAT_EQ(remote->GetPosition().X, 5);
	const unsigned char far2000[7] = {0xD0, 0x07, 0, 0, 0, 0, 0};
	remote->MP_SyncStateFrom(far2000);
	EXPECT_FLOAT_EQ(remote->GetPosition().X, 2000);
}

TEST(GameObjectCheckpoints, RestartRestoresTheSavedState)
{
	kvtest::ObjectLevel level;
	GameObject* o = level.add("door");
	GameObject* t = level.add("target");
	o->Initialize();
	o->SetTarget(t);
	o->Trigger(nullptr, 4, nullptr);
	o->SetPosition(vector3df(1, 2, 3));
	o->LoopSound = -1;
	o->SaveStateOnCheckPoint();
	o->SetTarget(nullptr);
	o->TriggerBits = 0;
	o->SetPosition(vector3df(9, 9, 9));
	o->Flags &= ~GameObject::FLAG_VISIBLE;
	o->OnMCRespawn();
	EXPECT_EQ(o->GetTarget(), t);
	EXPECT_EQ(o->TriggerBits, 1u << 4);
	EXPECT_EQ(o->GetPosition(), vector3df(1, 2, 3));
	EXPECT_EQ(o->Flags, o->SavedFlags);

	// spawned during play: removed at a restart unless attached
	GameObject* spawned = level.add("spawned");
	level.Level.time = 500;
	spawned->Initialize();
	spawned->PlacedInLevel = false;
	spawned->OnMCRespawn();
	EXPECT_TRUE(spawned->IsUnspawned());
}

} // namespace
