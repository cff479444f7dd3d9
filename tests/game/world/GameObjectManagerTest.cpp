// The level's object resources and metatype table read from written records, whole, cut and with
// counts and sizes past their data; objects spawned from templates, initialised after what they
// depend on, updated and synchronised room by room from the player's room, freed after their notice.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"
#include "tests/game/world/RoomedObjects.h"
#include "tests/support/WorkMeter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

struct Manager
{
	bool load(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		return Objects.Load(in);
	}
	void metatypes(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		Objects.LoadMetatypes(in);
	}
	int count() const { return Objects.Size(); }
	std::vector<std::string> names() const
	{
		std::vector<std::string> out;
		for (GameObject* o = Objects.GetHead(); o; o = o->Next)
			out.push_back(o->GetName() ? o->GetName() : "");
		return out;
	}
	WorldDescriptor None;
	World Level{None, -1};
	GameObjectManager Objects{Level};
};

//! An object that records what the manager asks of it.
struct Probe : GameObject
{
	Probe(World& w, const char* name, std::vector<Probe*>* order = nullptr, int type = TYPE_OBJECT,
		GameObject* owner = nullptr)
		: GameObject(type, owner, w), Order(order)
	{
		Rename(name);
		Flags = FLAG_ACTIVE;
	}
	void GetDependencies(GameObject** out, int& count) override
	{
		for (size_t i = 0; i < Dependencies.size(); ++i)
			out[i] = Dependencies[i];
		count = ReportedCount >= 0 || ReportedCount < -1 ? ReportedCount : (int)Dependencies.size();
	}
	void Initialize() override
	{
		State |= STATE_INITIALIZED;
		if (Order)
			Order->push_back(this);
		// leaving its room moves it to the end of the list
		if (Room && LeavesRoom)
			Room->RemoveObject(this);
	}
	void Update(int) override
	{
		++Updates;
		if (Updated)
			Updated->push_back(this);
		if (WalksInto)
			WalksInto->AddObject(this);
		if (FollowsOwnersRoom())
			UpdateRoom(false);
	}
	void Synchronize3dObject() override
	{
		++Syncs;
		State &= ~STATE_NEEDS_SYNC3D;
	}
	void OnObjectCreated(GameObject* o) override { Created.push_back(o); }
	void OnMCRespawn() override
	{
		++Restores;
		if (MoveTo)
			MoveTo->AddObject(this);
	}

	std::vector<Probe*>* Order;
	std::vector<GameObject*> Dependencies;
	int ReportedCount = -1;
	int Updates = 0;
	int Syncs = 0;
	int Restores = 0;
	bool LeavesRoom = false;
	//! the room a checkpoint restore puts it in
	SceneRoom* MoveTo = nullptr;
	//! the room its update carries it into
	SceneRoom* WalksInto = nullptr;
	//! where its updates are recorded in turn
	std::vector<Probe*>* Updated = nullptr;
	std::vector<GameObject*> Created;
};

TEST(GameObjectManager, ReadsObjectsAndTheirCharacterFields)
{
	kvtest::LevelObjectWriter w;
	w.add(0, "door", 10, 20, 30, 0x200).character("hero", 3, 1, 2, 3, true);
	Manager m;
	ASSERT_TRUE(m.load(w.build()));
	ASSERT_EQ(m.count(), 2);
	GameObject* door = m.Objects.GetHead();
	EXPECT_STREQ(door->GetName(), "door");
	EXPECT_EQ(door->Flags, 0x200u | GameObject::FLAG_CHECKPOINT_RESTORED | GameObject::FLAG_KEPT)
		<< "an object without owner is kept and restored at checkpoints";
	EXPECT_EQ(door->GetPosition(), core::vector3df(10, 20, 30));
	ASSERT_EQ(door->Next->GetType(), GameObject::TYPE_CHARACTER);
	Character* hero = static_cast<Character*>(door->Next);
	EXPECT_EQ(hero->Faction, 3);
	EXPECT_TRUE(hero->IsMainCharacter());
	EXPECT_EQ(m.Objects.GetGameObjectByName("hero"), hero);
}

