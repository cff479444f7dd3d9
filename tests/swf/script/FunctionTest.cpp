#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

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

TEST(ScriptFunction, DefineFunction2SeesThisAndSuperOnlyWhereItsFlagsPutThem)
{
	// the body records registers 1 and 2 and what the names "this" and "super"
	// find; f runs as obj's method (this obj, super obj's prototype) and as a
	// plain call (this the clip, super null)
	SwfAsm body;
	body.pushString("r1").pushRegister(1).setVariable();
	body.pushString("r2").pushRegister(2).setVariable();
	body.pushString("seenThis").pushString("this").getVariable().setVariable();
	body.pushString("seenSuper").pushString("super").getVariable().setVariable();
	enum seen
	{
		UNDEF,
		OBJ,
		PROTO,
		CLIP,
		NUL
	};
	struct flag_case
	{
		int flags;
		bool as_method;
		seen r1, r2, this_name, super_name;
	};
	const flag_case cases[] = {
	    {0x0000, true, UNDEF, UNDEF, OBJ, PROTO},
	    {0x0003, true, OBJ, UNDEF, CLIP, PROTO},  // this preloaded, no local: the name finds the clip
	    {0x0002, true, UNDEF, UNDEF, CLIP, PROTO},
	    {0x0030, true, PROTO, UNDEF, OBJ, UNDEF}, // super preloaded, no local
	    {0x0020, true, UNDEF, UNDEF, OBJ, UNDEF},
	    {0x0011, true, OBJ, PROTO, OBJ, PROTO},
	    {0x0000, false, UNDEF, UNDEF, CLIP, NUL},
	    {0x0001, false, CLIP, UNDEF, CLIP, NUL},
	    {0x0032, false, NUL, UNDEF, CLIP, UNDEF},
	};
	for (const flag_case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.as_method ? " method" : " function"));
		SwfAsm program;
		program.defineFunction("C", {}, SwfAsm());
		program.pushString("obj").pushInt(0).pushString("C").newObject().setVariable();
		program.defineFunction2("f", 3, c.flags, {}, body);
		if (c.as_method)
		{
			program.pushString("obj").getVariable().pushString("f").pushString("f").getVariable().setMember();
			program.pushInt(0).pushString("obj").getVariable().pushString("f").callMethod().pop();
		}
		else
			program.pushInt(0).pushString("f").callFunction().pop();
		ScriptMovie m(program.bytes());
		as_object* obj = m.var("obj").to_object();
		ASSERT_TRUE(obj && obj->get_proto());
		const auto check = [&](const char* name, seen expected) {
			const as_value v = m.var(name);
			switch (expected)
			{
			case UNDEF: EXPECT_TRUE(v.is_undefined()) << name; break;
			case OBJ: EXPECT_EQ(v.to_object(), obj) << name; break;
			case PROTO: EXPECT_EQ(v.to_object(), obj->get_proto()) << name; break;
			case CLIP: EXPECT_EQ(v.to_object(), m.movie()) << name; break;
			case NUL: EXPECT_TRUE(v.is_null()) << name; break;
			}
		};
		check("r1", c.r1);
		check("r2", c.r2);
		check("seenThis", c.this_name);
		check("seenSuper", c.super_name);
		// the movie holding itself is a cycle only the collector cuts
		for (const char* name : {"r1", "seenThis"})
			m.movie()->set_member(name, as_value());
		EXPECT_EQ(m.env()->get_stack_size(), 0);
	}
}

TEST(ScriptFunction, CallFunctionTakesANameOrAFunctionValue)
{
	SwfAsm program;
	program.defineFunction("twice", {"n"}, SwfAsm().pushString("n").getVariable().pushString("n").getVariable().add2().ret());
	program.raw(callInto("byName", "twice", {4}).bytes(false));
	// a function value on the stack is called as it is, no name looked up
	program.pushString("byValue").pushInt(5).pushInt(1).pushString("twice").getVariable().callFunction().setVariable();
	program.pushString("missing").pushInt(6).pushInt(1).pushString("nothing").callFunction().setVariable();
	program.pushString("notCallable").pushInt(1).pushInt(1).pushString("byName").callFunction().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("byName"), 8);
	EXPECT_EQ(m.number("byValue"), 10);
	EXPECT_TRUE(m.var("missing").is_undefined());
	EXPECT_TRUE(m.var("notCallable").is_undefined());
	EXPECT_EQ(m.Log.countContaining("error in call_function: 'nothing' is not a function"), 1);
	EXPECT_EQ(m.Log.countContaining("error in call_function: 'byName' is not a function"), 1);
	EXPECT_EQ(m.env()->get_stack_size(), 0);
}

