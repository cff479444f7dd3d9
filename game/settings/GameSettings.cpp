#include "game/settings/GameSettings.h"

#include "community/CVido.h"
#include "engine/core/ruvByteReader.h"
#include "game/io/AppServices.h"
#include "game/io/FileManager.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/memory/Logger.h"
#include "game/sound/SoundManager.h"
#include "game/text/StringMgr.h"
#include "platform/fs/PlatformFile.h"

#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const char* const ClassNames[] = {"Infantry", "CloseRange", "LongRange", "HeavyGunner"};

AppServices* app() { return AppServices::s_instance; }

int inRange(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

void copyText(char* to, int capacity, const char* from, size_t length)
{
	if (length > (size_t)capacity - 1)
		length = (size_t)capacity - 1;
	if (length)
		std::memcpy(to, from, length);
	to[length] = 0;
}

void putInt(std::string& out, int value)
{
	for (int i = 0; i < 4; ++i)
		out += (char)(((unsigned)value >> (8 * i)) & 0xFF);
}

void putText(std::string& out, const char* text)
{
	const size_t length = std::strlen(text) & 0xFFFF;
	out += (char)(length & 0xFF);
	out += (char)(length >> 8);
	out.append(text, length);
}
} // namespace

int MultiplayerMatchSettings::WorldIdToMapIndex(int worldId)
{
	for (int i = 0; i < MapCount; ++i)
		if (MapWorldIds[i] == worldId)
			return i;
	return -1;
}

int MultiplayerMatchSettings::MapIndexToWorldId(int mapIndex)
{
	// an index from the wire or a match text may be anything: no map is world -1
	return mapIndex >= 0 && mapIndex < MapCount ? MapWorldIds[mapIndex] : -1;
}

MultiplayerMatchSettings::MultiplayerMatchSettings()
	: matchState(-1), worldId(-1), matchMode(0), secondValue(10), thirdValue(5), flags{false, true, false}
{
}

void MultiplayerMatchSettings::WriteToGameParam(char* buffer, int size) const
{
	if (!buffer || size <= 0)
		return;
	std::snprintf(buffer, (size_t)size, "%d|%d|%d|%d|%d|%d|%d", WorldIdToMapIndex(worldId),
		matchMode, secondValue, thirdValue, flags[0] ? 1 : 0, flags[1] ? 1 : 0, flags[2] ? 1 : 0);
}

