#include "game/net/WorldSynchronizer.h"

#include "engine/device/VezirariDevice.h"
#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/net/Comms.h"
#include "game/net/QuillonManager.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/world/World.h"
#include "online/lobby/QuillonMPLobby.h"

#include <cstdlib>
#include <cstring>

const int WorldSynchronizer::MessageSizes[MP_MATCH_MESSAGE_TYPES] = {1, 22, 1, 70, 1, 6, 2, 18, 2, 34, 30, 2};
unsigned char WorldSynchronizer::s_messageBuffer[MessageBufferSize];
bool WorldSynchronizer::s_requestedMatchSettings = false;

namespace
{

Comms* appTransport() { return Application::s_instance ? Application::s_instance->GetComms() : nullptr; }

void closeEngineDevice()
{
	if (Application::s_instance && Application::s_instance->GetDevice())
		Application::s_instance->GetDevice()->closeDevice();
}

// Peer slots count as unsigned; the payload's type byte is read raw.
int payloadType(const unsigned char* payload, unsigned int length) { return length ? payload[0] : -1; }

//! Each type's sender rule and its name in the log, in type order: a type added without its rule
//! does not build.
struct SenderEntry
{
	WorldSynchronizer::SenderRule rule;
	const char* what;
};
constexpr SenderEntry SenderRules[] = {
	{WorldSynchronizer::SENT_BY_ANY, "settings request"},
	{WorldSynchronizer::SENT_BY_HOST_OR_MASTER, "settings"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "player info"},
	{WorldSynchronizer::SENT_BY_HOST, "match state"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "world state"},
	// the attacker is the player named: a client's device applies no damage dealt by another
	// device's player, grenade or rocket, so it never reports such a hit
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "hit"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "respawn request"},
	{WorldSynchronizer::SENT_BY_HOST, "respawn"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "respawn confirmation"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "grenade"},
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "rocket"},
	// its connection id is the sender's network id
	{WorldSynchronizer::SENT_FOR_OWN_PLAYER, "disconnect"},
};
static_assert(sizeof(SenderRules) / sizeof(SenderRules[0]) == MP_MATCH_MESSAGE_TYPES,
	"every match message type has its sender rule");

} // namespace

WorldSynchronizer::SenderRule WorldSynchronizer::GetSenderRule(int type)
{
	// a type past the table names nothing a client may send
	return type >= 0 && type < MP_MATCH_MESSAGE_TYPES ? SenderRules[type].rule : SENT_BY_HOST;
}

int WorldSynchronizer::WorldIdToMapIndex(int worldId) { return MultiplayerMatchSettings::WorldIdToMapIndex(worldId); }

int WorldSynchronizer::MapIndexToWorldId(int mapIndex) { return MultiplayerMatchSettings::MapIndexToWorldId(mapIndex); }

WorldSynchronizer::WorldSynchronizer(World& world) : WorldSynchronizer(world, appTransport())
{
	FollowsApplication = true;
}

WorldSynchronizer::WorldSynchronizer(World& world, Comms* transport)
	: TheWorld(&world), GivenTransport(transport), LocalNetworkId(-1), WorldStateTimer(0), NetworkObjectCount(0),
	  JoinState(0), ResultDirty(true), ApplyingIncoming(false), IdleTimer(0), LastTeamLayout(0), NextMatchPending(false)
{
	std::memset(NetworkObjects, 0, sizeof(NetworkObjects));
	std::memset(PeerGenerations, 0, sizeof(PeerGenerations));
	std::memset(&Result, 0, sizeof(Result));
	Result.localIndex = -1;
	std::memset(&State, 0, sizeof(State));
	for (PlayerStats& s : State.players)
		s.team = -1;
	State.timeLeft = -1;
	if (transport)
	{
		const int id = transport->GetConnectionId();
		if (id >= 0 && id < MaxNetworkObjects)
			LocalNetworkId = id;
		else if (id != -1)
			logger::error("WorldSynchronizer: connection id %d is no player; playing without a local one", id);
	}
	if (GameObjectManager* objects = world.GetObjects())
		objects->AddListener(this);
}

