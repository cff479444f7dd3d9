#ifndef KV_TESTS_GRIDRESOURCEWRITER_H_INCLUDED
#define KV_TESTS_GRIDRESOURCEWRITER_H_INCLUDED

// A writer of material grid resources: big-endian 32-bit integers, the origin in
// 16.16 fixed point, tile size, columns, rows, then one identifier per tile, row 0 first.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct GridResourceWriter
{
	int32_t OriginX = 0;
	int32_t OriginY = 0;
	int32_t TileSize = 1;
	int32_t Columns = 0;
	int32_t Rows = 0;
	//! Written as they stand: fewer or more than columns × rows make cut or long resources.
	std::vector<int32_t> Ids;

	//! Origin coordinates as the resource stores them: value × 65536.
	static int32_t fixed(double value) { return (int32_t)(value * 65536.0); }
	std::string build() const;
};

} // namespace kvtest

#endif
