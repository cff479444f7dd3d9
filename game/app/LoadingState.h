#ifndef GAME_APP_LOADINGSTATE_H_INCLUDED
#define GAME_APP_LOADINGSTATE_H_INCLUDED

#include "game/app/GameState.h"

//! Loads the level to play; ready once the player may start it.
class LoadingState : public GameState
{
public:
	LoadingState(StateAutomat& machine, const Structs::LoadingState& record);

	void FocusGain() override;
	void FocusLost() override;
	void Update(int dt) override;
	void LoadingProcess();
	bool IsReady() const { return Ready; }
	bool IsLoaded() const { return Loaded; }
	//! The menus set it when the player starts the loaded level.
	void SetReady() { Ready = true; }

private:
	bool Loaded;
	bool Ready;
};

#endif
