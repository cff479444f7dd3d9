#include "community/screens/VidoStateLogin.h"

#include "community/graphics/CVidoFont.h"
#include "community/graphics/StringManager.h"
#include "community/screens/VidoStateHandler.h"

VidoStateLogin::VidoStateLogin(VidoStateHandler* handler) : VidoState(handler, true) {}

void VidoStateLogin::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	if (CVidoFont* font = m_handler->GetFont(0))
		font->DrawString(m_handler->GetGraphics(), vido::GetString(1, -1), 240, 20,
			CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_TOP);
	VidoState::Paint();
}
