// Two kelvara processes play a local match over loopback, inside a network
// namespace that holds only lo: the host creates the match from its menus, the
// client finds it by the discovery broadcast and joins it from its own menus,
// both played by input scripts on virtual time. Then the client's process is
// killed: the host goes on and ends normally. A third process floods the
// match's ports with random and cut datagrams meanwhile: neither game crashes.
// The client shoots the host, who stands ahead of it, to the match's end.
// Each step leaves its frame grab in the e2e output folder.

#include "game/net/CWlanRiruPre.h"
#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/HudArt.h"
#include "tools/content/MatchPages.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/PackLevels.h"
#include "tools/content/OptionsPage.h"
#include "tools/content/PauseMenu.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace mp = kvcontent::multiplayer;
namespace match = kvcontent::match;

//! Virtual milliseconds a frame: the scripts replay alike however loaded the machine is.
const int FixedStep = 100;

using kvtest::script::inTimeOrder;
using kvtest::script::tap;

//! The HUD's fire button, where the script taps it.
const kvcontent::menu::Button FireButton{nullptr, "btn_fire", 400, 230, 40, 40, {}, {}, {}, nullptr};

//! A button of the HUD's touch controls around its centre, where a script taps it.
kvcontent::menu::Button hudButton(const kvcontent::touch::ActionButton& button)
{
	return kvcontent::menu::Button{nullptr, button.name, button.x - 20, button.y - 20, 40, 40, {}, {}, {}, nullptr};
}

//! How far a finger pushes the HUD's move stick to its rim.
const int MatchStickReach = 40;

//! Where a finger starts its drags on the HUD's look pad (the right of the screen), and how far
//! it slides in a frame, at a finger's pace.
const int LookPadX = 250, LookPadY = 90, FingerStep = 24;

//! A finger's drag along the look pad by dx, from its start and back to it when back is set.
std::string lookDrag(unsigned ms, int dx, bool back = false)
{
	using kvtest::script::touch;
	int x = back ? LookPadX - dx : LookPadX;
	const int to = x + dx;
	std::string s = touch(ms, "down", 320 - LookPadY, x);
	while (x != to)
	{
		ms += FixedStep;
		x = std::abs(to - x) > FingerStep ? x + (to > x ? FingerStep : -FingerStep) : to;
		s += touch(ms, "move", 320 - LookPadY, x);
	}
	return s + touch(ms + FixedStep, "up", 320 - LookPadY, x);
}

//! How far from the aiming point the reticle's ticks lie.
const int ReticleReach = 20;

//! A place of the HUD's normal layout on the left-handed one's other side.
kvcontent::menu::Button mirrored(kvcontent::menu::Button b)
{
	b.x = 480 - b.x - b.width;
	return b;
}

//! How much later a client's steps come when its player first switches the left-handed layout on.
const unsigned LeftHandedDelay = 3000;

std::string shot(unsigned ms, const std::string& name) { return kvtest::script::shot(ms, KV_E2E_OUTPUT_DIR, name); }

class LocalMatch : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (!kvtest::LoopbackOnly())
		{
			if (kvtest::NetnsRequired())
				FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
			GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
		}
		Dir = kvtest::makeTempDir();
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}
	void TearDown() override
	{
		if (!Dir.empty())
			kvtest::removeTree(Dir);
	}

	//! A player's game: the program in <who>/game beside its own content folder, started on the
	//! script. With a name its save holds that name, the match's limits and whether health
	//! regenerates, and no model, which the game draws as a new one does; without one the game
	//! starts as a new user's, with no save.
	std::unique_ptr<kvtest::ChildProcess> start(const std::string& who, const std::string& name,
		const std::string& script, int scoreLimit = mp::ScoreLimit, int timeLimit = mp::TimeLimit,
		bool regeneration = true)
	{
		const std::string folder = Dir + "/" + who;
		mkdir(folder.c_str(), 0755);
		mkdir((folder + "/game").c_str(), 0755);
		EXPECT_EQ(symlink(KV_KELVARA_PROGRAM, (folder + "/game/kelvara").c_str()), 0);
		std::string error;
		EXPECT_TRUE(kvtest::putContentPack(folder + "/game/content", &error)) << error;
		if (!name.empty())
		{
			kvtest::SaveFileWriter save;
			save.name = name;
			save.secondValue = scoreLimit;
			save.thirdValue = timeLimit;
			save.matchFlags[1] = regeneration;
			EXPECT_TRUE(kvtest::writeFileBytes(folder + "/game/content/" + kvcontent::SaveFilePath, save.build()));
		}
		EXPECT_TRUE(kvtest::writeFileBytes(folder + "/script.txt", script));
		std::unique_ptr<kvtest::ChildProcess> game(new kvtest::ChildProcess());
		const bool started = game->start(folder + "/game/kelvara",
			{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"KELVARA_INPUT_SCRIPT", folder + "/script.txt"},
				{"KELVARA_FIXED_STEP", std::to_string(FixedStep)}, {"KELVARA_SCREENSHOT", folder + "/now.png"}},
			folder + "/out.txt", folder + "/err.txt");
		EXPECT_TRUE(started) << who;
		return game;
	}

	//! The host's script: to the local page, then host. The client's: to the local
	//! page, search, then join the first host found; left-handed, it first switches the
	//! left-handed layout on on the options page, which puts the rest LeftHandedDelay later.
	static std::string hostScript() { return tap(9000, mp::Multiplayer) + tap(11000, mp::Host); }
	static std::string clientScript(bool leftHanded = false)
	{
		const unsigned late = leftHanded ? LeftHandedDelay : 0;
		std::string script = leftHanded ? tap(9000, kvcontent::menu::Options) +
				tap(10000, kvcontent::options::LeftHanded) + tap(10600, kvcontent::options::Back)
										: std::string();
		script += tap(9000 + late, mp::Multiplayer) + tap(11000 + late, mp::Search);
		script += tap(14000 + late, mp::JoinFirst);
		return inTimeOrder(script + shot(13900 + late, "match_client_hosts_found.png") +
			shot(20000 + late, "match_client_joined.png"));
	}

	//! Waits for the text in the game's standard output. The limit only stops a hang: a
	//! busy machine may run the games' frames many times slower than their virtual clock.
	static bool says(kvtest::ChildProcess& game, const std::string& text, int timeoutMs = 300000)
	{
		return game.waitFor([&] { return game.output().find(text) != std::string::npos; }, timeoutMs);
	}

	//! Ends the game by SIGTERM: it ends by itself, normally, with no sanitizer report.
	static void quit(kvtest::ChildProcess& game, const char* who)
	{
		EXPECT_TRUE(game.signal(SIGTERM)) << who;
		EXPECT_TRUE(game.finish(120000)) << who << " ends by itself after SIGTERM";
		EXPECT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0)
			<< who << " status " << game.status() << "\n" << game.output() << game.errors();
		EXPECT_EQ(kvtest::sanitizerReportIn(game.errors()), "") << who << "\n" << game.errors();
	}

	//! White pixels (the feed's ink) at the right end of the feed's lines, where a player's line
	//! ends.
	static int feedInk(const std::string& grab)
	{
		namespace menu = kvcontent::menu;
		const int right = menu::FeedX + menu::FeedWidth;
		return kvtest::script::Grab(grab).countIn(
			kvtest::RGBA{255, 255, 255, 255}, 16, right - 100, menu::FeedY, right, menu::FeedY + 3 * menu::FeedLineHeight);
	}

	//! Grabs the game's frame until the feed shows a line (or, with none, until it shows none),
	//! the last grab kept as the picture; false when it does not come. (Where the feed lies, clear
	//! of the controls, HudLayout checks; these pictures are to be looked at.)
	bool grabFeed(kvtest::ChildProcess& game, const char* who, const std::string& picture, bool none = false)
	{
		const std::string kept = std::string(KV_E2E_OUTPUT_DIR) + "/" + picture;
		for (int i = 0; i < 100; ++i)
		{
			if (!kvtest::script::grabNow(game, Dir + "/" + who + "/now.png", kept))
				return false;
			const int ink = feedInk(kept);
			if (none ? ink == 0 : ink > 40)
				return true;
		}
		return false;
	}

	std::string Dir;
};

