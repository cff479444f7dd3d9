// The game leaderboard's ranking reader on a leaders reply of 100 and 500
// entries (nine '|'-separated fields each), through the component's reply path,
// beside glib's g_strsplit with number conversion doing the same job on the same
// text.
//
// For counting instructions under callgrind, --read=<entries>:<times> reads that
// reply <times> times and nothing else:
//   valgrind --tool=callgrind bench_mp_ranking --read=100:1
//   valgrind --tool=callgrind bench_mp_ranking --read=100:11
// (the difference of the two totals over 10 × the reply's bytes is the cost of a byte).
#include "bench/support/RatioReporter.h"
#include "game/net/KelvaraLeaderboard.h"
#include "online/port/QuillonDebug.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using kvtest::OnlineReplyWriter;

namespace
{

std::string leadersText(int entries)
{
	std::vector<OnlineReplyWriter::GameRank> ranks(static_cast<size_t>(entries));
	for (int i = 0; i < entries; ++i)
	{
		OnlineReplyWriter::GameRank& r = ranks[static_cast<size_t>(i)];
		r.rank = i + 1;
		r.name = "player" + std::to_string(i);
		r.matches = 40 + i;
		r.kills = 300 - i;
		r.deaths = 120 + i;
		r.headshots = 35;
		r.efficiency = 250;
		r.points = 90000 - 7 * i;
		r.variation = i % 5 - 2;
	}
	OnlineReplyWriter::GameRank own = ranks[static_cast<size_t>(entries / 2)];
	return OnlineReplyWriter::gameRankPage(ranks, &own);
}

// Our side: the reply as the component's HTTP object hands it over.
class Board : public KelvaraLeaderboard
{
public:
	void read(std::string& text)
	{
		StartResponseParser(&text[0], static_cast<int>(text.size()));
		OnUpdateSuccess(kLeadersReply);
	}
};

// The peer: split at '|', then the same nine-field entries after the ten header fields.
size_t readWithGlib(const std::string& text, std::vector<KelvaraLeaderboard::Entry>& out)
{
	out.clear();
	gchar** fields = g_strsplit(text.c_str(), "|", -1);
	const guint n = g_strv_length(fields);
	for (guint i = 10; i + 9 <= n; i += 9)
	{
		KelvaraLeaderboard::Entry e;
		e.position = static_cast<int>(g_ascii_strtoll(fields[i], nullptr, 10));
		e.name.assign(fields[i + 1], strnlen(fields[i + 1], 127));
		int* numbers[] = {&e.matches, &e.kills, &e.deaths, &e.headshots, &e.efficiency, &e.points, &e.rankVariation};
		for (int k = 0; k < 7; ++k)
			*numbers[k] = static_cast<int>(g_ascii_strtoll(fields[i + 2 + k], nullptr, 10));
		out.push_back(std::move(e));
	}
	g_strfreev(fields);
	return out.size();
}

void BM_RankingOurs(benchmark::State& state)
{
	std::string text = leadersText(static_cast<int>(state.range(0)));
	Board board;
	for (auto _ : state)
	{
		board.read(text);
		benchmark::DoNotOptimize(board.Rows.data());
	}
	if (board.GetRowCount() != state.range(0))
		state.SkipWithError("wrong entry count");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_RankingGlib(benchmark::State& state)
{
	const std::string text = leadersText(static_cast<int>(state.range(0)));
	std::vector<KelvaraLeaderboard::Entry> entries;
	for (auto _ : state)
		benchmark::DoNotOptimize(readWithGlib(text, entries));
	if (static_cast<int64_t>(entries.size()) != state.range(0))
		state.SkipWithError("wrong entry count");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

int readForCallgrind(const char* job)
{
	int entries = 0;
	long times = 0;
	if (std::sscanf(job, "%d:%ld", &entries, &times) != 2 || entries < 0 || times < 0)
	{
		std::fprintf(stderr, "--read=<entries>:<times>\n");
		return 1;
	}
	std::string text = leadersText(entries);
	Board board;
	for (long i = 0; i < times; ++i)
		board.read(text);
	std::printf("%zu bytes, %d entries\n", text.size(), board.GetRowCount());
	return board.GetRowCount() == entries ? 0 : 1;
}

} // namespace

BENCHMARK(BM_RankingOurs)->Name("Ranking100/ours")->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingGlib)->Name("Ranking100/glib")->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingOurs)->Name("Ranking500/ours")->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingGlib)->Name("Ranking500/glib")->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	QL_DEBUG_SET_ENABLED(false);
	if (argc > 1 && std::strncmp(argv[1], "--read=", 7) == 0)
		return readForCallgrind(argv[1] + 7);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	kvbench::RatioReporter reporter("ours");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
