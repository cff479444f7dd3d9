#include "swf/builtins/as_timer.h"
#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "swf/script/listener.h"
#include "swf/script/swf_event.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

TEST(ScriptObject, MembersIgnoreLetterCaseAndPrototypeFillsItsSlot)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	o->set_member("Foo", as_value(1));
	as_value v;
	EXPECT_TRUE(o->get_member("FOO", &v));
	EXPECT_TRUE(o->get_member("prototype", &v));
	EXPECT_TRUE(v.is_undefined());
	o->set_member("prototype", as_value(2));
	EXPECT_FALSE(o->has_own_member("prototype"));
	ScriptMovie m(SwfAsm().pushString("o").pushInt(0).op(0x43).setVariable().bytes());
	as_environment* env = m.env();
	env->set_stack_size(0);
	o->enumerate(env);
	ASSERT_EQ(env->get_stack_size(), 1);
	EXPECT_EQ(env->top(0).to_vq_string(), "Foo");
}

TEST(ScriptObject, WatchesSeeOldAndNewValuesAndReadOnlyMembersKeepTheirs)
{
	// watch callback returning its third argument lets the assignment through
	SwfAsm pass;
	pass.pushString("newval").getVariable().ret();
	SwfAsm program;
	program.pushString("o").pushInt(0).op(0x43).setVariable();
	program.defineFunction("through", {"prop", "oldval", "newval"}, pass);
	program.defineFunction("swallow", {}, SwfAsm());
	program.pushString("through").getVariable().pushString("x").pushInt(2).pushString("o").getVariable().pushString("watch").callMethod().pop();
	program.pushString("o").getVariable().pushString("x").pushInt(5).setMember();
	program.pushString("swallow").getVariable().pushString("y").pushInt(2).pushString("o").getVariable().pushString("watch").callMethod().pop();
	program.pushString("o").getVariable().pushString("y").pushInt(5).setMember();
	ScriptMovie m(program.bytes());
	as_object* o = m.var("o").to_object();
	ASSERT_TRUE(o);
	as_value v;
	o->get_member("x", &v);
	EXPECT_EQ(v.to_number(), 5);
	o->get_member("y", &v);
	EXPECT_TRUE(v.is_undefined());

	as_value ro(9);
	ro.set_flags(as_value::READ_ONLY);
	o->set_member("fixed", ro);
	o->set_member("fixed", as_value(10));
	o->get_member("fixed", &v);
	EXPECT_EQ(v.to_number(), 9);
}

namespace
{
// what the probe setter last received
double s_object_probe_set = 0;
void object_probe_setter(const fn_call& fn) { s_object_probe_set = fn.arg(0).to_number(); }
// adds enough members to its object to move the table's storage
void object_growing_getter(const fn_call& fn)
{
	for (int i = 0; i < 64; ++i)
		fn.this_ptr->set_member(vq_stringi(string_printf("grown%d", i).c_str()), as_value(i));
	fn.result->set_double(42);
}
} // namespace

TEST(ScriptObject, WritesToAnOwnMemberStillReachItsSetterWatchOrShadowingBuiltin)
{
	// each case starts from a plain own member "m" written twice (the second
	// write overwrites it in place), then makes the next write to it something
	// other than a plain overwrite
	struct Case
	{
		const char* name;
		void (*observe)(as_object* o, as_function* watcher);
		double stored;   // what o.m holds afterwards
		double received; // what the setter saw, 0 for none
	};
	const Case cases[] = {
	    {"a getter/setter pair replaces the member",
	     [](as_object* o, as_function*) {
		     const as_value no_getter;
		     o->set_member("m", as_value(no_getter, as_value(object_probe_setter)));
	     },
	     -1, 5},
	    {"a watch is set on the member",
	     [](as_object* o, as_function* watcher) { o->watch("M", watcher, as_value()); }, 50, 0},
	    {"a watch set and taken off again", [](as_object* o, as_function* watcher) {
		     o->watch("m", watcher, as_value());
		     o->unwatch("m");
	     },
	     5, 0},
	    // the built-in hides the member, and the write is the built-in's
	    // (an object's built-in is read unbound: its setter has no object
	    // to run on)
	    {"a built-in property of the same name is added",
	     [](as_object*, as_function*) { add_builtin(0, "m", as_value(as_value(), as_value(object_probe_setter))); },
	     2, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		smart_ptr<player> p = new player(nullptr);
		smart_ptr<as_object> o = new as_object(p.get_ptr());
		// the watch stores ten times what it is given
		smart_ptr<as_function> watcher = new as_c_function(p.get_ptr(), [](const fn_call& fn) {
			fn.result->set_double(fn.arg(2).to_number() * 10);
		});
		s_object_probe_set = 0;
		o->set_member("m", as_value(1));
		o->set_member("m", as_value(2));
		c.observe(o.get_ptr(), watcher.get_ptr());
		o->set_member("m", as_value(5));
		EXPECT_EQ(s_object_probe_set, c.received);
		const int index = o->get_members().find_index("m");
		ASSERT_GE(index, 0);
		const as_value& own = o->get_members().slot(index).second;
		if (c.stored < 0)
			EXPECT_TRUE(own.is_property());
		else
			EXPECT_EQ(own.to_number(), c.stored);
	}
}

TEST(ScriptObject, OverwritingTheLastHoldOfAnObjectWithOneOfItsValuesKeepsTheValue)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	// no player: nothing but the member holds it
	as_object* inner = new as_object(nullptr);
	inner->set_member("v", as_value(7));
	o->set_member("a", as_value(inner));
	// the value written lives in the object the write lets go of
	const as_value& held = inner->get_members().slot(inner->get_members().find_index("v")).second;
	o->set_member("a", held);
	as_value v;
	ASSERT_TRUE(o->get_member("a", &v));
	EXPECT_EQ(v.to_number(), 7);
}

