#include "game/sound/WavHeaders.h"

#include "engine/core/ruvByteReader.h"

bool ReadRiffHeader(FILE* file, RiffHeader& header)
{
	unsigned char b[12];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	ruv::core::ByteReader in(b, sizeof(b));
	in.bytes(header.id, 4);
	header.size = in.le32();
	in.bytes(header.format, 4);
	return in.ok();
}

bool ReadFormatHeader(FILE* file, FormatHeader& header)
{
	unsigned char b[24];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	ruv::core::ByteReader in(b, sizeof(b));
	in.bytes(header.id, 4);
	header.size = in.le32();
	header.formatTag = in.le16();
	header.channels = in.le16();
	header.sampleRate = in.le32();
	header.byteRate = in.le32();
	header.blockAlign = in.le16();
	header.bitsPerSample = in.le16();
	return in.ok();
}

bool ReadChunkHeader(FILE* file, ChunkHeader& header)
{
	unsigned char b[8];
	if (std::fread(b, 1, sizeof(b), file) != sizeof(b))
		return false;
	ruv::core::ByteReader in(b, sizeof(b));
	in.bytes(header.id, 4);
	header.size = in.le32();
	return in.ok();
}
