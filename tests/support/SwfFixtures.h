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

//! Every fixture movie, by file name.
std::vector<std::pair<std::string, std::string> > swfFixtureMovies();

} // namespace kvtest

#endif
