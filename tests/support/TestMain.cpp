#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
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
const char NetnsFlag[] = "--kv_netns";

bool writeFile(const char* path, const std::string& text)
{
	const int fd = open(path, O_WRONLY | O_CLOEXEC);
	if (fd < 0)
		return false;
	const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
	close(fd);
	return written;
}

//! Routes the limited broadcast address to lo with lo's address as its source,
//! as a phone's network routes it to its interface: a broadcast leaving from
//! 0.0.0.0 would not be known as the same phone's later datagrams.
bool routeBroadcastToLoopback(unsigned loIndex)
{
	const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
	if (fd < 0)
		return false;
	struct
	{
		nlmsghdr header;
		rtmsg route;
		char attributes[64];
	} request{};
	request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
	request.header.nlmsg_type = RTM_NEWROUTE;
	request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
	request.route.rtm_family = AF_INET;
	request.route.rtm_dst_len = 32;
	request.route.rtm_table = RT_TABLE_LOCAL;
	request.route.rtm_protocol = RTPROT_BOOT;
	request.route.rtm_scope = RT_SCOPE_LINK;
	request.route.rtm_type = RTN_UNICAST;
	const auto add = [&request](unsigned short type, const void* data, unsigned short size) {
		rtattr* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) + NLMSG_ALIGN(request.header.nlmsg_len));
		attribute->rta_type = type;
		attribute->rta_len = RTA_LENGTH(size);
		std::memcpy(RTA_DATA(attribute), data, size);
		request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
	};
	const in_addr_t broadcast = htonl(INADDR_BROADCAST);
	const in_addr_t loopback = htonl(INADDR_LOOPBACK);
	add(RTA_DST, &broadcast, sizeof(broadcast));
	add(RTA_OIF, &loIndex, sizeof(loIndex));
	add(RTA_PREFSRC, &loopback, sizeof(loopback));
	bool added = send(fd, &request, request.header.nlmsg_len, 0) == static_cast<ssize_t>(request.header.nlmsg_len);
	if (added)
	{
		// the kernel's acknowledgement: an error message whose code 0 means done
		char reply[256];
		const ssize_t n = recv(fd, reply, sizeof(reply), 0);
		const nlmsghdr* header = reinterpret_cast<const nlmsghdr*>(reply);
		added = n >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))) && header->nlmsg_type == NLMSG_ERROR &&
			reinterpret_cast<const nlmsgerr*>(NLMSG_DATA(header))->error == 0;
	}
	close(fd);
	return added;
}

//! Moves this process into a user and a network namespace of its own that hold
//! only lo (up), so that fixed UDP ports and broadcasts stay inside it and tests
//! run side by side never meet; processes the test starts share it. Needs a
//! single-threaded process (a child just forked). Where no namespace can be
//! made the test runs as it is, and the tests that need one skip, or fail under
//! REQUIRE_NETNS=1 (which ./test.sh sets).
void enterLoopbackOnlyNetwork()
{
	const uid_t uid = getuid();
	const gid_t gid = getgid();
	if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
	{
		std::perror("unshare of a user and network namespace");
		return;
	}
	// root inside the namespace, as the owner outside (needed to set lo up)
	if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
		!writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
	{
		std::perror("mapping the user into the namespace");
		return;
	}
	const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	ifreq lo{};
	std::strcpy(lo.ifr_name, "lo");
	const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &lo) == 0 && ((lo.ifr_flags |= IFF_UP), ioctl(fd, SIOCSIFFLAGS, &lo) == 0);
	if (fd >= 0)
		close(fd);
	if (!up)
	{
		std::perror("setting lo up");
		return;
	}
	// a test that needs the route finds it missing and says so
	routeBroadcastToLoopback(if_nametoindex("lo"));
}

//! The tests of one suite, each in a process of its own forked from this one
//! before any test ran: no test sees what another left behind (singletons,
//! the logger, the timer, open files), as if each had been started alone, but
//! the program's start (loading, the sanitizers' set-up, static constructors)
//! is paid once a suite instead of once a test. A child ends like a program:
//! its static destructors and the leak check run at its exit.
//! "Suite.Test" names one test of the suite, run the same way.
//! With `ownNetwork` each child first enters a network namespace of its own.
int runSuiteEachInItsOwnProcess(const std::string& selection, bool ownNetwork)
{
	// a suite's name holds no dot
	const size_t dot = selection.find('.');
	const std::string suiteName = selection.substr(0, dot);
	std::vector<std::string> names;
	bool found = false;
	const testing::UnitTest* unit = testing::UnitTest::GetInstance();
	for (int i = 0; i < unit->total_test_suite_count(); ++i)
	{
		const testing::TestSuite* suite = unit->GetTestSuite(i);
		if (suiteName != suite->name())
			continue;
		for (int j = 0; j < suite->total_test_count(); ++j)
		{
			const std::string test = suite->GetTestInfo(j)->name();
			const std::string name = suiteName + "." + test;
			if (dot == std::string::npos)
			{
				found = true;
				if (test.compare(0, 9, "DISABLED_") != 0)
					names.push_back(name);
			}
			else if (name == selection)
			{
				found = true;
				names.push_back(name);
			}
		}
	}
	if (!found)
	{
		std::printf("no test of %s\n", selection.c_str());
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
			if (ownNetwork)
				enterLoopbackOnlyNetwork();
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
		selection.c_str(), names.size() - failed.size(), failed.size());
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
	// ctest runs a suite, or one test, a time (tests/CMakeLists.txt):
	// --kv_suite=<suite>[.<test>] [--kv_netns]
	const char* suite = nullptr;
	bool ownNetwork = false;
	for (int i = 1; i < argc; ++i)
		if (std::strncmp(argv[i], SuiteFlag, sizeof(SuiteFlag) - 1) == 0)
			suite = argv[i] + sizeof(SuiteFlag) - 1;
		else if (std::strcmp(argv[i], NetnsFlag) == 0)
			ownNetwork = true;
	if (suite)
		return runSuiteEachInItsOwnProcess(suite, ownNetwork);
	return RUN_ALL_TESTS();
}
