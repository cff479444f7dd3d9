// The match settings of the multiplayer set-up pages: copied between the
// movie's root-timeline variables and the settings, saved, and handed to the
// online room when its host changes them; and the running match's own two.
#include "game/menu/MenuCommands.h"

#include "game/app/Application.h"
#include "game/hud/MenuManager.h"
#include "game/io/FileManager.h"
#include "game/net/Comms.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/QuillonMPLobby.h"
#include "swf/script/as_value.h"

#include <cstring>

namespace
{
typedef MenuCommands::Command Command;

using vqswf::as_value;

void setVar(const char* name, const as_value& value)
{
	if (MenuManager::s_instance)
		MenuManager::s_instance->SetGlobalVariable(name, value);
}

as_value getVar(const char* name)
{
	return MenuManager::s_instance ? MenuManager::s_instance->GetGlobalVariable(name) : as_value();
}

//! A variable read as an int; false (value left alone) for a number that is
//! not finite or beyond int.
bool getInt(const char* name, int& value) { return MenuCommands::ToInt(getVar(name).to_number(), value); }

bool sameSettings(const MultiplayerMatchSettings& a, const MultiplayerMatchSettings& b)
{
	return a.matchState == b.matchState && a.worldId == b.worldId && a.matchMode == b.matchMode &&
	       a.secondValue == b.secondValue && a.thirdValue == b.thirdValue && a.flags[0] == b.flags[0] &&
	       a.flags[1] == b.flags[1] && a.flags[2] == b.flags[2];
}

WorldSynchronizer* matchSync() { return Gameplay::s_instance ? Gameplay::s_instance->m_sync : nullptr; }

void loadSettings()
{
	GameSettings* settings = GameSettings::GetInstance();
	const MultiplayerMatchSettings& match = settings->MatchSettings;
	const char* world = match.worldId != -1 && FileManager::s_mgr ? FileManager::s_mgr->_GetName(match.worldId) : nullptr;
	if (world)
		setVar("_multiplayerLevel", as_value(world));
	setVar("_multiplayerMatchType", as_value(match.matchMode));
	setVar("_autoLock", as_value(match.flags[0]));
	setVar("_timeLimit", as_value(match.thirdValue));
	setVar("_scoreLimit", as_value(match.secondValue));
	setVar("_regeneration", as_value(match.flags[1]));
	setVar("_multiplayerName", as_value(settings->MultiplayerName));
	setVar("_selectedCharacter", as_value(settings->MultiplayerModelId));
	setVar("_selectedClass", as_value(GameSettings::GetMultiplayerClassName(settings->MultiplayerClass)));
	WorldSynchronizer* sync = matchSync();
	if (!sync)
		return;
	setVar("_isPlayerHost", as_value(sync->IsMatchHost()));
	if (Comms* transport = MenuCommands::Transport())
	{
		static const char* const kinds[] = {"wifi", "bluetooth", "vido"};
		const int type = transport->m_connectionType;
		setVar("_typeCommunication", type >= 0 && type <= 2 ? as_value(kinds[type]) : as_value());
	}
}

void saveSettings()
{
	GameSettings* settings = GameSettings::GetInstance();
	MultiplayerMatchSettings& match = settings->MatchSettings;
	const MultiplayerMatchSettings before = match;
	match.worldId = FileManager::s_mgr ? FileManager::s_mgr->_GetId(getVar("_multiplayerLevel").to_string()) : -1;
	getInt("_multiplayerMatchType", match.matchMode);
	match.flags[0] = getVar("_autoLock").to_bool();
	getInt("_timeLimit", match.thirdValue);
	getInt("_scoreLimit", match.secondValue);
	int regeneration = match.flags[1] ? 1 : 0;
	if (getInt("_regeneration", regeneration))
		match.flags[1] = (regeneration & 1) != 0;
	settings->SetMultiplayerName(getVar("_multiplayerName").to_string());
	int model = settings->MultiplayerModelId;
	if (getInt("_selectedCharacter", model))
		settings->SetMultiplayerModelId(model);
	settings->SetMultiplayerClass(getVar("_selectedClass").to_string());
	settings->SaveSettings();

	WorldSynchronizer* sync = matchSync();
	Comms* transport = MenuCommands::Transport();
	QuillonManager* online = QuillonManager::Singleton;
	if (sync && sync->IsMatchHost() && transport && transport->m_connectionType == NetworkCst::ONLINE &&
	    !sameSettings(before, match) && online && online->Lobby)
	{
		char param[128];
		match.WriteToGameParam(param, sizeof(param));
		CLobbyParameterAndQuery* set = new CLobbyParameterAndQuery();
		set->SetParameterValue(0, param);
		online->Lobby->mpSendSetGameParameter(param, (int)std::strlen(param), set);
		delete set;
		online->SetOnlineSubState(8);
	}
	if (Gameplay::s_instance && Gameplay::s_instance->IsInClassSelectionScreen())
		Gameplay::s_instance->ClassChosen = true;
}
} // namespace

MenuCommands::Family MenuCommands::MatchSettings()
{
	static const Command commands[] = {
	    {"MPLoadSettings", [](MenuBase&, MenuFX&, const char*) { loadSettings(); }},
	    {"MPSaveSettings", [](MenuBase&, MenuFX&, const char*) { saveSettings(); }},
	    {"MPEditSettings",
	     [](MenuBase&, MenuFX&, const char*) {
		     if (matchSync())
			     Gameplay::s_instance->StopTestingMultiplayerMatchFinish();
	     }},
	    {"MPCommitSuicide",
	     [](MenuBase&, MenuFX&, const char*) {
		     // in the front end or after the world went there is no one to kill
		     if (!Gameplay::s_instance || !Gameplay::s_instance->m_world)
			     return;
		     if (Character* player = Gameplay::GetPlayer())
			     player->DamageAllHealth(player);
	     }},
	    {"selectClass",
	     [](MenuBase&, MenuFX&, const char* argument) {
		     GameSettings::GetInstance()->SetMultiplayerClass(argument);
		     setVar("_selectedClass", as_value(argument));
	     }},
	};
	return Of(commands);
}