TEST(ScriptFunction, VariableNamesWithAPathMarkReadThroughTheirTarget)
{
	const char* const names[] = {"obj.v", "/:v", "v"};
	SwfAsm program;
	program.pushString("v").pushInt(5).setVariable();
	program.pushString("obj").pushString("v").pushInt(6).pushInt(1).initObject().setVariable();
	for (int i = 0; i < 3; ++i)
		program.pushString("seen" + std::to_string(i)).pushString(names[i]).getVariable().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("seen0"), 6);
	EXPECT_EQ(m.number("seen1"), 5);
	EXPECT_EQ(m.number("seen2"), 5);
}

TEST(ScriptFunction, CallFunctionFindsNamesInAnyCaseAndThroughPathsAndRunsInTheDefiningClip)
{
	// a function defined on a child clip runs in that clip's environment, wherever it is called from
	SwfAsm inc;
	inc.pushString("where").pushInt(7).setVariable().pushString("n").getVariable().pushInt(1).add2().ret();
	SwfAsm program;
	program.pushInt(2).pushString("kid").pushInt(2).pushString("_root").getVariable();
	program.pushString("createEmptyMovieClip").callMethod().pop();
	program.setTarget("kid").defineFunction("inc", {"n"}, inc).setTarget("");
	program.defineFunction("twice", {"n"}, SwfAsm().pushString("n").getVariable().pushString("n").getVariable().add2().ret());
	struct Case
	{
		const char* result;
		const char* name;
		int arg;
		double expected;
	};
	const Case cases[] = {
	    {"plain", "twice", 3, 6}, {"upper", "TWICE", 4, 8}, {"viaDot", "kid.inc", 1, 2},
	    {"viaSlash", "/kid:INC", 2, 3}, {"viaUpperPath", "KID.Inc", 5, 6},
	};
	for (const Case& c : cases)
		program.raw(callInto(c.result, c.name, {c.arg}).bytes(false));
	ScriptMovie m(program.bytes());
	for (const Case& c : cases)
		EXPECT_EQ(m.number(c.result), c.expected) << c.name;
	EXPECT_EQ(m.number("kid.where"), 7);
	EXPECT_TRUE(m.var("where").is_undefined());
	EXPECT_EQ(m.env()->get_target(), m.movie());
	EXPECT_EQ(m.env()->get_stack_size(), 0);
}

