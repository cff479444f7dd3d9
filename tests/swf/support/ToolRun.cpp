#include "tests/swf/support/ToolRun.h"

#include "tools/writers/ArchiveWriter.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvtest
{

std::vector<std::string> ToolRun::outLines() const
{
	std::vector<std::string> lines;
	size_t from = 0;
	for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', from))
	{
		lines.push_back(out.substr(from, at - from));
		from = at + 1;
	}
	if (from < out.size())
		lines.push_back(out.substr(from));
	return lines;
}

ToolRun runTool(const std::string& program, const std::vector<std::string>& args, const std::string& dir)
{
	ToolRun run;
	const std::string out_path = dir + "/tool.out";
	const std::string err_path = dir + "/tool.err";
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program.c_str()));
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	std::fflush(nullptr);
	const pid_t pid = fork();
	if (pid == 0)
	{
		if (chdir(dir.c_str()) != 0 || !std::freopen(out_path.c_str(), "w", stdout) ||
		    !std::freopen(err_path.c_str(), "w", stderr))
			_exit(99);
		execv(program.c_str(), argv.data());
		_exit(98);
	}
	int status = 0;
	bool ended = false;
	for (int i = 0; i < 6000 && !ended; ++i)
	{
		ended = waitpid(pid, &status, WNOHANG) == pid;
		if (!ended)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	if (!ended)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
	}
	else if (WIFEXITED(status))
		run.status = WEXITSTATUS(status);
	run.out = readFileBytes(out_path);
	run.err = readFileBytes(err_path);
	std::remove(out_path.c_str());
	std::remove(err_path.c_str());
	return run;
}

} // namespace kvtest
