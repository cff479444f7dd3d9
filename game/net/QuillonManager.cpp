#include "game/net/QuillonManager.h"

#include "game/app/Application.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/Comms.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/objects/Gameplay.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFile.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonSereverConfig.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"
#include "swf/playback/character.h"
#include "swf/script/as_value.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

QuillonManager* QuillonManager::Singleton = nullptr;

namespace
{
const int kProfileHeaderSize = 29;
// A game server's host name is resolved in a buffer of this size.
const int kHostSize = 256;

// A short-length text into out. The packet reader answers false for an empty
// text too: only a text cut short (a length left over) is a failed read, and
// its bytes are never used.
bool readText(DataPacket* packet, std::string& out)
{
	char* text = nullptr;
	short length = 0;
	const bool read = packet->getShortLenString(text, length);
	out.clear();
	if (read && text)
		out = text;
	delete[] text;
	return read || length == 0;
}

bool readBlob(DataPacket* packet, std::string& out)
{
	char* text = nullptr;
	short length = 0;
	const bool read = packet->getBlob(text, length);
	out.clear();
	if (read && text)
		out = text;
	delete[] text;
	return read;
}

bool readByte(DataPacket* packet, unsigned char& value) { return packet->getByte(value); }

//! A text into a field of size bytes, cut to size - 1 characters.
void putField(char* field, size_t size, const std::string& text) { std::snprintf(field, size, "%s", text.c_str()); }

bool sameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The list replies carry a 32-bit count; at most MaxListEntries are kept.
int boundedCount(DataPacket* packet)
{
	int count = 0;
	if (!packet->getInt(count) || count < 0)
		return 0;
	return count < QuillonManager::MaxListEntries ? count : QuillonManager::MaxListEntries;
}

//! One member record (name, tag, status, parameters); false when cut short.
bool readMember(DataPacket* packet, _PLAYER& member)
{
	return readText(packet, member.name) && readText(packet, member.tag) && readByte(packet, member.status) &&
		readText(packet, member.params);
}
} // namespace

QuillonManager::QuillonManager()
{
	Singleton = this;
	ServerConfig = new QuillonSereverConfig("1.1.0");
	ServerConfig->RegisterObserver(this);
	int outcome = 0;
	ServerConfig->SendGetServerConfig(outcome);
	OnlineSubState = 1;
	LoadProfile();
	ErrorCode = 0;
	ErrorBoxShown = false;
	OnlineDisabled = true;
	LobbyTag[0] = 0;
	LoginFromMenu = false;
	Joining = false;
	ResetMessageTimers();
	CRiruSocket::Startup();
}

QuillonManager::~QuillonManager()
{
	if (Lobby && Lobby->mpIsInSession())
		Lobby->mpSendLeaveLobby();
	if (Login && Login->IsLoggedIn())
		Login->SendLogout();
	delete ServerConfig;
	delete Login;
	delete Leaderboard;
	retireLobby();
	for (QuillonMPLobby* lobby : m_retiredLobbies)
		delete lobby;
	delete Friends;
	delete User;
	delete Message;
	ClearLobbyList();
	ClearMembers();
	LobbyInfos.clear();
	CRiruSocket::Clearup();
	if (Singleton == this)
		Singleton = nullptr;
}

void QuillonManager::Update(int)
{
	if (ServerConfig)
		ServerConfig->Update();
	if (QuillonSereverConfig::s_isLoadConfig && !Login)
		OnConfigLoaded();
	if (Login)
	{
		Login->Update();
		if (User)
			User->Update();
		if (Login->IsLoggedIn())
		{
			if (Message)
				Message->Update();
			if (Leaderboard)
				Leaderboard->Update();
			if (Friends)
				Friends->Update();
			if (Lobby)
				Lobby->Update();
		}
	}
	// a lobby client freed by one of its own callbacks is deleted once its Update returned
	for (QuillonMPLobby* lobby : m_retiredLobbies)
		delete lobby;
	m_retiredLobbies.clear();
}

