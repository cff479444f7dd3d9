#include "community/screens/VidoStateMessage.h"

#include "community/CVido.h"
#include "community/graphics/Base64.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateEdit.h"
#include "community/screens/VidoStateFriends.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
VidoState* newEdit(VidoStateHandler* handler, const char* title, char* text, bool masked, int max)
{
	return new VidoStateEdit(handler, const_cast<char*>(title), text, masked, max > 0 ? static_cast<unsigned>(max) : 0u, false);
}
VidoState* newFriends(VidoStateHandler* handler, char* target) { return new VidoStateFriends(handler, target); }
} // namespace

VidoStateMessage::EditFactory VidoStateMessage::s_newEdit = newEdit;
VidoStateMessage::FriendsFactory VidoStateMessage::s_newFriends = newFriends;

namespace
{
struct ItemSpec
{
	int id;
	short x, y, w, h;
	int frame, selFrame, picX, picY;
	int titleId;
};

VidoMenu* buildMenu(vido::QuillonObserver* observer, const ItemSpec* items, int count)
{
	VidoMenu* menu = new VidoMenu(0, 0);
	for (int i = 0; i < count; ++i)
	{
		const ItemSpec& s = items[i];
		vido::_TouchRect r;
		r.Set(s.x, s.y, s.w, s.h);
		VidoMenuItem* item = menu->AddMenuItem(observer, s.id, s.titleId >= 0 ? vido::GetString(s.titleId, -1) : nullptr, r);
		if (!item)
			continue;
		item->SetPic(0, s.frame, s.picX, s.picY);
		item->SetSelPic(0, s.selFrame, s.picX, s.picY);
		item->SetFont(3, -1);
		// the words on the button, under its sign, rather than above it; they
		// wrap at the picture's width, which a narrow item's may pass
		if (s.titleId >= 0)
			item->SetTitlePos(s.w / 2, s.h - 16, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER,
				std::max<int>(s.w - 4, VidoStateMessage::CAPTION_WIDTH));
	}
	return menu;
}

CVidoASprite* sprite0(VidoStateHandler* h) { return h ? h->GetASprite(0) : nullptr; }

void frame(VidoStateHandler* h, int f, int x = 0, int y = 0)
{
	if (CVidoASprite* s = sprite0(h))
		s->PaintFrame(h->GetGraphics(), f, x, y, 0);
}

const char* orEmpty(const char* s) { return s ? s : ""; }
} // namespace

VidoStateMessage::VidoStateMessage(VidoStateHandler* handler, char* name)
	: VidoState(handler, true), m_state(SUB_INBOX), m_prevState(SUB_INBOX), m_selected(-1), m_initialName(name),
	  m_rowHeight(ROW_HEIGHT), m_listTop(LIST_TOP), m_listHeight(LIST_HEIGHT), m_thumb(0), m_offset(0), m_prevOffset(0),
	  m_touchY(0), m_velocity(0), m_dragging(false), m_moved(false), m_thumbDragging(false), m_confirm(false),
	  m_deletePending(false), m_sentPending(false), m_readAfterReload(false), m_readingSent(false), m_bodyLines(0),
	  m_linkStart(-1), m_linkEnd(-1), m_linkRect{0, 0, 0, 0}, m_linkPressed(false)
{
	m_recipient[0] = m_pickedName[0] = m_title[0] = m_body[0] = m_display[0] = '\0';
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	if (name)
	{
		SetRecipient(name);
		EnableGo(true);
		m_state = SUB_WRITE;
	}
	else
	{
		EnableGo(false);
		m_state = SUB_INBOX;
	}
	m_prevState = m_state;
	m_selected = m_gl_message && m_gl_message->getMsgListCount() > 0 ? 0 : -1;
	// send: its word on a picture of its own (the base's says OK)
	if (VidoMenuItem* go = m_menu->GetItemById(ID_GO))
	{
		go->SetPic(0, 84, 0, 0);
		go->SetSelPic(0, 85, 0, 0);
		vido::CentreCaption(go, 42, SEND_FONT, go->GetRect().width - 4);
	}

	const ItemSpec inbox[] = {{ID_WRITE, 255, 250, 60, 60, 156, 157, 0, 0, 225},
		{ID_DELETE, 332, 250, 60, 60, 158, 159, 0, 0, 227}, {ID_SENT_LIST, 408, 250, 60, 60, 160, 161, 0, 0, 233},
		{ID_RELOAD, 408, 15, 60, 35, 162, 163, 0, -5, -1}};
	const ItemSpec sent[] = {{ID_DELETE, 408, 250, 60, 60, 77, 78, 0, 230, 227}};
	const ItemSpec read[] = {{ID_REPLY, 408, 250, 60, 60, 86, 87, 0, 0, -1},
		{ID_DELETE_READ, 408, 35, 45, 60, 77, 78, 0, 0, 227}, {ID_ADD_FRIEND, 408, 180, 60, 60, 88, 89, 0, 0, -1}};
	const ItemSpec write[] = {{ID_PICK_RECIPIENT, 408, 35, 60, 60, 128, 129, 0, 0, -1}};
	m_inboxMenu = buildMenu(this, inbox, 4);
	m_readMenu = buildMenu(this, read, 3);
	m_writeMenu = buildMenu(this, write, 1);
	m_confirmMenu = CVidoMessageBox::GenerateConfirmMenu(this);
	m_sentMenu = buildMenu(this, sent, 1);
}

