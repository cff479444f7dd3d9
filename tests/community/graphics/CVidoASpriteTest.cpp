#include "community/graphics/CVidoASprite.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "fuzz/VidoFuzzCommon.h"
#include "tests/community/support/RecordingGraphics.h"
#include "tests/community/support/VidoGLTest.h"
#include "tools/writers/VidoResourceWriter.h"

#include <memory>
#include <string>

using kvtest::DrawnRegion;
using kvtest::RecordingGraphics;
using kvtest::VidoSpriteWriter;

namespace
{

std::unique_ptr<CVidoASprite> parse(const std::string& bytes)
{
	return std::unique_ptr<CVidoASprite>(new CVidoASprite(bytes.data(), static_cast<int>(bytes.size()), 0));
}

//! Two modules (4 x 3 at (0, 0), 5 x 2 at (8, 4)), a frame of both placed at
//! (1, 2) and (-3, 6) with the second flipped along y, and a second frame.
VidoSpriteWriter twoModules()
{
	VidoSpriteWriter w;
	w.module(0, 0, 4, 3);
	w.module(8, 4, 5, 2);
	w.frame({{0, 1, 2, 0}, {1, -3, 6, 2}}, -2, -1, 10, 9);
	w.frame({{1, 0, 0, 0}}, 0, 0, 5, 2);
	return w;
}

} // namespace

// Each frame module is placed at its offset, mirrored around the frame's origin
// under the caller's flips, with the record's transform combined by XOR.
TEST(CVidoASprite, PaintsFramesUnderFlipsAndRotation)
{
	auto s = parse(twoModules().build());
	ASSERT_EQ(s->GetFrameCount(), 2);
	RecordingGraphics g;
	s->PaintFrame(&g, 0, 100, 50, 0);
	s->PaintFrame(&g, 0, 100, 50, 1);
	s->PaintFrame(&g, 0, 100, 50, 3);
	const DrawnRegion want[] = {
		{nullptr, 0, 0, 4, 3, 0, 101, 52}, {nullptr, 8, 4, 5, 2, 1, 97, 56},
		// flip x: x - offset - width
		{nullptr, 0, 0, 4, 3, 2, 95, 52}, {nullptr, 8, 4, 5, 2, 3, 98, 56},
		// both flips; the second module's own flip y cancels the caller's
		{nullptr, 0, 0, 4, 3, 3, 95, 45}, {nullptr, 8, 4, 5, 2, 2, 98, 42},
	};
	ASSERT_EQ(g.Regions.size(), 6u);
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(g.Regions[i], want[i]) << i;

	// the transform codes of the eight flag combinations
	const int codes[8] = {0, 2, 1, 3, 5, 7, 4, 6};
	for (int flags = 0; flags < 8; ++flags)
	{
		g.Regions.clear();
		s->PaintModule(&g, 0, 0, 0, flags);
		ASSERT_EQ(g.Regions.size(), 1u);
		EXPECT_EQ(g.Regions[0].transform, codes[flags]) << flags;
	}
}

