// Reply bodies through the web components of the game's build.
#include "fuzz/WebComponentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzWebComponents(data, size);
	return 0;
}
