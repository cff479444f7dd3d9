// The program's entry. Until the application shell lands it opens the game's
// 320x480 window (or runs headless), makes the OpenGL ES 1.1 context, and clears
// frames until the window is closed (headless: for a second of frames).

#include "platform/gl/GLContext.h"

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
		return 1;
	}
	SDL_Surface* screen = SDL_SetVideoMode(320, 480, 0, SDL_SWSURFACE);
	if (!screen)
	{
		std::fprintf(stderr, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
		SDL_Quit();
		return 1;
	}
	SDL_WM_SetCaption("Kelvara", "Kelvara");

	platform::GLContextConfig config; // 320x480, 16-bit colour, no stencil, no vsync
	platform::GLContext* gl = platform::GLContext::create(config);
	if (!gl)
	{
		std::fprintf(stderr, "no OpenGL ES 1.1 context: %s\n", platform::GLContext::lastError());
		SDL_Quit();
		return 1;
	}
	std::printf("%s on %s (%s)\n", (const char*)glGetString(GL_VERSION), (const char*)glGetString(GL_RENDERER),
		gl->kind() == platform::GLContext::WINDOW ? "window" : "headless");

	const bool headless = gl->kind() == platform::GLContext::HEADLESS;
	bool running = true;
	for (unsigned frame = 0; running; ++frame)
	{
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			if (ev.type == SDL_QUIT || (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE))
				running = false;
		const float t = (frame % 90) / 90.f;
		glViewport(0, 0, 320, 480);
		glClearColor(0.1f, 0.1f + 0.3f * t, 0.2f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		gl->swap();
		SDL_Delay(30);
		if (headless && frame >= 30)
			running = false;
	}
	delete gl;
	SDL_Quit();
	return 0;
}
