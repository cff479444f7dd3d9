#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;

namespace
{
class TagDumpTool : public ::testing::Test
{
protected:
	void SetUp() override { Dir = makeTempDir(); }
	void TearDown() override { removeTree(Dir); }

	ToolRun dump(const std::string& movie)
	{
		writeFileBytes(Dir + "/movie.swf", movie);
		return runTool(KV_SWF_PARSER_PROGRAM, {"movie.swf"}, Dir);
	}

	std::string Dir;
};


std::vector<std::string> linesAfter(const std::vector<std::string>& lines, const std::string& first)
{
	auto at = std::find(lines.begin(), lines.end(), first);
	return at == lines.end() ? std::vector<std::string>() : std::vector<std::string>(at, lines.end());
}
} // namespace

TEST_F(TagDumpTool, PrintsASmallMovieLineByLineIndentedByTabs)
{
	const std::string movie = swfMovie(swfBackground(1, 2, 3) + swfShowFrame() + endTag(), false);
	const ToolRun run = dump(movie);
	EXPECT_EQ(run.status, 0);
	const std::vector<std::string> expected = {
	    "\t",
	    "SWF version 8, file length = " + std::to_string(movie.size()) + " bytes",
	    "\tviewport:",
	    "\t\tx_min: 0, x_max: 6400,\twidth: 6400 twips,  320 pixels",
	    "\t\ty_min: 0, y_max: 4800, height: 4800 twips,  240 pixels",
	    "\tframe rate = 30.000000, number of frames = 1",
	    "\t",
	    "\tstarting frame 0",
	    "",
	    "\t\tset background color to:",
	    "\t\t\trgb: 1 2 3 ",
	    "\t",
	    "\tshow frame 1",
	    "",
	    "\t",
	    "\tMovie ended",
	    "",
	};
	EXPECT_EQ(run.outLines(), expected);

	// the same from a compressed file, with the line saying so
	const ToolRun zipped = dump(swfMovie(swfBackground(1, 2, 3) + swfShowFrame() + endTag(), true, 6));
	EXPECT_EQ(zipped.status, 0);
	std::vector<std::string> expected_zipped = expected;
	expected_zipped[1] = "SWF version 6, file length = " + std::to_string(movie.size()) + " bytes";
	expected_zipped.insert(expected_zipped.begin() + 2, "\tfile is compressed.");
	EXPECT_EQ(zipped.outLines(), expected_zipped);
}

TEST_F(TagDumpTool, SpritesCountTheirOwnFramesAndTheMovieGoesOnAfterThem)
{
	const std::string sprite = swfDefineSprite(5, 2, swfShowFrame() + swfShowFrame() + endTag());
	const ToolRun run = dump(swfMovie(swfShowFrame() + sprite + swfShowFrame() + endTag(), false, 8, 2));
	EXPECT_EQ(run.status, 0);
	const std::vector<std::string> expected = {
	    "\t\tdefine a swfnew sprite:",
	    "\t\t\tcharacter ID: 5",
	    "\t\t\tframe count of sprite: 2",
	    "\t\t\t\t",
	    "\t\t\t\tstarting frame 0",
	    "",
	    "\t\t\t\t",
	    "\t\t\t\tshow frame 1",
	    "",
	    "\t\t\t\t",
	    "\t\t\t\tshow frame 2",
	    "",
	    "\t\tend of sprite definition",
	    "",
	    "\t",
	    "\tshow frame 2",
	};
	std::vector<std::string> lines = linesAfter(run.outLines(), expected[0]);
	ASSERT_GE(lines.size(), expected.size());
	lines.resize(expected.size());
	EXPECT_EQ(lines, expected);
}

