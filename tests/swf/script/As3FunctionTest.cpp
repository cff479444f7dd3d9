#include "swf/movie/movie_def_impl.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"
#include "tools/writers/AbcWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/AbcTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
std::vector<std::string> s_args;
as_object* s_this = nullptr;

void record(const fn_call& fn)
{
	s_this = fn.this_ptr;
	for (int i = 0; i < fn.nargs; ++i)
		s_args.push_back(fn.arg(i).to_string());
}

std::string frameEnd() { return swfShowFrame() + swfTag(0, ""); }

// A file read through the real loader, and the stacks of one run of a body.
struct As3
{
	abc_def* load(const AbcFile& f, const std::string& tags = "")
	{
		Movie = Files.load("as3.swf", swfMovie(tags + swfDoAbc("main", f.bytes()) + frameEnd(), false));
		return Movie ? Movie->get_abc() : nullptr;
	}

	// runs method m with the given this object and scope stack
	void run(abc_def* abc, int m, as_object* this_object, const std::vector<as_value>& scopes = {})
	{
		Register.resize(1);
		Register[0] = as_value(this_object);
		Stack.resize(0);
		Scope.resize(0);
		for (const as_value& v : scopes)
			Scope.push_back(v);
		Result = as_value(1);
		abc->get_method(m)->execute(Register, Stack, Scope, &Result);
	}

	SwfLog Log;
	MovieFiles Files;
	smart_ptr<movie_def_impl> Movie;
	array<as_value> Register;
	array<as_value> Stack;
	array<as_value> Scope;
	as_value Result;
};
} // namespace

TEST(As3Function, StraightLineBodiesPushPopAndStop)
{
	As3 t;
	AbcFile f;
	f.ints = {static_cast<uint32_t>(-7)};
	f.doubles = {2.5};
	f.strings = {"text"};
	struct Case
	{
		const char* what;
		std::string code;
		std::vector<std::string> stack; // the values' texts, bottom first
		bool undefined_result;
		std::string log;
	} cases[] = {
	    {"pushbyte, getlocal_0, returnvoid", "\x24\x05\xD0\x47", {"5", "[object Object]"}, true, ""},
	    {"pushbyte takes one unsigned byte", "\x24\xC8\x24\x01", {"200", "1"}, false, ""},
	    {"nothing runs after returnvoid", std::string("\x47\x24\x01"), {}, true, ""},
	    {"an instruction outside the set stops the run", "\x10\x00\x00\x00\x24\x01", {}, false, "TODO opcode 0x10\n"},
	    {"pool constants", abcOp(0x2C, {1}) + abcOp(0x2D, {1}) + abcOp(0x2F, {1}), {"text", "-7", "2.5"}, false, ""},
	    {"pool indexes past their pools push undefined", abcOp(0x2C, {9}) + abcOp(0x2D, {2}) + abcOp(0x2F, {300}),
	     {"undefined", "undefined", "undefined"}, false, ""},
	    {"constructsuper of 2 pops three values",
	     abcPushByte(1) + abcPushByte(2) + abcPushByte(3) + abcPushByte(4) + abcOp(0x49, {2}), {"1"}, false, ""},
	    {"pushscope moves the top to the scope stack", abcPushByte(1) + abcPushByte(2) + abcOp(0x30), {"1"}, false, ""},
	    {"registers past the ones given read undefined", "\xD3\xD1", {"undefined", "undefined"}, false, ""},
	    {"an operand past the code stops the run", abcPushByte(1) + "\x2C", {"1"}, false, "TODO opcode 0x2C\n"},
	    {"pushbyte without its byte stops the run", "\x24", {}, false, "TODO opcode 0x24\n"},
	    {"callpropvoid without its count stops the run", abcOp(0x4F, {1}), {}, false, "TODO opcode 0x4F\n"},
	    {"instructions on an empty stack take undefined",
	     abcOp(0x30) + abcOp(0x66, {1}) + abcOp(0x68, {1}) + abcOp(0x49, {0x7FFFFFFF}) + abcOp(0x4F, {1, 0xFFFFFFFF}) +
	         abcPushByte(9),
	     {"9"}, false, ""},
	};
	for (const Case& c : cases)
		f.method(c.code);
	abc_def* abc = t.load(f);
	ASSERT_TRUE(abc);
	smart_ptr<as_object> self = new as_object(t.Files.Player.get_ptr());
	int m = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		t.Log.clear();
		t.run(abc, m++, self.get_ptr());
		std::vector<std::string> stack;
		for (int i = 0; i < t.Stack.size(); ++i)
			stack.push_back(t.Stack[i].to_string());
		EXPECT_EQ(stack, c.stack);
		EXPECT_EQ(t.Result.is_undefined(), c.undefined_result);
		EXPECT_EQ(logText(t.Log), c.log);
	}
	// the one getlocal_0 pushed the this object itself
	t.run(abc, 0, self.get_ptr());
	EXPECT_EQ(t.Stack[1].to_object(), self.get_ptr());
	t.run(abc, 7, self.get_ptr());
	EXPECT_EQ(t.Scope.size(), 1);
	EXPECT_EQ(t.Scope[0].to_number(), 2);
}

