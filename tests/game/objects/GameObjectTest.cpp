// The object base on written records: what Load keeps, damaged records, the lifecycle and the
// deletion notice that leaves no pointer to a freed object.
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

void expectNear(const vector3df& a, const vector3df& b, float eps = 0.001f)
{
	EXPECT_NEAR(a.X, b.X, eps);
	EXPECT_NEAR(a.Y, b.Y, eps);
	EXPECT_NEAR(a.Z, b.Z, eps);
}

TEST(GameObject, LoadKeepsTheRecord)
{
	kvtest::ObjectLevel level;
	kvtest::BasicObjectRecord r;
	r.name = "crate_1";
	r.animPrefix = "WALK_";
	r.animList = "Idle Open";
	r.damage = 25;
	r.flags = 0x4 | 0x2;
	r.position[0] = 10;
	r.position[1] = -20;
	r.position[2] = 30;
	r.rotation[1] = 90;
	// x, z, y in percent
	r.scale[0] = 100;
	r.scale[1] = 300;
	r.scale[2] = 200;
	r.param1 = 7;
	r.param2 = -1;
	r.param3 = 0;
	r.loopTargetList = 1;
	r.initialTargetName = "door";
	r.followObjectName = "lift";
	r.markerKind = 3;
	r.lodDistancesA = {100.5f, 200};
	r.lodDistancesB = {300};
	GameObject* o = level.load(r);
	ASSERT_NE(o, nullptr);
	EXPECT_STREQ(o->GetName(), "crate_1");
	EXPECT_STREQ(o->AnimPrefix, "walk_") << "lower-cased";
	EXPECT_STREQ(o->AnimList, "idle open");
	EXPECT_EQ(o->Damage, 25);
	EXPECT_EQ(o->DataFlags, 0x6u | GameObject::FLAG_CHECKPOINT_RESTORED | GameObject::FLAG_KEPT)
		<< "an object without owner is kept and restored at checkpoints";
	EXPECT_EQ(o->Flags, o->DataFlags & ~GameObject::FLAG_OBSTRUCTS) << "obstruction waits for Initialize";
	EXPECT_EQ(o->GetPosition(), vector3df(10, -20, 30));
	expectNear(o->GetScale(), vector3df(1, 2, 3));
	expectNear(o->GetRotation(), vector3df(0, 1.5707964f, 0));
	// no model: the default box of 50 × scale turned by the heading
	expectNear(o->LocalBox.minCorner, vector3df(-150, -100, -50));
	expectNear(o->LocalBox.maxCorner, vector3df(150, 100, 50));
	// turned by 45 degrees the box bounds the whole turned one, not only one corner of it
	kvtest::BasicObjectRecord turned;
	turned.name = "turned";
	turned.rotation[1] = 45;
	GameObject* t = level.load(turned);
	ASSERT_NE(t, nullptr);
	expectNear(t->LocalBox.maxCorner, vector3df(70.71068f, 50, 70.71068f), 1e-3f);
	EXPECT_EQ(o->Param1, 7);
	EXPECT_EQ(o->Param2, -1) << "a negative parameter keeps the default";
	EXPECT_EQ(o->Param3, 0);
	EXPECT_TRUE(o->LoopTargetList);
	EXPECT_STREQ(o->InitialTargetName, "door");
	EXPECT_STREQ(o->FollowObjectName, "lift");
	EXPECT_EQ(o->MarkerKind, 3);
	EXPECT_EQ(o->Automat, nullptr) << "no state data, no machine";

	// the owner's temporary flag keeps its objects out of checkpoints and lets them be deleted
	GameObject* spawner = level.add("spawner");
	spawner->DataFlags |= GameObject::FLAG_TEMPORARY_OWNED;
	kvtest::BasicObjectRecord plain;
	plain.name = "shell";
	GameObject* shell = level.load(plain, spawner);
	ASSERT_NE(shell, nullptr);
	EXPECT_EQ(shell->DataFlags & (GameObject::FLAG_CHECKPOINT_RESTORED | GameObject::FLAG_KEPT), 0u);
}

TEST(GameObject, AnimationPrefixIsCutAtItsBuffer)
{
	kvtest::ObjectLevel level;
	kvtest::BasicObjectRecord r;
	r.animPrefix = std::string(40, 'A');
	GameObject* o = level.load(r);
	ASSERT_NE(o, nullptr);
	EXPECT_EQ(std::string(o->AnimPrefix), std::string(31, 'a'));
	o->SetAnimPrefix("run_");
	o->AppendAnimPrefix(std::string(40, 'x').c_str());
	EXPECT_EQ(std::strlen(o->AnimPrefix), 31u);
	EXPECT_EQ(std::string(o->AnimPrefix, 4), "run_");
	o->AppendAnimPrefix(nullptr);
	o->SetAnimPrefix(nullptr);
	EXPECT_STREQ(o->AnimPrefix, "");
}