WorldSynchronizer::~WorldSynchronizer()
{
	if (GameObjectManager* objects = TheWorld->GetObjects())
		objects->RemoveListener(this);
}

Comms* WorldSynchronizer::transport() const
{
	// the application's transport is read at each use: leaving a match deletes it while the
	// level, and this synchroniser, still run a frame
	return FollowsApplication ? appTransport() : GivenTransport;
}

bool WorldSynchronizer::IsServer() const { return Server || (transport() && transport()->m_isServer); }

bool WorldSynchronizer::_IsMatchHost(Comms* transport)
{
	if (transport && transport->m_connectionType == NetworkCst::ONLINE)
	{
		// online the game server hosts: the lobby's master owns the settings
		QuillonManager* bridge = QuillonManager::Singleton;
		return bridge && bridge->Lobby && bridge->Lobby->mpIsMaster();
	}
	return transport && transport->GetConnectionId() == 0;
}

bool WorldSynchronizer::IsMatchHost() { return Server || LocalNetworkId == -1 || _IsMatchHost(transport()); }

bool WorldSynchronizer::IsPlayerStillConnected(int networkId) const
{
	if (!transport())
		return false;
	const int slot = transport()->ConnectionIdToClientId(networkId);
	if (slot < 0 || !transport()->IsConnected((unsigned)slot))
		return false;
	// the slot was emptied since the player was placed: its device is another
	return networkId < 0 || networkId >= MaxNetworkObjects || PeerGenerations[networkId] == peerGeneration(networkId);
}

unsigned int WorldSynchronizer::peerGeneration(int networkId) const
{
	const int slot = transport() ? transport()->ConnectionIdToClientId(networkId) : -1;
	return slot >= 0 && slot < Comms::MaxSlots ? transport()->m_slotGeneration[slot] : 0;
}

int WorldSynchronizer::GetNetworkId(const GameObject* object) const
{
	for (int i = 0; i < NetworkObjectCount; ++i)
		if (object && NetworkObjects[i].object == object)
			return i;
	return -1;
}

GameObject* WorldSynchronizer::GetNetworkGameObject(int networkId)
{
	return networkId >= 0 && networkId < NetworkObjectCount ? NetworkObjects[networkId].object : nullptr;
}

void WorldSynchronizer::SetNetworkObject(int networkId, GameObject* object, const char* name)
{
	if (networkId < 0 || networkId >= MaxNetworkObjects)
		return;
	NetworkObjects[networkId].object = object;
	PeerGenerations[networkId] = peerGeneration(networkId);
	if (name)
	{
		std::strncpy(NetworkObjects[networkId].info.name, name, NameSize - 1);
		NetworkObjects[networkId].info.name[NameSize - 1] = 0;
	}
	if (NetworkObjectCount < networkId + 1)
		NetworkObjectCount = networkId + 1;
	while (NetworkObjectCount > 0 && !NetworkObjects[NetworkObjectCount - 1].object)
		--NetworkObjectCount;
	ResultDirty = true;
}

void WorldSynchronizer::OnObjectDeleted(GameObject* object)
{
	bool held = false;
	for (NetworkObject& e : NetworkObjects)
		if (e.object == object)
		{
			// the sync state buffer belongs to the object and goes with it
			e.object = nullptr;
			e.syncState = nullptr;
			e.syncStateSize = 0;
			held = true;
		}
	if (!held)
		return;
	while (NetworkObjectCount > 0 && !NetworkObjects[NetworkObjectCount - 1].object)
		--NetworkObjectCount;
	ResultDirty = true;
}

