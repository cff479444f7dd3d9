// The level built from its written descriptor over the null driver: load and lifetime, the
// frame, caches, pools, shared models, checkpoints, deletion notices and the statistics.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/GameLimits.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameCamera.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/objects/GameObjectPool.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"
#include "tools/writers/LevelDataWriter.h"

#include <pthread.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{

namespace lf = kvtest::levelfiles;

class WorldTest : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL, Extra));
	}
	void TearDown() override
	{
		Level.reset();
		LevelContent::TearDown();
	}
	World& load(int checkpoint = -1, int descriptorId = -1)
	{
		WorldDescriptor d(descriptorId < 0 ? Ids.descriptor : descriptorId);
		Level.reset(new World(d, checkpoint));
		EXPECT_EQ(d.models, nullptr) << "the level takes the descriptor's lists";
		EXPECT_EQ(d.checkpointNames, nullptr);
		EXPECT_EQ(d.collisionModels, nullptr);
		return *Level;
	}
	GameObject* named(const char* name) { return Level->GetObjects()->GetGameObjectByName(name); }

	std::vector<lf::LevelFile> Extra;
	std::unique_ptr<World> Level;
};

TEST_F(WorldTest, LoadsEveryPartOfTheLevelInOrder)
{
	World& w = load();
	ASSERT_TRUE(w.IsLoaded());
	EXPECT_TRUE(w.flags & 0x8) << "a sky box was added";
	EXPECT_NE(w.skyBoxModel, nullptr);
	EXPECT_NE(w.levelModel, nullptr) << "the null driver keeps the geometry models";
	ASSERT_NE(w.GetSceneManager(), nullptr);
	EXPECT_EQ(w.GetSceneManager()->GetNumRooms(), 9);
	EXPECT_EQ(w.fogColor, ruv::video::SColor(255, 10, 20, 30));
	ASSERT_EQ(w.GetPhysicalMap()->GetNumFloors(), 2);
	ASSERT_EQ(w.walkGridCount, 2);
	EXPECT_EQ(w.walkGrids[0]->GetWidth(), 15) << "grids found by their floor model's name";
	EXPECT_EQ(w.walkGrids[1]->GetOriginY(), lf::PlatformY);
	Path p;
	EXPECT_EQ(w.GetPathFinding()->ComputePath(lf::PlayerX, lf::PlayerZ, 0, lf::UpperX, lf::UpperZ, 1, &p, -1),
		PathFinding::RESULT_REACHED);

	ASSERT_NE(w.GetMainCharacter(), nullptr);
	EXPECT_STREQ(w.GetMainCharacter()->GetName(), "player");
	int n = 0;
	w.GetGoodCharacters(n);
	EXPECT_EQ(n, 3) << "the player, the ally and the pooled network character";
	w.GetNeutralCharacters(n);
	EXPECT_EQ(n, 1);
	GameObject** bad = w.GetBadCharacters(n);
	ASSERT_EQ(n, 3 + lf::EnemiesInPool) << "the guard, the two fighters and the spawn point's pooled enemies";
	EXPECT_STREQ(bad[0]->GetName(), "guard");
	w.GetAllCharacters(n);
	EXPECT_EQ(n, 7 + lf::EnemiesInPool) << "the pooled characters count";
	w.GetCoverZones(n);
	EXPECT_EQ(n, 1);
	GameObject** active = w.GetForceActivateRoomObjs(n);
	ASSERT_EQ(n, 1);
	EXPECT_STREQ(active[0]->GetName(), "activator");

	// pools: two pairs of one metatype make the larger count, not the sum; models per pair
	EXPECT_EQ(w.CountAvailableObject(lf::MarkerMetatype), 3);
	EXPECT_EQ(w.CountAvailableObject(lf::NetworkMetatype), 1);
	EXPECT_EQ(w.CountAvailableObject(lf::EnemyMetatype), lf::EnemiesInPool);
	ASSERT_EQ(w.graphicalPool.Instances.size(), 2u);
	EXPECT_EQ(w.graphicalPool.Instances[Ids.crate].size(), (size_t)lf::CratesInPool);
	EXPECT_TRUE(w.graphicalPool.Instances[Ids.sky].empty()) << "a count of 0 leaves an empty entry";
	ASSERT_EQ(w.failTextCount, 2);
	EXPECT_EQ(w.failTexts[1], 501);
	EXPECT_EQ(w.ambientMusic, lf::MusicId);
	EXPECT_EQ(w.briefingTitle, 600);
	EXPECT_FALSE(w.IsStarted());
	w.Start();
	EXPECT_TRUE(w.IsStarted());
	EXPECT_FALSE(w.IsReallyStarted());
}

TEST_F(WorldTest, StartsAtACheckpointOrFromTheBeginning)
{
	World& upper = load(1);
	EXPECT_EQ(upper.GetMainCharacter()->GetPosition(), ruv::core::vector3df(lf::UpperX, lf::PlatformY, lf::UpperZ));
	EXPECT_EQ(upper.checkpointIndex, 1);
	// an index past the names starts from the beginning
	World& past = load(7);
	EXPECT_EQ(past.GetMainCharacter()->GetPosition(), ruv::core::vector3df(lf::PlayerX, 0, lf::PlayerZ));
	EXPECT_EQ(past.checkpointIndex, -1);
	EXPECT_TRUE(loggedContaining("checkpoint 7"));
}

