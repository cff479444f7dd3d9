#ifndef GAME_SOUND_SOUNDMANAGEROPENAL_H_INCLUDED
#define GAME_SOUND_SOUNDMANAGEROPENAL_H_INCLUDED

#include "game/sound/SoundManager.h"

#include <vector>

//! The sound manager on SDL_mixer: one list of instances per sound, the kind
//! of each sound from its short name, a waiting list of instances that could
//! not start.
class SoundManagerOpenAL : public SoundManager
{
public:
	static constexpr int MaxSounds = 512;
	//! instances of one sound; the list never grows past its reserve, so the
	//! waiting list's pointers into it stay valid
	static constexpr int MaxInstances = 41;
	static constexpr int MaxWaiting = 32;

	enum Flags
	{
		FLAG_STATIC = 1,
		FLAG_STREAMING = 2,
		FLAG_LEVEL = 4,
		FLAG_EFFECTS = 0x100,
		FLAG_MUSIC = 0x200,
		FLAG_SWAV = 0x10000,
		FLAG_WAV = 0x20000,
		FLAG_PRELOAD = 0x100000,
		FLAG_KEEP_DATA = 0x400000
	};

	struct SoundInstance
	{
		CSound* sound;
		int priority;
		int pauseType;
	};

	//! Opens the audio device and builds the tables from the resource table.
	SoundManagerOpenAL();
	~SoundManagerOpenAL() override;

	int PlayEx(int resId, const Vector* position, bool loop, float volume, float pitch, int unused,
		bool noDistance) override;
	void Stop(int resId, int unused) override;
	void StopAllSounds(int mask, bool unused) override;
	void PauseAllSounds(EPauseType type) override;
	void ResumeAllSounds(EPauseType type) override;
	bool IsPlaying(int resId, bool exactlyOne) override;
	int GetPlayingTime(int resId) override;
	void DeactivateContext() override;
	void ActivateContext() override;
	void SetListenerPos(const Vector& position, const Vector& second, const Vector& third) override;
	void SetMasterPitch(float pitch) override { MasterPitch = pitch; }
	void SetMasterVolume(float volume) override { MasterVolume = volume; }
	void SetVolume(ESoundClass soundClass, float volume) override;
	float GetMasterPitch() const override { return MasterPitch; }
	float GetMasterVolume() const override { return MasterVolume; }
	float GetVolume(ESoundClass soundClass) const override;
	float GetVolume(const CSoundData* data) const override;
	bool DeservesASource(CSound* sound) const override;
	void Update(int dt) override;
	int GetNumberOfAllocatedSounds() override;
	int GetNumberOfAllocatedSoundsData() override;
	int GetNumberOfPlayingSounds() override { return 0; }
	void LoadSound(int resId) override;
	void ReleaseLvlSounds() override;
	bool isUpdating() const override { return Updating; }

	int GetSoundId(int resId) const { return resId - FirstId; }
	int GetResId(int index) const { return index + FirstId; }
	//! The flags of a sound index; 0 outside the sounds.
	int GetSoundType(int index) const;
	int GetSoundCount() const { return Count; }
	void ReleaseSoundData(int index);
	static Vector ConvertVisual3DToSound3D(const Vector& v) { return v * 0.01f; }
	bool TryToFreeSound(int priority);
	int TryToRecycleSound(int index, int priority);
	static void interruptionListenerCallback() {}
	static void volumeChangeCallback() {}
	void AddWantingToPlaySound(SoundInstance* instance);
	void RemoveWantingToPlaySound(int index);

	//! The flags a short name gives (0: no kind).
	static int FlagsOf(const char* shortName);
	const std::vector<SoundInstance>& Instances(int index) const { return Lists[index]; }
	int WaitingCount() const { return WaitingSize; }
	bool HasData(int index) const { return index >= 0 && index < Count && SoundData[index]; }

private:
	//! The sound index of an id that names a playable sound; -1 otherwise.
	int indexOf(int resId) const;
	void loadData(int index);
	int getSlot(int index, int priority);
	void removeWaiting(const SoundInstance* instance);

	std::vector<std::vector<SoundInstance>> Lists;
	SoundInstance* Waiting[MaxWaiting];
	int WaitingSize;
	std::vector<CSoundData*> SoundData;
	std::vector<int> SoundFlags;
	int Count;
	int FirstId;
	float MasterPitch;
	float MasterVolume;
	Vector Listener[3];
	bool Updating;
	int ContextDeactivations;
	float EffectsVolume;
	float MusicVolume;
	bool AudioOpen;
};

#endif
