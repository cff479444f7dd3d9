#ifndef GAME_OBJECTS_SPAWNPOINT_H_INCLUDED
#define GAME_OBJECTS_SPAWNPOINT_H_INCLUDED

#include "game/objects/GameObject.h"

#include <vector>

class Character;
class CoverZone;
class SpawnGroup;

namespace Structs
{

//! The fields of a spawn point's record after its basic part; `Free` releases the texts and lists.
struct SpawnPoint
{
	char* groupName;
	int maxConcurrent;
	int maxAlive;
	int totalLimit;
	int spawnThreshold;
	int weight;
	int delayMax;
	int delayMin;
	int metatypeCount;
	int* metatypes;
	int waitForEmpty;

	SpawnPoint();
	~SpawnPoint() { Free(); }
	SpawnPoint(const SpawnPoint&) = delete;
	SpawnPoint& operator=(const SpawnPoint&) = delete;
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! Brings pooled objects of its metatypes (mostly enemies) into play near itself while it is
//! open, under limits on how many are ready or alive at once and in total, at random intervals.
//! The character manager asks it to reserve objects; the point decides when one is released.
class SpawnPoint : public GameObject
{
public:
	//! The most objects ready or alive at once.
	static constexpr int MaxObjects = 8;
	static constexpr int MaxMetatypes = 64;
	//! How long a release keeps the point's room active.
	static constexpr int ForceActivationMs = 2000;
	//! Metatypes of targets that released characters take as their own targets.
	static constexpr int TargetMetatypeA = 2458, TargetMetatypeB = 2460;

	SpawnPoint(GameObject* owner, World& world);
	~SpawnPoint() override;

	//! The record after the basic part; false when damaged (the basic record is freed).
	bool ReadSpawnPoint(DataStream& in, Structs::GameObjectBasic& basic);
	using GameObject::Load;
	virtual void Load(Structs::SpawnPoint& record);

	void Initialize() override;
	void CollectGameObjectPool(GameObjectPool& pool) override;
	void Activate(GameObject* by, bool active) override;
	void Update(int ms) override;
	void Unspawn() override;
	void Respawn() override;
	void OnMCRespawn() override;
	void OnObjectDeleted(GameObject* object) override;

	//! Reserves one object for release; null when none can be had.
	GameObject* IncReadyObjects();
	bool WouldReallyLoveToSpawn();
	int GetMaxConcurrentObjects();
	//! Releases an object into play near the point.
	void IncSpawnedObjects(GameObject* object);
	//! An object of this point left play; nothing for an object it does not hold.
	void DecSpawnedObjects(GameObject* object);
	//! Takes the first ready object; null when none.
	GameObject* DecReadyObjects();
	//! Gives back every ready object: none keeps the point as owner.
	void ReleaseReadyObjects();
	void ResetRandomTimer();
	SpawnGroup* GetGroup();
	void Kill();
	ruv::core::vector3df GetSpawnPosition();

	int GetWeight() const { return Weight; }
	int GetReadyCount() const { return ReadyCount; }
	int GetAliveCount() const { return AliveCount; }
	int GetMaxAlive() const { return MaxAlive; }
	int GetTotalReleased() const { return TotalReleased; }
	int GetDelay() const { return Delay; }
	bool IsWaitingForEmpty() const { return WaitForEmpty; }
	bool IsOpen() const { return Open; }
	bool IsAlive() const { return Alive; }
	GameObject* GetReady(int i) const { return i >= 0 && i < ReadyCount ? Ready[i] : nullptr; }
	GameObject* GetAliveObject(int i) const { return i >= 0 && i < AliveCount ? AliveObjects[i] : nullptr; }

private:
	//! The release position for a place: its own walkable tile, else a walkable neighbour.
	ruv::core::vector3df ReleasePosition(const ruv::core::vector3df& p);
	//! Opens or closes the point for the character manager.
	void SetOpen(bool open);
	//! Clears the force-activate flag the point set, and lets the level rebuild its list.
	void EndForceActivation();
	//! The group counts its points again after this one changed.
	void RecountGroup();
	//! Puts a released character in one of the point's cover zones.
	void GiveCover(Character& c);

	int SpawnThreshold;
	int MaxAlive;
	int TotalLimit;
	int MaxConcurrent;
	int TotalReleased;
	bool Alive;
	bool WaitForEmpty;
	char* GroupName;
	SpawnGroup* Group;
	bool GroupLooked;
	int ReadyCount;
	GameObject* Ready[MaxObjects];
	int AliveCount;
	GameObject* AliveObjects[MaxObjects];
	int DelayMin, DelayMax, Delay;
	int MetatypeCount;
	int* Metatypes;
	bool Open;
	int Weight;
	int ForceActivationTime;
	std::vector<CoverZone*> CoverZones;
	std::vector<GameObject*> MetatypeTargets;
};

#endif
