#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUIFont.h"
#include "engine/gui/CGUISkin.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/xml/CAttributes.h"

using namespace ruv;
using namespace ruv::gui;
using video::SColor;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

SColor argb(u32 c) { return video::fromARGB(c); }

class GUISkinTest : public GUITest
{
protected:
	CGUISkin* skin(EGUI_SKIN_TYPE type)
	{
		Skins.push_back(new (EMH_DEFAULT) CGUISkin(type, Driver));
		return Skins.back();
	}
	void TearDown() override
	{
		for (CGUISkin* s : Skins)
			s->drop();
		GUITest::TearDown();
	}

	//! The fills a drawing made: each rectangle with its four corner colours.
	struct Fill
	{
		R rect;
		SColor ul, ur, ll, lr;
	};
	void expectFills(const std::vector<Fill>& want)
	{
		ASSERT_EQ(Driver->Rects.size(), want.size());
		for (size_t i = 0; i < want.size(); ++i)
		{
			const RecordingDriver::Rect2D& got = Driver->Rects[i];
			EXPECT_EQ(got.pos, want[i].rect) << "fill " << i;
			EXPECT_EQ(got.colors[0], want[i].ul) << "fill " << i;
			EXPECT_EQ(got.colors[1], want[i].ur) << "fill " << i;
			EXPECT_EQ(got.colors[2], want[i].ll) << "fill " << i;
			EXPECT_EQ(got.colors[3], want[i].lr) << "fill " << i;
			EXPECT_TRUE(got.clipped);
		}
		Driver->clearRecords();
	}
	static Fill fill(SColor c, s32 l, s32 t, s32 r, s32 b) { return Fill{R(l, t, r, b), c, c, c, c}; }

	std::vector<CGUISkin*> Skins;
};

TEST_F(GUISkinTest, DefaultsByType)
{
	struct Case
	{
		EGUI_SKIN_TYPE type;
		u32 face;
		s32 menuHeight;
		s32 textY;
	};
	const Case cases[] = {
		{EGST_WINDOWS_CLASSIC, 0x65D2D2D2, 30, 0},
		{EGST_WINDOWS_METALLIC, 0x65D2D2D2, 30, 0},
		{EGST_EMBER, 0xC0D9D2CB, 48, 2},
		{EGST_UNKNOWN, 0xC0D9D2CB, 48, 2},
	};
	for (const Case& c : cases)
	{
		CGUISkin* s = skin(c.type);
		EXPECT_EQ(s->getType(), c.type);
		EXPECT_EQ(s->getColor(EGDC_3D_FACE), argb(c.face));
		EXPECT_EQ(s->getSize(EGDS_MENU_HEIGHT), c.menuHeight);
		EXPECT_EQ(s->getSize(EGDS_TEXT_DISTANCE_Y), c.textY);
		EXPECT_EQ(s->getIcon(EGDI_WINDOW_RESIZE), 242u);
		EXPECT_EQ(s->getIcon(EGDI_MENU_MORE), 232u);
		EXPECT_STREQ(s->getDefaultText(EGDT_WINDOW_RESTORE), L"Restore");
	}
	EXPECT_EQ(skin(EGST_WINDOWS_CLASSIC)->getColor(EGDC_ICON_HIGH_LIGHT), argb(0xC86B2408));
	EXPECT_EQ(skin(EGST_EMBER)->getColor(EGDC_TOOLTIP), argb(0xF033200F));
	// a type outside the table makes an unknown skin
	EXPECT_EQ(skin(static_cast<EGUI_SKIN_TYPE>(7))->getType(), EGST_UNKNOWN);
}

