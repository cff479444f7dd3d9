// The running level's screens on the real SWF player: the level's pages of a written menu movie
// filled by the level flow, read back from their text fields (texts, HTML, colours, visibility),
// with the trophies and best times they keep in the settings, and the match paths (the end of a
// match, the class countdown, a lost connection).
#include "engine/video/SColor.h"
#include "game/hud/DudodeZU.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/memory/Logger.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/Comms.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "swf/playback/sprite_instance.h"
#include "swf/text/edit_text_character.h"
#include "tests/game/support/MenuFixture.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/GameplayMenuFixtures.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// string ids: table 1 holds the level's messages
constexpr int LoadingLabel = 65540, LostText = 65635, LostOtherText = 65663, WinnerText = 65765;
constexpr int TeamNames[2] = {65703, 65704};

class Screens : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		kvtest::SwfMenuMovie menu;
		menu.pages = kvtest::gameplaymenus::pages();
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		table.add("data/text_ru_lang");
		write("data/chapters.bin", kvtest::chapterList({2455, 2515}));
		std::vector<std::vector<int32_t>> trophies;
		for (int t = 0; t < 40; ++t)
			trophies.push_back({t, 100 + t, 0, 0});
		write("data/trophies.bin", kvtest::trophyData(trophies));
		kvtest::LanguageFileWriter language;
		language.table("Level");
		for (int i = 0; i < 5; ++i)
			language.string("b" + std::to_string(i), kvtest::LanguageFileWriter::text8("briefing " + std::to_string(i)));
		language.table("Game");
		for (int i = 0; i <= (WinnerText & 0xFFFF); ++i)
		{
			std::string t = "s" + std::to_string(i);
			if (i == (LoadingLabel & 0xFFFF))
				t = "START";
			else if (i == (LostText & 0xFFFF))
				t = "Host left";
			else if (i == (LostOtherText & 0xFFFF))
				t = "Connection lost";
			else if (i == (WinnerText & 0xFFFF))
				t = "Winner: %s";
			else if (i == (TeamNames[0] & 0xFFFF))
				t = "Red";
			else if (i == (TeamNames[1] & 0xFFFF))
				t = "Blue";
			language.string("k" + std::to_string(i), kvtest::LanguageFileWriter::text8(t));
		}
		write("data/text_en_lang", language.build());
		write("data/text_ru_lang", language.build());
		// the chapters and the trophies lie between the menus' fonts and their movie
		writeMenuResources(table, menu.build(),
			{{Gameplay::ChapterListResource, "data/chapters.bin"}, {GameSettings::TrophyResource, "data/trophies.bin"}});
		startTable(table);
		Menus = new MenuManager();
		Menus->LoadSWF(MenuMovieId);
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		frames(1);
		record.subAutomat = -1;
		Play = new Gameplay(Machine, record);
		Play->m_hud = new Hud();
		Play->m_world = new World(None, -1);
		Play->m_world->objects = new GameObjectManager(*Play->m_world);
		Play->ClassSelectionMenu = Menus->GetMenuByName("menu_multiClassSelection");
		Settings = GameSettings::GetInstance();
		Settings->LoadTrophiesData();
	}

	void TearDown() override
	{
		delete Play;
		MenuFixture::TearDown();
	}

	std::string text(const char* path) const
	{
		vqswf::character* c = clip(path);
		const char* t = c ? DudodeZU::GetText(c) : nullptr;
		return t ? t : "<none>";
	}
	//! A match synchroniser with two network players, "Al" and "Bo".
	std::vector<std::unique_ptr<Character>> twoPlayerMatch()
	{
		Play->m_sync = new WorldSynchronizer(*Play->m_world);
		std::vector<std::unique_ptr<Character>> players;
		for (int i = 0; i < 2; ++i)
		{
			players.emplace_back(new Character(Play->m_world));
			Play->m_sync->SetNetworkObject(i, players.back().get(), i ? "Bo" : "Al");
		}
		return players;
	}
	MenuFX::State* top() const { return movie().GetCurrentState(); }
	bool on(const char* page) const { return top() && std::string(top()->GetName()) == page; }

	WorldDescriptor None;
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* Play = nullptr;
	GameSettings* Settings = nullptr;
};

