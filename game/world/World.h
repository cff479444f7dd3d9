#ifndef GAME_WORLD_WORLD_H_INCLUDED
#define GAME_WORLD_WORLD_H_INCLUDED

#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "game/objects/CharacterManager.h"
#include "game/objects/GameObjectListener.h"
#include "game/world/GraphicalPool.h"
#include "game/world/LevelStats.h"
#include "game/world/PhysicalMap.h"

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
class ISceneNode;
} // namespace scene
} // namespace ruv

class AwarenessManager;
class BulletTraceManager;
class Character;
class CoverZone;
class CustomSceneManager;
class GameObject;
class GameObjectManager;
class IterationCondition;
class PathFinding;
class PathFindingGrid;
class SceneObject;
class SceneRoom;
class WorldDescriptor;
struct GameObjectPool;

//! One loaded level: it builds everything of the level from its descriptor, owns it, runs it
//! frame by frame and serves its objects (time, caches, pools, shared models, rays, checkpoints).
class World : public GameObjectListener
{
public:
	static constexpr int MaxScalingObjects = 64;
	static constexpr int MaxForceActivateObjects = 64;
	static constexpr int MaxMPSpawnPoints = 12;
	//! The most objects a checkpoint restore tells.
	static constexpr int MaxRestoredObjects = 1536;
	//! the largest height difference a path may step across
	static constexpr int MaxStepHeight = 65;
	// resource ids and metatypes the level asks for by number
	static constexpr int MetatypeTable = 2646;
	static constexpr int MPMatchObject = 2328;
	static constexpr int ObjectivePointerModel = 1368;
	static constexpr int GrenadeMarker = 66;
	static constexpr int HeadObject = 2357;
	static constexpr int NetworkCharacter = 2371;
	static constexpr int FailSound = 3121;
	static constexpr int DebriefingSound = 3134;

	//! Builds the level; the descriptor's lists are freed while it does. A descriptor that was not
	//! read whole or names no model builds nothing (IsLoaded false, logged).
	World(WorldDescriptor& descriptor, int checkpointIndex);
	virtual ~World();
	World(const World&) = delete;
	World& operator=(const World&) = delete;

	virtual void Update(int dt);
	virtual void PrepareRender();
	//! Places what follows the final camera (arms, weapon in hand, objective pointer); the scene
	//! manager calls it once the camera is final, before it registers the rooms.
	virtual void PrepareRenderForCameraDependentObjects();

	bool IsLoaded() const { return Loaded; }
	void AddSkyBox(int modelId, int angleDegrees);
	void Start();
	void StartMP();
	bool IsStarted() const;
	bool IsReallyStarted() const;
	void ChangeWorld(int worldId);
	void CollectGameObjectPool(GameObjectPool& pool);
	void SpawnGameObjectPool(const GameObjectPool& pool);

	// frame
	void UpdateControls(int step);
	//! The mission's objectives advance, the HUD told first of a new current objective.
	void UpdateObjectives(int dt);
	void UpdateObjectivePointer();
	void AddObjectivePointer(int modelId);
	void UpdateAmbientMusic();
	void StartAmbientMusic();
	void StopAmbientMusic(int value);
	void SetSpeedFactor(float factor);
	void FailMission(bool failed, int textIndex);
	void SetFailTextId(int textIndex) { failText = textIndex; }
	void SetCutscene(int id, GameObject* object);

	// checkpoints
	void UpdateCheckPointObjects(bool flag);
	void OnMCRespawn();
	void SavePortalState();
	void ResetPortalState();

	// caches
	void CacheAllCharacters();
	GameObject** GetAllCharacters(int& n);
	GameObject** GetGoodCharacters(int& n);
	GameObject** GetNeutralCharacters(int& n);
	GameObject** GetBadCharacters(int& n);
	GameObject** GetCharacterAllies(Character* c, int& n);
	GameObject** GetCharacterEnemies(Character* c, int& n);
	void CacheForceActivateRoomObjs();
	GameObject** GetForceActivateRoomObjs(int& n);
	CoverZone** GetCoverZones(int& n);
	void CacheScalingObjects();
	//! Objects near the player's room whose screen rectangle holds the screen centre grow by a
	//! quarter; the others go back to their size.
	void UpdateScalingObjects();
	void OnObjectCreated(GameObject* o);
	//! The object manager is about to free o: every field equal to it is cleared, the caches are
	//! rebuilt without it and the scene manager lets go of it.
	void OnObjectDeleted(GameObject* o) override;

	// object queries
	void GetGameObjectByName(GameObject** out, int& count, const char* name);
	GameObject* GetAvailableObject(IterationCondition& condition);
	GameObject* GetAvailableObject(int metatype);
	GameObject* GetAvailableObject(int* metatypes, int count);
	GameObject* GetAvailableRocket(int metatype) { return GetAvailableObject(metatype); }
	GameObject* GetAvailableGrenade(int metatype) { return GetAvailableObject(metatype); }
	int CountAvailableObject(int metatype);
	GameObject* GetOldestObject(IterationCondition& condition);
	GameObject* GetOldestObject(int metatype);
	GameObject* GetOldestObject(int* metatypes, int count);
	GameObject* GetFarthestBehindObject(IterationCondition& condition);
	GameObject* GetFarthestBehindObject(int metatype);
	GameObject* GetFarthestBehindObject(int* metatypes, int count);