TEST(ScriptFunction, ACallSiteCallsWhatItsNameFindsNowThroughEveryChange)
{
	// One call site, run again after each change of what its name can find.
	// Everything else is made first, so that each change is the only one
	// between two runs of the site.
	auto returning = [](int n) { return SwfAsm().pushInt(n).ret(); };
	auto assignFunction = [&](SwfAsm& a, const std::string& name, int n) {
		a.pushString(name).defineFunction("", {}, returning(n)).setVariable();
	};
	auto callSite = [](SwfAsm& a, const std::string& result, const char* site) {
		a.pushString(result).pushInt(0).pushString(site).callFunction().setVariable();
	};
	auto newClip = [](SwfAsm& a, const char* name, int depth) {
		a.pushInt(depth).pushString(name).pushInt(2).pushString("_root").getVariable();
		a.pushString("createEmptyMovieClip").callMethod().pop();
	};
	// a clip found by the name is called as its constructor is
	const char* const kClip = "[object Object]";
	const std::pair<const char*, const char*> cases[] = {
	    {"r0", "1"},    {"r1", "1"},    {"r2", "2"},  {"r3", "undefined"}, {"r4", "3"},     {"r5", kClip},
	    {"r6", "3"},    {"r7", kClip},  {"r8", "3"},  {"r9", "5"},         {"r10", "3"},    {"n_f", "3"},
	    {"n_F", "3"},   {"n_g2", "7"},  {"w0", "6"},  {"w1", "6"},         {"loop0", "3"},  {"loop1", "10"},
	    {"loop2", "3"}, {"loop3", "10"}};
	SwfAsm program;
	for (const auto& c : cases)
		program.pushString(c.first).pushInt(0).setVariable();
	program.defineFunction("site", {}, SwfAsm().pushInt(0).pushString("f").callFunction().ret());
	// one site for names that differ from call to call
	program.defineFunction("named", {"n"},
	                       SwfAsm().pushInt(0).pushString("n").getVariable().callFunction().ret());
	// a caller's local of that name: var f = g5
	program.defineFunction("shadow", {},
	                       SwfAsm().pushString("f").pushString("g5").getVariable().op(0x3C)
	                           .pushInt(0).pushString("site").callFunction().ret());
	assignFunction(program, "g2", 7);
	assignFunction(program, "g3", 3);
	assignFunction(program, "g5", 5);
	newClip(program, "g", 2);
	program.pushString("obj").pushString("f").defineFunction("", {}, returning(6)).pushInt(1).initObject().setVariable();
	// a With scope comes before the target
	program.pushString("obj").getVariable().with(
	    SwfAsm().pushString("/:inWith").defineFunction("", {}, SwfAsm().pushInt(0).pushString("f").callFunction().ret()).setVariable());
	newClip(program, "kid", 3);
	program.setTarget("kid").defineFunction("f", {}, returning(10)).setTarget("");
	program.pushString("t0").pushString("").setVariable().pushString("t1").pushString("kid").setVariable();
	program.pushString("t2").pushString("").setVariable().pushString("t3").pushString("kid").setVariable();

	assignFunction(program, "f", 1);
	callSite(program, "r0", "site");
	callSite(program, "r1", "site");
	assignFunction(program, "f", 2); // written in place
	callSite(program, "r2", "site");
	program.pushString("f").op(0x3B).pop(); // delete f
	callSite(program, "r3", "site");
	program.pushString("f").pushString("g3").getVariable().setVariable();
	callSite(program, "r4", "site");
	// a child of that name, in another letter case, comes before the member
	newClip(program, "F", 1);
	callSite(program, "r5", "site");
	program.pushInt(0).pushString("F").getVariable().pushString("removeMovieClip").callMethod().pop();
	callSite(program, "r6", "site");
	// a child renamed to it, and away again
	program.pushString("g._name").pushString("f").setVariable();
	callSite(program, "r7", "site");
	program.pushString("f._name").pushString("h").setVariable();
	callSite(program, "r8", "site");
	callSite(program, "r9", "shadow");
	callSite(program, "r10", "site");
	// the same text in other letter cases, then another name
	for (const char* name : {"f", "F", "g2"})
		program.pushString(std::string("n_") + name).pushString(name).pushInt(1).pushString("named").callFunction().setVariable();
	callSite(program, "w0", "inWith");
	callSite(program, "w1", "inWith");
	// the target changes between the rounds of one loop: "", "kid", "", "kid"
	program.pushInt(0).storeRegister(1).pop().label("round");
	program.pushString("t").pushRegister(1).add2().getVariable().op(0x20); // SetTarget2
	program.pushString("/:loop").pushRegister(1).add2().pushInt(0).pushString("f").callFunction().setVariable();
	program.pushString("").op(0x20);
	program.pushRegister(1).pushInt(1).add2().storeRegister(1).pushInt(4).op(0x48).ifTrue("round");
	ScriptMovie m(program.bytes());

	for (const auto& c : cases)
		EXPECT_EQ(m.text(c.first), c.second) << c.first;
	EXPECT_EQ(m.Log.countContaining("is not a function"), 1);
	EXPECT_EQ(m.env()->get_stack_size(), 0);
}

TEST(ScriptTypes, CastToTakesAnObjectOnlyAsAClassItIs)
{
	SwfAsm program;
	program.defineFunction("f", {}, SwfAsm());
	ScriptMovie m(program.bytes());
	smart_ptr<as_object> plain = new as_object(m.Files.Player.get_ptr());
	struct Case
	{
		const char* what;
		as_object* object;
		bool character, native, script;
	};
	const Case cases[] = {
		{"a movie clip", m.movie(), true, false, false},
		{"a script function", m.var("f").to_object(), false, false, true},
		{"a native function", m.var("trace").to_object(), false, true, false},
		{"a plain object", plain.get_ptr(), false, false, false},
		{"null", nullptr, false, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(cast_to<character>(c.object), c.character ? c.object : nullptr);
		EXPECT_EQ(cast_to<as_c_function>(c.object), c.native ? c.object : nullptr);
		const as_object* constant = c.object;
		EXPECT_EQ(cast_to<as_s_function>(constant), c.script ? constant : nullptr);
	}
}
