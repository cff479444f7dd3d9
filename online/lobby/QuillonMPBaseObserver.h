#ifndef ONLINE_LOBBY_QUILLON_MP_BASE_OBSERVER_H_INCLUDED
#define ONLINE_LOBBY_QUILLON_MP_BASE_OBSERVER_H_INCLUDED

// The callbacks of the lobby client. A packet handed over has been read up to
// the reply's result code or the notice's type; the observer reads the rest and
// copies what it keeps, since the client releases the packet afterwards.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class DataPacket;

class QuillonMPBaseObserver
{
public:
	virtual void OnMPNetworkError(int error) = 0;
	virtual void OnMPFunctionError(char* text, int code) = 0;
	virtual void OnMPEstablishConnectionSuccess() = 0;
	virtual void OnMPDisconnectSuccess() = 0;
	virtual void OnMPLoginSuccess(DataPacket* packet) = 0;
	virtual void OnMPCreateSessionSuccess(DataPacket* packet) = 0;
	virtual void OnMPListSessionSuccess(DataPacket* packet) = 0;
	virtual void OnMPJoinSessionSuccess(DataPacket* packet) = 0;
	virtual void OnMPLeaveSessionSuccess() = 0;
	virtual void OnMPKickOutPlayerSuccess() = 0;
	virtual void OnMPStartGameSuccess(DataPacket* packet) = 0;
	virtual void OnMPFinishGameSuccess() {}
	virtual void OnMPuPnPTestSuccess() {}
	virtual void OnMPLeaveGameSuccess() {}
	virtual void OnMPSetParamSuccess(int) {}
	virtual void OnMPProcessPushMessages(DataPacket*, int) {}
	virtual void OnMPRejoinLobbySuccess(DataPacket*, bool) {}
	virtual void OnMPGetLobbyInfo(DataPacket*) {}
	virtual void OnMPListSessionSuccessWithGameParam(DataPacket*) {}
	virtual void OnMPStartGameFailed(int) {}
	virtual void OnMPGetLobbyForName(DataPacket*) {}
	virtual void OnMPGetLobbyForFriend(DataPacket*) {}
	virtual void OnMPAutoMatchRequeset(int) {}
	virtual void OnMPAutoMatchRequesetCancel() {}

protected:
	~QuillonMPBaseObserver() = default;
};

QUILLON_NAMESPACE_END

#endif
