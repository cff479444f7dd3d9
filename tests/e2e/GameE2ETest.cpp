// The game in-process on its own content pack: the real application and its
// states on a real device (SDL's dummy video, headless OpenGL ES), frames
// stepped by the test (100 ms each), touches pushed as SDL mouse events
// between frames. From the logo through the intro movie to the front end,
// where taps change the language and start the game: the loading of the first
// level and the level itself. Each step is left as a PNG picture.

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/image/IImage.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/LoadingState.h"
#include "game/app/PreloadingState.h"
#include "game/app/Tarn.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/Comms.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/objects/Gameplay.h"
#include "game/text/StringMgr.h"
#include "game/world/World.h"
#include "platform/cin/CIN.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"
#include "platform/gl/GLContext.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tools/content/PackLevels.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/GLTest.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/PauseMenu.h"
#include "tools/content/Pictures.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace kve2e;

class GameE2E : public GameE2EFixture
{
protected:
	//! The match player, hurt, pauses by the HUD's pause button: the in-game menu offers the way
	//! back to the game and out, and no checkpoint, and the command itself, sent by the page, moves
	//! and heals nobody. The menu's resume then takes the player back to the match, still hurt,
	//! where it stood.
	void pauseTheMatchAndAskForACheckpoint(Gameplay& level, Character& player)
	{
		namespace pause = kvcontent::pause;
		player.Health = 40;
		for (int i = 0; i < 3; ++i)
			frame();
		const ruv::core::vector3df at = player.GetPosition();
		const kvcontent::touch::ActionButton& button = kvcontent::touch::ActionButtons[kvcontent::touch::PauseButton];
		mouse(SDL_MOUSEBUTTONDOWN, button.x, button.y);
		for (int i = 0; i < 3; ++i)
			frame();
		mouse(SDL_MOUSEBUTTONUP, button.x, button.y);
		for (int i = 0; i < 20 && !topPageIs(pause::Page); ++i)
			frame();
		ASSERT_TRUE(topPageIs(pause::Page)) << "on top: " << topPage();
		for (int i = 0; i < 8; ++i)
			frame();
		screenshot("match_host_paused.png");
		const std::vector<kvtest::RGBA> paused = surface();
		for (const kvcontent::menu::Button* b : {&pause::Resume, &pause::MatchQuitToMenu})
		{
			const Rgb got = screenPixel(paused, b->x + 6, b->y + 4);
			EXPECT_TRUE(near(got, b->up, 8)) << b->name << ": " << describe(got);
		}
		EXPECT_EQ(label(pause::MatchQuitToMenu), "QUIT");
		const std::string checkpoint = std::string(pause::Page) + "." + pause::Checkpoint.name;
		EXPECT_EQ(MenuManager::s_instance->GetMenuFX()->Find(checkpoint.c_str()), nullptr);
		// under the way out nothing: the page's background
		const Rgb below = screenPixel(paused, pause::QuitToMenu.x + 6, pause::QuitToMenu.y + 20);
		EXPECT_FALSE(near(below, pause::QuitToMenu.up, 24)) << describe(below);

		MenuManager::s_instance->GetMenuFX()->FSCommand("RestartCheckPoint", "");
		for (int i = 0; i < 10; ++i)
			frame();
		EXPECT_TRUE(level.m_hud->IsPaused());
		EXPECT_EQ(player.GetHealth(), 40);
		EXPECT_LT(player.GetPosition().getDistanceFrom(at), 1.0f);

		tap(pause::Resume);
		for (int i = 0; i < 10 && level.m_hud->IsPaused(); ++i)
			frame();
		EXPECT_FALSE(level.m_hud->IsPaused());
		EXPECT_EQ(player.GetHealth(), 40);
		EXPECT_LT(player.GetPosition().getDistanceFrom(at), 1.0f);
	}

