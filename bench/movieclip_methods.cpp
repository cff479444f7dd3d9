// Script calls of the movie clip methods, Color and Matrix beside a script
// call of an empty native reached the same way (a movie clip method that does
// nothing), and the drawing methods: a 1,000-segment path built by lineTo,
// filled and drawn one frame by the render handler over the engine's null
// driver, beside cairo filling and stroking the same path into an image
// surface of the stage's size. Jobs are "<job>/<side>"; the program ends with
// vqswf/cairo ratios.
//
// Instructions per call, repeatable, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_movieclip_methods --instructions
// runs each case once warm, then 1,000 iterations instrumented, dumped under
// the case's name; per call = instructions / (1,000 x calls per iteration).
#include "bench/support/RatioReporter.h"
#include "bench/support/ScriptBench.h"
#include "engine/video/CNullDriver.h"
#include "swf/base/vqswf_log.h"
#include "swf/playback/player.h"
#include "swf/render/render_handler.h"
#include "tests/support/SwfFixtures.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vqswf;
using kvbench::loop;
using kvtest::SwfAsm;

const int kSegments = 1000;

void nothing(const fn_call&) {}
void quiet(bool, const char*) {}

// object.name(args), the result dropped
SwfAsm& callOn(SwfAsm& a, const SwfAsm& args, int nargs, const SwfAsm& object, const char* name)
{
	a.raw(args.bytes(false)).pushInt(nargs).raw(object.bytes(false)).pushString(name).callMethod().pop();
	return a;
}

SwfAsm var(const char* name) { return SwfAsm().pushString(name).getVariable(); }
SwfAsm reg(int r) { return SwfAsm().pushRegister(r); }
SwfAsm str(const char* s) { return SwfAsm().pushString(s); }

// a new flash.geom object in a register
SwfAsm makeGeom(const char* cls, const SwfAsm& args, int nargs, int r)
{
	SwfAsm a;
	a.raw(args.bytes(false)).pushInt(nargs).raw(var("flash").bytes(false)).pushString("geom").getMember();
	a.pushString(cls).newMethod().storeRegister(r).pop();
	return a;
}

struct Case
{
	const char* name;
	int calls; // method calls per iteration
	SwfAsm setup;
	SwfAsm body;
};

std::vector<Case> cases()
{
	std::vector<Case> out;
	SwfAsm b;
	callOn(b, SwfAsm(), 0, var("clip"), "nothing");
	out.push_back({"empty", 1, SwfAsm(), b});

	b = SwfAsm();
	callOn(b, str("lbl"), 1, var("clip"), "gotoAndStop");
	callOn(b, str("1"), 1, var("clip"), "gotoAndStop");
	out.push_back({"gotoAndStop_label", 2, SwfAsm(), b});

	b = SwfAsm();
	SwfAsm attach;
	attach.pushInt(1).pushString("a").pushString("sym").pushInt(3).raw(var("_root").bytes(false));
	attach.pushString("attachMovie").callMethod().storeRegister(2).pop();
	b.raw(attach.bytes(false));
	callOn(b, SwfAsm(), 0, reg(2), "removeMovieClip");
	out.push_back({"attach_remove", 2, SwfAsm(), b});

	b = SwfAsm();
	callOn(b, var("green"), 1, var("clip"), "swapDepths");
	out.push_back({"swapDepths", 1, SwfAsm(), b});

	b = SwfAsm();
	callOn(b, SwfAsm(), 0, var("clip"), "getDepth");
	out.push_back({"getDepth", 1, SwfAsm(), b});

	SwfAsm color;
	color.raw(var("clip").bytes(false)).pushInt(1).pushString("Color").newObject().storeRegister(2).pop();
	b = SwfAsm();
	callOn(b, reg(1), 1, reg(2), "setRGB");
	out.push_back({"Color_setRGB", 1, color, b});

	SwfAsm geom = makeGeom("Matrix", SwfAsm().pushInt(0).pushInt(0).pushInt(0).pushInt(1).pushInt(0).pushInt(1), 6, 2);
	geom.raw(makeGeom("Matrix", SwfAsm().pushInt(0).pushInt(0).pushInt(0).pushInt(1).pushInt(0).pushInt(1), 6, 3)
	             .bytes(false));
	geom.raw(makeGeom("Point", SwfAsm().pushInt(4).pushInt(3), 2, 4).bytes(false));
	b = SwfAsm();
	callOn(b, reg(3), 1, reg(2), "concat");
	callOn(b, reg(4), 1, reg(2), "transformPoint");
	out.push_back({"Matrix_concat_transformPoint", 2, geom, b});
	return out;
}

