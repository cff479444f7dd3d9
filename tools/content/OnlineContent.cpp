#include "tools/content/OnlineContent.h"

#include "tools/content/MultiplayerContent.h"
#include "tools/writers/MenuCommandFixtures.h"

#include <algorithm>

namespace kvcontent
{
namespace online
{

using namespace kvtest;
using multiplayer::labelledButton;
using multiplayer::pageCaption;
using multiplayer::whilePushed;

const char* const LobbyPage = "menu_multiplayeronline";
const char* const SearchPage = "menu_multiplayersearch";
const char* const RoomPage = "menu_multiplayerroom";
const char* const ErrorPage = "menu_multiplayererrormessagebox";
const char* const ErrorMessageClip = "lbl_message";
const char* const ErrorMessageField = "lbl_error";
const char* const NameField = "lbl_KVOLoginName";

const menu::Button Create{
	LobbyPage, "btn_create", 160, 120, 160, 40, {120, 30, 30}, {160, 50, 50}, {220, 90, 90}, nullptr};
const menu::Button Find{
	LobbyPage, "btn_find", 160, 175, 160, 40, {30, 50, 130}, {50, 80, 170}, {90, 130, 230}, nullptr};
const menu::Button LobbyBack{
	LobbyPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const menu::Button JoinFirst{
	SearchPage, "btn_join01", 330, 230, 140, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr};
const menu::Button SearchBack{
	SearchPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const menu::Button Start{
	RoomPage, "btn_start", 160, 120, 160, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr};
const menu::Button RoomBack{
	RoomPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const menu::Button ErrorOk{
	ErrorPage, "btn_ok", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const char* const NoticePage = "menu_multiplayermessagebox";
const menu::Button NoticeOk{
	NoticePage, "btn_ok", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const Rgb ErrorColour{110, 20, 20};
const char* const ConfigFile = "oconf.bar";

std::string configFile() { return "KGI: " + std::to_string(GameId) + "\n"; }

SwfMenuCommand send(const char* name, const std::string& argument)
{
	return SwfMenuCommand{name, argument, std::string()};
}

SwfAsm fsCommand(const std::string& name, const std::string& argument)
{
	SwfAsm a;
	a.getUrl("FSCommand:" + name, argument);
	return a;
}

namespace
{

//! The login page shows the saved name when pushed and leads on to the lobby
//! page once the lobby server took the login (the bridge sets
//! "connectionStatus" to 1; the page marks it 2, so it leads on once).
void completeLogin(SwfMenuPage& login)
{
	SwfMenuText name = pageCaption("");
	name.name = NameField;
	name.y = 80;
	name.height = 30;
	name.fontHeight = 16;
	login.texts.push_back(name);
	SwfAsm poll;
	poll.pushString("this").getVariable().pushString("connectionStatus").getMember().pushInt(1).op(0x49).op(0x12);
	poll.ifTrue("wait");
	poll.pushString("this").getVariable().pushString("connectionStatus").pushInt(2).setMember();
	poll.getUrl("FSCommand:PushMenu", LobbyPage);
	poll.label("wait");
	SwfAsm start;
	// a number: the bridge sets it only on a page that has it
	start.pushString("this").getVariable().pushString("connectionStatus").pushInt(0).setMember();
	login.actions = start.bytes(false) + whilePushed(fsCommand("MPKVOSetUsernameField"), poll);
}

} // namespace

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
		if (p.name == multiplayer::OnlineLoginPage)
			completeLogin(p);

	// the room's match settings: the saved ones, on the map the local page names
	SwfMenuPage lobby = menu::backgroundPage(LobbyPage);
	lobby.texts = {pageCaption("ONLINE LOBBY")};
	lobby.buttons = {labelledButton(Create, "CREATE",
						 {send("MPLoadSettings"), send("MPSaveSettings"), send("MPKVOHost"), send("PushMenu", RoomPage)}),
		labelledButton(Find, "FIND", {send("PushMenu", SearchPage)}),
		labelledButton(LobbyBack, "LOG OUT", {send("MPKVOLogout"), send("PopMenu")})};
	movie.pages.push_back(lobby);

	SwfMenuPage search = menu::backgroundPage(SearchPage);
	search.texts = {pageCaption("LOBBIES")};
	for (int i = 1; i <= ListEntries; ++i)
	{
		SwfMenuClip entry = commandmenus::listEntry("srv0" + std::to_string(i));
		entry.x = 40;
		entry.y = 80 + 20 * i;
		search.clips.push_back(entry);
	}
	// where a failed search leaves the page
	search.labels = {SwfMenuLabel{"ClientFailed", 1, {}}};
	search.buttons = {labelledButton(JoinFirst, "JOIN", {send("MPKVOJoin", "srv01"), send("PushMenu", RoomPage)}),
		labelledButton(SearchBack, "BACK", {send("PopMenu")})};
	search.actions = whilePushed(fsCommand("MPKVOSearch", "0"), fsCommand("MPKVOFindServer", std::string(SearchPage) + ".srv"));
	movie.pages.push_back(search);

	// the lobby server launches the match once its members are ready; a request
	// left unanswered shows the error box
	SwfMenuPage room = menu::backgroundPage(RoomPage);
	room.texts = {pageCaption("LOBBY ROOM")};
	room.buttons = {labelledButton(Start, "START", {send("MPKVOStartGame")}),
		labelledButton(RoomBack, "LEAVE", {send("MPKVOLogout"), send("PopMenu")})};
	room.actions = whilePushed(SwfAsm(), fsCommand("MPKVOCheckForError"));
	movie.pages.push_back(room);

	// the error boxes are pushed over any online page: last, so they are drawn over them all; the
	// notice box (the lobby errors after which the room is cleared) is its twin, with its way back too
	for (const menu::Button* ok : {&ErrorOk, &NoticeOk})
	{
		auto error = std::find_if(
			movie.pages.begin(), movie.pages.end(), [&](const SwfMenuPage& p) { return p.name == ok->page; });
		if (error == movie.pages.end())
			continue;
		SwfMenuPage box = *error;
		movie.pages.erase(error);
		box.background = SwfColor{ErrorColour.r, ErrorColour.g, ErrorColour.b, 255};
		// the message on one line across the box's middle, under its title: the longest error with
		// its code fits there
		for (SwfMenuClip& c : box.clips)
			if (c.name == ErrorMessageClip)
			{
				c.x = ErrorMessageX;
				c.y = ErrorMessageY;
				for (SwfMenuText& t : c.texts)
					if (t.name == ErrorMessageField)
					{
						t.width = ErrorMessageWidth;
						t.height = ErrorMessageHeight;
						t.fontHeight = ErrorMessageSize;
						t.align = 2;
					}
			}
		box.texts.push_back(pageCaption("ERROR"));
		box.buttons.push_back(labelledButton(*ok, "OK", {send("MPKVOHideError"), send("PopMenu")}));
		movie.pages.push_back(box);
	}
}

} // namespace online
} // namespace kvcontent
