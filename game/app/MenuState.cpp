#include "game/app/MenuState.h"

#include "game/hud/MenuEngine.h"

MenuState::MenuState(StateAutomat& machine, const Structs::MenuState& record)
	: GameState(machine, record), Engine(nullptr), MenuId(record.field)
{
}

MenuState::~MenuState() { delete Engine; }

void MenuState::FocusGain()
{
	if (MenuId == -1)
		return;
	delete Engine;
	Engine = new MenuEngine();
	Engine->Push(MenuId, 0);
}

void MenuState::FocusLost()
{
	delete Engine;
	Engine = nullptr;
}

void MenuState::Update(int dt)
{
	if (Engine)
		Engine->Update(dt);
}

void MenuState::Draw2D()
{
	if (Engine)
		Engine->Render(1.0f, false);
}

bool MenuState::IsEngineEmpty() const { return !Engine || Engine->IsEmpty(); }
