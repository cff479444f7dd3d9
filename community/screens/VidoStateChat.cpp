#include "community/screens/VidoStateChat.h"

#include "community/CVido.h"
#include "community/graphics/Base64.h"
#include "community/graphics/CGLImage.h"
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
#include "community/screens/VidoStateLogin.h"
#include "community/screens/VidoText.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <gloox/gloox.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

const unsigned VidoStateChat::g_chatColor[8] = {0xFF692500u, 0xFF00167Eu, 0xFF005483u, 0xFF006A0Eu, 0xFF928000u,
	0xFF810259u, 0xFF000000u, 0xFFA30001u};

namespace
{
const char* const kSystem = "Corvane";

using vido::SameName;

char* text(int id) { return vido::UiText(id); }

int now() { return static_cast<int>(vido::QL_API_GET_TIME()); }

//! Whether the name is one of the room's participants; names are compared without regard to case.
bool hasParticipant(vido::QuillonChatRoom* room, const char* name)
{
	for (int i = 0; room && i < room->GetParticipantCount(); ++i)
		if (vido::_QuillonChatRoomParticipant* p = room->GetParticipant(i))
			if (SameName(p->name, name))
				return true;
	return false;
}

//! Reads the colour prefix of a body: "\<index>\<text>". An index outside the
//! eight colours is 0; a prefix without its closing backslash leaves the text
//! after the first backslash.
const char* colourPrefix(const char* body, int& colour)
{
	colour = 0;
	if (!body || body[0] != '\\')
		return body ? body : "";
	const char* close = std::strchr(body + 1, '\\');
	if (!close)
		return body + 1;
	const size_t digits = static_cast<size_t>(close - body - 1);
	if (digits > 0 && digits <= 2)
	{
		char number[3] = {};
		std::memcpy(number, body + 1, digits);
		const int value = vido::QL_API_ATOI(number);
		colour = value >= 0 && value < 8 ? value : 0;
	}
	return close + 1;
}
} // namespace

VidoStateChat::ChatRoomInfo::~ChatRoomInfo() { delete picture; }

VidoStateChat::VidoStateChat(VidoStateHandler* handler, vido::QuillonChatRoom* room)
	: VidoState(handler, true), m_room(room), m_roomList(nullptr), m_mode(MODE_WAIT), m_record(nullptr), m_colour(0),
	  m_pendingColour(0), m_mainMenu(nullptr), m_confirmMenu(nullptr), m_avatarInFlight(false),
	  m_avatarRecord(nullptr), m_scroll(0), m_prevScroll(0), m_lastY(0), m_speed(0), m_maxScroll(0), m_dragged(false),
	  m_thumbGrabbed(false), m_inviteName(nullptr), m_friendsKnown(false), m_friendsRequested(false),
	  m_tabPressed(false), m_inviteRequested(false), m_cellPressed(false), m_pressedOutside(false),
	  m_backToChat(false), m_listInFlight(false), m_addInFlight(false)
{
	m_addName[0] = '\0';
	std::memset(m_typed, 0, sizeof(m_typed));
	m_friendName[0] = '\0';
	m_mainMenu = new VidoMenu(0, 0);
	// the side buttons say what they do, in the UI's language: a coloured
	// square alone leaves a player guessing
	static const struct
	{
		int id;
		short x, y, w, h;
		int pic, sel, caption;
	} kItems[] = {{3075, 12, 88, 42, 44, 169, 170, 161}, {3077, 12, 135, 42, 44, 171, 172, 163},
		{3076, 12, 182, 42, 44, 173, 174, 164}, {3073, 12, 228, 42, 44, 175, 176, 165},
		{3074, 9, 275, 46, 34, 166, 167, 148}, {3078, 64, 277, 336, 30, 178, 178, -1}};
	for (const auto& i : kItems)
	{
		vido::_TouchRect r;
		r.Set(i.x, i.y, i.w, i.h);
		if (VidoMenuItem* item = m_mainMenu->AddMenuItem(this, i.id, nullptr, r))
		{
			item->SetPic(0, i.pic, 0, 0);
			item->SetSelPic(0, i.sel, 0, 0);
			// wrapped within the button, so that no word runs past its picture
			if (i.caption >= 0)
				vido::CentreCaption(item, i.caption, SIDE_FONT, i.w);
		}
	}
	const std::string address = room && room->GetJid() ? room->GetJid() : "";
	m_record = &m_records[address];
	AppendSystem(*m_record, 204, "");
	m_record->state = 2;
	m_record->created = now();
	m_roomList = new vido::QuillonChatRoomList();
	if (room)
		m_roomList->Add(address.c_str(), room);
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	m_confirmMenu = CVidoMessageBox::GenerateConfirmMenu(this);
}

VidoStateChat::~VidoStateChat()
{
	delete m_confirmMenu;
	delete m_mainMenu;
	delete[] m_inviteName;
	for (int i = 0; i < m_roomList->Count(); ++i)
		m_roomList->Get(i)->Leave();
	delete m_roomList;
}

