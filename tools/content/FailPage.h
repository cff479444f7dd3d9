#ifndef KV_TOOLS_CONTENT_FAILPAGE_H_INCLUDED
#define KV_TOOLS_CONTENT_FAILPAGE_H_INCLUDED

// The page a level shows when its mission fails ("menu_fail" of the HUD movie): its title, the
// reason ("lblReason", which the level fills), and the ways on: back to the last checkpoint or out
// to the start menu. Its texts are the menus' keyed texts, in both languages.

#include "tools/content/MenuMovie.h"

namespace kvcontent
{
namespace fail
{

extern const char* const Page;
//! The title and the reason's fields.
extern const char* const TitleField;
extern const char* const ReasonField;
extern const menu::Button Checkpoint;
extern const menu::Button QuitToMenu;

//! Adds the page over every other page of the movie.
void addPage(kvtest::SwfMenuMovie& movie);

} // namespace fail
} // namespace kvcontent

#endif