TEST(GameObjectManager, EachRecordIsReadInsideItsOwnBytes)
{
	kvtest::LevelObjectWriter w;
	w.add(0, "a", 0, 0, 0);
	// a reader that stops short of its record
	w.add(0, "tailed", 0, 0, 0);
	w.objects.back().tail = {1, 2, 3, 4};
	// a code that makes nothing
	w.add(99, "unknown", 0, 0, 0);
	// a list count past the record (though not past the resource) makes nothing
	kvtest::BasicObjectRecord longList;
	longList.name = "longlist";
	longList.lodDistancesB = {1};
	longList.lodCountBOverride = 20;
	w.add(longList);
	w.add(0, "z", 0, 0, 0);
	Manager m;
	ASSERT_TRUE(m.load(w.build()));
	EXPECT_EQ(m.names(), (std::vector<std::string>{"a", "tailed", "z"}));
}

TEST(GameObjectManager, DamagedCountsAndSizesStopTheRead)
{
	kvtest::LevelObjectWriter w;
	w.add(0, "a", 0, 0, 0).add(0, "b", 0, 0, 0).character("c", 1, 0, 0, 0);
	const std::string whole = w.build();
	for (int32_t count : {-2, 0x7FFFFFFF, 100000})
	{
		kvtest::LevelObjectWriter big = w;
		big.countOverride = count;
		Manager m;
		EXPECT_FALSE(m.load(big.build())) << count;
		EXPECT_LE(m.count(), 3) << count;
	}
	for (int32_t size : {-4, 0x7FFFFFFF, 100000})
	{
		kvtest::LevelObjectWriter bad = w;
		bad.objects[1].sizeOverride = size;
		Manager m;
		EXPECT_FALSE(m.load(bad.build())) << size;
		EXPECT_EQ(m.names(), std::vector<std::string>{"a"}) << "what was read before stays";
	}
	// cut anywhere: what is read is kept, nothing is read past the end
	for (size_t n = 0; n < whole.size(); n += 7)
	{
		Manager m;
		m.load(whole.substr(0, n));
		EXPECT_LE(m.count(), 3);
	}
}

//! A table of entries: an entry too short for its name, an empty one named guard, guardian
//! (a character), guard, and one whose name length runs past it.
std::string guardTable()
{
	std::string s;
	kvtest::putBEInt(s, 5);
	kvtest::putBEInt(s, 6);
	s.append(6, '\0');
	kvtest::putSizedRecord(s, kvtest::MetatypeTableWriter::Entry("guard", -1));
	kvtest::putSizedRecord(s, kvtest::MetatypeTableWriter::Entry("guardian", GameObject::TYPE_CHARACTER));
	kvtest::putSizedRecord(s, kvtest::MetatypeTableWriter::Entry("guard", 0));
	kvtest::putBEInt(s, 12);
	kvtest::putBEInt(s, 0);
	kvtest::putBEInt(s, 40);
	s += "bad_";
	return s;
}

TEST(GameObjectManager, MetatypesAreFoundByTheirNamesPrefix)
{
	Manager m;
	m.metatypes(guardTable());
	ASSERT_EQ(m.Objects.GetMetatypeCount(), 5);
	EXPECT_EQ(m.Objects.GetMetatypeFromName("guard_12"), 2) << "the empty entry is never matched";
	EXPECT_EQ(m.Objects.GetMetatypeFromName("guardian"), 2);
	EXPECT_EQ(m.Objects.GetMetatypeFromName("guards"), -1);
	EXPECT_EQ(m.Objects.GetMetatypeFromName("bad_x"), -1) << "a name past its entry never matches";
	EXPECT_EQ(m.Objects.GetMetatypeFromName(nullptr), -1);
	EXPECT_EQ(std::string(m.Objects.GetMetatypeName(3), 5), "guard");
	EXPECT_EQ(m.Objects.GetMetatypeName(0), nullptr);
	EXPECT_EQ(m.Objects.GetMetatypeName(5), nullptr);
	// a table read again replaces the first
	m.metatypes(kvtest::MetatypeTableWriter::numbered(2, {}).build());
	EXPECT_EQ(m.Objects.GetMetatypeFromName("guard"), -1);
	EXPECT_EQ(m.Objects.GetMetatypeFromName("mt1"), 1);
}

