#include "community/screens/VidoStateChatInvitation.h"

#include "community/CVido.h"
#include "community/VidoGameHook.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateHandler.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonUser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
char* copyOf(const char* text) { return vido::QL_API_STRNEW(text ? text : ""); }

char* text(int id) { return vido::UiText(id); }
} // namespace

VidoStateChatInvitation::InvitorInfo::~InvitorInfo()
{
	delete[] room;
	delete[] inviter;
	delete[] reason;
	delete[] sender;
	delete[] password;
}

VidoStateChatInvitation::VidoStateChatInvitation(VidoStateHandler* handler, VidoState* beneath)
	: VidoState(handler, false), m_beneath(beneath), m_panelMenu(nullptr), m_top(-1), m_picture(nullptr),
	  m_inFlight(false), m_leaving(false), m_notice(false)
{
	m_panelMenu = new VidoMenu(0, 0);
	vido::_TouchRect r;
	r.Set(107, 223, 63, 45);
	// the answers say which is which, in the UI's language
	if (VidoMenuItem* refuse = m_panelMenu->AddMenuItem(this, ID_REFUSE, nullptr, r))
	{
		refuse->SetPic(0, 104, 0, 0);
		refuse->SetSelPic(0, 105, 0, 0);
		vido::CentreCaption(refuse, TEXT_REFUSE, CVidoMessageBox::CAPTION_FONT, r.width + 10);
	}
	r.Set(314, 223, 63, 45);
	if (VidoMenuItem* accept = m_panelMenu->AddMenuItem(this, ID_ACCEPT, nullptr, r))
	{
		accept->SetPic(0, 106, 0, 0);
		accept->SetSelPic(0, 107, 0, 0);
		vido::CentreCaption(accept, TEXT_ACCEPT, CVidoMessageBox::CAPTION_FONT, r.width + 10);
	}
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	for (InvitorInfo*& slot : m_slots)
		slot = nullptr;
}

VidoStateChatInvitation::~VidoStateChatInvitation()
{
	delete m_panelMenu;
	for (InvitorInfo* slot : m_slots)
		delete slot;
	// only a screen the root names as pending clears the field: a fresh screen
	// that took the invitations over stays pending
	if (g_pVidoInstance && g_pVidoInstance->GetPendingInvitation() == this)
		g_pVidoInstance->SetPendingInvitation(nullptr);
	delete m_picture;
}

bool VidoStateChatInvitation::IsGameInvitation(const char* room)
{
	return room && std::strncmp(room, "-gameinv-", 9) == 0;
}

bool VidoStateChatInvitation::PushInvitation(const char* room, const char* inviter, const char* reason,
	const char* sender, const char* password)
{
	if (m_top + 1 > MAX_INVITATIONS - 1)
		return false;
	++m_top;
	m_slots[m_top] = new InvitorInfo{copyOf(room), copyOf(inviter), copyOf(reason), copyOf(sender), copyOf(password)};
	return true;
}

