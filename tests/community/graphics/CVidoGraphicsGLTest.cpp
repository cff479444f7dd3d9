#include "community/graphics/CVidoGraphicsGL.h"

#include "community/graphics/CGLImage.h"
#include "tests/community/support/VidoGLTest.h"
#include "tools/writers/VidoResourceWriter.h"

#include <GLES/gl.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vido;
using kvtest::RGBA;

namespace
{

class CVidoGraphicsGLTest : public kvtest::VidoGLTest
{
protected:
	const RGBA Black{0, 0, 0, 255};

	//! Colour channels within tol (blending leaves the framebuffer's alpha aside).
	static bool rgbNear(const RGBA& want, const RGBA& got, int tol)
	{
		return kvtest::near(RGBA{want.r, want.g, want.b, got.a}, got, tol);
	}

	//! The pixels of a window of the page.
	std::vector<RGBA> window(int x0, int y0, int w, int h) const
	{
		std::vector<RGBA> v;
		for (int y = y0; y < y0 + h; ++y)
			for (int x = x0; x < x0 + w; ++x)
				v.push_back(ui(x, y));
		return v;
	}
};

TEST_F(CVidoGraphicsGLTest, ThePassMapsTheLandscapePageOntoThePortraitFramebuffer)
{
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->SetARGBColor(0xFFFF0000);
	G->FillRect(0, 0, 4, 2);
	G->SetARGBColor(0xFF0000FF);
	G->FillRect(476, 318, 4, 2);
	G->EndDraw2D();
	// UI (x, y) lands on the framebuffer's column 319 - y and row 479 - x (GL rows from the bottom)
	EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(319, 479));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(318, 476));
	EXPECT_EQ(Black, pixel(317, 479));
	EXPECT_EQ(Black, pixel(319, 475));
	EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(0, 0));
	EXPECT_EQ((RGBA{0, 0, 255, 255}), ui(479, 319));
	EXPECT_EQ(Black, ui(475, 319));
	GLint mode = 0;
	glGetIntegerv(GL_MATRIX_MODE, &mode);
	EXPECT_EQ(GL_PROJECTION, mode); // the pass ends in projection mode
	GLint depth = 0;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	EXPECT_EQ(1, depth);
}

TEST_F(CVidoGraphicsGLTest, UnclippedRegionsShowTheCornerTable)
{
	std::unique_ptr<CGLImage> img(gradient());
	ASSERT_EQ(16, img->GetWidth());
	// source (2, 3, 4, 2): code 0 shows it as stored, code 1 upside down, code 5
	// turned a quarter (the destination's left column is the source's first row,
	// read from its last column down), code 7 transposed
	const struct
	{
		int code;
		int across, down;
		int (*sx)(int i, int j);
		int (*sy)(int i, int j);
	} cases[] = {
		{0, 4, 2, [](int i, int) { return 2 + i; }, [](int, int j) { return 3 + j; }},
		{1, 4, 2, [](int i, int) { return 2 + i; }, [](int, int j) { return 4 - j; }},
		{2, 4, 2, [](int i, int) { return 5 - i; }, [](int, int j) { return 3 + j; }},
		{5, 2, 4, [](int, int j) { return 5 - j; }, [](int i, int) { return 3 + i; }},
		{7, 2, 4, [](int, int j) { return 2 + j; }, [](int i, int) { return 3 + i; }},
	};
	for (const auto& c : cases)
	{
		clear(0, 0, 0);
		G->BeginDraw2D(320, 480);
		G->ResetClip();
		G->DrawRegion(img.get(), 2, 3, 4, 2, c.code, 100, 60, 0);
		G->EndDraw2D();
		for (int j = 0; j < c.down; ++j)
			for (int i = 0; i < c.across; ++i)
				EXPECT_EQ(gradientTexel(c.sx(i, j), c.sy(i, j)), ui(100 + i, 60 + j))
					<< "code " << c.code << " pixel " << i << ", " << j;
		EXPECT_EQ(Black, ui(100 + c.across, 60));
		EXPECT_EQ(Black, ui(100, 60 + c.down));
	}
}