// ---- rooms and records

VidoStateChat::ChatRoomInfo* VidoStateChat::GetRecord(const char* address)
{
	auto it = m_records.find(address ? address : "");
	return it == m_records.end() ? nullptr : &it->second;
}

void VidoStateChat::ForgetRecord(ChatRoomInfo* record)
{
	// the avatar reply must not land in a record that is gone
	if (m_avatarRecord == record)
		m_avatarRecord = nullptr;
	if (m_record == record)
		m_record = nullptr;
}

void VidoStateChat::AddChatRoom(vido::QuillonChatRoom* room)
{
	if (!room)
		return;
	const std::string address = room->GetJid() ? room->GetJid() : "";
	m_roomList->Add(address.c_str(), room);
	if (ChatRoomInfo* old = GetRecord(address.c_str()))
	{
		ForgetRecord(old);
		m_records.erase(address);
	}
	m_record = &m_records[address];
	m_record->state = 2;
	m_mode = MODE_WAIT;
	m_record->created = now();
	m_room = room;
	UpdateMobileHeight();
	m_scroll = 0;
	AppendSystem(*m_record, 204, "");
}

int VidoStateChat::RoomCount() const { return m_roomList->Count(); }

bool VidoStateChat::IsInRoom(const char* address) const { return m_roomList->Find(address) != nullptr; }

bool VidoStateChat::IsExist(const char* name) const
{
	if (!name)
		return false;
	const size_t n = std::strlen(name);
	for (const auto& entry : m_records)
		if (entry.first.size() > n && vido::QL_API_STRICMP(entry.first.c_str(), name, static_cast<int>(n)) == 0 &&
			entry.first[n] == '@')
			return true;
	return false;
}

bool VidoStateChat::IsUser(const char* name) const { return m_gl_user && SameName(name, m_gl_user->getUserName()); }

bool VidoStateChat::IsFriend(const char* name) const
{
	const int n = m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0;
	for (int i = 0; i < n; ++i)
		if (SameName(m_gl_userFriend->GetName(i), name))
			return true;
	return false;
}

const char* VidoStateChat::Partner(vido::QuillonChatRoom* room) const
{
	if (!room || room->GetParticipantCount() != 2)
		return nullptr;
	vido::_QuillonChatRoomParticipant* first = room->GetParticipant(0);
	if (first && IsUser(first->name))
		first = room->GetParticipant(1);
	return first ? first->name : nullptr;
}

// ---- history

int VidoStateChat::LineHeight(const MsgRecord& line)
{
	CVidoFont* font = m_handler ? m_handler->GetFont(9) : nullptr;
	return (font ? font->GetLineHeight() : 0) * (line.lines > 0 ? line.lines : 1);
}

void VidoStateChat::Append(ChatRoomInfo& record, const char* talker, const char* line, int colour, bool friendTalker)
{
	MsgRecord m;
	m.talker = talker ? talker : "";
	m.text = line ? line : "";
	m.colour = colour;
	m.friendTalker = friendTalker;
	// a line is laid out once, when it arrives: frames only place it
	CVidoFont* font = m_handler ? m_handler->GetFont(9) : nullptr;
	m.lines = font ? font->InitPage(m.text.c_str(), LINE_WIDTH) : 1;
	const int top = record.history.empty() ? 0 : record.tops.back() + LineHeight(record.history.back()) + 10;
	record.history.push_back(std::move(m));
	record.tops.push_back(top);
}

void VidoStateChat::AppendSystem(ChatRoomInfo& record, int id, const char* conversions, ...)
{
	// system lines are formatted into 64 bytes: a long nick is cut
	char line[64];
	const char* format = text(id);
	if (!conversions[0])
		vido::CopyText(line, sizeof(line), format);
	else if (!vido::FormatMatches(format, conversions))
		vido::CopyText(line, sizeof(line), format);
	else
	{
		va_list args;
		va_start(args, conversions);
		std::vsnprintf(line, sizeof(line), format, args);
		va_end(args);
	}
	Append(record, kSystem, line, 0, true);
}

void VidoStateChat::UpdateMobileHeight()
{
	int content = -5;
	if (m_record && !m_record->history.empty())
		content = m_record->tops.back() + LineHeight(m_record->history.back()) + 10 - 5;
	m_maxScroll = content - VIEW_HEIGHT > 0 ? content - VIEW_HEIGHT : 0;
}

void VidoStateChat::ScrollToEnd()
{
	UpdateMobileHeight();
	m_scroll = m_maxScroll;
}

void VidoStateChat::ShowNotice(int title, const char* message)
{
	m_mode = MODE_NOTICE;
	m_messageBox->SetTitle(text(title));
	m_messageBox->SetText(message);
}