	// shared models
	SceneObject* GetShared3DObject(int modelId, GameObject* requester, GameObject** previousUser);
	SceneObject* Add3DObject(int modelId, GameObject* object);

	// grenade marker
	void ActivateGrenadeDest(bool on);
	void UpdateGrenadeDestPos(int x, int y);

	// multiplayer
	//! False (logged) when the 12 places are taken.
	bool MP_AddSpawnPoint(GameObject* p);
	GameObject* MP_GetRandomSpawnPoint(Character* who);
	Character* MP_SpawnNetworkObject(int kind, const char* name, bool withHeadObject, bool isLocal);

	// rays
	PhysicalMap::CollisionResult CollideRay(GameObject* from, const ruv::core::vector3df& start,
		const ruv::core::vector3df& dir, IterationCondition* condition);
	//! A ray that a shut doorway stopped names that doorway in the result's portal.
	PhysicalMap::CollisionResult CollideRayRooms(SceneRoom* room, const ruv::core::vector3df& start,
		const ruv::core::vector3df& dir, IterationCondition* condition);
	//! Whether what stopped a ray of CollideRayRooms, when no object did, still stands in its way:
	//! the level's geometry always, a doorway only while it stays shut.
	static bool StopStillStands(const PhysicalMap::CollisionResult& r);
	void GetPickRay(ruv::scene::ICameraSceneNode* camera, ruv::core::vector2df& screen, ruv::core::vector3df& origin,
		ruv::core::vector3df& direction);

	// accessors
	int GetTime() const { return time; }
	int GetPreviousTime() const { return previousTime; }
	int GetFrameCount() const { return frameCount; }
	GameObjectManager* GetObjects() const { return objects; }
	Character* GetMainCharacter() const { return mainCharacter; }
	CustomSceneManager* GetSceneManager() const { return sceneManager; }
	PhysicalMap* GetPhysicalMap() const { return physicalMap; }
	PathFinding* GetPathFinding() const { return pathFinding; }
	LevelStats& GetStats() { return stats; }
	AwarenessManager* GetAwarenessManager() const { return awarenessManager; }

	int flags;
	ruv::video::SColor fogColor;
	GameObjectManager* objects;
	CustomSceneManager* sceneManager;
	BulletTraceManager* bulletTraces;
	SceneObject* levelModel;
	SceneObject* lodModel;
	SceneObject* lightModel;
	PhysicalMap* physicalMap;
	PathFinding* pathFinding;
	PathFindingGrid** walkGrids;
	int walkGridCount;
	Character* mainCharacter;
	GameObject** characters;
	int characterCount;
	GameObject** neutralCharacters;
	GameObject** badCharacters;
	GameObject* scalingObjects[MaxScalingObjects];
	int scalingObjectCount;
	GameObject* forceActivateRoomObjects[MaxForceActivateObjects];
	int forceActivateRoomObjectCount;
	int coverZoneCount;
	CoverZone** coverZones;
	GameObject* cutsceneObject;
	SceneObject* skyBoxModel;
	ruv::scene::ISceneNode* sunGlow;
	SceneObject* objectivePointer;
	int checkpointIndex;
	int cutsceneId;
	int ambientMusic;
	int altAmbientMusic;
	int playingAmbientMusic;
	bool altAmbientMusicSelected;
	int briefingTitle, briefingObjectives, briefingSituation, briefingEngagement;
	//! the string id of the level's first dialog line: the descriptor's one field without another
	//! use, which dialog scripts start from when no line has been started
	int firstDialogLine;
	GameObject* grenadeMarker;
	float grenadeMarkerX, grenadeMarkerY;
	GameObject* mpSpawnPoints[MaxMPSpawnPoints];
	int mpSpawnPointCount;
	int time;
	int previousTime;
	int frameCount;
	int respawnFrameCount;
	GraphicalPool graphicalPool;
	int rayStamp;
	float speedFactor;
	bool cutsceneSkip;
	LevelStats stats;
	bool challengeFlags[5];
	bool missionFailed;
	int failTextCount;
	int* failTexts;
	int failText;
	int checkpointFailText;
	bool Loaded;
	//! runs first in the frame, before the objects
	AwarenessManager* awarenessManager = nullptr;
	//! counts the enemies and serves the open spawn points; updated after the objects
	CharacterManager* characterManager = new CharacterManager(*this);

private:
	void Load(WorldDescriptor& d);
	//! A new model under the scene root; lighting off, fog unless the level has none.
	SceneObject* AddLevelModel(int modelId);
	//! Creates the pool's objects unspawned, out of the level's placement.
	void SpawnPool(const GameObjectPool& pool);
	//! Creates the pool's objects, held out of play and the level's placement when held; no more
	//! than a level holds, whatever the counts.
	void spawnPoolObjects(const GameObjectPool& pool, bool held);
	//! Rebuilds the character cache leaving one object out (the one being deleted).
	void CacheAllCharacters(GameObject* leaving);
	void CacheForceActivateRoomObjs(GameObject* leaving);
	bool IsMultiplayer() const;

	//! pooled objects and shared models made so far while loading
	int pooledObjects = 0;
	int pooledModels = 0;
};

#endif
