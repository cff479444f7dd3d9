#ifndef KV_TESTS_STLWRITER_H_INCLUDED
#define KV_TESTS_STLWRITER_H_INCLUDED

// STL solids, text and binary, for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct StlFacet
{
	float normal[3] = {0, 0, 0};
	float corners[3][3] = {};
	//! Binary only: bit 15 marks a colour of 5-bit red (10-14), green (5-9), blue (0-4).
	uint16_t attribute = 0;
};

//! "solid name", the facets, then "endsolid name" unless endSolid is false.
std::string writeStlText(const std::string& name, const std::vector<StlFacet>& facets, bool endSolid = true);

//! An 80-byte header (the text, zero padded), the triangle count (the facet count
//! unless count is given) and a 50-byte record per facet.
std::string writeStlBinary(const std::string& header, const std::vector<StlFacet>& facets, int64_t count = -1);

} // namespace kvtest

#endif
