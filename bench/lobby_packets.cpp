// Lobby frames built and read field by field: 10,000 create-lobby requests and
// 10,000 lobby-list replies (ten lobbies each) through DataPacketLobby, beside
// msgpack-c packing and unpacking the same fields.
#include "bench/support/RatioReporter.h"
#include "online/lobby/DataPacketLobby.h"

#include <benchmark/benchmark.h>
#include <msgpack.h>

#include <cstring>
#include <string>

namespace
{
constexpr int kFrames = 10000;
constexpr int kLobbies = 10;
const char kName[] = "alice-lobby";
const char kText[] = "ctf|map=q3dm17|frag=20";
const char kBlock[] = "\x01\x00\x04\x00\x02" "dm";

struct Sink
{
	long long sum = 0;
	void take(const char* p, int n)
	{
		if (p && n > 0)
			sum += static_cast<unsigned char>(p[0]) + n;
	}
};

// Ours: builds a request, then reads a received copy of it.
void oursCreate(Sink& sink)
{
	DataPacketLobby p;
	p.InitMessage(11);
	p.addShortLenString(kName, static_cast<short>(sizeof kName - 1));
	p.addByte(1);
	p.addByte(8);
	p.addShort(4);
	p.addBlob(const_cast<char*>(kText), static_cast<short>(sizeof kText - 1));
	p.addBlob(nullptr, 0);
	p.addQueryString(kBlock, static_cast<short>(sizeof kBlock - 1));
	p.packMessage();
	DataPacketLobby in;
	in.setMessageBody(reinterpret_cast<unsigned char*>(p.getMessageBody()) + 2, p.getMessageLen() - 2);
	unsigned char b = 0;
	short s = 0;
	char* t = nullptr;
	in.getByte(b);
	in.getByte(b);
	sink.sum += in.GetMessageType();
	if (in.getShortLenString(t, s))
		sink.take(t, s);
	delete[] t;
	in.getByte(b);
	in.getByte(b);
	in.getShort(s);
	for (int k = 0; k < 2; ++k)
	{
		char* blob = nullptr;
		if (in.getBlob(blob, s))
			sink.take(blob, s);
		delete[] blob;
	}
	sink.sum += b + s;
}

void oursList(Sink& sink)
{
	DataPacketLobby p;
	p.InitMessage(97);
	p.addInt(0);
	p.addInt(kLobbies);
	for (int i = 0; i < kLobbies; ++i)
	{
		p.addInt(i);
		p.addShortLenString(kName, static_cast<short>(sizeof kName - 1));
		p.addShortLenString("t", 1);
		for (int k = 0; k < 4; ++k)
			p.addByte(static_cast<unsigned char>(k));
		p.addInt(2);
		p.addInt(8);
		p.addBlob(const_cast<char*>(kText), static_cast<short>(sizeof kText - 1));
	}
	p.packMessage();
	DataPacketLobby in;
	in.setMessageBody(reinterpret_cast<unsigned char*>(p.getMessageBody()) + 2, p.getMessageLen() - 2);
	unsigned char b = 0;
	short s = 0;
	int v = 0, count = 0;
	in.getByte(b);
	in.getByte(b);
	sink.sum += in.GetMessageType();
	in.getInt(v);
	in.getInt(count);
	for (int i = 0; i < count; ++i)
	{
		in.getInt(v);
		for (int k = 0; k < 2; ++k)
		{
			char* t = nullptr;
			if (in.getShortLenString(t, s))
				sink.take(t, s);
			delete[] t;
		}
		for (int k = 0; k < 4; ++k)
			in.getByte(b);
		in.getInt(v);
		in.getInt(v);
		char* blob = nullptr;
		if (in.getBlob(blob, s))
			sink.take(blob, s);
		delete[] blob;
		sink.sum += v + b;
	}
}

// The peer: the same fields packed as msgpack values and unpacked again, each
// text copied out as the lobby reader hands out its own copies.
void take(Sink& sink, const msgpack_object& o)
{
	if (o.type == MSGPACK_OBJECT_STR || o.type == MSGPACK_OBJECT_BIN)
	{
		const uint32_t n = o.type == MSGPACK_OBJECT_STR ? o.via.str.size : o.via.bin.size;
		const char* src = o.type == MSGPACK_OBJECT_STR ? o.via.str.ptr : o.via.bin.ptr;
		char* copy = new char[n + 1];
		std::memcpy(copy, src, n);
		copy[n] = 0;
		sink.take(copy, static_cast<int>(n));
		delete[] copy;
	}
	else if (o.type == MSGPACK_OBJECT_POSITIVE_INTEGER)
		sink.sum += static_cast<long long>(o.via.u64);
	else if (o.type == MSGPACK_OBJECT_ARRAY)
		for (uint32_t i = 0; i < o.via.array.size; ++i)
			take(sink, o.via.array.ptr[i]);
}

void unpack(Sink& sink, msgpack_sbuffer& buffer)
{
	msgpack_unpacked result;
	msgpack_unpacked_init(&result);
	size_t offset = 0;
	while (msgpack_unpack_next(&result, buffer.data, buffer.size, &offset) == MSGPACK_UNPACK_SUCCESS)
		take(sink, result.data);
	msgpack_unpacked_destroy(&result);
}

void peerCreate(Sink& sink)
{
	msgpack_sbuffer buffer;
	msgpack_sbuffer_init(&buffer);
	msgpack_packer pk;
	msgpack_packer_init(&pk, &buffer, msgpack_sbuffer_write);
	msgpack_pack_array(&pk, 8);
	msgpack_pack_int(&pk, 11);
	msgpack_pack_str_with_body(&pk, kName, sizeof kName - 1);
	msgpack_pack_unsigned_char(&pk, 1);
	msgpack_pack_unsigned_char(&pk, 8);
	msgpack_pack_short(&pk, 4);
	msgpack_pack_bin_with_body(&pk, kText, sizeof kText - 1);
	msgpack_pack_bin_with_body(&pk, "", 0);
	msgpack_pack_bin_with_body(&pk, kBlock, sizeof kBlock - 1);
	unpack(sink, buffer);
	msgpack_sbuffer_destroy(&buffer);
}

void peerList(Sink& sink)
{
	msgpack_sbuffer buffer;
	msgpack_sbuffer_init(&buffer);
	msgpack_packer pk;
	msgpack_packer_init(&pk, &buffer, msgpack_sbuffer_write);
	msgpack_pack_array(&pk, 3 + kLobbies);
	msgpack_pack_int(&pk, 97);
	msgpack_pack_int(&pk, 0);
	msgpack_pack_int(&pk, kLobbies);
	for (int i = 0; i < kLobbies; ++i)
	{
		msgpack_pack_array(&pk, 10);
		msgpack_pack_int(&pk, i);
		msgpack_pack_str_with_body(&pk, kName, sizeof kName - 1);
		msgpack_pack_str_with_body(&pk, "t", 1);
		for (int k = 0; k < 4; ++k)
			msgpack_pack_unsigned_char(&pk, static_cast<unsigned char>(k));
		msgpack_pack_int(&pk, 2);
		msgpack_pack_int(&pk, 8);
		msgpack_pack_bin_with_body(&pk, kText, sizeof kText - 1);
	}
	unpack(sink, buffer);
	msgpack_sbuffer_destroy(&buffer);
}

template <void (*Create)(Sink&), void (*List)(Sink&)>
void run(benchmark::State& state)
{
	for (auto _ : state)
	{
		Sink sink;
		for (int i = 0; i < kFrames; ++i)
		{
			Create(sink);
			List(sink);
		}
		benchmark::DoNotOptimize(sink.sum);
	}
}
} // namespace

BENCHMARK(run<oursCreate, oursList>)->Name("lobby_frames/lobby")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(run<peerCreate, peerList>)->Name("lobby_frames/msgpack")->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "lobby"); }