std::string matchLine(const char* name, int scoreLimit = mp::ScoreLimit)
{
	return "Gameplay: match on world " + std::to_string(mp::MapIds().descriptor) + ", mode 0, score limit " +
		std::to_string(scoreLimit) + ", time limit " + std::to_string(mp::TimeLimit) + ", as " + name + "\n";
}

//! The game's log lines that start with the text, in order.
std::string linesStartingWith(const std::string& log, const std::string& start)
{
	std::string out;
	for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
		if (at == 0 || log[at - 1] == '\n')
			out += log.substr(at, log.find('\n', at) + 1 - at);
	return out;
}

//! Whether a grab of the hosts-found page lists a host: its name, white, in the list's first entry.
bool listsAHost(const std::string& grab)
{
	const kvtest::script::Grab g(grab);
	return g.ok() && g.countIn(kvtest::RGBA{255, 255, 255, 255}, 16, 40, 96, 300, 124) > 10;
}

//! The player's name of a game's match line, up to the line's end; empty before the line.
std::string matchName(const std::string& log)
{
	const std::string start = "Gameplay: match on world ", as = ", as ";
	const size_t line = log.find(start);
	const size_t at = line == std::string::npos ? line : log.find(as, line);
	return at == std::string::npos ? std::string() : log.substr(at + as.size(), log.find('\n', at) - at - as.size());
}

// Two games as new users start them: no save, so each names its player after the device and
// draws its own model; the client is placed in the host's match whatever model either drew, and
// enters it through the respawn the host grants.
TEST_F(LocalMatch, TwoFreshGamesFindEachOtherAndBothPlayersArePlaced)
{
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "", hostScript());
	ASSERT_TRUE(says(*host, "Gameplay: match on world ")) << host->output() << host->errors();
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "", clientScript());
	ASSERT_TRUE(says(*client, "Gameplay: match on world ")) << client->output() << client->errors() << host->output();
	const std::string name = matchName(client->output());
	ASSERT_FALSE(name.empty()) << client->output();
	EXPECT_TRUE(says(*client, "WorldSynchronizer: network id 1 is " + name + " (here)\n"))
		<< "the host numbered the client\n" << client->output();
	EXPECT_TRUE(says(*host, "WorldSynchronizer: network id 1 is " + name + "\n")) << host->output();
	EXPECT_TRUE(says(*client, "WorldSynchronizer: network id 0 is " + matchName(host->output()) + "\n"))
		<< client->output();
	EXPECT_TRUE(says(*client, "WorldSynchronizer: network id 1 respawned (here)\n", 60000)) << client->output();
	for (const std::string& log : {host->output(), client->output()})
		EXPECT_EQ(log.find("is no character"), std::string::npos) << log;
	// each game draws from its own seed: two models, each of which the other must have pooled
	const std::string drew = "WorldSynchronizer: drew model ";
	const std::string hostModel = linesStartingWith(host->output(), drew),
					  clientModel = linesStartingWith(client->output(), drew);
	EXPECT_FALSE(hostModel.empty()) << host->output();
	EXPECT_NE(hostModel, clientModel);
	quit(*client, "client");
	quit(*host, "host");
}

TEST_F(LocalMatch, TheClientFindsTheHostsMatchByBroadcastJoinsItAndLoadsTheMapOnTheHostsSettings)
{
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", hostScript());
	ASSERT_TRUE(says(*host, matchLine("Host"))) << host->output() << host->errors();
	// the client's own save holds other limits: the host's come over the network
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "Client", clientScript(), 10, 7);
	ASSERT_TRUE(says(*client, matchLine("Client"))) << client->output() << client->errors() << host->output() << host->errors();
	EXPECT_NE(client->output().find("WorldSynchronizer: network id 1 is Client (here)\n"), std::string::npos)
		<< "the host numbered the client\n" << client->output();
	quit(*client, "client");
	quit(*host, "host");
}

// The client's process killed: the host sees it time out, takes its player out
// of the match and plays on until it is ended. Its feed says who joined and who left, each line
// clear of the HUD's controls.
TEST_F(LocalMatch, TheHostPlaysOnWhenTheClientsProcessIsKilled)
{
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", hostScript());
	ASSERT_TRUE(says(*host, matchLine("Host"))) << host->output() << host->errors();
	// the host in play, its feed empty, before the client comes
	ASSERT_TRUE(says(*host, "WorldSynchronizer: network id 0 respawned (here)\n")) << host->output();
	EXPECT_TRUE(grabFeed(*host, "host", "match_host_feed_none.png", true));
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "Client", clientScript());
	ASSERT_TRUE(says(*host, "WorldSynchronizer: network id 1 is Client\n")) << host->output() << client->output();
	EXPECT_TRUE(grabFeed(*host, "host", "match_host_feed_joined.png")) << "the joined line";
	ASSERT_TRUE(client->signal(SIGKILL));
	client->finish(10000);
	EXPECT_TRUE(grabFeed(*host, "host", "match_host_feed_none.png", true)) << "the joined line gone";
	EXPECT_TRUE(says(*host, "CWlanRiruPre: slot 0 timed out\n")) << host->output();
	EXPECT_TRUE(says(*host, "WorldSynchronizer: network id 1 left\n")) << host->output();
	EXPECT_TRUE(grabFeed(*host, "host", "match_host_feed_left.png")) << "the left line";
	EXPECT_TRUE(host->running()) << host->output() << host->errors();
	quit(*host, "host");
}

