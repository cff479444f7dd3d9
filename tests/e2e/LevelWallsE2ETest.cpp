// What a player sees of the pack's levels and the match map: wherever he stands on the ground,
// standing or crouched, looking level toward any side or up as far as the look pad turns, the view
// shows the level's rooms (walls, floors, ceilings, doorways) and none of the clear colour that
// shows where the level draws nothing; under a roof no sky shows and nothing of the sun, and
// where the level lies open the sky shows above the walls with the sun's soft glow in it. Played
// in-process on the pack (the fixture of tests/e2e/GameE2EFixture.h); each level leaves a picture
// of every room's middle looking each way and up, and its worst views.

#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/SColor.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/game/support/NetTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/LevelPlan.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/PackLevels.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/PngWriter.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace kve2e;
namespace plan = kvcontent::plan;

struct ViewedLevel
{
	const char* name;
	//! the campaign's level, -1 for TRAINING (the start menu's PLAY), 2 for the match map
	int level;
};

const plan::Plan& planOf(int level)
{
	if (level < 0)
		return kvcontent::levels::training();
	if (level == 2)
		return kvcontent::levels::matchMap();
	return kvcontent::campaign::levelPlan(level);
}

const int WallsPadX = 250, WallsPadY = 90;
//! A sheet of every room's middle, each way and up: views at half size side by side.
const int ThumbW = 240, ThumbH = 160;

class LevelWallsE2E : public GameE2EFixture, public ::testing::WithParamInterface<ViewedLevel>
{
protected:
	//! 4 x 4 blocks all of whose pixels pass the test, counted in pixels, over the rows from y0.
	template <class F>
	static int blocks(const std::vector<kvtest::RGBA>& view, int y0, F pixelIs)
	{
		int n = 0;
		for (int y = y0; y + 4 <= WindowWidth; y += 4)
			for (int x = 0; x + 4 <= WindowHeight; x += 4)
			{
				bool all = true;
				for (int k = 0; k < 16 && all; ++k)
					all = pixelIs(x + k % 4, y + k / 4, screenPixel(view, x + k % 4, y + k / 4));
				n += all ? 16 : 0;
			}
		return n;
	}