class WorldVariantTest : public WorldTest
{
protected:
	void SetUp() override
	{
		// a level whose checkpoint names nobody and whose objects hold no player; a descriptor
		// without models; a damaged one
		kvtest::LevelDescriptorWriter d = lf::descriptor(Ids);
		d.checkpointNames = {"nobody"};
		d.objects = {31};
		Extra.push_back({30, "data/levels/other/other.world", d.build()});
		kvtest::LevelObjectWriter o;
		o.character("ally", 1, 10, 0, 10);
		Extra.push_back({31, "data/levels/other/other_objects.bin", o.build()});
		kvtest::LevelDescriptorWriter none = lf::descriptor(Ids);
		none.models.clear();
		Extra.push_back({32, "data/levels/other/none.world", none.build()});
		kvtest::LevelDescriptorWriter damaged = lf::descriptor(Ids);
		damaged.overrideList = kvtest::LevelDescriptorWriter::GRAPHICAL_POOL;
		damaged.countOverride = 0x20000000;
		Extra.push_back({33, "data/levels/other/damaged.world", damaged.build()});
		WorldTest::SetUp();
	}
};

//! A level whose pools ask for more than any level holds: 2^28 markers, a metatype that makes
//! nothing INT_MAX times, and 2^28 crates besides the usual ones.
class WorldPoolTest : public WorldTest
{
protected:
	void SetUp() override
	{
		kvtest::LevelDescriptorWriter d = lf::descriptor(Ids);
		d.objectPool = {0x10000000, lf::MarkerMetatype, INT_MAX, 9999};
		d.graphicalPool = {0x10000000, Ids.crate, lf::CratesInPool, Ids.crate};
		Extra.push_back({34, "data/levels/other/pools.world", d.build()});
		WorldTest::SetUp();
	}
};

TEST_F(WorldPoolTest, PoolCountsAreCutToWhatALevelHolds)
{
	World& w = load(-1, 34);
	ASSERT_TRUE(w.IsLoaded());
	EXPECT_EQ(w.CountAvailableObject(lf::MarkerMetatype), gamelimits::MaxPoolCount)
		<< "the markers fill the pools' room, and the metatype that makes nothing adds none";
	EXPECT_LE(w.GetObjects()->Size(), 100 + gamelimits::MaxPoolCount);
	ASSERT_EQ(w.graphicalPool.Instances.count(Ids.crate), 1u);
	EXPECT_EQ(w.graphicalPool.Instances[Ids.crate].size(), (size_t)gamelimits::MaxPoolCount)
		<< "both pairs of the crate together";
	// a pool created later shares the same room, which the load already filled
	GameObjectPool more;
	ASSERT_TRUE(more.Add(0x10000000, lf::MarkerMetatype));
	const int before = w.GetObjects()->Size();
	w.SpawnGameObjectPool(more);
	EXPECT_EQ(w.GetObjects()->Size(), before);
}

TEST_F(WorldVariantTest, RefusesWhatCannotBeALevel)
{
	World& w = load(0, 30);
	ASSERT_TRUE(w.IsLoaded());
	EXPECT_EQ(w.GetMainCharacter(), nullptr);
	EXPECT_EQ(w.checkpointIndex, -1) << "a checkpoint naming no object starts from the beginning";
	w.Start();
	EXPECT_FALSE(w.IsStarted()) << "no main character, no camera";
	w.Update(33);
	EXPECT_EQ(w.GetFrameCount(), 1);
	for (int id : {32, 33})
	{
		EXPECT_FALSE(load(-1, id).IsLoaded()) << id;
		EXPECT_EQ(Level->GetObjects(), nullptr);
	}
}

TEST_F(WorldTest, FrameStepsAreScaled)
{
	World& w = load();
	w.Start();
	w.SetSpeedFactor(0.5f);
	w.Update(33);
	EXPECT_EQ(w.GetTime(), 16);
	w.cutsceneSkip = true;
	w.Update(33);
	EXPECT_EQ(w.GetTime(), 16 + 256);
	EXPECT_EQ(w.GetPreviousTime(), 16);
	EXPECT_EQ(w.GetFrameCount(), 2);
	EXPECT_FLOAT_EQ(w.stats.elapsedSeconds, 0.272f);
	w.Update(33);
	EXPECT_TRUE(w.IsReallyStarted());
}

