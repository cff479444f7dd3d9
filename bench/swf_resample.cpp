// The SWF player's resample (triangle kernel) and zoom (fixed-point bilinear)
// beside stb_image_resize's triangle filter, 1024 x 1024 RGBA to 333 x 777.
// Jobs are "<job>/<side>"; the program ends with swf/stb ratios.

#include "bench/support/RatioReporter.h"
#include "swf/image/image.h"
#include "swf/image/image_filters.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <memory>

namespace
{
using namespace vqswf;

const int kIn = 1024;
const int kOutW = 333;
const int kOutH = 777;

image_rgba* source()
{
	static std::unique_ptr<image_rgba> im = [] {
		std::unique_ptr<image_rgba> s(create_rgba(kIn, kIn));
		for (int y = 0; y < kIn; ++y)
			for (int x = 0; x < kIn; ++x)
				s->set_pixel(x, y, static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5),
				             static_cast<uint8_t>(x + y));
		return s;
	}();
	return im.get();
}

void Resample_swf(benchmark::State& state)
{
	image_rgba out(kOutW, kOutH);
	for (auto _ : state)
	{
		resample(&out, 0, 0, kOutW - 1, kOutH - 1, source(), 0.0f, 0.0f, kIn - 1.0f, kIn - 1.0f);
		benchmark::DoNotOptimize(out.m_data);
	}
	state.SetItemsProcessed(state.iterations() * kOutW * kOutH);
}

void Zoom_swf(benchmark::State& state)
{
	image_rgba out(kOutW, kOutH);
	for (auto _ : state)
	{
		zoom(source(), &out);
		benchmark::DoNotOptimize(out.m_data);
	}
	state.SetItemsProcessed(state.iterations() * kOutW * kOutH);
}

void Stb(benchmark::State& state)
{
	image_rgba out(kOutW, kOutH);
	for (auto _ : state)
	{
		stbir_resize_uint8_generic(source()->m_data, kIn, kIn, source()->m_pitch, out.m_data, kOutW, kOutH, out.m_pitch,
		                           4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
		                           STBIR_COLORSPACE_LINEAR, nullptr);
		benchmark::DoNotOptimize(out.m_data);
	}
	state.SetItemsProcessed(state.iterations() * kOutW * kOutH);
}
} // namespace

BENCHMARK(Resample_swf)->Name("Resample/swf");
BENCHMARK(Stb)->Name("Resample/stb");
BENCHMARK(Zoom_swf)->Name("Zoom/swf");
BENCHMARK(Stb)->Name("Zoom/stb");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }
