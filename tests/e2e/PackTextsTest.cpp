// Every text of the pack's menu and HUD movies and every fixed text the game asks for, in both of
// the pack's languages: each of its characters is a glyph of the pack's typeface, and each line
// lies inside the field that shows it (the player keeps two pixels of a field's width on either
// side, and draws a line as high as its text). A text with a key has that key's text in both
// languages. The error box's message is also drawn, as the game writes it, inside its field.

#include "game/hud/FlashMenu.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuFX.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/FailPage.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/OnlineContent.h"
#include "tools/content/PixelFont.h"
#include "tools/content/TouchControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using kvtest::SwfMenuClip;
using kvtest::SwfMenuMovie;
using kvtest::SwfMenuPage;
using kvtest::SwfMenuText;

const int Gutter = 4;

//! A text as shown: a format's arguments given, the version the front end writes in.
std::string shown(std::string text)
{
	const struct
	{
		const char* format;
		const char* value;
	} args[] = {{"%s", "PLAYER12"}, {"%d", "888"}, {"%i", "888"}, {"%v", "1.1.0"}};
	for (const auto& a : args)
		for (size_t at; (at = text.find(a.format)) != std::string::npos;)
			text.replace(at, 2, a.value);
	return text;
}

//! What is wrong with showing the text in the field; empty when nothing is.
std::string fault(const std::string& text, const SwfMenuText& field)
{
	std::string missing;
	for (char c : text)
		if (!kvcontent::inPixelFont(std::string(1, c)) && missing.find(c) == std::string::npos)
			missing += c;
	if (!missing.empty())
		return "\"" + text + "\" has no glyph for \"" + missing + "\"";
	const int width = kvcontent::pixelTextWidth(text, field.fontHeight) + Gutter;
	if (width > field.width)
		return "\"" + text + "\" is " + std::to_string(width) + " wide in a field of " + std::to_string(field.width);
	if (field.fontHeight > field.height)
		return "\"" + text + "\" is " + std::to_string(field.fontHeight) + " high in a field of " +
			std::to_string(field.height);
	return "";
}

//! Every text field of a movie with where it lies ("page.clip.field").
void eachText(const SwfMenuMovie& movie, const std::function<void(const std::string&, const SwfMenuText&)>& visit)
{
	std::function<void(const std::string&, const SwfMenuClip&)> clip = [&](const std::string& at, const SwfMenuClip& c) {
		for (const SwfMenuText& t : c.texts)
			visit(at + "." + t.name, t);
		for (const SwfMenuClip& child : c.clips)
			clip(at + "." + child.name, child);
	};
	for (const SwfMenuPage& p : movie.pages)
	{
		for (const SwfMenuText& t : p.texts)
			visit(p.name + "." + t.name, t);
		for (const kvtest::SwfMenuButton& b : p.buttons)
		{
			visit(p.name + "." + b.name + ".label", b.label);
			for (const SwfMenuText& t : b.texts)
				visit(p.name + "." + b.name + "." + t.name, t);
		}
		for (const SwfMenuClip& c : p.clips)
			clip(p.name + "." + c.name, c);
	}
	for (const SwfMenuClip& c : movie.clips)
		clip(c.name, c);
}

//! The field of a movie at "page.clip.field" (a button's label is "page.button.label").
const SwfMenuText* fieldAt(const SwfMenuMovie& movie, const std::string& path)
{
	const SwfMenuText* found = nullptr;
	eachText(movie, [&](const std::string& at, const SwfMenuText& t) {
		// a button's label without a name of its own is written as "label"
		if (at == path || (t.name.empty() && at + "label" == path))
			found = &t;
	});
	return found;
}

TEST(PackTexts, EveryTextOfTheMenusAndTheHudHasItsGlyphsAndFitsItsFieldInBothLanguages)
{
	int texts = 0;
	for (const SwfMenuMovie& movie :
		{kvcontent::menu::movie(), kvcontent::menu::hudMovie(), kvcontent::menu::matchHudMovie()})
		eachText(movie, [&](const std::string& at, const SwfMenuText& t) {
			std::vector<std::string> lines;
			if (!t.id.empty())
			{
				for (int language = 0; language < 2; ++language)
				{
					const std::string text = kvcontent::menuText(t.id, language);
					EXPECT_FALSE(text.empty()) << at << ": the key " << t.id << " has no text in language " << language;
					lines.push_back(text);
				}
			}
			else if (!t.text.empty())
				lines.push_back(t.text);
			for (const std::string& line : lines)
			{
				++texts;
				EXPECT_EQ(fault(shown(line), t), "") << at;
			}
		});
	EXPECT_GT(texts, 100);
}

