// The match's meaning: kills, teams, the end rules, the sorted result, points and the next match.
#include "game/net/WorldSynchronizer.h"

#include "engine/core/ruvMath.h"
#include "game/hud/Hud.h"
#include "game/memory/Logger.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "game/world/World.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{

constexpr int TeamMatch = 1;
constexpr int TeamNameTexts[2] = {65703, 65704};
constexpr int WinnerBonus = 4;

int raisedToZero(int kills) { return kills < 0 ? 0 : kills; }

using ruv::core::clampToS32;

//! A counter stepped by one, held within the bound the wire's counters are kept to.
void step(int& counter, int by) { counter = WorldSynchronizer::BoundedCounter((long long)counter + by); }

} // namespace

int WorldSynchronizer::BoundedCounter(long long v)
{
	return v > MaxCounter ? MaxCounter : v < -MaxCounter ? -MaxCounter : (int)v;
}

bool CompareMatchResultTeamEntries(const WorldSynchronizer::TeamEntry& a, const WorldSynchronizer::TeamEntry& b)
{
	if (a.kills != b.kills)
		return a.kills > b.kills;
	if (a.deaths != b.deaths)
		return a.deaths < b.deaths;
	if (a.players != b.players)
		return a.players > b.players;
	return a.team < b.team;
}

bool CompareMatchResultPlayerEntries(const WorldSynchronizer::PlayerEntry& a, const WorldSynchronizer::PlayerEntry& b)
{
	if (a.team != b.team)
	{
		if (a.team && b.team)
			return CompareMatchResultTeamEntries(*a.team, *b.team);
		// a player the host has not given a team yet comes after those with one
		return a.team != nullptr;
	}
	const int ka = raisedToZero(a.stats->kills), kb = raisedToZero(b.stats->kills);
	if (ka != kb)
		return ka > kb;
	if (a.stats->deaths != b.stats->deaths)
		return a.stats->deaths < b.stats->deaths;
	// both point into the match state, which is indexed by network id
	return a.stats < b.stats;
}

int WorldSynchronizer::MatchTimeMs(int minutes)
{
	// the limit comes from the wire: its milliseconds must stay an int
	constexpr int MaxMinutes = INT_MAX / 60000;
	return minutes > MaxMinutes ? MaxMinutes * 60000 : minutes < -MaxMinutes ? -MaxMinutes * 60000 : minutes * 60000;
}

bool WorldSynchronizer::isTeamMatch() const { return GameSettings::GetInstance()->MatchSettings.matchMode == TeamMatch; }

Hud* WorldSynchronizer::CurrentHud() { return Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr; }

void WorldSynchronizer::CountKill(GameObject* killer, GameObject* victim, bool headShot)
{
	if (State.finished)
		return;
	const int k = GetNetworkId(killer), v = GetNetworkId(victim);
	const bool teams = isTeamMatch();
	const bool counted = k != -1 && v != -1;
	if (counted)
	{
		PlayerStats& ks = State.players[k];
		if (k == v)
			step(State.players[v].kills, -1);
		else if (teams && ks.team >= 0 && ks.team == State.players[v].team)
			step(ks.kills, -1);
		else
		{
			step(ks.kills, 1);
			if (headShot)
				step(ks.headShots, 1);
		}
		step(State.players[v].deaths, 1);
	}
	ResultDirty = true;
	if (IsServer())
		applyEndRules();
	if (!killer || !victim || killer->GetType() != GameObject::TYPE_CHARACTER ||
		victim->GetType() != GameObject::TYPE_CHARACTER)
		return;
	Hud* hud = CurrentHud();
	if (!hud)
		return;
	Character* kc = static_cast<Character*>(killer);
	Character* vc = static_cast<Character*>(victim);
	const char* killerName = kc->GetCharacterName();
	const char* victimName = vc->GetCharacterName();
	logger::msg("WorldSynchronizer: kill feed: %s killed %s\n", killerName ? killerName : "", victimName ? victimName : "");
	hud->StartKillMessage(kc, vc);
	hud->RefreshMultiplayerInGameStats();
	if (!counted || IsSuddenDeath() || LocalNetworkId == -1)
		return;
	if (teams)
	{
		const int own = State.players[LocalNetworkId].team;
		if (own != 0 && own != 1)
			return;
		int kills[2], deaths[2];
		GetTeamKills(kills, deaths);
		hud->UpdateTeamMatchObjective(kills[own], kills[(own + 1) % 2]);
		return;
	}
	const MatchResult& r = GetMatchResult();
	if (r.playerCount < 2 || r.localIndex < 0)
		return;
	const PlayerEntry& rival = r.players[r.localIndex == 0 ? 1 : 0];
	hud->UpdateMatchObjective(r.localIndex, raisedToZero(r.players[r.localIndex].stats->kills), rival.info->name,
		raisedToZero(rival.stats->kills));
}

