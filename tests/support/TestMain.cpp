#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KV_HAVE_LEAK_CHECK 1
#else
#define KV_HAVE_LEAK_CHECK 0
#endif

namespace
{

const char SuiteFlag[] = "--kv_suite=";
const char LauncherFlag[] = "--kv_launcher=";

//! The tests of one suite, each in a process of its own forked from this one
//! before any test ran: no test sees what another left behind (singletons,
//! the logger, the timer, open files), as if each had been started alone, but
//! the program's start (loading, the sanitizers' set-up, static constructors)
//! is paid once a suite instead of once a test. A child ends like a program:
//! its static destructors and the leak check run at its exit.
//! With a launcher (a network namespace of its own for each test: scripts/netns-run), each
//! child starts this program afresh through it for its one test instead.
int runSuiteEachInItsOwnProcess(const std::string& suiteName, const std::string& launcher)
{
	std::vector<std::string> names;
	bool found = false;
	const testing::UnitTest* unit = testing::UnitTest::GetInstance();
	for (int i = 0; i < unit->total_test_suite_count(); ++i)
	{
		const testing::TestSuite* suite = unit->GetTestSuite(i);
		if (suiteName != suite->name())
			continue;
		found = true;
		for (int j = 0; j < suite->total_test_count(); ++j)
		{
			const char* test = suite->GetTestInfo(j)->name();
			if (std::strncmp(test, "DISABLED_", 9) != 0)
				names.push_back(suiteName + "." + test);
		}
	}
	if (!found)
	{
		std::printf("no suite %s\n", suiteName.c_str());
		return 1;
	}

	std::vector<std::string> failed;
	for (const std::string& name : names)
	{
		std::fflush(stdout);
		std::fflush(stderr);
		const pid_t child = fork();
		if (child < 0)
		{
			std::perror("fork");
			return 1;
		}
		if (child == 0)
		{
			if (!launcher.empty())
			{
				char self[4096];
				const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
				self[n > 0 ? n : 0] = 0;
				const std::string filter = "--gtest_filter=" + name;
				execl(launcher.c_str(), launcher.c_str(), self, filter.c_str(), static_cast<char*>(nullptr));
				std::perror(launcher.c_str());
				_exit(127);
			}
			testing::GTEST_FLAG(filter) = name;
			const int result = RUN_ALL_TESTS();
			std::fflush(stdout);
			std::fflush(stderr);
#if KV_HAVE_LEAK_CHECK
			// what the test left unreachable is a leak as at a program's exit; the
			// program's static objects were made before the test and are not its own
			__lsan_do_leak_check();
#endif
			_exit(result);
		}
		int status = 0;
		pid_t ended;
		do
			ended = waitpid(child, &status, 0);
		while (ended < 0 && errno == EINTR);
		if (ended < 0)
		{
			std::perror("waitpid");
			return 1;
		}
		if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
			continue;
		if (WIFSIGNALED(status))
			std::printf("[  ENDED   ] %s: signal %d\n", name.c_str(), WTERMSIG(status));
		else
			std::printf("[  ENDED   ] %s: exit code %d\n", name.c_str(), WEXITSTATUS(status));
		failed.push_back(name);
	}
	std::printf("\n%zu tests of %s, each in its own process: %zu passed, %zu failed\n", names.size(),
		suiteName.c_str(), names.size() - failed.size(), failed.size());
	for (const std::string& name : failed)
		std::printf("[  FAILED  ] %s\n", name.c_str());
	return failed.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
	// Tests never open a real window unless they ask for one.
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	::testing::InitGoogleTest(&argc, argv);
	// ctest runs a suite a time (tests/CMakeLists.txt): --kv_suite=<name> [--kv_launcher=<program>]
	const char* suite = nullptr;
	std::string launcher;
	for (int i = 1; i < argc; ++i)
		if (std::strncmp(argv[i], SuiteFlag, sizeof(SuiteFlag) - 1) == 0)
			suite = argv[i] + sizeof(SuiteFlag) - 1;
		else if (std::strncmp(argv[i], LauncherFlag, sizeof(LauncherFlag) - 1) == 0)
			launcher = argv[i] + sizeof(LauncherFlag) - 1;
	if (suite)
		return runSuiteEachInItsOwnProcess(suite, launcher);
	return RUN_ALL_TESTS();
}
