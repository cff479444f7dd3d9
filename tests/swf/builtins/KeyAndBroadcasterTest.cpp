// Key, Selection and AsBroadcaster as movie scripts use them.

#include "swf/builtins/as_key.h"
#include "swf/builtins/as_listener.h"
#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
// the movie's function "check" called from outside, its traces returned
std::vector<std::string> check(ScriptMovie& m)
{
	m.Log.clear();
	vqswf::call_method(m.env(), m.movie(), "check", nullptr, 0);
	return m.traces();
}

Code key(const std::string& method, const std::vector<Code>& args = {})
{
	return expr::method(var("Key"), method, args);
}
} // namespace

TEST(ScriptKey, KeyEventsReachListenersAndState)
{
	const Code setup =
	    set("l", make("Object")) + setMember(var("l"), "onKeyDown", function({}, trace(str("down")))) +
	    setMember(var("l"), "onKeyUp", function({}, trace(str("up")))) + drop(key("addListener", {var("l")})) +
	    drop(key("addListener", {var("l")})) + drop(key("addListener", {num(3)})) + drop(key("addListener")) +
	    set("check", function({}, trace(key("isDown", {member(var("Key"), "LEFT")})) + trace(key("getCode")) +
	                                   trace(key("getAscii")) + trace(key("isToggled", {num(20)})) +
	                                   trace(key("isDown", {num(1e10)})) + trace(key("isDown", {num(-1)}))));
	ScriptMovie m(program(setup + trace(key("getAscii"))));
	EXPECT_EQ(m.traces(), std::vector<std::string>{"undefined"});
	EXPECT_EQ(m.Log.count("key_add_listener passed a NULL object; ignored\n"), 1);
	EXPECT_EQ(m.Log.count("key_add_listener needs one argument (the listener object)\n"), 1);
	vqswf::player* p = m.Files.Player.get_ptr();

	m.Log.clear();
	p->notify_key_object(37, true);
	EXPECT_EQ(m.traces(), std::vector<std::string>{"down"});
	EXPECT_EQ(check(m), (std::vector<std::string>{"true", "37", "%", "false", "false", "false"}));

	m.Log.clear();
	p->notify_key_object(37, false);
	EXPECT_EQ(m.traces(), std::vector<std::string>{"up"});
	EXPECT_EQ(check(m)[0], "false");

	m.Log.clear();
	p->notify_key_object(223, true);
	p->notify_key_object(-1, true);
	EXPECT_TRUE(m.traces().empty());
	p->notify_key_object(222, true);
	EXPECT_EQ(m.traces(), std::vector<std::string>{"down"});
	EXPECT_EQ(check(m)[1], "222");
}

TEST(ScriptKey, ListingAndArgumentErrors)
{
	ScriptMovie m(program(traceNames(var("Key")) + trace(key("isDown")) + drop(key("removeListener"))));
	std::vector<std::string> traced = m.traces();
	ASSERT_EQ(traced.size(), 19u);
	EXPECT_EQ(traced.back(), "undefined");
	traced.pop_back();
	std::sort(traced.begin(), traced.end());
	EXPECT_EQ(traced, (std::vector<std::string>{"BACKSPACE", "CAPSLOCK", "CONTROL", "DELETEKEY", "DOWN", "END",
	                                             "ENTER", "ESCAPE", "HOME", "INSERT", "LEFT", "PGDN", "PGUP", "RIGHT",
	                                             "SHIFT", "SPACE", "TAB", "UP"}));
	EXPECT_EQ(m.Log.count("key_is_down needs one argument (the key code)\n"), 1);
	EXPECT_EQ(m.Log.count("key_remove_listener needs one argument (the listener object)\n"), 1);
}