void VidoStateChatInvitation::PopInvitation()
{
	if (m_top >= 0)
	{
		delete m_slots[m_top];
		m_slots[m_top] = nullptr;
		--m_top;
	}
	if (m_top >= 0)
	{
		delete m_picture;
		m_picture = nullptr;
	}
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

const char* VidoStateChatInvitation::GetRoom(int index) const
{
	return index >= 0 && index <= m_top ? m_slots[index]->room : nullptr;
}

const char* VidoStateChatInvitation::GetInviter(int index) const
{
	return index >= 0 && index <= m_top ? m_slots[index]->inviter : nullptr;
}

const char* VidoStateChatInvitation::GetSender(int index) const
{
	return index >= 0 && index <= m_top ? m_slots[index]->sender : nullptr;
}

void VidoStateChatInvitation::UpdateAnimation()
{
	if (!m_picture && !m_inFlight && m_top >= 0 && m_gl_user)
	{
		m_gl_user->sendGetUserPhoto(m_slots[m_top]->inviter);
		m_inFlight = true;
	}
	VidoState::UpdateAnimation();
	m_panelMenu->Update();
}

void VidoStateChatInvitation::OnRequestSuccess(int fid, char* data, int length)
{
	if (!data)
		length = 0;
	switch (fid)
	{
	case 70:
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Get avatar id OK!\n");
		delete m_picture;
		m_picture = LoadPicFromLocal(m_gl_user->getOtherUserAvatar());
		if (m_picture)
			m_inFlight = false;
		else
			m_gl_user->sendDownloadAvatar(m_gl_user->getOtherUserAvatar());
		return;
	case 101:
	{
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Get friend avatar OK!\n");
		delete m_picture;
		m_picture = vido::DecodeAvatarReply(data, length, m_gl_user->getOtherUserAvatar());
		m_inFlight = false;
		return;
	}
	case 17:
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Login out OK!\n");
		if (m_leaving)
			HandOver();
		return;
	default:
		return;
	}
}

void VidoStateChatInvitation::OnRequestFailure(int fid, int error)
{
	if (fid == 17 || m_leaving)
	{
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Login out Failed!\n");
		if (m_leaving)
			HandOver();
		return;
	}
	if (fid == 70 || fid == 101)
	{
		delete m_picture;
		m_picture = new vido::CGLImage();
		m_inFlight = false;
		return;
	}
	VidoState::OnRequestFailure(fid, error);
}

void VidoStateChatInvitation::HandOver()
{
	m_leaving = false;
	char name[16] = {};
	if (m_top >= 0)
	{
		const char* inviter = m_slots[m_top]->inviter;
		size_t n = std::strcspn(inviter, "@");
		if (n > sizeof(name) - 1)
			n = sizeof(name) - 1;
		std::memcpy(name, inviter, n);
	}
	vido::AutoStartGame(2, name);
	if (m_handler)
		m_handler->TerminateGame();
}

void VidoStateChatInvitation::Accept()
{
	vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Accept invitation!");
	if (m_top < 0 || !m_gl_chat || !m_handler)
		return;
	InvitorInfo* shown = m_slots[m_top];
	char* user = const_cast<char*>(m_gl_user->getUserName() ? m_gl_user->getUserName() : "");
	if (IsGameInvitation(shown->room))
	{
		CancelRequest();
		RegisterOnlineObject();
		m_gl_login->SendLogout();
		m_leaving = true;
		return;
	}
	VidoStateChat* chat = g_pVidoInstance ? g_pVidoInstance->GetChatState() : nullptr;
	if (!chat)
	{
		// a room that asks for a password is joined with the invitation's
		vido::QuillonChatRoom* room = m_gl_chat->AcceptRoomInvitation(shown->room, user, shown->password);
		PopInvitation();
		// without a chat connection nothing was joined: the screen goes on as after a refusal
		if (!room)
		{
			if (m_top == -1)
				m_handler->PopVidoState(true);
			return;
		}
		if (m_top < 0)
		{
			auto* screen = new VidoStateChat(m_handler, room);
			vido::PushOrDelete(m_handler, screen);
			if (g_pVidoInstance && g_pVidoInstance->GetPendingInvitation() == this)
				g_pVidoInstance->SetPendingInvitation(nullptr);
			return;
		}
		auto* fresh = new VidoStateChatInvitation(m_handler, m_beneath);
		for (int i = 0; i <= m_top; ++i)
		{
			fresh->PushInvitation(
				m_slots[i]->room, m_slots[i]->inviter, m_slots[i]->reason, m_slots[i]->sender, m_slots[i]->password);
			delete m_slots[i];
			m_slots[i] = nullptr;
		}
		m_top = -1;
		// the fresh screen is the one that waits for further invitations now
		if (g_pVidoInstance && g_pVidoInstance->GetPendingInvitation() == this)
			g_pVidoInstance->SetPendingInvitation(fresh);
		auto* screen = new VidoStateChat(m_handler, room);
		vido::PushOrDelete(m_handler, screen);
		if (!m_handler->PushVidoState(fresh))
		{
			if (g_pVidoInstance && g_pVidoInstance->GetPendingInvitation() == fresh)
				g_pVidoInstance->SetPendingInvitation(nullptr);
			delete fresh;
			return;
		}
		fresh->RegisterOnlineObject();
		return;
	}
	if (chat->RoomCount() > VidoStateChat::MAX_ROOMS - 1)
	{
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Chat room is full!");
		// the decline goes to the inviter's address, as the refusal's does
		m_gl_chat->RejectRoomInvitation(shown->room, shown->sender, user);
		m_notice = true;
		m_messageBox->SetTitle(text(38));
		m_messageBox->SetText(text(206));
		return;
	}
	if (chat->IsInRoom(shown->room))
		vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Chat room is exist!");
	else if (vido::QuillonChatRoom* room = m_gl_chat->AcceptRoomInvitation(shown->room, user, shown->password))
		chat->AddChatRoom(room);
	CommonEnd();
}

void VidoStateChatInvitation::Refuse()
{
	vido::QL_DEBUG_OUT("[VidoStateChatInvitation] Refuse invitation!");
	if (m_top < 0)
		return;
	InvitorInfo* shown = m_slots[m_top];
	if (m_gl_chat)
		m_gl_chat->RejectRoomInvitation(shown->room, shown->sender,
			const_cast<char*>(m_gl_user->getUserName() ? m_gl_user->getUserName() : ""));
	CommonEnd();
}

void VidoStateChatInvitation::CommonEnd()
{
	PopInvitation();
	if (m_top == -1 && m_handler)
		m_handler->PopVidoState(true);
}

void VidoStateChatInvitation::OnMenuItemClicked(int id)
{
	// Back while the logout for a match runs: the match is not kept waiting for it
	if (id == ID_BACK && m_leaving)
	{
		m_gl_login->Cancel();
		HandOver();
		return;
	}
	if (id == ID_ACCEPT)
		Accept();
	else if (id == ID_REFUSE)
		Refuse();
}

bool VidoStateChatInvitation::HandleEvent(vido::_event event)
{
	if (m_notice)
	{
		if (event.kind == vido::_event::PRESS)
		{
			PopInvitation();
			if (m_top == -1 && m_handler)
				m_handler->PopVidoState(true);
			m_notice = false;
		}
		return true;
	}
	if (m_leaving)
		return HandleWaitEvent(event);
	return m_panelMenu->HandleEvent(event);
}

void VidoStateChatInvitation::Paint()
{
	if (!m_handler)
		return;
	if (m_beneath && m_beneath != this)
		m_beneath->Paint();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	if (m_leaving)
	{
		PaintLoading();
		PaintWaitBack();
		return;
	}
	if (m_notice)
	{
		m_messageBox->Repaint(m_handler);
		return;
	}
	if (m_top < 0)
		return;
	const InvitorInfo* shown = m_slots[m_top];
	s->PaintFrame(g, 102, 0, 0, 0);
	s->PaintFrame(g, 103, 0, 0, 0);
	PaintAvatar(m_picture, 118, 93, 45, 45);
	char title[160];
	std::snprintf(title, sizeof(title), "%s%d", text(IsGameInvitation(shown->room) ? 189 : 166), m_top + 1);
	if (CVidoFont* f = m_handler->GetFont(1))
		f->DrawString(g, title, 280, 96, 3);
	// the name starts a blank after the label, however long the label of the
	// language is: drawn at a fixed place, it ran into the label ("Fromalice")
	int nameX = 204;
	if (CVidoFont* f = m_handler->GetFont(3))
	{
		f->DrawString(g, text(40), 170, 139, 36);
		f->UpdateStringSizeEN(text(40));
		const int labelEnd = 170 + f->GetStringSize();
		f->UpdateStringSizeEN(" ");
		nameX = std::max(nameX, labelEnd + f->GetStringSize());
	}
	if (CVidoFont* f = m_handler->GetFont(12))
		f->DrawString(g, shown->inviter, nameX, 139, 36, 204 + 165 - nameX);
	if (CVidoFont* f = m_handler->GetFont(6))
		f->DrawPage(g, shown->reason, 240, 177, 3, f->InitPage(shown->reason, 254));
	m_panelMenu->Repaint(m_handler);
}