TEST_F(CVidoGraphicsGLTest, ClippedRegionsMatchTheUnclippedDrawCutAtTheClip)
{
	std::unique_ptr<CGLImage> img(gradient());
	const int x = 40, y = 50, w = 9, h = 6;
	for (int code = 0; code < 8; ++code)
	{
		const int D = code >= 4 ? h : w, E = code >= 4 ? w : h;
		clear(0, 0, 0);
		G->BeginDraw2D(320, 480);
		G->ResetClip();
		G->DrawRegion(img.get(), 3, 5, w, h, code, x, y, 0);
		G->EndDraw2D();
		const std::vector<RGBA> whole = window(x - 2, y - 2, D + 4, E + 4);

		const struct
		{
			const char* edge;
			int cx, cy, cw, ch;
		} clips[] = {{"left", x + 3, 0, 480, 320}, {"right", 0, 0, x + D - 3, 320}, {"top", 0, y + 2, 480, 320},
			{"bottom", 0, 0, 480, y + E - 2}, {"corner", x + 1, y + 1, D - 3, E - 3}};
		for (const auto& c : clips)
		{
			clear(0, 0, 0);
			G->BeginDraw2D(320, 480);
			G->SetClip(c.cx, c.cy, c.cw, c.ch);
			G->DrawRegion(img.get(), 3, 5, w, h, code, x, y, 0);
			G->EndDraw2D();
			const std::vector<RGBA> cut = window(x - 2, y - 2, D + 4, E + 4);
			for (int j = 0; j < E + 4; ++j)
				for (int i = 0; i < D + 4; ++i)
				{
					const int px = x - 2 + i, py = y - 2 + j;
					const bool inside = px >= c.cx && px < c.cx + c.cw && py >= c.cy && py < c.cy + c.ch;
					const size_t k = static_cast<size_t>(j * (D + 4) + i);
					EXPECT_EQ(inside ? whole[k] : Black, cut[k])
						<< "code " << code << " clipped at the " << c.edge << ", pixel " << px << ", " << py;
				}
		}
	}
}

TEST_F(CVidoGraphicsGLTest, UntintedRegionsDrawWhiteAndLeaveTheColourWhite)
{
	std::unique_ptr<CGLImage> img(gradient());
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->EnableTextureBlend(true);
	G->SetARGBColor(0xFF00FF80); // modulates: red gone, green kept, blue halved
	G->DrawRegion(img.get(), 0, 0, 2, 2, 0, 10, 10, 0);
	EXPECT_EQ(0xFF00FF80u, G->GetColor());
	G->EnableTextureBlend(false);
	G->SetARGBColor(0xFF00FF80);
	G->DrawRegion(img.get(), 0, 0, 2, 2, 0, 20, 10, 0);
	EXPECT_EQ(0xFFFFFFFFu, G->GetColor());
	G->FillRect(30, 10, 2, 2); // fills white now
	G->EndDraw2D();
	const RGBA t = gradientTexel(0, 0);
	EXPECT_TRUE(kvtest::near(RGBA{0, t.g, static_cast<uint8_t>(t.b * 128 / 255), 255}, ui(10, 10), 1)) << ui(10, 10);
	EXPECT_EQ(t, ui(20, 10));
	EXPECT_EQ((RGBA{255, 255, 255, 255}), ui(31, 11));
	// the GL colour is put back to white after each draw
	GLfixed c[4] = {0, 0, 0, 0};
	glGetFixedv(GL_CURRENT_COLOR, c);
	EXPECT_EQ(0x10000, c[0]);
	EXPECT_EQ(0x10000, c[3]);
}

TEST_F(CVidoGraphicsGLTest, TheReflectionHangsMirroredAtHalfHeightWithAQuarterOfTheAlpha)
{
	// a 64 x 64 texture: source rows 0 to 56 are red, below them blue
	std::string data;
	for (int row = 0; row < 64; ++row)
		for (int x = 0; x < 64; ++x)
		{
			const bool red = 63 - row < 57;
			data += std::string(red ? "\xFF\x00\x00\xFF" : "\x00\x00\xFF\xFF", 4);
		}
	std::unique_ptr<CGLImage> img(gtx(kvtest::vidoImageStream(0x1908, 0x1401, 64, 64, data)));
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->EnableShadow(true);
	G->DrawRegion(img.get(), 0, 0, 57, 57, 1, 50, 30, 0);
	G->EnableShadow(false);
	G->EndDraw2D();
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(50, 30));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(106, 86));
	// the reflection covers (50, 87) to (107, 115): red at a quarter over black
	const RGBA quarter{64, 0, 0, 255};
	EXPECT_TRUE(rgbNear(quarter, ui(50, 87), 1)) << ui(50, 87);
	EXPECT_TRUE(rgbNear(quarter, ui(106, 114), 1)) << ui(106, 114);
	EXPECT_EQ(Black, ui(50, 115));
	EXPECT_EQ(Black, ui(107, 100));
}

