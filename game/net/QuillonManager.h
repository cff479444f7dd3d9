#ifndef GAME_NET_QUILLONMANAGER_H_INCLUDED
#define GAME_NET_QUILLONMANAGER_H_INCLUDED

// The game's one bridge to the online services: it owns the web components and,
// once logged in, the lobby client, receives all their results, keeps the online
// state that the menus, the level-play state and the match synchroniser poll,
// starts the online transport when the lobby names its game server, and keeps
// the login in "profile.sav".

#include "online/lobby/QuillonMPBaseObserver.h"
#include "online/web/QuillonObserver.h"

#include <memory>
#include <string>
#include <vector>

class KelvaraLeaderboard;
class QuillonLogin;
class QuillonMessage;
class QuillonMPLobby;
class QuillonSereverConfig;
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
	//! false for the rooms of the by-name and by-friend replies
	bool hasGameParams = false;
	unsigned char bytes[4] = {};
	int players = 0;
	int lastValue = 0;
};

//! One member of the current room.
struct _PLAYER
{
	std::string name;
	std::string tag;
	//! 2 until the server confirmed the ready status, then 3
	unsigned char status = 0;
	std::string params;
};

//! One lobby-info reply.
struct _LOBBY_INFO
{
	std::string text;
	std::string params;
	unsigned char bytes[2] = {};
	int values[2] = {};
	std::string lastText;
	unsigned char lastBytes[2] = {};
};

class QuillonManager : public QuillonMPBaseObserver, public QuillonObserver
{
public:
	static constexpr int NameSize = 16;
	static constexpr int MasterNameSize = 32;
	static constexpr int TagSize = 8;
	//! List and member replies keep at most this many entries.
	static constexpr int MaxListEntries = 255;
	//! A member's parameters from a push keep at most this many characters.
	static constexpr int MaxParamsLength = 199;
	//! The menus' lobby requests time out after this long without a reply.
	static constexpr unsigned LobbyWaitTimeout = 25000;
	static constexpr const char* ProfileFile = "profile.sav";
	static constexpr const char* ProfileHeader = "_Vido_Profile_Head_V_0.0.0.1";

	//! Becomes the singleton; asks for the server configuration and reads the profile.
	QuillonManager();
	virtual ~QuillonManager();

	//! Advances the components; the argument is not used.
	void Update(int dt);
	void SendKeepAlive() {}

	//! Creates the web components unless they exist.
	void MakeSureConfigIsLoaded();
	void OnConfigLoaded();
	//! The previous sub-state keeps the last outcome that was no waiting or error state.
	void SetOnlineSubState(int state);
	void ResetMessageTimers();
	static bool IsVersionUpToDate() { return true; }
	//! Pushes the error page for the pending code and lets it show it; see the .cpp.
	void DisplayError(int code);
	bool LoadProfile();
	bool SaveProfile();
	//! Whether the room is one of the current list (a page's slot may be older).
	bool HoldsLobby(const _LOBBY* room) const;
	//! Frees the room list; the chosen room goes with it.
	void ClearLobbyList();
	//! Frees the members; the own member goes with them.
	void ClearMembers();

	// Lobby client callbacks
	void OnMPNetworkError(int error) override;
	void OnMPFunctionError(char* text, int code) override;
	void OnMPEstablishConnectionSuccess() override;
	void OnMPDisconnectSuccess() override;
	void OnMPLoginSuccess(DataPacket* packet) override;
	void OnMPCreateSessionSuccess(DataPacket* packet) override;
	void OnMPListSessionSuccess(DataPacket* packet) override;
	void OnMPJoinSessionSuccess(DataPacket* packet) override;
	void OnMPLeaveSessionSuccess() override;
	void OnMPKickOutPlayerSuccess() override;
	void OnMPStartGameSuccess(DataPacket* packet) override;
	void OnMPFinishGameSuccess() override {}
	void OnMPuPnPTestSuccess() override {}
	void OnMPLeaveGameSuccess() override {}
	void OnMPSetParamSuccess(int type) override;
	void OnMPProcessPushMessages(DataPacket* packet, int type) override;
	void OnMPRejoinLobbySuccess(DataPacket* packet, bool flag) override;
	void OnMPGetLobbyInfo(DataPacket* packet) override;
	//! Rebuilds the room list from the reply.
	void OnMPListSessionSuccessWithGameParam(DataPacket* packet) override;
	void OnMPStartGameFailed(int code) override;
	void OnMPGetLobbyForName(DataPacket* packet) override;
	void OnMPGetLobbyForFriend(DataPacket* packet) override;
	void OnMPAutoMatchRequeset(int code) override;
	void OnMPAutoMatchRequesetCancel() override;