TEST(GameObjectManager, SpawnsFromTemplatesOrNothing)
{
	Manager m;
	m.metatypes(guardTable());
	Probe& listed = *new Probe(m.Level, "listed");
	m.Objects.Add(&listed);
	GameObject* guardian = m.Objects.SpawnGameObject(2, nullptr);
	ASSERT_NE(guardian, nullptr);
	EXPECT_EQ(guardian->GetType(), GameObject::TYPE_CHARACTER);
	EXPECT_EQ(guardian->GetMetatype(), 2);
	EXPECT_STREQ(guardian->GetName(), "guardian");
	EXPECT_EQ(m.Objects.GetLast(), guardian);
	EXPECT_EQ(listed.Created, std::vector<GameObject*>{guardian});
	// outside the table, empty, too short or cut: no object, nothing added or told
	for (int id : {-1, 0, 1, 4, 5, 100000})
	{
		EXPECT_EQ(m.Objects.SpawnGameObject(id, nullptr), nullptr) << id;
		EXPECT_EQ(m.count(), 2) << id;
	}
	EXPECT_EQ(listed.Created.size(), 1u);
}

//! A level whose objects spawn what their records name (characters their weapons).
struct Carriers
{
	Carriers() { Level.objects = new GameObjectManager(Level); }
	GameObjectManager& objects() { return *Level.objects; }
	void metatypes(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		objects().LoadMetatypes(in);
	}
	WorldDescriptor None;
	World Level{None, -1};
};

// Characters whose weapon lists name metatypes of characters: a metatype already being made
// further out is refused, so one that carries itself k times makes itself alone; a chain of
// distinct ones, each naming the next k times, is bounded in all that one spawn makes. Counted in
// objects made: the depth cap alone let one spawn make 1 + k + ... + k^7 of them.
TEST(GameObjectManager, AMetatypeThatSpawnsItselfIsRefusedAndOneSpawnMakesBoundedWork)
{
	auto carrier = [](int index, std::vector<int32_t> weapons) {
		kvtest::MetatypeTableWriter::Entry e("mt" + std::to_string(index), GameObject::TYPE_CHARACTER);
		e.character.weapons = std::move(weapons);
		return e;
	};
	struct Case
	{
		const char* what;
		std::vector<std::vector<int32_t>> weapons;
		int made;
	};
	const Case cases[] = {
		{"itself 3 times", {{0, 0, 0}}, 1},
		{"itself 5 times", {{0, 0, 0, 0, 0}}, 1},
		// the second carries the first 3 times: refused, as the first is being made
		{"through another", {{1, 1}, {0, 0, 0}}, 3},
		{"the next 3 times, 8 deep",
			{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {}},
			GameObjectManager::MaxObjectsPerSpawn},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		kvtest::MetatypeTableWriter table;
		for (size_t i = 0; i < c.weapons.size(); ++i)
			table.entries.push_back(carrier((int)i, c.weapons[i]));
		Carriers m;
		m.metatypes(table.build());
		GameObject* top = m.objects().SpawnGameObject(0, nullptr);
		ASSERT_NE(top, nullptr);
		EXPECT_EQ(m.objects().Size(), c.made);
		// the next spawn has its own bound
		ASSERT_NE(m.objects().SpawnGameObject(0, nullptr), nullptr);
		EXPECT_EQ(m.objects().Size(), 2 * c.made);
	}

	// a level's own record naming such metatypes is bounded the same way
	kvtest::MetatypeTableWriter table;
	table.entries.push_back(carrier(0, std::vector<int32_t>(64, 1)));
	table.entries.push_back(carrier(1, std::vector<int32_t>(64, 0)));
	Carriers m;
	m.metatypes(table.build());
	kvtest::LevelObjectWriter level;
	level.character("host_1", 1, 0, 0, 0);
	level.objects.back().character.weapons = std::vector<int32_t>(64, 0);
	const std::string bytes = level.build();
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), const_cast<char*>(bytes.data()));
	DataStream in(stream, DataStream::ENDIAN_BIG);
	ASSERT_TRUE(m.objects().Load(in));
	EXPECT_EQ(m.objects().Size(), GameObjectManager::MaxObjectsPerSpawn);
}

// An enemy's shot takes its tracer from the level's pool, searched by metatype: an object whose
// name no metatype has is looked up by that name once, not at every search, so searches cost the
// same over a table of 20 metatypes as over one of 400 (this thread's CPU time, a wide margin).
TEST(GameObjectManager, SearchesByMetatypeCostTheSameWhateverTheTablesSize)
{
	const auto searches = [](int tableSize) {
		Carriers m;
		m.metatypes(kvtest::MetatypeTableWriter::numbered(tableSize, {}).build());
		for (int i = 0; i < 100; ++i)
			m.objects().Add(new Probe(m.Level, "stranger"));
		Probe* pooled = new Probe(m.Level, "mt1");
		m.objects().Add(pooled);
		pooled->Unspawn();
		GameObject* found = nullptr;
		const double seconds = kvtest::cpuSeconds([&] {
			for (int k = 0; k < 5000; ++k)
				found = m.Level.GetAvailableObject(1);
		});
		EXPECT_NE(found, nullptr);
		EXPECT_STREQ(found ? found->GetName() : "", "mt1");
		return seconds;
	};
	searches(20); // warm
	const double small = searches(20), large = searches(400);
	EXPECT_LT(large, 4 * small) << small << " s over 20 metatypes, " << large << " s over 400";
}

