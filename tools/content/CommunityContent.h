#ifndef KV_TOOLS_CONTENT_COMMUNITYCONTENT_H_INCLUDED
#define KV_TOOLS_CONTENT_COMMUNITYCONTENT_H_INCLUDED

// The way from the game's menus into the community UI: a button of the start
// menu that hands the frames over to it. The UI's own packs lie beside the
// game's content (ContentPack::community). Every place a test looks at is a
// constant here.

#include "tools/content/MenuMovie.h"

#include <string>
#include <vector>

namespace kvcontent
{
namespace community
{

//! On the start menu, right of its column, below the online button.
extern const menu::Button Community;

//! Adds the start menu's community button to the front end's movie.
void addPages(kvtest::SwfMenuMovie& movie);

//! The community UI's texts by string id (245), in English: what its pages,
//! buttons and notices say. Ids no page uses are empty. The English table
//! stands for every language the game has no texts of its own in.
const std::vector<std::string>& texts();
//! The same texts in French, for the UI of a game in French.
const std::vector<std::string>& frenchTexts();

} // namespace community
} // namespace kvcontent

#endif
