#include "engine/os/FixedRealTime.h"
#include "engine/os/os.h"
#include "game/app/InputScript.h"
#include "game/memory/Logger.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <chrono>

#include <SDL/SDL.h>

#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{

std::vector<std::string> logged;

void capture(logger::log_type, const char* text) { logged.push_back(text); }

class InputScriptTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		logged.clear();
		logger::register_log_callback(capture);
	}
	void TearDown() override { logger::register_log_callback(nullptr); }

	InputScript read(const std::string& text)
	{
		InputScript script;
		script.read(text.data(), text.size());
		return script;
	}
};

TEST_F(InputScriptTest, ReadsEveryKindWithCommentsBlankLinesAndCarriageReturns)
{
	const InputScript script = read("# a tap, a drag, a key, a grab and the end\n"
									"\n"
									"0 down 10 470\r\n"
									"  30\tmove 319 479   # the far corner\n"
									"30 up 0 0\n"
									"100 key 13\n"
									"130 keyup 13\n"
									"200 shot out/level.png\n"
									"250 quit");
	EXPECT_EQ(script.refused(), 0u);
	EXPECT_TRUE(logged.empty());
	const std::vector<InputScript::Step>& s = script.steps();
	ASSERT_EQ(s.size(), 7u);
	const struct
	{
		unsigned ms;
		InputScript::Kind kind;
		int a, b;
		unsigned line;
	} want[] = {{0, InputScript::Down, 10, 470, 3}, {30, InputScript::Move, 319, 479, 4},
		{30, InputScript::Up, 0, 0, 5}, {100, InputScript::Key, 13, 0, 6}, {130, InputScript::KeyUp, 13, 0, 7},
		{200, InputScript::Shot, 0, 0, 8}, {250, InputScript::Quit, 0, 0, 9}};
	for (size_t i = 0; i < s.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(s[i].ms, want[i].ms);
		EXPECT_EQ(s[i].kind, want[i].kind);
		EXPECT_EQ(s[i].a, want[i].a);
		EXPECT_EQ(s[i].b, want[i].b);
		EXPECT_EQ(s[i].line, want[i].line);
	}
	EXPECT_EQ(s[5].file, "out/level.png");
}

TEST_F(InputScriptTest, RefusesEachBadLineWithItsNumberAndRunsTheRest)
{
	const struct
	{
		const char* line;
		const char* why;
	} cases[] = {
		{"100 jump 1 2", "unknown kind"},
		{"100", "no kind"},
		{"-5 down 1 1", "not a number"},
		{"abc quit", "not a number"},
		{"2147483648 quit", "not a number"},
		{"99999999999999999999999 quit", "not a number"},
		{"50 quit", "goes backwards"},
		{"100 down 320 10", "outside"},
		{"100 down 10 480", "outside"},
		{"100 down 10 99999999999999", "outside"},
		{"100 move 1", "too few"},
		{"100 up 1 2 3", "too many arguments"},
		{"100 down 1 2 3 4", "too many words"},
		{"100 key 0", "SDL key"},
		{"100 key 323", "SDL key"},
		{"100 keyup 4294967296", "SDL key"},
		{"100 shot", "too few"},
		{"100 quit now", "too many"},
		{"100 down 0x10 5", "outside"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.line);
		logged.clear();
		const InputScript script = read(std::string("60 down 5 5\n") + c.line + "\n100 up 5 5\n");
		EXPECT_EQ(script.refused(), 1u);
		ASSERT_EQ(logged.size(), 1u);
		EXPECT_EQ(logged[0].rfind("input script line 2: ", 0), 0u) << logged[0];
		EXPECT_NE(logged[0].find(c.why), std::string::npos) << logged[0];
		ASSERT_EQ(script.steps().size(), 2u);
		EXPECT_EQ(script.steps()[1].kind, InputScript::Up);
		EXPECT_EQ(script.steps()[1].line, 3u);
	}
}

