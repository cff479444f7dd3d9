#ifndef GAME_SOUND_ISOUNDDECODER_H_INCLUDED
#define GAME_SOUND_ISOUNDDECODER_H_INCLUDED

//! A pull decoder of a sound file into 16-bit PCM, in caller-sized pieces.
class ISoundDecoder
{
public:
	virtual ~ISoundDecoder() {}
	//! Fills output; the count of what was decoded.
	virtual int Decode(short* output, int count, bool loop) = 0;
	//! Back to the first sample.
	virtual void GoTo(int sample) = 0;
	virtual int GetNumSamplesPerDecode(int count) { return count; }
	virtual int GetSamplingRate() const { return -1; }
	virtual int GetChannel() const { return -1; }
	virtual int GetPCMSize() const { return -1; }
	virtual int GetNbEffectiveSamples() const { return -1; }
	virtual int GetTotalSamples() const { return -1; }
	virtual bool IsAtEnd() const { return false; }
};

#endif
