#ifndef GAME_OBJECTS_GAMEPLAY_H_INCLUDED
#define GAME_OBJECTS_GAMEPLAY_H_INCLUDED

#include "game/app/GameState.h"

class Hud;
class World;
class WorldSynchronizer;

//! The level-play application state.
class Gameplay : public GameState
{
public:
	enum Request
	{
		REQUEST_NONE = -1,
		REQUEST_MENU = 0,
		REQUEST_CHANGE_WORLD = 1,
		REQUEST_RESTART = 2
	};

	//! Becomes s_instance.
	Gameplay(StateAutomat& machine, const Structs::Gameplay& record);
	~Gameplay() override;

	void FocusGain() override;
	void Update(int dt) override;
	//! Brings the level's models up to date before drawing.
	void PrepareRender() override;

	//! Loads the world to play (the match settings' world) from its descriptor, keeping the
	//! screen alive through the loading refresh; a level whose descriptor is missing or damaged
	//! is not built (m_world stays null, logged).
	void LoadWorld();
	//! Records the next level and asks for the change: 0 the level after the running one; after
	//! the last level nothing is asked.
	void ChangeWorld(int worldId);
	//! The resource id of a level's descriptor ("level<n>_world"); -1 when the table has none.
	static int GetWorldResourceId(int worldId);
	bool IsInClassSelectionScreen() const { return ClassSelection; }
	//! Plays the level's briefing sound once.
	void StartBriefingSound();
	void QuitToMenu() { PendingRequest = REQUEST_MENU; }
	// Recorded for the level flow that acts on them.
	void RestartWorld() { ++RestartRequests; }
	void SetWorldToLoad(int worldId) { WorldToLoad = worldId; }
	void SetStartingPoint(int checkpoint) { StartingPoint = checkpoint; }
	//! The chapter of a story world; negative for other worlds.
	static int GetChapterIndexForWorld(int worldId);
	//! Whether a world exists and its player character, or null.
	static class Character* GetPlayer();

	static constexpr int LevelCount = 16;

	Hud* m_hud;
	World* m_world;
	WorldSynchronizer* m_sync;
	int PendingRequest;
	int WorldId;
	int LevelCountValue;
	bool ClassSelection;
	int BriefingPlays;
	int RestartRequests = 0;
	int WorldToLoad = -1;
	int StartingPoint = -1;
	//! the running level's descriptor resource id; -1 without one
	int WorldResourceId = -1;

	static Gameplay* s_instance;
};

#endif
