#ifndef GAME_APP_GAMESTATE_H_INCLUDED
#define GAME_APP_GAMESTATE_H_INCLUDED

#include "game/state/StateAutomat.h"

namespace ruv
{
namespace video
{
class SColor;
} // namespace video
} // namespace ruv

namespace Structs
{
//! The common record of an application state.
struct GameState : SA_State
{
};

//! A common record followed by one big-endian int32.
struct GameStateWithField : GameState
{
	int field;

	//! False (parts released) when the record or its field runs past the data.
	bool Read(DataStream& in);
};

typedef GameState LoadingState;
typedef GameState PreloadingState;
typedef GameState Gameplay;
typedef GameState WaitConnection;
//! field: the touch-control menu to show (-1 none)
typedef GameStateWithField MenuState;
//! field: the resource id of the SWF movie of its menus
typedef GameStateWithField FlashMenu;
//! field: a movie resource id
typedef GameStateWithField MovieState;
} // namespace Structs

//! Base of the application states: every hook does nothing.
class GameState : public StateAutomat::State
{
public:
	GameState(StateAutomat& machine, const Structs::GameState& record);
	~GameState() override;

	virtual void FocusGain();
	virtual void FocusLost();
	virtual void Update(int dt);
	virtual void PrepareRender();
	virtual void Draw2D();
	//! False: the frame is not cleared with a colour of the state's.
	virtual bool GetClearColor(ruv::video::SColor& color);

	int GetType() const { return Record->type; }
};

#endif
