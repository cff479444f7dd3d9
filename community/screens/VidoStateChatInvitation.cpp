#include "community/screens/VidoStateChatInvitation.h"

#include "community/CVido.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonPort.h"

#include <cstring>

namespace
{
char* copyOf(const char* text) { return vido::QL_API_STRNEW(text ? text : ""); }
} // namespace

VidoStateChatInvitation::InvitorInfo::~InvitorInfo()
{
	delete[] room;
	delete[] inviter;
	delete[] reason;
	delete[] sender;
}

VidoStateChatInvitation::VidoStateChatInvitation(VidoStateHandler* handler, VidoState* beneath)
	: VidoState(handler, false), m_beneath(beneath), m_top(-1)
{
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	for (InvitorInfo*& slot : m_slots)
		slot = nullptr;
}

VidoStateChatInvitation::~VidoStateChatInvitation()
{
	for (InvitorInfo* slot : m_slots)
		delete slot;
	if (g_pVidoInstance && g_pVidoInstance->GetPendingInvitation() == this)
		g_pVidoInstance->SetPendingInvitation(nullptr);
}

bool VidoStateChatInvitation::PushInvitation(const char* room, const char* inviter, const char* reason,
	const char* sender)
{
	if (m_top + 1 >= MAX_INVITATIONS)
		return false;
	++m_top;
	m_slots[m_top] = new InvitorInfo{copyOf(room), copyOf(inviter), copyOf(reason), copyOf(sender)};
	// the latest is the one shown
	const bool game = room && std::strncmp(room, "-gameinv-", 9) == 0;
	m_messageBox->SetTitle(vido::GetString(game ? 189 : 166, -1));
	m_messageBox->SetText(m_slots[m_top]->inviter);
	m_messageBox->SetButtonType(1);
	return true;
}

void VidoStateChatInvitation::PopInvitation()
{
	if (m_top < 0)
		return;
	delete m_slots[m_top];
	m_slots[m_top] = nullptr;
	--m_top;
}

void VidoStateChatInvitation::SetLastState(VidoState* screen)
{
	if (screen != this)
		m_beneath = screen;
}

void VidoStateChatInvitation::SwitchState()
{
	if (m_top == -1 && m_handler)
		m_handler->PopVidoState(true);
}

void VidoStateChatInvitation::Paint()
{
	if (m_beneath && m_beneath != this)
		m_beneath->Paint();
	m_messageBox->Repaint(m_handler);
}

const char* VidoStateChatInvitation::GetRoom(int index) const
{
	return index >= 0 && index <= m_top ? m_slots[index]->room : nullptr;
}

const char* VidoStateChatInvitation::GetInviter(int index) const
{
	return index >= 0 && index <= m_top ? m_slots[index]->inviter : nullptr;
}
