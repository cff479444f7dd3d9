#include "tools/writers/GridResourceWriter.h"

#include "tools/writers/GameDataWriter.h"

namespace kvtest
{

std::string GridResourceWriter::build() const
{
	std::string s;
	for (int32_t v : {OriginX, OriginY, TileSize, Columns, Rows})
		putBEInt(s, v);
	for (int32_t id : Ids)
		putBEInt(s, id);
	return s;
}

} // namespace kvtest