	//! Frames from the start until the start menu is on top and still.
	void reachStartMenu()
	{
		ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
		for (int i = 0; i < 120 && !topPageIs(kvcontent::menu::StartPage); ++i)
			frame();
		ASSERT_TRUE(topPageIs(kvcontent::menu::StartPage)) << "on top: " << topPage();
		for (int i = 0; i < 3; ++i)
			frame();
	}

	//! Every page of the loaded movie in the language: each text that carries a key shows that key's
	//! words (a language change empties every text: the game sets again those it knows), and
	//! each button shows a label, but those left for the game to fill as it shows their page
	//! (blank as the movie comes, in labelled). The failures name the page and the clip.
	static void expectEveryPageIn(int language, std::vector<std::string>* labelled = nullptr)
	{
		MenuManager* menus = MenuManager::s_instance;
		MenuFX* movie = menus->GetMenuFX();
		const bool collecting = labelled && labelled->empty();
		int buttons = 0, keyed = 0;
		for (int i = 0; i < menus->GetNumMenus(); ++i)
		{
			MenuBase* page = menus->GetMenuByID(i);
			if (!page->GetClip())
				continue;
			DudodeZU::CharacterIterator& found = movie->FindCharacters(page->GetClip(), nullptr, 0);
			std::vector<vqswf::smart_ptr<vqswf::character>> clips;
			for (int c = 0; c < found.size(); ++c)
				clips.push_back(found[c]);
			for (const vqswf::smart_ptr<vqswf::character>& c : clips)
			{
				const std::string where = std::string(page->GetName()) + "." + c->get_name().c_str();
				vqswf::as_value id;
				if (c->is(30) && c->get_member("ID", &id))
				{
					++keyed;
					const std::string want = kvcontent::menuText(id.to_string(), language);
					// the credits' version mark is the game's to fill
					if (want.find("%v") == std::string::npos)
					{
						EXPECT_EQ(plainText(c.get_ptr()), want) << where << " in language " << language;
					}
				}
				if (std::string(c->get_name().c_str()).find("btn") == std::string::npos)
					continue;
				DudodeZU::CharacterIterator& inside = movie->FindCharacters(c.get_ptr(), nullptr, 0);
				bool shown = false;
				for (int t = 0; t < inside.size() && !shown; ++t)
					shown = inside[t]->is(30) && !plainText(inside[t]).empty();
				if (collecting)
				{
					// the movie as it comes: the buttons it labels itself
					if (shown)
						labelled->push_back(where);
					continue;
				}
				if (labelled && std::find(labelled->begin(), labelled->end(), where) == labelled->end())
					continue;
				++buttons;
				EXPECT_TRUE(shown) << where << " has no label in language " << language;
			}
		}
		EXPECT_GT(collecting ? (int)labelled->size() : buttons, 20);
		EXPECT_GT(keyed, 40);
	}
};

//! Whether a picture's pixel lies within distance of its border or of a pixel of another colour.
bool nearEdge(Rgb (*picture)(int, int), int x, int y, int distance)
{
	if (x < distance || y < distance || x >= kvcontent::PictureWidth - distance ||
		y >= kvcontent::PictureHeight - distance)
		return true;
	for (int dy = -distance; dy <= distance; ++dy)
		for (int dx = -distance; dx <= distance; ++dx)
			if (picture(x + dx, y + dy) != picture(x, y))
				return true;
	return false;
}


