#ifndef ONLINE_LOBBY_CONNECTION_H_INCLUDED
#define ONLINE_LOBBY_CONNECTION_H_INCLUDED

// A message connection over one platform socket: opens the TCP connection in
// non-blocking steps, sends queued packets at once, queues whole received
// messages, sends a keep-alive after a quiet period and keeps a copy of the last
// request. Its own framing (a one-byte length) and letter-coded requests form
// the base protocol; ConnectionLobby replaces the framing for the lobby server.

#include "online/port/QuillonBuild.h"

#include <vector>

QUILLON_NAMESPACE_BEGIN

class DataPacket;
class QuillonSocket;

class Connection
{
public:
	static constexpr int kBufferSize = 2049;
	//! Quiet time after which a keep-alive goes out, in milliseconds.
	static constexpr unsigned kKeepAlivePeriod = 10000;

	Connection(char* host, int port);
	virtual ~Connection();

	virtual void sendData();
	virtual void receiveData(int length);
	virtual int receiveDataLen();
	virtual void sendEstablishConnectionPackage();
	virtual void sendFinishConnectionPackage();

	void setName(char* name);
	//! One step of opening the connection; true on the step that opens it.
	bool connect();
	bool isConnected() const { return m_connected; }
	void set_connected(bool connected) { m_connected = connected; }
	int GetConnectState() const { return m_connectState; }
	void SetConnceState(int state) { m_connectState = state; }
	QuillonSocket* GetSocket() const { return m_socket; }

	void addOutgoingPacket(DataPacket* packet);
	void addIncomingPacket(DataPacket* packet);
	//! The oldest received message (the caller owns it), or null.
	DataPacket* getNextIncomingPacket();
	bool keepConnectionAlive();

	void saveRetryData(DataPacket* packet);
	void sendRetryData();
	void cleanRetryData();
	int getTimeOfLastReqest() const { return static_cast<int>(m_lastRequestTime); }
	unsigned getBaseRequestTime() const { return m_baseRequestTime; }
	void setBaseRequestTime(unsigned time) { m_baseRequestTime = time; }

	void disconnect();

	// Letter-coded requests ("g", "r", letter, fields).
	void sendLoginPackage(char* user);
	void sendKickOutPlayerPackage(char* name);
	void sendUpdateSessionPackage(int value);
	void sendFinishGamePackage();
	void sendStartGamePackage();
	void sendListSessionsPackage(unsigned char c, int n);
	void sendListSessionsAllPackage(unsigned char c, int n);
	void sendListSessionsByNamePackage(unsigned char c, int n, char* name);
	void sendListSessionsByDataPackage(unsigned char c, int n, char* data, int length);
	void sendLeaveSessionPackage();
	void sendJoinSessionPackage(char* name);
	void sendQuickGamePackage();
	void sendCreateSessionPackage(char* name, char* data, int length);

	Connection(const Connection&) = delete;
	Connection& operator=(const Connection&) = delete;

protected:
	//! A new empty packet of this connection's protocol.
	virtual DataPacket* newPacket();
	//! Writes a text in this protocol's string encoding.
	virtual void addText(DataPacket* packet, const char* text, int length);
	virtual const char* className() const { return "Connection"; }
	//! Packs the packet and queues it, saved as the retry copy when asked; a packet
	//! that could not be packed is dropped unsent.
	void finishRequest(DataPacket* packet, bool retry);
	//! Collects a body of the given length over as many polls as it takes and
	//! queues it whole; false when the connection was closed meanwhile.
	void collectBody(int length);
	//! Sends the queued packets in order, each behind a one-byte length when
	//! lengthByte (the base framing) or as its body stands (the lobby's packets
	//! carry their own); a gone socket disconnects, one not ready waits.
	void sendQueued(bool lengthByte);
	//! Reads the next frame's length, lengthBytes big-endian bytes, and starts on
	//! its body (or goes on with a body announced earlier); a failed read
	//! disconnects when dropOnFailedRead, else waits for the next poll.
	int receiveFrame(int lengthBytes, bool dropOnFailedRead);
	//! A text's length, 0 for none, at most max (what its length field holds).
	static int textLength(const char* text, int max = 0x7FFFFFFF);

	int m_connectState;
	unsigned m_baseRequestTime;
	bool m_connected;
	char m_recvBuffer[kBufferSize];
	char m_sendBuffer[kBufferSize];
	QuillonSocket* m_socket;
	char* m_host;
	int m_port;
	DataPacket* m_outFirst;
	DataPacket* m_outLast;
	DataPacket* m_inFirst;
	DataPacket* m_inLast;
	unsigned m_lastSendTime;
	unsigned m_lastRequestTime;
	DataPacket* m_retry;
	char* m_name;
	//! The body being received: its announced length (0 when none) and the bytes so far.
	int m_bodyLength;
	std::vector<char> m_body;

private:
	DataPacket* beginLetter(unsigned char letter);
	static void destroyQueue(DataPacket*& first, DataPacket*& last);
};

QUILLON_NAMESPACE_END

#endif
