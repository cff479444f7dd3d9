#include "community/CVido.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "platform/pdk/PDL.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

using kvtest::SaveFileWriter;

class Settings : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		platform::setPdkLogging(false);
		platform::setPdkLanguage("fr_fr");
	}

	static std::string savePath() { return std::string(recieved_string) + "SaveGame.bin"; }
	static void writeSave(const std::string& bytes) { kvtest::writeFileBytes(savePath(), bytes); }
};

TEST_F(Settings, SavedValuesComeBackExceptTheFlip)
{
	GameSettings s;
	s.Language = 3;
	s.Blood = false;
	s.AutoAim = false;
	s.AutoAimGrenade = false;
	s.LeftHanded = true;
	s.InvertedYAxis = true;
	s.EffectsVolume = 70;
	s.MusicVolume = 20;
	s.CameraSpeed = 80;
	s.FlipScreenSetting = true;
	std::strcpy(s.Playlist, "track one");
	s.ControlScheme = 2;
	s.SavedLevel = 5;
	s.Difficulty = 1;
	s.FourthDifficultyUnlocked = true;
	s.Progress[1] = 6;
	s.BestTimes[63] = 1234;
	s.SetMultiplayerName("a name longer than fifteen");
	s.MultiplayerModelId = 4;
	s.MatchSettings.matchMode = 2;
	s.MatchSettings.secondValue = 20;
	s.MatchSettings.thirdValue = 9;
	s.MatchSettings.flags[0] = true;
	s.MatchSettings.flags[1] = false;
	s.ObjectiveArrow = false;
	ASSERT_TRUE(s.SaveSettings());

	GameSettings l;
	ASSERT_TRUE(l.LoadSettings());
	EXPECT_EQ(l.Language, 3);
	EXPECT_FALSE(l.Blood);
	EXPECT_FALSE(l.AutoAim);
	EXPECT_FALSE(l.AutoAimGrenade);
	EXPECT_TRUE(l.LeftHanded);
	EXPECT_TRUE(l.InvertedYAxis);
	EXPECT_EQ(l.EffectsVolume, 70);
	EXPECT_EQ(l.MusicVolume, 20);
	EXPECT_EQ(l.CameraSpeed, 80);
	EXPECT_FALSE(l.FlipScreenSetting);
	EXPECT_STREQ(l.Playlist, "track one");
	EXPECT_EQ(l.ControlScheme, 2);
	EXPECT_EQ(l.SavedLevel, 5);
	EXPECT_EQ(l.Difficulty, 1);
	EXPECT_TRUE(l.FourthDifficultyUnlocked);
	EXPECT_EQ(l.Progress[1], 6);
	EXPECT_EQ(l.BestTimes[63], 1234);
	EXPECT_STREQ(l.MultiplayerName, "a name longer t");
	EXPECT_EQ(l.MultiplayerModelId, 4);
	EXPECT_EQ(l.MatchSettings.matchMode, 2);
	EXPECT_EQ(l.MatchSettings.secondValue, 20);
	EXPECT_EQ(l.MatchSettings.thirdValue, 9);
	EXPECT_TRUE(l.MatchSettings.flags[0]);
	EXPECT_FALSE(l.MatchSettings.flags[1]);
	EXPECT_FALSE(l.ObjectiveArrow);
	EXPECT_EQ(App->GetStringMgr()->getCurrentLanguage(), 3);
}

TEST_F(Settings, VersionFourteenKeepsTheMultiplayerStartingValues)
{
	SaveFileWriter w;
	w.version = 14;
	w.language = 2;
	w.difficulty = 2;
	w.bestTimes[5] = 77;
	writeSave(w.build() + "trailing bytes are not read");
	GameSettings l;
	ASSERT_TRUE(l.LoadSettings());
	EXPECT_EQ(l.Language, 2);
	EXPECT_EQ(l.Difficulty, 2);
	EXPECT_EQ(l.BestTimes[5], 77);
	EXPECT_STREQ(l.MultiplayerName, "");
	EXPECT_EQ(l.MultiplayerModelId, -1);
	EXPECT_EQ(l.MatchSettings.secondValue, 10);
	EXPECT_TRUE(l.MatchSettings.flags[1]);
	EXPECT_TRUE(l.ObjectiveArrow);
}