void VidoStateChat::Prompt(int message, int mode)
{
	m_messageBox->SetTitle(text(38));
	m_messageBox->SetText(text(message));
	m_messageBox->SetButtonType(1);
	m_mode = mode;
}

// ---- chat callbacks

void VidoStateChat::OnChatRoomMessage(const char* room, const char* nick, const char* message)
{
	vido::QL_DEBUG_OUT("[VidoStateChat] Receive Message!\n");
	int colour = 0;
	const char* body = colourPrefix(message, colour);
	ChatRoomInfo* record = GetRecord(room);
	vido::QuillonChatRoom* chatRoom = m_roomList->Find(room);
	if (nick && nick[0] && record && chatRoom)
	{
		if (record->showAvatar && !hasParticipant(chatRoom, nick))
			record->showAvatar = false;
		const bool friendTalker = m_friendsKnown && !IsUser(nick) ? IsFriend(nick) : true;
		Append(*record, nick, body, colour, friendTalker);
	}
	ScrollToEnd();
}

void VidoStateChat::CheckShowAvatar(vido::QuillonChatRoom* room, const char*)
{
	ChatRoomInfo* record = room ? GetRecord(room->GetJid()) : nullptr;
	if (!record)
		return;
	const int n = room->GetParticipantCount();
	if (n > 2)
		record->showAvatar = false;
	else if (n == 2)
	{
		const char* a = room->GetParticipant(0) ? room->GetParticipant(0)->name : nullptr;
		const char* b = room->GetParticipant(1) ? room->GetParticipant(1)->name : nullptr;
		record->showAvatar = std::all_of(record->history.begin(), record->history.end(), [&](const MsgRecord& m) {
			return m.talker == kSystem || SameName(m.talker.c_str(), a) || SameName(m.talker.c_str(), b);
		});
	}
}

void VidoStateChat::OnChatRoomPresence(const char* room, const char* nick, int presence)
{
	vido::QuillonChatRoom* chatRoom = m_roomList->Find(room);
	ChatRoomInfo* record = GetRecord(room);
	if (!chatRoom || !record)
		return;
	chatRoom->OnParticipantPresence(nick, presence);
	if (presence == 1)
	{
		AppendSystem(*record, 172, "s", nick ? nick : "");
		ScrollToEnd();
		CheckShowAvatar(chatRoom, nick);
		record->state = 1;
		record->created = -1;
		// the room's join ends the page's wait; a notice, a question or the
		// colours stay up for the player, whoever comes into the room meanwhile
		if (chatRoom == m_room)
			EndWait();
		if (m_friendsKnown && chatRoom->GetParticipantCount() <= 2 && !IsUser(nick))
			record->partnerIsFriend = IsFriend(nick);
	}
	else if (presence == 5)
	{
		AppendSystem(*record, 160, "s", nick ? nick : "");
		ScrollToEnd();
		record->showAvatar = false;
		delete record->picture;
		record->picture = nullptr;
	}
}

void VidoStateChat::OnChatRoomConfigResult(const char* room, bool success)
{
	ChatRoomInfo* record = GetRecord(room);
	if (!success)
	{
		OnRequestTimeout(0);
		return;
	}
	if (!record)
		return;
	record->state = 1;
	record->created = -1;
	if (record == m_record)
		EndWait();
}

void VidoStateChat::EndWait()
{
	// the page waits for the current room's join and for the replies to the
	// player's own requests: it ends once none of them is still to come
	if (m_mode != MODE_WAIT || m_inviteRequested || m_addInFlight || m_backToChat)
		return;
	if (m_record && m_record->state == 2)
		return;
	m_mode = MODE_CHAT;
}

void VidoStateChat::OnChatRoomError(const char* room, int error)
{
	vido::QL_DEBUG_OUT("[VidoStateChat] Room error %d\n", error);
	ChatRoomInfo* record = GetRecord(room);
	// only a join is given up: a joined room keeps going after a refused stanza
	if (!record || record->state != 2 || !m_roomList->Find(room))
		return;
	DropRoom(room, error == gloox::StanzaErrorServiceUnavailable ? text(192) : GetErrorString(ERROR_ROOM_JOIN));
}

void VidoStateChat::DropRoom(const std::string& address, const char* notice)
{
	vido::QuillonChatRoom* room = m_roomList->Find(address.c_str());
	if (!room)
		return;
	room->Leave();
	if (ChatRoomInfo* record = GetRecord(address.c_str()))
	{
		ForgetRecord(record);
		m_records.erase(address);
	}
	const bool current = room == m_room;
	vido::QuillonChatRoom* next = m_roomList->Remove(address.c_str());
	if (current)
	{
		m_room = next;
		m_record = next ? GetRecord(next->GetJid()) : nullptr;
		ScrollToEnd();
	}
	ShowNotice(22, notice);
}

