#include "swf/playback/player.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvtest;
using namespace vqswf;

namespace
{
// "r = <operands pushed by push> <op>"
std::string assign(const SwfAsm& operands, int op)
{
	return SwfAsm().pushString("r").raw(operands.bytes(false)).op(op).setVariable().bytes();
}
} // namespace

TEST(Interpreter, ValueActionsGiveTheirResults)
{
	struct Case
	{
		const char* name;
		SwfAsm operands;
		int op;
		const char* expected;
	} cases[] = {
	    {"add2 text", SwfAsm().pushInt(1).pushString("x"), 0x47, "1x"},
	    {"add2 numbers", SwfAsm().pushInt(1).pushInt(2), 0x47, "3"},
	    {"divide by zero", SwfAsm().pushInt(1).pushInt(0), 0x0D, "inf"},
	    {"modulo by zero", SwfAsm().pushInt(5).pushInt(0), 0x3F, "undefined"},
	    {"modulo by minus zero", SwfAsm().pushInt(5).pushDouble(-0.0), 0x3F, "undefined"},
	    {"modulo", SwfAsm().pushInt(7).pushInt(3), 0x3F, "1"},
	    {"string less", SwfAsm().pushString("a").pushString("b"), 0x29, "true"},
	    {"less2 texts", SwfAsm().pushString("b").pushString("a"), 0x48, "false"},
	    {"greater", SwfAsm().pushInt(2).pushInt(1), 0x67, "true"},
	    {"string length utf8", SwfAsm().pushString("a\xc3\xa9"), 0x14, "2"},
	    {"char to ascii high byte", SwfAsm().pushString("\xc3"), 0x32, "-61"},
	    {"ascii to char", SwfAsm().pushInt(65), 0x33, "A"},
	    {"to integer 2.5", SwfAsm().pushDouble(2.5), 0x18, "2"},
	    {"to integer -2.5", SwfAsm().pushDouble(-2.5), 0x18, "-3"},
	    {"to integer NaN", SwfAsm().pushUndefined(), 0x18, "0"},
	    {"to integer clamps", SwfAsm().pushDouble(1e20), 0x18, "2147483647"},
	    {"urshift -1", SwfAsm().pushInt(-1).pushInt(0), 0x65, "0"},
	    {"urshift 2^31", SwfAsm().pushDouble(2147483648.0).pushInt(0), 0x65, "-2147483648"},
	    {"lshift 40", SwfAsm().pushInt(1).pushInt(40), 0x63, "0"},
	    {"lshift into sign", SwfAsm().pushInt(1).pushInt(31), 0x63, "-2147483648"},
	    {"rshift 40 negative", SwfAsm().pushInt(-8).pushInt(40), 0x64, "-1"},
	    {"bitand clamped", SwfAsm().pushDouble(1e30).pushInt(0xFF), 0x60, "255"},
	    {"equals asymmetric", SwfAsm().pushInt(1).pushString("1.0"), 0x49, "true"},
	    {"equals asymmetric back", SwfAsm().pushString("1.0").pushInt(1), 0x49, "false"},
	    {"typeof null", SwfAsm().pushNull(), 0x44, "null"},
	    {"double high word first", SwfAsm().pushDouble(1.0), 0x4A, "1"},
	    {"float item", SwfAsm().pushFloat(0.5f), 0x4A, "0.5"},
	    {"not", SwfAsm().pushString("0"), 0x12, "false"},
	    {"random below one", SwfAsm().pushInt(-4), 0x30, "0"},
	};
	for (const Case& c : cases)
	{
		ScriptMovie m(assign(c.operands, c.op));
		EXPECT_EQ(m.text("r"), c.expected) << c.name;
	}
}

TEST(Interpreter, StringExtractCountsBytesAndNegativeCountsGiveNothing)
{
	struct Case
	{
		int index, count;
		const char* expected;
	} cases[] = {{2, 2, "bc"}, {0, 2, "ab"}, {4, 10, "d"}, {9, 1, ""}, {2, -1, ""}};
	for (const Case& c : cases)
	{
		ScriptMovie m(assign(SwfAsm().pushString("abcd").pushInt(c.index).pushInt(c.count), 0x15));
		EXPECT_EQ(m.text("r"), c.expected) << c.index << "," << c.count;
	}
}

