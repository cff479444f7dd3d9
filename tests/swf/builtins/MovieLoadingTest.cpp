// Movies loaded into clips from files of the working folder: loadMovie,
// unloadMovie and MovieClipLoader with its listener events.

#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/as_function.h"
#include "tests/support/SwfFixtures.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
Code cat(const Code& a, const Code& b) { return a + b + Code{SwfAsm().add2().bytes(false)}; }
Code cat(const std::vector<Code>& parts)
{
	Code out = parts[0];
	for (size_t i = 1; i < parts.size(); ++i)
		out = cat(out, cat(str(" "), parts[i]));
	return out;
}

// a movie of three frames showing a square
std::string secondMovie(bool compressed)
{
	SwfShape s;
	s.solidFill(SwfColor{0, 0, 255, 255}).change(1, -1, -1).rectangle(0, 0, 400, 400);
	return swfMovie(s.tag(1, 0, 400, 0, 400) + swfPlaceObject(1, 1, swfTranslation(0, 0)) + swfShowFrame() +
	                    swfShowFrame() + swfShowFrame() + swfTag(0, ""),
	                compressed, 8, 3);
}

// the header's length field, less the header for a compressed movie
int headerLength(const std::string& movie)
{
	const int length = static_cast<unsigned char>(movie[4]) | static_cast<unsigned char>(movie[5]) << 8 |
	                   static_cast<unsigned char>(movie[6]) << 16 | static_cast<unsigned char>(movie[7]) << 24;
	return movie[0] == 'C' ? length - 8 : length;
}

// a listener tracing every event with its arguments
Code listenerObject(const std::string& name)
{
	const Code l = var(name);
	return set(name, make("Object")) +
	       setMember(l, "onLoadStart", function({"t"}, trace(cat({str("start"), var("t")})))) +
	       setMember(l, "onLoadInit", function({"t"}, trace(cat({str("init"), var("t")})))) +
	       setMember(l, "onLoadError", function({"t", "e"}, trace(cat({str("error"), var("t"), var("e")})))) +
	       setMember(l, "onLoadProgress",
	                 function({"t", "a", "b"}, trace(cat({str("progress"), var("t"), var("a"), var("b")})))) +
	       setMember(l, "onLoadComplete",
	                 function({"t", "a", "b"}, trace(cat({str("complete"), var("t"), var("a"), var("b")}))));
}

struct LoadingMovie
{
	explicit LoadingMovie(const Code& setup)
	    : M(program(setup), swfDisplayFixtureTags())
	{
		M.Files.Player->set_workdir((M.Files.Dir.path() + "/").c_str());
	}
	// calls the movie's function of that name; its traces
	std::vector<std::string> call(const char* name)
	{
		M.Log.clear();
		vqswf::call_method(M.env(), M.movie(), name, nullptr, 0);
		return M.traces();
	}
	std::vector<std::string> advance()
	{
		M.Log.clear();
		M.Files.Player->get_root()->advance(M.Root->get_frame_period(), false);
		return M.traces();
	}
	ScriptMovie M;
};

Code loader(const std::string& method, const std::vector<Code>& args = {})
{
	return expr::method(var("loader"), method, args);
}
// from a listener's handler, which runs outside the movie's scope
Code rootLoader(const std::string& method, const std::vector<Code>& args)
{
	return expr::method(member(var("_root"), "loader"), method, args);
}
} // namespace

TEST(MovieClipLoader, LoadsFilesIntoClipsWithEvents)
{
	for (bool compressed : {false, true})
	{
		const std::string second = secondMovie(compressed);
		const std::string n = std::to_string(headerLength(second));
		LoadingMovie lm(listenerObject("l") + set("loader", make("MovieClipLoader")) +
		                trace(loader("addListener", {var("l")})) +
		                drop(expr::method(var("_root"), "createEmptyMovieClip", {str("holder"), num(1)})) +
		                set("load", function({}, trace(loader("loadClip", {str("second.swf"), str("holder")})))) +
		                set("missing", function({}, trace(loader("loadClip", {str("missing.swf"), var("holder")})))) +
		                set("progress", function({}, trace(member(loader("getProgress", {var("holder")}), "bytesTotal")) +
		                                                 trace(member(loader("getProgress", {var("holder")}), "bytesLoaded")) +
		                                                 trace(loader("getProgress", {num(1)})) +
		                                                 trace(member(var("holder"), "_totalframes")))));
		EXPECT_EQ(lm.M.traces(), std::vector<std::string>{"true"});
		lm.M.Files.Dir.write("second.swf", second);

		EXPECT_EQ(lm.call("load"), (std::vector<std::string>{"start undefined", "true"})) << compressed;
		EXPECT_EQ(lm.advance(), (std::vector<std::string>{"init null", "progress null " + n + " " + n,
		                                                  "complete null " + n + " " + n}))
		    << compressed;
		EXPECT_EQ(lm.call("progress"), (std::vector<std::string>{n, n, "null", "3"})) << compressed;
		// every load done: the loader leaves the per-frame list
		EXPECT_TRUE(lm.advance().empty());
		EXPECT_EQ(lm.call("missing"), (std::vector<std::string>{"error undefined URLNotFound", "false"}));
	}
}

