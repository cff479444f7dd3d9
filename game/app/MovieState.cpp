#include "game/app/MovieState.h"

#include "engine/video/SColor.h"
#include "game/app/Application.h"
#include "game/app/PreloadingState.h"
#include "game/io/FileManager.h"
#include "platform/cin/CIN.h"
#include "platform/gl/GLContext.h"

#include <GLES/gl.h>
#include <SDL/SDL.h>

MovieState::MovieState(StateAutomat& machine, const Structs::MovieState& record)
	: GameState(machine, record), MovieId(record.field), Elapsed(0)
{
}

const char* MovieState::introMoviePath()
{
	const char* path = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(IntroMovieResource) : nullptr;
	return path ? path : "";
}

void MovieState::FocusGain()
{
	Application* app = Application::s_instance;
	if (!app)
		return;
	// worked out as the phone did; the playback opens the intro movie
	const char* listed = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(MovieId) : nullptr;
	app->GetResourcePath(listed ? listed : "");
	app->DrawMenuOverlay = false;
}

void MovieState::FocusLost()
{
	if (Application::s_instance)
		Application::s_instance->DrawMenuOverlay = true;
}

void MovieState::Update(int dt) { Elapsed += dt; }

bool MovieState::GetClearColor(ruv::video::SColor& color)
{
	color = ruv::video::SColor(255, 0, 0, 0);
	return true;
}

bool MovieState::IsFinished()
{
	if (!isMovieLoaded)
	{
		if (!CIN_Init() || !Application::s_instance ||
			!CIN_LoadCIN(Application::s_instance->GetResourcePath(introMoviePath())))
			return true;
	}
	// The events pending before the movie are dropped before it starts, not after: the
	// player may already have queued the movie's own end, which must not be lost with them.
	// A quit (the window closed, SIGTERM) is never dropped: it ends the playback, or keeps it
	// from starting, and goes back to the queue for the device to end the program by.
	bool quit = false;
	SDL_Event event;
	while (SDL_PollEvent(&event))
		quit = quit || event.type == SDL_QUIT;
	if (!quit)
		CIN_Play();
	for (bool playing = !quit; playing;)
	{
		glFlush();
		glFinish();
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glClearColor(0, 0, 0, 0);
		glClear(GL_COLOR_BUFFER_BIT);
		// where the phone swapped through SDL
		platform::GLContext::swapCurrent();
		if (!SDL_WaitEvent(&event))
			break;
		do
		{
			if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_USEREVENT)
				playing = false;
			else if (event.type == SDL_QUIT)
			{
				playing = false;
				quit = true;
			}
		} while (SDL_PollEvent(&event));
	}
	CIN_Stop();
	CIN_DeInit();
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
	isMovieLoaded = false;
	if (quit)
	{
		SDL_Event again{};
		again.type = SDL_QUIT;
		SDL_PushEvent(&again);
	}
	return true;
}
