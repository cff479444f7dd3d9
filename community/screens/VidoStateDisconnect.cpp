#include "community/screens/VidoStateDisconnect.h"

#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoStateHandler.h"
#include "online/chat/QuillonChat.h"
#include "online/web/QuillonLogin.h"

VidoStateDisconnect::VidoStateDisconnect(VidoStateHandler* handler, VidoState* previous)
	: VidoState(handler, true), m_previous(previous)
{
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	if (m_bLoginFromOtherPlace)
	{
		m_bLoginFromOtherPlace = false;
		m_messageBox->SetText(vido::GetString(242, -1));
	}
	else
		m_messageBox->SetText(vido::GetString(174, -1));
	m_messageBox->SetTitle(vido::GetString(22, -1));
}

void VidoStateDisconnect::Paint()
{
	if (m_previous && m_previous != this)
		m_previous->Paint();
	m_messageBox->Repaint(m_handler);
}

bool VidoStateDisconnect::HandleEvent(vido::_event event)
{
	if (event.kind != vido::_event::RELEASE || !m_handler)
		return true;
	while (m_handler->GetCurState() && m_handler->GetCurState()->State() != STATE_LOGIN)
		if (!m_handler->PopVidoState(false))
			break;
	if (m_gl_login)
		m_gl_login->SetLoggedIn(false);
	if (m_gl_chat)
		m_gl_chat->Logout();
	return true;
}
