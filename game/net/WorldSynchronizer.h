#ifndef GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED
#define GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED

#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/net/Comms.h"
#include "game/objects/GameObjectListener.h"
#include "engine/core/vector3d.h"

class Character;
class Hud;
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
	//! Counters of the match state are held within this (kills, head shots, deaths): whatever a
	//! host sends, the sums and points made of them stay ints.
	static constexpr int MaxCounter = 1000000;
	//! A counter held within ±MaxCounter.
	static int BoundedCounter(long long v);
	//! The device a message came from, as its player: the host (whose messages may concern any
	//! player) on a client.
	static constexpr int AnyPlayer = -1;
	//! Whom a host takes a message type from: one rule a type, which every decoder consults.
	enum SenderRule
	{
		//! only the host sends it: no client's is taken
		SENT_BY_HOST,
		//! the host's; online also the lobby master's, which hands its settings to the game server
		SENT_BY_HOST_OR_MASTER,
		//! any device's, and it names no player
		SENT_BY_ANY,
		//! a client's concerns its own player alone: the player the message names (for a hit, the
		//! attacker; for player info and world state, every pair's) is the sender's
		SENT_FOR_OWN_PLAYER
	};
	static SenderRule GetSenderRule(int type);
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
	struct PlayerStats
	{
		int team;
		int kills;
		int headShots;
		int deaths;
	};
	struct MatchState
	{
		PlayerStats players[MaxNetworkObjects];
		int timeLeft;
		unsigned char finished;
	};

	//! The sorted outcome of the match state; every reference points into the synchroniser.
	struct MatchResult
	{
		struct TeamEntry
		{
			int team;
			int kills;
			int deaths;
			int players;
		};
		struct PlayerEntry
		{
			const PlayerInfo* info;
			const PlayerStats* stats;
			//! only for the player sort: the team entries are sorted after it
			const TeamEntry* team;
		};
		PlayerEntry players[MaxNetworkObjects];
		int playerCount;
		int localIndex;
		TeamEntry teams[2];
		int teamCount;
	};
	using PlayerEntry = MatchResult::PlayerEntry;
	using TeamEntry = MatchResult::TeamEntry;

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
	//! sender: the player of the device the message came from (AnyPlayer: the host).
	bool DecodeSyncPlayerInfo(DataStream& in, int sender = AnyPlayer);
	bool DecodePlayerInfo(int& networkId, DataStream& in);
	void DecodeSyncMatchState(DataStream& in);
	void DecodeSyncWorldState(DataStream& in, int sender = AnyPlayer);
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

	//! A time limit in minutes as milliseconds, held inside the int range.
	static int MatchTimeMs(int minutes);
	static int WorldIdToMapIndex(int worldId);
	static int MapIndexToWorldId(int mapIndex);

	// Match state, teams and results
	void CountKill(GameObject* killer, GameObject* victim, bool headShot);
	bool IsMatchFinished();
	bool WasMatchAlreadyFinishedAfterJoining() const { return JoinState == 1; }
	const MatchResult& GetMatchResult();
	void GetTeamKills(int* kills, int* deaths) const;
	static int GetPlayerPoints(const PlayerStats& stats);
	int GetMatchPoints(const PlayerStats& stats);
	bool IsTie();
	bool IsSuddenDeath();
	int GetLeaderKills();
	int DistributeNextTeam() const;
	void RefreshFactionFromTeams();
	//! From a settings message it waits until UpdateIncoming returns: it may change the level,
	//! which frees this synchroniser.
	void StartNextMatch();
	//! The match master's settings to the host (an online master that does not host).
	static void RequestNextMatch() { SendSettings(Comms::AllSlots); }
	//! Points reported to the online leaderboard; 0 when nothing is sent.
	int SendOnlineScore();
	//! Localized; null for a team other than 0 and 1.
	static const char* GetTeamName(int team);
	const char* GetLocalTeamName() const;

	// Networked hits, respawns and throws
	bool RequestHit(Character& victim, GameObject* attacker, float damage, int hitType);
	static bool ValidateHit(GameObject* victim, GameObject* attacker, float damage, int hitType);
	bool RequestRespawn(GameObject& object);
	void OnPlayerRespawn(Character& character);
	bool RequestThrowGrenade(int metatype, GameObject* thrower, const ruv::core::vector3df& position,
		const ruv::core::vector3df& velocity, int fuseTime);
	bool RequestThrowRocket(int metatype, GameObject* shooter, const ruv::core::vector3df& position,
		const ruv::core::vector3df& direction);
	void EncodeHit(DataStream& out, GameObject* victim, GameObject* attacker, float damage, int hitType);
	void EncodeRespawn(DataStream& out, GameObject& object);
	void EncodeThrowGrenade(DataStream& out, int metatype, int throwerId, const ruv::core::vector3df& position,
		const ruv::core::vector3df& velocity, int fuseTime);
	void EncodeThrowRocket(DataStream& out, int metatype, int shooterId, const ruv::core::vector3df& position,
		const ruv::core::vector3df& direction);
	void DecodeHit(DataStream& in, int sender = AnyPlayer);
	void DecodeRequestRespawn(DataStream& in, int sender = AnyPlayer);
	void DecodeRespawn(DataStream& in);
	void DecodeConfirmRespawn(DataStream& in, int sender = AnyPlayer);
	void DecodeThrowGrenade(DataStream& in, unsigned char fromSlot);
	void DecodeThrowRocket(DataStream& in, unsigned char fromSlot);

	static bool s_requestedMatchSettings;

	World* TheWorld;
	int DisconnectsSent = 0;
	int Inits = 0;
	int IncomingMs = 0;
	int WorldStateMs = 0;
	int MatchStatesSent = 0;
	//! Treats this device as the host whatever the transport says (level-flow tests).
	bool Server = false;
	//! Puts a character the level already holds into a network entry (tests of what
	//! characters ask of the match).
	void SetNetworkObject(int networkId, GameObject* object, const char* name = nullptr);
	//! The match state to edit in place (tests); mark the result dirty after.
	MatchState& EditMatchState()
	{
		ResultDirty = true;
		return State;
	}
	void SetJoinState(int state) { JoinState = state; }