TEST_F(GameE2E, RunsFromTheLogoThroughTheIntroAndTheFrontEndToTheFirstLevel)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";

	// the logo fills the landscape screen from the first frame: a 16-bit
	// texture, stretched to a power of two and back, so its colours are near
	// and its edges blurred
	frame();
	PreloadingState* preload = current<PreloadingState>();
	ASSERT_NE(preload, nullptr);
	screenshot("game_logo.png");
	const std::vector<kvtest::RGBA> logo = surface();
	int wrong = 0;
	std::string first;
	for (int y = 0; y < kvcontent::PictureHeight; ++y)
		for (int x = 0; x < kvcontent::PictureWidth; ++x)
		{
			const Rgb want = kvcontent::logoPixel(x, y), got = screenPixel(logo, x, y);
			if (near(got, want, 8) || nearEdge(kvcontent::logoPixel, x, y, 2))
				continue;
			if (wrong++ == 0)
				first = "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + describe(got) + " instead of " +
					describe(want);
		}
	EXPECT_EQ(wrong, 0) << first;

	// the preload opens the intro from the table and loads the menus' movie
	for (int i = 0; i < 3; ++i)
		frame();
	ASSERT_TRUE(preload->IsPreloaded());
	ASSERT_GE(platform::cinCalls().size(), 2u);
	EXPECT_EQ(platform::cinCalls()[1].arg, Dir + "/" + kvcontent::IntroMoviePath);
	EXPECT_EQ(MenuManager::s_instance->GetSwfId(), kvcontent::MenuMovieId);

	// two seconds of logo, then the intro, played to its end within the frame
	// that enters it, and the front end
	platform::clearCinCalls();
	FlashMenu* menu = runUntil<FlashMenu>(30);
	ASSERT_NE(menu, nullptr);
	std::vector<std::string> played;
	for (const platform::CinCall& c : platform::cinCalls())
		played.push_back(c.name);
	EXPECT_EQ(played, (std::vector<std::string>{"CIN_Play", "CIN_Stop", "CIN_DeInit"}));
	EXPECT_EQ(menu->MovieId, kvcontent::MenuMovieId);

	// the logo page gives way to the start menu, in the pack's saved language
	MenuFX* movie = MenuManager::s_instance->GetMenuFX();
	ASSERT_NE(movie, nullptr);
	for (int i = 0; i < 120 && !topPageIs(kvcontent::menu::StartPage); ++i)
		frame();
	ASSERT_TRUE(topPageIs(kvcontent::menu::StartPage)) << "on top: " << topPage();
	for (int i = 0; i < 3; ++i)
		frame();
	// the saved language's strings are loaded
	EXPECT_EQ(Game->GetStringMgr()->getCurrentLanguage(), 0);
	EXPECT_EQ(label(kvcontent::menu::Play), "PLAY");
	screenshot("game_frontend.png");
	const std::vector<kvtest::RGBA> front = surface();
	for (const kvcontent::menu::Button* b : {&kvcontent::menu::Play, &kvcontent::menu::Options,
			 &kvcontent::menu::Language})
	{
		// a corner of the body, clear of the centred label
		const Rgb got = screenPixel(front, b->x + 6, b->y + 4);
		EXPECT_TRUE(near(got, b->up, 8)) << b->name << ": " << describe(got) << " instead of " << describe(b->up);
	}

	// the language button opens the language page; a language chosen there
	// closes it, and the start menu speaks that language
	chooseLanguage(kvcontent::menu::French);
	for (int i = 0; i < 20 && label(kvcontent::menu::Play) != "JOUER"; ++i)
		frame();
	EXPECT_EQ(label(kvcontent::menu::Play), "JOUER");
	EXPECT_EQ(label(kvcontent::menu::Language), "LANGUE");
	EXPECT_EQ(text(std::string(kvcontent::menu::StartPage) + ".title"), "KELVARA") << "every text is set again";
	EXPECT_EQ(Game->GetStringMgr()->getCurrentLanguage(), 1);
	frame();
	screenshot("game_frontend_french.png");
	chooseLanguage(kvcontent::menu::English);
	for (int i = 0; i < 20 && label(kvcontent::menu::Play) != "PLAY"; ++i)
		frame();
	EXPECT_EQ(label(kvcontent::menu::Play), "PLAY");
	EXPECT_EQ(Game->GetStringMgr()->getCurrentLanguage(), 0);
	for (int i = 0; i < 20 && !topPageIs(kvcontent::menu::StartPage); ++i)
		frame();
	ASSERT_TRUE(topPageIs(kvcontent::menu::StartPage)) << "on top: " << topPage();
	for (int i = 0; i < 3; ++i)
		frame();

	// a tap on the play button reaches the touch screen where the movie has it
	const kvcontent::menu::Button& play = kvcontent::menu::Play;
	const int px = play.x + play.width / 2, py = play.y + play.height / 2;
	mouse(SDL_MOUSEBUTTONDOWN, px, py);
	frame();
	const TouchScreenBase::_TouchPointInfo* touch = Game->GetTouchScreen()->getTouchPointInfo(0);
	ASSERT_NE(touch, nullptr);
	EXPECT_TRUE(touch->pressed);
	EXPECT_EQ(touch->x, px);
	EXPECT_EQ(touch->y, py);
	const Rgb pressed = screenPixel(surface(), play.x + 6, play.y + 4);
	EXPECT_TRUE(near(pressed, play.pressed, 8)) << describe(pressed) << " instead of " << describe(play.pressed);
	mouse(SDL_MOUSEBUTTONUP, px, py);

	// its "StartGame" pops every page: once they have hidden, the first level loads
	LoadingState* loading = runUntil<LoadingState>(20);
	ASSERT_NE(loading, nullptr);
	EXPECT_TRUE(loading->IsLoaded());
	ASSERT_NE(Gameplay::s_instance, nullptr);
	ASSERT_NE(Gameplay::s_instance->m_world, nullptr);
	EXPECT_EQ(Gameplay::s_instance->WorldToLoad, kvcontent::FirstLevelIds().descriptor) << "the first chapter";
	ASSERT_NE(Gameplay::s_instance->m_hud, nullptr);
	EXPECT_TRUE(Gameplay::s_instance->m_hud->StartOffered) << "a campaign level waits for the player";
	// the pack's settings saved back, with the new game at the chosen
	// difficulty from the first chapter
	kvtest::SaveFileWriter started;
	started.language = 0;
	started.savedLevel = 0;
	started.difficulty = 0;
	EXPECT_EQ(kvtest::readFileBytes(kvcontent::SaveFilePath), started.build());
	frame();
	EXPECT_EQ(current<LoadingState>(), loading);
	screenshot("game_loading.png");
	// the page is titled with the level's name, and its button's word stands in the button's
	// middle: the white of their letters where the page puts them
	{
		const std::vector<kvtest::RGBA> page = surface();
		EXPECT_EQ(text("menu_LOADING.briefing_title"),
			kvcontent::campaign::Texts[kvcontent::campaign::TextTraining].english);
		const auto ink = [&page](int x0, int y0, int x1, int y1, int& left, int& right) {
			int n = 0;
			left = x1;
			right = x0 - 1;
			for (int y = y0; y < y1; ++y)
				for (int x = x0; x < x1; ++x)
				{
					const Rgb c = screenPixel(page, x, y);
					if (c.r > 200 && c.g > 200 && c.b > 200)
					{
						++n;
						left = std::min(left, x);
						right = std::max(right, x);
					}
				}
			return n;
		};
		int left = 0, right = 0;
		EXPECT_GT(ink(0, 0, 480, 40, left, right), 40) << "the title";
		// the loading page's button, 120 wide from 180, its label across it
		ASSERT_GT(ink(180, 260, 300, 300, left, right), 20) << "the button's word";
		EXPECT_NEAR((left + right) / 2.0, 240.0, 4.0) << "its letters from column " << left << " to " << right;
	}

	// the level's start command sets the loading state ready: the level runs
	loading->SetReady();
	Gameplay* level = runUntil<Gameplay>(2);
	ASSERT_NE(level, nullptr);
	EXPECT_TRUE(level->m_world->IsStarted());
	for (int i = 0; i < 5; ++i)
		frame();
	EXPECT_TRUE(level->m_world->IsReallyStarted());
	screenshot("game_level.png");
	// from the player's eye the ceiling of the first room fills the top of the screen, in
	// that room's ceiling colour: the menus drawn over the level leave the scene showing
	const Rgb wall = kvcontent::levels::training().rooms[0].ceiling;
	const std::vector<kvtest::RGBA> view = surface();
	for (const int x : {120, 240, 360})
	{
		const Rgb got = screenPixel(view, x, 30);
		EXPECT_TRUE(near(got, wall, 8)) << x << ": " << describe(got) << " instead of " << describe(wall);
	}
}