void WorldSynchronizer::Init()
{
	++Inits;
	GameSettings* settings = GameSettings::GetInstance();
	if (LocalNetworkId != -1)
	{
		if (settings->MultiplayerModelId == -1)
		{
			settings->SetMultiplayerModelId(std::rand() % 8);
			logger::msg("WorldSynchronizer: drew model %d\n", settings->MultiplayerModelId);
		}
		PlayerInfo& info = NetworkObjects[LocalNetworkId].info;
		info.headAttachment = 0;
		info.modelId = settings->MultiplayerModelId;
		if (!settings->MultiplayerName[0] && transport() && transport()->GetLocalDeviceName())
			settings->SetMultiplayerName(transport()->GetLocalDeviceName());
		const char* name = settings->MultiplayerName;
		// online the player plays under the name it logged in with
		QuillonManager* bridge = QuillonManager::Singleton;
		if (transport() && transport()->m_connectionType == NetworkCst::ONLINE && bridge)
			name = bridge->UserName;
		std::strncpy(info.name, name, NameSize - 1);
		info.name[NameSize - 1] = 0;
		SpawnNetworkObject(LocalNetworkId, true);
	}
	State.timeLeft = MatchTimeMs(settings->MatchSettings.thirdValue);
	if (!IsServer())
		SendPlayerInfo();
}

void WorldSynchronizer::SpawnNetworkObject(int networkId, bool isLocal)
{
	if (networkId < 0 || networkId >= MaxNetworkObjects)
		return;
	NetworkObject& e = NetworkObjects[networkId];
	PeerGenerations[networkId] = peerGeneration(networkId);
	if (NetworkObjectCount < networkId + 1)
		NetworkObjectCount = networkId + 1;
	// the model id comes from the wire and picks a metatype: the world spawns nobody for one
	// past the table
	GameObject* o = TheWorld->MP_SpawnNetworkObject(e.info.modelId, e.info.name, e.info.headAttachment != 0, isLocal);
	if (!o)
		logger::error("WorldSynchronizer: model id %d of network id %d is no character\n", e.info.modelId, networkId);
	// a spent pool may hand back a character another player holds: two ids over one object
	// would unspawn each other's player
	const int holder = GetNetworkId(o);
	if (holder != -1 && holder != networkId)
	{
		logger::error("WorldSynchronizer: no free character for network id %d", networkId);
		o = nullptr;
	}
	e.object = o;
	e.syncState = nullptr;
	e.syncStateSize = 0;
	if (!o)
	{
		// an entry without a player is no player: the count covers only occupied entries
		while (NetworkObjectCount > 0 && !NetworkObjects[NetworkObjectCount - 1].object)
			--NetworkObjectCount;
		ResultDirty = true;
		if (!isLocal && IsServer())
			refusePlayer(networkId);
		return;
	}
	e.syncState = o->MP_CreateSyncState(e.syncStateSize);
	if (!e.syncState)
		e.syncStateSize = 0;
	// another device's player is driven by its messages here, through every respawn
	if (!isLocal)
	{
		o->DataFlags |= GameObject::FLAG_REMOTE;
		o->Flags |= GameObject::FLAG_REMOTE;
	}
	// the name the character carries, which its name tag and the match feed show
	const char* carried = o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o)->GetCharacterName()
																	  : nullptr;
	if (!isLocal && o->GetType() == GameObject::TYPE_CHARACTER)
		if (Hud* hud = CurrentHud())
			hud->StartLogInMessage(carried);
	logger::msg("WorldSynchronizer: network id %d is %s%s\n", networkId, carried ? carried : "(no name)",
		isLocal ? " (here)" : "");
	ResultDirty = true;
	if (IsServer())
	{
		State.players[networkId] = PlayerStats{-1, 0, 0, 0};
		State.players[networkId].team = DistributeNextTeam();
		RefreshFactionFromTeams();
		IdleTimer = -1;
	}
}

void WorldSynchronizer::refusePlayer(int networkId)
{
	const int slot = networkId - 1;
	logger::error("WorldSynchronizer: no character for network id %d; its device is told it cannot play\n",
		networkId);
	// the host's disconnect closes the match on that device, which then tells its user; the peer
	// itself goes when it stops answering
	if (transport() && slot >= 0 && slot < Comms::MaxSlots)
		send(transport(), [this](DataStream& out) { EncodeDisconnect(out); }, (unsigned char)slot, true);
}

