#include "tools/writers/GridResourceWriter.h"

namespace kvtest
{

namespace
{
void putInt(std::string& s, int32_t v)
{
	const uint32_t u = (uint32_t)v;
	for (int shift = 24; shift >= 0; shift -= 8)
		s.push_back((char)(u >> shift));
}
} // namespace

std::string GridResourceWriter::build() const
{
	std::string s;
	for (int32_t v : {OriginX, OriginY, TileSize, Columns, Rows})
		putInt(s, v);
	for (int32_t id : Ids)
		putInt(s, id);
	return s;
}

} // namespace kvtest