// The client's game is killed in the match, unheard by the host, and the phone starts it again:
// from the address and port of its old slot on the host, its first search finds the host within
// seconds, and it joins. The host takes the old player out and the new one in.
TEST_F(LocalMatch, AClientWhoseGameWasKilledFindsTheHostAtItsFirstSearchAndJoinsAgain)
{
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", hostScript());
	ASSERT_TRUE(says(*host, matchLine("Host"))) << host->output() << host->errors();
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "Client", clientScript());
	ASSERT_TRUE(says(*host, "WorldSynchronizer: network id 1 is Client\n")) << host->output() << client->output();
	// the game started again on the same phone; the old one is killed when it shows its menus,
	// a second before it searches. A search while the old one still holds the port is tried again
	// at the next of the page's searches, a second later: on a busy machine the killed game may
	// hold it for seconds, so the list is looked at nine seconds of searching later (the host
	// hears the first search that gets through, long before the old slot times out).
	const std::string menus = std::string(KV_E2E_OUTPUT_DIR) + "/rejoin_menus.png",
					  found = std::string(KV_E2E_OUTPUT_DIR) + "/rejoin_found.png";
	std::unique_ptr<kvtest::ChildProcess> again = start("again", "Again",
		inTimeOrder(tap(9000, mp::Multiplayer) + shot(10000, "rejoin_menus.png") + tap(11000, mp::Search) +
			shot(20000, "rejoin_found.png") + tap(20500, mp::JoinFirst)));
	ASSERT_TRUE(says(*again, "screenshot written: " + menus)) << again->output();
	ASSERT_TRUE(client->signal(SIGKILL));
	client->finish(10000);
	ASSERT_TRUE(says(*again, "screenshot written: " + found)) << again->output();
	ASSERT_TRUE(listsAHost(found)) << found << ": the host was not found\n" << host->output() << again->output() << again->errors();
	ASSERT_TRUE(says(*again, matchLine("Again"))) << again->output() << host->output();
	EXPECT_TRUE(says(*again, "WorldSynchronizer: network id 1 is Again (here)\n")) << again->output();
	const std::string left = "WorldSynchronizer: network id 1 left\n",
					  back = "WorldSynchronizer: network id 1 is Again\n";
	ASSERT_TRUE(says(*host, back)) << host->output();
	const std::string said = host->output();
	EXPECT_LT(said.find("CWlanRiruPre: slot 0 searches again: out of the match\n"), said.find(left)) << said;
	EXPECT_LT(said.find(left), said.find(back)) << said;
	quit(*again, "again");
	quit(*host, "host");
}

// A match player's guns fire round after round while fire is held, as the campaign player's do:
// a hold of 2.5 s fires many rounds of each of the class's two guns (a rifle one of them at least),
// where a shot a press fired one.
TEST_F(LocalMatch, HoldingFireFiresRoundAfterRoundFromEitherGunOfTheClass)
{
	const unsigned inPlay = 30000, hold = 2500;
	const kvcontent::menu::Button change = hudButton(kvcontent::touch::ActionButtons[kvcontent::touch::WeaponButton]);
	auto holdFire = [&](unsigned from, const std::string& gun) {
		return shot(from, "hold_" + gun + "_before.png") + tap(from + 500, FireButton, hold) +
			shot(from + hold + 1000, "hold_" + gun + "_after.png");
	};
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host",
		inTimeOrder(hostScript() + holdFire(inPlay, "first") + tap(inPlay + 4000, change, 300) +
			holdFire(inPlay + 6000, "second")));
	auto grab = [](const std::string& gun, const char* when) {
		return std::string(KV_E2E_OUTPUT_DIR) + "/hold_" + gun + "_" + when + ".png";
	};
	ASSERT_TRUE(says(*host, "screenshot written: " + grab("second", "after"))) << host->output() << host->errors();
	for (const char* gun : {"first", "second"})
	{
		const int loaded = kvtest::script::roundsShown(grab(gun, "before")),
				  left = kvtest::script::roundsShown(grab(gun, "after"));
		EXPECT_GT(loaded, 0) << grab(gun, "before");
		EXPECT_GE(left, 0) << grab(gun, "after");
		EXPECT_GT(loaded - left, 5) << grab(gun, "before") << ", " << grab(gun, "after");
	}
	EXPECT_NE(kvtest::script::roundsShown(grab("second", "before")),
		kvtest::script::roundsShown(grab("first", "after")))
		<< "the other gun, with its own magazine";
	quit(*host, "host");
}

// A match's player throws a grenade as he does in the campaign: looking down as far as the look
// pad turns him, the grenade button throws his class's one grenade, and it bursts on the floor
// ahead, its blast in sight; the throw then ends, so that the HUD's reload fills the
// magazine again after it as before.
TEST_F(LocalMatch, AGrenadeThrownInAMatchBurstsInSightAndTheThrowEnds)
{
	namespace touch = kvcontent::touch;
	const unsigned inPlay = 30000, thrown = inPlay + 2000, after = thrown + 2000;
	const int padX = 250, padY = 90;
	std::string script = hostScript() + tap(14000, mp::ClassChoice) + tap(15000, mp::ClassChoice);
	for (unsigned k = 0; k < 4; ++k)
		script += kvtest::script::push(inPlay + 400 * k, padX, padY, 0, 75, 200);
	script += shot(thrown - 100, "match_grenade_before.png") +
		tap(thrown, hudButton(touch::ActionButtons[touch::GrenadeButton]), 300);
	for (unsigned ms = thrown + 600; ms <= thrown + 1400; ms += 200)
		script += shot(ms, "match_grenade_" + std::to_string(ms - thrown) + ".png");
	// three shots, then the reload
	for (unsigned k = 0; k < 3; ++k)
		script += tap(after + 300 * k, FireButton, 100);
	script += shot(after + 1000, "match_grenade_fired.png") +
		tap(after + 1100, hudButton(touch::ActionButtons[touch::ReloadButton]), 300) +
		shot(after + 1100 + kvcontent::campaign::ReloadMs + 1000, "match_grenade_reloaded.png");
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", inTimeOrder(script));
	const auto grab = [](const std::string& name) { return std::string(KV_E2E_OUTPUT_DIR) + "/" + name; };
	ASSERT_TRUE(says(*host, "screenshot written: " + grab("match_grenade_reloaded.png")))
		<< host->output() << host->errors();
	const kvcontent::Rgb c = kvcontent::campaign::BlastColour;
	const kvtest::RGBA blast{c.r, c.g, c.b, 255};
	const auto blastPixels = [&](const std::string& name) {
		return kvtest::script::Grab(grab(name)).countIn(blast, 12, 0, 0, 480, 320);
	};
	const int before = blastPixels("match_grenade_before.png");
	int most = 0;
	std::string brightest;
	for (unsigned ms = 600; ms <= 1400; ms += 200)
	{
		const std::string name = "match_grenade_" + std::to_string(ms) + ".png";
		if (blastPixels(name) > most)
		{
			most = blastPixels(name);
			brightest = name;
		}
	}
	EXPECT_GT(most, before + 300) << "the blast in sight: " << brightest;
	const kvtest::script::Grab fired(grab("match_grenade_fired.png"));
	const auto shownGrenades = [](const kvtest::script::Grab& g) {
		return kvtest::script::readCounter(
			[&g](int x, int y) {
				const kvtest::RGBA p = g.at(x, y);
				return kvcontent::Rgb{p.r, p.g, p.b};
			},
			touch::GrenadesX, touch::GrenadesY, touch::GrenadesDigits);
	};
	// the class's one grenade, shown before the throw and gone after it
	EXPECT_EQ(shownGrenades(kvtest::script::Grab(grab("match_grenade_before.png"))), 1);
	EXPECT_NE(shownGrenades(fired), 1) << "the counter counts the grenade";
	const int left = kvtest::script::roundsShown(grab("match_grenade_fired.png")),
			  reloaded = kvtest::script::roundsShown(grab("match_grenade_reloaded.png"));
	EXPECT_GE(left, 0);
	EXPECT_GT(reloaded, left) << "the reload after the throw fills the magazine";
	quit(*host, "host");
}