TEST(MovieClipLoader, ArgumentsListenersAndUnload)
{
	const Code other = var("other");
	LoadingMovie lm(listenerObject("l") + set("loader", make("MovieClipLoader")) + set("other", make("Object")) +
	                setMember(other, "loadClip", member(var("loader"), "loadClip")) +
	                setMember(other, "getProgress", member(var("loader"), "getProgress")) +
	                drop(expr::method(var("_root"), "createEmptyMovieClip", {str("holder"), num(1)})) +
	                set("quiet", function({}, trace(loader("loadClip", {str("second.swf"), var("holder")})))) +
	                set("unload", function({}, trace(loader("unloadClip", {var("holder")})) + trace(var("holder")))) +
	                trace(loader("loadClip", {str("second.swf")})) + trace(loader("addListener")) +
	                trace(loader("removeListener", {var("l")})) + trace(loader("unloadClip")) +
	                trace(loader("getProgress")) + trace(expr::method(other, "loadClip", {str("a"), str("b")})) +
	                trace(expr::method(other, "getProgress", {var("_root")})));
	EXPECT_EQ(lm.M.traces(), (std::vector<std::string>{"false", "false", "true", "false", "null", "false", "null"}));
	lm.M.Files.Dir.write("second.swf", secondMovie(false));
	// never added to the per-frame list: the movie is never placed
	EXPECT_EQ(lm.call("quiet"), std::vector<std::string>{"true"});
	EXPECT_TRUE(lm.advance().empty());
	EXPECT_EQ(lm.M.movie()->get_character_at_depth(16385)->get_frame_count(), 1);
	EXPECT_EQ(lm.call("unload"), (std::vector<std::string>{"true", "undefined"}));
}

TEST(MovieClipLoader, LoadIntoRootMakesANewRoot)
{
	LoadingMovie lm(listenerObject("l") + set("loader", make("MovieClipLoader")) +
	                drop(loader("addListener", {var("l")})) +
	                set("load", function({}, trace(loader("loadClip", {str("second.swf"), var("_root")})))));
	lm.M.Files.Dir.write("second.swf", secondMovie(false));
	EXPECT_EQ(lm.call("load"), (std::vector<std::string>{"start undefined", "true"}));
	EXPECT_EQ(lm.advance().size(), 3u);
	vqswf::root* now = lm.M.Files.Player->get_root();
	ASSERT_NE(now, lm.M.Root.get_ptr());
	EXPECT_EQ(now->get_root_movie()->get_frame_count(), 3);
}

TEST(MovieClipLoader, HandlersStartingLoadsDuringTheStep)
{
	// each completion starts two more loads: they wait for the next step
	const Code more = setMember(var("l"), "onLoadComplete",
	                            function({}, setMember(var("_root"), "count", cat(member(var("_root"), "count"), num(1))) +
	                                             drop(rootLoader("loadClip", {str("second.swf"), str("nothing")})) +
	                                             drop(rootLoader("loadClip", {str("second.swf"), str("nothing")}))));
	LoadingMovie lm(listenerObject("l") + set("count", num(0)) + more + set("loader", make("MovieClipLoader")) +
	                drop(loader("addListener", {var("l")})) +
	                set("load", function({}, drop(loader("loadClip", {str("second.swf"), str("nothing")})))));
	lm.M.Files.Dir.write("second.swf", secondMovie(false));
	lm.call("load");
	lm.advance();
	EXPECT_EQ(lm.M.number("count"), 1);
	lm.advance();
	EXPECT_EQ(lm.M.number("count"), 3);
}

TEST(MovieClip, LoadMovieAndUnloadMovie)
{
	LoadingMovie lm(drop(expr::method(var("_root"), "createEmptyMovieClip", {str("holder"), num(1)})) +
	                set("load", function({}, drop(expr::method(var("holder"), "loadMovie", {str("second.swf")})) +
	                                             trace(member(var("holder"), "_totalframes")) +
	                                             trace(expr::method(var("holder"), "getBytesTotal")))) +
	                set("unload", function({}, drop(expr::method(var("holder"), "unloadMovie")) +
	                                               trace(var("holder")))));
	const std::string second = secondMovie(true);
	lm.M.Files.Dir.write("second.swf", second);
	EXPECT_EQ(lm.call("load"), (std::vector<std::string>{"3", std::to_string(headerLength(second))}));
	EXPECT_EQ(lm.call("unload"), std::vector<std::string>{"undefined"});
}
