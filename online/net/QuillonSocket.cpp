#include "online/net/QuillonSocket.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
const char kHeaderEnd[] = "\r\n\r\n";
} // namespace

QuillonSocket::QuillonSocket(const char* host, int port, QuillonSocketObserver* observer)
	: m_state(QSOCKET_STATE_IDLE), m_socket(-1), m_hostAddr(nullptr), m_port(port), m_hostName(nullptr),
	  m_observer(observer), m_socketType(0), m_acceptIP(nullptr), m_acceptPort(0), m_headerPending(false),
	  m_lengthKnown(false), m_totalLength(0),
#if !QUILLON_VIDO
	  m_sentBytes(0),
#endif
	  m_connectState(QSOCKET_CONNECT_NONE)
#if !QUILLON_VIDO
	  ,
	  m_startTime(0), m_sentTime(0)
#endif
{
	std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
#if QUILLON_VIDO
	m_hostName = host;
#else
	m_hostName = QL_API_STRNEW(host);
#endif
}

QuillonSocket::~QuillonSocket()
{
	delete[] m_acceptIP;
#if !QUILLON_VIDO
	delete[] m_hostName;
#endif
}

void QuillonSocket::SetAcceptIP(const char* ip)
{
	delete[] m_acceptIP;
	m_acceptIP = QL_API_STRNEW(ip);
}

void QuillonSocket::Start()
{
	// A connection or attempt left by an earlier transaction would otherwise be
	// taken for this one's (or block it in state 2): close it and forget its state.
	CloseSocket();
	m_connectState = QSOCKET_CONNECT_NONE;
	std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
	m_state = QSOCKET_STATE_START_CONNECT;
	m_hostAddr = nullptr;
	m_socket = -1;
#if !QUILLON_VIDO
	m_startTime = QL_API_GET_TIME();
#endif
}

void QuillonSocket::Cancel()
{
	const int state = m_state;
	if (state == QSOCKET_STATE_IDLE || state == QSOCKET_STATE_DONE || state == QSOCKET_STATE_ERROR)
		return;
	// closing first waits for a running attempt, whose last word would otherwise
	// overwrite the states set here
	CloseSocket();
	m_state = QSOCKET_STATE_CANCELLED;
#if !QUILLON_VIDO
	m_connectState = QSOCKET_CONNECT_NONE;
#endif
}

bool QuillonSocket::IsInProgress()
{
	const int state = m_state;
	return state >= QSOCKET_STATE_START_CONNECT && state <= QSOCKET_STATE_CLOSE_CONNECTION;
}

bool QuillonSocket::IsErrorOccurred() { return m_state == QSOCKET_STATE_ERROR; }

void QuillonSocket::fail()
{
	QL_DEBUG_OUT("QSocket::Run() err = %d \n", GetLastError());
	CloseSocket();
	m_state = QSOCKET_STATE_ERROR;
}

void QuillonSocket::Run()
{
	const int state = m_state;
	switch (state)
	{
	case QSOCKET_STATE_START_CONNECT:
		runStartConnect();
		break;
	case QSOCKET_STATE_CONNECTING:
		runConnecting();
		break;
	case QSOCKET_STATE_SEND_REQUEST:
		runSendRequest();
		break;
	case QSOCKET_STATE_WAIT_RESPONSE:
		runWaitResponse();
		break;
	case QSOCKET_STATE_CLOSE_CONNECTION:
		runCloseConnection();
		break;
	case QSOCKET_STATE_DONE:
		break;
	default:
#if QUILLON_VIDO
		QL_DEBUG_OUT("QuillonSocket::Run(): m_state is: %d, quit Run()!!", state);
#else
		QL_DEBUG_OUT("QuillonSocket::Run(): m_state is %d, quit Run()!!\n", state);
#endif
		break;
	}
}

void QuillonSocket::runStartConnect()
{
#if QUILLON_VIDO
	QL_DEBUG_OUT("QSOCKET_STATE_START_CONNECT\n");
#else
	QL_DEBUG_OUT("QuillonSocket::Run QSOCKET_STATE_START_CONNECT\n");
#endif
	if (!m_hostAddr)
		m_hostAddr = GetHostByName(m_hostName);
	if (!m_hostAddr)
	{
		// A lookup blocks the frame loop, and one that failed fails again: asked on every
		// frame until a time limit, it stalled each frame and filled the log. It is asked
		// once, and the request ends with one line.
		QL_DEBUG_OUT("QuillonSocket: the host %s has no address\n", m_hostName ? m_hostName : "");
		m_state = QSOCKET_STATE_ERROR;
		return;
	}
	QL_DEBUG_OUT("Begin create socket\n");
	if (CreateSocket())
		m_state = QSOCKET_STATE_CONNECTING;
	else
	{
		CloseSocket();
		QL_DEBUG_OUT("QSocket::Run() err = %d \n", GetLastError());
	}
}