void WorldSynchronizer::UnspawnNetworkObject(int networkId)
{
	if (networkId >= 0 && networkId < MaxNetworkObjects && NetworkObjects[networkId].object)
		removePlayer(networkId);
}

void WorldSynchronizer::removePlayer(int networkId)
{
	GameObject* o = NetworkObjects[networkId].object;
	NetworkObjects[networkId].object = nullptr;
	NetworkObjects[networkId].syncState = nullptr;
	NetworkObjects[networkId].syncStateSize = 0;
	if (o)
		logger::msg("WorldSynchronizer: network id %d left\n", networkId);
	if (o && o->GetType() == GameObject::TYPE_CHARACTER)
		if (Hud* hud = CurrentHud())
			hud->StartLogOutMessage(static_cast<Character*>(o)->GetCharacterName());
	if (o)
		o->Unspawn();
	while (NetworkObjectCount > 0 && !NetworkObjects[NetworkObjectCount - 1].object)
		--NetworkObjectCount;
	if (IsServer() && LocalNetworkId == -1 && NetworkObjectCount == 0)
		closeEngineDevice();
	ResultDirty = true;
	RefreshFactionFromTeams();
}

// Sending

void WorldSynchronizer::EncodeRequestSettings(DataStream& out) { out.WriteByte(MP_MATCH_REQUEST_SETTINGS); }

void WorldSynchronizer::EncodeSyncSettings(DataStream& out)
{
	const MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	out.WriteByte(MP_MATCH_SYNC_SETTINGS);
	out.WriteInt(m.matchState);
	out.WriteInt(WorldIdToMapIndex(m.worldId));
	out.WriteInt(m.matchMode);
	out.WriteInt(m.secondValue);
	out.WriteInt(m.thirdValue);
	out.WriteByte((m.flags[0] ? 1 : 0) | (m.flags[1] ? 2 : 0) | (m.flags[2] ? 4 : 0));
}

void WorldSynchronizer::EncodePlayerInfo(int networkId, DataStream& out)
{
	const NetworkObject& e = NetworkObjects[networkId];
	if (!e.object)
		return;
	out.WriteByte(networkId);
	out.Write(e.info.name, NameSize);
	out.WriteInt(e.info.modelId);
	out.WriteByte(e.info.headAttachment);
}

void WorldSynchronizer::EncodeSyncPlayerInfo(DataStream& out)
{
	out.WriteByte(MP_MATCH_SYNC_PLAYER_INFO);
	if (IsServer())
	{
		for (int i = 0; i < NetworkObjectCount; ++i)
			EncodePlayerInfo(i, out);
	}
	else if (LocalNetworkId != -1)
		EncodePlayerInfo(LocalNetworkId, out);
}

void WorldSynchronizer::EncodeSyncMatchState(DataStream& out)
{
	out.WriteByte(MP_MATCH_SYNC_MATCH_STATE);
	for (const PlayerStats& s : State.players)
	{
		out.WriteInt(s.team);
		out.WriteInt(s.kills);
		out.WriteInt(s.headShots);
		out.WriteInt(s.deaths);
	}
	out.WriteInt(State.timeLeft);
	out.WriteByte(State.finished);
}

void WorldSynchronizer::EncodeObjectState(int networkId, DataStream& out)
{
	NetworkObject& e = NetworkObjects[networkId];
	if (!e.object || !e.syncState)
		return;
	e.object->MP_SyncStateTo(e.syncState);
	out.WriteByte(networkId);
	out.Write(e.syncState, e.syncStateSize);
}

void WorldSynchronizer::EncodeSyncWorldState(DataStream& out)
{
	out.WriteByte(MP_MATCH_SYNC_WORLD_STATE);
	if (IsServer())
	{
		for (int i = 0; i < NetworkObjectCount; ++i)
			EncodeObjectState(i, out);
	}
	else if (LocalNetworkId != -1)
		EncodeObjectState(LocalNetworkId, out);
}

