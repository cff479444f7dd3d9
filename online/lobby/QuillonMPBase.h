#ifndef ONLINE_LOBBY_QUILLON_MP_BASE_H_INCLUDED
#define ONLINE_LOBBY_QUILLON_MP_BASE_H_INCLUDED

// The abstract base of the lobby client: the observer, the error state, the
// connection state and the message being processed, with default operations
// over the base connection's own protocol.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class Connection;
class DataPacket;
class QuillonMPBaseObserver;

class QuillonMPBase
{
public:
	static constexpr int kUserNameSize = 46;

	explicit QuillonMPBase(QuillonMPBaseObserver* observer);
	virtual ~QuillonMPBase();

	virtual void Update() = 0;
	virtual void mpSendEstablishConnection();
	virtual int mpPrepareGameData() { return 0; }
	virtual void mpSendDisconnect();
	virtual void mpDisconnect() = 0;
	virtual void mpSendKickOutPlayer(char*) {}
	virtual void mpSendKickOutPlayer(unsigned short*) {}
	virtual void mpSendLeaveGame() {}
	virtual void mpSendStartGame() {}
	virtual void mpSendFinishGame() {}
	virtual bool mpIsInSession() = 0;
	virtual bool mpIsInRoom() = 0;
	virtual bool mpIsInGame() = 0;
	virtual bool mpIsMaster() = 0;
	virtual void mpSendUPnPPortMapping() {}
	virtual void mpProcessIncomingMessages() = 0;
	virtual void mpProcessPushMessages() {}

	//! The base protocol's login over the base connection.
	void mpSendLogin(char* nickname);

	bool mpIsConnected() const { return m_connectionState != 0; }
	bool mpIsLoggedIn() const { return m_connectionState > 1; }
	int getErrorCode() const { return m_errorCode; }
	char* getErrMsg() const { return m_errorText; }
	int GetConnectPhase() const { return m_connectPhase; }

	// Written by the owner: its user name before connecting, and the
	// connection state when a notice removes it from the lobby.
	char m_userName[kUserNameSize];
	unsigned char m_connectionState;

	QuillonMPBase(const QuillonMPBase&) = delete;
	QuillonMPBase& operator=(const QuillonMPBase&) = delete;

protected:
	//! Keeps a copy of the held packet's whole message as the error text.
	void setErrMsg();

	QuillonMPBaseObserver* m_observer;
	int m_gameId;
	char* m_errorText;
	int m_errorCode;
	Connection* m_baseConnection;
	char* m_host;
	int m_port;
	DataPacket* m_packet;
	int m_connectPhase;
	unsigned char m_basePending;
};

QUILLON_NAMESPACE_END

#endif
