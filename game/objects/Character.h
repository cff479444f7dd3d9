#ifndef GAME_OBJECTS_CHARACTER_H_INCLUDED
#define GAME_OBJECTS_CHARACTER_H_INCLUDED

#include "game/objects/GameObject.h"

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

class Weapon;

//! A character of a level: the player or another, with its faction, health and the first-person
//! camera the player sees through.
class Character : public GameObject
{
public:
	// factions of the level's character lists
	enum
	{
		FACTION_GOOD = 1,
		FACTION_BAD = 2,
		FACTION_NEUTRAL = 3
	};

	Character(GameObject* owner, World& world);
	explicit Character(World* world = nullptr);
	~Character() override;

	//! The base record, then faction, health and the player flag.
	bool ReadCharacter(DataStream& in, Structs::GameObjectBasic& basic);
	void Initialize() override;
	bool IsMainCharacter() const override { return PlayerFlag; }

	//! Gives the character the weapons of a multiplayer class.
	void SetMultiPlayerWeaponsAvailable(int playerClass, bool available);
	//! The player's camera, made when the player initialises; null for others.
	ruv::scene::ICameraSceneNode* GetFirstPersonCamera() const { return FirstPersonCamera; }
	void SetCheckPoint(GameObject* checkpoint) { CheckPointObject = checkpoint; }
	//! Moves to the last checkpoint object.
	void GoToCheckPoint();
	void CheckPoint(bool) { ++CheckPointsSaved; }
	void OnObjectDeleted(GameObject* object) override;
	void SetCharacterName(const char* name) { SetName(name); }
	void MPFirstSpawn() { Respawn(); }
	int GetFaction() const { return Faction; }
	bool HasHead() const override { return HeadNode; }
	int GetHealth() const { return Health; }

	// The actions that animation events time, recorded until the character's actions land.
	//! The weapon in hand, null without one.
	Weapon* GetWeaponInHand() const { return WeaponInHand; }
	void PerformAction_Shoot() { ++ShotsPerformed; }
	void PerformAction_ThrowGrenade(int) { ++GrenadesThrown; }
	void PerformAction_GrabGrenade() { ++GrenadesGrabbed; }
	bool HasRocketInHand() const { return RocketInHand; }
	void TakeRocket()
	{
		RocketInHand = true;
		++RocketsTaken;
	}
	void LoadRocket() { ++RocketsLoaded; }
	void StartBlood(bool) { ++BloodStarts; }

	//! the class whose weapons it was given last; -1 none
	int WeaponsClass = -1;
	int Faction = FACTION_GOOD;
	int Health = 100;
	bool PlayerFlag = false;
	//! respawned at a spawn point (its owner)
	bool SpawnedAtSpawnPoint = false;
	//! the HUD ignores touch input while set
	bool IgnoreTouch = false;
	GameObject* CheckPointObject = nullptr;
	int CheckPointsSaved = 0;
	ruv::scene::ICameraSceneNode* FirstPersonCamera = nullptr;
	//! the enemy it aims at and the object its grenades aim at
	GameObject* EnemyTarget = nullptr;
	GameObject* GrenadeTarget = nullptr;
	//! its model has a head node
	bool HeadNode = false;
	Weapon* WeaponInHand = nullptr;
	bool RocketInHand = false;
	int ShotsPerformed = 0, GrenadesThrown = 0, GrenadesGrabbed = 0, RocketsTaken = 0, RocketsLoaded = 0,
		BloodStarts = 0;
};

#endif