TEST_F(GUISkinTest, IndicesOutsideTheTables)
{
	CGUISkin* s = skin(EGST_WINDOWS_CLASSIC);
	EXPECT_EQ(s->getSize(static_cast<EGUI_DEFAULT_SIZE>(10)), 0);
	EXPECT_EQ(s->getIcon(static_cast<EGUI_DEFAULT_ICON>(23)), 0u);
	EXPECT_STREQ(s->getDefaultText(static_cast<EGUI_DEFAULT_TEXT>(8)), L"OK");
	EXPECT_EQ(s->getColor(static_cast<EGUI_DEFAULT_COLOR>(21)), SColor(0));
	EXPECT_EQ(s->getColor(static_cast<EGUI_DEFAULT_COLOR>(-1)), SColor(0));
	s->setColor(static_cast<EGUI_DEFAULT_COLOR>(21), SColor(1));
	s->setSize(static_cast<EGUI_DEFAULT_SIZE>(10), 5);
	s->setIcon(static_cast<EGUI_DEFAULT_ICON>(23), 5);
	s->setDefaultText(static_cast<EGUI_DEFAULT_TEXT>(8), L"x");
	s->setDefaultText(EGDT_MSG_BOX_NO, nullptr);
	EXPECT_STREQ(s->getDefaultText(EGDT_MSG_BOX_NO), L"");

	s->setSpriteBank(static_cast<IGUIFontBitmap*>(Env->getBuiltInFont())->getSpriteBank());
	for (s32 icon : {-1, 23, 1000})
		s->drawIcon(nullptr, static_cast<EGUI_DEFAULT_ICON>(icon), core::position2d<s32>(10, 10));
	EXPECT_TRUE(Driver->Images.empty());
	s->drawIcon(nullptr, EGDI_WINDOW_CLOSE, core::position2d<s32>(10, 10));
	ASSERT_EQ(Driver->Images.size(), 1u);
	EXPECT_EQ(Driver->Images[0].color, SColor(255, 0, 0, 0));
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(7, 6)); // centred on the position
}

TEST_F(GUISkinTest, FontSlotsFallBackToTheDefault)
{
	IGUISkin* s = Env->getSkin();
	IGUIFont* builtIn = Env->getBuiltInFont();
	ASSERT_NE(builtIn, nullptr);
	EXPECT_EQ(s->getFont(EGDF_MENU), builtIn);
	EXPECT_EQ(s->getSpriteBank(), static_cast<IGUIFontBitmap*>(builtIn)->getSpriteBank());

	CGUIFont* other = new (EMH_DEFAULT) CGUIFont(Env, "other");
	s->setFont(other, EGDF_MENU);
	EXPECT_EQ(s->getFont(EGDF_MENU), other);
	s->setFont(other, static_cast<EGUI_DEFAULT_FONT>(7));
	EXPECT_EQ(s->getFont(static_cast<EGUI_DEFAULT_FONT>(7)), builtIn);
	other->drop();
	s->setFont(s->getFont(EGDF_MENU), EGDF_MENU); // the same font again stays alive
	EXPECT_EQ(s->getFont(EGDF_MENU)->getReferenceCount(), 1);
	s->setFont(nullptr, EGDF_MENU);
	EXPECT_EQ(s->getFont(EGDF_MENU), builtIn);
}

TEST_F(GUISkinTest, AttributesRoundTripAndEmptySetZeroes)
{
	CGUISkin* a = skin(EGST_EMBER);
	a->setColor(EGDC_WINDOW, SColor(0x01020304u));
	a->setIcon(EGDI_FILE, 9);
	io::CAttributes* set = new (EMH_DEFAULT) io::CAttributes(nullptr);
	a->serializeAttributes(set);
	ASSERT_EQ(set->getAttributeCount(), 62);
	EXPECT_STREQ(set->getAttributeName(0), "3DDarkShadow");
	EXPECT_STREQ(set->getAttributeName(21), "ScrollBarSize");
	EXPECT_STREQ(set->getAttributeName(31), "MessageBoxOkay");
	EXPECT_STREQ(set->getAttributeName(39), "windowMaximize");

	CGUISkin* b = skin(EGST_WINDOWS_CLASSIC);
	b->deserializeAttributes(set);
	EXPECT_EQ(b->getColor(EGDC_WINDOW), SColor(0x01020304u));
	EXPECT_EQ(b->getIcon(EGDI_FILE), 9u);
	EXPECT_EQ(b->getSize(EGDS_MENU_HEIGHT), 48);
	EXPECT_EQ(b->getType(), EGST_WINDOWS_CLASSIC); // the type is not saved

	set->clear();
	b->deserializeAttributes(set);
	EXPECT_EQ(b->getColor(EGDC_3D_FACE), SColor(0));
	EXPECT_EQ(b->getSize(EGDS_BUTTON_WIDTH), 0);
	EXPECT_EQ(b->getIcon(EGDI_EXPAND), 0u);
	EXPECT_STREQ(b->getDefaultText(EGDT_MSG_BOX_YES), L"");
	set->drop();
}

