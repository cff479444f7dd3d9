#include "online/net/CRiruSocket.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "platform/pdk/PDL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
#if QUILLON_VIDO
const char kSourceName[] = "VidoRiruSocket";
#else
const char kSourceName[] = "RiruSocket";
#endif

// The host cache of this build: newest first; lookups search the first l_count
// slots; the fourth keeps the entry pushed out until the next insertion frees it.
QuillonHostEntry* l_host[4] = {};
int l_count = 0;

void clearCache()
{
	for (QuillonHostEntry*& e : l_host)
	{
		delete e;
		e = nullptr;
	}
	l_count = 0;
}

QuillonHostEntry* findCached(const char* name)
{
	for (int i = 0; i < l_count; ++i)
		if (QL_API_STRCMP(l_host[i]->name, name) == 0)
			return l_host[i];
	return nullptr;
}

QuillonHostEntry* insertCached(const IPaddress& address, const char* name)
{
	delete l_host[3];
	for (int i = 3; i > 0; --i)
		l_host[i] = l_host[i - 1];
	QuillonHostEntry* e = new QuillonHostEntry();
	e->address = address;
	QL_API_STRNCPY(e->name, name, sizeof(e->name) - 1);
	l_host[0] = e;
	l_count = std::min(l_count + 1, 3);
	return e;
}

// A name longer than an entry's name field cannot be cached.
bool fitsEntry(const char* name) { return name && std::strlen(name) < sizeof(QuillonHostEntry::name); }

[[noreturn]] void unsupported(const char* signature)
{
	std::fprintf(stderr, "%s: %s: Assertion `false' failed.\n", kSourceName, signature);
	std::abort();
}
} // namespace

CRiruSocket::CRiruSocket(const char* host, int port, QuillonSocketObserver* observer)
	: QuillonSocket(host, port, observer), m_set(SDLNet_AllocSocketSet(10)), m_tcp(nullptr), m_udp(nullptr),
	  m_tcpMode(true), m_lastSource(), m_thread(), m_threadStarted(false), m_peerHost(0)
{
	pthread_mutex_init(&m_mutex, nullptr);
	if (host)
		m_hostAddr = GetHostByName(host);
}

CRiruSocket::~CRiruSocket()
{
	// the attempt thread works on this object; it must be over before the object is
	CloseSocket();
	if (m_set)
		SDLNet_FreeSocketSet(m_set);
	pthread_mutex_destroy(&m_mutex);
}

void CRiruSocket::Startup()
{
	SDLNet_Init();
	clearCache();
}

void CRiruSocket::Clearup()
{
	SDLNet_Quit();
	clearCache();
}

bool CRiruSocket::ResolveHost(const char* name, int port, IPaddress* out)
{
	return SDLNet_ResolveHost(out, name, static_cast<Uint16>(port)) == 0;
}

void CRiruSocket::TransToIp(char*& name, int capacity)
{
	if (!name || capacity <= 0)
		return;
	char dotted[16] = "";
	if (fitsEntry(name))
	{
		if (QuillonHostEntry* e = findCached(name))
		{
			QL_DEBUG_OUT("TransToIp Existed %s \n", name);
			getStringIP(&e->address, dotted);
		}
		else
		{
			IPaddress address;
			if (ResolveHost(name, 0, &address))
			{
				insertCached(address, name);
				getStringIP(&address, dotted);
			}
		}
	}
	// an address that does not fit the caller's buffer is not written in part
	if (std::strlen(dotted) < static_cast<size_t>(capacity))
		std::strcpy(name, dotted);
	else
		name[0] = 0;
}

QuillonHostEntry* CRiruSocket::GetHostByName(const char* name)
{
	if (!fitsEntry(name))
		return nullptr;
	QuillonHostEntry* e = findCached(name);
	if (e)
		QL_DEBUG_OUT("GetHostByName() Existed %s \n", name);
	else
	{
		IPaddress address;
		if (!ResolveHost(name, m_port, &address))
			return nullptr;
		char dotted[16];
		getStringIP(&address, dotted);
		QL_DEBUG_PRINTF("CRiruSocket::GetHostByName: Resolve host: %s [%s], port [%d] \n", name, dotted, m_port);
		e = insertCached(address, name);
	}
	// the attempt connects to this host on the socket's own port, whatever port the
	// cache entry was first looked up with
	m_peerHost = e->address.host;
	return e;
}

