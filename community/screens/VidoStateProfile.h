#ifndef VIDO_SCREENS_VIDO_STATE_PROFILE_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_PROFILE_H_INCLUDED

// The profile screen (screen 1), the message screen (screen 8) and the trophy
// screen (screen 9) as the other screens open them.

#include "community/screens/VidoState.h"
#include "community/screens/VidoStateMessage.h"

class VidoStateProfile : public VidoState
{
public:
	explicit VidoStateProfile(VidoStateHandler* handler) : VidoState(handler, true) {}
	int State() override { return STATE_PROFILE; }
	bool IsProcess() override { return false; }
	void SwitchState() override {}
};

#endif