TEST(As3Function, NamesAreLookedUpAlongTheScopeStackAndOnObjects)
{
	As3 t;
	AbcFile f;
	const int only = f.name("ONLY"); // names compare without case
	const int none = f.name("none");
	const int member = f.name("member");
	const int bad = 99;
	const int find_only = f.method(abcOp(0x5D, {static_cast<uint32_t>(only)}) + abcOp(0x5E, {static_cast<uint32_t>(none)}) +
	                               abcOp(0x5D, {bad}));
	const int lex = f.method(abcOp(0x60, {static_cast<uint32_t>(only)}) + abcOp(0x60, {static_cast<uint32_t>(none)}));
	const int get = f.method("\xD0" + abcOp(0x66, {static_cast<uint32_t>(member)}) + "\xD0" +
	                         abcOp(0x66, {static_cast<uint32_t>(none)}) + abcPushByte(3) +
	                         abcOp(0x66, {static_cast<uint32_t>(member)}));
	const int init = f.method("\xD0" + abcPushByte(4) + abcOp(0x68, {static_cast<uint32_t>(none)}) + abcPushByte(1) +
	                          abcPushByte(5) + abcOp(0x68, {static_cast<uint32_t>(none)}) + "\xD0" + abcPushByte(6) +
	                          abcOp(0x68, {bad}));
	abc_def* abc = t.load(f);
	ASSERT_TRUE(abc);
	player* p = t.Files.Player.get_ptr();
	smart_ptr<as_object> outer = new as_object(p);
	outer->set_member("only", as_value(11));
	smart_ptr<as_object> inner = new as_object(p);
	smart_ptr<as_object> self = new as_object(p);
	self->set_member("member", as_value("m"));
	const std::vector<as_value> scopes = {as_value(outer.get_ptr()), as_value(inner.get_ptr())};

	t.run(abc, find_only, self.get_ptr(), scopes);
	ASSERT_EQ(t.Stack.size(), 3);
	EXPECT_EQ(t.Stack[0].to_object(), outer.get_ptr()); // found past the inner scope
	EXPECT_TRUE(t.Stack[1].is_null());
	EXPECT_TRUE(t.Stack[2].is_null());

	t.run(abc, lex, self.get_ptr(), scopes);
	ASSERT_EQ(t.Stack.size(), 2);
	EXPECT_EQ(t.Stack[0].to_number(), 11);
	EXPECT_TRUE(t.Stack[1].is_undefined());

	t.run(abc, get, self.get_ptr(), scopes);
	ASSERT_EQ(t.Stack.size(), 3);
	EXPECT_STREQ(t.Stack[0].to_string(), "m");
	EXPECT_TRUE(t.Stack[1].is_undefined());
	EXPECT_TRUE(t.Stack[2].is_undefined()); // a number has no such member

	t.run(abc, init, self.get_ptr(), scopes);
	EXPECT_EQ(t.Stack.size(), 0);
	as_value v;
	ASSERT_TRUE(self->get_member("none", &v));
	EXPECT_EQ(v.to_number(), 4);
	EXPECT_FALSE(self->get_member("", &v));
}