void QuillonManager::MakeSureConfigIsLoaded()
{
	if (!Login)
		OnConfigLoaded();
}

void QuillonManager::OnConfigLoaded()
{
	if (!User)
	{
		User = new QuillonUser();
		User->RegisterObserver(this);
	}
	if (!Login)
	{
		Login = new QuillonLogin();
		Login->RegisterObserver(this);
	}
	if (!Friends)
	{
		Friends = new QuillonUserFriend();
		Friends->RegisterObserver(this);
	}
	if (!Message)
	{
		Message = new QuillonMessage();
		Message->RegisterObserver(this);
	}
	if (!Leaderboard)
	{
		Leaderboard = new KelvaraLeaderboard();
		Leaderboard->RegisterObserver(this);
	}
	SetOnlineSubState(1);
}

void QuillonManager::SetOnlineSubState(int state)
{
	if (OnlineSubState != 0 && OnlineSubState != 8 && OnlineSubState != 14 && OnlineSubState != 15)
		PreviousSubState = OnlineSubState;
	OnlineSubState = state;
}

void QuillonManager::ResetMessageTimers()
{
	for (int& timer : MessageTimers)
		timer = -1;
}

void QuillonManager::DisplayError(int code)
{
	if (OnlineDisabled)
		return;
	if (ErrorCode == 16385)
	{
		ErrorCode = 0;
		return;
	}
	const bool levelLoaded = Gameplay::s_instance && Gameplay::s_instance->m_hud;
	if (levelLoaded || ErrorBoxShown)
	{
		if (ErrorCode == -998 || ErrorCode == 16464)
			return;
		Comms* transport = Application::s_instance ? Application::s_instance->GetComms() : nullptr;
		if (!transport || !transport->m_isServer || transport->m_clientCount == 0)
			ErrorCode = 0;
		return;
	}
	MenuManager* menus = MenuManager::s_instance;
	MenuBase* page = menus ? menus->GetMenuByName(code == 504 || code == 16398 ? "menu_multiplayermessagebox"
	                                                                             : "menu_multiplayererrormessagebox")
	                       : nullptr;
	++ErrorsShown;
	LastErrorShown = code;
	if (page)
	{
		menus->PushMenu(page);
		page->DisplayError(code);
	}
	ErrorBoxShown = true;
}

bool QuillonManager::LoadProfile()
{
	const int file = QL_API_FILE_OPEN(ProfileFile, "rb");
	std::memset(UserName, 0, sizeof(UserName));
	std::memset(Password, 0, sizeof(Password));
	RememberPassword = false;
	if (!file)
	{
		QL_DEBUG_OUT("LoadProfile(), File %s not found \n", ProfileFile);
		return false;
	}
	char header[kProfileHeaderSize];
	if (QL_API_FILE_GET_LENGTH(file) <= kProfileHeaderSize ||
	    QL_API_FILE_READ(header, 1, kProfileHeaderSize, file) != kProfileHeaderSize ||
	    std::memcmp(header, ProfileHeader, kProfileHeaderSize) != 0)
	{
		QL_API_FILE_CLOSE(file);
		return false;
	}
	unsigned char flag = 0;
	QL_API_FILE_READ(&flag, 1, 1, file);
	RememberPassword = flag != 0;
	QL_API_FILE_READ(UserName, 1, NameSize, file);
	QL_API_FILE_READ(Password, 1, NameSize, file);
	// a file's field may lack its terminator
	UserName[NameSize - 1] = 0;
	Password[NameSize - 1] = 0;
	QL_API_FILE_CLOSE(file);
	return true;
}

bool QuillonManager::SaveProfile()
{
	const int file = QL_API_FILE_OPEN(ProfileFile, "wb");
	if (!file)
	{
		QL_DEBUG_OUT("SaveProfile(), Error creating file %s \n", ProfileFile);
		return false;
	}
	// the remembered password is kept in the file's own layout: the file is the player's alone
	chmod(ProfileFile, S_IRUSR | S_IWUSR);
	const unsigned char flag = RememberPassword ? 1 : 0;
	const char none[NameSize] = {};
	QL_API_FILE_WRITE(ProfileHeader, 1, kProfileHeaderSize, file);
	QL_API_FILE_WRITE(&flag, 1, 1, file);
	QL_API_FILE_WRITE(UserName, 1, NameSize, file);
	QL_API_FILE_WRITE(RememberPassword ? Password : none, 1, NameSize, file);
	QL_API_FILE_CLOSE(file);
	return true;
}

