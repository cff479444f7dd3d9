// One phone of a local-network match, as a program of its own, so that a host and two
// clients can play a short match as three processes over real UDP on loopback:
//   match_peer host
//   match_peer shooter <local address>
//   match_peer target <local address>
// The clients find the host by broadcast, take the settings and join; every player enters
// through a respawn the host grants; the shooter hits the
// target through the host until it dies, the target asks the host for its respawn, and the
// shooter's second kill reaches the score limit of 2. Each peer prints what it saw, one line
// per event, and the final result; it exits 0 once its part is done, 1 when it gives up.

#include "game/hud/Hud.h"
#include "game/net/CWlanRiruPre.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "tests/game/objects/ObjectFixture.h"

#include "engine/os/os.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr unsigned GiveUpMs = 40000;
constexpr int ScoreLimit = 2;
constexpr float Hit = 60;

unsigned now() { return ruv::os::Timer::getRealTime(); }

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::vprintf(format, args);
	va_end(args);
	std::printf("\n");
	std::fflush(stdout);
}

// The level of every peer: the local player's character and a pool of four characters of
// model 0 from which the other players' copies are taken.
struct MatchLevel
{
	MatchLevel()
	{
		for (int i = 0; i < 4; ++i)
		{
			GameObject* c = level.add("pool" + std::to_string(i), GameObject::TYPE_CHARACTER);
			c->Metatype = WorldSynchronizer::FirstCharacterMetatype;
			static_cast<Character*>(c)->MaxHealth = 100;
			c->Unspawn();
		}
		Character* me = static_cast<Character*>(level.add("player", GameObject::TYPE_CHARACTER));
		me->MaxHealth = 100;
		me->Health = 100;
		level.Level.mainCharacter = me;
		record.subAutomat = -1;
		Play = new Gameplay(Machine, record);
		Play->m_hud = new Hud();
	}
	~MatchLevel()
	{
		Play->m_sync = nullptr;
		delete Play;
	}
	Character* me() const { return level.Level.mainCharacter; }

	kvtest::ObjectLevel level;
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* Play;
};

int occupied(WorldSynchronizer& sync)
{
	int n = 0;
	for (int i = 0; i < WorldSynchronizer::MaxNetworkObjects; ++i)
		n += sync.GetNetworkGameObject(i) != nullptr;
	return n;
}

Character* byName(WorldSynchronizer& sync, const char* name)
{
	for (int i = 0; i < sync.GetNetworkObjectCount(); ++i)
		if (GameObject* o = sync.GetNetworkGameObject(i))
			if (std::strcmp(sync.GetNetworkObject(i).info.name, name) == 0)
				return static_cast<Character*>(o);
	return nullptr;
}

void printResult(WorldSynchronizer& sync)
{
	const WorldSynchronizer::MatchResult& r = sync.GetMatchResult();
	for (int i = 0; i < r.playerCount; ++i)
		say("result %s %d %d", r.players[i].info->name, r.players[i].stats->kills, r.players[i].stats->deaths);
}

} // namespace