TEST(ScriptKey, MethodsTakenToAnotherObjectDoNothing)
{
	ScriptMovie m(program(set("o", make("Object")) + setMember(var("o"), "f", member(var("Key"), "getCode")) +
	                      setMember(var("o"), "g", member(var("Key"), "addListener")) +
	                      trace(method(var("o"), "f")) + drop(method(var("o"), "g", {var("o")}))));
	EXPECT_EQ(m.traces(), std::vector<std::string>{"undefined"});
	vqswf::as_value k;
	m.Files.Player->get_global()->get_member("Key", &k);
	EXPECT_EQ(static_cast<vqswf::as_key*>(k.to_object())->get_listeners().size(), 0);
}

TEST(ScriptSelection, SetFocusCallsThePlacedClipsHandler)
{
	SwfPlace place;
	place.character_id = 1;
	place.has_name = true;
	place.name = "clip";
	const std::string tags = swfDefineSprite(1, 1, swfShowFrame() + swfTag(0, "")) + swfPlaceObject2(place);
	ScriptMovie m(program(setMember(var("clip"), "onSetFocus", function({}, trace(str("focus")))) +
	                      trace(method(var("Selection"), "setFocus", {str("clip")})) +
	                      trace(method(var("Selection"), "setFocus", {str("nothing")})) +
	                      trace(method(var("Selection"), "setFocus"))),
	              tags);
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"focus", "true", "false", "false"}));
}

TEST(ScriptBroadcaster, InitializeInstallsAListenerList)
{
	const Code made = set("b", make("Object")) + drop(method(var("AsBroadcaster"), "initialize", {var("b")})) +
	                  set("x", make("Object")) + set("y", make("Object")) + set("z", make("Object")) +
	                  set("w", make("Object")) + setMember(var("x"), "id", str("x")) +
	                  setMember(var("y"), "id", str("y")) + setMember(var("z"), "id", str("z")) +
	                  setMember(var("w"), "id", str("w"));
	const Code listeners = member(var("b"), "_listeners");
	auto add = [](const char* who) { return drop(method(var("b"), "addListener", {var(who)})); };
	auto at = [&](const char* name) { return trace(member(member(listeners, name), "id")); };
	ScriptMovie m(program(
	    made + add("x") + add("x") + trace(member(listeners, "length")) + add("y") + add("z") +
	    drop(method(var("b"), "removeListener", {var("y")})) + trace(member(listeners, "LENGTH")) + add("w") +
	    at("0") + at("1") + at("2") + at("foo") + trace(member(listeners, "5")) + traceNames(listeners) +
	    drop(method(var("b"), "broadcastMessage", {str("onX")})) + drop(method(var("b"), "addListener")) +
	    trace(member(listeners, "length")) + drop(method(var("AsBroadcaster"), "initialize")) +
	    drop(method(var("AsBroadcaster"), "initialize", {num(1)})) +
	    drop(method(var("AsBroadcaster"), "initialize", {var("x"), var("y")})) + trace(member(var("x"), "_listeners")) +
	    setMember(var("b"), "_listeners", num(1)) + add("x") + trace(member(var("b"), "_listeners"))));
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"1", "2", "x", "w", "z", "x", "null", "2", "1", "0", "3",
	                                                 "undefined", "1"}));
}

TEST(ScriptBroadcaster, DeadListenersDropOut)
{
	MovieFiles files;
	vqswf::player* p = files.Player.get_ptr();
	vqswf::smart_ptr<vqswf::as_listener> list = new (swf::SMH_DEFAULT) vqswf::as_listener(p);
	vqswf::smart_ptr<vqswf::as_object> a = new (swf::SMH_DEFAULT) vqswf::as_object(p);
	{
		vqswf::smart_ptr<vqswf::as_object> b = new (swf::SMH_DEFAULT) vqswf::as_object(p);
		list->add(a.get_ptr());
		list->add(b.get_ptr());
		EXPECT_EQ(list->size(), 2);
		p->clear_garbage(); // the player's registry lets go of b
	}
	EXPECT_EQ(list->size(), 1);
	// a broadcaster method called without this does nothing
	vqswf::as_environment env(p);
	vqswf::fn_call fn(nullptr, nullptr, nullptr, &env, 1, 0);
	vqswf::as_broadcast_addlistener(fn);
	vqswf::as_broadcast_sendmessage(fn);
}