bool MultiplayerMatchSettings::ReadFromGameParam(const char* text)
{
	int v[7];
	// fewer numbers would leave the rest unset
	if (!text || std::sscanf(text, "%d|%d|%d|%d|%d|%d|%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) != 7)
		return false;
	worldId = MapIndexToWorldId(v[0]);
	matchMode = v[1];
	secondValue = v[2];
	thirdValue = v[3];
	for (int i = 0; i < 3; ++i)
		flags[i] = v[4 + i] != 0;
	return true;
}

GameSettings* GameSettings::GetInstance()
{
	static GameSettings instance;
	return &instance;
}

GameSettings::GameSettings()
	: GodMode(false), MovementFlag(true), AutoAimGrenade(true), Blood(true), SpareFlag(true), AutoAim(true),
	  ObjectiveArrow(true), InvertedYAxis(false), LeftHanded(false), FourthDifficultyUnlocked(false),
	  Language(LANGUAGE_NONE), SavedLevel(-1), Progress(), ControlScheme(0), Difficulty(DIFFICULTY_NONE),
	  CameraSpeed(50), FlipScreenSetting(false), EffectsVolume(100), MusicVolume(50), BestTimes(), Playlist(),
	  Trophies(nullptr), TrophyCount(0), MultiplayerName(), MultiplayerModelId(-1), MultiplayerClass(-1),
	  SelectedDifficulty(0), SavePath()
{
}

GameSettings::~GameSettings() { delete[] Trophies; }

const char* GameSettings::getDefaultSaveFile()
{
	if (!SavePath[0])
	{
		const FileSystemBase* fs = app() ? app()->GetFileSystem() : nullptr;
		std::snprintf(SavePath, sizeof(SavePath), "%sSaveGame.bin", fs ? fs->getSaveFilesPath() : "");
	}
	return SavePath;
}

void GameSettings::applyFlip()
{
	if (app())
		app()->ApplyFlipScreen(FlipScreenSetting);
}

void GameSettings::applyVolumes()
{
	if (!SoundManager::s_instance)
		return;
	SoundManager::s_instance->SetVolume(SoundManager::CLASS_EFFECTS, EffectsVolume / 100.0f);
	SoundManager::s_instance->SetVolume(SoundManager::CLASS_MUSIC, MusicVolume / 100.0f);
}

bool GameSettings::LoadSettings()
{
	LoadTrophiesData();

	std::vector<unsigned char> bytes;
	if (FILE* f = platform::openFile(getDefaultSaveFile(), "rb"))
	{
		unsigned char chunk[4096];
		size_t n;
		while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0 && bytes.size() < (size_t)MaxSaveFileSize)
			bytes.insert(bytes.end(), chunk, chunk + n);
		std::fclose(f);
	}
	ruv::core::ByteReader probe(bytes.data(), bytes.size());
	const int version = (int)probe.le32();
	if (!probe.ok() || (version != SaveVersion && version != OldSaveVersion))
	{
		// no file is a first start; a file of another kind is refused
		if (!bytes.empty())
			logger::error("GameSettings: %s is no save file of this game; the settings start afresh\n",
				getDefaultSaveFile());
		const int device = app() ? app()->GetDeviceLanguageId() : LANGUAGE_NONE;
		if (device != LANGUAGE_NONE)
			Language = device;
		if (app())
			app()->LoadLanguageId(Language);
		FlipScreenSetting = false;
		applyFlip();
		return false;
	}
	parse(bytes.data(), (long)bytes.size(), version);
	return true;
}

void GameSettings::parse(const unsigned char* data, long size, int version)
{
	ruv::core::ByteReader r(data, (size_t)size);
	r.le32();
	// a file that ends early leaves the fields behind its end at their values
	auto readInt = [&r](int& field) {
		const int value = (int)r.le32();
		if (r.ok())
			field = value;
	};
	auto readBool = [&r](bool& field) {
		const unsigned char value = r.u8();
		if (r.ok())
			field = value != 0;
	};
	auto readText = [&r](char* field, int capacity) {
		const unsigned length = r.le16();
		const unsigned char* text = length ? r.bytes(length) : nullptr;
		if (r.ok())
			copyText(field, capacity, (const char*)text, text ? length : 0);
	};

	int language = Language;
	readInt(language);
	// a stored language or difficulty outside the tables would index past them
	if (language < LANGUAGE_EN || language > LANGUAGE_NONE)
	{
		const int device = app() ? app()->GetDeviceLanguageId() : LANGUAGE_NONE;
		language = device != LANGUAGE_NONE ? device : Language;
	}
	Language = language;
	readBool(Blood);
	readBool(AutoAim);
	readBool(AutoAimGrenade);
	readBool(LeftHanded);
	readBool(InvertedYAxis);
	// percentages: a file's other numbers would reach the sound manager and the sticks
	readInt(EffectsVolume);
	EffectsVolume = inRange(EffectsVolume, 0, 100);
	readInt(MusicVolume);
	MusicVolume = inRange(MusicVolume, 0, 100);
	readInt(CameraSpeed);
	CameraSpeed = inRange(CameraSpeed, 0, 100);
	bool storedFlip = false;
	readBool(storedFlip);
	FlipScreenSetting = false;
	applyFlip();
	readText(Playlist, PlaylistSize);

	if (app())
		app()->LoadLanguageId(Language);
	applyVolumes();

	readInt(ControlScheme);
	// the scheme is shown as its number + 1 and reduced over the HUD's table
	ControlScheme = inRange(ControlScheme, 0, MaxControlSchemes - 1);
	readInt(SavedLevel);
	if (SavedLevel < -1)
		SavedLevel = -1;
	int difficulty = Difficulty;
	readInt(difficulty);
	Difficulty = difficulty >= DIFFICULTY_NONE && difficulty < DIFFICULTY_COUNT ? difficulty : DIFFICULTY_NONE;
	readBool(FourthDifficultyUnlocked);
	for (int& progress : Progress)
		readInt(progress);
	for (int& time : BestTimes)
	{
		readInt(time);
		// 0 is no time yet; a negative one could never be beaten
		if (time < 0)
			time = 0;
	}
	if (version != SaveVersion)
		return;
	readText(MultiplayerName, NameSize);
	readInt(MultiplayerModelId);
	// -1 lets the next match choose one
	if (MultiplayerModelId < -1 || MultiplayerModelId >= MultiplayerModelCount)
		MultiplayerModelId = -1;
	readInt(MatchSettings.matchMode);
	readInt(MatchSettings.secondValue);
	readInt(MatchSettings.thirdValue);
	for (bool& flag : MatchSettings.flags)
		readBool(flag);
	readBool(ObjectiveArrow);
}

bool GameSettings::SaveSettings()
{
	std::string out;
	putInt(out, SaveVersion);
	putInt(out, Language);
	out += (char)Blood;
	out += (char)AutoAim;
	out += (char)AutoAimGrenade;
	out += (char)LeftHanded;
	out += (char)InvertedYAxis;
	putInt(out, EffectsVolume);
	putInt(out, MusicVolume);
	putInt(out, CameraSpeed);
	out += (char)FlipScreenSetting;
	putText(out, Playlist);
	putInt(out, ControlScheme);
	putInt(out, SavedLevel);
	putInt(out, Difficulty);
	out += (char)FourthDifficultyUnlocked;
	for (int progress : Progress)
		putInt(out, progress);
	for (int time : BestTimes)
		putInt(out, time);
	putText(out, MultiplayerName);
	putInt(out, MultiplayerModelId);
	putInt(out, MatchSettings.matchMode);
	putInt(out, MatchSettings.secondValue);
	putInt(out, MatchSettings.thirdValue);
	for (bool flag : MatchSettings.flags)
		out += (char)flag;
	out += (char)ObjectiveArrow;

	// the old file is replaced only by a complete new one
	const std::string path = getDefaultSaveFile();
	const std::string temporary = path + ".tmp";
	FILE* f = std::fopen(temporary.c_str(), "wb");
	if (!f)
	{
		logger::error("GameSettings: cannot write %s\n", temporary.c_str());
		return false;
	}
	const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
	const bool closed = std::fclose(f) == 0;
	if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
	{
		logger::error("GameSettings: saving %s failed\n", path.c_str());
		std::remove(temporary.c_str());
		return false;
	}
	// a save that works is a moment to store what an earlier failed write left pending
	StorePendingTrophies();
	return true;
}

void GameSettings::LoadTrophiesData()
{
	delete[] Trophies;
	Trophies = nullptr;
	TrophyCount = 0;
	FileManager* files = FileManager::s_mgr;
	int size = 0;
	void* data = files ? files->_Load(TrophyResource, &size) : nullptr;
	if (data)
	{
		ruv::core::ByteReader r(data, (size_t)size);
		const unsigned count = r.be32();
		if (r.ok() && count <= r.left() / 16)
		{
			Trophies = new Trophy[count ? count : 1];
			for (unsigned i = 0; i < count; ++i)
			{
				Trophies[i].id = (int)r.be32();
				Trophies[i].textId = (int)r.be32();
				Trophies[i].value = (int)r.be32();
				Trophies[i].unlocked = (int)r.be32();
			}
			TrophyCount = (int)count;
		}
		else
			logger::error("GameSettings: the trophy data announces more trophies than it holds\n");
		files->_Unload(data);
	}
	else if (files)
		logger::error("GameSettings: no trophy data (resource %d)\n", TrophyResource);

	// the community UI's trophy file, as bound to its account
	char* flags = CVido::LoadTrophyData(CVido::ReadTrophyAccount());
	if (flags)
	{
		for (int i = 0; i < TrophyCount && i < CVido::kTrophyFlags; ++i)
			if (flags[i])
				Trophies[i].unlocked = 1;
		delete[] flags;
		std::printf("***trophies status loaded!****\n");
	}
	else
		std::printf("***No previous trophies status***\n");
	std::fflush(stdout);
}

void GameSettings::UnlockTrophy(int index)
{
	if (matchRunning() || index < 0 || index >= TrophyCount || Trophies[index].unlocked)
		return;
	// an unlock whose write failed was lost for good: it stays pending until a later try stores it
	Trophies[index].pending = true;
	StorePendingTrophies();
	if (s_runningLevel)
		s_runningLevel->ShowTrophy(Trophies[index].textId);
	Trophies[index].unlocked = 1;
}

bool GameSettings::StorePendingTrophies()
{
	bool all = true;
	for (int i = 0; i < TrophyCount; ++i)
		if (Trophies[i].pending)
		{
			Trophies[i].pending = !CVido::NotifyTrophy(i);
			if (Trophies[i].pending)
			{
				logger::error("GameSettings: trophy %d could not be stored; it is tried again later\n", i);
				all = false;
			}
		}
	return all;
}

int GameSettings::GetPendingTrophyCount() const
{
	int n = 0;
	for (int i = 0; i < TrophyCount; ++i)
		n += Trophies[i].pending ? 1 : 0;
	return n;
}

bool GameSettings::IsTrophyUnlocked(int index) const
{
	return index >= 0 && index < TrophyCount && Trophies[index].unlocked;
}

const GameSettings::Trophy* GameSettings::GetTrophy(int index) const
{
	return index >= 0 && index < TrophyCount ? &Trophies[index] : nullptr;
}

bool GameSettings::GetGodState() const { return GodMode && !matchRunning(); }

bool GameSettings::IsDifficultyLevelUnlocked(int difficulty) const
{
	if (difficulty >= 0 && difficulty <= 2)
		return true;
	return difficulty == 3 && FourthDifficultyUnlocked;
}

int GameSettings::bestTimeIndex(int level) const
{
	if (level < 0 || level >= chapterCount() || Difficulty < 0 || Difficulty >= DIFFICULTY_COUNT)
		return -1;
	const long index = (long)Difficulty * chapterCount() + level;
	return index < BestTimeCount ? (int)index : -1;
}

int GameSettings::GetTimeInSeconds(int level) const
{
	const int index = bestTimeIndex(level);
	return index < 0 ? -1 : BestTimes[index];
}

void GameSettings::UpdateBestTimes(int level, int time)
{
	// outside the table, or without a difficulty, there is no slot to write
	const int index = bestTimeIndex(level);
	if (index < 0)
		return;
	if (BestTimes[index] == 0 || BestTimes[index] > time)
	{
		BestTimes[index] = time;
		SaveSettings();
	}
}

void GameSettings::UpdateSavedContext(int level)
{
	if (level == -1)
	{
		if (Difficulty == 2)
			FourthDifficultyUnlocked = true;
		Difficulty = DIFFICULTY_NONE;
		SavedLevel = -1;
	}
	else if (Difficulty != DIFFICULTY_NONE)
	{
		for (int d = 0; d <= Difficulty && d < DIFFICULTY_COUNT; ++d)
			if (Progress[d] < level)
				Progress[d] = level;
		SavedLevel = level;
	}
	SaveSettings();
}

void GameSettings::UpdateLanguageSetting()
{
	StringMgr* strings = app() ? app()->GetStringMgr() : nullptr;
	const int current = strings ? strings->getCurrentLanguage() : LANGUAGE_NONE;
	if (current != Language && current != LANGUAGE_NONE)
	{
		Language = current;
		SaveSettings();
	}
}

void GameSettings::refreshHud()
{
	if (s_runningLevel)
		s_runningLevel->ChangeHudScheme(-1);
}

void GameSettings::UpdateSavedControlScheme(int scheme)
{
	if (s_runningLevel)
		s_runningLevel->ChangeHudScheme(scheme);
	ControlScheme = scheme;
	SaveSettings();
}

void GameSettings::ToggleAutoAimGrenade()
{
	AutoAimGrenade = !AutoAimGrenade;
	SaveSettings();
}

void GameSettings::ToggleBloodState()
{
	Blood = !Blood;
	SaveSettings();
}

void GameSettings::ToggleAutoAim()
{
	AutoAim = !AutoAim;
	SaveSettings();
}

void GameSettings::ToggleInvertedYAxis()
{
	InvertedYAxis = !InvertedYAxis;
	SaveSettings();
}

void GameSettings::ToggleObjectiveArrow()
{
	ObjectiveArrow = !ObjectiveArrow;
	SaveSettings();
}

void GameSettings::ToggleLeftHandedMode()
{
	LeftHanded = !LeftHanded;
	refreshHud();
	SaveSettings();
}

void GameSettings::SetCameraSpeed(float speed)
{
	// a slider's value comes from a movie: only a finite one counts, kept to 0..1
	if (!std::isfinite(speed))
		return;
	speed = speed < 0 ? 0 : speed > 1 ? 1 : speed;
	CameraSpeed = (int)(speed * 100);
	refreshHud();
	SaveSettings();
}

void GameSettings::SetMusicVolume(float volume)
{
	// a slider's value comes from a movie: only a finite one counts, kept to 0..1
	if (!std::isfinite(volume))
		return;
	volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
	MusicVolume = (int)(volume * 100);
	if (SoundManager::s_instance)
		SoundManager::s_instance->SetVolume(SoundManager::CLASS_MUSIC, MusicVolume / 100.0f);
	SaveSettings();
}

void GameSettings::SetSfxVolume(float volume)
{
	// a slider's value comes from a movie: only a finite one counts, kept to 0..1
	if (!std::isfinite(volume))
		return;
	volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
	EffectsVolume = (int)(volume * 100);
	if (SoundManager::s_instance)
		SoundManager::s_instance->SetVolume(SoundManager::CLASS_EFFECTS, EffectsVolume / 100.0f);
	SaveSettings();
}

void GameSettings::SetPlaylist(const char* text)
{
	copyText(Playlist, PlaylistSize, text ? text : "", text ? std::strlen(text) : 0);
	SaveSettings();
}

void GameSettings::FlipScreen()
{
	FlipScreenSetting = !FlipScreenSetting;
	applyFlip();
}

void GameSettings::UnlockAll()
{
	const int difficulty = Difficulty;
	for (int d = 0; d < DIFFICULTY_COUNT; ++d)
		for (int level = 0; level < chapterCount(); ++level)
		{
			for (int easier = 0; easier <= d; ++easier)
				if (Progress[easier] < level)
					Progress[easier] = level;
			SavedLevel = level;
		}
	Difficulty = difficulty;
	FourthDifficultyUnlocked = true;
	// saved once it is all done: a save before the unlock lost it at the next start
	SaveSettings();
}

void GameSettings::SetMultiplayerName(const char* name)
{
	copyText(MultiplayerName, NameSize, name ? name : "", name ? std::strlen(name) : 0);
}

void GameSettings::SetMultiplayerClass(int playerClass)
{
	MultiplayerClass = playerClass;
	if (s_runningLevel)
		s_runningLevel->SetPlayerMultiplayerClass(playerClass);
}

void GameSettings::SetMultiplayerClass(const char* name)
{
	int playerClass = -1;
	for (int i = 0; i < 4; ++i)
		if (name && !std::strcmp(name, ClassNames[i]))
			playerClass = i;
	SetMultiplayerClass(playerClass);
}

const char* GameSettings::GetMultiplayerClassName(int playerClass)
{
	return playerClass >= 0 && playerClass < 4 ? ClassNames[playerClass] : "";
}