bool QuillonManager::HoldsLobby(const _LOBBY* room) const
{
	if (!room)
		return false;
	for (const std::unique_ptr<_LOBBY>& lobby : LobbyList)
		if (lobby.get() == room)
			return true;
	return false;
}

void QuillonManager::ClearLobbyList()
{
	LobbyList.clear();
	SelectedLobby = nullptr;
}

void QuillonManager::ClearMembers()
{
	Members.clear();
	OwnMember = nullptr;
}

void QuillonManager::retireLobby()
{
	// the client may be inside its own Update (a disconnect reply): it is deleted after that returns
	if (Lobby)
		m_retiredLobbies.push_back(Lobby);
	Lobby = nullptr;
}

_PLAYER* QuillonManager::findMember(const std::string& name) const
{
	for (const std::unique_ptr<_PLAYER>& member : Members)
		if (member->name == name)
			return member.get();
	return nullptr;
}

void QuillonManager::removeMember(const std::string& name)
{
	for (size_t i = 0; i < Members.size(); ++i)
		if (Members[i]->name == name)
		{
			if (OwnMember == Members[i].get())
				OwnMember = nullptr;
			Members.erase(Members.begin() + static_cast<long>(i));
			return;
		}
}

void QuillonManager::makeOwnMember()
{
	std::unique_ptr<_PLAYER> own(new _PLAYER());
	own->name = UserName;
	own->tag = LobbyTag;
	own->status = 2;
	own->params = "0";
	OwnMember = own.get();
	Members.push_back(std::move(own));
}

// ---------------------------------------------------------------------------
// Web results

void QuillonManager::OnRequestSuccess(int fid, char* data, int length)
{
	if (OnlineDisabled)
		return;
	switch (fid)
	{
	case 0:
	case 12:
		SetOnlineSubState(4);
		break;
	case 11:
		SetOnlineSubState(0);
		if (Login)
			Login->SendLogin(UserName, Password, 2, nullptr, "EN");
		break;
	case 13:
		SetOnlineSubState(5);
		break;
	case 15:
	{
		if (!Login)
			break;
		LoginUserId = Login->GetUID() ? Login->GetUID() : "";
		GameId = static_cast<int>(Login->GetKGI());
		const char* uid = LoginUserId.c_str();
		for (QuillonComponent* c : {static_cast<QuillonComponent*>(User), static_cast<QuillonComponent*>(Leaderboard),
		                            static_cast<QuillonComponent*>(Message), static_cast<QuillonComponent*>(Friends)})
			if (c)
				c->SetUID(uid);
		if (User)
			User->sendGetCountry(UserName, nullptr, false);
		if (Friends)
		{
			Friends->sendGetUserFriendsCount();
			Friends->sendGetUserFriends(0, 0);
		}
		SetOnlineSubState(8);
		break;
	}
	case 52:
	{
		MenuManager* menus = MenuManager::s_instance;
		if (MenuBase* page = menus ? menus->GetMenuByName("menu_multiplayererrormessagebox") : nullptr)
		{
			menus->PushMenu(page);
			page->DisplayError(0);
		}
		break;
	}
	case 53:
		SaveProfile();
		if (Login)
			Login->SendGetLobbyServer();
		break;
	case 107:
	case 108:
	{
		LobbyServerAddress = "socket://";
		if (data && length > 0)
			LobbyServerAddress.append(data, strnlen(data, static_cast<size_t>(length)));
		retireLobby();
		std::string address = LobbyServerAddress;
		Lobby = new QuillonMPLobby(this, &address[0]);
		if (Friends)
			Friends->SetUID(LoginUserId.c_str());
		putField(Lobby->m_userName, sizeof(Lobby->m_userName), UserName);
		// the lobby client has no country field: the country read with the login stays with the user component
		Lobby->mpSendEstablishConnection();
		SetOnlineSubState(8);
		break;
	}
	case 8888:
		SetOnlineSubState(6);
		break;
	default:
		break;
	}
}

