// The GUI drawn through the real OpenGL ES driver on a headless context and read back.
#include "tests/engine/support/GUIGLTest.h"
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/CGUISkin.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "engine/widgets/GUIWidgets.h"

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

RGBA rgba(SColor c) { return RGBA{(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue(), (uint8_t)c.getAlpha()}; }

typedef GUIGLTest GUIRenderTest;

#define NEED_GL()                                                                                                    \
	if (!Driver)                                                                                                     \
	return

TEST_F(GUIRenderTest, SkinPanesOfEachTypeAtTheirPixels)
{
	NEED_GL();
	const R r(10, 20, 110, 70);
	CGUISkin* classic = new (EMH_DEFAULT) CGUISkin(EGST_WINDOWS_CLASSIC, Driver);
	frame([&] { classic->draw3DButtonPaneStandard(nullptr, r); });
	EXPECT_EQ(topPixel(10, 20), rgba(classic->getColor(EGDC_3D_HIGH_LIGHT)));
	EXPECT_EQ(topPixel(109, 69), rgba(classic->getColor(EGDC_3D_DARK_SHADOW)));
	EXPECT_EQ(topPixel(108, 68), rgba(classic->getColor(EGDC_3D_SHADOW)));
	EXPECT_EQ(topPixel(11, 21), rgba(classic->getColor(EGDC_3D_FACE)));
	EXPECT_EQ(topPixel(60, 45), rgba(fromARGB(0x65D2D2D2)));
	classic->drop();

	// the metallic inner pane darkens downwards toward Face blended 40 % into the dark shadow
	CGUISkin* metallic = new (EMH_DEFAULT) CGUISkin(EGST_WINDOWS_METALLIC, Driver);
	const SColor face = metallic->getColor(EGDC_3D_FACE);
	const SColor bottom = face.getInterpolated(metallic->getColor(EGDC_3D_DARK_SHADOW), 0.4f);
	frame([&] { metallic->draw3DButtonPaneStandard(nullptr, r); });
	EXPECT_TRUE(near(topPixel(11, 21), rgba(face), 2)) << topPixel(11, 21);
	EXPECT_TRUE(near(topPixel(107, 21), rgba(face), 2)) << topPixel(107, 21);
	EXPECT_TRUE(near(topPixel(11, 67), rgba(bottom), 4)) << topPixel(11, 67);
	EXPECT_TRUE(near(topPixel(107, 67), rgba(bottom), 4)) << topPixel(107, 67);
	metallic->drop();

	// set B; the ember pane is a sunken pane one pixel larger, filled with the window colour lightened
	CGUISkin* ember = new (EMH_DEFAULT) CGUISkin(EGST_EMBER, Driver);
	frame([&] { ember->draw3DButtonPaneStandard(nullptr, r); });
	EXPECT_EQ(topPixel(9, 19), rgba(fromARGB(0x50F1E8E4))); // shadow of set B, outside the given rectangle
	EXPECT_EQ(topPixel(110, 70), rgba(fromARGB(0x40DCCCC7))); // highlight, one pixel beyond
	EXPECT_EQ(topPixel(60, 45), RGBA({0xF1, 0xF1, 0xF1, 0xF1}));
	EXPECT_EQ(topPixel(8, 18), RGBA({0, 0, 0, 255}));
	ember->drop();

	CGUISkin* unknown = new (EMH_DEFAULT) CGUISkin(EGST_UNKNOWN, Driver);
	frame([&] { unknown->draw3DButtonPaneStandard(nullptr, r); });
	EXPECT_EQ(topPixel(60, 45), rgba(fromARGB(0xC0D9D2CB))); // set B face, flat
	EXPECT_EQ(topPixel(60, 67), rgba(fromARGB(0xC0D9D2CB)));
	unknown->drop();
}

TEST_F(GUIRenderTest, SpriteFrameIsChosenByTime)
{
	NEED_GL();
	CTestTexture* strip = new CTestTexture(Driver, 16, 4);
	const u32 colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
	for (u32 f = 0; f < 4; ++f)
		for (u32 y = 0; y < 4; ++y)
			for (u32 x = 0; x < 4; ++x)
				strip->setTexel(f * 4 + x, y, colours[f]);
	strip->upload();
	CGUISpriteBank* bank = new (EMH_DEFAULT) CGUISpriteBank(Env);
	bank->addTexture(strip);
	SGUISprite sprite;
	sprite.frameTime = 100;
	for (u32 f = 0; f < 4; ++f)
	{
		bank->getPositions().push_back(R(f * 4, 0, f * 4 + 4, 4));
		sprite.Frames.push_back(SGUISpriteFrame{0, f});
	}
	bank->getSprites().push_back(sprite);

	const struct
	{
		u32 now;
		bool loop;
		u32 frame;
	} cases[] = {{1250, true, 2}, {1450, true, 0}, {1450, false, 3}, {11000, false, 3}, {1100, true, 1}};
	for (const auto& c : cases)
	{
		frame([&] { bank->draw2DSprite(0, core::position2d<s32>(50, 50), nullptr, SColor(0xFFFFFFFFu), 1000, c.now, c.loop, true); });
		const u32 want = colours[c.frame];
		EXPECT_EQ(topPixel(49, 49), RGBA({(uint8_t)(want >> 16), (uint8_t)(want >> 8), (uint8_t)want, 255}))
			<< c.now << " " << c.loop;
		EXPECT_EQ(topPixel(52, 52), RGBA({0, 0, 0, 255})); // a 4 x 4 frame centred on 50, 50
	}
	bank->drop();
	strip->drop();
}

TEST_F(GUIRenderTest, BuiltInGlyphsLandWhereTheFontMeasures)
{
	NEED_GL();
	CGUIFont* font = static_cast<CGUIFont*>(Env->getBuiltInFont());
	ASSERT_NE(font, nullptr);
	font->setKerningWidth(3);
	EXPECT_EQ(font->getDimension(L"II"), core::dimension2d<s32>(18, 9));
	frame([&] { font->draw(L"II", R(100, 100, 300, 200), SColor(0xFFFFFFFFu)); });
	// 'I' is ".###." one row below its cell's top, then a drop shadow
	const RGBA white{255, 255, 255, 255}, black{0, 0, 0, 255};
	for (s32 x : {101, 102, 103, 110, 111, 112})
		EXPECT_EQ(topPixel(x, 101), white) << x;
	EXPECT_EQ(topPixel(100, 101), black);
	EXPECT_EQ(topPixel(104, 102), black); // the shadow is drawn black: opaque texels keep their colour
	EXPECT_EQ(topPixel(109, 101), black); // the kerning gap
	EXPECT_EQ(topPixel(102, 107), white); // the stem's last row
	EXPECT_EQ(topPixel(102, 109), black); // below the glyph

	// centred: the pen starts half the leftover width in
	frame([&] { font->draw(L"I", R(200, 100, 220, 120), SColor(0xFFFFFFFFu), true, true); });
	const core::dimension2d<s32> d = font->getDimension(L"I");
	const s32 x0 = 200 + ((20 - d.width) >> 1), y0 = 100 + ((20 - d.height) >> 1);
	EXPECT_EQ(topPixel(x0 + 1, y0 + 1), white);
	EXPECT_EQ(topPixel(x0, y0 + 1), black);
}

TEST_F(GUIRenderTest, ToolTipIsDrawnAboveEveryElementInsideTheScreen)
{
	NEED_GL();
	os::Timer::stopTimer();
	os::Timer::setTime(20000);
	IGUIStaticText* cover = Env->addStaticText(nullptr, R(0, 0, 480, 320), false, false, nullptr, 1, true);
	cover->setBackgroundColor(SColor(255, 0, 0, 200));
	cover->setToolTipText(L"tip at the edge");
	Env->postEventFromUser(mouseEvent(478, 4));
	os::Timer::setTime(22000);
	frame([&] { Env->drawAll(); }); // made after the tree is drawn: shown from the next frame
	frame([&] { Env->drawAll(); });
	IGUIElement* tip = *Env->getRootGUIElement()->getChildren().getLast();
	ASSERT_NE(tip, cover);
	const R& r = tip->getAbsolutePosition();
	EXPECT_EQ(r.bottomRight.X, 480);
	EXPECT_EQ(r.topLeft.Y, 0);
	const RGBA background = rgba(Env->getSkin()->getColor(EGDC_TOOLTIP_BACKGROUND));
	EXPECT_EQ(topPixel(r.topLeft.X + 1, r.bottomRight.Y - 2), background); // not covered by the element
	EXPECT_EQ(topPixel(r.topLeft.X - 2, r.bottomRight.Y + 2), RGBA({0, 0, 200, 255}));

	// a second frame keeps it in front of an element brought forward meanwhile
	IGUIStaticText* later = Env->addStaticText(nullptr, R(0, 0, 480, 320), false, false, nullptr, 2, true);
	later->setBackgroundColor(SColor(255, 0, 200, 0));
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(r.topLeft.X + 1, r.bottomRight.Y - 2), background);
	EXPECT_EQ(topPixel(r.topLeft.X - 2, r.bottomRight.Y + 2), RGBA({0, 200, 0, 255}));
}

