#include "game/hud/Hud.h"

#include "game/app/Application.h"

void Hud::Update(int)
{
	Application* app = Application::s_instance;
	if (app && app->IsPauseRequested())
	{
		app->ClearPauseRequest();
		Paused = true;
	}
}
