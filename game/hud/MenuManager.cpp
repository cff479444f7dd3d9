#include "game/hud/MenuManager.h"

MenuManager* MenuManager::s_instance = nullptr;

MenuManager::MenuManager() { s_instance = this; }

MenuManager::~MenuManager()
{
	if (s_instance == this)
		s_instance = nullptr;
}

bool MenuManager::OnEvent(const ruv::SEvent&)
{
	++Events;
	return false;
}

void MenuManager::Update(int dt)
{
	++Updates;
	TimeSinceMenuChange += dt;
}

void MenuManager::Draw(int, int, int, int) { ++Draws; }
