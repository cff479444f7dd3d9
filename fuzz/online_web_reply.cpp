// The online client's reply bodies, through the components' reply readers, in both builds.
#include "fuzz/online/OnlineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	qlfuzz::WebReply(data, size);
	qlfuzz_vido::WebReply(data, size);
	return 0;
}
