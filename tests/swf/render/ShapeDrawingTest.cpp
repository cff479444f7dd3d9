#include "swf/image/image.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/SwfGLTest.h"

using namespace kvtest;
using namespace vqswf;

namespace
{
const SwfColor kRed{255, 0, 0, 255};
const SwfColor kGreen{0, 255, 0, 255};
const SwfColor kBlue{0, 0, 255, 255};
const RGBA kBlack{0, 0, 0, 255};

// pixels to twips

std::string placeAt(int id, int depth, int x = 0, int y = 0)
{
	SwfPlace p;
	p.character_id = id;
	p.depth = depth;
	p.matrix = swfTranslation(tw(x), tw(y));
	return swfPlaceObject2(p);
}

std::string squareOf(int id, SwfColor c, int x0, int y0, int x1, int y1)
{
	SwfShape s;
	s.solidFill(c).change(1, -1, -1).rectangle(tw(x0), tw(y0), tw(x1), tw(y1));
	return s.tag(id, tw(x0), tw(x1), tw(y0), tw(y1));
}
} // namespace

class ShapeDrawing : public SwfGLTest
{
};

TEST_F(ShapeDrawing, SolidFillCoversItsPixelsAndEvenOddLeavesTheHole)
{
	SwfShape s;
	// two squares of one path style: the inner one is a hole
	s.solidFill(kRed).change(1, -1, -1).rectangle(tw(20), tw(20), tw(220), tw(200)).rectangle(tw(80), tw(60), tw(160),
	                                                                                          tw(140));
	root* r = play(stageMovie(s.tag(1, tw(20), tw(220), tw(20), tw(200)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(40, 40), (RGBA{255, 0, 0, 255}));
	EXPECT_EQ(at(200, 180), (RGBA{255, 0, 0, 255}));
	EXPECT_EQ(at(120, 100), kBlack);
	EXPECT_EQ(at(10, 10), kBlack);
	EXPECT_EQ(at(260, 100), kBlack);
	expectNoGLError("solid fill");
}

TEST_F(ShapeDrawing, CurvedEdgesAreFlattenedIntoTheFill)
{
	SwfShape s;
	// a lens of two curves between (40, 120) and (240, 120), bulging 80 pixels up and down
	s.solidFill(kGreen)
	    .change(1, -1, -1, true, tw(40), tw(120))
	    .curveTo(tw(140), tw(-40), tw(240), tw(120))
	    .curveTo(tw(140), tw(280), tw(40), tw(120));
	root* r = play(stageMovie(s.tag(1, tw(40), tw(240), tw(40), tw(200)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(140, 120), (RGBA{0, 255, 0, 255}));
	EXPECT_EQ(at(140, 50), (RGBA{0, 255, 0, 255}));  // curve top at 40
	EXPECT_EQ(at(140, 30), kBlack);
	EXPECT_EQ(at(50, 60), kBlack); // outside the bulge near the tip
}

TEST_F(ShapeDrawing, StrokesDrawInTheLineColourAndWidth)
{
	SwfShape s;
	s.lineStyle(tw(4), kBlue).change(-1, -1, 1, true, tw(20), tw(100)).lineTo(tw(300), tw(100));
	root* r = play(stageMovie(s.tag(1, tw(20), tw(300), tw(98), tw(102)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(150, 100), (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(at(150, 99), (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(at(150, 106), kBlack);
}

TEST_F(ShapeDrawing, GradientsShowTheirColoursAtKnownPoints)
{
	// the gradient square (32768 twips) scaled onto 200 pixels centred at 120
	const int scale = static_cast<int>(65536.0 * tw(200) / 32768.0);
	const std::string m = swfScaleTranslation(scale, scale, tw(120), tw(120));
	SwfShape linear;
	linear.gradientFill(0x10, m, {{0, kRed}, {255, kBlue}}).change(1, -1, -1).rectangle(tw(20), tw(20), tw(220),
	                                                                                 tw(220));
	root* r = play(stageMovie(linear.tag(1, tw(20), tw(220), tw(20), tw(220)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_TRUE(near(at(24, 120), RGBA{255, 0, 0, 255}, 16)) << at(24, 120);
	EXPECT_TRUE(near(at(216, 120), RGBA{0, 0, 255, 255}, 16)) << at(216, 120);
	EXPECT_TRUE(near(at(120, 120), RGBA{128, 0, 128, 255}, 20)) << at(120, 120);

	// beyond its square a gradient keeps its end colours rather than starting again
	SwfShape wide;
	wide.gradientFill(0x10, m, {{0, kRed}, {255, kBlue}}).change(1, -1, -1).rectangle(0, tw(20), tw(320), tw(220));
	r = play(stageMovie(wide.tag(1, 0, tw(320), tw(20), tw(220)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_TRUE(near(at(10, 120), RGBA{255, 0, 0, 255}, 16)) << at(10, 120);
	EXPECT_TRUE(near(at(300, 120), RGBA{0, 0, 255, 255}, 16)) << at(300, 120);

	SwfShape radial;
	radial.gradientFill(0x12, m, {{0, kGreen}, {255, kRed}}).change(1, -1, -1).rectangle(tw(20), tw(20), tw(220),
	                                                                                   tw(220));
	r = play(stageMovie(radial.tag(1, tw(20), tw(220), tw(20), tw(220)) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_TRUE(near(at(120, 120), RGBA{0, 255, 0, 255}, 24)) << at(120, 120);
	EXPECT_TRUE(near(at(217, 120), RGBA{255, 0, 0, 255}, 24)) << at(217, 120);
}

TEST_F(ShapeDrawing, FocalGradientsStartAtTheirFocalPoint)
{
	// the gradient circle: radius 100 pixels about (120, 120); green at the
	// focal point, red on the circle
	const int scale = static_cast<int>(65536.0 * tw(200) / 32768.0);
	const std::string m = swfScaleTranslation(scale, scale, tw(120), tw(120));
	const struct
	{
		int focal; // 8.8 fixed point
		int x;
		RGBA expected;
	} cases[] = {
	    {128, 170, RGBA{0, 255, 0, 255}},   // the focal point, half way to the right
	    {128, 120, RGBA{85, 170, 0, 255}},  // 50 of the 150 pixels from it to the circle
	    {128, 210, RGBA{204, 51, 0, 255}},  // 40 of the 50 pixels the other way
	    {-128, 70, RGBA{0, 255, 0, 255}},   // a focal point on the left
	    {-128, 120, RGBA{85, 170, 0, 255}}, //
	    {0, 120, RGBA{0, 255, 0, 255}},     // at the centre it is a radial gradient
	    {0, 170, RGBA{128, 128, 0, 255}},
	};
	for (const auto& c : cases)
	{
		SwfShape focal(83);
		focal.focalGradientFill(m, {{0, kGreen}, {255, kRed}}, c.focal)
		    .change(1, -1, -1)
		    .rectangle(tw(20), tw(20), tw(220), tw(220));
		root* r = play(stageMovie(focal.tag(1, tw(20), tw(220), tw(20), tw(220)) + placeAt(1, 1)));
		ASSERT_TRUE(r);
		draw(r);
		EXPECT_TRUE(near(at(c.x, 120), c.expected, 24)) << "focal " << c.focal << " at " << c.x << ": " << at(c.x, 120);
	}
}

TEST_F(ShapeDrawing, BitmapsDrawWithTheirColourTransforms)
{
	// a 2 by 2 bitmap: red, green / blue, white (DefineBitsLossless2 rows of ARGB)
	const std::string argb = std::string("\xFF\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF", 16);
	const std::string bitmap = swfDefineBitsLossless(36, 5, 5, 2, 2, argb);
	// a clipped bitmap fill scaled 50 times over a 100-pixel square
	SwfShape s;
	s.bitmapFill(0x41, 5, swfScaleTranslation(50 * 20 * 65536, 50 * 20 * 65536, tw(20), tw(20)))
	    .change(1, -1, -1)
	    .rectangle(tw(20), tw(20), tw(120), tw(120));
	SwfPlace tinted;
	tinted.character_id = 5;
	tinted.depth = 2;
	tinted.matrix = swfScaleTranslation(40 * 65536, 40 * 65536, tw(180), tw(20));
	const int32_t half[4] = {128, 256, 256, 256};
	const int32_t none[4] = {0, 0, 0, 0};
	tinted.cxform = SwfBits().cxform(true, true, half, false, none).bytes();
	root* r = play(stageMovie(bitmap + s.tag(1, tw(20), tw(120), tw(20), tw(120)) + placeAt(1, 1) +
	                          swfPlaceObject2(tinted)));
	ASSERT_TRUE(r);
	draw(r);
	// texel centres: a quarter of the way in on each side
	EXPECT_TRUE(near(at(45, 45), RGBA{255, 0, 0, 255}, 12)) << at(45, 45);
	EXPECT_TRUE(near(at(95, 45), RGBA{0, 255, 0, 255}, 12)) << at(95, 45);
	EXPECT_TRUE(near(at(45, 95), RGBA{0, 0, 255, 255}, 12)) << at(45, 95);
	// the bitmap character (80 pixels) with its red halved
	EXPECT_TRUE(near(at(200, 40), RGBA{128, 0, 0, 255}, 12)) << at(200, 40);
	EXPECT_TRUE(near(at(240, 80), RGBA{128, 255, 255, 255}, 12)) << at(240, 80);
	expectNoGLError("bitmaps");
}

TEST_F(ShapeDrawing, RepeatingBitmapFillsTileAndClippedOnesStretchTheirEdge)
{
	// a 2 by 2 bitmap: red, green / blue, white, 20 pixels a texel, over a square three bitmaps wide
	const std::string argb = std::string("\xFF\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF", 16);
	const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
	const struct
	{
		int type;
		// at (10, 10) inside the second and third bitmap widths, and in the second bitmap height
		RGBA second, third, below;
	} rows[] = {{0x40, red, red, red},
	            {0x42, red, red, red},
	            {0x41, green, green, white},
	            {0x43, green, green, white}};
	for (const auto& row : rows)
	{
		SwfShape s;
		s.bitmapFill(row.type, 5, swfScaleTranslation(20 * 20 * 65536, 20 * 20 * 65536, tw(20), tw(20)))
		    .change(1, -1, -1)
		    .rectangle(tw(20), tw(20), tw(140), tw(140));
		root* r = play(stageMovie(swfDefineBitsLossless(36, 5, 5, 2, 2, argb) + s.tag(1, tw(20), tw(140), tw(20), tw(140)) +
		                          placeAt(1, 1)));
		ASSERT_TRUE(r);
		draw(r);
		SCOPED_TRACE(testing::Message() << "fill type 0x" << std::hex << row.type);
		// the bitmap itself, the same either way
		EXPECT_TRUE(near(at(30, 30), red, 12)) << at(30, 30);
		EXPECT_TRUE(near(at(50, 50), white, 12)) << at(50, 50);
		EXPECT_TRUE(near(at(70, 30), row.second, 12)) << at(70, 30);
		EXPECT_TRUE(near(at(110, 30), row.third, 12)) << at(110, 30);
		EXPECT_TRUE(near(at(30, 70), row.type & 1 ? blue : red, 12)) << at(30, 70);
		EXPECT_TRUE(near(at(70, 70), row.below, 12)) << at(70, 70);
		expectNoGLError("bitmap fill");
	}

	// three texels wide: the texture is padded to four, and only the bitmap repeats
	std::string row3 = std::string("\xFF\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF", 12);
	for (const int type : {0x40, 0x41})
	{
		SwfShape s;
		s.bitmapFill(type, 5, swfScaleTranslation(20 * 20 * 65536, 20 * 20 * 65536, tw(20), tw(20)))
		    .change(1, -1, -1)
		    .rectangle(tw(20), tw(20), tw(200), tw(100));
		root* r = play(stageMovie(swfDefineBitsLossless(36, 5, 5, 3, 2, row3 + row3) +
		                          s.tag(1, tw(20), tw(200), tw(20), tw(100)) + placeAt(1, 1)));
		ASSERT_TRUE(r);
		draw(r);
		SCOPED_TRACE(testing::Message() << "three wide, fill type 0x" << std::hex << type);
		EXPECT_TRUE(near(at(30, 30), red, 12)) << at(30, 30);
		EXPECT_TRUE(near(at(70, 30), blue, 12)) << at(70, 30);
		EXPECT_TRUE(near(at(90, 30), type == 0x40 ? red : blue, 12)) << at(90, 30);
		EXPECT_TRUE(near(at(110, 50), type == 0x40 ? green : blue, 12)) << at(110, 50);
		EXPECT_TRUE(near(at(190, 90), blue, 12)) << at(190, 90);
		EXPECT_TRUE(near(at(150, 90), type == 0x40 ? red : blue, 12)) << at(150, 90);
	}

	// a twip a texel: far more tiles than a frame cuts; the rest still fills, at once
	SwfShape tiny;
	tiny.bitmapFill(0x40, 5, swfScaleTranslation(65536, 65536, 0, 0)).change(1, -1, -1).rectangle(0, 0, tw(320), tw(240));
	root* r = play(stageMovie(swfDefineBitsLossless(36, 5, 5, 3, 2, row3 + row3) + tiny.tag(1, 0, tw(320), 0, tw(240)) +
	                          placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_FALSE(at(5, 5) == kBlack) << at(5, 5);
	EXPECT_FALSE(at(315, 235) == kBlack) << at(315, 235);
	expectNoGLError("tiny tiles");
}

TEST_F(ShapeDrawing, ColourTransformsMultiplyAndAddOnEveryFillKindAndLine)
{
	// the gradient square (32768 twips) scaled onto 200 pixels centred at 120
	const int scale = static_cast<int>(65536.0 * tw(200) / 32768.0);
	const std::string m = swfScaleTranslation(scale, scale, tw(120), tw(120));
	const SwfColor c{100, 200, 50, 128};
	const int32_t mult[4] = {128, 256, 256, 256};
	const int32_t add[4] = {100, -100, 150, 127};
	const struct
	{
		const char* kind;
		SwfShape shape;
	} rows[] = {
	    {"solid", SwfShape().solidFill(c).change(1, -1, -1)},
	    {"linear", SwfShape().gradientFill(0x10, m, {{0, c}, {255, c}}).change(1, -1, -1)},
	    {"radial", SwfShape().gradientFill(0x12, m, {{0, c}, {255, c}}).change(1, -1, -1)},
	    {"line", SwfShape().lineStyle(tw(10), c).change(-1, -1, 1)},
	};
	for (const auto& row : rows)
	{
		SwfShape s = row.shape;
		s.rectangle(tw(60), tw(60), tw(180), tw(180));
		SwfPlace p;
		p.character_id = 1;
		p.depth = 1;
		p.matrix = swfTranslation(0, 0);
		p.cxform = SwfBits().cxform(true, true, mult, true, add).bytes();
		root* r = play(stageMovie(s.tag(1, tw(50), tw(190), tw(50), tw(190)) + swfPlaceObject2(p)));
		ASSERT_TRUE(r);
		draw(r);
		SCOPED_TRACE(row.kind);
		// red halved then raised, green lowered, blue raised past the top, alpha made opaque
		const int x = row.shape.Lines[0].empty() ? 120 : 60;
		EXPECT_TRUE(near(at(x, 120), RGBA{150, 100, 200, 255}, 4)) << at(x, 120);
	}
}

TEST_F(ShapeDrawing, OrientationOneTurnsThePicture)
{
	root* r = play(stageMovie(squareOf(1, kRed, 0, 0, 40, 40) + placeAt(1, 1)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(10, 10), (RGBA{255, 0, 0, 255}));
	Handler->set_orientation(1);
	EXPECT_EQ(Handler->get_orientation(), 1);
	draw(r);
	// a quarter turn: the top-left corner goes to the top right
	EXPECT_EQ(at(10, 10), kBlack);
	EXPECT_EQ(at(surfaceWidth() - 10, 10), (RGBA{255, 0, 0, 255}));
}

TEST_F(ShapeDrawing, DeeperObjectsDrawOverShallowerOnes)
{
	root* r = play(stageMovie(squareOf(1, kRed, 0, 0, 100, 100) + squareOf(2, kBlue, 50, 50, 150, 150) +
	                          placeAt(2, 5) + placeAt(1, 3)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(75, 75), (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(at(25, 25), (RGBA{255, 0, 0, 255}));
}

TEST_F(ShapeDrawing, MorphDrawsAtItsInstanceRatio)
{
	SwfShape start;
	// the morph writes its own styles; the shape's table sizes the index fields
	start.solidFill(kRed).change(1, -1, -1).rectangle(0, 0, tw(40), tw(40));
	SwfShape end;
	end.rectangle(tw(200), 0, tw(240), tw(40));
	const int bounds_start[4] = {0, tw(40), 0, tw(40)};
	const int bounds_end[4] = {tw(200), tw(240), 0, tw(40)};
	const std::string morph = swfDefineMorphShape(1, {{kRed, kBlue}}, {}, 0, start, end, bounds_start, bounds_end);
	SwfPlace p;
	p.character_id = 1;
	p.depth = 1;
	p.matrix = swfTranslation(0, tw(50));
	p.ratio = 32768;
	root* r = play(stageMovie(morph + swfPlaceObject2(p)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_TRUE(near(at(120, 70), RGBA{128, 0, 127, 255}, 4)) << at(120, 70);
	EXPECT_EQ(at(20, 70), kBlack);
	EXPECT_EQ(at(220, 70), kBlack);
}

TEST_F(ShapeDrawing, BitmapsAreLaidOutAgainAfterUnlayoutAndTakeLockedChanges)
{
	const uint8_t coverage[4] = {255, 255, 255, 255};
	smart_ptr<bitmap_info> bi = render::create_bitmap_info_alpha(2, 2, coverage);
	matrix m;
	m.m_[0][0] = m.m_[1][1] = 40.0f; // the 40-twip square to 80 pixels
	rect coords;
	coords.x_max = 2.0f * 20.0f;
	coords.y_max = 2.0f * 20.0f;
	rect uv;
	uv.x_max = uv.y_max = 1.0f;
	const auto show = [&](const rgba& tint) {
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		Handler->begin_display(rgba(0, 0, 0, 0), 0, 0, 320, 240, 0, 6400, 0, 4800);
		Handler->draw_bitmap(m, bi.get_ptr(), coords, uv, tint);
		Handler->end_display();
		glFinish();
	};
	show(rgba(0, 255, 0, 255));
	ASSERT_NE(bi->get_texture(), nullptr);
	EXPECT_EQ(at(40, 40), (RGBA{0, 255, 0, 255}));

	bi->unlayout();
	EXPECT_EQ(bi->get_texture(), nullptr);
	show(rgba(255, 0, 0, 255));
	EXPECT_EQ(at(40, 40), (RGBA{255, 0, 0, 255}));

	uint8_t* pixels = static_cast<uint8_t*>(bi->lock());
	ASSERT_NE(pixels, nullptr);
	const int pitch = bi->get_image()->m_pitch;
	pixels[0] = pixels[1] = pixels[pitch] = pixels[pitch + 1] = 0;
	bi->unlock();
	show(rgba(255, 0, 0, 255));
	EXPECT_EQ(at(40, 40), kBlack);
}