private:
	void removePlayer(int networkId);
	//! The network id of the player of the client at a peer slot, on the host; AnyPlayer on a
	//! client, whose only peer is the host.
	int senderPlayer(unsigned char fromSlot) const;
	//! The current generation of the peer slot of a network id; 0 without one.
	unsigned int peerGeneration(int networkId) const;
	//! Whether a message of the type may come from the slot: a host takes from its clients only
	//! what a client may send (the type's sender rule). False is logged.
	bool mayApply(int type, unsigned char fromSlot) const;
	//! Whether a message of the type from the sender's device may name the player: on the host, a
	//! type a client sends for its own player names only the sender's. False is logged.
	static bool speaksFor(int type, int sender, int networkId);
	//! Whether a throw of the type from the wire may be made by the thrower: on the host, not by a
	//! dead one. False is logged.
	bool aliveToThrow(int type, const GameObject* thrower, int networkId) const;
	//! Tells the device of a player the host has no character for that it cannot be placed.
	void refusePlayer(int networkId);
	bool isTeamMatch() const;
	//! The host's end rules: time, then score; ending clamps negative kills.
	bool applyEndRules();
	void endMatch();
	static Hud* CurrentHud();
	void relayToOthers(unsigned char fromSlot, unsigned char* payload, unsigned length);
	//! Builds a message in the one message buffer and queues it.
	template <class Encode>
	static void send(Comms* transport, Encode encode, unsigned char addressee, bool reliable);
	static unsigned char s_messageBuffer[MessageBufferSize];

	//! The transport in use: the application's, or the one given at construction.
	Comms* transport() const;
	Comms* GivenTransport;
	//! built over the application's transport, which may be deleted and replaced meanwhile
	bool FollowsApplication = false;
	int LocalNetworkId;
	int WorldStateTimer;
	NetworkObject NetworkObjects[MaxNetworkObjects];
	//! The generation of each player's peer slot when it was placed (`Comms::m_slotGeneration`): a
	//! slot emptied and taken again within a frame is still connected, by another device.
	unsigned int PeerGenerations[MaxNetworkObjects];
	int NetworkObjectCount;
	MatchState State;
	int JoinState;
	bool ResultDirty;
	bool ApplyingIncoming;
	int IdleTimer;
	unsigned LastTeamLayout;
	MatchResult Result;
	//! a settings message asked for the next match while messages were being applied
	bool NextMatchPending;
};

template <class Encode>
inline void WorldSynchronizer::send(Comms* transport, Encode encode, unsigned char addressee, bool reliable)
{
	if (!transport)
		return;
	BufferStream buffer(BufferStream::MODE_WRITE, MessageBufferSize, s_messageBuffer);
	DataStream out(buffer, DataStream::ENDIAN_LITTLE);
	encode(out);
	transport->PutCustomMessageInQueue(s_messageBuffer, (unsigned)out.Tell(), addressee, reliable);
}

//! True when the first entry sorts before the second.
bool CompareMatchResultTeamEntries(const WorldSynchronizer::TeamEntry& a, const WorldSynchronizer::TeamEntry& b);
bool CompareMatchResultPlayerEntries(const WorldSynchronizer::PlayerEntry& a, const WorldSynchronizer::PlayerEntry& b);

#endif
