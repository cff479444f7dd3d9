#ifndef GAME_SOUND_CSOUNDDECODERMSWAV_H_INCLUDED
#define GAME_SOUND_CSOUNDDECODERMSWAV_H_INCLUDED

#include "game/sound/ISoundDecoder.h"

#include <cstdio>

//! A WAV file: picks the decoder of its format tag (1 PCM, 17 IMA ADPCM) and
//! forwards to it. A file it cannot read leaves no decoder, and every operation
//! then keeps the interface's answer.
class CSoundDecoderMSWAV : public ISoundDecoder
{
public:
	explicit CSoundDecoderMSWAV(const char* path);
	//! Over an open file, which the decoder closes.
	explicit CSoundDecoderMSWAV(FILE* file);
	~CSoundDecoderMSWAV() override;

	bool HasDecoder() const { return Decoder != nullptr; }

	int Decode(short* output, int count, bool loop) override;
	void GoTo(int sample) override;
	int GetNumSamplesPerDecode(int count) override;
	int GetSamplingRate() const override;
	int GetChannel() const override;
	int GetPCMSize() const override;
	int GetNbEffectiveSamples() const override;
	int GetTotalSamples() const override;
	bool IsAtEnd() const override;

private:
	void open(FILE* file);

	FILE* File;
	ISoundDecoder* Decoder;
};

#endif