// A language chosen on the language page speaks on every page of the movie, and on the HUD
// movie's pages a level loads in it; back in English too.
TEST_F(GameE2E, EveryPageSpeaksTheLanguageChosenAndNoButtonLosesItsLabel)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(reachStartMenu());
	std::vector<std::string> labelled;
	expectEveryPageIn(0, &labelled);
	for (const kvcontent::menu::Button* choice : {&kvcontent::menu::French, &kvcontent::menu::English})
	{
		const int language = choice == &kvcontent::menu::French ? 1 : 0;
		chooseLanguage(*choice);
		const std::string play = kvcontent::menuText(kvcontent::menu::Play.labelKey, language);
		for (int i = 0; i < 20 && label(kvcontent::menu::Play) != play; ++i)
			frame();
		for (int i = 0; i < 20 && !topPageIs(kvcontent::menu::StartPage); ++i)
			frame();
		SCOPED_TRACE(language);
		expectEveryPageIn(language, &labelled);
		for (int i = 0; i < 3; ++i)
			frame();
	}
	// the HUD movie's pages (the pause menu among them), localised as a level loads them
	chooseLanguage(kvcontent::menu::French);
	for (int i = 0; i < 20 && Game->GetStringMgr()->getCurrentLanguage() != 1; ++i)
		frame();
	MenuManager::s_instance->LoadSWF(Hud::SinglePlayerMovie);
	MenuManager::s_instance->Update(0);
	MenuManager::s_instance->ProcessLocalization();
	SCOPED_TRACE("HUD movie");
	std::vector<std::string> hudLabelled;
	expectEveryPageIn(1, &hudLabelled);
	// a language change while it is loaded empties its texts too
	DudodeZU::ClearFonts(nullptr);
	MenuManager::s_instance->ProcessLocalization();
	expectEveryPageIn(1, &hudLabelled);
}

} // namespace

