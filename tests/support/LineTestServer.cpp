#include "tests/support/LineTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kvtest
{

namespace
{
// the announced body length of a request header, 0 when none
size_t contentLength(const std::string& header)
{
	const size_t at = header.find("Content-Length: ");
	return at == std::string::npos ? 0 : static_cast<size_t>(std::strtoul(header.c_str() + at + 16, nullptr, 10));
}
} // namespace

LineTestServer::LineTestServer(bool readRequest, std::string reply, bool closeAfter)
{
	Listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
	socklen_t length = sizeof(address);
	getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length);
	Port = ntohs(address.sin_port);
	listen(Listener, 4);
	Thread = std::thread(&LineTestServer::serve, this, readRequest, std::move(reply), closeAfter);
}

LineTestServer::~LineTestServer()
{
	Stopping = true;
	if (Thread.joinable())
		Thread.join();
	close(Listener);
}

bool LineTestServer::readable(int fd) const
{
	// in short slices, so that the server's end stops the wait: a client may be
	// slow to come or to write on a busy machine, and the server waits for it
	while (!Stopping)
	{
		pollfd in = {fd, POLLIN, 0};
		const int ready = poll(&in, 1, 100);
		if (ready > 0)
			return true;
		if (ready < 0)
			return false;
	}
	return false;
}

void LineTestServer::serve(bool readRequest, std::string reply, bool closeAfter)
{
	if (!readable(Listener))
		return;
	const int client = accept(Listener, nullptr, nullptr);
	if (client < 0)
		return;
	{
		std::lock_guard<std::mutex> hold(Lock);
		Connected = true;
	}
	Changed.notify_all();
	std::string got;
	char buffer[4096];
	auto readSome = [&]() {
		if (!readable(client))
			return false;
		const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
		if (n <= 0)
			return false;
		got.append(buffer, static_cast<size_t>(n));
		return true;
	};
	if (readRequest)
	{
		size_t end;
		while ((end = got.find("\r\n\r\n")) == std::string::npos && readSome())
		{
		}
		if (end != std::string::npos)
			while (got.size() < end + 4 + contentLength(got.substr(0, end)) && readSome())
			{
			}
		{
			std::lock_guard<std::mutex> hold(Lock);
			Received = got;
			Done = true;
		}
		Changed.notify_all();
	}
	send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
	if (!closeAfter)
		while (readSome())
		{
		}
	close(client);
	{
		std::lock_guard<std::mutex> hold(Lock);
		if (!readRequest)
			Received = got;
		Done = true;
	}
	Changed.notify_all();
}

std::string LineTestServer::received(int timeoutMs)
{
	std::unique_lock<std::mutex> hold(Lock);
	Changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return Done; });
	return Received;
}

bool LineTestServer::waitForClient(int timeoutMs)
{
	std::unique_lock<std::mutex> hold(Lock);
	return Changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return Connected; });
}

} // namespace kvtest
