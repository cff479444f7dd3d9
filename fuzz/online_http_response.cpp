// The online client's HTTP responses, through the transaction's states, in both builds.
#include "fuzz/online/OnlineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	qlfuzz::HttpResponse(data, size);
	qlfuzz_vido::HttpResponse(data, size);
	return 0;
}