VidoStateMessage::~VidoStateMessage()
{
	delete m_inboxMenu;
	delete m_readMenu;
	delete m_writeMenu;
	delete m_confirmMenu;
	delete m_sentMenu;
}

VidoMenu* VidoStateMessage::GetSubMenu(int subState) const
{
	switch (subState)
	{
	case SUB_INBOX:
		return m_inboxMenu;
	case SUB_READ:
		return m_readMenu;
	case SUB_WRITE:
		return m_writeMenu;
	case SUB_SENT:
		return m_sentMenu;
	default:
		return nullptr;
	}
}

void VidoStateMessage::SetRecipient(const char* name)
{
	// a name that does not fit is not cut: a cut name could address another user
	if (!name || std::strlen(name) >= sizeof(m_recipient))
	{
		m_recipient[0] = '\0';
		return;
	}
	std::strcpy(m_recipient, name);
}

void VidoStateMessage::SwitchState()
{
	if (!m_pickedName[0])
		return;
	m_pickedName[PICKED_NAME_SIZE - 1] = '\0';
	SetRecipient(m_pickedName);
	m_pickedName[0] = '\0';
}

const char* VidoStateMessage::ReadSender()
{
	const int row = m_gl_message ? m_gl_message->getCurrentMsgPosition() : -1;
	return row < 0 ? "" : orEmpty(m_gl_message->getMsgSender(row));
}

int VidoStateMessage::ReadType()
{
	const int row = m_gl_message ? m_gl_message->getCurrentMsgPosition() : -1;
	if (row < 0)
		return 0;
	const int type = m_gl_message->getMsgType(row);
	return type < 0 ? 0 : type;
}

int VidoStateMessage::GetNewMsgCount()
{
	int n = 0;
	const int count = m_gl_message ? m_gl_message->getMsgListCount() : 0;
	for (int i = 0; i < count; ++i)
		if (m_gl_message->getMsgReadState(i) != 1)
			++n;
	return n;
}

void VidoStateMessage::DecodeInPlace(char* text)
{
	if (!text)
		return;
	const int length = static_cast<int>(std::strlen(text));
	char* out = nullptr;
	int n = -1;
	vido::base64_decode(text, length, out, n);
	if (out && n >= 0 && n <= length)
	{
		std::memcpy(text, out, static_cast<size_t>(n));
		text[n] = '\0';
	}
	delete[] out;
}

void VidoStateMessage::StartComposing()
{
	m_title[0] = '\0';
	m_body[0] = '\0';
	EnableGo(true);
	m_state = SUB_WRITE;
	ScrollTo0();
}

void VidoStateMessage::Notice(int titleId, const char* text, int previous)
{
	m_messageBox->SetTitle(vido::GetString(titleId, -1));
	m_messageBox->SetText(text);
	m_prevState = previous;
	m_state = SUB_NOTICE;
}

void VidoStateMessage::Wait(int previous)
{
	m_prevState = previous;
	m_state = SUB_WAIT;
}

void VidoStateMessage::ReloadInbox(int previous)
{
	m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	Wait(previous);
}

// ---------------------------------------------------------------- touches

bool VidoStateMessage::PassOn(VidoMenu* menu, vido::_event e)
{
	if (menu && menu->HandleEvent(e))
		return true;
	return VidoState::HandleEvent(e);
}

