// The commands of the online screens: login, friends and invitations, the
// room list with hosting and joining, the leaderboard, and the online errors.
#include "game/menu/MenuCommands.h"

#include "engine/core/ruvString.h"
#include "engine/gui/IGUIEditBox.h"
#include "game/app/Application.h"
#include "game/memory/Logger.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/settings/GameSettings.h"
#include "game/text/CheckedFormat.h"
#include "game/text/StringMgr.h"
#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
typedef MenuCommands::Command Command;

const int kFriendsPerPage = 6;
const int kRoomsPerRequest = 50;
const int kMessageSize = 1024;

QuillonManager* bridge() { return QuillonManager::Singleton; }

const char* text(int id)
{
	StringMgr* strings = StringMgr::Get();
	const char* s = strings ? strings->GetString(id) : nullptr;
	return s ? s : "";
}

//! A localised text made ready for a text field.
std::string prepared(int id)
{
	const char* s = text(id);
	std::vector<char> buffer(kMessageSize);
	vqswf::format_utf_text(s, buffer.data(), (int)buffer.size(), '|');
	return std::string(buffer.data());
}

//! Copies a text into a bridge field of size bytes, cut to fit.
void copyField(char* field, size_t size, const char* value)
{
	std::snprintf(field, size, "%s", value ? value : "");
}

std::string lower(std::string s)
{
	for (char& c : s)
		c = (char)std::tolower((unsigned char)c);
	return s;
}

bool sameNoCase(const char* a, const char* b) { return a && b && lower(a) == lower(b); }

//! Whether a format takes at most two texts and nothing else: a string table's
//! text is data, and any other conversion would read what was never passed.
bool takesAtMostTwoTexts(const char* format)
{
	return FormatMatches(format, "") || FormatMatches(format, "s") || FormatMatches(format, "ss");
}

void joinRoom(_LOBBY* room)
{
	QuillonManager* q = bridge();
	if (!q || !q->Lobby || !room)
		return;
	q->SelectedLobby = room;
	q->Joining = q->LobbyWait = true;
	q->JoinRequestTime = QL_API_GET_TIME();
	char none[1] = {0};
	q->Lobby->mpSendJoinLobby(room->id, 2, none);
	q->SetOnlineSubState(8);
}

void requestFriends(QuillonManager* q)
{
	if (!q->Friends)
		return;
	q->Friends->sendGetUserFriendsCount();
	q->Friends->sendGetUserFriends(0, 0);
}

//! Fills one room entry, or empties it when room is null.
void showRoom(MenuBase& page, MenuFX& movie, const char* prefix, int n, const _LOBBY* room,
              const MultiplayerMatchSettings* settings)
{
	const std::string entry = MenuCommands::EntryPath(prefix, n);
	movie.SetMember(entry.c_str(), "validServer", room ? "true" : "false");
	movie.SetVisible((entry + ".mc_serverInfos").c_str(), room != nullptr);
	movie.SetVisible((entry + ".lbl_message").c_str(), room == nullptr);
	if (!room)
	{
		movie.SetText((entry + ".lbl").c_str(), "", false);
		return;
	}
	movie.SetText((entry + ".lbl").c_str(), page.SetEntryText(room->masterName.c_str()), false);
	static const int logos[] = {2, 5, 6};
	const int map = WorldSynchronizer::WorldIdToMapIndex(settings->worldId);
	if (map >= 0 && map <= 2)
		movie.GotoFrame((entry + ".mc_serverInfos.mc_mapLogo").c_str(), logos[map], false);
	movie.GotoFrame((entry + ".mc_serverInfos.mc_gametype").c_str(), settings->matchMode == 1 ? "team" : "solo",
	                false);
	char number[32];
	const std::string none = prepared(0x100e7);
	std::snprintf(number, sizeof(number), "%d", settings->secondValue);
	movie.SetText((entry + ".lbl_kill").c_str(), settings->secondValue > 0 ? number : none.c_str(), false);
	std::snprintf(number, sizeof(number), "%d", settings->thirdValue);
	movie.SetText((entry + ".lbl_time").c_str(), settings->thirdValue > 0 ? number : none.c_str(), false);
	std::snprintf(number, sizeof(number), "%d/4", room->players);
	movie.SetText((entry + ".lbl_nbplayers").c_str(), number, false);
}

