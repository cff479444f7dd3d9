// A match of three processes over real UDP on loopback: a host and two clients of the peer
// program (match_peer.cpp) find each other, exchange the settings and their players, and play
// hits, kills and a respawn through the host up to the score limit.
#include "tests/game/support/NetTest.h"
#include "tests/support/ChildProcess.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

//! The peer program, built beside this test program.
std::string peerProgram()
{
	char self[4096];
	const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (n <= 0)
		return "";
	const std::string path(self, static_cast<size_t>(n));
	return path.substr(0, path.rfind('/') + 1) + "match_peer";
}

//! The lines of a peer's output that begin with the prefix.
std::vector<std::string> linesOf(const std::string& out, const std::string& prefix)
{
	std::vector<std::string> lines;
	std::istringstream in(out);
	for (std::string line; std::getline(in, line);)
		if (line.compare(0, prefix.size(), prefix) == 0)
			lines.push_back(line);
	return lines;
}

TEST(MatchProcesses, HostAndTwoClientsPlayToTheScoreLimitAndAgreeOnTheResult)
{
	if (!kvtest::LoopbackOnly())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	const std::string peer = peerProgram();
	ASSERT_EQ(access(peer.c_str(), X_OK), 0) << peer;
	const std::string dir = kvtest::makeTempDir();
	ASSERT_FALSE(dir.empty());
	kvtest::ChildProcess host, shooter, target;
	ASSERT_TRUE(host.start(peer, {}, dir + "/host.txt", dir + "/host.err", {"host"}));
	ASSERT_TRUE(host.waitForOutput("id 0", 120000)) << host.output() << host.errors();
	ASSERT_TRUE(shooter.start(peer, {}, dir + "/shooter.txt", dir + "/shooter.err",
		{"shooter", "127.0.0.2"}));
	ASSERT_TRUE(target.start(peer, {}, dir + "/target.txt", dir + "/target.err",
		{"target", "127.0.0.3"}));
	const bool ended = shooter.finish(60000) & target.finish(60000) & host.finish(60000);
	const std::string h = host.output(), s = shooter.output(), t = target.output();
	SCOPED_TRACE("host:\n" + h + host.errors() + "\nshooter:\n" + s + shooter.errors() + "\ntarget:\n" + t +
		target.errors());
	ASSERT_TRUE(ended);
	for (kvtest::ChildProcess* p : {&host, &shooter, &target})
		EXPECT_TRUE(WIFEXITED(p->status()) && WEXITSTATUS(p->status()) == 0);

	// the host's settings, asked for once by each client
	EXPECT_EQ(linesOf(s, "settings"), std::vector<std::string>{"settings 0 2625 2"});
	EXPECT_EQ(linesOf(t, "settings"), std::vector<std::string>{"settings 0 2625 2"});
	for (const std::string* out : {&h, &s, &t})
		EXPECT_EQ(linesOf(*out, "players").size(), 1u);
	// the target entered through the host's respawn (full health on the shooter's device); the
	// shooter's hit changes nothing there until the host's world state says so
	EXPECT_EQ(linesOf(s, "hit"), (std::vector<std::string>{"hit asked, health 100", "hit applied, health 40"}));
	EXPECT_EQ(linesOf(s, "kill counted").size(), 1u) << "the client counts the kill for its own display";
	EXPECT_EQ(linesOf(t, "died").size(), 1u);
	EXPECT_EQ(linesOf(t, "respawned").size(), 1u) << "the respawn went round through the host";
	EXPECT_EQ(linesOf(s, "target back").size(), 1u);

	// one result on all three, from the host's final match state
	const std::vector<std::string> result = {"result shooter 2 0", "result host 0 0", "result target 0 2"};
	EXPECT_EQ(linesOf(h, "result"), result);
	EXPECT_EQ(linesOf(s, "result"), result);
	EXPECT_EQ(linesOf(t, "result"), result);
	// both clients said goodbye and the host removed their players
	EXPECT_EQ(linesOf(h, "left").size(), 1u);
	kvtest::removeTree(dir);
}

} // namespace
