// Static text wrapping, trimming and drawing with the built-in font (glyphs 6 x 9).
#include "tests/engine/support/GUITestSupport.h"

#include "engine/widgets/CGUIStaticText.h"

#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

class StaticTextTest : public GUITest
{
protected:
	CGUIStaticText* text(const wchar_t* t, s32 width, bool wrap = true)
	{
		return static_cast<CGUIStaticText*>(Env->addStaticText(t, R(10, 10, 10 + width, 100), false, wrap));
	}
	static std::vector<std::wstring> lines(const CGUIStaticText* t)
	{
		std::vector<std::wstring> v;
		for (u32 i = 0; i < t->getBrokenLines().size(); ++i)
			v.push_back(t->getBrokenLines()[i].c_str());
		return v;
	}
};

TEST_F(StaticTextTest, WrapsAtHyphensAndSpaces)
{
	typedef std::vector<std::wstring> L;
	const struct
	{
		const wchar_t* text;
		s32 width; // the lines get width - 6 pixels
		L lines;
	} cases[] = {
		{L"abc-def", 36, L{L"abc-", L"def"}}, // the hyphen stays at the break
		{L"abc def", 36, L{L"abc", L"def"}}, // the space goes
		{L"ab cd", 36, L{L"ab", L"cd"}}, // exactly the width does not fit
		{L"ab cd", 37, L{L"ab cd"}},
		{L"", 36, L{L""}},
		{L"one\r\ntwo", 200, L{L"one ", L"two"}},
	};
	for (const auto& c : cases)
	{
		CGUIStaticText* t = text(c.text, c.width);
		EXPECT_EQ(lines(t), c.lines) << c.width;
		t->remove();
	}
	CGUIStaticText* t = text(L"a\r\nb", 200);
	EXPECT_STREQ(t->getText(), L"a\rb");
	EXPECT_EQ(t->getTextHeight(), 2 * 9);
	EXPECT_EQ(t->getTextWidth(), 12);
}

TEST_F(StaticTextTest, TrimmingLimitsOnlyTheNextDraw)
{
	CGUIStaticText* t = text(L"abc-def", 36);
	const struct
	{
		s32 begin, end;
		const wchar_t* drawn;
	} cases[] = {{0, 4, L"abc-"}, {0, 5, L"abc-def"}, {5, 5, L"abc-def"}, {7, 3, L"abc-def"}, {0, 0, L"abc-"}};
	for (const auto& c : cases)
	{
		t->setTrimmingPositions(c.begin, c.end);
		Driver->clearRecords();
		Env->drawAll();
		EXPECT_EQ(builtInFontText(Env, *Driver), c.drawn) << c.begin << " " << c.end;
	}
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(builtInFontText(Env, *Driver), L"abc-def");
	// the second line is drawn one line step below the first
	ASSERT_EQ(Driver->Images.size(), 7u);
	EXPECT_EQ(Driver->Images[4].pos.Y - Driver->Images[0].pos.Y, 9);
}

TEST_F(StaticTextTest, ColoursOfStateAndOverride)
{
	CGUIStaticText* t = text(L"a", 100, false);
	IGUISkin* skin = Env->getSkin();
	const struct
	{
		bool enabled, override;
		video::SColor want;
	} cases[] = {{true, false, skin->getColor(EGDC_BUTTON_TEXT)}, {false, false, skin->getColor(EGDC_GRAY_TEXT)},
		{false, true, video::SColor(0xFF123456u)}};
	for (const auto& c : cases)
	{
		t->setEnabled(c.enabled);
		t->setOverrideColor(video::SColor(0xFF123456u));
		t->enableOverrideColor(c.override);
		Driver->clearRecords();
		Env->drawAll();
		ASSERT_EQ(Driver->Images.size(), 1u);
		EXPECT_EQ(Driver->Images[0].color, c.want);
	}
	// an empty wrapped text draws only its background
	t->setText(L"");
	t->setWordWrap(true);
	t->setBackgroundColor(video::SColor(0xFF00FF00u));
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_TRUE(Driver->Images.empty());
	ASSERT_EQ(Driver->Rects.size(), 1u);
	EXPECT_EQ(Driver->Rects[0].colors[0], video::SColor(0xFF00FF00u));
}

TEST_F(StaticTextTest, AlignmentsPlaceTheText)
{
	CGUIStaticText* t = text(L"ab", 100, false); // 10..110 by 10..100
	const struct
	{
		EGUI_ALIGNMENT h, v;
		s32 x, y;
	} cases[] = {{EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, 10, 10}, {EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, 98, 91},
		{EGUIA_CENTER, EGUIA_CENTER, 54, 50}};
	for (const auto& c : cases)
	{
		t->setTextAlignment(c.h, c.v);
		Driver->clearRecords();
		Env->drawAll();
		ASSERT_EQ(Driver->Images.size(), 2u);
		EXPECT_EQ(Driver->Images[0].pos.X, c.x) << c.h;
		EXPECT_EQ(Driver->Images[0].pos.Y, c.y) << c.v;
	}
}

} // namespace
} // namespace kvtest