void VidoStateChat::CheckJoins()
{
	std::vector<std::string> late;
	const unsigned t = vido::QL_API_GET_TIME();
	for (const auto& entry : m_records)
		if (entry.second.state == 2 && entry.second.created != -1 &&
			t - static_cast<unsigned>(entry.second.created) > static_cast<unsigned>(JOIN_TIMEOUT))
			late.push_back(entry.first);
	for (const std::string& address : late)
		DropRoom(address, GetErrorString(ERROR_TIMEOUT));
}

void VidoStateChat::OnChatRoomInvitationDecline(const char*, const char*, const char*)
{
	vido::QL_DEBUG_OUT("[VidoStateChat] OnChatRoomInvitationDecline!");
}

void VidoStateChat::OnChatDisconnect(int reason)
{
	for (auto& entry : m_records)
		AppendSystem(entry.second, 162, "d", reason);
	ScrollToEnd();
	VidoState::OnChatDisconnect(reason);
}

// ---- service replies

void VidoStateChat::OnRequestSuccess(int fid, char* data, int length)
{
	if (!data)
		length = 0;
	switch (fid)
	{
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateChat]  Get friends list OK!\n");
		if (!m_friendsKnown)
		{
			for (int i = 0; i < m_roomList->Count(); ++i)
			{
				vido::QuillonChatRoom* room = m_roomList->Get(i);
				ChatRoomInfo* record = GetRecord(room->GetJid());
				if (!record)
					continue;
				for (MsgRecord& m : record->history)
					m.friendTalker = IsFriend(m.talker.c_str());
				if (room->GetParticipantCount() == 2 && record->showAvatar)
					record->partnerIsFriend = IsFriend(Partner(room));
			}
		}
		m_friendsKnown = true;
		m_friendsRequested = false;
		m_listInFlight = false;
		if (m_backToChat)
		{
			m_backToChat = false;
			EndWait();
		}
		if (m_inviteRequested && m_handler)
		{
			m_inviteRequested = false;
			delete[] m_inviteName;
			m_inviteName = new char[NAME_SIZE]();
			EndWait();
			auto* friends = new VidoStateFriends(m_handler, m_inviteName);
			vido::PushOrDelete(m_handler, friends);
			m_avatarRecord = nullptr;
			m_avatarInFlight = false;
		}
		return;
	case 59:
		m_addInFlight = false;
		SendFriendsList();
		m_friendsKnown = false;
		m_friendsRequested = true;
		m_backToChat = true;
		return;
	case 70:
	{
		vido::QL_DEBUG_OUT("[VidoStateChat] Get friend avatar id OK!\n");
		if (!m_avatarRecord)
			return;
		vido::CGLImage* picture = LoadPicFromLocal(m_gl_user->getOtherUserAvatar());
		if (picture)
			TakeAvatar(picture);
		else
			m_gl_user->sendDownloadAvatar(m_gl_user->getOtherUserAvatar());
		return;
	}
	case 101:
	{
		vido::QL_DEBUG_OUT("[VidoStateChat] Get friend avatar OK!\n");
		TakeAvatar(vido::DecodeAvatarReply(data, length, m_gl_user->getOtherUserAvatar()));
		return;
	}
	case 77:
		return;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		return;
	}
}

void VidoStateChat::TakeAvatar(vido::CGLImage* picture)
{
	if (m_avatarRecord && !m_avatarRecord->picture)
		m_avatarRecord->picture = picture;
	else
		delete picture;
	m_avatarRecord = nullptr;
	m_avatarInFlight = false;
}

void VidoStateChat::OnRequestFailure(int fid, int error)
{
	switch (fid)
	{
	case 0:
	case 59:
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateChat]  Get friends list failed!\n");
		if (fid == 59)
			m_addInFlight = false;
		if (fid == 61)
			m_listInFlight = false;
		ShowNotice(22, GetErrorString(error));
		m_inviteRequested = false;
		m_backToChat = false;
		return;
	case 70:
	case 101:
		vido::QL_DEBUG_OUT("[VidoStateChat] Get friend avatar failed!\n");
		TakeAvatar(new vido::CGLImage());
		return;
	case 77:
		return;
	default:
		VidoState::OnRequestFailure(fid, error);
		return;
	}
}

// ---- actions

void VidoStateChat::SendTyped()
{
	if (!m_typed[0] || !m_room)
		return;
	// the prefixed line gets a buffer of its full size
	std::unique_ptr<char[]> line(new char[std::strlen(m_typed) + 16]);
	std::sprintf(line.get(), "\\%d\\%s", m_colour, m_typed);
	m_room->SendChatMessage(line.get());
	std::memset(m_typed, 0, sizeof(m_typed));
}

