#include "game/net/WorldSynchronizer.h"

#include "game/app/Application.h"
#include "game/settings/GameSettings.h"

bool WorldSynchronizer::UpdateMultiplayerMatchSettings()
{
	MultiplayerMatchSettings& match = GameSettings::GetInstance()->MatchSettings;
	if (!Application::s_instance || !Application::s_instance->IsNetConnected())
		match.matchState = -1;
	return match.matchState >= 0;
}

int WorldSynchronizer::WorldIdToMapIndex(int worldId) { return worldId < 0 ? -1 : worldId - FirstMapWorld; }

int WorldSynchronizer::MapIndexToWorldId(int mapIndex) { return mapIndex < 0 ? -1 : mapIndex + FirstMapWorld; }