TEST_F(Screens, LoadingShowsTheBriefingPlainOrAsHtmlInRussian)
{
	WorldDescriptor d;
	d.briefingTitle = 1;
	d.briefingObjectives = 2;
	d.briefingSituation = 3;
	d.briefingEngagement = -1;
	Play->PushLoadingScreen(d);
	EXPECT_TRUE(on("menu_LOADING"));
	EXPECT_EQ(text("menu_LOADING.briefing_title"), "briefing 1");
	EXPECT_EQ(text("menu_LOADING.lbltxt_objectives"), "briefing 2");
	EXPECT_EQ(text("menu_LOADING.lbltxt_situation"), "briefing 3");
	EXPECT_EQ(text("menu_LOADING.lbltxt_engagement"), "") << "-1 is the empty text";
	EXPECT_EQ(text("menu_LOADING.btn_loading.lbl"), "START");

	movie().PopAll();
	StringMgr::Get()->SetLanguage((TypeLanguage)6);
	Play->PushLoadingScreen(d);
	EXPECT_EQ(text("menu_LOADING.briefing_title"), "<font size=\"22\">briefing 1</font>");
	EXPECT_EQ(text("menu_LOADING.lbltxt_situation"), "<font size=\"11\">briefing 3</font>");
}

TEST_F(Screens, StatisticsShowTheLevelsFiguresAndUnlockItsTrophies)
{
	struct Case
	{
		int world;
		float seconds;
		int shots, hits;
		int vipHealth;
		std::string accuracy, time;
		std::vector<int> trophies;
	};
	const Case cases[] = {
		{2515, 3725.9f, 0, 0, 80, "0 %", "1:02:05", {2, 16}},
		{2515, 59.0f, 100, 76, 70, "76 %", "0:00:59", {2, 37}},
		{2455, 61.0f, 100, 75, -1, "75 %", "0:01:01", {2, 22}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.world);
		Settings->LoadTrophiesData();
		Settings->Difficulty = 0;
		movie().PopAll();
		delete Play->m_world;
		Play->m_world = new World(None, -1);
		Play->m_world->objects = new GameObjectManager(*Play->m_world);
		if (c.vipHealth >= 0)
		{
			Character* vip = new Character(Play->m_world);
			vip->SetName(Gameplay::GuardedObjectName);
			vip->Health = c.vipHealth;
			Play->m_world->objects->Add(vip);
		}
		LevelStats& stats = Play->m_world->GetStats();
		stats.kills = 12;
		stats.headShots = 3;
		stats.elapsedSeconds = c.seconds;
		stats.shotsFired = c.shots;
		stats.shotsHit = c.hits;
		Play->WorldToLoad = c.world;
		Play->PushStatsScreen(777);
		EXPECT_EQ(Play->WorldAfterStats, 777);
		EXPECT_TRUE(Play->m_hud->IsPaused());
		EXPECT_TRUE(on("menu_DEBRIEFING"));
		EXPECT_EQ(text("menu_DEBRIEFING.stat_kills.lbl"), "12");
		EXPECT_EQ(text("menu_DEBRIEFING.stat_headshots.lbl"), "3");
		EXPECT_EQ(text("menu_DEBRIEFING.stat_accuracy.lbl"), c.accuracy);
		EXPECT_EQ(text("menu_DEBRIEFING.stat_time.lbl"), c.time);
		const int chapter = Play->GetChapterIndexForWorld(c.world);
		EXPECT_EQ(Settings->GetTimeInSeconds(chapter), (int)c.seconds) << "the best time is kept";
		EXPECT_EQ(text("menu_DEBRIEFING.stat_best_time.lbl"), c.time);
		for (int t = 0; t < 40; ++t)
			EXPECT_EQ(Settings->IsTrophyUnlocked(t),
				std::find(c.trophies.begin(), c.trophies.end(), t) != c.trophies.end())
				<< "trophy " << t;
	}
}

