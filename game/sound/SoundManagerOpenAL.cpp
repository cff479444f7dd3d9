#include "game/sound/SoundManagerOpenAL.h"

#include "game/io/FileManager.h"
#include "game/sound/CSound.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
const char* SoundFolder = "data/audio/sfx";

bool startable(const CSound* sound)
{
	return sound && (sound->GetState() == CSound::STATE_WAITING || sound->GetState() == CSound::STATE_PLAYING);
}
} // namespace

int SoundManagerOpenAL::FlagsOf(const char* shortName)
{
	if (!shortName)
		return 0;
	int flags = 0;
	if (!std::strncmp(shortName, "sfx_", 4))
		flags = 0x500101;
	else if (!std::strncmp(shortName, "mus_", 4))
		flags = 0x202;
	else if (!std::strncmp(shortName, "cin_", 4))
		flags = 0x102;
	else if (!std::strncmp(shortName, "lvl_", 4))
		flags = 0x400105;
	const char* suffix = std::strrchr(shortName, '_');
	if (suffix && !std::strcmp(suffix, "_swav"))
		flags |= FLAG_SWAV;
	else if (suffix && !std::strcmp(suffix, "_wav"))
		flags |= FLAG_WAV;
	return flags;
}

SoundManagerOpenAL::SoundManagerOpenAL()
	: Waiting(), WaitingSize(0), Count(0), FirstId(-1), MasterPitch(1.0f), MasterVolume(1.0f), Updating(false),
	  ContextDeactivations(0), EffectsVolume(1.0f), MusicVolume(1.0f), AudioOpen(false)
{
	if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) < 0)
		std::fprintf(stderr, "SDL_MixError: Unable to initialize audio: %s\n", SDL_GetError());
	else
		AudioOpen = true;
	int rate = 0;
	Uint16 format = 0;
	int channels = 0;
	Mix_QuerySpec(&rate, &format, &channels);
	Mix_AllocateChannels(CSound::ChannelCount);
	CSound::GenSourcesPool();

	FileManager* files = FileManager::s_mgr;
	int ids[MaxSounds];
	if (files)
	{
		// a folder of more sounds than the table has room for keeps the first ones
		Count = files->_GetResIdsFromDvdFolder(SoundFolder, ids, MaxSounds);
		std::sort(ids, ids + Count);
		FirstId = Count ? ids[0] : -1;
	}
	Lists.resize(Count);
	SoundData.assign(Count, nullptr);
	SoundFlags.assign(Count, 0);
	for (int i = 0; i < Count; ++i)
	{
		Lists[i].reserve(MaxInstances);
		const int index = ids[i] - FirstId;
		// an id outside the consecutive run gets no kind and never plays
		if (index < Count)
			SoundFlags[index] = FlagsOf(files->_GetName(ids[i]));
	}
	for (int i = 0; i < Count; ++i)
		if (SoundFlags[i] & FLAG_PRELOAD)
			loadData(i);
}

SoundManagerOpenAL::~SoundManagerOpenAL()
{
	for (int i = 0; i < Count; ++i)
		if (SoundFlags[i])
			for (SoundInstance& instance : Lists[i])
				if (instance.sound)
					instance.sound->Stop(0);
	for (int i = 0; i < Count; ++i)
	{
		for (SoundInstance& instance : Lists[i])
			delete instance.sound;
		Lists[i].clear();
		delete SoundData[i];
		SoundData[i] = nullptr;
	}
	CSound::DeleteSourcesPool();
	if (AudioOpen)
		Mix_CloseAudio();
}

int SoundManagerOpenAL::indexOf(int resId) const
{
	const int index = resId - FirstId;
	if (Count == 0 || resId < FirstId || index >= Count)
		return -1;
	return SoundFlags[index] & (FLAG_STATIC | FLAG_STREAMING) ? index : -1;
}

int SoundManagerOpenAL::GetSoundType(int index) const { return index >= 0 && index < Count ? SoundFlags[index] : 0; }

void SoundManagerOpenAL::loadData(int index)
{
	if (SoundData[index])
		return;
	const int flags = SoundFlags[index];
	if ((flags & FLAG_SWAV) || ((flags & FLAG_WAV) && (flags & (FLAG_STATIC | FLAG_STREAMING))))
		SoundData[index] = new CSoundData(flags, GetResId(index));
}

void SoundManagerOpenAL::ReleaseSoundData(int index)
{
	if (index < 0 || index >= Count)
		return;
	delete SoundData[index];
	SoundData[index] = nullptr;
}