TEST_F(GUISkinTest, ClassicPrimitivesFillTheirEdges)
{
	CGUISkin* s = skin(EGST_WINDOWS_CLASSIC);
	const SColor dark = s->getColor(EGDC_3D_DARK_SHADOW), shadow = s->getColor(EGDC_3D_SHADOW),
				 face = s->getColor(EGDC_3D_FACE), high = s->getColor(EGDC_3D_HIGH_LIGHT),
				 light = s->getColor(EGDC_3D_LIGHT), fillC(0xFF00FF00u);
	const R r(10, 20, 110, 70);
	const R clip(0, 0, 480, 320);

	s->draw3DButtonPaneStandard(nullptr, r, &clip);
	expectFills({fill(dark, 10, 20, 110, 70), fill(high, 10, 20, 109, 69), fill(shadow, 11, 21, 109, 69),
		fill(face, 11, 21, 108, 68)});
	s->draw3DButtonPanePressed(nullptr, r, &clip);
	expectFills({fill(high, 10, 20, 110, 70), fill(dark, 10, 20, 109, 69), fill(shadow, 11, 21, 109, 69),
		fill(face, 12, 22, 109, 69)});
	s->draw3DSunkenPane(nullptr, fillC, true, true, r, &clip);
	expectFills({fill(fillC, 10, 20, 110, 70), fill(shadow, 10, 20, 110, 21), fill(shadow, 10, 20, 11, 70),
		fill(high, 109, 20, 110, 70), fill(high, 10, 69, 110, 70)});
	s->draw3DSunkenPane(nullptr, fillC, false, false, r, &clip);
	expectFills({fill(shadow, 10, 20, 109, 69), fill(light, 11, 21, 109, 69), fill(dark, 11, 21, 108, 68),
		fill(fillC, 12, 22, 108, 68)});
	EXPECT_EQ(s->draw3DWindowBackground(nullptr, false, fillC, r, &clip), R(12, 22, 108, 39));
	expectFills({fill(high, 10, 20, 110, 21), fill(high, 10, 20, 11, 70), fill(dark, 109, 20, 110, 70),
		fill(shadow, 108, 21, 109, 69), fill(dark, 10, 69, 110, 70), fill(shadow, 11, 68, 109, 69),
		fill(face, 11, 21, 108, 68)});
	s->draw3DMenuPane(nullptr, r, &clip);
	expectFills({fill(high, 10, 20, 110, 21), fill(high, 10, 20, 11, 70), fill(dark, 109, 20, 110, 70),
		fill(shadow, 108, 21, 109, 69), fill(dark, 10, 69, 110, 70), fill(shadow, 11, 68, 109, 69),
		fill(face, 11, 21, 108, 68)});
	s->draw3DToolBar(nullptr, r, &clip);
	expectFills({fill(shadow, 10, 69, 110, 70), fill(face, 10, 20, 110, 69)});
	s->draw3DTabButton(nullptr, true, r, &clip, EGUIA_UPPERLEFT);
	expectFills({fill(high, 11, 20, 108, 21), fill(high, 10, 21, 11, 70), fill(face, 11, 21, 108, 70),
		fill(shadow, 108, 21, 109, 70), fill(dark, 109, 22, 110, 70)});
	s->draw3DTabButton(nullptr, false, r, &clip, EGUIA_LOWERRIGHT);
	expectFills({fill(high, 11, 69, 108, 70), fill(high, 10, 20, 11, 69), fill(face, 11, 19, 108, 69),
		fill(shadow, 108, 19, 109, 69), fill(dark, 109, 19, 110, 68)});
	s->draw3DTabBody(nullptr, true, true, r, &clip, -1, EGUIA_UPPERLEFT); // h = 30 + 2
	expectFills({fill(high, 10, 52, 11, 70), fill(shadow, 109, 52, 110, 70), fill(shadow, 10, 69, 110, 70),
		fill(face, 11, 52, 109, 69)});
	s->draw3DTabBody(nullptr, true, true, r, &clip, 8, EGUIA_LOWERRIGHT);
	expectFills({fill(high, 10, 20, 11, 60), fill(shadow, 109, 20, 110, 60), fill(high, 10, 20, 110, 21),
		fill(face, 11, 19, 109, 60)});
	s->draw2DRectangle(nullptr, fillC, r, &clip);
	expectFills({fill(fillC, 10, 20, 110, 70)});
}