TEST(ScriptObject, ABoundPropertyWrittenToAMemberIsReadFirstEvenWhenItsGetterGrowsTheTable)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	o->set_member("a", as_value(1));
	const as_value no_setter;
	as_value pair(as_value(object_growing_getter), no_setter);
	pair.set_property_target(o.get_ptr());
	o->set_member("a", pair);
	const int index = o->get_members().find_index("a");
	ASSERT_GE(index, 0);
	EXPECT_EQ(o->get_members().slot(index).second.to_number(), 42);
	EXPECT_EQ(o->get_members().size(), 65);
}

TEST(ScriptObject, MemberActionsReadAndWriteOwnAndInheritedMembers)
{
	// the member actions on objects: own members, names of any letter case,
	// number names, inherited members and the prototype slot
	SwfAsm program;
	program.defineFunction("C", {}, SwfAsm());
	program.pushString("C").getVariable().pushString("prototype").getMember().pushString("shared").pushInt(3).setMember();
	program.pushString("o").pushInt(0).pushString("C").op(0x40).setVariable();
	program.pushString("o").getVariable().pushString("Name").pushInt(1).setMember();
	program.pushString("o").getVariable().pushString("NAME").pushInt(2).setMember();
	program.pushString("o").getVariable().pushInt(7).pushInt(4).setMember();
	program.pushString("name").pushString("o").getVariable().pushString("name").getMember().setVariable();
	program.pushString("seven").pushString("o").getVariable().pushString("7").getMember().setVariable();
	program.pushString("shared").pushString("o").getVariable().pushString("SHARED").getMember().setVariable();
	program.pushString("proto").pushString("C").getVariable().pushString("Prototype").getMember().pushString("shared").getMember().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("name"), 2);
	EXPECT_EQ(m.number("seven"), 4);
	EXPECT_EQ(m.number("shared"), 3);
	EXPECT_EQ(m.number("proto"), 3);
}

TEST(ScriptObject, AWatchOnAFreedCallbackIsInert)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	{
		smart_ptr<as_function> f = new as_c_function(nullptr, [](const fn_call& fn) { fn.result->set_double(99); });
		EXPECT_TRUE(o->watch("x", f.get_ptr(), as_value()));
		o->set_member("x", as_value(1));
		as_value v;
		o->get_member("x", &v);
		EXPECT_EQ(v.to_number(), 99);
	}
	o->set_member("x", as_value(2));
	as_value v;
	o->get_member("x", &v);
	EXPECT_EQ(v.to_number(), 2);
}

