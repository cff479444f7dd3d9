#include "game/world/World.h"

#include "engine/device/VezirariDevice.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/graphics/CustomColladaFactory.h"
#include "game/hud/Hud.h"
#include "game/io/FileManager.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/AwarenessManager.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/GameObjectPool.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/world/BulletTraceManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneRoomMap.h"
#include "game/world/SunGlowSceneNode.h"
#include "game/world/WorldDescriptor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

void refresh() { Application::LoadingRefreshCallback(); }

ruv::VezirariDevice* device() { return Application::s_instance ? Application::s_instance->GetDevice() : nullptr; }

//! The short name of a resource up to its last "_", followed by suffix; its id, -1 when none.
int idAfterPrefix(int resourceId, const char* suffix)
{
	const char* name = FileManager::s_mgr ? FileManager::s_mgr->_GetName(resourceId) : nullptr;
	if (!name)
		return -1;
	std::string prefix(name);
	const size_t cut = prefix.rfind('_');
	if (cut != std::string::npos)
		prefix.resize(cut);
	return FileManager::s_mgr->_GetId((prefix + suffix).c_str());
}

} // namespace

World::World(WorldDescriptor& d, int checkpoint)
	: flags(0), fogColor(0), objects(nullptr), sceneManager(nullptr), bulletTraces(nullptr), levelModel(nullptr),
	  lodModel(nullptr), lightModel(nullptr), physicalMap(nullptr), pathFinding(nullptr), walkGrids(nullptr),
	  walkGridCount(0), mainCharacter(nullptr), characters(nullptr), characterCount(0), neutralCharacters(nullptr),
	  badCharacters(nullptr), scalingObjects{}, scalingObjectCount(0), forceActivateRoomObjects{},
	  forceActivateRoomObjectCount(0), coverZoneCount(0), coverZones(nullptr), cutsceneObject(nullptr),
	  skyBoxModel(nullptr), sunGlow(nullptr), objectivePointer(nullptr), checkpointIndex(checkpoint), cutsceneId(0),
	  ambientMusic(-1), altAmbientMusic(-1), playingAmbientMusic(-1), altAmbientMusicSelected(false),
	  briefingTitle(-1), briefingObjectives(-1), briefingSituation(-1), briefingEngagement(-1), firstDialogLine(-1),
	  grenadeMarker(nullptr), grenadeMarkerX(0), grenadeMarkerY(0), mpSpawnPoints{}, mpSpawnPointCount(0), time(0),
	  previousTime(0), frameCount(0), respawnFrameCount(0), rayStamp(0), speedFactor(1.0f), cutsceneSkip(false),
	  challengeFlags{true, false, true, true, false}, missionFailed(false), failTextCount(0), failTexts(nullptr),
	  failText(0), checkpointFailText(0), Loaded(false)
{
	// a damaged descriptor, or one without a model, builds nothing: the level cannot exist
	if (!d.IsValid() || d.modelCount < 1 || !d.models)
	{
		logger::error("World: the level descriptor is damaged or names no model; no level is built\n");
		d.FreeLists();
		return;
	}
	Load(d);
	Loaded = true;
}

SceneObject* World::AddLevelModel(int modelId)
{
	SceneObject* m = new SceneObject(modelId);
	if (scene::ISceneManager* smgr = sceneManager)
		smgr->getRootSceneNode()->addChild(m->root);
	SceneObject::DisableLighting(m->root);
	if (!(flags & 0x4))
		SceneObject::EnableFog(m->root, true);
	return m;
}

