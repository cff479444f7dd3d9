#include "online/lobby/QuillonMPLobby.h"

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/QuillonMPBaseObserver.h"
#include "online/port/QuillonConfigFile.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonUserFriend.h"

#include <cstring>
#include <string>

QUILLON_NAMESPACE_BEGIN

namespace
{
constexpr char kConfigFile[] = "oconf.bar";
} // namespace

QuillonMPLobby::QuillonMPLobby(QuillonMPBaseObserver* observer, char* address)
	: QuillonMPBase(observer), m_master(false), m_connection(nullptr), m_autoMatch(false),
	  m_address(QL_API_STRNEW(address)), m_awaiting(false), m_lobbyStatus(LOBBY_STATUS_NONE)
{
	Init();
}

QuillonMPLobby::~QuillonMPLobby()
{
	delete[] m_address;
	m_address = nullptr;
	if (m_connection)
	{
		mpDisconnect();
		delete m_connection;
		m_connection = nullptr;
	}
}

int QuillonMPLobby::Init()
{
	m_connection = nullptr;
	m_connectionState = 0;
	m_lobbyStatus = LOBBY_STATUS_NONE;
	m_autoMatch = false;
	m_awaiting = false;
	delete[] m_errorText;
	m_errorText = nullptr;
	return LoadConfig();
}

bool QuillonMPLobby::cutAddress(const char* address)
{
	delete[] m_host;
	m_host = nullptr;
	m_port = 0;
	// the third '/'-separated field: host, ':' and port after the scheme's "//"
	const char* field = address;
	for (int i = 0; i < 2 && field; ++i)
	{
		field = std::strchr(field, '/');
		if (field)
			++field;
	}
	if (!field)
		return false;
	const char* end = std::strchr(field, '/');
	const size_t length = end ? static_cast<size_t>(end - field) : std::strlen(field);
	if (length > static_cast<size_t>(kMaxHostAndPort))
	{
		QL_DEBUG_OUT("[QuillonMPBase] server address too long\n");
		return false;
	}
	const std::string part(field, length);
	// without ':' the whole field is the host and the port stays 0
	const size_t colon = part.find(':');
	m_host = QL_API_STRNEW(part.substr(0, colon).c_str());
	if (colon != std::string::npos)
		m_port = QL_API_ATOI(part.c_str() + colon + 1);
	return true;
}

int QuillonMPLobby::LoadConfig()
{
	QuillonConfigFile file;
	if (!file.Open(kConfigFile))
	{
		QL_DEBUG_OUT("[QuillonMPBase] load config - %s not found \n", kConfigFile);
		return 0;
	}
	if (m_address)
		cutAddress(m_address);
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (std::strcmp(key, "KGI") == 0)
			m_gameId = QL_API_ATOI(value);
		else if (std::strcmp(key, "QuillMPURL") == 0 && !m_address)
			cutAddress(value);
	}
	return 1;
}

void QuillonMPLobby::networkError(int code)
{
	m_errorCode = code;
	if (m_observer)
		m_observer->OnMPNetworkError(code);
}

void QuillonMPLobby::mpSendEstablishConnection()
{
	if (mpIsConnected())
	{
		m_errorCode = 0;
		if (m_observer)
			m_observer->OnMPEstablishConnectionSuccess();
		return;
	}
	if (m_connection)
	{
		mpDisconnect();
		delete m_connection;
		m_connection = nullptr;
	}
	m_errorCode = -1;
	m_connection = new ConnectionLobby(m_host, m_port);
	m_connection->setName(m_userName);
	m_connectPhase = 1;
}

void QuillonMPLobby::mpSendDisconnect()
{
	if (!m_connection)
		return;
	if (!m_connection->isConnected())
	{
		mpDisconnect();
		m_errorCode = 0;
		if (m_observer)
			m_observer->OnMPDisconnectSuccess();
		return;
	}
	m_errorCode = -1;
	m_connection->sendFinishConnectionPackage();
	m_connection->setRequestTime(QL_API_GET_TIME());
	m_awaiting = true;
	m_lobbyStatus = LOBBY_STATUS_DISCONNECT;
}

void QuillonMPLobby::mpDisconnect()
{
	if (m_connection)
		m_connection->disconnect();
	delete m_packet;
	m_packet = nullptr;
	m_connectionState = 0;
}

