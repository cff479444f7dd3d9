// The bitmap run-length decoders directly: the first bytes choose the coder
// and the size, the rest is the coded data.
#include "engine/core/ruvMemory.h"
#include "engine/image/CImageLoaderBMP.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 4)
		return 0;
	const bool fourBit = data[0] & 1;
	const ruv::s32 width = data[1] % 64 + 1;
	const ruv::s32 height = data[2] % 64 + 1;
	const ruv::s32 pad = data[3] % 4;
	const size_t n = size - 4;
	ruv::u8* coded = new (ruv::EMH_DEFAULT) ruv::u8[n + 1];
	if (n)
		std::memcpy(coded, data + 4, n);
	if (fourBit)
		ruv::video::CImageLoaderBMP::decompress4BitRLE(coded, (ruv::s32)n, width, height, pad);
	else
		ruv::video::CImageLoaderBMP::decompress8BitRLE(coded, (ruv::s32)n, width, height, pad);
	delete[] coded;
	return 0;
}
