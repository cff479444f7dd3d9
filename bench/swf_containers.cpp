// The SWF player's hash table and growable array beside abseil's
// flat_hash_map, GLib's GHashTable and std::vector, on the same keys in the
// same run. Jobs are "<job>/<side>"; the program ends with swf/peer ratios.

#include "bench/support/RatioReporter.h"
#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/vq_string.h"

#include <absl/container/flat_hash_map.h>
#include <glib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace vqswf;

const int kCount = 10000;

const std::vector<int>& keys()
{
	static const std::vector<int> k = [] {
		std::vector<int> v(kCount);
		for (int i = 0; i < kCount; ++i)
			v[i] = i * 7 + 3;
		std::shuffle(v.begin(), v.end(), std::mt19937(99));
		return v;
	}();
	return k;
}

// Keys that are never in the tables.
const std::vector<int>& missing()
{
	static const std::vector<int> k = [] {
		std::vector<int> v(kCount);
		for (int i = 0; i < kCount; ++i)
			v[i] = i * 7 + 5;
		return v;
	}();
	return k;
}

std::vector<std::string> makeNames(unsigned seed)
{
	std::mt19937 rng(seed);
	std::vector<std::string> n(kCount);
	for (int i = 0; i < kCount; ++i)
	{
		// member-like names of 4 to 24 characters, both sides of the inline limit
		const int len = 4 + static_cast<int>(rng() % 21);
		std::string s = "m" + std::to_string(i) + "_";
		while (static_cast<int>(s.size()) < len)
			s.push_back(static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 26));
		n[i] = s;
	}
	return n;
}

const std::vector<std::string>& names()
{
	static const std::vector<std::string> n = makeNames(1);
	return n;
}

const std::vector<std::string>& otherNames()
{
	static const std::vector<std::string> n = [] {
		std::vector<std::string> v = makeNames(2);
		for (std::string& s : v)
			s = "x" + s;
		return v;
	}();
	return n;
}

// The player looks names up with keys it already holds, whose hash is cached.
const std::vector<vq_stringi>& swfNames(const std::vector<std::string>& from)
{
	static std::vector<vq_stringi> a;
	static std::vector<vq_stringi> b;
	std::vector<vq_stringi>& out = &from == &names() ? a : b;
	if (out.empty())
		for (const std::string& s : from)
			out.push_back(vq_stringi(s.c_str()));
	return out;
}

// int keys ---------------------------------------------------------------