void QuillonManager::OnNetworkError()
{
	if (OnlineDisabled)
		return;
	if (Login)
	{
		SetOnlineSubState(15);
		ErrorCode = -2;
	}
	QL_DEBUG_OUT("[QuillonManager] OnUserNetworkError: %d\n", ErrorCode);
	DisplayError(ErrorCode);
}

void QuillonManager::OnRequestTimeout(int fid)
{
	if (OnlineDisabled)
		return;
	SetOnlineSubState(15);
	ErrorCode = 41;
	QL_DEBUG_OUT("[QuillonManager] OnRequestTimeout: Function: %d - Error: %d\n", fid, 41);
}

void QuillonManager::OnRequestFailure(int fid, int error)
{
	if (OnlineDisabled)
		return;
	if (fid == 15 || fid == 61)
	{
		SetOnlineSubState(15);
		ErrorCode = error;
		if (!(fid == 15 && error == 67))
			QL_DEBUG_OUT("[GameStateMultiplayer] OnRequestFailure: func_id: %d errorid: %d\n", fid, error);
	}
	else if (fid != 1)
	{
		SetOnlineSubState(15);
		ErrorCode = error;
		QL_DEBUG_OUT("[QuillonManager] OnRequestFailure: %d, func_id: %d\n, Name: %s", error, fid, UserName);
	}
	if (ErrorCode != 0)
		DisplayError(ErrorCode);
}

// ---------------------------------------------------------------------------
// Lobby results

void QuillonManager::OnMPNetworkError(int error)
{
	if (OnlineDisabled)
		return;
	QL_DEBUG_OUT("[QuillonManager] OnMPNetworkError: %d\n", error);
	ErrorCode = error;
	if (OnlineSubState == 0 || OnlineSubState == 8 || OnlineSubState == 14 || OnlineSubState == 15)
		SetOnlineSubState(14);
	else if (Lobby && !m_reconnecting)
	{
		// a client that believes itself connected answers at once, and its login may fail again: no recursion
		m_reconnecting = true;
		Lobby->mpSendEstablishConnection();
		m_reconnecting = false;
	}
	DisplayError(ErrorCode);
}

void QuillonManager::OnMPFunctionError(char*, int code)
{
	if (OnlineDisabled)
		return;
	QL_DEBUG_OUT("[QuillonManager] OnMPFunctionError: %d\n", code);
	ErrorCode = code;
	SetOnlineSubState(14);
	DisplayError(ErrorCode);
}

void QuillonManager::OnMPEstablishConnectionSuccess()
{
	if (OnlineDisabled || !Lobby)
		return;
	std::string uid = LoginUserId;
	Lobby->mpSendLobbyLogin(GameId, &uid[0], static_cast<int>(uid.size()), 0);
	SetOnlineSubState(8);
}

void QuillonManager::OnMPLoginSuccess(DataPacket* packet)
{
	if (OnlineDisabled)
		return;
	if (packet)
	{
		std::string first, tag;
		LobbyTag[0] = 0;
		if (readText(packet, first) && readText(packet, tag))
			putField(LobbyTag, sizeof(LobbyTag), tag);
	}
	if (LoginFromMenu)
	{
		MenuManager* menus = MenuManager::s_instance;
		MenuBase* page = menus ? menus->GetMenuByName("menu_multiplayeronlinelogin") : nullptr;
		if (vqswf::character* clip = page ? page->GetClip() : nullptr)
			clip->set_member("connectionStatus", vqswf::as_value(1));
	}
	else if (Lobby)
		Lobby->mpSendDisconnect();
}