// Where the game shows its fixed texts (and the campaign's): the field, and what it adds to the
// text there. Texts of no field here (the HUD's objective line formats, a Russian title) are
// checked for their glyphs.
TEST(PackTexts, EveryFixedTextHasItsGlyphsAndFitsWhereTheGameShowsItInBothLanguages)
{
	namespace camp = kvcontent::campaign;
	namespace on = kvcontent::online;
	const SwfMenuMovie front = kvcontent::menu::movie(), hud = kvcontent::menu::hudMovie(),
					   match = kvcontent::menu::matchHudMovie();
	const std::string error = std::string(on::ErrorPage) + "." + on::ErrorMessageClip + "." + on::ErrorMessageField;
	const struct
	{
		int id;
		const SwfMenuMovie* movie;
		std::string field;
		//! what the game adds after the text (the widest it may be)
		const char* appended;
	} places[] = {
		{kvcontent::LoadingTextId, &hud, "menu_LOADING.btn_loading.lbl", ""},
		{kvcontent::NextLevelTextId, &hud, "menu_LOADING.btn_loading.lbl", ""},
		{kvcontent::WinnerTextId, &hud, "menu_stats.mc_titre.lbl", ""},
		{kvcontent::KilledTextId, &hud, std::string(kvcontent::fail::Page) + "." + kvcontent::fail::ReasonField, ""},
		{kvcontent::TrophyTextIds[0], &hud, "ACHIEVEMENTS.text_achievments", ""},
		{kvcontent::TrophyTextIds[1], &hud, "ACHIEVEMENTS.text_achievments", ""},
		// the online errors, with their code (16464 the widest the game appends)
		{65621, &front, error, " (16464)"},
		{65635, &front, error, " (16464)"},
		{65663, &front, error, " (16464)"},
		{65664, &front, error, " (16464)"},
		{65665, &front, error, " (16464)"},
		{65666, &front, error, " (16464)"},
		{65667, &front, error, " (16464)"},
		// the lost connection's message box of a match
		{65635, &hud, "menu_messageBox.lbl_message.lbl", " (16464)"},
		{65663, &hud, "menu_messageBox.lbl_message.lbl", " (16464)"},
		// a match's standing: a rival's name of fifteen characters (seven more than the check
		// writes) and, in the trailing line, a place of one digit (two fewer)
		{6, &match, "HUD.text_objective", "12345"},
		{7, &match, "HUD.text_objective", "1234567"},
		{8, &match, "HUD.text_objective", ""},
		{9, &match, "HUD.text_objective", ""},
	};
	for (int language = 0; language < 2; ++language)
	{
		for (int i = 0; i < kvcontent::FixedTextCount; ++i)
		{
			const kvcontent::FixedText& f = kvcontent::FixedTexts[i];
			const std::string text = shown(language == 1 ? f.french : f.english);
			SwfMenuText any;
			any.width = 1 << 20;
			any.height = any.fontHeight = 16;
			EXPECT_EQ(fault(text, any), "") << f.key;
			for (const auto& p : places)
				if (p.id == f.id)
				{
					const SwfMenuText* field = fieldAt(*p.movie, p.field);
					ASSERT_NE(field, nullptr) << p.field;
					EXPECT_EQ(fault(text + p.appended, *field), "") << f.key << " in " << p.field;
				}
		}
		for (int i = 0; i < camp::CampaignTextCount; ++i)
		{
			const camp::Text& t = camp::Texts[i];
			const std::string text = language == 1 ? t.french : t.english;
			// the campaign's name titles the level choice; a level's name is its button's and its
			// briefing's title, the training level's its briefing's; the others are objectives on the
			// HUD, an objective's first text (the one the levels give) in its first line
			std::vector<std::pair<const SwfMenuMovie*, std::string>> fields;
			if (i == camp::TextCampaign)
				fields = {{&front, std::string(camp::LevelChoicePage) + "."}};
			else if (i == camp::TextLevelOne || i == camp::TextLevelTwo)
				fields = {{&front, std::string(camp::LevelChoicePage) + "." +
									   camp::LevelButtons[i == camp::TextLevelOne ? 0 : 1].name + ".label"},
					{&hud, "menu_LOADING.briefing_title"}};
			else if (i == camp::TextTraining)
				fields = {{&hud, "menu_LOADING.briefing_title"}};
			else
				fields = {{&hud, "HUD.text_obj_dialog"}};
			for (const auto& f : fields)
			{
				const SwfMenuText* field = fieldAt(*f.first, f.second);
				ASSERT_NE(field, nullptr) << f.second;
				EXPECT_EQ(fault(text, *field), "") << t.key << " in " << f.second;
			}
		}
	}
}

