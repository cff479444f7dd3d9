// The GL driver's frame beside a raw GL loop that draws the same geometry with one
// glDrawElements per draw. GL calls go through the driver's table of entry points,
// counted and not executed, so the figures are the driver's own work and the calls
// it makes; no GL context is needed.
//
// Benchmarks: "frame/<draws>/<materials>/<driver|batched|large|raw>", "shadow/<on|forced>",
// "quad2d". Counters per frame: draws (glDrawArrays + glDrawElements) and calls (every
// GL call). After the run the program prints the ratios.
//
// Instructions per frame under callgrind: run with --callgrind <case> <frames> and
// collect only the frame function, for example
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' ./bench_gl_driver --callgrind batched/500/1 100
// (cases: driver/<draws>/<materials>, batched/<draws>/<materials>, large/<draws>/<materials>
// (batching with the capacity raised as a game may: 2 MB of vertices, 1 MB of indices),
// raw/<draws>/<materials>,
// quad2d/<quads>); Ir divided by the frames is the cost of one frame.

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/gl/GLFunctions.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{

// N small lists of 20 to 64 vertices, each a fan cut into a triangle list
struct SScene
{
	struct SDraw
	{
		std::vector<S3DVertex> Vertices;
		std::vector<u16> Indices;
		core::CMatrix4<f32> World;
	};
	std::vector<SDraw> Draws;

	explicit SScene(u32 n)
	{
		Draws.resize(n);
		for (u32 i = 0; i < n; ++i)
		{
			SDraw& d = Draws[i];
			const u32 v = 20 + (i * 7) % 45;
			d.Vertices.resize(v);
			for (u32 k = 0; k < v; ++k)
			{
				const f32 a = 6.2831855f * k / v;
				d.Vertices[k] = S3DVertex((f32)(k % 7), (f32)(k % 5), a, 0, 0, 1, SColor(255, 200, 100, k * 3), 0, 0);
			}
			for (u32 k = 1; k + 1 < v; ++k)
			{
				d.Indices.push_back(0);
				d.Indices.push_back((u16)k);
				d.Indices.push_back((u16)(k + 1));
			}
			d.World.setTranslation(core::vector3d<f32>((f32)(i % 40), (f32)(i / 40), 0.f));
		}
	}
};

// materials that differ in type (and so in GL state), none with textures
std::vector<SMaterial> materials(u32 count)
{
	const E_MATERIAL_TYPE types[5] = {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR, EMT_TRANSPARENT_VERTEX_ALPHA,
		EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, EMT_TRANSPARENT_ALPHA_CHANNEL};
	std::vector<SMaterial> m(count);
	for (u32 i = 0; i < count; ++i)
	{
		m[i].setMaterialType(types[i % 5]);
		m[i].setFlag(EMF_LIGHTING, false);
	}
	return m;
}

// exposes the reset flag, to measure a frame in which every state is sent again
class CBenchDriver : public COpenGLESDriver
{
public:
	using COpenGLESDriver::COpenGLESDriver;
	void forceResend() { ResetRenderStates = true; }
};

CBenchDriver* makeDriver()
{
	SVezirariCreationParameters p;
	p.WindowSize = core::dimension2d<s32>(320, 480);
	CBenchDriver* d = new CBenchDriver(p, nullptr);
	d->initDriver(p.WindowSize, false, false);
	return d;
}

struct SEnv
{
	SEnv() : Counter(false)
	{
		// as the engine device does
		setProcessBufferHeapSize(262144);
		Driver = makeDriver();
	}
	~SEnv()
	{
		Driver->drop();
		setProcessBufferHeapSize(0);
	}
	CGLCallCounter Counter;
	CBenchDriver* Driver;
};

__attribute__((noinline)) void measuredFrameDriver(CBenchDriver* d, const SScene& s,
	const std::vector<SMaterial>& m, bool forceResend)
{
	d->beginScene();
	for (u32 i = 0; i < s.Draws.size(); ++i)
	{
		const SScene::SDraw& dr = s.Draws[i];
		d->setMaterial(m[i % m.size()]);
		d->setTransform(ETS_WORLD, dr.World);
		if (forceResend)
			d->forceResend();
		d->drawVertexPrimitiveList(dr.Vertices.data(), dr.Indices.data(), 0, (u32)dr.Vertices.size(),
			(u32)dr.Indices.size() / 3, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT, nullptr);
	}
	d->endScene();
}

// what a renderer without the driver would send: the matrix, the arrays, the blend state
// when the material changes, and one glDrawElements a list
__attribute__((noinline)) void measuredFrameRaw(const SScene& s, u32 materialCount)
{
	const core::CMatrix4<f32> view;
	u32 last = ~0u;
	gl.EnableClientState(GL_COLOR_ARRAY);
	for (u32 i = 0; i < s.Draws.size(); ++i)
	{
		const SScene::SDraw& dr = s.Draws[i];
		const u32 m = i % materialCount;
		if (m != last)
		{
			if (m == 0)
				gl.Disable(GL_BLEND);
			else
			{
				gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
				gl.Enable(GL_BLEND);
			}
			last = m;
		}
		gl.LoadMatrixf((view * dr.World).pointer());
		gl.VertexPointer(3, GL_FLOAT, sizeof(S3DVertex), &dr.Vertices[0].Pos);
		gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(S3DVertex), &dr.Vertices[0].Color);
		gl.DrawElements(GL_TRIANGLES, (GLsizei)dr.Indices.size(), GL_UNSIGNED_SHORT, dr.Indices.data());
	}
	gl.DisableClientState(GL_COLOR_ARRAY);
	gl.Flush();
}