//! The match settings of the rooms by their place in the list, kept with the
//! text they were read from: the list is polled every frame and mostly unchanged.
struct ParsedRoom
{
	std::string params;
	MultiplayerMatchSettings settings;
};
std::vector<ParsedRoom> s_parsedRooms;

const MultiplayerMatchSettings& roomSettings(size_t index, const std::string& params)
{
	if (s_parsedRooms.size() <= index)
		s_parsedRooms.resize(index + 1);
	ParsedRoom& parsed = s_parsedRooms[index];
	if (parsed.params != params)
	{
		parsed.params = params;
		parsed.settings = MultiplayerMatchSettings();
		parsed.settings.ReadFromGameParam(params.c_str());
	}
	return parsed.settings;
}

void findServer(MenuBase& page, MenuFX& movie, const char* prefix, _LOBBY** slots)
{
	QuillonManager* q = bridge();
	int n = 1;
	if (q && q->ErrorCode == 0 && q->Lobby)
	{
		// friends' names lower-cased and sorted once, not matched one by one for each room
		std::vector<std::string> friends;
		if (q->Friends)
			for (int i = 0; i < q->Friends->GetFriendsCount(); ++i)
				if (const char* name = q->Friends->GetName(i))
					friends.push_back(lower(name));
		std::sort(friends.begin(), friends.end());
		for (size_t i = 0; i < q->LobbyList.size() && n <= MenuBase::kListEntries; ++i)
		{
			_LOBBY* room = q->LobbyList[i].get();
			if (room->masterName.empty() || !room->hasGameParams)
				continue;
			room->masterName = lower(room->masterName);
			// a full room is passed over before its text is read: the list is polled every frame
			if (room->players > 3)
				continue;
			const MultiplayerMatchSettings& settings = roomSettings(i, room->gameParams);
			if (settings.flags[2] && !std::binary_search(friends.begin(), friends.end(), room->masterName))
				continue;
			showRoom(page, movie, prefix, n, room, &settings);
			slots[n - 1] = room;
			++n;
		}
	}
	for (; n <= MenuBase::kListEntries; ++n)
	{
		showRoom(page, movie, prefix, n, nullptr, nullptr);
		slots[n - 1] = nullptr;
	}
}

void refreshFriends(MenuBase& page, MenuFX& movie, const char* argument, int& friendsPage)
{
	QuillonManager* q = bridge();
	QuillonUserFriend* friends = q ? q->Friends : nullptr;
	const int count = friends ? friends->GetFriendsCount() : 0;
	const int pages = count / kFriendsPerPage;
	if (count <= 0 && q)
		requestFriends(q);
	if (std::strcmp(argument, "1") == 0)
		friendsPage = (friendsPage + 1) % (pages + 1);
	else if (argument[0] == 0)
		friendsPage = 0;
	else
	{
		friendsPage -= 1;
		if (friendsPage < 0)
			friendsPage = pages;
	}
	for (int i = 1; i <= kFriendsPerPage; ++i)
	{
		const int index = kFriendsPerPage * friendsPage + i - 1;
		const char* name = friends && index < count ? friends->GetName(index) : nullptr;
		movie.SetText(MenuCommands::EntryPath("btn_friend", i, ".lbl").c_str(), name ? page.SetEntryText(name) : "", false);
	}
}

void sendInvite(const char* friendName)
{
	QuillonManager* q = bridge();
	if (!friendName[0] || !q || !q->Message)
		return;
	const char* format = text(0x10054);
	std::vector<char> message(kMessageSize);
	if (takesAtMostTwoTexts(format))
		std::snprintf(message.data(), message.size(), format, q->UserName, q->UserName);
	else
		std::snprintf(message.data(), message.size(), "%s", format);
	std::string subject = text(0x100fc);
	std::string to = friendName;
	if (q->Message->SendOnlineMessage(&to[0], 8, &subject[0], message.data(), (int)std::strlen(message.data()),
	                                  false) &&
	    Application::s_instance)
		Application::s_instance->ShowInvitationSent(friendName);
}