bool VidoStateMessage::HandleEvent(vido::_event e)
{
	const bool press = e.kind == vido::_event::PRESS, move = e.kind == vido::_event::HOLD,
			   release = e.kind == vido::_event::RELEASE;
	switch (m_state)
	{
	case SUB_INBOX:
	case SUB_SENT:
	{
		VidoMenu* own = GetSubMenu(m_state);
		if (press)
		{
			if (e.y < m_listTop || e.y > m_listTop + m_listHeight)
				return PassOn(own, e);
			m_touchY = e.y;
			m_dragging = true;
			return true;
		}
		if (move)
		{
			if (!m_dragging)
				return PassOn(own, e);
			m_prevOffset = m_offset;
			const int d = m_touchY - e.y;
			ChangeOffset(m_offset + d);
			if (d > 2 || d < -2)
				m_moved = true;
			m_touchY = e.y;
			return true;
		}
		if (release)
		{
			if (!m_dragging)
				return PassOn(own, e);
			m_dragging = false;
			if (m_moved)
			{
				m_moved = false;
				return false;
			}
			vido::_TouchRect area;
			area.Set(34, 50, 413, 184);
			if (!area.Contain({e.x, e.y}))
				return true;
			const int row = (e.y + m_offset - 50) / m_rowHeight;
			if (row < 0 || row >= m_gl_message->getMsgListCount())
				return true;
			m_velocity = 0;
			if (row != m_selected)
			{
				m_selected = row;
				return true;
			}
			if (m_state == SUB_INBOX)
			{
				const int type = m_gl_message->getMsgType(row);
				if (type == 1 || type == 2 || type == 32)
					m_gl_message->SendReadMessage(m_gl_message->getMsgID(row));
				else
				{
					m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
					m_readAfterReload = true;
				}
				m_readingSent = false;
				Wait(SUB_INBOX);
			}
			else
			{
				m_gl_message->SendReadMySentMessage(m_gl_message->getMsgID(row));
				m_readingSent = true;
				Wait(SUB_SENT);
			}
			return true;
		}
		return PassOn(own, e);
	}
	case SUB_READ:
		if (press)
		{
			vido::_TouchRect thumb;
			thumb.Set(365, static_cast<short>(m_thumb + 103), 30, 30);
			if (thumb.Contain({e.x, e.y}))
			{
				m_thumbDragging = true;
				return true;
			}
			if (!InTextArea(e.x, e.y))
				return PassOn(m_readMenu, e);
			m_touchY = e.y;
			m_dragging = true;
			if (IsTouchInLinkArea(e.x, e.y))
				m_linkPressed = true;
			return true;
		}
		if (move)
		{
			if (m_thumbDragging)
			{
				CVidoFont* f = m_handler->GetFont(6);
				const int lh = f ? f->GetLineHeight() : 0, sp = f ? f->GetLineSpacing() : 0;
				ChangeOffset((e.y - 120) * ((m_bodyLines - TEXT_LINES) * lh - sp) / SCROLL_RANGE);
				return true;
			}
			if (m_dragging)
			{
				m_prevOffset = m_offset;
				const int d = m_touchY - e.y;
				ChangeOffset(m_offset + d);
				if (d > 2 || d < -2)
					m_moved = true;
				m_touchY = e.y;
				return true;
			}
			return PassOn(m_readMenu, e);
		}
		if (release)
		{
			if (m_thumbDragging)
			{
				m_thumbDragging = false;
				return true;
			}
			if (m_dragging)
			{
				m_dragging = false;
				// a tap on the link only marks it: no browser here
				if (m_linkPressed && IsTouchInLinkArea(e.x, e.y))
					vido::QL_DEBUG_OUT("[VidoStateMessage] Link tapped\n");
				m_linkPressed = false;
				if (m_moved)
				{
					m_moved = false;
					return false;
				}
				return true;
			}
		}
		return PassOn(m_readMenu, e);
	case SUB_WRITE:
		if (press && InTextArea(e.x, e.y))
		{
			m_touchY = e.y;
			m_dragging = true;
			return true;
		}
		if (move && m_dragging)
		{
			m_prevOffset = m_offset;
			const int d = m_touchY - e.y;
			ChangeOffset(m_offset + d);
			if (d > 2 || d < -2)
				m_moved = true;
			m_touchY = e.y;
			return true;
		}
		if (release && m_dragging)
		{
			m_dragging = false;
			if (m_moved)
			{
				m_moved = false;
				return false;
			}
			vido::_TouchRect field;
			field.Set(80, 100, 320, 160);
			if (field.Contain({e.x, e.y}) && s_newEdit)
				if (VidoState* edit = s_newEdit(m_handler, vido::GetString(26, -1), m_body, false, BODY_SIZE - 1))
					vido::PushOrDelete(m_handler, edit);
			return true;
		}
		if (release)
		{
			vido::_TouchRect field;
			field.Set(107, 65, 270, 25);
			if (field.Contain({e.x, e.y}))
			{
				if (s_newEdit)
					if (VidoState* edit = s_newEdit(m_handler, vido::GetString(150, -1), m_recipient, false,
							RECIPIENT_SIZE - 1))
						vido::PushOrDelete(m_handler, edit);
				return true;
			}
		}
		m_writeMenu->HandleEvent(e);
		return VidoState::HandleEvent(e);
	case SUB_WAIT:
		return HandleWaitEvent(e);
	case SUB_NOTICE:
		if (m_confirm)
			return m_confirmMenu->HandleEvent(e);
		if (release && m_messageBox)
		{
			m_state = m_prevState;
			m_confirm = false;
			if (m_initialName && m_sentPending)
			{
				m_sentPending = false;
				m_handler->PopVidoState(true);
			}
			return true;
		}
		return VidoState::HandleEvent(e);
	default:
		return false;
	}
}

// ---------------------------------------------------------------- menu clicks