__attribute__((noinline)) void measuredFrame2D(CBenchDriver* d, u32 quads)
{
	d->beginScene();
	d->beginScene2D();
	for (u32 i = 0; i < quads; ++i)
		d->draw2DRectangle(SColor(255, 255, (i * 5) & 0xFF, 0),
			core::rect<s32>((i % 30) * 10, (i / 30) * 10, (i % 30) * 10 + 8, (i / 30) * 10 + 8), nullptr);
	d->endScene2D();
	d->endScene();
}

std::map<std::string, double>& times()
{
	static std::map<std::string, double> t;
	return t;
}

void setCounters(benchmark::State& st, const CGLCallCounter& c, int frames)
{
	st.counters["draws"] = benchmark::Counter((double)c.drawCalls() / frames);
	st.counters["calls"] = benchmark::Counter((double)c.total() / frames);
}

// a game that raises the batch's capacity gives the scratch heap the room for it
void raiseCapacity(CBenchDriver* d)
{
	if (setProcessBufferHeapSize(4u << 20) != 0)
		std::fprintf(stderr, "the scratch heap could not grow\n");
	d->setDynamicBatchCapatity(2u << 20, 1u << 20);
}

void BM_Frame(benchmark::State& st, int mode)
{
	const u32 n = (u32)st.range(0), k = (u32)st.range(1);
	SEnv env;
	const SScene scene(n);
	const std::vector<SMaterial> m = materials(k);
	env.Driver->setOption(EDO_BATCHING, mode == 1 || mode == 3);
	if (mode == 3)
		raiseCapacity(env.Driver);
	int frames = 0;
	env.Counter.reset();
	for (auto _ : st)
	{
		if (mode == 2)
			measuredFrameRaw(scene, k);
		else
			measuredFrameDriver(env.Driver, scene, m, false);
		++frames;
	}
	setCounters(st, env.Counter, frames);
}

void BM_Shadow(benchmark::State& st)
{
	SEnv env;
	const SScene scene(500);
	const std::vector<SMaterial> m = materials(5);
	int frames = 0;
	env.Counter.reset();
	for (auto _ : st)
	{
		measuredFrameDriver(env.Driver, scene, m, st.range(0) != 0);
		++frames;
	}
	setCounters(st, env.Counter, frames);
	st.counters["state_calls"] = benchmark::Counter((double)env.Counter.stateCalls() / frames);
}

void BM_Quad2D(benchmark::State& st)
{
	SEnv env;
	int frames = 0;
	env.Counter.reset();
	for (auto _ : st)
	{
		measuredFrame2D(env.Driver, (u32)st.range(0));
		++frames;
	}
	setCounters(st, env.Counter, frames);
}

const char* const ModeNames[4] = {"driver", "batched", "raw", "large"};

void registerAll()
{
	for (long n : {100, 1000, 2000})
		for (long k : {1, 2, 5})
			for (int mode = 0; mode < 4; ++mode)
			{
				char name[64];
				std::snprintf(name, sizeof(name), "frame/%ld/%ld/%s", n, k, ModeNames[mode]);
				benchmark::RegisterBenchmark(name, [mode](benchmark::State& s) { BM_Frame(s, mode); })
					->Args({n, k})
					->Unit(benchmark::kMicrosecond);
			}
	benchmark::RegisterBenchmark("shadow/on", BM_Shadow)->Arg(0)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("shadow/forced", BM_Shadow)->Arg(1)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("quad2d", BM_Quad2D)->Arg(300)->Unit(benchmark::kMicrosecond);
}

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& r : runs)
			times()[r.benchmark_name()] = r.GetAdjustedRealTime();
		ConsoleReporter::ReportRuns(runs);
	}
};

// --callgrind <case> <frames>: runs one case for the given frames and nothing else
int runCallgrindCase(const char* which, int frames)
{
	SEnv env;
	char kind[16] = {0};
	unsigned a = 0, b = 1;
	if (std::sscanf(which, "%15[^/]/%u/%u", kind, &a, &b) < 2)
		return 1;
	const std::string k = kind;
	if (k == "quad2d")
	{
		for (int f = 0; f < frames; ++f)
			measuredFrame2D(env.Driver, a);
	}
	else
	{
		const SScene scene(a);
		const std::vector<SMaterial> m = materials(b);
		env.Driver->setOption(EDO_BATCHING, k == "batched" || k == "large");
		if (k == "large")
			raiseCapacity(env.Driver);
		for (int f = 0; f < frames; ++f)
		{
			if (k == "raw")
				measuredFrameRaw(scene, b);
			else
				measuredFrameDriver(env.Driver, scene, m, k == "forced");
		}
	}
	std::printf("%s: %u draws, %u GL calls per frame\n", which, env.Counter.drawCalls() / frames,
		env.Counter.total() / frames);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]));
	registerAll();
	benchmark::Initialize(&argc, argv);
	CRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::printf("\ntime ratios (driver / raw loop of one glDrawElements a list):\n");
	for (long n : {100, 1000, 2000})
		for (long k : {1, 2, 5})
		{
			// the registered name, then the arguments
			auto t = [&](const char* mode) {
				char name[64];
				std::snprintf(name, sizeof(name), "frame/%ld/%ld/%s/%ld/%ld", n, k, mode, n, k);
				return times()[name];
			};
			if (t("raw") > 0)
				std::printf("  frame/%ld/%ld  unbatched %.2f  batched %.2f  large batches %.2f\n", n, k,
					t("driver") / t("raw"), t("batched") / t("raw"), t("large") / t("raw"));
		}
	if (times()["shadow/on/0"] > 0)
		std::printf("  shadow forced / shadow on: %.2f\n", times()["shadow/forced/1"] / times()["shadow/on/0"]);
	benchmark::Shutdown();
	return 0;
}
