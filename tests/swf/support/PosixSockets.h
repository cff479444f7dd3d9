#ifndef KV_TESTS_SWF_POSIX_SOCKETS_H_INCLUDED
#define KV_TESTS_SWF_POSIX_SOCKETS_H_INCLUDED

// The player ships no socket implementation; the tests connect XMLSocket and
// the LoadVars exchange to their loopback servers through this one.

#include "swf/builtins/stream_socket.h"

#include <string>

namespace kvtest
{

//! A TCP connection; lines are read a byte at a time up to the line end.
class PosixStreamSocket : public vqswf::stream_socket
{
public:
	explicit PosixStreamSocket(int fd)
	    : Fd(fd)
	{
	}
	~PosixStreamSocket() override;

	bool has_input() override;
	int32_t read_line(vqswf::vq_string* line, int32_t max_bytes, float timeout_seconds) override;
	int32_t write(const void* bytes, int32_t count, float timeout_seconds) override;

private:
	int Fd;
};

//! Connects to numeric IPv4 addresses of 127.0.0.0/8 only.
class PosixSocketProvider : public vqswf::socket_provider
{
public:
	vqswf::stream_socket* connect(const char* host, int32_t port) override;
	//! Hosts and ports asked, "host:port" each.
	std::string Asked;
};

//! A connection over bytes in memory: lines end at "\n" or at max_bytes;
//! after the bytes, reads give -1 and an empty line.
class MemoryStreamSocket : public vqswf::stream_socket
{
public:
	explicit MemoryStreamSocket(std::string bytes)
	    : Bytes(std::move(bytes))
	{
	}
	bool has_input() override { return true; }
	int32_t read_line(vqswf::vq_string* line, int32_t max_bytes, float timeout_seconds) override;
	int32_t write(const void* bytes, int32_t count, float) override;

	std::string Bytes;
	size_t At = 0;
	std::string Written;
};

} // namespace kvtest

#endif
