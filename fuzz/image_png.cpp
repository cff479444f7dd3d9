// The PNG image loader over hostile bytes.
#include "fuzz/ImageFuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::loadAndExercise(ruv::video::createImageLoaderPNG(), data, size);
	return 0;
}
