#include "game/app/LoadingState.h"

#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/objects/Gameplay.h"
#include "game/world/World.h"

LoadingState::LoadingState(StateAutomat& machine, const Structs::LoadingState& record)
	: GameState(machine, record), Loaded(false), Ready(false)
{
}

void LoadingState::FocusGain()
{
	GameState::FocusGain();
	Ready = false;
	Loaded = false;
	LoadingProcess();
}

void LoadingState::LoadingProcess()
{
	Gameplay* play = Gameplay::s_instance;
	if (play)
		play->LoadWorld();
	Loaded = true;
	if (!play || play->GetChapterIndexForWorld(play->WorldToLoad) < 0)
	{
		Ready = true;
		if (play && play->m_world)
			play->m_world->StartAmbientMusic();
	}
	else if (play->m_hud)
		play->m_hud->AllowStartNextLevel();
}

void LoadingState::FocusLost()
{
	Application* app = Application::s_instance;
	if (app && app->GetTouchScreen())
		app->GetTouchScreen()->Reset();
	if (Gameplay::s_instance && Gameplay::s_instance->m_hud)
		Gameplay::s_instance->m_hud->HideLoading();
}

void LoadingState::Update(int dt)
{
	GameState::Update(dt);
	if (MenuManager::s_instance)
		MenuManager::s_instance->Update(dt);
}
