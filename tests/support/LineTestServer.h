#ifndef KV_TESTS_SUPPORT_LINE_TEST_SERVER_H_INCLUDED
#define KV_TESTS_SUPPORT_LINE_TEST_SERVER_H_INCLUDED

// A TCP server on 127.0.0.1 and a port the system picks, for tests of text
// connections: it accepts one client, optionally reads one HTTP request (its
// header and a body of the announced length), sends scripted bytes and then
// closes or waits for the client to go. It waits for the client, and for what
// the client writes, as long as it stands.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kvtest
{

class LineTestServer
{
public:
	//! readRequest: read an HTTP request before answering; reply: the bytes
	//! sent then; closeAfter: close once sent (else wait for the client).
	LineTestServer(bool readRequest, std::string reply, bool closeAfter = true);
	~LineTestServer();

	int port() const { return Port; }
	//! Waits for the request (or, without one, for what the client sent
	//! before leaving); empty after timeoutMs. The waits end as soon as what
	//! they wait for comes; their limits leave a busy machine a minute.
	std::string received(int timeoutMs = 60000);
	//! Waits until a client connected; false after timeoutMs.
	bool waitForClient(int timeoutMs = 60000);

	LineTestServer(const LineTestServer&) = delete;
	LineTestServer& operator=(const LineTestServer&) = delete;

private:
	void serve(bool readRequest, std::string reply, bool closeAfter);
	//! Whether fd has something to read, waiting until it has or the server ends.
	bool readable(int fd) const;

	int Listener = -1;
	int Port = 0;
	std::thread Thread;
	std::mutex Lock;
	std::condition_variable Changed;
	bool Connected = false;
	bool Done = false;
	std::atomic<bool> Stopping{false};
	std::string Received;
};

} // namespace kvtest

#endif
