// The first level paused, resumed, restarted and left in-process, on the real
// device with the game's own content pack (the fixture of tests/e2e/GameE2EFixture.h).

#include "game/app/LoadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tools/content/PackLevels.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/PauseMenu.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cmath>
#include <vector>

namespace
{

using namespace kve2e;

// The first level paused, resumed, restarted and left: the platform's focus
// loss pauses it under the in-game menu with the world standing still, the
// menu's buttons resume it, restart it and leave it for the start menu, and
// the platform's quit ends the program.
class LevelE2E : public GameE2EFixture
{
protected:
	//! From the start menu's play button into the running first level.
	Gameplay* enterFirstLevel()
	{
		if (!reachStartMenu())
			return nullptr;
		tap(kvcontent::menu::Play);
		return startLoadedLevel();
	}

	//! The application goes to the background (iconified), as when the phone takes it away, and comes back.
	static void sentToBackground()
	{
		SDL_Event e{};
		e.type = SDL_ACTIVEEVENT;
		e.active.state = SDL_APPACTIVE;
		e.active.gain = 0;
		ASSERT_EQ(SDL_PushEvent(&e), 0);
	}

	static void broughtBack()
	{
		SDL_Event e{};
		e.type = SDL_ACTIVEEVENT;
		e.active.state = SDL_APPACTIVE;
		e.active.gain = 1;
		ASSERT_EQ(SDL_PushEvent(&e), 0);
	}

	//! Paused by going to the background until the in-game menu stands on top, shown.
	bool pause(Gameplay* level)
	{
		sentToBackground();
		frame();
		broughtBack();
		for (int i = 0; i < 20 && !topPageIs(kvcontent::pause::Page); ++i)
			frame();
		for (int i = 0; i < 8; ++i)
			frame();
		return level->m_hud->IsPaused() && topPageIs(kvcontent::pause::Page);
	}
};

TEST_F(LevelE2E, PausesResumesRestartsAndQuitsToTheMenuAndTheProgram)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* level = enterFirstLevel();
	ASSERT_NE(level, nullptr);
	const ruv::core::vector3df start = Gameplay::GetPlayer()->GetPosition();

	// paused: the in-game menu shows its buttons, and the world stands still
	ASSERT_TRUE(pause(level)) << "on top: " << topPage();
	screenshot("level_paused.png");
	const std::vector<kvtest::RGBA> paused = surface();
	for (const kvcontent::menu::Button* b :
		{&kvcontent::pause::Resume, &kvcontent::pause::Checkpoint, &kvcontent::pause::QuitToMenu})
	{
		const Rgb got = screenPixel(paused, b->x + 6, b->y + 4);
		EXPECT_TRUE(near(got, b->up, 8)) << b->name << ": " << describe(got) << " instead of " << describe(b->up);
	}
	const int frozenAt = level->m_world->GetFrameCount();
	for (int i = 0; i < 10; ++i)
		frame();
	EXPECT_EQ(level->m_world->GetFrameCount(), frozenAt) << "the world is not updated";

	// resumed: the menu gone, the level drawn and its world running
	tap(kvcontent::pause::Resume);
	for (int i = 0; i < 10 && level->m_hud->IsPaused(); ++i)
		frame();
	EXPECT_FALSE(level->m_hud->IsPaused());
	for (int i = 0; i < 10; ++i)
		frame();
	EXPECT_GE(level->m_world->GetFrameCount(), frozenAt + 10);
	screenshot("level_resumed.png");
	const Rgb ceiling = kvcontent::levels::training().rooms[0].ceiling;
	EXPECT_TRUE(near(screenPixel(surface(), 240, 30), ceiling, 8)) << describe(screenPixel(surface(), 240, 30));

	// restarted from the last checkpoint: the first chapter's level is loaded
	// again, the player where it started
	ASSERT_TRUE(pause(level));
	tap(kvcontent::pause::Checkpoint);
	level = startLoadedLevel();
	ASSERT_NE(level, nullptr);
	EXPECT_FALSE(level->m_hud->IsPaused());
	EXPECT_LT(Gameplay::GetPlayer()->GetPosition().getDistanceFrom(start), 0.01f);