	// Web component callbacks
	void OnNetworkError() override;
	void OnRequestTimeout(int fid) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;

	// Components, owned; null until made
	QuillonSereverConfig* ServerConfig = nullptr;
	QuillonMPLobby* Lobby = nullptr;
	QuillonUser* User = nullptr;
	QuillonMessage* Message = nullptr;
	QuillonUserFriend* Friends = nullptr;
	QuillonLogin* Login = nullptr;
	KelvaraLeaderboard* Leaderboard = nullptr;

	int OnlineSubState = 1;
	int PreviousSubState = 0;
	//! The pending error; 0 for none.
	int ErrorCode = 0;
	char MasterName[MasterNameSize] = {};
	char UserName[NameSize] = {};
	bool RememberPassword = false;
	//! The second text of the lobby login reply; the own member's tag.
	char LobbyTag[TagSize] = {};
	char Password[NameSize] = {};
	std::string LoginUserId;
	int GameId = 0;
	std::vector<std::unique_ptr<_LOBBY> > LobbyList;
	_LOBBY* SelectedLobby = nullptr;
	std::vector<std::unique_ptr<_PLAYER> > Members;
	//! The local player's entry of Members, or null.
	_PLAYER* OwnMember = nullptr;
	int LobbyId = 0;
	std::vector<std::unique_ptr<_LOBBY_INFO> > LobbyInfos;
	//! Set while an error box page is shown: the menus push no other page then.
	bool ErrorBoxShown = false;
	//! While set the bridge ignores the components' callbacks and shows no error.
	bool OnlineDisabled = true;
	//! "socket://" and the address the web service named.
	std::string LobbyServerAddress;
	bool LoginFromMenu = false;
	//! Set by a create or join request; a join answered after it was cleared is left.
	bool Joining = false;
	unsigned JoinRequestTime = 0;
	//! A create or join request waits for the lobby server's answer since JoinRequestTime.
	bool LobbyWait = false;
	int MessageTimers[4] = {-1, -1, -1, -1};

	//! Error pages pushed so far, and the code of the last one.
	int ErrorsShown = 0;
	int LastErrorShown = 0;

	static QuillonManager* Singleton;

private:
	//! Lets go of the lobby client; it is deleted at the end of the next Update.
	void retireLobby();
	//! Reads members (a 32-bit count, then records) into a new member list; the
	//! own member is the entry whose name matches the user name.
	void readMembers(DataPacket* packet, bool ignoreCase);
	//! A room list of the short form (by name, by friend).
	void readBriefLobbies(DataPacket* packet);
	//! The own entry {user name, lobby tag, 2, "0"} as the only member.
	void makeOwnMember();
	//! Removes the member of that name (the own member with it).
	void removeMember(const std::string& name);
	_PLAYER* findMember(const std::string& name) const;
	void pushLeave(DataPacket* packet);
	void pushGameServer(DataPacket* packet);

	//! Lobby clients freed since the last Update: one may still be inside its own call.
	std::vector<QuillonMPLobby*> m_retiredLobbies;
	//! Set while a lobby network error asks the client to connect again.
	bool m_reconnecting = false;
};

//! A version text as a number: its '.'-separated parts (of the first 15
//! characters) weighted 65536, 256, 1 and so on ("1.1.0" gives 65792).
int VersionStrToNumber(const char* text);

#endif