void VidoStateMessage::LeaveWait()
{
	CancelRequest();
	m_readAfterReload = false;
	m_deletePending = false;
	if (!m_initialName)
		m_sentPending = false;
	// a wait over a notice has no view of its own to return to
	m_state = m_prevState >= SUB_INBOX && m_prevState <= SUB_SENT ? m_prevState : SUB_INBOX;
}

void VidoStateMessage::OnMenuItemClicked(int id)
{
	if (id == ID_BACK && m_state == SUB_WAIT)
	{
		LeaveWait();
		return;
	}
	if (id == ID_BACK && m_state != SUB_INBOX)
	{
		if (m_readingSent)
			m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
		else if (m_initialName)
		{
			m_handler->PopVidoState(true);
			return;
		}
		else
		{
			m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
			EnableGo(false);
		}
		Wait(m_state);
		return;
	}
	switch (id)
	{
	case ID_WRITE:
		m_recipient[0] = '\0';
		StartComposing();
		break;
	case ID_REPLY:
		SetRecipient(ReadSender());
		StartComposing();
		break;
	case ID_DELETE:
	case ID_DELETE_READ:
		if (m_gl_message->getMsgListCount() > 0 && m_selected >= 0)
		{
			m_messageBox->SetTitle(vido::GetString(38, -1));
			m_messageBox->SetText(vido::GetString(177, -1));
			m_messageBox->SetButtonType(1);
			m_confirm = true;
			m_deletePending = true;
			m_prevState = m_state;
			m_state = SUB_NOTICE;
		}
		break;
	case ID_RELOAD:
		ReloadInbox(SUB_INBOX);
		break;
	case ID_SENT_LIST:
		m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
		Wait(SUB_INBOX);
		break;
	case ID_ADD_FRIEND:
		m_gl_userFriend->sendAddUserFriend(const_cast<char*>(ReadSender()), vido::GetString(151, -1));
		Wait(SUB_READ);
		break;
	case ID_PICK_RECIPIENT:
		m_gl_userFriend->sendGetUserFriends(0, 0);
		Wait(SUB_WRITE);
		break;
	case CVidoMessageBox::ID_ACCEPT:
	case CVidoMessageBox::ID_DECLINE:
	{
		const bool yes = id == CVidoMessageBox::ID_ACCEPT;
		m_confirm = false;
		if (m_deletePending)
		{
			m_deletePending = false;
			if (!yes)
				m_state = m_prevState;
			else
			{
				const int msgId = m_gl_message->getMsgID(m_selected);
				if (m_prevState == SUB_SENT || m_readingSent)
					m_gl_message->SendDeleteMySentMessage(msgId);
				else
					m_gl_message->SendDeleteMessage(msgId);
				m_state = SUB_WAIT;
			}
		}
		else if (ReadType() == 4)
		{
			m_gl_userFriend->sendConfirmUserFriend(const_cast<char*>(ReadSender()), yes ? 1 : 0);
			m_state = SUB_WAIT;
		}
		else
			m_state = m_prevState;
		break;
	}
	case ID_GO:
		if (!m_recipient[0])
			Notice(22, vido::GetString(179, -1), SUB_WRITE);
		else if (!CheckInput(m_recipient))
			Notice(22, GetErrorString(67), SUB_WRITE);
		else if (!m_body[0])
			Notice(22, vido::GetString(188, -1), SUB_WRITE);
		else
		{
			std::memset(m_title, 0, sizeof(m_title));
			for (int i = 0; i < TITLE_SIZE - 1 && m_body[i]; ++i)
			{
				if (m_body[i] == '\n' || m_body[i] == '\r')
					break;
				m_title[i] = m_body[i];
			}
			Wait(SUB_WRITE);
			char* title = nullptr;
			char* body = nullptr;
			int titleLength = 0, bodyLength = 0;
			vido::base64_encode(m_title, static_cast<int>(std::strlen(m_title)), title, titleLength);
			vido::base64_encode(m_body, static_cast<int>(std::strlen(m_body)), body, bodyLength);
			m_gl_message->SendOnlineMessage(m_recipient, 2, title, body, bodyLength);
			delete[] title;
			delete[] body;
		}
		break;
	default:
		break;
	}
	VidoState::OnMenuItemClicked(id);
}

// ---------------------------------------------------------------- replies

