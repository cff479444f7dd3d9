#ifndef GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED
#define GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED

#include "engine/core/vector3d.h"

#include <string>
#include <vector>

class GameObject;
class World;

//! The match synchroniser of a running multiplayer level. What the level flow asks of it is
//! recorded here (counts and set answers) until the match's own synchronisation is built.
class WorldSynchronizer
{
public:
	//! One player's statistics in a match.
	struct PlayerStats
	{
		int team = 0;
		int kills = 0;
		int deaths = 0;
		//! what GetPlayerPoints and GetMatchPoints answer for this player
		int points = 0;
		int matchPoints = 0;
	};
	struct PlayerEntry
	{
		std::string name;
		PlayerStats stats;
	};
	struct Team
	{
		int id = 0;
		int score = 0;
		std::string name;
	};
	//! A match's outcome: the players in result order, the local player's entry, the winner.
	struct MatchResult
	{
		std::vector<PlayerEntry> players;
		int localPlayer = -1;
		std::string winnerName;
		int winningTeam = -1;
		std::vector<Team> teams;
	};

	WorldSynchronizer() : TheWorld(nullptr) {}
	explicit WorldSynchronizer(World& world) : TheWorld(&world) {}

	void Init() { ++Inits; }
	void UpdateIncoming(int ms) { IncomingMs += ms; }
	void SendWorldState(int ms) { WorldStateMs += ms; }
	bool IsMatchFinished() { return MatchFinished; }
	bool IsServer() const { return Server; }
	bool IsMatchHost() { return Server; }
	void SendMatchState() { ++MatchStatesSent; }
	void SendOnlineScore() { ++OnlineScoresSent; }
	void StartNextMatch() { ++NextMatchesStarted; }
	void RequestNextMatch() { ++NextMatchesRequested; }
	bool WasMatchAlreadyFinishedAfterJoining() const { return FinishedBeforeJoining; }
	const MatchResult& GetMatchResult() const { return Result; }
	int GetPlayerPoints(const PlayerStats& stats) const { return stats.points; }
	int GetMatchPoints(const PlayerStats& stats) const { return stats.matchPoints; }
	//! The team's name; empty for a team the result does not list.
	const char* GetTeamName(int team) const;

	void SendDisconnect() { ++DisconnectsSent; }
	//! Processes the match-settings messages while connected; the match state
	//! becomes -1 when not. True when the match state is 0 or more.
	static bool UpdateMultiplayerMatchSettings();
	//! The multiplayer maps are the worlds from FirstMapWorld on.
	static int WorldIdToMapIndex(int worldId);
	static int MapIndexToWorldId(int mapIndex);

	static constexpr int FirstMapWorld = 100;

	World* TheWorld;
	int DisconnectsSent = 0;
	int Inits = 0;
	int IncomingMs = 0;
	int WorldStateMs = 0;
	int MatchStatesSent = 0;
	int OnlineScoresSent = 0;
	int NextMatchesStarted = 0;
	int NextMatchesRequested = 0;
	bool MatchFinished = false;
	bool Server = false;
	bool FinishedBeforeJoining = false;
	MatchResult Result;

	// What characters ask of the match, recorded with set answers.
	static constexpr int MaxNetworkPlayers = 4;
	bool RequestHit(GameObject& victim, GameObject* attacker, float damage, int kind)
	{
		(void)victim;
		(void)attacker;
		(void)damage;
		LastHitKind = kind;
		++HitsRequested;
		return HitAnswer;
	}
	bool RequestRespawn(GameObject&)
	{
		++RespawnsRequested;
		return RespawnAnswer;
	}
	void OnPlayerRespawn(GameObject&) { ++RespawnsConfirmed; }
	//! The network id of a player's character: 0 to 3, -1 for none.
	int GetNetworkId(const GameObject* o) const
	{
		for (int i = 0; i < MaxNetworkPlayers; ++i)
			if (o && NetworkPlayers[i] == o)
				return i;
		return -1;
	}
	//! The character of a network id; null outside 0 to 3.
	GameObject* GetNetworkGameObject(int id) const
	{
		return id >= 0 && id < MaxNetworkPlayers ? NetworkPlayers[id] : nullptr;
	}
	bool RequestThrowGrenade(int, GameObject&, const ruv::core::vector3df&, const ruv::core::vector3df&, int)
	{
		++GrenadeThrowsRequested;
		return ThrowAnswer;
	}
	bool RequestThrowRocket(int, GameObject&, const ruv::core::vector3df&, const ruv::core::vector3df&)
	{
		++RocketThrowsRequested;
		return ThrowAnswer;
	}
	GameObject* NetworkPlayers[MaxNetworkPlayers] = {};
	bool HitAnswer = true, RespawnAnswer = true, ThrowAnswer = true;
	int HitsRequested = 0, LastHitKind = -1, RespawnsRequested = 0, RespawnsConfirmed = 0;
	int GrenadeThrowsRequested = 0, RocketThrowsRequested = 0;
};

#endif
