#include "swf/image/image.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/render/bitmap_info.h"
#include "swf/tools/vqswf_parser.h"
#include "swf/tools/vqswf_tools.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/CountingFile.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kvtest;
using namespace vqswf;

namespace
{
// the placeholder a stripped bitmap becomes: a lossless bitmap of 2 by 1
// 15-bit pixels, all zero
std::string placeholder(int id)
{
	return std::string("\x3F\x05\x13\x00\x00\x00", 6) + static_cast<char>(id) + static_cast<char>(id >> 8) +
	       std::string("\x04\x02\x00\x01\x00", 5) + std::string("\x78\x9C\x63\x60\x60\x60\x00\x00\x00\x04\x00\x01", 12);
}

uint32_t lengthField(const std::string& movie)
{
	const unsigned char* b = reinterpret_cast<const unsigned char*>(movie.data()) + 4;
	return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

std::string shapeTags()
{
	SwfShape s;
	s.solidFill({255, 0, 0, 255}).change(1, -1, -1).rectangle(0, 0, 400, 400);
	return s.tag(1, 0, 400, 0, 400) + swfPlaceObject(1, 1, swfTranslation(0, 0));
}
} // namespace

TEST(CopierTool, CopiesACompressedMovieUncompressedWithItsOwnVersion)
{
	MovieFiles files;
	const std::string tags = shapeTags() + swfShowFrame() + swfShowFrame() + endTag();
	files.Dir.write("in.swf", swfMovie(tags, true, 5, 2));
	const ToolRun run = runTool(KV_SWF_COPY_PROGRAM, {"in.swf", "out.swf"}, files.Dir.path());
	EXPECT_EQ(run.status, 0) << run.err;
	const std::string out = readFileBytes(files.Dir.path() + "/out.swf");
	EXPECT_EQ(out, swfMovie(tags, false, 5, 2));
	EXPECT_EQ(lengthField(out), out.size());

	// asking for a compressed output gets the warning and the same file
	const ToolRun zipped = runTool(KV_SWF_COPY_PROGRAM, {"-z", "in.swf", "zipped.swf"}, files.Dir.path());
	EXPECT_EQ(zipped.status, 0);
	EXPECT_NE(zipped.err.find("options.m_zip_whole_file is not implemented!  Output will not be zipped."),
	          std::string::npos);
	EXPECT_EQ(readFileBytes(files.Dir.path() + "/zipped.swf"), out);
}

TEST(CopierTool, StrippingLeavesOutJpegTablesAndPutsBlackPlaceholdersInPlaceOfBitmaps)
{
	MovieFiles files;
	const std::string jpeg_tables = swfTag(8, std::string("\xFF\xD8\xFF\xD9", 4));
	const std::string jpeg = swfTag(21, SwfBits().u16(4).raw(std::string("\xFF\xD8 not really a picture \xFF\xD9")).bytes());
	const std::string lossless = swfDefineBitsLossless(36, 0x0105, 5, 1, 1, std::string("\xFF\x10\x20\x30", 4));
	const std::string rest = shapeTags() + swfShowFrame() + endTag();
	files.Dir.write("in.swf", swfMovie(jpeg_tables + jpeg + lossless + rest, false, 7));

	const ToolRun run = runTool(KV_SWF_COPY_PROGRAM, {"-s", "in.swf", "out.swf"}, files.Dir.path());
	EXPECT_EQ(run.status, 0) << run.err;
	const std::string out = readFileBytes(files.Dir.path() + "/out.swf");
	EXPECT_EQ(out, swfMovie(placeholder(4) + placeholder(0x0105) + rest, false, 7));
	EXPECT_EQ(lengthField(out), out.size());

	SwfLog log;
	smart_ptr<movie_def_impl> m = files.Player->create_movie((files.Dir.path() + "/out.swf").c_str());
	ASSERT_TRUE(m);
	EXPECT_TRUE(log.lines().empty());
	for (int id : {4, 0x0105})
	{
		SCOPED_TRACE(id);
		bitmap_character_def* ch = m->get_bitmap_character(id);
		ASSERT_TRUE(ch && ch->get_bitmap_info());
		const image_base* image = ch->get_bitmap_info()->get_image();
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(image->m_width, 2);
		EXPECT_EQ(image->m_height, 1);
		const uint8_t* p = scanline(image, 0);
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 6), std::string(6, '\0'));
	}
}