TEST(ScriptObject, ChainsLinkedOutsideTheMembersAreFreedOneLinkAtATime)
{
	smart_ptr<as_function> f = new as_c_function(nullptr, [](const fn_call&) {});
	// each makes an object that holds the one before
	struct Case
	{
		const char* name;
		smart_ptr<as_object> (*link)(as_function* f, as_object* before);
	} cases[] = {
	    {"watch data",
	     [](as_function* f, as_object* before) {
		     smart_ptr<as_object> o = new as_object(nullptr);
		     o->watch("x", f, as_value(before));
		     return o;
	     }},
	    {"the With scope of a function",
	     [](as_function*, as_object* before) {
		     array<with_stack_entry> scope;
		     scope.push_back(with_stack_entry(before, 0));
		     return smart_ptr<as_object>(new as_s_function(nullptr, nullptr, 0, scope));
	     }},
	    {"a timer's arguments",
	     [](as_function* f, as_object* before) {
		     as_environment env(nullptr);
		     env.push(as_value(before));
		     env.push(as_value(1));
		     env.push(as_value(1));
		     env.push(as_value(f));
		     fn_call fn(nullptr, nullptr, nullptr, &env, 4, env.get_stack_size() - 1);
		     return smart_ptr<as_object>(new as_timer(as_value(f), 10, fn));
	     }},
	};
	for (const Case& c : cases)
	{
		weak_ptr<as_object> first;
		{
			smart_ptr<as_object> link = new as_object(nullptr);
			first = link.get_ptr();
			for (int i = 1; i < 200000; ++i)
				link = c.link(f.get_ptr(), link.get_ptr());
			EXPECT_TRUE(first.get_ptr()) << c.name;
		}
		EXPECT_FALSE(first.get_ptr()) << c.name;
	}
}

TEST(ScriptObject, PropertiesRunWithTheObjectWhereTheLookupBegan)
{
	// addProperty on a prototype; an instance made with new reads and writes it
	SwfAsm getter;
	getter.pushString("this").getVariable().pushString("stored").getMember().ret();
	SwfAsm setter;
	setter.pushString("this").getVariable().pushString("stored").pushString("v").getVariable().pushInt(10).op(0x0C).setMember();
	SwfAsm program;
	program.defineFunction("C", {}, SwfAsm());
	program.defineFunction("get", {}, getter);
	program.defineFunction("set", {"v"}, setter);
	program.pushString("set").getVariable().pushString("get").getVariable().pushString("value").pushInt(3);
	program.pushString("C").getVariable().pushString("prototype").getMember().pushString("addProperty").callMethod().pop();
	// member names ignore letter case: the instance must not be called c
	program.pushString("inst").pushInt(0).pushString("C").op(0x40).setVariable();
	program.pushString("inst").getVariable().pushString("value").pushInt(4).setMember();
	program.pushString("read").pushString("inst").getVariable().pushString("value").getMember().setVariable();
	program.pushString("two").pushString("get").getVariable().pushString("v").pushInt(2);
	program.pushString("C").getVariable().pushString("prototype").getMember().pushString("addProperty").callMethod().setVariable();
	ScriptMovie m(program.bytes());
	EXPECT_EQ(m.number("read"), 40);
	EXPECT_EQ(m.text("two"), "false"); // two arguments: nothing stored
}

TEST(ScriptObject, PrototypeChainsThatLoopEndTheLookup)
{
	// A extends B, B extends A: the chain loops
	SwfAsm program;
	program.defineFunction("A", {}, SwfAsm());
	program.defineFunction("B", {}, SwfAsm());
	program.pushString("A").getVariable().pushString("B").getVariable().op(0x69);
	program.pushString("B").getVariable().pushString("A").getVariable().op(0x69);
	program.pushString("a").pushInt(0).pushString("A").op(0x40).setVariable();
	program.pushString("missing").pushString("a").getVariable().pushString("nothing").getMember().setVariable();
	program.pushString("isB").pushString("a").getVariable().pushString("B").getVariable().op(0x54).setVariable();
	program.op(0x69); // extends with nothing on the stack
	ScriptMovie m(program.bytes());
	EXPECT_TRUE(m.var("missing").is_undefined());
	EXPECT_EQ(m.env()->get_stack_size(), 0);
	as_object* a = m.var("a").to_object();
	ASSERT_TRUE(a);
	vq_string prefix;
	a->dump(prefix);
}

TEST(ScriptObject, FindTargetWalksPathsFromTheObject)
{
	smart_ptr<player> p = new player(nullptr);
	SwfLog log;
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	smart_ptr<as_object> inner = new as_object(p.get_ptr());
	smart_ptr<as_object> leaf = new as_object(p.get_ptr());
	o->set_member("a", as_value(inner.get_ptr()));
	inner->set_member("b", as_value(leaf.get_ptr()));
	o->set_member("a..b", as_value(leaf.get_ptr()));
	EXPECT_EQ(o->find_target(as_value("")), o.get_ptr());
	EXPECT_EQ(o->find_target(as_value("a/b")), leaf.get_ptr());
	EXPECT_EQ(o->find_target(as_value("a.b")), leaf.get_ptr());
	EXPECT_EQ(o->find_target(as_value("a..b")), leaf.get_ptr());
	EXPECT_EQ(o->find_target(as_value("a.x")), nullptr);
	EXPECT_EQ(log.count("can't find target a.x\n"), 0);
	EXPECT_EQ(log.countContaining("can't find target"), 1);
}

