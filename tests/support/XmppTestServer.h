#ifndef KV_TESTS_SUPPORT_XMPP_TEST_SERVER_H_INCLUDED
#define KV_TESTS_SUPPORT_XMPP_TEST_SERVER_H_INCLUDED

// A real XMPP server for the chat tests: prosody, started as a child in a
// temporary folder of its own, with client connections on 127.0.0.1 at a free
// port, plain authentication without TLS, the domain "test.local" and the room
// service "conference.test.local". Stopped by its pid when the object goes.

#include <string>
#include <sys/types.h>
#include <vector>

namespace kvtest
{

class XmppTestServer
{
public:
	static constexpr const char* kDomain = "test.local";
	static constexpr const char* kRoomDomain = "conference.test.local";

	//! Accounts are created with the password "pw".
	explicit XmppTestServer(const std::vector<std::string>& users);
	~XmppTestServer();

	//! True once the server listens.
	bool ready() const { return m_ready; }
	int port() const { return m_port; }
	//! What the server wrote to its console, for failing tests.
	std::string log() const;

	XmppTestServer(const XmppTestServer&) = delete;
	XmppTestServer& operator=(const XmppTestServer&) = delete;

private:
	std::string m_folder;
	int m_port = 0;
	pid_t m_pid = -1;
	bool m_ready = false;
};

} // namespace kvtest

#endif