void QuillonSocket::runConnecting()
{
	if (Connect())
	{
		QL_DEBUG_OUT("QSocket::Run(): Connected \n");
#if !QUILLON_VIDO
		m_sentBytes = 0;
		QL_DEBUG_PRINTF("Current time begin send: \n");
#endif
		m_connectState = QSOCKET_CONNECT_NONE;
		m_state = QSOCKET_STATE_SEND_REQUEST;
		return;
	}
	// an attempt that ended between Connect and this reading is seen on the next Run
	const int connectState = m_connectState;
	if (connectState == QSOCKET_CONNECT_RUNNING || connectState == QSOCKET_CONNECT_DONE)
	{
#if !QUILLON_VIDO
		QL_DEBUG_OUT("QSocket::Run(): Connecting... \n");
#endif
		return;
	}
#if QUILLON_VIDO
	QL_DEBUG_OUT("No connection\n");
#endif
	fail();
	m_connectState = QSOCKET_CONNECT_NONE;
}

void QuillonSocket::runSendRequest()
{
#if QUILLON_VIDO
	QL_DEBUG_OUT("QSOCKET_STATE_SEND_REQUEST\n");
#else
	QL_DEBUG_OUT("QSocket::Run() QSOCKET_STATE_SEND_REQUEST");
#endif
	if (!m_observer)
	{
		fail();
		return;
	}
#if QUILLON_VIDO
	// the whole request in one send; any result that is not negative counts
	if (Send(m_observer->GetRequestData(), m_observer->GetRequestLength()) < 0)
	{
		fail();
		return;
	}
	QL_DEBUG_OUT("QSocket::Run(): Send successful. \n");
#else
	const int select = Select(QSOCKET_SELECT_WRITE);
	if (select < 0)
	{
		fail();
		return;
	}
	if (select == 0)
		return;
	const int length = m_observer->GetRequestLength();
	char* data = m_observer->GetRequestData();
	const int piece = std::min(length - m_sentBytes, kReceiveBufferSize);
	const int sent = Send(data + m_sentBytes, piece);
	if (sent < 0)
	{
		fail();
		return;
	}
	m_sentBytes += std::min(sent, piece);
	if (m_sentBytes != length)
		return;
	QL_DEBUG_OUT("QSocket::Run(): Send successful. \n");
	QL_DEBUG_OUT("QSocket::Run(): The amount of sent is: %d\n", length);
	m_sentTime = QL_API_GET_TIME();
	QL_DEBUG_PRINTF("QSocket::Run(): The time of current is: %ud\n", QL_API_GET_TIME());
	QL_DEBUG_PRINTF("QSocket::Run(): The time of sent is: %ud\n", m_sentTime);
#endif
	m_response.clear();
	m_headerPending = true;
	m_lengthKnown = false;
	m_state = QSOCKET_STATE_WAIT_RESPONSE;
}

size_t QuillonSocket::headerEnd() const { return m_response.find(kHeaderEnd); }

void QuillonSocket::runWaitResponse()
{
#if QUILLON_VIDO
	QL_DEBUG_OUT("QSOCKET_STATE_WAIT_RESPONSE\n");
#else
	QL_DEBUG_OUT("QuillonSocket::Run QSOCKET_STATE_WAIT_RESPONSE\n");
#endif
	if (Select(QSOCKET_SELECT_READ) <= 0)
		return;
	QL_DEBUG_OUT("QSocket::Run(): Have someting to receive. \n");
	std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
	int received = Recv(m_recvBuffer, kReceiveBufferSize);
	if (received > kReceiveBufferSize)
		received = kReceiveBufferSize;
#if QUILLON_VIDO
	if (received <= 0)
	{
		fail();
		return;
	}
	// only the bytes before the first zero byte of the piece count
	received = static_cast<int>(std::find(m_recvBuffer, m_recvBuffer + received, 0) - m_recvBuffer);
#else
	if (received < 0)
	{
		fail();
		m_observer->SetResponseLen(0);
		return;
	}
	if (received == 0)
	{
		// the peer closed the connection: what came is the whole response
		QL_DEBUG_OUT("QSocket::Run(): Close connection \n");
		if (!m_lengthKnown)
			ParseChunkedContent();
		deliver();
		return;
	}
#endif
	// a peer that never stops sending must not grow the response without end
	if (m_response.size() + static_cast<size_t>(received) > static_cast<size_t>(kQlMaxResponse))
	{
		QL_DEBUG_OUT("QSocket::Run(): response over %d bytes\n", kQlMaxResponse);
		fail();
#if !QUILLON_VIDO
		m_observer->SetResponseLen(0);
#endif
		return;
	}
	m_response.append(m_recvBuffer, static_cast<size_t>(received));

#if QUILLON_VIDO
	if (m_headerPending)
	{
		// the first piece is taken as holding the whole header
		m_totalLength = CalculateTotalLength();
		RemoveHttpHeader();
		m_headerPending = false;
	}
	if (static_cast<int>(m_response.size()) == m_totalLength)
		m_state = QSOCKET_STATE_CLOSE_CONNECTION;
#else
	if (m_headerPending)
	{
		// only the new bytes (and the three before them) can complete the header's end,
		// so a peer that never ends its header costs one pass, not one per piece
		const size_t from = m_response.size() - static_cast<size_t>(received);
		if (m_response.find(kHeaderEnd, from >= 3 ? from - 3 : 0) == std::string::npos || headerEnd() == 0)
			return;
		if (ParseHttpHeader("Content-Length") >= 0)
		{
			m_totalLength = CalculateTotalLength();
			m_lengthKnown = true;
		}
		RemoveHttpHeader();
		m_headerPending = false;
	}
	m_observer->SetResponseLen(static_cast<int>(m_response.size()));
	if (m_lengthKnown && static_cast<int>(m_response.size()) == m_totalLength)
	{
		QL_DEBUG_OUT("QSocket::Run(): The amount of recv is: %d\n", m_totalLength);
		QL_DEBUG_PRINTF("QSocket::Run(): The time of recv is: %ud\n", QL_API_GET_TIME());
		m_state = QSOCKET_STATE_CLOSE_CONNECTION;
	}
#endif
}