TEST_F(CVidoGraphicsGLTest, RectanglesAreClippedAndTrianglesAreNot)
{
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->SetARGBColor(0xFF00FF00);
	G->FillRect(-10, -10, 20, 20);
	G->FillRect(470, 0, 20, 5);
	G->SetClip(100, 100, 50, 50);
	G->SetARGBColor(0xFFFF0000);
	G->FillRect(90, 90, 30, 30);
	G->FillRect(200, 200, 5, 5); // outside: nothing
	G->FillTriangle(300, 100, 340, 100, 300, 140); // outside the clip, drawn all the same
	G->SetARGBColor(0x80FFFFFF);
	G->FillRect(0, 0, 480, 320); // clipped to 100..150, blends half white over what is there
	G->EndDraw2D();
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(9, 9));
	EXPECT_EQ(Black, ui(10, 9));
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(479, 4));
	EXPECT_EQ(Black, ui(469, 4));
	EXPECT_EQ(Black, ui(479, 5));
	EXPECT_TRUE(rgbNear(RGBA{255, 128, 128, 255}, ui(100, 100), 1)) << ui(100, 100);
	EXPECT_TRUE(rgbNear(RGBA{255, 128, 128, 255}, ui(119, 119), 1)) << ui(119, 119);
	EXPECT_TRUE(rgbNear(RGBA{128, 128, 128, 255}, ui(120, 120), 1)) << ui(120, 120);
	EXPECT_EQ(Black, ui(99, 120));
	EXPECT_EQ(Black, ui(150, 120));
	EXPECT_EQ(Black, ui(202, 202));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(305, 105));
}

TEST_F(CVidoGraphicsGLTest, LinesRunThroughPixelCentres)
{
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->SetARGBColor(0xFFFFFF00);
	G->DrawLine(0, 0, 10, 0);
	G->DrawLine(200, 100, 200, 110);
	G->SetClip(0, 0, 300, 300);
	G->DrawLine(290, 50, 320, 50); // clipped at column 299
	G->EndDraw2D();
	const RGBA yellow{255, 255, 0, 255};
	for (int x = 0; x < 10; ++x)
		EXPECT_EQ(yellow, ui(x, 0)) << x;
	EXPECT_EQ(Black, ui(0, 1));
	for (int y = 100; y < 110; ++y)
		EXPECT_EQ(yellow, ui(200, y)) << y;
	EXPECT_EQ(Black, ui(199, 105));
	EXPECT_EQ(Black, ui(201, 105));
	EXPECT_EQ(yellow, ui(298, 50));
	EXPECT_EQ(Black, ui(300, 50));
}

TEST_F(CVidoGraphicsGLTest, ScaleBracketsScaleAboutTheirPointAndKeepTheClipOnScreen)
{
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->BeginScale(2, 2, 240, 160);
	EXPECT_EQ(120, G->GetClipX());
	EXPECT_EQ(80, G->GetClipY());
	EXPECT_EQ(160, G->GetClipHeight());
	G->SetARGBColor(0xFFFF0000);
	G->FillRect(120, 80, 5, 5); // the screen's top-left 10 x 10
	G->FillRect(0, 0, 100, 100); // wholly outside the scaled clip
	G->EndScale();
	EXPECT_EQ(0, G->GetClipX());
	EXPECT_EQ(320, G->GetClipHeight());
	G->SetARGBColor(0xFF0000FF);
	G->FillRect(470, 310, 10, 10);
	G->EndDraw2D();
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(0, 0));
	EXPECT_EQ((RGBA{255, 0, 0, 255}), ui(9, 9));
	EXPECT_EQ(Black, ui(10, 10));
	EXPECT_EQ((RGBA{0, 0, 255, 255}), ui(479, 319));

	// a second BeginScale overwrites the saved clip: EndScale restores the first bracket's
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->BeginScale(2, 2, 240, 160);
	G->BeginScale(2, 2, 240, 160);
	G->EndScale();
	EXPECT_EQ(120, G->GetClipX());
	EXPECT_EQ(160, G->GetClipHeight());
	G->EndDraw2D();

	// the 3D-page variant scales inside the current matrices
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->BeginScaleIn3D(0.5f, 0.5f, 0, 0);
	EXPECT_EQ(0, G->GetClipX());
	EXPECT_EQ(640, G->GetClipHeight());
	G->EndScaleIn3D();
	EXPECT_EQ(320, G->GetClipHeight());
	GLfixed m[16];
	glGetFixedv(GL_MODELVIEW_MATRIX, m);
	EXPECT_NEAR(0, m[0], 1);
	EXPECT_NEAR(0x10000, m[1], 1); // the pass's quarter turn, unscaled again
	G->EndDraw2D();
}