void WorldSynchronizer::endMatch()
{
	State.finished = 1;
	for (PlayerStats& s : State.players)
		s.kills = raisedToZero(s.kills);
	ResultDirty = true;
}

bool WorldSynchronizer::applyEndRules()
{
	if (State.finished)
		return true;
	const MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	if (m.thirdValue > 0 && State.timeLeft == 0 && !IsTie())
		endMatch();
	else if (m.secondValue > 0 && GetLeaderKills() >= m.secondValue)
		endMatch();
	return State.finished != 0;
}

bool WorldSynchronizer::IsMatchFinished() { return IsServer() ? applyEndRules() : State.finished != 0; }

void WorldSynchronizer::GetTeamKills(int* kills, int* deaths) const
{
	// the counters may come from the wire: the sums are taken wide
	long long k[2] = {0, 0}, d[2] = {0, 0};
	for (int i = 0; i < NetworkObjectCount; ++i)
	{
		const PlayerStats& s = State.players[i];
		// teams from the wire may be anything: only 0 and 1 have sums
		if (!NetworkObjects[i].object || s.team < 0 || s.team > 1)
			continue;
		if (s.kills >= 0)
			k[s.team] += s.kills;
		d[s.team] += s.deaths;
	}
	for (int t = 0; t < 2; ++t)
	{
		kills[t] = clampToS32(k[t]);
		deaths[t] = clampToS32(d[t]);
	}
}

const WorldSynchronizer::MatchResult& WorldSynchronizer::GetMatchResult()
{
	if (!ResultDirty)
		return Result;
	ResultDirty = false;
	Result.playerCount = 0;
	Result.teamCount = 0;
	Result.localIndex = -1;
	const bool teams = isTeamMatch();
	if (teams)
	{
		int kills[2], deaths[2];
		GetTeamKills(kills, deaths);
		for (int t = 0; t < 2; ++t)
			Result.teams[t] = TeamEntry{t, kills[t], deaths[t], 0};
		Result.teamCount = 2;
	}
	for (int i = 0; i < NetworkObjectCount; ++i)
	{
		if (!NetworkObjects[i].object)
			continue;
		PlayerEntry& e = Result.players[Result.playerCount++];
		e.info = &NetworkObjects[i].info;
		e.stats = &State.players[i];
		e.team = nullptr;
		const int team = State.players[i].team;
		if (teams && (team == 0 || team == 1))
		{
			e.team = &Result.teams[team];
			++Result.teams[team].players;
		}
	}
	std::sort(Result.players, Result.players + Result.playerCount, CompareMatchResultPlayerEntries);
	if (teams)
		std::sort(Result.teams, Result.teams + 2, CompareMatchResultTeamEntries);
	if (LocalNetworkId != -1)
		for (int i = 0; i < Result.playerCount; ++i)
			if (Result.players[i].info == &NetworkObjects[LocalNetworkId].info)
				Result.localIndex = i;
	return Result;
}

int WorldSynchronizer::GetPlayerPoints(const PlayerStats& stats)
{
	// taken wide: the counters may come from the wire
	const long long points = 2LL * stats.kills - stats.deaths;
	return points < 0 ? 0 : clampToS32(points);
}

int WorldSynchronizer::GetMatchPoints(const PlayerStats& stats)
{
	if (!State.finished || JoinState == 1)
		return 0;
	const MatchResult& r = GetMatchResult();
	if (isTeamMatch())
		return r.teamCount >= 2 && stats.team == r.teams[0].team ? WinnerBonus : 0;
	return r.playerCount >= 2 && stats.kills == r.players[0].stats->kills ? WinnerBonus : 0;
}

bool WorldSynchronizer::IsTie()
{
	const MatchResult& r = GetMatchResult();
	if (isTeamMatch())
		return r.teamCount >= 2 && r.teams[0].kills == r.teams[1].kills;
	return r.playerCount >= 2 && r.players[0].stats->kills == r.players[1].stats->kills;
}

bool WorldSynchronizer::IsSuddenDeath()
{
	return GameSettings::GetInstance()->MatchSettings.thirdValue >= 1 && State.timeLeft == 0 && IsTie();
}

int WorldSynchronizer::GetLeaderKills()
{
	const MatchResult& r = GetMatchResult();
	if (isTeamMatch())
		return r.teamCount > 0 ? r.teams[0].kills : 0;
	return r.playerCount > 0 ? raisedToZero(r.players[0].stats->kills) : 0;
}

