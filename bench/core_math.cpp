// The engine's 4x4 matrix beside GLM (same matrices, same memory layout: both keep
// the axis images in consecutive floats and the translation in elements 12 to 14),
// and the decimal number reader beside the C library's strtof on the same text.
#include "engine/core/CMatrix4.h"
#include "engine/core/fast_atof.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace ruv;

namespace
{
const size_t kMatrices = 1024;

struct MatrixData
{
	std::vector<core::matrix4> a, b;
	std::vector<glm::mat4> ga, gb;

	MatrixData()
	{
		std::mt19937 rng(12345);
		std::uniform_real_distribution<f32> angle(-3.f, 3.f), offset(-100.f, 100.f), scale(0.5f, 2.f);
		for (size_t i = 0; i < 2 * kMatrices; ++i)
		{
			core::matrix4 m;
			m.setRotationRadians(core::vector3df(angle(rng), angle(rng), angle(rng)));
			m.postScale(core::vector3df(scale(rng), scale(rng), scale(rng)));
			m.setTranslation(core::vector3df(offset(rng), offset(rng), offset(rng)));
			glm::mat4 g;
			std::memcpy(&g[0][0], m.pointer(), sizeof(f32) * 16);
			(i < kMatrices ? a : b).push_back(m);
			(i < kMatrices ? ga : gb).push_back(g);
		}
		// both libraries must compute the same transform from the same floats
		const core::matrix4 p = a[0] * b[0];
		const glm::mat4 gp = ga[0] * gb[0];
		for (int k = 0; k < 16; ++k)
			if (std::abs(p[k] - (&gp[0][0])[k]) > 1e-3f * (1.f + std::abs(p[k])))
			{
				std::fprintf(stderr, "matrix layouts disagree at element %d\n", k);
				std::abort();
			}
	}
};

const MatrixData& matrices()
{
	static const MatrixData data;
	return data;
}

void BM_Product_Engine(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<core::matrix4> out(kMatrices);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			out[i] = d.a[i] * d.b[i];
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

void BM_Product_Glm(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<glm::mat4> out(kMatrices);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			out[i] = d.ga[i] * d.gb[i];
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

// The flagged identity on one side: a copy instead of 64 multiplications.
void BM_ProductWithIdentity_Engine(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<core::matrix4> out(kMatrices);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			out[i] = core::IdentityMatrix * d.b[i];
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

void BM_ProductWithIdentity_Glm(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<glm::mat4> out(kMatrices);
	const glm::mat4 identity(1.f);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			out[i] = identity * d.gb[i];
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

void BM_Inverse_Engine(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<core::matrix4> out(kMatrices);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			d.a[i].getInverse(out[i]);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

void BM_Inverse_Glm(benchmark::State& state)
{
	const MatrixData& d = matrices();
	std::vector<glm::mat4> out(kMatrices);
	for (auto _ : state)
	{
		for (size_t i = 0; i < kMatrices; ++i)
			out[i] = glm::inverse(d.ga[i]);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMatrices);
}

// Mesh-file style numbers: coordinates, colours, a few exponents, separated by spaces.
const std::string& numberText()
{
	static const std::string text = [] {
		std::mt19937 rng(777);
		std::uniform_real_distribution<double> coord(-1000.0, 1000.0), unit(0.0, 1.0);
		std::string s;
		char buf[64];
		for (int i = 0; i < 20000; ++i)
		{
			switch (i % 4)
			{
			case 0:
				std::snprintf(buf, sizeof(buf), "%.6f ", coord(rng));
				break;
			case 1:
				std::snprintf(buf, sizeof(buf), "%.3f ", unit(rng));
				break;
			case 2:
				std::snprintf(buf, sizeof(buf), "%d.%d ", (int)(coord(rng)), i % 10);
				break;
			default:
				std::snprintf(buf, sizeof(buf), "%.4e ", coord(rng) * 1e-5);
				break;
			}
			s += buf;
		}
		return s;
	}();
	return text;
}

void BM_ParseNumbers_FastAtof(benchmark::State& state)
{
	const std::string& text = numberText();
	for (auto _ : state)
	{
		const char* p = text.c_str();
		f32 sum = 0.f;
		while (*p)
		{
			f32 v;
			p = core::fast_atof_advance(p, v);
			sum += v;
			while (*p == ' ')
				++p;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ParseNumbers_Strtof(benchmark::State& state)
{
	const std::string& text = numberText();
	for (auto _ : state)
	{
		const char* p = text.c_str();
		f32 sum = 0.f;
		while (*p)
		{
			char* end;
			const f32 v = std::strtof(p, &end);
			sum += v;
			p = end;
			while (*p == ' ')
				++p;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * text.size());
}
} // namespace

BENCHMARK(BM_Product_Engine);
BENCHMARK(BM_Product_Glm);
BENCHMARK(BM_ProductWithIdentity_Engine);
BENCHMARK(BM_ProductWithIdentity_Glm);
BENCHMARK(BM_Inverse_Engine);
BENCHMARK(BM_Inverse_Glm);
BENCHMARK(BM_ParseNumbers_FastAtof);
BENCHMARK(BM_ParseNumbers_Strtof);

BENCHMARK_MAIN();
