#ifndef ONLINE_LOBBY_CONNECTION_LOBBY_H_INCLUDED
#define ONLINE_LOBBY_CONNECTION_LOBBY_H_INCLUDED

// The connection to the lobby server: 16-bit big-endian framed lobby messages,
// its own connection requests and keep-alive, and one builder per request.

#include "online/lobby/Connection.h"

QUILLON_NAMESPACE_BEGIN

class CLobbyParameterAndQuery;

class ConnectionLobby : public Connection
{
public:
	ConnectionLobby(char* host, int port);
	~ConnectionLobby() override;

	void sendData() override;
	void receiveData(int length) override;
	int receiveDataLen() override;
	void sendEstablishConnectionPackage() override;
	void sendFinishConnectionPackage() override;
	bool keepConnectionAlive();

	//! The time of the last request, from which the reply time-out counts.
	unsigned getRequestTime() const { return m_requestTime; }
	void setRequestTime(unsigned time) { m_requestTime = time; }

	void sendLobbyLoginPackage(long id, char* text, short length, unsigned char flag);
	void sendCreateLobbyPackage(int gameId, char* name, unsigned char a, unsigned char b, int c, char* text1, char* text2,
		CLobbyParameterAndQuery* params);
	void sendCreateLobbyPackage(int gameId, char* name, unsigned char a, unsigned char b, int c, DataPacket* blob1,
		DataPacket* blob2, CLobbyParameterAndQuery* params);
	void sendGetLobbyListPackage(int gameId, int a, int b, unsigned char count, CLobbyParameterAndQuery* query,
		unsigned char last);
	void sendJoinLobbyPackage(int lobby, unsigned char b, char* text);
	void sendLeaveLobbyPackage();
	void sendGetLobbyInfo(int lobby);
	void sendKickOutPackage(char* name);
	void sendSetGameParameter(char* text, short length, CLobbyParameterAndQuery* params);
	void sendSetUserParameter(char* text, short length);
	void sendSetPlayerStatusPackage(unsigned char status);
	void sendLunchLobbyGamePackage();
	void sendRejoinLobbyPackage(int lobby);
	void sendGetLobbyForName(char* name);
	void sendGetLobbyForFriend(int a, unsigned char b, unsigned char count, char* names, int length);
	void sendAutoMatchPackage(char* text1, char* text2, short a, short b);
	void sendCancelAutoMatchPackage();
	void sendGetLobbyListPackageWithGameParam(int gameId, int a, int b, unsigned char count,
		CLobbyParameterAndQuery* query, unsigned char last);
	void sendGetLobbyForNameWithGameParam(char* name);
	void sendGetLobbyForFriendWithGameParam(int a, unsigned char b, unsigned char count, char* names, int length);

protected:
	DataPacket* newPacket() override;
	void addText(DataPacket* packet, const char* text, int length) override;
	const char* className() const override { return "ConnectionLobby"; }

private:
	DataPacket* begin(int type);
	void listRequest(int type, int a, int b, unsigned char count, CLobbyParameterAndQuery* query, unsigned char last);
	void nameRequest(int type, char* name);
	void friendRequest(int type, int a, unsigned char b, unsigned char count, char* names, int length);
	void createRequest(char* name, unsigned char a, unsigned char b, int c, const char* blob1, int length1,
		const char* blob2, int length2, CLobbyParameterAndQuery* params);

	unsigned m_requestTime;
};

QUILLON_NAMESPACE_END

#endif
