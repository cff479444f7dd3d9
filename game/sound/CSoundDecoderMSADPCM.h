#ifndef GAME_SOUND_CSOUNDDECODERMSADPCM_H_INCLUDED
#define GAME_SOUND_CSOUNDDECODERMSADPCM_H_INCLUDED

#include "game/sound/AdpcmDecoder.h"
#include "game/sound/ISoundDecoder.h"
#include "game/sound/WavHeaders.h"

//! IMA ADPCM data of a WAV file, decoded block by block.
class CSoundDecoderMSADPCM : public ISoundDecoder
{
public:
	static const int BufferSize = 4096;

	//! 1 or 2 channels with blocks that fit the buffer (stereo blocks of whole
	//! 8-byte groups).
	static bool Accepts(const FormatHeader& format);

	//! The file stands after the format header; reads the rest of the format
	//! chunk, the "fact" chunk and the data chunk's header.
	CSoundDecoderMSADPCM(FILE* file, const RiffHeader& riff, const FormatHeader& format);

	//! False when the chunks are cut short.
	bool IsValid() const { return Valid; }

	//! Whole blocks that fit count frames; the number of frames written.
	int Decode(short* output, int count, bool loop) override;
	void GoTo(int sample) override;
	//! count rounded up to whole blocks.
	int GetNumSamplesPerDecode(int count) override;
	int GetSamplingRate() const override { return SampleRate; }
	int GetChannel() const override { return Channels; }
	int GetPCMSize() const override;
	int GetNbEffectiveSamples() const override { return (int)EffectiveSamples; }
	int GetTotalSamples() const override;
	bool IsAtEnd() const override { return (unsigned long long)BytesRead + BlockAlign > DataSize; }

private:
	void decodeBlock(short* output);

	FILE* File;
	bool Valid;
	int SampleRate;
	int Channels;
	unsigned BlockAlign;
	int SamplesPerBlock;
	unsigned EffectiveSamples;
	unsigned DataSize;
	unsigned BytesRead;
	long DataStart;
	unsigned char Buffer[BufferSize];
};

#endif