void VidoStateMessage::OnRequestSuccess(int fid, char* data, int length)
{
	switch (fid)
	{
	case 75:
	{
		vido::QL_DEBUG_OUT("[VidoStateMessage] Reget Message Successfully!\n");
		const int count = m_gl_message->getMsgListCount();
		for (int i = 0; i < count; ++i)
			if (m_gl_message->getMsgType(i) == 2)
				DecodeInPlace(m_gl_message->getMsgTitle(i));
		GetNewMsgCount(); // the application badge: nothing to set here
		m_state = SUB_INBOX;
		EnableGo(false);
		if (m_readAfterReload)
		{
			m_readAfterReload = false;
			m_state = SUB_WAIT;
			m_gl_message->SendReadMessage(m_gl_message->getMsgID(m_selected));
		}
		if (m_sentPending)
		{
			m_messageBox->SetTitle(vido::GetString(241, -1));
			m_messageBox->SetText(vido::GetString(178, -1));
			m_prevState = SUB_INBOX;
			m_state = SUB_NOTICE;
			m_sentPending = false;
		}
		ScrollTo0();
		m_selected = count > 0 ? 0 : -1;
		break;
	}
	case 76:
	{
		vido::QL_DEBUG_OUT("[VidoStateMessage] Get Message Successfully!\n");
		const int type = ReadType();
		if (type == 1 || type == 32 || type == 2)
		{
			if (type == 2)
				DecodeInPlace(m_gl_message->getMsgBody());
			m_gl_userFriend->sendGetUserFriends(0, 0);
		}
		else
		{
			m_messageBox->SetTitle(" ");
			m_messageBox->SetText(orEmpty(m_gl_message->getMsgBody()));
			m_messageBox->SetButtonType(1);
			m_confirm = true;
			m_prevState = SUB_INBOX;
			m_state = SUB_NOTICE;
		}
		checkHttpLink(m_gl_message->getMsgBody(), m_linkStart, m_linkEnd);
		break;
	}
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Get friends list OK!\n");
		if (m_prevState == SUB_WRITE)
		{
			m_state = SUB_WRITE;
			ScrollTo0();
			m_pickedName[0] = '\0';
			if (s_newFriends)
				if (VidoState* friends = s_newFriends(m_handler, m_pickedName))
					vido::PushOrDelete(m_handler, friends);
		}
		else if (m_prevState == SUB_INBOX)
		{
			VidoMenuItem* reply = m_readMenu->GetItemById(ID_REPLY);
			VidoMenuItem* add = m_readMenu->GetItemById(ID_ADD_FRIEND);
			reply->SetVisible(true);
			add->SetVisible(true);
			const char* sender = ReadSender();
			const int friends = m_gl_userFriend->GetFriendsCount();
			for (int i = 0; i < friends; ++i)
			{
				const char* name = m_gl_userFriend->GetName(i);
				if (name && std::strcmp(name, sender) == 0)
					add->SetVisible(false);
			}
			const char* me = m_gl_user->getUserName();
			if (me && std::strcmp(me, sender) == 0)
				add->SetVisible(false);
			const int type = ReadType();
			if (type == 1 || type == 32)
			{
				reply->SetVisible(false);
				add->SetVisible(false);
			}
			m_state = SUB_READ;
			PlaceLink();
			ScrollTo0();
		}
		break;
	case 59:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Add Friend Successfully!\n");
		m_state = SUB_READ;
		ScrollTo0();
		break;
	case 62:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Confirm Friend Successfully!\n");
		ReloadInbox(SUB_INBOX);
		break;
	case 77:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Send Message Successfully!\n");
		if (m_initialName)
		{
			m_messageBox->SetTitle(vido::GetString(241, -1));
			m_messageBox->SetText(vido::GetString(178, -1));
			m_state = SUB_NOTICE;
		}
		else
		{
			m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
			m_state = SUB_WAIT;
		}
		m_prevState = SUB_WRITE;
		m_sentPending = true;
		break;
	case 78:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Del Message Successfully!\n");
		if (m_prevState == SUB_INBOX || m_prevState == SUB_READ)
			ReloadInbox(SUB_INBOX);
		break;
	case 92:
	{
		vido::QL_DEBUG_OUT("[VidoStateMessage] Get Send Message Successfully!\n");
		ScrollTo0();
		m_readingSent = false;
		const int count = m_gl_message->getMsgListCount();
		for (int i = 0; i < count; ++i)
			DecodeInPlace(m_gl_message->getMsgTitle(i));
		m_state = SUB_SENT;
		m_selected = count > 0 ? 0 : -1;
		break;
	}
	case 93:
		m_state = SUB_READ;
		m_readMenu->GetItemById(ID_REPLY)->SetVisible(false);
		m_readMenu->GetItemById(ID_ADD_FRIEND)->SetVisible(false);
		DecodeInPlace(m_gl_message->getMsgBody());
		checkHttpLink(m_gl_message->getMsgBody(), m_linkStart, m_linkEnd);
		// the text starts at its top, not at the sent list's offset: the link is placed there
		ScrollTo0();
		break;
	case 94:
		vido::QL_DEBUG_OUT("[VidoStateMessage] Del Sent Message Successfully!\n");
		m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
		Wait(SUB_SENT);
		break;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		break;
	}
}