TEST_F(Screens, TheScoreTableFillsRowsByTeamWithEscapedNamesAndColours)
{
	// the local player is network id 1
	kvtest::RecordingComms comms;
	comms.m_connectionId = 1;
	Play->m_sync = new WorldSynchronizer(*Play->m_world, &comms);
	const char* names[4] = {"Ann", "<b>&co", "Cy", "Dee %s%n"};
	std::vector<std::unique_ptr<Character>> players;
	for (int i = 0; i < 4; ++i)
	{
		players.emplace_back(new Character(Play->m_world));
		Play->m_sync->SetNetworkObject(i, players.back().get(), names[i]);
	}
	// team 0 sums 4 kills (the negative count adds nothing) against team 1's 1
	const WorldSynchronizer::PlayerStats stats[4] = {{0, 4, 0, 1}, {0, -2, 0, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}};
	WorldSynchronizer::MatchState& state = Play->m_sync->EditMatchState();
	std::copy(stats, stats + 4, state.players);
	state.finished = 1;
	Settings->MatchSettings.matchMode = 1;
	Play->PushMultiplayerStatsScreen();
	EXPECT_TRUE(on("menu_stats"));
	EXPECT_EQ(text("menu_stats.lbl_player1Name"), "<font face=\"fontall\">Ann</font>");
	EXPECT_EQ(text("menu_stats.lbl_player2Name"), "<font face=\"fontall\">&lt;b&gt;&amp;co</font>");
	EXPECT_EQ(text("menu_stats.lbl_player2Kill"), "0") << "a negative count shows as 0";
	EXPECT_EQ(text("menu_stats.lbl_player1Points"), "7+4") << "twice the kills less the deaths, and the bonus";
	EXPECT_EQ(text("menu_stats.lbl_player2Points"), "0+4");
	EXPECT_EQ(text("menu_stats.lbl_player3Name"), "<font face=\"fontall\">Cy</font>") << "equal: the lower id first";
	EXPECT_EQ(text("menu_stats.lbl_player4Name"), "") << "the second team starts on an even row";
	EXPECT_EQ(text("menu_stats.lbl_player5Name"), "<font face=\"fontall\">Dee %s%n</font>");
	EXPECT_EQ(text("menu_stats.lbl_team1label"), "Red");
	EXPECT_EQ(text("menu_stats.lbl_team2label"), "Blue");
	EXPECT_EQ(text("menu_stats.lbl_team1score"), "4");
	EXPECT_EQ(text("menu_stats.lbl_team2score"), "1");
	EXPECT_EQ(text("menu_stats.mc_titre.lbl"), "Winner: Red");
	auto colour = [&](const char* path) {
		vqswf::character* c = clip(path);
		EXPECT_TRUE(c && c->is(30));
		const vqswf::rgba& k = static_cast<vqswf::edit_text_character*>(c)->m_color;
		return std::vector<int>{k.r, k.g, k.b, k.a};
	};
	EXPECT_EQ(colour("menu_stats.lbl_player2Name"), (std::vector<int>{255, 255, 255, 255}));
	EXPECT_EQ(colour("menu_stats.lbl_player1Name"), (std::vector<int>{255, 174, 7, 255}));
	EXPECT_EQ(Play->m_hud->KillMessagesCleared, 1);
	EXPECT_EQ(Play->m_hud->GetTimerRemaining(), -1);

	// one player of a free match: one row, three empty, the winner by name; or no title at all
	Settings->MatchSettings.matchMode = 0;
	for (int i = 1; i < 4; ++i)
		Play->m_sync->SetNetworkObject(i, nullptr);
	Play->m_sync->SetNetworkObject(0, players[0].get(), "Solo");
	movie().PopAll();
	Play->PushMultiplayerStatsScreen();
	EXPECT_EQ(text("menu_stats.lbl_player1Name"), "<font face=\"fontall\">Solo</font>");
	EXPECT_EQ(text("menu_stats.lbl_player2Name"), "");
	EXPECT_EQ(text("menu_stats.lbl_player4Points"), "");
	EXPECT_EQ(text("menu_stats.mc_titre.lbl"), "Winner: Solo");
	EXPECT_TRUE(clip("menu_stats.mc_titre.lbl")->get_visible());
	Play->m_sync->SetJoinState(1);
	Play->PushMultiplayerStatsScreen();
	EXPECT_FALSE(clip("menu_stats.mc_titre.lbl")->get_visible());
	delete Play->m_sync;
	Play->m_sync = nullptr;
}

TEST_F(Screens, TheEndOfAMatchShowsItsStatisticsNineFramesLater)
{
	Play->m_sync = new WorldSynchronizer(*Play->m_world);
	Play->m_sync->Server = true;
	Play->MatchFinishTimer = 0;
	Play->Update(100);
	EXPECT_EQ(Play->m_sync->MatchStatesSent, 0);
	Play->m_sync->EditMatchState().finished = 1;
	Play->Update(100);
	EXPECT_EQ(Play->m_sync->MatchStatesSent, 1);
	EXPECT_EQ(Play->MatchFinishTimer, 101);
	for (int i = 0; i < 8; ++i)
		Play->Update(100);
	EXPECT_FALSE(on("menu_stats"));
	EXPECT_TRUE(Play->ShouldRefreshMultiplayerInGameStats());
	Play->Update(100);
	EXPECT_TRUE(on("menu_stats"));
	EXPECT_EQ(Play->MatchFinishTimer, -1);
	EXPECT_FALSE(Play->ShouldRefreshMultiplayerInGameStats());
	Play->Update(100);
	EXPECT_EQ(Play->m_sync->MatchStatesSent, 1) << "tested once";
	EXPECT_EQ(Play->m_sync->IncomingMs, 1200);
}