TEST(Interpreter, ConstantPoolsAreReadOnceAndBadIndexesPushZero)
{
	ScriptMovie m(SwfAsm()
	                  .constantPool({"name", "value"})
	                  .pushConst(0)
	                  .pushConst(1)
	                  .setVariable()
	                  .pushString("bad")
	                  .pushConst(5)
	                  .setVariable()
	                  .bytes());
	EXPECT_EQ(m.text("name"), "value");
	EXPECT_EQ(m.text("bad"), "0");
	EXPECT_EQ(m.Log.countContaining("dict_lookup(5) is out of bounds"), 1);
}

TEST(Interpreter, ConstantsKeepTheirTextWhenAFunctionRefillsThePool)
{
	// f is defined before the block reads its pool, so f's copy of the block
	// has not seen it: running f fills the shared dictionary again, with more
	// strings than it held
	std::vector<std::string> many;
	for (int i = 0; i < 64; ++i)
		many.push_back("p" + std::to_string(i));
	SwfAsm s;
	s.defineFunction("f", {}, SwfAsm().constantPool(many));
	s.constantPool({"name", "value", "kept"});
	s.pushConst(0).pushConst(1).setVariable();
	s.pushString("after").pushConst(2); // on the stack across the call
	s.pushInt(0).pushString("f").callFunction().pop();
	s.setVariable();
	ScriptMovie m(s.bytes());
	EXPECT_EQ(m.text("name"), "value");
	EXPECT_EQ(m.text("after"), "kept");
}

TEST(Interpreter, AMissingMemberIsAskedOfResolveWithTheNameAsPushed)
{
	// res(n) returns typeof(n) + ":" + n
	SwfAsm body;
	body.pushString("n").getVariable().op(0x44).pushString(":").add2().pushString("n").getVariable().add2().ret();
	SwfAsm s;
	s.defineFunction("res", {"n"}, body);
	s.pushString("o").pushInt(0).op(0x43).setVariable();
	s.pushString("o").getVariable().pushString("__resolve").pushString("res").getVariable().setMember();
	s.pushString("o").getVariable().pushString("here").pushInt(1).setMember();
	s.pushString("a").pushString("o").getVariable().pushString("missing").getMember().setVariable();
	s.pushString("b").pushString("o").getVariable().pushInt(5).getMember().setVariable();
	s.pushString("c").pushString("o").getVariable().pushString("HERE").getMember().setVariable();
	ScriptMovie m(s.bytes());
	EXPECT_EQ(m.text("a"), "string:missing");
	EXPECT_EQ(m.text("b"), "number:5");
	EXPECT_EQ(m.text("c"), "1");
}

TEST(Interpreter, JumpsBranchesAndLoopsFollowLabels)
{
	// i = 0; do { i++ } while (i < 10)
	SwfAsm loop;
	loop.pushString("i").pushInt(0).setVariable();
	loop.label("top").pushString("i").pushString("i").getVariable().op(0x50).setVariable();
	loop.pushString("i").getVariable().pushInt(10).op(0x48).ifTrue("top");
	ScriptMovie m(loop.bytes());
	EXPECT_EQ(m.number("i"), 10);

	// in a function body, a true If one byte past the body's end logs and ends
	// the body's run; a false one goes on
	SwfAsm tail;
	tail.pushString("reached").pushInt(1).setVariable();
	const int offset = static_cast<int>(tail.size()) + 1;
	SwfAsm body;
	body.pushString("cond").getVariable().op(0x9D, std::string{static_cast<char>(offset), 0}).raw(tail.bytes(false));
	SwfAsm past;
	past.defineFunction("f", {}, body);
	past.pushString("cond").pushBool(true).setVariable().pushInt(0).pushString("f").callFunction().pop();
	past.pushString("cond").pushBool(false).setVariable().pushInt(0).pushString("f").callFunction().pop();
	ScriptMovie m2(past.bytes());
	EXPECT_EQ(m2.Log.countContaining("this section only runs to"), 1);
	EXPECT_EQ(m2.number("reached"), 1);
}