TEST(As3Function, CallsStartWithThisTheGlobalAndTheEventsPackage)
{
	As3 t;
	AbcFile f;
	const int trace = f.name("trace");
	const int found = f.name("found");
	const int events = f.name("events");
	const int arg = f.name("arg");
	const int geom = f.name("geom");
	// this.found = the scope with "trace"; this.arg = register 1;
	// this.events = geom, a name only the flash object has, found on no scope
	const int body = f.method("\xD0" + abcOp(0x5D, {static_cast<uint32_t>(trace)}) +
	                              abcOp(0x68, {static_cast<uint32_t>(found)}) + "\xD0\xD1" +
	                              abcOp(0x68, {static_cast<uint32_t>(arg)}) + "\xD0" +
	                              abcOp(0x60, {static_cast<uint32_t>(geom)}) + abcOp(0x68, {static_cast<uint32_t>(events)}) +
	                              "\x47",
	                          0x7FFFFFFF);
	abc_def* abc = t.load(f);
	ASSERT_TRUE(abc);
	player* p = t.Files.Player.get_ptr();
	smart_ptr<as_object> self = new as_object(p);
	as_environment env(p);
	env.push(as_value(8));
	call_method(as_value(abc->get_method(body)), &env, as_value(self.get_ptr()), 1, 0);
	as_value v;
	ASSERT_TRUE(self->get_member("found", &v));
	EXPECT_EQ(v.to_object(), p->get_global());
	ASSERT_TRUE(self->get_member("arg", &v));
	EXPECT_TRUE(v.is_undefined()); // arguments are not copied into registers
	ASSERT_TRUE(self->get_member("events", &v));
	EXPECT_TRUE(v.is_undefined());

	// the Events package object is the second scope entry
	as_value flash, package;
	ASSERT_TRUE(p->get_global()->get_member("flash", &flash));
	ASSERT_TRUE(flash.to_object()->get_member("Events", &package));
	ASSERT_TRUE(flash.to_object()->get_member("geom", &v));
	package.to_object()->set_member("trace", as_value(1));
	call_method(as_value(abc->get_method(body)), &env, as_value(self.get_ptr()), 1, 0);
	ASSERT_TRUE(self->get_member("found", &v));
	EXPECT_EQ(v.to_object(), package.to_object());

	// without the package objects the entry is undefined, and a method of a
	// file read with no player has no global at all
	p->get_global()->set_member("flash", as_value(3));
	call_method(as_value(abc->get_method(body)), &env, as_value(self.get_ptr()), 1, 0);
	ASSERT_TRUE(self->get_member("found", &v));
	EXPECT_EQ(v.to_object(), p->get_global());
	smart_ptr<abc_def> orphan = readAbcBlock(f.bytes());
	self->set_member("found", as_value());
	call_method(as_value(orphan->get_method(body)), &env, as_value(self.get_ptr()), 1, 0);
	ASSERT_TRUE(self->get_member("found", &v));
	EXPECT_TRUE(v.is_null());
}

TEST(As3Function, CallpropvoidPassesArgumentsInOrderAndDropsTheResult)
{
	As3 t;
	AbcFile f;
	const int rec = f.name("rec");
	f.strings.push_back("two");
	const int two = static_cast<int>(f.strings.size());
	const int call = f.method("\xD0" + abcPushByte(1) + abcOp(0x2C, {static_cast<uint32_t>(two)}) +
	                          abcOp(0x4F, {static_cast<uint32_t>(rec), 2}));
	const int too_many = f.method("\xD0" + abcPushByte(1) + abcOp(0x4F, {static_cast<uint32_t>(rec), 5}));
	const int missing = f.method("\xD0" + abcOp(0x4F, {99, 0}) + abcPushByte(1));
	abc_def* abc = t.load(f);
	ASSERT_TRUE(abc);
	smart_ptr<as_object> self = new as_object(t.Files.Player.get_ptr());
	self->set_member("rec", as_value(record));

	s_args.clear();
	t.run(abc, call, self.get_ptr());
	EXPECT_EQ(s_args, (std::vector<std::string>{"1", "two"}));
	EXPECT_EQ(s_this, self.get_ptr());
	EXPECT_EQ(t.Stack.size(), 0);

	// a count beyond the stack takes what is there: the receiver is missing
	s_args.clear();
	t.run(abc, too_many, self.get_ptr());
	EXPECT_TRUE(s_args.empty());
	EXPECT_EQ(t.Stack.size(), 0);

	t.run(abc, missing, self.get_ptr());
	EXPECT_TRUE(s_args.empty());
	EXPECT_EQ(t.Stack.size(), 1);
}

