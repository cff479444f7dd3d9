#include "tests/support/XServer.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest
{

bool XServer::start(const std::string& screen, bool keepAlive, std::string& why)
{
	int fds[2];
	if (pipe(fds) != 0)
	{
		why = "no pipe";
		return false;
	}
	Pid = fork();
	if (Pid < 0)
	{
		why = "fork failed";
		close(fds[0]);
		close(fds[1]);
		return false;
	}
	if (Pid == 0)
	{
		close(fds[0]);
		const std::string fd = std::to_string(fds[1]);
		if (keepAlive)
			execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
				"-noreset", (char*)nullptr);
		else
			execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
				(char*)nullptr);
		_exit(127);
	}
	close(fds[1]);
	std::string number;
	pollfd p{fds[0], POLLIN, 0};
	// the server writes its display number and a line break once it takes connections
	while (number.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0)
	{
		char buf[16];
		const ssize_t n = read(fds[0], buf, sizeof(buf));
		if (n <= 0)
			break;
		number.append(buf, (size_t)n);
	}
	close(fds[0]);
	if (number.find('\n') == std::string::npos)
	{
		why = "Xvfb did not start";
		return false;
	}
	Display = ":" + number.substr(0, number.find('\n'));
	return true;
}

XServer::~XServer()
{
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		waitpid(Pid, nullptr, 0);
	}
}

} // namespace kvtest
