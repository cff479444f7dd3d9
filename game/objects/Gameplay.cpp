#include "game/objects/Gameplay.h"

#include "engine/device/VezirariDevice.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SColor.h"
#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/Comms.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/settings/GameSettings.h"
#include "game/sound/CSound.h"
#include "game/sound/SoundManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cstdlib>

Gameplay* Gameplay::s_instance = nullptr;

namespace
{

//! The texture loaded ahead of the level's own.
constexpr int PreloadedTexture = 410;
//! The chapter list's world ids.
int* readChapters(int& count)
{
	count = 0;
	int* list = nullptr;
	ResStream file(Gameplay::ChapterListResource);
	if (!file.IsOpen())
		return nullptr;
	DataStream in(file, DataStream::ENDIAN_BIG);
	Gameplay::ReadChapterList(in, list, count);
	return list;
}

} // namespace

Gameplay::Gameplay(StateAutomat& machine, const Structs::Gameplay& record)
	: GameState(machine, record), ChapterList(nullptr), ChapterCount(0), StartingPoint(-1), m_hud(nullptr),
	  QuitResult(REQUEST_NONE), Descriptor(nullptr), BriefingSound(-1), WorldToLoad(-1), WorldAfterStats(0),
	  m_world(nullptr), m_objectives(nullptr), TouchResetFrames(0), m_sync(nullptr), MatchFinishTimer(0),
	  ClassSelectionMenu(nullptr), ClassChosen(false), Focused(false), ConnectionLostShown(false)
{
	s_instance = this;
	GameSettings::SetRunningLevel(this);
	ChapterList = readChapters(ChapterCount);
}

Gameplay::~Gameplay()
{
	CustomFree(ChapterList);
	delete m_objectives;
	delete m_sync;
	delete m_world;
	// the HUD leaves the object manager of a world that still exists
	m_world = nullptr;
	delete m_hud;
	if (s_instance == this)
		s_instance = nullptr;
	GameSettings::LeaveRunningLevel(this);
}

bool Gameplay::ReadChapterList(DataStream& in, int*& list, int& count)
{
	if (in.ReadAndAllocateIntList(count, list))
		return true;
	logger::error("Gameplay: the chapter count does not fit the chapter list\n");
	return false;
}

void Gameplay::PublishWorldToLoad()
{
	Application* app = Application::s_instance;
	Comms* comms = app ? app->GetComms() : nullptr;
	if (comms && comms->m_isServer && app->IsNetConnected())
		GameSettings::GetInstance()->MatchSettings.worldId = WorldToLoad;
}

void Gameplay::SetWorldToLoad(int worldId)
{
	WorldToLoad = worldId;
	PublishWorldToLoad();
}

void Gameplay::SetWorldToLoad(const char* name)
{
	const int id = FileManager::s_mgr && name ? FileManager::s_mgr->_GetId(name) : -1;
	if (id < 0)
	{
		logger::error("Gameplay: no world named \"%s\"; the world to load stays\n", name ? name : "");
		return;
	}
	SetWorldToLoad(id);
}

void Gameplay::SetWorldToLoadByChapter(int chapter)
{
	if (chapter < 0 || chapter >= ChapterCount)
	{
		logger::error("Gameplay: no chapter %d; the world to load stays\n", chapter);
		return;
	}
	SetWorldToLoad(ChapterList[chapter]);
}

int Gameplay::GetChapterIndexForWorld(int worldId) const
{
	for (int i = 0; i < ChapterCount; ++i)
		if (ChapterList[i] == worldId)
			return i;
	return -1;
}

int Gameplay::GetChapterIndexForWorld(const char* name) const
{
	return GetChapterIndexForWorld(FileManager::s_mgr && name ? FileManager::s_mgr->_GetId(name) : -1);
}

