#ifndef VIDO_SCREENS_VIDO_STATE_LOGIN_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_LOGIN_H_INCLUDED

// The Login screen (screen 4): the bottom screen for the community UI's life.

#include "community/screens/VidoState.h"

class VidoStateLogin : public VidoState
{
public:
	explicit VidoStateLogin(VidoStateHandler* handler);

	int State() override { return STATE_LOGIN; }
	bool IsProcess() override { return false; }
	void SwitchState() override {}
	void Paint() override;
};

#endif
