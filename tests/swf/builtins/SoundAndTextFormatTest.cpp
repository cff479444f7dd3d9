// Sound objects over a recording sound handler, and TextFormat through the
// text-field methods of a field made by createTextField.

#include "swf/movie/sound.h"
#include "tests/support/SwfFixtures.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
// every call as a line; ids from 7 for the movie's sounds, 20 for loaded ones
class RecordingSoundHandler : public vqswf::sound_handler
{
public:
	int create_sound(void*, int, int, format_type, int, bool) override
	{
		Calls.push_back("create " + std::to_string(NextId));
		return NextId++;
	}
	void append_sound(int, void*, int) override {}
	void play_sound(int id, int loops) override
	{
		Calls.push_back("play " + std::to_string(id) + " " + std::to_string(loops));
	}
	void stop_sound(int id) override { Calls.push_back("stop " + std::to_string(id)); }
	void delete_sound(int id) override { Calls.push_back("delete " + std::to_string(id)); }
	bool is_open() override { return true; }
	int load_sound(const char* path) override
	{
		const std::string p(path);
		Calls.push_back("load " + p.substr(p.rfind('/') + 1));
		return p.find("bad") != std::string::npos ? -1 : NextLoaded++;
	}
	void set_volume(int id, int volume) override
	{
		Calls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
	}
	int get_position(int id) override
	{
		Calls.push_back("position " + std::to_string(id));
		return 1234;
	}

	std::vector<std::string> Calls;
	int NextId = 7;
	int NextLoaded = 20;
};

Code sound(const std::string& name, const std::vector<Code>& args = {})
{
	return drop(expr::method(var("s"), name, args));
}

std::vector<std::string> errors(const ScriptMovie& m)
{
	std::vector<std::string> out;
	for (const SwfLog::Line& line : m.Log.lines())
		// without a sound handler the fixture's sound is not defined
		if (line.error && line.text.find("export error") != 0)
			out.push_back(line.text);
	return out;
}
} // namespace

TEST(ScriptSound, MethodsReachTheHandlerWithTheirIds)
{
	RecordingSoundHandler handler;
	vqswf::set_sound_handler(&handler);
	{
		const Code script =
		    set("s", make("Sound")) + sound("attachSound", {str("snd")}) + sound("start", {num(0), num(3)}) +
		    sound("stop") + sound("setVolume", {num(50)}) + sound("setVolume", {num(101)}) +
		    sound("setVolume", {num(-1)}) + trace(member(var("s"), "position")) +
		    sound("loadSound", {str("a.mp3"), boolean(false)}) + sound("loadSound", {str("bad.mp3"), boolean(false)}) +
		    sound("start") + sound("loadSound", {str("b.mp3"), boolean(false)}) + sound("attachSound", {str("snd")}) +
		    sound("stop") + sound("loadSound", {str("c.mp3")}) + sound("attachSound", {str("sym")}) +
		    sound("attachSound", {str("none")}) + sound("attachSound") + sound("setVolume") +
		    set("o", make("Object")) + setMember(var("o"), "start", member(var("s"), "start")) +
		    drop(expr::method(var("o"), "start")) + setMember(var("o"), "p", member(var("s"), "position")) +
		    set("t", make("Sound", {var("clip")})) + drop(expr::method(var("t"), "attachSound", {str("snd")})) +
		    drop(expr::method(var("t"), "start"));
		ScriptMovie m(program(script), swfDisplayFixtureTags());
		EXPECT_EQ(m.traces(), std::vector<std::string>{"1234"});
		EXPECT_EQ(handler.Calls,
		          (std::vector<std::string>{"create 7", "play 7 3", "stop 7", "volume 7 50", "position 7",
		                                    "load a.mp3", "load bad.mp3", "play 20 0", "load b.mp3", "delete 20",
		                                    "delete 21", "stop 7", "position 7", "play 7 0"}));
		EXPECT_EQ(errors(m), (std::vector<std::string>{"sound sample is NULL\n", "attach sound needs one argument\n",
		                                                "set volume of sound needs one argument\n"}));
	}
	vqswf::set_sound_handler(nullptr);
}

TEST(ScriptSound, WithoutAHandlerNothingHappens)
{
	ScriptMovie m(program(set("s", make("Sound")) + sound("attachSound", {str("snd")}) + sound("start") +
	                      sound("stop") + sound("setVolume", {num(50)}) + sound("loadSound", {str("a.mp3"), num(1)}) +
	                      trace(member(var("s"), "position")) + sound("setVolume")),
	              swfDisplayFixtureTags());
	EXPECT_EQ(m.traces(), std::vector<std::string>{"undefined"});
	EXPECT_EQ(errors(m), std::vector<std::string>{"set volume of sound needs one argument\n"});
}

TEST(ScriptTextFormat, RoundTripThroughACreatedField)
{
	const Code f = var("f");
	const Code g = var("g");
	const Code script =
	    set("tf", expr::method(var("_root"), "createTextField", {str("t"), num(3), num(10), num(20), num(100), num(30)})) +
	    trace(member(var("t"), "_x")) + trace(expr::method(var("_root"), "getNextHighestDepth")) +
	    set("f", make("TextFormat", {str("Serif"), num(12)})) + trace(member(f, "font")) + trace(member(f, "size")) +
	    trace(member(f, "bold")) + setMember(f, "bold", boolean(true)) + setMember(f, "align", str("center")) +
	    setMember(f, "leftMargin", num(4)) + setMember(f, "color", num(0x00FF00)) +
	    drop(expr::method(var("tf"), "setTextFormat", {f})) + set("g", expr::method(var("tf"), "getTextFormat")) +
	    trace(member(g, "font")) + trace(member(g, "size")) + trace(member(g, "bold")) + trace(member(g, "italic")) +
	    trace(member(g, "align")) + trace(member(g, "leftMargin")) + trace(member(g, "color")) +
	    trace(member(make("TextFormat", {str("a"), num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8),
	                                     num(9), num(10), num(11), num(12), num(13)}),
	                 "leading"));
	ScriptMovie m(program(script), swfDisplayFixtureTags());
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"10", "4", "Serif", "12", "undefined", "Serif", "12", "true",
	                                                 "false", "center", "4", "-16711936", "12"}));
}
