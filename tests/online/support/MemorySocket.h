#ifndef KV_TESTS_ONLINE_SUPPORT_MEMORY_SOCKET_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_MEMORY_SOCKET_H_INCLUDED

// A socket whose peer is a block of memory: every send succeeds, and each
// receive hands out the next slice of the bytes. It drives the transaction's
// states without a network, for the fuzz harness and the parsing benchmark.
// Header-only, in the namespace of the build it is compiled for.

#include "online/net/QuillonSocket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

QUILLON_NAMESPACE_BEGIN

class MemorySocket : public QuillonSocket
{
public:
	//! endResult: what a receive returns once the bytes are used up (0 for the
	//! peer's close, negative for an error). With endless set, filler bytes
	//! follow the data for ever.
	MemorySocket(const uint8_t* data, size_t size, size_t slice, int endResult, bool endless,
		QuillonSocketObserver* observer)
		: QuillonSocket("memory", 80, observer), m_data(data), m_size(size), m_slice(std::max<size_t>(slice, 1)),
		  m_end(endResult), m_endless(endless)
	{
	}

	//! Bytes handed out so far.
	size_t received = 0;

	//! Starts over on the same bytes.
	void Rewind()
	{
		m_pos = 0;
		received = 0;
	}

	int Recv(char* buffer, int length) override
	{
		const bool filler = m_pos >= m_size;
		if (filler && !m_endless)
			return m_end;
		const size_t n = std::min({m_slice, static_cast<size_t>(length), filler ? m_slice : m_size - m_pos});
		if (filler)
			std::memset(buffer, 'x', n);
		else
			std::memcpy(buffer, m_data + m_pos, n);
		m_pos += n;
		received += n;
		return static_cast<int>(n);
	}
	QuillonHostEntry* GetHostByName(const char*) override { return reinterpret_cast<QuillonHostEntry*>(this); }
	bool CreateSocket() override { return true; }
	bool Connect() override { return true; }
	bool CloseSocket() override { return true; }
	int Select(QSocketSelectFlag) override { return 1; }
	int Send(char*, int length) override { return length; }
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

QUILLON_NAMESPACE_END

#endif