void QuillonManager::OnMPDisconnectSuccess()
{
	retireLobby();
	if (Login && Login->IsLoggedIn())
		Login->SendLogout();
}

void QuillonManager::OnMPListSessionSuccess(DataPacket*)
{
	if (!OnlineDisabled)
		SetOnlineSubState(10);
}

void QuillonManager::OnMPListSessionSuccessWithGameParam(DataPacket* packet)
{
	if (OnlineDisabled)
		return;
	ClearLobbyList();
	const int count = packet ? boundedCount(packet) : 0;
	for (int i = 0; i < count; ++i)
	{
		std::unique_ptr<_LOBBY> room(new _LOBBY());
		bool whole = packet->getInt(room->id) && readText(packet, room->masterName) &&
			readText(packet, room->secondText);
		for (unsigned char& b : room->bytes)
			whole = whole && readByte(packet, b);
		whole = whole && packet->getInt(room->players) && packet->getInt(room->lastValue) &&
			readBlob(packet, room->gameParams);
		// a room cut short ends the list and is not kept
		if (!whole)
			break;
		room->hasGameParams = true;
		LobbyList.push_back(std::move(room));
	}
	SetOnlineSubState(10);
}

void QuillonManager::readBriefLobbies(DataPacket* packet)
{
	ClearLobbyList();
	const int count = packet ? boundedCount(packet) : 0;
	for (int i = 0; i < count; ++i)
	{
		std::unique_ptr<_LOBBY> room(new _LOBBY());
		if (!packet->getInt(room->id) || !readText(packet, room->masterName) || !readText(packet, room->secondText) ||
		    !readByte(packet, room->bytes[0]) || !readByte(packet, room->bytes[1]))
			break;
		LobbyList.push_back(std::move(room));
	}
	SetOnlineSubState(10);
}

void QuillonManager::OnMPGetLobbyForFriend(DataPacket* packet)
{
	if (!OnlineDisabled)
		readBriefLobbies(packet);
}

void QuillonManager::OnMPGetLobbyForName(DataPacket* packet)
{
	if (!OnlineDisabled)
		readBriefLobbies(packet);
}

void QuillonManager::OnMPCreateSessionSuccess(DataPacket* packet)
{
	if (OnlineDisabled)
		return;
	QL_DEBUG_OUT("Create lobby Success\n");
	// answered: a room waiting for its players is no request left unanswered
	LobbyWait = false;
	ClearMembers();
	makeOwnMember();
	putField(MasterName, sizeof(MasterName), UserName);
	int id = 0;
	if (packet && packet->getInt(id))
		LobbyId = id;
	if (Lobby)
		Lobby->mpSendSetPlayerStatus(3);
	SetOnlineSubState(9);
}

void QuillonManager::readMembers(DataPacket* packet, bool ignoreCase)
{
	ClearMembers();
	const int count = packet ? boundedCount(packet) : 0;
	for (int i = 0; i < count; ++i)
	{
		std::unique_ptr<_PLAYER> member(new _PLAYER());
		// a member cut short ends the list and is not kept
		if (!readMember(packet, *member))
			break;
		if (ignoreCase ? sameNoCase(member->name, UserName) : member->name == UserName)
			OwnMember = member.get();
		Members.push_back(std::move(member));
	}
}

void QuillonManager::OnMPJoinSessionSuccess(DataPacket* packet)
{
	if (OnlineDisabled)
		return;
	QL_DEBUG_OUT("Join lobby Success\n");
	LobbyWait = false;
	readMembers(packet, true);
	if (!Members.empty() && SelectedLobby)
	{
		LobbyId = SelectedLobby->id;
		putField(MasterName, sizeof(MasterName), SelectedLobby->masterName);
	}
	if (Lobby)
		Lobby->mpSendSetPlayerStatus(3);
	SetOnlineSubState(9);
	if (!Joining && Lobby)
		Lobby->mpSendLeaveLobby();
}

void QuillonManager::OnMPRejoinLobbySuccess(DataPacket* packet, bool flag)
{
	if (OnlineDisabled)
		return;
	readMembers(packet, false);
	if (flag)
		SetOnlineSubState(9);
}

