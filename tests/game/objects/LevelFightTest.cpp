// The written level's fight over the null driver: its two armed enemies see the player through the
// rooms, shoot him, and fall to his rifle, their state machine reaching its dying state; the
// doorway between them hides each side from the other only while it is shut, and a shot that hits
// nobody ends on the rooms it meets.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/world/BulletTraceManager.h"
#include "game/state/StateAutomat.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{

namespace lf = kvtest::levelfiles;

class LevelFight : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
		GameSettings::GetInstance()->Difficulty = 1;
		WorldDescriptor d(Ids.descriptor);
		Level.reset(new World(d, -1));
		ASSERT_TRUE(Level->IsLoaded());
		// the player's eye becomes the camera the frames are drawn from
		Level->Start();
		Player = Level->GetMainCharacter();
		ASSERT_NE(Player, nullptr);
		for (int k = 0; k < 2; ++k)
		{
			GameObject* o = Level->GetObjects()->GetGameObjectByName(k == 0 ? "fighter_a" : "fighter_b");
			ASSERT_NE(o, nullptr);
			ASSERT_EQ(o->GetType(), GameObject::TYPE_CHARACTER);
			Fighters[k] = static_cast<Character*>(o);
		}
	}
	void TearDown() override
	{
		Play.reset();
		Level.reset();
		LevelContent::TearDown();
	}

	//! One frame as the game runs it: the update, the models placed for drawing (their dummies with
	//! them, as drawing would), then the scene drawn from the player's eye, whose walk through the
	//! rooms wakes those it draws (the null driver draws nothing). Nothing else wakes a room: the
	//! fighters' is seen through the doorway ahead.
	void frame()
	{
		Level->Update(33);
		Level->PrepareRender();
		for (Character* c : {Player, Fighters[0], Fighters[1]})
			if (c->GetModel() && c->GetModel()->root)
				c->GetModel()->root->updateAbsolutePosition(true);
		Smgr->update(33, false);
		Smgr->drawAll();
	}

	//! The gameplay state with its HUD, for the player's shots.
	struct Playing
	{
		Playing()
		{
			record.subAutomat = -1;
			State = new Gameplay(Machine, record);
			State->m_hud = new Hud();
		}
		~Playing() { delete State; }
		StateAutomat::Interface Owner;
		StateAutomat Machine{Owner, nullptr};
		Structs::Gameplay record{};
		Gameplay* State;
	};

	//! The doorway from the player's room into the fighters'.
	ScenePortal* fightersDoorway() const
	{
		SceneRoom* room = Player->GetRoom();
		for (int i = 0; room && i < room->GetNumPortals(); ++i)
			if (room->GetPortals()[i]->GetRoom() == Fighters[0]->GetRoom())
				return room->GetPortals()[i];
		return nullptr;
	}
	//! How many of the four sightings hold: each fighter seeing the player, the player each fighter.
	int sightings() const
	{
		int n = 0;
		for (Character* f : Fighters)
			n += f->IsInVisibles(Player) + Player->IsInVisibles(f);
		return n;
	}
	//! Frames until the sightings number n, at most ms of level time; the time it took.
	int framesUntilSightings(int n, int ms)
	{
		int t = 0;
		while (sightings() != n && t <= ms)
		{
			frame();
			t += 33;
		}
		return t;
	}

	std::unique_ptr<World> Level;
	std::unique_ptr<Playing> Play;
	Character* Player = nullptr;
	Character* Fighters[2] = {nullptr, nullptr};
};