TEST_F(WorldTest, PoolsHandOutIdleObjects)
{
	World& w = load();
	w.Start();
	// a spawned object that was not updated last frame comes earlier in the list than the free
	// markers: the free one is still preferred
	GameObject* first = w.GetAvailableObject(lf::MarkerMetatype);
	ASSERT_NE(first, nullptr);
	first->Respawn();
	w.Update(33);
	w.Update(33);
	first->LastUpdateTime = 0;
	GameObject* second = w.GetAvailableObject(lf::MarkerMetatype);
	EXPECT_NE(second, first);
	EXPECT_TRUE(second->IsUnspawned());
	// the grenade marker comes from the pool; with the pool spent it shows nothing
	w.ActivateGrenadeDest(true);
	ASSERT_NE(w.grenadeMarker, nullptr);
	EXPECT_FALSE(w.grenadeMarker->IsUnspawned());
	w.ActivateGrenadeDest(false);
	EXPECT_EQ(w.grenadeMarker, nullptr);
	for (GameObject* o = w.GetObjects()->GetHead(); o; o = o->Next)
		if (o->Metatype == lf::MarkerMetatype)
		{
			o->Respawn();
			o->LastUpdateTime = w.GetTime();
		}
	w.previousTime = w.GetTime();
	w.ActivateGrenadeDest(true);
	EXPECT_EQ(w.grenadeMarker, nullptr);
	// a network player from the pool, once; then none is left
	Character* c = w.MP_SpawnNetworkObject(0, "remote", false, false);
	ASSERT_NE(c, nullptr);
	EXPECT_STREQ(c->GetCharacterName(), "remote");
	c->LastUpdateTime = w.GetTime();
	EXPECT_EQ(w.MP_SpawnNetworkObject(1, "nobody", false, false), nullptr);
	for (int kind : {-1, INT_MAX})
		EXPECT_EQ(w.MP_SpawnNetworkObject(kind, "outside the metatypes", false, false), nullptr);
	EXPECT_EQ(w.MP_SpawnNetworkObject(0, "local", false, true), w.GetMainCharacter());
	// the fixed places stay within their capacity
	for (int i = 0; i < 14; ++i)
		EXPECT_EQ(w.MP_AddSpawnPoint(w.GetMainCharacter()), i < World::MaxMPSpawnPoints) << i;
	EXPECT_EQ(w.mpSpawnPointCount, World::MaxMPSpawnPoints);
}

TEST_F(WorldTest, SharedModelsMoveToTheLastRequester)
{
	World& w = load();
	w.Start();
	GameObject* ally = named("ally");
	GameObject* guard = named("guard");
	GameObject* civilian = named("civilian");
	GameObject* previous = guard;
	SceneObject* a = w.GetShared3DObject(Ids.crate, ally, &previous);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(previous, nullptr) << "a free instance";
	EXPECT_EQ(w.GetShared3DObject(Ids.crate, ally, &previous), a);
	EXPECT_EQ(previous, ally) << "the requester keeps its own";
	SceneObject* b = w.GetShared3DObject(Ids.crate, w.GetMainCharacter(), nullptr);
	EXPECT_NE(b, a);
	// both taken; one held by the main character is never taken. The ally takes its instance
	// again in this frame, then a younger guard asks: the guard gets it and the ally, older,
	// leaves play
	w.Update(33);
	ally->SpawnTime = 0;
	guard->SpawnTime = w.GetTime();
	EXPECT_EQ(w.GetShared3DObject(Ids.crate, ally, nullptr), a);
	EXPECT_EQ(w.GetShared3DObject(Ids.crate, guard, &previous), a);
	EXPECT_EQ(previous, ally);
	EXPECT_TRUE(ally->State & GameObject::STATE_SHARED_MODEL_LOST);
	EXPECT_TRUE(ally->IsUnspawned());
	EXPECT_FALSE(guard->State & GameObject::STATE_SHARED_MODEL_LOST);
	// a second taker in the same frame, older than the holder: the holder stays in play
	civilian->SpawnTime = 0;
	EXPECT_EQ(w.GetShared3DObject(Ids.crate, civilian, &previous), a);
	EXPECT_EQ(previous, guard);
	EXPECT_FALSE(guard->IsUnspawned());
	EXPECT_TRUE(guard->State & GameObject::STATE_SHARED_MODEL_LOST);
	EXPECT_EQ(w.GetShared3DObject(12345, civilian, &previous), nullptr);
}

TEST_F(WorldTest, ACameraTakesTheNodeOfTheSharedModelItGetsBack)
{
	World& w = load();
	// two shared camera rigs for three cameras
	std::vector<GraphicalPoolInstance>& rigs = w.graphicalPool.Instances[Ids.cameraRig];
	for (int i = 0; i < 2; ++i)
	{
		GraphicalPoolInstance rig;
		rig.model = new SceneObject(Ids.cameraRig);
		w.GetSceneManager()->getRootSceneNode()->addChild(rig.model->root);
		rigs.push_back(rig);
	}
	kvtest::LevelObjectWriter records;
	for (const char* name : {"cam_a", "cam_b", "cam_c"})
		records.add(kvtest::objectrecords::camera(name, Ids.cameraRig, lf::CameraX, lf::CameraY, lf::CameraZ));
	std::string bytes = records.build();
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	ASSERT_TRUE(w.GetObjects()->Load(in));
	GameCamera* a = static_cast<GameCamera*>(named("cam_a"));
	GameCamera* b = static_cast<GameCamera*>(named("cam_b"));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(a->GetCamera(), nullptr);
	const auto under = [](ruv::scene::ISceneNode* node, const SceneObject* model) {
		for (; node; node = node->getParent())
			if (model && node == model->root)
				return true;
		return false;
	};
	EXPECT_TRUE(under(a->GetCamera(), a->GetModel()));
	// the third camera took the first one's rig; once the second leaves play, the first takes
	// the second's rig back, with its own camera node
	ASSERT_TRUE(a->State & GameObject::STATE_SHARED_MODEL_LOST);
	b->Unspawn();
	ASSERT_NE(a->Validate3DObject(), nullptr);
	EXPECT_EQ(a->GetModel(), rigs[1].model);
	ASSERT_NE(a->GetCamera(), nullptr);
	EXPECT_TRUE(under(a->GetCamera(), a->GetModel())) << "not the node of the rig another camera holds";
	EXPECT_EQ(a->GetCamera()->getNearValue(), 7.0f);
}

