#ifndef ONLINE_NET_CRIRU_SOCKET_H_INCLUDED
#define ONLINE_NET_CRIRU_SOCKET_H_INCLUDED

// The platform socket over SDL_net. Each connection attempt runs on a worker
// thread of its own; host names are resolved on the calling thread into a cache
// of the three most recent names, one cache per build.

#include "online/net/QuillonSocket.h"

#include <SDL/SDL_net.h>
#include <pthread.h>

QUILLON_NAMESPACE_BEGIN

//! A cached lookup: the address (with the port of the lookup that made it, both
//! in network order) and the name that was looked up.
struct QuillonHostEntry
{
	IPaddress address;
	char name[512];
};

class CRiruSocket : public QuillonSocket
{
public:
	CRiruSocket(const char* host, int port, QuillonSocketObserver* observer);
	~CRiruSocket() override;

	//! Starts SDL_net and empties this build's host cache.
	static void Startup();
	//! Stops SDL_net and empties the host cache.
	static void Clearup();
	//! Replaces the text of name with the host's dotted address when that fits
	//! capacity bytes; otherwise, or when the name does not resolve, leaves it empty.
	static void TransToIp(char*& name, int capacity);
	static bool ResolveHost(const char* name, int port, IPaddress* out);

	bool GetLocalIP(char* out) override;
	QuillonHostEntry* GetHostByName(const char* name) override;
	bool GetHostName(char** name) override;
	bool CreateSocket() override;
	int GetLastError() override;
	bool SetNonBlocking() override;
	bool Connect() override;
	bool ConnectByName(const char* name) override;
	bool CloseSocket() override;
	int Select(QSocketSelectFlag flag) override;
	int Send(char* data, int length) override;
	int Recv(char* buffer, int length) override;
	bool IsReadyForRW() override;
	bool Accept() override;
	bool Bind(const char* host, unsigned short port) override;
	int SendTo(const char* data, int length, const char* ip, int port) override;
#if QUILLON_VIDO
	int RecvFrom(char* buffer, int length, const char* ip, int port) override;
	int RecvFrom(char* buffer, int length);
#else
	int RecvFrom(char* buffer, int length) override;
#endif
	int RecvFromUnkownIP(char* buffer, int length, char** ip, int* port) override;
	bool Listen(int backlog) override;
	bool ConnectTo(char* host, int port) override;
	bool CreateTcpSocket() override;
	bool CreateUdpSocket() override;
	int GetSocketAddr() override;
	unsigned short GetSocketPort() override;
	bool SetBroadcast() override;
	int SendBroadcast(const char* data, int length, int port) override;

	int SendTo(const char* data, int length, const IPaddress* address);
	IPaddress getRevcIP() const { return m_lastSource; }
	static void getStringIP(const IPaddress* address, char* out);
	static unsigned getIpFromString(const char* text);
	// parenthesised so that the C library's byte-order macros do not expand here
	static unsigned short(htons)(int value);
	static unsigned long(htonl)(unsigned long value);

private:
	static void* connectThread(void* self);
	//! Closes both sockets and renews the set; the caller holds the mutex.
	void closeLocked();
	//! Waits for the attempt thread started last, unless called from it.
	void joinConnectThread();

	SDLNet_SocketSet m_set;
	TCPsocket m_tcp;
	UDPsocket m_udp;
	bool m_tcpMode;
	IPaddress m_lastSource;
	pthread_t m_thread;
	bool m_threadStarted;
	pthread_mutex_t m_mutex;
	//! The host address the next attempt connects to, copied at lookup so that
	//! later cache insertions cannot take it away.
	Uint32 m_peerHost;
};

QUILLON_NAMESPACE_END

#endif