void Gameplay::LoadWorld()
{
	StreamingSound::SetTargetRate(1);
	Application* app = Application::s_instance;
	GameSettings* settings = GameSettings::GetInstance();
	if (app && app->IsNetConnected() && settings->MatchSettings.matchState >= 0)
		SetWorldToLoad(settings->MatchSettings.worldId);
	ruv::VezirariDevice* device = app ? app->GetDevice() : nullptr;
	ruv::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	if (driver)
		driver->removeAllTextures();

	// a world being rebuilt in place lets its objects go first
	delete m_objectives;
	m_objectives = nullptr;
	delete m_sync;
	m_sync = nullptr;
	delete m_world;
	m_world = nullptr;
	delete m_hud;

	WorldDescriptor descriptor(WorldToLoad);
	Descriptor = &descriptor;
	BriefingSound = descriptor.briefingSound;
	const bool multiplayer = descriptor.multiplayer != 0;
	const int objectives = descriptor.objectives;
	m_hud = new Hud();
	m_hud->LoadBeforeWorld(multiplayer);
	ClassSelectionMenu = MenuManager::s_instance ? MenuManager::s_instance->GetMenuByName("menu_multiClassSelection")
												 : nullptr;
	if (multiplayer)
	{
		settings->SetMultiplayerClass(std::rand() % 4);
		logger::msg("Gameplay: drew class %d\n", settings->MultiplayerClass);
	}
	else
	{
		settings->SetMultiplayerClass(-1);
		settings->UpdateSavedContext(GetChapterIndexForWorld(WorldToLoad));
	}
	PushLoadingScreen(descriptor);
	if (app)
		app->ResetTiming();
	Application::LoadingRefreshCallback();
	const char* preloaded = FileManager::s_mgr ? FileManager::s_mgr->_GetName(PreloadedTexture) : nullptr;
	if (driver && preloaded)
		driver->getTexture(preloaded);

	m_world = new World(descriptor, StartingPoint);
	StartingPoint = -1;
	if (!m_world->IsLoaded())
	{
		logger::error("Gameplay: world %d could not be built\n", WorldToLoad);
		delete m_world;
		m_world = nullptr;
	}
	else
	{
		m_hud->LoadAfterWorld(*m_world);
		m_objectives = new ObjectiveEngine(*m_world);
		if (objectives > 0)
			m_objectives->LoadObjectives(objectives);
	}
	Descriptor = nullptr;
	if (m_world)
	{
		m_world->UpdateCheckPointObjects(false);
		if (multiplayer)
		{
			m_sync = new WorldSynchronizer(*m_world);
			m_sync->Init();
			// what every device of the match must agree on, for whoever reads the log
			const MultiplayerMatchSettings& match = settings->MatchSettings;
			logger::msg("Gameplay: match on world %d, mode %d, score limit %d, time limit %d, as %s\n", WorldToLoad,
				match.matchMode, match.secondValue, match.thirdValue, settings->MultiplayerName);
		}
	}
	StreamingSound::SetTargetRate(24);
	ConnectionLostShown = false;
}

void Gameplay::StartBriefingSound()
{
	// only while a world is being loaded: the descriptor exists then
	if (!Descriptor || Descriptor->briefingSound == -1)
		return;
	if (SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(Descriptor->briefingSound, nullptr, false, 1.0f, 1.0f, 0, false);
	Descriptor->briefingSound = -1;
}

void Gameplay::FocusGain()
{
	Focused = true;
	if (!m_world)
		LoadWorld();
	if (BriefingSound != -1 && SoundManager::s_instance)
		SoundManager::s_instance->Stop(BriefingSound, 0);
	if (m_world)
		m_world->Start();
	ClassChosen = false;
	QuitResult = REQUEST_NONE;
	TouchResetFrames = 2;
	MatchFinishTimer = 0;
}

void Gameplay::FocusLost()
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->StopAllSounds(-1, true);
	Focused = false;
	delete m_objectives;
	m_objectives = nullptr;
	delete m_sync;
	m_sync = nullptr;
	delete m_world;
	m_world = nullptr;
	delete m_hud;
	m_hud = nullptr;
}

