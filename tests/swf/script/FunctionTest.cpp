#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
// r = name(args...) with the arguments pushed last first
SwfAsm callInto(const char* result, const char* function, const std::vector<int>& args)
{
	SwfAsm a;
	a.pushString(result);
	for (auto it = args.rbegin(); it != args.rend(); ++it)
		a.pushInt(*it);
	a.pushInt(static_cast<int>(args.size())).pushString(function).callFunction().setVariable();
	return a;
}
} // namespace

TEST(ScriptFunction, DefineFunctionBindsParametersAsLocals)
{
	SwfAsm body;
	body.pushString("a").getVariable().pushString("b").getVariable().add2().ret();
	SwfAsm program;
	program.pushString("b").pushString("caller").setVariable();
	program.defineFunction("f", {"a", "b"}, body);
	program.raw(callInto("one", "f", {1}).bytes(false));
	program.raw(callInto("three", "f", {1, 2, 3}).bytes(false));
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.text("one"), "1caller"); // b undeclared: the clip's member
	EXPECT_EQ(m.number("three"), 3);     // the third argument is lost
	EXPECT_EQ(m.env()->get_stack_size(), 0);
}

TEST(ScriptFunction, DefineFunction2PreloadsRegistersInFlagOrder)
{
	// flags 0x0004 | 0x0040: arguments in register 1, the root movie in 2;
	// the first parameter in register 3
	SwfAsm body;
	body.pushString("args").pushRegister(1).setVariable();
	body.pushString("rootSeen").pushRegister(2).setVariable();
	body.pushString("p").pushRegister(3).setVariable();
	body.pushString("outside").pushRegister(7).setVariable();
	body.pushString("localArgs").pushString("arguments").getVariable().setVariable();
	SwfAsm program;
	program.defineFunction2("g", 3, 0x0004 | 0x0040, {{3, "x"}}, body);
	program.raw(callInto("ignored", "g", {7, 8}).bytes(false));
	ScriptMovie m(program.bytes());
	as_object* args = m.var("args").to_object();
	ASSERT_TRUE(args && args->is(15));
	as_value length;
	args->get_member("length", &length);
	EXPECT_EQ(length.to_number(), 2);
	EXPECT_EQ(m.var("rootSeen").to_object(), m.movie());
	// the movie holding itself is a cycle only the collector cuts
	m.movie()->set_member("rootSeen", as_value());
	EXPECT_EQ(m.number("p"), 7);
	EXPECT_TRUE(m.var("outside").is_undefined());
	EXPECT_EQ(m.Log.countContaining("push register[7] -- register out of bounds!"), 1);
	EXPECT_EQ(m.var("localArgs").to_object(), args); // not suppressed: a local too

	// SuppressArguments without PreloadArguments: no array at all
	SwfAsm none;
	none.defineFunction2("h", 1, 0x0008, {}, SwfAsm().pushString("seen").pushString("arguments").getVariable().setVariable());
	none.raw(callInto("ignored", "h", {1}).bytes(false));
	ScriptMovie n(none.bytes());
	EXPECT_TRUE(n.var("seen").is_undefined());
}

TEST(ScriptFunction, RunawayRecursionIsRefusedPastTheNestingLimit)
{
	// function f(n) { depth = n; return f(n + 1); }
	SwfAsm body;
	body.pushString("depth").pushString("n").getVariable().setVariable();
	body.pushString("n").getVariable().op(0x50).pushInt(1).pushString("f").callFunction().ret();
	SwfAsm program;
	program.defineFunction("f", {"n"}, body);
	program.raw(callInto("r", "f", {1}).bytes(false));
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("depth"), kMaxCallDepth);
	EXPECT_TRUE(m.var("r").is_undefined());
	EXPECT_EQ(m.Log.countContaining("nest deeper than"), 1);
}

TEST(ScriptFunction, CallMemberPassesThisAndOneArgument)
{
	// function f(a, b) { this.seenA = a; this.seenB = b }: a function of the
	// root movie's timeline runs in the call's own environment
	SwfAsm body;
	body.pushString("this").getVariable().pushString("seenA").pushString("a").getVariable().setMember();
	body.pushString("this").getVariable().pushString("seenB").pushString("b").getVariable().setMember();
	SwfAsm program;
	program.defineFunction("f", {"a", "b"}, body);
	program.pushString("obj").pushInt(0).op(0x43).setVariable();
	// f.call(obj, 5, 6)
	program.pushInt(6).pushInt(5).pushString("obj").getVariable().pushInt(3);
	program.pushString("f").getVariable().pushString("call").callMethod().pop();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("obj.seenA"), 5);
	EXPECT_TRUE(m.var("obj.seenB").is_undefined()); // only one argument is passed on
}

