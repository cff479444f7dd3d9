#ifndef KV_TESTS_CHILDPROCESS_H_INCLUDED
#define KV_TESTS_CHILDPROCESS_H_INCLUDED

// A program run as a child process for tests that look at a whole program from
// outside: its standard output and error go to files, it can be sent signals
// and waited for. A child still running when the object goes is killed.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace kvtest
{

class ChildProcess
{
public:
	ChildProcess() = default;
	~ChildProcess();
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	//! The variable that seeds a scripted game's random picks, and the seed of a test's
	//! first child without one of its own; each later child takes the next number.
	static constexpr const char* SeedVariable = "KELVARA_SEED";
	static const unsigned FirstSeed = 82;

	//! Starts the program (argument 0 is its path) with the variables set in its
	//! environment, standard output into outFile and standard error into errFile
	//! ("/dev/null" to drop it) and args after argument 0; false when it could
	//! not be started. Unless env sets SeedVariable, the child gets its own seed.
	bool start(const std::string& program, const std::vector<std::pair<std::string, std::string>>& env,
		const std::string& outFile, const std::string& errFile = "/dev/null",
		const std::vector<std::string>& args = {});

	//! Polls until done() holds, the child has ended or timeoutMs have passed;
	//! true when done() held.
	bool waitFor(const std::function<bool()>& done, int timeoutMs);
	//! waitFor the text in the standard output.
	bool waitForOutput(const std::string& text, int timeoutMs);
	bool signal(int sig);
	//! Waits up to timeoutMs for the end (a held child is let go on first), then
	//! kills the child; true when it ended by itself.
	bool finish(int timeoutMs);

	bool running();
	//! The wait status once ended (see WIFEXITED and the like).
	int status() const { return Status; }
	std::string output() const;
	std::string errors() const;

private:
	pid_t Pid = -1;
	int Status = -1;
	std::string OutFile;
	std::string ErrFile;
};

//! The first sanitizer report (an address or leak report, a runtime error) in a child's
//! standard error, or an empty text when there is none.
std::string sanitizerReportIn(const std::string& errors);

} // namespace kvtest

#endif
