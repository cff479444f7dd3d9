#include "game/app/PreloadingState.h"

#include "engine/device/VezirariDevice.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/app/MovieState.h"
#include "game/hud/DudodeZU.h"
#include "game/hud/MenuManager.h"
#include "platform/cin/CIN.h"

bool isMovieLoaded = false;

namespace
{
ruv::video::IVideoDriver* driver()
{
	Application* app = Application::s_instance;
	return app && app->GetDevice() ? app->GetDevice()->getVideoDriver() : nullptr;
}
} // namespace

PreloadingState::PreloadingState(StateAutomat& machine, const Structs::PreloadingState& record)
	: GameState(machine, record), Logo(nullptr), FramesDrawn(0), Preloaded(false), Elapsed(0)
{
}

PreloadingState::~PreloadingState() { removeLogo(); }

void PreloadingState::removeLogo()
{
	if (Logo && driver())
		driver()->removeTexture(Logo);
	Logo = nullptr;
}

void PreloadingState::FocusGain()
{
	Elapsed = 0;
	FramesDrawn = 0;
	Preloaded = false;
	if (driver())
		Logo = driver()->getTexture("corvane_tga");
	if (Application::s_instance)
		Application::s_instance->DrawMenuOverlay = false;
}

void PreloadingState::FocusLost()
{
	removeLogo();
	if (Application::s_instance)
		Application::s_instance->DrawMenuOverlay = true;
}

void PreloadingState::Update(int dt)
{
	GameState::Update(dt);
	// the logo must be on screen before the long preload blocks the frame
	if (FramesDrawn < 2)
		return;
	if (!Preloaded)
	{
		if (CIN_Init() && Application::s_instance &&
			CIN_LoadCIN(Application::s_instance->GetResourcePath(MovieState::introMoviePath())))
			isMovieLoaded = true;
		if (MenuManager::s_instance)
			MenuManager::s_instance->LoadSWF(MovieState::MenuMovieResource);
		DudodeZU::ForceTexturesToVRAM(false, nullptr);
		Preloaded = true;
	}
	Elapsed += dt;
}

void PreloadingState::Draw2D()
{
	if (Logo && driver())
		driver()->draw2DImage(Logo, ruv::core::position2d<ruv::s32>(0, 0));
	++FramesDrawn;
}

bool PreloadingState::GetClearColor(ruv::video::SColor& color)
{
	color = ruv::video::SColor(255, 255, 255, 255);
	return true;
}