void VidoStateMessage::OnRequestFailure(int fid, int error)
{
	if (fid != FID_KEEP_ALIVE)
	{
		m_messageBox->SetTitle(vido::GetString(22, -1));
		m_messageBox->SetText(GetErrorString(fid == 77 && error == 58 ? 67 : error));
		m_confirm = false;
		m_state = SUB_NOTICE;
		// the notice replaces the question and ends the wait: nothing armed may act on a later answer or reload
		m_deletePending = false;
		m_readAfterReload = false;
		if (!m_initialName)
			m_sentPending = false;
	}
	const char* line = nullptr;
	switch (fid)
	{
	case 59:
		line = "[VidoStateMessage] Add Friend Failed!\n";
		break;
	case 62:
		line = "[VidoStateMessage] Confirm Friend Failed!\n";
		break;
	case 75:
		line = "[VidoStateMessage] Reget Message Failed!\n";
		break;
	case 76:
		line = "[VidoStateMessage] Get Message Failed!\n";
		break;
	case 77:
		line = "[VidoStateMessage] Send Message Failed!\n";
		break;
	case 78:
		line = "[VidoStateMessage] Del Message Failed!\n";
		break;
	default:
		break;
	}
	if (line)
	{
		vido::QL_DEBUG_OUT(line);
		return;
	}
	if (fid == 61)
		vido::QL_DEBUG_OUT("[VidoStateMessage] Get friends list Failed!\n");
	VidoState::OnRequestFailure(fid, error);
}

// ---------------------------------------------------------------- scrolling

void VidoStateMessage::ChangeMsgBoxOffset(int requested, int lines, int shown, int range)
{
	CVidoFont* f = m_handler ? m_handler->GetFont(6) : nullptr;
	const int lh = f ? f->GetLineHeight() : 0, sp = f ? f->GetLineSpacing() : 0;
	const int max = lh * (lines - shown) - sp;
	m_offset = requested;
	if (m_offset < 0 || lines <= shown)
		m_offset = 0;
	if (m_offset > max)
		m_offset = max;
	// a font whose spacing is not below its line height leaves nothing to scroll
	if (max <= 0)
		m_offset = 0;
	if (m_state == SUB_READ && m_linkStart >= 0)
		PlaceLink();
	m_thumb = lines > shown && max > 0 ? range * m_offset / max : 0;
}

void VidoStateMessage::ChangeOffset(int requested)
{
	if (m_state == SUB_READ || m_state == SUB_WRITE)
	{
		ChangeMsgBoxOffset(requested, m_bodyLines, TEXT_LINES, SCROLL_RANGE);
		return;
	}
	const int count = m_gl_message ? m_gl_message->getMsgListCount() : 0;
	m_offset = requested;
	if (m_offset < 0 || count <= 3)
		m_offset = 0;
	if (count > 3 && m_offset > (count - 4) * m_rowHeight)
		m_offset = (count - 4) * m_rowHeight;
}

void VidoStateMessage::UpdateAnimation()
{
	if (m_dragging)
	{
		m_velocity = m_offset - m_prevOffset;
		m_prevOffset = m_offset;
	}
	else
	{
		const int speed = m_velocity < 0 ? -m_velocity : m_velocity;
		if (speed >= 1 && speed <= 5)
		{
			ChangeOffset(m_offset + m_velocity);
			if (m_offset % m_rowHeight != 0)
			{
				if (speed > 1)
					m_velocity += m_velocity > 0 ? -1 : 1;
			}
			else
				m_velocity = 0;
		}
		else if (speed > 5)
		{
			ChangeOffset(m_offset + m_velocity);
			m_velocity += m_velocity > 0 ? -5 : 5;
		}
	}
	// a click may pop the screen: the menus stay until it is deleted next frame
	m_inboxMenu->Update();
	m_readMenu->Update();
	m_writeMenu->Update();
	m_confirmMenu->Update();
	m_sentMenu->Update();
	VidoState::UpdateAnimation();
}

// ---------------------------------------------------------------- links and dates

void VidoStateMessage::checkHttpLink(const char* text, int& start, int& end)
{
	start = end = -1;
	if (!text)
		return;
	const int length = static_cast<int>(std::strlen(text));
	static const char prefix[] = "http://";
	// signed: a text shorter than the prefix and one more character has no link
	for (int i = 0; i < length - 7; ++i)
	{
		int k = 0;
		for (; k < 7; ++k)
		{
			char c = text[i + k];
			if (c >= 'A' && c <= 'Z')
				c = static_cast<char>(c - 'A' + 'a');
			if (c != prefix[k])
				break;
		}
		if (k < 7)
			continue;
		start = i;
		end = length;
		for (int j = i + 7; j < length; ++j)
			if (text[j] == '\t' || text[j] == '\n' || text[j] == '\r' || text[j] == ' ')
			{
				end = j;
				break;
			}
		if (end <= start + 7)
			start = end = -1;
		return;
	}
}

void VidoStateMessage::PlaceLink()
{
	CVidoFont* f = m_handler ? m_handler->GetFont(6) : nullptr;
	const char* body = m_gl_message ? m_gl_message->getMsgBody() : nullptr;
	if (!f || !body || m_linkStart < 0)
		return;
	f->InitLinkPosition(body, 105, 115 - m_offset, 265, m_linkStart, m_linkEnd, m_linkRect);
}