TEST_F(InputScriptTest, KeepsItsLineAndCountLimitsOnCutAndHugeInput)
{
	// a line of exactly 256 bytes is read; one byte more is refused, and the
	// next line still counts from its own start
	std::string full = "10 quit #";
	full.resize(InputScript::MaxLineBytes, 'x');
	InputScript exact = read(full + "\n" + full + "y\n20 quit\n");
	EXPECT_EQ(exact.steps().size(), 2u);
	EXPECT_EQ(exact.refused(), 1u);
	ASSERT_EQ(logged.size(), 1u);
	EXPECT_EQ(logged[0], "input script line 2: longer than 256 bytes\n");

	// a zero byte inside a line, and a line cut in the middle of its last word
	logged.clear();
	InputScript cut = read(std::string("10 down 1 1\n20 u\0p 1 1\n30 down 3 45", 34));
	ASSERT_EQ(cut.steps().size(), 2u);
	EXPECT_EQ(cut.steps()[1].a, 3);
	EXPECT_EQ(cut.steps()[1].b, 4) << "the end of the input ends the line";
	EXPECT_EQ(cut.refused(), 1u);
	EXPECT_EQ(logged.back(), "input script line 2: holds a zero byte\n");
	logged.clear();
	EXPECT_TRUE(read("10 down 1 1\n20 down 3").steps().size() == 1u);
	EXPECT_EQ(logged.size(), 1u) << "a line cut before its last word is refused";

	// lines past the count are refused once, with the first one's number
	logged.clear();
	std::string many;
	for (unsigned i = 0; i < InputScript::MaxLines; ++i)
		many += "#\n";
	many += "5 quit\n#\n";
	InputScript lots = read(many);
	EXPECT_TRUE(lots.steps().empty()) << "the step lies past the limit";
	ASSERT_EQ(logged.size(), 1u);
	EXPECT_EQ(logged[0], "input script line 100001: more than 100000 lines, the rest is ignored\n");

	// nothing at all, or nothing but spaces and comments
	EXPECT_TRUE(read("").steps().empty());
	EXPECT_TRUE(read(" \t\r\n#\n\n").steps().empty());
	InputScript none;
	none.read(nullptr, 100);
	EXPECT_TRUE(none.steps().empty());
}

TEST_F(InputScriptTest, GivesItsStepsInOrderOnceTheirTimeHasCome)
{
	InputScript script = read("0 down 1 1\n100 move 2 2\n100 up 2 2\n300 quit\n");
	ASSERT_NE(script.next(0), nullptr);
	EXPECT_EQ(script.next(0), nullptr);
	EXPECT_EQ(script.next(99), nullptr);
	const InputScript::Step* move = script.next(250);
	const InputScript::Step* up = script.next(250);
	ASSERT_TRUE(move && up);
	EXPECT_EQ(move->kind, InputScript::Move);
	EXPECT_EQ(up->kind, InputScript::Up);
	EXPECT_EQ(script.next(250), nullptr);
	EXPECT_FALSE(script.finished());
	EXPECT_EQ(script.next(10000)->kind, InputScript::Quit);
	EXPECT_TRUE(script.finished());
	EXPECT_EQ(script.next(10000), nullptr);
}

TEST_F(InputScriptTest, TurnsTouchesAndKeysIntoTheMouseAndKeyEventsOfTheWindow)
{
	InputScript script = read("0 down 300 20\n0 move 310 40\n0 up 311 41\n0 key 97\n0 keyup 97\n0 key 273\n0 shot a.png\n");
	SDL_Event e;
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.type, SDL_MOUSEBUTTONDOWN);
	EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT);
	EXPECT_EQ(e.button.which, 0) << "the mouse stands for the first finger";
	EXPECT_EQ(e.button.x, 300);
	EXPECT_EQ(e.button.y, 20);
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.type, SDL_MOUSEMOTION);
	EXPECT_EQ(e.motion.x, 310);
	EXPECT_EQ(e.motion.y, 40);
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.type, SDL_MOUSEBUTTONUP);
	EXPECT_EQ(e.button.x, 311);
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.type, SDL_KEYDOWN);
	EXPECT_EQ(e.key.keysym.sym, SDLK_a);
	EXPECT_EQ(e.key.keysym.unicode, 'a');
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.type, SDL_KEYUP);
	ASSERT_TRUE(InputScript::toEvent(*script.next(0), e));
	EXPECT_EQ(e.key.keysym.sym, SDLK_UP);
	EXPECT_EQ(e.key.keysym.unicode, 0) << "a key that types nothing";
	EXPECT_FALSE(InputScript::toEvent(*script.next(0), e));
}

TEST_F(InputScriptTest, TakesAFixedStepOfOneToAThousandMilliseconds)
{
	const struct
	{
		const char* text;
		bool ok;
		unsigned ms;
	} cases[] = {{"100", true, 100}, {"1", true, 1}, {"1000", true, 1000}, {"0", false, 0}, {"1001", false, 0},
		{"-30", false, 0}, {"30ms", false, 0}, {"", false, 0}, {"99999999999999999999", false, 0}, {nullptr, false, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "null");
		unsigned ms = 7;
		EXPECT_EQ(InputScript::parseFixedStep(c.text, ms), c.ok);
		EXPECT_EQ(ms, c.ok ? c.ms : 7u);
	}
}