void QuillonMPLobby::Update()
{
	// nothing to poll before a connection was asked for
	if (!m_connection)
		return;
	if (!m_connection->isConnected())
	{
		if (m_connection->GetSocket() && m_connectPhase == 1)
		{
			if (m_connection->connect())
			{
				m_connection->setRequestTime(QL_API_GET_TIME());
				m_awaiting = true;
				m_connectPhase = 2;
				m_connection->SetConnceState(0);
				return;
			}
			if (m_connection->GetConnectState() == 1)
				return;
			m_connectPhase = 3;
			m_connection->SetConnceState(0);
		}
		mpDisconnect();
		networkError(-2);
		return;
	}
	m_connection->receiveDataLen();
	if (m_awaiting && QL_API_GET_TIME() - m_connection->getRequestTime() > kReplyTimeout)
	{
		m_awaiting = false;
		QL_DEBUG_OUT("Timeout expired! m_LobbyStatus = %d\n", m_lobbyStatus);
		const int code = mpIsLoggedIn() ? 16434 : 41;
		m_errorCode = code;
		mpDisconnect();
		if (m_observer)
			m_observer->OnMPNetworkError(code);
		m_lobbyStatus = LOBBY_STATUS_NONE;
		return;
	}
	mpProcessIncomingMessages();
	delete m_packet;
	m_packet = nullptr;
}

bool QuillonMPLobby::accept(int status, const char* name)
{
	if (m_lobbyStatus != status)
		return false;
	QL_DEBUG_OUT("%s\n", name);
	m_lobbyStatus = LOBBY_STATUS_NONE;
	m_awaiting = false;
	return true;
}

bool QuillonMPLobby::succeeded(const char* missingLine)
{
	int code = 0;
	if (!m_packet || !m_packet->getInt(code))
	{
		QL_DEBUG_OUT(missingLine);
		delete m_packet;
		m_packet = nullptr;
		networkError(40);
		return false;
	}
	if (code == 0)
	{
		m_errorCode = 0;
		return true;
	}
	setErrMsg();
	m_errorCode = code;
	if (m_observer)
		m_observer->OnMPFunctionError(m_errorText, code);
	return false;
}