void WorldSynchronizer::EncodeDisconnect(DataStream& out)
{
	out.WriteByte(MP_MATCH_DISCONNECT);
	out.WriteByte(LocalNetworkId);
}

void WorldSynchronizer::EncodeGameObjectPointer(DataStream& out, GameObject* object)
{
	out.WriteByte(GetNetworkId(object));
}

GameObject* WorldSynchronizer::DecodeGameObjectPointer(DataStream& in) { return GetNetworkGameObject(in.ReadByte()); }

void WorldSynchronizer::SendPlayerInfo()
{
	send(transport(), [this](DataStream& out) { EncodeSyncPlayerInfo(out); }, IsServer() ? Comms::AllSlots : 0, true);
}

void WorldSynchronizer::SendMatchState()
{
	++MatchStatesSent;
	send(transport(), [this](DataStream& out) { EncodeSyncMatchState(out); }, Comms::AllSlots, true);
}

void WorldSynchronizer::SendDisconnect()
{
	++DisconnectsSent;
	send(transport(), [this](DataStream& out) { EncodeDisconnect(out); }, 0, false);
}

void WorldSynchronizer::SendWorldState(int dt)
{
	WorldStateMs += dt;
	WorldStateTimer += dt;
	if (WorldStateTimer <= WorldStatePeriod)
		return;
	WorldStateTimer = 0;
	if (!transport())
		return;
	send(transport(), [this](DataStream& out) { EncodeSyncWorldState(out); }, IsServer() ? Comms::AllSlots : 0, false);
	Hud* hud = CurrentHud();
	if (hud)
		State.timeLeft = hud->GetTimerRemaining();
	if (hud && GameSettings::GetInstance()->MatchSettings.thirdValue > 0 && State.timeLeft == 0 && IsTie())
		hud->UpdateSuddenDeathMatchObjective();
}

void WorldSynchronizer::SendSettings(Comms* transport, unsigned char addressee)
{
	send(transport, EncodeSyncSettings, addressee, true);
}

void WorldSynchronizer::SendSettings(unsigned char addressee) { SendSettings(appTransport(), addressee); }

// Receiving

bool WorldSynchronizer::IsMessageWhole(const unsigned char* payload, unsigned int length) const
{
	const int type = payloadType(payload, length);
	if (type < 0)
		return false;
	if (type >= MP_MATCH_MESSAGE_TYPES)
		return true; // ignored whatever its length
	if (length < (unsigned)MessageSizes[type])
		return false;
	if (type != MP_MATCH_SYNC_PLAYER_INFO && type != MP_MATCH_SYNC_WORLD_STATE)
		return true;
	// the pairs: an id outside 0..3 (or, in a world state, an empty entry) ends them
	unsigned int at = 1;
	while (at < length)
	{
		const int id = (signed char)payload[at];
		if (id < 0 || id >= MaxNetworkObjects)
			return true;
		unsigned int size = PlayerInfoSize;
		if (type == MP_MATCH_SYNC_WORLD_STATE)
		{
			if (!NetworkObjects[id].object || !NetworkObjects[id].syncState)
				return true;
			size = (unsigned)NetworkObjects[id].syncStateSize;
		}
		if (length - at - 1 < size)
			return false;
		at += 1 + size;
	}
	return true;
}

void WorldSynchronizer::_DecodeSyncSettings(DataStream& in)
{
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	in.ReadByte();
	m.matchState = in.ReadInt();
	m.worldId = MapIndexToWorldId(in.ReadInt());
	m.matchMode = in.ReadInt();
	m.secondValue = in.ReadInt();
	m.thirdValue = in.ReadInt();
	const int flags = in.ReadUnsignedByte();
	for (int i = 0; i < 3; ++i)
		m.flags[i] = (flags >> i) & 1;
}