// A match's standing line lies clear of the HUD's controls, which are drawn over it (at the
// bottom of the screen it lay under the weapon slots), and of the match feed's lines.
TEST(PackTexts, TheMatchsStandingLiesClearOfTheHudsControlsAndOfTheMatchFeed)
{
	namespace touch = kvcontent::touch;
	namespace art = kvcontent::hudart;
	const SwfMenuMovie match = kvcontent::menu::matchHudMovie();
	const SwfMenuText* standing = fieldAt(match, "HUD.text_objective");
	ASSERT_NE(standing, nullptr);
	struct Box
	{
		std::string what;
		int x0, y0, x1, y1;
	};
	const int button = art::ButtonSide / 2, stick = art::StickSide / 2, slot = art::SlotSide / 2;
	std::vector<Box> covers = {{"weapon slots", touch::FirstSlotX - slot, touch::SlotsY - slot,
								   touch::GrenadeX + slot, touch::SlotsY + slot},
		{"move stick", touch::MoveStickX - stick, touch::MoveStickY - stick, touch::MoveStickX + stick,
			touch::MoveStickY + stick},
		{"fire", touch::FireX - button, touch::FireY - button, touch::FireX + button, touch::FireY + button},
		{"rounds", touch::RoundsX, touch::RoundsY - art::DigitHeight / 2, 480, touch::RoundsY + art::DigitHeight / 2},
		{"match feed", kvcontent::menu::FeedX, kvcontent::menu::FeedY, kvcontent::menu::FeedX + kvcontent::menu::FeedWidth,
			kvcontent::menu::FeedY + 3 * kvcontent::menu::FeedLineHeight}};
	for (const touch::ActionButton& b : touch::ActionButtons)
		covers.push_back({b.name, b.x - button, b.y - button, b.x + button, b.y + button});
	for (const Box& b : covers)
		EXPECT_TRUE(standing->x + standing->width <= b.x0 || standing->x >= b.x1 ||
			standing->y + standing->height <= b.y0 || standing->y >= b.y1)
			<< "the standing (" << standing->x << ", " << standing->y << ", " << standing->width << " x "
			<< standing->height << ") meets the " << b.what;
}

// The error box as the game fills it: its message, a code appended, inside its field and below
// the box's top, not pushed off it.
class ErrorBoxE2E : public kve2e::GameE2EFixture
{
};

TEST_F(ErrorBoxE2E, TheOnlineErrorBoxShowsItsMessageInsideItsField)
{
	namespace on = kvcontent::online;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_TRUE(reachStartMenu());
	MenuManager* menus = MenuManager::s_instance;
	MenuBase* box = menus->GetMenuByName(on::ErrorPage);
	ASSERT_NE(box, nullptr);
	menus->PushMenu(box);
	for (int i = 0; i < 10 && !topPageIs(on::ErrorPage); ++i)
		frame();
	ASSERT_TRUE(topPageIs(on::ErrorPage)) << topPage();
	const std::string message = "CONNECTION LOST (16464)";
	menus->SetText(on::ErrorMessageField, message.c_str(), nullptr);
	for (int i = 0; i < 4; ++i)
		frame();
	screenshot("online_error_box.png");
	EXPECT_EQ(text(std::string(on::ErrorPage) + "." + on::ErrorMessageClip + "." + on::ErrorMessageField), message);
	// the message's white ink lies inside its field, and all of it shows
	// the message's white ink lies inside its field, all of it; none between the title and the field
	const std::vector<kvtest::RGBA> view = surface();
	int inside = 0, between = 0;
	for (int x = 0; x < 480; ++x)
		for (int y = 0; y < 320; ++y)
		{
			const kvcontent::Rgb c = screenPixel(view, x, y);
			if (c.r < 200 || c.g < 200 || c.b < 200)
				continue;
			if (x >= on::ErrorMessageX && x < on::ErrorMessageX + on::ErrorMessageWidth && y >= on::ErrorMessageY &&
				y < on::ErrorMessageY + on::ErrorMessageHeight)
				++inside;
			else if (y >= 80 && y < on::ErrorMessageY)
				++between;
		}
	EXPECT_GT(inside, kvcontent::pixelTextWidth(message, on::ErrorMessageSize)) << "the message shows";
	EXPECT_EQ(between, 0) << "nothing of it above its field";
}

} // namespace
