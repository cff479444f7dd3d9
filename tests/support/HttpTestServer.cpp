#include "tests/support/HttpTestServer.h"

#include <algorithm>

#include "online/port/QuillonAlphabet.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvtest
{

namespace
{
bool sendAll(int fd, const char* data, size_t size)
{
	while (size > 0)
	{
		const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
		if (n <= 0)
			return false;
		data += n;
		size -= static_cast<size_t>(n);
	}
	return true;
}

bool sendAll(int fd, const std::string& s) { return sendAll(fd, s.data(), s.size()); }

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The Content-Length of a request header, found whatever its case; 0 without one.
size_t contentLength(const std::string& header)
{
	size_t at = 0;
	while ((at = header.find("\r\n", at)) != std::string::npos)
	{
		at += 2;
		static const char name[] = "content-length:";
		if (strncasecmp(header.c_str() + at, name, sizeof(name) - 1) == 0)
			return static_cast<size_t>(std::strtoul(header.c_str() + at + sizeof(name) - 1, nullptr, 10));
	}
	return 0;
}
} // namespace

HttpTestServer::HttpTestServer()
{
	m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
	const int one = 1;
	::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = 0;
	::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
	::listen(m_listen, 64);
	socklen_t length = sizeof(address);
	::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
	m_port = ntohs(address.sin_port);
	if (::pipe(m_wake) != 0)
		m_wake[0] = m_wake[1] = -1;
	m_thread = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_stop = true;
	}
	if (m_wake[1] >= 0)
	{
		const char c = 0;
		(void)!::write(m_wake[1], &c, 1);
	}
	m_thread.join();
	for (int fd : m_parked)
		::close(fd);
	::close(m_listen);
	::close(m_wake[0]);
	::close(m_wake[1]);
}

std::string HttpTestServer::url(const std::string& path) const { return "http://" + hostAndPort() + path; }

std::string HttpTestServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

void HttpTestServer::push(HttpReply reply)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_script.push_back(std::move(reply));
}

void HttpTestServer::setDefault(HttpReply reply)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_default = std::move(reply);
}

void HttpTestServer::pushFor(const std::string& prefix, HttpReply reply)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_keyed.emplace_back(prefix, std::move(reply));
}

void HttpTestServer::answer(const std::string& prefix, HttpReply reply)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_standing[prefix] = std::move(reply);
}

void HttpTestServer::setRequestWait(int ms)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_requestWaitMs = ms;
}

std::vector<std::string> HttpTestServer::requests() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_requests;
}

size_t HttpTestServer::requestCount() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_requests.size();
}

size_t HttpTestServer::connectionCount() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_connections;
}

bool HttpTestServer::waitForRequests(size_t n, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

std::string HttpTestServer::parameter(const std::string& form, const std::string& name)
{
	size_t at = 0;
	while (at <= form.size())
	{
		const size_t end = std::min(form.find('&', at), form.size());
		const std::string pair = form.substr(at, end - at);
		if (pair.compare(0, name.size() + 1, name + "=") == 0)
			return pair.substr(name.size() + 1);
		at = end + 1;
	}
	return std::string();
}

std::string HttpTestServer::decoded(size_t i) const
{
	return decodedRequest(requests().at(i));
}

std::string HttpTestServer::decodedRequest(const std::string& request)
{
	const size_t headerEnd = request.find("\r\n\r\n");
	std::string form;
	if (request.compare(0, 5, "POST ") == 0 && headerEnd != std::string::npos)
		form = request.substr(headerEnd + 4);
	else
	{
		const size_t query = request.find('?');
		const size_t space = request.find(' ', query == std::string::npos ? 0 : query);
		if (query != std::string::npos && space != std::string::npos)
			form = request.substr(query + 1, space - query - 1);
	}
	return decode(parameter(form, "b"));
}

std::string HttpTestServer::decode(const std::string& blob)
{
	// symbol k carries bits 6k to 6k + 5 of the byte stream, least significant first
	static const std::string alphabet = QL_BLOB_ALPHABET;
	std::string out;
	unsigned bits = 0;
	int count = 0;
	for (char c : blob)
	{
		const size_t value = alphabet.find(c);
		bits |= static_cast<unsigned>(value == std::string::npos ? 0 : value) << count;
		count += 6;
		if (count >= 8)
		{
			out += static_cast<char>(bits & 0xFF);
			bits >>= 8;
			count -= 8;
		}
	}
	return out;
}

void HttpTestServer::serve()
{
	for (;;)
	{
		pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
		::poll(fds, 2, 200);
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			if (m_stop)
				return;
		}
		if (fds[0].revents & POLLIN)
		{
			const int fd = ::accept(m_listen, nullptr, nullptr);
			if (fd >= 0)
				handle(fd);
		}
	}
}

