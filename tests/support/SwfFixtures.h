#ifndef KV_TESTS_SWFFIXTURES_H_INCLUDED
#define KV_TESTS_SWFFIXTURES_H_INCLUDED

// The fixture movies of the movie-loading tests, shared with the fuzz seed
// generator: made with the SWF writer, named as they are saved.

#include <string>
#include <utility>
#include <vector>

namespace kvtest
{

//! Tags of two frames touching every loader the player registers.
std::string swfEveryLoaderTags();

//! Three frames of shapes of every fill kind, a morph, a button, a sprite and
//! a bitmap, placed, moved, labelled and removed.
std::string swfShapesAndFramesTags();

//! The clips scripts drive and draw on: a 6-frame sprite "clip" (exported
//! as "sym", a red 100-pixel square, frame 3 labelled "lbl") at timeline
//! depth 1 and a one-frame sprite "green" (a green square) at depth 2 moved
//! 50 pixels right, so the two overlap; sound 3 exported as "snd". No
//! ShowFrame or end tag: the caller's frames follow.
std::string swfDisplayFixtureTags();

//! Every fixture movie, by file name.
std::vector<std::pair<std::string, std::string> > swfFixtureMovies();

} // namespace kvtest

#endif