void World::Load(WorldDescriptor& d)
{
	flags = d.flags;
	VezirariDevice* dev = device();
	sceneManager = dev ? dynamic_cast<CustomSceneManager*>(dev->getSceneManager()) : nullptr;
	video::IVideoDriver* driver = dev ? dev->getVideoDriver() : nullptr;
	fogColor = video::SColor(d.fogA & 0xFF, d.fogR & 0xFF, d.fogG & 0xFF, d.fogB & 0xFF);
	if (!(flags & 0x4) && driver)
		driver->setFog(fogColor, d.fogLinear != 0, (float)d.fogStart, (float)d.fogEnd, (float)d.fogDensity / 1000000.0f,
			false, false);
	CustomColladaFactory::factory.setPolygonOffset(d.polygonOffsetFactor * 0.01f, d.polygonOffsetUnits * 0.01f);
	refresh();

	levelModel = AddLevelModel(d.models[0]);
	const int levelId = d.models[0];
	CustomFree(d.models);
	d.models = nullptr;
	d.modelCount = 0;
	refresh();

	if (sceneManager)
	{
		SceneRoomMap* map = new SceneRoomMap(sceneManager);
		map->LoadFromFile(idAfterPrefix(levelId, "_room"));
		sceneManager->Init(this, map);
		const auto& children = levelModel->root->getChildren();
		sceneManager->CreateRoomsAndPortals(children.empty() ? nullptr : *children.begin());
	}
	refresh();

	lightModel = new SceneObject(idAfterPrefix(levelId, "_light_bdae"));
	if (sceneManager && sceneManager->GetAlwaysRenderNode())
		sceneManager->GetAlwaysRenderNode()->addChild(lightModel->root);

	if (d.lodModel != -1)
	{
		refresh();
		lodModel = AddLevelModel(d.lodModel);
		const auto& children = lodModel->root->getChildren();
		if (sceneManager)
			sceneManager->CreateRoomsLOD(children.empty() ? nullptr : *children.begin(), (float)d.lodDistance);
	}

	refresh();
	for (int i = 0; i + 1 < d.graphicalPoolCount; i += 2)
	{
		int count = d.graphicalPool[i];
		const int modelId = d.graphicalPool[i + 1];
		// counts come from the descriptor: all pairs together make no more models than a level holds
		if (count > gamelimits::MaxPoolCount - pooledModels)
		{
			logger::error("World: %d shared models of %d asked for past the pools' %d; the rest are left out\n", count,
				modelId, gamelimits::MaxPoolCount);
			count = gamelimits::MaxPoolCount - pooledModels;
		}
		pooledModels += count > 0 ? count : 0;
		std::vector<GraphicalPoolInstance>& entry = graphicalPool.Instances[modelId];
		for (int k = 0; k < count; ++k)
		{
			GraphicalPoolInstance instance;
			instance.model = new SceneObject(modelId);
			if (sceneManager)
				sceneManager->getRootSceneNode()->addChild(instance.model->root);
			instance.batched = true;
			entry.push_back(instance);
		}
	}
	CustomFree(d.graphicalPool);
	d.graphicalPool = nullptr;
	d.graphicalPoolCount = 0;

	const bool nullDriver = !Application::s_instance || Application::s_instance->IsNullDriver();
	if (!nullDriver && sceneManager)
	{
		refresh();
		sceneManager->CompileBatch(&graphicalPool);
		// a level without fog keeps its batches without fog as well
		sceneManager->EnableFogOnBatch(!(flags & 0x4));
		sceneManager->FreeRoomSceneNodes();
		delete levelModel;
		levelModel = nullptr;
		delete lodModel;
		lodModel = nullptr;
	}

	refresh();
	physicalMap = new PhysicalMap(d.collisionModelCount, d.collisionModels);
	CustomFree(d.collisionModels);
	d.collisionModels = nullptr;
	d.collisionModelCount = 0;
	refresh();

	walkGridCount = physicalMap->GetNumFloors();
	if (walkGridCount > 0)
		walkGrids = new PathFindingGrid*[walkGridCount];
	for (int i = 0; i < walkGridCount; ++i)
	{
		PhysicalMap::Floor* f = physicalMap->GetFloor(i);
		const int modelId = f && f->count > 0 && f->meshes[0] ? f->meshes[0]->model->resourceId : -1;
		walkGrids[i] = new PathFindingGrid(idAfterPrefix(modelId, "_pf"), this);
	}
	pathFinding = new PathFinding(walkGridCount, walkGrids, MaxStepHeight, *this);
	refresh();

	objects = new GameObjectManager(*this);
	objects->AddListener(this);
	awarenessManager = new AwarenessManager(*this);
	if (sceneManager)
		sceneManager->SetObjectList(objects);
	objects->LoadMetatypes(MetatypeTable);
	for (int i = 0; i < d.objectCount; ++i)
		objects->Load(d.objects[i]);
	CustomFree(d.objects);
	d.objects = nullptr;
	d.objectCount = 0;
	if (d.multiplayer != 0)
		objects->SpawnGameObject(MPMatchObject, nullptr);

	for (GameObject* o = objects->GetHead(); o; o = o->Next)
		if (o->GetType() == GameObject::TYPE_CHARACTER && o->IsMainCharacter())
		{
			mainCharacter = static_cast<Character*>(o);
			break;
		}
	refresh();

	GameObjectPool pool;
	for (int i = 0; i + 1 < d.objectPoolCount; i += 2)
		pool.Add(d.objectPool[i], d.objectPool[i + 1]);
	CustomFree(d.objectPool);
	d.objectPool = nullptr;
	d.objectPoolCount = 0;
	SpawnPool(pool);
	refresh();
	pool.Clear();
	CollectGameObjectPool(pool);
	SpawnPool(pool);

	refresh();
	SceneAnimationSet::CompileAnimationSets();
	refresh();
	objects->InitializeGameObjects();
	CacheAllCharacters();
	CacheForceActivateRoomObjs();

	if (coverZoneCount > 0)
	{
		coverZones = new CoverZone*[coverZoneCount];
		IterationConditionType isCover(GameObject::TYPE_COVER_ZONE);
		int n = 0;
		objects->FillList(&isCover, coverZoneCount, reinterpret_cast<GameObject**>(coverZones), n, false);
		coverZoneCount = n < coverZoneCount ? n : coverZoneCount;
	}

	if (sceneManager)
		sceneManager->setAmbientLight(video::SColorf((d.ambientR & 0xFF) * 0.003921569f,
			(d.ambientG & 0xFF) * 0.003921569f, (d.ambientB & 0xFF) * 0.003921569f, (d.ambientA & 0xFF) * 0.003921569f));
	if (d.skyBoxModel != -1)
	{
		flags |= 0x8;
		AddSkyBox(d.skyBoxModel, d.skyBoxAngle);
	}
	AddObjectivePointer(ObjectivePointerModel);
	if (d.sunTexture != -1 && driver && sceneManager && FileManager::s_mgr)
	{
		const char* name = FileManager::s_mgr->_GetName(d.sunTexture);
		video::ITexture* texture = name ? driver->getTexture(name) : nullptr;
		sunGlow = sceneManager->addSunGlowSceneNode(texture,
			core::vector3df((float)d.sunX, (float)d.sunY, (float)d.sunZ), core::dimension2df(2048.0f, 2048.0f),
			sceneManager->GetAlwaysRenderNode(), -1);
	}
	ambientMusic = d.ambientMusic;
	altAmbientMusic = d.altAmbientMusic;
	briefingTitle = d.briefingTitle;
	briefingObjectives = d.briefingObjectives;
	briefingSituation = d.briefingSituation;
	briefingEngagement = d.briefingEngagement;
	firstDialogLine = d.reserved;
	if (sceneManager && sceneManager->GetAlwaysRenderNode())
	{
		bulletTraces = new BulletTraceManager();
		sceneManager->GetAlwaysRenderNode()->addChild(bulletTraces);
		bulletTraces->drop();
	}

	if (checkpointIndex >= 0)
	{
		// a checkpoint past the names, or one naming no object, starts the level from its beginning
		GameObject* at = checkpointIndex < d.checkpointCount && d.checkpointNames
			? objects->GetGameObjectByName(d.checkpointNames[checkpointIndex])
			: nullptr;
		if (at && mainCharacter)
		{
			mainCharacter->SetCheckPoint(at);
			mainCharacter->GoToCheckPoint();
		}
		else
		{
			logger::error("World: checkpoint %d names no object of the level; it starts from its beginning\n",
				checkpointIndex);
			checkpointIndex = -1;
		}
	}
	failTextCount = d.failTextCount;
	if (failTextCount > 0 && d.failTexts && d.failTexts[0] != -1)
	{
		failTexts = (int*)CustomAlloc((unsigned)failTextCount * 4u);
		if (failTexts)
			std::memcpy(failTexts, d.failTexts, (size_t)failTextCount * 4u);
	}
	d.FreeLists();
}

