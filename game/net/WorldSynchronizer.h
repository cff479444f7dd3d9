#ifndef GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED
#define GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED

#include "game/objects/GameObjectListener.h"
#include "engine/core/vector3d.h"

#include <string>
#include <vector>

class Comms;
class DataStream;
class GameObject;
class World;

//! Match application messages: the first byte of a custom message's payload.
enum
{
	MP_MATCH_REQUEST_SETTINGS = 0,
	MP_MATCH_SYNC_SETTINGS = 1,
	MP_MATCH_SYNC_PLAYER_INFO = 2,
	MP_MATCH_SYNC_MATCH_STATE = 3,
	MP_MATCH_SYNC_WORLD_STATE = 4,
	MP_MATCH_HIT = 5,
	MP_MATCH_REQUEST_RESPAWN = 6,
	MP_MATCH_RESPAWN = 7,
	MP_MATCH_CONFIRM_RESPAWN = 8,
	MP_MATCH_THROW_GRENADE = 9,
	MP_MATCH_THROW_ROCKET = 10,
	MP_MATCH_DISCONNECT = 11,
	MP_MATCH_MESSAGE_TYPES = 12
};

//! Keeps a running multiplayer match consistent between the host and its clients through the
//! transport's custom messages. A listener of the level's objects, so that a freed character
//! never stays in a network entry.
class WorldSynchronizer : public GameObjectListener
{
public:
	static constexpr int MaxNetworkObjects = 4;
	static constexpr int NameSize = 16;
	static constexpr int PlayerInfoSize = 21;
	static constexpr int MatchSettingsSize = 21;
	static constexpr int MatchStateSize = 69;
	static constexpr int MessageBufferSize = 1024;
	//! A character's metatype is its model id plus this.
	static constexpr int FirstCharacterMetatype = 2371;
	static constexpr int WorldStatePeriod = 49;
	static constexpr int IdleLimit = 59999;
	//! Total payload size of each type; for player info and world state the size before the pairs.
	static const int MessageSizes[MP_MATCH_MESSAGE_TYPES];

	struct PlayerInfo
	{
		char name[NameSize];
		int modelId;
		unsigned char headAttachment;
	};
	struct NetworkObject
	{
		GameObject* object;
		unsigned char* syncState;
		int syncStateSize;
		PlayerInfo info;
	};
	//! One player's counters in the match state on the wire.
	struct MatchStats
	{
		int team;
		int kills;
		int headShots;
		int deaths;
	};
	struct MatchState
	{
		MatchStats players[MaxNetworkObjects];
		int timeLeft;
		unsigned char finished;
	};

	//! One player's statistics in a match result.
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

	//! Over the application's transport.
	explicit WorldSynchronizer(World& world);
	//! Over the given transport (null: none).
	WorldSynchronizer(World& world, Comms* transport);
	~WorldSynchronizer() override;
	WorldSynchronizer(const WorldSynchronizer&) = delete;
	WorldSynchronizer& operator=(const WorldSynchronizer&) = delete;

	void Init();
	//! Applies every queued message; on the host also removes departed players.
	void UpdateIncoming(int dt);
	void SendWorldState(int dt);

	void SendPlayerInfo();
	void SendMatchState();
	//! The local network id to peer slot 0, unreliably.
	void SendDisconnect();

	void SpawnNetworkObject(int networkId, bool isLocal);
	void UnspawnNetworkObject(int networkId);
	int GetNetworkId(const GameObject* object) const;
	GameObject* GetNetworkGameObject(int networkId);
	int GetNetworkObjectCount() const { return NetworkObjectCount; }
	const NetworkObject& GetNetworkObject(int networkId) const { return NetworkObjects[networkId]; }
	int GetLocalNetworkId() const { return LocalNetworkId; }
	const MatchState& GetMatchState() const { return State; }
	bool IsResultDirty() const { return ResultDirty; }

	bool IsServer() const;
	bool IsMatchHost();
	bool IsPlayerStillConnected(int networkId) const;

	//! Empties each network entry that holds the object.
	void OnObjectDeleted(GameObject* object) override;

	//! Whether a payload is whole for its type: a known type at least its size, every pair
	//! complete (world-state records as long as this device's entry for the id).
	bool IsMessageWhole(const unsigned char* payload, unsigned int length) const;

