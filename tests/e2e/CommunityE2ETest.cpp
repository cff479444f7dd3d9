// Two kelvara processes open the community UI from the game's start menu and
// meet in it, against a loopback web service (one HttpTestServer a player) and
// a real XMPP server started here: alice, new, presses log in and is asked for
// her name and password, which she types on the UI's keyboard, bob logs in
// from his saved profile; alice looks at her friends
// list, opens a chat room and invites bob, bob accepts, alice's message shows in
// bob's room, and both leave the UI back to the game's menu. Both run from
// input scripts on virtual time; where one must wait for the other, the test
// holds its process (SIGSTOP) at a frame grab the script takes for that, and
// lets it go on once the other got there. Each step leaves its frame grab in
// the e2e output folder. The pages are read back by pixels: words drawn in the
// pack's typeface show where the pages put them.

#include "community/CVido.h"
#include "community/screens/VidoInputBox.h"
#include "community/screens/VidoText.h"
#include "game/settings/GameSettings.h"
#include "game/text/TypeLanguage.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XmppTestServer.h"
#include "tools/content/CommunityContent.h"
#include "tools/content/ContentPack.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/VidoResourceWriter.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kvtest::HttpReply;
using kvtest::OnlineReplyWriter;

//! Virtual milliseconds a frame. Under 30, the game's own frame pacing holds
//! every frame to at least 30 - FrameMs ms of wall time (and steps its menus by
//! 30 ms): the socket threads and the servers get that much time a frame,
//! however fast the frames would otherwise run.
const int FrameMs = 20;
const char* const Password = "pw"; // the XMPP test server's accounts
//! The friend's avatar, in a colour nothing else on the pages has.
const uint8_t Avatar[3] = {0x20, 0xD0, 0x60};

std::string outputPath(const std::string& name) { return std::string(KV_E2E_OUTPUT_DIR) + "/" + name; }

//! An input script in the UI's landscape points (a touch at (x, y) lies at
//! (320 - y, x) of the portrait window), each line at its frame.
class Script
{
public:
	//! A finger down, and up two frames later: a menu item clicks some frames
	//! after the release, a keyboard key types at it.
	void tap(unsigned frame, int x, int y)
	{
		const std::string at = " " + std::to_string(320 - y) + " " + std::to_string(x) + "\n";
		Text += stamp(frame) + " down" + at + stamp(frame + 2) + " up" + at;
	}
	void tap(unsigned frame, const int (&point)[2]) { tap(frame, point[0], point[1]); }
	//! The game menu's button, in its middle.
	void tap(unsigned frame, const kvcontent::menu::Button& b) { tap(frame, b.x + b.width / 2, b.y + b.height / 2); }
	//! Letters on the UI's keyboard, a key each 4 frames; the frame after the last.
	unsigned type(unsigned frame, const std::string& letters)
	{
		const std::unique_ptr<VidoInputBox> keyboard = keyboardOf(0);
		for (char c : letters)
		{
			const int key = keyOf(*keyboard, c);
			EXPECT_GE(key, 0) << c;
			const vido::_TouchRect r = keyboard->GetKeyRect(key);
			tap(frame, r.x + r.width / 2, r.y + r.height / 2);
			frame += 4;
		}
		return frame;
	}
	//! The keyboard of a UI in the language (0 English, 3 French): its layout
	//! follows the root's language, and no more of the root.
	static std::unique_ptr<VidoInputBox> keyboardOf(int language)
	{
		CVido root(nullptr, nullptr, nullptr, language, nullptr, false);
		return std::unique_ptr<VidoInputBox>(new VidoInputBox(0, 162, nullptr));
	}
	void shot(unsigned frame, const std::string& name)
	{
		std::remove(outputPath(name).c_str());
		Text += stamp(frame) + " shot " + outputPath(name) + "\n";
	}
	void quit(unsigned frame) { Text += stamp(frame) + " quit\n"; }
	const std::string& text() const { return Text; }

private:
	//! The key of a letter in the keyboard's layout.
	static int keyOf(const VidoInputBox& keyboard, char c)
	{
		for (int key = 0; key < keyboard.GetKeyCount(); ++key)
			if (keyboard.GetKeyChar(key) == c)
				return key;
		return -1;
	}
	static std::string stamp(unsigned frame) { return std::to_string(frame * FrameMs); }
	std::string Text;
};