void VidoStateChat::SendInvitation()
{
	if (!m_inviteName || !m_inviteName[0] || !m_room)
		return;
	if (hasParticipant(m_room, m_inviteName))
	{
		vido::QL_DEBUG_OUT("[VidoStateChat] %s has been in the room.\n", m_inviteName);
		return;
	}
	int j = -1;
	const int n = m_gl_userFriend->GetFriendsCount();
	for (int i = 0; i < n && j < 0; ++i)
		if (m_gl_userFriend->GetName(i) && std::strcmp(m_gl_userFriend->GetName(i), m_inviteName) == 0)
			j = i;
	if (j < 0)
	{
		// the friend left the list while the friends screen was open
		vido::QL_DEBUG_OUT("[VidoStateChat] %s is not a friend any more.\n", m_inviteName);
		return;
	}
	const int language = getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(j));
	char* invitation = vido::GetString(159, language);
	const char* own = m_gl_user->getUserName() ? m_gl_user->getUserName() : "";
	if (m_gl_userFriend->GetState(j) == 2)
	{
		char lower[NAME_SIZE];
		vido::QuillonChat::ToLower(m_inviteName, lower);
		m_room->Invite(lower, invitation, own);
		return;
	}
	const char* title = vido::GetString(166, language);
	char* title64 = nullptr;
	char* body64 = nullptr;
	int titleLength = 0, bodyLength = 0;
	vido::base64_encode(title, static_cast<int>(std::strlen(title)), title64, titleLength);
	vido::base64_encode(invitation, static_cast<int>(std::strlen(invitation)), body64, bodyLength);
	if (title64 && body64)
		m_gl_message->SendOnlineMessage(m_gl_userFriend->GetName(j), 2, title64, body64, bodyLength);
	delete[] title64;
	delete[] body64;
}

void VidoStateChat::SendFriendsList()
{
	m_listInFlight = true;
	m_gl_userFriend->sendGetUserFriends(0, 0);
}

void VidoStateChat::Reask()
{
	// a pushed screen or the screen's own cancel dropped these: the screen would wait for good
	m_avatarInFlight = false;
	m_avatarRecord = nullptr;
	if (!m_gl_userFriend)
		return;
	if (m_listInFlight)
		SendFriendsList();
	else if (m_addInFlight)
		m_gl_userFriend->sendAddUserFriend(m_addName, text(151));
}

void VidoStateChat::SwitchState()
{
	Reask();
	if (m_typed[0])
		OnMenuItemClicked(3072);
	if (m_inviteName && m_inviteName[0])
		SendInvitation();
	delete[] m_inviteName;
	m_inviteName = nullptr;
}

void VidoStateChat::NewRoom()
{
	if (m_roomList->Count() > MAX_ROOMS - 1)
	{
		ShowNotice(22, text(206));
		return;
	}
	const char* own = m_gl_user && m_gl_user->getUserName() ? m_gl_user->getUserName() : "";
	char name[64];
	for (int n = 1;; ++n)
	{
		std::snprintf(name, sizeof(name), "%d-%s", n, own);
		if (!IsExist(name))
			break;
	}
	vido::QuillonChatRoom* room = m_gl_chat->CreateChatRoom(name, const_cast<char*>(own));
	if (!room)
		return;
	AddChatRoom(room);
	m_room = room;
	m_record = GetRecord(room->GetJid());
	UpdateMobileHeight();
	m_scroll = 0;
}

void VidoStateChat::LeaveRoom()
{
	if (!m_room)
		return;
	m_room->Leave();
	const std::string address = m_room->GetJid() ? m_room->GetJid() : "";
	if (ChatRoomInfo* record = GetRecord(address.c_str()))
	{
		ForgetRecord(record);
		m_records.erase(address);
	}
	m_room = m_roomList->Remove(address.c_str());
	if (!m_room)
	{
		if (m_handler)
			m_handler->PopVidoState(true);
		return;
	}
	CancelRequest();
	Reask();
	m_record = GetRecord(m_room->GetJid());
	ScrollToEnd();
	m_mode = MODE_CHAT;
}

void VidoStateChat::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case 3072:
		SendTyped();
		return;
	case 3078:
		if (m_handler)
		{
			auto* edit = new VidoStateEdit(m_handler, const_cast<char*>("Message"), m_typed, false, TEXT_SIZE - 1, false);
			vido::PushOrDelete(m_handler, edit);
		}
		return;
	case 3075:
		if (m_room && m_room->GetParticipantCount() > MAX_PARTICIPANTS - 1)
			ShowNotice(22, text(192));
		else
		{
			SendFriendsList();
			m_mode = MODE_WAIT;
			m_inviteRequested = true;
		}
		return;
	case 3077:
		NewRoom();
		return;
	case 3073:
		// from a wait, the screen stops waiting for the friends screen; a room still joining goes on
		if (m_mode == MODE_WAIT)
			m_inviteRequested = false;
		Prompt(200, MODE_LEAVE_CHAT);
		return;
	case 3076:
		Prompt(199, MODE_LEAVE_ROOM);
		return;
	case 3074:
		m_mode = MODE_COLOUR;
		m_pendingColour = m_colour;
		m_cellPressed = m_pressedOutside = false;
		return;
	case CVidoMessageBox::ID_ACCEPT:
		if (m_mode == MODE_LEAVE_CHAT)
		{
			if (m_handler)
				m_handler->PopVidoState(true);
		}
		else if (m_mode == MODE_LEAVE_ROOM)
			LeaveRoom();
		else if (m_mode == MODE_ADD_FRIEND && m_friendName[0])
		{
			m_mode = MODE_WAIT;
			vido::CopyText(m_addName, sizeof(m_addName), m_friendName);
			m_addInFlight = true;
			m_gl_userFriend->sendAddUserFriend(m_addName, text(151));
			m_friendName[0] = '\0';
		}
		else
			m_mode = MODE_CHAT;
		return;
	case CVidoMessageBox::ID_DECLINE:
		if (m_mode == MODE_ADD_FRIEND)
			m_friendName[0] = '\0';
		m_mode = MODE_CHAT;
		return;
	default:
		return;
	}
}

