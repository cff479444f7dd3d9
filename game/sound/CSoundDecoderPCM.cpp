#include "game/sound/CSoundDecoderPCM.h"

bool CSoundDecoderPCM::Accepts(const FormatHeader& format)
{
	// a frame wider than 2 bytes per channel would overflow the caller's frames
	return format.channels >= 1 && format.channels <= 2 && format.bitsPerSample == 16
		&& format.blockAlign == 2u * format.channels;
}

CSoundDecoderPCM::CSoundDecoderPCM(FILE* file, const RiffHeader&, const FormatHeader& format)
	: File(file), Valid(false), SampleRate((int)format.sampleRate), Channels(format.channels),
	  BlockAlign(format.blockAlign ? format.blockAlign : 1), PCMSize(0), Position(0), DataStart(0)
{
	ChunkHeader data;
	if (!ReadChunkHeader(File, data))
		return;
	PCMSize = data.size > 0x7FFFFFFFu ? 0x7FFFFFFFu : data.size;
	DataStart = std::ftell(File);
	Valid = true;
}

int CSoundDecoderPCM::Decode(short* output, int frames, bool loop)
{
	if (frames <= 0)
		return 0;
	unsigned long long want = (unsigned long long)frames * BlockAlign;
	const unsigned left = PCMSize - Position;
	if (want > left)
		want = left - left % BlockAlign;
	const size_t got = want > 0 ? std::fread(output, 1, (size_t)want, File) : 0;
	Position += (unsigned)got;
	const int read = (int)(got / BlockAlign);
	if (loop && read < frames)
		GoTo(0);
	return read;
}

void CSoundDecoderPCM::GoTo(int)
{
	std::fseek(File, DataStart, SEEK_SET);
	Position = 0;
}