void HashIntInsert_swf(benchmark::State& state)
{
	for (auto _ : state)
	{
		hash<int, int> h;
		for (int k : keys())
			h.add(k, k);
		benchmark::DoNotOptimize(h.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void HashIntInsert_abseil(benchmark::State& state)
{
	for (auto _ : state)
	{
		absl::flat_hash_map<int, int> h;
		for (int k : keys())
			h.emplace(k, k);
		benchmark::DoNotOptimize(h.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void HashIntInsert_glib(benchmark::State& state)
{
	for (auto _ : state)
	{
		GHashTable* h = g_hash_table_new(g_direct_hash, g_direct_equal);
		for (int k : keys())
			g_hash_table_insert(h, GINT_TO_POINTER(k), GINT_TO_POINTER(k));
		benchmark::DoNotOptimize(g_hash_table_size(h));
		g_hash_table_destroy(h);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashIntLookup_swf(benchmark::State& state)
{
	hash<int, int> h;
	for (int k : keys())
		h.add(k, k);
	const std::vector<int>& probe = Hit ? keys() : missing();
	for (auto _ : state)
	{
		long long sum = 0;
		int v = 0;
		for (int k : probe)
			if (h.get(k, &v))
				sum += v;
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashIntLookup_abseil(benchmark::State& state)
{
	absl::flat_hash_map<int, int> h;
	for (int k : keys())
		h.emplace(k, k);
	const std::vector<int>& probe = Hit ? keys() : missing();
	for (auto _ : state)
	{
		long long sum = 0;
		for (int k : probe)
		{
			auto it = h.find(k);
			if (it != h.end())
				sum += it->second;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashIntLookup_glib(benchmark::State& state)
{
	GHashTable* h = g_hash_table_new(g_direct_hash, g_direct_equal);
	for (int k : keys())
		g_hash_table_insert(h, GINT_TO_POINTER(k), GINT_TO_POINTER(k));
	const std::vector<int>& probe = Hit ? keys() : missing();
	for (auto _ : state)
	{
		long long sum = 0;
		for (int k : probe)
		{
			gpointer v;
			if (g_hash_table_lookup_extended(h, GINT_TO_POINTER(k), nullptr, &v))
				sum += GPOINTER_TO_INT(v);
		}
		benchmark::DoNotOptimize(sum);
	}
	g_hash_table_destroy(h);
	state.SetItemsProcessed(state.iterations() * kCount);
}

// string keys ------------------------------------------------------------

void HashStringInsert_swf(benchmark::State& state)
{
	const std::vector<vq_stringi>& n = swfNames(names());
	for (auto _ : state)
	{
		stringi_hash<int> h;
		for (int i = 0; i < kCount; ++i)
			h.add(n[i], i);
		benchmark::DoNotOptimize(h.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void HashStringInsert_abseil(benchmark::State& state)
{
	const std::vector<std::string>& n = names();
	for (auto _ : state)
	{
		absl::flat_hash_map<std::string, int> h;
		for (int i = 0; i < kCount; ++i)
			h.emplace(n[i], i);
		benchmark::DoNotOptimize(h.size());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void HashStringInsert_glib(benchmark::State& state)
{
	const std::vector<std::string>& n = names();
	for (auto _ : state)
	{
		// the table owns copies of its keys, as the others do
		GHashTable* h = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, nullptr);
		for (int i = 0; i < kCount; ++i)
			g_hash_table_insert(h, g_strdup(n[i].c_str()), GINT_TO_POINTER(i));
		benchmark::DoNotOptimize(g_hash_table_size(h));
		g_hash_table_destroy(h);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashStringLookup_swf(benchmark::State& state)
{
	const std::vector<vq_stringi>& n = swfNames(names());
	stringi_hash<int> h;
	for (int i = 0; i < kCount; ++i)
		h.add(n[i], i);
	const std::vector<vq_stringi>& probe = Hit ? n : swfNames(otherNames());
	for (auto _ : state)
	{
		long long sum = 0;
		int v = 0;
		for (const vq_stringi& k : probe)
			if (h.get(k, &v))
				sum += v;
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashStringLookup_abseil(benchmark::State& state)
{
	absl::flat_hash_map<std::string, int> h;
	for (int i = 0; i < kCount; ++i)
		h.emplace(names()[i], i);
	const std::vector<std::string>& probe = Hit ? names() : otherNames();
	for (auto _ : state)
	{
		long long sum = 0;
		for (const std::string& k : probe)
		{
			auto it = h.find(k);
			if (it != h.end())
				sum += it->second;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

template <bool Hit>
void HashStringLookup_glib(benchmark::State& state)
{
	GHashTable* h = g_hash_table_new(g_str_hash, g_str_equal);
	for (int i = 0; i < kCount; ++i)
		g_hash_table_insert(h, const_cast<char*>(names()[i].c_str()), GINT_TO_POINTER(i));
	const std::vector<std::string>& probe = Hit ? names() : otherNames();
	for (auto _ : state)
	{
		long long sum = 0;
		for (const std::string& k : probe)
		{
			gpointer v;
			if (g_hash_table_lookup_extended(h, k.c_str(), nullptr, &v))
				sum += GPOINTER_TO_INT(v);
		}
		benchmark::DoNotOptimize(sum);
	}
	g_hash_table_destroy(h);
	state.SetItemsProcessed(state.iterations() * kCount);
}

// array ------------------------------------------------------------------

void ArrayPushBack_swf(benchmark::State& state)
{
	for (auto _ : state)
	{
		array<int> a;
		for (int k : keys())
			a.push_back(k);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}

void ArrayPushBack_std(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<int> a;
		for (int k : keys())
			a.push_back(k);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}
} // namespace

BENCHMARK(HashIntInsert_swf)->Name("HashIntInsert/swf");
BENCHMARK(HashIntInsert_abseil)->Name("HashIntInsert/abseil");
BENCHMARK(HashIntInsert_glib)->Name("HashIntInsert/glib");
BENCHMARK(HashIntLookup_swf<true>)->Name("HashIntHit/swf");
BENCHMARK(HashIntLookup_abseil<true>)->Name("HashIntHit/abseil");
BENCHMARK(HashIntLookup_glib<true>)->Name("HashIntHit/glib");
BENCHMARK(HashIntLookup_swf<false>)->Name("HashIntMiss/swf");
BENCHMARK(HashIntLookup_abseil<false>)->Name("HashIntMiss/abseil");
BENCHMARK(HashIntLookup_glib<false>)->Name("HashIntMiss/glib");
BENCHMARK(HashStringInsert_swf)->Name("HashStringInsert/swf");
BENCHMARK(HashStringInsert_abseil)->Name("HashStringInsert/abseil");
BENCHMARK(HashStringInsert_glib)->Name("HashStringInsert/glib");
BENCHMARK(HashStringLookup_swf<true>)->Name("HashStringHit/swf");
BENCHMARK(HashStringLookup_abseil<true>)->Name("HashStringHit/abseil");
BENCHMARK(HashStringLookup_glib<true>)->Name("HashStringHit/glib");
BENCHMARK(HashStringLookup_swf<false>)->Name("HashStringMiss/swf");
BENCHMARK(HashStringLookup_abseil<false>)->Name("HashStringMiss/abseil");
BENCHMARK(HashStringLookup_glib<false>)->Name("HashStringMiss/glib");
BENCHMARK(ArrayPushBack_swf)->Name("ArrayPushBack/swf");
BENCHMARK(ArrayPushBack_std)->Name("ArrayPushBack/std");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }
