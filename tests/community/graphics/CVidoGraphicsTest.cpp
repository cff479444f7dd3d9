#include "community/graphics/CVidoGraphics.h"

#include "community/graphics/CVidoImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vido;

namespace
{

struct Region
{
	int sx, sy, w, h, transform, x, y;
	bool operator==(const Region& o) const
	{
		return sx == o.sx && sy == o.sy && w == o.w && h == o.h && transform == o.transform && x == o.x && y == o.y;
	}
};

std::ostream& operator<<(std::ostream& os, const Region& r)
{
	return os << "src (" << r.sx << ", " << r.sy << ", " << r.w << ", " << r.h << ") code " << r.transform << " at ("
			  << r.x << ", " << r.y << ")";
}

// A context that records what reaches its unclipped operations.
class RecordingGraphics : public CVidoGraphics
{
public:
	int ToNativeColor(unsigned) override { return 0; }
	int ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawRegion_NoClip_NoTranslat(CVidoImage*, int sx, int sy, int w, int h, int t, int x, int y,
		unsigned) override
	{
		Regions.push_back({sx, sy, w, h, t, x, y});
	}
	void FillRect(int, int, int, int) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override { Lines.push_back({x1, y1, x2, y2}); }
	void DrawCircle(int cx, int cy, int r) override { Circles.push_back({cx, cy, r, GetClipX(), GetClipY()}); }
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, CVidoImage*, void*, int, int, unsigned) override {}

	std::vector<Region> Regions;
	std::vector<std::vector<int>> Lines;
	std::vector<std::vector<int>> Circles;
};

TEST(CVidoGraphics, ColourSettersKeepOrReplaceTheirBytes)
{
	RecordingGraphics g;
	EXPECT_EQ(0xFF000000u, g.GetColor());
	g.SetARGBColor(0x80112233);
	g.SetColor(0x445566);
	EXPECT_EQ(0x80445566u, g.GetColor());
	g.SetColor(0x01445566); // the top byte is ORed into the alpha
	EXPECT_EQ(0x81445566u, g.GetColor());
	g.SetOpacity(0x1FF);
	EXPECT_EQ(0xFF445566u, g.GetColor());
	EXPECT_EQ(2, CVidoGraphics::TransformToFlag(1));
	EXPECT_EQ(5, CVidoGraphics::TransformToFlag(7));
	EXPECT_EQ(0, CVidoGraphics::TransformToFlag(8));
	EXPECT_EQ(0, CVidoGraphics::TransformToFlag(-1));
}

TEST(CVidoGraphics, ClipFollowsTheTargetImageAndRestoresExactly)
{
	RecordingGraphics g;
	CVidoMutableImage target(100, 50, 8);
	g.SetImage(&target);
	EXPECT_EQ(0, g.GetClipX());
	EXPECT_EQ(50, g.GetClipHeight());
	g.SetClip(-5, 10, 200, 100); // clamped to the target
	EXPECT_EQ(0, g.GetClipX());
	EXPECT_EQ(10, g.GetClipY());
	EXPECT_EQ(40, g.GetClipHeight());
	EXPECT_EQ(50, g.GetClipY() + g.GetClipHeight());
	g.SetClip(7, 8, 20, 30);
	g.SaveClip();
	g.SetClip(0, 0, 1, 1);
	g.LoadClip();
	EXPECT_EQ(7, g.GetClipX());
	EXPECT_EQ(8, g.GetClipY());
	EXPECT_EQ(30, g.GetClipHeight());
}

