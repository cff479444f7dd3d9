#include "tests/support/ChildProcess.h"

#include "tools/writers/ArchiveWriter.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kvtest
{

ChildProcess::~ChildProcess()
{
	if (running())
	{
		kill(Pid, SIGKILL);
		waitpid(Pid, &Status, 0);
	}
}

bool ChildProcess::start(const std::string& program, const std::vector<std::pair<std::string, std::string>>& env,
	const std::string& outFile, const std::string& errFile, const std::vector<std::string>& args)
{
	if (Pid > 0)
		return false;
	OutFile = outFile;
	ErrFile = errFile;
	// everything the child needs is made before the fork: after it, only calls
	// that are safe in a copy of a threaded process
	std::vector<std::string> vars;
	for (char** e = environ; e && *e; ++e)
	{
		bool replaced = false;
		for (const auto& v : env)
			replaced |= std::strncmp(*e, (v.first + "=").c_str(), v.first.size() + 1) == 0;
		if (!replaced)
			vars.emplace_back(*e);
	}
	bool seeded = false;
	for (const auto& v : env)
	{
		vars.push_back(v.first + "=" + v.second);
		seeded |= v.first == SeedVariable;
	}
	// each child of a test draws from its own seed, the same in every run of the test
	static unsigned started = 0;
	if (!seeded)
		vars.push_back(std::string(SeedVariable) + "=" + std::to_string(FirstSeed + started++));
	std::vector<char*> envp;
	for (std::string& v : vars)
		envp.push_back(&v[0]);
	envp.push_back(nullptr);
	std::vector<std::string> texts(1, program);
	texts.insert(texts.end(), args.begin(), args.end());
	std::vector<char*> argv;
	for (std::string& t : texts)
		argv.push_back(&t[0]);
	argv.push_back(nullptr);

	const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (out < 0 || err < 0)
	{
		if (out >= 0)
			close(out);
		if (err >= 0)
			close(err);
		return false;
	}
	Pid = fork();
	if (Pid == 0)
	{
		if (dup2(out, 1) < 0 || dup2(err, 2) < 0)
			_exit(99);
		execve(program.c_str(), argv.data(), envp.data());
		_exit(98);
	}
	close(out);
	close(err);
	return Pid > 0;
}

bool ChildProcess::running()
{
	if (Pid <= 0)
		return false;
	if (Status != -1)
		return false;
	int status = 0;
	if (waitpid(Pid, &status, WNOHANG) == Pid)
	{
		Status = status;
		return false;
	}
	return true;
}

bool ChildProcess::waitFor(const std::function<bool()>& done, int timeoutMs)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	for (;;)
	{
		if (done())
			return true;
		if (!running() || std::chrono::steady_clock::now() >= end)
			return done();
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
}

bool ChildProcess::waitForOutput(const std::string& text, int timeoutMs)
{
	return waitFor([&] { return output().find(text) != std::string::npos; }, timeoutMs);
}

bool ChildProcess::signal(int sig) { return running() && kill(Pid, sig) == 0; }

bool ChildProcess::finish(int timeoutMs)
{
	if (Pid <= 0)
		return false;
	// a child that a test held (SIGSTOP) and did not let go could never end
	if (running())
		kill(Pid, SIGCONT);
	if (waitFor([this] { return !running(); }, timeoutMs))
		return true;
	kill(Pid, SIGKILL);
	waitpid(Pid, &Status, 0);
	return false;
}

std::string ChildProcess::output() const { return readFileBytes(OutFile); }

std::string ChildProcess::errors() const { return readFileBytes(ErrFile); }

std::string sanitizerReportIn(const std::string& errors)
{
	for (const char* report : {"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:"})
		if (errors.find(report) != std::string::npos)
			return report;
	return std::string();
}

} // namespace kvtest
