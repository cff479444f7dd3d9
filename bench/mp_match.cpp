// The match synchroniser's frame on the host of four players: the three clients' world
// states applied (UpdateIncoming) and the host's world state of four records built and sent
// (SendWorldState), over a transport that sends nowhere; beside msgpack-c unpacking the same
// three records and packing the same four.
//
// For counting instructions under callgrind:
//   valgrind --tool=callgrind bench_mp_match --frames=<n>    n frames and nothing else
//   valgrind --tool=callgrind bench_mp_match --results=<n>   n kills, each followed by GetMatchResult
// (the difference of the totals for n = 1000 and n = 0, over 1000, is the cost of one frame or of
// one recomputed result; the frames' heap blocks show in memcheck's totals the same way).
#include "bench/support/RatioReporter.h"
#include "game/net/DeviceDetails.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/settings/GameSettings.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/MpDatagramWriter.h"

#include <benchmark/benchmark.h>
#include <msgpack.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr int FrameMs = 50;
constexpr int RecordSize = 11;

// A transport that takes every datagram and sends nothing: the frame's cost is the synchroniser's.
class NowhereComms : public Comms
{
public:
	bool SendData(unsigned char*, unsigned int length, unsigned char, bool) override
	{
		Bytes += length;
		return true;
	}
	unsigned long long Bytes = 0;
};

// The host's level: its own player and three clients' players joined through their player info.
struct HostMatch
{
	HostMatch()
	{
		GameSettings* settings = GameSettings::GetInstance();
		settings->MatchSettings = MultiplayerMatchSettings();
		settings->SetMultiplayerName("host");
		settings->SetMultiplayerModelId(0);
		for (int i = 0; i < 3; ++i)
		{
			GameObject* c = level.add("pool" + std::to_string(i), GameObject::TYPE_CHARACTER);
			c->Metatype = WorldSynchronizer::FirstCharacterMetatype;
			c->Unspawn();
		}
		level.Level.mainCharacter = static_cast<Character*>(level.add("player", GameObject::TYPE_CHARACTER));
		comms.m_isServer = true;
		for (int s = 0; s < 3; ++s)
		{
			comms.AddDevice(DeviceDetails::Create(), s, false);
			comms.Connected(s);
		}
		sync.reset(new WorldSynchronizer(level.Level, &comms));
		sync->Init();
		for (int id = 1; id < 4; ++id)
			receive(std::string(1, '\x02') + kvtest::MpDatagramWriter::playerInfoPair(id, "guest", 0), id - 1);
		sync->UpdateIncoming(FrameMs);
		for (int id = 1; id < 4; ++id)
		{
			std::string& s = states[id - 1];
			s.assign(1, '\x04');
			s += static_cast<char>(id);
			// x, z, yaw, floor; health 100; the owner's fields
			const unsigned char record[RecordSize] = {(unsigned char)(10 * id), 0, 20, 0, 90, 0, 0, 0xe8, 0x03, 0, 0x0a};
			s.append(reinterpret_cast<const char*>(record), RecordSize);
		}
	}
	void receive(std::string payload, int slot)
	{
		comms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&payload[0]), (unsigned)payload.size(),
			(unsigned char)slot);
	}
	//! One frame: the clients' world states in, the host's out.
	void frame()
	{
		for (int i = 0; i < 3; ++i)
			comms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&states[i][0]), (unsigned)states[i].size(),
				(unsigned char)i);
		sync->UpdateIncoming(FrameMs);
		sync->SendWorldState(FrameMs);
	}

	kvtest::ObjectLevel level;
	NowhereComms comms;
	std::unique_ptr<WorldSynchronizer> sync;
	std::string states[3];
};