TEST(GameObject, DamagedRecordsReadNothing)
{
	kvtest::BasicObjectRecord r;
	r.name = "n";
	r.animPrefix = "p";
	r.initialTargetName = "t";
	r.stateData = {1, 2};
	r.lodDistancesA = {1};
	std::string whole;
	kvtest::ObjectRecordWriter::basic(whole, r);
	{
		kvtest::ObjectLevel level;
		std::string copy = whole;
		ASSERT_NE(level.loadBytes(copy), nullptr);
	}
	// cut anywhere: refused, nothing leaks (the texts read so far are released)
	for (size_t n = 0; n < whole.size(); ++n)
	{
		kvtest::ObjectLevel level;
		std::string cut = whole.substr(0, n);
		EXPECT_EQ(level.loadBytes(cut), nullptr) << n;
	}
	// list counts past the data or past the cap
	for (int32_t count : {-2, 65, 0x7FFFFFFF})
		for (int which = 0; which < 3; ++which)
		{
			kvtest::BasicObjectRecord bad = r;
			(which == 0 ? bad.lodCountAOverride : which == 1 ? bad.stateDataCountOverride : bad.lodCountBOverride) =
				count;
			std::string bytes;
			kvtest::ObjectRecordWriter::basic(bytes, bad);
			kvtest::ObjectLevel level;
			EXPECT_EQ(level.loadBytes(bytes), nullptr) << count << " in list " << which;
		}
}

TEST(GameObject, ANinthModelIsRefused)
{
	GameObject o(0, nullptr);
	for (int i = 0; i < GameObject::MaxModels; ++i)
		o.CreateAndAddMesh(100 + i);
	EXPECT_EQ(o.ModelCount, GameObject::MaxModels);
	EXPECT_EQ(o.CreateAndAddMesh(200), nullptr);
	EXPECT_EQ(o.ModelCount, GameObject::MaxModels);
	o.SetModel(GameObject::MaxModels);
	o.SetModel(-1);
	EXPECT_EQ(o.ModelIndex, 0) << "an index outside the models changes nothing";
	o.SetModel(3);
	EXPECT_EQ(o.ModelIndex, 3);
	GameObject one(0, nullptr);
	one.CreateAndAddMesh(1);
	one.SwitchModel();
	EXPECT_EQ(one.ModelIndex, 0) << "one model: switching re-selects it";
}

TEST(GameObject, UnspawnRespawnAndOwnedObjects)
{
	kvtest::ObjectLevel level;
	GameObject* boss = level.add("boss");
	GameObject* gun = level.add("gun");
	GameObject* scope = level.add("scope");
	gun->SetOwner(boss);
	scope->SetOwner(gun);
	for (GameObject* o : {boss, gun, scope})
		o->Initialize();
	boss->Unspawn();
	for (GameObject* o : {boss, gun, scope})
		EXPECT_TRUE(o->IsUnspawned()) << o->GetName() << ": owned objects go with their owner";
	EXPECT_FALSE(boss->IsInNeedOfDelete()) << "a kept object stays for a respawn";
	EXPECT_EQ(gun->GetOwner(), nullptr) << "each unspawned object forgets its owner";
	EXPECT_EQ(boss->Flags, 0u);

	// a respawn takes the owned objects to its position
	boss->SetPosition(vector3df(5, 6, 7));
	gun->SetOwner(boss);
	boss->Respawn();
	EXPECT_FALSE(boss->IsUnspawned());
	EXPECT_FALSE(gun->IsUnspawned());
	EXPECT_EQ(gun->GetPosition(), vector3df(5, 6, 7));
	EXPECT_EQ(boss->Flags, boss->DataFlags);
	EXPECT_EQ(boss->GetInitialPosition(), vector3df(5, 6, 7));

	// flag 0x800 turns an unspawn into a respawn request, honoured by the next update
	GameObject* phoenix = level.add("phoenix");
	phoenix->DataFlags |= GameObject::FLAG_RESPAWNS;
	phoenix->Initialize();
	phoenix->Unspawn();
	EXPECT_FALSE(phoenix->IsUnspawned());
	EXPECT_TRUE(phoenix->State & GameObject::STATE_RESPAWN_REQUESTED);
	phoenix->Update(30);
	EXPECT_FALSE(phoenix->State & GameObject::STATE_RESPAWN_REQUESTED);

	// moved looks at x and z only
	phoenix->Update(30);
	phoenix->SetPosition(phoenix->GetPosition() + vector3df(0, 10, 0));
	phoenix->Update(30);
	EXPECT_FALSE(phoenix->Moved);
	phoenix->SetPosition(phoenix->GetPosition() + vector3df(1, 0, 0));
	phoenix->Update(30);
	EXPECT_TRUE(phoenix->Moved);
}