TEST_F(CVidoGraphicsGLTest, RotationTurnsAboutItsPoint)
{
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->SetARGBColor(0xFF00FF00);
	G->BeginRotate(180, 100, 100);
	G->FillRect(100, 100, 10, 4); // turned half round: (90, 96) to (100, 100)
	G->EndRotate();
	G->EndDraw2D();
	EXPECT_EQ((RGBA{0, 255, 0, 255}), ui(95, 98));
	EXPECT_EQ(Black, ui(105, 102));
}

TEST_F(CVidoGraphicsGLTest, TheThreeDimensionalBracketLoadsItsPerspective)
{
	G->BeginDraw2D(320, 480);
	G->EnableBatch(true);
	G->BeginDraw3D();
	EXPECT_FALSE(G->IsBatchEnabled());
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	GLfixed p[16], mv[16];
	glGetFixedv(GL_PROJECTION_MATRIX, p);
	glGetFixedv(GL_MODELVIEW_MATRIX, mv);
	const double f = 1.0 / std::tan(60 * 0.008726646);
	const double proj[16] = {f / 0.6666667, 0, 0, 0, 0, f, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0};
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(proj[i] * 65536, p[i], 2) << "projection " << i;
	// a quarter turn back about z after a half turn about x
	const double model[16] = {0, -1, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(model[i] * 65536, mv[i], 2) << "model-view " << i;
	GLint depth = 0;
	glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
	EXPECT_EQ(2, depth);
	G->EndDraw3D();
	EXPECT_FALSE(G->IsBatchEnabled());
	G->EndDraw2D();
	glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
	EXPECT_EQ(1, depth);
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	EXPECT_EQ(1, depth);
}

TEST_F(CVidoGraphicsGLTest, BatchedRegionsAreDrawnWhenTheirRegionsFillUp)
{
	std::unique_ptr<CGLImage> img(gradient());
	clear(0, 0, 0);
	G->EnableBatch(true);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	G->EnableTextureBlend(true);
	// 40 colours (more than the 32 regions), then 600 quads of one (more than 512)
	for (int i = 0; i < 40; ++i)
	{
		G->SetARGBColor(0xFF000000u | (0x10000u * (i + 1)) | 0xFFFF);
		G->DrawRegion(img.get(), 0, 0, 1, 1, 0, i, 0, 0);
	}
	EXPECT_LE(G->GetRegionCount(), CVidoGraphicsGL::MAX_REGIONS);
	G->SetARGBColor(0xFFFFFFFF);
	for (int i = 0; i < 600; ++i)
		G->DrawRegion(img.get(), 0, 0, 1, 1, 0, i % 480, 10 + i / 480, 0);
	G->EndDraw2D();
	G->EnableBatch(false);
	for (int i = 0; i < 40; ++i)
	{
		const RGBA t = gradientTexel(0, 0);
		EXPECT_TRUE(kvtest::near(RGBA{static_cast<uint8_t>(t.r * (i + 1) / 255), t.g, t.b, 255}, ui(i, 0), 1))
			<< i << " " << ui(i, 0);
	}
	for (int i = 0; i < 600; ++i)
		ASSERT_EQ(gradientTexel(0, 0), ui(i % 480, 10 + i / 480)) << i;
}

} // namespace
