// The path search on a 100 × 100 walk grid with 30 % walls, 1,000 start and goal pairs, beside
// Boost.Graph's A* search over the same tiles: straight steps cost 10, diagonal ones 14, the
// heuristic is the search's own estimate (Manhattan distance × 10). Reported: the time of each
// and the nodes each expanded, then the ratio of times (ours / Boost).
#include "bench/support/RatioReporter.h"
#include "game/io/BufferStream.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

const int Side = 100;
const int Pairs = 1000;
const int Tile = 16;

struct Grid
{
	std::vector<bool> open;
	std::vector<std::pair<int, int>> pairs;

	Grid()
	{
		uint32_t seed = 12345;
		const auto next = [&]() {
			seed = seed * 1664525u + 1013904223u;
			return seed >> 8;
		};
		open.resize(Side * Side);
		for (int i = 0; i < Side * Side; ++i)
			open[i] = next() % 100 >= 30;
		std::vector<int> walkable;
		for (int i = 0; i < Side * Side; ++i)
			if (open[i])
				walkable.push_back(i);
		for (int i = 0; i < Pairs; ++i)
			pairs.push_back({walkable[next() % walkable.size()], walkable[next() % walkable.size()]});
	}
};

const Grid& grid()
{
	static Grid g;
	return g;
}

// ---- the system's search

struct Ours
{
	Ours()
	{
		kvtest::WalkGridWriter w = kvtest::WalkGridWriter::open(Side, Side, Tile);
		for (int i = 0; i < Side * Side; ++i)
			if (!grid().open[i])
				w.tiles[i] = kvtest::WalkGridWriter::tile(false);
		std::string bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		Walk.reset(new PathFindingGrid(stream, nullptr));
		PathFindingGrid* grids[] = {Walk.get()};
		Finder.reset(new PathFinding(1, grids, 65, Level));
	}
	WorldDescriptor None;
	World Level{None, -1};
	std::unique_ptr<PathFindingGrid> Walk;
	std::unique_ptr<PathFinding> Finder;
};

void BM_ComputePath(benchmark::State& state)
{
	Ours ours;
	long long expanded = 0, reached = 0;
	for (auto _ : state)
	{
		PathFinding::ResetDebugStats();
		for (const auto& p : grid().pairs)
		{
			Path path;
			const int r = ours.Finder->ComputePath((p.first % Side) * Tile, (p.first / Side) * Tile, 0,
				(p.second % Side) * Tile, (p.second / Side) * Tile, 0, &path, -1);
			reached += r & 1;
			benchmark::DoNotOptimize(path.count);
		}
		expanded = PathFinding::GetNumInvestigatedNodes();
	}
	state.counters["expanded"] = (double)expanded;
	state.counters["reached"] = (double)reached / (double)state.iterations();
}

// ---- Boost.Graph

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
	boost::property<boost::edge_weight_t, int>>
	Graph;
typedef boost::graph_traits<Graph>::vertex_descriptor Vertex;

struct Found
{
};

class Heuristic : public boost::astar_heuristic<Graph, int>
{
public:
	explicit Heuristic(Vertex goal) : Goal((int)goal) {}
	int operator()(Vertex v) const
	{
		return (std::abs((int)v % Side - Goal % Side) + std::abs((int)v / Side - Goal / Side)) * 10;
	}

private:
	int Goal;
};

class Visitor : public boost::default_astar_visitor
{
public:
	Visitor(Vertex goal, long long& expanded) : Goal(goal), Expanded(&expanded) {}
	void examine_vertex(Vertex v, const Graph&)
	{
		++*Expanded;
		if (v == Goal)
			throw Found();
	}

private:
	Vertex Goal;
	long long* Expanded;
};

Graph makeGraph()
{
	Graph g(Side * Side);
	const int steps[4][3] = {{1, 0, 10}, {0, 1, 10}, {1, 1, 14}, {-1, 1, 14}};
	for (int r = 0; r < Side; ++r)
		for (int c = 0; c < Side; ++c)
		{
			if (!grid().open[c + r * Side])
				continue;
			for (const auto& s : steps)
			{
				const int nc = c + s[0], nr = r + s[1];
				if (nc < 0 || nc >= Side || nr >= Side || !grid().open[nc + nr * Side])
					continue;
				boost::add_edge(c + r * Side, nc + nr * Side, s[2], g);
			}
		}
	return g;
}

void BM_BoostAStar(benchmark::State& state)
{
	Graph g = makeGraph();
	std::vector<Vertex> parents(boost::num_vertices(g));
	std::vector<int> distances(boost::num_vertices(g));
	long long expanded = 0, reached = 0;
	for (auto _ : state)
	{
		expanded = 0;
		for (const auto& p : grid().pairs)
		{
			try
			{
				boost::astar_search(g, (Vertex)p.first, Heuristic(p.second),
					boost::visitor(Visitor(p.second, expanded))
						.predecessor_map(boost::make_iterator_property_map(parents.begin(), boost::get(boost::vertex_index, g)))
						.distance_map(boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, g))));
			}
			catch (const Found&)
			{
				++reached;
			}
			benchmark::DoNotOptimize(distances[p.second]);
		}
	}
	state.counters["expanded"] = (double)expanded;
	state.counters["reached"] = (double)reached / (double)state.iterations();
}

} // namespace

int main(int argc, char** argv)
{
	benchmark::RegisterBenchmark("search/ours", BM_ComputePath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("search/boost", BM_BoostAStar)->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "ours");
}