// An object not made from a metatype finds its metatype by its name. Asked before the level's table
// is loaded, or under the name it had, the answer is looked for again: the level's search for a
// free object of a metatype finds it once the table, or its new name, makes it one, and not after
// a name of no metatype. One made from a metatype keeps it under any name.
TEST(GameObjectManager, AMetatypeFoundByNameIsAskedAgainOnceTheTableIsLoadedOrTheNameChanges)
{
	Carriers m;
	Probe* pooled = new Probe(m.Level, "guardian");
	m.objects().Add(pooled);
	pooled->Unspawn();
	EXPECT_EQ(m.Level.GetAvailableObject(2), nullptr) << "no table yet";
	m.metatypes(guardTable());
	EXPECT_EQ(m.Level.GetAvailableObject(2), pooled);
	pooled->Rename("stranger");
	EXPECT_EQ(m.Level.GetAvailableObject(2), nullptr);
	EXPECT_EQ(pooled->GetMetatype(), -1);
	pooled->Rename("guard_3");
	EXPECT_EQ(m.Level.GetAvailableObject(2), pooled);

	// a weapon asks for its metatype by its name while it loads, before the manager gives it its own
	Carriers armoury;
	kvtest::MetatypeTableWriter table = kvtest::MetatypeTableWriter::numbered(2, {});
	table.entries[1] = kvtest::objectrecords::weapon("mt1", -1, kvtest::WeaponPartRecord());
	armoury.metatypes(table.build());
	GameObject* spawned = armoury.objects().SpawnGameObject(1, nullptr);
	ASSERT_NE(spawned, nullptr);
	ASSERT_EQ(spawned->GetType(), GameObject::TYPE_WEAPON);
	spawned->Rename("stranger");
	EXPECT_EQ(spawned->GetMetatype(), 1);
}

TEST(GameObjectManager, DamagedMetatypeTablesKeepWhatFits)
{
	const std::string whole = kvtest::MetatypeTableWriter::numbered(3, {}).build();
	for (int32_t count : {-2, 0x7FFFFFFF, 4})
	{
		kvtest::MetatypeTableWriter t = kvtest::MetatypeTableWriter::numbered(3, {});
		t.countOverride = count;
		Manager m;
		m.metatypes(t.build());
		EXPECT_EQ(m.Objects.GetMetatypeCount(), count == 4 ? 3 : 0) << count;
	}
	kvtest::MetatypeTableWriter sized = kvtest::MetatypeTableWriter::numbered(3, {});
	sized.entries[1].sizeOverride = 0x7FFFFFF0;
	Manager m;
	m.metatypes(sized.build());
	EXPECT_EQ(m.Objects.GetMetatypeCount(), 1);
	for (size_t n = 0; n < whole.size(); n += 5)
	{
		Manager cut;
		cut.metatypes(whole.substr(0, n));
		for (int id = 0; id < cut.Objects.GetMetatypeCount(); ++id)
			if (GameObject* o = cut.Objects.SpawnGameObject(id, nullptr))
			{
				EXPECT_EQ(o->GetMetatype(), id);
			}
	}
}

TEST(GameObjectManager, InitialisesDependenciesFirstOnceAndCutsCycles)
{
	Manager m;
	std::vector<Probe*> order;
	// listed, the manager frees them
	Probe& a = *new Probe(m.Level, "a", &order);
	Probe& b = *new Probe(m.Level, "b", &order);
	Probe& c = *new Probe(m.Level, "c", &order);
	Probe& d = *new Probe(m.Level, "d", &order);
	Probe& e = *new Probe(m.Level, "e", &order);
	for (Probe* p : {&a, &b, &c, &d, &e})
		m.Objects.Add(p);
	a.Dependencies = {&b};
	b.Dependencies = {&c, &d};
	c.Dependencies = {&a};
	// counts outside 0..16 are clamped
	d.Dependencies = {&e};
	d.ReportedCount = -5;
	e.ReportedCount = 400;
	m.Objects.InitializeGameObjects();
	EXPECT_EQ(order, (std::vector<Probe*>{&c, &d, &b, &a, &e}));
	order.clear();
	m.Objects.InitializeGameObjects();
	EXPECT_TRUE(order.empty()) << "once only";
}

