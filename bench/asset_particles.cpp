// The asset format's particle systems: one update of all nine models with one
// gravity force, plus the quad rebuild, and the quad rebuild alone beside a glm
// loop writing the same interleaved quads (position, normal, texture
// coordinates through each particle's texture matrix, colour) and the same
// 16-bit indices from the same particles. No Debian library runs this particle
// model, so the update's figure is instructions per particle per frame.
//  - tick<N>/engine: update + rebuild of N live particles.
//  - quads<N>/engine, quads<N>/glm: the rebuild alone; the ratio is printed after the run.
//
// Instructions under callgrind: run one case alone and collect only its measured function,
//   valgrind --tool=callgrind --toggle-collect='*measured*' ./bench_asset_particles --callgrind tick 10000 20
// (cases: tick, quads, glm); Ir divided by the repeats and the particles is the figure.

#include "bench/support/RatioReporter.h"
#include "engine/ps/CPSQuadMeshBuffer.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PForces.h"
#include "engine/ps/PRenderDataBillboardModel.h"
#include "engine/ps/PSManager.h"
#include "engine/video/SMaterial.h"

#include <glm/glm.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

struct SAssetParticles
{
	explicit SAssetParticles(u32 count)
		: System(ps::PSManager::getInstance().createParticleSystem()), Quad(new ps::CPSQuadMeshBuffer())
	{
		ps::IParticleSystem& s = *System;
		*static_cast<scene::IMeshBuffer**>(s.getParameter("RenderMesh")) = Quad;
		*static_cast<s32*>(s.getParameter("MaxParticles")) = static_cast<s32>(count);
		*static_cast<s32*>(s.getParameter("EmitterType")) = 1;
		s.setParameter("RadiusLength", 10);
		s.setParameter("BirthRate", static_cast<f32>(count));
		s.setParameter("Life", 1e6f);
		s.setParameter("TargetSize", 1);
		s.setParameter("SizeGrowthTime", 0.5f);
		s.setParameter("Speed", 2);
		s.setParameter("SpeedVariation", 0.5f);
		// a gravity node turned so that its Z axis points down
		Gravity.Matrix = &Down;
		Gravity.Strength = 9.8f;
		Gravity.Decay = 0;
		Gravity.Type = 0;
		Down[9] = -1;
		Down[10] = 0;
		Down[6] = 1;
		Down[5] = 0;
		s.setWorldMatrixPtr(&World);
		s.init();
		s.addPForce(new ps::PForceProxy<ps::PGravity>(&Gravity, 0, nullptr));
		// one second at count per second: count particles, then no more births
		s.update(1.f);
		s.setParameter("BirthRate", 0);
		View = static_cast<core::CMatrix4<f32>*>(s.getParameter("ViewMatrix"));
		(*View)[0] = 0.8f;
		(*View)[8] = 0.6f;
		(*View)[2] = -0.6f;
		(*View)[10] = 0.8f;
		View->setKnownIdentity(false);
	}
	~SAssetParticles()
	{
		delete System;
		Quad->drop();
	}
	ps::IParticleSystem* System;
	ps::CPSQuadMeshBuffer* Quad;
	ps::PGravityParams Gravity;
	core::CMatrix4<f32> Down;
	core::CMatrix4<f32> World;
	core::CMatrix4<f32>* View;
	f32 Now = 1.f;
	int Key = 0;
};

__attribute__((noinline)) void measuredTick(SAssetParticles& s)
{
	s.Now += 0.016f;
	s.System->update(s.Now);
	benchmark::DoNotOptimize(s.System->getRenderData(++s.Key));
}

__attribute__((noinline)) void measuredQuads(SAssetParticles& s)
{
	benchmark::DoNotOptimize(s.System->getRenderData(++s.Key));
}

// ---- the same quads written by a glm loop

