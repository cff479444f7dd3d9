#include "game/sound/WavHeaders.h"

#include <cstring>

namespace
{
// Little-endian fields of a header read whole.
unsigned le(const unsigned char* p, int n)
{
	unsigned v = 0;
	for (int i = n - 1; i >= 0; --i)
		v = v << 8 | p[i];
	return v;
}
} // namespace

bool ReadRiffHeader(FILE* file, RiffHeader& header)
{
	unsigned char b[12];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	std::memcpy(header.id, b, 4);
	header.size = le(b + 4, 4);
	std::memcpy(header.format, b + 8, 4);
	return true;
}

bool ReadFormatHeader(FILE* file, FormatHeader& header)
{
	unsigned char b[24];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	std::memcpy(header.id, b, 4);
	header.size = le(b + 4, 4);
	header.formatTag = (unsigned short)le(b + 8, 2);
	header.channels = (unsigned short)le(b + 10, 2);
	header.sampleRate = le(b + 12, 4);
	header.byteRate = le(b + 16, 4);
	header.blockAlign = (unsigned short)le(b + 20, 2);
	header.bitsPerSample = (unsigned short)le(b + 22, 2);
	return true;
}

bool ReadChunkHeader(FILE* file, ChunkHeader& header)
{
	unsigned char b[8];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	std::memcpy(header.id, b, 4);
	header.size = le(b + 4, 4);
	return true;
}