int SoundManagerOpenAL::getSlot(int index, int priority)
{
	std::vector<SoundInstance>& list = Lists[index];
	if (priority == 0 || WaitingSize == 0)
		for (size_t i = 0; i < list.size(); ++i)
			if (startable(list[i].sound))
			{
				list[i].sound->Stop(0);
				return (int)i;
			}

	const bool streaming = SoundFlags[index] & FLAG_STREAMING;
	if (streaming && !list.empty())
	{
		if (list.size() == 1 && list[0].sound && list[0].sound->GetState() >= CSound::STATE_STOPPED)
			return 0;
		return -1;
	}

	size_t slot = 0;
	while (slot < list.size() && list[slot].sound)
		++slot;
	if (slot == list.size())
	{
		// growing past the reserve would move the instances the waiting list points to
		if (list.size() >= (size_t)MaxInstances)
			return -1;
		list.push_back(SoundInstance());
	}
	list[slot].priority = priority;
	list[slot].pauseType = 0;
	list[slot].sound = nullptr;
	loadData(index);
	if (streaming)
		list[slot].sound = new StreamingSound(SoundData[index]);
	else
		list[slot].sound = new StaticSound(SoundData[index]);
	return (int)slot;
}

int SoundManagerOpenAL::PlayEx(int resId, const Vector* position, bool loop, float volume, float pitch, int sixth,
	bool noDistance)
{
	// an id outside the sounds, or of a sound without a kind, would index past the tables
	const int index = indexOf(resId);
	if (index < 0)
		return -1;
	int priority = 0;
	if (position && !noDistance)
	{
		// out of hearing from 51 whole units on; the test comes before the integer, so that a
		// far (or undefined) distance neither overflows nor slips through
		const float length = ((*position - Listener[0]) * 0.01f).getLength();
		if (!(length < 51.f))
			return -1;
		priority = (int)length + 1;
	}
	if (SoundFlags[index] & FLAG_STREAMING)
		priority = -1;

	const int slot = getSlot(index, priority);
	if (slot < 0)
		return -1;
	SoundInstance& instance = Lists[index][slot];
	if (position)
		instance.sound->SetPosition(*position * 0.01f);
	instance.sound->SetPitch(pitch);
	instance.sound->Play(loop, volume, sixth);
	if (instance.sound->GetState() == CSound::STATE_WAITING)
		AddWantingToPlaySound(&instance);
	return slot;
}

void SoundManagerOpenAL::AddWantingToPlaySound(SoundInstance* instance)
{
	for (int i = 0; i < WaitingSize; ++i)
		if (Waiting[i] == instance)
			return;
	// the list has a fixed number of places
	if (WaitingSize < MaxWaiting)
		Waiting[WaitingSize++] = instance;
}

void SoundManagerOpenAL::RemoveWantingToPlaySound(int index)
{
	if (index < 0 || index >= WaitingSize)
		return;
	Waiting[index] = Waiting[--WaitingSize];
}

void SoundManagerOpenAL::removeWaiting(const SoundInstance* instance)
{
	for (int i = WaitingSize - 1; i >= 0; --i)
		if (Waiting[i] == instance)
			RemoveWantingToPlaySound(i);
}

void SoundManagerOpenAL::Stop(int resId, int unused)
{
	const int index = resId - FirstId;
	if (Count == 0 || resId < FirstId || index >= Count)
		return;
	for (SoundInstance& instance : Lists[index])
		if (instance.sound)
			instance.sound->Stop(unused);
}

void SoundManagerOpenAL::StopAllSounds(int mask, bool)
{
	for (int i = 0; i < Count; ++i)
		if (SoundFlags[i] & mask)
			for (SoundInstance& instance : Lists[i])
				if (instance.sound)
					instance.sound->Stop(0);
}

void SoundManagerOpenAL::PauseAllSounds(EPauseType type)
{
	for (std::vector<SoundInstance>& list : Lists)
		for (SoundInstance& instance : list)
			if (instance.sound && instance.sound->GetState() != CSound::STATE_PAUSED)
			{
				instance.pauseType = type;
				instance.sound->Pause();
			}
}

void SoundManagerOpenAL::ResumeAllSounds(EPauseType type)
{
	for (std::vector<SoundInstance>& list : Lists)
		for (SoundInstance& instance : list)
			if (instance.sound && instance.sound->GetState() == CSound::STATE_PAUSED && instance.pauseType == type)
				instance.sound->Resume();
}

bool SoundManagerOpenAL::IsPlaying(int resId, bool exactlyOne)
{
	const int index = resId - FirstId;
	if (Count == 0 || resId < FirstId || index >= Count)
		return false;
	return exactlyOne ? Lists[index].size() == 1 : !Lists[index].empty();
}

int SoundManagerOpenAL::GetPlayingTime(int resId) { return IsPlaying(resId, true) ? 0 : -1; }