namespace
{

// The start menu's multiplayer button leads to the local match page; its host
// button keeps the saved settings on the multiplayer map, opens the match to
// the network and loads the map at once: the match runs there with its spawn
// points and pickups, the player stands at a spawn point and the class choice
// is offered.
TEST_F(GameE2E, HostsALocalMatchFromTheMenusOnTheMultiplayerMap)
{
	// the HUD's fire button
	const int FireX = 420, FireY = 250;
	namespace mp = kvcontent::multiplayer;
	if (!kvtest::LoopbackOnly())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(reachStartMenu());
	const Rgb multiplayer = screenPixel(surface(), mp::Multiplayer.x + 6, mp::Multiplayer.y + 4);
	EXPECT_TRUE(near(multiplayer, mp::Multiplayer.up, 8)) << describe(multiplayer);

	tap(mp::Multiplayer);
	for (int i = 0; i < 20 && !topPageIs(mp::LocalPage); ++i)
		frame();
	ASSERT_TRUE(topPageIs(mp::LocalPage)) << "on top: " << topPage();
	for (int i = 0; i < 3; ++i)
		frame();
	screenshot("match_local_page.png");
	const Rgb host = screenPixel(surface(), mp::Host.x + 6, mp::Host.y + 4);
	EXPECT_TRUE(near(host, mp::Host.up, 8)) << describe(host);

	// health comes back only by a respawn: what the in-game menu's commands heal shows
	GameSettings::GetInstance()->MatchSettings.flags[1] = false;
	tap(mp::Host);
	// a map outside the campaign needs no start tap: loading goes straight on to the match
	Gameplay* level = runUntil<Gameplay>(20);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->WorldToLoad, mp::MapIds().descriptor);
	ASSERT_NE(level->m_world, nullptr);
	EXPECT_NE(level->m_sync, nullptr) << "a match runs on the map";
	Comms* transport = Application::s_instance->GetComms();
	ASSERT_NE(transport, nullptr);
	EXPECT_TRUE(transport->m_isServer);
	EXPECT_EQ(GameSettings::GetInstance()->MatchSettings.worldId, mp::MapIds().descriptor);
	EXPECT_EQ(topPage(), "menu_multiClassSelection") << "the player chooses a class first";
	for (int i = 0; i < 5; ++i)
		frame();

