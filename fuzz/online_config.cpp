// The online client's configuration files, through every reader of them, in both builds.
#include "fuzz/online/OnlineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	qlfuzz::ConfigFiles(data, size);
	qlfuzz_vido::ConfigFiles(data, size);
	return 0;
}