int WorldSynchronizer::DistributeNextTeam() const
{
	if (!isTeamMatch())
		return -1;
	int players[2] = {0, 0};
	for (int i = 0; i < NetworkObjectCount; ++i)
	{
		const int team = State.players[i].team;
		if (NetworkObjects[i].object && (team == 0 || team == 1))
			++players[team];
	}
	if (players[0] != players[1])
		return players[0] < players[1] ? 0 : 1;
	return std::rand() % 2;
}

void WorldSynchronizer::RefreshFactionFromTeams()
{
	unsigned layout = 0;
	for (int i = 0; i < NetworkObjectCount; ++i)
		if (NetworkObjects[i].object)
			layout |= (unsigned)(unsigned char)(State.players[i].team + 2) << (8 * i);
	if (layout == LastTeamLayout)
		return;
	const unsigned previous = LastTeamLayout;
	LastTeamLayout = layout;
	const bool teams = isTeamMatch();
	const int localTeam = LocalNetworkId != -1 ? State.players[LocalNetworkId].team : -1;
	for (int i = 0; i < NetworkObjectCount; ++i)
	{
		GameObject* o = NetworkObjects[i].object;
		if (i == LocalNetworkId || !o || o->GetType() != GameObject::TYPE_CHARACTER)
			continue;
		Character* c = static_cast<Character*>(o);
		const bool mate = teams && localTeam != -1 && State.players[i].team == localTeam;
		c->TeamMate = mate ? 1 : 0;
		c->Faction = mate ? Character::FACTION_GOOD : Character::FACTION_BAD;
	}
	TheWorld->CacheAllCharacters();
	Hud* hud = CurrentHud();
	if (hud)
	{
		hud->RefreshDisplayNamesBank();
		hud->RefreshMultiplayerInGameStats();
	}
	if (!teams || LocalNetworkId == -1 || !hud)
		return;
	const int shift = 8 * LocalNetworkId;
	if (((layout >> shift) & 0xff) != ((previous >> shift) & 0xff))
		if (const char* name = GetLocalTeamName())
			hud->UpdateCurrentTeamMatchObjective(name);
}

const char* WorldSynchronizer::GetTeamName(int team)
{
	return team == 0 || team == 1 ? StringMgr::TextOf(TeamNameTexts[team]) : nullptr;
}

const char* WorldSynchronizer::GetLocalTeamName() const
{
	return LocalNetworkId == -1 ? nullptr : GetTeamName(State.players[LocalNetworkId].team);
}

void WorldSynchronizer::StartNextMatch()
{
	Hud* hud = CurrentHud();
	if (hud && hud->IsPaused())
		hud->UnPause(true);
	for (PlayerStats& s : State.players)
		s = PlayerStats{-1, 0, 0, 0};
	State.timeLeft = -1;
	State.finished = 0;
	ResultDirty = true;
	LastTeamLayout = 0;
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	const bool host = IsServer();
	if (host)
	{
		++m.matchState;
		SendSettings(transport(), Comms::AllSlots);
		for (int i = 0; i < NetworkObjectCount; ++i)
			if (GameObject* o = NetworkObjects[i].object)
			{
				o->Respawn();
				State.players[i].team = DistributeNextTeam();
			}
		State.timeLeft = MatchTimeMs(m.thirdValue);
		SendMatchState();
	}
	Gameplay* play = Gameplay::s_instance;
	if (!play)
	{
		if (host)
			RefreshFactionFromTeams();
		return;
	}
	// a map outside the table (world -1) keeps the level
	if (m.worldId != -1 && m.worldId != play->WorldToLoad)
	{
		// frees this synchroniser with the level: nothing of it may be used after
		play->ChangeWorld(m.worldId);
		return;
	}
	play->RestartWorld();
	if (host)
		RefreshFactionFromTeams();
}

int WorldSynchronizer::SendOnlineScore()
{
	QuillonManager* bridge = QuillonManager::Singleton;
	KelvaraLeaderboard* board = bridge ? bridge->Leaderboard : nullptr;
	// without a local player there are no statistics of this device to post
	if (!board || !transport() || transport()->m_connectionType != NetworkCst::ONLINE || JoinState == 1 ||
		LocalNetworkId == -1)
		return 0;
	const PlayerStats& s = State.players[LocalNetworkId];
	KelvaraLeaderboard::Entry entry;
	entry.matches = 1;
	entry.kills = s.kills;
	entry.deaths = s.deaths;
	entry.headshots = s.headShots;
	entry.points = clampToS32((long long)GetPlayerPoints(s) + (State.finished ? GetMatchPoints(s) : 0));
	const int sublevel = WorldIdToMapIndex(GameSettings::GetInstance()->MatchSettings.worldId) + 1;
	return board->customSendScore(sublevel, entry);
}
