#include "online/lobby/ConnectionLobby.h"

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/net/QuillonSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
constexpr int kShortMax = 32767;

//! Bytes without a length of their own, in pieces a 16-bit count can carry.
void addBytes(DataPacket* packet, const char* bytes, int length)
{
	while (bytes && length > 0)
	{
		const int piece = length < kShortMax ? length : kShortMax;
		packet->addQueryString(bytes, static_cast<short>(piece));
		bytes += piece;
		length -= piece;
	}
}

//! The parameter block, or one zero byte (a block with no entries) when asked.
void addParameters(DataPacket* packet, CLobbyParameterAndQuery* params, bool zeroWhenNone)
{
	if (!params)
	{
		if (zeroWhenNone)
			packet->addByte(0);
		return;
	}
	int length = 0;
	char* block = params->PackParameter(length);
	if (block)
		addBytes(packet, block, length);
	delete[] block;
}
} // namespace

ConnectionLobby::ConnectionLobby(char* host, int port) : Connection(host, port), m_requestTime(0) {}

ConnectionLobby::~ConnectionLobby() = default;

DataPacket* ConnectionLobby::newPacket() { return new DataPacketLobby(); }

void ConnectionLobby::addText(DataPacket* packet, const char* text, int length)
{
	if (length > kShortMax)
		length = kShortMax;
	packet->addShortLenString(text, static_cast<short>(length < 0 ? 0 : length));
}

// the lobby's packets carry their own two-byte length
void ConnectionLobby::sendData() { sendQueued(false); }

// a two-byte big-endian length; a failed read ends the connection
int ConnectionLobby::receiveDataLen() { return receiveFrame(2, true); }

void ConnectionLobby::receiveData(int length) { collectBody(length); }

bool ConnectionLobby::keepConnectionAlive()
{
	if (QL_API_GET_TIME() - m_lastSendTime <= kKeepAlivePeriod)
		return false;
	DataPacket* packet = begin(9);
	packet->packMessage();
	addOutgoingPacket(packet);
	return true;
}

void ConnectionLobby::sendEstablishConnectionPackage()
{
	DataPacket* packet = begin(1);
	packet->addInt(QL_API_GET_RANDOM(nullptr));
	packet->packMessage();
	addOutgoingPacket(packet);
	m_lastRequestTime = m_requestTime = QL_API_GET_TIME();
}

void ConnectionLobby::sendFinishConnectionPackage()
{
	DataPacket* packet = begin(3);
	packet->addInt(QL_API_GET_RANDOM(nullptr));
	packet->packMessage();
	addOutgoingPacket(packet);
	m_lastRequestTime = QL_API_GET_TIME();
}

DataPacket* ConnectionLobby::begin(int type)
{
	DataPacket* packet = new DataPacketLobby();
	packet->InitMessage(type);
	return packet;
}

void ConnectionLobby::sendLobbyLoginPackage(long id, char* text, short length, unsigned char flag)
{
	DataPacket* packet = begin(5);
	packet->addInt(static_cast<int>(id));
	packet->addShortLenString(text, length);
	packet->addByte(flag);
	finishRequest(packet, true);
}

void ConnectionLobby::createRequest(char* name, unsigned char a, unsigned char b, int c, const char* blob1,
	int length1, const char* blob2, int length2, CLobbyParameterAndQuery* params)
{
	DataPacket* packet = begin(11);
	addText(packet, name, textLength(name));
	packet->addByte(a);
	packet->addByte(b);
	packet->addShort(static_cast<short>(c & 0xFFFF));
	packet->addBlob(const_cast<char*>(blob1), static_cast<short>(length1 > kShortMax ? kShortMax : length1));
	packet->addBlob(const_cast<char*>(blob2), static_cast<short>(length2 > kShortMax ? kShortMax : length2));
	addParameters(packet, params, true);
	finishRequest(packet, true);
}

void ConnectionLobby::sendCreateLobbyPackage(int, char* name, unsigned char a, unsigned char b, int c, char* text1,
	char* text2, CLobbyParameterAndQuery* params)
{
	createRequest(name, a, b, c, text1, textLength(text1), text2, textLength(text2), params);
}

void ConnectionLobby::sendCreateLobbyPackage(int, char* name, unsigned char a, unsigned char b, int c,
	DataPacket* blob1, DataPacket* blob2, CLobbyParameterAndQuery* params)
{
	createRequest(name, a, b, c, blob1 ? blob1->getMessageBody() : nullptr, blob1 ? blob1->getMessageLen() : 0,
		blob2 ? blob2->getMessageBody() : nullptr, blob2 ? blob2->getMessageLen() : 0, params);
}