	std::vector<std::string> points, pickups;
	for (GameObject* o = level->m_world->GetObjects()->GetHead(); o; o = o->Next)
		if (o->GetType() == GameObject::TYPE_SPAWN_POINT_MP)
			points.push_back(o->GetName());
		else if (o->GetType() == GameObject::TYPE_PICKABLE)
			pickups.push_back(o->GetName());
	EXPECT_EQ(points.size(), (size_t)mp::SpawnPointCount);
	EXPECT_EQ(pickups.size(), (size_t)mp::PickupCount);
	// the match places the player at a spawn point, to wait there for its class
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	bool atSpawnPoint = false;
	for (const mp::Place& p : mp::SpawnPoints)
		atSpawnPoint = atSpawnPoint ||
			(std::abs(player->GetPosition().X - p.x) < 1 && std::abs(player->GetPosition().Z - p.z) < 1);
	EXPECT_TRUE(atSpawnPoint) << player->GetPosition().X << ", " << player->GetPosition().Z;
	screenshot("match_host_level.png");

	// the class choice brings the player in, and back after each death; the last death waits
	// out the countdown instead
	FPArms* arms = player->GetFPArms();
	ASSERT_NE(arms, nullptr);
	for (int life = 0; life < 3; ++life)
	{
		ASSERT_EQ(topPage(), mp::ClassPage) << "life " << life;
		for (int i = 0; i < 3; ++i)
			frame();
		EXPECT_TRUE(arms->IsInDeadState()) << "life " << life;
		const bool choose = life < 2;
		if (choose)
		{
			// where the last tap left the pointer, the button shows its focus colour
			const Rgb button = screenPixel(surface(), mp::ClassChoice.x + 6, mp::ClassChoice.y + 4);
			EXPECT_TRUE(near(button, mp::ClassChoice.up, 8) || near(button, mp::ClassChoice.focus, 8))
				<< describe(button);
			tap(mp::ClassChoice);
		}
		const int frames = choose ? 20 : 10 * mp::RespawnCountdownSeconds + 20;
		for (int i = 0; i < frames && (player->GetHealth() <= 0 || topPageIs(mp::ClassPage)); ++i)
			frame();
		EXPECT_EQ(player->GetHealth(), player->MaxHealth) << "life " << life;
		EXPECT_NE(topPage(), mp::ClassPage) << "life " << life;
		EXPECT_FALSE(arms->IsInDeadState()) << "life " << life;
		EXPECT_FALSE(level->ClassChosen) << "the next death waits for a choice again";
		if (life == 0)
		{
			frame();
			screenshot("match_host_respawned.png");
			ASSERT_NO_FATAL_FAILURE(pauseTheMatchAndAskForACheckpoint(*level, *player));
		}
		if (life == 2)
		{
			// the match player carries the rifle: each press of fire spends one round, an
			// empty magazine none
			Weapon* rifle = player->GetCurrentWeapon();
			ASSERT_NE(rifle, nullptr);
			const int rounds = rifle->GetAmmo();
			EXPECT_GT(rounds, 1);
			for (int expected : {rounds - 1, rounds - 2, 0})
			{
				if (expected == 0)
					rifle->SetAmmo(0);
				mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
				frame();
				mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
				for (int i = 0; i < 3; ++i)
					frame();
				EXPECT_EQ(rifle->GetAmmo(), expected);
			}
		}
		player->DamageAllHealth(player);
		for (int i = 0; i < 20 && !topPageIs(mp::ClassPage); ++i)
			frame();
		EXPECT_LE(player->GetHealth(), 0);
	}
}

} // namespace