TEST_F(Settings, OtherVersionsAndMissingFilesLeaveStartingValuesWithTheDeviceLanguage)
{
	GameSettings none;
	EXPECT_FALSE(none.LoadSettings());
	EXPECT_EQ(none.Language, 1) << "fr from the platform";

	SaveFileWriter w;
	w.version = 17;
	w.language = 4;
	w.blood = false;
	writeSave(w.build());
	GameSettings l;
	EXPECT_FALSE(l.LoadSettings());
	EXPECT_EQ(l.Language, 1);
	EXPECT_TRUE(l.Blood);
	EXPECT_EQ(App->GetStringMgr()->getCurrentLanguage(), 1);

	platform::setPdkLanguage("xx");
	GameSettings unknown;
	EXPECT_FALSE(unknown.LoadSettings());
	EXPECT_EQ(unknown.Language, 7);
}

TEST_F(Settings, StoredValuesOutsideTheTablesAreNotTrusted)
{
	struct Case
	{
		int language, difficulty;
		int expectLanguage, expectDifficulty;
	};
	for (const Case c : {Case{9, 7, 1, -1}, Case{-5, -2, 1, -1}, Case{7, 3, 7, 3}, Case{0, -1, 0, -1}})
	{
		SaveFileWriter w;
		w.language = c.language;
		w.difficulty = c.difficulty;
		writeSave(w.build());
		GameSettings l;
		ASSERT_TRUE(l.LoadSettings());
		EXPECT_EQ(l.Language, c.expectLanguage) << c.language;
		EXPECT_EQ(l.Difficulty, c.expectDifficulty) << c.difficulty;
		l.UpdateBestTimes(3, 50);
		EXPECT_EQ(l.GetTimeInSeconds(3), c.expectDifficulty < 0 ? -1 : 50);
	}
}

// A file's numbers are brought into their ranges at load: what they reach (the sound manager,
// the sticks, the controls page's scheme number, the match's model table) takes only those.
TEST_F(Settings, StoredNumbersAreBroughtIntoTheirRanges)
{
	struct Case
	{
		int32_t stored;
		int loaded;
		int32_t kvtest::SaveFileWriter::*written;
		int GameSettings::*read;
	} cases[] = {{1000, 100, &SaveFileWriter::effectsVolume, &GameSettings::EffectsVolume},
		{-7, 0, &SaveFileWriter::musicVolume, &GameSettings::MusicVolume},
		{0x7FFFFFFF, 100, &SaveFileWriter::cameraSpeed, &GameSettings::CameraSpeed},
		{-1, 0, &SaveFileWriter::cameraSpeed, &GameSettings::CameraSpeed},
		{0x7FFFFFFF, 63, &SaveFileWriter::controlScheme, &GameSettings::ControlScheme},
		{-3, 0, &SaveFileWriter::controlScheme, &GameSettings::ControlScheme},
		{-9, -1, &SaveFileWriter::savedLevel, &GameSettings::SavedLevel},
		{8, -1, &SaveFileWriter::modelId, &GameSettings::MultiplayerModelId},
		{-2, -1, &SaveFileWriter::modelId, &GameSettings::MultiplayerModelId},
		{7, 7, &SaveFileWriter::modelId, &GameSettings::MultiplayerModelId},
		{55, 55, &SaveFileWriter::effectsVolume, &GameSettings::EffectsVolume}};
	for (const Case& c : cases)
	{
		SaveFileWriter w;
		w.*c.written = c.stored;
		w.bestTimes[3] = -40;
		writeSave(w.build());
		GameSettings l;
		ASSERT_TRUE(l.LoadSettings());
		EXPECT_EQ(l.*c.read, c.loaded) << c.stored;
		EXPECT_EQ(l.BestTimes[3], 0) << "no time yet";
	}
}

