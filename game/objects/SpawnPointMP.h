#ifndef GAME_OBJECTS_SPAWNPOINTMP_H_INCLUDED
#define GAME_OBJECTS_SPAWNPOINTMP_H_INCLUDED

#include "game/objects/GameObject.h"

//! A place where players of a match (re)appear; the level keeps the list and picks among them.
class SpawnPointMP : public GameObject
{
public:
	SpawnPointMP(GameObject* owner, World& world) : GameObject(TYPE_SPAWN_POINT_MP, owner, world) {}

	//! The basic record, then one int; false when damaged (the basic record is freed).
	bool ReadSpawnPointMP(DataStream& in, Structs::GameObjectBasic& basic);
	//! Appends the point to the level's multiplayer spawn points.
	void Load(Structs::GameObjectBasic& record) override;
	void Initialize() override { GameObject::Initialize(); }
	void Update(int ms) override { GameObject::Update(ms); }
	//! Some character of the level is farther than 200 units away.
	bool CanSpawn() const;

	int Value = 3;
};

#endif
