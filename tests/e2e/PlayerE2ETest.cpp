// What a new player meets, played in-process on the pack through the HUD's own buttons (the
// fixture of tests/e2e/GameE2EFixture.h).

#include "engine/scene/ICameraSceneNode.h"
#include "game/app/LoadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/FailPage.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/TouchControls.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using namespace kve2e;
namespace camp = kvcontent::campaign;

class PlayerE2E : public GameE2EFixture
{
protected:
	//! From the start menu, a button (and, for the campaign, its level), to the level running.
	Gameplay* enter(bool campaign)
	{
		if (!runUntil<FlashMenu>(60))
			return nullptr;
		for (int i = 0; i < 120 && !topPageIs(kvcontent::menu::StartPage); ++i)
			frame();
		for (int i = 0; i < 3; ++i)
			frame();
		if (!campaign)
			tap(kvcontent::menu::Play);
		else
		{
			tap(camp::Campaign);
			for (int i = 0; i < 20 && !topPageIs(camp::LevelChoicePage); ++i)
				frame();
			for (int i = 0; i < 5; ++i)
				frame();
			tap(camp::LevelButtons[0]);
		}
		LoadingState* loading = runUntil<LoadingState>(40);
		if (!loading)
			return nullptr;
		frame();
		loading->SetReady();
		Gameplay* level = runUntil<Gameplay>(4);
		for (int i = 0; i < 20 && level && !level->m_world->IsReallyStarted(); ++i)
			frame();
		return level && level->m_world->IsReallyStarted() ? level : nullptr;
	}

	//! A tap on a HUD control at the landscape point, then frames for its action.
	void press(int x, int y, int after = 3)
	{
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		frame();
		mouse(SDL_MOUSEBUTTONUP, x, y);
		for (int i = 0; i < after; ++i)
			frame();
	}

	static int rounds()
	{
		Character* p = Gameplay::GetPlayer();
		return p && p->GetCurrentWeapon() ? p->GetCurrentWeapon()->GetAmmo() : -1;
	}

	static float eyeY()
	{
		Character* p = Gameplay::GetPlayer();
		FPArms* arms = p ? p->GetFPArms() : nullptr;
		ruv::scene::ICameraSceneNode* cam = arms ? arms->GetCamera() : nullptr;
		return cam ? cam->getAbsolutePosition().Y : -1;
	}
};

TEST_F(PlayerE2E, PlaysThePlayLevelWithEveryButton)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* level = enter(false);
	ASSERT_NE(level, nullptr);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const ruv::core::vector3df from = player->GetPosition();

	// walked: the move stick held forward
	mouse(SDL_MOUSEBUTTONDOWN, 70, 250);
	frame();
	motion(70, 220);
	for (int i = 0; i < 15; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, 70, 220);
	frame();
	EXPECT_GT(player->GetPosition().getDistanceFrom(from), 40.0f) << "walks";

	// fired three shots
	EXPECT_EQ(rounds(), camp::RifleMagazine);
	for (int shot = 0; shot < 3; ++shot)
		press(420, 250);
	EXPECT_EQ(rounds(), camp::RifleMagazine - 3);

	// reloaded
	press(420, 190, 12);
	EXPECT_EQ(rounds(), camp::RifleMagazine);
	EXPECT_EQ(player->GetAmmo(0), camp::PlayerReserveRounds - 3);

	// crouched: the view lower
	const float standing = eyeY();
	press(360, 280, 4);
	EXPECT_TRUE(player->IsCrouched());
	EXPECT_LT(eyeY(), standing - 10) << standing;
	press(360, 280, 4);
	EXPECT_FALSE(player->IsCrouched());

	// weapon changed: the pistol's magazine
	press(360, 220, 8);
	ASSERT_NE(player->GetCurrentWeapon(), nullptr);
	EXPECT_EQ(rounds(), camp::PistolMagazine);

	// a grenade thrown
	EXPECT_EQ(player->GetGrenades(), camp::PlayerGrenades);
	press(420, 130, 10);
	EXPECT_EQ(player->GetGrenades(), camp::PlayerGrenades - 1);
	screenshot("player_grenade.png");
}

} // namespace

namespace
{

TEST_F(PlayerE2E, DiesToThePatrolAndComesBackFromTheCheckpoint)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* level = enter(true);
	ASSERT_NE(level, nullptr);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const ruv::core::vector3df from = player->GetPosition();
	const float standing = eyeY();

	// forward through the door zone, which opens the gate on the patrol, and standing there
	mouse(SDL_MOUSEBUTTONDOWN, 70, 250);
	frame();
	motion(70, 220);
	for (int i = 0; i < 8; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, 70, 220);
	int frames = 0;
	for (; frames < 600 && player->GetHealth() > 0; ++frames)
		frame();
	ASSERT_LE(player->GetHealth(), 0) << "the patrol kills him";
	for (int i = 0; i < 8; ++i)
		frame();
	EXPECT_LT(eyeY(), standing - 30) << "the view falls";
	screenshot("player_dying.png");
	for (int i = 0; i < 80 && !topPageIs(kvcontent::fail::Page); ++i)
		frame();
	ASSERT_TRUE(topPageIs(kvcontent::fail::Page)) << "on top: " << topPage();
	EXPECT_TRUE(level->m_hud->IsPaused());
	EXPECT_EQ(text(std::string(kvcontent::fail::Page) + "." + kvcontent::fail::ReasonField), "YOU WERE KILLED");
	for (int i = 0; i < 6; ++i)
		frame();
	screenshot("player_failed.png");
	const Rgb got = screenPixel(surface(), kvcontent::fail::Checkpoint.x + 6, kvcontent::fail::Checkpoint.y + 4);
	EXPECT_TRUE(near(got, kvcontent::fail::Checkpoint.up, 8)) << describe(got);

	// back from the checkpoint: the same level, the player where it saved him, whole, standing
	tap(kvcontent::fail::Checkpoint);
	for (int i = 0; i < 10 && level->m_hud->IsPaused(); ++i)
		frame();
	EXPECT_FALSE(level->m_hud->IsPaused());
	EXPECT_EQ(current<Gameplay>(), level);
	ASSERT_EQ(Gameplay::GetPlayer(), player);
	EXPECT_GT(player->GetHealth(), 0);
	EXPECT_LT(player->GetPosition().getDistanceFrom(from), 1.0f);
	for (int i = 0; i < 5; ++i)
		frame();
	EXPECT_NEAR(eyeY(), standing, 1.0f);
	screenshot("player_back.png");
}

} // namespace