TEST(CVidoASprite, ReadsTheFileLayoutsOfTheFormat)
{
	// outside version 0x03DF a zero byte before a module record is skipped, and a
	// record that starts with another byte is read at once
	VidoSpriteWriter unpadded;
	unpadded.padModules(false);
	unpadded.module(5, 0, 4, 3);
	unpadded.module(8, 4, 5, 2);
	unpadded.frame({{1, 0, 0, 0}});
	auto a = parse(unpadded.build());
	ASSERT_EQ(a->GetFrameCount(), 1);
	EXPECT_EQ(a->GetModuleWidth(1), 5);
	RecordingGraphics ga;
	a->PaintModule(&ga, 0, 0, 0, 0);
	ASSERT_EQ(ga.Regions.size(), 1u);
	EXPECT_EQ(ga.Regions[0].sx, 5);
	// version 0x03DF: frame rectangles as signed bytes, no padding read
	VidoSpriteWriter old(0x03DF);
	old.module(0, 0, 1, 1);
	old.frame({{0, 0, 0, 0}}, -1, 0, 0xFF, 3);
	auto b = parse(old.build());
	int rect[4];
	b->GetFrameRect(rect, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(rect[0], -256) << "x -1 read from the byte 0xFF";
	EXPECT_EQ(b->GetFrameWidth(0), 0xFF);
	EXPECT_EQ(b->GetFrameHeight(0), 3);
	// module numbers above 255 take bits 6-7 of the record's flags byte
	VidoSpriteWriter many;
	for (int m = 0; m < 0x111; ++m)
		many.module(static_cast<int16_t>(m), 0, 1, 1);
	many.frame({{0x110, 0, 0, 3}});
	auto c = parse(many.build());
	ASSERT_EQ(c->GetFrameCount(), 1);
	RecordingGraphics g;
	c->PaintFrame(&g, 0, 0, 0, 0);
	ASSERT_EQ(g.Regions.size(), 1u);
	EXPECT_EQ(g.Regions[0].sx, 0x110);
	EXPECT_EQ(g.Regions[0].transform, 3);
	// collision rectangles under flag 0x2000, heights through their low 8 bits
	VidoSpriteWriter col(0x03DE, 0x2430);
	col.module(0, 0, 2, 0x1F3);
	col.frame({{0, 0, 0, 0}});
	col.collision(0, -4, -3, 5, 6);
	auto d = parse(col.build());
	EXPECT_EQ(d->GetFrameCollisionLeft(0), -4);
	EXPECT_EQ(d->GetFrameCollisionBottom(0), 6);
	EXPECT_EQ(d->GetModuleHeight(0), 0xF3);
}

// Descriptions that point outside their own tables, or are cut short, leave
// the sprite empty; out-of-range arguments draw nothing and answer 0.
TEST(CVidoASprite, EmptiesDescriptionsThatPointOutsideTheirTables)
{
	struct Case
	{
		const char* what;
		std::string bytes;
	};
	std::vector<Case> cases;
	{
		VidoSpriteWriter w = twoModules();
		w.Frames[1].modules[0].module = 2;
		cases.push_back({"a module number past the count", w.build()});
	}
	{
		VidoSpriteWriter w = twoModules();
		w.animation({{0, 1, 0, 0, 0}, {2, 1, 0, 0, 0}});
		cases.push_back({"an animation frame naming no frame", w.build()});
	}
	{
		std::string bytes = twoModules().build();
		// the second frame's first-record index (after header, modules, records, first frame record)
		const size_t frame1 = 2 + 4 + 2 + 2 * 9 + 2 + 3 * 6 + 2 + 4 + 2;
		bytes[frame1] = 5;
		cases.push_back({"a frame past the frame-module records", bytes});
	}
	{
		const std::string bytes = twoModules().build();
		cases.push_back({"cut short", bytes.substr(0, bytes.size() - 5)});
	}
	{
		// 4-byte records: three of them are 12 bytes, two whole 6-byte records
		VidoSpriteWriter w(0x03DE, 0x30);
		w.module(0, 0, 1, 1);
		w.frame({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
		cases.push_back({"three 4-byte records read as 6-byte ones", w.build()});
	}
	for (const Case& c : cases)
	{
		auto s = parse(c.bytes);
		EXPECT_EQ(s->GetFrameCount(), 0) << c.what;
		EXPECT_EQ(s->GetModuleCount(), 0) << c.what;
		RecordingGraphics g;
		s->PaintFrame(&g, 0, 0, 0, 0);
		s->PaintFrame(&g, 1, 0, 0, 0);
		EXPECT_TRUE(g.Regions.empty()) << c.what;
	}

	auto s = parse(twoModules().build());
	RecordingGraphics g;
	s->PaintFrame(&g, 2, 0, 0, 0);
	s->PaintFrame(&g, -1, 0, 0, 0);
	s->PaintModule(&g, 2, 0, 0, 0);
	s->PaintFModule(&g, 0, 2, 0, 0, 0, 0, 0);
	s->PaintAFrame(&g, 0, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(s->PaintAndUpdateCurrentAnimation(&g, 12, 0, 0, 0, 0, 0), 0);
	EXPECT_EQ(s->PaintAndUpdateCurrentAnimation(&g, -1, 0, 0, 0, 0, 0), 0);
	EXPECT_TRUE(g.Regions.empty());
	EXPECT_EQ(s->GetFrameWidth(9), 0);
	EXPECT_EQ(s->GetFrameModuleX(0, 2), 0);
	EXPECT_EQ(s->GetModuleWidth(-1), 0);
	EXPECT_EQ(s->GetAFrames(0), 0);
	EXPECT_EQ(s->GetCurrentAnimationFrame(40), 0);
	EXPECT_FALSE(s->IsAnimationDone(12));
}

TEST(CVidoASprite, AnimationSlotsCountPaintsAndStopOrLoop)
{
	VidoSpriteWriter w = twoModules();
	w.animation({{0, 3, 2, 1, 0}, {1, 2, 0, 0, 1}});
	const std::string bytes = w.build();
	for (bool loop : {false, true})
	{
		auto s = parse(bytes);
		RecordingGraphics g;
		s->SetCurrentAnimation(3, 0, loop);
		int frames[5];
		for (int& f : frames)
			f = s->PaintAndUpdateCurrentAnimation(&g, 3, 50, 60, 0, 0, 0);
		EXPECT_EQ(frames[0], 0);
		EXPECT_EQ(frames[2], 1);
		EXPECT_EQ(frames[4], loop ? 0 : 1);
		EXPECT_EQ(s->IsAnimationDone(3), !loop);
		EXPECT_EQ(s->GetCurrentAnimationFrame(0), 0) << "other slots untouched";
		// the first animation frame is offset by (2, 1), its frame's module by (1, 2)
		EXPECT_EQ(g.Regions[0].x, 50 + 2 + 1);
		EXPECT_EQ(g.Regions[0].y, 60 + 1 + 2);
	}
}

// A sheet's frames draw their pieces whole at their places: a piece taller
// than a module can be (its height is kept in a byte) comes in bands, one
// below the other, and pieces of the same pixels share one module of the image.
TEST(CVidoASprite, ASheetsPiecesDrawWholeAtTheirPlaces)
{
	kvtest::VidoSheetWriter sheet(3);
	sheet.piece(0, 20, 10, 30, 300, [](kvtest::VidoCanvas& c) {
		c.rect(0, 0, 30, 300, 0xFF0000FFu);
		c.rect(0, 299, 30, 1, 0xFFFF0000u);
	});
	for (int f : {1, 2})
		sheet.piece(f, 100 * f, 5, 10, 10, [](kvtest::VidoCanvas& c) { c.rect(0, 0, 10, 10, 0xFF00FF00u); });
	std::string sprite, image;
	sheet.build(sprite, image);
	auto s = parse(sprite);
	ASSERT_EQ(s->GetFrameCount(), 3);
	EXPECT_EQ(s->GetModuleCount(), 3) << "two bands and one shared square";
	RecordingGraphics g;
	for (int f = 0; f < 3; ++f)
		s->PaintFrame(&g, f, 0, 0, 0);
	ASSERT_EQ(g.Regions.size(), 4u);
	EXPECT_EQ(g.Regions[0].x, 20);
	EXPECT_EQ(g.Regions[0].y, 10);
	EXPECT_EQ(g.Regions[0].w, 30);
	EXPECT_EQ(g.Regions[0].h + g.Regions[1].h, 300) << "every row";
	EXPECT_EQ(g.Regions[1].y, 10 + g.Regions[0].h) << "the next band right below";
	EXPECT_EQ(g.Regions[2].sx, g.Regions[3].sx);
	EXPECT_EQ(g.Regions[2].sy, g.Regions[3].sy);
	EXPECT_EQ(g.Regions[3].x, 200);
	// the image holds the picture where the regions take it: RGBA rows from the image's last
	const int width = static_cast<unsigned char>(image[4]) | static_cast<unsigned char>(image[5]) << 8;
	const int height = static_cast<unsigned char>(image[6]) | static_cast<unsigned char>(image[7]) << 8;
	auto texel = [&](int x, int y) {
		const size_t at = 12 + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
		return static_cast<uint32_t>(static_cast<unsigned char>(image[at])) << 16 |
			static_cast<uint32_t>(static_cast<unsigned char>(image[at + 1])) << 8 |
			static_cast<unsigned char>(image[at + 2]);
	};
	EXPECT_EQ(texel(g.Regions[0].sx, g.Regions[0].sy), 0x0000FFu);
	EXPECT_EQ(texel(g.Regions[1].sx + 29, g.Regions[1].sy + g.Regions[1].h - 1), 0xFF0000u) << "the last row";
	EXPECT_EQ(texel(g.Regions[2].sx + 9, g.Regions[2].sy + 9), 0x00FF00u);
}

TEST(CVidoASprite, QueriesAndRectangles)
{
	auto s = parse(twoModules().build());
	int r[4];
	s->GetModuleRect(r, 1, 10, 20);
	EXPECT_EQ(r[2], 10 + 5 * 256);
	EXPECT_EQ(r[3], 20 + 2 * 256);
	s->GetFModuleRect(r, 0, 1, 0, 0, 0, 0, 0);
	EXPECT_EQ(r[0], -3 * 256);
	EXPECT_EQ(r[3], 6 * 256 + 2 * 256);
	s->GetFrameRect(r, 0, 0, 0, 1, 0, 0);
	EXPECT_EQ(r[0], -256 * (-2 + 10));
	EXPECT_EQ(r[1], 256 * -1);
	EXPECT_EQ(r[2] - r[0], 10 * 256);

	int colours[2] = {static_cast<int>(0x80102030u), static_cast<int>(0xFF0000FFu)};
	EXPECT_EQ(CVidoASprite::GenPalette(-1, colours, 2), colours);
	EXPECT_EQ(CVidoASprite::GenPalette(0, colours, 2), nullptr);
	int* grey = CVidoASprite::GenPalette(4, colours, 2);
	ASSERT_NE(grey, nullptr);
	EXPECT_EQ(static_cast<unsigned>(grey[0]), 0x80202020u);
	EXPECT_EQ(static_cast<unsigned>(grey[1]), 0xFF555555u);
	delete[] grey;
}

namespace
{
class CVidoASpriteGL : public kvtest::VidoGLTest
{
};
} // namespace

// Sprites of one image name share the root's registered texture; a frame of
// flipped and turned modules reads back with the texels where the transforms put them.
TEST_F(CVidoASpriteGL, DrawsFramesFromOneSharedImage)
{
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	vido::CGLImage* image = gradient();
	ASSERT_TRUE(root.RegisterImage("grad.gtx", image));
	VidoSpriteWriter w;
	w.module(0, 0, 4, 2);
	w.frame({{0, 0, 0, 0}, {0, 10, 0, 1}, {0, 20, 0, 4}});
	const std::string bytes = w.build();
	CVidoASprite a(bytes.data(), static_cast<int>(bytes.size()), 0), b(bytes.data(), static_cast<int>(bytes.size()), 0);
	a.LoadImage("grad", 1, false);
	b.LoadImage("grad", 1, false);
	EXPECT_EQ(a.GetImage(), image);
	EXPECT_EQ(b.GetImage(), image);
	EXPECT_EQ(root.GetImageCount(), 1);

	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	a.PaintFrame(G.get(), 0, 100, 100, 0);
	G->EndDraw2D();
	// plain: texel (3, 1) at the module's right end of row 1
	EXPECT_EQ(ui(103, 101), gradientTexel(3, 1));
	EXPECT_EQ(ui(100, 100), gradientTexel(0, 0));
	// flipped along x: texel (0, 0) at the right end
	EXPECT_EQ(ui(113, 100), gradientTexel(0, 0));
	// turned a quarter: 2 wide and 4 high
	EXPECT_FALSE(ui(120, 103) == (kvtest::RGBA{0, 0, 0, 255}));
	EXPECT_EQ(ui(122, 100), (kvtest::RGBA{0, 0, 0, 255}));
	delete image;
}

// The animation's timer counts paints: each frame shows for its duration,
// then the next; a looping animation starts again, one that does not stays.
TEST_F(CVidoASpriteGL, AnimationFramesShowForTheirDurations)
{
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	vido::CGLImage* image = gradient();
	ASSERT_TRUE(root.RegisterImage("grad.gtx", image));
	VidoSpriteWriter w;
	w.module(0, 0, 4, 4);
	w.module(8, 4, 4, 4);
	w.frame({{0, 0, 0, 0}});
	w.frame({{1, 0, 0, 0}});
	w.animation({{0, 3, 0, 0, 0}, {1, 2, 0, 0, 0}});
	const std::string bytes = w.build();
	for (bool loop : {false, true})
	{
		CVidoASprite s(bytes.data(), static_cast<int>(bytes.size()), 0);
		s.LoadImage("grad", 1, false);
		s.SetCurrentAnimation(0, loop);
		std::string shown;
		for (int call = 0; call < 7; ++call)
		{
			clear(0, 0, 0);
			G->BeginDraw2D(320, 480);
			G->ResetClip();
			s.PaintAndUpdateCurrentAnimation(G.get(), 100, 100, 0, 0, 0);
			G->EndDraw2D();
			const kvtest::RGBA at = ui(101, 101);
			shown += at == gradientTexel(1, 1) ? '0' : at == gradientTexel(9, 5) ? '1' : '?';
		}
		EXPECT_EQ(shown, loop ? "0001100" : "0001111") << loop;
	}
	delete image;
}

// A description at the format's largest counts, its frames and animations
// sharing their records: read whole, while drawing every frame and animation
// would visit billions of frame modules. The sprite fuzz target's walk stays
// within its budget, which grows with the bytes; a usual sprite is walked whole
// within the same kind of budget.
TEST(CVidoASprite, TheLargestCountsAreReadAndWalkedWithinABudget)
{
	const std::string crowded = kvtest::vidoCrowdedSprite(65535);
	auto s = parse(crowded);
	ASSERT_EQ(s->GetModuleCount(), 65535);
	ASSERT_EQ(s->GetFrameCount(), 65535);
	ASSERT_EQ(s->GetAnimationCount(), 65535);
	EXPECT_EQ(s->GetFModules(65534), 255);
	EXPECT_EQ(s->GetAFrames(65534), 255);
	kvfuzz::VidoCountingGraphics g;
	const long budget = 4 * static_cast<long>(crowded.size()) + 65536;
	const kvfuzz::SpriteWalk w = kvfuzz::WalkSprite(*s, g, budget);
	EXPECT_FALSE(w.whole);
	EXPECT_LE(w.visits, budget);
	EXPECT_LE(w.frameRegions, 3 * w.fmodules);

	const std::string menu = kvtest::vidoMenuSprite();
	auto usual = parse(menu);
	ASSERT_EQ(usual->GetFrameCount(), kvtest::kVidoMenuFrames);
	kvfuzz::VidoCountingGraphics h;
	const kvfuzz::SpriteWalk all = kvfuzz::WalkSprite(*usual, h, 4 * static_cast<long>(menu.size()) + 65536);
	EXPECT_TRUE(all.whole);
	EXPECT_EQ(all.frameRegions, 3 * all.fmodules) << "every frame painted under the three flag sets";
}

TEST(CVidoASprite, DecodesPalettedModulePixels)
{
	const int colours[2] = {0x00FF0000, 0x0000FF00};
	struct Case
	{
		int encoding;
		std::vector<unsigned char> data;
		std::vector<unsigned char> pixels;
	} const cases[] = {
		{0x0200, {0xA0}, {1, 0, 1, 0, 0, 0}},
		{0x0400, {0x1B, 0xC0}, {0, 1, 2, 3, 3, 0}},
		{0x1600, {0x12, 0x34, 0x56, 0x78}, {1, 2, 3, 4, 5, 6}},
		{0x5602, {9, 8, 7}, {9, 8, 7, 0, 0, 0}},
		{0x27F1, {5, 0x83, 2, 0x90}, {5, 2, 2, 2, 0, 0}},
		{0x56F2, {0x82, 7, 6, 3, 1}, {7, 6, 1, 1, 1, 0}},
		{0x64F0, {0x05, 0x00}, {1, 1, 1, 0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		const std::vector<unsigned char> b = CVidoASprite::DecodeImage(c.encoding, c.data.data(),
			static_cast<int>(c.data.size()), 3, 2, colours, 2);
		ASSERT_EQ(b.size(), 16u + 4 + 6) << std::hex << c.encoding;
		EXPECT_EQ(b[0], 8);
		EXPECT_EQ(b[2], 3);
		EXPECT_EQ(b[4], 2);
		EXPECT_EQ(b[8] | b[9] << 8, 0xF81F);
		EXPECT_EQ(b[16] | b[17] << 8, 0xF800) << "red as R5G6B5";
		EXPECT_EQ(std::vector<unsigned char>(b.begin() + 20, b.end()), c.pixels) << std::hex << c.encoding;
	}
	EXPECT_TRUE(CVidoASprite::DecodeImage(0x1234, nullptr, 0, 3, 2, colours, 2).empty());
	EXPECT_TRUE(CVidoASprite::DecodeImage(0x5602, nullptr, 0, 0, 2, colours, 2).empty());
}
