#include "game/sound/CSound.h"

#include "game/io/AppServices.h"
#include "game/io/FileManager.h"
#include "game/sound/SoundManager.h"
#include "platform/fs/PlatformFile.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstring>

unsigned CSound::s_poolSourceIds[9] = {};
int CSound::s_poolSourceUsed = 0;
int StreamingSound::s_targetRate = 0;

namespace
{
const int SwavFlag = 0x10000;
const int MusicClassFlag = 0x200;

bool validChannel(int channel) { return channel >= 0 && channel < CSound::ChannelCount; }

float classVolume(const CSoundData* data)
{
	return SoundManager::s_instance ? SoundManager::s_instance->GetVolume(data) : 1.0f;
}
} // namespace

void SetSfxVolume(float percent) { Mix_Volume(-1, (int)percent * 128 / 100); }

void SetMusicVolume(int percent) { Mix_VolumeMusic(percent * 128 / 100); }

void soundDone(int channel)
{
	if (channel != -1)
		Mix_Playing(channel);
}

CSoundData::CSoundData(int flags, int resId)
	: Chunk(nullptr), Music(nullptr), Flags(flags), ResId(resId), Rate(0), Channel(0), Data(nullptr), Extra(0),
	  MusicKind(false)
{
	load("SDL_MixError2: CSoundData::CSoundData(2) : Unable to load WAV file: %s\n");
	if (flags & SwavFlag)
		UpdateInfo(22050, 2);
}

CSoundData::CSoundData(int flags, int resId, int rate, int channel, char* data, int)
	: Chunk(nullptr), Music(nullptr), Flags(flags), ResId(resId), Rate(rate), Channel(channel), Data(data), Extra(0),
	  MusicKind(false)
{
	load("SDL_MixError1: CSoundData::CSoundData(1) : Unable to load WAV file: %s\n");
}

void CSoundData::load(const char* failure)
{
	FileManager* files = FileManager::s_mgr;
	const char* shortName = files ? files->_GetName(ResId) : nullptr;
	const char* listed = files ? files->_GetDvdName(ResId) : nullptr;
	MusicKind = shortName && std::strstr(shortName, "mus_");
	if (!listed || !AppServices::s_instance)
	{
		std::fprintf(stderr, failure, "no such resource");
		return;
	}
	const char* path = AppServices::s_instance->GetResourcePath(listed);
	if (platform::isFolder(path))
		std::fprintf(stderr, failure, "a folder is not a sound file");
	else if (MusicKind)
		Music = Mix_LoadMUS(path);
	else if (SDL_RWops* rw = SDL_RWFromFile(path, "rb"))
		Chunk = Mix_LoadWAV_RW(rw, 1);
	if (!Music && !Chunk)
		std::fprintf(stderr, failure, SDL_GetError());
}

CSoundData::~CSoundData()
{
	if (Music)
		Mix_FreeMusic(Music);
	if (Chunk)
		Mix_FreeChunk(Chunk);
	delete[] Data;
}

void CSoundData::UpdateInfo(int rate, int channels)
{
	Rate = rate;
	Channel = channels;
}

CSound::CSound(CSoundData* data)
	: Data(data), Loop(false), NoMusicLoopOnResume(false), Volume(1.0f), LastMusicVolume(1.0f),
	  LastSampleVolume(1.0f), Spare(1.0f), Pitch(1.0f), HasPosition(false), Position(0, 0, 0),
	  SoundState(STATE_DONE), PlayingTime(0), Word(0), Words()
{
}

CSound::~CSound() {}

bool CSound::IsMusic() const { return Data && Data->IsMusic(); }

bool CSound::HasValidId() const
{
	return Data && FileManager::s_mgr && Data->ResId > 0 && Data->ResId < FileManager::s_mgr->_GetNumMappings();
}

float CSound::MusicPercent() const { return Volume * classVolume(Data) * 100.0f; }

float CSound::GetAbsoluteVolume() const { return classVolume(Data) * Volume * 100.0f; }

float CSound::GetAbsolutePitch() const
{
	return (SoundManager::s_instance ? SoundManager::s_instance->GetMasterPitch() : 1.0f) * Pitch;
}

