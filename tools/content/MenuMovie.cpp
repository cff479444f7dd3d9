#include "tools/content/MenuMovie.h"

#include "tools/content/CampaignContent.h"
#include "tools/content/CommunityContent.h"
#include "tools/content/FailPage.h"
#include "tools/content/MatchPages.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/OptionsPage.h"
#include "tools/content/OnlineContent.h"
#include "tools/content/PauseMenu.h"
#include "tools/content/PixelFont.h"
#include "tools/writers/GameplayMenuFixtures.h"
#include "tools/writers/MenuCommandFixtures.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace kvcontent
{
namespace menu
{

using namespace kvtest;

const char* const BackgroundPage = "menu_Background";
const char* const LogoPage = "menu_Logo";
const char* const LanguageInitPage = "menu_languageInit";
const char* const StartPage = "menu_StartMenu";
const char* const OptionsPage = "menu_options";
const char* const LanguagePage = "menu_language";
const char* const CreditPage = "menu_credit";
const char* const FontName = "Kelvara Pixel";
const char* const ClickSound = "sfx_click_wav";

const Button Play{StartPage, "btn_play", 160, 120, 160, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, "STR_PLAY"};
const Button Options{
	StartPage, "btn_options", 160, 175, 160, 40, {30, 50, 130}, {50, 80, 170}, {90, 130, 230}, "STR_OPTIONS"};
const Button Language{
	StartPage, "btn_language", 160, 230, 160, 40, {130, 80, 20}, {170, 110, 40}, {230, 160, 70}, "STR_LANGUAGE"};
const Button English{
	LanguagePage, "btn_english", 160, 120, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const Button French{
	LanguagePage, "btn_french", 160, 175, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const char* const MessageBoxPage = "menu_messageBox";
const char* const EndingPage = "menu_Ending";
const char* const LoadingPage = "menu_LOADING";
const Button MessageBoxOk{
	MessageBoxPage, "btn_ok", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, "STR_OK"};
const Button EndingQuit{
	EndingPage, "btn_quit", 160, 230, 160, 40, {110, 30, 30}, {150, 50, 50}, {210, 90, 90}, "STR_QUIT"};

namespace
{
// the movie's bitmaps
enum
{
	LogoPicture,
	BackgroundPicture
};

const char* const SelectSound = "sfx_select_wav";

SwfColor swf(Rgb c) { return SwfColor{c.r, c.g, c.b, 255}; }

SwfMenuBitmap bitmap(Rgb (*pixel)(int, int))
{
	SwfMenuBitmap b;
	b.width = PictureWidth;
	b.height = PictureHeight;
	const std::vector<uint8_t> rgb = pictureRgb(pixel);
	for (size_t i = 0; i < rgb.size(); i += 3)
		b.rgba.insert(b.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
	return b;
}

//! A text in the movie's font, white, centred; with a key, its English text.
SwfMenuText text(const char* key, const std::string& fixed, int x, int y, int width, int height, int size)
{
	SwfMenuText t;
	t.id = key ? key : "";
	t.text = key ? menuText(key, 0) : fixed;
	t.x = x;
	t.y = y;
	t.width = width;
	t.height = height;
	t.fontHeight = size;
	return t;
}

SwfMenuText title(const char* key) { return text(key, "", 0, 40, PictureWidth, 40, 24); }

SwfMenuCommand command(const char* name, const std::string& argument = std::string())
{
	SwfMenuCommand c;
	c.command = name;
	c.argument = argument;
	return c;
}

SwfMenuButton button(const Button& b, std::vector<SwfMenuCommand> commands)
{
	SwfMenuButton out;
	out.name = b.name;
	out.x = b.x;
	out.y = b.y;
	out.width = b.width;
	out.height = b.height;
	out.up = swf(b.up);
	out.focus = swf(b.focus);
	out.pressed = swf(b.pressed);
	out.label = text(b.labelKey, "", 0, (b.height - 16) / 2, b.width, 20, 16);
	out.onClicked = {command("PlaySound", ClickSound)};
	out.onClicked.insert(out.onClicked.end(), commands.begin(), commands.end());
	out.clickFrames = ClickFrames;
	return out;
}

//! A grey button under a page's other buttons, at row 0 to 2.
SwfMenuButton plainButton(const char* name, const char* key, const std::string& fixed, int row,
	std::vector<SwfMenuCommand> commands)
{
	SwfMenuButton b = button(Button{"", name, 160, 120 + 55 * row, 160, 40, {70, 70, 70}, {100, 100, 100},
								 {150, 150, 150}, key},
		std::move(commands));
	if (!key)
		b.label.text = fixed;
	return b;
}

//! The buttons that choose a language: its name in its own words, then the
//! command, then what follows.
std::vector<SwfMenuButton> languageButtons(const SwfMenuCommand& after)
{
	std::vector<SwfMenuButton> buttons;
	const Button* const choices[2] = {&English, &French};
	const char* const words[2][2] = {{"ENGLISH", "English"}, {"FRANCAIS", "French"}};
	for (int i = 0; i < 2; ++i)
	{
		SwfMenuButton b = button(*choices[i], {command("ChangeLanguage", words[i][1]), after});
		b.label.text = words[i][0];
		b.onClicked[0] = command("PlaySound", SelectSound);
		buttons.push_back(b);
	}
	return buttons;
}

SwfMenuPage page(const char* name, int picture)
{
	SwfMenuPage p;
	p.name = name;
	p.animationFrames = PageFrames;
	if (picture >= 0)
		p.pictures.push_back(SwfMenuPicture{picture, 0, 0});
	return p;
}

SwfMenuLabel label(const char* name)
{
	SwfMenuLabel l;
	l.name = name;
	return l;
}
} // namespace

SwfMenuButton pageButton(const Button& b, std::vector<SwfMenuCommand> commands) { return button(b, std::move(commands)); }

namespace
{
typedef std::function<void(const std::string&, SwfMenuText&)> TextVisitor;

void visitTexts(const std::string& at, std::vector<SwfMenuText>& texts, const TextVisitor& f)
{
	for (size_t i = 0; i < texts.size(); ++i)
		f(at + "." + (texts[i].name.empty() ? "#" + std::to_string(i) : texts[i].name), texts[i]);
}

void visitClip(const std::string& at, SwfMenuClip& c, const TextVisitor& f)
{
	visitTexts(at, c.texts, f);
	for (SwfMenuClip& child : c.clips)
		visitClip(at + "." + child.name, child, f);
}
} // namespace

void forEachText(SwfMenuMovie& m, const TextVisitor& f)
{
	for (SwfMenuPage& p : m.pages)
	{
		visitTexts(p.name, p.texts, f);
		for (SwfMenuButton& b : p.buttons)
		{
			f(p.name + "." + b.name + "." + (b.label.name.empty() ? "label" : b.label.name), b.label);
			visitTexts(p.name + "." + b.name, b.texts, f);
		}
		for (SwfMenuClip& c : p.clips)
			visitClip(p.name + "." + c.name, c, f);
	}
	for (SwfMenuClip& c : m.clips)
		visitClip(c.name, c, f);
}

void keyTexts(SwfMenuMovie& m)
{
	forEachText(m, [](const std::string&, SwfMenuText& t) {
		if (t.id.empty() && !t.text.empty())
			t.id = menuKey(t.text);
	});
}

SwfMenuPage backgroundPage(const char* name) { return page(name, BackgroundPicture); }

SwfMenuText keyedText(const char* key, const std::string& fixed, int x, int y, int width, int height, int size)
{
	return text(key, fixed, x, y, width, height, size);
}

SwfMenuMovie movie()
{
	SwfMenuMovie m;
	m.width = PictureWidth;
	m.height = PictureHeight;
	m.frameRate = 30;
	m.background = SwfColor{0, 0, 0, 255};
	m.font = swfPixelFont(FontName);
	m.bitmaps = {bitmap(logoPixel), bitmap(menuBackgroundPixel)};

	// drawn bottom first: the background, the logo, then the pages over them
	SwfMenuPage background = page(BackgroundPage, BackgroundPicture);
	// frame labels are found without letter case: "show" serves for "Show"
	background.labels = {label("GoFullScreen")};
	m.pages.push_back(background);

	SwfMenuPage logo = page(LogoPage, LogoPicture);
	logo.animationFrames = LogoFrames;
	logo.afterShow = {command("SwitchMenu", StartPage)};
	m.pages.push_back(logo);

	SwfMenuPage start = page(StartPage, BackgroundPicture);
	// keyed, as every text the menus show: a language change empties them all
	SwfMenuText name = text("STR_TITLE", "", 0, 40, PictureWidth, 40, 32);
	name.name = "title";
	start.texts = {name};
	SwfMenuButton language = button(Language, {command("PushMenu", LanguagePage)});
	language.onClicked[0] = command("PlaySound", SelectSound);
	start.buttons = {button(Play, {command("StartGame", "NewGame")}),
		button(Options, {command("PushMenu", OptionsPage)}), language};
	m.pages.push_back(start);

	SwfMenuPage options = page(OptionsPage, BackgroundPicture);
	options.texts = {title("STR_OPTIONS")};
	options.buttons = {plainButton("btn_back", "STR_BACK", "", 2, {command("PopMenu")})};
	m.pages.push_back(options);
	options::fillPage(m);

	SwfMenuPage languages = page(LanguagePage, BackgroundPicture);
	languages.texts = {title("STR_CHOOSE_LANGUAGE")};
	languages.buttons = languageButtons(command("PopMenu"));
	languages.buttons.push_back(plainButton("btn_back", "STR_BACK", "", 2, {command("PopMenu")}));
	m.pages.push_back(languages);

	// the first start without a language: the choice over the logo
	SwfMenuPage first = page(LanguageInitPage, BackgroundPicture);
	first.texts = {title("STR_CHOOSE_LANGUAGE")};
	first.buttons = languageButtons(command("PopMenu"));
	m.pages.push_back(first);

	SwfMenuPage credit = page(CreditPage, BackgroundPicture);
	// a long line: smaller than the other titles, it fits across the screen
	credit.texts = {text("STR_CREDITS", "", 0, 40, PictureWidth, 40, 20), text("STR_VERSION", "", 0, 120, PictureWidth, 30, 16)};
	credit.buttons = {plainButton("btn_back", "STR_BACK", "", 2, {command("PopMenu")})};
	m.pages.push_back(credit);
	// a running level's screens
	for (SwfMenuPage p : gameplaymenus::pages())
	{
		// a lost connection's message, its code appended, on one line across the box, and the
		// way back to the menus, which ends the match
		if (p.name == MessageBoxPage)
		{
			for (SwfMenuClip& c : p.clips)
			{
				c.x = 20;
				for (SwfMenuText& t : c.texts)
				{
					t.width = PictureWidth - 40;
					t.align = 2;
				}
			}
			p.buttons.push_back(button(MessageBoxOk, {command("QuitToMenu")}));
		}
		// the loading page's button says its word in its middle
		if (p.name == LoadingPage)
			for (SwfMenuButton& b : p.buttons)
				for (SwfMenuText& t : b.texts)
				{
					t.x = 0;
					t.width = b.width;
					t.align = 2;
				}
		// the campaign's end leads back to the menus
		if (p.name == EndingPage)
			p.buttons.push_back(button(EndingQuit, {command("QuitToMenu")}));
		m.pages.push_back(p);
	}
	// the multiplayer, online, controls, leaderboard and error screens
	for (const SwfMenuPage& p : commandmenus::commandMenu().pages)
		m.pages.push_back(p);
	// the start menu's ways to a match, and their pages
	multiplayer::addPages(m);
	online::addPages(m);
	match::addPages(m);
	// the start menu's way into the community UI
	community::addPages(m);
	// the campaign button and its level choice
	campaign::addPages(m);

	// the pages the front-end state registers itself
	SwfMenuClip sounds;
	sounds.name = "SOUNDS";
	SwfMenuClip keyboard;
	keyboard.name = "keyboard";
	keyboard.labels = {label("show"), label("hide"), label("focus_in"), label("focus_out")};
	SwfMenuText input = text(nullptr, "", 0, 120, PictureWidth, 30, 16);
	input.name = "inputRiruPre";
	keyboard.texts = {input};
	SwfMenuClip area;
	area.name = "keyboard";
	area.members = {{"xPosition", "", 0, true}, {"yPosition", "", 160, true}, {"largeur", "", PictureWidth, true},
		{"hauteur", "", 160, true}, {"textControl", "inputRiruPre", 0, false}};
	keyboard.clips = {area};
	// a page draws its queued texts with it; texts queued outside every page wait for
	// this marker, over every page
	SwfMenuClip flush;
	flush.name = "flush_text";
	m.clips = {sounds, keyboard, flush};
	keyTexts(m);
	return m;
}

namespace
{
//! The HUD's messages where no control lies (see MenuMovie.h).
void placeMessages(SwfMenuMovie& m)
{
	for (SwfMenuPage& p : m.pages)
	{
		if (p.name == "HUD")
			for (SwfMenuText& t : p.texts)
			{
				const bool objective = t.name == "text_objective";
				if (!objective && t.name != "text_obj_dialog")
					continue;
				t.x = objective ? ObjectiveX : BriefingX;
				t.y = objective ? ObjectiveY : BriefingY;
				t.width = objective ? ObjectiveWidth : BriefingWidth;
				t.height = ObjectiveHeight;
				t.align = 2;
			}
		else if (p.name == "DIALOG")
			for (SwfMenuText& t : p.texts)
				t.width = DialogRight - t.x;
		else if (p.name == "KILLER")
			for (size_t i = 0; i < p.clips.size(); ++i)
			{
				SwfMenuClip& line = p.clips[i];
				line.x = FeedX;
				line.y = FeedY + (int)i * FeedLineHeight;
				// a player's line, against the feed's right end; or a kill's two names, each against
				// the weapon's clip between them
				for (SwfMenuClip& part : line.clips)
				{
					part.x = 0;
					part.width = FeedWidth;
					part.height = FeedLineHeight;
					for (SwfMenuText& t : part.texts)
					{
						t.width = FeedWidth;
						t.height = FeedLineHeight;
						t.align = 1;
					}
					for (SwfMenuClip& c : part.clips)
					{
						const bool killer = c.name == "lbl_killer";
						c.x = killer ? 0 : c.name == "mc_weapon" ? FeedWeaponX : FeedVictimX;
						c.height = FeedLineHeight;
						if (c.name == "mc_weapon")
							continue;
						c.width = killer ? FeedWeaponX : FeedWidth - FeedVictimX;
						for (SwfMenuText& t : c.texts)
						{
							t.width = c.width;
							t.height = FeedLineHeight;
							t.align = killer ? 1 : 0;
						}
					}
				}
			}
	}
}

//! The HUD's own words lie over the scene, whatever its colour: each field the game writes gets a
//! black outline, a copy of it under it, at its place, in the typeface grown by a pixel all around,
//! which shows its text through a variable of its clip that it sets. One copy draws the outline
//! that eight copies a pixel around it would, at the cost of one.
class Outliner
{
public:
	explicit Outliner(SwfMenuMovie& movie)
	    : Movie(movie)
	{
	}

	void texts(std::vector<SwfMenuText>& texts)
	{
		std::vector<SwfMenuText> out;
		for (SwfMenuText& t : texts)
		{
			// a keyed text is set as markup, which its copy would show as it stands
			if (!t.name.empty() && t.id.empty())
			{
				t.variable = t.name + "_words";
				SwfMenuText edge = t;
				edge.name.clear();
				edge.text.clear();
				edge.html = false;
				edge.color = SwfColor{0, 0, 0, 255};
				edge.font = font(t.fontHeight);
				out.push_back(edge);
			}
			out.push_back(t);
		}
		texts = out;
	}

	void clip(SwfMenuClip& c)
	{
		texts(c.texts);
		for (SwfMenuClip& child : c.clips)
			clip(child);
	}

private:
	// the grown typeface for texts of that height, one per height
	int font(int fontHeight)
	{
		const auto found = Fonts.find(fontHeight);
		if (found != Fonts.end())
			return found->second;
		Movie.fonts.push_back(swfPixelOutlineFont(std::string(FontName) + " Outline " + std::to_string(fontHeight), fontHeight));
		return Fonts[fontHeight] = (int)Movie.fonts.size();
	}

	SwfMenuMovie& Movie;
	std::map<int, int> Fonts;
};

//! Outlines the texts of the HUD's own pages (not its in-game menu's, on its own background).
void outlineMessages(SwfMenuMovie& m)
{
	std::set<std::string> own;
	for (const SwfMenuPage& p : gameplaymenus::hudPages())
		if (p.name != pause::Page)
			own.insert(p.name);
	Outliner outline(m);
	for (SwfMenuPage& p : m.pages)
		if (own.count(p.name))
		{
			outline.texts(p.texts);
			for (SwfMenuClip& c : p.clips)
				outline.clip(c);
		}
}

//! A level's HUD movie before its messages are outlined.
SwfMenuMovie levelHudMovie()
{
	SwfMenuMovie m = movie();
	// the HUD's own pages (objective, dialog, trophy line, match feed, name tags) lie under
	// the screens a level shows over them (results, loading, class choice, message box);
	// the in-game menu stays over them all
	size_t under = 0;
	for (SwfMenuPage p : gameplaymenus::hudPages())
	{
		if (p.name == "ALLIESNAME")
			for (SwfMenuClip& tag : p.clips)
			{
				// the name (and the health bar under it) down where the game's placement puts the head
				for (SwfMenuText& t : tag.texts)
				{
					t.y += TagDrop - TagHeight;
					t.width = TagWidth;
					t.align = 2;
				}
				for (SwfMenuClip& bar : tag.clips)
					bar.y += TagDrop - TagHeight;
				tag.height = TagDrop;
			}
		if (p.name == pause::Page)
			m.pages.push_back(p);
		else
			m.pages.insert(m.pages.begin() + (long)under++, p);
	}
	pause::fillPage(m);
	// a failed mission's page over all
	fail::addPage(m);
	placeMessages(m);
	keyTexts(m);
	return m;
}
} // namespace

kvtest::SwfMenuMovie hudMovie()
{
	SwfMenuMovie m = levelHudMovie();
	outlineMessages(m);
	return m;
}

SwfMenuMovie matchHudMovie()
{
	SwfMenuMovie m = levelHudMovie();
	// a match has no checkpoints: its in-game menu offers none, nor the failed mission's page,
	// were a match to show it
	pause::fillMatchPage(m);
	auto checkpoint = [](const SwfMenuButton& b) {
		return std::any_of(b.onClicked.begin(), b.onClicked.end(),
			[](const SwfMenuCommand& c) { return c.command == "RestartCheckPoint"; });
	};
	for (SwfMenuPage& p : m.pages)
		if (p.name == fail::Page)
			p.buttons.erase(std::remove_if(p.buttons.begin(), p.buttons.end(), checkpoint), p.buttons.end());
	// the match's standing, a rival's name in it, stands in the top left corner, left of the
	// pause button and over the match feed: at the bottom it lay over the weapon slots
	for (SwfMenuPage& p : m.pages)
		if (p.name == "HUD")
			for (SwfMenuText& t : p.texts)
				if (t.name == "text_objective")
				{
					t.x = StandingX;
					t.y = StandingY;
					t.width = StandingWidth;
					t.fontHeight = StandingSize;
					t.height = StandingSize + 4;
				}
	keyTexts(m);
	outlineMessages(m);
	return m;
}

} // namespace menu
} // namespace kvcontent