TEST(ScriptCollector, UnreachableCyclesOfAPlayingMovieAreFreed)
{
	// a list of 2000 objects built by script, each pointing at the next and
	// the last back at the first; then dropped
	SwfAsm program;
	program.pushString("head").pushInt(0).op(0x43).setVariable();
	program.pushString("node").pushString("head").getVariable().setVariable();
	program.pushString("i").pushInt(0).setVariable();
	program.label("top");
	program.pushString("node").getVariable().pushString("next").pushInt(0).op(0x43).setMember();
	program.pushString("node").pushString("node").getVariable().pushString("next").getMember().setVariable();
	program.pushString("i").pushString("i").getVariable().op(0x50).setVariable();
	program.pushString("i").getVariable().pushInt(2000).op(0x48).ifTrue("top");
	program.pushString("node").getVariable().pushString("next").pushString("head").getVariable().setMember();
	ScriptMovie m(program.bytes());
	weak_ptr<as_object> head = m.var("head").to_object();
	ASSERT_TRUE(head.get_ptr());
	player* p = m.Files.Player.get_ptr();

	// reachable from the root movie: kept
	p->set_as_garbage();
	m.movie()->alive();
	p->clear_garbage();
	EXPECT_TRUE(head.get_ptr());

	m.movie()->set_member("head", as_value());
	m.movie()->set_member("node", as_value());
	p->set_as_garbage();
	m.movie()->alive();
	p->clear_garbage();
	EXPECT_FALSE(head.get_ptr());
}

namespace
{
SwfAsm setO(const SwfAsm& value)
{
	SwfAsm a;
	a.pushString("o").raw(value.bytes(false)).setVariable();
	return a;
}
SwfAsm getO()
{
	SwfAsm a;
	a.pushString("o").getVariable();
	return a;
}
} // namespace

TEST(ScriptCollector, CyclesThroughSlotsAndHeldValuesAreFreedAndKeptWhileReachable)
{
	SwfAsm object;
	object.pushInt(0).initObject();
	SwfAsm empty;
	struct Case
	{
		const char* name;
		SwfAsm program;
	};
	std::vector<Case> cases;
	// the prototype Extends makes holds the object as its constructor, and
	// the object holds it as its prototype
	cases.push_back({"extends itself", SwfAsm(setO(object)).raw(getO().bytes(false)).op(0x4C).op(0x69)});
	// the new prototype's link leads back to the object
	{
		SwfAsm a = setO(object);
		a.pushString("b").pushInt(0).initObject().setVariable();
		a.pushString("b").getVariable().pushString("prototype").raw(getO().bytes(false)).setMember();
		a.raw(getO().bytes(false)).pushString("b").getVariable().op(0x69);
		a.pushString("b").pushUndefined().setVariable();
		cases.push_back({"prototype link", a});
	}
	// watch data
	{
		SwfAsm a = setO(object);
		a.defineFunction("f", {}, empty);
		a.raw(getO().bytes(false)).pushString("f").getVariable().pushString("x").pushInt(3);
		a.raw(getO().bytes(false)).pushString("watch").callMethod().pop();
		a.pushString("f").pushUndefined().setVariable();
		cases.push_back({"watch data", a});
	}
	// a function defined inside a With block over the object, kept by it
	{
		SwfAsm body;
		body.raw(getO().bytes(false)).pushString("f").defineFunction("", {}, empty).setMember();
		SwfAsm a = setO(object);
		a.raw(getO().bytes(false)).with(body);
		cases.push_back({"with scope", a});
	}
	// an interval whose argument holds its timer
	{
		SwfAsm a = setO(object);
		a.raw(getO().bytes(false)).pushString("m").defineFunction("", {}, empty).setMember();
		a.raw(getO().bytes(false)).pushString("t");
		a.raw(getO().bytes(false)).pushInt(1000).pushString("m").raw(getO().bytes(false)).pushInt(4);
		a.pushString("setInterval").callFunction().setMember();
		cases.push_back({"interval argument", a});
	}
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScriptMovie m(c.program.bytes());
		player* p = m.Files.Player.get_ptr();
		weak_ptr<as_object> o = m.var("o").to_object();
		ASSERT_TRUE(o.get_ptr());
		p->set_as_garbage();
		m.movie()->alive();
		p->clear_garbage();
		EXPECT_TRUE(o.get_ptr());
		m.movie()->set_member("o", as_value());
		p->set_as_garbage();
		m.movie()->alive();
		p->clear_garbage();
		EXPECT_FALSE(o.get_ptr());
	}
}

