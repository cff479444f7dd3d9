#ifndef KV_TESTS_ROOMMAPWRITER_H_INCLUDED
#define KV_TESTS_ROOMMAPWRITER_H_INCLUDED

// A writer of room tile maps ("_room" resources): six big-endian 32-bit integers
// (width, height, tile size, origin x, y, z), then the root quad body. A quad body
// is a 16-bit split column and row and four child records: a type byte (0 none,
// 1 leaf, 2 quad, anything else skipped) and its body; a leaf is a 16-bit width
// and height and its cells, row 0 first. Trees come from a cell grid as the game
// cuts them, or are written node by node (for damaged trees).

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct RoomMapWriter
{
	static const uint8_t NoRoom = 0xFF;

	//! One node written as it stands.
	struct Node
	{
		uint8_t type = 2;
		int16_t a = 0, b = 0; //!< leaf: width and height; quad: split column and row
		std::vector<uint8_t> cells; //!< a leaf's cells, written as they stand
		std::vector<Node> children; //!< a quad's four children (fewer: the rest are type 0)
		static Node none() { Node n; n.type = 0; return n; }
		static Node leaf(int16_t w, int16_t h, std::vector<uint8_t> cells);
		static Node quad(int16_t sx, int16_t sz, std::vector<Node> children);
	};

	int32_t Width = 0;
	int32_t Height = 0;
	int32_t TileSize = 100;
	int32_t OriginX = 0, OriginY = 0, OriginZ = 0;
	//! Width × height cells, row (z) 0 first; NoRoom for none.
	std::vector<uint8_t> Cells;

	//! The root split at the middle, each quarter cut as the game cuts a grid.
	std::string build() const;
	//! The header and a root given node by node.
	std::string build(const Node& root) const;
	//! A chain of quads depth deep, a one-cell leaf at its end.
	static Node nested(int depth, uint8_t cell);
	//! The tree the game makes of a rectangle of cells (type 0 when it holds no room).
	static Node cut(const std::vector<uint8_t>& cells, int rowStep, int x, int z, int w, int h);
};

} // namespace kvtest

#endif