// ---- touch

int VidoStateChat::TabAt(int x)
{
	const int n = m_roomList->Count();
	if (n == 0)
		return -1;
	const float w = 344.0f / (n + 0.75f);
	float x0 = 136;
	for (int i = 0; i < n; ++i)
	{
		const float width = m_roomList->Get(i) == m_room ? 1.75f * w : w;
		if (x0 <= x && x <= x0 + width)
			return i;
		x0 += width;
	}
	return -1;
}

const char* VidoStateChat::GetPosTalker(int y)
{
	if (!m_record || !m_room)
		return nullptr;
	if (m_record->showAvatar && m_room->GetParticipantCount() == 2)
		return y > 63 && y <= 120 ? Partner(m_room) : nullptr;
	const int yy = y + m_scroll;
	for (size_t i = 0; i < m_record->history.size(); ++i)
	{
		const int c = 70 + m_record->tops[i];
		if (c - 10 >= yy)
			return nullptr;
		if (yy <= c + 10)
		{
			const std::string& talker = m_record->history[i].talker;
			return talker == kSystem || IsUser(talker.c_str()) ? nullptr : talker.c_str();
		}
	}
	return nullptr;
}

bool VidoStateChat::HandleEventChat(vido::_event event)
{
	if (m_mainMenu->HandleEvent(event))
		return true;
	const int x = event.x, y = event.y;
	auto clamp = [this] {
		if (m_scroll <= 0 || m_scroll >= m_maxScroll)
		{
			m_scroll = m_scroll <= 0 ? 0 : m_maxScroll;
			m_speed = 0;
		}
	};
	switch (event.kind)
	{
	case vido::_event::PRESS:
	{
		vido::_TouchRect thumb;
		thumb.Set(377, static_cast<short>(m_maxScroll > 0 ? 64 + m_scroll * 181 / m_maxScroll : 64), 30, 30);
		if (m_maxScroll > 0 && thumb.Contain({x, y}))
			m_thumbGrabbed = true;
		else if (y >= 19 && y <= 51 && x >= 136)
			m_tabPressed = true;
		else if (x >= 396 && y >= 64 && y <= 241)
		{
			const char* talker = GetPosTalker(y);
			if (talker)
			{
				vido::QL_DEBUG_OUT("[VidoStateChat] Click user -- %s\n", talker);
				if (!IsFriend(talker))
				{
					char prompt[128];
					vido::FormatText(prompt, sizeof(prompt), text(202), "s", talker);
					m_messageBox->SetTitle(text(38));
					m_messageBox->SetText(prompt);
					m_messageBox->SetButtonType(1);
					m_mode = MODE_ADD_FRIEND;
					vido::CopyText(m_friendName, sizeof(m_friendName), talker);
					return true;
				}
			}
		}
		else if (m_maxScroll > 0)
		{
			m_lastY = y;
			m_dragged = true;
		}
		break;
	}
	case vido::_event::HOLD:
		if (m_thumbGrabbed)
		{
			m_scroll = (y - 80) * m_maxScroll / 181;
			clamp();
		}
		else if (m_dragged)
		{
			m_prevScroll = m_scroll;
			m_scroll += m_lastY - y;
			clamp();
			m_lastY = y;
		}
		else if (m_tabPressed && (y < 19 || y > 51 || x <= 135))
			m_tabPressed = false;
		break;
	case vido::_event::RELEASE:
		m_thumbGrabbed = false;
		if (m_dragged)
			m_dragged = false;
		else if (m_tabPressed && y >= 19 && y <= 51 && x >= 136)
		{
			const int tab = TabAt(x);
			if (tab >= 0)
			{
				m_room = m_roomList->Get(tab);
				m_record = GetRecord(m_room->GetJid());
				ScrollToEnd();
			}
		}
		m_tabPressed = false;
		break;
	default:
		break;
	}
	return false;
}