	// out to the start menu: the level is let go
	ASSERT_TRUE(pause(level));
	tap(kvcontent::pause::QuitToMenu);
	ASSERT_NE(runUntil<FlashMenu>(40), nullptr);
	for (int i = 0; i < 60 && !topPageIs(kvcontent::menu::StartPage); ++i)
		frame();
	EXPECT_TRUE(topPageIs(kvcontent::menu::StartPage)) << "on top: " << topPage();
	EXPECT_EQ(Gameplay::GetPlayer(), nullptr);
	for (int i = 0; i < 3; ++i)
		frame();
	screenshot("level_quit_to_menu.png");
	const Rgb play = screenPixel(surface(), kvcontent::menu::Play.x + 6, kvcontent::menu::Play.y + 4);
	EXPECT_TRUE(near(play, kvcontent::menu::Play.up, 8)) << describe(play);

	// the platform's quit closes the device; the program then quits and lets
	// everything go (the test's end checks for leaks)
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&quit), 0);
	EXPECT_FALSE(Device->run());
}

// In a campaign level past the first chapter the in-game menu's checkpoint
// button puts the player back where the checkpoint saved him, with what he
// carried there, in the same running level.
TEST_F(LevelE2E, RestartsACampaignLevelFromItsCheckpointWithTheStateSavedThere)
{
	namespace camp = kvcontent::campaign;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* level = enterCampaignLevel(0);
	ASSERT_NE(level, nullptr);
	ASSERT_EQ(level->GetChapterIndexForWorld(level->WorldToLoad), 1);
	World* world = level->m_world;

	// the player stepped into the checkpoint's zone: his place and belongings are saved
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const ruv::core::vector3df entry = player->GetPosition();
	player->SetPosition(ruv::core::vector3df((float)camp::CheckpointX, entry.Y, (float)camp::CheckpointZ));
	for (int i = 0; i < 20 && std::fabs(player->SavedPosition.Z - camp::CheckpointZ) > camp::ZoneHalf; ++i)
		frame();
	ASSERT_LE(std::fabs(player->SavedPosition.Z - camp::CheckpointZ), camp::ZoneHalf) << player->SavedPosition.Z;
	const ruv::core::vector3df saved = player->SavedPosition;
	ASSERT_NE(player->GetCurrentWeapon(), nullptr);
	const int rounds = player->GetCurrentWeapon()->GetAmmo();
	ASSERT_GT(rounds, 1);

	// then he went back and fired his weapon's rounds: the last one, then a press on the empty
	// magazine that spends nothing
	player->SetPosition(entry);
	player->GetCurrentWeapon()->SetAmmo(1);
	for (int press = 0; press < 2; ++press)
	{
		const int FireX = 420, FireY = 250;
		mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
		frame();
		mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
		for (int i = 0; i < 5; ++i)
			frame();
		EXPECT_EQ(player->GetCurrentWeapon()->GetAmmo(), 0) << "press " << press;
	}

	ASSERT_TRUE(pause(level)) << "on top: " << topPage();
	tap(kvcontent::pause::Checkpoint);
	for (int i = 0; i < 10 && level->m_hud->IsPaused(); ++i)
		frame();
	EXPECT_FALSE(level->m_hud->IsPaused());
	EXPECT_EQ(current<Gameplay>(), level);
	EXPECT_EQ(level->m_world, world) << "the level goes on, not loaded again";
	ASSERT_EQ(Gameplay::GetPlayer(), player);
	EXPECT_LT(std::fabs(player->GetPosition().X - saved.X), 1.0f) << player->GetPosition().X;
	EXPECT_LT(std::fabs(player->GetPosition().Z - saved.Z), 1.0f) << player->GetPosition().Z;
	ASSERT_NE(player->GetCurrentWeapon(), nullptr);
	EXPECT_EQ(player->GetCurrentWeapon()->GetAmmo(), rounds);
	for (int i = 0; i < 3; ++i)
		frame();
	screenshot("level_checkpoint_restart.png");
}

} // namespace