void World::SpawnPool(const GameObjectPool& pool) { spawnPoolObjects(pool, true); }

void World::spawnPoolObjects(const GameObjectPool& pool, bool held)
{
	for (int i = 0; i < pool.used; ++i)
		for (int k = 0; k < pool.entries[i].count; ++k)
		{
			// counts come from level files: all entries together make no more objects than a level holds
			if (pooledObjects >= gamelimits::MaxPoolCount)
			{
				logger::error("World: the pools ask for more than %d objects; the rest are left out\n",
					gamelimits::MaxPoolCount);
				return;
			}
			GameObject* o = objects->SpawnGameObject(pool.entries[i].metatype, nullptr);
			// a pooled character makes its weapons too: the bound counts every object a spawn made
			const int made = objects->GetObjectsMadeByLastLoad();
			pooledObjects += made > 1 ? made : 1;
			// a metatype that makes nothing leaves a place empty
			if (!o || !held)
				continue;
			o->Unspawn();
			o->PlacedInLevel = false;
		}
}

void World::CollectGameObjectPool(GameObjectPool& pool)
{
	for (GameObject* o = objects ? objects->GetHead() : nullptr; o; o = o->Next)
		o->CollectGameObjectPool(pool);
}

void World::SpawnGameObjectPool(const GameObjectPool& pool) { spawnPoolObjects(pool, false); }

