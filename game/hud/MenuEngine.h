#ifndef GAME_HUD_MENUENGINE_H_INCLUDED
#define GAME_HUD_MENUENGINE_H_INCLUDED

#include <vector>

//! The touch-control menu stack.
class MenuEngine
{
public:
	void Push(int menuId, int) { Menus.push_back(menuId); }
	void Pop()
	{
		if (!Menus.empty())
			Menus.pop_back();
	}
	void Update(int dt) { Elapsed += dt; }
	void Render(float, bool) { ++Renders; }
	bool IsEmpty() const { return Menus.empty(); }

	std::vector<int> Menus;
	int Elapsed = 0;
	int Renders = 0;
};

#endif