// The cheat's unlock is saved with the rest of what it changed.
TEST_F(Settings, UnlockingEverythingSurvivesARestart)
{
	GameSettings s;
	s.UnlockAll();
	GameSettings l;
	ASSERT_TRUE(l.LoadSettings());
	EXPECT_TRUE(l.FourthDifficultyUnlocked);
	EXPECT_EQ(l.Progress[3], s.Progress[3]);
}

TEST_F(Settings, FileThatEndsEarlyKeepsStartingValuesBehindItsEnd)
{
	SaveFileWriter w;
	w.musicVolume = 33;
	w.name = "player";
	w.objectiveArrow = false;
	const std::string full = w.build();
	// version, language, five flags, effects volume, music volume and half the camera speed
	writeSave(full.substr(0, 4 + 4 + 5 + 4 + 4 + 2));
	GameSettings l;
	EXPECT_TRUE(l.LoadSettings());
	EXPECT_EQ(l.MusicVolume, 33);
	EXPECT_EQ(l.CameraSpeed, 50);
	EXPECT_EQ(l.Difficulty, -1);
	EXPECT_STREQ(l.MultiplayerName, "");
	EXPECT_TRUE(l.ObjectiveArrow);

	// a text that announces more bytes than the file has
	writeSave(full.substr(0, 4 + 4 + 5 + 12 + 1) + std::string("\xFF\xFF", 2) + "abc");
	GameSettings t;
	EXPECT_TRUE(t.LoadSettings());
	EXPECT_STREQ(t.Playlist, "");
	EXPECT_EQ(t.ControlScheme, 0);
}

TEST_F(Settings, FailedSaveReportsFalseAndKeepsTheOldFile)
{
	SaveFileWriter w;
	w.cameraSpeed = 64;
	writeSave(w.build());
	ASSERT_EQ(mkdir((savePath() + ".tmp").c_str(), 0755), 0);
	GameSettings s;
	s.CameraSpeed = 99;
	EXPECT_FALSE(s.SaveSettings());
	EXPECT_EQ(kvtest::readFileBytes(savePath()), w.build());
	rmdir((savePath() + ".tmp").c_str());
	EXPECT_TRUE(s.SaveSettings());
	GameSettings l;
	l.LoadSettings();
	EXPECT_EQ(l.CameraSpeed, 99);
}

TEST_F(Settings, BestTimesAndCampaignProgress)
{
	GameSettings s;
	s.Difficulty = 1;
	s.UpdateBestTimes(2, 95);
	EXPECT_EQ(s.GetTimeInSeconds(2), 95);
	s.UpdateBestTimes(2, 90);
	s.UpdateBestTimes(2, 95);
	EXPECT_EQ(s.GetTimeInSeconds(2), 90);
	EXPECT_EQ(s.BestTimes[16 + 2], 90);
	for (int level : {-1, 16, 1000000})
	{
		s.UpdateBestTimes(level, 1);
		EXPECT_EQ(s.GetTimeInSeconds(level), -1);
	}

	s.UpdateSavedContext(4);
	EXPECT_EQ(s.Progress[0], 4);
	EXPECT_EQ(s.Progress[1], 4);
	EXPECT_EQ(s.Progress[2], 0);
	EXPECT_EQ(s.SavedLevel, 4);
	s.UpdateSavedContext(-1);
	EXPECT_FALSE(s.FourthDifficultyUnlocked) << "finished on difficulty 1";
	EXPECT_EQ(s.Difficulty, -1);
	s.Difficulty = 2;
	s.UpdateSavedContext(-1);
	EXPECT_TRUE(s.FourthDifficultyUnlocked);
	EXPECT_TRUE(s.IsDifficultyLevelUnlocked(3));
	EXPECT_FALSE(s.IsDifficultyLevelUnlocked(4));

	s.UnlockAll();
	EXPECT_EQ(s.Progress[0], 15);
	EXPECT_EQ(s.Progress[3], 15);
	EXPECT_EQ(s.Difficulty, -1);
}

TEST_F(Settings, PlaylistKeepsRoomForItsTerminator)
{
	GameSettings s;
	s.SetPlaylist(std::string(300, 'p').c_str());
	EXPECT_EQ(std::strlen(s.Playlist), 255u);
	GameSettings l;
	ASSERT_TRUE(l.LoadSettings());
	EXPECT_EQ(std::string(l.Playlist), std::string(255, 'p'));
}

