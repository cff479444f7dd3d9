#include "community/screens/VidoStateChat.h"

#include "community/graphics/CVidoFont.h"
#include "community/screens/VidoStateHandler.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"

VidoStateChat::VidoStateChat(VidoStateHandler* handler, vido::QuillonChatRoom* room)
	: VidoState(handler, true), m_room(room), m_messages(0), m_presences(0)
{
}

VidoStateChat::~VidoStateChat() { delete m_room; }

void VidoStateChat::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	if (CVidoFont* font = m_handler->GetFont(1))
		font->DrawString(m_handler->GetGraphics(), m_last.c_str(), 20, 40, CVidoFont::ANCHOR_LEFT | CVidoFont::ANCHOR_TOP,
			440);
	VidoState::Paint();
}

void VidoStateChat::OnChatRoomMessage(const char* room, const char* nick, const char* message)
{
	vido::QL_DEBUG_OUT("[VidoStateChat] Receive Message!\n");
	++m_messages;
	m_last = std::string(room ? room : "") + " " + (nick ? nick : "") + ": " + (message ? message : "");
}

void VidoStateChat::OnChatRoomPresence(const char*, const char*, int) { ++m_presences; }
