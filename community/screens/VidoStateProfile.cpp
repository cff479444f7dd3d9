#include "community/screens/VidoStateProfile.h"

#include <cstdio>

VidoStateMessage::VidoStateMessage(VidoStateHandler* handler, char* recipient) : VidoState(handler, true)
{
	std::snprintf(m_recipient, sizeof(m_recipient), "%s", recipient ? recipient : "");
}
