#ifndef GAME_SOUND_CSOUND_H_INCLUDED
#define GAME_SOUND_CSOUND_H_INCLUDED

#include "engine/core/vector3d.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

//! The loaded form of one sound file: an SDL_mixer chunk, or a music for sounds
//! whose short name holds "mus_".
class CSoundData
{
public:
	//! Loads the resource's file by path (no packed copy); the object exists
	//! without data when that fails.
	CSoundData(int flags, int resId);
	CSoundData(int flags, int resId, int rate, int channel, char* data, int unused);
	virtual ~CSoundData();

	void UpdateInfo(int rate, int channels);
	void UploadBufferData() {}
	bool IsMusic() const { return Music != nullptr || MusicKind; }

	Mix_Chunk* Chunk;
	Mix_Music* Music;
	int Flags;
	int ResId;
	int Rate;
	//! the channel count at load, then the mixer channel of the last play
	int Channel;
	char* Data;
	int Extra;

private:
	void load(const char* failure);
	bool MusicKind;
};

//! One playing instance of a sound with its state machine.
class CSound
{
public:
	enum State
	{
		STATE_WAITING = 0,
		STATE_PLAYING = 1,
		STATE_PAUSED = 2,
		STATE_STOPPED = 3,
		STATE_STOPPED_LATE = 4,
		STATE_DONE = 5
	};

	//! The mixer has this many channels; a sample plays on its id minus FirstChannelId.
	static constexpr int ChannelCount = 502;
	static constexpr int FirstChannelId = 2647;

	explicit CSound(CSoundData* data);
	virtual ~CSound();

	virtual void Play(bool loop, float volume, int unused);
	virtual int Stop(int unused);
	virtual void Pause();
	virtual void Resume();
	virtual void SetPosition(const ruv::core::vector3d<float>& position);
	virtual void SetPitch(float pitch);
	virtual void Update(int dt);
	virtual void OnSourceReserved();
	virtual void OnSourceStopped();

	float GetAbsoluteVolume() const;
	float GetAbsolutePitch() const;
	int GetState() const { return SoundState; }
	CSoundData* GetData() const { return Data; }

	static void GenSourcesPool() {}
	static void DeleteSourcesPool() {}
	static void QueueStreamBuffer() {}
	static int GetProcessedBuffer() { return -1; }
	static int ReserveALSource() { return 0; }
	static void ReleaseALSource(unsigned) {}
	static unsigned s_poolSourceIds[9];
	static int s_poolSourceUsed;

protected:
	//! Whether the sound's id names an entry of the resource table.
	bool HasValidId() const;
	bool IsMusic() const;
	float MusicPercent() const;

	CSoundData* Data;
	bool Loop;
	bool NoMusicLoopOnResume;
	float Volume;
	float LastMusicVolume;
	float LastSampleVolume;
	float Spare;
	float Pitch;
	bool HasPosition;
	ruv::core::vector3d<float> Position;
	int SoundState;
	int PlayingTime;
	int Word;
	int Words[4];
};

class StaticSound : public CSound
{
public:
	explicit StaticSound(CSoundData* data) : CSound(data) {}
};

//! Music and cinematic sounds: one instance at a time.
class StreamingSound : public CSound
{
public:
	explicit StreamingSound(CSoundData* data) : CSound(data), StreamWords() {}

	//! A looping stream stays playing when the mixer reports it ended.
	void OnSourceStopped() override;

	static void SetTargetRate(int rate) { s_targetRate = rate; }
	static bool UpdateDecoding() { return true; }
	static void Flush() {}
	static int s_targetRate;

private:
	int StreamWords[4];
};

//! Every channel's volume: percent × 128 / 100.
void SetSfxVolume(float percent);
void SetMusicVolume(int percent);
//! The mixer's channel-finished callback.
void soundDone(int channel);

#endif
