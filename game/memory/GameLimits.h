#ifndef GAME_MEMORY_GAMELIMITS_H_INCLUDED
#define GAME_MEMORY_GAMELIMITS_H_INCLUDED

// The game's own caps on what its data files may ask for: they keep a damaged
// or hostile file from driving a huge allocation or a deep recursion. Limits
// that a format fixes itself stay with its reader.

namespace gamelimits
{

//! The largest unpacked size that a packed data file may announce.
const unsigned MaxPackedSize = 256u << 20;

//! Folders nested deeper in a resource path are refused (the folder tree is walked recursively).
const int MaxFolderDepth = 64;

//! Conditions of state data nested deeper are refused: real data nests a few levels.
const int MaxConditionDepth = 64;

//! Quad nodes of a room tile map nested deeper are refused: 32 levels already split a map
//! wider than any 16-bit size.
const int MaxRoomMapDepth = 32;

//! The most tiles a walk grid may hold (16 MiB of tile words); a "_pf" resource asking for more
//! loads as an empty grid.
const long long MaxWalkGridTiles = 1LL << 22;

//! The most tiles a straight walk on a walk grid runs beyond the grid's edges: a walk from farther
//! out is refused rather than stepped tile by tile.
const int MaxWalkBeyondGrid = 4096;

//! The most nodes one path search holds.
const int MaxPathNodes = 10240;

//! The most objects, and the most shared models, a level's pools create while it loads: as many
//! as a checkpoint restore lists in a whole level. Counts past it are cut (logged).
const int MaxPoolCount = 1536;

//! The widest and highest walk grid: path nodes keep their column and row in 16 bits.
const int MaxWalkGridSide = 32767;

} // namespace gamelimits

#endif
