#ifndef GAME_SOUND_ADPCMDECODER_H_INCLUDED
#define GAME_SOUND_ADPCMDECODER_H_INCLUDED

//! The state of an IMA ADPCM decoder.
struct AdpcmState
{
	AdpcmState() : predicted(-1), index(-1) {}

	short predicted;
	signed char index;
};

//! The IMA ADPCM tables and one nibble's step.
class AdpcmDecoder
{
public:
	static const signed char cAdpcmIndexTable[16];
	static const short cAdpcmStepSizeTable[89];

	//! The next sample from a 4-bit code; an index outside the table is clamped first.
	static short DecodeNibble(AdpcmState& state, int nibble);
};

#endif