World::~World()
{
	for (auto& entry : graphicalPool.Instances)
		for (GraphicalPoolInstance& instance : entry.second)
			delete instance.model;
	graphicalPool.Instances.clear();
	delete skyBoxModel;
	delete objectivePointer;
	// the rooms' runs must not be walked through objects about to go
	if (sceneManager && Loaded)
		sceneManager->SetObjectList(nullptr);
	delete objects;
	objects = nullptr;
	delete awarenessManager;
	awarenessManager = nullptr;
	delete characterManager;
	characterManager = nullptr;
	mainCharacter = nullptr;
	delete[] characters;
	delete[] coverZones;
	delete levelModel;
	delete lodModel;
	delete lightModel;
	for (int i = 0; i < walkGridCount; ++i)
		delete walkGrids[i];
	delete[] walkGrids;
	delete pathFinding;
	delete physicalMap;
	CustomFree(failTexts);
	if (Loaded)
	{
		SceneAnimationSet::ClearAnimationSets();
		if (sceneManager)
			sceneManager->clear();
		if (VezirariDevice* dev = device())
			if (dev->getVideoDriver())
				dev->getVideoDriver()->removeAllTextures();
		if (SoundManager* sound = SoundManager::s_instance)
		{
			sound->StopAllSounds(-1, true);
			sound->ReleaseLvlSounds();
			sound->SetMasterPitch(1.0f);
		}
	}
}

void World::AddSkyBox(int modelId, int angleDegrees)
{
	delete skyBoxModel;
	skyBoxModel = new SceneObject(modelId);
	core::quaternion q;
	q.set(0, angleDegrees * 3.1415927f / 180.0f, 0);
	q.normalize();
	skyBoxModel->root->setRotation(q);
	if (sceneManager)
		sceneManager->AddSkyBox(skyBoxModel->root, nullptr);
}

void World::AddObjectivePointer(int modelId)
{
	delete objectivePointer;
	objectivePointer = new SceneObject(modelId);
	SceneObject::EnableDrawOverlay(objectivePointer->root, true);
	SceneObject::DisableLighting(objectivePointer->root);
	if (sceneManager && sceneManager->GetAlwaysRenderNode())
		sceneManager->GetAlwaysRenderNode()->addChild(objectivePointer->root);
}

bool World::IsMultiplayer() const { return Gameplay::s_instance && Gameplay::s_instance->m_sync; }

void World::Start()
{
	// without a main character there is no camera to start from: the level stays unstarted
	if (mainCharacter && sceneManager && mainCharacter->GetFirstPersonCamera())
		sceneManager->setActiveCamera(mainCharacter->GetFirstPersonCamera());
	else if (!mainCharacter)
		logger::error("World: the level has no main character; no camera is activated\n");
	if (Gameplay::s_instance && Gameplay::s_instance->m_hud)
		Gameplay::s_instance->m_hud->PreloadGameplayGlyphs();
	if (IsMultiplayer())
		StartMP();
}

void World::StartMP()
{
	if (objects)
	{
		IterationConditionType isPickup(GameObject::TYPE_PICKABLE);
		GameObject* pickups[32];
		int n = 0;
		objects->FillList(&isPickup, 32, pickups, n, false);
		for (int i = 0; i < n && i < 32; ++i)
			if (pickups[i]->SpawnTime != 0)
				pickups[i]->Unspawn();
	}
	GameSettings* settings = GameSettings::GetInstance();
	// the match's time limit, in minutes, is the match settings' third value (the second is the
	// score limit); it may come from the wire, so its milliseconds are clamped to an int
	const int limit = settings ? settings->MatchSettings.thirdValue : 0;
	if (limit > 0 && Gameplay::s_instance && Gameplay::s_instance->m_hud)
		Gameplay::s_instance->m_hud->StartTimer(WorldSynchronizer::MatchTimeMs(limit));
}

bool World::IsStarted() const { return sceneManager && sceneManager->getActiveCamera(); }

bool World::IsReallyStarted() const { return IsStarted() && frameCount > 2; }

void World::ChangeWorld(int worldId)
{
	if (Gameplay::s_instance)
		Gameplay::s_instance->ChangeWorld(worldId);
}