TEST_F(WorldTest, ARespawnAtTheCheckpointBringsTheArmsAndTheCarriedPlayerBack)
{
	World& w = load();
	w.Start();
	Character* player = w.GetMainCharacter();
	FPArms* arms = player->GetFPArms();
	ASSERT_NE(arms, nullptr);
	w.UpdateCheckPointObjects(false);
	// the arms far away, the player carried by the camera object
	arms->SetPosition(ruv::core::vector3df(5000, 0, 5000));
	GameObject* carrier = named("cam_overview");
	ASSERT_NE(carrier->GetModel(), nullptr);
	player->AttachedTo = carrier;
	w.OnMCRespawn();
	EXPECT_EQ(player->GetPosition(), carrier->GetPosition()) << "the player stands where his carrier is";
	player->AttachedTo = nullptr;
	EXPECT_LT(arms->GetPosition().getDistanceFrom(player->GetPosition()), 100.f) << "the arms snap back to him";
	// a failure takes the player out of his sight first
	Weapon* gun = player->GetCurrentWeapon();
	ASSERT_NE(gun, nullptr);
	gun->SightCamera = w.GetSceneManager()->addCameraSceneNode(nullptr);
	w.GetSceneManager()->setActiveCamera(gun->SightCamera);
	ASSERT_TRUE(player->IsInIronSight());
	w.FailMission(true, -1);
	EXPECT_FALSE(player->IsInIronSight());
	EXPECT_EQ(w.GetSceneManager()->getActiveCamera(), player->GetFirstPersonCamera());
	gun->SightCamera = nullptr;
	// a killed spawn point is no longer placed in the level at the next checkpoint
	SpawnPoint* point = static_cast<SpawnPoint*>(named("sp_enemies"));
	ASSERT_TRUE(point->PlacedInLevel);
	point->Kill();
	w.UpdateCheckPointObjects(false);
	EXPECT_FALSE(point->PlacedInLevel);
}

TEST_F(WorldTest, ANetworkPlayerWearsItsHeadObjectAtItsHead)
{
	World& w = load();
	// a pooled network player wearing the soldier, and a free head object
	GameObject* remote = w.GetAvailableObject(lf::NetworkMetatype);
	ASSERT_NE(remote, nullptr);
	ASSERT_NE(remote->CreateAndAddMesh(Ids.soldier), nullptr);
	GameObject* head = new GameObject(GameObject::TYPE_OBJECT, nullptr, w);
	head->Metatype = World::HeadObject;
	w.GetObjects()->Add(head);
	head->Unspawn();
	Character* c = w.MP_SpawnNetworkObject(0, "remote", true, false);
	ASSERT_EQ(c, remote);
	EXPECT_FALSE(head->IsUnspawned());
	EXPECT_EQ(head->GetOwner(), c);
	EXPECT_EQ(head->AttachedTo, c);
	ASSERT_NE(c->FindDummy("Bip01_Head"), nullptr);
	EXPECT_EQ(head->AttachNode, c->FindDummy("Bip01_Head"));
}

TEST_F(WorldTest, CheckpointRestoresPortalsAndFailureText)
{
	World& w = load();
	w.Start();
	CustomSceneManager* smgr = w.GetSceneManager();
	ScenePortal* portal = smgr->GetRooms()[0]->GetPortals()[0];
	ASSERT_TRUE(portal->IsOpen());
	w.SetFailTextId(1);
	w.UpdateCheckPointObjects(true);
	portal->Close();
	w.FailMission(true, 0);
	w.FailMission(true, -1);
	EXPECT_EQ(w.failText, 0) << "-1 keeps the text";
	EXPECT_TRUE(w.missionFailed);
	w.Update(33);
	w.OnMCRespawn();
	EXPECT_TRUE(portal->IsOpen());
	EXPECT_EQ(w.failText, 1);
	EXPECT_FALSE(w.missionFailed);
	EXPECT_FALSE(w.challengeFlags[0]);
	EXPECT_EQ(w.respawnFrameCount, 1);
	// and the reverse
	portal->Close();
	w.UpdateCheckPointObjects(false);
	portal->Open();
	w.OnMCRespawn();
	EXPECT_FALSE(portal->IsOpen());
}

TEST_F(WorldTest, FactionsGiveAlliesAndEnemies)
{
	World& w = load();
	int n = 0;
	Character* civilian = static_cast<Character*>(named("civilian"));
	w.GetCharacterAllies(civilian, n);
	EXPECT_EQ(n, 7 + lf::EnemiesInPool) << "neutral: everyone";
	EXPECT_EQ(w.GetCharacterEnemies(civilian, n), nullptr);
	EXPECT_EQ(n, 0);
	GameObject** enemies = w.GetCharacterEnemies(w.GetMainCharacter(), n);
	ASSERT_EQ(n, 3 + lf::EnemiesInPool);
	EXPECT_STREQ(enemies[0]->GetName(), "guard");
	w.GetCharacterAllies(static_cast<Character*>(named("guard")), n);
	EXPECT_EQ(n, 4 + lf::EnemiesInPool) << "neutral and bad";
	// a faction outside 1 to 3 stands in no run and leaves no unfilled slot
	civilian->Faction = 9;
	w.CacheAllCharacters();
	GameObject** all = w.GetAllCharacters(n);
	EXPECT_EQ(n, 6 + lf::EnemiesInPool);
	for (int i = 0; i < n; ++i)
		EXPECT_NE(all[i], nullptr);
	EXPECT_EQ(w.GetCharacterAllies(civilian, n), nullptr);
}