TEST(CopierTool, RefusesWhatIsNoMovieAndStopsAtAnEarlyEndTag)
{
	MovieFiles files;
	files.Dir.write("not.swf", "PK\x03\x04 an archive");
	const ToolRun bad = runTool(KV_SWF_COPY_PROGRAM, {"not.swf", "out.swf"}, files.Dir.path());
	EXPECT_EQ(bad.status, 1);
	EXPECT_NE(bad.err.find("file does not start with a SWF header!"), std::string::npos);

	// a tag cut by the end of the file: the copy fails, its length field left 0
	const std::string whole = swfMovie(shapeTags() + swfShowFrame() + endTag(), false);
	files.Dir.write("cut.swf", whole.substr(0, whole.size() - 30));
	const ToolRun cut = runTool(KV_SWF_COPY_PROGRAM, {"cut.swf", "cut_out.swf"}, files.Dir.path());
	EXPECT_EQ(cut.status, 1);
	EXPECT_NE(cut.err.find("vqswf::tools::process_swf() -- error copying tag!"), std::string::npos);
	EXPECT_EQ(lengthField(readFileBytes(files.Dir.path() + "/cut_out.swf")), 0u);

	files.Dir.write("early.swf", swfMovie(shapeTags() + endTag() + swfShowFrame() + endTag(), false));
	const ToolRun run = runTool(KV_SWF_COPY_PROGRAM, {"early.swf", "out.swf"}, files.Dir.path());
	EXPECT_EQ(run.status, 0);
	EXPECT_NE(run.err.find("hit stream-end tag, but not at the end of the file yet"), std::string::npos);
	EXPECT_EQ(readFileBytes(files.Dir.path() + "/out.swf"), swfMovie(shapeTags() + endTag(), false));
}

TEST(CopierTool, ACompressedMovieOfLongTagsIsReadOnceAndTheDumpToo)
{
	// tags longer than what the inflater keeps for a seek back, in a movie
	// that declares a length of 1 GB
	std::string tags;
	for (int i = 0; i < 60; ++i)
		tags += swfTag(1000, std::string(100000, static_cast<char>('a' + i % 26)), true);
	tags += endTag();
	std::string movie = swfMovie(tags, true, 8, 1);
	movie = movie.substr(0, 4) + SwfBits().u32(1u << 30).bytes() + movie.substr(8);

	SwfLog log;
	CountingFile file(movie);
	vq_file* in = file.open();
	// a file: a memory file grows in steps of 256 bytes, copying itself each time
	vq_file out(std::tmpfile(), true);
	EXPECT_EQ(tools::process_swf(&out, in, tools::process_options()), 0);
	delete in;
	EXPECT_LT(file.BytesRead, 2 * static_cast<int64_t>(movie.size()));
	EXPECT_EQ(out.get_position(), static_cast<int>(swfMovie(tags, false, 8, 1).size()));

	file.BytesRead = 0;
	in = file.open();
	EXPECT_TRUE(parser::dump_swf(in));
	delete in;
	EXPECT_LT(file.BytesRead, 2 * static_cast<int64_t>(movie.size()));
}

TEST(CopierTool, ACopyThatDoesNotReachTheDiskFailsAndAFolderIsNoMovie)
{
	MovieFiles files;
	files.Dir.write("in.swf", swfMovie(shapeTags() + swfShowFrame() + endTag(), false));
	// /dev/full takes the open and refuses the bytes ("no space") when the
	// buffered stream is flushed at its close
	const ToolRun full = runTool(KV_SWF_COPY_PROGRAM, {"in.swf", "/dev/full"}, files.Dir.path());
	EXPECT_EQ(full.status, 1);
	EXPECT_NE(full.err.find("write failure"), std::string::npos);

	const ToolRun folder = runTool(KV_SWF_COPY_PROGRAM, {".", "out.swf"}, files.Dir.path());
	EXPECT_EQ(folder.status, 1);
	EXPECT_NE(folder.err.find("can't open '.'"), std::string::npos);
}
