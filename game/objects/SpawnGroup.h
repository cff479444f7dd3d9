#ifndef GAME_OBJECTS_SPAWNGROUP_H_INCLUDED
#define GAME_OBJECTS_SPAWNGROUP_H_INCLUDED

#include "game/objects/GameObject.h"

//! Spawn points under one concurrency limit; it stays alive while any of its points is alive or
//! still has objects in play.
class SpawnGroup : public GameObject
{
public:
	//! the state-machine condition that holds once the group is done
	static constexpr int ConditionDone = 32;

	SpawnGroup(GameObject* owner, World& world) : GameObject(TYPE_SPAWN_GROUP, owner, world) {}

	//! The basic record, then the maximum concurrent; false when damaged (the basic record is freed).
	bool ReadSpawnGroup(DataStream& in, Structs::GameObjectBasic& basic);
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;
	void Initialize() override { GameObject::Initialize(); }
	void Update(int ms) override;
	void Respawn() override;
	void OnMCRespawn() override;
	void OnObjectDeleted(GameObject* object) override;
	//! Counts again the points that are alive or still have objects in play.
	void RecountActivePoints();

	bool IsAlive() const { return Alive; }
	int GetMaxConcurrent() const { return MaxConcurrent; }

	bool Alive = true;
	int MaxConcurrent = 0;
	//! its initialised points that are alive or still have objects in play: always counted
	//! from the points, so that no lost or doubled step leaves a wave unfinished
	int ActivePoints = 0;
};

#endif
