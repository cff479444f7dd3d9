#ifndef KV_BENCH_RATIO_REPORTER_H_INCLUDED
#define KV_BENCH_RATIO_REPORTER_H_INCLUDED

// Prints the usual table, then, for every job registered as "<job>/<side>",
// the time of the measured side over the time of each other side: the figure
// to report, since the machines are shared and bare times are noise.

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
	//! measured: the side whose time goes over the others' ("swf", "core"...).
	explicit RatioReporter(const std::string& measured)
	    : Measured(measured)
	{
	}

	void ReportRuns(const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run& r : runs)
		{
			const std::string name = r.benchmark_name();
			const size_t slash = name.find('/');
			if (slash == std::string::npos || r.iterations == 0)
				continue;
			// with repetitions, the means stand for their job
			if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
				continue;
			const std::string job = name.substr(0, slash);
			std::string side = name.substr(slash + 1);
			side = side.substr(0, side.find_first_of("_/"));
			Times[job][side] = r.GetAdjustedCPUTime();
			if (std::find(Order.begin(), Order.end(), job) == Order.end())
				Order.push_back(job);
		}
	}

	void Finalize() override
	{
		ConsoleReporter::Finalize();
		std::printf("\n%-24s %-14s %10s\n", "job", "beside", (Measured + "/peer").c_str());
		for (const std::string& job : Order)
		{
			const std::map<std::string, double>& sides = Times[job];
			const auto own = sides.find(Measured);
			if (own == sides.end())
				continue;
			for (const auto& peer : sides)
				if (peer.first != Measured && peer.second > 0)
					std::printf("%-24s %-14s %10.2f\n", job.c_str(), peer.first.c_str(), own->second / peer.second);
		}
	}

private:
	std::string Measured;
	std::map<std::string, std::map<std::string, double>> Times;
	std::vector<std::string> Order;
};

//! The main of a benchmark program that reports ratios for one measured side.
inline int runWithRatios(int argc, char** argv, const std::string& measured)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	RatioReporter reporter(measured);
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

} // namespace kvbench

#endif