bool VidoStateChat::HandleEventSetColor(vido::_event event)
{
	vido::_TouchRect panel, box;
	panel.Set(100, 59, 283, 199);
	box.Set(100, 59, 282, 200);
	// the panel's close button closes it as a tap outside does
	const bool onClose = vido::CloseButton(box).Contain({event.x, event.y});
	const bool inside = panel.Contain({event.x, event.y}) && !onClose;
	const int col = (event.x - 135) / 56, row = (event.y - 132) / 56;
	const int rx = (event.x - 135) % 56, ry = (event.y - 132) % 56;
	const int cell = row * 4 + col;
	const bool onCell = rx <= 34 && ry <= 34 && cell >= 0 && cell < 8;
	switch (event.kind)
	{
	case vido::_event::PRESS:
		if (inside && onCell)
		{
			m_pendingColour = cell;
			m_cellPressed = true;
			return true;
		}
		if (!inside)
			m_pressedOutside = true;
		return false;
	case vido::_event::HOLD:
		if (m_cellPressed)
		{
			if (inside && onCell)
			{
				m_pendingColour = cell;
				return true;
			}
			if (!inside)
				m_cellPressed = false;
		}
		else if (m_pressedOutside && inside)
			m_pressedOutside = false;
		return false;
	case vido::_event::RELEASE:
		if (m_cellPressed)
		{
			m_cellPressed = false;
			m_colour = m_pendingColour;
			m_mode = MODE_CHAT;
		}
		else if (m_pressedOutside)
			m_mode = MODE_CHAT;
		return false;
	default:
		return false;
	}
}

bool VidoStateChat::HandleEvent(vido::_event event)
{
	switch (m_mode)
	{
	case MODE_CHAT:
		return HandleEventChat(event);
	case MODE_COLOUR:
		return HandleEventSetColor(event);
	case MODE_LEAVE_CHAT:
	case MODE_LEAVE_ROOM:
	case MODE_ADD_FRIEND:
		return m_confirmMenu->HandleEvent(event);
	case MODE_WAIT:
		// a wait takes only the leave-chat button, whatever the touch's phase: the chat's way back
		return m_mainMenu->HandleEventFor(event, 3073);
	case MODE_NOTICE:
		if (event.kind == vido::_event::RELEASE)
		{
			m_mode = MODE_CHAT;
			// the last room was given up: there is no chat left to show
			if (m_roomList->Count() == 0 && m_handler)
				m_handler->PopVidoState(true);
		}
		return false;
	default:
		return false;
	}
}

// ---- frames

void VidoStateChat::RequestAvatar()
{
	if (m_avatarInFlight)
		return;
	for (int i = 0; i < m_roomList->Count(); ++i)
	{
		vido::QuillonChatRoom* room = m_roomList->Get(i);
		ChatRoomInfo* record = GetRecord(room->GetJid());
		const char* partner = Partner(room);
		if (!record || !record->showAvatar || record->picture || !partner)
			continue;
		// marked first: a request that fails at once reports before the send returns
		m_avatarInFlight = true;
		m_avatarRecord = record;
		m_gl_user->sendGetUserPhoto(const_cast<char*>(partner));
		return;
	}
}

void VidoStateChat::UpdateAnimationChat()
{
	if (m_dragged)
	{
		m_speed = m_scroll - m_prevScroll;
		m_prevScroll = m_scroll;
	}
	else if (m_speed != 0)
	{
		if (m_speed >= -5 && m_speed <= 5)
			m_speed = 0;
		else
			m_speed += m_speed > 0 ? -5 : 5;
		m_scroll += m_speed;
		if (m_scroll < 0 || m_scroll > m_maxScroll)
		{
			m_scroll = m_scroll < 0 ? 0 : m_maxScroll;
			m_speed = 0;
		}
	}
	m_mainMenu->Update();
	RequestAvatar();
}

void VidoStateChat::UpdateAnimation()
{
	if (m_mode == MODE_CHAT)
		UpdateAnimationChat();
	else if (m_mode == MODE_WAIT)
		m_mainMenu->Update();
	else if (m_mode >= MODE_LEAVE_CHAT && m_mode <= MODE_ADD_FRIEND)
		m_confirmMenu->Update();
	VidoState::UpdateAnimation();
	CheckJoins();
	if (!m_friendsKnown && !m_friendsRequested && m_gl_userFriend)
	{
		SendFriendsList();
		m_friendsRequested = true;
	}
}

void VidoStateChat::PaintMessageRect(int y, int h, bool own)
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	const int top = own ? 285 : 286, middle = own ? 289 : 290, bottom = own ? 287 : 288;
	const int y0 = y - 2;
	s->PaintFrame(g, top, 0, y0, 0);
	if (h > 23)
	{
		for (int k = 0; k < h - 23; k += 9)
			s->PaintFrame(g, middle, 0, y0 + k, 0);
		s->PaintFrame(g, bottom, 0, y0 + h - 23, 0);
	}
	else
		s->PaintFrame(g, bottom, 0, y0, 0);
}