TEST_F(TagDumpTool, PlaceObjectsPrintTheirMatrixAndOnlyTheColourTransformsPresent)
{
	SwfPlace place;
	place.character_id = 9;
	place.depth = 4;
	place.matrix = swfScaleTranslation(2 << 16, 1 << 15, 20, -40);
	place.cxform = swfAddCxform(true, 10, 20, 30, 40);
	place.has_name = true;
	place.name = "clip";
	place.clip_depth = 7;
	const std::string tags = swfPlaceObject(3, 2, swfTranslation(100, -50)) +
	                         swfPlaceObject(3, 3, swfTranslation(0, 0), swfAddCxform(false, 5, 6, 7)) +
	                         swfPlaceObject2(place) + swfShowFrame() + endTag();
	const ToolRun run = dump(swfMovie(tags, false));
	EXPECT_EQ(run.status, 0);
	const std::vector<std::string> first = {
	    "\t\tplace_object:",
	    "\t\t\tcharacter ID: 3",
	    "\t\t\tdepth: 2",
	    "\t\t\tmatrix:",
	    "\t\t\t\thas_scale = 0, has_rotate = 0",
	    "\t\t\t\t| 1.0000 0.0000 5.0000 |",
	    "\t\t\t\t| 0.0000 1.0000 -2.5000 |",
	    "\t\tplace_object:",
	    "\t\t\tcharacter ID: 3",
	    "\t\t\tdepth: 3",
	    "\t\t\tmatrix:",
	    "\t\t\t\thas_scale = 0, has_rotate = 0",
	    "\t\t\t\t| 1.0000 0.0000 0.0000 |",
	    "\t\t\t\t| 0.0000 1.0000 0.0000 |",
	    "\t\t\tcolor transform:",
	    "\t\t\t\tcxform:",
	    "\t\t\t\thas_add = 1, has_mult = 0",
	    "\t\t\t\t| 1.0000 5.0000 |",
	    "\t\t\t\t| 1.0000 6.0000 |",
	    "\t\t\t\t| 1.0000 7.0000 |",
	    "\t\t\t\t| 1.0000 0.0000 |",
	    "\t\tplace_object2:",
	    "\t\t\tdepth: 4",
	    "\t\t\tcharacter ID: 9",
	    "\t\t\tmatrix:",
	    "\t\t\t\thas_scale = 1, has_rotate = 0",
	    "\t\t\t\t| 2.0000 0.0000 1.0000 |",
	    "\t\t\t\t| 0.0000 0.5000 -2.0000 |",
	    "\t\t\tcolor transform:",
	    "\t\t\t\tcxform:",
	    "\t\t\t\thas_add = 1, has_mult = 0",
	    "\t\t\t\t| 1.0000 10.0000 |",
	    "\t\t\t\t| 1.0000 20.0000 |",
	    "\t\t\t\t| 1.0000 30.0000 |",
	    "\t\t\t\t| 1.0000 40.0000 |",
	    "\t\t\tclipdepth: 7",
	    "\t\t\tplacing a character first time at this depth",
	};
	std::vector<std::string> lines = linesAfter(run.outLines(), first[0]);
	ASSERT_GE(lines.size(), first.size());
	lines.resize(first.size());
	EXPECT_EQ(lines, first);
}

TEST_F(TagDumpTool, LinesStayInTheirBufferAndDeepSpritesAreNotFollowed)
{
	// 40 sprites inside each other, each with a label that makes a long line
	// at its depth
	const std::string label = swfFrameLabel(std::string(480, 'a'));
	std::string inner = label + swfShowFrame() + swfTag(0, "");
	for (int depth = 40; depth >= 1; --depth)
		inner = swfDefineSprite(depth, 1, label + inner) + (depth > 1 ? endTag() : "");
	// and one sprite whose surplus end tags take the indentation below zero
	const std::string unwound = swfDefineSprite(50, 1, endTag() + endTag() + endTag() + swfFrameLabel("below"));
	const ToolRun run = dump(swfMovie(inner + unwound + swfShowFrame() + endTag(), false));
	EXPECT_EQ(run.status, 0);
	const std::vector<std::string> lines = run.outLines();
	int sprites = 0;
	int refused = 0;
	int cut = 0;
	for (const std::string& line : lines)
	{
		EXPECT_LE(line.size(), 510u);
		cut += line.size() == 510u;
		const std::string text = line.substr(std::min(line.find_first_not_of('\t'), line.size()));
		sprites += text == "define a swfnew sprite:";
		refused += text == "warning: no tag loader for tag_type 39";
	}
	EXPECT_EQ(sprites, 32 + 1);
	EXPECT_EQ(refused, 1);
	EXPECT_GT(cut, 0);
	EXPECT_NE(std::find(lines.begin(), lines.end(), "current framelabel:"), lines.end());
	EXPECT_NE(std::find(lines.begin(), lines.end(), "below"), lines.end());
	EXPECT_EQ(lines.back(), "");
}

TEST_F(TagDumpTool, RefusesFilesWithoutAnSwfHeaderAndStopsAtAnEarlyEndTag)
{
	const ToolRun bad = dump("GIF89a and more");
	EXPECT_EQ(bad.status, 1);
	EXPECT_EQ(bad.out, "\t\nNo valid SWF file, header is incorrect!\n");

	const ToolRun early = dump(swfMovie(endTag() + swfShowFrame() + endTag(), false));
	EXPECT_EQ(early.status, 0);
	const std::vector<std::string> lines = early.outLines();
	ASSERT_GE(lines.size(), 2u);
	EXPECT_EQ(lines[lines.size() - 1], "\twarning: end of file tag found, while not at the end of the file, aborting");
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tshow frame 1"), 0);

	// tags without a loader are named and skipped; a file cut short ends the dump
	const std::string movie = swfMovie(swfTag(77, "xyz") + swfShowFrame() + endTag(), false);
	const ToolRun cut = dump(movie.substr(0, movie.size() - 4));
	EXPECT_EQ(cut.status, 0);
	EXPECT_NE(cut.out.find("\t\twarning: no tag loader for tag_type 77\n"), std::string::npos);
}
