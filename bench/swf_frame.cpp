// A menu-like movie (300 placed instances of 60 shapes and 20 bitmaps) advanced
// and drawn by the render handler over the engine's null driver, which counts
// the draw calls and executes none; and the triangulation of the same shapes'
// paths beside cairo filling them into an image surface of the stage's size.
//
// Instructions per frame, repeatable, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_swf_frame --instructions
// runs 10 warm frames, then 100 instrumented ones dumped as "frames_100".
#include "bench/support/RatioReporter.h"
#include "engine/video/CNullDriver.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/mesh.h"
#include "swf/render/render_handler.h"
#include "tools/writers/SwfWriter.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace kvtest;

namespace
{
const int kShapes = 60;
const int kBitmaps = 20;
const int kInstances = 300;
const int kStageWidth = 320;
const int kStageHeight = 240;

void quiet(bool, const char*) {}

std::string s_movie;

vqswf::vq_file* serve(const char*)
{
	return new vqswf::vq_file(vqswf::vq_file::memory_buffer, static_cast<int>(s_movie.size()), &s_movie[0]);
}

// A panel of shape i: a rounded frame with a hole (even-odd) and a curved tab,
// at most 60 by 40 pixels, in twips.
struct Outline
{
	struct Point
	{
		int x, y, cx, cy;
		bool curve, move;
	};
	std::vector<Point> points;
};

Outline panel(int i)
{
	const int w = (30 + i % 30) * 20;
	const int h = (20 + i % 20) * 20;
	const int r = 80 + (i % 5) * 20;
	Outline o;
	auto move = [&o](int x, int y) { o.points.push_back({x, y, 0, 0, false, true}); };
	auto line = [&o](int x, int y) { o.points.push_back({x, y, 0, 0, false, false}); };
	auto curve = [&o](int cx, int cy, int x, int y) { o.points.push_back({x, y, cx, cy, true, false}); };
	move(r, 0);
	line(w - r, 0);
	curve(w, 0, w, r);
	line(w, h - r);
	curve(w, h, w - r, h);
	line(r, h);
	curve(0, h, 0, h - r);
	line(0, r);
	curve(0, 0, r, 0);
	// the hole
	move(w / 4, h / 4);
	line(w * 3 / 4, h / 4);
	line(w * 3 / 4, h * 3 / 4);
	curve(w / 2, h, w / 4, h * 3 / 4);
	line(w / 4, h / 4);
	return o;
}

std::string shapeTag(int id, int i)
{
	SwfShape s(32);
	const SwfColor c{(i * 40) & 255, (i * 90) & 255, (i * 20 + 100) & 255, 255};
	if (i % 3 == 0)
		s.gradientFill(0x10, swfScaleTranslation(0x4000, 0x4000, 600, 400), {{0, c}, {255, SwfColor{255, 255, 255, 255}}});
	else
		s.solidFill(c);
	s.lineStyle(20, SwfColor{0, 0, 0, 255}).change(1, -1, 1);
	for (const Outline::Point& p : panel(i).points)
	{
		if (p.move)
			s.change(-1, -1, -1, true, p.x, p.y);
		else if (p.curve)
			s.curveTo(p.cx, p.cy, p.x, p.y);
		else
			s.lineTo(p.x, p.y);
	}
	return s.tag(id, 0, 1200, 0, 800);
}

std::string bitmapTag(int id, int i)
{
	std::string argb;
	for (int p = 0; p < 16 * 16; ++p)
	{
		argb += static_cast<char>(255);
		argb += static_cast<char>((p * 7 + i * 13) & 255);
		argb += static_cast<char>((p * 3) & 255);
		argb += static_cast<char>(i * 11 & 255);
	}
	return swfDefineBitsLossless(36, id, 5, 16, 16, argb);
}

const std::string& menuMovie()
{
	static std::string movie;
	if (!movie.empty())
		return movie;
	std::string tags;
	for (int i = 0; i < kShapes; ++i)
		tags += shapeTag(1 + i, i);
	for (int i = 0; i < kBitmaps; ++i)
		tags += bitmapTag(100 + i, i);
	for (int frame = 0; frame < 2; ++frame)
	{
		for (int d = 0; d < kInstances; ++d)
		{
			SwfPlace p;
			p.move = frame > 0;
			p.depth = d + 1;
			if (frame == 0)
				p.character_id = d % 4 == 3 ? 100 + d % kBitmaps : 1 + d % kShapes;
			const int x = (d * 37 + frame * 20) % (kStageWidth - 60);
			const int y = (d * 53) % (kStageHeight - 40);
			p.matrix = swfTranslation(x * 20, y * 20);
			tags += swfPlaceObject2(p);
		}
		tags += swfShowFrame();
	}
	movie = swfMovie(tags + swfTag(0, ""), false, 8, 2);
	return movie;
}

// The null driver, counting the draw calls it is given.
class CountingDriver : public ruv::video::CNullDriver
{
public:
	CountingDriver()
	    : CNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(kStageWidth, kStageHeight))
	{
	}
	void drawVertexPrimitiveList(const void* vertices, const void* indices, ruv::u32 vertex_start,
	                             ruv::u32 vertex_end, ruv::u32 primitives, ruv::video::E_VERTEX_TYPE vertex_type,
	                             ruv::scene::E_PRIMITIVE_TYPE type, ruv::video::E_INDEX_TYPE index_type,
	                             ruv::video::IDriverBinding** binding) override
	{
		++Calls;
		Primitives += primitives;
		CNullDriver::drawVertexPrimitiveList(vertices, indices, vertex_start, vertex_end, primitives, vertex_type,
		                                     type, index_type, binding);
	}
	uint64_t Calls = 0;
	uint64_t Primitives = 0;
};