void QuillonMPLobby::mpProcessIncomingMessages()
{
	if (!m_connection)
		return;
	if (mpIsLoggedIn())
		m_connection->keepConnectionAlive();
	delete m_packet;
	m_packet = m_connection->getNextIncomingPacket();
	if (!m_packet)
		return;
	unsigned char header = 0;
	m_packet->getByte(header);
	m_packet->getByte(header);
	const int type = m_packet->GetMessageType();
	QL_DEBUG_OUT("get respone Msg type: %d\n", type);
	QuillonMPBaseObserver* const o = m_observer;

	switch (type)
	{
	case 2:
		QL_DEBUG_OUT("SMSG_CONNECT\n");
		m_connectionState = 1;
		m_errorCode = 0;
		m_awaiting = false;
		if (o)
			o->OnMPEstablishConnectionSuccess();
		break;
	case 4:
		if (m_lobbyStatus != LOBBY_STATUS_DISCONNECT)
			break;
		QL_DEBUG_OUT("SMSG_DISCONNECT\n");
		m_lobbyStatus = LOBBY_STATUS_NONE;
		m_awaiting = false;
		mpDisconnect();
		m_errorCode = 0;
		if (o)
			o->OnMPDisconnectSuccess();
		break;
	case 6:
		if (!accept(LOBBY_STATUS_LOGIN, "SMSG_LOGIN"))
			break;
		m_connectionState = 2;
		if (succeeded() && o)
			o->OnMPLoginSuccess(m_packet);
		break;
	case 10:
	{
		int value = 0;
		if (!m_packet->getInt(value))
		{
			QL_DEBUG_OUT("Msg error 2\n");
			delete m_packet;
			m_packet = nullptr;
			networkError(40);
		}
		break;
	}
	case 12:
		if (!accept(LOBBY_STATUS_CREATE, "SMSG_CREATE_LOBBY"))
			break;
		m_connectionState = 3;
		m_master = true;
		if (succeeded() && o)
			o->OnMPCreateSessionSuccess(m_packet);
		break;
	case 14:
		if (accept(LOBBY_STATUS_LOBBY_LIST, "SMSG_QUERY_LOBBY") && succeeded() && o)
			o->OnMPListSessionSuccess(m_packet);
		break;
	case 16:
		if (accept(LOBBY_STATUS_JOIN, "SMSG_JOIN_LOBBY") && succeeded())
		{
			m_connectionState = 3;
			m_master = false;
			if (o)
				o->OnMPJoinSessionSuccess(m_packet);
		}
		break;
	case 20:
		if (accept(LOBBY_STATUS_LEAVE, "SMSG_LEAVE_LOBBY") && succeeded())
		{
			m_connectionState = 2;
			if (o)
				o->OnMPLeaveSessionSuccess();
		}
		break;
	case 23:
		if (accept(LOBBY_STATUS_LOBBY_INFO, "SMSG_GET_LOBBY_INFOR") && succeeded() && o)
			o->OnMPGetLobbyInfo(m_packet);
		break;
	case 25:
		if (accept(LOBBY_STATUS_KICK_OUT, "SMSG_KICK_OUT_PLAYER") && succeeded() && o)
			o->OnMPKickOutPlayerSuccess();
		break;
	case 34:
		if (accept(LOBBY_STATUS_SET_GAME_PARAMETER, "SMSG_SET_GAME_PARAMETER") && succeeded() && o)
			o->OnMPSetParamSuccess(34);
		break;
	case 37:
		if (accept(LOBBY_STATUS_SET_USER_PARAMETER, "SMSG_SET_USER_PARAMETER") && succeeded() && o)
			o->OnMPSetParamSuccess(37);
		break;
	case 40:
		if (accept(LOBBY_STATUS_SET_PLAYER_STATUS, "SMSG_SET_USER_STATUS") && succeeded() && o)
			o->OnMPSetParamSuccess(40);
		break;
	case 43:
		if (m_lobbyStatus != LOBBY_STATUS_LAUNCH)
			break;
		m_lobbyStatus = LOBBY_STATUS_NONE;
		// outside a lobby the launch reply is not taken: the time-out still follows
		if (!mpIsInSession())
			break;
		QL_DEBUG_OUT("SMSG_START_GAME\n");
		m_awaiting = false;
		if (succeeded("Msg error\n"))
		{
			m_connectionState = 5;
			if (o)
				o->OnMPStartGameSuccess(m_packet);
		}
		break;
	case 46:
		if (accept(LOBBY_STATUS_REJOIN, "SMSG_REJOIN_GAME") && succeeded("Msg error\n") && o)
			o->OnMPRejoinLobbySuccess(m_packet, false);
		break;
	case 53:
		if (accept(LOBBY_STATUS_LOBBY_FOR_NAME, "SMSG_QUERY_LOBBY_BY_FRIENDID") && succeeded() && o)
			o->OnMPListSessionSuccess(m_packet);
		break;
	case 55:
		if (accept(LOBBY_STATUS_LOBBY_FOR_FRIEND, "SMSG_QUERY_LOBBY_OF_FRIENDS") && succeeded() && o)
			o->OnMPListSessionSuccess(m_packet);
		break;
	case 57:
	{
		if (!m_autoMatch)
			break;
		QL_DEBUG_OUT("SMSG_AUTOMATCH_USER\n");
		int code = 0;
		m_packet->getInt(code);
		if (code == 0 || code == 16433)
		{
			m_connectionState = 3;
			if (o)
				o->OnMPAutoMatchRequeset(code);
		}
		else
		{
			setErrMsg();
			m_errorCode = code;
			if (o)
				o->OnMPFunctionError(m_errorText, code);
		}
		break;
	}
	case 75:
		if (accept(LOBBY_STATUS_CANCEL_AUTO_MATCH, "SMSG_AUTOMATCH_USER_CANCLE") && succeeded() && o)
			o->OnMPAutoMatchRequesetCancel();
		break;
	case 97:
		if (accept(LOBBY_STATUS_LOBBY_LIST_WITH_PARAM, "SMSG_QUERY_LOBBY_GAMEPAMAM") && succeeded() && o)
			o->OnMPListSessionSuccessWithGameParam(m_packet);
		break;
	case 98:
		if (accept(LOBBY_STATUS_LOBBY_FOR_NAME_WITH_PARAM, "SMSG_QUERY_LOBBY_BY_FRIENDID_GAMEPARAM") && succeeded() &&
			o)
			o->OnMPListSessionSuccessWithGameParam(m_packet);
		break;
	case 100:
		if (accept(LOBBY_STATUS_LOBBY_FOR_FRIEND_WITH_PARAM, "LOBBY_STATUS_FILTER_FOLLOW_FRIENDID_GAMEPAMAM") &&
			succeeded() && o)
			o->OnMPListSessionSuccessWithGameParam(m_packet);
		break;
	case 17:
	case 18:
	case 21:
	case 32:
	case 35:
	case 38:
	case 41:
	case 47:
	case 80:
		if (o)
			o->OnMPProcessPushMessages(m_packet, type);
		break;
	case 44:
		if (!mpIsInSession())
			break;
		m_connectionState = 5;
		if (o)
			o->OnMPProcessPushMessages(m_packet, 44);
		break;
	case 50:
		if (!mpIsInGame())
			break;
		m_errorCode = 0;
		if (o)
			o->OnMPProcessPushMessages(m_packet, 50);
		break;
	case 76:
		if (!m_autoMatch)
			break;
		m_errorCode = 0;
		if (o)
			o->OnMPProcessPushMessages(m_packet, 76);
		break;
	default:
		QL_DEBUG_OUT("UNKNOWN MSG\n");
		break;
	}
	delete m_packet;
	m_packet = nullptr;
}

