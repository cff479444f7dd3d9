// Bytes as the lobby server's stream: through the lobby connection's receive path
// (a socket that hands the input out in slices) into the lobby client, whose
// observer reads every body field the game reads; then the same bytes as one
// received message through every get. The first byte picks the slice size.
// Broken rules abort: a message over 65,535 bytes, a read past a message's end.
#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPBaseObserver.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
class SliceSocket : public CRiruSocket
{
public:
	SliceSocket(const uint8_t* data, size_t size, size_t slice)
		: CRiruSocket("127.0.0.1", 1, nullptr), m_data(data), m_size(size), m_slice(slice)
	{
	}
	bool CreateSocket() override { return true; }
	bool ConnectByName(const char*) override { return true; }
	bool CloseSocket() override { return true; }
	int Select(QSocketSelectFlag) override { return 1; }
	bool IsReadyForRW() override { return true; }
	int Send(char*, int length) override { return length; }
	int Recv(char* buffer, int length) override
	{
		if (m_at >= m_size)
			return -1;
		size_t n = static_cast<size_t>(length);
		if (n > m_slice)
			n = m_slice;
		if (n > m_size - m_at)
			n = m_size - m_at;
		for (size_t i = 0; i < n; ++i)
			buffer[i] = static_cast<char>(m_data[m_at + i]);
		m_at += n;
		return static_cast<int>(n);
	}
	bool done() const { return m_at >= m_size; }

private:
	const uint8_t* m_data;
	size_t m_size;
	size_t m_slice;
	size_t m_at = 0;
};

class FuzzConnection : public ConnectionLobby
{
public:
	FuzzConnection() : ConnectionLobby(const_cast<char*>("127.0.0.1"), 1) {}
	void use(QuillonSocket* socket)
	{
		delete m_socket;
		m_socket = socket;
		m_connected = true;
	}
};

class FuzzLobby : public QuillonMPLobby
{
public:
	explicit FuzzLobby(QuillonMPBaseObserver* o) : QuillonMPLobby(o, nullptr) {}
	void use(ConnectionLobby* c) { m_connection = c; }
};

void check(DataPacket* p)
{
	if (!p)
		return;
	DataPacketLobby* l = static_cast<DataPacketLobby*>(p);
	if (p->getMessageLen() > 65535 || l->getPosition() > p->getMessageLen() + 2)
		std::abort();
}

void text(DataPacket* p)
{
	char* t = nullptr;
	short n = 0;
	if (p->getShortLenString(t, n))
	{
		if (!t || static_cast<int>(std::strlen(t)) > n)
			std::abort();
		delete[] t;
	}
}

void blob(DataPacket* p)
{
	char* t = nullptr;
	short n = 0;
	if (p->getBlob(t, n))
		delete[] t;
	else if (t || n)
		std::abort();
}

void member(DataPacket* p)
{
	unsigned char b;
	text(p);
	text(p);
	p->getByte(b);
	text(p);
}

void members(DataPacket* p)
{
	int count = 0;
	p->getInt(count);
	for (int i = 0; i < count && i < 70000; ++i)
		member(p);
	check(p);
}

// Reads the bodies as the game's bridge does.
class Reader : public QuillonMPBaseObserver
{
public:
	void OnMPNetworkError(int) override {}
	void OnMPFunctionError(char*, int) override {}
	void OnMPEstablishConnectionSuccess() override {}
	void OnMPDisconnectSuccess() override {}
	void OnMPLoginSuccess(DataPacket* p) override
	{
		if (!p)
			return;
		text(p);
		text(p);
		check(p);
	}
	void OnMPCreateSessionSuccess(DataPacket* p) override
	{
		int v;
		p->getInt(v);
		check(p);
	}
	void OnMPListSessionSuccess(DataPacket* p) override { check(p); }
	void OnMPJoinSessionSuccess(DataPacket* p) override { members(p); }
	void OnMPLeaveSessionSuccess() override {}
	void OnMPKickOutPlayerSuccess() override {}
	void OnMPStartGameSuccess(DataPacket* p) override { check(p); }
	void OnMPProcessPushMessages(DataPacket* p, int type) override
	{
		short s;
		int v;
		unsigned char b;
		switch (type)
		{
		case 17:
		case 18:
		case 47:
			member(p);
			break;
		case 21:
		case 32:
			text(p);
			text(p);
			break;
		case 35:
			blob(p);
			break;
		case 38:
			text(p);
			text(p);
			blob(p);
			break;
		case 41:
			text(p);
			text(p);
			p->getByte(b);
			break;
		case 50:
			text(p);
			p->getShort(s);
			p->getShort(s);
			p->getInt(v);
			break;
		case 76:
			p->getInt(v);
			break;
		default:
			break;
		}
		check(p);
	}
	void OnMPRejoinLobbySuccess(DataPacket* p, bool) override { members(p); }
	void OnMPGetLobbyInfo(DataPacket* p) override
	{
		unsigned char b;
		int v;
		text(p);
		blob(p);
		p->getByte(b);
		p->getByte(b);
		p->getInt(v);
		p->getInt(v);
		text(p);
		p->getByte(b);
		p->getByte(b);
		check(p);
	}
	void OnMPListSessionSuccessWithGameParam(DataPacket* p) override
	{
		int count = 0, v;
		unsigned char b;
		p->getInt(count);
		for (int i = 0; i < count && i < 70000; ++i)
		{
			p->getInt(v);
			text(p);
			text(p);
			for (int k = 0; k < 4; ++k)
				p->getByte(b);
			p->getInt(v);
			p->getInt(v);
			blob(p);
		}
		check(p);
	}
};

void packetGets(const uint8_t* data, size_t size)
{
	DataPacketLobby p;
	p.setMessageBody(const_cast<unsigned char*>(data), static_cast<int>(size > 70000 ? 70000 : size));
	for (size_t i = 0; i < size && i < 4096; ++i)
	{
		unsigned char b;
		short s;
		int v;
		float f;
		DataPacket* nested = nullptr;
		char dst[65];
		switch (data[i] % 8)
		{
		case 0: p.getByte(b); break;
		case 1: p.getShort(s); break;
		case 2: p.getInt(v); break;
		case 3: p.getFloat(f); break;
		case 4: text(&p); break;
		case 5: blob(&p); break;
		case 6:
			p.getPacket(nested);
			check(nested);
			delete nested;
			break;
		default: p.getString(dst, 64); break;
		}
		check(&p);
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool started = [] {
		QL_DEBUG_SET_ENABLED(false);
		CRiruSocket::Startup();
		return true;
	}();
	(void)started;
	if (size < 1)
		return 0;
	const size_t slice = data[0] == 0 ? 65536 : data[0];
	Reader reader;
	FuzzConnection* connection = new FuzzConnection();
	SliceSocket* socket = new SliceSocket(data + 1, size - 1, slice);
	connection->use(socket);
	{
		FuzzLobby lobby(&reader);
		lobby.use(connection);
		// every reply gets its turn to be awaited; the states cycle with it
		for (int round = 0; connection->isConnected() && !socket->done() && round < 100000; ++round)
		{
			lobby.SetLobbyStatus(1 + round % 20);
			lobby.SetAutoMatchStatus(round % 2 == 0);
			lobby.m_connectionState = static_cast<unsigned char>(round % 6);
			lobby.Update();
		}
		for (DataPacket* left = connection->getNextIncomingPacket(); left; left = connection->getNextIncomingPacket())
		{
			check(left);
			delete left;
		}
	}
	packetGets(data + 1, size - 1);
	return 0;
}
