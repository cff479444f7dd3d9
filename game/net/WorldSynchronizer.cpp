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

int WorldSynchronizer::MapIndexToWorldId(int mapIndex)
{
	// the index comes from a match text: one past the last world is no world
	return mapIndex < 0 || mapIndex > 0x7FFFFFFF - FirstMapWorld ? -1 : mapIndex + FirstMapWorld;
}

const char* WorldSynchronizer::GetTeamName(int team) const
{
	for (const Team& t : Result.teams)
		if (t.id == team)
			return t.name.c_str();
	return "";
}