void showLeaderboard(MenuFX& movie)
{
	QuillonManager* q = bridge();
	KelvaraLeaderboard* board = q ? q->Leaderboard : nullptr;
	vqswf::character* clip = movie.Find("mc_leaderboard");
	vqswf::as_value refreshed;
	if (!board || (clip && clip->get_member("refreshed", &refreshed) && refreshed.get_type() == vqswf::as_value::BOOLEAN &&
	               refreshed.to_bool()))
		return;
	char path[64];
	if (board->ReplyReceived && board->GetRowCount() == 0)
	{
		movie.SetEnabled("btn_showMyRanking", false);
		movie.SetVisible("btn_showMyRanking", false);
		movie.SetFocus("btn_showLeaders", 0);
		q->SetOnlineSubState(0);
		board->customSendRankGet(0, 10);
		for (int i = 1; i <= MenuBase::kListEntries; ++i)
		{
			std::snprintf(path, sizeof(path), "mc_leaderboard.entry%02d", i);
			movie.SetVisible(path, false);
		}
		return;
	}
	if (clip)
		clip->set_member("refreshed", vqswf::as_value(board->ReplyReceived));
	static const char* const labels[] = {"lbl_matches", "lbl_kills",  "lbl_deaths",       "lbl_headshots",
	                                     "lbl_efficiency", "lbl_points", "lbl_rankvariation"};
	for (int i = 1; i <= MenuBase::kListEntries; ++i)
	{
		std::snprintf(path, sizeof(path), "mc_leaderboard.entry%02d", i);
		const KelvaraLeaderboard::Row* row = board->GetRow(i - 1);
		movie.SetVisible(path, row != nullptr);
		if (!row)
			continue;
		movie.GotoFrame(path, sameNoCase(row->name.c_str(), q->UserName) ? "highlighted" : "normal", false);
		char field[96], value[48];
		std::snprintf(field, sizeof(field), "%s.lbl_position", path);
		std::snprintf(value, sizeof(value), "%d", row->position);
		movie.SetText(field, value, false);
		std::snprintf(field, sizeof(field), "%s.lbl_name", path);
		movie.SetText(field, row->name.c_str(), false);
		const int counts[] = {row->matches, row->kills,  row->deaths,       row->headshots,
		                      row->efficiency, row->points, row->rankVariation};
		for (int k = 0; k < 7; ++k)
		{
			std::snprintf(field, sizeof(field), "%s.%s", path, labels[k]);
			std::snprintf(value, sizeof(value), "%d", counts[k]);
			movie.SetText(field, value, false);
		}
		const int kills = row->kills < 0 ? 0 : row->kills;
		const int deaths = row->deaths < 1 ? 1 : row->deaths;
		std::snprintf(field, sizeof(field), "%s.lbl_efficiency", path);
		std::snprintf(value, sizeof(value), "%.01f", kills * 100.0 / deaths);
		movie.SetText(field, value, false);
		// the rows as the page shows them, once a reply, for whoever reads the log
		if (board->ReplyReceived)
			logger::msg("Leaderboard: row %d: %d, %s, matches %d, kills %d, deaths %d, headshots %d, efficiency %s, points %d\n",
				i, row->position, row->name.c_str(), row->matches, row->kills, row->deaths, row->headshots, value,
				row->points);
	}
}

//! The match settings' private flag, saved like every other of them.
void setPrivateGame(bool on)
{
	GameSettings* settings = GameSettings::GetInstance();
	settings->MatchSettings.flags[2] = on;
	settings->SaveSettings();
}
} // namespace