int main(int argc, char** argv)
{
	const std::string role = argc > 1 ? argv[1] : "";
	const bool host = role == "host";
	if (!host && (argc < 3 || (role != "shooter" && role != "target")))
	{
		std::fprintf(stderr, "usage: match_peer host | shooter <address> | target <address>\n");
		return 2;
	}
	std::srand(7);
	GameSettings* settings = GameSettings::GetInstance();
	settings->SetMultiplayerName(role.c_str());
	settings->SetMultiplayerModelId(0);
	MultiplayerMatchSettings& match = settings->MatchSettings;
	match = MultiplayerMatchSettings();
	if (host)
	{
		match.worldId = 2625;
		match.matchMode = 0;
		match.secondValue = ScoreLimit;
		match.thirdValue = 0;
	}

	CWlanRiruPre transport(false);
	transport.SetLocalDeviceName(const_cast<char*>(role.c_str()));
	const unsigned start = now();
	auto late = [&]() { return now() - start > GiveUpMs; };
	if (host)
	{
		if (!transport.StartServer(true))
			return 1;
		match.matchState = 0;
	}
	else
	{
		inet_pton(AF_INET, argv[2], &transport.m_clientAddress.sin_addr);
		if (!transport.StartClient() || !transport.DiscoverServers())
			return 1;
		bool asked = false;
		for (;;)
		{
			if (late())
			{
				say("no settings");
				return 1;
			}
			transport.update();
			if (!asked && transport.GetDevicesNo() > 0)
				asked = transport.Connect(0);
			const bool connected = transport.IsConnected(0) && transport.GetConnectionId() >= 0;
			if (WorldSynchronizer::UpdateMultiplayerMatchSettings(&transport, connected))
				break;
			usleep(5000);
		}
		say("settings %d %d %d", match.matchState, match.worldId, match.secondValue);
	}

	MatchLevel level;
	WorldSynchronizer sync(level.level.Level, &transport);
	level.Play->m_sync = &sync;
	sync.Init();
	say("id %d", sync.GetLocalNetworkId());

	int step = 0;
	bool full = false, entered = false, finished = false;
	unsigned finishedAt = 0, last = now();
	Character* target = nullptr;
	for (;;)
	{
		if (late())
		{
			say("gave up at step %d", step);
			return 1;
		}
		usleep(5000);
		const unsigned t = now();
		const int dt = (int)(t - last);
		last = t;
		// stands in for the world's update: its clock ages the objects
		level.level.Level.time += dt;
		transport.update();
		sync.UpdateIncoming(dt);
		if (!full && occupied(sync) == 3)
		{
			full = true;
			say("players 3");
		}
		Character* me = level.me();
		if (full && !entered)
		{
			// a first spawn leaves every player dead: each enters through a respawn the host grants
			entered = true;
			me->RespawnCharacter();
		}
		if (role == "shooter" && full && !finished)
		{
			if (!target)
				target = byName(sync, "target");
			if (!target)
				continue;
			// a client takes a player's death from the host's world state only once that player has
			// existed here for a second (younger, its health 0 is its first spawn's): the shots wait
			// for it, so that this device sees the kill it is to count
			if (step == 0 && me->Health > 0 && target->Health == target->MaxHealth && target->GetLifeTime() >= 1000)
			{
				// a client applies no damage itself: the host does, and its world state says so
				const bool died = target->DamageHealth(me, Hit, false, false);
				say("hit asked, health %d%s", (int)target->Health, died ? " dead" : "");
				step = 1;
			}
			else if (step == 1 && target->Health < target->MaxHealth)
			{
				say("hit applied, health %d", (int)target->Health);
				target->DamageHealth(me, Hit, false, false);
				step = 2;
			}
			else if (step == 2 && sync.GetMatchState().players[sync.GetLocalNetworkId()].kills >= 1)
			{
				say("kill counted");
				step = 3;
			}
			else if (step == 3 && target->Health == target->MaxHealth)
			{
				say("target back");
				target->DamageHealth(me, 2 * Hit, false, false);
				step = 4;
			}
		}
		else if (role == "target" && full && !finished)
		{
			// its death as the host's world state told it, counted here too (the first spawn's
			// health 0 is no death)
			if (step == 0 && me->Health <= 0 && sync.GetMatchState().players[sync.GetLocalNetworkId()].deaths >= 1)
			{
				say("died");
				me->RespawnCharacter();
				step = 1;
			}
			else if (step == 1 && me->Health == me->MaxHealth)
			{
				say("respawned");
				step = 2;
			}
		}
		sync.SendWorldState(dt);
		if (!finished && sync.IsMatchFinished())
		{
			finished = true;
			finishedAt = t;
			if (host)
				sync.SendMatchState();
			say("finished");
			printResult(sync);
		}
		if (!finished)
			continue;
		if (host && occupied(sync) == 1)
		{
			say("left");
			return 0;
		}
		// a client stays a moment for the reliable messages' acknowledgements, then leaves
		if (!host && t - finishedAt > 500)
		{
			sync.SendDisconnect();
			transport.update();
			say("bye");
			return 0;
		}
	}
}
