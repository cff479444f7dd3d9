#ifndef KV_BENCH_SUPPORT_GUIBENCH_H_INCLUDED
#define KV_BENCH_SUPPORT_GUIBENCH_H_INCLUDED

// What the widget benchmarks share: our environment (GUIEngineBench.h) and
// Guichan's side with a fixed-width font of 6 pixel glyphs, a graphics object
// that counts what it is asked and a plain input queue.

#include "bench/support/GUIEngineBench.h"

#include <guichan.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <queue>
#include <string>

namespace kvbench
{

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;

// Guichan's side: a fixed-width font and a graphics object that count what they are asked.
class CountingFont : public gcn::Font
{
public:
	int getWidth(const std::string& text) const override { return 6 * (int)text.size(); }
	int getHeight() const override { return 9; }
	void drawString(gcn::Graphics* g, const std::string& text, int x, int y) override
	{
		for (size_t i = 0; i < text.size(); ++i)
			g->fillRectangle(gcn::Rectangle(x + 6 * (int)i, y, 6, 9));
	}
};

class CountingGraphics : public gcn::Graphics
{
public:
	void drawImage(const gcn::Image*, int, int, int, int, int, int) override { ++Calls; }
	void drawPoint(int, int) override { ++Calls; }
	void drawLine(int, int, int, int) override { ++Calls; }
	void drawRectangle(const gcn::Rectangle&) override { ++Calls; }
	void fillRectangle(const gcn::Rectangle&) override { ++Calls; }
	void setColor(const gcn::Color& c) override { Color = c; }
	const gcn::Color& getColor() const override { return Color; }

	u32 Calls = 0;
	gcn::Color Color;
};

// Guichan's generic input drops what it is given here: a plain queue instead.
class QueuedInput : public gcn::Input
{
public:
	void key(int c, unsigned int type = gcn::KeyInput::PRESSED) { Keys.push(gcn::KeyInput(gcn::Key(c), type)); }
	void mouse(int x, int y, unsigned int type)
	{
		gcn::MouseInput m(gcn::MouseInput::LEFT, type, x, y, 0);
		Mouse.push(m);
	}
	bool isKeyQueueEmpty() override { return Keys.empty(); }
	gcn::KeyInput dequeueKeyInput() override
	{
		gcn::KeyInput k = Keys.front();
		Keys.pop();
		return k;
	}
	bool isMouseQueueEmpty() override { return Mouse.empty(); }
	gcn::MouseInput dequeueMouseInput() override
	{
		gcn::MouseInput m = Mouse.front();
		Mouse.pop();
		return m;
	}
	void _pollInput() override {}

private:
	std::queue<gcn::KeyInput> Keys;
	std::queue<gcn::MouseInput> Mouse;
};

struct SPeer
{
	SPeer()
	{
		gcn::Widget::setGlobalFont(&Font);
		Top.setDimension(gcn::Rectangle(0, 0, 480, 320));
		Gui.setGraphics(&Graphics);
		Gui.setInput(&Input);
		Gui.setTop(&Top);
	}
	~SPeer()
	{
		Gui.setTop(nullptr);
		gcn::Widget::setGlobalFont(nullptr);
	}

	CountingFont Font;
	CountingGraphics Graphics;
	QueuedInput Input;
	gcn::Container Top;
	gcn::Gui Gui;
};

} // namespace kvbench

#endif