// A third process floods both games' ports with random datagrams and with
// real ones cut short while they play: both go on, still in one match, and
// both enter it through their respawn, the client's granted by the host.
TEST_F(LocalMatch, NeitherPlayerFallsToAFloodOfRandomAndCutDatagrams)
{
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", hostScript());
	ASSERT_TRUE(says(*host, matchLine("Host"))) << host->output() << host->errors();
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "Client", clientScript());
	ASSERT_TRUE(says(*host, "WorldSynchronizer: network id 1 is Client\n")) << host->output() << client->output();
	ASSERT_TRUE(says(*client, "WorldSynchronizer: network id 0 is Host\n")) << client->output();

	const int sock = socket(AF_INET, SOCK_DGRAM, 0);
	ASSERT_GE(sock, 0);
	using kvtest::MpDatagramWriter;
	const MpDatagramWriter::MatchStats stats[4] = {{0, 99, 0, 0}, {1, 0, 0, 99}, {0, 0, 0, 0}, {1, 0, 0, 0}};
	// no connection request: a flooder that joined would be a player, whose hits count
	const std::string real[] = {MpDatagramWriter::discoveryRequest(),
		MpDatagramWriter::reliable(1, 0, 0, MpDatagramWriter::custom(MpDatagramWriter::matchSettings(1, 0, 0, 1, 1, 7))),
		MpDatagramWriter::reliable(2, 0, 0, MpDatagramWriter::custom(MpDatagramWriter::matchState(stats, 0, 1))),
		MpDatagramWriter::unreliable(MpDatagramWriter::custom(MpDatagramWriter::matchHit(0, 1, 30000, 1))),
		MpDatagramWriter::unreliable(MpDatagramWriter::custom(MpDatagramWriter::matchDisconnect(1)))};
	std::mt19937 random(82);
	// ten seconds of it and 2,000 datagrams at least, however slowly a busy machine sends them
	const auto start = std::chrono::steady_clock::now();
	auto flooding = [&](int sent) {
		const auto now = std::chrono::steady_clock::now();
		return (now < start + std::chrono::seconds(10) || sent < 2000) && now < start + std::chrono::seconds(300);
	};
	int sent = 0;
	while (flooding(sent) && host->running() && client->running())
	{
		for (unsigned short port : {Comms::DefaultPort, CWlanRiruPre::ClientPort})
		{
			std::string datagram;
			if (random() % 2)
			{
				datagram.resize(random() % 600);
				for (char& c : datagram)
					c = (char)(random() & 0xFF);
			}
			else
			{
				const std::string& whole = real[random() % (sizeof(real) / sizeof(real[0]))];
				datagram = whole.substr(0, random() % (whole.size() + 1));
			}
			sockaddr_in to{};
			to.sin_family = AF_INET;
			to.sin_port = htons(port);
			to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			if (sendto(sock, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) >= 0)
				++sent;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	close(sock);
	EXPECT_GE(sent, 2000);
	ASSERT_TRUE(host->running()) << host->output() << host->errors();
	ASSERT_TRUE(client->running()) << client->output() << client->errors();
	// still one match: nobody left, and the client still finds the host's settings
	EXPECT_EQ(host->output().find(" left\n"), std::string::npos) << host->output();
	EXPECT_EQ(client->output().find(" left\n"), std::string::npos) << client->output();
	// both enter through the respawn that ends their class countdown, the client's granted by the host
	EXPECT_TRUE(says(*client, "WorldSynchronizer: network id 1 respawned (here)\n")) << client->output();
	EXPECT_TRUE(says(*host, "WorldSynchronizer: network id 1 respawned\n")) << host->output();
	EXPECT_TRUE(says(*host, "WorldSynchronizer: network id 0 respawned (here)\n")) << host->output();
	quit(*client, "client");
	quit(*host, "host");
}

// The host spawns at one end of the map's line of spawn points, on a score limit of one kill;
// the client spawns at the other end, looking at it. The client walks toward the host by the
// move stick, staying farther than the 150 within which match players push each other apart, and
// taps fire, reloading between bursts, until the host dies; both see the kill in their kill feeds,
// the host comes back through its class page, both show the same result rows, and both wrote their
// saves, the client's with the host's limit.
TEST_F(LocalMatch, TheClientKillsTheHostToTheScoreLimitAndBothShowOneResult)
{
	const int scoreLimit = 1;
	// the host's class page comes back at each death: a tap every second brings it back soon
	std::string classTaps;
	for (unsigned ms = 14000; ms < 80000; ms += 1000)
		classTaps += tap(ms, mp::ClassChoice);
	// No regeneration: the host heals only where the client's hits come seconds apart on the host's
	// clock, which a busy machine, running the client slower than the host, would make them.
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host",
		inTimeOrder(hostScript() + classTaps + shot(16500, "match_host_in_play.png")), scoreLimit,
		mp::TimeLimit, false);
	// the saves as the test wrote them, before either game could write its own
	const std::string saves[2] = {Dir + "/host/game/content/" + kvcontent::SaveFilePath,
		Dir + "/client/game/content/" + kvcontent::SaveFilePath};
	struct stat started[2];
	ASSERT_EQ(stat(saves[0].c_str(), &started[0]), 0) << saves[0];
	ASSERT_TRUE(says(*host, matchLine("Host", scoreLimit))) << host->output() << host->errors();
	// The client's player plays left-handed, switched on on its options page: its move stick on the
	// right, its fire and reload buttons on the left. It walks straight toward the host for two
	// seconds on the move stick pushed to its rim (about 45 units: it stops 170 or more from the
	// host), then fires.
	const unsigned late = LeftHandedDelay;
	const unsigned walkAt = 23000 + late, walkMs = 2000, firstShot = walkAt + walkMs + 1000;
	std::string fire = tap(21000 + late, mp::ClassChoice) + shot(22500 + late, "match_client_at_spawn.png") +
		kvtest::script::push(
			walkAt, 480 - kvcontent::touch::MoveStickX, kvcontent::touch::MoveStickY, 0, -MatchStickReach, walkMs) +
		shot(firstShot - 500, "match_client_aims_at_host.png") + shot(40000 + late, "match_client_playing.png");
	// Which shots hit is the roll's, which each frame's other draws move: enough shots that the kill
	// does not hang on a lucky roll, reloading after every ten (a tap that a shot would not cut short,
	// before a second without one), so the magazine never runs dry.
	const kvcontent::menu::Button reload =
		mirrored(hudButton(kvcontent::touch::ActionButtons[kvcontent::touch::ReloadButton]));
	unsigned ms = firstShot;
	for (int shots = 1; shots <= 70; ++shots)
	{
		fire += tap(ms, mirrored(FireButton), 100);
		ms += 500;
		if (shots % 10)
			continue;
		fire += tap(ms, reload, 300);
		if (shots == 10)
			fire += shot(ms - 100, "match_client_before_reload.png") + shot(ms + 1300, "match_client_reloaded.png");
		ms += 1500;
	}
	std::unique_ptr<kvtest::ChildProcess> client =
		start("client", "Client", inTimeOrder(clientScript(true) + fire), 10, 7, false);
	ASSERT_EQ(stat(saves[1].c_str(), &started[1]), 0) << saves[1];
	ASSERT_TRUE(says(*client, matchLine("Client", scoreLimit))) << client->output() << host->output();
	// The two games' virtual clocks run apart on a busy machine: the host is in play before the
	// client aims at it, the client held at its spawn point until then (its aim comes 30 frames
	// after that grab, so a late hold still comes first)
	const std::string atSpawn = std::string(KV_E2E_OUTPUT_DIR) + "/match_client_at_spawn.png";
	const std::string hostIn = "WorldSynchronizer: network id 0 respawned (here)\n";
	ASSERT_TRUE(says(*client, "screenshot written: " + atSpawn)) << client->output();
	if (host->output().find(hostIn) == std::string::npos)
	{
		ASSERT_TRUE(client->signal(SIGSTOP));
		EXPECT_TRUE(says(*host, hostIn)) << host->output();
		ASSERT_TRUE(client->signal(SIGCONT));
	}

	// the walk along the hall toward the host: the host's body, far ahead in the middle of the
	// screen in its own colour, stands larger on the client's screen after it than at his spawn
	// point; nothing of the first-person arms is drawn over the aiming point
	const std::string aimed = std::string(KV_E2E_OUTPUT_DIR) + "/match_client_aims_at_host.png";
	EXPECT_TRUE(says(*client, "screenshot written: " + aimed)) << client->output();
	const kvtest::script::Grab before(atSpawn), after(aimed);
	ASSERT_TRUE(before.ok()) << atSpawn;
	ASSERT_TRUE(after.ok()) << aimed;
	const uint32_t soldier = kvtest::levelfiles::SoldierColor;
	const kvtest::RGBA body{(uint8_t)(soldier & 0xFF), (uint8_t)(soldier >> 8 & 0xFF), (uint8_t)(soldier >> 16 & 0xFF), 255};
	const int bodyBefore = before.countIn(body, 8, 0, 0, 480, 320), bodyAfter = after.countIn(body, 8, 0, 0, 480, 320);
	EXPECT_GT(bodyAfter * 10, bodyBefore * 13) << atSpawn << ", " << aimed;
	EXPECT_GT(after.countIn(body, 8, 200, 120, 280, 200), 100) << aimed;

	// the reload fills the magazine again from the reserve
	const std::string beforeReload = std::string(KV_E2E_OUTPUT_DIR) + "/match_client_before_reload.png",
					  reloaded = std::string(KV_E2E_OUTPUT_DIR) + "/match_client_reloaded.png";
	ASSERT_TRUE(says(*client, "screenshot written: " + reloaded)) << client->output();
	// (the rounds counter on the left: it starts where the normal one ends)
	EXPECT_GT(kvtest::script::roundsShown(reloaded, true), kvtest::script::roundsShown(beforeReload, true))
		<< beforeReload << ", " << reloaded;

	const std::string kill = "WorldSynchronizer: kill feed: Client killed Host\n";
	ASSERT_TRUE(says(*client, kill)) << client->output() << host->output();
	// the kill's line in the client's feed, and its standing, whose letters the left-handed layout
	// leaves clear: the pause button keeps its place right of them
	const std::string feedKill = std::string(KV_E2E_OUTPUT_DIR) + "/match_client_feed_kill.png";
	EXPECT_TRUE(kvtest::script::grabNow(*client, Dir + "/client/now.png", feedKill)) << client->output();
	{
		namespace menu = kvcontent::menu;
		const kvtest::script::Grab g(feedKill);
		EXPECT_GT(g.countIn(kvtest::RGBA{255, 255, 255, 255}, 40, menu::StandingX, menu::StandingY,
					  menu::StandingX + menu::StandingWidth, menu::StandingY + menu::StandingSize + 4),
			40)
			<< feedKill << ": the standing's letters";
		const kvcontent::touch::ActionButton& pause = kvcontent::touch::ActionButtons[kvcontent::touch::PauseButton];
		const kvtest::RGBA rim = g.at(pause.x + kvcontent::hudart::ButtonSide / 2 - 2, pause.y);
		EXPECT_TRUE(rim.r > 180 && rim.g > 180 && rim.b > 180) << feedKill << ": the pause button's rim";
	}
	EXPECT_TRUE(says(*host, kill)) << host->output();
	// the host comes back by its class page: a respawn after its death (which of its taps, a
	// second apart, come before the result page covers the class page depends on the frame
	// of the death, which a busy machine moves)
	const std::string back = "WorldSynchronizer: network id 0 respawned (here)\n";
	EXPECT_TRUE(host->waitFor(
		[&] {
			const std::string said = host->output();
			const size_t died = said.find(kill);
			return died != std::string::npos && said.find(back, died) != std::string::npos;
		},
		300000))
		<< host->output();

	// the match ends at the limit: the same rows, best first, on both
	const std::string rows = "Gameplay: result row ";
	ASSERT_TRUE(says(*host, rows + "2: ")) << host->output();
	ASSERT_TRUE(says(*client, rows + "2: ")) << client->output();
	const std::string hostRows = linesStartingWith(host->output(), rows);
	EXPECT_EQ(hostRows.find(rows + "1: Client, kills 1, deaths 0"), 0u) << hostRows;
	EXPECT_NE(hostRows.find(rows + "2: Host, kills 0, deaths 1"), std::string::npos) << hostRows;
	EXPECT_EQ(linesStartingWith(client->output(), rows), hostRows);

	// both show the result page: its colour right of the table, each game's own name white in its
	// row, the other's orange
	const kvtest::RGBA page{match::StatsColour.r, match::StatsColour.g, match::StatsColour.b, 255};
	const kvtest::RGBA white{255, 255, 255, 255}, orange{255, 174, 7, 255};
	struct Side
	{
		kvtest::ChildProcess* game;
		const char* who;
		int ownRow;
	};
	for (const Side& side : {Side{host.get(), "host", 2}, Side{client.get(), "client", 1}})
	{
		// grabbed until the page's show animation has filled the margin right of the table
		// with its colour
		const std::string kept = std::string(KV_E2E_OUTPUT_DIR) + "/match_" + side.who + "_result.png";
		auto margin = [&] { return kvtest::script::Grab(kept).countIn(page, 8, 464, 90, 480, 240); };
		for (int i = 0; i < 100 && (i == 0 || margin() <= 16 * 150 * 9 / 10); ++i)
			ASSERT_TRUE(kvtest::script::grabNow(*side.game, Dir + "/" + side.who + "/now.png", kept))
				<< side.game->output();
		const kvtest::script::Grab g(kept);
		ASSERT_TRUE(g.ok()) << kept;
		EXPECT_GT(margin(), 16 * 150 * 9 / 10) << kept;
		auto names = [&](int row, const kvtest::RGBA& c) {
			const int top = match::RowTop + (row - 1) * match::RowHeight;
			return g.countIn(c, 16, match::NameX, top, match::NameX + match::NameWidth, top + match::RowHeight);
		};
		EXPECT_GT(names(side.ownRow, white), 10) << kept << ": its own row";
		EXPECT_GT(names(3 - side.ownRow, orange), 10) << kept << ": the other's row";
		// right of the heading the page is bare: no line of the match feed under it shows through
		EXPECT_EQ(g.countIn(white, 16, 305, 20, 460, 56), 0) << kept << ": the pages under the result page";
	}

	// each wrote its save (the host's menus and the class page save the settings): the client's
	// holds the host's score limit, the match settings' last but two fields
	const auto later = [](const timespec& a, const timespec& b) {
		return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
	};
	for (int i = 0; i < 2; ++i)
	{
		struct stat now;
		ASSERT_EQ(stat(saves[i].c_str(), &now), 0) << saves[i];
		EXPECT_TRUE(later(now.st_mtim, started[i].st_mtim)) << saves[i];
		const std::string bytes = kvtest::readFileBytes(saves[i]);
		ASSERT_GE(bytes.size(), 12u) << saves[i];
		int32_t limit = 0;
		std::memcpy(&limit, bytes.data() + bytes.size() - 12, 4);
		EXPECT_EQ(limit, scoreLimit) << saves[i];
	}
	quit(*client, "client");
	quit(*host, "host");
}