// A player with the movie's root, drawing over a null driver.
struct Scene
{
	Scene()
	{
		s_movie = menuMovie();
		vqswf::register_log_callback(quiet);
		vqswf::register_file_opener_callback(serve);
		Driver = new CountingDriver();
		Handler = vqswf::create_render_handler_vezirari(Driver);
		vqswf::set_render_handler(Handler);
		Player = new vqswf::player(nullptr);
		vqswf::movie_def_impl* def = Player->create_movie("menu.swf");
		Root = def ? def->create_instance() : nullptr;
	}
	~Scene()
	{
		Root = nullptr;
		Player = nullptr;
		vqswf::set_render_handler(nullptr);
		delete Handler;
		Driver->drop();
	}
	void frame()
	{
		Root->advance(1.0f / 30.0f, false);
		Root->display();
	}
	CountingDriver* Driver;
	vqswf::render_handler* Handler;
	vqswf::smart_ptr<vqswf::player> Player;
	vqswf::smart_ptr<vqswf::root> Root;
};

void BM_Frame(benchmark::State& state)
{
	Scene scene;
	if (!scene.Root)
	{
		state.SkipWithError("the movie did not load");
		return;
	}
	const uint64_t calls = scene.Driver->Calls;
	const uint64_t primitives = scene.Driver->Primitives;
	for (auto _ : state)
		scene.frame();
	const double frames = static_cast<double>(state.iterations());
	state.counters["draws/frame"] = static_cast<double>(scene.Driver->Calls - calls) / frames;
	state.counters["triangles/frame"] = static_cast<double>(scene.Driver->Primitives - primitives) / frames;
}

// the panels' paths as the player reads them
std::vector<std::vector<vqswf::path> > panelPaths()
{
	std::vector<std::vector<vqswf::path> > shapes;
	for (int i = 0; i < kShapes; ++i)
	{
		std::vector<vqswf::path> paths;
		vqswf::path current;
		current.m_fill0 = 1;
		for (const Outline::Point& p : panel(i).points)
		{
			if (p.move)
			{
				if (!current.m_edges.empty())
					paths.push_back(current);
				current.m_edges.clear();
				current.m_ax = static_cast<float>(p.x);
				current.m_ay = static_cast<float>(p.y);
			}
			else if (p.curve)
				current.m_edges.push_back(vqswf::edge(p.cx, p.cy, p.x, p.y));
			else
				current.m_edges.push_back(vqswf::edge(p.x, p.y, p.x, p.y));
		}
		paths.push_back(current);
		shapes.push_back(paths);
	}
	return shapes;
}

void BM_TriangulateOurs(benchmark::State& state)
{
	const std::vector<std::vector<vqswf::path> > shapes = panelPaths();
	// half a pixel at the stage's scale
	const float tolerance = 10.0f;
	for (auto _ : state)
		for (const std::vector<vqswf::path>& paths : shapes)
		{
			vqswf::mesh_set ms(paths, 1, 0, tolerance);
			benchmark::DoNotOptimize(ms.get_meshes().data());
		}
	state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_TriangulateCairo(benchmark::State& state)
{
	const std::vector<std::vector<vqswf::path> > shapes = panelPaths();
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kStageWidth, kStageHeight);
	cairo_t* cr = cairo_create(surface);
	cairo_scale(cr, 1.0 / 20.0, 1.0 / 20.0);
	cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
	cairo_set_source_rgb(cr, 1.0, 0.5, 0.0);
	for (auto _ : state)
		for (const std::vector<vqswf::path>& paths : shapes)
		{
			for (const vqswf::path& p : paths)
			{
				double x = p.m_ax;
				double y = p.m_ay;
				cairo_move_to(cr, x, y);
				for (const vqswf::edge& e : p.m_edges)
				{
					if (e.is_straight())
						cairo_line_to(cr, e.m_ax, e.m_ay);
					else
					{
						// the quadratic as a cubic
						const double c1x = x + 2.0 / 3.0 * (e.m_cx - x), c1y = y + 2.0 / 3.0 * (e.m_cy - y);
						const double c2x = e.m_ax + 2.0 / 3.0 * (e.m_cx - e.m_ax);
						const double c2y = e.m_ay + 2.0 / 3.0 * (e.m_cy - e.m_ay);
						cairo_curve_to(cr, c1x, c1y, c2x, c2y, e.m_ax, e.m_ay);
					}
					x = e.m_ax;
					y = e.m_ay;
				}
			}
			cairo_fill(cr);
		}
	cairo_surface_flush(surface);
	benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
	state.SetItemsProcessed(state.iterations() * kShapes);
}

int countInstructions()
{
	Scene scene;
	if (!scene.Root)
		return 1;
	for (int i = 0; i < 10; ++i)
		scene.frame();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		scene.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("frames_100");
	std::printf("100 frames of %d instances, %.0f draw calls a frame; divide the dump's instructions by 100\n",
	            kInstances, static_cast<double>(scene.Driver->Calls) / 110.0);
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	benchmark::RegisterBenchmark("Frame/vqswf", BM_Frame);
	benchmark::RegisterBenchmark("Triangulate/vqswf", BM_TriangulateOurs);
	benchmark::RegisterBenchmark("Triangulate/cairo", BM_TriangulateCairo);
	benchmark::Initialize(&argc, argv);
	kvbench::RatioReporter reporter("vqswf");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
