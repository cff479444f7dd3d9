// One page of the community UI on the headless GL ES 1.1 context: 300 region
// draws of texture images under the eight transform codes and 50 filled
// rectangles inside one 2D pass. Timed with Google Benchmark; the instructions
// of one page (all its GL calls included) are counted under callgrind:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*measuredPage*' \
//       ./bench_vido_draw2d --callgrind 20
// Ir divided by 20 pages and by 350 draws is the cost of one draw.
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoGraphicsGL.h"
#include "community/graphics/CVidoStream.h"
#include "platform/gl/GLContext.h"
#include "tools/writers/VidoResourceWriter.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

const int kRegions = 300;
const int kFills = 50;

struct Page
{
	std::unique_ptr<platform::GLContext> context;
	std::unique_ptr<vido::CVidoGraphicsGL> g;
	std::unique_ptr<vido::CGLImage> images[3];
};

vido::CGLImage* texture(uint16_t format, uint16_t type, int side, const std::string& prefix)
{
	std::string data = prefix;
	for (int i = 0; i < side * side * (format == 0x8B97 ? 1 : 4); ++i)
		data += static_cast<char>(i * 31);
	std::string bytes = kvtest::vidoImageStream(format, type, static_cast<uint16_t>(side), static_cast<uint16_t>(side), data);
	vido::CVidoMemoryStream s(&bytes[0], static_cast<int>(bytes.size()));
	return new vido::CGLImage(s, false);
}

bool open(Page& p)
{
	platform::GLContextConfig c;
	c.width = 320;
	c.height = 480;
	c.redBits = c.greenBits = c.blueBits = c.alphaBits = 8;
	p.context.reset(platform::GLContext::createHeadless(c));
	if (!p.context)
		return false;
	p.g.reset(new vido::CVidoGraphicsGL());
	p.images[0].reset(texture(0x1908, 0x1401, 128, ""));
	p.images[1].reset(texture(0x8B97, 0, 256, std::string(512, '\x1F')));
	p.images[2].reset(texture(0x1908, 0x1401, 64, ""));
	return true;
}

__attribute__((noinline)) void measuredPage(Page& p)
{
	vido::CVidoGraphicsGL& g = *p.g;
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	for (int i = 0; i < kRegions; ++i)
	{
		vido::CGLImage* img = p.images[i % 3].get();
		g.EnableTextureBlend(i % 4 == 0);
		g.SetARGBColor(0xC0FFFFFFu - static_cast<unsigned>(i));
		g.DrawRegion(img, (i * 7) % 32, (i * 5) % 32, 24 + i % 16, 16 + i % 24, i % 8, (i * 37) % 500 - 10,
			(i * 23) % 340 - 10, 0);
		if (i % 6 == 0)
		{
			g.SetARGBColor(0x80203040u + static_cast<unsigned>(i));
			g.FillRect((i * 13) % 480, (i * 17) % 320, 40, 12);
		}
	}
	g.EndDraw2D();
}

void BM_Page(benchmark::State& state)
{
	Page p;
	if (!open(p))
	{
		state.SkipWithError(platform::GLContext::lastError());
		return;
	}
	for (auto _ : state)
	{
		measuredPage(p);
		glFinish();
	}
	state.SetItemsProcessed(state.iterations() * (kRegions + kFills));
}

BENCHMARK(BM_Page)->Name("page_300_regions_50_fills")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
	if (argc >= 2 && std::strcmp(argv[1], "--callgrind") == 0)
	{
		const int pages = argc >= 3 ? std::atoi(argv[2]) : 20;
		Page p;
		if (!open(p))
		{
			std::fprintf(stderr, "no GL context: %s\n", platform::GLContext::lastError());
			return 1;
		}
		measuredPage(p); // warm: shaders and textures are made on first use
		glFinish();
		for (int i = 0; i < pages; ++i)
		{
			measuredPage(p);
			glFinish();
		}
		std::printf("%d pages of %d draws\n", pages, kRegions + kFills);
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
