#include "tools/writers/StlWriter.h"

#include <cstdio>
#include <cstring>

namespace kvtest
{

namespace
{

void putVector(std::string& out, const char* keyword, const float* v)
{
	char line[200];
	std::snprintf(line, sizeof(line), "%s %g %g %g\n", keyword, v[0], v[1], v[2]);
	out += line;
}

void putLE32(std::string& out, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out += (char)((v >> (8 * i)) & 0xFF);
}

} // namespace

std::string writeStlText(const std::string& name, const std::vector<StlFacet>& facets, bool endSolid)
{
	std::string out = "solid " + name + "\n";
	for (const StlFacet& f : facets)
	{
		putVector(out, "  facet normal", f.normal);
		out += "    outer loop\n";
		for (const auto& c : f.corners)
			putVector(out, "      vertex", c);
		out += "    endloop\n  endfacet\n";
	}
	if (endSolid)
		out += "endsolid " + name + "\n";
	return out;
}

std::string writeStlBinary(const std::string& header, const std::vector<StlFacet>& facets, int64_t count)
{
	std::string out(80, '\0');
	std::memcpy(&out[0], header.data(), header.size() < 80 ? header.size() : 80);
	putLE32(out, (uint32_t)(count < 0 ? facets.size() : (uint64_t)count));
	for (const StlFacet& f : facets)
	{
		const float* groups[4] = {f.normal, f.corners[0], f.corners[1], f.corners[2]};
		for (const float* g : groups)
			for (int i = 0; i < 3; ++i)
			{
				uint32_t bits;
				std::memcpy(&bits, &g[i], 4);
				putLE32(out, bits);
			}
		out += (char)(f.attribute & 0xFF);
		out += (char)(f.attribute >> 8);
	}
	return out;
}

} // namespace kvtest