bool CRiruSocket::GetHostName(char** name)
{
	IPaddress any;
	any.host = INADDR_ANY;
	any.port = 0;
	const char* local = SDLNet_ResolveIP(&any);
	if (!local || !name)
		return false;
	*name = QL_API_STRNEW(local);
	return true;
}

bool CRiruSocket::GetLocalIP(char* out)
{
	IPaddress address;
#if QUILLON_VIDO
	IPaddress any;
	any.host = INADDR_ANY;
	any.port = 0;
	const char* local = SDLNet_ResolveIP(&any);
	if (!local || !ResolveHost(local, m_port, &address))
		return false;
#else
	char* local = nullptr;
	if (!GetHostName(&local))
		return false;
	QL_DEBUG_PRINTF("Host name: %s \n", local);
	const bool resolved = ResolveHost(local, m_port, &address);
	delete[] local;
	if (!resolved)
		return false;
#endif
	getStringIP(&address, out);
	return true;
}

bool CRiruSocket::CreateSocket() { return true; }

int CRiruSocket::GetLastError() { return 0; }

bool CRiruSocket::Connect()
{
	switch (m_connectState.load())
	{
	case QSOCKET_CONNECT_NONE:
	{
		joinConnectThread();
		if (m_tcpMode ? m_tcp != nullptr : m_udp != nullptr)
		{
			m_connectState = QSOCKET_CONNECT_RUNNING;
			return false;
		}
		// running before the thread exists, so that its result cannot be overwritten
		m_connectState = QSOCKET_CONNECT_RUNNING;
		const int result = pthread_create(&m_thread, nullptr, connectThread, this);
		QL_DEBUG_PRINTF("Create thread %d\n", result);
		if (result == 0)
			m_threadStarted = true;
		else
		{
			m_state = QSOCKET_STATE_ERROR;
			m_connectState = QSOCKET_CONNECT_FAILED;
		}
		return false;
	}
	case QSOCKET_CONNECT_DONE:
		QL_DEBUG_PRINTF("Finish");
		return true;
	default:
		return false;
	}
}

void* CRiruSocket::connectThread(void* arg)
{
	CRiruSocket* self = static_cast<CRiruSocket*>(arg);
	QL_DEBUG_PRINTF("Thread connect run ");
	pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
	pthread_mutex_lock(&self->m_mutex);
	IPaddress address;
	address.host = self->m_peerHost;
	SDLNet_Write16(static_cast<Uint16>(self->m_port), &address.port);
	bool opened;
	if (self->m_tcpMode)
	{
		self->m_tcp = SDLNet_TCP_Open(&address);
		opened = self->m_tcp != nullptr;
		if (opened)
			SDLNet_TCP_AddSocket(self->m_set, self->m_tcp);
	}
	else
	{
		self->m_udp = SDLNet_UDP_Open(0);
		opened = self->m_udp != nullptr;
		if (opened)
			SDLNet_UDP_AddSocket(self->m_set, self->m_udp);
	}
	if (opened)
	{
		self->m_connectState = QSOCKET_CONNECT_DONE;
		QL_DEBUG_PRINTF("Thread connect end ");
	}
	else
	{
		// closed before the failure is published: the main thread may act on it at once
		self->closeLocked();
		self->m_state = QSOCKET_STATE_ERROR;
		self->m_connectState = QSOCKET_CONNECT_FAILED;
	}
	pthread_mutex_unlock(&self->m_mutex);
	return nullptr;
}

void CRiruSocket::joinConnectThread()
{
	if (m_threadStarted && !pthread_equal(m_thread, pthread_self()))
	{
		pthread_join(m_thread, nullptr);
		m_threadStarted = false;
	}
}