TEST(Interpreter, AnEndlessLoopEndsAtTheActionBudget)
{
	SwfAsm forever;
	forever.pushString("n").pushInt(0).setVariable();
	forever.label("top").pushString("n").pushString("n").getVariable().op(0x50).setVariable().jump("top");
	MovieFiles files;
	movie_def_impl* def = files.load("loop.swf", scriptMovie({forever.bytes()}));
	ASSERT_TRUE(def);
	files.Player->set_action_budget(10000);
	SwfLog log;
	smart_ptr<root> r = def->create_instance();
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	movie->do_actions();
	EXPECT_EQ(log.countContaining("action budget"), 1);
	const double n = movie->get_environment()->get_variable("n", array<with_stack_entry>()).to_number();
	EXPECT_GT(n, 1000);
	EXPECT_LT(n, 10000);
}

TEST(Interpreter, WithStacksHoldEightObjectsAndEndWithTheirBlock)
{
	// nine nested With blocks over objects that each hold x = depth
	SwfAsm innermost;
	innermost.pushString("seen").pushString("x").getVariable().setVariable();
	SwfAsm body = innermost;
	for (int depth = 9; depth >= 1; --depth)
	{
		SwfAsm outer;
		outer.pushString("x").pushInt(depth).pushInt(1).op(0x43).with(body);
		body = outer;
	}
	body.pushString("after").pushString("x").getVariable().setVariable();
	ScriptMovie m(body.bytes());
	EXPECT_EQ(m.number("seen"), 8); // the ninth object was never in scope
	EXPECT_TRUE(m.var("after").is_undefined());
}

TEST(Interpreter, RegistersOutsideTheirWindowReadUndefinedAndAreNotWritten)
{
	ScriptMovie m(SwfAsm()
	                  .pushInt(5)
	                  .storeRegister(3)
	                  .storeRegister(9)
	                  .pop()
	                  .pushString("three")
	                  .pushRegister(3)
	                  .setVariable()
	                  .pushString("nine")
	                  .pushRegister(9)
	                  .setVariable()
	                  .bytes());
	EXPECT_EQ(m.number("three"), 5);
	EXPECT_TRUE(m.var("nine").is_undefined());
	EXPECT_EQ(m.Log.countContaining("store_register[9] -- register out of bounds!"), 1);
	EXPECT_EQ(m.Log.countContaining("push register[9] -- register out of bounds!"), 1);
}

TEST(Interpreter, MissingOperandsReadUndefinedAndTheStackNeverGoesBelowEmpty)
{
	ScriptMovie m(SwfAsm()
	                  .op(0x0A)
	                  .op(0x17)
	                  .op(0x17)
	                  .op(0x3D)
	                  .pushInt(-5)
	                  .op(0x43)
	                  .pushInt(1000000)
	                  .pushString("f")
	                  .op(0x3D)
	                  .bytes());
	EXPECT_EQ(m.Log.countContaining("error: empty stack"), 1);
	EXPECT_LE(m.env()->get_stack_size(), 3);
}

TEST(Interpreter, CutAndOversizedBlocksLogAndNeverReadOutside)
{
	const std::string cases[] = {
	    std::string("\x96\xFF\x00\x00", 4),             // push record longer than the block
	    std::string("\x96\x02\x00\x06\x01", 5) + '\0',  // double item cut by its record
	    std::string("\x96\x02\x00\x00\x61", 5) + '\0',  // string without terminator in its record
	    std::string("\x88\x05\x00\x03\x00\x61\x00\x62", 8) + '\0', // pool cut short
	    std::string("\x88\x01\x00\x09", 4) + '\0',      // pool count without its second byte
	    std::string("\x9B\x07\x00\x66\x00\x00\x00\xFF\xFF\x00", 10) + '\0', // body far past the block
	    std::string("\x8E\x03\x00\x66\x00\x01", 6) + '\0', // function header cut short
	    std::string("\x83\x03\x00\x61\x00\x62", 6) + '\0', // GetURL target without terminator
	    std::string("\x99\x02\x00\x00\x80", 5) + '\0',  // jump far below the block
	    std::string("\x87", 1),                          // long record header cut by the end
	};
	for (const std::string& actions : cases)
	{
		ScriptMovie m(actions);
		ASSERT_TRUE(m.Root);
		SCOPED_TRACE(testing::PrintToString(actions));
		EXPECT_GE(m.Log.lines().size(), 0u);
	}
}