void QuillonSocket::runCloseConnection()
{
#if QUILLON_VIDO
	QL_DEBUG_OUT("QSOCKET_STATE_CLOSE_CONNECTION\n");
#endif
	QL_DEBUG_OUT("QSocket::Run(): Close connection \n");
	// replies can carry secrets (a key password): their size is traced, not their text
	QL_DEBUG_OUT("Response: %d bytes \n", static_cast<int>(m_response.size()));
	CloseSocket();
	deliver();
}

void QuillonSocket::deliver()
{
	if (m_observer)
		m_observer->SetResponseData(&m_response[0], static_cast<int>(m_response.size()));
	m_response.clear();
	m_state = QSOCKET_STATE_DONE;
}

int QuillonSocket::CalculateTotalLength()
{
	const size_t end = headerEnd();
	if (end == std::string::npos)
		return -1;
	const std::string block = m_response.substr(0, end);
	size_t at = block.find("\r\nContent-Length:");
#if !QUILLON_VIDO
	if (at == std::string::npos)
		at = block.find("\r\nContent-length:");
#endif
	if (at == std::string::npos)
		return 0;
	const size_t value = at + std::strlen("\r\nContent-Length:");
	const size_t lineEnd = block.find("\r\n", value);
	const std::string text = block.substr(value, lineEnd == std::string::npos ? std::string::npos : lineEnd - value);
	return QL_API_ATOI(text.c_str());
}

void QuillonSocket::RemoveHttpHeader()
{
	const size_t end = headerEnd();
	if (end != std::string::npos && end > 0)
		m_response.erase(0, end + std::strlen(kHeaderEnd));
}

#if !QUILLON_VIDO
int QuillonSocket::ParseHttpHeader(const char* name)
{
	const size_t end = headerEnd();
	if (!name || end == std::string::npos)
		return -1;
	std::string block = m_response.substr(0, end);
	std::string wanted = name;
	for (std::string* s : {&block, &wanted})
		for (char& c : *s)
			if (c >= 'A' && c <= 'Z')
				c = static_cast<char>(c + ('a' - 'A'));
	const size_t at = block.find(wanted);
	return at == std::string::npos ? -1 : static_cast<int>(at);
}

int QuillonSocket::ParseChunkedContent()
{
	const std::string chunked = m_response;
	m_response.clear();
	size_t pos = 0;
	for (;;)
	{
		const size_t lineEnd = chunked.find("\r\n", pos);
		if (lineEnd == std::string::npos)
			return 0;
		std::string line = chunked.substr(pos, lineEnd - pos);
		line = line.substr(0, line.find(' '));
		if (line.empty())
			return 0;
		char* stop = nullptr;
		const long long size = std::strtoll(line.c_str(), &stop, 16);
		if (stop == line.c_str())
			return 0;
		if (size <= 0)
			return 1;
		const size_t data = lineEnd + 2;
		// a size beyond what arrived takes only what is there
		const size_t take = std::min(static_cast<size_t>(size), chunked.size() - data);
		m_response.append(chunked, data, take);
		if (take < static_cast<size_t>(size))
			return 0;
		const size_t next = data + take;
		if (chunked.compare(next, 2, "\r\n") != 0)
			return 0;
		pos = next + 2;
	}
}
#endif

QUILLON_NAMESPACE_END