bool VidoStateMessage::IsTouchInLinkArea(int x, int y)
{
	if (m_linkStart < 0)
		return false;
	CVidoFont* f = m_handler ? m_handler->GetFont(3) : nullptr;
	const int lh = f ? f->GetLineHeight() : 0;
	if (lh <= 0)
		return false;
	const int sx = m_linkRect[0], sy = m_linkRect[1], ex = m_linkRect[2], ey = m_linkRect[3];
	const int n = (ey - sy) / lh;
	if (n == 0)
		return sx < x && x < ex && sy < y && y < sy + lh;
	return (sx < x && x <= 369 && sy < y && y < sy + lh) || (105 < x && x <= 369 && sy + lh < y && y < ey) ||
		(105 < x && x < ex && ey < y && y < ey + lh);
}

void VidoStateMessage::GetDateTimeStrByLang(const char* text, char* out, int size, int language)
{
	if (!text || !*text || !out || size <= 0)
		return;
	if (language == -1)
		language = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
	short v[6] = {0, 0, 0, 0, 0, 0};
	const char* p = text;
	for (int n = 0; n < 6 && *p; ++n)
	{
		while (*p == ' ')
			++p;
		// numbers are cut at 31 characters, as their scratch holds
		char number[32];
		int k = 0;
		while (*p && *p != '-' && *p != ':' && *p != '/' && *p != ' ')
		{
			if (k < 31)
				number[k++] = *p;
			++p;
		}
		number[k] = '\0';
		v[n] = static_cast<short>(vido::QL_API_ATOI(number));
		if (*p)
			++p;
	}
	const short year = v[0], month = v[1], day = v[2];
	short a, b;
	const char* format;
	switch (language)
	{
	case 0:
	case 1:
		a = month;
		b = day;
		format = "%s%d/%s%d/%s%d %s%d:%s%d:%s%d";
		break;
	case 2:
		a = day;
		b = month;
		format = "%s%d.%s%d.%s%d %s%d:%s%d:%s%d";
		break;
	case 3:
	case 4:
	case 5:
		a = day;
		b = month;
		format = "%s%d/%s%d/%s%d %s%d:%s%d:%s%d";
		break;
	default:
		return;
	}
	auto z = [](short value) { return value < 10 ? "0" : ""; };
	std::snprintf(out, static_cast<size_t>(size), format, z(a), a, z(b), b, z(year), year, z(v[3]), v[3], z(v[4]),
		v[4], z(v[5]), v[5]);
}

// ---------------------------------------------------------------- painting

void VidoStateMessage::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	if (m_state == SUB_WAIT || m_state == SUB_NOTICE)
	{
		PaintView(m_prevState);
		if (m_state == SUB_WAIT)
		{
			PaintLoading();
			PaintWaitBack();
		}
		else
		{
			if (m_messageBox)
				m_messageBox->Repaint(m_handler);
			if (m_confirm)
				m_confirmMenu->Repaint(m_handler);
		}
		return;
	}
	PaintView(m_state);
}

void VidoStateMessage::PaintView(int subState)
{
	switch (subState)
	{
	case SUB_INBOX:
		PaintList(false);
		break;
	case SUB_READ:
		PaintRead();
		break;
	case SUB_WRITE:
		PaintWrite();
		break;
	case SUB_SENT:
		PaintList(true);
		break;
	default:
		return;
	}
	if (VidoMenu* own = GetSubMenu(subState))
		own->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateMessage::PaintList(bool sent)
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	frame(m_handler, 0);
	frame(m_handler, 127);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, vido::GetString(39, -1), 65, 28, 20);
	g->SetClip(0, m_listTop, 480, m_listHeight);
	const int count = m_gl_message->getMsgListCount();
	int y = -m_offset;
	for (int i = 0; i < count && y < m_listHeight; ++i)
	{
		if (y + m_rowHeight >= 0)
		{
			const int shift = sent ? 8 : 0;
			if (i == m_selected)
				frame(m_handler, 271, 0, y + 50 + shift);
			const bool read = !sent && m_gl_message->getMsgReadState(i) != 0;
			CVidoFont* senderFont = m_handler->GetFont(read ? 7 : 4);
			CVidoFont* titleFont = m_handler->GetFont(read ? 8 : 6);
			CVidoFont* timeFont = m_handler->GetFont(read ? 9 : 3);
			// a read message's date in a quieter colour that still reads on the
			// pack's dark list (a faint dark brown could not be read there)
			if (read && timeFont)
				timeFont->SetFontColor(static_cast<int>(READ_TIME_COLOUR));
			if (!sent)
			{
				if (read)
					frame(m_handler, 150, 20, y + 57);
				else
					frame(m_handler, 151, 20, y + 62);
			}
			const int ty = y + 74 + shift;
			if (senderFont)
				senderFont->DrawString(g, orEmpty(m_gl_message->getMsgSender(i)), 65, ty, 6, 90);
			const char* title = orEmpty(m_gl_message->getMsgTitle(i));
			if (titleFont)
			{
				titleFont->InitPage(title, 200);
				titleFont->DrawPage(g, title, 165, ty, 6, 2);
			}
			char when[32] = {};
			GetDateTimeStrByLang(m_gl_message->getMsgCreatedTime(i), when, sizeof(when), -1);
			if (timeFont)
			{
				timeFont->InitPage(when, 90);
				timeFont->DrawPage(g, when, 420, ty, 3, 0);
				// the font serves other pages (the chat's lines, the menu's counts): not left tinted
				if (read)
					timeFont->SetFontColor(static_cast<int>(0xFFFFFFFFu));
			}
		}
		y += m_rowHeight;
		frame(m_handler, 94, 0, y + (sent ? 55 : 47));
	}
	g->ResetClip();
	if (m_offset > 0)
		frame(m_handler, 152, 0, -3);
	if (m_offset < (count - 4) * m_rowHeight)
		frame(m_handler, 154, 0, 0);
}

