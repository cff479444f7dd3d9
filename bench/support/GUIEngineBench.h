#ifndef KV_BENCH_SUPPORT_GUIENGINEBENCH_H_INCLUDED
#define KV_BENCH_SUPPORT_GUIENGINEBENCH_H_INCLUDED

// Our GUI environment for benchmarks: the GL ES driver in a headless context with
// GL calls counted and not executed, and every widget registered.

#include "engine/gui/CGUIEnvironment.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/SEvent.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/widgets/GUIWidgets.h"
#include "platform/gl/GLContext.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kvbench
{

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;

struct SOurs
{
	//! countNow false leaves GL executing until the caller starts the counter, so
	//! that what it sets up (textures, glyphs) is real.
	explicit SOurs(bool countNow = true)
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
		if (countNow)
			startCounting();
	}
	~SOurs()
	{
		Counter.reset();
		Env->drop();
		FS->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}

	//! From here on GL calls are counted and not executed.
	void startCounting() { Counter.reset(new CGLCallCounter(false)); }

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

} // namespace kvbench

#endif