bool HttpTestServer::readRequest(int fd, std::string& request)
{
	char buffer[4096];
	size_t wanted = std::string::npos;
	while (request.size() < wanted)
	{
		pollfd p = {fd, POLLIN, 0};
		int waitMs = 0;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			waitMs = m_requestWaitMs;
		}
		if (::poll(&p, 1, waitMs) <= 0)
			return false;
		const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
		if (n <= 0)
			return false;
		request.append(buffer, static_cast<size_t>(n));
		const size_t end = request.find("\r\n\r\n");
		if (end != std::string::npos && wanted == std::string::npos)
			wanted = end + 4 + contentLength(request.substr(0, end + 2));
	}
	return true;
}

void HttpTestServer::handle(int fd)
{
	HttpReply reply;
	bool scripted = false;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		++m_connections;
		if (m_script.empty())
			reply = m_default;
		else
		{
			reply = std::move(m_script.front());
			m_script.pop_front();
			scripted = true;
		}
	}
	if (reply.fault == HttpReply::CloseAtOnce)
	{
		::close(fd);
		return;
	}
	std::string request;
	const bool whole = readRequest(fd, request);
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_requests.push_back(request);
		if (whole && (!m_keyed.empty() || !m_standing.empty()))
		{
			// connections are served one at a time, so the scripted reply taken
			// above can go back to the front unseen
			const std::string text = decodedRequest(request);
			auto keyed = std::find_if(m_keyed.begin(), m_keyed.end(),
				[&](const std::pair<std::string, HttpReply>& k) { return text.rfind(k.first, 0) == 0; });
			auto standing = std::find_if(m_standing.begin(), m_standing.end(),
				[&](const std::pair<const std::string, HttpReply>& k) { return text.rfind(k.first, 0) == 0; });
			if (keyed != m_keyed.end() || standing != m_standing.end())
			{
				if (scripted)
					m_script.push_front(std::move(reply));
				if (keyed != m_keyed.end())
				{
					reply = std::move(keyed->second);
					m_keyed.erase(keyed);
				}
				else
					reply = standing->second;
			}
		}
	}
	m_changed.notify_all();
	if (!whole)
	{
		::close(fd);
		return;
	}

	const std::string& body = reply.body;
	std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
	switch (reply.fault)
	{
	case HttpReply::NoLengthThenClose:
		break;
	case HttpReply::Flood:
		header += reply.lengthName + ": 1073741824\r\n";
		break;
	case HttpReply::LowerCaseLength:
		header += "content-length: " + std::to_string(body.size()) + "\r\n";
		break;
	case HttpReply::LongerThanAnnounced:
		header += reply.lengthName + ": " + std::to_string(body.size() / 2) + "\r\n";
		break;
	default:
		header += reply.lengthName + ": " + std::to_string(body.size()) + "\r\n";
		break;
	}
	header += "\r\n";

	switch (reply.fault)
	{
	case HttpReply::Silence:
		m_parked.push_back(fd);
		return;
	case HttpReply::HeaderInPieces:
		sendAll(fd, header.substr(0, header.size() / 2));
		pause(reply.pauseMs);
		sendAll(fd, header.substr(header.size() / 2) + body);
		break;
	case HttpReply::BodyInPieces:
		sendAll(fd, header + body.substr(0, body.size() / 2));
		pause(reply.pauseMs);
		sendAll(fd, body.substr(body.size() / 2));
		break;
	case HttpReply::Flood:
	{
		const std::string chunk(65536, 'x');
		if (!sendAll(fd, header))
			break;
		for (;;)
		{
			{
				std::lock_guard<std::mutex> lock(m_mutex);
				if (m_stop)
					break;
			}
			if (!sendAll(fd, chunk))
				break;
		}
		break;
	}
	default:
		sendAll(fd, header + body);
		break;
	}
	// let the client read to the end before the close
	::shutdown(fd, SHUT_WR);
	::close(fd);
}

} // namespace kvtest