void Gameplay::Update(int ms)
{
	bool paused = false;
	if (m_hud)
	{
		m_hud->Update(ms);
		paused = m_hud->IsPaused();
	}
	if (IsMultiplayerMatch())
	{
		m_sync->UpdateIncoming(ms);
		if (m_world)
			m_world->Update(ms);
	}
	else if (m_world)
	{
		if (paused)
			m_world->UpdateAmbientMusic();
		else
			m_world->Update(ms);
	}
	Application* app = Application::s_instance;
	if (TouchResetFrames > 0)
	{
		--TouchResetFrames;
		if (app && app->GetTouchScreen())
			app->GetTouchScreen()->Reset();
	}
	if (!IsMultiplayerMatch())
		return;

	if (Character* player = GetPlayer())
		DeadStateMs = player->GetHealth() <= 0 ? DeadStateMs + ms : 0;
	UpdateMultiplayerClassScreen();
	m_sync->SendWorldState(ms);

	if (Comms* comms = app ? app->GetComms() : nullptr)
	{
		// an online match is lost with the bridge's pending error, which is taken here
		int code = 0;
		bool lost = false;
		QuillonManager* bridge = QuillonManager::Singleton;
		if (comms->m_connectionType == NetworkCst::ONLINE && !comms->m_failed && bridge && bridge->ErrorCode != 0)
		{
			code = bridge->ErrorCode;
			bridge->ErrorCode = 0;
			lost = true;
		}
		if (!comms->m_isServer && !app->IsNetConnected())
			lost = true;
		if (lost && !ConnectionLostShown)
		{
			if (m_hud)
				m_hud->Pause(false);
			PushConnectionLostScreen(code);
			ConnectionLostShown = true;
			return;
		}
	}

	if (MatchFinishTimer == 0 && m_sync->IsMatchFinished())
	{
		MatchFinishTimer = 1;
		if (m_sync->IsServer())
			m_sync->SendMatchState();
		m_sync->SendOnlineScore();
	}
	if (MatchFinishTimer > 0)
	{
		MatchFinishTimer += ms;
		if (MatchFinishTimer >= 1000)
		{
			PushMultiplayerStatsScreen();
			MatchFinishTimer = -1;
		}
	}
}

void Gameplay::PrepareRender()
{
	if (m_world)
		m_world->PrepareRender();
}

void Gameplay::Draw2D()
{
	if (m_hud && !m_hud->IsPaused())
		m_hud->Render();
}

bool Gameplay::GetClearColor(ruv::video::SColor& color)
{
	if (!m_world || m_world->flags == 8 || (m_world->flags & 4))
		return false;
	color = m_world->fogColor;
	return true;
}

void Gameplay::ChangeWorld(int worldId)
{
	const int chapter = GetChapterIndexForWorld(WorldToLoad);
	if (chapter >= 0 && worldId == 0)
	{
		if (chapter == ChapterCount - 1)
		{
			QuitResult = REQUEST_MENU;
			return;
		}
		worldId = ChapterList[chapter + 1];
	}
	if (worldId == 0)
	{
		QuitResult = REQUEST_MENU;
		return;
	}
	WorldToLoad = worldId;
	QuitResult = REQUEST_CHANGE_WORLD;
	PublishWorldToLoad();
}

void Gameplay::RestartWorld()
{
	if (IsMultiplayerMatch())
	{
		if (m_hud)
		{
			m_hud->ClearKillMessages();
			m_hud->ClearMatchObjective();
			m_hud->StopTimer();
		}
		if (MenuManager::s_instance && MenuManager::s_instance->GetMenuFX())
			MenuManager::s_instance->GetMenuFX()->PopAll();
		if (m_world)
			m_world->StartMP();
		ClassChosen = false;
		MatchFinishTimer = 0;
		return;
	}
	QuitResult = REQUEST_RESTART;
	PublishWorldToLoad();
}

bool Gameplay::IsInClassSelectionScreen() const
{
	if (!IsMultiplayerMatch() || !ClassSelectionMenu || !MenuManager::s_instance ||
		!MenuManager::s_instance->GetMenuFX())
		return false;
	return MenuManager::s_instance->GetMenuFX()->GetCurrentState() == ClassSelectionMenu;
}

void Gameplay::UnlockTrophyOnce(int trophy)
{
	GameSettings* settings = GameSettings::GetInstance();
	if (!settings->IsTrophyUnlocked(trophy))
		settings->UnlockTrophy(trophy);
}

void Gameplay::EndLevel(int worldId)
{
	const int chapter = GetChapterIndexForWorld(WorldToLoad);
	if (chapter == 0)
		ChangeWorld(worldId);
	else if (chapter < 0)
	{
		UnlockTrophyOnce(11);
		PushEndingScreen();
	}
	else
		PushStatsScreen(worldId);
}

void Gameplay::ShowTrophy(int textId)
{
	if (m_hud)
		m_hud->ShowTrophy(textId);
}

void Gameplay::ChangeHudScheme(int scheme)
{
	if (m_hud)
		m_hud->ChangeHUD(scheme < 0 ? m_hud->Scheme : scheme);
}

void Gameplay::SetPlayerMultiplayerClass(int playerClass)
{
	if (Character* player = GetPlayer())
		player->SetMultiPlayerWeaponsAvailable(playerClass, true);
}

Character* Gameplay::GetPlayer()
{
	return s_instance && s_instance->m_world ? s_instance->m_world->GetMainCharacter() : nullptr;
}