void SoundManagerOpenAL::DeactivateContext()
{
	std::printf("DeactivateContext: %d\n", ContextDeactivations);
	if (++ContextDeactivations == 1)
		PauseAllSounds(PAUSE_CONTEXT);
}

void SoundManagerOpenAL::ActivateContext()
{
	std::printf("ActivateContext: %d\n", ContextDeactivations);
	if (ContextDeactivations > 0 && --ContextDeactivations == 0)
		ResumeAllSounds(PAUSE_CONTEXT);
}

void SoundManagerOpenAL::SetListenerPos(const Vector& position, const Vector& second, const Vector& third)
{
	Listener[0] = position;
	Listener[1] = second;
	Listener[2] = third;
}

void SoundManagerOpenAL::SetVolume(ESoundClass soundClass, float volume)
{
	(soundClass == CLASS_MUSIC ? MusicVolume : EffectsVolume) = volume;
}

float SoundManagerOpenAL::GetVolume(ESoundClass soundClass) const
{
	return soundClass == CLASS_MUSIC ? MusicVolume : EffectsVolume;
}

float SoundManagerOpenAL::GetVolume(const CSoundData* data) const
{
	return data && (data->Flags & FLAG_MUSIC) ? MusicVolume : EffectsVolume;
}

bool SoundManagerOpenAL::DeservesASource(CSound* sound) const
{
	if (WaitingSize == 0)
		return true;
	int best = -1;
	int mine = -1;
	for (int i = 0; i < WaitingSize; ++i)
	{
		const SoundInstance* w = Waiting[i];
		if (w->sound && w->sound->GetState() == CSound::STATE_WAITING &&
			(best == -1 || w->priority < Waiting[best]->priority))
			best = i;
		if (w->sound == sound)
			mine = i;
	}
	return best == mine;
}

void SoundManagerOpenAL::Update(int dt)
{
	Updating = true;
	for (int i = 0; i < Count; ++i)
	{
		std::vector<SoundInstance>& list = Lists[i];
		if (list.empty())
			continue;
		for (size_t slot = 0; slot < list.size(); ++slot)
		{
			SoundInstance& instance = list[slot];
			if (!instance.sound)
				continue;
			instance.sound->Update(dt);
			if (instance.sound->GetState() != CSound::STATE_DONE)
				continue;
			delete instance.sound;
			instance.sound = nullptr;
			if (slot + 1 == list.size())
			{
				removeWaiting(&instance);
				list.pop_back();
			}
		}
		if (list.empty() && !(SoundFlags[i] & FLAG_KEEP_DATA))
			ReleaseSoundData(i);
	}
	for (int i = WaitingSize - 1; i >= 0; --i)
		if (!Waiting[i]->sound || Waiting[i]->sound->GetState() != CSound::STATE_WAITING)
			RemoveWantingToPlaySound(i);
	Updating = false;
}

int SoundManagerOpenAL::GetNumberOfAllocatedSounds()
{
	int total = 0;
	for (const std::vector<SoundInstance>& list : Lists)
		total += (int)list.size();
	return total;
}

int SoundManagerOpenAL::GetNumberOfAllocatedSoundsData()
{
	int total = 0;
	for (const CSoundData* data : SoundData)
		total += data != nullptr;
	return total;
}

void SoundManagerOpenAL::LoadSound(int resId)
{
	const int index = indexOf(resId);
	if (index >= 0 && (SoundFlags[index] & FLAG_LEVEL))
		loadData(index);
}

void SoundManagerOpenAL::ReleaseLvlSounds()
{
	for (int i = 0; i < Count; ++i)
	{
		if (!(SoundFlags[i] & FLAG_LEVEL))
			continue;
		// instances still play from the data: stop and free them first
		for (SoundInstance& instance : Lists[i])
		{
			if (!instance.sound)
				continue;
			instance.sound->Stop(0);
			removeWaiting(&instance);
			delete instance.sound;
			instance.sound = nullptr;
		}
		Lists[i].clear();
		ReleaseSoundData(i);
	}
}

bool SoundManagerOpenAL::TryToFreeSound(int priority)
{
	SoundInstance* worst = nullptr;
	for (std::vector<SoundInstance>& list : Lists)
		for (SoundInstance& instance : list)
			if (instance.sound && (!worst || instance.priority > worst->priority))
				worst = &instance;
	if (!worst || worst->priority <= priority)
		return false;
	worst->sound->Stop(0);
	return true;
}

int SoundManagerOpenAL::TryToRecycleSound(int index, int)
{
	if (index < 0 || index >= Count)
		return -1;
	std::vector<SoundInstance>& list = Lists[index];
	for (size_t i = 0; i < list.size(); ++i)
		if (startable(list[i].sound))
		{
			list[i].sound->Stop(0);
			return (int)i;
		}
	return -1;
}