TEST_F(WorldTest, DeletedObjectsLeaveEveryHolder)
{
	World& w = load();
	w.Start();
	GameObject* ally = named("ally");
	GameObject* cover = named("cover_a");
	GameObject* activator = named("activator");
	GameObject* civilian = named("civilian");
	GameObject* checkpoint = named("cp_start");
	w.SetCutscene(3, ally);
	w.MP_AddSpawnPoint(checkpoint);
	w.ActivateGrenadeDest(true);
	GameObject* marker = w.grenadeMarker;
	ASSERT_NE(marker, nullptr);
	w.GetShared3DObject(Ids.crate, civilian, nullptr);
	for (GameObject* o : {(GameObject*)w.GetMainCharacter(), ally, cover, activator, civilian, checkpoint, marker})
		o->RequestDelete();
	w.Update(33);
	EXPECT_EQ(w.GetMainCharacter(), nullptr);
	EXPECT_EQ(w.cutsceneObject, nullptr);
	EXPECT_EQ(w.grenadeMarker, nullptr);
	EXPECT_EQ(w.mpSpawnPointCount, 0);
	int n = 0;
	w.GetCoverZones(n);
	EXPECT_EQ(n, 0);
	w.GetForceActivateRoomObjs(n);
	EXPECT_EQ(n, 0);
	GameObject** all = w.GetAllCharacters(n);
	ASSERT_EQ(n, 4 + lf::EnemiesInPool) << "the guard, the two fighters and the pooled characters";
	for (int i = 0; i < n; ++i)
		EXPECT_TRUE(all[i] != ally && all[i] != civilian);
	for (const auto& entry : w.graphicalPool.Instances)
		for (const GraphicalPoolInstance& instance : entry.second)
			EXPECT_EQ(instance.user, nullptr);
	EXPECT_EQ(w.GetObjects()->GetGameObjectByName("ally"), nullptr);
	// the level goes on without them (AddressSanitizer watches every cache)
	w.CacheScalingObjects();
	w.Update(33);
	w.UpdateCheckPointObjects(false);
	w.OnMCRespawn();
	EXPECT_EQ(w.GetAvailableObject(lf::MarkerMetatype) != nullptr, true);
}

//! An object whose screen rectangle the test sets, scaling a node of its own.
class ScreenRectObject : public GameObject
{
public:
	ScreenRectObject(World& w, ruv::scene::ISceneNode* node, SceneRoom* room) : GameObject(0, &w)
	{
		ScaledNode = node;
		Room = room;
	}
	ScreenBox CalculateScreenBoundingBox() override { return Rect; }
	ScreenBox Rect = {0, 0, 0, 0, true};
};

TEST_F(WorldTest, ObjectsUnderTheScreenCentreGrowNearThePlayer)
{
	World& w = load();
	CustomSceneManager* smgr = w.GetSceneManager();
	SceneRoom* here = smgr->PickRoomByName("room_0");
	SceneRoom* far = smgr->PickRoomByName("room_8");
	ASSERT_TRUE(here && far);
	ASSERT_FALSE(far->IsAdjacent(here, 1));
	w.GetMainCharacter()->Room = here;
	ruv::scene::ISceneNode* root = smgr->getRootSceneNode();
	auto* near = new ScreenRectObject(w, smgr->addEmptySceneNode(root), here);
	auto* away = new ScreenRectObject(w, smgr->addEmptySceneNode(root), far);
	auto* unscaled = new ScreenRectObject(w, nullptr, here);
	for (GameObject* o : {(GameObject*)near, (GameObject*)away, (GameObject*)unscaled})
		w.GetObjects()->Add(o);
	w.CacheScalingObjects();
	ASSERT_EQ(w.scalingObjectCount, 2) << "only objects with a node to scale";
	const float big = 1.25f;
	struct Case
	{
		GameObject::ScreenBox rect;
		float scale;
	} cases[] = {
		{{240, 160, 240, 160, true}, big}, // the centre on both edges
		{{100, 100, 300, 200, true}, big}, // already up: stays
		{{241, 100, 300, 200, true}, 1.0f}, // right of the centre
		{{100, 100, 239, 200, true}, 1.0f},
		{{100, 161, 300, 200, true}, 1.0f},
		{{100, 100, 300, 159.5f, true}, 1.0f},
	};
	for (const Case& c : cases)
	{
		near->Rect = away->Rect = c.rect;
		w.UpdateScalingObjects();
		EXPECT_FLOAT_EQ(near->ScaledNode->getScale().X, c.scale) << c.rect.left << " " << c.rect.top;
		EXPECT_EQ(near->ScaledUp, c.scale > 1);
		EXPECT_FLOAT_EQ(away->ScaledNode->getScale().Y, 1.0f) << "two rooms away keeps its scale";
	}
	// the middle room, two portals away, is still near; without a room or a player's room
	// nothing changes
	away->Room = smgr->PickRoomByName("room_4");
	ASSERT_TRUE(away->Room && away->Room->IsAdjacent(here, 1) && !away->Room->IsAdjacent(here, 0));
	away->Rect = {0, 0, 480, 320, true};
	w.UpdateScalingObjects();
	EXPECT_TRUE(away->ScaledUp);
	near->Room = nullptr;
	w.GetMainCharacter()->Room = nullptr;
	near->Rect = {240, 160, 240, 160, true};
	w.UpdateScalingObjects();
	EXPECT_FALSE(near->ScaledUp);
	// an object on its way out is left out of the cache
	away->RequestDelete();
	w.CacheScalingObjects();
	EXPECT_EQ(w.scalingObjectCount, 1);
}

