// The table of fuzz targets linked into the replay program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvfuzz
{
struct Target
{
	const char* name;
	int (*run)(const uint8_t* data, size_t size);
};

// ends with a row of nulls
extern const Target targets[];
} // namespace kvfuzz
