#ifndef KV_TESTS_SUPPORT_HTTP_TEST_SERVER_H_INCLUDED
#define KV_TESTS_SUPPORT_HTTP_TEST_SERVER_H_INCLUDED

// An HTTP/1.1 server for the online client's tests, on 127.0.0.1 and a port the
// system picks, served by a thread of its own. It records every raw request,
// decodes the web service's "b=" parameter, answers with scripted bodies and,
// on demand, misbehaves at the byte level.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest
{

struct HttpReply
{
	enum Fault
	{
		None,
		HeaderInPieces,      //!< the header in two pieces, a pause between them
		BodyInPieces,        //!< header and the body's first half, a pause, the rest
		NoLengthThenClose,   //!< no Content-Length; the body, then the connection closes
		LowerCaseLength,     //!< the length field named "content-length"
		LongerThanAnnounced, //!< more body bytes than the length field says, then close
		Silence,             //!< the request is read and never answered
		CloseAtOnce,         //!< the connection is closed as soon as it is accepted
		Flood                //!< a length of 1 GiB, then bytes until the client leaves
	};

	HttpReply(std::string body = std::string(), Fault fault = None) : body(std::move(body)), fault(fault) {}

	std::string body;
	Fault fault;
	//! Pause between the pieces of HeaderInPieces and BodyInPieces.
	int pauseMs = 30;
	//! The name of the length field.
	std::string lengthName = "Content-Length";
};

class HttpTestServer
{
public:
	HttpTestServer();
	~HttpTestServer();

	int port() const { return m_port; }
	//! "http://127.0.0.1:<port>" followed by path.
	std::string url(const std::string& path) const;
	//! "127.0.0.1:<port>".
	std::string hostAndPort() const;

	//! Scripted replies, answered in order; after them, the default reply.
	void push(HttpReply reply);
	void setDefault(HttpReply reply);
	//! A reply for the first request whose decoded text begins with prefix, ahead
	//! of the scripted ones: for requests that two clients send at once.
	void pushFor(const std::string& prefix, HttpReply reply);
	//! The reply for every request whose decoded text begins with prefix, never used
	//! up, after those of pushFor and ahead of the scripted ones: for requests that
	//! a client sends on a clock of its own, such as a session's keep-alive, which
	//! would otherwise take whichever scripted reply is next. A later call for the
	//! same prefix replaces the reply.
	void answer(const std::string& prefix, HttpReply reply);

	//! How long a connection's request may take to arrive (3 s unless set): a
	//! whole program on a loaded machine may connect long before it sends.
	void setRequestWait(int ms);

	//! Every request read so far, raw (header and body), in order.
	std::vector<std::string> requests() const;
	size_t requestCount() const;
	//! Waits until at least n requests were read; false after timeoutMs.
	bool waitForRequests(size_t n, int timeoutMs = 30000) const;
	//! The decoded "b=" parameter of request i (from the query or the form body).
	std::string decoded(size_t i) const;
	//! Connections accepted so far.
	size_t connectionCount() const;

	//! The value of parameter name in a query or form text ("a=1&b=2"), or "".
	static std::string parameter(const std::string& form, const std::string& name);
	//! The web service's decoding of an encoded request text.
	static std::string decode(const std::string& blob);
	//! The decoded "b=" parameter of a raw request.
	static std::string decodedRequest(const std::string& request);

	HttpTestServer(const HttpTestServer&) = delete;
	HttpTestServer& operator=(const HttpTestServer&) = delete;

private:
	void serve();
	void handle(int fd);
	bool readRequest(int fd, std::string& request);

	int m_listen = -1;
	int m_wake[2] = {-1, -1};
	int m_port = 0;
	std::thread m_thread;
	mutable std::mutex m_mutex;
	mutable std::condition_variable m_changed;
	std::deque<HttpReply> m_script;
	std::vector<std::pair<std::string, HttpReply>> m_keyed;
	std::map<std::string, HttpReply> m_standing;
	HttpReply m_default;
	std::vector<std::string> m_requests;
	std::vector<int> m_parked;
	size_t m_connections = 0;
	int m_requestWaitMs = 3000;
	bool m_stop = false;
};

} // namespace kvtest

#endif
