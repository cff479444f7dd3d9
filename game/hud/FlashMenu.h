#ifndef GAME_HUD_FLASHMENU_H_INCLUDED
#define GAME_HUD_FLASHMENU_H_INCLUDED

#include "game/app/GameState.h"

//! An SWF menu screen as an application state.
class FlashMenu : public GameState
{
public:
	FlashMenu(StateAutomat& machine, const Structs::FlashMenu& record);

	void FocusGain() override { Popped = false; }
	//! Its menu has been closed.
	bool HavePopped() const { return Popped; }
	void Pop() { Popped = true; }

	int MovieId;
	bool Popped;
};

#endif
