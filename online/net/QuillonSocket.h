#ifndef ONLINE_NET_QUILLON_SOCKET_H_INCLUDED
#define ONLINE_NET_QUILLON_SOCKET_H_INCLUDED

// The socket abstraction of the online client and, in the same class, the driver
// of one HTTP transaction: lookup, connect, send, receive, header removal. Each
// Run takes one step; the platform operations are the concrete socket's.

#include "online/port/QuillonBuild.h"

#include <atomic>
#include <string>

QUILLON_NAMESPACE_BEGIN

struct QuillonHostEntry;

//! The request side of a transaction.
class QuillonSocketObserver
{
public:
	virtual char* GetRequestData() = 0;
	virtual int GetRequestLength() = 0;
	//! The complete body; the bytes are the socket's and cleared after the call.
	virtual void SetResponseData(char* data, int length) = 0;
#if !QUILLON_VIDO
	//! Body bytes received so far; 0 after a receive error.
	virtual void SetResponseLen(int length) = 0;
#endif
};

//! Argument of Select: 0 asks whether data can be read now, 1 whether a send may be made.
enum QSocketSelectFlag
{
	QSOCKET_SELECT_READ = 0,
	QSOCKET_SELECT_WRITE = 1
};

enum QSocketState
{
	QSOCKET_STATE_IDLE = 0,
	QSOCKET_STATE_START_CONNECT = 1,
	QSOCKET_STATE_CONNECTING = 2,
	QSOCKET_STATE_SEND_REQUEST = 3,
	QSOCKET_STATE_WAIT_RESPONSE = 4,
	QSOCKET_STATE_CLOSE_CONNECTION = 5,
	QSOCKET_STATE_DONE = 6,
	QSOCKET_STATE_ERROR = 7,
	QSOCKET_STATE_CANCELLED = 8
};

//! Connect states: set by the platform socket, reset to 0 by whoever consumes them.
enum QSocketConnectState
{
	QSOCKET_CONNECT_NONE = 0,
	QSOCKET_CONNECT_RUNNING = 1,
	QSOCKET_CONNECT_DONE = 2,
	QSOCKET_CONNECT_FAILED = 3
};

class QuillonSocket
{
public:
	QuillonSocket(const char* host, int port, QuillonSocketObserver* observer);
	virtual ~QuillonSocket();

	virtual bool GetLocalIP(char* out) = 0;
	//! Begins a transaction; whatever an earlier one left open is closed first.
	virtual void Start();
	virtual void Run();
	virtual void Cancel();
	//! True in states 1 to 5.
	virtual bool IsInProgress();
	//! True in state 7 only.
	virtual bool IsErrorOccurred();
	virtual QuillonHostEntry* GetHostByName(const char* name) = 0;
	virtual bool GetHostName(char** name) = 0;
	virtual bool CreateSocket() = 0;
	virtual int GetLastError() = 0;
	virtual bool SetNonBlocking() = 0;
	virtual bool Connect() = 0;
	virtual bool ConnectByName(const char* name) = 0;
	virtual bool CloseSocket() = 0;
	//! Positive for yes, 0 for not now, negative for an error.
	virtual int Select(QSocketSelectFlag flag) = 0;
	virtual int Send(char* data, int length) = 0;
	virtual int Recv(char* buffer, int length) = 0;
	virtual bool IsReadyForRW() = 0;
	virtual bool Accept() = 0;
	virtual bool Bind(const char* host, unsigned short port) = 0;
	virtual int SendTo(const char* data, int length, const char* ip, int port) = 0;
#if QUILLON_VIDO
	virtual int RecvFrom(char* buffer, int length, const char* ip, int port) = 0;
#else
	virtual int RecvFrom(char* buffer, int length) = 0;
#endif
	virtual int RecvFromUnkownIP(char* buffer, int length, char** ip, int* port) = 0;
	virtual bool Listen(int backlog) = 0;
	virtual bool ConnectTo(char* host, int port) = 0;
	virtual bool CreateTcpSocket() = 0;
	virtual bool CreateUdpSocket() = 0;
	virtual int GetSocketAddr() = 0;
	virtual unsigned short GetSocketPort() = 0;
	virtual bool SetBroadcast() = 0;
	virtual int SendBroadcast(const char* data, int length, int port) = 0;

	int GetState() const { return m_state.load(); }
	int GetNonBlockConnectState() const { return m_connectState.load(); }
	void SetNonBlockConnectState(int state) { m_connectState.store(state); }
	void SetSocket(int handle) { m_socket = handle; }
	int GetSocketType() const { return m_socketType; }
	void SetSocketType(int type) { m_socketType = type; }
	const char* GetAcceptIP() const { return m_acceptIP; }
	void SetAcceptIP(const char* ip);
	int GetAcceptPort() const { return m_acceptPort; }
	void SetAcceptPort(int port) { m_acceptPort = port; }

	//! The Content-Length value; 0 without one; -1 while the header is incomplete.
	int CalculateTotalLength();
	void RemoveHttpHeader();
#if !QUILLON_VIDO
	//! Position of the name in the lower-cased header block, or -1.
	int ParseHttpHeader(const char* name);
	//! Decodes the response as chunked transfer coding in place; 1 at the
	//! terminating chunk, 0 when a size line is missing or cut.
	int ParseChunkedContent();
#endif

	static constexpr int kReceiveBufferSize = 2048;

protected:
	//! Written by the connect thread as well as the main thread.
	std::atomic<int> m_state;
	int m_socket;
	//! Set once the host is resolved. The platform socket keeps its own copy of
	//! the address; this entry is never read here.
	QuillonHostEntry* m_hostAddr;
	int m_port;
#if QUILLON_VIDO
	const char* m_hostName;
#else
	char* m_hostName;
#endif
	QuillonSocketObserver* m_observer;
	char m_recvBuffer[kReceiveBufferSize];
	int m_socketType;
	char* m_acceptIP;
	int m_acceptPort;
	std::string m_response;
	bool m_headerPending;
	bool m_lengthKnown;
	int m_totalLength;
#if !QUILLON_VIDO
	int m_sentBytes;
#endif
	//! Written by the connect thread as well as the main thread.
	std::atomic<int> m_connectState;
#if !QUILLON_VIDO
	unsigned m_startTime;
	unsigned m_sentTime;
#endif

private:
	void fail();
	void runStartConnect();
	void runConnecting();
	void runSendRequest();
	void runWaitResponse();
	void runCloseConnection();
	//! Index of the first "\r\n\r\n", or npos.
	size_t headerEnd() const;
	void deliver();
};

QUILLON_NAMESPACE_END

#endif