class GUIRenderPortraitTest : public GUIRenderTest
{
protected:
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }
};

TEST_F(GUIRenderPortraitTest, RootFollowsTheDriversQuarterTurns)
{
	NEED_GL();
	IGUIStaticText* corner = Env->addStaticText(nullptr, R(300, 460, 320, 480), false, false, nullptr, 1, true);
	corner->setBackgroundColor(SColor(255, 250, 10, 10));
	corner->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
	const RGBA red{250, 10, 10, 255};
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(310, 470), red);

	// a quarter turn: the root is 480 x 320 and the corner element keeps to its lower right
	const struct
	{
		E_ORTHO_ORIENTATION o;
		s32 x, y; // the framebuffer pixel of the held screen's point (470, 310)
	} rows[] = {{EOO_90, 310, 10}, {EOO_270, 10, 470}};
	for (const auto& row : rows)
	{
		Driver->setOrthoOrientation(row.o);
		frame([&] { Env->drawAll(); });
		EXPECT_EQ(Env->getRootGUIElement()->getAbsolutePosition(), R(0, 0, 480, 320));
		EXPECT_EQ(corner->getAbsolutePosition(), R(460, 300, 480, 320));
		EXPECT_EQ(topPixel(row.x, row.y), red) << row.o;
	}
}

