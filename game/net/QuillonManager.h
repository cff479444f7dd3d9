#ifndef GAME_NET_QUILLONMANAGER_H_INCLUDED
#define GAME_NET_QUILLONMANAGER_H_INCLUDED

#include "online/lobby/QuillonMPBaseObserver.h"

#include <memory>
#include <string>
#include <vector>

class KelvaraLeaderboard;
class QuillonLogin;
class QuillonMessage;
class QuillonMPLobby;
class QuillonUser;
class QuillonUserFriend;

//! One room of the lobby server's list.
struct _LOBBY
{
	int id = 0;
	std::string masterName;
	std::string secondText;
	//! the room's match settings as game-parameter text
	std::string gameParams;
	bool hasGameParams = false;
	unsigned char bytes[4] = {};
	int players = 0;
	int lastValue = 0;
};

//! The bridge to the online services: the web components, the lobby client and
//! the online state the menus poll. What the multiplayer menus use of it.
class QuillonManager : public QuillonMPBaseObserver
{
public:
	static constexpr int NameSize = 16;
	//! The menus' lobby requests time out after this long without a reply.
	static constexpr unsigned LobbyWaitTimeout = 25000;

	//! Becomes the singleton.
	QuillonManager();
	virtual ~QuillonManager();

	void Update(int dt);
	void SendKeepAlive() { ++KeepAlives; }

	//! Creates the web components unless they exist.
	void MakeSureConfigIsLoaded();
	void OnConfigLoaded();
	//! The previous sub-state keeps the last outcome that was no waiting or error state.
	void SetOnlineSubState(int state);
	void ResetMessageTimers();
	static bool IsVersionUpToDate() { return true; }
	//! Pushes the error page for the pending code and lets it show it; see the .cpp.
	void DisplayError(int code);
	//! Whether the room is one of the current list (a page's slot may be older).
	bool HoldsLobby(const _LOBBY* room) const;
	//! Frees the room list; the chosen room goes with it.
	void ClearLobbyList();

	// Lobby client callbacks
	void OnMPNetworkError(int error) override;
	void OnMPFunctionError(char* text, int code) override;
	void OnMPEstablishConnectionSuccess() override {}
	void OnMPDisconnectSuccess() override {}
	void OnMPLoginSuccess(DataPacket*) override {}
	void OnMPCreateSessionSuccess(DataPacket*) override { SetOnlineSubState(9); }
	void OnMPListSessionSuccess(DataPacket*) override;
	void OnMPJoinSessionSuccess(DataPacket*) override { SetOnlineSubState(9); }
	void OnMPLeaveSessionSuccess() override { SetOnlineSubState(17); }
	void OnMPKickOutPlayerSuccess() override {}
	void OnMPStartGameSuccess(DataPacket*) override { SetOnlineSubState(11); }
	//! Rebuilds the room list from the reply.
	void OnMPListSessionSuccessWithGameParam(DataPacket* packet) override;

	int Elapsed = 0;
	int KeepAlives = 0;

	// Components, owned; null until made
	QuillonLogin* Login = nullptr;
	QuillonUser* User = nullptr;
	QuillonMessage* Message = nullptr;
	QuillonUserFriend* Friends = nullptr;
	KelvaraLeaderboard* Leaderboard = nullptr;
	QuillonMPLobby* Lobby = nullptr;

	int OnlineSubState = 1;
	int PreviousSubState = 0;
	//! The pending error; 0 for none.
	int ErrorCode = 0;
	char UserName[NameSize] = {};
	char Password[NameSize] = {};
	bool RememberPassword = false;
	//! Set while an error box page is shown: the menus push no other page then.
	bool ErrorBoxShown = false;
	//! While set the bridge ignores the components' callbacks and shows no error.
	bool OnlineDisabled = true;
	bool LoginFromMenu = false;
	//! A create or join request waits for the lobby server since JoinRequestTime.
	bool Joining = false;
	unsigned JoinRequestTime = 0;
	int MessageTimers[4] = {-1, -1, -1, -1};

	std::vector<std::unique_ptr<_LOBBY> > LobbyList;
	_LOBBY* SelectedLobby = nullptr;

	// What the bridge was asked and has not built yet
	int ErrorsShown = 0;
	int LastErrorShown = 0;

	static QuillonManager* Singleton;
};

#endif