//! Four rooms in a row along x with a portal between neighbours, a player in the first room and
//! a probe in each, over the null driver.
class RoomPasses : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Scene = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Scene->Init(nullptr, nullptr);
		scene::ISceneNode* level = Scene->addEmptySceneNode();
		auto box = [&](const std::string& name, core::vector3df centre, core::vector3df size) {
			scene::ISceneNode* n = Scene->addCubeSceneNode(1.f, level, -1, centre, core::vector3df(0, 0, 0), size);
			n->setName(name.c_str());
			n->updateAbsolutePosition(false);
		};
		for (int k = 0; k < 4; ++k)
			box("room_" + std::to_string(k), core::vector3df(50.f + 100.f * k, 30, 50), core::vector3df(100, 60, 100));
		for (int k = 0; k < 3; ++k)
			box("portal_" + std::to_string(k) + "_" + std::to_string(k + 1), core::vector3df(100.f * (k + 1), 30, 50),
				core::vector3df(2, 60, 40));
		Scene->CreateRoomsAndPortals(level);
		ASSERT_EQ(Scene->GetNumRooms(), 4);
		Level.sceneManager = Scene;
		Level.objects = &Objects;
		Scene->SetObjectList(&Objects);
		Objects.AddListener(&Level);
		kvtest::LevelObjectWriter w;
		w.character("hero", 1, 10, 30, 50, true);
		std::string bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		ASSERT_TRUE(Objects.Load(in));
		Player = static_cast<Character*>(Objects.GetHead());
		Level.mainCharacter = Player;
		room(0)->AddObject(Player);
		for (int k = 0; k < 4; ++k)
		{
			Probes.push_back(new Probe(Level, ("probe" + std::to_string(k)).c_str()));
			Objects.Add(Probes.back());
			room(k)->AddObject(Probes.back());
		}
		Outside = new Probe(Level, "outside");
		Outside->Flags |= GameObject::FLAG_UNROOMED;
		Objects.Add(Outside);
		Scene->CreateUnroomedObjectsList(Objects);
	}
	void TearDown() override
	{
		// as the level goes: the rooms let go of the list, then the objects go, then the scene
		kvtest::releaseRoomedObjects(*Scene, Objects, Level);
		Scene->drop();
		Driver->drop();
	}
	SceneRoom* room(int k) { return Scene->PickRoomByName(("room_" + std::to_string(k)).c_str()); }
	std::vector<int> updates() const
	{
		std::vector<int> out;
		for (Probe* p : Probes)
			out.push_back(p->Updates);
		return out;
	}
	std::vector<int> syncs() const
	{
		std::vector<int> out;
		for (Probe* p : Probes)
			out.push_back(p->Syncs);
		return out;
	}

	video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Scene = nullptr;
	WorldDescriptor None;
	World Level{None, -1};
	GameObjectManager Objects{Level};
	Character* Player = nullptr;
	std::vector<Probe*> Probes;
	Probe* Outside = nullptr;
};

TEST_F(RoomPasses, UpdateSpreadsFromThePlayersRoomThroughActiveRooms)
{
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(updates(), (std::vector<int>{1, 0, 0, 0}));
	EXPECT_EQ(Outside->Updates, 1);
	EXPECT_EQ(Objects.GetRoomsVisited(), 1);
	EXPECT_EQ(Objects.GetObjectsUpdated(), 3) << "the player, probe0 and the unroomed probe";
	// room 3 is active but only reached through room 2, which sleeps
	room(1)->Activate(nullptr);
	room(3)->Activate(nullptr);
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(updates(), (std::vector<int>{2, 1, 0, 0}));
	EXPECT_FALSE(room(1)->IsActive()) << "a visited room sleeps until something wakes it again";
	EXPECT_TRUE(room(3)->IsActive());
	// an active object that keeps its room awake
	Probes[3]->Flags |= GameObject::FLAG_FORCE_ACTIVATE_ROOMS;
	Level.CacheForceActivateRoomObjs();
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(updates(), (std::vector<int>{3, 1, 0, 1}));
	EXPECT_EQ(Objects.GetRoomsVisited(), 2);
}