// The peer: the same three records unpacked into the same place, the four packed as one message.
struct MsgpackMatch
{
	MsgpackMatch()
	{
		msgpack_sbuffer_init(&out);
		for (int id = 1; id < 4; ++id)
		{
			msgpack_sbuffer_init(&in[id - 1]);
			msgpack_packer pk;
			msgpack_packer_init(&pk, &in[id - 1], msgpack_sbuffer_write);
			msgpack_pack_array(&pk, 3);
			msgpack_pack_int(&pk, 4);
			msgpack_pack_int(&pk, id);
			const unsigned char record[RecordSize] = {(unsigned char)(10 * id), 0, 20, 0, 90, 0, 0, 0xe8, 0x03, 0, 0x0a};
			msgpack_pack_bin_with_body(&pk, record, RecordSize);
		}
		std::memset(records, 0, sizeof(records));
	}
	~MsgpackMatch()
	{
		for (msgpack_sbuffer& b : in)
			msgpack_sbuffer_destroy(&b);
		msgpack_sbuffer_destroy(&out);
	}
	void frame()
	{
		msgpack_unpacked result;
		msgpack_unpacked_init(&result);
		for (msgpack_sbuffer& b : in)
		{
			size_t offset = 0;
			if (msgpack_unpack_next(&result, b.data, b.size, &offset) != MSGPACK_UNPACK_SUCCESS)
				continue;
			const msgpack_object& o = result.data;
			if (o.type != MSGPACK_OBJECT_ARRAY || o.via.array.size != 3)
				continue;
			const int id = (int)o.via.array.ptr[1].via.i64;
			const msgpack_object_bin& bin = o.via.array.ptr[2].via.bin;
			if (id >= 0 && id < 4 && bin.size == RecordSize)
				std::memcpy(records[id], bin.ptr, RecordSize);
		}
		msgpack_unpacked_destroy(&result);
		msgpack_sbuffer_clear(&out);
		msgpack_packer pk;
		msgpack_packer_init(&pk, &out, msgpack_sbuffer_write);
		msgpack_pack_array(&pk, 1 + 2 * 4);
		msgpack_pack_int(&pk, 4);
		for (int id = 0; id < 4; ++id)
		{
			msgpack_pack_int(&pk, id);
			msgpack_pack_bin_with_body(&pk, records[id], RecordSize);
		}
	}

	msgpack_sbuffer in[3];
	msgpack_sbuffer out;
	unsigned char records[4][RecordSize];
};

void BM_WorldStateOurs(benchmark::State& state)
{
	HostMatch match;
	for (auto _ : state)
		match.frame();
	if (match.sync->GetNetworkObjectCount() != 4 || match.comms.Bytes == 0)
		state.SkipWithError("the match did not run");
}

void BM_WorldStateMsgpack(benchmark::State& state)
{
	MsgpackMatch match;
	for (auto _ : state)
	{
		match.frame();
		benchmark::DoNotOptimize(match.out.data);
	}
}

int frames(long n)
{
	HostMatch match;
	for (long i = 0; i < n; ++i)
		match.frame();
	std::printf("%ld frames, %d players, %llu bytes sent\n", n, match.sync->GetNetworkObjectCount(), match.comms.Bytes);
	return match.sync->GetNetworkObjectCount() == 4 ? 0 : 1;
}

int results(long n)
{
	HostMatch match;
	int sum = 0;
	for (long i = 0; i < n; ++i)
	{
		// a kill changes the state and marks the result for recomputing
		WorldSynchronizer::MatchState& s = match.sync->EditMatchState();
		++s.players[i % 4].kills;
		++s.players[(i + 1) % 4].deaths;
		sum += match.sync->GetMatchResult().players[0].stats->kills;
	}
	std::printf("%ld results, leader's kills summed %d\n", n, sum);
	return 0;
}

} // namespace

BENCHMARK(BM_WorldStateOurs)->Name("WorldStateFrame/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStateMsgpack)->Name("WorldStateFrame/msgpack")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	if (argc > 1 && std::strncmp(argv[1], "--frames=", 9) == 0)
		return frames(std::atol(argv[1] + 9));
	if (argc > 1 && std::strncmp(argv[1], "--results=", 10) == 0)
		return results(std::atol(argv[1] + 10));
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	kvbench::RatioReporter reporter("ours");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
