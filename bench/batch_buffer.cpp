// Batch-buffer vertex conversion, index appends and material sort keys, beside a plain
// hand-written loop doing the same conversion on the same input.
//
// Run under callgrind for repeatable instruction counts:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_batch_buffer --instructions
// Each case is then run once with instrumentation on and dumped under its own name.
#include "engine/core/ruvArray.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/SMaterial.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
const u32 kVertices = 4096;

// A null driver that keeps its transforms, as the GL driver does.
class BenchDriver : public CNullDriver
{
public:
	BenchDriver() : CNullDriver(0, core::dimension2d<s32>(480, 320)) {}
	void setTransform(E_TRANSFORMATION_STATE s, const core::CMatrix4<f32>& m) override { M[s] = m; }
	const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE s) const override { return M[s]; }
	core::CMatrix4<f32> M[ETS_COUNT];
};

struct Source
{
	std::vector<S3DVertex> Vertices;
	std::vector<s16> Positions16;
	S3DVertexComponentArrays Float;
	S3DVertexComponentArrays Short;

	Source()
	{
		Vertices.resize(kVertices);
		Positions16.resize(kVertices * 3);
		for (u32 i = 0; i < kVertices; ++i)
		{
			const f32 f = (f32)i;
			Vertices[i] = S3DVertex(f * 0.5f, f * 0.25f, -f, 0.f, 1.f, 0.f, SColor(255, i & 255, 128, 7),
			                        f / kVertices, 1.f - f / kVertices);
			Positions16[i * 3] = (s16)(i * 7);
			Positions16[i * 3 + 1] = (s16)(i * 3 - 5000);
			Positions16[i * 3 + 2] = (s16)(-(s32)i);
		}
		std::memset(&Float, 0, sizeof(Float));
		Float = Vertices.data();
		Short = Float;
		Short.Position.Type = ECT_SHORT;
		Short.Position.Data = Positions16.data();
		Short.Position.Stride = 6;
		for (u32 a = 0; a < 3; ++a)
		{
			Short.PositionScale[a] = 0.01f;
			Short.PositionOffset[a] = (f32)a;
		}
	}
};

core::CMatrix4<f32> worldMatrix()
{
	core::CMatrix4<f32> m;
	m.setRotationDegrees(core::vector3d<f32>(10.f, 20.f, 30.f));
	m[12] = 5.f;
	m[13] = -2.f;
	m[14] = 1.f;
	return m;
}

// One conversion case: the batch under test and the plain loop that does the same work.
struct Case
{
	const char* Name;
	u32 Mask;
	bool World;
	bool Short;
	bool TextureMatrix;
	bool Diffuse;
};

const Case kCases[] = {
    {"float_identity", 0x17, false, false, false, false}, {"float_world", 0x17, true, false, false, false},
    {"short_positions", 0x17, true, true, false, false},  {"texture_matrix", 0x17, false, false, true, false},
    {"diffuse", 0x17, false, false, false, true},
};

struct Setup
{
	BenchDriver Driver;
	CBatchBuffer Batch;
	Source Src;
	std::vector<u8> Plain;

	explicit Setup(const Case& c) : Batch(&Driver)
	{
		if (c.World)
			Driver.setTransform(ETS_WORLD, worldMatrix());
		if (c.TextureMatrix)
		{
			core::CMatrix4<f32> t;
			t[8] = 0.25f;
			t[0] = 2.f;
			Driver.setTransform(ETS_TEXTURE_0, t);
		}
		SMaterial& m = Batch.getMaterial();
		if (c.Diffuse)
		{
			m.setFlag(EMF_COLOR_MATERIAL, false);
			m.setDiffuseColor(SColor(255, 9, 8, 7));
		}
		else
			m.setFlag(EMF_LIGHTING, false);
		Batch.setVertexBuffer(0, kVertices * 36, true, false);
		Batch.commitMaterialChanges(c.Mask);
		Plain.resize(kVertices * 36);
	}

	void runBatch(const Case& c)
	{
		Batch.Buffers.VertexEnd = Batch.Buffers.VertexBegin;
		if (c.Diffuse)
		{
			// the first append turns the request on; keep the substitution path for every run
			Batch.getMaterial().setFlag(EMF_COLOR_MATERIAL, false);
			Batch.getMaterial().setFlag(EMF_LIGHTING, true);
		}
		Batch.append(c.Short ? Src.Short : Src.Float, 0, (u16)kVertices);
	}
};

