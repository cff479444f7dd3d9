// Movies that Debian's haxe compiler writes, from small sources kept here,
// loaded and drawn on the GL ES driver. Without the compiler the tests skip,
// except under REQUIRE_GL=1 (./test.sh), where that is a failure.

#include "swf/movie/movie_def_impl.h"
#include "swf/playback/root.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"
#include "swf/render/styles.h"
#include "swf/text/font.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/swf/support/SwfGLTest.h"
#include "tests/swf/support/TextTestSupport.h"
#include "tests/swf/support/ToolRun.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
// Embeds the full block of DejaVu Sans as an SWF font; main makes one, so that
// the class is kept.
std::string blockFontSource()
{
	return "@:font(\"" + dejavuSansPath() +
	       "\", \"\xE2\x96\x88\") class Block extends flash.text.Font {}\n"
	       "class Main {\n"
	       "  static function main() {\n"
	       "    var block = new Block();\n"
	       "    flash.Lib.current.graphics.beginFill(0x00FF00);\n"
	       "  }\n"
	       "}\n";
}

// The compiler on the PATH, or "".
std::string findHaxe()
{
	const char* path = std::getenv("PATH");
	std::stringstream dirs(path ? path : "");
	std::string dir;
	while (std::getline(dirs, dir, ':'))
	{
		const std::string candidate = (dir.empty() ? "." : dir) + "/haxe";
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return "";
}

const int kBlockCode = 0x2588;
// DefineFont3 glyphs: 1024 units to the em, each of 20 twips
const float kGlyphUnitsPerEm = 1024.0f * 20.0f;

//! Where FreeType puts the block's outline: its box in em.
struct EmBox
{
	float x0 = 0, x1 = 0, top = 0, bottom = 0;
};

bool blockBox(EmBox* box)
{
	FT_Library lib = nullptr;
	if (FT_Init_FreeType(&lib))
		return false;
	FT_Face face = nullptr;
	bool ok = FT_New_Face(lib, dejavuSansPath().c_str(), 0, &face) == 0 &&
	          FT_Load_Char(face, kBlockCode, FT_LOAD_NO_SCALE) == 0;
	if (ok)
	{
		const float em = static_cast<float>(face->units_per_EM);
		const FT_Glyph_Metrics& m = face->glyph->metrics;
		box->x0 = m.horiBearingX / em;
		box->x1 = (m.horiBearingX + m.width) / em;
		box->top = m.horiBearingY / em;
		box->bottom = (m.horiBearingY - m.height) / em;
		FT_Done_Face(face);
	}
	FT_Done_FreeType(lib);
	return ok;
}
} // namespace

class HaxeMovie : public SwfGLTest
{
protected:
	//! The movie that the compiler writes from the source with the extra
	//! arguments; "" after a failure or skip.
	std::string compile(const std::string& source, const std::vector<std::string>& args)
	{
		const std::string haxe = findHaxe();
		if (haxe.empty())
		{
			if (glRequired())
				ADD_FAILURE() << "haxe is not installed (scripts/install-deps installs it)";
			else
				Skipped = true;
			return "";
		}
		std::ofstream(Files.Dir.path() + "/Main.hx") << source;
		std::vector<std::string> all = {"-cp", Files.Dir.path(), "-main", "Main", "-swf", "out.swf"};
		all.insert(all.end(), args.begin(), args.end());
		const ToolRun run = runTool(haxe, all, Files.Dir.path());
		if (run.status != 0)
		{
			ADD_FAILURE() << "haxe failed (" << run.status << "): " << run.err << run.out;
			return "";
		}
		return readFileBytes(Files.Dir.path() + "/out.swf");
	}
	//! The block-font movie written with the arguments and played; null after
	//! a failure or skip, or when the file does not start with the signature.
	root* playBlockFontMovie(const std::vector<std::string>& args, const std::string& signature)
	{
		const std::string bytes = compile(blockFontSource(), args);
		if (bytes.empty())
			return nullptr;
		EXPECT_EQ(bytes.substr(0, 3), signature);
		return bytes.substr(0, 3) == signature ? play(bytes) : nullptr;
	}

	bool Skipped = false;
};

