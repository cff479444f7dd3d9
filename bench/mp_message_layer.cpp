// 10,000 reliable 64-byte messages from a host to a joined client over loopback
// UDP, acknowledged, through the multiplayer message layer and its datagram
// transport, beside ENet sending the same messages as reliable packets on one
// channel. Both sides run in one thread, each frame serving the sender, then
// the receiver, then the sender again for the acknowledgements. The message
// layer's clock is the test clock moved by 201 ms a frame, so that the
// receiver's separate acknowledgement goes out every frame (its real pace is
// one per 200 ms); wall-clock time is compared.
//
// Every message of the layer is a datagram of its own, so ENet runs twice:
// as it is ("enet", several packets to a datagram) and flushing each packet
// as it is sent ("enet_one_per_datagram", the same datagram count).
//
// With --callgrind-window N the program instead moves the 10,000 messages with
// at most N unacknowledged, instrumenting only that transfer, so that
//   valgrind --tool=callgrind --instr-atstart=no bench_mp_message_layer --callgrind-window N
// gives the instructions per received message (total Ir / 10,000).
#include "bench/support/RatioReporter.h"
#include "game/net/CWlanRiruPre.h"
#include "tests/game/support/ManualTimer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
constexpr int kMessages = 10000;
constexpr int kSize = 64;

// A UDP port that nothing holds at the moment.
unsigned short freePort()
{
	int fd = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
	socklen_t l = sizeof(a);
	getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
	close(fd);
	return ntohs(a.sin_port);
}

// A host and a client joined over loopback on the test clock.
struct Pair
{
	kvtest::ManualTimer Clock;
	std::unique_ptr<CWlanRiruPre> Host;
	std::unique_ptr<CWlanRiruPre> Client;

	bool join()
	{
		const unsigned short hostPort = freePort();
		Host.reset(new CWlanRiruPre(false));
		Host->m_clock = &Clock;
		Host->Port = hostPort;
		Host->SetLocalDeviceName(const_cast<char*>("host"));
		Host->StartServer(true);
		Client.reset(new CWlanRiruPre(true));
		Client->m_clock = &Clock;
		std::snprintf(Client->Host, sizeof(Client->Host), "127.0.0.1");
		Client->Port = hostPort;
		Client->m_clientAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Client->m_clientAddress.sin_port = htons(freePort());
		Client->SetLocalDeviceName(const_cast<char*>("client"));
		Client->StartClient();
		Client->DiscoverServers();
		for (int i = 0; i < 10 && !Host->IsConnected(0); ++i)
		{
			Host->update();
			Client->update();
		}
		return Host->IsConnected(0);
	}

	// `messages` reliable messages host to client, at most `window` of them
	// unacknowledged; the number received.
	int transfer(int messages, unsigned window)
	{
		unsigned char payload[kSize] = {};
		int sent = 0;
		int received = 0;
		while (received < messages)
		{
			while (sent < messages && Host->m_outQueue[0].size() < window)
			{
				payload[0] = static_cast<unsigned char>(sent);
				Host->PutCustomMessageInQueue(payload, kSize, 0, true);
				++sent;
			}
			Clock.Time += 201;
			// the client reads and acknowledges before the host's next send pass,
			// as ENet's peers do: the host resends nothing an acknowledgement is
			// already on its way for
			Client->update();
			Host->update();
			unsigned length = 0;
			unsigned char slot = 0;
			while (!Client->QueueIsEmpty())
				if (Client->GetCustomMessageInQueue(length, slot))
					++received;
		}
		// let the last acknowledgements arrive
		while (Host->m_outQueue[0].size())
		{
			Clock.Time += 201;
			Client->update();
			Host->update();
		}
		return received;
	}
};

void ours(benchmark::State& state)
{
	Pair pair;
	if (!pair.join())
	{
		state.SkipWithError("the client did not join");
		return;
	}
	for (auto _ : state)
		benchmark::DoNotOptimize(pair.transfer(kMessages, Comms::Window));
	state.SetItemsProcessed(state.iterations() * kMessages);
}

// Under callgrind (--instr-atstart=no), the transfer of 10,000 messages with
// at most `window` unacknowledged: total Ir / 10,000 is the instructions per
// received message, both sides' layer and transport included.
int transferUnderCallgrind(int window)
{
	Pair pair;
	if (window < 1 || window > Comms::Window || !pair.join())
	{
		std::fprintf(stderr, "no transfer (window 1 to 32, and a client that joins)\n");
		return 1;
	}
	CALLGRIND_START_INSTRUMENTATION;
	const int received = pair.transfer(kMessages, static_cast<unsigned>(window));
	CALLGRIND_STOP_INSTRUMENTATION;
	std::printf("received %d messages, at most %d queued\n", received, window);
	return 0;
}

// With `flushEach`, every packet leaves in its own datagram the moment it is
// sent, as the message layer's do; without, ENet packs what a service call
// finds queued into shared datagrams.
void enetPeer(benchmark::State& state, bool flushEach)
{
	enet_initialize();
	ENetAddress address;
	enet_address_set_host(&address, "127.0.0.1");
	address.port = freePort();
	ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
	ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
	ENetPeer* toServer = client ? enet_host_connect(client, &address, 1, 0) : nullptr;
	ENetPeer* toClient = nullptr;
	ENetEvent event;
	for (int i = 0; i < 200 && server && toServer && (!toClient || toServer->state != ENET_PEER_STATE_CONNECTED); ++i)
	{
		while (enet_host_service(server, &event, 1) > 0)
			if (event.type == ENET_EVENT_TYPE_CONNECT)
				toClient = event.peer;
		while (enet_host_service(client, &event, 1) > 0)
		{
		}
	}
	if (!toClient)
	{
		state.SkipWithError("ENet did not connect");
		return;
	}
	unsigned char payload[kSize] = {};
	for (auto _ : state)
	{
		int received = 0;
		int sent = 0;
		while (received < kMessages)
		{
			while (sent < kMessages && toClient->reliableDataInTransit < 32 * kSize)
			{
				payload[0] = static_cast<unsigned char>(sent++);
				enet_peer_send(toClient, 0, enet_packet_create(payload, kSize, ENET_PACKET_FLAG_RELIABLE));
				if (flushEach)
					enet_host_flush(server);
			}
			while (enet_host_service(server, &event, 0) > 0)
			{
			}
			while (enet_host_service(client, &event, 0) > 0)
			{
				if (event.type == ENET_EVENT_TYPE_RECEIVE)
				{
					++received;
					enet_packet_destroy(event.packet);
				}
			}
		}
		while (toClient->reliableDataInTransit)
		{
			enet_host_service(client, &event, 0);
			enet_host_service(server, &event, 0);
		}
	}
	state.SetItemsProcessed(state.iterations() * kMessages);
	enet_host_destroy(client);
	enet_host_destroy(server);
	enet_deinitialize();
}

} // namespace

BENCHMARK(ours)->Name("reliable_10000x64/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(enetPeer, packed, false)
	->Name("reliable_10000x64/enet")
	->Unit(benchmark::kMillisecond)
	->UseRealTime();
BENCHMARK_CAPTURE(enetPeer, flushed, true)
	->Name("reliable_10000x64/enet_one_per_datagram")
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

int main(int argc, char** argv)
{
	if (argc > 2 && std::strcmp(argv[1], "--callgrind-window") == 0)
		return transferUnderCallgrind(std::atoi(argv[2]));
	benchmark::Initialize(&argc, argv);
	kvbench::RatioReporter reporter("ours", true);
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