bool QuillonMPLobby::beginRequest(const char* name)
{
	QL_DEBUG_OUT("%s\n", name);
	if (!mpIsLoggedIn() || !m_connection)
	{
		networkError(50);
		return false;
	}
	m_errorCode = -1;
	return true;
}

void QuillonMPLobby::endRequest(int status)
{
	m_connection->setRequestTime(QL_API_GET_TIME());
	m_awaiting = true;
	m_lobbyStatus = status;
}

void QuillonMPLobby::mpSendLobbyLogin(long id, char* text, int length, unsigned char flag)
{
	QL_DEBUG_OUT("mpSendLobbyLogin\n");
	// the owner logs in only after asking for a connection; without one there is nothing to send on
	if (!m_connection)
	{
		networkError(-2);
		return;
	}
	const int have = text ? static_cast<int>(std::strlen(text)) : 0;
	if (length > have)
		length = have;
	if (length > 32767)
		length = 32767;
	m_errorCode = -1;
	m_connection->sendLobbyLoginPackage(id, text, static_cast<short>(length < 0 ? 0 : length), flag);
	endRequest(LOBBY_STATUS_LOGIN);
}

void QuillonMPLobby::mpSendCreateLobby(char* name, unsigned char a, unsigned char b, int c, char* text1, char* text2,
	CLobbyParameterAndQuery* params)
{
	if (!beginRequest("mpSendCreateLobby"))
		return;
	m_connection->sendCreateLobbyPackage(m_gameId, name, a, b, c, text1, text2, params);
	endRequest(LOBBY_STATUS_CREATE);
}

void QuillonMPLobby::mpSendJoinLobby(int lobby, unsigned char b, char* text)
{
	if (!beginRequest("mpSendJoinLobby"))
		return;
	m_connection->sendJoinLobbyPackage(lobby, b, text);
	endRequest(LOBBY_STATUS_JOIN);
}

void QuillonMPLobby::mpSendRejoinLobby(int lobby)
{
	if (!beginRequest("mpSendRejoinLobby"))
		return;
	m_connection->sendRejoinLobbyPackage(lobby);
	endRequest(LOBBY_STATUS_REJOIN);
}

void QuillonMPLobby::mpSendLeaveLobby()
{
	if (!beginRequest("mpSendLeaveLobby"))
		return;
	m_connection->sendLeaveLobbyPackage();
	endRequest(LOBBY_STATUS_LEAVE);
}

void QuillonMPLobby::mpSendGetLobbyList(int a, int b, unsigned char count, CLobbyParameterAndQuery* query,
	unsigned char last)
{
	if (!beginRequest("mpSendGetLobbyList"))
		return;
	m_connection->sendGetLobbyListPackage(m_gameId, a, b < 0 ? 0 : b, count == 0 ? 1 : count, query, last);
	endRequest(LOBBY_STATUS_LOBBY_LIST);
}

void QuillonMPLobby::mpSendGetLobbyListWithGameParam(int a, int b, unsigned char count,
	CLobbyParameterAndQuery* query, unsigned char last)
{
	if (!beginRequest("mpSendGetLobbyListWithGameParam"))
		return;
	m_connection->sendGetLobbyListPackageWithGameParam(m_gameId, a, b < 0 ? 0 : b, count == 0 ? 1 : count, query,
		last);
	endRequest(LOBBY_STATUS_LOBBY_LIST_WITH_PARAM);
}

void QuillonMPLobby::mpSendGetLobbyInfo(int lobby)
{
	if (!beginRequest("mpSendGetLobbyInfo"))
		return;
	m_connection->sendGetLobbyInfo(lobby);
	endRequest(LOBBY_STATUS_LOBBY_INFO);
}

void QuillonMPLobby::mpSendGetLobbyForName(char* name)
{
	if (!beginRequest("mpSendGetLobbyForName"))
		return;
	m_connection->sendGetLobbyForName(name);
	endRequest(LOBBY_STATUS_LOBBY_FOR_NAME);
}

void QuillonMPLobby::mpSendGetLobbyForNameWithGameParam(char* name)
{
	if (!beginRequest("mpSendGetLobbyForNameWithGameParam"))
		return;
	m_connection->sendGetLobbyForNameWithGameParam(name);
	endRequest(LOBBY_STATUS_LOBBY_FOR_NAME_WITH_PARAM);
}

