#ifndef GAME_APP_MENUSTATE_H_INCLUDED
#define GAME_APP_MENUSTATE_H_INCLUDED

#include "game/app/GameState.h"

class MenuEngine;

//! A touch-control menu; its engine exists only while the state has focus.
class MenuState : public GameState
{
public:
	MenuState(StateAutomat& machine, const Structs::MenuState& record);
	~MenuState() override;

	void FocusGain() override;
	void FocusLost() override;
	void Update(int dt) override;
	void Draw2D() override;
	//! No engine, or an engine without menus.
	bool IsEngineEmpty() const;
	MenuEngine* GetEngine() const { return Engine; }

	MenuEngine* Engine;
	int MenuId;
};

#endif