TEST_F(GUISkinTest, GradientsAndEmberVariants)
{
	const R r(10, 20, 110, 70);
	const R clip(0, 0, 480, 320);
	CGUISkin* m = skin(EGST_WINDOWS_METALLIC);
	const SColor face = m->getColor(EGDC_3D_FACE), shadow = m->getColor(EGDC_3D_SHADOW);
	const SColor faceDark = face.getInterpolated(m->getColor(EGDC_3D_DARK_SHADOW), 0.4f);

	m->draw3DButtonPaneStandard(nullptr, r, &clip);
	ASSERT_EQ(Driver->Rects.size(), 4u);
	Driver->Rects.erase(Driver->Rects.begin(), Driver->Rects.begin() + 3);
	expectFills({Fill{R(11, 21, 108, 68), face, face, faceDark, faceDark}});

	const SColor title(0xFF3060C0u);
	EXPECT_EQ(m->draw3DWindowBackground(nullptr, true, title, r, &clip), R(12, 22, 108, 39));
	ASSERT_EQ(Driver->Rects.size(), 8u);
	Driver->Rects.erase(Driver->Rects.begin(), Driver->Rects.begin() + 6);
	const SColor titleDark = title.getInterpolated(SColor(255, 0, 0, 0), 0.2f);
	expectFills({Fill{R(11, 21, 108, 68), face, face, face, shadow},
		Fill{R(12, 22, 108, 39), title, titleDark, title, titleDark}});

	// an unknown skin has the ember colours but draws like the classic one
	CGUISkin* u = skin(EGST_UNKNOWN);
	u->draw3DButtonPaneStandard(nullptr, r, &clip);
	EXPECT_EQ(Driver->Rects.size(), 4u);
	EXPECT_EQ(Driver->Rects[3].colors[2], u->getColor(EGDC_3D_FACE));
	Driver->clearRecords();

	CGUISkin* e = skin(EGST_EMBER);
	e->draw3DButtonPaneStandard(nullptr, r, &clip);
	ASSERT_EQ(Driver->Rects.size(), 5u); // a filled sunken pane one pixel larger
	EXPECT_EQ(Driver->Rects[0].pos, R(9, 19, 111, 71));
	EXPECT_EQ(Driver->Rects[4].pos, R(11, 21, 109, 69));
	EXPECT_EQ(Driver->Rects[4].colors[0], SColor(0xF1F1F1F1u));
	Driver->clearRecords();

	e->draw3DMenuPane(nullptr, r, &clip); // a standard pane three pixels higher
	ASSERT_EQ(Driver->Rects.size(), 5u);
	EXPECT_EQ(Driver->Rects[0].pos, R(9, 16, 111, 71));
	Driver->clearRecords();

	e->draw3DToolBar(nullptr, r, &clip);
	ASSERT_EQ(Driver->Rects.size(), 2u);
	SColor f = e->getColor(EGDC_3D_FACE), s = e->getColor(EGDC_3D_SHADOW);
	f.setAlpha(f.getAlpha() | 0xF0);
	s.setAlpha(s.getAlpha() | 0xF0);
	expectFills({fill(e->getColor(EGDC_3D_SHADOW), 10, 69, 110, 70), Fill{r, f, s, f, s}});

	const SColor w = e->getColor(EGDC_WINDOW);
	e->draw3DWindowBackground(nullptr, true, title, r, &clip);
	ASSERT_EQ(Driver->Rects.size(), 8u);
	Driver->Rects.erase(Driver->Rects.begin(), Driver->Rects.begin() + 6);
	const SColor w1 = w.getInterpolated(SColor(0xFFFFFFFFu), 0.9f), w2 = w.getInterpolated(SColor(0xFFFFFFFFu), 0.8f);
	const SColor t8 = title.getInterpolated(SColor(0xFFFFFFFFu), 0.8f);
	expectFills({Fill{R(11, 21, 108, 68), w1, w1, w2, w2}, Fill{R(12, 22, 108, 39), title, title, t8, t8}});
}

TEST_F(GUISkinTest, NothingIsDrawnWithoutADriver)
{
	CGUISkin* s = new (EMH_DEFAULT) CGUISkin(EGST_WINDOWS_METALLIC, nullptr);
	const R r(10, 20, 110, 70);
	s->draw3DButtonPaneStandard(nullptr, r);
	s->draw3DSunkenPane(nullptr, SColor(0u), false, true, r);
	EXPECT_EQ(s->draw3DWindowBackground(nullptr, true, SColor(0u), r), r);
	s->draw2DRectangle(nullptr, SColor(0u), r);
	EXPECT_TRUE(Driver->Rects.empty());
	s->drop();
}

} // namespace
} // namespace kvtest