void QuillonMPLobby::mpSendGetLobbyForFriend(int a, unsigned char b, int count, char* names, int length)
{
	if (!beginRequest("mpSendGetLobbyForFriend"))
		return;
	m_connection->sendGetLobbyForFriend(a, b, static_cast<unsigned char>(count), names, length);
	endRequest(LOBBY_STATUS_LOBBY_FOR_FRIEND);
}

void QuillonMPLobby::mpSendGetLobbyForFriendWithGameParam(int a, unsigned char b, int count, char* names, int length)
{
	if (!beginRequest("mpSendGetLobbyForFriendWithGameParam"))
		return;
	m_connection->sendGetLobbyForFriendWithGameParam(a, b, static_cast<unsigned char>(count), names, length);
	endRequest(LOBBY_STATUS_LOBBY_FOR_FRIEND_WITH_PARAM);
}

void QuillonMPLobby::friendRequest(bool withParam, int a, unsigned char b, QuillonUserFriend* friends)
{
	int count = friends ? friends->GetFriendsCount() : 0;
	if (count > kMaxFriends)
		count = kMaxFriends;
	if (count < 0)
		count = 0;
	std::string names;
	for (int i = count - 1; i >= 0; --i)
	{
		const char* name = friends->GetName(i);
		size_t n = name ? std::strlen(name) : 0;
		if (n > static_cast<size_t>(kMaxFriendName))
			n = kMaxFriendName;
		names += static_cast<char>(n >> 8);
		names += static_cast<char>(n & 0xFF);
		names.append(name ? name : "", n);
	}
	char* block = names.empty() ? nullptr : &names[0];
	const int length = static_cast<int>(names.size());
	if (withParam)
		mpSendGetLobbyForFriendWithGameParam(a, b, count, block, length);
	else
		mpSendGetLobbyForFriend(a, b, count, block, length);
}

void QuillonMPLobby::mpSendGetLobbyForFriend(int a, unsigned char b, QuillonUserFriend* friends)
{
	friendRequest(false, a, b, friends);
}

void QuillonMPLobby::mpSendGetLobbyForFriendWithGameParam(int a, unsigned char b, QuillonUserFriend* friends)
{
	friendRequest(true, a, b, friends);
}

void QuillonMPLobby::mpSendSetGameParameter(char* text, int length, CLobbyParameterAndQuery* params)
{
	if (!beginRequest("mpSendSetGameParameter"))
		return;
	m_connection->sendSetGameParameter(text, static_cast<short>(length > 32767 ? 32767 : length), params);
	endRequest(LOBBY_STATUS_SET_GAME_PARAMETER);
}

void QuillonMPLobby::mpSendSetUserParameter(char* text, int length)
{
	if (!beginRequest("mpSendSetUserParameter"))
		return;
	m_connection->sendSetUserParameter(text, static_cast<short>(length > 32767 ? 32767 : length));
	endRequest(LOBBY_STATUS_SET_USER_PARAMETER);
}

void QuillonMPLobby::mpSendSetPlayerStatus(unsigned char status)
{
	if (!beginRequest("mpSendSetPlayerStatus"))
		return;
	m_connection->sendSetPlayerStatusPackage(status);
	endRequest(LOBBY_STATUS_SET_PLAYER_STATUS);
}

void QuillonMPLobby::mpSendLunchLobbyGame()
{
	if (!beginRequest("mpSendLunchLobbyGame"))
		return;
	m_connection->sendLunchLobbyGamePackage();
	endRequest(LOBBY_STATUS_LAUNCH);
}

void QuillonMPLobby::mpSendKickOut(char* name)
{
	if (!beginRequest("mpSendKickOut"))
		return;
	m_connection->sendKickOutPackage(name);
	endRequest(LOBBY_STATUS_KICK_OUT);
}

void QuillonMPLobby::mpSendAutoMatchRequest(char* text1, char* text2, short a, short b)
{
	if (!beginRequest("mpSendAutoMatchRequest"))
		return;
	m_autoMatch = true;
	m_connection->sendAutoMatchPackage(text1, text2, a, b);
	// answered whenever the server finds a match: no time-out
	m_awaiting = false;
}

void QuillonMPLobby::mpSendCancelAutoMatchRequest()
{
	if (!beginRequest("mpSendCancelAutoMatchRequest"))
		return;
	m_autoMatch = false;
	m_connectionState = 2;
	m_connection->sendCancelAutoMatchPackage();
	endRequest(LOBBY_STATUS_CANCEL_AUTO_MATCH);
}

QUILLON_NAMESPACE_END
