#ifndef GAME_SETTINGS_GAMESETTINGS_H_INCLUDED
#define GAME_SETTINGS_GAMESETTINGS_H_INCLUDED

#include <string>

//! The match rules a host hands to its clients.
struct MultiplayerMatchSettings
{
	//! "%d|%d|%d|%d|%d|%d|%d" holds at most this many characters and its terminator.
	static constexpr int GameParamSize = 84;

	MultiplayerMatchSettings();

	//! The map index of the world, mode, the two values and the three flags.
	void WriteToGameParam(char* buffer, int size = GameParamSize) const;
	//! Reads the same seven numbers; changes nothing unless all seven are there.
	bool ReadFromGameParam(const char* text);

	//! The multiplayer maps: world ids of map indices 0 to 2 (a match text and
	//! the wire carry the index); -1 for a world or an index that is no map.
	static int WorldIdToMapIndex(int worldId);
	static int MapIndexToWorldId(int mapIndex);
	static constexpr int MapCount = 3;
	static constexpr int MapWorldIds[MapCount] = {2625, 2627, 2632};

	int matchState;
	int worldId;
	int matchMode;
	int secondValue;
	int thirdValue;
	bool flags[3];
};

//! What the settings ask of the level that runs: its HUD, its player, its
//! chapters. The level flow lives above the settings and registers itself
//! with GameSettings::SetRunningLevel while it exists.
class RunningLevel
{
public:
	//! A multiplayer match is played (trophies and god mode are off).
	virtual bool IsMatchRunning() const = 0;
	virtual int GetChapterCount() const = 0;
	virtual void ShowTrophy(int textId) = 0;
	//! Shows the HUD of the control scheme; -1 shows the current one again.
	virtual void ChangeHudScheme(int scheme) = 0;
	virtual void SetPlayerMultiplayerClass(int playerClass) = 0;

protected:
	~RunningLevel() = default;
};

//! The player's options, campaign progress, trophies and multiplayer identity.
//! Options and progress persist in "SaveGame.bin", written after each change.
class GameSettings
{
public:
	enum eDifficulty
	{
		DIFFICULTY_NONE = -1,
		DIFFICULTY_COUNT = 4
	};

	static constexpr int SaveVersion = 18;
	static constexpr int OldSaveVersion = 14;
	static constexpr int BestTimeCount = 64;
	static constexpr int PlaylistSize = 256;
	static constexpr int NameSize = 16;
	static constexpr int TrophyResource = 2638;
	//! The character models a match player may wear (ids 0 to this - 1).
	static constexpr int MultiplayerModelCount = 8;
	//! a save file is a few hundred bytes; anything far larger is not one
	static const long MaxSaveFileSize = 1 << 20;

	struct Trophy
	{
		int id;
		int textId;
		int value;
		int unlocked;
		//! unlocked but not yet stored in the community UI's trophy file: notified again later
		bool pending = false;
	};

	//! The HUD's scheme table holds at most this many control schemes.
	static constexpr int MaxControlSchemes = 64;
	//! The chapter count while no level runs.
	static constexpr int DefaultChapterCount = 16;

	static GameSettings* GetInstance();
	//! The level that runs, while it exists (null: none); Leave forgets it only if it is that level.
	static void SetRunningLevel(RunningLevel* level) { s_runningLevel = level; }
	static void LeaveRunningLevel(const RunningLevel* level)
	{
		if (s_runningLevel == level)
			s_runningLevel = nullptr;
	}

	GameSettings();
	~GameSettings();

	//! True when a save file was read.
	bool LoadSettings();
	//! True when the whole file was written.
	bool SaveSettings();
	const char* getDefaultSaveFile();
	void LoadTrophiesData();

	//! Unlocks, shows and stores a locked trophy; one whose store fails stays unlocked and pending.
	void UnlockTrophy(int index);
	//! Stores the trophies still pending; true when none is left. Every later unlock and every
	//! settings save tries again.
	bool StorePendingTrophies();
	int GetPendingTrophyCount() const;
	bool IsTrophyUnlocked(int index) const;
	const Trophy* GetTrophy(int index) const;
	int GetTrophyCount() const { return TrophyCount; }

	bool GetGodState() const;
	void ToggleGodState() { GodMode = !GodMode; }
	bool IsDifficultyLevelUnlocked(int difficulty) const;
	int GetTimeInSeconds(int level) const;
	void UpdateBestTimes(int level, int time);
	void UpdateSavedContext(int level);
	void UpdateLanguageSetting();
	void UpdateSavedControlScheme(int scheme);
	void ToggleAutoAimGrenade();
	void ToggleBloodState();
	void ToggleAutoAim();
	void ToggleInvertedYAxis();
	void ToggleObjectiveArrow();
	void ToggleLeftHandedMode();
	void SetCameraSpeed(float speed);
	void SetMusicVolume(float volume);
	void SetSfxVolume(float volume);
	void SetPlaylist(const char* text);
	void FlipScreen();
	void UnlockAll();
	void SetMultiplayerName(const char* name);
	void SetMultiplayerModelId(int id) { MultiplayerModelId = id; }
	void SetMultiplayerClass(int playerClass);
	void SetMultiplayerClass(const char* name);
	static const char* GetMultiplayerClassName(int playerClass);

	bool GodMode;
	bool MovementFlag;
	bool AutoAimGrenade;
	bool Blood;
	bool SpareFlag;
	bool AutoAim;
	bool ObjectiveArrow;
	bool InvertedYAxis;
	bool LeftHanded;
	bool FourthDifficultyUnlocked;
	int Language;
	int SavedLevel;
	int Progress[DIFFICULTY_COUNT];
	int ControlScheme;
	int Difficulty;
	int CameraSpeed;
	bool FlipScreenSetting;
	int EffectsVolume;
	int MusicVolume;
	int BestTimes[BestTimeCount];
	char Playlist[PlaylistSize];
	Trophy* Trophies;
	int TrophyCount;
	char MultiplayerName[NameSize];
	int MultiplayerModelId;
	int MultiplayerClass;
	MultiplayerMatchSettings MatchSettings;
	int SelectedDifficulty;
	//! the view follows a shot's recoil only above 0
	int Recoil = -1;

private:
	GameSettings(const GameSettings&) = delete;
	GameSettings& operator=(const GameSettings&) = delete;

	//! The best-time slot of a level at the current difficulty; -1 outside the table.
	int bestTimeIndex(int level) const;
	void parse(const unsigned char* data, long size, int version);
	void applyFlip();
	void applyVolumes();
	void refreshHud();

	static bool matchRunning() { return s_runningLevel && s_runningLevel->IsMatchRunning(); }
	static int chapterCount() { return s_runningLevel ? s_runningLevel->GetChapterCount() : DefaultChapterCount; }

	char SavePath[1024];
	static inline RunningLevel* s_runningLevel = nullptr;
};

#endif
