#ifndef KV_BENCH_SUPPORT_GUIBENCH_H_INCLUDED
#define KV_BENCH_SUPPORT_GUIBENCH_H_INCLUDED

// What the widget benchmarks share: our environment over the GL ES driver in a
// headless context with GL calls counted and not executed, and Guichan's side
// with a fixed-width font of 6 pixel glyphs, a graphics object that counts what
// it is asked and a plain input queue.

#include "engine/gui/CGUIEnvironment.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/SEvent.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/widgets/GUIWidgets.h"
#include "platform/gl/GLContext.h"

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

struct SOurs
{
	SOurs()
	{
		platform::GLContextConfig config;
		config.width = 480;
		config.height = 320;
		Context.reset(platform::GLContext::createHeadless(config));
		if (!Context || !Context->makeCurrent())
		{
			std::fprintf(stderr, "no headless GL ES context: %s\n", platform::GLContext::lastError());
			std::exit(1);
		}
		// as the engine device does
		setProcessBufferHeapSize(262144);
		registerGUIWidgets();
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		COpenGLESDriver* d = new COpenGLESDriver(p, nullptr);
		d->initDriver(p.WindowSize, false, false);
		Driver = d;
		FS = io::createFileSystem();
		Env = new CGUIEnvironment(FS, Driver, nullptr);
		Counter.reset(new CGLCallCounter(false));
	}
	~SOurs()
	{
		Counter.reset();
		Env->drop();
		FS->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}

	void post(s32 key, wchar_t c, bool down = true)
	{
		SEvent e{};
		e.EventType = EET_KEY_INPUT_EVENT;
		e.KeyInput.Key = key;
		e.KeyInput.Char = c;
		e.KeyInput.PressedDown = down;
		Env->postEventFromUser(e);
	}
	void mouse(s32 x, s32 y, s32 kind)
	{
		SEvent e{};
		e.EventType = EET_MOUSE_INPUT_EVENT;
		e.MouseInput.X = x;
		e.MouseInput.Y = y;
		e.MouseInput.Event = kind;
		Env->postEventFromUser(e);
	}

	std::unique_ptr<platform::GLContext> Context;
	std::unique_ptr<CGLCallCounter> Counter;
	IVideoDriver* Driver;
	io::IFileSystem* FS;
	CGUIEnvironment* Env;
};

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