TEST_F(WorldTest, GrenadeMarkerLandsWhereTheScreenPointLooks)
{
	World& w = load();
	w.Start();
	// the first frames put the player's eye in place; drawing sets up its view
	for (int i = 0; i < 4; ++i)
	{
		w.Update(33);
		w.PrepareRender();
		Smgr->drawAll();
	}
	w.ActivateGrenadeDest(true);
	GameObject* marker = w.grenadeMarker;
	ASSERT_NE(marker, nullptr);
	// a near and a far look of the marker, models of its own
	ASSERT_NE(marker->CreateAndAddMesh(Ids.pointer), nullptr);
	ASSERT_NE(marker->CreateAndAddMesh(Ids.light), nullptr);
	marker->SetModel(1);
	EXPECT_FALSE(marker->IsVisible());
	// a point low on the screen (taken 25 pixels above the touch) looks down through the doorway
	// ahead onto the next room's floor
	w.UpdateGrenadeDestPos(0, 40);
	EXPECT_TRUE(marker->IsVisible());
	EXPECT_EQ(marker->ModelIndex, 0) << "a point nearer than 1500 shows the near look";
	EXPECT_NEAR(marker->GetPosition().Y, 0, 1e-3);
	EXPECT_GT(marker->GetPosition().Z, 100) << "beyond the doorway";
	EXPECT_TRUE(w.GetMainCharacter()->Flags & GameObject::FLAG_SHOOTABLE) << "the player's flag is restored";
	// the same point again changes nothing
	marker->SetModel(1);
	w.UpdateGrenadeDestPos(0, 40);
	EXPECT_EQ(marker->ModelIndex, 1);
	// a ray that leaves the level without a hit hides it
	w.UpdateGrenadeDestPos(0, 160);
	EXPECT_FALSE(marker->IsVisible());
	w.UpdateGrenadeDestPos(0, 40);
	EXPECT_TRUE(marker->IsVisible());
	// without a room the ray hits nothing
	w.GetMainCharacter()->Room = nullptr;
	w.UpdateGrenadeDestPos(1, 30);
	EXPECT_FALSE(marker->IsVisible());
}

TEST_F(WorldTest, SpawnPointReleasesItsPooledEnemiesOntoTheGround)
{
	World& w = load();
	w.Start();
	SpawnPoint* point = static_cast<SpawnPoint*>(named("sp_enemies"));
	ASSERT_NE(point, nullptr);
	ASSERT_EQ(point->GetType(), GameObject::TYPE_SPAWN_POINT);
	std::vector<GameObject*> enemies;
	for (GameObject* o = w.GetObjects()->GetHead(); o; o = o->Next)
		if (o->Metatype == lf::EnemyMetatype)
			enemies.push_back(o);
	ASSERT_EQ(enemies.size(), (size_t)lf::EnemiesInPool);
	for (GameObject* e : enemies)
	{
		ASSERT_EQ(e->GetType(), GameObject::TYPE_CHARACTER);
		EXPECT_EQ(static_cast<Character*>(e)->Faction, 2);
		EXPECT_TRUE(e->IsUnspawned()) << "pooled";
	}
	// closed until a trigger opens it; then one enemy a frame comes out on the ground
	for (int i = 0; i < 3; ++i)
		w.Update(33);
	EXPECT_EQ(point->GetAliveCount(), 0);
	point->Trigger(nullptr, 1, nullptr);
	for (int i = 0; i < 6; ++i)
		w.Update(33);
	EXPECT_EQ(point->GetAliveCount(), lf::EnemiesInPool);
	for (GameObject* e : enemies)
	{
		EXPECT_FALSE(e->IsUnspawned());
		EXPECT_EQ(e->GetOwner(), point);
		unsigned tile = 0;
		EXPECT_EQ(e->CollideGridFloor(e->GetPosition(), tile, -1).floor, 0);
		EXPECT_EQ(tile & 1u, 1u) << "walkable";
	}
}

TEST_F(WorldTest, RaysStopAtClosedPortals)
{
	World& w = load();
	CustomSceneManager* smgr = w.GetSceneManager();
	SceneRoom* room0 = smgr->PickRoomByName("room_0");
	ASSERT_NE(room0, nullptr);
	GameObject* player = w.GetMainCharacter();
	player->Room = room0;
	// along x through the portal between rooms 0 and 1 (at x 100) into room 1
	const ruv::core::vector3df start(50, 30, 50), dir(120, 0, 0);
	PhysicalMap::CollisionResult open = w.CollideRay(player, start, dir, nullptr);
	EXPECT_EQ(open.floor, -1) << "nothing in the way";
	for (int i = 0; i < room0->GetNumPortals(); ++i)
		room0->GetPortals()[i]->Close();
	PhysicalMap::CollisionResult closed = w.CollideRay(player, start, dir, nullptr);
	EXPECT_EQ(closed.floor, 0);
	EXPECT_NEAR(closed.distance, 50, 2);
	EXPECT_NEAR(closed.position.X, 100, 2);
	player->Room = nullptr;
	PhysicalMap::CollisionResult none = w.CollideRay(player, start, dir, nullptr);
	EXPECT_EQ(none.floor, -1);
	EXPECT_EQ(none.distance, 0);
}