void WorldSynchronizer::DecodeSyncSettings(DataStream& in)
{
	const int kept = GameSettings::GetInstance()->MatchSettings.matchState;
	_DecodeSyncSettings(in);
	if ((IsServer() && LocalNetworkId == -1) || GameSettings::GetInstance()->MatchSettings.matchState != kept)
		NextMatchPending = true;
}

bool WorldSynchronizer::DecodePlayerInfo(int& networkId, DataStream& in)
{
	networkId = in.ReadByte();
	if (networkId < 0 || networkId >= MaxNetworkObjects)
		return false;
	// the entry's player left a slot that another device took within a frame: this is that one's
	if (IsServer() && transport() && transport()->m_isServer && networkId != LocalNetworkId &&
		NetworkObjects[networkId].object && !IsPlayerStillConnected(networkId))
		removePlayer(networkId);
	PlayerInfo& info = NetworkObjects[networkId].info;
	in.Read(info.name, NameSize);
	info.name[NameSize - 1] = 0;
	info.modelId = in.ReadInt();
	info.headAttachment = (unsigned char)in.ReadUnsignedByte();
	if (NetworkObjects[networkId].object)
		return false;
	SpawnNetworkObject(networkId, false);
	return true;
}

bool WorldSynchronizer::DecodeSyncPlayerInfo(DataStream& in, int sender)
{
	in.ReadByte();
	bool seen[MaxNetworkObjects] = {};
	bool taken = false, dropped = false;
	const int size = in.Size();
	while (in.Tell() < size)
	{
		// a client names only its own player: another's pair is passed over
		const int named = (signed char)in.Peek1();
		if (named >= 0 && named < MaxNetworkObjects && !speaksFor(MP_MATCH_SYNC_PLAYER_INFO, sender, named))
		{
			in.Skip(1 + PlayerInfoSize);
			dropped = true;
			continue;
		}
		int id = -1;
		DecodePlayerInfo(id, in);
		if (id < 0 || id >= MaxNetworkObjects)
			break;
		seen[id] = true;
		taken = true;
	}
	// a client's message of only what it may not send changes nothing to tell the others
	if (IsServer())
		return taken || !dropped;
	for (int i = 0; i < MaxNetworkObjects; ++i)
		if (i != LocalNetworkId && !seen[i] && NetworkObjects[i].object)
			removePlayer(i);
	return true;
}

void WorldSynchronizer::DecodeSyncMatchState(DataStream& in)
{
	in.ReadByte();
	// a broken or hostile host may send anything: a team is 0, 1 or none, counters are bounded
	for (PlayerStats& s : State.players)
	{
		const int team = in.ReadInt();
		s.team = team == 0 || team == 1 ? team : -1;
		s.kills = BoundedCounter(in.ReadInt());
		s.headShots = BoundedCounter(in.ReadInt());
		s.deaths = BoundedCounter(in.ReadInt());
	}
	State.timeLeft = in.ReadInt();
	State.finished = in.ReadUnsignedByte() != 0 ? 1 : 0;
	if (Hud* hud = CurrentHud())
	{
		if (State.timeLeft < 0)
			hud->StopTimer();
		else
			hud->StartTimer(State.timeLeft);
	}
	if (!State.finished)
		JoinState = 2;
	else if (JoinState == 0)
		JoinState = 1;
	ResultDirty = true;
	RefreshFactionFromTeams();
}

bool WorldSynchronizer::DecodeObjectState(DataStream& in)
{
	const int id = in.ReadByte();
	if (id < 0 || id >= MaxNetworkObjects || !NetworkObjects[id].object || !NetworkObjects[id].syncState)
		return false;
	NetworkObject& e = NetworkObjects[id];
	in.Read(e.syncState, e.syncStateSize);
	e.object->MP_SyncStateFrom(e.syncState);
	return true;
}