TEST_F(Settings, MatchTextNeedsAllSevenNumbers)
{
	MultiplayerMatchSettings m;
	EXPECT_TRUE(m.ReadFromGameParam("2|0|10|5|1|0|1"));
	EXPECT_EQ(m.worldId, 2632);
	EXPECT_EQ(m.matchMode, 0);
	EXPECT_EQ(m.secondValue, 10);
	EXPECT_EQ(m.thirdValue, 5);
	EXPECT_TRUE(m.flags[0]);
	EXPECT_FALSE(m.flags[1]);
	EXPECT_TRUE(m.flags[2]);
	char text[MultiplayerMatchSettings::GameParamSize];
	m.WriteToGameParam(text);
	EXPECT_STREQ(text, "2|0|10|5|1|0|1");
	// a map index past the three maps is no world, and a world outside them travels as -1
	EXPECT_TRUE(m.ReadFromGameParam("3|0|10|5|1|0|1"));
	EXPECT_EQ(m.worldId, -1);
	m.WriteToGameParam(text);
	EXPECT_STREQ(text, "-1|0|10|5|1|0|1");

	for (const char* bad : {"7|1|2|3|0|0", "", "x|1|2|3|4|5|6"})
	{
		MultiplayerMatchSettings before;
		EXPECT_FALSE(before.ReadFromGameParam(bad)) << bad;
		EXPECT_EQ(before.worldId, -1);
		EXPECT_EQ(before.secondValue, 10);
	}
	m.worldId = -2147483647 - 1 + 100;
	m.matchMode = -2147483647 - 1;
	m.secondValue = m.thirdValue = -2147483647 - 1;
	m.WriteToGameParam(text);
	EXPECT_LT(std::strlen(text), sizeof(text));
}

TEST_F(Settings, ClassNames)
{
	GameSettings s;
	EXPECT_STREQ(GameSettings::GetMultiplayerClassName(2), "LongRange");
	EXPECT_STREQ(GameSettings::GetMultiplayerClassName(4), "");
	EXPECT_STREQ(GameSettings::GetMultiplayerClassName(-1), "");
	s.SetMultiplayerClass("HeavyGunner");
	EXPECT_EQ(s.MultiplayerClass, 3);
	s.SetMultiplayerClass("Medic");
	EXPECT_EQ(s.MultiplayerClass, -1);
}

TEST_F(Settings, TrophiesTakeTheCommunityFlagsAndNotifyOnce)
{
	kvtest::ResourceTableWriter table;
	table.at(GameSettings::TrophyResource, "data/trophies.bin");
	write("data/trophies.bin", kvtest::trophyData({{10, 500, 0, 0}, {11, 501, 0, 1}, {12, 502, 0, 0}}));
	startTable(table);

	GameSettings fromResource;
	fromResource.LoadTrophiesData();
	ASSERT_EQ(fromResource.GetTrophyCount(), 3);
	EXPECT_TRUE(fromResource.IsTrophyUnlocked(1));
	EXPECT_EQ(fromResource.GetTrophy(2)->textId, 502);

	// the community UI's trophy file, bound to account 7, with trophy 0 unlocked
	// on the device and trophy 1 not (the resource's flag is kept for it)
	mkdir("Vido_Data", 0755);
	ASSERT_TRUE(CVido::BindTrophyAccount(7));
	ASSERT_TRUE(CVido::NotifyTrophy(0));
	GameSettings s;
	s.LoadTrophiesData();
	EXPECT_TRUE(s.IsTrophyUnlocked(0));
	EXPECT_TRUE(s.IsTrophyUnlocked(1)) << "a zero byte keeps the resource's flag";
	EXPECT_FALSE(s.IsTrophyUnlocked(2));
	s.UnlockTrophy(2);
	s.UnlockTrophy(2);
	s.UnlockTrophy(0);
	s.UnlockTrophy(99);
	EXPECT_TRUE(s.IsTrophyUnlocked(2));
	char* flags = CVido::LoadTrophyData(7);
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags[0], 1);
	EXPECT_EQ(flags[1], 0);
	EXPECT_EQ(flags[2], 1) << "the unlock reached the file";
	EXPECT_EQ(flags[99], 0);
	delete[] flags;

	// bound to another account, the file's flags are not this player's
	ASSERT_TRUE(CVido::BindTrophyAccount(8));
	GameSettings other;
	other.LoadTrophiesData();
	EXPECT_FALSE(other.IsTrophyUnlocked(0));
	EXPECT_FALSE(other.IsTrophyUnlocked(2));
}

