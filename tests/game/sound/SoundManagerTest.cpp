#include "game/sound/CSound.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

const int Effect = 2647;
const int Music = 2648;
const int Level = 2649;
const int Cinematic = 2650;
const int NoKind = 2651;

std::vector<int16_t> tone(int ms, int channels = 2)
{
	std::vector<int16_t> samples((size_t)(22050 * ms / 1000 * channels));
	for (size_t i = 0; i < samples.size(); ++i)
		samples[i] = (int16_t)(8000 * std::sin((double)(i / channels) * 0.2));
	return samples;
}

// The manager on SDL_mixer's disk driver: the mix is written to a file.
class Sound : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		Mixed = Dir + "/mix.raw";
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", Mixed.c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "5", 1);
	}

	void TearDown() override
	{
		Manager.reset();
		GameContent::TearDown();
	}

	//! The standard folder: an effect at 2647, then music, a level sound, a
	//! cinematic voice and a file without a kind.
	void start(int effectMs = 500)
	{
		kvtest::ResourceTableWriter table;
		table.at(Effect, "data/audio/sfx/sfx_shot.wav");
		table.add("data/audio/sfx/mus_theme.wav");
		table.add("data/audio/sfx/lvl_wind.wav");
		table.add("data/audio/sfx/cin_talk.wav");
		table.add("data/audio/sfx/odd_thing.wav");
		table.add("data/other/sfx_elsewhere.wav");
		for (const char* name : {"sfx_shot", "lvl_wind", "cin_talk", "odd_thing"})
			write(std::string("data/audio/sfx/") + name + ".wav",
				kvtest::wavFile(22050, 2, tone(std::string(name) == "sfx_shot" ? effectMs : 400)));
		write("data/audio/sfx/mus_theme.wav", kvtest::wavFile(22050, 2, tone(2000)));
		startTable(table);
		make();
	}

	void make()
	{
		Manager.reset(new SoundManagerOpenAL());
		SoundManager::s_instance = Manager.get();
	}

	const CSound* object(int resId, int slot = 0) const
	{
		return Manager->Instances(Manager->GetSoundId(resId))[(size_t)slot].sound;
	}
	int state(int resId, int slot = 0) const { return object(resId, slot) ? object(resId, slot)->GetState() : -1; }

	//! Non-zero 16-bit samples in the mix so far.
	long heardSamples() const
	{
		const std::string bytes = kvtest::readFileBytes(Mixed);
		long heard = 0;
		for (size_t i = 0; i + 1 < bytes.size(); i += 2)
			heard += (bytes[i] | bytes[i + 1]) != 0;
		return heard;
	}

	std::string Mixed;
	std::unique_ptr<SoundManagerOpenAL> Manager;
};

TEST_F(Sound, KindsFollowTheShortNames)
{
	struct Case
	{
		const char* name;
		int flags;
	};
	for (const Case c : {Case{"sfx_a_wav", 0x520101}, Case{"mus_b_wav", 0x20202}, Case{"cin_c_swav", 0x10102},
			 Case{"lvl_d", 0x400105}, Case{"abc_e_wav", 0x20000}, Case{"sfx", 0}})
		EXPECT_EQ(SoundManagerOpenAL::FlagsOf(c.name), c.flags) << c.name;

	start();
	EXPECT_EQ(Manager->GetSoundCount(), 5);
	EXPECT_EQ(Manager->GetResId(0), Effect);
	EXPECT_EQ(Manager->GetNumberOfAllocatedSoundsData(), 1) << "only sfx_ sounds are preloaded";
	EXPECT_TRUE(Manager->HasData(0));
}

