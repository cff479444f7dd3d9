#ifndef GAME_SOUND_WAVHEADERS_H_INCLUDED
#define GAME_SOUND_WAVHEADERS_H_INCLUDED

#include <cstdio>

//! The 12-byte RIFF header of a WAV file.
struct RiffHeader
{
	char id[4];
	unsigned size;
	char format[4];
};

//! The "fmt " chunk's 8-byte header and its 16 bytes of common fields.
struct FormatHeader
{
	char id[4];
	unsigned size;
	unsigned short formatTag;
	unsigned short channels;
	unsigned sampleRate;
	unsigned byteRate;
	unsigned short blockAlign;
	unsigned short bitsPerSample;
};

//! A chunk's 8-byte header (its id and size).
struct ChunkHeader
{
	char id[4];
	unsigned size;
};

// Each reads its bytes from the file's position; false when the file is cut short.
bool ReadRiffHeader(FILE* file, RiffHeader& header);
bool ReadFormatHeader(FILE* file, FormatHeader& header);
bool ReadChunkHeader(FILE* file, ChunkHeader& header);

#endif
