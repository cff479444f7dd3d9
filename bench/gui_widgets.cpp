// The basic widgets beside Guichan, on the same input, GL calls counted and not
// executed on our side and a counting graphics object of Guichan's on the peer's:
//
//   "typing": 2,000 characters typed key by key into a focused multi-line,
//             word-wrapped edit box (ours breaks its lines on every key) against a
//             gcn::TextBox under gcn::Gui;
//   "clicks": 10,000 mouse presses, each after a move onto its button (Guichan's
//             buttons take a click only from a pointer that entered them) and
//             followed by its release, routed into a
//             window of 200 buttons, then one draw, against a gcn::Container of
//             200 gcn::Button under gcn::Gui.
//
// Both sides use a fixed-width font of 6 pixel glyphs. After the run the program
// prints the time ratio ours/peer.
//
// Instructions under callgrind: "--callgrind wrap <repeats>" breaks a 10 KB text in
// a word-wrapped static text <repeats> times; collect only the measured function:
//   valgrind --tool=callgrind --toggle-collect='*measured*' ./bench_gui_widgets --callgrind wrap 20
// Ir divided by the repeats and by the characters printed is the figure.

#include "bench/support/GUIBench.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TextContent.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIWidgetInterfaces.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;
using kvbench::SOurs;
using kvbench::SPeer;

namespace
{

typedef core::rect<s32> R;

const u32 TypedCharacters = 2000;
const u32 Clicks = 10000;
const s32 ButtonColumns = 20, ButtonRows = 10, ButtonW = 22, ButtonH = 28, ButtonTop = 22;

std::string benchText(size_t size)
{
	unsigned seed = 7;
	std::string s = kvbench::textContent(size, seed);
	for (char& c : s)
		if (c == '\n')
			c = ' ';
	return s;
}

//! Button b's upper left corner, the same on both sides.
void buttonCorner(s32 b, s32& x, s32& y)
{
	x = (b % ButtonColumns) * (ButtonW + 2) + 4;
	y = ButtonTop + (b / ButtonColumns) * (ButtonH + 1);
}

//! Click i lands in the middle of a button, spread over all of them.
void clickPoint(u32 i, s32& x, s32& y)
{
	buttonCorner((s32)((i * 37) % (ButtonColumns * ButtonRows)), x, y);
	x += ButtonW / 2;
	y += ButtonH / 2;
}

class ActionCounter : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent&) override { ++Actions; }
	u32 Actions = 0;
};

class ClickCounter : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& e) override
	{
		Clicks += e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == EGET_BUTTON_CLICKED;
		return false;
	}
	u32 Clicks = 0;
};

void BM_TypingOurs(benchmark::State& st)
{
	SOurs b;
	IGUIEditBox* box = b.Env->addEditBox(L"", R(10, 10, 310, 310), true, nullptr, 1);
	box->setMultiLine(true);
	box->setWordWrap(true);
	b.Env->setFocus(box);
	const std::string text = benchText(TypedCharacters);
	for (auto _ : st)
	{
		box->setText(L"");
		for (char c : text)
			b.post(c == ' ' ? 32 : 0x41, (wchar_t)c);
	}
	if (core::stringw(box->getText()).size() != TypedCharacters)
		st.SkipWithError("the edit box lost characters");
}

void BM_TypingPeer(benchmark::State& st)
{
	SPeer p;
	gcn::TextBox box;
	box.setPosition(10, 10);
	p.Top.add(&box);
	box.requestFocus();
	const std::string text = benchText(TypedCharacters);
	for (auto _ : st)
	{
		box.setText("");
		for (char c : text)
			p.Input.key((unsigned char)c);
		p.Gui.logic();
	}
	if (box.getText().size() != TypedCharacters)
		st.SkipWithError("the text box lost characters");
	p.Top.remove(&box);
}

__attribute__((noinline)) void measuredClicksOurs(SOurs& b)
{
	for (u32 i = 0; i < Clicks; ++i)
	{
		s32 x, y;
		clickPoint(i, x, y);
		b.mouse(x, y, 6);
		b.mouse(x, y, 0);
		b.mouse(x, y, 3);
	}
	b.Driver->beginScene();
	b.Driver->beginScene2D();
	b.Env->drawAll();
	b.Driver->endScene2D();
	b.Driver->endScene();
}

void BM_ClicksOurs(benchmark::State& st)
{
	SOurs b;
	IGUIWindow* w = b.Env->addWindow(R(0, 0, 480, 320), false, L"Buttons", nullptr, 1);
	for (s32 i = 0; i < ButtonColumns * ButtonRows; ++i)
	{
		s32 x, y;
		buttonCorner(i, x, y);
		b.Env->addButton(R(x, y, x + ButtonW, y + ButtonH), w, 100 + i, L"Ok");
	}
	ClickCounter clicks;
	b.Env->setUserEventReceiver(&clicks);
	b.Counter->reset();
	u32 runs = 0;
	for (auto _ : st)
	{
		measuredClicksOurs(b);
		++runs;
	}
	st.counters["draws"] = benchmark::Counter((double)b.Counter->drawCalls() / runs);
	if (clicks.Clicks != runs * Clicks)
		st.SkipWithError("a click did not reach its button");
}

void BM_ClicksPeer(benchmark::State& st)
{
	SPeer p;
	std::vector<std::unique_ptr<gcn::Button>> buttons;
	ActionCounter clicks;
	for (s32 i = 0; i < ButtonColumns * ButtonRows; ++i)
	{
		s32 x, y;
		buttonCorner(i, x, y);
		buttons.emplace_back(new gcn::Button("Ok"));
		buttons.back()->setDimension(gcn::Rectangle(x, y, ButtonW, ButtonH));
		buttons.back()->addActionListener(&clicks);
		p.Top.add(buttons.back().get());
	}
	u32 runs = 0;
	p.Graphics.Calls = 0;
	for (auto _ : st)
	{
		for (u32 i = 0; i < Clicks; ++i)
		{
			s32 x, y;
			clickPoint(i, x, y);
			p.Input.mouse(x, y, gcn::MouseInput::MOVED);
			p.Input.mouse(x, y, gcn::MouseInput::PRESSED);
			p.Input.mouse(x, y, gcn::MouseInput::RELEASED);
		}
		p.Gui.logic();
		p.Gui.draw();
		++runs;
	}
	st.counters["draws"] = benchmark::Counter((double)p.Graphics.Calls / runs);
	if (clicks.Actions != runs * Clicks)
		st.SkipWithError("a click did not reach its button");
	for (auto& b : buttons)
		p.Top.remove(b.get());
}

__attribute__((noinline)) void measuredWrap(IGUIStaticText* text)
{
	text->setWordWrap(true);
}

int runCallgrindCase(const char* which, int repeats)
{
	if (std::strcmp(which, "wrap") != 0)
		return 1;
	SOurs b;
	const std::string t8 = benchText(10240);
	const std::wstring text(t8.begin(), t8.end());
	IGUIStaticText* st = b.Env->addStaticText(L"", R(0, 0, 300, 320), false, true, nullptr, 1);
	st->setText(text.c_str());
	for (int r = 0; r < repeats; ++r)
		measuredWrap(st);
	std::printf("wrap: %zu characters, %d lines of at most 300 pixels\n", text.size(), st->getTextHeight() / 9);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]));
	benchmark::RegisterBenchmark("typing/ruv", BM_TypingOurs)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("typing/guichan", BM_TypingPeer)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("clicks/ruv", BM_ClicksOurs)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("clicks/guichan", BM_ClicksPeer)->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "ruv");
}
