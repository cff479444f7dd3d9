#include "platform/gl/X11DisplayHold.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

TEST(X11DisplayHold, OnlyAUnixDisplayNameIsLocal)
{
	const struct
	{
		const char* name;
		int number;
	} cases[] = {{":0", 0}, {":12.1", 12}, {"unix:3", 3}, {":65535", 65535}, {"host:0", -1}, {"host:0.0", -1},
		{":", -1}, {":x", -1}, {":1x", -1}, {":65536", -1}, {":99999999999999999999", -1}, {"", -1}, {nullptr, -1}};
	for (const auto& c : cases)
		EXPECT_EQ(platform::X11DisplayHold::localDisplayNumber(c.name), c.number) << (c.name ? c.name : "(null)");
}

// A listening socket under the abstract name of a display that no test machine uses.
class FakeServer
{
public:
	FakeServer() : Number(50000 + static_cast<int>(getpid() % 10000))
	{
		const std::string path = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(Number);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::memcpy(address.sun_path, path.data(), path.size());
		Fd = socket(AF_UNIX, SOCK_STREAM, 0);
		const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
		if (bind(Fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(Fd, 8) != 0)
		{
			close(Fd);
			Fd = -1;
		}
	}
	~FakeServer()
	{
		if (Fd >= 0)
			close(Fd);
	}
	int Number;
	int Fd = -1;
};

// A server in the middle of starting over can take a connection and never read it: the hold
// leaves it after its wait, and a start ends rather than waiting for ever.
TEST(X11DisplayHold, AServerThatNeverAnswersIsLeftAfterTheWait)
{
	FakeServer server;
	ASSERT_GE(server.Fd, 0);
	EXPECT_EQ(platform::X11DisplayHold::answeredConnection(server.Number, 50), -1);

	const std::string display = ":" + std::to_string(server.Number);
	const char* oldDisplay = std::getenv("DISPLAY");
	const std::string saved = oldDisplay ? oldDisplay : "";
	setenv("DISPLAY", display.c_str(), 1);
	setenv("SDL_VIDEODRIVER", "x11", 1);
	{
		platform::X11DisplayHold hold(3, 50);
		EXPECT_FALSE(hold.held());
	}
	unsetenv("SDL_VIDEODRIVER");
	if (oldDisplay)
		setenv("DISPLAY", saved.c_str(), 1);
	else
		unsetenv("DISPLAY");
}

TEST(X11DisplayHold, AnyAnswerOfTheServerCountsAndNoServerIsNoConnection)
{
	FakeServer server;
	ASSERT_GE(server.Fd, 0);
	std::thread answer([&] {
		const int client = accept(server.Fd, nullptr, nullptr);
		unsigned char setup[12];
		if (client >= 0 && recv(client, setup, sizeof(setup), MSG_WAITALL) == 12 && setup[0] == 'l' && setup[2] == 11)
		{
			const unsigned char refused[8] = {0, 0, 11, 0, 0, 0, 0, 0};
			send(client, refused, sizeof(refused), MSG_NOSIGNAL);
		}
		if (client >= 0)
			close(client);
	});
	const int fd = platform::X11DisplayHold::answeredConnection(server.Number, 60000);
	answer.join();
	EXPECT_GE(fd, 0);
	if (fd >= 0)
		close(fd);
	EXPECT_EQ(platform::X11DisplayHold::answeredConnection(server.Number + 1, 50), -1) << "no server listens there";
}

} // namespace