// A kill refills the shown statistics page while the level flow says they are due, and
// leaves it alone otherwise.
TEST_F(Screens, AKillRefreshesTheShownStatisticsWhileTheyAreDue)
{
	std::vector<std::unique_ptr<Character>> players = twoPlayerMatch();
	MenuBase* stats = Menus->GetMenuByName("menu_stats");
	ASSERT_NE(stats, nullptr);
	Play->m_hud->StatsPage = stats;
	Menus->PushMenu(stats);
	frames(1);
	ASSERT_TRUE(stats->IsVisible());
	Play->MatchFinishTimer = 0;
	Play->m_sync->CountKill(players[1].get(), players[0].get(), false);
	EXPECT_EQ(text("menu_stats.lbl_player1Name"), "<font face=\"fontall\">Bo</font>");
	EXPECT_EQ(text("menu_stats.lbl_player1Kill"), "1");
	Play->MatchFinishTimer = -1;
	Play->m_sync->CountKill(players[1].get(), players[0].get(), false);
	EXPECT_EQ(text("menu_stats.lbl_player1Kill"), "1") << "not due: the page keeps its figures";
	Play->MatchFinishTimer = 0;
	Play->m_hud->RefreshMultiplayerInGameStats();
	EXPECT_EQ(text("menu_stats.lbl_player1Kill"), "2");
	delete Play->m_sync;
	Play->m_sync = nullptr;
}

// The statistics button pushes the page filled, not empty until the next kill.
TEST_F(Screens, RequestedStatisticsShowFilled)
{
	std::vector<std::unique_ptr<Character>> players = twoPlayerMatch();
	Hud& hud = *Play->m_hud;
	hud.Menus = Menus;
	hud.Multiplayer = true;
	hud.StatsPage = Menus->GetMenuByName("menu_stats");
	ASSERT_NE(hud.StatsPage, nullptr);
	Play->MatchFinishTimer = 0;
	hud.StatisticsRequested = true;
	hud.UpdateMPStatsButton();
	ASSERT_TRUE(hud.StatsPage->IsVisible());
	const std::string rows = text("menu_stats.lbl_player1Name") + text("menu_stats.lbl_player2Name");
	EXPECT_NE(rows.find("Al"), std::string::npos) << rows;
	EXPECT_NE(rows.find("Bo"), std::string::npos) << rows;
	hud.Menus = nullptr;
	delete Play->m_sync;
	Play->m_sync = nullptr;
}

std::string g_logged;
void logInto(logger::log_type, const char* text) { g_logged += text; }

// What another process can read of a match: each kill feed entry, and the result's rows best first.
TEST_F(Screens, TheKillFeedsEntriesAndTheResultsRowsAreLogged)
{
	Play->m_sync = new WorldSynchronizer(*Play->m_world);
	std::vector<std::unique_ptr<Character>> players;
	for (int i = 0; i < 2; ++i)
	{
		players.emplace_back(new Character(Play->m_world));
		Play->m_sync->SetNetworkObject(i, players.back().get(), i ? "Bo" : "Al");
		players.back()->SetCharacterName(i ? "Bo" : "Al");
	}
	Settings->MatchSettings.matchMode = 0;
	g_logged.clear();
	logger::register_log_callback(logInto);
	Play->m_sync->CountKill(players[1].get(), players[0].get(), false);
	Play->m_sync->CountKill(players[0].get(), players[0].get(), false);
	Play->PushMultiplayerStatsScreen();
	logger::register_log_callback(nullptr);
	EXPECT_EQ(g_logged,
		"WorldSynchronizer: kill feed: Bo killed Al\n"
		"WorldSynchronizer: kill feed: Al killed Al\n"
		"Gameplay: result row 1: Bo, kills 1, deaths 0, points 2\n"
		"Gameplay: result row 2: Al, kills 0, deaths 2, points 0\n");
	delete Play->m_sync;
	Play->m_sync = nullptr;
}

