// Reads the input as a native texture file without GL: signature, header and
// levels, then touches every byte of every level the reader accepted.
#include "engine/video/gl/CNativeTextureFile.h"

#include <cstddef>
#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1u << 24 || !video::CNativeTextureFile::hasSignature(data, (u32)size))
		return 0;
	video::CNativeTextureFile file;
	if (!file.parse(data + 8, (u32)(size - 8)))
		return 0;
	volatile uint32_t sum = 0;
	for (u32 level = 0; level < file.LevelCount; ++level)
	{
		const u8* p = data + 8 + file.Levels[level].Offset;
		for (u32 i = 0; i < file.Levels[level].Size; ++i)
			sum = sum + p[i];
	}
	return 0;
}