TEST_F(Sound, EffectPlaysOnItsChannelAndIsHeard)
{
	start();
	EXPECT_EQ(Manager->PlayEx(Effect, nullptr, false, 0.5f, 1.0f, 0, false), 0);
	EXPECT_EQ(state(Effect), CSound::STATE_PLAYING);
	EXPECT_EQ(Mix_Playing(0), 1);
	EXPECT_EQ(Mix_Volume(-1, -1), 64) << "volume 0.5 of an effects class at 1.0";
	// the mixer's thread writes what it mixed as it runs; a busy machine only delays it
	for (int i = 0; i < 3000 && heardSamples() <= 1000; ++i)
		SDL_Delay(10);
	EXPECT_GT(heardSamples(), 1000) << "heard within 30 s";

	// playing it again restarts the same instance
	EXPECT_EQ(Manager->PlayEx(Effect, nullptr, false, 1.0f, 1.0f, 0, false), 0);
	EXPECT_EQ(Manager->GetNumberOfAllocatedSounds(), 1);
	EXPECT_TRUE(Manager->IsPlaying(Effect, false));
	EXPECT_TRUE(Manager->IsPlaying(Effect, true));
	EXPECT_EQ(Manager->GetPlayingTime(Effect), 0);
}

TEST_F(Sound, FinishedEffectIsStoppedThenDeletedTwoUpdatesLaterAndItsDataStays)
{
	start(20);
	ASSERT_EQ(Manager->PlayEx(Effect, nullptr, false, 1.0f, 1.0f, 0, false), 0);
	for (int i = 0; i < 3000 && Mix_Playing(0); ++i)
		SDL_Delay(10);
	ASSERT_EQ(Mix_Playing(0), 0) << "the effect still played after 30 s";
	Manager->Update(30);
	EXPECT_EQ(state(Effect), CSound::STATE_STOPPED);
	Manager->Update(30);
	EXPECT_EQ(state(Effect), CSound::STATE_STOPPED_LATE);
	Manager->Update(30);
	EXPECT_EQ(Manager->GetNumberOfAllocatedSounds(), 0);
	EXPECT_FALSE(Manager->IsPlaying(Effect, false));
	EXPECT_TRUE(Manager->HasData(0));
}

TEST_F(Sound, MusicStopsRestartsAndIsFreedWhenDone)
{
	start();
	ASSERT_EQ(Manager->PlayEx(Music, nullptr, false, 1.0f, 1.0f, 1000, false), 0);
	EXPECT_EQ(Manager->Instances(1)[0].priority, -1);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
	EXPECT_EQ(Manager->PlayEx(Music, nullptr, false, 1.0f, 1.0f, 0, false), 0) << "a playing stream restarts";

	Manager->Stop(Music, 0);
	EXPECT_EQ(state(Music), CSound::STATE_STOPPED);
	EXPECT_EQ(Mix_PlayingMusic(), 0);
	EXPECT_EQ(Manager->PlayEx(Music, nullptr, true, 1.0f, 1.0f, 0, false), 0) << "a stopped stream plays again";
	EXPECT_EQ(Mix_PlayingMusic(), 1);

	Manager->PauseAllSounds(SoundManager::PAUSE_HUD);
	EXPECT_EQ(state(Music), CSound::STATE_PAUSED);
	EXPECT_EQ(Mix_PlayingMusic(), 0);
	EXPECT_EQ(Manager->PlayEx(Music, nullptr, false, 1.0f, 1.0f, 0, false), -1) << "paused";
	Manager->ResumeAllSounds(SoundManager::PAUSE_HUD);
	EXPECT_EQ(Mix_PlayingMusic(), 1);

	// a looping stream that the mixer reports ended stays playing
	Mix_HaltMusic();
	Manager->Update(30);
	EXPECT_EQ(state(Music), CSound::STATE_PLAYING);

	Manager->Stop(Music, 0);
	for (int i = 0; i < 3; ++i)
		Manager->Update(30);
	EXPECT_FALSE(Manager->IsPlaying(Music, false));
	EXPECT_FALSE(Manager->HasData(1));
}