TEST_F(Screens, TheClassCountdownRunsTenSecondsWhileThePlayerIsDead)
{
	Play->m_sync = new WorldSynchronizer(*Play->m_world);
	Character player(Play->m_world);
	Play->m_world->mainCharacter = &player;
	player.Health = 0;
	movie().PopAll();
	frames(3);
	struct Case
	{
		int deadMs;
		bool chosen;
		const char* shown;
		int frame;
	};
	const Case cases[] = {{0, false, "10", 0}, {5000, false, "5", 150}, {12000, false, "0", 300}, {100, true, "0", 300}};
	for (const Case& c : cases)
	{
		Play->DeadStateMs = c.deadMs;
		Play->ClassChosen = c.chosen;
		Play->UpdateMultiplayerClassScreen();
		EXPECT_TRUE(Play->IsInClassSelectionScreen());
		EXPECT_EQ(text("menu_multiClassSelection.mc_timer.lbl_timer.lbl"), c.shown) << c.deadMs;
		vqswf::character* timer = clip("menu_multiClassSelection.mc_timer");
		ASSERT_TRUE(timer && timer->is(2));
		EXPECT_EQ(static_cast<vqswf::sprite_instance*>(timer)->get_current_frame(), c.frame) << c.deadMs;
	}
	player.Health = 100;
	Play->UpdateMultiplayerClassScreen();
	EXPECT_FALSE(Play->IsInClassSelectionScreen()) << "alive again: the page goes";
	Play->m_world->mainCharacter = nullptr;
}

TEST_F(Screens, ALostConnectionTellsItsCode)
{
	struct Case
	{
		int code;
		const char* shown;
	};
	for (const Case c : {Case{0, "Connection lost"}, Case{16464, "Host left (16464)"}, Case{7, "Connection lost (7)"}})
	{
		movie().PopAll();
		Play->PushConnectionLostScreen(c.code);
		EXPECT_TRUE(on("menu_messageBox"));
		EXPECT_EQ(text("menu_messageBox.lbl_message.lbl"), c.shown);
	}
}

TEST_F(Screens, AnOnlineMatchIsLostWithTheBridgesPendingError)
{
	Play->m_sync = new WorldSynchronizer(*Play->m_world);
	Play->m_sync->Server = true;
	Play->MatchFinishTimer = -1;
	kvtest::RecordingComms* online = new kvtest::RecordingComms();
	online->m_connectionType = NetworkCst::ONLINE;
	online->m_isServer = true;
	App->SetTransport(online);
	QuillonManager bridge;
	Play->Update(100);
	EXPECT_FALSE(on("menu_messageBox")) << "a host without an error plays on";
	bridge.ErrorCode = 7;
	Play->Update(100);
	EXPECT_TRUE(on("menu_messageBox"));
	EXPECT_EQ(text("menu_messageBox.lbl_message.lbl"), "Connection lost (7)");
	EXPECT_EQ(bridge.ErrorCode, 0) << "the error is taken";
	EXPECT_TRUE(Play->ConnectionLostShown);
	App->SetTransport(nullptr);
}

TEST_F(Screens, TheEndingPausesAndAnUnknownLevelEndsThere)
{
	Play->WorldToLoad = 999;
	Settings->LoadTrophiesData();
	Play->EndLevel(0);
	EXPECT_TRUE(on("menu_Ending"));
	EXPECT_TRUE(Play->m_hud->IsPaused());
	EXPECT_TRUE(Settings->IsTrophyUnlocked(11));
	movie().PopAll();
	Play->WorldToLoad = 2455;
	Play->EndLevel(2515);
	EXPECT_EQ(Play->QuitResult, Gameplay::REQUEST_CHANGE_WORLD) << "the first chapter changes at once";
	EXPECT_EQ(Play->WorldToLoad, 2515);
	Play->EndLevel(0);
	EXPECT_TRUE(on("menu_DEBRIEFING")) << "a later chapter shows its statistics";
}

TEST_F(Screens, TheLevelsClearColourIsLeftOutUnderASkyBox)
{
	struct Case
	{
		int flags;
		bool cleared;
	};
	Play->m_world->fogColor = ruv::video::SColor(255, 10, 20, 30);
	for (const Case c : {Case{0, true}, Case{8, false}, Case{4, false}, Case{12, false}, Case{2, true}})
	{
		Play->m_world->flags = c.flags;
		ruv::video::SColor colour(0);
		EXPECT_EQ(Play->GetClearColor(colour), c.cleared) << c.flags;
		EXPECT_EQ(colour, c.cleared ? Play->m_world->fogColor : ruv::video::SColor(0)) << c.flags;
	}
	delete Play->m_world;
	Play->m_world = nullptr;
	ruv::video::SColor colour(0);
	EXPECT_FALSE(Play->GetClearColor(colour)) << "no level";
}

} // namespace
