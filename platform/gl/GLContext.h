#ifndef PLATFORM_GL_CONTEXT_H_INCLUDED
#define PLATFORM_GL_CONTEXT_H_INCLUDED

// The OpenGL ES 1.1 context that the phone's SDL made for its window. Here SDL 1.2
// knows nothing of ES, so the context comes from EGL: a window surface on the X11
// window that SDL opened, or, where there is no display (SDL_VIDEODRIVER=dummy,
// tests, CI), a pbuffer of the screen's size on EGL's surfaceless platform.

namespace platform
{

struct GLContextConfig
{
	int width = 320;
	int height = 480;
	// exact channel sizes of the colour buffer: 8/8/8/8 or 5/6/5/0
	int redBits = 5;
	int greenBits = 6;
	int blueBits = 5;
	int alphaBits = 0;
	int depthBits = 16;
	int stencilBits = 0;
	bool vsync = false;
};

class GLContext
{
public:
	enum Kind
	{
		WINDOW,
		HEADLESS
	};

	//! A context on the window that SDL 1.2 has open, when SDL runs on X11; headless otherwise.
	static GLContext* create(const GLContextConfig& config);
	//! A context on EGL's surfaceless platform with a pbuffer of the configured size.
	static GLContext* createHeadless(const GLContextConfig& config);
	//! A context on the given X11 display and window.
	static GLContext* createOnX11Window(const GLContextConfig& config, void* x11Display, unsigned long x11Window);

	~GLContext();

	bool makeCurrent();
	//! Presents the back buffer (where the phone called SDL_GL_SwapBuffers).
	bool swap();
	//! Presents the back buffer of whatever context is current on this thread;
	//! false when none is.
	static bool swapCurrent();

	Kind kind() const { return Kind_; }
	int width() const { return Config.width; }
	int height() const { return Config.height; }
	const GLContextConfig& config() const { return Config; }

	//! The reason the last create call failed, for logs and skipped tests.
	static const char* lastError();

private:
	GLContext() = default;
	GLContext(const GLContext&) = delete;
	GLContext& operator=(const GLContext&) = delete;

	static GLContext* finish(GLContext* ctx, void* surface);

	Kind Kind_ = HEADLESS;
	GLContextConfig Config;
	void* Display = nullptr;
	void* Config_ = nullptr;
	void* Surface = nullptr;
	void* Context = nullptr;
};

} // namespace platform

#endif
