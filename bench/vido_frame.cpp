// One frame of the community UI's root with the Login screen on top (touch pad,
// screen update with the shared service components polled, paint), on the
// headless GL ES 1.1 context and the three packs of the writers. No library of
// Debian does this job; the figure stands alone. Instructions under callgrind:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no ./bench_vido_frame --instructions
// The dump "vido_frame_x100" holds 100 frames; bench/app_frame_outside.py takes
// out the cost inside GL and EGL.
#include "bench/support/VidoUi.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using Ui = kvbench::VidoUi;

Ui& ui()
{
	static Ui u;
	static const bool ok = u.open();
	if (!ok)
		std::fprintf(stderr, "no GL ES context or no Login screen\n");
	return u;
}

void BM_Frame(benchmark::State& state)
{
	Ui& u = ui();
	if (!u.root)
	{
		state.SkipWithError("no community UI");
		return;
	}
	for (auto _ : state)
		u.root->Update();
	state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Frame)->Name("vido_frame_login");

int countInstructions()
{
	Ui& u = ui();
	if (!u.root)
		return 1;
	for (int i = 0; i < 10; ++i)
		u.root->Update();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		u.root->Update();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("vido_frame_x100");
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
