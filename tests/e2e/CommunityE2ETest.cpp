// Two kelvara processes open the community UI from the game's start menu,
// against a loopback web service (one HttpTestServer a player) and a real
// XMPP server started here.
//
// In the first test they meet: alice, new, in English, presses log in and is
// asked for her name and password, which she types on the UI's keyboard; bob,
// in French, logs in from his saved profile; alice looks at her friends list,
// opens a chat room and invites bob, bob accepts, alice's message shows in
// bob's room, bob opens a room of his own and invites alice, who refuses, and
// both leave the UI back to the game's menu. Where one must wait for the
// other, the test holds its process (SIGSTOP) at a frame grab the script takes
// for that, and lets it go on once the other got there.
//
// In the second each goes alone through every page of the UI and every state
// that lays a page out differently, alice in English and bob in French.
//
// Both run from input scripts on virtual time. Each step leaves its frame grab
// in the e2e output folder, and the pages are read back by pixels: words drawn
// in the pack's typeface show where the pages put them, on the pictures of
// their buttons, in their boxes.

#include "community/CVido.h"
#include "community/screens/VidoInputBox.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoText.h"
#include "game/settings/GameSettings.h"
#include "game/text/TypeLanguage.h"
#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XmppTestServer.h"
#include "tools/content/CommunityArt.h"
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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kvtest::HttpReply;
using kvtest::OnlineReplyWriter;
namespace art = kvcontent::community::art;

//! Virtual milliseconds a frame. Under 30, the game's own frame pacing holds
//! every frame to at least 30 - FrameMs ms of wall time (and steps its menus by
//! 30 ms): the socket threads and the servers get that much time a frame,
//! however fast the frames would otherwise run.
const int FrameMs = 20;
const char* const Password = "pw"; // the XMPP test server's accounts
//! The friend's avatar, in a colour nothing else on the pages has.
const uint8_t Avatar[3] = {0x20, 0xD0, 0x60};

std::string outputPath(const std::string& name) { return std::string(KV_E2E_OUTPUT_DIR) + "/" + name; }

//! The keyboard of a UI in the language (0 English, 3 French): its layout
//! follows the root's language, and no more of the root.
std::unique_ptr<VidoInputBox> keyboardOf(int language)
{
	CVido root(nullptr, nullptr, nullptr, language, nullptr, false);
	return std::unique_ptr<VidoInputBox>(new VidoInputBox(0, 162, nullptr));
}

//! An input script in the UI's landscape points (a touch at (x, y) lies at
//! (320 - y, x) of the portrait window), each line at its frame.
class Script
{
public:
	//! Typing on the keyboard of the UI's language (0 English, 3 French).
	explicit Script(int language = 0) : Language(language) {}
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
		const std::unique_ptr<VidoInputBox> keyboard = keyboardOf(Language);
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
	int Language;
	std::string Text;
};

//! alice plays in English, bob in French: what the service says of each.
OnlineReplyWriter::Friend person(const std::string& name)
{
	OnlineReplyWriter::Friend f;
	const bool bob = name == "bob";
	f.number = bob ? "8" : "7";
	f.name = name;
	f.country = bob ? "FR" : "GB";
	f.reputation = "4,0,2";
	f.state = 2; // online: a chat invitation goes to him through the chat server
	f.currentGame = "Kelvara";
	f.language = bob ? "FR" : "EN";
	f.avatarKey = "av" + name;
	f.avatarLastUpdate = "1";
	return f;
}

std::string png(const uint8_t (&colour)[3])
{
	std::vector<uint8_t> rgb;
	for (int i = 0; i < 64 * 64; ++i)
		rgb.insert(rgb.end(), colour, colour + 3);
	return kvtest::writePng(64, 64, 2, rgb);
}

using kvtest::script::Grab;

kvtest::RGBA rgba(uint32_t argb)
{
	return kvtest::RGBA{(uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb, 255};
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

//! The word drawn in the pack's font at the spacing the UI gives that font:
//! coverage per pixel of its line, w x h.
std::vector<uint8_t> wordMask(int font, const std::string& word, int& w, int& h)
{
	const kvtest::VidoTypeface& face = typeface();
	w = h = 0;
	if (font < 0 || font >= static_cast<int>(face.fonts.size()))
		return std::vector<uint8_t>();
	h = face.fonts[font].height;
	return kvtest::vidoTypefaceText(face, font, word, -face.fonts[font].padding, w);
}

//! Whether the word, drawn in the pack's font at the spacing the UI gives that
//! font, shows somewhere in the grab's landscape rectangle: at one place its
//! well covered pixels are light and the pixels it leaves clear are not (dark:
//! the other way round, a dark word on a light ground).
bool readsWord(const Grab& g, int font, const std::string& word, int x0, int y0, int x1, int y1, bool dark = false)
{
	int w = 0, h = 0;
	const std::vector<uint8_t> mask = wordMask(font, word, w, h);
	if (mask.empty())
		return false;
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
					if (a >= 200)
						++inked, fits = dark ? std::max({c.r, c.g, c.b}) <= 150 : std::min({c.r, c.g, c.b}) >= 170;
					else if (a == 0)
						fits = dark ? std::min({c.r, c.g, c.b}) >= 160 : std::min({c.r, c.g, c.b}) < 200;
				}
			if (fits && inked >= 5)
				return true;
		}
	return false;
}
bool readsWord(const Grab& g, int font, const std::string& word, const vido::_TouchRect& r, bool dark = false)
{
	return readsWord(g, font, word, r.x, r.y, r.x + r.width, r.y + r.height, dark);
}