	// Encoders (type byte first) and the field codecs
	static void EncodeRequestSettings(DataStream& out);
	static void EncodeSyncSettings(DataStream& out);
	void EncodeSyncPlayerInfo(DataStream& out);
	void EncodePlayerInfo(int networkId, DataStream& out);
	void EncodeSyncMatchState(DataStream& out);
	void EncodeSyncWorldState(DataStream& out);
	void EncodeObjectState(int networkId, DataStream& out);
	void EncodeDisconnect(DataStream& out);
	void EncodeGameObjectPointer(DataStream& out, GameObject* object);
	GameObject* DecodeGameObjectPointer(DataStream& in);
	//! Reads the 21 bytes into the settings; the map index becomes its world id.
	static void _DecodeSyncSettings(DataStream& in);
	void DecodeSyncSettings(DataStream& in);
	bool DecodeSyncPlayerInfo(DataStream& in);
	bool DecodePlayerInfo(int& networkId, DataStream& in);
	void DecodeSyncMatchState(DataStream& in);
	void DecodeSyncWorldState(DataStream& in);
	bool DecodeObjectState(DataStream& in);
	void DecodeDisconnect(DataStream& in, unsigned char fromSlot);

	// Settings exchange while a networked level is prepared
	//! Over the application's transport; true when the match settings are known.
	static bool UpdateMultiplayerMatchSettings();
	//! Over the given transport; connected tells whether it is usable.
	static bool UpdateMultiplayerMatchSettings(Comms* transport, bool connected);
	static void SendSettings(unsigned char addressee);
	static void SendSettings(Comms* transport, unsigned char addressee);
	static bool _IsMatchHost(Comms* transport);

	static int WorldIdToMapIndex(int worldId);
	static int MapIndexToWorldId(int mapIndex);

	// Match state, results and next match: recorded until that part of the match is built.
	bool IsMatchFinished() { return MatchFinished; }
	void SendOnlineScore() { ++OnlineScoresSent; }
	void StartNextMatch() { ++NextMatchesStarted; }
	void RequestNextMatch() { ++NextMatchesRequested; }
	bool WasMatchAlreadyFinishedAfterJoining() const { return FinishedBeforeJoining; }
	const MatchResult& GetMatchResult() const { return Result; }
	int GetPlayerPoints(const PlayerStats& stats) const { return stats.points; }
	int GetMatchPoints(const PlayerStats& stats) const { return stats.matchPoints; }
	//! The team's name; empty for a team the result does not list.
	const char* GetTeamName(int team) const;

	//! Counts a kill in the match's scores (recorded until the match scoring is built).
	void CountKill(GameObject* killer, GameObject* victim, bool headShot)
	{
		++KillsCounted;
		LastKillHeadShot = headShot;
	}
	int KillsCounted = 0;
	bool LastKillHeadShot = false;

	static bool s_requestedMatchSettings;

	World* TheWorld;
	int DisconnectsSent = 0;
	int Inits = 0;
	int IncomingMs = 0;
	int WorldStateMs = 0;
	int GrenadeThrowsRequested = 0;
	int RocketShotsRequested = 0;
	int LastExplodeMs = 0;
	int MatchStatesSent = 0;
	int OnlineScoresSent = 0;
	int NextMatchesStarted = 0;
	int NextMatchesRequested = 0;
	bool MatchFinished = false;
	//! Treats this device as the host whatever the transport says (level-flow tests).
	bool Server = false;
	bool FinishedBeforeJoining = false;
	MatchResult Result;

	// What characters ask of the match: recorded with set answers until networked hits,
	// respawns and throws are built.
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
	bool RequestThrowGrenade(int, GameObject&, const ruv::core::vector3df&, const ruv::core::vector3df&, int explodeMs)
	{
		LastExplodeMs = explodeMs;
		++GrenadeThrowsRequested;
		return ThrowAnswer;
	}
	bool RequestThrowRocket(int, GameObject&, const ruv::core::vector3df&, const ruv::core::vector3df&)
	{
		++RocketShotsRequested;
		return ThrowAnswer;
	}
	bool HitAnswer = true, RespawnAnswer = true, ThrowAnswer = true;
	int HitsRequested = 0, LastHitKind = -1, RespawnsRequested = 0, RespawnsConfirmed = 0;
	//! Puts a character the level already holds into a network entry (tests of what
	//! characters ask of the match).
	void SetNetworkObject(int networkId, GameObject* object);

private:
	void removePlayer(int networkId);
	//! Builds a message in the one message buffer and queues it.
	template <class Encode>
	static void send(Comms* transport, Encode encode, unsigned char addressee, bool reliable);
	static unsigned char s_messageBuffer[MessageBufferSize];

	Comms* Transport;
	int LocalNetworkId;
	int WorldStateTimer;
	NetworkObject NetworkObjects[MaxNetworkObjects];
	int NetworkObjectCount;
	MatchState State;
	int JoinState;
	bool ResultDirty;
	bool ApplyingIncoming;
	int IdleTimer;
};

//! The world ids of map indices 0 to 2.
const int* GetMapIndexToWorldIdTable();

#endif