TEST_F(Sound, PausesOfTwoKindsNest)
{
	start();
	Manager->PlayEx(Effect, nullptr, true, 1.0f, 1.0f, 0, false);
	Manager->PauseAllSounds(SoundManager::PAUSE_HUD);
	Manager->PauseAllSounds(SoundManager::PAUSE_CONTEXT);
	Manager->ResumeAllSounds(SoundManager::PAUSE_CONTEXT);
	EXPECT_EQ(state(Effect), CSound::STATE_PAUSED);
	EXPECT_EQ(Mix_Paused(0), 1);
	Manager->ResumeAllSounds(SoundManager::PAUSE_HUD);
	EXPECT_EQ(state(Effect), CSound::STATE_PLAYING);
	EXPECT_EQ(Mix_Paused(0), 0);

	Manager->DeactivateContext();
	Manager->DeactivateContext();
	EXPECT_EQ(state(Effect), CSound::STATE_PAUSED);
	Manager->ActivateContext();
	EXPECT_EQ(state(Effect), CSound::STATE_PAUSED);
	Manager->ActivateContext();
	EXPECT_EQ(state(Effect), CSound::STATE_PLAYING);
}

TEST_F(Sound, StopAllByMaskSparesOtherClasses)
{
	start();
	Manager->PlayEx(Effect, nullptr, true, 1.0f, 1.0f, 0, false);
	Manager->PlayEx(Cinematic, nullptr, false, 1.0f, 1.0f, 0, false);
	Manager->PlayEx(Music, nullptr, true, 1.0f, 1.0f, 0, false);
	Manager->StopAllSounds(0x100, false);
	EXPECT_EQ(state(Effect), CSound::STATE_STOPPED);
	EXPECT_EQ(state(Cinematic), CSound::STATE_STOPPED);
	EXPECT_EQ(state(Music), CSound::STATE_PLAYING);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(Sound, DistanceDecidesPriorityAndWhetherItPlays)
{
	start();
	struct Case
	{
		float x;
		bool noDistance;
		int result;
		int priority;
	};
	// far beyond the integers, or no distance at all, is out of hearing too
	for (const Case c : {Case{5090, false, 0, 51}, Case{5100, false, -1, 0}, Case{99999, true, 0, 0},
			 Case{0, false, 0, 1}, Case{3e9f, false, -1, 0}, Case{-1e30f, false, -1, 0}, Case{INFINITY, false, -1, 0},
			 Case{NAN, false, -1, 0}})
	{
		Manager.reset();
		make();
		const SoundManager::Vector at(c.x, 0, 0);
		EXPECT_EQ(Manager->PlayEx(Effect, &at, false, 1.0f, 1.0f, 0, c.noDistance), c.result) << c.x;
		if (c.result == 0)
		{
			EXPECT_EQ(Manager->Instances(0)[0].priority, c.priority) << c.x;
		}
	}
	const SoundManager::Vector listener(5000, 0, 0), zero;
	Manager->SetListenerPos(listener, zero, zero);
	const SoundManager::Vector near(5050, 0, 0);
	EXPECT_EQ(Manager->PlayEx(Effect, &near, false, 1.0f, 1.0f, 0, false), 0);
}

TEST_F(Sound, IdsOutsideTheSoundsAndSoundsWithoutKindPlayNothing)
{
	start();
	for (int id : {-1, 0, Effect - 1, NoKind, NoKind + 1, 100000})
		EXPECT_EQ(Manager->PlayEx(id, nullptr, false, 1.0f, 1.0f, 0, false), -1) << id;
	Manager->Stop(NoKind + 1, 0);
	Manager->LoadSound(100000);
	EXPECT_FALSE(Manager->IsPlaying(-5, false));
}

TEST_F(Sound, LevelSoundsAreStoppedBeforeTheirDataIsReleased)
{
	start();
	Manager->LoadSound(Level);
	EXPECT_TRUE(Manager->HasData(2));
	ASSERT_EQ(Manager->PlayEx(Level, nullptr, true, 1.0f, 1.0f, 0, false), 0);
	EXPECT_EQ(Mix_Playing(2), 1);
	Manager->ReleaseLvlSounds();
	EXPECT_FALSE(Manager->HasData(2));
	EXPECT_FALSE(Manager->IsPlaying(Level, false));
	EXPECT_EQ(Mix_Playing(2), 0);
	Manager->Update(30);
	Manager->PauseAllSounds(SoundManager::PAUSE_HUD);
}

// Samples beyond the mixer's channels: the folder starts at 3148, whose channel
// is the last one; 3149 would be channel 502.
class SoundBeyondChannels : public Sound
{
protected:
	void startFar()
	{
		kvtest::ResourceTableWriter table;
		table.at(3148, "data/audio/sfx/sfx_last.wav");
		table.add("data/audio/sfx/sfx_beyond.wav");
		write("data/audio/sfx/sfx_last.wav", kvtest::wavFile(22050, 2, tone(400)));
		write("data/audio/sfx/sfx_beyond.wav", kvtest::wavFile(22050, 2, tone(400)));
		startTable(table);
		make();
	}
};

TEST_F(SoundBeyondChannels, SampleOutsideTheChannelsWaitsAndItsStopHaltsNothingElse)
{
	startFar();
	ASSERT_EQ(Manager->PlayEx(3148, nullptr, true, 1.0f, 1.0f, 0, false), 0);
	EXPECT_EQ(Mix_Playing(501), 1);
	EXPECT_EQ(Manager->PlayEx(3149, nullptr, false, 1.0f, 1.0f, 0, false), 0);
	EXPECT_EQ(state(3149), CSound::STATE_WAITING);
	EXPECT_EQ(Manager->WaitingCount(), 1);
	Manager->Stop(3149, 0);
	EXPECT_EQ(Mix_Playing(501), 1) << "the failed sample's stop halted another channel";
	Manager->PauseAllSounds(SoundManager::PAUSE_HUD);
	Manager->ResumeAllSounds(SoundManager::PAUSE_HUD);
	EXPECT_EQ(Mix_Playing(501), 1);
}

TEST_F(SoundBeyondChannels, WaitingListAndInstanceListsStayWithinTheirRoom)
{
	startFar();
	const SoundManager::Vector at(100, 0, 0);
	for (int i = 0; i < SoundManagerOpenAL::MaxInstances; ++i)
		ASSERT_EQ(Manager->PlayEx(3149, &at, false, 1.0f, 1.0f, 0, false), i);
	EXPECT_EQ(Manager->PlayEx(3149, &at, false, 1.0f, 1.0f, 0, false), -1);
	EXPECT_EQ(Manager->GetNumberOfAllocatedSounds(), SoundManagerOpenAL::MaxInstances);
	EXPECT_EQ(Manager->WaitingCount(), SoundManagerOpenAL::MaxWaiting);
	EXPECT_FALSE(Manager->DeservesASource(nullptr));
	EXPECT_TRUE(Manager->DeservesASource(const_cast<CSound*>(object(3149, 0))));

	Manager->Stop(3149, 0);
	for (int i = 0; i < 3; ++i)
		Manager->Update(30);
	// freed slots stay in the list except the last one
	EXPECT_EQ(Manager->GetNumberOfAllocatedSounds(), SoundManagerOpenAL::MaxInstances - 1);
	for (const SoundManagerOpenAL::SoundInstance& instance : Manager->Instances(1))
		EXPECT_EQ(instance.sound, nullptr);
	EXPECT_EQ(Manager->WaitingCount(), 0);
	EXPECT_TRUE(Manager->DeservesASource(nullptr));
	EXPECT_EQ(Manager->PlayEx(3149, &at, false, 1.0f, 1.0f, 0, false), 0) << "a free slot is taken again";
}

} // namespace
