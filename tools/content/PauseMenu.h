#ifndef KV_TOOLS_CONTENT_PAUSEMENU_H_INCLUDED
#define KV_TOOLS_CONTENT_PAUSEMENU_H_INCLUDED

// The in-game menu that a paused level shows ("menu_IGM" of the HUD movie):
// back to the game, back to the last checkpoint, or out to the start menu. A match has no
// checkpoints: its page has the first and the last, one under the other.

#include "tools/content/MenuMovie.h"

namespace kvcontent
{
namespace pause
{

extern const char* const Page;
extern const menu::Button Resume;
extern const menu::Button Checkpoint;
extern const menu::Button QuitToMenu;
//! A match's way out, where the level's page has its checkpoint button.
extern const menu::Button MatchQuitToMenu;

//! Fills the movie's in-game menu page with its picture, title and buttons.
void fillPage(kvtest::SwfMenuMovie& movie);
//! The same for a match's HUD movie: back to the game, or out.
void fillMatchPage(kvtest::SwfMenuMovie& movie);

} // namespace pause
} // namespace kvcontent

#endif
