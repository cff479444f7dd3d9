// The GUI's frame: 300 elements (100 windows, each holding a button pane and an
// image sprite) and 2,000 characters of bitmap-font text, drawn through the GL ES
// driver with GL calls counted and not executed; the glyph cost beside
// stb_easy_font making quads for the same text; pointer events routed through the
// tree. The driver, the built-in font's texture and the tree are set up in a
// headless GL context with GL executing, so that the textures are real and their
// images and glyphs are drawn; only the measured frames skip GL.
//
// Benchmarks: "elements/ruv" (drawAll of the tree), "glyphs/ruv" and
// "glyphs/stb_easy_font" (the 2,000 characters, 20 lines of 100), "pointer/ruv"
// (one pointer event). Counters: GL draw calls per frame. After the run the
// program prints the time ratio of the glyphs to the peer's.
//
// Instructions under callgrind: run one case with --callgrind <elements|glyphs|stb|pointer> <repeats>
// and collect only the measured function, for example
//   valgrind --tool=callgrind --toggle-collect='*measured*' ./bench_gui_frame --callgrind glyphs 50
// Ir divided by the repeats and by 300 elements, 2,000 glyphs or one event is the figure.

#include "bench/support/GUIEngineBench.h"
#include "bench/support/RatioReporter.h"
#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/io/CFileSystem.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/widgets/GUIWidgets.h"
#include "platform/gl/GLContext.h"

#include <benchmark/benchmark.h>

#include <stb/stb_easy_font.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;

namespace
{

typedef core::rect<s32> R;

const u32 Lines = 20;
const u32 LineLength = 100;

// the tree is set up with GL executing, so that its textures and glyphs are real
struct SGUIBench : kvbench::SOurs
{
	SGUIBench() : SOurs(false)
	{
		Font = Env->getBuiltInFont();

		// 100 windows of 3 x 2 cells, each with a button and an image of one glyph
		IGUISpriteBank* bank = static_cast<IGUIFontBitmap*>(Font)->getSpriteBank();
		ITexture* glyphs = bank->getTexture(0);
		for (s32 i = 0; i < 100; ++i)
		{
			const s32 x = (i % 10) * 48, y = (i / 10) * 32;
			IGUIWindow* w = Env->addWindow(R(x, y, x + 46, y + 30), false, L"Win", nullptr, i);
			Env->addButton(R(2, 12, 30, 28), w, 1000 + i, L"Ok");
			IGUIImage* image = Env->addImage(glyphs, core::position2d<s32>(32, 14), true, w, 2000 + i);
			image->setMaxSize(core::dimension2d<s32>(6, 9));
		}

		for (u32 l = 0; l < Lines; ++l)
		{
			std::string line;
			for (u32 c = 0; c < LineLength; ++c)
				line += (char)(33 + (l * 7 + c * 13) % 94);
			Text8.push_back(line);
			Text.push_back(std::wstring(line.begin(), line.end()));
		}
		Stb.resize(1 << 20);
		startCounting();
	}

	IGUIFont* Font;
	std::vector<std::wstring> Text;
	std::vector<std::string> Text8;
	std::vector<char> Stb;
};

__attribute__((noinline)) void measuredElements(SGUIBench& b)
{
	b.Driver->beginScene();
	b.Driver->beginScene2D();
	b.Env->drawAll();
	b.Driver->endScene2D();
	b.Driver->endScene();
}

__attribute__((noinline)) void measuredGlyphs(SGUIBench& b)
{
	b.Driver->beginScene();
	b.Driver->beginScene2D();
	for (u32 l = 0; l < Lines; ++l)
		b.Font->draw(b.Text[l].c_str(), R(0, (s32)l * 10, 480, (s32)l * 10 + 10), SColor(0xFFFFFFFFu));
	b.Driver->endScene2D();
	b.Driver->endScene();
}

__attribute__((noinline)) int measuredStb(SGUIBench& b)
{
	int quads = 0;
	unsigned char white[4] = {255, 255, 255, 255};
	for (u32 l = 0; l < Lines; ++l)
		quads += stb_easy_font_print(0.f, (float)l * 10.f, &b.Text8[l][0], white, b.Stb.data(), (int)b.Stb.size());
	return quads;
}

__attribute__((noinline)) bool measuredPointer(SGUIBench& b, u32 i)
{
	SEvent e{};
	e.EventType = EET_MOUSE_INPUT_EVENT;
	e.MouseInput.X = (s32)((i * 37) % 480);
	e.MouseInput.Y = (s32)((i * 53) % 320);
	e.MouseInput.Event = 6;
	return b.Env->postEventFromUser(e);
}

void BM_Elements(benchmark::State& st)
{
	SGUIBench b;
	int frames = 0;
	b.Counter->reset();
	for (auto _ : st)
	{
		measuredElements(b);
		++frames;
	}
	st.counters["draws"] = benchmark::Counter((double)b.Counter->drawCalls() / frames);
}

void BM_Glyphs(benchmark::State& st)
{
	SGUIBench b;
	int frames = 0;
	b.Counter->reset();
	for (auto _ : st)
	{
		measuredGlyphs(b);
		++frames;
	}
	st.counters["draws"] = benchmark::Counter((double)b.Counter->drawCalls() / frames);
}

void BM_Stb(benchmark::State& st)
{
	SGUIBench b;
	for (auto _ : st)
		benchmark::DoNotOptimize(measuredStb(b));
}

void BM_Pointer(benchmark::State& st)
{
	SGUIBench b;
	u32 i = 0;
	for (auto _ : st)
		benchmark::DoNotOptimize(measuredPointer(b, i++));
}

int runCallgrindCase(const char* which, int repeats)
{
	SGUIBench b;
	const std::string k = which;
	for (int r = 0; r < repeats; ++r)
	{
		if (k == "elements")
			measuredElements(b);
		else if (k == "glyphs")
			measuredGlyphs(b);
		else if (k == "stb")
			measuredStb(b);
		else if (k == "pointer")
			measuredPointer(b, (u32)r);
		else
			return 1;
	}
	std::printf("%s: %u GL draw calls, %u GL calls per repeat\n", which, b.Counter->drawCalls() / repeats,
		b.Counter->total() / repeats);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]));
	benchmark::RegisterBenchmark("elements/ruv", BM_Elements)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("glyphs/ruv", BM_Glyphs)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("glyphs/stb_easy_font", BM_Stb)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("pointer/ruv", BM_Pointer)->Unit(benchmark::kNanosecond);
	benchmark::Initialize(&argc, argv);
	kvbench::RatioReporter reporter("ruv");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
