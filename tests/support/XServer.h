#ifndef KV_TESTS_XSERVER_H_INCLUDED
#define KV_TESTS_XSERVER_H_INCLUDED

// An X server of a test's own: a fresh Xvfb screen on a free display number,
// stopped with the object.

#include <string>

#include <sys/types.h>

namespace kvtest
{

class XServer
{
public:
	XServer() = default;
	~XServer();
	XServer(const XServer&) = delete;
	XServer& operator=(const XServer&) = delete;

	//! Starts Xvfb with one screen of the given size (WxHxD) and waits until it takes
	//! connections. With keepAlive the server never starts over; without, it does so
	//! whenever its last client leaves, as a plain Xvfb does. False, with the reason in
	//! why, when it did not start.
	bool start(const std::string& screen, bool keepAlive, std::string& why);
	//! ":<number>", once started.
	const std::string& display() const { return Display; }

private:
	pid_t Pid = -1;
	std::string Display;
};

} // namespace kvtest

#endif
