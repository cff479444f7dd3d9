#include "tools/writers/ArchiveWriter.h"
#include "tests/support/ChildProcess.h"
#include "tools/writers/GameDataWriter.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Runs the program from a folder named Kelvara beside a content folder, stops it
// with SIGTERM after it has run a while, and answers its exit status and output.
struct ProgramRun
{
	int status = -1;
	std::string out;
};

//! Runs until its output holds `until` (or it ends by itself, or a minute has
//! passed), lets it run a few more frames, then sends SIGTERM.
ProgramRun runProgram(const std::string& dir, const std::string& program, const std::string& until,
	const char* video = "dummy")
{
	ProgramRun run;
	kvtest::ChildProcess child;
	if (!child.start(program, {{"SDL_VIDEODRIVER", video}, {"SDL_AUDIODRIVER", "dummy"}}, dir + "/out.txt"))
		return run;
	child.waitForOutput(until, 60000);
	if (child.running())
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		child.signal(SIGTERM);
		child.finish(60000);
	}
	run.status = child.status();
	run.out = child.output();
	return run;
}

class Entry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		mkdir((Dir + "/Kelvara").c_str(), 0755);
		mkdir((Dir + "/content").c_str(), 0755);
		mkdir((Dir + "/content/data").c_str(), 0755);
		kvtest::ResourceTableWriter table;
		table.at(1619, "data/flow.bin");
		kvtest::writeFileBytes(Dir + "/content/data/Res.array", table.build());
		kvtest::StateDataWriter flow;
		kvtest::StateDataWriter::State menu;
		menu.type = 7;
		menu.extra = {3};
		flow.state(menu);
		kvtest::writeFileBytes(Dir + "/content/data/flow.bin", flow.build());
	}
	void TearDown() override { kvtest::removeTree(Dir); }

	std::string Dir;
};

TEST_F(Entry, RunsFromItsFolderUntilSigtermAndQuits)
{
	const std::string program = Dir + "/Kelvara/kelvara";
	ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
	const ProgramRun run = runProgram(Dir, program, "***No previous trophies status***");
	ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
	if (WEXITSTATUS(run.status) == 1 && !kvtest::glRequired())
		GTEST_SKIP() << "no OpenGL ES device";
	EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
	const std::string expected[] = {
		"PDK: PDL_SetFirewallPortStatus(7891, 1)\n",
		"PDK: PDL_SetFirewallPortStatus(17893, 1)\n",
		"Method : main : Application initialized fine\n",
		"Recived String :" + program + "\n",
		"Temp String String :Kelvara/kelvara\n",
		"Here is the Strings : " + Dir + "/content/\n",
		"Method : main : device created\n",
		"Method : main : device created\n",
		"Quit\n",
	};
	size_t at = 0;
	for (const std::string& line : expected)
	{
		const size_t found = run.out.find(line, at);
		EXPECT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << run.out;
		if (found != std::string::npos)
			at = found + line.size();
	}
}

TEST_F(Entry, ProgramPathWithoutTheProductFolderUsesItsOwnFolder)
{
	mkdir((Dir + "/elsewhere").c_str(), 0755);
	const std::string program = Dir + "/elsewhere/kelvara";
	ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
	const ProgramRun run = runProgram(Dir, program, "Here is the Strings");
	EXPECT_NE(run.out.find("Here is the Strings : " + Dir + "/elsewhere/content/\n"), std::string::npos) << run.out;
	EXPECT_EQ(run.out.find("Temp String String"), std::string::npos);
}

TEST_F(Entry, FailedDeviceEndsTheProgramWithAnError)
{
	const std::string program = Dir + "/Kelvara/kelvara";
	ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
	const ProgramRun run = runProgram(Dir, program, "Quit", "no-such-video-driver");
	ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
	EXPECT_EQ(WEXITSTATUS(run.status), 1);
	EXPECT_NE(run.out.find("Method : main : device not created\n"), std::string::npos) << run.out;
	EXPECT_EQ(run.out.find("Quit"), std::string::npos) << run.out;
}

} // namespace