void WorldSynchronizer::DecodeSyncWorldState(DataStream& in, int sender)
{
	in.ReadByte();
	const int size = in.Size();
	// a client's record of another id ends what is taken of its message
	while (in.Tell() < size && speaksFor(MP_MATCH_SYNC_WORLD_STATE, sender, (signed char)in.Peek1()) &&
		DecodeObjectState(in))
	{
	}
}

void WorldSynchronizer::DecodeDisconnect(DataStream& in, unsigned char fromSlot)
{
	in.ReadByte();
	const int id = in.ReadUnsignedByte();
	if (!transport())
		return;
	const int slot = transport()->ConnectionIdToClientId(id);
	// only the sender may say that it leaves
	if (!speaksFor(MP_MATCH_DISCONNECT, senderPlayer(fromSlot), id) || slot < 0 || slot >= Comms::MaxSlots ||
		slot != fromSlot)
	{
		logger::error("WorldSynchronizer: disconnect of connection %d from slot %d ignored", id, fromSlot);
		return;
	}
	if (!IsServer())
		logger::msg("WorldSynchronizer: the host closed the match\n");
	transport()->ConnectionClosedWith((unsigned)slot);
	transport()->RemoveDevice((unsigned)slot);
}

int WorldSynchronizer::senderPlayer(unsigned char fromSlot) const
{
	// the client in the host's peer slot k plays network id k + 1
	return IsServer() ? fromSlot + 1 : AnyPlayer;
}

bool WorldSynchronizer::speaksFor(int type, int sender, int networkId)
{
	if (sender == AnyPlayer || GetSenderRule(type) != SENT_FOR_OWN_PLAYER || networkId == sender)
		return true;
	logger::error("WorldSynchronizer: %s naming network id %d from the device of network id %d dropped\n",
		SenderRules[type].what, networkId, sender);
	return false;
}

bool WorldSynchronizer::mayApply(int type, unsigned char fromSlot) const
{
	if (!IsServer())
		return true;
	const SenderRule rule = GetSenderRule(type);
	const bool online = transport() && transport()->m_connectionType == NetworkCst::ONLINE;
	if (rule != SENT_BY_HOST && !(rule == SENT_BY_HOST_OR_MASTER && !online))
		return true;
	logger::error("WorldSynchronizer: message of type %d from the client in slot %u dropped\n", type, fromSlot);
	return false;
}

void WorldSynchronizer::UpdateIncoming(int dt)
{
	IncomingMs += dt;
	ApplyingIncoming = true;
	if (!transport())
		return;
	bool changed = false;
	unsigned int length = 0;
	unsigned char fromSlot = 0;
	while (!transport()->QueueIsEmpty())
	{
		unsigned char* payload = transport()->GetCustomMessageInQueue(length, fromSlot);
		if (!payload)
			continue; // not a custom message
		if (!IsMessageWhole(payload, length))
		{
			logger::error("WorldSynchronizer: message of type %d cut at %u bytes dropped", payloadType(payload, length),
				length);
			continue;
		}
		const int type = payloadType(payload, length);
		if (!mayApply(type, fromSlot))
			continue;
		BufferStream buffer(BufferStream::MODE_READ, (int)length, payload);
		DataStream in(buffer, DataStream::ENDIAN_LITTLE);
		// on the host a client's message concerns only that client's own player
		const int sender = senderPlayer(fromSlot);
		switch (type)
		{
		case MP_MATCH_REQUEST_SETTINGS:
			SendSettings(transport(), fromSlot);
			break;
		case MP_MATCH_SYNC_SETTINGS:
			DecodeSyncSettings(in);
			break;
		case MP_MATCH_SYNC_PLAYER_INFO:
			changed = DecodeSyncPlayerInfo(in, sender) || changed;
			break;
		case MP_MATCH_SYNC_MATCH_STATE:
			DecodeSyncMatchState(in);
			break;
		case MP_MATCH_SYNC_WORLD_STATE:
			DecodeSyncWorldState(in, sender);
			break;
		case MP_MATCH_HIT:
			DecodeHit(in, sender);
			break;
		case MP_MATCH_REQUEST_RESPAWN:
			DecodeRequestRespawn(in, sender);
			break;
		case MP_MATCH_RESPAWN:
			DecodeRespawn(in);
			break;
		case MP_MATCH_CONFIRM_RESPAWN:
			DecodeConfirmRespawn(in, sender);
			break;
		case MP_MATCH_THROW_GRENADE:
			DecodeThrowGrenade(in, fromSlot);
			break;
		case MP_MATCH_THROW_ROCKET:
			DecodeThrowRocket(in, fromSlot);
			break;
		case MP_MATCH_DISCONNECT:
			DecodeDisconnect(in, fromSlot);
			break;
		default:
			break;
		}
		// what follows the next match's settings belongs to that match: it waits in the queue
		if (NextMatchPending)
			break;
	}
	if (IsServer() && transport()->m_isServer)
	{
		for (int i = 0; i < NetworkObjectCount; ++i)
			if (i != LocalNetworkId && NetworkObjects[i].object && !IsPlayerStillConnected(i))
			{
				removePlayer(i);
				changed = true;
			}
		if (changed)
		{
			SendPlayerInfo();
			SendMatchState();
		}
		if (LocalNetworkId == -1 && IdleTimer >= 0)
		{
			IdleTimer += dt;
			if (IdleTimer > IdleLimit)
				closeEngineDevice();
		}
	}
	ApplyingIncoming = false;
	if (NextMatchPending)
	{
		// last: the next match may load another level and free this synchroniser
		NextMatchPending = false;
		StartNextMatch();
	}
}