// An object carried by its update into a room that the pass reaches later lives the frame once,
// as does one carried back into a room already walked.
TEST_F(RoomPasses, AnObjectThatWalksIntoTheNextRoomIsUpdatedOnceAPass)
{
	Probes[0]->WalksInto = room(1);
	room(1)->Activate(nullptr);
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(updates(), (std::vector<int>{1, 1, 0, 0}));
	EXPECT_EQ(Probes[0]->GetRoom(), room(1));
	Probes[0]->WalksInto = room(0);
	room(1)->Activate(nullptr);
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(updates(), (std::vector<int>{2, 2, 0, 0}));
	EXPECT_EQ(Probes[0]->GetRoom(), room(0));
}

// What follows its owner's room (the first-person arms, which carry the view, and weapons) lives
// the frame right after its owner, wherever it is listed: ahead of it in its room, or still in a
// room that sleeps, unreached, which its owner left.
TEST_F(RoomPasses, AFollowerLivesTheFrameRightAfterItsOwnerWhereverItIsListed)
{
	std::vector<Probe*> order;
	Probe* owner = Probes[0];
	Probe* ahead = new Probe(Level, "arms", nullptr, GameObject::TYPE_FP_ARMS, owner);
	Probe* behind = new Probe(Level, "weapon", nullptr, GameObject::TYPE_WEAPON, owner);
	for (Probe* p : {owner, ahead, behind})
		p->Updated = &order;
	Objects.Add(ahead);
	Objects.Add(behind);
	room(0)->AddObject(ahead);
	room(3)->AddObject(behind);
	ASSERT_EQ(room(0)->GetFirst()->Next, ahead) << "listed before its owner";
	Objects.UpdateGameObjects(30);
	EXPECT_EQ(order, (std::vector<Probe*>{owner, ahead, behind}));
	EXPECT_EQ(behind->GetRoom(), room(0)) << "taking its owner's room";
	// listed with it now, still after it
	order.clear();
	Objects.UpdateGameObjects(30);
	ASSERT_EQ(order.size(), 3u);
	EXPECT_EQ(order[0], owner);
}

