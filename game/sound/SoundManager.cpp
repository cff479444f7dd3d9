#include "game/sound/SoundManager.h"

SoundManager* SoundManager::s_instance = nullptr;

SoundManager::~SoundManager()
{
	if (s_instance == this)
		s_instance = nullptr;
}

int SoundManager::PlayEx(int, const Vector*, bool, float, float, int, bool) { return -1; }
void SoundManager::Stop(int, int) {}
void SoundManager::StopAllSounds(int, bool) {}
void SoundManager::PauseAllSounds(EPauseType) {}
void SoundManager::ResumeAllSounds(EPauseType) {}
bool SoundManager::IsPlaying(int, bool) { return false; }
int SoundManager::GetPlayingTime(int) { return -1; }
void SoundManager::DeactivateContext() {}
void SoundManager::ActivateContext() {}
void SoundManager::SetListenerPos(const Vector&, const Vector&, const Vector&) {}
void SoundManager::SetMasterPitch(float) {}
void SoundManager::SetMasterVolume(float) {}
void SoundManager::SetVolume(ESoundClass, float) {}
float SoundManager::GetMasterPitch() const { return 1.0f; }
float SoundManager::GetMasterVolume() const { return 1.0f; }
float SoundManager::GetVolume(ESoundClass) const { return 1.0f; }
float SoundManager::GetVolume(const CSoundData*) const { return 1.0f; }
bool SoundManager::DeservesASource(CSound*) const { return false; }
void SoundManager::Update(int) {}
int SoundManager::GetNumberOfAllocatedSounds() { return 0; }
int SoundManager::GetNumberOfAllocatedSoundsData() { return 0; }
int SoundManager::GetNumberOfPlayingSounds() { return 0; }
void SoundManager::LoadSound(int) {}
void SoundManager::ReleaseLvlSounds() {}
bool SoundManager::isUpdating() const { return false; }
bool SoundManager::CheckForOtherAudioPlaying() { return false; }
bool SoundManager::Is30Sound() { return false; }