TEST(GameObject, FacingTheCameraNeedsACamera)
{
	kvtest::ObjectLevel level;
	GameObject* sign = level.add("sign");
	sign->DataFlags |= GameObject::FLAG_FACES_CAMERA;
	sign->Initialize();
	sign->SetRotation(vector3df(0, 0.25f, 0));
	sign->Update(30);
	EXPECT_FLOAT_EQ(sign->GetRotation().Y, 0.25f) << "no active camera: no turn";
}

//! Each relation of one object to another, set to the departing object.
struct Relation
{
	const char* field;
	std::function<void(GameObject& holder, GameObject* gone)> set;
	std::function<bool(GameObject& holder)> cleared;
};

TEST(GameObject, DeletionNoticeClearsEveryRelation)
{
	const std::vector<Relation> relations = {
		{"target", [](GameObject& h, GameObject* g) { h.SetTarget(g); }, [](GameObject& h) { return !h.Target; }},
		{"saved target", [](GameObject& h, GameObject* g) { h.SavedTarget = g; },
			[](GameObject& h) { return !h.SavedTarget; }},
		{"list entry",
			[](GameObject& h, GameObject* g) {
				GameObject* list[2] = {g, &h};
				h.CopyTargetList(list, 2);
				h.Target = nullptr;
			},
			[](GameObject& h) { return h.TargetList[0] == nullptr && h.TargetList[1] == &h; }},
		{"user", [](GameObject& h, GameObject* g) { h.SetUser(g); }, [](GameObject& h) { return !h.User; }},
		{"triggerer", [](GameObject& h, GameObject* g) { h.Trigger(nullptr, 0, g); },
			[](GameObject& h) { return !h.Triggerer; }},
		{"follow", [](GameObject& h, GameObject* g) { h.SetFollowObject(g); },
			[](GameObject& h) { return !h.FollowObject; }},
		{"initial follow", [](GameObject& h, GameObject* g) { h.InitialFollowObject = g; },
			[](GameObject& h) { return !h.InitialFollowObject; }},
		{"owner", [](GameObject& h, GameObject* g) { h.SetOwner(g); }, [](GameObject& h) { return !h.GetOwner(); }},
		{"attached to", [](GameObject& h, GameObject* g) { h.AttachedTo = g; },
			[](GameObject& h) { return !h.AttachedTo && !h.IsAttached(); }},
		{"enemy target", [](GameObject& h, GameObject* g) { static_cast<Character&>(h).EnemyTarget = g; },
			[](GameObject& h) { return !static_cast<Character&>(h).EnemyTarget; }},
	};
	for (const Relation& rel : relations)
	{
		kvtest::ObjectLevel level;
		GameObject* holder = level.add("holder", GameObject::TYPE_CHARACTER);
		GameObject* gone = level.add("gone");
		holder->Initialize();
		gone->Initialize();
		rel.set(*holder, gone);
		// not kept: its unspawn asks for its deletion, done at the end of the update pass
		gone->DataFlags &= ~GameObject::FLAG_KEPT;
		gone->NeedsUnspawn();
		level.objects().UpdateGameObjects(30);
		EXPECT_TRUE(rel.cleared(*holder)) << rel.field;
		EXPECT_EQ(level.objects().Size(), 1) << rel.field;
		// the frame after uses every relation; a pointer left behind is a use after free
		level.objects().UpdateGameObjects(30);
		holder->GetTargetByName("next");
		holder->GetTargetByName("user");
	}
}

struct Recorder : GameObjectListener
{
	void OnObjectDeleted(GameObject* o) override
	{
		// the object is still whole when told
		names.push_back(o->GetName() ? o->GetName() : "");
	}
	std::vector<std::string> names;
};

TEST(GameObject, ListenersAreToldBeforeTheFreeAndOnlyOnce)
{
	kvtest::ObjectLevel level;
	Recorder first, second;
	EXPECT_TRUE(level.objects().AddListener(&first));
	EXPECT_TRUE(level.objects().AddListener(&first)) << "registered once";
	EXPECT_TRUE(level.objects().AddListener(&second));
	GameObject* a = level.add("a");
	level.add("b");
	a->RequestDelete();
	EXPECT_TRUE(first.names.empty()) << "nothing is freed before the end of the update pass";
	level.objects().UpdateGameObjects(30);
	EXPECT_EQ(first.names, std::vector<std::string>{"a"});
	EXPECT_EQ(second.names, std::vector<std::string>{"a"});
	level.objects().RemoveListener(&second);
	level.objects().GetHead()->RequestDelete();
	level.objects().UpdateGameObjects(30);
	EXPECT_EQ(first.names, (std::vector<std::string>{"a", "b"}));
	EXPECT_EQ(second.names, std::vector<std::string>{"a"});
	level.objects().RemoveListener(&first);

	// the places are limited
	std::vector<Recorder> many(GameObjectManager::MaxListeners + 1);
	int taken = 0;
	for (Recorder& r : many)
		taken += level.objects().AddListener(&r) ? 1 : 0;
	EXPECT_EQ(taken, GameObjectManager::MaxListeners - 1) << "the level is registered already";
}

} // namespace