vido::_TouchRect uiArea(int x, int y, int w, int h)
{
	vido::_TouchRect r;
	r.Set(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
	return r;
}

//! Whether a button's picture covers its touch area, its edge on the area's
//! own edge all round: the middle of each side shows the look's edge just
//! inside the area, and not just outside it.
::testing::AssertionResult coversArea(const Grab& g, const vido::_TouchRect& r, const art::Look& look)
{
	const kvtest::RGBA edge = rgba(look.edge);
	const int mx = r.x + r.width / 2, my = r.y + r.height / 2;
	const int inside[4][2] = {{r.x, my}, {r.x + r.width - 1, my}, {mx, r.y}, {mx, r.y + r.height - 1}};
	const int outside[4][2] = {{r.x - 3, my}, {r.x + r.width + 2, my}, {mx, r.y - 3}, {mx, r.y + r.height + 2}};
	for (int i = 0; i < 4; ++i)
	{
		if (!kvtest::near(g.at(inside[i][0], inside[i][1]), edge, Rounding))
			return ::testing::AssertionFailure() << "no edge at " << inside[i][0] << ", " << inside[i][1] << ": "
												 << g.at(inside[i][0], inside[i][1]);
		if (outside[i][0] >= 0 && outside[i][0] < 480 && outside[i][1] >= 0 && outside[i][1] < 320 &&
			kvtest::near(g.at(outside[i][0], outside[i][1]), edge, Rounding))
			return ::testing::AssertionFailure() << "the picture runs on at " << outside[i][0] << ", " << outside[i][1];
	}
	return ::testing::AssertionSuccess();
}

//! Whether a text field shows as a box: a light edge round a dark inside.
::testing::AssertionResult showsField(const Grab& g, const vido::_TouchRect& r)
{
	const int mx = r.x + r.width / 2, my = r.y + r.height / 2;
	const int edges[4][2] = {{r.x, my}, {r.x + r.width - 1, my}, {mx, r.y}, {mx, r.y + r.height - 1}};
	for (const auto& e : edges)
		if (!kvtest::near(g.at(e[0], e[1]), rgba(art::FieldEdge), Rounding))
			return ::testing::AssertionFailure() << "no edge at " << e[0] << ", " << e[1] << ": " << g.at(e[0], e[1]);
	if (!kvtest::near(g.at(r.x + 4, my), rgba(art::Field), Rounding))
		return ::testing::AssertionFailure() << "no inside: " << g.at(r.x + 4, my);
	return ::testing::AssertionSuccess();
}

//! Whether the box shows the button that closes it: its picture over its touch
//! area, and a white cross in its middle.
::testing::AssertionResult showsClose(const Grab& g, const vido::_TouchRect& box)
{
	const vido::_TouchRect r = vido::CloseButton(box);
	const ::testing::AssertionResult covered = coversArea(g, r, art::Blue);
	if (!covered)
		return covered;
	const kvtest::RGBA mid = g.at(r.x + r.width / 2, r.y + r.height / 2);
	if (std::min({mid.r, mid.g, mid.b}) < 200)
		return ::testing::AssertionFailure() << "no cross in its middle: " << mid;
	return ::testing::AssertionSuccess();
}

//! Whether the back button whose area lies at (x, y) shows its arrow, white
//! on the button, its head at the left: the back button reads in every language.
bool showsBackArrow(const Grab& g, int x, int y)
{
	auto white = [&](int px, int py) { return std::min({g.at(px, py).r, g.at(px, py).g, g.at(px, py).b}) >= 200; };
	const int mid = y + 22;
	return white(x + 18, mid) && white(x + 30, mid) && white(x + 42, mid) && white(x + 24, mid - 7) &&
		white(x + 24, mid + 7) && !white(x + 40, mid - 8) && !white(x + 40, mid + 8) && !white(x + 8, y + 8);
}

//! The words a page shows, in each player's language.
struct Words
{
	const char *userName, *password, *remember, *logIn, *reg, *forgot, *send, *accept, *ok, *error, *wrong;
	//! the menu's buttons: profile, trophies, log out, chat, friends, messages
	const char* menu[6];
	const char *news, *newMessage, *reputation;
	//! the chat's side buttons, top down: invite, new room, leave room, leave chat, colour
	std::vector<std::vector<std::string>> side;
	const char *welcome, *colourTitle, *please, *leave, *yes, *no;
	//! the friend's page: chat, message, games in common, delete; rating; games in common's title
	const char *chat, *message, *games, *remove, *rate, *gamesTitle;
	//! the mailbox: write, delete, sent
	const char *write, *erase, *sent;
	//! the profile: the user name's label, the change buttons, the country picker's title
	const char *nameLabel, *change, *country;
	//! the invitation's label before the inviter's name
	const char* from;
};
const Words EnglishWords = {"User name", "Password", "Remember me", "Log in", "Register", "Forgot", "Send", "Accept", "OK",
	"Error", "Something", {"Profile", "Trophies", "Log out", "Chat", "Friends", "Messages"}, "News", "New message",
	"Reputation", {{"Invite"}, {"New", "room"}, {"Leave", "room"}, {"Leave", "chat"}, {"Colour"}}, "Welcome",
	"Text colour", "Please", "Leave", "Yes", "No", "Chat", "Message", "common", "Delete", "Rate", "Games in common",
	"Write", "Delete", "Sent", "User name", "Change", "Choose a country", "From:"};
const Words FrenchWords = {"Nom d'utilisateur", "Mot de passe", "Se souvenir de moi", "Se connecter", "S'inscrire", "Mot de",
	"Envoyer", "Accepter", "OK", "Erreur", "Un probl", {"Profil", "Troph", "Changer", "Chat", "Amis", "Messages"},
	"Actualit", "Nouveau message", "putation", {{"Inviter"}, {"Autre", "salon"}, {"Sortir", "salon"}, {"Fin", "chat"},
	{"Couleur"}}, "Bienvenue", "Couleur du texte", "Veuillez", "Quitter", "Oui", "Non", "Chat", "Message", "commun",
	"Retirer", "valuer", "Jeux en commun", "crire", "Effacer", "Envoy", "Pseudo", "Changer", "Choisir un pays", "De :"};

//! Fonts of the pages' words.
const int ButtonFont = 3, FieldFont = 6, LogInFont = 5, SmallFont = 10, TitleFont = 1, TextFont = 3, SideFont = 10,
		  DetailFont = 5, PageTitleFont = 2, NameFont = 12;

// UI areas of the pages the players go through
const int LogIn[2] = {255, 281}, Register[2] = {372, 281}, Forgot[2] = {437, 281}, EditOk[2] = {436, 112},
		  EditBack[2] = {42, 112}, Back[2] = {42, 273}, Go[2] = {436, 273}, Middle[2] = {240, 160},
		  Aside[2] = {450, 300};
const int ProfileButton[2] = {286, 45}, TrophiesButton[2] = {360, 45}, ChatButton[2] = {286, 131},
		  FriendsButton[2] = {360, 131}, MessagesButton[2] = {434, 131}, Stars[2] = {190, 82};
const int Invite[2] = {33, 110}, NewRoom[2] = {33, 157}, LeaveChat[2] = {33, 250}, ColourButton[2] = {32, 292},
		  MessageField[2] = {232, 292}, Yes[2] = {307, 204}, No[2] = {172, 204}, AcceptInvitation[2] = {345, 245},
		  RefuseInvitation[2] = {138, 245};
const int FirstFriend[2] = {200, 83}, FriendReputation[2] = {214, 78}, DeleteFriend[2] = {434, 55},
		  CompareGames[2] = {359, 274};
const int FirstMessage[2] = {240, 73}, WriteMessage[2] = {285, 280}, Recipient[2] = {240, 77};
const int ForgotName[2] = {238, 146}, RegisterName[2] = {136, 122}, RegisterPassword[2] = {135, 179},
		  PasswordChange[2] = {421, 186}, OldPassword[2] = {240, 101};
const int ConditionsCheck[2] = {102, 252}, ConditionsAccept[2] = {411, 290}, CountryChange[2] = {421, 93};
const vido::_TouchRect NameField = uiArea(58, 92, 366, 53), PasswordField = uiArea(58, 149, 366, 53),
					   LogInArea = uiArea(174, 250, 163, 63), RegisterArea = uiArea(341, 249, 62, 65),
					   ForgotArea = uiArea(406, 249, 62, 65), GoArea = uiArea(406, 251, 60, 45),
					   BackArea = uiArea(12, 251, 60, 45), NoticeOk = uiArea(210, 203, 60, 28),
					   NoticeBox = uiArea(99, 85, 280, 150);
// the boxes a tap outside closes, and with them their close buttons
// the boxes of the text fields
const vido::_TouchRect NameBox = uiArea(62, 120, 358, 26), PasswordBox = uiArea(62, 177, 358, 26),
					   ForgotBox = uiArea(55, 147, 366, 30), RecipientBox = uiArea(100, 63, 279, 29),
					   OldPasswordBox = uiArea(56, 98, 366, 30);
const vido::_TouchRect RegisterBoxes[4] = {uiArea(40, 122, 192, 24), uiArea(247, 122, 192, 24),
	uiArea(39, 179, 192, 24), uiArea(247, 179, 192, 24)};
const vido::_TouchRect NewMessagesBox = uiArea(99, 64, 282, 200), ReputationBox = uiArea(99, 75, 280, 165),
					   ColoursBox = uiArea(100, 59, 282, 200);
int closeOf(const vido::_TouchRect& box, bool y)
{
	const vido::_TouchRect r = vido::CloseButton(box);
	return y ? r.y + r.height / 2 : r.x + r.width / 2;
}
const int CloseNewMessages[2] = {closeOf(NewMessagesBox, false), closeOf(NewMessagesBox, true)},
		  CloseReputation[2] = {closeOf(ReputationBox, false), closeOf(ReputationBox, true)};

//! Whether the word, typed in a field, lies whole (ascent to descent) inside
//! the box the picture shows round it: about the field's box there is a place
//! where its well covered pixels are light and every other pixel of its line
//! that no glyph touches shows the box's inside, neither its edge nor what
//! lies outside it.
::testing::AssertionResult typedInside(const Grab& g, int font, const std::string& word, const vido::_TouchRect& box)
{
	int w = 0, h = 0;
	const std::vector<uint8_t> mask = wordMask(font, word, w, h);
	const kvtest::RGBA inside = rgba(art::Field);
	const int margin = 8;
	for (int y = box.y - margin; y + h <= box.y + box.height + margin; ++y)
		for (int x = box.x - margin; x + w <= box.x + box.width + margin; ++x)
		{
			bool fits = !mask.empty();
			for (int j = 0; j < h && fits; ++j)
				for (int i = 0; i < w && fits; ++i)
				{
					const int a = mask[static_cast<size_t>(j * w + i)];
					const kvtest::RGBA c = g.at(x + i, y + j);
					if (a >= 200)
						fits = std::min({c.r, c.g, c.b}) >= 170;
					else if (a == 0)
						fits = kvtest::near(c, inside, Rounding);
				}
			if (fits)
				return ::testing::AssertionSuccess();
		}
	return ::testing::AssertionFailure() << "\"" << word << "\" shows nowhere about the box with its whole line on its inside";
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

	//! What the web service answers the player, whatever order the UI asks in:
	//! each function's replies stand for many requests, in order. On a tour
	//! the first login fails, two new messages wait, and the friends list the
	//! chat's invite button asks for fails.
	static void serve(kvtest::HttpTestServer& web, const std::string& name, const std::string& other, bool tour)
	{
		web.setDefault(HttpReply("f|16|r|s|t|2000|"));
		int counts[6][3] = {};
		if (tour)
		{
			counts[1][1] = 2;
			web.pushFor("f|15|", HttpReply(OnlineReplyWriter::failure(15, 27)));
			web.pushFor("f|61|", HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person(other)}))));
			web.pushFor("f|61|", HttpReply(OnlineReplyWriter::failure(61, 27)));
		}
		// the other's games, asked for under the other's name, before the player's own
		for (int i = 0; i < 10; ++i)
			web.pushFor("f|63|i|77|u|u-" + name + "|d|0|l|0|n|",
				HttpReply(OnlineReplyWriter::gameList({{1, "Kelvara", 1}}, other)));
		const std::vector<OnlineReplyWriter::Trophy> trophies = {
			{11, "Sharpshooter", "Hit ten targets", 20, ""}, {12, "Veteran", "Finish the game", 50, ""}};
		OnlineReplyWriter::Header first, second;
		first.id = 5;
		first.title = OnlineReplyWriter::base64("Hello");
		first.sender = other;
		first.senderNumber = person(other).number;
		first.created = "2026-12-17 10:00";
		second = first;
		second.id = 6;
		second.title = OnlineReplyWriter::base64("Match tonight?");
		second.read = 1;
		const std::vector<std::pair<std::string, std::string>> replies = {
			{"f|15|", OnlineReplyWriter::login("u-" + name, 1234)},
			{"f|98|", OnlineReplyWriter::conditions("Play fair. Be kind to other players.", "g1")},
			{"f|99|", OnlineReplyWriter::success(99, "Be kind in your messages.")},
			{"f|73|", OnlineReplyWriter::success(73, "1|")},
			{"f|74|", OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts))},
			{"f|86|", OnlineReplyWriter::trophyList(86, trophies)},
			{"f|87|", OnlineReplyWriter::trophyList(87, {trophies[0]})},
			{"f|85|", OnlineReplyWriter::success(85, "")},
			// no avatar of the player's own: nothing to download for the menu
			{"f|81|", OnlineReplyWriter::userInfo(person(name).number, name, "", 3, 42)},
			{"f|88|", OnlineReplyWriter::advertisement()},
			{"f|63|", OnlineReplyWriter::gameList({{1, "Kelvara", 2}})},
			{"f|61|", OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person(other)}))},
			{"f|67|", OnlineReplyWriter::reputation(3, 0, 2)},
			{"f|70|", OnlineReplyWriter::userPhoto(other, "av" + other)},
			{"f|101|", OnlineReplyWriter::picture(101, png(Avatar))},
			{"f|90|", OnlineReplyWriter::success(90, OnlineReplyWriter::gameIcon(OnlineReplyWriter::base64(png({0xE0, 0x90, 0x20}))))},
			{"f|84|", OnlineReplyWriter::trophyIcon(png({0xF0, 0xD0, 0x40}))},
			{"f|75|", OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({first, second}))},
			{"f|76|", OnlineReplyWriter::success(76, OnlineReplyWriter::base64("See you in the chat!"))},
			{"f|17|", OnlineReplyWriter::success(17, "")}};
		for (int i = 0; i < 40; ++i)
			for (const auto& r : replies)
				web.pushFor(r.first, HttpReply(r.second));
	}

	//! The player's game in <name>/game beside its own content folder, whose
	//! "oconf.bar" names the player's web service and the chat server.
	void start(Player& p, const std::string& name, const std::string& other, const Script& script,
		bool savedProfile, bool french, bool tour = false)
	{
		p.name = name;
		p.folder = Dir + "/" + name;
		p.web.reset(new kvtest::HttpTestServer());
		serve(*p.web, name, other, tour);
		const std::string content = p.folder + "/game/content";
		mkdir(p.folder.c_str(), 0755);
		mkdir((p.folder + "/game").c_str(), 0755);
		ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, (p.folder + "/game/kelvara").c_str()), 0);
		std::string error;
		ASSERT_TRUE(kvtest::putContentPack(content, &error)) << error;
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