TEST(As3Function, CallsIntoActionScript2ShareTheRunsActionBudget)
{
	// f counts n up for ever; the method calls it ten times
	SwfAsm forever;
	forever.label("top").pushString("n").pushString("n").getVariable().op(0x50).setVariable().jump("top");
	SwfAsm define;
	define.pushString("n").pushInt(0).setVariable().defineFunction("f", {}, forever);
	As3 t;
	AbcFile f;
	const int name = f.name("f");
	std::string code;
	for (int i = 0; i < 10; ++i)
		code += "\xD0" + abcOp(0x4F, {static_cast<uint32_t>(name), 0});
	const int method = f.method(code + "\x47");
	abc_def* abc = t.load(f, swfDoAction(define.bytes()));
	ASSERT_TRUE(abc);
	t.Files.Player->set_action_budget(6000);
	smart_ptr<root> r = t.Movie->create_instance();
	t.Files.Player->set_root(r.get_ptr());
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	movie->do_actions();

	t.run(abc, method, movie);
	// six actions a round: one budget gives at most a thousand rounds in all
	const double n = movie->get_environment()->get_variable("n", array<with_stack_entry>()).to_number();
	EXPECT_GT(n, 100);
	EXPECT_LE(n, 1000);
	EXPECT_EQ(t.Log.countContaining("budget"), 1);
}

TEST(As3Function, IsAnActionScript3FunctionAndAFunctionAndAnObject)
{
	AbcFile f;
	f.method("\x47");
	smart_ptr<abc_def> abc = readAbcBlock(f.bytes());
	const as_3_function* m = abc->get_method(0);
	for (int id : {6, 3, 0})
		EXPECT_TRUE(m->is(id)) << id;
	for (int id : {1, 2, 4, 5})
		EXPECT_FALSE(m->is(id)) << id;
	as_value prototype;
	EXPECT_TRUE(abc->get_method(0)->get_member("prototype", &prototype));
	EXPECT_TRUE(prototype.to_object());
}

TEST(As3Function, AScriptClassOfAPlacedMovieGetsItsTraitsAndRunsItsConstructor)
{
	As3 t;
	AbcFile f;
	const int x = f.name("x");
	const int run = f.name("run");
	const int k = f.name("k");
	const int g = f.name("g");
	const int rec = f.name("record");
	f.strings.push_back("two");
	const int two = static_cast<int>(f.strings.size());
	const int method = f.method("\x47");
	const int ctor = f.method("\xD0\x30\xD0" + abcPushByte(7) + abcOp(0x68, {static_cast<uint32_t>(x)}) +
	                          abcOp(0x5D, {static_cast<uint32_t>(rec)}) + abcPushByte(1) +
	                          abcOp(0x2C, {static_cast<uint32_t>(two)}) + abcOp(0x4F, {static_cast<uint32_t>(rec), 2}) +
	                          "\x47");
	AbcInstance main;
	main.name = x;
	main.iinit = ctor;
	AbcTrait slot, fn, constant, getter, unresolved;
	slot.name = x;
	fn.name = run;
	fn.kind = 1;
	fn.index = method;
	constant.name = k;
	constant.kind = 6;
	getter.name = g;
	getter.kind = 2;
	getter.index = 40; // no such method: skipped
	unresolved.name = 77;
	main.traits = {slot, fn, constant, getter, unresolved};
	f.instances.push_back(main);
	abc_def* abc = t.load(f, swfTag(76, SwfBits().u16(1).u16(0).str("Main").bytes()));
	ASSERT_TRUE(abc);
	player* p = t.Files.Player.get_ptr();
	p->get_global()->set_member("record", as_value(record));

	s_args.clear();
	smart_ptr<root> r = t.Movie->create_root();
	r->advance(1.0f / 12, false);
	character* movie = r->get_root_movie();
	as_value v;
	ASSERT_TRUE(movie->get_member("x", &v));
	EXPECT_EQ(v.to_number(), 7); // set by the constructor, run with the movie as this
	ASSERT_TRUE(movie->get_member("k", &v));
	EXPECT_EQ(v.to_number(), 0);
	ASSERT_TRUE(movie->get_member("run", &v));
	EXPECT_EQ(v.to_object(), abc->get_method(method));
	EXPECT_FALSE(movie->get_member("g", &v));
	EXPECT_EQ(s_args, (std::vector<std::string>{"1", "two"}));
	EXPECT_EQ(s_this, p->get_global());
}
