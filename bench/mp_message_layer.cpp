// 10,000 reliable 64-byte messages from a host to a joined client over loopback
// UDP, acknowledged, through the multiplayer message layer and its datagram
// transport, beside ENet sending the same messages as reliable packets on one
// channel. Both sides run in one thread, each frame serving the sender, then
// the receiver. The message layer's clock is the test clock moved by 201 ms a
// frame, so that the receiver's separate acknowledgement goes out every frame
// (its real pace is one per 200 ms); wall-clock time is compared.
#include "bench/support/RatioReporter.h"
#include "game/net/CWlanRiruPre.h"
#include "tests/game/support/ManualTimer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

void ours(benchmark::State& state)
{
	kvtest::ManualTimer clock;
	const unsigned short hostPort = freePort();
	std::unique_ptr<CWlanRiruPre> host(new CWlanRiruPre(false));
	host->m_clock = &clock;
	host->Port = hostPort;
	host->SetLocalDeviceName(const_cast<char*>("host"));
	host->StartServer(true);
	std::unique_ptr<CWlanRiruPre> client(new CWlanRiruPre(true));
	client->m_clock = &clock;
	std::snprintf(client->Host, sizeof(client->Host), "127.0.0.1");
	client->Port = hostPort;
	client->m_clientAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	client->m_clientAddress.sin_port = htons(freePort());
	client->SetLocalDeviceName(const_cast<char*>("client"));
	client->StartClient();
	client->DiscoverServers();
	for (int i = 0; i < 10 && !host->IsConnected(0); ++i)
	{
		host->update();
		client->update();
	}
	if (!host->IsConnected(0))
	{
		state.SkipWithError("the client did not join");
		return;
	}
	unsigned char payload[kSize];
	for (auto _ : state)
	{
		int sent = 0;
		int received = 0;
		while (received < kMessages)
		{
			while (sent < kMessages && host->m_outQueue[0].size() < Comms::Window)
			{
				payload[0] = static_cast<unsigned char>(sent);
				host->PutCustomMessageInQueue(payload, kSize, 0, true);
				++sent;
			}
			clock.Time += 201;
			host->update();
			client->update();
			unsigned length = 0;
			unsigned char slot = 0;
			while (!client->QueueIsEmpty())
				if (client->GetCustomMessageInQueue(length, slot))
					++received;
		}
		// let the last acknowledgements arrive
		while (host->m_outQueue[0].size())
		{
			clock.Time += 201;
			client->update();
			host->update();
		}
	}
	state.SetItemsProcessed(state.iterations() * kMessages);
}

void enetPeer(benchmark::State& state)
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
BENCHMARK(enetPeer)->Name("reliable_10000x64/enet")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	kvbench::RatioReporter reporter("ours", true);
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