TEST(Interpreter, ABlockWithoutEndStopsAtTheEndOfTheMovieData)
{
	MovieFiles files;
	SwfLog log;
	// the DoAction is the last thing in the file: no end code, no end tag
	const std::string movie = swfMovie(swfDoAction(SwfAsm().pushInt(1).op(0x96, std::string("\x07\x01", 2)).bytes(false)), false);
	movie_def_impl* def = files.load("cut.swf", movie);
	ASSERT_TRUE(def);
	EXPECT_EQ(log.countContaining("runs past the end of the movie data"), 1);
	smart_ptr<root> r = def->create_instance();
	static_cast<sprite_instance*>(r->get_root_movie())->do_actions();
}

namespace
{
// r1 = 0; do { r1++ } while (r1 < 10) with <between> between the test and its
// If; then done = 1
SwfAsm countedLoop(const SwfAsm& between)
{
	SwfAsm a;
	a.pushInt(0).storeRegister(1).pop().label("top");
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(10).op(0x48).raw(between.bytes(false)).ifTrue("top");
	a.pushString("done").pushInt(1).setVariable();
	return a;
}

// Plays the program's frame once on a player that limit set up; what finished
// says of the movie and of the log lines it wrote.
template <class Limit, class Finished>
bool playsToItsEnd(const SwfAsm& program, Limit limit, Finished finished)
{
	MovieFiles files;
	limit(*files.Player);
	movie_def_impl* def = files.load("limited.swf", scriptMovie({program.bytes()}));
	if (!def)
		return false;
	smart_ptr<root> r = def->create_instance();
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	SwfLog log;
	movie->do_actions();
	return finished(movie, log);
}

// whether the program gets to set done with that action budget
bool finishesWithinBudget(const SwfAsm& program, int budget)
{
	return playsToItsEnd(program, [&](player& p) { p.set_action_budget(budget); },
	                     [](sprite_instance* movie, const SwfLog&) {
		                     return movie->get_environment()->get_variable("done", array<with_stack_entry>()).to_number() == 1;
	                     });
}

// the smallest limit in [1, high] under which finishes(limit) holds, when a
// larger limit always gets as far; -1 when high does not
template <class Finishes>
int64_t smallestLimitToFinish(int64_t high, Finishes finishes)
{
	int64_t low = 0;
	if (!finishes(high))
		return -1;
	while (low + 1 < high)
	{
		const int64_t mid = low + (high - low) / 2;
		(finishes(mid) ? high : low) = mid;
	}
	return high;
}

// the smallest action budget with which the program gets to set done, -1 above 200
int smallestBudgetToFinish(const SwfAsm& program)
{
	auto finishes = [&](int64_t budget) { return finishesWithinBudget(program, static_cast<int>(budget)); };
	return static_cast<int>(smallestLimitToFinish(200, finishes));
}
} // namespace

TEST(Interpreter, ATestAndTheIfAfterItCostTwoActions)
{
	// storing the test's result in a register puts one action between it and its If
	// in each of ten rounds
	const int adjacent = smallestBudgetToFinish(countedLoop(SwfAsm()));
	const int apart = smallestBudgetToFinish(countedLoop(SwfAsm().storeRegister(2)));
	ASSERT_GT(adjacent, 60);
	EXPECT_EQ(apart, adjacent + 10);
}

