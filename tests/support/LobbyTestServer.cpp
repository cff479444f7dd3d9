#include "tests/support/LobbyTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvtest
{

LobbyTestServer::LobbyTestServer()
{
	m_listen = socket(AF_INET, SOCK_STREAM, 0);
	const int yes = 1;
	setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	addr.sin_port = 0;
	bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
	listen(m_listen, 4);
	socklen_t length = sizeof addr;
	getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &length);
	m_port = ntohs(addr.sin_port);
	if (pipe(m_wake) != 0)
		m_wake[0] = m_wake[1] = -1;
	m_thread = std::thread([this] { serve(); });
}

LobbyTestServer::~LobbyTestServer()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_stop = true;
	}
	if (m_wake[1] >= 0)
	{
		const char c = 0;
		(void)!write(m_wake[1], &c, 1);
	}
	m_thread.join();
	if (m_client >= 0)
		close(m_client);
	close(m_listen);
	close(m_wake[0]);
	close(m_wake[1]);
}

std::string LobbyTestServer::address() const { return "socket://127.0.0.1:" + std::to_string(m_port); }

void LobbyTestServer::serve()
{
	for (;;)
	{
		int client;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			if (m_stop)
				return;
			client = m_client;
		}
		pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {client >= 0 ? client : m_listen, POLLIN, 0}};
		if (poll(fds, 2, 50) <= 0)
			continue;
		if (fds[0].revents)
			return;
		if (client < 0)
		{
			const int accepted = accept(m_listen, nullptr, nullptr);
			std::lock_guard<std::mutex> lock(m_mutex);
			m_client = accepted;
			m_pending.clear();
			m_changed.notify_all();
			continue;
		}
		char buffer[4096];
		const ssize_t got = recv(client, buffer, sizeof buffer, 0);
		std::lock_guard<std::mutex> lock(m_mutex);
		if (got <= 0)
		{
			if (m_client == client)
			{
				close(m_client);
				m_client = -1;
			}
			m_changed.notify_all();
			continue;
		}
		m_pending.append(buffer, static_cast<size_t>(got));
		while (m_pending.size() >= 2)
		{
			const size_t n = (static_cast<unsigned char>(m_pending[0]) << 8) | static_cast<unsigned char>(m_pending[1]);
			if (m_pending.size() < n + 2)
				break;
			m_frames.push_back(m_pending.substr(0, n + 2));
			m_pending.erase(0, n + 2);
		}
		m_changed.notify_all();
	}
}

std::vector<std::string> LobbyTestServer::frames() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_frames;
}

size_t LobbyTestServer::frameCount() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_frames.size();
}

int LobbyTestServer::frameType(size_t i) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (i >= m_frames.size() || m_frames[i].size() < 8)
		return -1;
	const std::string& f = m_frames[i];
	int type = 0;
	for (int k = 4; k < 8; ++k)
		type = (type << 8) | static_cast<unsigned char>(f[k]);
	return type;
}

bool LobbyTestServer::waitForFrames(size_t n, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_frames.size() >= n; });
}

bool LobbyTestServer::waitForClient(int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_client >= 0; });
}

bool LobbyTestServer::send(const std::string& bytes)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (m_client < 0)
		return false;
	size_t done = 0;
	while (done < bytes.size())
	{
		const ssize_t sent = ::send(m_client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
		if (sent <= 0)
			return false;
		done += static_cast<size_t>(sent);
	}
	return true;
}

bool LobbyTestServer::sendInPieces(const std::string& bytes, size_t piece, int pauseMs)
{
	for (size_t at = 0; at < bytes.size(); at += piece)
	{
		if (!send(bytes.substr(at, piece)))
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
	}
	return true;
}

void LobbyTestServer::closeClient()
{
	// the serving thread may be reading the descriptor: it is only shut down here,
	// and the thread closes it when its read ends
	std::unique_lock<std::mutex> lock(m_mutex);
	if (m_client < 0)
		return;
	shutdown(m_client, SHUT_RDWR);
	m_changed.wait(lock, [&] { return m_client < 0; });
}

} // namespace kvtest
