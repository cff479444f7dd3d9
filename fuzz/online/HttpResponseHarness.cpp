// The transaction's states over a socket whose receives hand out slices of the
// input: the first byte sets the slice size and how the input ends (the peer's
// close as 0 or as an error, or an endless stream).

#include "fuzz/online/OnlineHarness.h"
#include "fuzz/online/FuzzSetup.h"
#include "online/net/QuillonSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
class Side : public QuillonSocketObserver
{
public:
	std::string request = "GET /svc HTTP/1.1\r\nHost: h\r\n\r\n";
	std::string body;
	int bodies = 0;

	char* GetRequestData() override { return &request[0]; }
	int GetRequestLength() override { return static_cast<int>(request.size()); }
	void SetResponseData(char* data, int length) override
	{
		body.assign(data, static_cast<size_t>(length));
		++bodies;
	}
#if !QUILLON_VIDO
	void SetResponseLen(int) override {}
#endif
};

class SliceSocket : public QuillonSocket
{
public:
	SliceSocket(const uint8_t* data, size_t size, size_t slice, int endResult, bool endless, Side* side)
		: QuillonSocket("fuzz", 80, side), m_data(data), m_size(size), m_slice(slice), m_end(endResult),
		  m_endless(endless)
	{
	}
	size_t received = 0;

	QuillonHostEntry* GetHostByName(const char*) override { return reinterpret_cast<QuillonHostEntry*>(this); }
	bool CreateSocket() override { return true; }
	bool Connect() override { return true; }
	bool CloseSocket() override { return true; }
	int Select(QSocketSelectFlag) override { return 1; }
	int Send(char*, int length) override { return length; }
	int Recv(char* buffer, int length) override
	{
		if (m_pos >= m_size && !m_endless)
			return m_end;
		const size_t n = std::min({m_slice, static_cast<size_t>(length), m_endless && m_pos >= m_size ? m_slice : m_size - m_pos});
		if (m_pos < m_size)
			std::memcpy(buffer, m_data + m_pos, n);
		else
			std::memset(buffer, 'x', n);
		m_pos += n;
		received += n;
		return static_cast<int>(n);
	}
	bool GetLocalIP(char*) override { return false; }
	bool GetHostName(char**) override { return false; }
	int GetLastError() override { return 0; }
	bool SetNonBlocking() override { return false; }
	bool ConnectByName(const char*) override { return false; }
	bool IsReadyForRW() override { return true; }
	bool Accept() override { return false; }
	bool Bind(const char*, unsigned short) override { return false; }
	int SendTo(const char*, int, const char*, int) override { return 0; }
#if QUILLON_VIDO
	int RecvFrom(char*, int, const char*, int) override { return 0; }
#else
	int RecvFrom(char*, int) override { return 0; }
#endif
	int RecvFromUnkownIP(char*, int, char**, int*) override { return 0; }
	bool Listen(int) override { return false; }
	bool ConnectTo(char*, int) override { return false; }
	bool CreateTcpSocket() override { return false; }
	bool CreateUdpSocket() override { return false; }
	int GetSocketAddr() override { return 0; }
	unsigned short GetSocketPort() override { return 80; }
	bool SetBroadcast() override { return false; }
	int SendBroadcast(const char*, int, int) override { return 0; }

private:
	const uint8_t* m_data;
	size_t m_size;
	size_t m_pos = 0;
	size_t m_slice;
	int m_end;
	bool m_endless;
};

void check(bool rule, const char* what)
{
	if (!rule)
	{
		std::fprintf(stderr, "online_http_response: %s\n", what);
		std::abort();
	}
}

// The length field as the transaction reads it, found independently: -1 when the
// header never ends, 0 without the field.
long announcedLength(const std::string& response)
{
	const size_t end = response.find("\r\n\r\n");
	if (end == std::string::npos)
		return -1;
	const std::string block = response.substr(0, end);
	size_t at = block.find("\r\nContent-Length:");
	if (!QUILLON_VIDO && at == std::string::npos)
		at = block.find("\r\nContent-length:");
	if (at == std::string::npos)
		return 0;
	return std::atoi(block.c_str() + at + 17);
}
} // namespace

void QLFUZZ_NS::HttpResponse(const uint8_t* data, size_t size)
{
	if (size == 0)
		return;
	setUpOnce();
	const uint8_t mode = data[0];
	const bool endless = mode == 0xFF;
	const size_t slice = 1 + (mode & 0x7F) * 16u;
	const int end = (mode & 0x80) ? 0 : -1;
	++data;
	--size;

	Side side;
	SliceSocket socket(data, size, slice, end, endless, &side);
	socket.Start();
	// every Run takes at least one byte or ends the transaction
	const size_t limit = (endless ? static_cast<size_t>(kQlMaxResponse) : size) + 16;
	size_t runs = 0;
	while (socket.IsInProgress() && runs++ < limit)
		socket.Run();
	check(!socket.IsInProgress(), "the transaction did not end");
	check(socket.received <= static_cast<size_t>(kQlMaxResponse) + QuillonSocket::kReceiveBufferSize,
		"the response grew past its cap");
	if (endless)
		check(socket.GetState() == QSOCKET_STATE_ERROR || side.bodies == 1, "an endless response did not fail");
	check(side.bodies == (socket.GetState() == QSOCKET_STATE_DONE ? 1 : 0), "a body without completion");

	const std::string response(reinterpret_cast<const char*>(data), size);
	if (socket.GetState() == QSOCKET_STATE_DONE && !(end == 0 && socket.received >= size))
	{
		// completed by its length: exactly the announced bytes
		check(static_cast<long>(side.body.size()) == announcedLength(response), "completed off its length");
#if !QUILLON_VIDO
		const size_t bodyStart = response.find("\r\n\r\n") + 4;
		check(response.compare(bodyStart, side.body.size(), side.body) == 0, "the body is not what came");
#endif
	}
}
