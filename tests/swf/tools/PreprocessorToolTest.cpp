#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/render/shape_character_def.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/SwfGLTest.h"
#include "tests/swf/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;
using namespace vqswf;

namespace
{
const char* const kUsageFirstLine = "vqswf_processor -- a SWF preprocessor for vqswf.";
const char* const kStalled = "movie is stalled; giving up on playing it through.";

std::string stopAction() { return swfDoAction(SwfAsm().op(0x07).bytes()); }


std::string colouredShapeTags(int id, int x0, SwfColor c)
{
	SwfShape s;
	s.solidFill(c)
	    .change(1, -1, -1, true, tw(x0), tw(120))
	    .curveTo(tw(x0 + 50), tw(20), tw(x0 + 100), tw(120))
	    .curveTo(tw(x0 + 50), tw(220), tw(x0), tw(120));
	SwfPlace p;
	p.character_id = id;
	p.depth = id;
	p.matrix = swfTranslation(0, 0);
	return s.tag(id, tw(x0), tw(x0 + 100), tw(20), tw(220)) + swfPlaceObject2(p);
}

// three frames, stopped at the start: played through with one kick
std::string stoppingMovie()
{
	return swfMovie(colouredShapeTags(1, 20, {255, 0, 0, 255}) + stopAction() + swfShowFrame() + swfShowFrame() +
	                    swfShowFrame() + endTag(),
	                false, 8, 3);
}

class PreprocessorTool : public ::testing::Test
{
protected:
	void SetUp() override { Dir = makeTempDir(); }
	void TearDown() override { removeTree(Dir); }
	ToolRun run(const std::vector<std::string>& args) { return runTool(KV_SWF_PROCESSOR_PROGRAM, args, Dir); }
	bool exists(const std::string& name) const { return !readFileBytes(Dir + "/" + name).empty(); }

	std::string Dir;
};
} // namespace

TEST_F(PreprocessorTool, PlaysEveryMovieFirstAndThenWritesTheirCacheFiles)
{
	writeFileBytes(Dir + "/a.swf", stoppingMovie());
	writeFileBytes(Dir + "/b.swf", stoppingMovie());
	const ToolRun both = run({"-w", "a.swf", "b.swf"});
	EXPECT_EQ(both.status, 0) << both.err;
	const std::vector<std::string> expected = {"kicking movie, kick ct = 0", "kicking movie, kick ct = 0",
	                                           "wrote 'a.swf.gsc'", "wrote 'b.swf.gsc'"};
	EXPECT_EQ(both.outLines(), expected);
	EXPECT_EQ(readFileBytes(Dir + "/a.swf.gsc").substr(0, 4), std::string("gsc\x06", 4));
	EXPECT_TRUE(exists("b.swf.gsc"));

	// options may follow the files; without -w nothing is written
	writeFileBytes(Dir + "/c.swf", stoppingMovie());
	writeFileBytes(Dir + "/d.swf", stoppingMovie());
	EXPECT_EQ(run({"c.swf", "-w", "-x"}).status, 0);
	EXPECT_TRUE(exists("c.swf.gsc"));
	const ToolRun plain = run({"d.swf", "-vx"});
	EXPECT_EQ(plain.status, 0);
	EXPECT_FALSE(exists("d.swf.gsc"));
}

TEST_F(PreprocessorTool, HelpAndMissingFilesEndWithStatusOne)
{
	const ToolRun help = run({"-h", "a.swf"});
	EXPECT_EQ(help.status, 1);
	ASSERT_FALSE(help.outLines().empty());
	EXPECT_EQ(help.outLines()[0], kUsageFirstLine);
	EXPECT_NE(help.out.find("  -va         Be verbose about ActionScript\n"), std::string::npos);

	for (const std::vector<std::string>& args : {std::vector<std::string>(), std::vector<std::string>{"-w", "-v"}})
	{
		const ToolRun none = run(args);
		EXPECT_EQ(none.status, 1);
		const std::vector<std::string> lines = none.outLines();
		ASSERT_GE(lines.size(), 2u);
		EXPECT_EQ(lines[0], "no input files");
		EXPECT_EQ(lines[1], kUsageFirstLine);
	}

	const ToolRun missing = run({"-w", "missing.swf"});
	EXPECT_EQ(missing.status, 1);
	EXPECT_NE(missing.err.find("error: can't play movie 'missing.swf'\n"), std::string::npos);
	EXPECT_FALSE(exists("missing.swf.gsc"));
}

TEST_F(PreprocessorTool, GivesUpOnMoviesThatNeverChangeFrame)
{
	// no frame rate: the clock never reaches the next frame
	writeFileBytes(Dir + "/still.swf", swfMovie(swfShowFrame() + swfShowFrame() + endTag(), false, 8, 2, 0));
	const ToolRun still = run({"-w", "still.swf"});
	EXPECT_EQ(still.status, 0);
	EXPECT_EQ(still.outLines(), (std::vector<std::string>{kStalled, "wrote 'still.swf.gsc'"}));

	// a movie of one frame is complete at once
	writeFileBytes(Dir + "/one.swf", swfMovie(swfShowFrame() + endTag(), false, 8, 1, 0));
	const ToolRun one = run({"one.swf"});
	EXPECT_EQ(one.status, 0);
	EXPECT_EQ(one.out, "");
}

class PreprocessedDrawing : public SwfGLTest
{
};

TEST_F(PreprocessedDrawing, ACacheFileDrawsTheSamePixelsWithoutTriangulating)
{
	const std::string movie = stageMovie(colouredShapeTags(1, 20, {255, 0, 0, 255}) + colouredShapeTags(2, 160, {0, 0, 255, 255}));
	vqswf::movie_def_impl* plain = Files.load("plain.swf", movie);
	ASSERT_TRUE(plain);
	Root = plain->create_instance();
	draw(Root.get_ptr());
	const std::vector<RGBA> pixels = readPixels();
	EXPECT_EQ(at(70, 120), (RGBA{255, 0, 0, 255}));
	EXPECT_EQ(at(210, 120), (RGBA{0, 0, 255, 255}));

	Files.Dir.write("cached.swf", movie);
	const ToolRun pre = runTool(KV_SWF_PROCESSOR_PROGRAM, {"-w", "cached.swf"}, Files.Dir.path());
	ASSERT_EQ(pre.status, 0) << pre.err;
	ASSERT_EQ(pre.out, "wrote 'cached.swf.gsc'\n");

	set_use_cache_files(true);
	vqswf::movie_def_impl* cached = Files.load("cached.swf", movie);
	set_use_cache_files(false);
	ASSERT_TRUE(cached);
	for (int id : {1, 2})
		ASSERT_EQ(static_cast<shape_character_def*>(cached->get_character_def(id))->get_mesh_set_count(), 1) << id;
	Root = cached->create_instance();
	draw(Root.get_ptr());
	EXPECT_TRUE(readPixels() == pixels);
	for (int id : {1, 2})
		EXPECT_EQ(static_cast<shape_character_def*>(cached->get_character_def(id))->get_triangulation_count(), 0) << id;
	expectNoGLError("cached shapes");
}
