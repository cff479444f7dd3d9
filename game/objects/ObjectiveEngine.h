#ifndef GAME_OBJECTS_OBJECTIVEENGINE_H_INCLUDED
#define GAME_OBJECTS_OBJECTIVEENGINE_H_INCLUDED

#include "game/objects/GameObjectListener.h"

class DataStream;
class GameObject;
class Objective;
class World;

//! The mission's objective tree: it loads it, advances it every frame, tells the HUD when the
//! current objective changed and takes part in the level's checkpoints. It listens to the level's
//! object manager for the objects it frees, from its construction to its destruction.
class ObjectiveEngine : public GameObjectListener
{
public:
	//! Lists nest at most this deep; a deeper list ends the load.
	static constexpr int MaxDepth = 64;

	explicit ObjectiveEngine(World& world);
	~ObjectiveEngine() override;
	ObjectiveEngine(const ObjectiveEngine&) = delete;
	ObjectiveEngine& operator=(const ObjectiveEngine&) = delete;

	//! Loads the tree of a resource, initialises it and activates its first objective.
	void LoadObjectives(int resourceId);
	//! The same over a stream (big-endian). A record that is cut or of an unknown kind ends the
	//! load (logged); what was read before stays in the tree.
	void LoadObjectives(DataStream& in);
	//! Reads one record (with its children); null for an unknown kind or a cut record.
	Objective* CreateAndLoadObjective(DataStream& in, Objective* parent);

	void Update(int ms);
	Objective* GetCurrentObjective() const;
	bool HasCurrentObjectiveChanged() const { return Changed; }
	int GetLastObjectiveSwitchTime() const { return SwitchTime; }

	void OnObjectiveComplete();
	void OnObjectiveFailed() {}
	void OnMissionComplete() {}
	void OnMissionFailed() {}
	void Render() {}

	void CheckPoint(bool advance);
	void ResetToCheckPoint();
	//! The level frees object: every objective drops its pointers to it.
	void OnObjectDeleted(GameObject* object) override;

	Objective* GetRoot() const { return Root; }
	World& GetWorld() const { return TheWorld; }
	//! Whether the last load stopped early on bad data.
	bool WasLoadStopped() const { return LoadStopped; }

private:
	Objective* readRecord(DataStream& in, Objective* parent, int depth);

	Objective* Root;
	World& TheWorld;
	int SwitchTime;
	bool Changed;
	bool LoadStopped;
};

#endif
