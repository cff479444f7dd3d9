#ifndef KV_TOOLS_CONTENT_MATCHPAGES_H_INCLUDED
#define KV_TOOLS_CONTENT_MATCHPAGES_H_INCLUDED

// The pages around a match's figures: the result page a match ends on (the
// players' rows best first, the teams' scores, the winner, and the way back to
// the menus) and the leaderboard page that the online lobby page opens (ten
// ranks, the leaders or the player's own neighbourhood, refreshed while it is
// shown). Every place, colour and command a test looks at is a constant here.

#include "tools/content/MenuMovie.h"

namespace kvcontent
{
namespace match
{

extern const char* const StatsPage;
extern const char* const LeaderboardPage;

//! The result page: its colour over the whole screen, its rows (the first at
//! RowTop, RowHeight apart; names from NameX, NameWidth wide) and its button
//! back to the menus.
extern const Rgb StatsColour;
constexpr int StatRows = 6;
constexpr int RowTop = 84;
constexpr int RowHeight = 24;
constexpr int NameX = 20;
constexpr int NameWidth = 200;
extern const menu::Button StatsQuit;

//! The leaderboard page: its colour, its ten entries (the first at
//! BoardTop, BoardRowHeight apart) and its buttons.
extern const Rgb LeaderboardColour;
constexpr int BoardEntries = 10;
constexpr int BoardTop = 58;
constexpr int BoardRowHeight = 19;
extern const menu::Button ShowLeaders;
extern const menu::Button ShowMyRanking;
extern const menu::Button LeaderboardBack;
//! The online lobby page's way to the leaderboard.
extern const menu::Button OpenLeaderboard;

//! Fills the movie's result page, adds the leaderboard page under the online
//! error box and its button to the lobby page; after the online pages.
void addPages(kvtest::SwfMenuMovie& movie);

} // namespace match
} // namespace kvcontent

#endif