void VidoStateChat::PaintChat()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	CVidoFont* names = m_handler->GetFont(11);
	CVidoFont* lines = m_handler->GetFont(9);
	if (!g || !s)
		return;
	for (int f : {0, 2, 181})
		s->PaintFrame(g, f, 0, 0, 0);
	PaintAvatar(g_pAvatarImage, 5, 15, 50, 50);
	const char* own = m_gl_user && m_gl_user->getUserName() ? m_gl_user->getUserName() : "";
	if (names)
		names->DrawString(g, own, 60, 36, 20, 80);
	m_mainMenu->Repaint(m_handler);
	if (m_record && m_record->showAvatar && m_room && m_room->GetParticipantCount() == 2)
	{
		PaintAvatar(m_record->picture, 413, 70, 52, 52);
		if (names)
			names->DrawString(g, Partner(m_room) ? Partner(m_room) : "", 438, 127, 17, 70);
		if (!m_record->partnerIsFriend)
			s->PaintFrame(g, 241, 395, 68, 0);
	}
	g->SetClip(0, 72, 480, 196);
	if (m_record && lines)
	{
		const std::vector<int>& tops = m_record->tops;
		// lines above the view are passed over by their kept positions
		size_t i = static_cast<size_t>(std::upper_bound(tops.begin(), tops.end(), m_scroll - 12) - tops.begin());
		i = i > 0 ? i - 1 : 0;
		for (; i < m_record->history.size(); ++i)
		{
			const MsgRecord& m = m_record->history[i];
			const int y = 77 - m_scroll + tops[i];
			if (y > 270)
				break;
			const int h = LineHeight(m) + 5;
			if (y + h < 65)
				continue;
			if (m.talker != kSystem)
			{
				const bool mine = IsUser(m.talker.c_str());
				if (!mine && !m_record->showAvatar)
				{
					if (names)
						names->DrawString(g, m.talker.c_str(), 411, y - 7, 20, 70);
					if (!m.friendTalker)
						s->PaintFrame(g, 241, 395, y - 8, 0);
				}
				PaintMessageRect(y, h, mine);
			}
			lines->SetFontColor(static_cast<int>(g_chatColor[m.colour >= 0 && m.colour < 8 ? m.colour : 0]));
			lines->InitPage(m.text.c_str(), LINE_WIDTH);
			lines->DrawPage(g, m.text.c_str(), 85, y + h / 2, 6, m.lines);
			lines->SetFontColor(static_cast<int>(0xFFFFFFFFu));
		}
	}
	g->ResetClip();
	if (m_maxScroll > 0)
	{
		s->PaintFrame(g, 182, 388, 75, 0);
		s->PaintFrame(g, 98, 382, 70 + m_scroll * 181 / m_maxScroll, 0);
	}
	const int n = m_roomList->Count();
	if (n > 0)
	{
		const float w = 344.0f / (n + 0.75f);
		float x = 136;
		for (int i = 0; i < n; ++i)
		{
			vido::QuillonChatRoom* room = m_roomList->Get(i);
			const bool current = room == m_room;
			const float width = current ? 1.75f * w : w;
			if (CVidoFont* f = m_handler->GetFont(current ? 1 : 10))
				f->DrawString(g, room->GetName() ? room->GetName() : "", static_cast<int>(x + 16 + (width - 16) / 2), 35,
					3, static_cast<int>(width - 32));
			x += width;
			if (i + 1 < n)
				s->PaintFrame(g, 168, static_cast<int>(x), 19, 0);
		}
	}
	if ((m_frameCount / 15) % 2 == 0)
		s->PaintFrame(g, 177, 77, 281, 0);
}

void VidoStateChat::PaintSetColor()
{
	PaintChat();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	s->PaintFrame(g, 284, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, text(239), 190, 83, 3);
	for (int i = 0; i < 8; ++i)
	{
		if (i == m_pendingColour)
			s->PaintFrame(g, 259, 129 + (i % 4) * 56, 127 + (i / 4) * 56, 0);
		s->PaintFrame(g, 260 + i, 135 + (i % 4) * 56, 132 + (i / 4) * 56, 0);
	}
}

void VidoStateChat::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	switch (m_mode)
	{
	case MODE_CHAT:
		PaintChat();
		break;
	case MODE_WAIT:
		PaintChat();
		PaintLoading();
		// the way out of the wait shows over it
		if (VidoMenuItem* leave = m_mainMenu->GetItemById(3073))
			leave->Repaint(m_handler);
		break;
	case MODE_COLOUR:
		PaintSetColor();
		break;
	case MODE_LEAVE_CHAT:
	case MODE_LEAVE_ROOM:
	case MODE_ADD_FRIEND:
		PaintChat();
		m_messageBox->Repaint(m_handler);
		m_confirmMenu->Repaint(m_handler);
		break;
	case MODE_NOTICE:
		PaintChat();
		m_messageBox->Repaint(m_handler);
		break;
	default:
		break;
	}
}