// Every doorway's box reaches 75 into the rooms on its sides, so a ray from room 0 toward room 3
// through their shut doorway also touches the box of the open doorway into room 1, and goes round
// by rooms 1 and 4 into room 3 before the shut doorway comes up: the shut doorway still stops it.
TEST_F(WorldTest, AShutDoorwayStopsARayThatOtherDoorwaysLedRoundIntoTheRoomBehindIt)
{
	World& w = load();
	CustomSceneManager* smgr = w.GetSceneManager();
	SceneRoom* room0 = smgr->PickRoomByName("room_0");
	SceneRoom* room3 = smgr->PickRoomByName("room_3");
	ASSERT_NE(room0, nullptr);
	ASSERT_NE(room3, nullptr);
	ScenePortal* doorway = nullptr;
	for (int i = 0; i < room0->GetNumPortals(); ++i)
		if (room0->GetPortals()[i]->GetRoom() == room3)
			doorway = room0->GetPortals()[i];
	ASSERT_NE(doorway, nullptr);
	ASSERT_NE(room0->GetPortals()[0], doorway) << "the way round comes first";
	GameObject* player = w.GetMainCharacter();
	player->Room = room0;
	const ruv::core::vector3df start(55, 50, 26), end(80, 20, 175);
	doorway->Close();
	const PhysicalMap::CollisionResult shut = w.CollideRay(player, start, end - start, nullptr);
	EXPECT_TRUE(room3->WasCollided(w.rayStamp)) << "the way round reached the room behind";
	EXPECT_EQ(shut.floor, 0);
	EXPECT_EQ(shut.object, nullptr);
	EXPECT_NEAR(shut.position.Z, 100, 0.5f) << "on the shut doorway";
	doorway->Open();
	const PhysicalMap::CollisionResult open = w.CollideRay(player, start, end - start, nullptr);
	EXPECT_EQ(open.floor, -1) << "through the open doorway nothing is in the way";
}

//! Runs f on a thread of a small stack: a walk whose depth grows with its input would overflow it.
void onSmallStack(const std::function<void()>& f)
{
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, 1 << 20);
	pthread_t thread;
	std::function<void()> run = f;
	ASSERT_EQ(pthread_create(&thread, &attributes,
				  [](void* p) -> void* {
					  (*static_cast<std::function<void()>*>(p))();
					  return nullptr;
				  },
				  &run),
		0);
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);
}

//! n rooms in a chain, each with an open portal into the next: its box, round the origin, is on
//! every ray's path through the origin and holds the camera there.
std::vector<std::unique_ptr<SceneRoom>> chainOfRooms(int n)
{
	std::vector<std::unique_ptr<SceneRoom>> rooms;
	for (int i = 0; i < n; ++i)
		rooms.emplace_back(new SceneRoom(nullptr, nullptr));
	for (int i = 0; i + 1 < n; ++i)
		rooms[(size_t)i]->AddPortal(new ScenePortal(nullptr, rooms[(size_t)i + 1].get(), nullptr));
	return rooms;
}

TEST(WorldRays, ARayCrossesAnyNumberOfOpenRoomsOnAStackOfItsOwn)
{
	WorldDescriptor none;
	World level(none, -1);
	const int n = 10000;
	std::vector<std::unique_ptr<SceneRoom>> rooms = chainOfRooms(n);
	const ruv::core::vector3df start(-5, 0, 0), dir(10, 0, 0);
	PhysicalMap::CollisionResult r;
	onSmallStack([&] { r = level.CollideRayRooms(rooms[0].get(), start, dir, nullptr); });
	EXPECT_TRUE(rooms[(size_t)n - 1]->WasCollided(level.rayStamp)) << "the last room is reached";
	EXPECT_LT(r.distance, 0) << "nothing hit";
	EXPECT_EQ(r.portal, rooms[0]->GetPortals()[0]);
	// a closed portal near the end stops the ray on its quad, and the rooms behind it stay unreached
	rooms[(size_t)n - 3]->GetPortals()[0]->Close();
	++level.rayStamp;
	onSmallStack([&] { r = level.CollideRayRooms(rooms[0].get(), start, dir, nullptr); });
	EXPECT_EQ(r.floor, 0);
	EXPECT_NEAR(r.distance, 5, 0.01f);
	EXPECT_TRUE(rooms[(size_t)n - 3]->WasCollided(level.rayStamp));
	EXPECT_FALSE(rooms[(size_t)n - 2]->WasCollided(level.rayStamp));
}

TEST(WorldRooms, TheUpdatePassReachesAnyNumberOfRoomsOnAStackOfItsOwn)
{
	WorldDescriptor none;
	World level(none, -1);
	GameObjectManager objects(level);
	const int n = 10000;
	// every room awake: the update walks them all from the first
	std::vector<std::unique_ptr<SceneRoom>> awake = chainOfRooms(n);
	for (auto& r : awake)
		r->Activate(nullptr);
	onSmallStack([&] { objects.UpdateGameObjects(awake[0].get(), 30); });
	EXPECT_EQ(objects.GetRoomsVisited(), n);
}

