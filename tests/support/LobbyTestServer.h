#ifndef KV_TESTS_SUPPORT_LOBBY_TEST_SERVER_H_INCLUDED
#define KV_TESTS_SUPPORT_LOBBY_TEST_SERVER_H_INCLUDED

// A lobby server for the tests, on 127.0.0.1 and a port the system picks, with
// a thread of its own. It takes one client at a time, records every frame the
// client sends (whole, length included) and sends what the test gives it:
// frames whole or in pieces, any raw bytes (short replies, wrong lengths), or
// it closes the connection.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest
{

class LobbyTestServer
{
public:
	LobbyTestServer();
	~LobbyTestServer();

	int port() const { return m_port; }
	//! "socket://127.0.0.1:<port>".
	std::string address() const;

	//! Frames received so far, each with its length field, in order.
	std::vector<std::string> frames() const;
	size_t frameCount() const;
	//! The message type of frame i, or -1.
	int frameType(size_t i) const;
	bool waitForFrames(size_t n, int timeoutMs = 30000) const;
	bool waitForClient(int timeoutMs = 30000) const;

	//! Sends bytes to the connected client; false without one.
	bool send(const std::string& bytes);
	//! Sends bytes in pieces of the given size with a pause between them.
	bool sendInPieces(const std::string& bytes, size_t piece, int pauseMs = 20);
	//! Closes the client's connection.
	void closeClient();

	LobbyTestServer(const LobbyTestServer&) = delete;
	LobbyTestServer& operator=(const LobbyTestServer&) = delete;

private:
	void serve();

	int m_listen = -1;
	int m_wake[2] = {-1, -1};
	int m_port = 0;
	int m_client = -1;
	std::thread m_thread;
	mutable std::mutex m_mutex;
	mutable std::condition_variable m_changed;
	std::vector<std::string> m_frames;
	std::string m_pending;
	bool m_stop = false;
};

} // namespace kvtest

#endif