TEST(CVidoGraphics, DrawImageAnchorsItsCorner)
{
	RecordingGraphics g;
	CVidoMutableImage target(480, 320, 8);
	g.SetImage(&target);
	CVidoMutableImage img(11, 6, 8);
	const struct
	{
		int anchor, x, y;
	} cases[] = {{0, 100, 100}, {9, 95, 100}, {1, 95, 100}, {8, 89, 100}, {34, 100, 97}, {32, 100, 94}, {3, 95, 97}};
	for (const auto& c : cases)
	{
		g.Regions.clear();
		g.DrawImage(&img, 100, 100, c.anchor);
		ASSERT_EQ(1u, g.Regions.size()) << c.anchor;
		EXPECT_EQ((Region{0, 0, 11, 6, 0, c.x, c.y}), g.Regions[0]) << c.anchor;
	}
	g.Regions.clear();
	g.DrawImage(nullptr, 0, 0, 0);
	EXPECT_TRUE(g.Regions.empty());
}

TEST(CVidoGraphics, RegionsGiveUpTheSourceEndsTheirCodeShowsAtTheClip)
{
	RecordingGraphics g;
	CVidoMutableImage target(480, 320, 8);
	g.SetImage(&target);
	g.SetClip(20, 30, 100, 100); // left 20, top 30, right 120, bottom 130
	CVidoMutableImage img(64, 64, 8);
	// source (sx 4, sy 6, w 10, h 8); a destination 3 pixels over one edge
	const struct
	{
		int code, x, y;
		Region want;
	} cases[] = {
		// no axis swap: 10 across, 8 down
		{0, 17, 50, {7, 6, 7, 8, 0, 20, 50}},
		{2, 17, 50, {4, 6, 7, 8, 2, 20, 50}},
		{0, 113, 50, {4, 6, 7, 8, 0, 113, 50}},
		{2, 113, 50, {7, 6, 7, 8, 2, 113, 50}},
		{0, 50, 27, {4, 9, 10, 5, 0, 50, 30}},
		{1, 50, 27, {4, 6, 10, 5, 1, 50, 30}},
		{0, 50, 125, {4, 6, 10, 5, 0, 50, 125}},
		{3, 50, 125, {4, 9, 10, 5, 3, 50, 125}},
		// axis swap: 8 across, 10 down; the left edge shows the first source row
		// for codes 5 and 7, the top edge the first source column for 6 and 7
		{4, 17, 50, {4, 6, 10, 5, 4, 20, 50}},
		{5, 17, 50, {4, 9, 10, 5, 5, 20, 50}},
		{6, 17, 50, {4, 6, 10, 5, 6, 20, 50}},
		{7, 17, 50, {4, 9, 10, 5, 7, 20, 50}},
		{4, 115, 50, {4, 9, 10, 5, 4, 115, 50}},
		{5, 115, 50, {4, 6, 10, 5, 5, 115, 50}},
		{4, 50, 27, {4, 6, 7, 8, 4, 50, 30}},
		{6, 50, 27, {7, 6, 7, 8, 6, 50, 30}},
		{5, 50, 123, {7, 6, 7, 8, 5, 50, 123}},
		{7, 50, 123, {4, 6, 7, 8, 7, 50, 123}},
	};
	for (const auto& c : cases)
	{
		g.Regions.clear();
		g.DrawRegion(&img, 4, 6, 10, 8, c.code, c.x, c.y, 0);
		ASSERT_EQ(1u, g.Regions.size()) << "code " << c.code << " at " << c.x << ", " << c.y;
		EXPECT_EQ(c.want, g.Regions[0]) << "code " << c.code << " at " << c.x << ", " << c.y;
	}

	// wholly outside, a code outside the table and a null image draw nothing
	g.Regions.clear();
	g.DrawRegion(&img, 0, 0, 10, 10, 0, 10, 50, 0);
	g.DrawRegion(&img, 0, 0, 10, 10, 0, 120, 50, 0);
	g.DrawRegion(&img, 0, 0, 10, 10, 8, 50, 50, 0);
	g.DrawRegion(&img, 0, 0, 10, 10, -1, 50, 50, 0);
	g.DrawRegion(nullptr, 0, 0, 10, 10, 0, 50, 50, 0);
	EXPECT_TRUE(g.Regions.empty());
}

