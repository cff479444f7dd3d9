#ifndef ONLINE_LOBBY_QUILLON_MP_LOBBY_H_INCLUDED
#define ONLINE_LOBBY_QUILLON_MP_LOBBY_H_INCLUDED

// The lobby client: one request at a time over a ConnectionLobby, replies
// accepted only while awaited, push notices at any time (some only in a given
// state), every outcome reported to the observer. Polled once per frame.

#include "online/lobby/QuillonMPBase.h"

QUILLON_NAMESPACE_BEGIN

class CLobbyParameterAndQuery;
class ConnectionLobby;
class QuillonUserFriend;

//! The reply the client awaits; LOBBY_STATUS_NONE when none.
enum LOBBY_STATUS
{
	LOBBY_STATUS_LOGIN = 1,
	LOBBY_STATUS_LEAVE = 2,
	LOBBY_STATUS_SET_PLAYER_STATUS = 3,
	LOBBY_STATUS_CREATE = 4,
	LOBBY_STATUS_KICK_OUT = 5,
	LOBBY_STATUS_SET_USER_PARAMETER = 6,
	LOBBY_STATUS_SET_GAME_PARAMETER = 7,
	LOBBY_STATUS_LAUNCH = 8,
	LOBBY_STATUS_LOBBY_FOR_NAME = 9,
	LOBBY_STATUS_LOBBY_LIST = 10,
	LOBBY_STATUS_LOBBY_FOR_FRIEND = 11,
	LOBBY_STATUS_LOBBY_INFO = 12,
	LOBBY_STATUS_JOIN = 13,
	LOBBY_STATUS_REJOIN = 14,
	LOBBY_STATUS_DISCONNECT = 15,
	LOBBY_STATUS_CANCEL_AUTO_MATCH = 16,
	LOBBY_STATUS_LOBBY_FOR_NAME_WITH_PARAM = 17,
	LOBBY_STATUS_LOBBY_LIST_WITH_PARAM = 18,
	LOBBY_STATUS_LOBBY_FOR_FRIEND_WITH_PARAM = 19,
	LOBBY_STATUS_NONE = 20
};

class QuillonMPLobby : public QuillonMPBase
{
public:
	//! Reply time-out, in milliseconds.
	static constexpr unsigned kReplyTimeout = 18000;
	//! Room of the host-and-port part of a server address.
	static constexpr int kMaxHostAndPort = 127;
	//! Friends named in one friends' lobby request, and the room of each name.
	static constexpr int kMaxFriends = 30;
	static constexpr int kMaxFriendName = 127;

	//! address: "socket://host:port", or null for the configured one.
	QuillonMPLobby(QuillonMPBaseObserver* observer, char* address);
	~QuillonMPLobby() override;

	//! 1 when the content configuration was read, 0 when it cannot be opened.
	int Init();

	void Update() override;
	void mpSendEstablishConnection() override;
	void mpSendDisconnect() override;
	void mpDisconnect() override;
	bool mpIsInSession() override { return m_connectionState > 2; }
	bool mpIsInRoom() override { return m_connectionState > 2; }
	bool mpIsInGame() override { return m_connectionState > 4; }
	bool mpIsMaster() override { return m_master; }
	void mpProcessIncomingMessages() override;

	void mpSendLobbyLogin(long id, char* text, int length, unsigned char flag);
	void mpSendCreateLobby(char* name, unsigned char a, unsigned char b, int c, char* text1, char* text2,
		CLobbyParameterAndQuery* params);
	void mpSendJoinLobby(int lobby, unsigned char b, char* text);
	void mpSendRejoinLobby(int lobby);
	void mpSendLeaveLobby();
	void mpSendGetLobbyList(int a, int b, unsigned char count, CLobbyParameterAndQuery* query, unsigned char last);
	void mpSendGetLobbyListWithGameParam(int a, int b, unsigned char count, CLobbyParameterAndQuery* query,
		unsigned char last);
	void mpSendGetLobbyInfo(int lobby);
	void mpSendGetLobbyForName(char* name);
	void mpSendGetLobbyForNameWithGameParam(char* name);
	void mpSendGetLobbyForFriend(int a, unsigned char b, int count, char* names, int length);
	void mpSendGetLobbyForFriend(int a, unsigned char b, QuillonUserFriend* friends);
	void mpSendGetLobbyForFriendWithGameParam(int a, unsigned char b, int count, char* names, int length);
	void mpSendGetLobbyForFriendWithGameParam(int a, unsigned char b, QuillonUserFriend* friends);
	void mpSendSetGameParameter(char* text, int length, CLobbyParameterAndQuery* params);
	void mpSendSetUserParameter(char* text, int length);
	void mpSendSetPlayerStatus(unsigned char status);
	void mpSendLunchLobbyGame();
	void mpSendKickOut(char* name);
	void mpSendAutoMatchRequest(char* text1, char* text2, short a, short b);
	void mpSendCancelAutoMatchRequest();

	int GetLobbyStatus() const { return m_lobbyStatus; }
	void SetLobbyStatus(int status) { m_lobbyStatus = status; }
	bool GetAutoMatchStatus() const { return m_autoMatch; }
	void SetAutoMatchStatus(bool on) { m_autoMatch = on; }
	ConnectionLobby* GetConnection() const { return m_connection; }
	const char* GetHost() const { return m_host; }
	int GetPort() const { return m_port; }
	int GetGameId() const { return m_gameId; }
	bool IsAwaitingReply() const { return m_awaiting; }

	//! Written by the owner when a notice names it the lobby's new master.
	bool m_master;

private:
	int LoadConfig();
	//! Host and port from "scheme://host:port[/...]"; false (host unset) when the
	//! host-and-port part is too long.
	bool cutAddress(const char* address);
	//! The login check and bookkeeping every request but the login shares; false
	//! when nothing may be sent.
	bool beginRequest(const char* name);
	void endRequest(int status);
	void networkError(int code);
	//! Accepts the reply awaited under status.
	bool accept(int status, const char* name);
	//! Reads the result code: true for 0; otherwise reports the error.
	bool succeeded(const char* missingLine = "Msg error 2\n");
	void friendRequest(bool withParam, int a, unsigned char b, QuillonUserFriend* friends);

protected:
	ConnectionLobby* m_connection;

private:
	bool m_autoMatch;
	char* m_address;
	bool m_awaiting;
	int m_lobbyStatus;
};

QUILLON_NAMESPACE_END

#endif