//! The frame grab of a player's page.
Grab pageGrab(const std::string& player, const std::string& name)
{
	return Grab(outputPath("community_" + player + "_" + name + ".png"));
}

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
	// bob's invitation into his own room comes, and alice refuses it
	a.shot(t + 60, "community_a_invitation.png");
	a.tap(t + 65, RefuseInvitation);
	a.tap(t + 100, LeaveChat);
	a.tap(t + 115, Yes);
	// the menu refreshes itself on return: a back during that wait only leaves
	// the wait and the second leaves the UI; when the first already left it,
	// the second touches nothing on the game's start menu
	a.tap(t + 180, Back);
	a.tap(t + 220, Back);
	a.shot(t + 260, "community_a_game.png");
	// and the game's menu takes touches again: play leads to the loading page
	a.tap(t + 265, kvcontent::menu::Play);
	a.shot(t + 415, "community_a_play.png");
	a.quit(t + 420);

	Script b(3);
	b.tap(menuUp, community);
	b.shot(menuUp + 150, "community_b_menu.png");
	b.shot(menuUp + 190, "community_b_invitation.png");
	b.tap(menuUp + 195, AcceptInvitation);
	b.shot(menuUp + 260, "community_b_room.png");
	b.shot(menuUp + 320, "community_b_message.png");
	// a room of his own, and alice invited into it
	b.tap(menuUp + 325, NewRoom);
	b.tap(menuUp + 385, Invite);
	b.tap(menuUp + 445, FirstFriend);
	b.shot(menuUp + 490, "community_b_invited.png");
	b.tap(menuUp + 535, LeaveChat);
	b.tap(menuUp + 550, Yes);
	b.tap(menuUp + 610, Back);
	b.tap(menuUp + 650, Back);
	b.shot(menuUp + 690, "community_b_game.png");
	b.quit(menuUp + 695);

	start(Alice, "alice", "bob", a, false, false);
	start(Bob, "bob", "alice", b, true, true);
	// bob waits on his main menu, logged in, until alice has invited him
	holdAt(Bob, "community_b_menu.png");
	holdAt(Alice, "community_a_invited.png");
	letGo(Bob);
	// alice writes once bob is in her room
	holdAt(Bob, "community_b_room.png");
	letGo(Alice);
	holdAt(Alice, "community_a_sent.png");
	letGo(Bob);
	// alice waits in her room until bob has invited her
	holdAt(Bob, "community_b_invited.png");
	letGo(Alice);
	letGo(Bob);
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
	// read back by their words, the friend's avatar in alice's list, the message
	// in bob's room, the game's menu again
	const Grab start(outputPath("community_a_start.png"));
	ASSERT_TRUE(start.ok());
	EXPECT_TRUE(kvtest::near(start.at(community.x + 6, community.y + 4), colour(community.up), Rounding))
		<< start.at(community.x + 6, community.y + 4);
	const Grab login = pageGrab("a", "login"), filled = pageGrab("a", "filled"), menu = pageGrab("a", "menu"),
			   chat = pageGrab("a", "chat"), bobMenu = pageGrab("b", "menu"), bobRoom = pageGrab("b", "room");
	ASSERT_TRUE(login.ok() && filled.ok() && menu.ok() && chat.ok() && bobMenu.ok() && bobRoom.ok());
	EXPECT_TRUE(showsBackArrow(login, 12, 251)) << "the back button shows its arrow";
	EXPECT_TRUE(readsWord(login, LogInFont, "Log in", LogInArea));
	EXPECT_TRUE(typedInside(filled, TextFont, "alice", NameBox)) << "the name alice typed, whole inside its box";
	EXPECT_TRUE(readsWord(menu, ButtonFont, "Friends", uiArea(326, 96, 69, 71)));
	EXPECT_TRUE(readsWord(bobMenu, ButtonFont, "Amis", uiArea(326, 96, 69, 71))) << "bob's UI speaks French";
	EXPECT_TRUE(readsWord(chat, SideFont, "Invite", uiArea(12, 88, 42, 44)));
	EXPECT_TRUE(readsWord(bobRoom, SideFont, "Inviter", uiArea(12, 88, 42, 44)));
	EXPECT_TRUE(readsWord(chat, 11, "alice", 55, 30, 150, 60));
	EXPECT_FALSE(readsWord(chat, 11, "bob", 55, 30, 150, 60)) << "another word does not read there";

	// each invitation in its panel, in the language of who gets it: who sends
	// it, a blank after the label, and which answer is which in words
	const struct
	{
		const char* player;
		const Words& words;
		const char *title, *inviter, *reason, *refuse, *accept;
	} invitations[] = {{"b", FrenchWords, "Invitation au chat", "alice", "Rejoins-moi", "Refuser", "Accepter"},
		{"a", EnglishWords, "Chat invitation", "bob", "Join me", "Refuse", "Accept"}};
	for (const auto& i : invitations)
	{
		const Grab g = pageGrab(i.player, "invitation");
		ASSERT_TRUE(g.ok()) << i.player;
		EXPECT_TRUE(readsWord(g, TitleFont, i.title, 160, 80, 381, 115)) << i.player;
		EXPECT_TRUE(readsWord(g, TextFont, i.words.from, 165, 118, 230, 145)) << i.player;
		int w = 0;
		kvtest::vidoTypefaceText(typeface(), TextFont, i.words.from, 0, w);
		EXPECT_TRUE(readsWord(g, NameFont, i.inviter, 170 + w + 2, 118, 381, 145))
			<< i.player << ": the name stands clear of its label";
		EXPECT_TRUE(readsWord(g, 6, i.reason, 99, 150, 381, 210)) << i.player;
		EXPECT_TRUE(readsWord(g, ButtonFont, i.refuse, 99, 223, 185, 268)) << i.player;
		EXPECT_TRUE(readsWord(g, ButtonFont, i.accept, 300, 223, 385, 268)) << i.player;
		EXPECT_TRUE(coversArea(g, uiArea(107, 223, 63, 45), art::Red)) << i.player;
		EXPECT_TRUE(coversArea(g, uiArea(314, 223, 63, 45), art::Green)) << i.player;
	}

	const Grab friends = pageGrab("a", "friends");
	ASSERT_TRUE(friends.ok());
	EXPECT_TRUE(readsWord(friends, NameFont, "bob", 150, 60, 330, 108)) << "bob's row in alice's friends list";
	EXPECT_GT(friends.count(Avatar), 200) << "bob's avatar in alice's friends list";
	const Grab message = pageGrab("b", "message");
	ASSERT_TRUE(message.ok());
	EXPECT_GT(message.differences(bobRoom, 64, 60, 370, 270), 20) << "alice's line in bob's room";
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
	// bob's invitation reached alice, who refused it
	EXPECT_NE(Alice.game->output().find("[VidoStateChatInvitation] Refuse invitation!"), std::string::npos);
}