// The client aims at the host ahead of it: the reticle's ticks turn red over him, who stands in its
// rifle's range, and white again when the view turns off him; turned back onto him, it fires until
// he dies. The host, whose next death waits on the class countdown, is seen lying on the ground
// where he fell in every frame the client draws from his death until his respawn, his name tag,
// the one tag in the view, with his body or gone, and after his respawn over him or none.
TEST_F(LocalMatch, TheReticleIsRedOnTheHostWhomTheClientShootsDownAndWhoLiesThereUntilHisRespawn)
{
	namespace art = kvcontent::hudart;
	// the host comes in by its class page as soon as it is shown; killed, it waits for its countdown
	std::string classTaps;
	for (unsigned ms = 14000; ms < 22000; ms += 1000)
		classTaps += tap(ms, mp::ClassChoice);
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "Host", inTimeOrder(hostScript() + classTaps),
		mp::ScoreLimit, mp::TimeLimit, false);
	ASSERT_TRUE(says(*host, matchLine("Host"))) << host->output() << host->errors();
	// The client walks toward the host for two seconds (it stops 170 or more from him), turns the
	// view off him by the look pad and back by the same drag, then fires, reloading after every ten.
	const unsigned walkAt = 23000, walkMs = 2000, onAt = walkAt + walkMs + 500, turnAt = onAt + 500,
				   turnMs = 1000, offAt = turnAt + turnMs + 500, backAt = offAt + 500, firstShot = backAt + turnMs + 1000;
	const int turn = 120;
	std::string script = tap(21000, mp::ClassChoice) +
		kvtest::script::push(walkAt, kvcontent::touch::MoveStickX, kvcontent::touch::MoveStickY, 0, -MatchStickReach,
			walkMs) +
		shot(onAt, "reticle_on_host.png") + lookDrag(turnAt, turn) + shot(offAt, "reticle_off_host.png") +
		lookDrag(backAt, -turn, true) +
		shot(firstShot - 500, "reticle_back_on_host.png");
	const kvcontent::menu::Button reload = hudButton(kvcontent::touch::ActionButtons[kvcontent::touch::ReloadButton]);
	unsigned ms = firstShot;
	for (int shots = 1; shots <= 70; ++shots)
	{
		script += tap(ms, FireButton, 100);
		ms += 500;
		if (shots % 10 == 0)
		{
			script += tap(ms, reload, 300);
			ms += 1500;
		}
	}
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "Client", inTimeOrder(clientScript() + script),
		mp::ScoreLimit, mp::TimeLimit, false);
	ASSERT_TRUE(says(*client, matchLine("Client"))) << client->output() << host->output();
	// the host in play before the client aims at it, the client held until then
	const std::string hostIn = "WorldSynchronizer: network id 0 respawned (here)\n";
	if (host->output().find(hostIn) == std::string::npos)
	{
		ASSERT_TRUE(client->signal(SIGSTOP));
		EXPECT_TRUE(says(*host, hostIn)) << host->output();
		ASSERT_TRUE(client->signal(SIGCONT));
	}

	// the ticks around the aiming point in the reticle's "on target" red and in its white
	const kvtest::RGBA red{art::ReticleInk[3][0], art::ReticleInk[3][1], art::ReticleInk[3][2], 255},
		white{art::ReticleInk[0][0], art::ReticleInk[0][1], art::ReticleInk[0][2], 255};
	const auto ticks = [](const kvtest::script::Grab& g, const kvtest::RGBA& ink) {
		return g.countIn(ink, 12, 240 - ReticleReach, 160 - ReticleReach, 240 + ReticleReach, 160 + ReticleReach);
	};
	// the host's body, in its own colour, at the aiming point and all round it
	const uint32_t soldier = kvtest::levelfiles::SoldierColor;
	const kvtest::RGBA bodyColour{
		(uint8_t)(soldier & 0xFF), (uint8_t)(soldier >> 8 & 0xFF), (uint8_t)(soldier >> 16 & 0xFF), 255};
	const auto atAim = [&](const kvtest::script::Grab& g) { return g.countIn(bodyColour, 8, 232, 150, 248, 170); };
	using Box = kvtest::script::Grab::Box;
	const auto body = [&](const kvtest::script::Grab& g) { return g.boxOf(bodyColour, 8, 120, 60, 380, 240); };
	// The name tags' white letters in the view, between the match feed's lines above and the
	// controls: the reticle's ticks, a paler white, are not theirs.
	const int tagsTop = kvcontent::menu::FeedY + 3 * kvcontent::menu::FeedLineHeight + 2;
	const auto tags = [&](const kvtest::script::Grab& g) {
		return g.boxOf(kvtest::RGBA{255, 255, 255, 255}, 8, 115, tagsTop, 380, 230);
	};
	const std::string out = KV_E2E_OUTPUT_DIR;
	const struct
	{
		const char* grab;
		bool onHim;
	} aims[] = {{"reticle_on_host.png", true}, {"reticle_off_host.png", false}, {"reticle_back_on_host.png", true}};
	// him standing; his tag over him as it shows standing, in sight in every one of these grabs:
	// its size and how far above his body it hangs
	Box standing;
	int tagWidth = 0, tagHeight = 0, tagGap = 0;
	for (const auto& aim : aims)
	{
		ASSERT_TRUE(says(*client, "screenshot written: " + out + "/" + aim.grab)) << client->output();
		const kvtest::script::Grab g(out + "/" + aim.grab);
		ASSERT_TRUE(g.ok()) << aim.grab;
		EXPECT_EQ(atAim(g) > 100, aim.onHim) << aim.grab << ": the host's body at the aiming point";
		EXPECT_EQ(ticks(g, red) > 10, aim.onHim) << aim.grab << ": red ticks";
		EXPECT_EQ(ticks(g, white) > 10, !aim.onHim) << aim.grab << ": white ticks";
		if (aim.onHim)
			standing = body(g);
		const Box him = body(g), tag = tags(g);
		if (tag.n == 0 || him.n == 0)
			continue;
		tagWidth = std::max(tagWidth, tag.right - tag.left);
		tagHeight = std::max(tagHeight, tag.bottom - tag.top);
		tagGap = std::max(tagGap, him.top - tag.bottom);
	}
	ASSERT_GT(standing.n, 100) << "the host's body standing";
	ASSERT_GT(tagWidth, 10) << "the host's tag over him standing";
	const int height = standing.bottom - standing.top;
	// At most one tag in the view, and that one over his body (its middle above his body's width),
	// hanging above it no more than a third of his height farther than over him standing: the head
	// it stands on goes down with him. No body, no tag.
	const auto tagWithBody = [&](const kvtest::script::Grab& g, const std::string& what) {
		const Box tag = tags(g), him = body(g);
		if (tag.n == 0)
			return;
		EXPECT_GT(him.n, 0) << what << ": a tag where no body is";
		EXPECT_LE(tag.right - tag.left, tagWidth + 4) << what << ": a second tag beside his";
		EXPECT_LE(tag.bottom - tag.top, tagHeight + 2) << what << ": a second tag above or below his";
		const int middle = (tag.left + tag.right) / 2;
		EXPECT_TRUE(middle >= him.left && middle <= him.right)
			<< what << ": the tag at " << middle << ", his body from " << him.left << " to " << him.right;
		EXPECT_TRUE(tag.bottom <= him.top && him.top - tag.bottom <= tagGap + height / 3)
			<< what << ": the tag's foot at " << tag.bottom << ", his body's top at " << him.top << " (" << tagGap
			<< " apart standing)";
	};

	// the shots land: the client kills the host
	const std::string kill = "WorldSynchronizer: kill feed: Client killed Host\n";
	ASSERT_TRUE(says(*client, kill)) << client->output() << host->output();
	// Every frame the client draws from the death until the host's respawn shows him down (a grab is
	// written at the end of a frame, whose messages, the respawn among them, came at its start), but
	// for the first grabs, which may come while he falls: his body, seen much as standing, lies on
	// the ground where he fell, no higher than the lower two thirds of his height. The last grab
	// before the respawn is kept as the picture of him down, the first after it as the one of him up
	// again, at the spawn point farthest from the client, on the line ahead of it.
	const std::string written = "screenshot written: " + Dir + "/client/now.png\n",
					  respawned = "WorldSynchronizer: network id 0 respawned\n";
	const std::string grab = Dir + "/client/grab.png", down = out + "/host_down.png", risen = out + "/host_risen.png";
	int grabs = 0, lying = 0;
	for (;; ++grabs)
	{
		ASSERT_LT(grabs, 300) << "no respawn of the host\n" << client->output() << host->output();
		ASSERT_TRUE(kvtest::script::grabNow(*client, Dir + "/client/now.png", grab)) << client->output();
		const std::string said = client->output();
		const size_t back = said.find(respawned, said.find(kill));
		if (back != std::string::npos && back < said.rfind(written))
			break;
		const kvtest::script::Grab g(grab);
		ASSERT_TRUE(g.ok()) << grab;
		const std::string what = grab + ", grab " + std::to_string(grabs);
		EXPECT_EQ(ticks(g, red), 0) << what << ": no target under the reticle";
		// a grab comes at a frame after the last one's: the death's time is over from this one on
		if (grabs >= kvcontent::campaign::DeathMs / FixedStep)
		{
			const Box seen = body(g);
			EXPECT_GT(seen.n * 2, standing.n) << what << ": " << seen.n << " pixels of his body (" << standing.n
											  << " standing)";
			EXPECT_GT(seen.top, standing.top + height / 3) << what << ": he stands";
			EXPECT_NEAR(seen.bottom, standing.bottom, 3) << what << ": not on the ground";
			EXPECT_TRUE(seen.right >= standing.left - height && seen.left <= standing.right + height)
				<< what << ": his body from " << seen.left << " to " << seen.right << ", fallen from " << standing.left
				<< " to " << standing.right;
			// a tag stands where the frame before drew the head: from the next frame on, over him
			if (grabs > kvcontent::campaign::DeathMs / FixedStep)
				tagWithBody(g, what);
			++lying;
		}
		EXPECT_LE(tags(g).right - tags(g).left, tagWidth + 4) << what << ": a second tag beside his";
		ASSERT_EQ(std::rename(grab.c_str(), down.c_str()), 0);
	}
	EXPECT_GE(lying, 10) << "grabs of the host lying dead";
	ASSERT_EQ(std::rename(grab.c_str(), risen.c_str()), 0);
	EXPECT_GT(body(kvtest::script::Grab(risen)).n * 2, standing.n) << risen << ": he stands again";
	EXPECT_LT(body(kvtest::script::Grab(risen)).top, standing.top + height / 3) << risen << ": he stands again";
	// risen where his respawn put him, from the frame after it his tag is over him or none, and none
	// where he lay, through the tags' next look at who is in sight
	for (int i = 0; i < 15; ++i)
	{
		ASSERT_TRUE(kvtest::script::grabNow(*client, Dir + "/client/now.png", grab)) << client->output();
		tagWithBody(kvtest::script::Grab(grab), grab + ", grab " + std::to_string(i) + " after the respawn");
	}
	quit(*client, "client");
	quit(*host, "host");
}