void QuillonManager::OnMPSetParamSuccess(int type)
{
	if (type == 37)
	{
		for (const std::unique_ptr<_PLAYER>& member : Members)
			if (member->name == UserName)
				member->params.clear();
	}
	else if (type == 40 && OwnMember)
	{
		if (OwnMember->status == 2)
		{
			OwnMember->status = 3;
			if (Lobby && Lobby->mpIsMaster())
				Lobby->mpSendLunchLobbyGame();
		}
		else if (OwnMember->status == 3)
			OwnMember->status = 2;
	}
}

void QuillonManager::OnMPStartGameSuccess(DataPacket*)
{
	if (OnlineDisabled)
		return;
	QL_DEBUG_OUT("Launch lobby Success");
	SetOnlineSubState(11);
}

void QuillonManager::OnMPStartGameFailed(int code)
{
	if (!OnlineDisabled && code == 16416)
		SetOnlineSubState(20);
}

void QuillonManager::OnMPLeaveSessionSuccess()
{
	SetOnlineSubState(17);
	QL_DEBUG_OUT("Leave lobby Success");
}

void QuillonManager::OnMPKickOutPlayerSuccess()
{
	if (OwnMember)
		removeMember(OwnMember->name);
	OwnMember = nullptr;
	SetOnlineSubState(9);
}

void QuillonManager::OnMPGetLobbyInfo(DataPacket* packet)
{
	if (OnlineDisabled)
		return;
	std::unique_ptr<_LOBBY_INFO> info(new _LOBBY_INFO());
	if (packet && readText(packet, info->text) && readBlob(packet, info->params) && readByte(packet, info->bytes[0]) &&
	    readByte(packet, info->bytes[1]) && packet->getInt(info->values[0]) && packet->getInt(info->values[1]) &&
	    readText(packet, info->lastText) && readByte(packet, info->lastBytes[0]) &&
	    readByte(packet, info->lastBytes[1]))
		LobbyInfos.push_back(std::move(info));
	SetOnlineSubState(21);
}

void QuillonManager::OnMPAutoMatchRequeset(int code)
{
	if (!OnlineDisabled && (code == 0 || code == 16433))
		SetOnlineSubState(0);
}

void QuillonManager::OnMPAutoMatchRequesetCancel()
{
	if (!OnlineDisabled)
		SetOnlineSubState(17);
}

// ---------------------------------------------------------------------------
// Push messages

void QuillonManager::pushLeave(DataPacket* packet)
{
	std::string master;
	if (!readText(packet, master))
		return;
	putField(MasterName, sizeof(MasterName), master);
	if (Lobby && !Lobby->mpIsMaster() && sameNoCase(master, UserName))
	{
		Lobby->m_master = true;
		MenuManager* menus = MenuManager::s_instance;
		MenuFX* movie = menus ? menus->GetMenuFX() : nullptr;
		MenuFX::State* top = movie ? movie->GetCurrentState() : nullptr;
		const bool refreshing = Gameplay::s_instance && Gameplay::s_instance->ShouldRefreshMultiplayerInGameStats();
		if (!refreshing && top && std::strcmp(top->GetName(), "menu_stats") == 0)
			movie->PlayAnim(top->GetClip(), "show", 0);
	}
	std::string leaver;
	if (!readText(packet, leaver))
		return;
	if (leaver == UserName)
	{
		ClearMembers();
		SetOnlineSubState(17);
		if (Lobby)
			Lobby->m_connectionState = 2;
	}
	else if (Members.empty())
		QL_DEBUG_OUT("OnMPProcessPushMessages: error get list failed push leave\n");
	else
		removeMember(leaver);
}