TEST_F(LevelFight, EnemiesSeeAndShootThePlayerWhoKillsOne)
{
	// the level's kit: the player's rifle; both enemies armed, the second also with prop and mount
	ASSERT_NE(Player->GetCurrentWeapon(), nullptr);
	EXPECT_EQ(Player->GetCurrentWeapon()->Metatype, lf::RifleMetatype);
	for (Character* f : Fighters)
	{
		EXPECT_EQ(f->Faction, 2);
		ASSERT_NE(f->GetCurrentWeapon(), nullptr) << f->GetName();
		ASSERT_NE(f->Automat, nullptr) << f->GetName();
		EXPECT_EQ(f->Automat->GetStateCount(), lf::FighterStateCount);
		EXPECT_TRUE(f->HasHead()) << "the soldier's head dummy";
	}
	EXPECT_EQ(Fighters[0]->HeldProp, nullptr);
	ASSERT_NE(Fighters[1]->HeldProp, nullptr);
	EXPECT_EQ(Fighters[1]->HeldProp->Metatype, lf::PropMetatype);
	ASSERT_NE(Fighters[1]->MountedWeapon, nullptr);
	EXPECT_EQ(Fighters[1]->MountedWeapon->Metatype, lf::MountedMetatype);

	// the managers bring the player into the enemies' sight through the open portal
	for (int i = 0; i < 100 && !(Fighters[0]->IsInVisibles(Player) && Fighters[1]->IsInVisibles(Player)); ++i)
		frame();
	for (Character* f : Fighters)
	{
		EXPECT_TRUE(f->IsInVisibles(Player)) << f->GetName();
		EXPECT_GT(f->GetNumVisiblePoints(Player), 0) << f->GetName();
	}

	// each takes the nearest seen enemy as its target and fires: the player's health drops
	std::srand(3);
	const float before = Player->GetHealth();
	for (Character* f : Fighters)
	{
		f->SetShootTarget(f->GetClosestVisibleEnemy(-1));
		ASSERT_EQ(f->EnemyTarget, Player) << f->GetName();
		const float was = Player->GetHealth();
		for (int shot = 0; shot < 20 && Player->GetHealth() == was; ++shot)
			f->PerformAction_Shoot();
		EXPECT_LT(Player->GetHealth(), was) << f->GetName();
	}
	EXPECT_LT(Player->GetHealth(), before);
	EXPECT_GT(Player->GetHealth(), 0) << "one hit each";
	Player->ResetHP();

	// the player's rifle rolls through the HUD's targetter onto the first enemy's box
	Play.reset(new Playing());
	Hud& hud = *Play->State->m_hud;
	hud.AttachCharacter(Player);
	MenuEngine controls;
	ReticleTargetter targetter(8, controls, nullptr);
	targetter.SetRelativePosition(240, 160);
	hud.ReticleTargetter = &targetter;
	Player->GetCurrentWeapon()->ConeRadius = 50;
	Hud::LockTarget box;
	box.object = Fighters[0];
	box.x0 = 190, box.y0 = 110, box.x1 = 290, box.y1 = 210;
	hud.AddScreenTarget(box);
	Character* victim = Fighters[0];
	for (int shot = 0; shot < 40 && victim->GetHealth() > 0; ++shot)
		Player->PerformAction_Shoot();
	hud.ClearScreenTargets();
	hud.ReticleTargetter = nullptr;
	Play.reset();
	EXPECT_EQ(victim->GetHealth(), 0);
	EXPECT_GT(victim->DeathType, 0);
	EXPECT_GT(Fighters[1]->GetHealth(), 0) << "the other one was not aimed at";

	// the dead one's machine leaves for its dying state; the living one stays
	frame();
	frame();
	EXPECT_EQ(victim->Automat->GetCurrentState(), victim->Automat->GetState(lf::FighterDie));
	EXPECT_NE(Fighters[1]->Automat->GetCurrentState(), Fighters[1]->Automat->GetState(lf::FighterDie));
}