TEST(ScriptFunction, RedefiningKeepsTheFunctionAndAnonymousOnesArePushed)
{
	SwfAsm program;
	program.defineFunction("f", {}, SwfAsm());
	program.defineFunction("", {}, SwfAsm().pushInt(4).ret());
	program.pushString("anon").op(0x4D).setVariable();
	ScriptMovie m(std::vector<std::string>{program.bytes(), SwfAsm().bytes()});
	as_object* first = m.var("f").to_object();
	ASSERT_TRUE(first && first->is(5));
	m.Root->get_root_movie()->goto_frame(1);
	m.Root->get_root_movie()->goto_frame(0);
	m.movie()->do_actions();
	EXPECT_EQ(m.var("f").to_object(), first);
	EXPECT_TRUE(m.var("anon").is_function());
	EXPECT_STREQ(m.var("anon")._typeof(), "function");
}

TEST(ScriptFunction, TheGameCallsScriptFunctionsAndGetsText)
{
	SwfAsm body;
	body.pushString("a").getVariable().pushString("b").getVariable().add2().ret();
	ScriptMovie m(SwfAsm().defineFunction("join", {"a", "b"}, body).bytes());
	EXPECT_STREQ(m.movie()->call_method_args("join", "%d, %s", 3, "x"), "3x");
	EXPECT_STREQ(m.movie()->call_method_args("join", "%q"), "NaN"); // called with no arguments
	EXPECT_EQ(m.Log.countContaining("invalid fmt '%q'"), 1);
	const as_value args[] = {as_value("p"), as_value(2.5)};
	EXPECT_EQ(m.movie()->call_method("join", args, 2), "p2.5");
	EXPECT_EQ(m.movie()->call_method("missing", args, 2), "undefined");
	EXPECT_EQ(m.env()->get_stack_size(), 0);
}

namespace
{
struct Command
{
	character* movie;
	std::string command, arg;
};
std::vector<Command> s_commands;
void recordCommand(character* movie, const char* command, const char* arg) { s_commands.push_back({movie, command, arg}); }
} // namespace

TEST(ScriptCommand, GetUrlCommandsReachTheCallbackWithTheRootMovie)
{
	register_fscommand_callback(recordCommand);
	SwfAsm program;
	program.getUrl("FSCommand:", "x");
	program.getUrl("fscommand:Quit", "ignored"); // other letter case: a load
	program.pushString("FSCommand:PushMenu").pushString("menu_main").getUrl2();
	ScriptMovie m(program.bytes());
	ASSERT_EQ(s_commands.size(), 2u);
	EXPECT_EQ(s_commands[0].movie, m.movie());
	EXPECT_EQ(s_commands[0].command, "");
	EXPECT_EQ(s_commands[0].arg, "x");
	EXPECT_EQ(s_commands[1].command, "PushMenu");
	EXPECT_EQ(s_commands[1].arg, "menu_main");
	EXPECT_EQ(m.env()->get_stack_size(), 0);
	register_fscommand_callback(nullptr);
	ScriptMovie quiet(SwfAsm().pushString("FSCommand:x").pushString("y").getUrl2().bytes());
	EXPECT_EQ(quiet.env()->get_stack_size(), 0);
}

TEST(ScriptPlugins, TheLibraryTableEmptiesWhenTheLastPlayerGoes)
{
	const std::string unknown =
	    SwfAsm().pushString("o").pushInt(0).pushString("NoSuchClass").newObject().setVariable().bytes();
	{
		ScriptMovie m(unknown);
		EXPECT_EQ(m.Log.countContaining("can't create object with unknown class 'NoSuchClass'"), 1);
		EXPECT_EQ(get_shared_libs().size(), 1);
		{
			smart_ptr<player> other = new player(nullptr);
		}
		EXPECT_EQ(get_shared_libs().size(), 1) << "a player is left";
	}
	EXPECT_EQ(get_shared_libs().size(), 0);
}