void ConnectionLobby::listRequest(int type, int a, int b, unsigned char count, CLobbyParameterAndQuery* query,
	unsigned char last)
{
	DataPacket* packet = begin(type);
	packet->addInt(a);
	packet->addByte(count);
	packet->addInt(b);
	addParameters(packet, query, true);
	packet->addByte(last);
	finishRequest(packet, true);
}

void ConnectionLobby::sendGetLobbyListPackage(int, int a, int b, unsigned char count, CLobbyParameterAndQuery* query,
	unsigned char last)
{
	listRequest(13, a, b, count, query, last);
}

void ConnectionLobby::sendGetLobbyListPackageWithGameParam(int, int a, int b, unsigned char count,
	CLobbyParameterAndQuery* query, unsigned char last)
{
	listRequest(96, a, b, count, query, last);
}

void ConnectionLobby::sendJoinLobbyPackage(int lobby, unsigned char b, char* text)
{
	DataPacket* packet = begin(15);
	packet->addInt(lobby);
	packet->addByte(b);
	packet->addBlob(text, static_cast<short>(textLength(text, kShortMax)));
	finishRequest(packet, true);
}

void ConnectionLobby::sendLeaveLobbyPackage() { finishRequest(begin(19), true); }

void ConnectionLobby::sendGetLobbyInfo(int lobby)
{
	DataPacket* packet = begin(22);
	packet->addInt(lobby);
	finishRequest(packet, true);
}

void ConnectionLobby::sendKickOutPackage(char* name)
{
	DataPacket* packet = begin(24);
	addText(packet, name, textLength(name));
	finishRequest(packet, true);
}

void ConnectionLobby::sendSetGameParameter(char* text, short length, CLobbyParameterAndQuery* params)
{
	DataPacket* packet = begin(33);
	packet->addBlob(text, length);
	addParameters(packet, params, false);
	finishRequest(packet, true);
}

void ConnectionLobby::sendSetUserParameter(char* text, short length)
{
	DataPacket* packet = begin(36);
	packet->addBlob(text, length);
	finishRequest(packet, true);
}

void ConnectionLobby::sendSetPlayerStatusPackage(unsigned char status)
{
	DataPacket* packet = begin(39);
	packet->addByte(status);
	finishRequest(packet, true);
}

void ConnectionLobby::sendLunchLobbyGamePackage() { finishRequest(begin(42), true); }

void ConnectionLobby::sendRejoinLobbyPackage(int lobby)
{
	DataPacket* packet = begin(45);
	packet->addInt(lobby);
	finishRequest(packet, true);
}

void ConnectionLobby::nameRequest(int type, char* name)
{
	DataPacket* packet = begin(type);
	packet->addInt(0);
	packet->addByte(0);
	packet->addInt(0);
	packet->addBlob(name, static_cast<short>(textLength(name, kShortMax)));
	finishRequest(packet, true);
}

void ConnectionLobby::sendGetLobbyForName(char* name) { nameRequest(52, name); }

void ConnectionLobby::sendGetLobbyForNameWithGameParam(char* name) { nameRequest(97, name); }

void ConnectionLobby::friendRequest(int type, int a, unsigned char b, unsigned char count, char* names, int length)
{
	DataPacket* packet = begin(type);
	packet->addInt(a);
	packet->addByte(count);
	packet->addInt(0);
	packet->addByte(b);
	packet->addByte(count);
	addBytes(packet, names, length);
	finishRequest(packet, true);
}

void ConnectionLobby::sendGetLobbyForFriend(int a, unsigned char b, unsigned char count, char* names, int length)
{
	friendRequest(54, a, b, count, names, length);
}

void ConnectionLobby::sendGetLobbyForFriendWithGameParam(int a, unsigned char b, unsigned char count, char* names,
	int length)
{
	friendRequest(99, a, b, count, names, length);
}

void ConnectionLobby::sendAutoMatchPackage(char* text1, char* text2, short a, short b)
{
	DataPacket* packet = begin(56);
	packet->addBlob(text1, static_cast<short>(textLength(text1, kShortMax)));
	packet->addShort(a);
	packet->addShort(b);
	packet->addBlob(text2, static_cast<short>(textLength(text2, kShortMax)));
	finishRequest(packet, true);
}

void ConnectionLobby::sendCancelAutoMatchPackage() { finishRequest(begin(74), true); }

QUILLON_NAMESPACE_END
