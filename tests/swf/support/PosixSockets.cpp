#include "tests/swf/support/PosixSockets.h"

#include "swf/base/vq_string.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace kvtest
{

namespace
{
void assign(vqswf::vq_string* line, const std::string& bytes)
{
	line->resize(static_cast<int>(bytes.size()));
	if (!bytes.empty())
		std::memcpy(line->get_buffer(), bytes.data(), bytes.size());
	line->invalidate_hashes();
}
} // namespace

PosixStreamSocket::~PosixStreamSocket() { close(Fd); }

bool PosixStreamSocket::has_input()
{
	pollfd in = {Fd, POLLIN, 0};
	return poll(&in, 1, 0) > 0;
}

int32_t PosixStreamSocket::read_line(vqswf::vq_string* line, int32_t max_bytes, float timeout_seconds)
{
	std::string got;
	const int wait = static_cast<int>(timeout_seconds * 1000.0f);
	while (static_cast<int32_t>(got.size()) < max_bytes)
	{
		pollfd in = {Fd, POLLIN, 0};
		if (poll(&in, 1, wait) <= 0)
			break;
		char c;
		const ssize_t n = recv(Fd, &c, 1, 0);
		if (n <= 0)
		{
			assign(line, got);
			return got.empty() ? -1 : static_cast<int32_t>(got.size());
		}
		got += c;
		if (c == '\n')
			break;
	}
	assign(line, got);
	return static_cast<int32_t>(got.size());
}

int32_t PosixStreamSocket::write(const void* bytes, int32_t count, float)
{
	return count > 0 ? static_cast<int32_t>(send(Fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL)) : 0;
}

vqswf::stream_socket* PosixSocketProvider::connect(const char* host, int32_t port)
{
	Asked += std::string(host) + ":" + std::to_string(port);
	in_addr address;
	if (inet_pton(AF_INET, host, &address) != 1 || (ntohl(address.s_addr) >> 24) != 127 || port <= 0 || port > 65535)
		return nullptr;
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in to = {};
	to.sin_family = AF_INET;
	to.sin_addr = address;
	to.sin_port = htons(static_cast<uint16_t>(port));
	if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
	{
		close(fd);
		return nullptr;
	}
	return new PosixStreamSocket(fd);
}

int32_t MemoryStreamSocket::read_line(vqswf::vq_string* line, int32_t max_bytes, float)
{
	if (At >= Bytes.size())
	{
		assign(line, std::string());
		return -1;
	}
	size_t end = Bytes.find('\n', At);
	end = end == std::string::npos ? Bytes.size() : end + 1;
	if (max_bytes >= 0 && end - At > static_cast<size_t>(max_bytes))
		end = At + static_cast<size_t>(max_bytes);
	const std::string piece = Bytes.substr(At, end - At);
	At = end;
	assign(line, piece);
	return static_cast<int32_t>(piece.size());
}

int32_t MemoryStreamSocket::write(const void* bytes, int32_t count, float)
{
	if (count > 0)
		Written.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
	return count;
}

} // namespace kvtest
