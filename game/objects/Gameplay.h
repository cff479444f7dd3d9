#ifndef GAME_OBJECTS_GAMEPLAY_H_INCLUDED
#define GAME_OBJECTS_GAMEPLAY_H_INCLUDED

#include "game/app/GameState.h"
#include "game/settings/GameSettings.h"

class DataStream;
class Hud;
class MenuBase;
class ObjectiveEngine;
class World;
class WorldDescriptor;
class WorldSynchronizer;

namespace vqswf
{
class character;
}

//! The application state that runs a level: it builds the level when it gains the focus, drives
//! it every frame, tears it down when it loses the focus, and answers the flow data's questions
//! (back to the menus, on to another world, or a restart). It holds the campaign's chapters.
class Gameplay : public GameState, public RunningLevel
{
public:
	//! The quit result: what the flow data is asked to do next.
	enum Request
	{
		REQUEST_NONE = -1,
		REQUEST_MENU = 0,
		REQUEST_CHANGE_WORLD = 1,
		REQUEST_RESTART = 2
	};
	//! The campaign's chapter list.
	static constexpr int ChapterListResource = 2637;
	//! The chapter count the settings use while no level flow exists.
	static constexpr int LevelCount = GameSettings::DefaultChapterCount;

	//! Becomes s_instance; reads the chapter list.
	Gameplay(StateAutomat& machine, const Structs::Gameplay& record);
	~Gameplay() override;

	void FocusGain() override;
	void FocusLost() override;
	void Update(int ms) override;
	void PrepareRender() override;
	void Draw2D() override;
	bool GetClearColor(ruv::video::SColor& color) override;

	bool IsMatchRunning() const override { return m_sync != nullptr; }
	int GetChapterCount() const override { return ChapterCount; }
	void ShowTrophy(int textId) override;
	void ChangeHudScheme(int scheme) override;
	void SetPlayerMultiplayerClass(int playerClass) override;
	virtual bool HasFocus() const { return Focused; }

	//! Builds the world to load with its HUD, objectives and (in a match) synchroniser. A world
	//! whose descriptor is missing or damaged is not built (m_world stays null, logged).
	void LoadWorld();
	void SetWorldToLoad(int worldId);
	//! By resource name; an unknown name keeps the world to load (logged).
	void SetWorldToLoad(const char* name);
	//! By chapter index; an index outside the chapter list keeps the world to load (logged).
	void SetWorldToLoadByChapter(int chapter);
	void SetStartingPoint(int point) { StartingPoint = point; }
	//! 0: the next chapter (the menus after the last, or for a world outside the chapters).
	void ChangeWorld(int worldId);
	void RestartWorld();
	void QuitToMenu() { QuitResult = REQUEST_MENU; }
	bool HasQuitResult() const { return QuitResult != REQUEST_NONE; }
	//! The first chapter index holding the world; -1 when none.
	int GetChapterIndexForWorld(int worldId) const;
	int GetChapterIndexForWorld(const char* name) const;
	//! Plays the briefing sound of the world being loaded, once.
	void StartBriefingSound();
	void StopTestingMultiplayerMatchFinish() { MatchFinishTimer = -1; }
	bool ShouldRefreshMultiplayerInGameStats() const { return MatchFinishTimer != -1; }
	//! In a match, whether the class-selection page is the current menu.
	bool IsInClassSelectionScreen() const;
	//! The level ends (object script instruction 92): the next world, the statistics or the end.
	void EndLevel(int worldId);

	// the screens
	void PushLoadingScreen(const WorldDescriptor& descriptor);
	void PushStatsScreen(int worldAfter);
	void PushEndingScreen();
	void PushMultiplayerStatsScreen();
	void FillMultiplayerStatsScreen(vqswf::character* clip);
	void UpdateMultiplayerClassScreen();
	//! The message box telling of a lost connection, with its error code.
	void PushConnectionLostScreen(int code);

	//! Reads a chapter list: a count, then the world ids. False (logged, list null) when the
	//! count is negative or more than the bytes hold.
	static bool ReadChapterList(DataStream& in, int*& list, int& count);
	//! The running world's player character, or null.
	static class Character* GetPlayer();

	int* ChapterList;
	int ChapterCount;
	int StartingPoint;
	Hud* m_hud;
	int QuitResult;
	WorldDescriptor* Descriptor;
	int BriefingSound;
	int WorldToLoad;
	int WorldAfterStats;
	World* m_world;
	ObjectiveEngine* m_objectives;
	int TouchResetFrames;
	WorldSynchronizer* m_sync;
	int MatchFinishTimer;
	MenuBase* ClassSelectionMenu;
	//! the pending respawn: set by the class choice, cleared by the player's respawn in a match
	bool ClassChosen;
	bool Focused;
	bool ConnectionLostShown;
	//! milliseconds the player has been dead in this match (the class countdown's clock)
	int DeadStateMs = 0;
	//! the guarded object whose health the level-2515 rule reads
	static constexpr const char* GuardedObjectName = "vip";

	static Gameplay* s_instance;

private:
	//! Copies the world to load into the match settings when this device hosts a match.
	void PublishWorldToLoad();
	bool IsMultiplayerMatch() const { return m_sync != nullptr; }
	void UnlockTrophyOnce(int trophy);
};

#endif