// An owner walking into a room the pass does not reach takes its followers along right after it,
// the one listed next to it in its run and the one left in a room that sleeps: the two leave
// their rooms' runs, and the rest of the owner's run still lives the frame, after them.
TEST_F(RoomPasses, AnOwnerLeavingWithItsFollowerLeavesTheRestOfTheRunToLive)
{
	std::vector<Probe*> order;
	Probe* owner = new Probe(Level, "walker");
	Probe* weapon = new Probe(Level, "weapon", nullptr, GameObject::TYPE_WEAPON, owner);
	Probe* arms = new Probe(Level, "arms", nullptr, GameObject::TYPE_FP_ARMS, owner);
	Objects.Add(owner);
	Objects.Add(weapon);
	Objects.Add(arms);
	// the run: the player, the owner, its weapon, probe0; the arms in room 3, which sleeps
	room(0)->AddObject(weapon);
	room(0)->AddObject(owner);
	room(3)->AddObject(arms);
	ASSERT_EQ(room(0)->GetFirst()->Next->Next->Next, Probes[0]);
	for (Probe* p : {owner, weapon, arms, Probes[0]})
		p->Updated = &order;
	owner->WalksInto = room(1);
	Objects.UpdateGameObjects(30);
	ASSERT_EQ(order.size(), 4u) << "each once";
	EXPECT_EQ(order[0], owner);
	EXPECT_EQ(std::set<Probe*>(order.begin() + 1, order.begin() + 3), (std::set<Probe*>{weapon, arms}))
		<< "its followers right after it";
	EXPECT_EQ(order[3], Probes[0]) << "the rest of its run, after them";
	for (Probe* p : {weapon, arms})
		EXPECT_EQ(p->GetRoom(), room(1)) << p->GetName();
	EXPECT_EQ(updates(), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(RoomPasses, ObjectsOutOfPlayLeaveTheirRoomAndAreFreedAtThePassEnd)
{
	Probe* kept = Probes[1];
	Probe* gone = new Probe(Level, "gone");
	Objects.Add(gone);
	room(1)->AddObject(gone);
	kept->DataFlags |= GameObject::FLAG_KEPT;
	kept->NeedsUnspawn();
	gone->RequestDelete();
	room(1)->Activate(nullptr);
	Objects.UpdateGameObjects(30);
	std::vector<std::string> listed;
	for (GameObject* o = Objects.GetHead(); o; o = o->Next)
		listed.push_back(o->GetName());
	EXPECT_EQ(listed, (std::vector<std::string>{"hero", "probe0", "probe1", "probe2", "probe3", "outside"}))
		<< "gone is freed, the kept object stays listed";
	EXPECT_EQ(kept->GetRoom(), nullptr);
	EXPECT_EQ(kept->Updates, 0);
	EXPECT_EQ(room(1)->GetFirst(), nullptr);
	// the runs of the other rooms are whole
	EXPECT_EQ(room(0)->GetFirst()->Next, Probes[0]);
	EXPECT_EQ(room(0)->GetFirst(), Player);
}

TEST_F(RoomPasses, AFreedObjectLeavesTheRestOfItsRoomInItsRun)
{
	struct Case
	{
		const char* what;
		int room;
		//! the freed object's place in its room's run of three
		int place;
	};
	// room 2 sleeps through the pass: only the deletion takes its objects out; room 1 is walked
	const Case cases[] = {{"first of a sleeping room", 2, 0}, {"inside a sleeping room", 2, 1},
		{"last of a sleeping room", 2, 2}, {"first of a walked room", 1, 0}, {"last of a walked room", 1, 2}};
	for (const Case& c : cases)
	{
		TearDown();
		Probes.clear();
		SetUp();
		// the room's run: probe, then two more, in list order
		std::vector<Probe*> run = {Probes[c.room]};
		for (int i = 0; i < 2; ++i)
		{
			run.push_back(new Probe(Level, ("extra" + std::to_string(i)).c_str()));
			Objects.Add(run.back());
		}
		room(c.room)->AddObject(run[2]);
		room(c.room)->AddObject(run[1]);
		std::vector<GameObject*> listed;
		for (GameObject* o = room(c.room)->GetFirst(); o && o->GetRoom() == room(c.room); o = o->Next)
			listed.push_back(o);
		ASSERT_EQ(listed.size(), 3u) << c.what;
		listed[(size_t)c.place]->RequestDelete();
		if (c.room == 1)
			room(1)->Activate(nullptr);
		Objects.UpdateGameObjects(30);
		const char* fault = "";
		EXPECT_TRUE(Scene->CheckRoomRuns(&fault)) << c.what << ": " << fault;
		std::vector<GameObject*> left;
		for (GameObject* o = room(c.room)->GetFirst(); o && o->GetRoom() == room(c.room); o = o->Next)
			left.push_back(o);
		listed.erase(listed.begin() + c.place);
		EXPECT_EQ(left, listed) << c.what;
		// the others are updated when their room, and the way to it, wake
		for (int k = 1; k <= c.room; ++k)
			room(k)->Activate(nullptr);
		const int before = static_cast<Probe*>(listed[0])->Updates + static_cast<Probe*>(listed[1])->Updates;
		Objects.UpdateGameObjects(30);
		EXPECT_EQ(static_cast<Probe*>(listed[0])->Updates + static_cast<Probe*>(listed[1])->Updates, before + 2)
			<< c.what;
	}
}

TEST_F(RoomPasses, ACheckpointRestoreTellsEachRestoredObjectOnceThoughItChangesRooms)
{
	// each probe moves to the next room's run as it is restored: a walk by the links would follow
	// it there and leave the objects between behind
	for (int k = 0; k < 4; ++k)
	{
		Probes[k]->DataFlags |= GameObject::FLAG_CHECKPOINT_RESTORED;
		Probes[k]->MoveTo = room((k + 2) % 4);
	}
	Outside->DataFlags |= GameObject::FLAG_CHECKPOINT_RESTORED;
	Level.OnMCRespawn();
	for (Probe* p : Probes)
		EXPECT_EQ(p->Restores, 1) << p->GetName();
	EXPECT_EQ(Outside->Restores, 1);
	const char* fault = "";
	EXPECT_TRUE(Scene->CheckRoomRuns(&fault)) << fault;
}

TEST_F(RoomPasses, InitialisationReachesObjectsThatAnEarlierOneJumpedOver)
{
	for (GameObject* o = Objects.GetHead(); o; o = o->Next)
		o->State |= GameObject::STATE_INITIALIZED;
	// a in room 1's run, b after it; a's initialisation takes it to the end of the list
	Probe* a = new Probe(Level, "a");
	Objects.Add(a);
	room(1)->AddObject(a);
	a->LeavesRoom = true;
	Probe* b = new Probe(Level, "b");
	Objects.Add(b);
	Objects.InitializeGameObjects();
	EXPECT_TRUE(a->IsInitialized());
	EXPECT_TRUE(b->IsInitialized());
}

TEST_F(RoomPasses, NoPlayerRoomSkipsTheRoomPassOnly)
{
	Level.mainCharacter = nullptr;
	Objects.UpdateGameObjects(30);
	Objects.Synchronize3dObjects();
	EXPECT_EQ(updates(), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(Outside->Updates, 1);
}

// A level's frame as the program runs it, the update through the rooms awake, the pass before
// drawing and the drawing walk, taken again: the walks' lists have grown to what the level needs,
// and nothing of the frame allocates.
TEST_F(RoomPasses, AFrameTakenAgainAllocatesNothing)
{
	scene::ICameraSceneNode* camera =
		Scene->addCameraSceneNode(nullptr, core::vector3df(10, 30, 50), core::vector3df(400, 30, 50));
	camera->setUpVector(core::vector3df(0, 0, -1));
	camera->updateAbsolutePosition(false);
	Scene->setActiveCamera(camera);
	Scene->addLightSceneNode(Scene->GetAlwaysRenderNode(), core::vector3df(0, 100, 0));
	unsigned long long allocated = 0;
	for (int round = 0; round < 2; ++round)
	{
		allocated = 0;
		for (int f = 0; f < 4; ++f)
		{
			for (int k = 1; k < 4; ++k)
				room(k)->Activate(nullptr);
			for (Probe* p : Probes)
				p->NeedsSync();
			const unsigned long long before = GetAllocationCount();
			Objects.UpdateGameObjects(30);
			Objects.Synchronize3dObjects();
			Scene->drawAll();
			allocated += GetAllocationCount() - before;
		}
	}
	EXPECT_EQ(0ull, allocated);
	EXPECT_EQ(Objects.GetRoomsVisited(), 4) << "the update walked every room";
	EXPECT_EQ(syncs(), (std::vector<int>{8, 8, 8, 8})) << "and the drawing walk saw them";
}

TEST_F(RoomPasses, SynchronisesRoomsSeenThroughOpenPortals)
{
	scene::ICameraSceneNode* camera =
		Scene->addCameraSceneNode(nullptr, core::vector3df(10, 30, 50), core::vector3df(400, 30, 50));
	camera->setUpVector(core::vector3df(0, 0, -1));
	camera->updateAbsolutePosition(false);
	Scene->setActiveCamera(camera);
	camera->OnRegisterSceneNode();
	// as the program's frame goes: the pass before drawing, then the drawing walk
	const auto prepareAndDraw = [&] {
		Objects.Synchronize3dObjects();
		Scene->drawAll();
	};
	for (Probe* p : Probes)
		p->NeedsSync();
	Outside->NeedsSync();
	// the far side of a closed portal stays as it was
	room(1)->GetPortals()[1]->Close();
	prepareAndDraw();
	EXPECT_EQ(syncs(), (std::vector<int>{1, 1, 0, 0}));
	EXPECT_EQ(Outside->Syncs, 1);
	room(1)->GetPortals()[1]->Open();
	for (Probe* p : Probes)
		p->NeedsSync();
	prepareAndDraw();
	EXPECT_EQ(syncs(), (std::vector<int>{2, 2, 1, 1}));
	// behind the camera nothing is seen through the portal
	camera->setTarget(core::vector3df(-400, 30, 50));
	camera->OnRegisterSceneNode();
	for (Probe* p : Probes)
		p->NeedsSync();
	prepareAndDraw();
	EXPECT_EQ(syncs(), (std::vector<int>{3, 2, 1, 1}));
	// a frame drawn without the pass leaves the rooms seen as they were
	Probes[1]->NeedsSync();
	camera->setTarget(core::vector3df(400, 30, 50));
	Scene->drawAll();
	EXPECT_EQ(syncs(), (std::vector<int>{3, 2, 1, 1}));
	// without an active camera nothing is synchronised
	Scene->setActiveCamera(nullptr);
	Probes[0]->NeedsSync();
	prepareAndDraw();
	EXPECT_EQ(Probes[0]->Syncs, 3);
}

} // namespace