TEST_F(GUIRenderTest, WidgetsAtTheirPixels)
{
	NEED_GL();
	IGUISkin* classic = Env->createSkin(EGST_WINDOWS_CLASSIC);
	Env->setSkin(classic);
	classic->drop();
	const RGBA highlight = rgba(classic->getColor(EGDC_3D_HIGH_LIGHT));
	const RGBA dark = rgba(classic->getColor(EGDC_3D_DARK_SHADOW));

	// raised, then sunken: the outer corners swap their colours
	IGUIButton* button = Env->addButton(R(10, 10, 110, 50));
	IGUIImage* image = Env->addImage(R(150, 10, 200, 40)); // no texture: the darkest shadow
	IGUIScrollBar* bar = Env->addScrollBar(true, R(0, 100, 100, 110));
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(10, 10), highlight);
	EXPECT_EQ(topPixel(109, 49), dark);
	EXPECT_EQ(topPixel(170, 20), dark);
	// the thumb spans 10 to 20 at position 0 and 80 to 90 at the maximum
	EXPECT_EQ(topPixel(10, 104), highlight);
	EXPECT_EQ(topPixel(19, 109), dark);
	button->setPressed(true);
	bar->setPos(100);
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(10, 10), dark);
	EXPECT_EQ(topPixel(109, 49), highlight);
	EXPECT_EQ(topPixel(80, 104), highlight);
	EXPECT_EQ(topPixel(89, 109), dark);
	(void)image;

	// a fade-out over 1000 ms is at alpha 127 after 500 ms of engine time
	os::Timer::stopTimer();
	os::Timer::setTime(3000);
	const R area(300, 10, 400, 60);
	IGUIInOutFader* fader = Env->addInOutFader(&area);
	fader->setColor(SColor(255, 0, 0, 255)); // opaque blue
	fader->fadeOut(1000);
	os::Timer::setTime(3500);
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(350, 30).a, 127);
	os::Timer::setTime(4500);
	frame([&] { Env->drawAll(); });
	EXPECT_EQ(topPixel(350, 30), RGBA({0, 0, 255, 255}));
}

} // namespace
} // namespace kvtest
