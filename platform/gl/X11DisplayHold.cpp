#include "platform/gl/X11DisplayHold.h"

#include <X11/Xlib.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace platform
{

namespace
{
// between two tries of a server that refused the connection (its reset takes a
// few milliseconds)
const long PauseNs = 20L * 1000 * 1000;

bool usesX11()
{
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display)
		return false;
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	return !driver || !*driver || std::strcmp(driver, "x11") == 0;
}

void pause()
{
	const timespec pause = {0, PauseNs};
	nanosleep(&pause, nullptr);
}

// a stream socket connected to path, abstract when the first byte is NUL; -1 otherwise
int connectUnix(const std::string& path)
{
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	if (path.size() >= sizeof(address.sun_path))
		return -1;
	std::memcpy(address.sun_path, path.data(), path.size());
	const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return -1;
	const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
	if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
		return fd;
	close(fd);
	return -1;
}
} // namespace

int X11DisplayHold::localDisplayNumber(const char* display)
{
	if (!display)
		return -1;
	if (std::strncmp(display, "unix:", 5) == 0)
		display += 4;
	if (display[0] != ':' || display[1] < '0' || display[1] > '9')
		return -1;
	char* end = nullptr;
	const long number = std::strtol(display + 1, &end, 10);
	if (number > 65535 || (*end && *end != '.'))
		return -1;
	return static_cast<int>(number);
}

int X11DisplayHold::answeredConnection(int number, int waitMs)
{
	// the abstract name first, as Xlib tries it, then the file
	const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
	int fd = connectUnix(std::string(1, '\0') + path);
	if (fd < 0)
		fd = connectUnix(path);
	if (fd < 0)
		return -1;
	// byte order, protocol 11.0, no authorisation name or data
	const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	if (send(fd, setup, sizeof(setup), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(setup)))
	{
		close(fd);
		return -1;
	}
	// any byte of an answer, success or refusal, says the server reads its connections
	pollfd wait{fd, POLLIN, 0};
	int ready;
	do
		ready = poll(&wait, 1, waitMs);
	while (ready < 0 && errno == EINTR);
	unsigned char status = 0;
	if (ready == 1 && recv(fd, &status, 1, MSG_PEEK) == 1)
		return fd;
	close(fd);
	return -1;
}

X11DisplayHold::X11DisplayHold(int tries, int waitMs)
{
	if (!usesX11())
		return;
	const int local = localDisplayNumber(std::getenv("DISPLAY"));
	for (int attempt = 0; attempt < tries; ++attempt)
	{
		int answered = -1;
		if (local >= 0)
		{
			answered = answeredConnection(local, waitMs);
			if (answered < 0)
			{
				pause();
				continue;
			}
		}
		Display = XOpenDisplay(nullptr);
		if (answered >= 0)
			close(answered);
		if (Display)
			return;
		pause();
	}
}

X11DisplayHold::~X11DisplayHold()
{
	if (Display)
		XCloseDisplay(static_cast< ::Display*>(Display));
}

} // namespace platform