bool CRiruSocket::ConnectByName(const char* name)
{
	switch (m_connectState.load())
	{
	case QSOCKET_CONNECT_NONE:
		m_hostAddr = GetHostByName(name);
		if (m_hostAddr)
		{
			Connect();
			return false;
		}
		// looked up once: a failed lookup is not asked again on every call
		QL_DEBUG_OUT("QuillonSocket: the host %s has no address\n", name ? name : "");
		CloseSocket();
		m_state = QSOCKET_STATE_ERROR;
		m_connectState = QSOCKET_CONNECT_FAILED;
		return false;
	case QSOCKET_CONNECT_DONE:
		return true;
	default:
		return false;
	}
}

void CRiruSocket::closeLocked()
{
	if (m_tcp)
	{
		SDLNet_TCP_DelSocket(m_set, m_tcp);
		SDLNet_TCP_Close(m_tcp);
		m_tcp = nullptr;
	}
	if (m_udp)
	{
		SDLNet_UDP_DelSocket(m_set, m_udp);
		SDLNet_UDP_Close(m_udp);
		m_udp = nullptr;
	}
	if (m_set)
		SDLNet_FreeSocketSet(m_set);
	m_set = SDLNet_AllocSocketSet(10);
}

bool CRiruSocket::CloseSocket()
{
	joinConnectThread();
	pthread_mutex_lock(&m_mutex);
	closeLocked();
	pthread_mutex_unlock(&m_mutex);
	return true;
}

int CRiruSocket::Select(QSocketSelectFlag flag)
{
	if (flag == QSOCKET_SELECT_WRITE)
		return 1;
	return IsReadyForRW() ? 1 : 0;
}

bool CRiruSocket::IsReadyForRW()
{
	if (!m_set || SDLNet_CheckSockets(m_set, 0) == 0)
		return false;
	return m_tcpMode ? SDLNet_SocketReady(m_tcp) != 0 : SDLNet_SocketReady(m_udp) != 0;
}

int CRiruSocket::Send(char* data, int length)
{
	if (!m_tcpMode || !m_tcp)
		return 0;
	const int sent = SDLNet_TCP_Send(m_tcp, data, length);
	return sent == 0 ? -1 : sent;
}

int CRiruSocket::Recv(char* buffer, int length)
{
	if (!m_tcpMode || !m_tcp)
		return 0;
	const int received = SDLNet_TCP_Recv(m_tcp, buffer, length);
	// the peer's close reads as an error, never as 0
	return received == 0 ? -1 : received;
}

bool CRiruSocket::CreateTcpSocket()
{
	CloseSocket();
	m_tcpMode = true;
	return true;
}

bool CRiruSocket::CreateUdpSocket()
{
	CloseSocket();
	m_tcpMode = false;
	m_udp = SDLNet_UDP_Open(static_cast<Uint16>(m_port));
	if (!m_udp)
		return false;
	SDLNet_UDP_AddSocket(m_set, m_udp);
	QL_DEBUG_PRINTF("Create UDP Port: %d \n", m_port);
	return true;
}

int CRiruSocket::SendTo(const char* data, int length, const char* ip, int port)
{
	IPaddress address;
	address.host = getIpFromString(ip);
	SDLNet_Write16(static_cast<Uint16>(port), &address.port);
	return SendTo(data, length, &address);
}

int CRiruSocket::SendTo(const char* data, int length, const IPaddress* address)
{
	if (m_tcpMode || !m_udp || length < 0)
		return 0;
	UDPpacket* packet = SDLNet_AllocPacket(std::max(length, 1));
	if (!packet)
		return -1;
	std::memcpy(packet->data, data, static_cast<size_t>(length));
	packet->len = length;
	packet->address = *address;
	const int sent = SDLNet_UDP_Send(m_udp, -1, packet);
	SDLNet_FreePacket(packet);
	return sent ? length : -1;
}

