// The pack's levels are walled round: wherever a player stands on a level's ground, looking level
// toward any side, the frame below the horizon shows walls, floors and ceilings, and next to none
// of the clear colour that shows where the level has nothing to draw. Played in-process on the pack
// (the fixture of tests/e2e/GameE2EFixture.h); each level's worst view is left as a PNG picture.

#include "engine/video/SColor.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tests/e2e/ScriptSteps.h"
#include "tools/content/MenuMovie.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace kve2e;

struct WalledLevel
{
	const char* name;
	//! the campaign's level, or -1 for TRAINING (the start menu's PLAY)
	int campaignLevel;
};

class LevelWallsE2E : public GameE2EFixture, public ::testing::WithParamInterface<WalledLevel>
{
protected:
	//! Pixels of the frame's lower half (below the horizon of a level view) in the clear colour, in
	//! blocks of 4 × 4 all of it: where nothing is drawn, not the HUD's black outlines.
	static int clearBelowHorizon(const std::vector<kvtest::RGBA>& view)
	{
		// the level's own colour, or, where its sky box covers the view, the black every frame
		// starts from
		ruv::video::SColor c(255, 0, 0, 0);
		if (!Gameplay::s_instance->GetClearColor(c))
			c = ruv::video::SColor(255, 0, 0, 0);
		const Rgb clear{(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue()};
		int n = 0;
		for (int y = WindowWidth / 2; y + 4 <= WindowWidth; y += 4)
			for (int x = 0; x + 4 <= WindowHeight; x += 4)
			{
				bool all = true;
				for (int k = 0; k < 16 && all; ++k)
					// the frame's 16 bits round the colour a little
					all = near(screenPixel(view, x + k % 4, y + k / 4), clear, 8);
				n += all ? 16 : 0;
			}
		return n;
	}

	//! The worst view so far: its clear pixels, where, and its picture.
	struct Worst
	{
		int pixels = -1;
		std::string where;
	};
	void note(Worst& worst, const std::string& where, const char* picture)
	{
		const int n = clearBelowHorizon(surface());
		if (n > worst.pixels)
		{
			worst.pixels = n;
			worst.where = where;
			screenshot(picture);
		}
	}

	static std::string at(const char* what)
	{
		const Character* p = Gameplay::GetPlayer();
		char text[96];
		std::snprintf(text, sizeof(text), "%s at %.1f, %.1f heading %.2f", what, p->GetPosition().X, p->GetPosition().Z,
			p->GetRotation().Y);
		return text;
	}
};

// "Almost none": half a percent of the lower half, for the edge of a wall seen end-on and the like.
const int AllowedClear = WindowHeight * (WindowWidth / 2) / 200;

TEST_P(LevelWallsE2E, NoViewFromTheGroundShowsTheClearColourBelowTheHorizon)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	const WalledLevel& level = GetParam();
	if (level.campaignLevel < 0)
	{
		ASSERT_TRUE(reachStartMenu());
		tap(kvcontent::menu::Play);
		ASSERT_NE(startLoadedLevel(), nullptr);
	}
	else
		ASSERT_NE(enterCampaignLevel(level.campaignLevel), nullptr);
	World& world = *Gameplay::s_instance->m_world;
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const std::string prefix = std::string("walls_") + level.name;
	// first as a player goes: the move stick held back and right walks him from where the level
	// puts him into his room's corner, as close to its two outer sides as the ground lets him; the
	// look pad turns him round there, a drag at a time, one way and then the other
	Worst corner;
	const std::string cornerPicture = prefix + "_corner.png";
	mouse(SDL_MOUSEBUTTONDOWN, kvtest::script::MoveStickX, kvtest::script::MoveStickY);
	frame();
	motion(kvtest::script::MoveStickX + 21, kvtest::script::MoveStickY + 21);
	for (int i = 0; i < 40; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, kvtest::script::MoveStickX + 21, kvtest::script::MoveStickY + 21);
	frame();
	const ruv::core::vector3df stood = player->GetPosition();
	EXPECT_LT(stood.X + stood.Z, 30.0f) << "he walked into the corner, at " << stood.X << ", " << stood.Z;
	// short frames from here on; the guards who see him on the ground fight him, and a dead
	// player's view is no longer his eye's: he lives through it
	StepMs = 10;
	GameSettings::GetInstance()->GodMode = true;
	for (const int dx : {60, -60})
	{
		const float from = player->GetRotation().Y;
		float turned = 0;
		for (int drag = 0; drag < 60 && std::fabs(turned) < 6.3f; ++drag)
		{
			const float before = player->GetRotation().Y;
			mouse(SDL_MOUSEBUTTONDOWN, 250, 90);
			frame();
			for (int step = 1; step <= 3; ++step)
			{
				motion(250 + dx * step / 3, 90);
				frame();
				note(corner, at("in the corner"), cornerPicture.c_str());
			}
			mouse(SDL_MOUSEBUTTONUP, 250 + dx, 90);
			frame();
			note(corner, at("in the corner"), cornerPicture.c_str());
			turned += std::remainder(player->GetRotation().Y - before, 6.2831853f);
		}
		EXPECT_GE(std::fabs(turned), 6.2f) << "a whole turn " << (dx > 0 ? "one way" : "the other") << " from "
										   << from;
	}
	std::printf("%s: in the corner at %.1f, %.1f, at worst %d clear pixels (%s)\n", level.name, stood.X, stood.Z,
		corner.pixels, corner.where.c_str());
	EXPECT_LE(corner.pixels, AllowedClear) << corner.where;