// the display fixture movie (or an empty stage) with a program in its first frame
struct MethodMovie
{
	explicit MethodMovie(const SwfAsm& program, bool with_fixture = true)
	{
		register_log_callback(quiet);
		add_builtin(1, "nothing", as_value(nothing));
		kvbench::scriptMovieBytes() = kvtest::swfMovie((with_fixture ? kvtest::swfDisplayFixtureTags() : "") +
		                                                   kvtest::swfDoAction(program.bytes()) +
		                                                   kvtest::swfShowFrame() + kvtest::swfTag(0, ""),
		                                               false);
		register_file_opener_callback(kvbench::openScriptMovie);
		Player = new player(nullptr);
		smart_ptr<movie_def_impl> def = Player->create_movie("methods.swf");
		Root = def->create_instance();
		Player->set_root(Root.get_ptr());
		Movie = static_cast<sprite_instance*>(Root->get_root_movie());
		const array<execute_tag*>& tags = def->get_playlist(0);
		Block = &static_cast<do_action*>(tags[tags.size() - 1])->get_action_buffer();
	}
	void run() { Block->execute(Movie->get_environment()); }

	smart_ptr<player> Player;
	smart_ptr<root> Root;
	sprite_instance* Movie;
	const action_buffer* Block;
};

SwfAsm caseProgram(const Case& c, int count)
{
	SwfAsm program;
	program.raw(c.setup.bytes(false)).raw(loop(c.body, count).bytes(false));
	return program;
}

void BM_Method(benchmark::State& state, const Case* c)
{
	MethodMovie m(caseProgram(*c, 100));
	for (auto _ : state)
		m.run();
	state.SetItemsProcessed(state.iterations() * 100 * c->calls);
}

// the path: a star-like closed polygon of kSegments edges in the stage (pixels)
void pathPoint(int i, double* x, double* y)
{
	const double a = 2.0 * M_PI * i / kSegments;
	const double r = i % 2 ? 100.0 : 60.0;
	*x = 160.0 + r * std::cos(a);
	*y = 120.0 + r * std::sin(a);
}

// a new canvas each run
SwfAsm drawingProgram()
{
	SwfAsm a;
	callOn(a, SwfAsm(), 0, var("_root"), "clear");
	callOn(a, SwfAsm().pushInt(0xFF0000), 1, var("_root"), "beginFill");
	callOn(a, SwfAsm().pushInt(0x00FF00).pushInt(2), 2, var("_root"), "lineStyle");
	double x, y;
	pathPoint(0, &x, &y);
	callOn(a, SwfAsm().pushDouble(y).pushDouble(x), 2, var("_root"), "moveTo");
	for (int i = 1; i <= kSegments; ++i)
	{
		pathPoint(i % kSegments, &x, &y);
		callOn(a, SwfAsm().pushDouble(y).pushDouble(x), 2, var("_root"), "lineTo");
	}
	callOn(a, SwfAsm(), 0, var("_root"), "endFill");
	return a;
}

render_handler* nullHandler()
{
	static ruv::video::IVideoDriver* s_driver =
	    ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 240));
	static render_handler* s_handler = create_render_handler_vezirari(s_driver);
	return s_handler;
}

// builds the path through the drawing methods and draws it once
void BM_DrawPath(benchmark::State& state)
{
	set_render_handler(nullHandler());
	{
		MethodMovie m(drawingProgram(), false);
		for (auto _ : state)
		{
			m.run();
			m.Root->display();
		}
	}
	set_render_handler(nullptr);
}

void BM_DrawPathCairo(benchmark::State& state)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 240);
	for (auto _ : state)
	{
		cairo_t* cr = cairo_create(surface);
		double x, y;
		pathPoint(0, &x, &y);
		cairo_move_to(cr, x, y);
		for (int i = 1; i <= kSegments; ++i)
		{
			pathPoint(i % kSegments, &x, &y);
			cairo_line_to(cr, x, y);
		}
		cairo_close_path(cr);
		cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
		cairo_fill_preserve(cr);
		cairo_set_source_rgb(cr, 0.0, 1.0, 0.0);
		cairo_set_line_width(cr, 2.0);
		cairo_stroke(cr);
		cairo_surface_flush(surface);
		benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
		cairo_destroy(cr);
	}
	cairo_surface_destroy(surface);
}

int countInstructions()
{
	for (const Case& c : cases())
	{
		MethodMovie m(caseProgram(c, 1000));
		m.run(); // warm
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		m.run();
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT(c.name);
	}
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	static const std::vector<Case> all = cases();
	for (const Case& c : all)
		benchmark::RegisterBenchmark((std::string("Call_") + c.name + "/vqswf").c_str(), BM_Method, &c)
		    ->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("DrawPath/vqswf", BM_DrawPath)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("DrawPath/cairo", BM_DrawPathCairo)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "vqswf");
}
