#ifndef GAME_OBJECTS_CHARACTERMANAGER_H_INCLUDED
#define GAME_OBJECTS_CHARACTERMANAGER_H_INCLUDED

class Character;
class GameObject;
class SpawnPoint;
class World;

//! Limits how many enemies are active at once: it keeps the open spawn points with their summed
//! weight and largest concurrency, counts the enemies updated each frame, asks a spawn point to
//! ready one more object while there is room, and makes room for a point in view by unspawning
//! the enemy farthest behind the camera.
class CharacterManager
{
public:
	static constexpr int MaxOpenSpawnPoints = 32;
	static constexpr int MaxRegistered = 16;
	//! the limit while no open spawn point sets one
	static constexpr int DefaultMaxActive = 5;
	static constexpr int AwareLevel = 3;

	explicit CharacterManager(World& world);
	virtual ~CharacterManager() {}
	CharacterManager(const CharacterManager&) = delete;
	CharacterManager& operator=(const CharacterManager&) = delete;

	//! Once a frame, after the object update.
	virtual void Update(int dt);
	//! An enemy was updated: registered for this frame when it has a head.
	void OnCharacterUpdated(Character* c);
	bool HasRoomForSpawn() const;
	void UnspawnActiveCharacter();
	void IncNumOpened(SpawnPoint* sp);
	void DecNumOpened(SpawnPoint* sp);
	void OnSpawnPointListChanged();
	bool IncReadyObjects();
	//! The object goes: it leaves the open points and the registered characters.
	void OnObjectDeleted(GameObject* object);

	int GetOpenCount() const { return OpenCount; }
	SpawnPoint* GetOpen(int i) const { return i >= 0 && i < OpenCount ? Open[i] : nullptr; }
	int GetTotalWeight() const { return TotalWeight; }
	int GetMaxActive() const { return MaxActive; }
	int GetActiveCount() const { return ActiveCount; }
	int GetReadyCount() const { return ReadyCount; }
	int GetRegisteredCount() const { return RegisteredCount; }
	int GetAwareCount() const { return AwareCount; }

	//! The awareness level of a character (0 to 3), which the characters' perception answers;
	//! while none is set, no character counts as aware.
	static int (*AwarenessLevelOf)(const Character&);

private:
	//! The registered character that is farthest behind the camera; with fallback, the first
	//! spawned one when none is behind. Null when none fits.
	Character* FarthestBehindCamera(bool fallback) const;

	World& Level;
	SpawnPoint* Open[MaxOpenSpawnPoints];
	int OpenCount;
	int TotalWeight;
	int MaxActive;
	int ActiveCount;
	int ReadyCount;
	Character* Registered[MaxRegistered];
	int RegisteredCount;
	int AwareCount;
};

#endif
