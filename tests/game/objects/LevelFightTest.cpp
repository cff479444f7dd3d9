// The written level's fight over the null driver: its two armed enemies see the player through the
// rooms, shoot him, and fall to his rifle, their state machine reaching its dying state.
#include "engine/scene/ISceneNode.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"

#include <gtest/gtest.h>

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

	//! One frame as the game runs it: the update, then the models placed for drawing (their dummies
	//! with them, as drawing would).
	void frame()
	{
		// every room awake, as drawing would wake them
		CustomSceneManager* scene = Level->GetSceneManager();
		for (int i = 0; i < scene->GetNumRooms(); ++i)
			scene->GetRooms()[i]->Activate(nullptr);
		Level->Update(33);
		Level->PrepareRender();
		for (Character* c : {Player, Fighters[0], Fighters[1]})
			if (c->GetModel() && c->GetModel()->root)
				c->GetModel()->root->updateAbsolutePosition(true);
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

} // namespace