// Settings exchange

bool WorldSynchronizer::UpdateMultiplayerMatchSettings()
{
	return UpdateMultiplayerMatchSettings(appTransport(), Application::s_instance && Application::s_instance->IsNetConnected());
}

bool WorldSynchronizer::UpdateMultiplayerMatchSettings(Comms* transport, bool connected)
{
	MultiplayerMatchSettings& match = GameSettings::GetInstance()->MatchSettings;
	if (!transport || !connected)
	{
		match.matchState = -1;
		s_requestedMatchSettings = false;
		return false;
	}
	if (match.matchState < 0 && !transport->m_isServer && !s_requestedMatchSettings)
	{
		if (_IsMatchHost(transport))
			SendSettings(transport, 0);
		else
			send(transport, EncodeRequestSettings, 0, true);
		s_requestedMatchSettings = true;
	}
	// what is put back goes behind the mark and waits for the match
	unsigned int left = (transport->m_writeIndex + Comms::RingSize - transport->m_readIndex) % Comms::RingSize;
	unsigned int length = 0;
	unsigned char fromSlot = 0;
	for (; left > 0; --left)
	{
		unsigned char* payload = transport->GetCustomMessageInQueue(length, fromSlot);
		if (!payload)
			continue;
		const int type = payloadType(payload, length);
		if (type == MP_MATCH_REQUEST_SETTINGS)
		{
			if (transport->m_isServer)
				SendSettings(transport, fromSlot);
		}
		else if (type == MP_MATCH_SYNC_SETTINGS)
		{
			if (match.matchState >= 0)
				transport->RequeueCustomMessage(payload, length, fromSlot);
			else if (length < (unsigned)MessageSizes[MP_MATCH_SYNC_SETTINGS])
				logger::error("WorldSynchronizer: settings cut at %u bytes dropped", length);
			else
			{
				BufferStream buffer(BufferStream::MODE_READ, (int)length, payload);
				DataStream in(buffer, DataStream::ENDIAN_LITTLE);
				_DecodeSyncSettings(in);
				if (transport->m_isServer)
				{
					match.matchState = 0;
					SendSettings(transport, Comms::AllSlots);
				}
			}
		}
		else if ((type == MP_MATCH_SYNC_PLAYER_INFO || type == MP_MATCH_REQUEST_RESPAWN) && transport->m_isServer)
			transport->RequeueCustomMessage(payload, length, fromSlot);
	}
	return match.matchState >= 0;
}
