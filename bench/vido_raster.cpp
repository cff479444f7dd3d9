// The community UI's software raster routines on a 480 x 320 block of 16-bit
// pixels beside SDL_gfx and SDL 1.2 on a surface of the same size and format:
// filled rectangles (FillRect16 / boxRGBA), lines (DrawLine16 / lineRGBA) and a
// keyed 8-bit blit through a palette (BlitD16S8PK / SDL_BlitSurface of a
// colour-keyed 8-bit surface).
#include "bench/support/RatioReporter.h"
#include "community/graphics/VidoRaster.h"

#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>

#include <cstdint>
#include <vector>

namespace
{

const int W = 480, H = 320;

struct Target
{
	SDL_Surface* surface;
	Target() { surface = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 16, 0xF800, 0x07E0, 0x001F, 0); }
	~Target() { SDL_FreeSurface(surface); }
	uint16_t* pixels() { return static_cast<uint16_t*>(surface->pixels); }
	int pitch() const { return surface->pitch; }
};

// 40 rectangles and 200 lines over the block
struct Shape
{
	int x, y, w, h;
};
const std::vector<Shape>& shapes(int count, bool lines)
{
	static std::vector<Shape> rects, segments;
	std::vector<Shape>& v = lines ? segments : rects;
	if (v.empty())
	{
		unsigned seed = lines ? 3 : 9;
		for (int i = 0; i < count; ++i)
		{
			auto next = [&seed](int n) {
				seed = seed * 1103515245u + 12345u;
				return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
			};
			const int x = next(W - 100), y = next(H - 100);
			v.push_back({x, y, 8 + next(90), 8 + next(90)});
		}
	}
	return v;
}

void BM_FillVido(benchmark::State& state)
{
	Target t;
	for (auto _ : state)
		for (const Shape& s : shapes(40, false))
			vido::FillRect16(reinterpret_cast<uint8_t*>(t.pixels()) + s.y * t.pitch() + 2 * s.x, s.w, s.h, t.pitch(),
				0x07E0);
	state.SetItemsProcessed(state.iterations() * 40);
}

void BM_FillSdlGfx(benchmark::State& state)
{
	Target t;
	for (auto _ : state)
		for (const Shape& s : shapes(40, false))
			boxRGBA(t.surface, static_cast<Sint16>(s.x), static_cast<Sint16>(s.y), static_cast<Sint16>(s.x + s.w - 1),
				static_cast<Sint16>(s.y + s.h - 1), 0, 255, 0, 255);
	state.SetItemsProcessed(state.iterations() * 40);
}

void BM_LineVido(benchmark::State& state)
{
	Target t;
	for (auto _ : state)
		for (const Shape& s : shapes(200, true))
			vido::DrawLine16(reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels()) + s.y * t.pitch()) + s.x,
				s.w, s.h, t.pitch(), 0xF800);
	state.SetItemsProcessed(state.iterations() * 200);
}

void BM_LineSdlGfx(benchmark::State& state)
{
	Target t;
	for (auto _ : state)
		for (const Shape& s : shapes(200, true))
			lineRGBA(t.surface, static_cast<Sint16>(s.x), static_cast<Sint16>(s.y), static_cast<Sint16>(s.x + s.w),
				static_cast<Sint16>(s.y + s.h), 255, 0, 0, 255);
	state.SetItemsProcessed(state.iterations() * 200);
}

// the source: 8-bit indices with every eighth the key
struct Source
{
	std::vector<uint8_t> indices;
	uint16_t palette16[256];
	Source() : indices(static_cast<size_t>(W * H))
	{
		for (size_t i = 0; i < indices.size(); ++i)
			indices[i] = static_cast<uint8_t>(i % 8 == 0 ? 0 : 1 + (i * 7) % 255);
		for (int c = 0; c < 256; ++c)
			palette16[c] = static_cast<uint16_t>(c * 0x0821);
		palette16[0] = 0xF81F;
	}
};

void BM_BlitVido(benchmark::State& state)
{
	Target t;
	Source s;
	vido::BlitParam p{};
	p.width = W;
	p.height = H;
	p.srcPitch = W;
	p.dstStep = 2;
	p.dstRowStep = static_cast<int16_t>(t.pitch());
	p.palette = s.palette16;
	p.colorKey = 0xF81F;
	for (auto _ : state)
		vido::BlitD16S8PK(t.pixels(), s.indices.data(), &p);
	state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_BlitSdl(benchmark::State& state)
{
	Target t;
	Source s;
	SDL_Surface* src = SDL_CreateRGBSurfaceFrom(s.indices.data(), W, H, 8, W, 0, 0, 0, 0);
	SDL_Color colours[256];
	for (int c = 0; c < 256; ++c)
	{
		const uint16_t v = s.palette16[c];
		colours[c] = SDL_Color{static_cast<Uint8>((v >> 8) & 0xF8), static_cast<Uint8>((v >> 3) & 0xFC),
			static_cast<Uint8>((v << 3) & 0xF8), 0};
	}
	SDL_SetColors(src, colours, 0, 256);
	SDL_SetColorKey(src, SDL_SRCCOLORKEY, 0);
	for (auto _ : state)
		SDL_BlitSurface(src, nullptr, t.surface, nullptr);
	state.SetItemsProcessed(state.iterations() * W * H);
	SDL_FreeSurface(src);
}

BENCHMARK(BM_FillVido)->Name("fill_rect_40/vido");
BENCHMARK(BM_FillSdlGfx)->Name("fill_rect_40/sdl_gfx");
BENCHMARK(BM_LineVido)->Name("line_200/vido");
BENCHMARK(BM_LineSdlGfx)->Name("line_200/sdl_gfx");
BENCHMARK(BM_BlitVido)->Name("keyed_blit_8to16/vido");
BENCHMARK(BM_BlitSdl)->Name("keyed_blit_8to16/sdl");

} // namespace

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "vido"); }