	static Rgb clearColour()
	{
		// the level's own colour, or, where its sky box covers the view, the black every frame
		// starts from
		ruv::video::SColor c(255, 0, 0, 0);
		if (!Gameplay::s_instance->GetClearColor(c))
			c = ruv::video::SColor(255, 0, 0, 0);
		return Rgb{(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue()};
	}

	//! The clear colour's pixels (the frame's 16 bits round it a little), below the horizon of a
	//! level view or, looking up, anywhere.
	static int clearPixels(const std::vector<kvtest::RGBA>& view, bool up)
	{
		const Rgb clear = clearColour();
		return blocks(view, up ? 0 : WindowWidth / 2, [&](int, int, const Rgb& p) { return near(p, clear, 8); });
	}

	//! The sky's pixels: between its colour at the horizon and overhead.
	static int skyPixels(const std::vector<kvtest::RGBA>& view)
	{
		using kvcontent::levels::SkyHorizon;
		using kvcontent::levels::SkyZenith;
		const auto within = [](int v, int a, int b) { return v >= std::min(a, b) - 8 && v <= std::max(a, b) + 8; };
		return blocks(view, 0, [&](int, int, const Rgb& p) {
			return within(p.r, SkyHorizon.r, SkyZenith.r) && within(p.g, SkyHorizon.g, SkyZenith.g) &&
				within(p.b, SkyHorizon.b, SkyZenith.b);
		});
	}

	//! Pixels brighter than anything the levels draw (their lightest is a ceiling's grey or the
	//! sky's horizon), where the HUD does not stand: the sun's glow.
	int glowPixels(const std::vector<kvtest::RGBA>& view) const
	{
		return blocks(view, 0, [&](int x, int y, const Rgb& p) {
			return !Hud[(size_t)y * WindowHeight + (size_t)x] && std::min({p.r, p.g, p.b}) >= 200;
		});
	}

	//! The HUD's own pixels: those two views of different rooms show alike.
	void learnHud(const std::vector<kvtest::RGBA>& a, const std::vector<kvtest::RGBA>& b)
	{
		Hud.assign((size_t)WindowWidth * WindowHeight, false);
		for (int y = 0; y < WindowWidth; ++y)
			for (int x = 0; x < WindowHeight; ++x)
			{
				const Rgb p = screenPixel(a, x, y), q = screenPixel(b, x, y);
				if (!near(p, q, 2))
					continue;
				// with their edges' smoothing
				for (int dy = -1; dy <= 1; ++dy)
					for (int dx = -1; dx <= 1; ++dx)
						if (x + dx >= 0 && x + dx < WindowHeight && y + dy >= 0 && y + dy < WindowWidth)
							Hud[(size_t)(y + dy) * WindowHeight + (size_t)(x + dx)] = true;
			}
	}

	//! The worst view so far of one kind: its count, where, and its picture.
	struct Worst
	{
		int pixels = 0;
		std::string where;
	};
	void note(Worst& worst, int pixels, const std::string& where, const std::string& picture)
	{
		if (pixels <= worst.pixels)
			return;
		worst.pixels = pixels;
		worst.where = where;
		screenshot(picture.c_str());
	}

	std::string at(const char* what) const
	{
		const Character* p = Gameplay::GetPlayer();
		CustomSceneManager* scene = Gameplay::s_instance->m_world->GetSceneManager();
		const ruv::core::vector3df eye = scene->getActiveCamera()->getAbsolutePosition();
		const SceneRoom* room = scene->GetCameraRoom();
		int index = -1;
		for (int k = 0; k < scene->GetNumRooms(); ++k)
			if (scene->GetRooms()[k] == room)
				index = k;
		char text[192];
		std::snprintf(text, sizeof(text), "%s at %.1f, %.1f heading %.2f%s, the eye at %.1f, %.1f, %.1f in room %d",
			what, p->GetPosition().X, p->GetPosition().Z, p->GetRotation().Y, p->IsCrouched() ? " crouched" : "", eye.X,
			eye.Y, eye.Z, index);
		return text;
	}

	//! Puts the player where a checkpoint or a spawn would, facing heading, and draws the view.
	void place(float x, float z, float heading)
	{
		Character* player = Gameplay::GetPlayer();
		player->StopMove();
		player->SetPosition(ruv::core::vector3df(x, 10, z));
		player->SetRotation(ruv::core::vector3df(0, heading, 0));
		player->InitFloor();
		player->SetPosition(ruv::core::vector3df(x, player->GetFloor().position.Y, z));
		player->UpdateRoom(false);
		Gameplay::s_instance->m_world->GetSceneManager()->ResetCameraRoom();
		// the first frame puts the objects where he now stands into their rooms' lists, the second
		// draws them
		frame();
		frame();
	}

	float pitch() const { return Gameplay::GetPlayer()->GetFPArms()->Pitch; }

	//! Drags of the look pad by dy until the view's pitch stops changing; the pitch reached.
	float lookAllTheWay(int dy)
	{
		for (int drag = 0; drag < 12; ++drag)
		{
			const float before = pitch();
			mouse(SDL_MOUSEBUTTONDOWN, WallsPadX, WallsPadY);
			frame();
			for (int step = 1; step <= 3; ++step)
			{
				motion(WallsPadX, WallsPadY + dy * step / 3);
				frame();
			}
			mouse(SDL_MOUSEBUTTONUP, WallsPadX, WallsPadY + dy);
			frame();
			if (std::fabs(pitch() - before) < 0.001f)
				break;
		}
		frame();
		return pitch();
	}

	//! A tap of the HUD's crouch button, held a few frames as a finger holds it.
	void crouchButton()
	{
		const auto& b = kvcontent::touch::ActionButtons[kvcontent::touch::CrouchButton];
		mouse(SDL_MOUSEBUTTONDOWN, b.x, b.y);
		for (int i = 0; i < 3; ++i)
			frame();
		mouse(SDL_MOUSEBUTTONUP, b.x, b.y);
		for (int i = 0; i < 3; ++i)
			frame();
	}

	//! Copies the view at half size into the sheet at (column, row).
	static void thumb(std::vector<uint8_t>& sheet, int sheetWidth, int column, int row,
		const std::vector<kvtest::RGBA>& view)
	{
		for (int y = 0; y < ThumbH; ++y)
			for (int x = 0; x < ThumbW; ++x)
			{
				const Rgb p = screenPixel(view, 2 * x, 2 * y);
				const size_t o = 3 * ((size_t)(row * ThumbH + y) * (size_t)sheetWidth + (size_t)(column * ThumbW + x));
				sheet[o] = p.r;
				sheet[o + 1] = p.g;
				sheet[o + 2] = p.b;
			}
	}

	//! Into the level as a player gets there: TRAINING from PLAY, a campaign level from its choice,
	//! the match map hosting a match and taking a class.
	void enter(int level)
	{
		if (level < 0)
		{
			ASSERT_TRUE(reachStartMenu());
			tap(kvcontent::menu::Play);
			ASSERT_NE(startLoadedLevel(), nullptr);
		}
		else if (level < 2)
			ASSERT_NE(enterCampaignLevel(level), nullptr);
		else
		{
			namespace mp = kvcontent::multiplayer;
			ASSERT_TRUE(reachStartMenu());
			tap(mp::Multiplayer);
			for (int i = 0; i < 20 && !topPageIs(mp::LocalPage); ++i)
				frame();
			for (int i = 0; i < 3; ++i)
				frame();
			tap(mp::Host);
			ASSERT_NE(runUntil<Gameplay>(20), nullptr);
			for (int i = 0; i < 20 && !topPageIs(mp::ClassPage); ++i)
				frame();
			ASSERT_EQ(topPage(), mp::ClassPage);
			for (int i = 0; i < 3; ++i)
				frame();
			tap(mp::ClassChoice);
			for (int i = 0; i < 20 && topPageIs(mp::ClassPage); ++i)
				frame();
			ASSERT_NE(topPage(), mp::ClassPage);
		}
	}

	std::vector<bool> Hud;
};

// "Almost none": half a percent of the view's half, for the edge of a wall seen end-on and the like.
const int AllowedClear = WindowHeight * (WindowWidth / 2) / 200;

TEST_P(LevelWallsE2E, EveryViewFromTheGroundShowsRoomsAndTheSkyOnlyWhereTheLevelIsOpen)
{
	const ViewedLevel& level = GetParam();
	if (level.level == 2 && !kvtest::LoopbackOnly())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(enter(level.level));
	const plan::Plan& shape = planOf(level.level);
	bool open = false, roofed = false;
	for (const plan::Room& r : shape.rooms)
		(r.open ? open : roofed) = true;
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	ASSERT_NE(player->GetFPArms(), nullptr);
	const std::string prefix = std::string("walls_") + level.name;

	// first as a player goes: the move stick held back and right walks him from where the level
	// puts him into his room's corner, as close to its two sides as the ground lets him; the look
	// pad turns him round there, a drag at a time, one way and then the other
	Worst corner;
	mouse(SDL_MOUSEBUTTONDOWN, kvtest::script::MoveStickX, kvtest::script::MoveStickY);
	frame();
	motion(kvtest::script::MoveStickX + 21, kvtest::script::MoveStickY + 21);
	for (int i = 0; i < 40; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, kvtest::script::MoveStickX + 21, kvtest::script::MoveStickY + 21);
	frame();
	const ruv::core::vector3df stood = player->GetPosition();
	const plan::Room& startRoom = shape.rooms[(size_t)shape.roomAt(stood.X, stood.Z)];
	const float fromSides = std::min(stood.X - startRoom.x0, (float)startRoom.x1 - stood.X) +
		std::min(stood.Z - startRoom.z0, (float)startRoom.z1 - stood.Z);
	EXPECT_LT(fromSides, 2.0f * (plan::WalkMargin + plan::Tile)) << "he walked into the corner, at " << stood.X << ", "
																 << stood.Z;
	// short frames from here on; the guards who see him fight him, and a dead player's view is no
	// longer his eye's: he lives through it
	StepMs = 10;
	GameSettings::GetInstance()->GodMode = true;
	for (const int dx : {60, -60})
	{
		float turned = 0;
		for (int drag = 0; drag < 60 && std::fabs(turned) < 6.3f; ++drag)
		{
			const float before = player->GetRotation().Y;
			mouse(SDL_MOUSEBUTTONDOWN, WallsPadX, WallsPadY);
			frame();
			for (int step = 1; step <= 3; ++step)
			{
				motion(WallsPadX + dx * step / 3, WallsPadY);
				frame();
				note(corner, clearPixels(surface(), false), at("in the corner"), prefix + "_corner.png");
			}
			mouse(SDL_MOUSEBUTTONUP, WallsPadX + dx, WallsPadY);
			frame();
			turned += std::remainder(player->GetRotation().Y - before, 6.2831853f);
		}
		EXPECT_GE(std::fabs(turned), 6.2f) << "a whole turn " << (dx > 0 ? "one way" : "the other");
	}
	std::printf("%s: in the corner at %.1f, %.1f, at worst %d clear pixels (%s)\n", level.name, stood.X, stood.Z,
		corner.pixels, corner.where.c_str());
	EXPECT_LE(corner.pixels, AllowedClear) << corner.where;

	// the gate, where the level has one, lifted as a player lifts it, stepping into its door zone:
	// every room is his to stand in then
	World& world = *Gameplay::s_instance->m_world;
	if (GameObject* gate = world.GetObjects()->GetGameObjectByName("gate"))
	{
		GameObject* zone = world.GetObjects()->GetGameObjectByName("zone_door");
		ASSERT_NE(zone, nullptr);
		place(zone->GetPosition().X, zone->GetPosition().Z, 0);
		const auto lifted = [&] {
			return gate->Automat && gate->Automat->GetCurrentState() == gate->Automat->GetState(kvtest::levelfiles::GateOpen);
		};
		for (int i = 0; i < 2000 / (int)StepMs && !lifted(); ++i)
			frame();
		ASSERT_TRUE(lifted()) << "the door zone lifts the gate";
	}

	// the HUD's pixels, which stay the same over two rooms' views
	{
		const plan::Room& a = shape.rooms.front();
		const plan::Room& b = shape.rooms.back();
		place((a.x0 + a.x1) / 2.0f, (a.z0 + a.z1) / 2.0f, 0);
		const std::vector<kvtest::RGBA> first = surface();
		place((b.x0 + b.x1) / 2.0f, (b.z0 + b.z1) / 2.0f, 3.14159265f);
		learnHud(first, surface());
	}

	// then across the ground, as a checkpoint or a spawn puts a player there: every room's middle
	// and its four corners as near its sides as the ground lets him, and every doorway's middle;
	// at each, each way and up as far as the pad turns, standing and then crouched
	std::vector<std::pair<plan::Point, int>> points;
	const float in = plan::WalkMargin + plan::Tile / 2.0f;
	for (size_t k = 0; k < shape.rooms.size(); ++k)
	{
		const plan::Room& r = shape.rooms[k];
		points.push_back({{(r.x0 + r.x1) / 2.0f, (r.z0 + r.z1) / 2.0f}, (int)k});
		for (const float x : {r.x0 + in, r.x1 - in})
			for (const float z : {r.z0 + in, r.z1 - in})
				points.push_back({{x, z}, -1});
	}
	// the doorways a player can stand in
	PathFindingGrid* ground = world.walkGrids[0];
	ASSERT_NE(ground, nullptr);
	for (const plan::Door& d : shape.doors)
	{
		const plan::Point m = shape.middle(d);
		int c, r;
		ground->WorldToTilePosition((int)m.x, (int)m.z, c, r);
		if (ground->GetTile(c, r)->IsWalkable())
			points.push_back({m, -1});
	}
	const int sheetWidth = 5 * ThumbW, sheetHeight = (int)shape.rooms.size() * ThumbH;
	std::vector<uint8_t> sheet((size_t)sheetWidth * (size_t)sheetHeight * 3, 0);
	Worst clear, sky, glow;
	int views = 0, sunSeen = 0;
	float highest = 0;
	for (const bool crouched : {false, true})
	{
		if (crouched)
		{
			crouchButton();
			ASSERT_TRUE(player->IsCrouched()) << "the crouch button crouches him";
		}
		// level, then looking up: the pad holds the view up a while after a drag, and is dragged
		// again before it lets it back
		for (const bool up : {false, true})
		{
			int dragged = 0;
			for (const auto& point : points)
				for (int side = 0; side < 4; ++side)
				{
					const float x = point.first.x, z = point.first.z;
					ASSERT_TRUE(shape.walkableAt(x, z)) << x << ", " << z;
					if (up && (int)Frames - dragged > 1000 / (int)StepMs)
					{
						highest = std::max(highest, lookAllTheWay(-40));
						dragged = (int)Frames;
					}
					place(x, z, 1.5707964f * (float)side);
					const std::vector<kvtest::RGBA> view = surface();
					const std::string where = at(up ? "looking up" : "looking level");
					note(clear, clearPixels(view, up), where, prefix + "_worst_clear.png");
					const int glowing = glowPixels(view);
					if (roofed)
					{
						note(sky, skyPixels(view), where, prefix + "_worst_sky.png");
						note(glow, glowing, where, prefix + "_worst_glow.png");
					}
					else if (up && glowing > 0)
					{
						++sunSeen;
						// a soft glow in the sky, not a square filling the view
						EXPECT_LT(glowing, WindowWidth * WindowHeight / 20) << where;
					}
					if (!crouched && point.second >= 0)
						thumb(sheet, sheetWidth, up ? 4 : side, point.second, view);
					++views;
				}
			if (up)
				lookAllTheWay(40);
		}
	}
	StepMs = FrameMs;
	{
		const std::string path = std::string(KV_E2E_OUTPUT_DIR) + "/" + prefix + "_rooms.png";
		std::ofstream(path, std::ios::binary) << kvtest::writePng(sheetWidth, sheetHeight, 2, sheet);
	}
	std::printf("%s: %d views, the view up to %.2f rad; at worst %d clear pixels (%s), %d of the sky under a roof "
				"(%s), %d of a glow under a roof (%s); the sun seen in %d views up\n",
		level.name, views, highest, clear.pixels, clear.where.c_str(), sky.pixels, sky.where.c_str(), glow.pixels,
		glow.where.c_str(), sunSeen);
	EXPECT_GT(highest, 0.6f) << "the look pad turns the view up";
	EXPECT_LE(clear.pixels, AllowedClear) << clear.where;
	EXPECT_EQ(sky.pixels, 0) << "the sky under a roof, " << sky.where;
	EXPECT_EQ(glow.pixels, 0) << "a glow under a roof, " << glow.where;
	if (open)
	{
		EXPECT_GT(sunSeen, 0) << "the sun shows in the sky";
	}
	EXPECT_GT(player->GetHealth(), 0) << "he lived through it";
}

INSTANTIATE_TEST_SUITE_P(PackLevels, LevelWallsE2E,
	::testing::Values(ViewedLevel{"training", -1}, ViewedLevel{"depot", 0}, ViewedLevel{"yard", 1},
		ViewedLevel{"match", 2}),
	[](const ::testing::TestParamInfo<ViewedLevel>& info) { return std::string(info.param.name); });

} // namespace

