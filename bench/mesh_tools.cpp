// The mesh manipulator's normal, tangent and welding passes on generated grids. There is
// no peer library doing the same job on the same buffers, so the figures to read are the
// ratios between passes (smoothing and angle weighting against the flat pass) and the
// growth of welding with the vertex count, which compares every vertex with all earlier
// ones and so grows with the square of the count.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/CMeshManipulator.h"
#include "engine/mesh/SMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace
{
const CMeshManipulator manip;

//! A wavy grid of cols x rows quads, two triangles each, with shared vertices.
SMesh* makeGrid(u32 cols, u32 rows)
{
	SMeshBuffer* b = new SMeshBuffer();
	for (u32 z = 0; z <= rows; ++z)
		for (u32 x = 0; x <= cols; ++x)
		{
			const f32 h = std::sin(x * 0.3f) * std::cos(z * 0.2f);
			b->Vertices.push_back(S3DVertex((f32)x, h, (f32)z, 0, 1, 0, SColor(0xFFFFFFFFu), x / (f32)cols,
			                                z / (f32)rows));
		}
	for (u32 z = 0; z < rows; ++z)
		for (u32 x = 0; x < cols; ++x)
		{
			const u16 c = (u16)(z * (cols + 1) + x);
			const u16 n = (u16)(c + cols + 1);
			const u16 idx[6] = {c, n, (u16)(c + 1), (u16)(c + 1), n, (u16)(n + 1)};
			for (u16 i : idx)
				b->Indices.push_back(i);
		}
	b->recalculateBoundingBox();
	SMesh* m = new SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

//! 10,000 triangles on 5,151 shared vertices.
SMesh* tenThousandTriangles()
{
	return makeGrid(100, 50);
}

void BM_Normals(benchmark::State& state, bool smooth, bool angleWeighted)
{
	SMesh* m = tenThousandTriangles();
	for (auto _ : state)
	{
		manip.recalculateNormals(m, smooth, angleWeighted);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * manip.getPolyCount(m));
	m->drop();
}
BENCHMARK_CAPTURE(BM_Normals, flat, false, false);
BENCHMARK_CAPTURE(BM_Normals, smoothed, true, false);
BENCHMARK_CAPTURE(BM_Normals, angle_weighted, true, true);

void BM_Tangents(benchmark::State& state, bool smooth, bool angleWeighted)
{
	SMesh* m = tenThousandTriangles();
	for (auto _ : state)
	{
		IMesh* t = manip.createMeshWithTangents(m, true, smooth, angleWeighted);
		benchmark::DoNotOptimize(t);
		t->drop();
	}
	state.SetItemsProcessed(state.iterations() * manip.getPolyCount(m));
	m->drop();
}
BENCHMARK_CAPTURE(BM_Tangents, unsmoothed, false, false);
BENCHMARK_CAPTURE(BM_Tangents, smoothed, true, false);
BENCHMARK_CAPTURE(BM_Tangents, angle_weighted, true, true);

//! A triangle soup of about `vertices` vertices (three per triangle, every grid point
//! repeated by the triangles around it), as loaders hand over before welding.
IMesh* soup(u32 vertices)
{
	const u32 triangles = vertices / 3;
	const u32 cols = (u32)std::sqrt((f64)triangles / 2.0) + 1;
	const u32 rows = (triangles / 2 + cols - 1) / cols;
	SMesh* grid = makeGrid(cols, rows);
	SMeshBuffer* b = (SMeshBuffer*)grid->getMeshBuffer(0);
	b->Indices.set_used(triangles * 3);
	IMesh* s = manip.createMeshUniquePrimitives(grid);
	grid->drop();
	return s;
}

void BM_Weld(benchmark::State& state)
{
	IMesh* s = soup((u32)state.range(0));
	const u32 before = s->getMeshBuffer(0)->getVertexCount();
	u32 after = 0;
	for (auto _ : state)
	{
		IMesh* w = manip.createMeshWelded(s, 0.0001f);
		after = w->getMeshBuffer(0)->getVertexCount();
		w->drop();
	}
	state.counters["vertices_in"] = before;
	state.counters["vertices_out"] = after;
	s->drop();
}
BENCHMARK(BM_Weld)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