// A trophy unlocked while the trophy file cannot be written is not lost: it is unlocked and shown
// once, stays pending, and a later unlock or settings save stores it, so that it survives a restart.
TEST_F(Settings, ATrophyWhoseStoreFailedIsStoredByALaterTry)
{
	struct Level : RunningLevel
	{
		bool IsMatchRunning() const override { return false; }
		int GetChapterCount() const override { return 4; }
		void ShowTrophy(int textId) override { shown.push_back(textId); }
		void ChangeHudScheme(int) override {}
		void SetPlayerMultiplayerClass(int) override {}
		std::vector<int> shown;
	} level;
	kvtest::ResourceTableWriter table;
	table.at(GameSettings::TrophyResource, "data/trophies.bin");
	write("data/trophies.bin", kvtest::trophyData({{10, 500, 0, 0}, {11, 501, 0, 0}, {12, 502, 0, 0}}));
	startTable(table);
	mkdir("Vido_Data", 0755);
	ASSERT_TRUE(CVido::BindTrophyAccount(7));
	auto stored = [](int index) {
		char* flags = CVido::LoadTrophyData(7);
		const bool on = flags && flags[index];
		delete[] flags;
		return on;
	};

	struct Case
	{
		const char* laterTry;
		void (*retry)(GameSettings&);
	};
	const Case cases[] = {
		{"another unlock", [](GameSettings& s) { s.UnlockTrophy(1); }},
		{"a settings save", [](GameSettings& s) { EXPECT_TRUE(s.SaveSettings()); }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.laterTry);
		ASSERT_TRUE(CVido::BindTrophyAccount(8));
		ASSERT_TRUE(CVido::BindTrophyAccount(7)) << "no trophy stored";
		GameSettings s;
		s.LoadTrophiesData();
		GameSettings::SetRunningLevel(&level);
		level.shown.clear();
		// the trophy file's replacement cannot be written
		ASSERT_EQ(mkdir("Vido_Data/trophy.sav.tmp", 0755), 0);
		s.UnlockTrophy(2);
		EXPECT_TRUE(s.IsTrophyUnlocked(2));
		EXPECT_EQ(s.GetPendingTrophyCount(), 1);
		EXPECT_FALSE(stored(2));
		EXPECT_FALSE(s.StorePendingTrophies()) << "still unwritable";
		rmdir("Vido_Data/trophy.sav.tmp");

		c.retry(s);
		EXPECT_EQ(s.GetPendingTrophyCount(), 0);
		EXPECT_TRUE(stored(2)) << "stored by the later try";
		EXPECT_EQ(level.shown.front(), 502);
		EXPECT_EQ(std::count(level.shown.begin(), level.shown.end(), 502), 1) << "shown once";
		GameSettings::LeaveRunningLevel(&level);

		GameSettings restarted;
		restarted.LoadTrophiesData();
		EXPECT_TRUE(restarted.IsTrophyUnlocked(2)) << "it survives a restart";
	}
}

TEST_F(Settings, TrophyDataAnnouncingMoreThanItHoldsLoadsNone)
{
	kvtest::ResourceTableWriter table;
	table.at(GameSettings::TrophyResource, "data/trophies.bin");
	std::string data = kvtest::trophyData({{1, 2, 3, 1}});
	data[3] = 2;
	write("data/trophies.bin", data);
	startTable(table);
	GameSettings s;
	s.LoadTrophiesData();
	EXPECT_EQ(s.GetTrophyCount(), 0);
	EXPECT_TRUE(loggedContaining("more trophies"));
}

} // namespace