OnlineReplyWriter::Friend person(const std::string& name)
{
	OnlineReplyWriter::Friend f;
	f.number = name == "alice" ? "7" : "8";
	f.name = name;
	f.country = "FR";
	f.reputation = "4,0,2";
	f.state = 2; // online: a chat invitation goes to him through the chat server
	f.currentGame = "Kelvara";
	f.language = "EN";
	f.avatarKey = "av" + name;
	f.avatarLastUpdate = "1";
	return f;
}

std::string avatarPng()
{
	std::vector<uint8_t> rgb;
	for (int i = 0; i < 64 * 64; ++i)
		rgb.insert(rgb.end(), Avatar, Avatar + 3);
	return kvtest::writePng(64, 64, 2, rgb);
}

using kvtest::script::Grab;

//! The community UI's sprite frame colour and a game menu button's colour, as a grab holds them.
kvtest::RGBA frameColour(int frame)
{
	const uint32_t c = kvtest::vidoMenuColour(frame);
	return kvtest::RGBA{(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, 255};
}
kvtest::RGBA colour(const kvcontent::Rgb& c) { return kvtest::RGBA{c.r, c.g, c.b, 255}; }
//! The frame's 16-bit colour depth rounds what was drawn.
const int Rounding = 8;

//! The pack's typeface, as the content generator renders it.
const kvtest::VidoTypeface& typeface()
{
	static kvtest::VidoTypeface face;
	static const bool made = kvtest::vidoTypeface(kvtest::kVidoPackFonts, face);
	EXPECT_TRUE(made);
	return face;
}

//! Whether the word, drawn in white in the pack's font at the spacing the UI
//! gives that font, shows somewhere in the grab's landscape rectangle: at one
//! place its well covered pixels are light and the pixels it leaves clear are not.
bool readsWord(const Grab& g, int font, const std::string& word, int x0, int y0, int x1, int y1)
{
	const kvtest::VidoTypeface& face = typeface();
	if (font < 0 || font >= static_cast<int>(face.fonts.size()))
		return false;
	int w = 0;
	const std::vector<uint8_t> mask = kvtest::vidoTypefaceText(face, font, word, -face.fonts[font].padding, w);
	const int h = face.fonts[font].height;
	for (int y = y0; y + h <= y1; ++y)
		for (int x = x0; x + w <= x1; ++x)
		{
			bool fits = true;
			int inked = 0;
			for (int j = 0; j < h && fits; ++j)
				for (int i = 0; i < w && fits; ++i)
				{
					const int a = mask[static_cast<size_t>(j * w + i)];
					const kvtest::RGBA c = g.at(x + i, y + j);
					const int light = std::min({c.r, c.g, c.b});
					if (a >= 200)
						++inked, fits = light >= 170;
					else if (a == 0)
						fits = light < 200;
				}
			if (fits && inked >= 5)
				return true;
		}
	return false;
}

//! Whether the back button whose block lies at (x, y) shows its arrow, white
//! on the block, its head at the left: the back button reads in every language.
bool showsBackArrow(const Grab& g, int x, int y)
{
	// the arrow, 32 x 23, in the middle of the 60 x 45 block
	const int ax = x + 14, ay = y + 11, mid = ay + 11;
	auto white = [&](int px, int py) { return std::min({g.at(px, py).r, g.at(px, py).g, g.at(px, py).b}) >= 200; };
	return white(ax + 6, mid) && white(ax + 9, mid - 7) && white(ax + 9, mid + 7) && white(ax + 20, mid) &&
		white(ax + 30, mid) && !white(ax + 20, mid - 7) && !white(ax + 20, mid + 7) && !white(ax + 2, ay + 2) &&
		!white(x + 2, y + 2);
}

class CommunityE2E : public ::testing::Test
{
protected:
	struct Player
	{
		std::string name, folder;
		std::unique_ptr<kvtest::HttpTestServer> web;
		std::unique_ptr<kvtest::ChildProcess> game;
	};

	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
		Chat.reset(new kvtest::XmppTestServer({"alice", "bob"}));
		ASSERT_TRUE(Chat->ready()) << Chat->log();
	}
	void TearDown() override
	{
		for (Player* p : {&Alice, &Bob})
			if (p->game && p->game->running())
			{
				p->game->signal(SIGCONT);
				p->game->signal(SIGKILL);
			}
		Chat.reset();
		if (!Dir.empty())
			kvtest::removeTree(Dir);
	}

	static const kvcontent::ContentPack& pack()
	{
		static const kvcontent::ContentPack p;
		return p;
	}

	//! What the web service answers the player, whatever order the UI asks in:
	//! each function's reply stands for many requests.
	static void serve(kvtest::HttpTestServer& web, const std::string& name, const std::string& other)
	{
		web.setDefault(HttpReply("f|16|r|s|t|2000|"));
		const int none[6][3] = {};
		const std::vector<std::pair<std::string, std::string>> replies = {
			{"f|15|", OnlineReplyWriter::login("u-" + name, 1234)},
			{"f|99|", OnlineReplyWriter::success(99, "a|hi|")},
			{"f|73|", OnlineReplyWriter::success(73, "1|")},
			{"f|74|", OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(none))},
			{"f|86|", OnlineReplyWriter::trophyList(86, {})},
			{"f|85|", OnlineReplyWriter::success(85, "")},
			// no avatar of the player's own: nothing to download for the menu
			{"f|81|", OnlineReplyWriter::userInfo(person(name).number, name, "", 3, 42)},
			{"f|88|", OnlineReplyWriter::advertisement()},
			{"f|63|", OnlineReplyWriter::gameList({{1, "Kelvara", 2}})},
			{"f|61|", OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person(other)}))},
			{"f|67|", OnlineReplyWriter::reputation(3, 0, 2)},
			{"f|70|", OnlineReplyWriter::userPhoto(other, "av" + other)},
			{"f|101|", OnlineReplyWriter::picture(101, avatarPng())},
			{"f|17|", OnlineReplyWriter::success(17, "")}};
		for (int i = 0; i < 40; ++i)
			for (const auto& r : replies)
				web.pushFor(r.first, HttpReply(r.second));
	}

	//! The player's game in <name>/game beside its own content folder, whose
	//! "oconf.bar" names the player's web service and the chat server.
	void start(Player& p, const std::string& name, const std::string& other, const Script& script,
		bool savedProfile, bool french = false)
	{
		p.name = name;
		p.folder = Dir + "/" + name;
		p.web.reset(new kvtest::HttpTestServer());
		serve(*p.web, name, other);
		const std::string content = p.folder + "/game/content";
		mkdir(p.folder.c_str(), 0755);
		mkdir((p.folder + "/game").c_str(), 0755);
		ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, (p.folder + "/game/kelvara").c_str()), 0);
		std::string error;
		ASSERT_TRUE(pack().write(content, &error)) << error;
		const std::string config = "KGI: 77\nQuillonURL: " + p.web->url("/service") + "\nQLPHPVerNo: 3\nChatServer: " +
			"127.0.0.1:" + std::to_string(Chat->port()) + "\nChatDomian: " + kvtest::XmppTestServer::kDomain +
			"\nChatRoomDomian: " + kvtest::XmppTestServer::kRoomDomain + "\n";
		ASSERT_TRUE(kvtest::writeFileBytes(content + "/oconf.bar", config));
		if (french)
		{
			// the game's saved settings in French: a file that ends after the
			// language keeps every later setting at its default
			std::string settings;
			for (const int v : {GameSettings::SaveVersion, static_cast<int>(LANGUAGE_FR)})
				for (int i = 0; i < 4; ++i)
					settings += static_cast<char>((v >> (8 * i)) & 0xFF);
			ASSERT_TRUE(kvtest::writeFileBytes(content + "/SaveGame.bin", settings));
		}
		if (savedProfile)
		{
			// the profile a former login left, with "remember me": the UI logs in by itself
			char cwd[4096];
			ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
			ASSERT_EQ(chdir(content.c_str()), 0);
			const bool saved = CVido::SaveUserInfo(true, name.c_str(), Password, 1234);
			ASSERT_EQ(chdir(cwd), 0);
			ASSERT_TRUE(saved);
		}
		ASSERT_TRUE(kvtest::writeFileBytes(p.folder + "/script.txt", script.text()));
		p.game.reset(new kvtest::ChildProcess());
		ASSERT_TRUE(p.game->start(p.folder + "/game/kelvara",
			{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
				{"KELVARA_INPUT_SCRIPT", p.folder + "/script.txt"}, {"KELVARA_FIXED_STEP", std::to_string(FrameMs)}},
			p.folder + "/out.txt", p.folder + "/err.txt"));
	}

	//! Waits for the script's frame grab, then holds the process there. A
	//! script leaves 40 frames or more after such a grab before its next step,
	//! so that the hold comes first. The limit only stops a hang: a busy machine
	//! may run the frames many times slower than their virtual clock.
	void holdAt(Player& p, const std::string& shot)
	{
		ASSERT_NO_FATAL_FAILURE(reached(p, shot));
		ASSERT_TRUE(p.game->signal(SIGSTOP)) << p.name;
	}
	//! Waits for the script's frame grab.
	static void reached(Player& p, const std::string& shot)
	{
		const std::string line = "screenshot written: " + outputPath(shot) + "\n";
		ASSERT_TRUE(p.game->waitForOutput(line, 300000)) << p.name << " never reached " << shot << "\n"
														 << p.game->output() << p.game->errors();
	}
	static void letGo(Player& p) { ASSERT_TRUE(p.game->signal(SIGCONT)) << p.name; }
	//! The first request of the player's web service that begins with the prefix, or "".
	static std::string request(const Player& p, const std::string& prefix)
	{
		for (size_t i = 0; i < p.web->requestCount(); ++i)
			if (p.web->decoded(i).rfind(prefix, 0) == 0)
				return p.web->decoded(i);
		return std::string();
	}
	static void ends(Player& p)
	{
		EXPECT_TRUE(p.game->finish(300000)) << p.name << ": the script's quit ends the program";
		EXPECT_TRUE(WIFEXITED(p.game->status()) && WEXITSTATUS(p.game->status()) == 0)
			<< p.name << " status " << p.game->status() << "\n" << p.game->output() << p.game->errors();
		EXPECT_EQ(kvtest::sanitizerReportIn(p.game->errors()), "") << p.name << "\n" << p.game->errors();
	}

	std::string Dir;
	std::unique_ptr<kvtest::XmppTestServer> Chat;
	Player Alice, Bob;
};

