#ifndef GAME_SOUND_CSOUNDDECODERADPCM_H_INCLUDED
#define GAME_SOUND_CSOUNDDECODERADPCM_H_INCLUDED

#include "game/sound/AdpcmDecoder.h"
#include "game/sound/ISoundDecoder.h"

#include <cstdio>

//! A raw mono IMA ADPCM stream behind a 40-byte header, decoded to stereo: its
//! decoder state comes first, then one 4-bit code per sample.
class CSoundDecoderADPCM : public ISoundDecoder
{
public:
	static const int BufferSize = 4096;
	static const int HeaderSize = 40;

	explicit CSoundDecoderADPCM(const char* path);
	//! Over an open file, which the decoder closes.
	explicit CSoundDecoderADPCM(FILE* file);
	~CSoundDecoderADPCM() override;

	//! False when the file could not be opened or its header is cut short.
	bool IsValid() const { return File != nullptr; }

	//! frames / 2 bytes of codes, each code one sample written to both channels;
	//! the number of frames written. With loop, a short read goes back to the start.
	int Decode(short* output, int frames, bool loop) override;
	void GoTo(int sample) override;

private:
	void open(FILE* file);

	FILE* File;
	AdpcmState State;
	bool NeedState;
	unsigned char Buffer[BufferSize];
};

#endif