// Every page of the community UI and every state that lays a page out
// differently, in English (alice) and in French (bob), each player alone with
// the service: the login page, its offline error, the forgotten password, the
// conditions and the registration with its error; the menu with its notice of
// new messages, its news and the reputation; the chat with its notice, its
// colours, its keyboard and its question; the friends, a friend's page with
// the rating, the question before a friend goes, and the games in common; the
// mailbox, a message read and one written; the trophies with the question
// before them; the profile, its country picker and its passwords. Every
// button shows its words on its picture, every field its box with what is
// typed whole inside it, every notice and every box a tap outside closes the
// button that closes it, and the chat's lines read on their ground.
TEST_F(CommunityE2E, EveryPageInEachLanguage)
{
	const struct Run
	{
		Player* player;
		const char *name, *other, *tag;
		bool french;
		const Words& words;
	} runs[] = {{&Alice, "alice", "bob", "en", false, EnglishWords}, {&Bob, "bob", "alice", "fr", true, FrenchWords}};
	for (const Run& r : runs)
	{
		Script s(r.french ? 3 : 0);
		const std::string prefix = std::string("community_") + r.tag + "_";
		unsigned t = 150;
		auto shot = [&](unsigned after, const std::string& name) {
			t += after;
			s.shot(t, prefix + name + ".png");
		};
		auto tap = [&](unsigned after, const int (&point)[2]) {
			t += after;
			s.tap(t, point);
		};
		s.tap(t, kvcontent::community::Community);
		shot(40, "login");
		tap(5, Forgot);
		shot(20, "forgot");
		tap(5, ForgotName);
		t = s.type(t + 15, r.name);
		tap(5, EditOk);
		shot(15, "forgot_typed");
		tap(5, Back);
		// the conditions come from the service; accepted, the registration page
		tap(20, Register);
		tap(70, ConditionsCheck);
		shot(15, "conditions");
		tap(5, ConditionsAccept);
		shot(20, "register");
		tap(5, RegisterName);
		t = s.type(t + 15, r.name);
		tap(5, EditOk);
		tap(15, RegisterPassword);
		t = s.type(t + 15, Password);
		tap(5, EditOk);
		shot(15, "register_typed");
		tap(5, Go); // no confirmation typed
		shot(15, "register_error");
		tap(5, Middle);
		tap(20, Back);
		// log in asks for the name, then the password; the service is out of reach first
		tap(20, LogIn);
		t = s.type(t + 15, r.name);
		tap(5, EditOk);
		tap(15, LogIn);
		t = s.type(t + 15, Password);
		tap(5, EditOk);
		shot(15, "login_typed");
		tap(5, LogIn);
		shot(60, "login_error");
		tap(5, Middle);
		tap(20, LogIn);
		// two new messages wait: the menu tells of them first
		shot(170, "menu_notice");
		tap(5, CloseNewMessages);
		shot(20, "menu");
		tap(5, Stars);
		shot(60, "menu_reputation");
		tap(5, CloseReputation);
		// the chat: its invite asks for the friends list, which fails
		tap(20, ChatButton);
		shot(80, "chat");
		tap(5, Invite);
		shot(60, "chat_notice");
		tap(5, Middle);
		tap(20, ColourButton);
		shot(15, "chat_colour");
		tap(5, {264, 149});
		tap(20, MessageField);
		shot(20, "keyboard");
		tap(5, EditBack);
		tap(20, LeaveChat);
		shot(15, "prompt");
		tap(5, Yes);
		// the friends: the list, a friend, rating, the question, the games in common
		tap(90, FriendsButton);
		shot(90, "friends");
		tap(5, FirstFriend);
		shot(20, "friend");
		tap(5, FriendReputation);
		shot(60, "friend_vote");
		tap(5, CloseReputation);
		tap(20, DeleteFriend);
		shot(20, "friend_delete");
		tap(5, No);
		tap(20, CompareGames);
		shot(150, "friend_games");
		tap(5, Back);
		tap(20, Back);
		tap(20, Back);
		// the mailbox: the inbox, a message read, one written
		tap(90, MessagesButton);
		shot(80, "inbox");
		tap(5, FirstMessage);
		shot(80, "read");
		tap(5, Back);
		tap(20, WriteMessage);
		shot(20, "write");
		tap(5, Recipient);
		t = s.type(t + 15, r.other);
		tap(5, EditOk);
		shot(15, "write_typed");
		tap(5, Back);
		tap(20, Back);
		// the trophies: the question whose account they are, then the trophies
		tap(90, TrophiesButton);
		shot(80, "trophy_question");
		tap(5, Yes);
		shot(200, "trophies");
		tap(5, Back);
		// the profile and its country picker
		tap(90, ProfileButton);
		shot(80, "profile");
		tap(5, CountryChange);
		shot(20, "profile_country");
		tap(5, Back);
		tap(20, PasswordChange);
		tap(20, OldPassword);
		t = s.type(t + 15, Password);
		tap(5, EditOk);
		shot(15, "profile_password");
		tap(5, Back);
		tap(20, Back);
		tap(90, Back);
		s.quit(t + 60);
		ASSERT_NO_FATAL_FAILURE(start(*r.player, r.name, r.other, s, false, r.french, true));
	}
	for (const Run& r : runs)
		ends(*r.player);

	for (const Run& r : runs)
	{
		const Words& w = r.words;
		auto grab = [&](const char* name) {
			const Grab g = pageGrab(r.tag, name);
			EXPECT_TRUE(g.ok()) << r.tag << ": " << name;
			return g;
		};
		// the login page: its fields, its check box's words, its buttons with their words on them
		const Grab login = grab("login");
		EXPECT_TRUE(showsField(login, NameBox)) << r.tag;
		EXPECT_TRUE(showsField(login, PasswordBox)) << r.tag;
		EXPECT_TRUE(readsWord(login, FieldFont, w.userName, NameField)) << r.tag;
		EXPECT_TRUE(readsWord(login, FieldFont, w.password, PasswordField)) << r.tag;
		EXPECT_TRUE(readsWord(login, ButtonFont, w.remember, 85, 208, 340, 238)) << r.tag;
		EXPECT_TRUE(readsWord(login, LogInFont, w.logIn, LogInArea)) << r.tag;
		EXPECT_TRUE(readsWord(login, SmallFont, w.reg, RegisterArea)) << r.tag;
		EXPECT_TRUE(readsWord(login, SmallFont, w.forgot, ForgotArea)) << r.tag;
		EXPECT_TRUE(coversArea(login, LogInArea, art::Green)) << r.tag;
		EXPECT_TRUE(coversArea(login, RegisterArea, art::Blue)) << r.tag;
		EXPECT_TRUE(coversArea(login, ForgotArea, art::Blue)) << r.tag;
		EXPECT_TRUE(coversArea(login, BackArea, art::Blue)) << r.tag;
		EXPECT_TRUE(showsBackArrow(login, 12, 251)) << r.tag;
		// nothing stray in the header's corner
		EXPECT_FALSE(kvtest::near(login.at(4, 4), login.at(240, 88), Rounding)) << r.tag;
		EXPECT_TRUE(kvtest::near(login.at(4, 4), login.at(476, 4), Rounding)) << r.tag << ": " << login.at(4, 4);

		// the notices: the service out of reach, nothing typed on registration,
		// each in its box with its button
		for (const char* name : {"login_error", "register_error"})
		{
			const Grab g = grab(name);
			EXPECT_TRUE(readsWord(g, TitleFont, w.error, NoticeBox)) << r.tag << ": " << name;
			EXPECT_TRUE(readsWord(g, TextFont, "OK", NoticeOk)) << r.tag << ": " << name;
			EXPECT_TRUE(coversArea(g, uiArea(210, 203, 58, 26), art::Green)) << r.tag << ": " << name;
		}
		EXPECT_TRUE(readsWord(grab("login_error"), TextFont, w.wrong, NoticeBox)) << r.tag;

		const Grab forgot = grab("forgot");
		EXPECT_TRUE(showsField(forgot, ForgotBox)) << r.tag;
		EXPECT_TRUE(readsWord(forgot, SmallFont, w.send, GoArea)) << r.tag;
		EXPECT_TRUE(coversArea(forgot, GoArea, art::Green)) << r.tag;
		const Grab conditions = grab("conditions");
		EXPECT_TRUE(readsWord(conditions, 6, "Play fair.", 22, 54, 466, 230)) << r.tag;
		EXPECT_TRUE(readsWord(conditions, 5, w.accept, uiArea(355, 276, 113, 28))) << r.tag;
		EXPECT_TRUE(coversArea(conditions, uiArea(355, 276, 113, 28), art::Green)) << r.tag << ": accepted, it can go";
		const Grab reg = grab("register");
		for (const vido::_TouchRect& f : RegisterBoxes)
			EXPECT_TRUE(showsField(reg, f)) << r.tag << " " << f.x << ", " << f.y;

		// what is typed lies whole inside its box, descenders and all: the
		// login's name and password, the forgotten password's name, the
		// registration's name and password, the mailbox's recipient, the
		// profile's password, each password shown as a star a letter
		const std::string stars(std::strlen(Password), '*');
		const Grab loginTyped = grab("login_typed");
		EXPECT_TRUE(typedInside(loginTyped, TextFont, r.name, NameBox)) << r.tag;
		EXPECT_TRUE(typedInside(loginTyped, TextFont, stars, PasswordBox)) << r.tag;
		EXPECT_TRUE(typedInside(grab("forgot_typed"), TextFont, r.name, ForgotBox)) << r.tag;
		const Grab regTyped = grab("register_typed");
		EXPECT_TRUE(typedInside(regTyped, TextFont, r.name, RegisterBoxes[0])) << r.tag;
		EXPECT_TRUE(typedInside(regTyped, TextFont, stars, RegisterBoxes[2])) << r.tag;
		EXPECT_TRUE(typedInside(grab("write_typed"), FieldFont, r.other, RecipientBox)) << r.tag;
		const Grab passwordTyped = grab("profile_password");
		EXPECT_TRUE(showsField(passwordTyped, OldPasswordBox)) << r.tag;
		EXPECT_TRUE(typedInside(passwordTyped, TextFont, stars, OldPasswordBox)) << r.tag;
		EXPECT_TRUE(readsWord(reg, SmallFont, w.reg, uiArea(406, 249, 62, 65))) << r.tag;

		// the menu: six buttons with their words, the news, the counts, the user
		const Grab menu = grab("menu");
		const int corners[6][2] = {{252, 10}, {326, 10}, {400, 10}, {252, 96}, {326, 96}, {400, 96}};
		for (int b = 0; b < 6; ++b)
		{
			const vido::_TouchRect area = uiArea(corners[b][0], corners[b][1], 69, 71);
			EXPECT_TRUE(readsWord(menu, ButtonFont, w.menu[b], area)) << r.tag << ": " << w.menu[b];
			EXPECT_TRUE(coversArea(menu, area, b == 2 ? art::Red : art::Blue)) << r.tag << ": " << w.menu[b];
		}
		EXPECT_TRUE(readsWord(menu, 1, w.news, 198, 182, 478, 215)) << r.tag;
		EXPECT_TRUE(readsWord(menu, 0, r.name, 130, 25, 246, 55)) << r.tag;
		EXPECT_TRUE(readsWord(grab("menu_notice"), PageTitleFont, w.newMessage, 99, 64, 381, 120)) << r.tag;
		EXPECT_TRUE(readsWord(grab("menu_reputation"), PageTitleFont, w.reputation, 99, 75, 381, 125)) << r.tag;
		// the boxes a tap outside closes show the button that closes them
		EXPECT_TRUE(showsClose(grab("menu_notice"), NewMessagesBox)) << r.tag;
		EXPECT_TRUE(showsClose(grab("menu_reputation"), ReputationBox)) << r.tag;
		EXPECT_TRUE(showsClose(grab("friend_vote"), ReputationBox)) << r.tag;
		EXPECT_TRUE(showsClose(grab("chat_colour"), ColoursBox)) << r.tag;

		// the chat: its side buttons' words inside them, its lines dark on their light ground
		const Grab chat = grab("chat");
		const int tops[5] = {88, 135, 182, 228, 275}, heights[5] = {44, 44, 44, 44, 34};
		for (int b = 0; b < 5; ++b)
			for (const std::string& word : w.side[static_cast<size_t>(b)])
				EXPECT_TRUE(readsWord(chat, SideFont, word, uiArea(b == 4 ? 9 : 12, tops[b], b == 4 ? 46 : 42, heights[b])))
					<< r.tag << ": " << word << " on side button " << b;
		EXPECT_TRUE(readsWord(chat, 9, w.welcome, 62, 62, 388, 274, true)) << r.tag << ": the chat's first line";
		EXPECT_TRUE(readsWord(grab("chat_notice"), TextFont, "OK", NoticeOk)) << r.tag;
		EXPECT_TRUE(readsWord(grab("chat_notice"), TitleFont, w.error, NoticeBox)) << r.tag;
		EXPECT_TRUE(readsWord(grab("chat_colour"), PageTitleFont, w.colourTitle, 100, 59, 382, 110)) << r.tag;
		const Grab prompt = grab("prompt");
		EXPECT_TRUE(readsWord(prompt, TitleFont, w.please, 99, 75, 379, 130)) << r.tag;
		EXPECT_TRUE(readsWord(prompt, TextFont, w.leave, 99, 120, 379, 180)) << r.tag;
		EXPECT_TRUE(readsWord(prompt, TextFont, w.yes, uiArea(276, 182, 63, 45))) << r.tag;
		EXPECT_TRUE(readsWord(prompt, TextFont, w.no, uiArea(141, 182, 63, 45))) << r.tag;
		EXPECT_TRUE(coversArea(prompt, uiArea(276, 182, 63, 45), art::Green)) << r.tag;
		EXPECT_TRUE(coversArea(prompt, uiArea(141, 182, 63, 45), art::Red)) << r.tag;

		// the keyboard of the language: each key's sign on its picture, the text's box
		const Grab keys = grab("keyboard");
		const std::unique_ptr<VidoInputBox> keyboard = keyboardOf(r.french ? 3 : 0);
		EXPECT_EQ(keyboard->GetKeyChar(0), r.french ? 'a' : 'q') << "the layout of the language";
		EXPECT_TRUE(showsBackArrow(keys, 12, 90)) << r.tag << ": the edit page's back";
		EXPECT_TRUE(showsField(keys, uiArea(106, 104, 268, 36))) << r.tag;
		EXPECT_TRUE(readsWord(keys, 1, "OK", 386, 282, 478, 318)) << r.tag << ": the keyboard's OK key";
		for (int k = 0; k < keyboard->GetKeyCount(); ++k)
		{
			const vido::_TouchRect kr = keyboard->GetKeyRect(k);
			const char c = keyboard->GetKeyChar(k);
			EXPECT_TRUE(readsWord(keys, 0, std::string(1, c), kr)) << r.tag << ": " << c << " on its key";
			EXPECT_TRUE(coversArea(keys, kr, art::Key)) << r.tag << ": the picture of key " << c;
		}

		// the friends: the list, a friend's page and its panels
		EXPECT_TRUE(readsWord(grab("friends"), NameFont, r.other, 150, 60, 330, 108)) << r.tag;
		const Grab friendPage = grab("friend");
		EXPECT_TRUE(readsWord(friendPage, DetailFont, w.chat, uiArea(191, 175, 165, 64))) << r.tag;
		EXPECT_TRUE(readsWord(friendPage, DetailFont, w.message, uiArea(105, 242, 165, 64))) << r.tag;
		EXPECT_TRUE(readsWord(friendPage, DetailFont, w.games, uiArea(277, 242, 165, 64))) << r.tag;
		EXPECT_TRUE(readsWord(friendPage, ButtonFont, w.remove, uiArea(400, 20, 69, 71))) << r.tag;
		EXPECT_TRUE(coversArea(friendPage, uiArea(400, 20, 69, 71), art::Red)) << r.tag;
		EXPECT_TRUE(coversArea(friendPage, uiArea(105, 242, 165, 64), art::Blue)) << r.tag;
		EXPECT_TRUE(readsWord(grab("friend_vote"), TitleFont, w.rate, 99, 75, 379, 125)) << r.tag;
		EXPECT_TRUE(readsWord(grab("friend_delete"), TextFont, w.yes, uiArea(276, 182, 63, 45))) << r.tag;
		EXPECT_TRUE(readsWord(grab("friend_games"), PageTitleFont, w.gamesTitle, 150, 10, 480, 50)) << r.tag;

		// the mailbox: the inbox's buttons with their words, the message read, the one written
		const Grab inbox = grab("inbox");
		const struct
		{
			const char* word;
			int x;
			const art::Look& look;
		} mail[] = {{w.write, 255, art::Blue}, {w.erase, 332, art::Red}, {w.sent, 408, art::Blue}};
		for (const auto& m : mail)
		{
			EXPECT_TRUE(readsWord(inbox, ButtonFont, m.word, uiArea(m.x, 250, 60, 60))) << r.tag << ": " << m.word;
			EXPECT_TRUE(coversArea(inbox, uiArea(m.x, 250, 60, 60), m.look)) << r.tag << ": " << m.word;
		}
		EXPECT_TRUE(readsWord(inbox, 4, r.other, 60, 50, 165, 100)) << r.tag << ": the sender of the unread message";
		EXPECT_TRUE(readsWord(grab("read"), 6, "See you", 98, 108, 394, 278)) << r.tag;
		const Grab write = grab("write");
		EXPECT_TRUE(showsField(write, RecipientBox)) << r.tag;
		EXPECT_TRUE(showsField(write, uiArea(98, 108, 296, 170))) << r.tag;
		EXPECT_TRUE(readsWord(write, SmallFont, w.send, GoArea)) << r.tag;
		EXPECT_TRUE(coversArea(write, GoArea, art::Green)) << r.tag;

		// the trophies, after their question
		EXPECT_TRUE(readsWord(grab("trophy_question"), TitleFont, w.please, 99, 75, 379, 130)) << r.tag;
		EXPECT_TRUE(readsWord(grab("trophies"), 5, "Sharpshooter", 0, 60, 480, 110)) << r.tag;

		// the profile: its buttons' words, the name label clear of the name; the country picker
		const Grab profile = grab("profile");
		for (const int y : {80, 139, 173, 207})
		{
			EXPECT_TRUE(readsWord(profile, ButtonFont, w.change, 382, y, 461, y + 26)) << r.tag << " " << y;
			EXPECT_TRUE(coversArea(profile, uiArea(382, y, 79, 26), art::Blue)) << r.tag << " " << y;
		}
		EXPECT_TRUE(readsWord(profile, 6, w.nameLabel, 15, 140, 120, 170)) << r.tag;
		EXPECT_TRUE(readsWord(profile, 0, r.name, 118, 140, 330, 170)) << r.tag;
		EXPECT_TRUE(readsWord(grab("profile_country"), PageTitleFont, w.country, 150, 10, 480, 60)) << r.tag;
	}
	// the first login failed, the second went through; the trophies are the account's now
	for (const Player* p : {&Alice, &Bob})
	{
		int logins = 0;
		for (size_t i = 0; i < p->web->requestCount(); ++i)
			logins += p->web->decoded(i).rfind("f|15|", 0) == 0;
		EXPECT_EQ(logins, 2) << p->name;
		EXPECT_NE(request(*p, "f|87|"), "") << p->name << ": the trophy page asked for the user's trophies";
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