// UI points of the pages the players go through
const int LogIn[2] = {255, 281}, EditOk[2] = {416, 100}, EditBack[2] = {40, 110};
const int FriendsButton[2] = {360, 131}, ChatButton[2] = {286, 131}, ProfileButton[2] = {286, 45},
		  Back[2] = {22, 261};
const int Invite[2] = {33, 110}, FirstFriend[2] = {200, 70}, MessageField[2] = {232, 292};
const int LeaveChat[2] = {33, 250}, Yes[2] = {307, 204}, AcceptInvitation[2] = {340, 240};

TEST_F(CommunityE2E, TwoPlayersLogInMeetInAChatRoomAndGoBackToTheGame)
{
	const kvcontent::menu::Button& community = kvcontent::community::Community;
	// frames: the game's start menu is up at 4.5 s of its 30 ms steps. A web
	// request takes some frames (the socket is stepped once a frame): a page that
	// asks the service for something gets 60 frames or more before the next touch.
	const unsigned menuUp = 150;
	Script a;
	a.shot(menuUp - 2, "community_a_start.png");
	a.tap(menuUp, community);
	a.shot(menuUp + 40, "community_a_login.png");
	// new: log in asks for the name first, then for the password
	a.tap(menuUp + 45, LogIn);
	unsigned t = a.type(menuUp + 60, "alice");
	a.tap(t + 5, EditOk);
	a.tap(t + 20, LogIn);
	t = a.type(t + 35, Password);
	a.tap(t + 5, EditOk);
	a.shot(t + 20, "community_a_filled.png");
	a.tap(t + 25, LogIn);
	t += 150;
	a.shot(t, "community_a_menu.png");
	a.tap(t + 5, FriendsButton);
	a.shot(t + 70, "community_a_friends.png");
	a.tap(t + 75, Back);
	a.tap(t + 140, ChatButton);
	a.shot(t + 200, "community_a_chat.png");
	a.tap(t + 205, Invite);
	a.tap(t + 260, FirstFriend);
	a.shot(t + 300, "community_a_invited.png");
	a.tap(t + 340, MessageField);
	t = a.type(t + 355, "hello");
	a.tap(t + 5, EditOk);
	t += 60;
	a.shot(t, "community_a_sent.png");
	a.tap(t + 40, LeaveChat);
	a.tap(t + 55, Yes);
	// the menu refreshes itself on return: a back during that wait only leaves
	// the wait and the second leaves the UI; when the first already left it,
	// the second touches nothing on the game's start menu
	a.tap(t + 120, Back);
	a.tap(t + 160, Back);
	a.shot(t + 200, "community_a_game.png");
	// and the game's menu takes touches again: play leads to the loading page
	a.tap(t + 205, kvcontent::menu::Play);
	a.shot(t + 355, "community_a_play.png");
	a.quit(t + 360);

	Script b;
	b.tap(menuUp, community);
	b.shot(menuUp + 150, "community_b_menu.png");
	b.shot(menuUp + 190, "community_b_invitation.png");
	b.tap(menuUp + 195, AcceptInvitation);
	b.shot(menuUp + 260, "community_b_room.png");
	b.shot(menuUp + 320, "community_b_message.png");
	b.tap(menuUp + 325, LeaveChat);
	b.tap(menuUp + 340, Yes);
	b.tap(menuUp + 400, Back);
	b.tap(menuUp + 440, Back);
	b.shot(menuUp + 480, "community_b_game.png");
	b.quit(menuUp + 485);

	start(Alice, "alice", "bob", a, false);
	start(Bob, "bob", "alice", b, true);
	// bob waits on his main menu, logged in, until alice has invited him
	holdAt(Bob, "community_b_menu.png");
	holdAt(Alice, "community_a_invited.png");
	letGo(Bob);
	// alice writes once bob is in her room
	holdAt(Bob, "community_b_room.png");
	letGo(Alice);
	holdAt(Alice, "community_a_sent.png");
	letGo(Bob);
	// bob runs on to his end: a hold here could come late, as he quits
	reached(Bob, "community_b_message.png");
	letGo(Alice);
	ends(Alice);
	ends(Bob);

	// alice typed her name on the keyboard, bob's profile logged him in
	EXPECT_NE(request(Alice, "f|15|").find("alice"), std::string::npos) << request(Alice, "f|15|");
	EXPECT_NE(request(Bob, "f|15|").find("bob"), std::string::npos) << request(Bob, "f|15|");

	// the password goes to the service, never into a log
	for (const Player* p : {&Alice, &Bob})
	{
		const std::string said = p->game->output() + p->game->errors();
		EXPECT_NE(said.find("|u|" + p->name + "|p|****|"), std::string::npos) << p->name;
		EXPECT_EQ(said.find("|" + std::string(Password) + "|"), std::string::npos) << p->name;
	}

	// frame by frame: the game's menu with the community button, the UI's pages
	// (each fills its corner with its own frame colour), the friend's avatar in
	// alice's list, the message in bob's room, the game's menu again
	const Grab start(outputPath("community_a_start.png"));
	ASSERT_TRUE(start.ok());
	EXPECT_TRUE(kvtest::near(start.at(community.x + 6, community.y + 4), colour(community.up), Rounding))
		<< start.at(community.x + 6, community.y + 4);
	const struct
	{
		const char* shot;
		int frame;
	} pages[] = {{"community_a_login.png", 108}, {"community_a_filled.png", 108}, {"community_a_menu.png", 111},
		{"community_a_chat.png", 181}, {"community_a_invited.png", 181}, {"community_a_sent.png", 181},
		{"community_b_menu.png", 111}, {"community_b_room.png", 181}};
	for (const auto& p : pages)
	{
		const Grab g(outputPath(p.shot));
		ASSERT_TRUE(g.ok()) << p.shot;
		EXPECT_TRUE(kvtest::near(g.at(5, 5), frameColour(p.frame), Rounding)) << p.shot << ": " << g.at(5, 5);
	}
	// the invitation in its panel, which answer is which in words
	const Grab invitation(outputPath("community_b_invitation.png"));
	ASSERT_TRUE(invitation.ok());
	EXPECT_TRUE(kvtest::near(invitation.at(99 + 3, 75 + 3), frameColour(103), Rounding)) << invitation.at(102, 78);
	EXPECT_TRUE(readsWord(invitation, 3, "Refuse", 97, 223, 180, 268));
	EXPECT_TRUE(readsWord(invitation, 3, "Accept", 304, 223, 387, 268));
	// read back by pixels: the login page's back arrow and its log-in caption,
	// the name alice typed, and her name on the chat page
	const Grab login(outputPath("community_a_login.png")), filled(outputPath("community_a_filled.png")),
		chat(outputPath("community_a_chat.png"));
	ASSERT_TRUE(login.ok() && filled.ok() && chat.ok());
	EXPECT_TRUE(showsBackArrow(login, 12, 251)) << "the back button shows its arrow";
	EXPECT_TRUE(readsWord(login, 5, "Log in", 174, 250, 337, 313));
	EXPECT_TRUE(readsWord(filled, 3, "alice", 58, 100, 424, 150));
	EXPECT_TRUE(readsWord(chat, 11, "alice", 55, 30, 150, 60));
	EXPECT_FALSE(readsWord(chat, 11, "bob", 55, 30, 150, 60)) << "another word does not read there";

	const Grab friends(outputPath("community_a_friends.png"));
	ASSERT_TRUE(friends.ok());
	EXPECT_TRUE(kvtest::near(friends.at(4, 111), frameColour(94), Rounding)) << "the friends list: " << friends.at(4, 111);
	EXPECT_GT(friends.count(Avatar), 200) << "bob's avatar in alice's friends list";
	const Grab room(outputPath("community_b_room.png")), message(outputPath("community_b_message.png"));
	ASSERT_TRUE(room.ok() && message.ok());
	EXPECT_GT(message.differences(room, 64, 60, 370, 270), 20) << "alice's line in bob's room";
	for (const char* shot : {"community_a_game.png", "community_b_game.png"})
	{
		const Grab g(outputPath(shot));
		ASSERT_TRUE(g.ok()) << shot;
		// the community button keeps the focus it was left with: the play button shows
		const kvcontent::menu::Button& play = kvcontent::menu::Play;
		EXPECT_TRUE(kvtest::near(g.at(play.x + 6, play.y + 4), colour(play.up), Rounding))
			<< shot << ": the game's menu again, " << g.at(play.x + 6, play.y + 4);
	}
	const Grab loading(outputPath("community_a_play.png"));
	ASSERT_TRUE(loading.ok());
	EXPECT_TRUE(kvtest::near(loading.at(10, 200), kvtest::RGBA{20, 20, 40, 255}, Rounding))
		<< "the level's loading page: " << loading.at(10, 200);
	// what bob's room was handed: alice's line as she typed it, behind her colour's prefix
	EXPECT_NE(Bob.game->output().find("alice said: '\\0\\hello'"), std::string::npos);
	EXPECT_NE(Bob.game->output().find("[VidoStateChat] Receive Message!"), std::string::npos);
}