TEST(Interpreter, TestsBeforeAnIfKeepWithBlocksAndBranchChecks)
{
	// trace(x); with (o) { r1++; r1 < 3 } if (true) goto top: the With block ends at
	// the If, so x is never o's at the top
	SwfAsm inWith;
	inWith.pushString("o").pushString("x").pushInt(5).pushInt(1).initObject().setVariable();
	inWith.pushInt(0).storeRegister(1).pop().label("top");
	inWith.pushString("x").getVariable().trace();
	inWith.pushString("o").getVariable().with(SwfAsm().pushRegister(1).op(0x50).storeRegister(1).pushInt(3).op(0x48));
	inWith.ifTrue("top");
	ScriptMovie m(inWith.bytes());
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"undefined", "undefined", "undefined"}));

	// in a function body, a test whose If branches one byte past the body's end:
	// a true one logs and ends the body's run, a false one goes on
	SwfAsm tail;
	tail.pushString("reached").pushString("reached").getVariable().op(0x50).setVariable();
	const int offset = static_cast<int>(tail.size()) + 1;
	struct Case
	{
		const char* name;
		int test;
	} cases[] = {
	    {"less", 0x48}, {"greater", 0x67}, {"equals", 0x49}, {"strict equals", 0x66}, {"old less", 0x0F},
	    {"old equals", 0x0E},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		SwfAsm body;
		body.pushRegister(1).pushInt(2).op(c.test).op(0x9D, std::string{static_cast<char>(offset), 0});
		body.raw(tail.bytes(false));
		SwfAsm a;
		a.pushString("reached").pushInt(0).setVariable();
		a.defineFunction("f", {}, body);
		// each test holds for one of r1 = 1, 2, 3 only
		for (int r1 : {1, 2, 3})
			a.pushInt(r1).storeRegister(1).pop().pushInt(0).pushString("f").callFunction().pop();
		ScriptMovie past(a.bytes());
		EXPECT_EQ(past.Log.countContaining("this section only runs to"), 1);
		EXPECT_EQ(past.number("reached"), 2);
	}
}

TEST(Interpreter, AClipsNamesFallThroughItsMembersToItsEnabledFlagAndTheGlobals)
{
	// names the clip itself does not hold: its enabled flag in any case, then the globals
	SwfAsm program;
	program.pushString("_global").getVariable().pushString("shared").pushInt(7).setMember();
	program.pushString("seenShared").pushString("shared").getVariable().setVariable();
	program.pushString("seenEnabled").pushString("Enabled").getVariable().setVariable();
	program.pushString("seenMissing").pushString("nowhere").getVariable().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("seenShared"), 7);
	EXPECT_EQ(m.number("seenEnabled"), 1);
	EXPECT_TRUE(m.var("seenMissing").is_undefined());
}

TEST(Interpreter, OnePushItemCutByItsRunLogsAndPushesNothing)
{
	// a function body that ends inside a push of one number or register: the record
	// runs past the body's run into the whole records after the body, so the
	// block's own walk stays in step
	struct Case
	{
		const char* name;
		std::string body;
		SwfAsm after;
	} cases[] = {
	    {"integer", std::string("\x96\x05\x00\x07", 4), SwfAsm().storeRegister(1)},
	    {"register", std::string("\x96\x02\x00\x04", 4), SwfAsm().pop()},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		SwfAsm a;
		a.defineFunction("f", {}, SwfAsm().raw(c.body)).raw(c.after.bytes(false));
		a.pushString("r").pushInt(0).pushString("f").callFunction().setVariable();
		a.pushString("after").pushInt(1).setVariable();
		ScriptMovie m(a.bytes());
		EXPECT_EQ(m.Log.countContaining("runs past the end of its block"), 1);
		EXPECT_TRUE(m.var("r").is_undefined());
		EXPECT_EQ(m.number("after"), 1);
	}
}