int MenuBase::DisplayError(int code)
{
	QuillonManager* q = bridge();
	if (!m_owner)
		return 0;
	vqswf::character* message = MenuCommands::PageChild(*this, "lbl_message");
	m_owner->SetAlpha("lbl_message", 100);
	vqswf::character* field = message ? m_owner->Find("lbl_error", message) : nullptr;
	int id = 0x1007f;
	bool appendCode = true;
	bool disconnect = true;
	switch (code)
	{
	case 0: id = 0x10055; appendCode = disconnect = false; break;
	case 1:
	case 67: id = 0x10081; appendCode = disconnect = false; break;
	case 49: id = 0x10080; appendCode = disconnect = false; break;
	case -997: id = 0x10083; appendCode = disconnect = false; break;
	case 501: id = 0x10082; break;
	case 504:
	case 16398:
		id = 0x10083;
		disconnect = false;
		s_needClearRoomData = true;
		break;
	case 16464: id = 0x10063; appendCode = false; break;
	default: break;
	}
	if (disconnect)
		s_onlineErrorOccured = s_needOnlineDisconnect = true;
	std::string shown = prepared(id);
	if (appendCode)
	{
		char suffix[24];
		std::snprintf(suffix, sizeof(suffix), " (%i)", q ? q->ErrorCode : 0);
		shown += suffix;
	}
	if (field)
		DudodeZU::SetText(field, shown.c_str(), false);
	if (q)
		q->ErrorCode = 0;
	return 0;
}

void MenuBase::DisconnectOnline()
{
	QuillonManager* q = bridge();
	if (q)
	{
		q->OnlineDisabled = true;
		q->Joining = q->LobbyWait = false;
	}
	if (Application::s_instance)
		Application::s_instance->EndNetCommunication(!s_onlineErrorOccured);
	if (q && q->Lobby)
	{
		if (q->Lobby->mpIsInSession())
			q->Lobby->mpSendLeaveLobby();
		q->Lobby->mpSendDisconnect();
	}
	else if (q && q->Login && q->Login->IsLoggedIn())
		q->Login->SendLogout();
	if (q)
	{
		q->ErrorCode = 0;
		q->ResetMessageTimers();
	}
	s_onlineErrorOccured = false;
	s_needOnlineDisconnect = false;
}

void MenuBase::ClearRoomData()
{
	if (QuillonManager* q = bridge())
	{
		q->ErrorCode = 0;
		q->SetOnlineSubState(8);
	}
	s_needClearRoomData = false;
}

void MenuBase::SearchRoom(const char*, int offset)
{
	QuillonManager* q = bridge();
	if (!q)
		return;
	if (q->ErrorCode != 0)
	{
		if (m_owner)
			m_owner->GotoFrame("menu_multiplayersearch", "ClientFailed", true);
		DisconnectOnline();
		return;
	}
	if (q->Joining && q->Lobby && q->Lobby->mpIsInSession())
	{
		q->Lobby->mpSendLeaveLobby();
		if (Application::s_instance)
			Application::s_instance->EndNetCommunication(true);
	}
	q->Joining = q->LobbyWait = false;
	if (!q->Lobby || q->Lobby->GetLobbyStatus() == LOBBY_STATUS_JOIN)
		return;
	const char* uid = q->Login ? q->Login->GetUID() : nullptr;
	q->Lobby->mpSendGetLobbyListWithGameParam(uid ? QL_API_ATOI(uid) : 0, offset, kRoomsPerRequest, nullptr, 0);
	requestFriends(q);
}