//! The device's name as a new player's game takes it for the player: the host name up to its
//! first dot, as long as a player's name may be.
std::string deviceName()
{
	char host[256] = {};
	gethostname(host, sizeof(host) - 1);
	std::string name(host);
	return name.substr(0, std::min(name.find('.'), (size_t)15));
}

// Two new players' games as they come: their own packs, their own seeds and no saves, so each
// plays under the device's name, draws its model and its class, and enters play by the class
// countdown alone.
// The client searches, goes back, searches again and joins the host it finds; each player holds a
// loaded gun and fires it, then changes to its class's other weapon and back; each game's
// character for the other carries that player's name, which its name tag shows. Well after that
// the host quits the match from its in-game menu: the client shows the lost connection with a
// button, which takes it back to the menus.
TEST_F(LocalMatch, NewPlayersMeetArmedAndTheClientLeavesByTheButtonItSeesWhenTheHostQuits)
{
	namespace menu = kvcontent::menu;
	// a finger's tap: several frames
	const unsigned hold = 300;
	const kvcontent::touch::ActionButton& pauseAt = kvcontent::touch::ActionButtons[kvcontent::touch::PauseButton];
	auto fire = [&](unsigned from, int shots) {
		std::string taps;
		for (int i = 0; i < shots; ++i)
			taps += tap(from + 600 * (unsigned)i, FireButton, hold);
		return taps;
	};
	// the weapon change, tapped once at `from` and again two seconds later, each change grabbed
	const kvcontent::menu::Button change = hudButton(kvcontent::touch::ActionButtons[kvcontent::touch::WeaponButton]);
	auto changeTwice = [&](unsigned from, const std::string& who) {
		return tap(from, change, hold) + shot(from + 1500, "fresh_" + who + "_changed.png") +
			tap(from + 2000, change, hold) + shot(from + 3500, "fresh_" + who + "_changed_back.png");
	};
	const std::string out = KV_E2E_OUTPUT_DIR;
	auto grab = [&](const char* name) { return out + "/fresh_" + name + ".png"; };
	auto wrote = [&](kvtest::ChildProcess& game, const char* name, int timeoutMs = 300000) {
		return says(game, "screenshot written: " + grab(name) + "\n", timeoutMs);
	};
	// The host is in play once the class countdown after its start has run out, fires, and quits
	// long after, when the client, started once the host is in its match, has fired too. The
	// client's tap on the lost connection's button comes long after the host quit: the two games'
	// clocks keep pace with the real one, but a busy machine may hold either back. The margins hold
	// while either game runs at least about half as fast as the other (the client starts some 15 s
	// after the host and has changed weapon by 48 s of its own clock).
	const unsigned hostInPlay = 30000, hostQuits = 130000;
	std::unique_ptr<kvtest::ChildProcess> host = start("host", "",
		inTimeOrder(tap(9000, mp::Multiplayer, hold) + tap(11000, mp::Host, hold) +
			shot(hostInPlay, "fresh_host_in_play.png") + fire(hostInPlay + 500, 4) +
			shot(hostInPlay + 4000, "fresh_host_fired.png") + changeTwice(hostInPlay + 4500, "host") +
			tap(hostQuits, hudButton(pauseAt), hold) +
			tap(hostQuits + 2000, kvcontent::pause::MatchQuitToMenu, hold) + shot(hostQuits + 6000, "fresh_host_back.png")));
	ASSERT_TRUE(says(*host, "Gameplay: match on world ")) << host->output() << host->errors();

	const unsigned clientInPlay = 40000, clientLeaves = 240000;
	std::unique_ptr<kvtest::ChildProcess> client = start("client", "",
		inTimeOrder(tap(9000, mp::Multiplayer, hold) + tap(11000, mp::Search, hold) +
			shot(13500, "fresh_client_found.png") + tap(14000, mp::JoinBack, hold) + tap(16000, mp::Search, hold) +
			shot(18500, "fresh_client_found_again.png") + tap(19000, mp::JoinFirst, hold) +
			shot(clientInPlay, "fresh_client_in_play.png") + fire(clientInPlay + 500, 4) +
			shot(clientInPlay + 4000, "fresh_client_fired.png") + changeTwice(clientInPlay + 4500, "client") +
			tap(clientLeaves, menu::MessageBoxOk, hold) +
			shot(clientLeaves + 6000, "fresh_client_back.png")));

	// each search lists the host by its name, in the list's first entry
	ASSERT_TRUE(says(*client, "Gameplay: match on world ")) << client->output() << client->errors() << host->output();
	for (const char* found : {"client_found", "client_found_again"})
		EXPECT_TRUE(listsAHost(grab(found))) << grab(found);

	// both play under the device's name, and each game's character for the other carries it
	const std::string name = deviceName();
	EXPECT_EQ(matchName(host->output()), name);
	EXPECT_EQ(matchName(client->output()), name);
	EXPECT_TRUE(says(*host, "WorldSynchronizer: network id 1 is " + name + "\n")) << host->output();
	EXPECT_TRUE(says(*client, "WorldSynchronizer: network id 0 is " + name + "\n")) << client->output();

	// each draws its class from its own seed; one at least draws a class whose guns lie past the
	// first slot, where a player without a gun in every slot the classes arm was left unarmed
	const std::string drew = "Gameplay: drew class ";
	const std::string hostClass = linesStartingWith(host->output(), drew),
					  clientClass = linesStartingWith(client->output(), drew);
	ASSERT_FALSE(hostClass.empty() || clientClass.empty()) << host->output() << client->output();
	EXPECT_TRUE(hostClass != drew + "0\n" || clientClass != drew + "0\n") << hostClass << clientClass;

	// both enter play by the countdown and hold a loaded gun, and both fire: the rounds counter
	// shows the rounds and counts the shots off them
	for (kvtest::ChildProcess* game : {host.get(), client.get()})
	{
		const bool isHost = game == host.get();
		ASSERT_TRUE(wrote(*game, isHost ? "host_fired" : "client_fired")) << game->output();
		EXPECT_NE(game->output().find(isHost ? "network id 0 respawned (here)" : "network id 1 respawned (here)"),
			std::string::npos)
			<< game->output();
		const int loaded = kvtest::script::roundsShown(grab(isHost ? "host_in_play" : "client_in_play")),
				  left = kvtest::script::roundsShown(grab(isHost ? "host_fired" : "client_fired"));
		EXPECT_GT(loaded, 0) << (isHost ? "host" : "client") << " holds a loaded gun";
		EXPECT_GE(left, 0) << (isHost ? "host" : "client");
		EXPECT_LT(left, loaded) << (isHost ? "host" : "client") << " fired";
		// the weapon change shows the other weapon's full magazine, the next the rounds left in the
		// first: the class's two weapons, each with its own magazine
		ASSERT_TRUE(wrote(*game, isHost ? "host_changed_back" : "client_changed_back")) << game->output();
		const int changed = kvtest::script::roundsShown(grab(isHost ? "host_changed" : "client_changed")),
				  back = kvtest::script::roundsShown(grab(isHost ? "host_changed_back" : "client_changed_back"));
		EXPECT_GT(changed, 0) << (isHost ? "host" : "client") << " holds its other weapon, loaded";
		EXPECT_NE(changed, left) << (isHost ? "host" : "client") << " changed weapon";
		EXPECT_EQ(back, left) << (isHost ? "host" : "client") << " changed back";
	}

	// the host quits after the client fired and changed weapon; the client shows the lost
	// connection and its button
	ASSERT_TRUE(says(*client, "WorldSynchronizer: the host closed the match\n", 900000)) << client->output() << host->output();
	const std::string said = client->output();
	EXPECT_LT(said.find("screenshot written: " + grab("client_changed_back")), said.find("the host closed the match"))
		<< "the host quit before the client changed weapon: the machine held one game back too long\n" << said;
	const std::string box = grab("client_host_gone");
	bool shown = false;
	for (int i = 0; i < 50 && !shown; ++i)
	{
		ASSERT_TRUE(kvtest::script::grabNow(*client, Dir + "/client/now.png", box)) << client->output();
		shown = kvtest::script::showsButton(box, menu::MessageBoxOk);
	}
	EXPECT_TRUE(shown) << box;
	// its button leads back to the start menu
	// some 100 s of the client's clock after the host quit
	ASSERT_TRUE(wrote(*client, "client_back", 900000)) << client->output();
	EXPECT_TRUE(kvtest::script::showsButton(grab("client_back"), mp::Multiplayer)) << grab("client_back");
	ASSERT_TRUE(wrote(*host, "host_back")) << host->output();
	EXPECT_TRUE(kvtest::script::showsButton(grab("host_back"), mp::Multiplayer)) << grab("host_back");
	quit(*client, "client");
	quit(*host, "host");
}

} // namespace