int CRiruSocket::RecvFrom(char* buffer, int length)
{
	if (m_tcpMode || !m_udp || length <= 0)
		return 0;
	UDPpacket* packet = SDLNet_AllocPacket(length);
	if (!packet)
		return -1;
	int result = -1;
	if (SDLNet_UDP_Recv(m_udp, packet) > 0)
	{
		result = std::min(packet->len, length);
		std::memcpy(buffer, packet->data, static_cast<size_t>(result));
		m_lastSource = packet->address;
	}
	SDLNet_FreePacket(packet);
	return result;
}

#if QUILLON_VIDO
int CRiruSocket::RecvFrom(char*, int, const char*, int)
{
	unsupported("virtual int vido::CRiruSocket::RecvFrom(char*, int, const char*, int)");
}
#endif

int CRiruSocket::SendBroadcast(const char* data, int length, int port)
{
#if !QUILLON_VIDO
	QL_DEBUG_PRINTF("\n\n--------------------->PDL_SetFirewallPortStatus %d", port);
	std::fflush(stdout);
#endif
	PDL_SetFirewallPortStatus(port, 1);
	IPaddress address;
	address.host = INADDR_BROADCAST;
	SDLNet_Write16(static_cast<Uint16>(port), &address.port);
	return SendTo(data, length, &address);
}

bool CRiruSocket::SetBroadcast() { return true; }

bool CRiruSocket::Bind(const char* host, unsigned short port)
{
	QL_DEBUG_PRINTF("CRiruSocket::Bind: %s \n", host ? host : "");
	m_hostAddr = GetHostByName(host);
	m_port = port;
#if QUILLON_VIDO
	m_hostName = host;
#else
	delete[] m_hostName;
	m_hostName = QL_API_STRNEW(host);
#endif
	return true;
}

unsigned short CRiruSocket::GetSocketPort() { return static_cast<unsigned short>(m_port); }

#if QUILLON_VIDO
#define QL_SOCKET_CLASS "vido::CRiruSocket"
#else
#define QL_SOCKET_CLASS "CRiruSocket"
#endif

bool CRiruSocket::Accept() { unsupported("virtual bool " QL_SOCKET_CLASS "::Accept()"); }
bool CRiruSocket::ConnectTo(char*, int) { unsupported("virtual bool " QL_SOCKET_CLASS "::ConnectTo(char*, int)"); }
bool CRiruSocket::Listen(int) { unsupported("virtual bool " QL_SOCKET_CLASS "::Listen(int)"); }
int CRiruSocket::GetSocketAddr() { unsupported("virtual int " QL_SOCKET_CLASS "::GetSocketAddr()"); }
bool CRiruSocket::SetNonBlocking() { unsupported("virtual bool " QL_SOCKET_CLASS "::SetNonBlocking()"); }
int CRiruSocket::RecvFromUnkownIP(char*, int, char**, int*)
{
	unsupported("virtual int " QL_SOCKET_CLASS "::RecvFromUnkownIP(char*, int, char**, int*)");
}

void CRiruSocket::getStringIP(const IPaddress* address, char* out)
{
	unsigned char b[4];
	std::memcpy(b, &address->host, 4);
	std::sprintf(out, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

unsigned CRiruSocket::getIpFromString(const char* text)
{
	int part[4] = {0, 0, 0, 0};
	if (text)
		std::sscanf(text, "%d.%d.%d.%d", &part[0], &part[1], &part[2], &part[3]);
	unsigned host = 0;
	for (int k = 0; k < 4; ++k)
		host |= (static_cast<unsigned>(part[k]) & 0xFFu) << (8 * k);
	return host;
}

unsigned short(CRiruSocket::htons)(int value)
{
	const unsigned v = static_cast<unsigned>(value) & 0xFFFFu;
	return static_cast<unsigned short>(v >> 8 | (v & 0xFF) << 8);
}

unsigned long(CRiruSocket::htonl)(unsigned long value)
{
	const unsigned v = static_cast<unsigned>(value);
	return static_cast<unsigned long>(v >> 24 | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | v << 24);
}

QUILLON_NAMESPACE_END
