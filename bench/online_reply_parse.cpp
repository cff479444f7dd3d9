// The web components' list readers on replies handed straight to their HTTP
// objects (no network): a friend list, a received-header list and a page of
// ranks, at 100 and 500 records, to show the cost linear in the payload.
//
// For counting instructions under callgrind, --read=<friends|headers|ranking>:<records>:<times>
// reads that reply <times> times and nothing else:
//   valgrind --tool=callgrind bench_online_reply_parse --read=friends:500:1
//   valgrind --tool=callgrind bench_online_reply_parse --read=friends:500:11
// (the difference of the two totals over 10 × 500 is the cost of one record).
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonLeaderboard.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUserFriend.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using kvtest::OnlineReplyWriter;

namespace
{
// Hands a reply to a component as its HTTP object would, then lets it read it.
template <class Component>
class Fed : public Component
{
public:
	void feed(const std::string& reply)
	{
		this->m_http->SetResponseData(const_cast<char*>(reply.data()), static_cast<int>(reply.size()));
		this->OnUpdateParse();
	}
};

std::string friendsReply(int records)
{
	std::vector<OnlineReplyWriter::Friend> friends(static_cast<size_t>(records));
	for (int i = 0; i < records; ++i)
	{
		OnlineReplyWriter::Friend& f = friends[static_cast<size_t>(i)];
		f.number = std::to_string(100000 + i);
		f.name = "player" + std::to_string(i);
		f.country = "FR";
		f.reputation = "4.5,1,9";
		f.totalTrophyScore = i;
		f.state = i % 3;
		f.currentGame = "Arena";
		f.trophy = i % 7;
		f.language = "fr";
		f.avatarKey = "k" + std::to_string(i);
		f.avatarLastUpdate = "2010-05-01 10:20:30";
	}
	return OnlineReplyWriter::success(61, OnlineReplyWriter::friendList(friends));
}

std::string headersReply(int records)
{
	std::vector<OnlineReplyWriter::Header> headers(static_cast<size_t>(records));
	for (int i = 0; i < records; ++i)
	{
		OnlineReplyWriter::Header& h = headers[static_cast<size_t>(i)];
		h.id = 5000 + i;
		h.type = 2;
		h.title = "Message title " + std::to_string(i);
		h.sender = "player" + std::to_string(i);
		h.senderNumber = std::to_string(100000 + i);
		h.created = "2010-05-01 10:20:30";
		h.read = i & 1;
	}
	return OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(headers));
}

std::string rankingReply(int records)
{
	std::vector<OnlineReplyWriter::Rank> ranks(static_cast<size_t>(records));
	for (int i = 0; i < records; ++i)
		ranks[static_cast<size_t>(i)] = {i + 1, "player" + std::to_string(i), "FR", 100000 - i};
	return OnlineReplyWriter::success(12, OnlineReplyWriter::rankPage(ranks, true, 17, "DE", 90000));
}

template <class Component>
int readTimes(const std::string& reply, long times)
{
	Fed<Component> component;
	for (long i = 0; i < times; ++i)
		component.feed(reply);
	return 0;
}

int readForCallgrind(const char* job)
{
	char kind[16] = {};
	int records = 0;
	long times = 0;
	if (std::sscanf(job, "%15[a-z]:%d:%ld", kind, &records, &times) != 3 || records < 0 || times < 0)
	{
		std::fprintf(stderr, "--read=<friends|headers|ranking>:<records>:<times>\n");
		return 1;
	}
	if (std::strcmp(kind, "friends") == 0)
		return readTimes<QuillonUserFriend>(friendsReply(records), times);
	if (std::strcmp(kind, "headers") == 0)
		return readTimes<QuillonMessage>(headersReply(records), times);
	if (std::strcmp(kind, "ranking") == 0)
		return readTimes<QuillonLeaderboard>(rankingReply(records), times);
	std::fprintf(stderr, "unknown list %s\n", kind);
	return 1;
}

template <class Component>
void readList(benchmark::State& state, std::string (*reply)(int))
{
	const int records = static_cast<int>(state.range(0));
	const std::string body = reply(records);
	Fed<Component> component;
	for (auto _ : state)
		component.feed(body);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_Friends(benchmark::State& state) { readList<QuillonUserFriend>(state, friendsReply); }
void BM_Headers(benchmark::State& state) { readList<QuillonMessage>(state, headersReply); }
void BM_Ranking(benchmark::State& state) { readList<QuillonLeaderboard>(state, rankingReply); }
} // namespace

BENCHMARK(BM_Friends)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Headers)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ranking)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	QL_DEBUG_SET_ENABLED(false);
	if (argc > 1 && std::strncmp(argv[1], "--read=", 7) == 0)
		return readForCallgrind(argv[1] + 7);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
