// Match payloads into the synchroniser of a host (three connected peers), which
// receives them from its clients, or of a client, which receives them from its
// host, over four pooled network characters and a transport that records.
// Input: a first byte (bit 0: host; bits 1-3: the client's connection id, 4 to 7
// being no player), then records: a control byte (bits 0-1: the sender's slot;
// bit 2: settings exchange instead of a frame; bit 3: free the character of
// network id 1 first; bits 4-7: a kill of the network id (bits 4-5) by the
// network id (bits 6-7) counted after the frame), a length byte and that many
// payload bytes. After every frame the match's points, sums and result are
// taken as the statistics screen and the leaderboard take them.
// Broken rules abort: a count outside 0..4, an object past the count or under two
// ids, a world id outside the map table, a sent payload over the buffer, a
// network character at a place that is not finite, a team other than -1, 0 and 1,
// negative points or team kills, teams of the result that are not sorted, a
// host's player hurt by a client's hit that names another attacker, a grenade
// whose fuse outlasts its own.
// Undefined behaviour stops the run at its first report, as a crash.
#include "game/net/WorldSynchronizer.h"

#include "game/net/DeviceDetails.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectList.h"
#include "game/objects/Grenade.h"
#include "game/settings/GameSettings.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/NetTest.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef LLVMFuzzerTestOneInput
// the fuzzing build's checks go on after a report unless told to stop (the replay's are built to stop)
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
#endif

namespace
{

void check(WorldSynchronizer& sync)
{
	const int count = sync.GetNetworkObjectCount();
	if (count < 0 || count > WorldSynchronizer::MaxNetworkObjects)
		std::abort();
	for (int i = 0; i < WorldSynchronizer::MaxNetworkObjects; ++i)
	{
		const GameObject* o = sync.GetNetworkObject(i).object;
		if (o && (i >= count || sync.GetNetworkId(o) != i))
			std::abort();
		if (o && !(std::isfinite(o->GetPosition().X) && std::isfinite(o->GetPosition().Y) &&
					 std::isfinite(o->GetPosition().Z) && std::isfinite(o->GetRotation().Y)))
			std::abort();
	}
	const int world = GameSettings::GetInstance()->MatchSettings.worldId;
	if (world != -1 && WorldSynchronizer::WorldIdToMapIndex(world) < 0)
		std::abort();
}

//! Aborts at a grenade whose fuse outlasts the grenade's own.
struct FuseCheck : ForEachFunction
{
	void operator()(GameObject& o, int) override
	{
		const Grenade* g = o.IsGrenade() ? static_cast<const Grenade*>(&o) : nullptr;
		if (g && g->GetExplodeTime() > g->GetDefaultExplodeTime())
			std::abort();
	}
};

//! The characters' health, by network id (-1 for an empty entry).
std::vector<float> healths(WorldSynchronizer& sync)
{
	std::vector<float> out;
	for (int i = 0; i < WorldSynchronizer::MaxNetworkObjects; ++i)
	{
		const GameObject* o = sync.GetNetworkObject(i).object;
		const bool character = o && o->GetType() == GameObject::TYPE_CHARACTER;
		out.push_back(character ? static_cast<const Character*>(o)->GetHealth() : -1);
	}
	return out;
}

//! The statistics screen's and the leaderboard's reading of the match.
void readResult(WorldSynchronizer& sync)
{
	const WorldSynchronizer::MatchState& state = sync.GetMatchState();
	for (const WorldSynchronizer::PlayerStats& s : state.players)
	{
		if (s.team < -1 || s.team > 1)
			std::abort();
		if (WorldSynchronizer::GetPlayerPoints(s) < 0 || sync.GetMatchPoints(s) < 0)
			std::abort();
	}
	int kills[2], deaths[2];
	sync.GetTeamKills(kills, deaths);
	if (kills[0] < 0 || kills[1] < 0)
		std::abort();
	sync.IsTie();
	sync.IsSuddenDeath();
	sync.GetLeaderKills();
	sync.IsMatchFinished();
	sync.SendOnlineScore();
	const WorldSynchronizer::MatchResult& r = sync.GetMatchResult();
	if (r.playerCount < 0 || r.playerCount > WorldSynchronizer::MaxNetworkObjects || r.localIndex >= r.playerCount)
		std::abort();
	for (int i = 1; i < r.teamCount; ++i)
		if (CompareMatchResultTeamEntries(r.teams[i], r.teams[i - 1]))
			std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	GameSettings::GetInstance()->MatchSettings = MultiplayerMatchSettings();
	WorldSynchronizer::s_requestedMatchSettings = false;
	kvtest::ObjectLevel level;
	for (int i = 0; i < 4; ++i)
	{
		GameObject* c = level.add("pool" + std::to_string(i), GameObject::TYPE_CHARACTER);
		if (!c)
			std::abort();
		c->Metatype = WorldSynchronizer::FirstCharacterMetatype;
		c->Unspawn();
	}
	// what thrown grenades, rockets and grenade or rocket hits take from the level
	level.throwables({{69, GameObject::TYPE_GRENADE}, {2366, GameObject::TYPE_ROCKET}}, 2);
	kvtest::RecordingComms comms;
	const bool host = data[0] & 1;
	if (host)
	{
		comms.m_isServer = true;
		for (int s = 0; s < 3; ++s)
		{
			comms.AddDevice(DeviceDetails::Create(), s, false);
			comms.Connected(s);
		}
	}
	else
	{
		comms.m_connectionId = (data[0] >> 1) & 7;
		comms.AddDevice(DeviceDetails::Create(), 0, false);
		comms.Connected(0);
	}
	{
		WorldSynchronizer sync(level.Level, &comms);
		sync.Init();
		size_t at = 1;
		while (at + 2 <= size)
		{
			const uint8_t control = data[at];
			size_t length = data[at + 1];
			at += 2;
			if (length > size - at)
				length = size - at;
			std::string payload(reinterpret_cast<const char*>(data + at), length);
			at += length;
			if (control & 8)
				if (GameObject* o = sync.GetNetworkGameObject(1))
				{
					o->RequestDelete();
					level.objects().UpdateGameObjects(30);
				}
			// a hit that a client sends alone for an attacker other than its own player changes nobody
			const bool foreignHit = host && comms.QueueIsEmpty() && payload.size() >= 3 && payload[0] == 5 &&
				(signed char)payload[2] != (control & 3) + 1;
			comms.RequeueCustomMessage(payload.empty() ? nullptr : reinterpret_cast<unsigned char*>(&payload[0]),
				(unsigned)payload.size(), control & 3);
			if (control & 4)
				WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true);
			else
			{
				const std::vector<float> before = healths(sync);
				sync.UpdateIncoming(16);
				if (foreignHit && healths(sync) != before)
					std::abort();
				sync.SendWorldState(60);
			}
			FuseCheck fuses;
			level.objects().ForEach(fuses);
			if (control & 0xF0)
				sync.CountKill(sync.GetNetworkGameObject(control >> 6 & 3), sync.GetNetworkGameObject(control >> 4 & 3),
					(control & 1) != 0);
			check(sync);
			readResult(sync);
			for (const kvtest::RecordingComms::Sent& s : comms.take())
				if (s.bytes.size() > PacketData::MaxBytes)
					std::abort();
		}
	}
	return 0;
}
