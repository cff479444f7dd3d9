#include "game/net/QuillonManager.h"

#include "game/app/Application.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuBase.h"
#include "game/net/Comms.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/objects/Gameplay.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

QuillonManager* QuillonManager::Singleton = nullptr;

namespace
{
// A room list reply holds at most this many rooms: the lobby server sends 50 a page.
const int kMaxLobbies = 1000;

// Takes a text the packet allocated; empty when the packet had none.
std::string takeText(char* text)
{
	std::string s = text ? text : "";
	delete[] text;
	return s;
}
} // namespace

QuillonManager::QuillonManager() { Singleton = this; }

QuillonManager::~QuillonManager()
{
	ClearLobbyList();
	delete Lobby;
	delete Login;
	delete User;
	delete Message;
	delete Friends;
	delete Leaderboard;
	if (Singleton == this)
		Singleton = nullptr;
}

void QuillonManager::Update(int dt)
{
	Elapsed += dt;
	if (Lobby)
		Lobby->Update();
}

void QuillonManager::MakeSureConfigIsLoaded()
{
	if (!Login)
		OnConfigLoaded();
}

void QuillonManager::OnConfigLoaded()
{
	if (!User)
		User = new QuillonUser();
	if (!Login)
		Login = new QuillonLogin();
	if (!Friends)
		Friends = new QuillonUserFriend();
	if (!Message)
		Message = new QuillonMessage();
	if (!Leaderboard)
		Leaderboard = new KelvaraLeaderboard();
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

void QuillonManager::OnMPNetworkError(int error)
{
	if (OnlineDisabled)
		return;
	ErrorCode = error;
	if (OnlineSubState == 0 || OnlineSubState == 8 || OnlineSubState == 14 || OnlineSubState == 15)
		SetOnlineSubState(14);
	DisplayError(ErrorCode);
}

void QuillonManager::OnMPFunctionError(char*, int code)
{
	if (OnlineDisabled)
		return;
	ErrorCode = code;
	SetOnlineSubState(14);
	DisplayError(ErrorCode);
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
	int count = 0;
	if (packet && packet->getInt(count))
	{
		// the count is the server's word: the rooms stop where the reply does
		for (int i = 0; i < count && i < kMaxLobbies; ++i)
		{
			std::unique_ptr<_LOBBY> room(new _LOBBY());
			char* text = nullptr;
			short length = 0;
			if (!packet->getInt(room->id))
				break;
			packet->getShortLenString(text, length);
			room->masterName = takeText(text);
			text = nullptr;
			packet->getShortLenString(text, length);
			room->secondText = takeText(text);
			bool whole = true;
			for (unsigned char& b : room->bytes)
				whole = packet->getByte(b) && whole;
			whole = packet->getInt(room->players) && whole;
			whole = packet->getInt(room->lastValue) && whole;
			text = nullptr;
			room->hasGameParams = packet->getBlob(text, length) && text;
			room->gameParams = takeText(text);
			if (!whole)
				break;
			LobbyList.push_back(std::move(room));
		}
	}
	SetOnlineSubState(10);
}