void CSound::Play(bool loop, float volume, int)
{
	Loop = loop;
	Volume = volume;
	if (!Data)
	{
		SoundState = STATE_WAITING;
		return;
	}
	const int loops = loop ? -1 : 0;
	if (IsMusic())
	{
		SetMusicVolume((int)MusicPercent());
		Data->Channel = Data->Music ? Mix_PlayMusic(Data->Music, loops) : -1;
		if (Data->Channel != -1)
		{
			SoundState = STATE_PLAYING;
			return;
		}
		std::printf("\n--------------Method : CSound::Play OGG :: Error----: %s\n", SDL_GetError());
		std::fprintf(stderr, "SDL_MixError3: CSound::Play : Unable to play WAV file: %s\n", SDL_GetError());
		SoundState = STATE_WAITING;
		return;
	}

	SetSfxVolume(GetAbsoluteVolume());
	const int channel = Data->ResId - FirstChannelId;
	// the mixer indexes its channel table with this number unchecked
	if (!validChannel(channel))
	{
		std::fprintf(stderr, "SDL_MixError3: CSound::Play : Unable to play WAV file: %s\n",
			"resource id outside the mixer's channels");
		Data->Channel = -1;
		SoundState = STATE_WAITING;
		return;
	}
	Data->Channel = Data->Chunk ? Mix_PlayChannelTimed(channel, Data->Chunk, loops, -1) : -1;
	Mix_ChannelFinished(soundDone);
	if (Data->Channel == -1)
	{
		std::fprintf(stderr, "SDL_MixError3: CSound::Play : Unable to play WAV file: %s\n", SDL_GetError());
		SoundState = STATE_WAITING;
		return;
	}
	SoundState = STATE_PLAYING;
}

int CSound::Stop(int)
{
	if (SoundState >= STATE_STOPPED || !HasValidId())
		return 0;
	if (IsMusic())
	{
		SoundState = Mix_HaltMusic() ? STATE_DONE : STATE_STOPPED;
		return 1;
	}
	// halting channel -1 would halt every channel
	if (!validChannel(Data->Channel))
	{
		SoundState = STATE_STOPPED;
		return 1;
	}
	if (Mix_HaltChannel(Data->Channel) == -1)
	{
		std::fprintf(stderr, "SDL_MixError4: CSound::Stop : Unable to stop WAV file: %s\n", SDL_GetError());
		SoundState = STATE_DONE;
	}
	else
		SoundState = STATE_STOPPED;
	return 1;
}

void CSound::Pause()
{
	if (!HasValidId())
		return;
	if (IsMusic())
	{
		if (SoundState == STATE_PLAYING)
		{
			Mix_HaltMusic();
			SoundState = STATE_PAUSED;
		}
		return;
	}
	if (!validChannel(Data->Channel))
	{
		std::fprintf(stderr, "SDL_MixError5: CSound::Pause : Unable to pause WAV file: %s\n", SDL_GetError());
		SoundState = STATE_DONE;
		return;
	}
	Mix_Pause(Data->Channel);
	SoundState = STATE_PAUSED;
}

void CSound::Resume()
{
	if (!HasValidId())
		return;
	if (IsMusic())
	{
		SetMusicVolume((int)MusicPercent());
		const int loops = Loop && !NoMusicLoopOnResume ? -1 : 0;
		Data->Channel = Data->Music ? Mix_PlayMusic(Data->Music, loops) : -1;
		SoundState = STATE_PLAYING;
		return;
	}
	if (!validChannel(Data->Channel))
	{
		std::fprintf(stderr, "SDL_MixError6: CSound::Resume : Unable to resume WAV file: %s\n", SDL_GetError());
		return;
	}
	Mix_Resume(Data->Channel);
	SoundState = STATE_PLAYING;
}

void CSound::SetPosition(const ruv::core::vector3d<float>&) {}

void CSound::SetPitch(float pitch) { Pitch = pitch; }

void CSound::Update(int)
{
	switch (SoundState)
	{
	case STATE_PLAYING:
		if (IsMusic())
		{
			const float percent = MusicPercent();
			if (percent != LastMusicVolume)
			{
				LastMusicVolume = percent;
				SetMusicVolume((int)percent);
			}
			if (!Mix_PlayingMusic())
				OnSourceStopped();
		}
		else
		{
			const float absolute = GetAbsoluteVolume();
			if (absolute != LastSampleVolume)
			{
				LastSampleVolume = absolute;
				SetSfxVolume((float)(int)absolute);
			}
			if (!validChannel(Data ? Data->Channel : -1) || !Mix_Playing(Data->Channel))
				OnSourceStopped();
		}
		break;
	case STATE_STOPPED:
		SoundState = STATE_STOPPED_LATE;
		break;
	case STATE_STOPPED_LATE:
		SoundState = STATE_DONE;
		break;
	default:
		break;
	}
}

void CSound::OnSourceReserved()
{
	if (SoundState != STATE_WAITING)
		return;
	if (HasPosition)
		SetPosition(Position);
	Play(Loop, Volume, Words[3]);
	SoundState = STATE_PLAYING;
}

void CSound::OnSourceStopped() { Stop(0); }

void StreamingSound::OnSourceStopped()
{
	if (!Loop)
		Stop(0);
}