// Each language's pages: a player logs in from a saved profile, opens the chat,
// its text field, and asks to leave, in a game in English and in a game in
// French. The chat's side buttons say what they do and the prompt asks in the
// game's language, in its box; each keyboard letter stands on its key; the back
// buttons show an arrow. The frames are left as the chat's, the keyboard's and
// the prompt's pictures of that language.
TEST_F(CommunityE2E, TheChatAndTheKeyboardSpeakTheGamesLanguage)
{
	const unsigned menuUp = 150;
	struct Run
	{
		Player* player;
		const char *name, *other, *language;
		bool french;
	} const runs[] = {{&Alice, "alice", "bob", "en", false}, {&Bob, "bob", "alice", "fr", true}};
	for (const Run& r : runs)
	{
		Script s;
		s.tap(menuUp, kvcontent::community::Community);
		// the friend's page and the profile: the menu refreshes itself on each return
		s.tap(menuUp + 160, FriendsButton);
		s.tap(menuUp + 230, FirstFriend);
		s.shot(menuUp + 260, std::string("community_friend_") + r.language + ".png");
		s.tap(menuUp + 265, Back);
		s.tap(menuUp + 285, Back);
		s.tap(menuUp + 360, ProfileButton);
		s.shot(menuUp + 430, std::string("community_profile_") + r.language + ".png");
		s.tap(menuUp + 435, Back);
		const unsigned chat = menuUp + 510;
		s.tap(chat, ChatButton);
		s.shot(chat + 90, std::string("community_chat_") + r.language + ".png");
		s.tap(chat + 95, MessageField);
		s.shot(chat + 120, std::string("community_keyboard_") + r.language + ".png");
		s.tap(chat + 125, EditBack);
		s.tap(chat + 145, LeaveChat);
		s.shot(chat + 160, std::string("community_prompt_") + r.language + ".png");
		s.tap(chat + 165, Yes);
		s.tap(chat + 220, Back);
		s.tap(chat + 260, Back);
		s.quit(chat + 310);
		ASSERT_NO_FATAL_FAILURE(start(*r.player, r.name, r.other, s, true, r.french));
	}
	for (const Run& r : runs)
		ends(*r.player);

	struct Words
	{
		// the side buttons' words, top down: invite, new room, leave room, leave chat, colour
		std::vector<std::vector<std::string>> buttons;
		// the leave-chat prompt's title, first word and answers
		const char *title, *question, *yes, *no;
		// the friend page's chat, message and games-in-common buttons; the
		// profile's user name label and its change buttons
		const char *chat, *message, *games, *userName, *change;
	} const words[] = {
		{{{"Invite"}, {"New", "room"}, {"Leave", "room"}, {"Leave", "chat"}, {"Colour"}}, "Please", "Leave", "Yes", "No",
			"Chat", "Message", "common", "User name", "Change"},
		{{{"Inviter"}, {"Nouveau", "salon"}, {"Sortir", "salon"}, {"Quitter", "chat"}, {"Couleur"}}, "Veuillez",
			"Quitter", "Oui", "Non", "Chat", "Message", "commun", "Pseudo", "Changer"}};
	const int buttonTops[5] = {88, 135, 182, 228, 275}, buttonHeights[5] = {44, 44, 44, 44, 34};
	// the font of the chat's side buttons (the game's online body is built apart
	// from the UI's here: the chat screen's header is not for this program)
	const int SideFont = 10;
	for (size_t i = 0; i < 2; ++i)
	{
		const Run& r = runs[i];
		const Grab chat(outputPath(std::string("community_chat_") + r.language + ".png"));
		ASSERT_TRUE(chat.ok()) << r.language;
		EXPECT_TRUE(kvtest::near(chat.at(5, 5), frameColour(181), Rounding)) << r.language << ": " << chat.at(5, 5);
		for (int b = 0; b < 5; ++b)
			for (const std::string& w : words[i].buttons[static_cast<size_t>(b)])
				EXPECT_TRUE(readsWord(chat, SideFont, w, 0, buttonTops[b],
					64, buttonTops[b] + buttonHeights[b]))
					<< r.language << ": " << w << " on side button " << b;

		// the prompt in its box, in the language
		const Grab prompt(outputPath(std::string("community_prompt_") + r.language + ".png"));
		ASSERT_TRUE(prompt.ok()) << r.language;
		for (const int corner : {0, 1})
		{
			const int x = corner ? 99 + 276 : 99 + 3, y = corner ? 75 + 160 : 75 + 3;
			EXPECT_TRUE(kvtest::near(prompt.at(x, y), frameColour(132), Rounding))
				<< r.language << ": the prompt's box, " << prompt.at(x, y);
		}
		EXPECT_TRUE(readsWord(prompt, 1, words[i].title, 99, 75, 379, 130)) << r.language;
		EXPECT_TRUE(readsWord(prompt, 3, words[i].question, 99, 120, 379, 180)) << r.language;
		EXPECT_TRUE(readsWord(prompt, 3, words[i].yes, 276, 182, 339, 227)) << r.language;
		EXPECT_TRUE(readsWord(prompt, 3, words[i].no, 141, 182, 204, 227)) << r.language;

		// the friend's page (no match offered here: the chat button stands in
		// the middle) and the profile, their buttons in words of the language
		const Grab friendPage(outputPath(std::string("community_friend_") + r.language + ".png"));
		const Grab profile(outputPath(std::string("community_profile_") + r.language + ".png"));
		ASSERT_TRUE(friendPage.ok() && profile.ok()) << r.language;
		const int DetailFont = 5, ChangeFont = 3, LabelFont = 6, NameFont = 0;
		EXPECT_TRUE(readsWord(friendPage, DetailFont, words[i].chat, 191, 175, 356, 239)) << r.language;
		EXPECT_TRUE(readsWord(friendPage, DetailFont, words[i].message, 105, 242, 270, 306)) << r.language;
		EXPECT_TRUE(readsWord(friendPage, DetailFont, words[i].games, 277, 242, 442, 306)) << r.language;
		for (const int y : {80, 139, 173, 207})
			EXPECT_TRUE(readsWord(profile, ChangeFont, words[i].change, 382, y, 461, y + 26)) << r.language << " " << y;
		// the label ends before the name beside it: each reads clear of the other
		EXPECT_TRUE(readsWord(profile, LabelFont, words[i].userName, 15, 140, 120, 170)) << r.language;
		EXPECT_TRUE(readsWord(profile, NameFont, r.name, 118, 140, 330, 170)) << r.language;

		const Grab keys(outputPath(std::string("community_keyboard_") + r.language + ".png"));
		ASSERT_TRUE(keys.ok()) << r.language;
		const std::unique_ptr<VidoInputBox> keyboard = Script::keyboardOf(r.french ? 3 : 0);
		EXPECT_EQ(keyboard->GetKeyChar(0), r.french ? 'a' : 'q') << "the layout of the language";
		EXPECT_TRUE(showsBackArrow(keys, 12, 90)) << r.language << ": the edit page's back";
		EXPECT_TRUE(readsWord(keys, 1, "OK", 386, 282, 478, 318)) << r.language << ": the keyboard's OK key";
		for (int k = 0; k < keyboard->GetKeyCount(); ++k)
		{
			const vido::_TouchRect kr = keyboard->GetKeyRect(k);
			const char c = keyboard->GetKeyChar(k);
			EXPECT_TRUE(readsWord(keys, 0, std::string(1, c), kr.x, kr.y, kr.x + kr.width, kr.y + kr.height))
				<< r.language << ": " << c << " on its key";
			for (const int corner : {0, 1})
			{
				const int x = corner ? kr.x + kr.width - 3 : kr.x + 2, y = corner ? kr.y + kr.height - 3 : kr.y + 2;
				EXPECT_TRUE(kvtest::near(keys.at(x, y), frameColour(300), Rounding))
					<< r.language << ": the picture of key " << c << " covers it, " << keys.at(x, y);
			}
		}
	}
}