struct SGlmQuads
{
	explicit SGlmQuads(SAssetParticles& source) : Particles(source.System->begin(), source.System->end())
	{
		const core::CMatrix4<f32>& v = *source.View;
		Right = glm::vec3(v[0], v[4], v[8]) * 0.5f;
		Up = glm::vec3(v[1], v[5], v[9]) * 0.5f;
		Normal = glm::vec3(v[2], v[6], v[10]);
		Colour = source.Quad->getMaterial().getDiffuseColor().color;
		Vertices.resize(Particles.size() * 4 * 9);
		Indices.reserve(Particles.size() * 6);
	}
	std::vector<ps::SParticle> Particles;
	glm::vec3 Right, Up, Normal;
	u32 Colour;
	std::vector<f32> Vertices;
	std::vector<u16> Indices;
};

__attribute__((noinline)) void measuredGlm(SGlmQuads& q)
{
	const glm::vec3 corners[4] = {q.Up - q.Right, -q.Right - q.Up, q.Right - q.Up, q.Right + q.Up};
	const glm::vec2 uv[4] = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
	q.Indices.clear();
	f32* out = q.Vertices.data();
	u16 base = 0;
	for (const ps::SParticle& p : q.Particles)
	{
		const glm::vec3 pos(p.pos.X, p.pos.Y, p.pos.Z);
		const u32 colour = (p.animOffset != 0 || p.animLength != 0) ? p.color.color : q.Colour;
		const glm::mat3x2 m(p.texMatrix[0], p.texMatrix[3], p.texMatrix[1], p.texMatrix[4], p.texMatrix[2], p.texMatrix[5]);
		for (int i = 0; i < 4; ++i)
		{
			const glm::vec3 v = pos + corners[i] * p.size;
			const glm::vec2 t = m * glm::vec3(uv[i], 1);
			std::memcpy(out, &v, 12);
			std::memcpy(out + 3, &q.Normal, 12);
			std::memcpy(out + 6, &t, 8);
			std::memcpy(out + 8, &colour, 4);
			out += 9;
		}
		for (u16 k : {0, 1, 2, 0, 2, 3})
			q.Indices.push_back(static_cast<u16>(base + k));
		base = static_cast<u16>(base + 4);
	}
	benchmark::DoNotOptimize(q.Vertices.data());
}

void BM_Tick(benchmark::State& st)
{
	SAssetParticles s(static_cast<u32>(st.range(0)));
	for (auto _ : st)
		measuredTick(s);
	st.counters["particles"] = s.System->getParticleCount();
}

void BM_Quads(benchmark::State& st)
{
	SAssetParticles s(static_cast<u32>(st.range(0)));
	for (auto _ : st)
		measuredQuads(s);
	st.counters["particles"] = s.System->getParticleCount();
}

void BM_Glm(benchmark::State& st)
{
	SAssetParticles s(static_cast<u32>(st.range(0)));
	SGlmQuads q(s);
	for (auto _ : st)
		measuredGlm(q);
	st.counters["particles"] = static_cast<double>(q.Particles.size());
}

int runCallgrindCase(const char* which, u32 count, int repeats)
{
	SAssetParticles s(count);
	if (!std::strcmp(which, "tick"))
		for (int r = 0; r < repeats; ++r)
			measuredTick(s);
	else if (!std::strcmp(which, "quads"))
		for (int r = 0; r < repeats; ++r)
			measuredQuads(s);
	else if (!std::strcmp(which, "glm"))
	{
		SGlmQuads q(s);
		for (int r = 0; r < repeats; ++r)
			measuredGlm(q);
	}
	else
		return 1;
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], static_cast<u32>(std::atoi(argv[3])), std::atoi(argv[4]));
	for (long n : {1000L, 10000L})
	{
		benchmark::RegisterBenchmark(("tick" + std::to_string(n) + "/engine").c_str(), BM_Tick)->Arg(n);
		benchmark::RegisterBenchmark(("quads" + std::to_string(n) + "/engine").c_str(), BM_Quads)->Arg(n);
		benchmark::RegisterBenchmark(("quads" + std::to_string(n) + "/glm").c_str(), BM_Glm)->Arg(n);
	}
	return kvbench::runWithRatios(argc, argv, "engine");
}
