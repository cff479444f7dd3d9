#ifndef GAME_SOUND_CSOUNDDECODERPCM_H_INCLUDED
#define GAME_SOUND_CSOUNDDECODERPCM_H_INCLUDED

#include "game/sound/ISoundDecoder.h"
#include "game/sound/WavHeaders.h"

//! 16-bit PCM data of a WAV file, read straight into the caller's frames.
class CSoundDecoderPCM : public ISoundDecoder
{
public:
	//! Only 16-bit samples in 1 or 2 channels.
	static bool Accepts(const FormatHeader& format);

	//! The file stands after the format header; reads the data chunk's header.
	CSoundDecoderPCM(FILE* file, const RiffHeader& riff, const FormatHeader& format);

	//! False when the data chunk's header is cut short.
	bool IsValid() const { return Valid; }

	//! Up to frames whole frames; the number read. With loop, a short read goes
	//! back to the first frame.
	int Decode(short* output, int frames, bool loop) override;
	void GoTo(int sample) override;
	int GetSamplingRate() const override { return SampleRate; }
	int GetChannel() const override { return Channels; }
	int GetPCMSize() const override { return (int)PCMSize; }
	int GetNbEffectiveSamples() const override { return (int)(PCMSize / BlockAlign); }
	int GetTotalSamples() const override { return (int)(PCMSize / BlockAlign); }
	bool IsAtEnd() const override { return Position == PCMSize; }

private:
	FILE* File;
	bool Valid;
	int SampleRate;
	int Channels;
	unsigned BlockAlign;
	unsigned PCMSize;
	unsigned Position;
	long DataStart;
};

#endif
