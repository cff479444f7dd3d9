// The engine's array and map beside std::vector and std::map, on the same
// keys in the same run. Each job is registered as "<job>/core" and
// "<job>/std"; after the run the program prints core/std time ratios.

#include "engine/core/ruvArray.h"
#include "engine/core/ruvMap.h"
#include "engine/core/ruvString.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using ruv::core::array;

const int kCount = 10000;

const std::vector<int>& randomKeys()
{
	static const std::vector<int> keys = [] {
		std::mt19937 rng(12345);
		std::vector<int> k(kCount);
		for (int& v : k)
			v = static_cast<int>(rng() & 0x7FFFFFFF);
		return k;
	}();
	return keys;
}

// Distinct keys in random order, and the same keys in another random order
// for lookups and removals.
const std::vector<int>& uniqueKeys()
{
	static const std::vector<int> keys = [] {
		std::vector<int> k(kCount);
		for (int i = 0; i < kCount; ++i)
			k[i] = i * 7 + 3;
		std::shuffle(k.begin(), k.end(), std::mt19937(99));
		return k;
	}();
	return keys;
}

const std::vector<int>& probeKeys()
{
	static const std::vector<int> keys = [] {
		std::vector<int> k = uniqueKeys();
		std::shuffle(k.begin(), k.end(), std::mt19937(7));
		return k;
	}();
	return keys;
}

const std::vector<std::string>& randomNames()
{
	static const std::vector<std::string> names = [] {
		std::mt19937 rng(4321);
		std::vector<std::string> n(kCount);
		for (std::string& s : n)
		{
			// 8 to 31 characters: both sides of the inline limit
			const int len = 8 + static_cast<int>(rng() % 24);
			for (int i = 0; i < len; ++i)
				s.push_back(static_cast<char>('a' + rng() % 26));
		}
		return n;
	}();
	return names;
}

// array ----------------------------------------------------------------