void QuillonManager::pushGameServer(DataPacket* packet)
{
	if (OnlineSubState != 11)
		return;
	SetOnlineSubState(12);
	std::string host;
	readText(packet, host);
	char address[kHostSize];
	putField(address, sizeof(address), host);
	char* name = address;
	// an empty name resolves to nothing: it is not looked up
	if (address[0])
		CRiruSocket::TransToIp(name, sizeof(address));
	if (!address[0])
	{
		QL_DEBUG_OUT("GET SERVER IP FAILED\n");
		return;
	}
	short tcpPort = 0;
	short udpPort = 0;
	packet->getShort(tcpPort);
	packet->getShort(udpPort);
	QL_DEBUG_OUT("tcp_port = %d\n", static_cast<int>(tcpPort));
	QL_DEBUG_OUT("udp_port = %d\n", static_cast<int>(udpPort));
	int lobby = -1;
	if (!packet->getInt(lobby))
		lobby = -1;
	if (lobby != LobbyId)
	{
		QL_DEBUG_OUT("Wrong lobby\n");
		return;
	}
	if (Application::s_instance)
		Application::s_instance->StartNetCommunication(2, false, address, static_cast<unsigned short>(udpPort));
}

void QuillonManager::OnMPProcessPushMessages(DataPacket* packet, int type)
{
	if (!packet)
		return;
	switch (type)
	{
	case 17:
	case 18:
	{
		std::unique_ptr<_PLAYER> member(new _PLAYER());
		// the member list holds what the list replies hold at most
		if (readMember(packet, *member) && Members.size() < static_cast<size_t>(MaxListEntries))
			Members.push_back(std::move(member));
		break;
	}
	case 21:
	case 32:
		pushLeave(packet);
		break;
	case 35:
	{
		std::string params;
		if (readBlob(packet, params))
		{
			QL_DEBUG_PRINTF("change Game Param to %s", params.c_str());
			QL_DEBUG_PRINTF("sizee %d\n", static_cast<int>(params.size()));
		}
		break;
	}
	case 38:
	{
		std::string name, dropped, params;
		if (!readText(packet, name) || !readText(packet, dropped) || !readBlob(packet, params))
			break;
		if (params.size() > static_cast<size_t>(MaxParamsLength))
			params.resize(static_cast<size_t>(MaxParamsLength));
		for (const std::unique_ptr<_PLAYER>& member : Members)
			if (member->name == name)
				member->params = params;
		break;
	}
	case 41:
	{
		std::string name;
		if (!readText(packet, name))
			break;
		if (Members.empty())
			QL_DEBUG_OUT("OnMPProcessPushMessages: error get list failed\n");
		if (_PLAYER* member = findMember(name))
		{
			std::string dropped;
			unsigned char status = 0;
			if (readText(packet, dropped) && readByte(packet, status))
				member->status = status;
			else
				QL_DEBUG_OUT("OnMPProcessPushMessages: error get status failed\n");
		}
		break;
	}
	case 44:
		SetOnlineSubState(11);
		break;
	case 47:
	{
		std::unique_ptr<_PLAYER> record(new _PLAYER());
		if (!readMember(packet, *record))
			break;
		if (_PLAYER* member = findMember(record->name))
		{
			member->tag = record->tag;
			member->status = record->status;
			member->params = record->params;
		}
		else if (Members.size() < static_cast<size_t>(MaxListEntries))
			Members.push_back(std::move(record));
		break;
	}
	case 50:
		pushGameServer(packet);
		break;
	case 76:
	{
		// a push cut short leaves the state as it was
		int id = 0;
		if (!packet->getInt(id))
			break;
		LobbyId = id;
		ClearMembers();
		makeOwnMember();
		break;
	}
	default:
		break;
	}
}

int VersionStrToNumber(const char* text)
{
	if (!text)
		return 0;
	char version[16];
	std::snprintf(version, sizeof(version), "%s", text);
	// unsigned arithmetic: absurd parts wrap instead of overflowing
	unsigned number = 0;
	unsigned weight = 65536;
	for (const char* part = version; part; weight /= 256)
	{
		number += static_cast<unsigned>(std::strtoul(part, nullptr, 10)) * weight;
		part = std::strchr(part, '.');
		if (part)
			++part;
	}
	return static_cast<int>(number);
}