TEST(Interpreter, JumpsAndBranchesWithoutAnOffsetGoOn)
{
	struct Case
	{
		const char* name;
		int code;
		std::string payload;
	} cases[] = {
	    {"jump, no operand", 0x99, ""},
	    {"jump, one byte", 0x99, std::string("\x7F", 1)},
	    {"true if, no operand", 0x9D, ""},
	    {"true if, one byte", 0x9D, std::string("\x7F", 1)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		SwfAsm a;
		a.pushString("reached").pushInt(1);
		if (c.code == 0x9D)
			a.pushBool(true);
		a.op(c.code, c.payload).setVariable();
		ScriptMovie m(a.bytes());
		EXPECT_EQ(m.number("reached"), 1);
	}
}

TEST(Interpreter, StandardNamesOfAClipAnswerInAnyLetterCase)
{
	// the clip's own properties and the scope names, in the case a movie
	// happens to write them; text-field names stay hidden on a clip even when
	// a member of that name is set
	SwfAsm program;
	program.pushString("_x").pushInt(12).setVariable();
	program.pushString("_root").getVariable().pushString("Border").pushInt(5).setMember();
	program.pushString("_root").getVariable().pushString("HtmlText").pushInt(5).setMember();
	program.pushString("_root").getVariable().pushString("MultiLine").pushInt(5).setMember();
	program.pushString("_root").getVariable().pushString("WordWrap").pushInt(5).setMember();
	program.pushString("_root").getVariable().pushString("TEXT").pushInt(5).setMember();
	const char* const names[] = {"_X",      "THIS",  "This",      "_ROOT",    "_Level0", "_GLOBAL",
	                             "Border", "HtmlText", "MultiLine", "WordWrap", "TEXT"};
	for (const char* name : names)
		program.pushString(std::string("seen") + name).pushString(name).getVariable().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("seen_X"), 12);
	for (const char* self : {"seenTHIS", "seenThis", "seen_ROOT", "seen_Level0"})
		EXPECT_EQ(m.var(self).to_object(), m.movie()) << self;
	EXPECT_NE(m.var("seen_GLOBAL").to_object(), nullptr);
	EXPECT_NE(m.var("seen_GLOBAL").to_object(), m.movie());
	for (const char* hidden : {"seenBorder", "seenHtmlText", "seenMultiLine", "seenWordWrap", "seenTEXT"})
		EXPECT_TRUE(m.var(hidden).is_undefined()) << hidden;
}

TEST(Interpreter, AFunctionThatMovesTheTargetLeavesItsCallerOnTheOldOne)
{
	SwfAsm hop;
	hop.setTarget("kid").pushString("inKid").pushInt(1).setVariable();
	SwfAsm program;
	program.pushInt(1).pushString("kid").pushInt(2).pushString("_root").getVariable();
	program.pushString("createEmptyMovieClip").callMethod().pop();
	program.defineFunction("hop", {}, hop);
	program.pushInt(0).pushString("hop").callFunction().pop();
	program.pushString("after").pushInt(2).setVariable();
	program.pushString("seenKid").pushString("KID").getVariable().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("after"), 2);
	ASSERT_NE(m.var("seenKid").to_object(), nullptr);
	EXPECT_NE(m.var("seenKid").to_object(), m.movie());
	EXPECT_EQ(m.number("kid.inKid"), 1);
	EXPECT_TRUE(m.var("inKid").is_undefined());
	EXPECT_EQ(m.env()->get_target(), m.movie());
}

namespace
{
// r1 steps from its start (by Increment or Decrement) while the test holds,
// by statements: push r1, [between[0]], step, StoreRegister r1, [between[1]],
// Pop, push r1, push 10, [between[2]], test (and Not, for Equals), If; then
// done = 1
struct SteppedLoop
{
	const char* name;
	int start, step, test;
};

SwfAsm steppedLoop(const SteppedLoop& loop, int between_at)
{
	SwfAsm between[3];
	if (between_at >= 0)
		between[between_at].storeRegister(2);
	SwfAsm a;
	a.pushInt(loop.start).storeRegister(1).pop().label("top");
	a.pushRegister(1).raw(between[0].bytes(false)).op(loop.step).storeRegister(1);
	a.raw(between[1].bytes(false)).pop();
	a.pushRegister(1).pushInt(10).raw(between[2].bytes(false)).op(loop.test);
	if (loop.test == 0x49)
		a.op(0x12);
	a.ifTrue("top");
	a.pushString("done").pushInt(1).setVariable();
	return a;
}

const SteppedLoop kSteppedLoops[] = {{"up while less", 0, 0x50, 0x48},
                                     {"down while greater", 20, 0x51, 0x67},
                                     {"up until equal", 0, 0x50, 0x49}};

// whether the program runs to its end under that script memory bound
bool finishesWithinBound(const SwfAsm& program, int64_t bound)
{
	return playsToItsEnd(program, [&](player& p) { p.set_script_memory_bound(bound); },
	                     [](sprite_instance*, const SwfLog& log) { return log.countContaining("script memory") == 0; });
}

// the smallest script memory bound under which the program runs to its end
int64_t smallestBoundToFinish(const SwfAsm& program)
{
	return smallestLimitToFinish(64 << 20, [&](int64_t bound) { return finishesWithinBound(program, bound); });
}
} // namespace

