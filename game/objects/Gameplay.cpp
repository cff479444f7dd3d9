#include "game/objects/Gameplay.h"

#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/net/WorldSynchronizer.h"
#include "game/settings/GameSettings.h"
#include "game/io/FileManager.h"
#include "game/memory/Logger.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cstdio>

Gameplay* Gameplay::s_instance = nullptr;

Gameplay::Gameplay(StateAutomat& machine, const Structs::Gameplay& record)
	: GameState(machine, record), m_hud(nullptr), m_world(nullptr), m_sync(nullptr), PendingRequest(REQUEST_NONE),
	  WorldId(0), LevelCountValue(LevelCount), ClassSelection(false), BriefingPlays(0)
{
	s_instance = this;
}

Gameplay::~Gameplay()
{
	delete m_hud;
	delete m_world;
	delete m_sync;
	if (s_instance == this)
		s_instance = nullptr;
}

void Gameplay::FocusGain()
{
	PendingRequest = REQUEST_NONE;
	if (m_world)
		m_world->Start();
}

void Gameplay::Update(int dt)
{
	if (m_hud)
		m_hud->Update(dt);
	if (m_world)
		m_world->Update(dt);
}

void Gameplay::PrepareRender()
{
	if (m_world)
		m_world->PrepareRender();
}

void Gameplay::ChangeWorld(int worldId)
{
	const int next = worldId == 0 ? WorldId + 1 : worldId;
	if (worldId == 0 && next >= LevelCount)
		return;
	WorldToLoad = next;
	PendingRequest = REQUEST_CHANGE_WORLD;
}

int Gameplay::GetWorldResourceId(int worldId)
{
	if (!FileManager::s_mgr)
		return -1;
	char name[32];
	std::snprintf(name, sizeof(name), "level%d_world", worldId);
	return FileManager::s_mgr->_GetId(name);
}

void Gameplay::LoadWorld()
{
	GameSettings* settings = GameSettings::GetInstance();
	if (settings->MatchSettings.worldId >= 0)
		WorldId = settings->MatchSettings.worldId;
	delete m_world;
	m_world = nullptr;
	if (!m_hud)
		m_hud = new Hud();
	for (int step = 0; step < 3; ++step)
		Application::LoadingRefreshCallback();
	WorldResourceId = GetWorldResourceId(WorldId);
	WorldDescriptor descriptor(WorldResourceId);
	m_world = new World(descriptor, StartingPoint);
	StartingPoint = -1;
	if (!m_world->IsLoaded())
	{
		logger::error("Gameplay: level %d could not be built\n", WorldId);
		delete m_world;
		m_world = nullptr;
	}
	else
		m_world->UpdateCheckPointObjects(false);
	if (GetChapterIndexForWorld(WorldId) >= 0)
		settings->UpdateSavedContext(GetChapterIndexForWorld(WorldId));
	settings->SetMultiplayerClass(settings->MultiplayerClass);
	if (Application::s_instance)
		Application::s_instance->ResetTiming();
}

void Gameplay::StartBriefingSound()
{
	if (BriefingPlays == 0)
		++BriefingPlays;
}

int Gameplay::GetChapterIndexForWorld(int worldId) { return worldId >= 0 && worldId < LevelCount ? worldId : -1; }

Character* Gameplay::GetPlayer()
{
	return s_instance && s_instance->m_world ? s_instance->m_world->GetMainCharacter() : nullptr;
}
