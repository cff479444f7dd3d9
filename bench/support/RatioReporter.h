#ifndef KV_BENCH_SUPPORT_RATIOREPORTER_H_INCLUDED
#define KV_BENCH_SUPPORT_RATIOREPORTER_H_INCLUDED

// Prints the usual table, then, for every job named "<job>/<side>", the time of
// our side divided by each peer's: CPU time, or wall-clock time for jobs that
// wait on other threads or the network.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kvbench
{

class RatioReporter : public benchmark::ConsoleReporter
{
public:
	explicit RatioReporter(const std::string& ours, bool realTime = false) : Ours(ours), RealTime(realTime) {}

	void ReportRuns(const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run& r : runs)
		{
			// the run's own name: aggregates carry theirs apart ("mean")
			const std::string name = r.run_name.str();
			const size_t slash = name.find('/');
			if (slash == std::string::npos || r.iterations == 0 || r.error_occurred)
				continue;
			if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
				continue;
			const std::string job = name.substr(0, slash);
			std::string side = name.substr(slash + 1);
			side = side.substr(0, side.find('/'));
			Times[job][side] = RealTime ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
			if (std::find(Order.begin(), Order.end(), job) == Order.end())
				Order.push_back(job);
		}
	}

	void Finalize() override
	{
		ConsoleReporter::Finalize();
		std::printf("\n%-24s %-12s %8s\n", "job", "peer", (Ours + "/peer").c_str());
		for (const std::string& job : Order)
		{
			auto& t = Times[job];
			if (!t.count(Ours))
				continue;
			for (const auto& side : t)
				if (side.first != Ours && side.second > 0)
					std::printf("%-24s %-12s %8.2f\n", job.c_str(), side.first.c_str(), t[Ours] / side.second);
		}
	}

private:
	std::string Ours;
	bool RealTime;
	std::map<std::string, std::map<std::string, double>> Times;
	std::vector<std::string> Order;
};

//! Runs every registered benchmark through the ratio reporter.
inline int runWithRatios(int argc, char** argv, const std::string& ours, bool realTime = false)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	RatioReporter reporter(ours, realTime);
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

} // namespace kvbench

#endif
