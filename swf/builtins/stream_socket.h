#ifndef VQSWF_BUILTINS_STREAM_SOCKET_H_INCLUDED
#define VQSWF_BUILTINS_STREAM_SOCKET_H_INCLUDED

#include <cstdint>

namespace vqswf
{

class vq_string;

//! One open connection, as XMLSocket and the LoadVars exchange use it.
class stream_socket
{
public:
	virtual ~stream_socket() {}
	//! Whether data or the end of the connection waits to be read.
	virtual bool has_input() = 0;
	//! Reads one line, line end kept, at most max_bytes; -1 when the
	//! connection failed or ended. An empty line means the peer closed.
	virtual int32_t read_line(vq_string* line, int32_t max_bytes, float timeout_seconds) = 0;
	virtual int32_t write(const void* bytes, int32_t count, float timeout_seconds) = 0;
};

//! Opens connections; what it returns belongs to the caller.
class socket_provider
{
public:
	virtual ~socket_provider() {}
	//! Null when no connection could be made.
	virtual stream_socket* connect(const char* host, int32_t port) = 0;
};

} // namespace vqswf

#endif