void VidoStateMessage::PaintRead()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	frame(m_handler, 0);
	frame(m_handler, 127);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, vido::GetString(26, -1), 65, 28, 20);
	frame(m_handler, 94, 0, 90);
	CVidoFont* f6 = m_handler->GetFont(6);
	CVidoFont* f8 = m_handler->GetFont(8);
	if (f6)
	{
		f6->DrawString(g, vido::GetString(m_readingSent ? 41 : 40, -1), 98, 70, 10);
		f6->DrawString(g, ReadSender(), 105, 70, 6);
	}
	frame(m_handler, 131);
	const char* body = orEmpty(m_gl_message->getMsgBody());
	if (!f6)
		return;
	const bool attention = ReadType() == 2;
	const char* notice = attention ? orEmpty(m_gl_user->getAttention()) : "";
	const int h = f6->InitPage(body, 265);
	m_bodyLines = h;
	if (attention && f8)
		m_bodyLines = h + f8->InitPage(notice, 265) + 3;
	g->SetClip(105, 115, 280, 159);
	if (m_linkStart >= 0)
		UnderlineLink();
	const int offset = m_bodyLines > TEXT_LINES ? m_offset : 0;
	f6->InitPage(body, 265);
	f6->DrawPage(g, body, 105, 115 - offset, 20, 0);
	if (attention && f8)
	{
		f8->InitPage(notice, 265);
		f8->DrawPage(g, notice, 105, (h + 3) * f6->GetLineHeight() - offset + 115, 20, 0);
	}
	if (m_bodyLines > TEXT_LINES)
		PaintHScoreBar();
	g->ResetClip();
}

void VidoStateMessage::PaintWrite()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	frame(m_handler, 0);
	frame(m_handler, 127);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, vido::GetString(23, -1), 65, 28, 20);
	frame(m_handler, 94, 0, 100);
	CVidoFont* f6 = m_handler->GetFont(6);
	if (f6)
		f6->DrawString(g, vido::GetString(41, -1), 98, 80, 10);
	frame(m_handler, 130);
	if (f6)
		f6->DrawString(g, m_recipient, 105, 80, 6, 205);
	frame(m_handler, 131);
	std::snprintf(m_display, sizeof(m_display), (m_frameCount / 15) % 2 == 0 ? "%s|" : "%s", m_body);
	if (!f6)
		return;
	m_bodyLines = f6->InitPage(m_display, 265);
	g->SetClip(105, 115, 280, 159);
	if (m_bodyLines > TEXT_LINES)
	{
		f6->DrawPage(g, m_display, 105, 115 - m_offset, 20, 0);
		PaintHScoreBar();
	}
	else
		f6->DrawPage(g, m_display, 105, 115, 20, 0);
	g->ResetClip();
}

void VidoStateMessage::PaintHScoreBar()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	g->SetClip(105, 120, 280, 154);
	frame(m_handler, 182, 376, 110);
	g->ResetClip();
	frame(m_handler, 98, 370, 110 + m_thumb);
}

void VidoStateMessage::UnderlineLink()
{
	CVidoFont* f = m_handler->GetFont(6);
	if (!f)
		return;
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	const int lh = f->GetLineHeight(), sp = f->GetLineSpacing();
	if (lh <= 0)
		return;
	const int sx = m_linkRect[0], sy = m_linkRect[1], ex = m_linkRect[2], ey = m_linkRect[3];
	const int n = (ey - sy) / lh;
	g->SetARGBColor(0xFF000000u);
	if (n == 0)
	{
		g->DrawLine(sx, sy + lh - sp, ex, ey + lh - sp);
		return;
	}
	g->DrawLine(sx, sy + lh - sp, 370, sy + lh - sp);
	for (int k = 2; k <= n; ++k)
		g->DrawLine(105, sy + k * lh - sp, 370, sy + k * lh - sp);
	g->DrawLine(105, ey + lh - sp, ex, ey + lh - sp);
}