// The baseline: a direct loop over the standard vertices into the same 36-byte layout.
__attribute__((noinline)) void plainConvert(const Case& c, const Source& src, const core::CMatrix4<f32>& w,
                                            const core::CMatrix4<f32>& t, SColor diffuse, u8* out)
{
	const f32* m = w.pointer();
	const f32* tm = t.pointer();
	for (u32 i = 0; i < kVertices; ++i, out += 36)
	{
		const S3DVertex& v = src.Vertices[i];
		f32 p[3] = {v.Pos.X, v.Pos.Y, v.Pos.Z};
		if (c.Short)
		{
			const s16* r = &src.Positions16[i * 3];
			for (u32 a = 0; a < 3; ++a)
				p[a] = r[a] * src.Short.PositionScale[a] + src.Short.PositionOffset[a];
		}
		f32 n[3] = {v.Normal.X, v.Normal.Y, v.Normal.Z};
		if (c.World)
		{
			const f32 x = p[0], y = p[1], z = p[2];
			p[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
			p[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
			p[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
			const f32 nx = n[0], ny = n[1], nz = n[2];
			n[0] = m[0] * nx + m[4] * ny + m[8] * nz;
			n[1] = m[1] * nx + m[5] * ny + m[9] * nz;
			n[2] = m[2] * nx + m[6] * ny + m[10] * nz;
		}
		f32 uv[2] = {v.TCoords.X, v.TCoords.Y};
		if (c.TextureMatrix)
		{
			const f32 u = uv[0], vv = uv[1];
			uv[0] = tm[0] * u + tm[4] * vv + tm[8];
			uv[1] = tm[1] * u + tm[5] * vv + tm[9];
		}
		const SColor col = c.Diffuse ? diffuse : v.Color;
		std::memcpy(out, p, 12);
		std::memcpy(out + 12, n, 12);
		std::memcpy(out + 24, &col, 4);
		std::memcpy(out + 28, uv, 8);
	}
}

void runPlain(Setup& s, const Case& c)
{
	plainConvert(c, s.Src, s.Driver.getTransform(ETS_WORLD), s.Driver.getTransform(ETS_TEXTURE_0),
	             SColor(255, 9, 8, 7), s.Plain.data());
}

void BM_Convert(benchmark::State& state, const Case* c)
{
	Setup s(*c);
	for (auto _ : state)
	{
		s.runBatch(*c);
		benchmark::DoNotOptimize(s.Batch.Buffers.VertexBegin);
	}
	state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_ConvertPlain(benchmark::State& state, const Case* c)
{
	Setup s(*c);
	for (auto _ : state)
	{
		runPlain(s, *c);
		benchmark::DoNotOptimize(s.Plain.data());
	}
	state.SetItemsProcessed(state.iterations() * kVertices);
}

// Index appends: triangle lists copied as they are (first vertex = vertex count) or rebased.
struct IndexSetup
{
	CBatchBuffer Batch;
	std::vector<u16> Indices;

	IndexSetup() : Batch((IVideoDriver*)0)
	{
		Batch.setVertexBuffer(0, 12 * 100, true, false);
		Batch.setIndexBuffer(0, kVertices * 3 * 2, true, false);
		Batch.Buffers.VertexEnd = Batch.Buffers.VertexBegin + 12 * 100;
		Indices.resize(kVertices * 3);
		for (u32 i = 0; i < Indices.size(); ++i)
			Indices[i] = (u16)(i % 97);
	}

	void run(u16 firstVertex)
	{
		Batch.Buffers.IndexEnd = Batch.Buffers.IndexBegin;
		Batch.append(Indices.data(), firstVertex, kVertices, scene::EPT_TRIANGLES);
	}
};

__attribute__((noinline)) void plainRebase(const u16* in, u32 count, u16 add, u16* out)
{
	for (u32 i = 0; i < count; ++i)
		out[i] = (u16)(in[i] + add);
}

void BM_IndexAppend(benchmark::State& state, u16 firstVertex)
{
	IndexSetup s;
	for (auto _ : state)
	{
		s.run(firstVertex);
		benchmark::DoNotOptimize(s.Batch.Buffers.IndexBegin);
	}
	state.SetItemsProcessed(state.iterations() * kVertices * 3);
}

void BM_IndexPlain(benchmark::State& state)
{
	IndexSetup s;
	std::vector<u16> out(s.Indices.size());
	for (auto _ : state)
	{
		plainRebase(s.Indices.data(), (u32)s.Indices.size(), 3, out.data());
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * kVertices * 3);
}

// Materials: refreshing stale keys and sorting 10,000 of them with the engine's heap sort.
std::vector<SMaterial> makeMaterials()
{
	std::vector<SMaterial> v(10000);
	for (u32 i = 0; i < v.size(); ++i)
	{
		v[i].setMaterialType((E_MATERIAL_TYPE)(i % 27));
		v[i].setShininess((f32)(i % 13));
		v[i].setFlag(EMF_FOG_ENABLE, (i & 1) != 0);
		v[i].setDiffuseColor(SColor(255, i & 255, 0, 0));
	}
	return v;
}

void BM_KeyRefresh(benchmark::State& state)
{
	std::vector<SMaterial> v = makeMaterials();
	u32 sum = 0;
	for (auto _ : state)
	{
		for (SMaterial& m : v)
		{
			m.setShininess(m.getShininess() + 1.f); // state part stale
			m.setMaterialType((E_MATERIAL_TYPE)((m.getMaterialType() + 1) % 27));
			sum += m.getHashValue();
		}
	}
	benchmark::DoNotOptimize(sum);
	state.SetItemsProcessed(state.iterations() * v.size());
}

void BM_HeapSort(benchmark::State& state)
{
	const std::vector<SMaterial> src = makeMaterials();
	for (auto _ : state)
	{
		state.PauseTiming();
		core::array<SMaterial> a;
		a.reallocate((u32)src.size());
		for (const SMaterial& m : src)
			a.push_back(m);
		state.ResumeTiming();
		a.sort();
		benchmark::DoNotOptimize(a.pointer());
	}
	state.SetItemsProcessed(state.iterations() * src.size());
}

void BM_StdSort(benchmark::State& state)
{
	const std::vector<SMaterial> src = makeMaterials();
	for (auto _ : state)
	{
		state.PauseTiming();
		std::vector<SMaterial> a(src);
		state.ResumeTiming();
		std::sort(a.begin(), a.end());
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * src.size());
}

// One instrumented run of each case, dumped under its own name.
int countInstructions()
{
	auto measure = [](const std::string& name, const std::function<void()>& f) {
		f(); // warm
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		f();
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT(name.c_str());
	};
	for (const Case& c : kCases)
	{
		Setup s(c);
		measure(std::string("batch_") + c.Name, [&] { s.runBatch(c); });
		measure(std::string("plain_") + c.Name, [&] { runPlain(s, c); });
	}
	IndexSetup is;
	measure("index_copy", [&] { is.run(100); });
	measure("index_rebase", [&] { is.run(0); });
	std::vector<u16> out(is.Indices.size());
	measure("index_plain", [&] { plainRebase(is.Indices.data(), (u32)is.Indices.size(), 3, out.data()); });
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();

	for (const Case& c : kCases)
	{
		benchmark::RegisterBenchmark((std::string("Convert/batch/") + c.Name).c_str(), BM_Convert, &c);
		benchmark::RegisterBenchmark((std::string("Convert/plain/") + c.Name).c_str(), BM_ConvertPlain, &c);
	}
	benchmark::RegisterBenchmark("IndexAppend/batch/copy", BM_IndexAppend, (u16)100);
	benchmark::RegisterBenchmark("IndexAppend/batch/rebase", BM_IndexAppend, (u16)0);
	benchmark::RegisterBenchmark("IndexAppend/plain/rebase", BM_IndexPlain);
	benchmark::RegisterBenchmark("Material/key_refresh", BM_KeyRefresh);
	benchmark::RegisterBenchmark("Material/heap_sort_10000", BM_HeapSort);
	benchmark::RegisterBenchmark("Material/std_sort_10000", BM_StdSort);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
