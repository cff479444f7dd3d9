// Reads arbitrary bytes as an Ogre mesh and the material script beside it: the input up
// to the marker "=material=" is the ".mesh", the rest its ".material".
#include "fuzz/OgreFuzzCommon.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	const std::string input((const char*)data, size);
	const size_t marker = input.find("=material=");
	if (marker == std::string::npos)
		kvfuzz::loadOgre(input, "");
	else
		kvfuzz::loadOgre(input.substr(0, marker), input.substr(marker + 10));
	return 0;
}