TEST_F(HaxeMovie, ACompressedMovieShowsItsHeaderAndBackground)
{
	SwfLog quiet;
	root* r = playBlockFontMovie({"-swf-version", "10", "-swf-header", "160:120:24:3366CC"}, "CWS");
	if (Skipped)
		GTEST_SKIP() << "haxe is not installed";
	ASSERT_TRUE(r);
	movie_def_impl* def = r->get_movie_definition();
	EXPECT_EQ(def->get_version(), 10);
	EXPECT_FLOAT_EQ(def->get_width_pixels(), 160.0f);
	EXPECT_FLOAT_EQ(def->get_height_pixels(), 120.0f);
	EXPECT_FLOAT_EQ(def->get_frame_rate(), 24.0f);
	EXPECT_EQ(def->get_frame_count(), 1);
	// its script runs as the movie plays (the player knows little of it)
	for (int i = 0; i < 3; ++i)
		r->advance(1.0f / 24.0f, false);

	// the stage fills the viewport, a 160 by 120 corner of the surface
	draw(r);
	const RGBA stage{0x33, 0x66, 0xCC, 255};
	for (const auto& p : {std::make_pair(2, 2), std::make_pair(80, 60), std::make_pair(157, 117)})
		EXPECT_EQ(at(p.first, p.second), stage) << p.first << ", " << p.second;
	for (const auto& p : {std::make_pair(165, 60), std::make_pair(80, 125), std::make_pair(300, 230)})
		EXPECT_EQ(at(p.first, p.second), (RGBA{0, 0, 0, 255})) << p.first << ", " << p.second;
	expectNoGLError("haxe stage");
}

TEST_F(HaxeMovie, ItsEmbeddedGlyphFillsTheBoxFreeTypeGivesIt)
{
	SwfLog quiet;
	root* r = playBlockFontMovie({"-swf-version", "9", "-swf-header", "320:240:30:FFCC00", "-D", "no-swf-compress"},
	                             "FWS");
	if (Skipped)
		GTEST_SKIP() << "haxe is not installed";
	ASSERT_TRUE(r);
	movie_def_impl* def = r->get_movie_definition();
	font* block = nullptr;
	for (int id = 1; id < 64 && !block; ++id)
		block = def->get_font(id);
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(block->get_name(), "DejaVu Sans");
	const int index = block->get_code_index(kBlockCode);
	ASSERT_GE(index, 0);
	shape_character_def* glyph = block->get_glyph_by_index(index);
	ASSERT_NE(glyph, nullptr);
	EmBox em;
	ASSERT_TRUE(blockBox(&em));

	// one em of 100 pixels, the baseline at (110, 170)
	const float em_px = 100.0f;
	const float base_x = 110.0f;
	const float base_y = 170.0f;
	matrix m;
	m.m_[0][0] = m.m_[1][1] = em_px * 20.0f / kGlyphUnitsPerEm;
	m.m_[0][2] = base_x * 20.0f;
	m.m_[1][2] = base_y * 20.0f;
	array<fill_style> fills;
	fill_style green;
	green.set_color(rgba(0, 255, 0, 255));
	fills.push_back(green);
	const array<line_style> lines;
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	r->begin_display();
	glyph->display(m, cxform::identity, m.m_[0][0] / 20.0f, fills, lines);
	r->end_display();
	glFinish();

	const float x0 = base_x + em.x0 * em_px;
	const float x1 = base_x + em.x1 * em_px;
	const float y0 = base_y - em.top * em_px;
	const float y1 = base_y - em.bottom * em_px;
	ASSERT_GT(x1 - x0, 20.0f);
	ASSERT_GT(y1 - y0, 20.0f);
	const RGBA inside{0, 255, 0, 255};
	const RGBA stage{0xFF, 0xCC, 0x00, 255};
	for (float fx : {0.1f, 0.5f, 0.9f})
		for (float fy : {0.1f, 0.5f, 0.9f})
		{
			const int x = static_cast<int>(x0 + (x1 - x0) * fx);
			const int y = static_cast<int>(y0 + (y1 - y0) * fy);
			EXPECT_EQ(at(x, y), inside) << x << ", " << y;
		}
	const int mx = static_cast<int>((x0 + x1) / 2);
	const int my = static_cast<int>((y0 + y1) / 2);
	const std::pair<int, int> outside[] = {{static_cast<int>(x0) - 4, my},
	                                       {static_cast<int>(x1) + 4, my},
	                                       {mx, static_cast<int>(y0) - 4},
	                                       {mx, static_cast<int>(y1) + 4},
	                                       {5, 5}};
	for (const auto& p : outside)
		EXPECT_EQ(at(p.first, p.second), stage) << p.first << ", " << p.second;
	expectNoGLError("haxe glyph");
}