TEST(CVidoGraphics, LinesAreClippedToTheRectangle)
{
	const struct
	{
		int in[4];
		bool kept;
		int out[4];
	} cases[] = {
		{{-10, 5, 10, 5}, true, {0, 5, 10, 5}},
		{{5, -10, 5, 200}, true, {5, 0, 5, 99}},
		{{-10, -10, 110, 110}, true, {0, 0, 99, 99}},
		{{50, 50, 60, 60}, true, {50, 50, 60, 60}},
		{{-5, 1, -1, 90}, false, {-5, 1, -1, 90}},
		{{0, 100, 99, 100}, false, {0, 100, 99, 100}},
		{{-2000000000, 5, 2000000000, 5}, true, {0, 5, 99, 5}},
	};
	for (const auto& c : cases)
	{
		int rect[4] = {0, 0, 100, 100};
		int line[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
		EXPECT_EQ(c.kept, ClipLine(rect, line)) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(c.out[i], line[i]) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
	}
	EXPECT_EQ(1, findRegion(5, -1, 10, 10));
	EXPECT_EQ(2 + 4, findRegion(10, 10, 10, 10));
	EXPECT_EQ(8, findRegion(-1, 5, 10, 10));

	int rect[4] = {10, 20, 100, 100};
	int line[4] = {0, 50, 50, 50};
	EXPECT_TRUE(ClipLine(rect, line));
	EXPECT_EQ(10, line[0]);
	EXPECT_EQ(50, line[2]);

	// end points at the far ends of int against a clip at the other end: the
	// crossing products pass 2^63, and the result is still exact arithmetic's
	const int hi = 2147483647, lo = -hi - 1;
	const struct
	{
		int rect[4];
		int in[4];
		int out[4];
	} far[] = {
		{{hi - 100, hi - 100, 100, 100}, {lo, lo + 7, hi, hi - 3}, {hi - 98, hi - 100, hi - 1, hi - 3}},
		{{lo, lo, 100, 100}, {hi, hi - 5, lo + 10, lo + 50}, {lo + 61, lo + 99, lo + 10, lo + 50}},
		{{hi - 100, lo, 100, 100}, {lo, hi, hi - 50, lo + 20}, {hi - 100, lo + 70, hi - 50, lo + 20}},
	};
	for (const auto& c : far)
	{
		int r[4] = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
		int l[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
		EXPECT_TRUE(ClipLine(r, l)) << c.rect[0] << "," << c.rect[1];
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(c.out[i], l[i]) << c.rect[0] << "," << c.rect[1] << " [" << i << "]";
	}
}

TEST(CVidoGraphics, OutlinesDrawTheirEdgesAndCornersInsideBoxes)
{
	RecordingGraphics g;
	CVidoMutableImage target(480, 320, 8);
	g.SetImage(&target);
	g.DrawRect(10, 20, 30, 40);
	const std::vector<std::vector<int>> rect = {{10, 20, 40, 20}, {10, 60, 40, 60}, {10, 20, 10, 60}, {40, 20, 40, 60}};
	EXPECT_EQ(rect, g.Lines);

	g.Lines.clear();
	g.SetClip(1, 2, 300, 200);
	g.DrawRoundRect(10, 20, 30, 40, 5, 7);
	const std::vector<std::vector<int>> edges = {{15, 20, 35, 20}, {15, 60, 35, 60}, {10, 27, 10, 53}, {40, 27, 40, 53}};
	EXPECT_EQ(edges, g.Lines);
	const std::vector<std::vector<int>> corners = {
		{15, 25, 5, 10, 20}, {35, 25, 5, 35, 20}, {15, 55, 5, 10, 55}, {35, 55, 5, 35, 55}};
	EXPECT_EQ(corners, g.Circles);
	EXPECT_EQ(1, g.GetClipX()); // put back as it was
	EXPECT_EQ(200, g.GetClipHeight());
}

} // namespace
