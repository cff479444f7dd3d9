#ifndef VIDO_SCREENS_VIDO_STATE_DISCONNECT_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_DISCONNECT_H_INCLUDED

// The disconnect screen (screen 11): a message over the screen that was on top
// when the connection was lost; lifting the finger unwinds to the Login screen.

#include "community/screens/VidoState.h"

class VidoStateDisconnect : public VidoState
{
public:
	VidoStateDisconnect(VidoStateHandler* handler, VidoState* previous);

	int State() override { return STATE_DISCONNECT; }
	//! Nothing is pushed over it.
	bool IsProcess() override { return true; }
	void SwitchState() override {}
	void Paint() override;
	bool HandleEvent(vido::_event event) override;
	VidoState* GetPrevious() const { return m_previous; }
	//! The root sets the screen it is pushed over: the one it was made for may
	//! be gone by then (a second disconnect screen waits for the first to go).
	void SetPrevious(VidoState* previous) { m_previous = previous; }

private:
	VidoState* m_previous;
};

#endif
