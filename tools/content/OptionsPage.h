#ifndef KV_TOOLS_CONTENT_OPTIONSPAGE_H_INCLUDED
#define KV_TOOLS_CONTENT_OPTIONSPAGE_H_INCLUDED

// The start menu's options page: what the options commands set. The music, sound and stick
// sensitivity sliders (each a clip whose "sliderBar" holds the value in "ajustBarValue", 0 to 1,
// shown as a bar and a percentage) go down and up a tenth a tap; the control scheme is one of the
// pack's two (a look pad or a look stick) with a mark under the one in use, and either played
// left-handed; the difficulty of the next game is chosen among four (a mark under the one the
// game holds), the last only once unlocked. The page asks the game to fill its widgets whenever
// it shows. Its texts are the menus' keyed texts, in both languages.

#include "tools/content/MenuMovie.h"

namespace kvcontent
{
namespace options
{

//! A slider of the page: its clip, its caption's key, the command that reads it, and its
//! buttons one tenth down and up.
struct Slider
{
	const char* name;
	const char* key;
	const char* command;
	menu::Button down, up;
};
constexpr int SliderCount = 3;
//! music, sounds, stick sensitivity
extern const Slider Sliders[SliderCount];
//! The bar of a slider: where it lies (movie pixels) and its length at the value 1; the
//! percentage right of its "+" button, wide enough for "100%" on one line.
constexpr int BarX = 206, BarLength = 160, BarHeight = 10, PercentWidth = 60;
//! The scheme table's two schemes, chosen by "SwitchControl" with their number from 1.
extern const menu::Button Schemes[2];
extern const char* const SchemesMenu;
//! The difficulties "Easy" to "Extreme" ("btn_extreme" enabled only once unlocked), in a row at
//! DifficultyY under their caption's field, which stands clear of the schemes' mark above it.
constexpr int DifficultyCaptionY = 196, DifficultyY = 218;
extern const menu::Button Difficulties[4];
//! Their display: "currentPos", the chosen difficulty from 1 (0 none, as the page is built), set
//! by "SetDifficultyDisplay", and the mark "mark" under that difficulty's button.
extern const char* const DifficultyMenu;
extern const menu::Button Back;
//! The left-handed layout's switch, right of the way back: a tap turns it on or off, and a mark
//! under it shows it on ("OnOffLefty", whose "onOff" plays "On" or "Off").
extern const menu::Button LeftHanded;
extern const char* const LeftHandedOption;

//! Replaces the movie's options page with the full one.
void fillPage(kvtest::SwfMenuMovie& movie);

} // namespace options
} // namespace kvcontent

#endif