// The French texts are the English ones' French: the same ids, the same empty
// ids, the same conversions in each, and letters the pack's fonts have.
TEST(CommunityTexts, TheFrenchTableMatchesTheEnglishOne)
{
	const std::vector<std::string>& english = kvcontent::community::texts();
	const std::vector<std::string>& french = kvcontent::community::frenchTexts();
	ASSERT_EQ(english.size(), 245u);
	ASSERT_EQ(french.size(), english.size());
	auto conversions = [](const std::string& text) {
		std::string letters;
		for (size_t i = 0; i + 1 < text.size(); ++i)
			if (text[i] == '%')
				letters += text[++i];
		return letters;
	};
	for (size_t id = 0; id < english.size(); ++id)
	{
		EXPECT_EQ(french[id].empty(), english[id].empty()) << id;
		EXPECT_EQ(conversions(french[id]), conversions(english[id])) << id << ": " << french[id];
		EXPECT_TRUE(vido::FormatMatches(french[id].c_str(), conversions(english[id]).c_str())) << id;
		// the fonts hold the Latin-1 letters: French needs no others here
		const std::string& text = french[id];
		for (size_t k = 0; k < text.size(); ++k)
		{
			const unsigned char c = static_cast<unsigned char>(text[k]);
			if (c < 0x80)
				continue;
			const bool latin1 = (c == 0xC2 || c == 0xC3) && k + 1 < text.size() && (text[k + 1] & 0xC0) == 0x80;
			EXPECT_TRUE(latin1) << id << ": " << text;
			++k;
		}
	}
}

} // namespace
