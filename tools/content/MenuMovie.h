#ifndef KV_TOOLS_CONTENT_MENUMOVIE_H_INCLUDED
#define KV_TOOLS_CONTENT_MENUMOVIE_H_INCLUDED

// The front end's menu movie: the background and logo pages, the start menu
// with its play, options and language buttons (the last opens the language
// page, whose buttons choose a language and go back), the options, language and
// credits pages, the pages the front-end state adds ("SOUNDS", "keyboard")
// and a text flush marker. Every place, colour and command a test looks at
// is a constant here.

#include "tools/content/Pictures.h"
#include "tools/writers/SwfWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace kvcontent
{
namespace menu
{

// page names
extern const char* const BackgroundPage;
extern const char* const LogoPage;
extern const char* const LanguageInitPage;
extern const char* const StartPage;
extern const char* const OptionsPage;
extern const char* const LanguagePage;
extern const char* const CreditPage;

//! The movie's font, drawn by the player from its outlines (the resource
//! table's fonts 412 and 413 hold the same glyphs as bitmaps).
extern const char* const FontName;
//! The sound a button plays when tapped.
extern const char* const ClickSound;

//! The logo page shows the logo this many frames (30 a second), then switches
//! to the start menu; each animation of the other pages takes PageFrames.
constexpr int LogoFrames = 45;
constexpr int PageFrames = 4;
//! Frames of a button's click animation.
constexpr int ClickFrames = 4;

//! A button of a page: where it lies (movie pixels), its body's colour in
//! each look, its label's string key, and the commands its "on_clicked" sends
//! (the click sound first).
struct Button
{
	const char* page;
	const char* name;
	int x, y, width, height;
	Rgb up, focus, pressed;
	const char* labelKey;
};
extern const Button Play;
extern const Button Options;
extern const Button Language;
//! The language page's buttons, each named in its own language (the first
//! start's language page has the same ones).
extern const Button English;
extern const Button French;
//! A running level's screens that end it: the lost connection's message box and the campaign's
//! ending, each with its button back to the menus.
extern const char* const MessageBoxPage;
extern const char* const EndingPage;
//! The page a level briefs on while it loads, its button starting it.
extern const char* const LoadingPage;
extern const Button MessageBoxOk;
extern const Button EndingQuit;

//! A button as the movie's pages draw it: its body in its three looks, its
//! label, and "on_clicked" sending the click sound, then the commands.
kvtest::SwfMenuButton pageButton(const Button& b, std::vector<kvtest::SwfMenuCommand> commands);
//! A text in the movie's font, white, centred; with a key (its menu text's), its English text,
//! else the fixed one.
kvtest::SwfMenuText keyedText(const char* key, const std::string& fixed, int x, int y, int width, int height, int size);
//! An empty page over the menus' background picture.
kvtest::SwfMenuPage backgroundPage(const char* name);

//! Every text field of a movie and where it lies ("page.button.label"; an unnamed field is "#n").
void forEachText(kvtest::SwfMenuMovie& m, const std::function<void(const std::string&, kvtest::SwfMenuText&)>& f);
//! Gives every fixed text without a key the key of its English words in the menus' table,
//! so that the game sets it again, in the language chosen, after a language change
//! empties the texts.
void keyTexts(kvtest::SwfMenuMovie& m);

//! The game moves a name tag's clip 71 pixels left of the head it names and half the
//! viewport's width less 12 above it (148 on the device's 320 pixels): the tag's name stands
//! that far down in its clip, centred in its 142 pixels, its foot on the head.
constexpr int TagWidth = 142, TagHeight = 20;
constexpr int TagDrop = 320 / 2 - 12;

//! Where the HUD movie's messages lie, clear of the HUD's controls (TouchControls.h) in either
//! hand's layout. The level's objective lines (the objective's first text, which the levels
//! give, in the briefing's field; its second under it) stand centred between the move stick and
//! the buttons beside it, above the weapon slots, below the horizon where no name tag comes; the
//! first's field fits the longest objective on one line (a field keeps 4 pixels of its width free
//! and breaks a longer line), between the round buttons' rims. In a match, whose objective line is
//! its standing (matchHudMovie), the feed's three lines lie in the band under the row of the pause
//! button and the counters, above the grenade button: a player's line, against the right end, or
//! a kill's killer, the weapon's clip and the victim, the names against the clip, each name's
//! field fitting the longest name, above the damage arrow ahead. The dialog line, by the speaker's
//! face in the top left corner, ends left of the pause button, which keeps its place in the
//! left-handed layout.
constexpr int BriefingX = 140, BriefingWidth = 204, BriefingY = 242;
constexpr int ObjectiveX = 146, ObjectiveWidth = 188, ObjectiveY = 258, ObjectiveHeight = 14;
constexpr int FeedX = 120, FeedY = 60, FeedLineHeight = 14, FeedWidth = 316;
constexpr int FeedWeaponX = 140, FeedVictimX = 160;
constexpr int DialogRight = 270;

//! The whole movie.
kvtest::SwfMenuMovie movie();
//! A level's HUD movie: the menus, the level's screens and the HUD's own pages.
kvtest::SwfMenuMovie hudMovie();
//! A match's HUD movie: the level's without the way back to a checkpoint, its objective line (the
//! match's standing) in the top left corner, in the typeface's own size (a pixel a grid row),
//! which fits the longest standing.
constexpr int StandingX = 8, StandingY = 4, StandingWidth = 264, StandingSize = 8;
kvtest::SwfMenuMovie matchHudMovie();

} // namespace menu
} // namespace kvcontent

#endif