class WorldStatsTest : public WorldTest
{
protected:
	void SetUp() override
	{
		std::vector<std::vector<int32_t>> table;
		for (int i = 0; i < 40; ++i)
			table.push_back({i, 100 + i, 0, 0});
		Extra.push_back({GameSettings::TrophyResource, "data/trophies.bin", kvtest::trophyData(table)});
		WorldTest::SetUp();
		GameSettings::GetInstance()->LoadTrophiesData();
		ASSERT_EQ(GameSettings::GetInstance()->GetTrophyCount(), 40);
	}
	bool unlocked(int n) const { return GameSettings::GetInstance()->IsTrophyUnlocked(n); }
};

TEST_F(WorldStatsTest, TrophiesUnlockAtExactCounts)
{
	World& w = load();
	LevelStats& s = w.GetStats();
	for (int i = 0; i < 99; ++i)
		s.IncKills();
	EXPECT_FALSE(unlocked(0));
	s.IncKills();
	EXPECT_TRUE(unlocked(0)) << "the 100th kill outside the chapter list";
	EXPECT_FALSE(unlocked(13));
	// a counter that jumps past a threshold unlocks nothing; the throw-back count unlocks from 10 on
	s.meleeKills = 5;
	s.IncMeleeKills();
	EXPECT_FALSE(unlocked(28));
	for (int i = 0; i < 3; ++i)
		s.IncGrenadeThrowBackKills(3);
	EXPECT_FALSE(unlocked(21));
	s.IncGrenadeThrowBackKills(3);
	EXPECT_TRUE(unlocked(21));
	EXPECT_EQ(s.grenadeThrowBackKills, 12);
	for (int i = 0; i < 5; ++i)
		s.IncSniperKillsWithOneMagazine();
	EXPECT_TRUE(unlocked(18));
	EXPECT_EQ(s.GetAccuracy(), 0) << "no shot fired";
	s.shotsFired = 3;
	s.shotsHit = 2;
	EXPECT_EQ(s.GetAccuracy(), 66);
}

// The level's music through the sound manager on SDL_mixer's disk driver.
class WorldMusicTest : public WorldTest
{
protected:
	static constexpr int Music = 40, AltMusic = 41;
	void SetUp() override
	{
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
		setenv("SDL_DISKAUDIODELAY", "5", 1);
		kvtest::LevelDescriptorWriter d = lf::descriptor(Ids);
		d.ambientMusic = Music;
		d.altAmbientMusic = AltMusic;
		Extra.push_back({30, "data/levels/music/music.world", d.build()});
		const std::vector<int16_t> tone(22050 * 2 * 3, 3000);
		Extra.push_back({Music, "data/audio/sfx/mus_level.wav", kvtest::wavFile(22050, 2, tone)});
		Extra.push_back({AltMusic, "data/audio/sfx/mus_alt.wav", kvtest::wavFile(22050, 2, tone)});
		WorldTest::SetUp();
		Sound.reset(new SoundManagerOpenAL());
		SoundManager::s_instance = Sound.get();
	}
	void TearDown() override
	{
		Level.reset();
		SoundManager::s_instance = nullptr;
		Sound.reset();
		WorldTest::TearDown();
	}
	std::unique_ptr<SoundManagerOpenAL> Sound;
};

TEST_F(WorldMusicTest, PlaysTheWantedMusicOnce)
{
	World& w = load(-1, 30);
	ASSERT_TRUE(w.IsLoaded());
	w.Start();
	w.Update(33);
	EXPECT_EQ(w.playingAmbientMusic, Music);
	EXPECT_TRUE(Sound->IsPlaying(Music, false));
	// the alternate music replaces it
	w.altAmbientMusicSelected = true;
	w.Update(33);
	EXPECT_EQ(w.playingAmbientMusic, AltMusic);
	EXPECT_TRUE(Sound->IsPlaying(AltMusic, false));
	// the wanted music already started: nothing is done, even once it has stopped
	Sound->Stop(AltMusic, 0);
	for (int i = 0; i < 3; ++i)
		Sound->Update(30);
	w.Update(33);
	EXPECT_FALSE(Sound->IsPlaying(AltMusic, false));
	EXPECT_EQ(w.playingAmbientMusic, AltMusic);
	// no music playing: a stop changes nothing; a start plays it again
	w.StopAmbientMusic(0);
	EXPECT_EQ(w.playingAmbientMusic, AltMusic);
	w.StartAmbientMusic();
	EXPECT_TRUE(Sound->IsPlaying(AltMusic, false));
	w.StopAmbientMusic(0);
	EXPECT_EQ(w.playingAmbientMusic, -1);
	// no music wanted: nothing starts
	w.altAmbientMusic = -1;
	w.Update(33);
	EXPECT_EQ(w.playingAmbientMusic, -1);
	w.SetSpeedFactor(0.5f);
	EXPECT_FLOAT_EQ(Sound->GetMasterPitch(), 0.5f);
	Level.reset();
	EXPECT_FLOAT_EQ(Sound->GetMasterPitch(), 1.0f) << "the level gives the pitch back";
}

} // namespace