TEST(ScriptCollector, ObjectsReachedThroughSlotsKeepTheirMembers)
{
	// the prototype of script functions, held in their slot only, refers to
	// itself
	SwfAsm program;
	program.defineFunction("C", {}, SwfAsm());
	program.pushString("C").getVariable().pushString("prototype").getMember().pushString("me");
	program.pushString("C").getVariable().pushString("prototype").getMember().setMember();
	ScriptMovie m(program.bytes());
	player* p = m.Files.Player.get_ptr();
	for (int pass = 0; pass < 2; ++pass)
	{
		p->set_as_garbage();
		m.movie()->alive();
		p->clear_garbage();
	}
	EXPECT_TRUE(m.var("C.prototype.me").is_object());
	EXPECT_EQ(m.var("C.prototype.me").to_object(), m.var("C.prototype").to_object());
}

TEST(ScriptCollector, AGetterHeldByItsPropertyOnlyKeepsItsMembers)
{
	// o.addProperty("p", g, undefined) with g.owner = o, and g held by nothing else
	SwfAsm object;
	object.pushInt(0).initObject();
	SwfAsm program = setO(object);
	program.defineFunction("g", {}, SwfAsm());
	program.pushString("g").getVariable().pushString("owner").raw(getO().bytes(false)).setMember();
	program.pushUndefined().pushString("g").getVariable().pushString("p").pushInt(3);
	program.raw(getO().bytes(false)).pushString("addProperty").callMethod().pop();
	ScriptMovie m(program.bytes());
	player* p = m.Files.Player.get_ptr();
	weak_ptr<as_object> g = m.var("g").to_object();
	ASSERT_TRUE(g.get_ptr());
	m.movie()->set_member("g", as_value());
	for (int pass = 0; pass < 2; ++pass)
	{
		p->set_as_garbage();
		m.movie()->alive();
		p->clear_garbage();
	}
	ASSERT_TRUE(g.get_ptr());
	as_value owner;
	EXPECT_TRUE(g->get_member("owner", &owner));
	EXPECT_EQ(owner.to_object(), m.var("o").to_object()) << "the getter's members are not cut while it is held";
	// unreachable, the cycle through the property is freed
	m.movie()->set_member("o", as_value());
	p->set_as_garbage();
	m.movie()->alive();
	p->clear_garbage();
	EXPECT_FALSE(g.get_ptr());
}

TEST(ScriptCollector, LongChainsAreMarkedCutAndFreedWithoutRecursion)
{
	smart_ptr<player> p = new player(nullptr);
	const int count = 200000;
	weak_ptr<as_object> last;
	{
		smart_ptr<as_object> head = new as_object(p.get_ptr());
		as_object* node = head.get_ptr();
		for (int i = 1; i < count; ++i)
		{
			as_object* next = new as_object(nullptr);
			node->set_member("next", as_value(next));
			node = next;
		}
		last = node;
		node->set_member("next", as_value(head.get_ptr()));
		p->get_global()->set_member("head", as_value(head.get_ptr()));

		p->set_as_garbage();
		p->get_global()->this_alive();
		EXPECT_FALSE(p->is_garbage(head.get_ptr()));

		hash<as_object*, bool> visited;
		head->clear_refs(&visited, head.get_ptr());
		as_value next;
		last.get_ptr()->get_member("next", &next);
		EXPECT_TRUE(next.is_undefined()); // the reference back to head is cut
	}
	EXPECT_TRUE(last.get_ptr());
	p->get_global()->set_member("head", as_value());
	p->set_as_garbage();
	p->clear_garbage();
	EXPECT_FALSE(last.get_ptr()); // the whole chain went, one link at a time
}

TEST(ScriptCollector, EnvironmentsCutReferencesToTheClearedObject)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	smart_ptr<as_object> other = new as_object(p.get_ptr());
	as_environment env(p.get_ptr());
	env.push(as_value(o.get_ptr()));
	env.add_local("x", as_value(o.get_ptr()));
	env.m_global_register[2] = as_value(o.get_ptr());
	env.push(as_value(other.get_ptr()));
	array<as_object*> found;
	env.held_objects(o.get_ptr(), found);
	EXPECT_TRUE(env.top(1).is_undefined());
	EXPECT_TRUE(env.local_value(0).is_undefined());
	EXPECT_TRUE(env.m_global_register[2].is_undefined());
	ASSERT_EQ(found.size(), 1);
	EXPECT_EQ(found[0], other.get_ptr());
}