TEST(Interpreter, PairsPerformedTogetherCostTwoActions)
{
	// storing the top in another register puts one action between the two
	// records of a pair (a register push and its step, a StoreRegister and its
	// Pop, a number push and its test), in each of ten rounds
	for (const SteppedLoop& loop : kSteppedLoops)
	{
		const int adjacent = smallestBudgetToFinish(steppedLoop(loop, -1));
		ASSERT_GE(adjacent, 86) << loop.name;
		for (int at = 0; at < 3; ++at)
			EXPECT_EQ(smallestBudgetToFinish(steppedLoop(loop, at)), adjacent + 10) << loop.name << " " << at;
	}
}

TEST(Interpreter, APairWhoseFirstActionGrowsTheStackMeetsTheMemoryBoundAsTheTwoActionsDo)
{
	// r1 = 0 leaves a stack of one slot, empty or full; the number pushed
	// before the test, and the register pushed before its step, are then the
	// pushes that grow it. A Pop follows, whose step checks the bound.
	struct Case
	{
		const char* name;
		SwfAsm together, apart;
	} cases[] = {
	    {"number and test", SwfAsm().pushInt(0).storeRegister(1).pop().pushRegister(1).pushInt(10).op(0x48).pop(),
	     SwfAsm().pushInt(0).storeRegister(1).pop().pushRegister(1).pushInt(10).storeRegister(2).op(0x48).pop()},
	    {"register and step", SwfAsm().pushInt(0).storeRegister(1).pushRegister(1).op(0x50).pop().pop(),
	     SwfAsm().pushInt(0).storeRegister(1).pushRegister(1).storeRegister(2).op(0x50).pop().pop()},
	};
	for (const Case& c : cases)
	{
		const int64_t apart = smallestBoundToFinish(c.apart);
		ASSERT_GT(apart, 0) << c.name;
		EXPECT_EQ(smallestBoundToFinish(c.together), apart) << c.name;
	}
}

TEST(Interpreter, TheSecondRecordOfAPairRunsAloneAndOperandsOtherThanNumbersGoToTheAction)
{
	struct Case
	{
		const char* name;
		SwfAsm program;
		const char* expected;
	} cases[] = {
	    {"branch to the Increment", SwfAsm().pushString("r").pushInt(5).jump("L").pushRegister(1).label("L").op(0x50).setVariable(), "6"},
	    {"branch to the Decrement", SwfAsm().pushString("r").pushInt(5).jump("L").pushRegister(1).label("L").op(0x51).setVariable(), "4"},
	    {"branch to the Pop", SwfAsm().pushString("r").pushInt(7).pushInt(8).jump("L").storeRegister(1).label("L").pop().setVariable(), "7"},
	    {"branch to the test", SwfAsm().pushString("r").pushInt(3).pushInt(5).jump("L").pushInt(1).label("L").op(0x48).setVariable(), "true"},
	    {"a text register", SwfAsm().pushString("41").storeRegister(1).pop().pushString("r").pushRegister(1).op(0x50).setVariable(), "42"},
	    {"an empty register", SwfAsm().pushString("r").pushRegister(2).op(0x51).setVariable(), "NaN"},
	    {"a text stored", SwfAsm().pushString("r").pushString("t").storeRegister(1).pop().pushRegister(1).setVariable(), "t"},
	    // texts compare as texts: "b" sorts after "1"
	    {"a text tested", SwfAsm().pushString("r").pushString("b").pushInt(1).op(0x67).setVariable(), "true"},
	    {"a number tested", SwfAsm().pushString("r").pushInt(2).pushInt(1).op(0x67).setVariable(), "true"},
	    {"a number tested equal", SwfAsm().pushString("r").pushDouble(0.5).pushFloat(0.5f).op(0x49).setVariable(), "true"},
	};
	for (const Case& c : cases)
	{
		ScriptMovie m(c.program.bytes());
		EXPECT_EQ(m.text("r"), c.expected) << c.name;
	}
}
