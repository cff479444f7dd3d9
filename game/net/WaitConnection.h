#ifndef GAME_NET_WAITCONNECTION_H_INCLUDED
#define GAME_NET_WAITCONNECTION_H_INCLUDED

#include "game/app/GameState.h"

//! Waits for a multiplayer match to start.
class WaitConnection : public GameState
{
public:
	WaitConnection(StateAutomat& machine, const Structs::WaitConnection& record) : GameState(machine, record) {}
};

#endif