TEST(ScriptCollector, CyclesHeldByAClipsStackOrRegistersAreKeptThenFreed)
{
	// the value refers to itself through a member and is left on the root
	// clip's stack (and in global register 1 for the last case)
	SwfAsm object;
	object.pushInt(0).initObject();
	SwfAsm function;
	function.defineFunction2("", 2, 0, {}, SwfAsm().pushInt(1).ret());
	SwfAsm list;
	list.pushInt(0).initArray();
	struct Case
	{
		const char* name;
		SwfAsm maker;
		bool in_register;
	};
	const Case cases[] = {
	    {"object on the stack", object, false},
	    {"function on the stack", function, false},
	    {"array on the stack", list, false},
	    {"object in a register", object, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		SwfAsm program;
		program.raw(c.maker.bytes(false)).storeRegister(1);
		program.pushRegister(1).pushString("me").pushRegister(1).setMember();
		if (c.in_register)
			program.pop();
		else
			program.pushUndefined().storeRegister(1).pop();
		ScriptMovie m(program.bytes());
		player* p = m.Files.Player.get_ptr();
		as_environment* env = m.env();
		weak_ptr<as_object> x = (c.in_register ? env->m_global_register[1] : env->top(0)).to_object();
		ASSERT_TRUE(x.get_ptr());
		for (int pass = 0; pass < 2; ++pass)
		{
			p->set_as_garbage();
			m.movie()->alive();
			p->clear_garbage();
		}
		ASSERT_TRUE(x.get_ptr());
		{
			as_value me;
			EXPECT_TRUE(x->get_member("me", &me));
			EXPECT_EQ(me.to_object(), x.get_ptr()) << "a held value's members are not cut";
		}

		env->drop(env->get_stack_size());
		env->m_global_register[1].set_undefined();
		p->set_as_garbage();
		m.movie()->alive();
		p->clear_garbage();
		EXPECT_FALSE(x.get_ptr());
	}
}

TEST(Listener, SlotsAreReusedFromTheEndAndBroadcastsUseASnapshot)
{
	smart_ptr<player> p = new player(nullptr);
	struct Probe : as_object
	{
		Probe(player* owner, std::vector<Probe*>* log)
		    : as_object(owner), Log(log)
		{
		}
		bool on_event(const event_id& id) override
		{
			Log->push_back(this);
			if (Victim)
				Victim->remove(Target);
			return true;
		}
		std::vector<Probe*>* Log;
		listener* Victim = nullptr;
		as_object* Target = nullptr;
	};
	std::vector<Probe*> calls;
	listener list;
	smart_ptr<Probe> a = new Probe(nullptr, &calls), b = new Probe(nullptr, &calls), c = new Probe(nullptr, &calls),
	                 d = new Probe(nullptr, &calls);
	list.add(a.get_ptr());
	list.add(a.get_ptr());
	list.add(nullptr);
	EXPECT_EQ(list.size(), 1);
	list.add(b.get_ptr());
	list.add(c.get_ptr());
	list.remove(b.get_ptr());
	list.add(d.get_ptr());
	EXPECT_EQ(list[1], d.get_ptr());
	EXPECT_EQ(list[vq_stringi("abc")], a.get_ptr());
	EXPECT_EQ(list[vq_stringi("-1")], nullptr);
	EXPECT_EQ(list[vq_stringi("2x")], c.get_ptr());

	// a handler removing a later listener does not stop its call this time
	a->Victim = &list;
	a->Target = c.get_ptr();
	list.notify(event_id(event_id::KEY_PRESS, 13));
	EXPECT_EQ(calls, (std::vector<Probe*>{a.get_ptr(), d.get_ptr(), c.get_ptr()}));
	EXPECT_EQ(list.size(), 2);
	{
		smart_ptr<Probe> gone = new Probe(nullptr, &calls);
		list.add(gone.get_ptr());
		EXPECT_EQ(list.size(), 3);
	}
	EXPECT_EQ(list.size(), 2);
	ScriptMovie m(SwfAsm().bytes());
	m.env()->set_stack_size(0);
	list.enumerate(m.env());
	EXPECT_EQ(m.env()->get_stack_size(), 2);
}

