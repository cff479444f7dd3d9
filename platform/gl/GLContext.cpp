#include "platform/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform
{

namespace
{
std::string g_lastError;

void fail(const char* what)
{
	char buf[160];
	std::snprintf(buf, sizeof(buf), "%s (EGL error 0x%04X)", what, (unsigned)eglGetError());
	g_lastError = buf;
}

EGLDisplay surfacelessDisplay()
{
	auto getPlatformDisplay =
		(PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
	if (!getPlatformDisplay)
		return EGL_NO_DISPLAY;
	return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The first config whose colour channels have exactly the asked sizes.
EGLConfig chooseConfig(EGLDisplay dpy, const GLContextConfig& c, EGLint surfaceBit)
{
	const EGLint attribs[] = {EGL_SURFACE_TYPE, surfaceBit, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
		EGL_RED_SIZE, c.redBits, EGL_GREEN_SIZE, c.greenBits, EGL_BLUE_SIZE, c.blueBits,
		EGL_ALPHA_SIZE, c.alphaBits, EGL_DEPTH_SIZE, c.depthBits, EGL_STENCIL_SIZE, c.stencilBits,
		EGL_NONE};
	EGLint count = 0;
	if (!eglChooseConfig(dpy, attribs, nullptr, 0, &count) || count <= 0)
		return nullptr;
	EGLConfig configs[256];
	if (count > 256)
		count = 256;
	eglChooseConfig(dpy, attribs, configs, count, &count);
	for (EGLint i = 0; i < count; ++i)
	{
		EGLint r, g, b, a;
		eglGetConfigAttrib(dpy, configs[i], EGL_RED_SIZE, &r);
		eglGetConfigAttrib(dpy, configs[i], EGL_GREEN_SIZE, &g);
		eglGetConfigAttrib(dpy, configs[i], EGL_BLUE_SIZE, &b);
		eglGetConfigAttrib(dpy, configs[i], EGL_ALPHA_SIZE, &a);
		if (r == c.redBits && g == c.greenBits && b == c.blueBits && a == c.alphaBits)
			return configs[i];
	}
	return nullptr;
}
} // namespace

const char* GLContext::lastError() { return g_lastError.c_str(); }

GLContext* GLContext::create(const GLContextConfig& config)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	// SDL_GetWMInfo answers 0 on drivers without a window system (dummy)
	if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11)
	{
		info.info.x11.lock_func();
		void* dpy = info.info.x11.display;
		unsigned long win = info.info.x11.window;
		info.info.x11.unlock_func();
		return createOnX11Window(config, dpy, win);
	}
	return createHeadless(config);
}

GLContext* GLContext::createHeadless(const GLContextConfig& config)
{
	EGLDisplay dpy = surfacelessDisplay();
	if (dpy == EGL_NO_DISPLAY)
	{
		fail("no surfaceless EGL display");
		return nullptr;
	}
	// The surfaceless display is one per process and is never terminated: later
	// contexts reuse it, and the driver stays loaded for the life of the program.
	if (!eglInitialize(dpy, nullptr, nullptr))
	{
		fail("eglInitialize failed on the surfaceless platform");
		return nullptr;
	}
	GLContext* ctx = new GLContext;
	ctx->Kind_ = HEADLESS;
	ctx->Config = config;
	ctx->Display = dpy;
	EGLConfig cfg = chooseConfig(dpy, config, EGL_PBUFFER_BIT);
	if (!cfg)
	{
		fail("no EGL config with the asked channel sizes");
		delete ctx;
		return nullptr;
	}
	ctx->Config_ = cfg;
	const EGLint pb[] = {EGL_WIDTH, config.width, EGL_HEIGHT, config.height, EGL_NONE};
	return finish(ctx, eglCreatePbufferSurface(dpy, cfg, pb));
}

GLContext* GLContext::createOnX11Window(const GLContextConfig& config, void* x11Display, unsigned long x11Window)
{
	EGLDisplay dpy = eglGetDisplay((EGLNativeDisplayType)x11Display);
	if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr))
	{
		fail("no EGL display on the X11 display");
		return nullptr;
	}
	GLContext* ctx = new GLContext;
	ctx->Kind_ = WINDOW;
	ctx->Config = config;
	ctx->Display = dpy;
	EGLConfig cfg = chooseConfig(dpy, config, EGL_WINDOW_BIT);
	if (!cfg)
	{
		fail("no EGL window config with the asked channel sizes");
		delete ctx;
		return nullptr;
	}
	ctx->Config_ = cfg;
	return finish(ctx, eglCreateWindowSurface(dpy, cfg, (EGLNativeWindowType)x11Window, nullptr));
}

GLContext* GLContext::finish(GLContext* ctx, void* surface)
{
	if (surface == EGL_NO_SURFACE)
	{
		fail("could not create the EGL surface");
		delete ctx;
		return nullptr;
	}
	ctx->Surface = surface;
	eglBindAPI(EGL_OPENGL_ES_API);
	const EGLint attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
	ctx->Context = eglCreateContext(ctx->Display, ctx->Config_, EGL_NO_CONTEXT, attribs);
	if (ctx->Context == EGL_NO_CONTEXT)
	{
		fail("could not create an OpenGL ES 1 context");
		delete ctx;
		return nullptr;
	}
	if (!ctx->makeCurrent())
	{
		fail("could not make the OpenGL ES context current");
		delete ctx;
		return nullptr;
	}
	eglSwapInterval(ctx->Display, ctx->Config.vsync ? 1 : 0);
	g_lastError.clear();
	return ctx;
}

GLContext::~GLContext()
{
	if (!Display)
		return;
	eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	if (Context)
		eglDestroyContext(Display, Context);
	if (Surface)
		eglDestroySurface(Display, Surface);
	eglReleaseThread();
}

bool GLContext::makeCurrent()
{
	return eglMakeCurrent(Display, Surface, Surface, Context) == EGL_TRUE;
}

bool GLContext::swapCurrent()
{
	EGLDisplay display = eglGetCurrentDisplay();
	EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
	if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE)
		return false;
	return eglSwapBuffers(display, surface) == EGL_TRUE;
}

bool GLContext::swap()
{
	return eglSwapBuffers(Display, Surface) == EGL_TRUE;
}

} // namespace platform