void ArrayPushBack_core(benchmark::State& state)
{
	const std::vector<int>& keys = randomKeys();
	for (auto _ : state)
	{
		array<int> a;
		for (int k : keys)
			a.push_back(k);
		benchmark::DoNotOptimize(a.pointer());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayPushBack_std(benchmark::State& state)
{
	const std::vector<int>& keys = randomKeys();
	for (auto _ : state)
	{
		std::vector<int> a;
		for (int k : keys)
			a.push_back(k);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayIterate_core(benchmark::State& state)
{
	array<int> a;
	for (int k : randomKeys())
		a.push_back(k);
	for (auto _ : state)
	{
		long long sum = 0;
		for (unsigned i = 0; i < a.size(); ++i)
			sum += a[i];
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayIterate_std(benchmark::State& state)
{
	std::vector<int> a(randomKeys());
	for (auto _ : state)
	{
		long long sum = 0;
		for (size_t i = 0; i < a.size(); ++i)
			sum += a[i];
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArraySort_core(benchmark::State& state)
{
	const std::vector<int>& keys = randomKeys();
	for (auto _ : state)
	{
		array<int> a(kCount);
		for (int k : keys)
			a.push_back(k);
		a.sort();
		benchmark::DoNotOptimize(a.pointer());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArraySort_std(benchmark::State& state)
{
	const std::vector<int>& keys = randomKeys();
	for (auto _ : state)
	{
		std::vector<int> a;
		a.reserve(kCount);
		for (int k : keys)
			a.push_back(k);
		std::sort(a.begin(), a.end());
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArraySortStrings_core(benchmark::State& state)
{
	array<ruv::core::stringc> source;
	for (const std::string& s : randomNames())
		source.push_back(s.c_str());
	for (auto _ : state)
	{
		array<ruv::core::stringc> a(source);
		a.sort();
		benchmark::DoNotOptimize(a.pointer());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArraySortStrings_std(benchmark::State& state)
{
	const std::vector<std::string>& source = randomNames();
	for (auto _ : state)
	{
		std::vector<std::string> a(source);
		std::sort(a.begin(), a.end());
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayBinarySearch_core(benchmark::State& state)
{
	array<int> a;
	for (int k : uniqueKeys())
		a.push_back(k);
	a.sort();
	const std::vector<int>& probes = probeKeys();
	for (auto _ : state)
	{
		int found = 0;
		for (int k : probes)
			found += a.binary_search(k) >= 0;
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayBinarySearch_std(benchmark::State& state)
{
	std::vector<int> a(uniqueKeys());
	std::sort(a.begin(), a.end());
	const std::vector<int>& probes = probeKeys();
	for (auto _ : state)
	{
		int found = 0;
		for (int k : probes)
			found += std::binary_search(a.begin(), a.end(), k);
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

// map ------------------------------------------------------------------

void MapInsert_core(benchmark::State& state)
{
	for (auto _ : state)
	{
		ruv::core::map<int, int> m;
		for (int k : uniqueKeys())
			m.insert(k, k);
		benchmark::DoNotOptimize(m.getRoot());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapInsert_std(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::map<int, int> m;
		for (int k : uniqueKeys())
			m.insert(std::make_pair(k, k));
		benchmark::DoNotOptimize(m.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapFind_core(benchmark::State& state)
{
	ruv::core::map<int, int> m;
	for (int k : uniqueKeys())
		m.insert(k, k);
	for (auto _ : state)
	{
		long long sum = 0;
		for (int k : probeKeys())
			sum += m.find(k)->getValue();
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapFind_std(benchmark::State& state)
{
	std::map<int, int> m;
	for (int k : uniqueKeys())
		m.insert(std::make_pair(k, k));
	for (auto _ : state)
	{
		long long sum = 0;
		for (int k : probeKeys())
			sum += m.find(k)->second;
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

// Removal is timed with the insertions that precede it: both sides build
// the same tree and then take every key out in another random order.
void MapInsertRemove_core(benchmark::State& state)
{
	for (auto _ : state)
	{
		ruv::core::map<int, int> m;
		for (int k : uniqueKeys())
			m.insert(k, k);
		for (int k : probeKeys())
			m.remove(k);
		benchmark::DoNotOptimize(m.getRoot());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapInsertRemove_std(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::map<int, int> m;
		for (int k : uniqueKeys())
			m.insert(std::make_pair(k, k));
		for (int k : probeKeys())
			m.erase(k);
		benchmark::DoNotOptimize(m.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapFindString_core(benchmark::State& state)
{
	ruv::core::map<ruv::core::stringc, int> m;
	std::vector<ruv::core::stringc> probes;
	int i = 0;
	for (const std::string& s : randomNames())
	{
		m.insert(s.c_str(), i++);
		probes.push_back(s.c_str());
	}
	for (auto _ : state)
	{
		long long found = 0;
		for (const ruv::core::stringc& k : probes)
			found += m.find(k) != nullptr;
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void MapFindString_std(benchmark::State& state)
{
	std::map<std::string, int> m;
	int i = 0;
	for (const std::string& s : randomNames())
		m.insert(std::make_pair(s, i++));
	const std::vector<std::string>& probes = randomNames();
	for (auto _ : state)
	{
		long long found = 0;
		for (const std::string& k : probes)
			found += m.find(k) != m.end();
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

#define KV_PAIR(job)                                                                                         \
	BENCHMARK(job##_core)->Name(#job "/core");                                                               \
	BENCHMARK(job##_std)->Name(#job "/std")

KV_PAIR(ArrayPushBack);
KV_PAIR(ArrayIterate);
KV_PAIR(ArraySort);
KV_PAIR(ArraySortStrings);
KV_PAIR(ArrayBinarySearch);
KV_PAIR(MapInsert);
KV_PAIR(MapFind);
KV_PAIR(MapInsertRemove);
KV_PAIR(MapFindString);

} // namespace

int main(int argc, char** argv)
{
	return kvbench::runWithRatios(argc, argv, "core");
}