MenuCommands::Family MenuCommands::Online()
{
	static const Command commands[] = {
	    {"MPKVOP2P",
	     [](MenuBase&, MenuFX& movie, const char*) {
		     if (bridge())
			     bridge()->MakeSureConfigIsLoaded();
		     if (Application::s_instance && Application::s_instance->IsWifiEnabled(true))
			     movie.PushMenu("menu_multiplayeronlinelogin");
		     else
			     movie.ResetFocus(0);
	     }},
	    {"MPKVOUsername",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     if (bridge())
			     copyField(bridge()->UserName, sizeof(bridge()->UserName), argument);
	     }},
	    {"MPKVOPassword",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     if (bridge())
			     copyField(bridge()->Password, sizeof(bridge()->Password), argument);
	     }},
	    {"MPKVOAutoLogin",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     if (bridge())
			     bridge()->RememberPassword = std::strcmp(argument, "true") == 0;
	     }},
	    {"MPKVORetrievePassword",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     if (!bridge() || !bridge()->User)
			     return;
		     std::string name = argument;
		     bridge()->User->sendRetrievalPassword(&name[0]);
	     }},
	    {"MPKVOSetUsernameField",
	     [](MenuBase& page, MenuFX&, const char*) {
		     if (bridge())
			     page.SetStrVarInCurrMenu("lbl_KVOLoginName", bridge()->UserName);
	     }},
	    {"MPKVOSetPasswordField",
	     [](MenuBase& page, MenuFX&, const char*) {
		     if (bridge())
			     page.SetStrVarInCurrMenu("lbl_HiddenOnlinePassword", bridge()->Password);
	     }},
	    {"MPKVOSetAutoLogin",
	     [](MenuBase& page, MenuFX&, const char*) {
		     vqswf::character* box = PageChild(page, "btn_rememberme");
		     vqswf::as_value checked;
		     if (bridge() && box && box->get_member("_isChecked", &checked) && checked.is_string())
			     box->set_member("_isChecked", vqswf::as_value(bridge()->RememberPassword ? "true" : "false"));
	     }},
	    {"MPKVOSetFriend",
	     [](MenuBase& page, MenuFX& movie, const char*) {
		     vqswf::character* join = PageChild(page, "menu_multiplayerjoinfriend");
		     vqswf::character* button = join ? movie.Find("btn_username", join) : nullptr;
		     vqswf::character* field = button ? movie.Find("lbl_usernamefriend", button) : nullptr;
		     const char* current = field ? DudodeZU::GetText(field) : nullptr;
		     Application* app = Application::s_instance;
		     if (!field || (current && current[0]) || !app || !app->GetEditBox())
			     return;
		     const ruv::core::stringc typed(app->GetEditBox()->getText());
		     page.SetStrVarInCurrMenu("lbl_usernamefriend", typed.c_str());
	     }},
	    {"MPKVOSendInvite", [](MenuBase&, MenuFX&, const char* argument) { sendInvite(argument); }},
	    {"MPKVORefreshFriends",
	     [](MenuBase& page, MenuFX& movie, const char* argument) {
		     refreshFriends(page, movie, argument, page.m_friendsPage);
	     }},
	    {"MPKVOCancelLogin",
	     [](MenuBase& page, MenuFX&, const char*) {
		     QuillonManager* q = bridge();
		     if (!q)
			     return;
		     if (q->Lobby && q->Lobby->m_connectionState != 0)
		     {
			     page.DisconnectOnline();
			     page.OnFSCommand("PopAllAbove", "menu_multiplayeronlinelogin");
			     return;
		     }
		     q->LoginFromMenu = false;
		     q->OnlineDisabled = true;
	     }},
	    {"MPKVOShowInvitationSent", [](MenuBase&, MenuFX&, const char*) {}},
	    {"MPKVOLogin",
	     [](MenuBase&, MenuFX&, const char*) {
		     QuillonManager* q = bridge();
		     if (!q)
			     return;
		     q->ErrorCode = 0;
		     q->LoginFromMenu = true;
		     q->OnlineDisabled = false;
		     q->Joining = q->LobbyWait = false;
		     q->SetOnlineSubState(0);
		     if (QuillonManager::IsVersionUpToDate())
		     {
			     if (q->Login)
				     q->Login->SendLogin(q->UserName, q->Password, 2, nullptr, "EN");
			     return;
		     }
		     q->SetOnlineSubState(14);
		     q->ErrorCode = -997;
		     q->DisplayError(-997);
	     }},
	    {"MPKVOLogout", [](MenuBase& page, MenuFX&, const char*) { page.DisconnectOnline(); }},
	    {"MPKVOHideError",
	     [](MenuBase&, MenuFX&, const char*) {
		     if (bridge())
			     bridge()->ErrorBoxShown = false;
	     }},
	    {"MPKVOCheckForError",
	     [](MenuBase&, MenuFX&, const char*) {
		     QuillonManager* q = bridge();
		     if (!q || !q->LobbyWait || q->ErrorBoxShown ||
		         QL_API_GET_TIME() - q->JoinRequestTime <= QuillonManager::LobbyWaitTimeout)
			     return;
		     q->ErrorCode = -2;
		     q->DisplayError(-2);
	     }},
	    {"MPKVOCheckLoginError", [](MenuBase&, MenuFX&, const char*) {}},
	    {"MPKVOSearch", [](MenuBase& page, MenuFX&, const char* argument) { page.SearchRoom(argument, 0); }},
	    {"MPKVOFindServer",
	     [](MenuBase& page, MenuFX& movie, const char* argument) {
		     findServer(page, movie, argument, page.m_roomSlots);
	     }},
	    {"MPKVOJoinFriend",
	     [](MenuBase& page, MenuFX&, const char* argument) {
		     QuillonManager* q = bridge();
		     if (!q || q->ErrorCode != 0 || !q->Lobby)
			     return;
		     if (q->LobbyList.empty())
		     {
			     page.SearchRoom("0", page.m_roomListOffset);
			     return;
		     }
		     for (const std::unique_ptr<_LOBBY>& room : q->LobbyList)
			     if (!room->masterName.empty() && room->hasGameParams &&
			         sameNoCase(room->masterName.c_str(), argument))
			     {
				     joinRoom(room.get());
				     return;
			     }
		     // not on this page of rooms: ask for the next one
		     page.m_roomListOffset = q->LobbyList.size() > 49 ? page.m_roomListOffset + kRoomsPerRequest : 0;
		     page.SearchRoom("0", page.m_roomListOffset);
	     }},
	    {"MPKVOHostWaiting", [](MenuBase&, MenuFX&, const char*) {}},
	    {"MPKVOJoin",
	     [](MenuBase& page, MenuFX&, const char* argument) {
		     const int index = EntryIndex(argument, MenuBase::kListEntries);
		     QuillonManager* q = bridge();
		     if (index < 0 || !q)
			     return;
		     // a later list reply frees the rooms the entries showed
		     _LOBBY* room = page.m_roomSlots[index];
		     if (!q->HoldsLobby(room))
		     {
			     page.m_roomSlots[index] = nullptr;
			     return;
		     }
		     joinRoom(room);
	     }},
	    {"MPKVOHost",
	     [](MenuBase&, MenuFX&, const char*) {
		     QuillonManager* q = bridge();
		     if (!q || q->ErrorCode != 0 || !q->Lobby)
			     return;
		     GameSettings* settings = GameSettings::GetInstance();
		     char param[128];
		     settings->MatchSettings.WriteToGameParam(param, sizeof(param));
		     CLobbyParameterAndQuery* set = new CLobbyParameterAndQuery();
		     set->SetParameterValue(0, param);
		     q->Joining = q->LobbyWait = true;
		     q->JoinRequestTime = QL_API_GET_TIME();
		     char model[16];
		     std::snprintf(model, sizeof(model), "%d", settings->MultiplayerModelId);
		     q->Lobby->mpSendCreateLobby(q->UserName, 1, 0, 4, param, model, set);
		     delete set;
		     q->SetOnlineSubState(8);
	     }},
	    {"MPKVOSetPrivateGame", [](MenuBase&, MenuFX&, const char*) { setPrivateGame(true); }},
	    {"MPKVOSetPublicGame", [](MenuBase&, MenuFX&, const char*) { setPrivateGame(false); }},
	    {"MPKVOStartGame",
	     [](MenuBase&, MenuFX&, const char*) {
		     QuillonManager* q = bridge();
		     if (!q)
			     return;
		     q->SetOnlineSubState(8);
		     if (q->Lobby)
			     q->Lobby->mpSendStartGame();
	     }},
	    {"MPKVOLeaderboard",
	     [](MenuBase&, MenuFX& movie, const char* argument) {
		     QuillonManager* q = bridge();
		     if (!q || !q->Leaderboard)
			     return;
		     char path[64];
		     for (int i = 1; i <= MenuBase::kListEntries; ++i)
		     {
			     std::snprintf(path, sizeof(path), "mc_leaderboard.entry%02d", i);
			     movie.SetVisible(path, false);
		     }
		     q->SetOnlineSubState(0);
		     if (std::strcmp(argument, "MyRanking") == 0)
			     q->Leaderboard->customSendRankGetAroundPlayer(0, 5);
		     else
			     q->Leaderboard->customSendRankGet(0, 10);
		     movie.SetMember("mc_leaderboard", "refreshed", vqswf::as_value(false));
	     }},
	    {"MPKVOLeaderboardRefresh", [](MenuBase&, MenuFX& movie, const char*) { showLeaderboard(movie); }},
	};
	return Of(commands);
}