// The player and the fighters stand still on either side of the doorway between their rooms. Shut,
// it hides each side from the other however long they wait; once it opens they see each other
// within one perception period of the fighters and their shots find the player; once it shuts
// again they lose each other within a period and their shots through it no longer do.
TEST_F(LevelFight, StandingStillTheyMeetWithinAPeriodOfTheDoorOpeningAndPartWhenItShuts)
{
	ScenePortal* door = fightersDoorway();
	ASSERT_NE(door, nullptr);
	door->Close();
	// a second and a half: every slot is tested, and every test stops on the shut door
	for (int i = 0; i < 45; ++i)
	{
		frame();
		ASSERT_EQ(sightings(), 0) << "frame " << i;
	}
	const int period = Fighters[0]->PerceptionPeriod;
	ASSERT_EQ(period, 500);

	door->Open();
	const int met = framesUntilSightings(4, period);
	EXPECT_LE(met, period) << "seen within a period of the door opening";
	EXPECT_EQ(sightings(), 4);
	std::srand(3);
	for (Character* f : Fighters)
	{
		f->SetShootTarget(Player);
		const float was = Player->GetHealth();
		for (int shot = 0; shot < 10 && Player->GetHealth() == was; ++shot)
			f->PerformAction_Shoot();
		EXPECT_LT(Player->GetHealth(), was) << f->GetName() << "'s shots through the open door";
	}
	Player->ResetHP();

	door->Close();
	const int parted = framesUntilSightings(0, period);
	EXPECT_LE(parted, period) << "lost within a period of the door shutting";
	EXPECT_EQ(sightings(), 0);
	// a shot at someone unseen still lands one time in a hundred: a fixed draw that lands none
	std::srand(3);
	const float was = Player->GetHealth();
	for (Character* f : Fighters)
	{
		f->SetShootTarget(Player);
		for (int shot = 0; shot < 10; ++shot)
			f->PerformAction_Shoot();
	}
	EXPECT_EQ(Player->GetHealth(), was) << "shots through the shut door";
}

// A shot that hits nobody flies on until the rooms stop it: its tracer ends where its ray meets a
// room's floor or ceiling (or runs on by its own length past a near one), not beyond.
TEST_F(LevelFight, AMissedShotsTracerEndsOnTheFloorOrCeilingItMeets)
{
	frame();
	// a camera of a near far plane, by which a shot that hits nobody flies: the shots' scatter, up
	// to 100 up or down, then takes them into the floor and the ceiling (at 0 and 60) within the
	// level's nine rooms
	CustomSceneManager* scene = Level->GetSceneManager();
	ruv::scene::ICameraSceneNode* camera = scene->addCameraSceneNode();
	scene->setActiveCamera(camera);
	camera->setFarValue(150);
	ASSERT_NE(Level->bulletTraces, nullptr);
	Character* f = Fighters[0];
	Weapon* gun = f->GetWeaponInHand();
	ASSERT_NE(gun, nullptr);
	// the gun's model is not drawn here: a muzzle of its own at the fighter's chest
	gun->MuzzleNode = scene->addEmptySceneNode();
	gun->MuzzleNode->setPosition(f->GetPosition() + ruv::core::vector3df(0, 40, 0));
	gun->MuzzleNode->updateAbsolutePosition(false);
	std::srand(5);
	int stopped = 0;
	for (int shot = 0; shot < 40; ++shot)
	{
		BulletTraceManager& traces = *Level->bulletTraces;
		while (traces.GetCount())
			traces.OnAnimate(0);
		f->SetShootTarget(nullptr);
		f->PerformAction_Shoot();
		if (traces.GetCount() == 0)
			continue;
		const BulletTraceManager::BulletTrace& t = traces.GetTrace(0);
		const ruv::core::vector3df d = t.end - t.start;
		const float length = d.getLength();
		// the shot's line, however far it runs, meets the floor or the ceiling at this distance,
		// when it does so over the level
		if (d.Y == 0)
			continue;
		const float at = ((d.Y > 0 ? 60.f : 0.f) - t.start.Y) / d.Y;
		const ruv::core::vector3df meet = t.start + d * at;
		if (meet.X < 0 || meet.X > 300 || meet.Z < 0 || meet.Z > 300)
			continue;
		++stopped;
		EXPECT_LE(length, std::fmax(length * at, (float)gun->TraceLength) + 1) << "shot " << shot;
	}
	EXPECT_GT(stopped, 0) << "some shots met the floor or the ceiling";
}

} // namespace
