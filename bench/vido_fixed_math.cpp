// The community UI's 16.16 sine, square root and 4 x 4 matrix product beside
// libfixmath on the same inputs (its multiply rounds and saturates; the matrix
// product is the same loop over fix16_mul).
#include "community/graphics/GLTMath.h"
#include "bench/support/RatioReporter.h"

#include <libfixmath/fix16.h>

#include <vector>

namespace
{

const int kValues = 4096;

const std::vector<int32_t>& angles()
{
	// the same angle in turn units (ours) and radians (libfixmath)
	static const std::vector<int32_t> v = [] {
		std::vector<int32_t> r;
		for (int i = 0; i < kValues; ++i)
			r.push_back(i * 7 % 4096);
		return r;
	}();
	return v;
}

const std::vector<int32_t>& radians()
{
	static const std::vector<int32_t> v = [] {
		std::vector<int32_t> r;
		for (int32_t a : angles())
			r.push_back(fix16_mul(a * 16, fix16_pi) / 32); // a / 2048 * pi
		return r;
	}();
	return v;
}

const std::vector<int32_t>& positives()
{
	static const std::vector<int32_t> v = [] {
		std::vector<int32_t> r;
		unsigned seed = 3;
		for (int i = 0; i < kValues; ++i)
		{
			seed = seed * 1664525u + 1013904223u;
			r.push_back(static_cast<int32_t>(seed >> 8)); // up to 256.0
		}
		return r;
	}();
	return v;
}

std::vector<GLTmatrix> matrices()
{
	std::vector<GLTmatrix> m(64);
	for (size_t i = 0; i < m.size(); ++i)
	{
		m[i].SetRotate(static_cast<int32_t>(i * 37), static_cast<int32_t>(i * 11), static_cast<int32_t>(i * 5));
		m[i].m[12] = static_cast<int32_t>(i) * 0x10000;
	}
	return m;
}

void BM_SinGlt(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32_t s = 0;
		for (int32_t a : angles())
			s += GLTSin(a);
		benchmark::DoNotOptimize(s);
	}
	state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SinFix16(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32_t s = 0;
		for (int32_t a : radians())
			s += fix16_sin(a);
		benchmark::DoNotOptimize(s);
	}
	state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SqrtGlt(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32_t s = 0;
		for (int32_t a : positives())
			s += GLTSqrt(a);
		benchmark::DoNotOptimize(s);
	}
	state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SqrtFix16(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32_t s = 0;
		for (int32_t a : positives())
			s += fix16_sqrt(a);
		benchmark::DoNotOptimize(s);
	}
	state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_MatrixGlt(benchmark::State& state)
{
	const std::vector<GLTmatrix> m = matrices();
	for (auto _ : state)
	{
		GLTmatrix acc = m[0];
		for (size_t i = 1; i < m.size(); ++i)
			acc = m[i] * m[i - 1];
		benchmark::DoNotOptimize(acc.m);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.size() - 1));
}

void BM_MatrixFix16(benchmark::State& state)
{
	const std::vector<GLTmatrix> m = matrices();
	for (auto _ : state)
	{
		fix16_t acc[16];
		for (size_t i = 1; i < m.size(); ++i)
		{
			const int32_t* a = m[i].m;
			const int32_t* b = m[i - 1].m;
			for (int c = 0; c < 4; ++c)
				for (int r = 0; r < 4; ++r)
				{
					fix16_t s = 0;
					for (int k = 0; k < 4; ++k)
						s = fix16_add(s, fix16_mul(a[4 * k + r], b[4 * c + k]));
					acc[4 * c + r] = s;
				}
		}
		benchmark::DoNotOptimize(acc);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.size() - 1));
}

BENCHMARK(BM_SinGlt)->Name("sin/vido");
BENCHMARK(BM_SinFix16)->Name("sin/libfixmath");
BENCHMARK(BM_SqrtGlt)->Name("sqrt/vido");
BENCHMARK(BM_SqrtFix16)->Name("sqrt/libfixmath");
BENCHMARK(BM_MatrixGlt)->Name("matrix_product/vido");
BENCHMARK(BM_MatrixFix16)->Name("matrix_product/libfixmath");

} // namespace

int main(int argc, char** argv)
{
	return kvbench::runWithRatios(argc, argv, "vido");
}
