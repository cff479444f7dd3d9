#include "game/hud/Hud.h"

#include "game/app/Application.h"
#include "game/objects/Objective.h"

void Hud::Update(int)
{
	Application* app = Application::s_instance;
	if (app && app->IsPauseRequested())
	{
		app->ClearPauseRequest();
		Paused = true;
	}
}

void Hud::SetEvent(int id)
{
	if (id >= 0 && id < EventCount)
		Events[id] = 1;
}

bool Hud::DetectEvent(int id, bool consume)
{
	if (id < 0 || id >= EventCount || !Events[id])
		return false;
	if (consume)
		Events[id] = 0;
	return true;
}

void Hud::SwitchObjective(Objective* objective)
{
	++ObjectiveSwitches;
	ObjectiveTextA = objective ? objective->GetTextA() : -1;
	ObjectiveTextB = objective ? objective->GetTextB() : -1;
}
