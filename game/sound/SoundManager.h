#ifndef GAME_SOUND_SOUNDMANAGER_H_INCLUDED
#define GAME_SOUND_SOUNDMANAGER_H_INCLUDED

#include "engine/core/vector3d.h"

class CSound;
class CSoundData;

//! The game's sound interface; ids are resource ids of the files in
//! "data/audio/sfx". The defaults are what a manager without sound answers.
class SoundManager
{
public:
	enum ESoundClass
	{
		CLASS_EFFECTS = 0,
		CLASS_MUSIC = 1
	};
	enum EPauseType
	{
		PAUSE_HUD = 0,
		PAUSE_CONTEXT = 1
	};

	typedef ruv::core::vector3d<float> Vector;

	virtual ~SoundManager();
	virtual int PlayEx(int resId, const Vector* position, bool loop, float volume, float pitch, int unused,
		bool noDistance);
	virtual void Stop(int resId, int unused);
	virtual void StopAllSounds(int mask, bool unused);
	virtual void PauseAllSounds(EPauseType type);
	virtual void ResumeAllSounds(EPauseType type);
	virtual bool IsPlaying(int resId, bool exactlyOne);
	virtual int GetPlayingTime(int resId);
	virtual void DeactivateContext();
	virtual void ActivateContext();
	virtual void SetListenerPos(const Vector& position, const Vector& second, const Vector& third);
	virtual void SetMasterPitch(float pitch);
	virtual void SetMasterVolume(float volume);
	virtual void SetVolume(ESoundClass soundClass, float volume);
	virtual float GetMasterPitch() const;
	virtual float GetMasterVolume() const;
	virtual float GetVolume(ESoundClass soundClass) const;
	virtual float GetVolume(const CSoundData* data) const;
	virtual bool DeservesASource(CSound* sound) const;
	virtual void Update(int dt);
	virtual int GetNumberOfAllocatedSounds();
	virtual int GetNumberOfAllocatedSoundsData();
	virtual int GetNumberOfPlayingSounds();
	virtual void LoadSound(int resId);
	virtual void ReleaseLvlSounds();
	virtual bool isUpdating() const;
	virtual bool CheckForOtherAudioPlaying();
	virtual bool Is30Sound();

	static SoundManager* s_instance;
};

#endif