TEST_F(InputScriptTest, TakesASeedBelowTwoToTheThirtyFirst)
{
	const struct
	{
		const char* text;
		bool ok;
		unsigned seed;
	} cases[] = {{"82", true, 82}, {"0", true, 0}, {"2147483647", true, 2147483647u}, {"2147483648", false, 0},
		{"-1", false, 0}, {"8x", false, 0}, {"", false, 0}, {nullptr, false, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "null");
		unsigned seed = 7;
		EXPECT_EQ(InputScript::parseSeed(c.text, seed), c.ok);
		EXPECT_EQ(seed, c.ok ? c.seed : 7u);
	}
}

TEST_F(InputScriptTest, LoadsAFileAndRefusesOneThatCannotBeRead)
{
	const std::string dir = kvtest::makeTempDir();
	const std::string path = dir + "/script.txt";
	ASSERT_TRUE(kvtest::writeFileBytes(path, "0 down 1 2\n10 bogus\n20 quit\n"));
	InputScript script;
	EXPECT_TRUE(script.load(path.c_str()));
	EXPECT_EQ(script.steps().size(), 2u);
	EXPECT_EQ(script.refused(), 1u);
	InputScript missing;
	EXPECT_FALSE(missing.load((dir + "/none.txt").c_str()));
	EXPECT_FALSE(missing.load(dir.c_str())) << "a folder";
	EXPECT_FALSE(missing.load(""));
	kvtest::removeTree(dir);
}

//! The times this thread gave up its core to wait: a busy machine only takes it involuntarily.
long voluntaryWaits()
{
	rusage usage{};
	getrusage(RUSAGE_THREAD, &usage);
	return usage.ru_nvcsw;
}

TEST(FixedRealTime, MovesTheRealClockOnlyWhenToldAndGivesItBack)
{
	ruv::os::setFixedRealTime(true);
	const ruv::u32 start = ruv::os::Timer::getRealTime();
	SDL_Delay(20);
	EXPECT_EQ(ruv::os::Timer::getRealTime(), start);
	ruv::os::advanceFixedRealTime(100);
	EXPECT_EQ(ruv::os::Timer::getRealTime(), start + 100);
	ruv::os::setFixedRealTime(false);
	EXPECT_GE(ruv::os::Timer::getRealTime(), start + 20) << "the real clock again";
}

// A process faster than the real clock waits for it, so that its peers never see it count
// more seconds than pass; one slower than the real clock is not hurried.
TEST(FixedRealTime, NeverRunsAheadOfTheRealTimeSinceItWasSet)
{
	using Clock = std::chrono::steady_clock;
	const auto begin = Clock::now();
	ruv::os::setFixedRealTime(true);
	for (int i = 0; i < 5; ++i)
		ruv::os::advanceFixedRealTime(100);
	const auto ms = [&] {
		return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
	};
	// the clocks count whole milliseconds: one may be lost to rounding
	EXPECT_GE(ms(), 499) << "five fast frames of 100 ms take half a second";
	// behind by 300 ms of real time: the next two frames catch up without a wait
	SDL_Delay(300);
	const long before = voluntaryWaits();
	ruv::os::advanceFixedRealTime(100);
	ruv::os::advanceFixedRealTime(100);
	EXPECT_EQ(voluntaryWaits(), before);
	ruv::os::advanceFixedRealTime(100);
	ruv::os::advanceFixedRealTime(100);
	ruv::os::advanceFixedRealTime(100);
	EXPECT_GE(ms(), 999) << "caught up, it waits again";
	ruv::os::setFixedRealTime(false);
}

// A run with no peer on the real clock need not keep pace with it.
TEST(FixedRealTime, WithoutPeersRunsAheadOfTheRealTimeWithoutAWait)
{
	ruv::os::setFixedRealTime(true, false);
	const ruv::u32 start = ruv::os::Timer::getRealTime();
	const long before = voluntaryWaits();
	for (int i = 0; i < 100; ++i)
		ruv::os::advanceFixedRealTime(100);
	EXPECT_EQ(voluntaryWaits(), before);
	EXPECT_EQ(ruv::os::Timer::getRealTime(), start + 10000);
	ruv::os::setFixedRealTime(false);
}

} // namespace