	// then across the whole ground, every other tile of its walk grid and the tiles along its
	// edges, facing each side in turn, as a checkpoint or a spawn puts a player there
	PathFindingGrid* ground = world.walkGrids[0];
	ASSERT_NE(ground, nullptr);
	CustomSceneManager* scene = world.GetSceneManager();
	Worst across;
	const std::string acrossPicture = prefix + "_across.png";
	int views = 0;
	const auto sampled = [](int k, int count) { return k % 2 == 0 || k == count - 1; };
	for (int r = 0; r < ground->GetHeight(); ++r)
		for (int c = 0; c < ground->GetWidth(); ++c)
		{
			const bool edge = r == 0 || c == 0 || r + 1 == ground->GetHeight() || c + 1 == ground->GetWidth();
			// only the ground's own height: the stairs climb out of the rooms' height
			if (!(edge || (sampled(c, ground->GetWidth()) && sampled(r, ground->GetHeight()))) ||
				!ground->GetTile(c, r)->IsWalkable() || ground->GetTileY(c, r) != ground->GetOriginY())
				continue;
			int x = 0, z = 0;
			ground->TileToWorldPosition(c, r, x, z);
			for (int side = 0; side < 4; ++side)
			{
				player->StopMove();
				player->SetPosition(ruv::core::vector3df((float)x, (float)ground->GetOriginY() + 10, (float)z));
				player->SetRotation(ruv::core::vector3df(0, 1.5707964f * (float)side, 0));
				player->InitFloor();
				player->SetPosition(ruv::core::vector3df((float)x, player->GetFloor().position.Y, (float)z));
				player->UpdateRoom(false);
				scene->ResetCameraRoom();
				frame();
				frame();
				note(across, at("placed"), acrossPicture.c_str());
				++views;
			}
		}
	StepMs = FrameMs;
	std::printf("%s: %d views across the ground, at worst %d clear pixels (%s)\n", level.name, views, across.pixels,
		across.where.c_str());
	EXPECT_GT(views, 100);
	EXPECT_LE(across.pixels, AllowedClear) << across.where;
	EXPECT_GT(player->GetHealth(), 0) << "he lived through it";
}

INSTANTIATE_TEST_SUITE_P(PackLevels, LevelWallsE2E,
	::testing::Values(WalledLevel{"training", -1}, WalledLevel{"depot", 0}, WalledLevel{"yard", 1}),
	[](const ::testing::TestParamInfo<WalledLevel>& info) { return std::string(info.param.name); });

} // namespace
