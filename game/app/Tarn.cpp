#include "game/app/Tarn.h"

#include "engine/video/SColor.h"
#include "game/app/LoadingState.h"
#include "game/app/MenuState.h"
#include "game/app/MovieState.h"
#include "game/app/PreloadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuManager.h"
#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/memory/Constantmgr.h"
#include "game/net/QuillonManager.h"
#include "game/net/WaitConnection.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "swf/render/texture_cache.h"

#include <new>

namespace
{
template <class T, class R>
StateAutomat::State* makeState(StateAutomat& machine, const Structs::SA_State& record)
{
	void* block = CustomAlloc(sizeof(T));
	return block ? new (block) T(machine, static_cast<const R&>(record)) : nullptr;
}

template <class R>
Structs::SA_State* readRecord(DataStream& in)
{
	R* record = Structs::NewRecord<R>();
	if (record && !record->Read(in))
	{
		CustomFree(record);
		return nullptr;
	}
	return record;
}
// the glyph caches size themselves for the language the player chose
int languageSetting() { return GameSettings::GetInstance()->Language; }
} // namespace

Tarn::Tarn() : Machine(nullptr) {}

Tarn::~Tarn()
{
	if (Machine)
	{
		Machine->Exit();
		delete Machine;
		Machine = nullptr;
	}
	delete MenuManager::s_instance;
	vqswf::register_language_callback(nullptr);
	delete SoundManager::s_instance;
	FileManager::Destroy();
	FreeConstants();
}

void Tarn::Init(ruv::VezirariDevice* device)
{
	Device = device;
	LoadConstants();
	FileManager::Init();
	if (!SoundManager::s_instance)
		SoundManager::s_instance = new SoundManagerOpenAL();
	GameSettings::GetInstance()->LoadSettings();
	vqswf::register_language_callback(languageSetting);
	if (!MenuManager::s_instance)
		new MenuManager();
	Machine = new StateAutomat(*this, nullptr);
	Machine->Load(FlowResource);
	Application::Init(device);
	if (!QuillonManager::Singleton)
		new QuillonManager();
	ParseArguments(ArgCount, ArgValues);
}

void Tarn::Quit()
{
	Application::Quit();
	delete QuillonManager::Singleton;
}

GameState* Tarn::GetCurrentState()
{
	return Machine ? static_cast<GameState*>(Machine->GetCurrentState()) : nullptr;
}

void Tarn::_Update(int dt)
{
	if (!Machine)
		return;
	if (!Machine->IsEntered())
		Machine->Enter(true);
	Application::_Update(dt);
	Machine->Update(dt);
}

// the flow's data may leave the machine in no state: the hooks are skipped then
void Tarn::_Draw(int dt)
{
	if (GameState* state = GetCurrentState())
		state->PrepareRender();
	Application::_Draw(dt);
}

void Tarn::Draw2D()
{
	if (GameState* state = GetCurrentState())
		state->Draw2D();
}

bool Tarn::GetClearColor(ruv::video::SColor& color)
{
	if (Application::GetClearColor(color))
		return true;
	GameState* state = GetCurrentState();
	return state && state->GetClearColor(color);
}

void Tarn::ParseArguments(int, char**) {}

Structs::SA_State* Tarn::SA_CreateStateData(int type, DataStream& in) { return ReadStateRecord(type, in); }

bool Tarn::IsStateType(int type) { return type == 1 || type == 3 || (type >= 7 && type <= 12); }

Structs::SA_State* Tarn::ReadStateRecord(int type, DataStream& in)
{
	switch (type)
	{
	case 1:
	case 3:
	case 9:
	case 10:
	case 11:
		return readRecord<Structs::GameState>(in);
	case 7:
	case 8:
	case 12:
		return readRecord<Structs::GameStateWithField>(in);
	default:
		return nullptr;
	}
}

StateAutomat::State* Tarn::SA_CreateState(StateAutomat& machine, const Structs::SA_State& record)
{
	switch (record.type)
	{
	case 3:
		return makeState<Gameplay, Structs::Gameplay>(machine, record);
	case 7:
		return makeState<MenuState, Structs::MenuState>(machine, record);
	case 8:
		return makeState<FlashMenu, Structs::FlashMenu>(machine, record);
	case 9:
		return makeState<LoadingState, Structs::LoadingState>(machine, record);
	case 10:
		return makeState<PreloadingState, Structs::PreloadingState>(machine, record);
	case 11:
		return makeState<WaitConnection, Structs::WaitConnection>(machine, record);
	case 12:
		return makeState<MovieState, Structs::MovieState>(machine, record);
	default:
		return makeState<GameState, Structs::GameState>(machine, record);
	}
}

int Tarn::SA_CheckCondition(const StateAutomat::State& base, int id)
{
	GameState& state = const_cast<GameState&>(static_cast<const GameState&>(base));
	const int type = state.GetType();
	const int request = Gameplay::s_instance ? Gameplay::s_instance->QuitResult : Gameplay::REQUEST_NONE;
	switch (id)
	{
	case 221:
		return type == 7 && static_cast<MenuState&>(state).IsEngineEmpty() ? 1 : 0;
	case 222:
		return request == Gameplay::REQUEST_MENU;
	case 223:
		return request == Gameplay::REQUEST_CHANGE_WORLD;
	case 224:
		return request == Gameplay::REQUEST_RESTART;
	case 225:
		return Gameplay::s_instance &&
			Gameplay::s_instance->GetChapterIndexForWorld(Gameplay::s_instance->WorldToLoad) == 1;
	case 226:
		return GameSettings::GetInstance()->FlipScreenSetting ? 1 : 0;
	case -1:
		switch (type)
		{
		case 7:
			return static_cast<MenuState&>(state).IsEngineEmpty() ? 1 : 0;
		case 8:
			return static_cast<FlashMenu&>(state).HavePopped() || WorldSynchronizer::UpdateMultiplayerMatchSettings();
		case 9:
			return static_cast<LoadingState&>(state).IsReady() ? 1 : 0;
		case 10:
			return static_cast<PreloadingState&>(state).IsFinished() ? 1 : 0;
		case 11:
			return WorldSynchronizer::UpdateMultiplayerMatchSettings() ? 1 : 0;
		case 12:
			return static_cast<MovieState&>(state).IsFinished() ? 1 : 0;
		default:
			return 1;
		}
	default:
		return 0;
	}
}

void Tarn::SA_OnFocusGain(StateAutomat::State& state, bool) { static_cast<GameState&>(state).FocusGain(); }

void Tarn::SA_OnUpdate(StateAutomat::State& state, int dt) { static_cast<GameState&>(state).Update(dt); }

void Tarn::SA_OnFocusLost(StateAutomat::State& state) { static_cast<GameState&>(state).FocusLost(); }
