#include "community/screens/VidoStateFriends.h"

#include "community/CVido.h"
#include "community/VidoGameHook.h"
#include "community/graphics/Base64.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoGameInfo.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateEdit.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoStateLogin.h"
#include "community/screens/VidoStateProfile.h"
#include "community/screens/VidoStateTrophy.h"
#include "community/screens/VidoText.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
using vido::SameName;

char* text(int id) { return vido::UiText(id); }

const char* orEmpty(const char* s) { return s ? s : ""; }

void pushScreen(VidoStateHandler* handler, VidoState* screen) { vido::PushOrDelete(handler, screen); }

VidoMenuItem* addItem(VidoMenu* menu, vido::QuillonObserver* observer, int id, const char* caption, short x, short y,
	short w, short h, int pic, int sel, int picX = 0, int picY = 0)
{
	vido::_TouchRect r;
	r.Set(x, y, w, h);
	VidoMenuItem* item = menu->AddMenuItem(observer, id, caption, r);
	if (item)
	{
		item->SetPic(0, pic, picX, picY);
		item->SetSelPic(0, sel, picX, picY);
	}
	return item;
}

//! A cached picture of the folder, as a new image, or null.
vido::CGLImage* cachedPicture(const char* name)
{
	char* data = nullptr;
	int size = 0;
	if (!VidoState::LoadFileFromLocal(const_cast<char*>(name), data, size))
		return nullptr;
	vido::CGLImage* image = new vido::CGLImage(data, size);
	delete[] data;
	return image;
}

const int kRows[3] = {4, 4, 3}, kPitch[3] = {50, 30, 48}, kTop[3] = {58, 164, 138}, kBarX[3] = {434, 438, 438};
} // namespace

VidoStateFriends::VidoStateFriends(VidoStateHandler* handler, char* target)
	: VidoState(handler, true), m_downloading(-1), m_addMenu(nullptr), m_detailMenu(nullptr), m_deleteMenu(nullptr),
	  m_gameSetMenu(nullptr), m_vote(0), m_votePressed(false), m_subState(FRIENDS_LIST), m_prevSubState(FRIENDS_LIST),
	  m_tapped(-1), m_selected(-1), m_target(target), m_avatars(nullptr), m_avatarCount(0), m_ownGames(nullptr),
	  m_ownCount(-1), m_friendGames(nullptr), m_friendCount(0), m_commonIds(nullptr), m_commonCount(0),
	  m_commonGames(nullptr), m_gameTotals(nullptr), m_heldCounts(nullptr), m_loading(0), m_trophyIcon(0),
	  m_ownListNext(false), m_playRefresh(false), m_chatRefresh(false), m_refreshAfterMessage(false), m_matchKind(1),
	  m_logoutPending(false), m_thumbDrag(false)
{
	EnableGo(false);
	if (VidoMenuItem* back = m_menu->GetItem(0))
	{
		back->SetTitle("");
		back->SetPic(0, 8, 0, 2);
		back->SetSelPic(0, 9, 0, 2);
	}
	m_addName[0] = m_pendingName[0] = '\0';
	m_reputationArea.Set(145, 42, 138, 72);
	const int lang = g_pVidoInstance ? g_pVidoInstance->getLang() : 0;
	const bool invite = !g_pVidoInstance || g_pVidoInstance->IsInviteToPlay();

	m_addMenu = new VidoMenu(0, 0);
	// a plus on the add button: a sign read in every language
	if (VidoMenuItem* add = addItem(m_addMenu, this, 1280, "+", 406, 0, 62, 65, 128, 129, 0, -33))
	{
		add->SetFont(ADD_FONT, -1);
		add->SetTitlePos(62 / 2, 65 / 2, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER, 0);
	}
	if (m_target)
		m_addMenu->GetItem(0)->SetVisible(false);

	m_detailMenu = new VidoMenu(0, 0);
	if (VidoMenuItem* del = addItem(m_detailMenu, this, 1536, text(219), 400, 20, 69, 71, 77, 78))
	{
		// the word on the button, under its bin, rather than below it
		del->SetFont(3, 0);
		del->SetTitlePos(69 / 2, 52, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER, 69 - 4);
	}
	if (VidoMenuItem* play = addItem(m_detailMenu, this, 1537, nullptr, 105, 175, 165, 64, 37 + 8 * lang, 41 + 8 * lang))
		play->SetVisible(invite);
	if (invite)
		addItem(m_detailMenu, this, 1538, nullptr, 277, 175, 165, 64, 38 + 8 * lang, 42 + 8 * lang);
	else
		addItem(m_detailMenu, this, 1538, nullptr, 191, 175, 165, 64, 38 + 8 * lang, 42 + 8 * lang, -86, 0);
	addItem(m_detailMenu, this, 1540, nullptr, 277, 242, 165, 64, 40 + 8 * lang, 44 + 8 * lang);
	addItem(m_detailMenu, this, 1539, nullptr, 105, 242, 165, 64, 39 + 8 * lang, 43 + 8 * lang);
	// the four buttons say what they do, in the UI's language: a coloured
	// block alone leaves a player guessing
	const int captions[4][2] = {{1537, 201}, {1538, 223}, {1539, 26}, {1540, 235}};
	for (const auto& c : captions)
		vido::CentreCaption(m_detailMenu->GetItemById(c[0]), c[1], DETAIL_FONT, 165 - 10);

	m_deleteMenu = CVidoMessageBox::GenerateConfirmMenu(this);
	m_gameSetMenu = new VidoMenu(0, 0);
	if (VidoMenuItem* one = addItem(m_gameSetMenu, this, 1541, text(194), 78, 187, 158, 37, 273, 274))
		one->SetFont(5, 0);
	if (VidoMenuItem* three = addItem(m_gameSetMenu, this, 1542, text(195), 244, 187, 158, 37, 275, 276))
		three->SetFont(5, 0);

	for (int i = 0; i < 3; ++i)
		m_lists[i] = ScrollList{0, kRows[i], kPitch[i], kTop[i], kBarX[i], 0, 0, 0, 0, false, false, 0};
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	ChangeFriendCount(m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0);
}

VidoStateFriends::~VidoStateFriends()
{
	delete m_addMenu;
	delete m_detailMenu;
	delete m_deleteMenu;
	delete m_gameSetMenu;
	delete[] m_ownGames;
	ReleaseComparison();
	for (int i = 0; i < m_avatarCount; ++i)
		delete m_avatars[i];
	delete[] m_avatars;
}

void VidoStateFriends::ReleaseComparison()
{
	delete[] m_friendGames;
	delete[] m_commonIds;
	delete[] m_commonGames;
	delete[] m_gameTotals;
	delete[] m_heldCounts;
	m_friendGames = m_commonGames = nullptr;
	m_commonIds = m_gameTotals = m_heldCounts = nullptr;
	m_friendCount = m_commonCount = 0;
}

const char* VidoStateFriends::FriendName(int i) const
{
	return m_gl_userFriend ? orEmpty(m_gl_userFriend->GetName(i)) : "";
}

int VidoStateFriends::FindFriend(const char* name) const
{
	const int n = m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0;
	for (int i = 0; i < n; ++i)
		if (SameName(m_gl_userFriend->GetName(i), name))
			return i;
	return -1;
}

vido::CGLImage* VidoStateFriends::GetAvatar(int i) const
{
	return i >= 0 && i < m_avatarCount ? m_avatars[i] : nullptr;
}

void VidoStateFriends::Wait(int previous)
{
	m_prevSubState = previous;
	m_subState = FRIENDS_WAIT;
}

void VidoStateFriends::ShowMessage(int title, const char* message, int previous)
{
	m_messageBox->SetTitle(title >= 0 ? text(title) : "");
	m_messageBox->SetText(message);
	m_prevSubState = previous;
	m_subState = FRIENDS_MESSAGE;
}

// ---- friend list and avatars

void VidoStateFriends::ChangeFriendCount(int n)
{
	for (int i = 0; i < m_avatarCount; ++i)
		delete m_avatars[i];
	delete[] m_avatars;
	m_avatars = nullptr;
	m_avatarCount = 0;
	if (n > 0)
	{
		m_avatars = new vido::CGLImage*[static_cast<size_t>(n)]();
		m_avatarCount = n;
	}
	m_lists[SCROLL_FRIENDS].count = n > 0 ? n : 0;
	LoadAllFriendAvatar();
	UpdateFriendAvatar();
}

void VidoStateFriends::LoadAllFriendAvatar()
{
	for (int i = 0; i < m_avatarCount; ++i)
		if (!m_avatars[i])
			m_avatars[i] = LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i));
}

void VidoStateFriends::UpdateFriendAvatar()
{
	for (int i = 0; i < m_avatarCount; ++i)
	{
		if (m_avatars[i])
			continue;
		m_downloading = i;
		m_avatars[i] = LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i));
		if (m_avatars[i])
			continue;
		m_gl_user->sendDownloadAvatar(m_gl_userFriend->GetAvatarId(i));
		return;
	}
}

void VidoStateFriends::SwitchState()
{
	// the comparison pages wait for their icons one at a time: a cancelled one would stop them for good
	if (m_subState == FRIENDS_COMPARE_DETAIL)
		LoadTrophyIcon();
	else if (m_subState == FRIENDS_COMPARE)
		LoadGameIcon();
	if (!m_gl_user->IsBusy())
		UpdateFriendAvatar();
}

bool VidoStateFriends::CheckExist(const char* name) { return FindFriend(name) >= 0; }

// ---- scrolling lists

void VidoStateFriends::ChangeOffset(int offset, FriendScroll which)
{
	ScrollList& l = m_lists[which];
	const long long limit = static_cast<long long>(l.count - l.rows) * l.pitch;
	l.offset = offset;
	if (offset < 0 || l.count < l.rows)
		l.offset = 0;
	else if (offset > limit)
		l.offset = static_cast<int>(limit);
	if (l.count > l.rows)
		l.thumb = static_cast<int>(static_cast<long long>(l.pitch) * l.rows * l.offset / limit);
}

void VidoStateFriends::UpdateAnimationList(FriendScroll which)
{
	ScrollList& l = m_lists[which];
	if (l.pressed)
	{
		l.velocity = l.offset - l.prevOffset;
		l.prevOffset = l.offset;
	}
	else if (l.velocity != 0)
	{
		const int v = l.velocity;
		ChangeOffset(l.offset + v, which);
		if (std::abs(v) <= l.rows)
		{
			if (l.offset % l.pitch == 0)
				l.velocity = 0;
			else if (std::abs(v) > 1)
				l.velocity += v > 0 ? -1 : 1;
		}
		else
			l.velocity += v > 0 ? -l.rows : l.rows;
	}
	if (which != SCROLL_FRIENDS)
		return;
	if (!m_target)
		m_addMenu->Update();
	if (!m_addName[0])
		return;
	const char* own = m_gl_user ? m_gl_user->getUserName() : nullptr;
	if (SameName(m_addName, own))
		ShowMessage(22, text(175), FRIENDS_LIST);
	else if (!CheckInput(m_addName))
		ShowMessage(22, GetErrorString(67), FRIENDS_LIST);
	else if (CheckExist(m_addName))
		ShowMessage(22, GetErrorString(1005), FRIENDS_LIST);
	else
	{
		m_gl_userFriend->sendAddUserFriend(m_addName, text(151));
		Wait(m_subState);
	}
	m_addName[0] = '\0';
}

bool VidoStateFriends::HandleEventList(vido::_event event, FriendScroll which)
{
	if (VidoState::HandleEvent(event))
		return true;
	ScrollList& l = m_lists[which];
	const int band = l.pitch * l.rows;
	const bool friends = which == SCROLL_FRIENDS;
	switch (event.kind)
	{
	case vido::_event::PRESS:
	{
		vido::_TouchRect thumb;
		thumb.Set(static_cast<short>(l.barX - 10), static_cast<short>(l.top + l.thumb - 11), 30, 30);
		if (!friends && thumb.Contain({event.x, event.y}))
		{
			m_thumbDrag = true;
			return true;
		}
		if (event.y >= l.top && event.y <= l.top + band)
		{
			if (friends || (event.x > 24 && event.x < 436))
			{
				l.lastY = event.y;
				l.pressed = true;
			}
			return true;
		}
		return !m_target && m_addMenu->HandleEvent(event);
	}
	case vido::_event::HOLD:
		if (m_thumbDrag)
			ChangeOffset(static_cast<int>(static_cast<long long>(l.count - l.rows) * l.pitch * (event.y - l.top - 4) /
							 band),
				which);
		else if (l.pressed)
		{
			l.prevOffset = l.offset;
			const int step = l.lastY - event.y;
			ChangeOffset(l.offset + step, which);
			if (step > 2 || step < -2)
				l.moved = true;
			l.lastY = event.y;
		}
		return true;
	case vido::_event::RELEASE:
	{
		if (m_thumbDrag)
		{
			m_thumbDrag = false;
			return true;
		}
		if (!l.pressed)
			return !m_target && m_addMenu->HandleEvent(event);
		l.pressed = false;
		if (l.moved)
		{
			l.moved = false;
			return false;
		}
		if (which == SCROLL_TROPHIES)
			return true;
		vido::_TouchRect rows;
		rows.Set(34, static_cast<short>(l.top), 413, static_cast<short>(band));
		if (!rows.Contain({event.x, event.y}))
			return false;
		const int row = (event.y - l.top + l.offset) / l.pitch;
		if (row < 0 || row >= l.count)
			return false;
		m_tapped = row;
		l.velocity = 0;
		if (friends)
			TapFriend(row);
		else
			TapGame(row);
		return true;
	}
	default:
		return false;
	}
}

void VidoStateFriends::TapFriend(int row)
{
	if (m_gl_userFriend->GetState(row) == 4)
		return;
	if (m_target)
	{
		// the caller's buffer holds a user name: 15 characters and the terminator
		vido::CopyText(m_target, NAME_SIZE, FriendName(row));
		m_handler->PopVidoState(true);
		return;
	}
	m_subState = FRIENDS_DETAIL;
	m_selected = row;
}

// ---- pages

bool VidoStateFriends::HandleEventDetail(vido::_event event)
{
	if (m_detailMenu->HandleEvent(event))
		return true;
	if (event.kind == vido::_event::PRESS && m_reputationArea.Contain({event.x, event.y}))
	{
		m_gl_user->sendGetReputation(const_cast<char*>(FriendName(m_selected)));
		Wait(FRIENDS_DETAIL);
		m_vote = 0;
		return true;
	}
	return VidoState::HandleEvent(event);
}

bool VidoStateFriends::HandleEventDelete(vido::_event event)
{
	if (m_deleteMenu->HandleEvent(event))
		return true;
	return VidoState::HandleEvent(event);
}

bool VidoStateFriends::HandleEventEvaluate(vido::_event event)
{
	vido::_TouchRect box, left, right;
	box.Set(99, 75, 280, 163);
	left.Set(152, 136, 58, 58);
	right.Set(268, 136, 58, 58);
	const vido::_TouchPoint p{event.x, event.y};
	switch (event.kind)
	{
	case vido::_event::PRESS:
		// the box's close button closes it, as a press outside does
		if (!box.Contain(p) || vido::CloseButton(box).Contain(p))
		{
			m_subState = FRIENDS_DETAIL;
		}
		else if (left.Contain(p) || right.Contain(p))
		{
			m_votePressed = true;
			m_vote = left.Contain(p) ? 5 : 1;
		}
		return true;
	case vido::_event::HOLD:
		if (m_votePressed && !(m_vote == 5 ? left : right).Contain(p))
		{
			m_votePressed = false;
			m_vote = 0;
		}
		return true;
	case vido::_event::RELEASE:
		if (!m_votePressed)
			return false;
		m_votePressed = false;
		m_gl_user->sendPointUserReputation(const_cast<char*>(FriendName(m_selected)), m_vote);
		m_subState = FRIENDS_WAIT;
		return true;
	default:
		return false;
	}
}

bool VidoStateFriends::HandleEvent(vido::_event event)
{
	switch (m_subState)
	{
	case FRIENDS_LIST:
		return HandleEventList(event, SCROLL_FRIENDS);
	case FRIENDS_DETAIL:
		return HandleEventDetail(event);
	case FRIENDS_DELETE:
		return HandleEventDelete(event);
	case FRIENDS_EVALUATE:
		return HandleEventEvaluate(event);
	case FRIENDS_COMPARE:
		return HandleEventList(event, SCROLL_GAMES);
	case FRIENDS_COMPARE_DETAIL:
		return HandleEventList(event, SCROLL_TROPHIES);
	case FRIENDS_GAME_SET:
	{
		vido::_TouchRect box;
		box.Set(69, 59, 344, 194);
		const vido::_TouchPoint p{event.x, event.y};
		if (event.kind == vido::_event::PRESS && (!box.Contain(p) || vido::CloseButton(box).Contain(p)))
		{
			m_subState = FRIENDS_DETAIL;
			return true;
		}
		return m_gameSetMenu->HandleEvent(event);
	}
	case FRIENDS_MESSAGE:
		if (event.kind == vido::_event::RELEASE)
		{
			if (m_refreshAfterMessage)
			{
				m_refreshAfterMessage = false;
				m_gl_userFriend->sendGetUserFriends(0, 0);
				m_prevSubState = FRIENDS_DETAIL;
			}
			else
				m_subState = m_prevSubState;
		}
		return false;
	case FRIENDS_WAIT:
		return HandleWaitEvent(event);
	default:
		return false;
	}
}

void VidoStateFriends::UpdateAnimation()
{
	switch (m_subState)
	{
	case FRIENDS_LIST:
		UpdateAnimationList(SCROLL_FRIENDS);
		break;
	case FRIENDS_DETAIL:
		m_detailMenu->Update();
		break;
	case FRIENDS_DELETE:
		m_deleteMenu->Update();
		break;
	case FRIENDS_COMPARE:
		UpdateAnimationList(SCROLL_GAMES);
		break;
	case FRIENDS_COMPARE_DETAIL:
		UpdateAnimationList(SCROLL_TROPHIES);
		break;
	case FRIENDS_GAME_SET:
		m_gameSetMenu->Update();
		break;
	default:
		break;
	}
	VidoState::UpdateAnimation();
}

void VidoStateFriends::LeaveWait()
{
	CancelRequest();
	if (m_logoutPending)
	{
		m_gl_login->Cancel();
		m_logoutPending = false;
		HandOver();
		return;
	}
	m_playRefresh = m_chatRefresh = false;
	m_subState = m_prevSubState == FRIENDS_LIST ? FRIENDS_LIST : FRIENDS_DETAIL;
	// what the cancel dropped of the avatars is asked again
	UpdateFriendAvatar();
}

void VidoStateFriends::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case ID_BACK:
		if (m_subState == FRIENDS_WAIT)
			LeaveWait();
		else if (m_subState == FRIENDS_DETAIL)
			m_subState = FRIENDS_LIST;
		else if (m_subState == FRIENDS_COMPARE)
		{
			m_lists[SCROLL_GAMES].offset = 0;
			m_subState = FRIENDS_DETAIL;
		}
		else if (m_subState == FRIENDS_COMPARE_DETAIL)
		{
			m_lists[SCROLL_TROPHIES].offset = 0;
			m_subState = FRIENDS_COMPARE;
		}
		else
			break;
		return;
	case 1280:
		if (m_subState == FRIENDS_LIST && !m_target && m_handler)
		{
			m_addName[0] = '\0';
			pushScreen(m_handler, new VidoStateEdit(m_handler, text(168), m_addName, false, NAME_SIZE - 1, false));
		}
		return;
	case 1536:
		m_messageBox->SetTitle(text(38));
		m_messageBox->SetText(text(37));
		m_messageBox->SetButtonType(1);
		m_prevSubState = m_subState;
		m_subState = FRIENDS_DELETE;
		return;
	case 1537:
		m_subState = FRIENDS_GAME_SET;
		vido::CopyText(m_pendingName, sizeof(m_pendingName), FriendName(m_selected));
		break;
	case 1538:
		Wait(m_subState);
		m_chatRefresh = true;
		vido::CopyText(m_pendingName, sizeof(m_pendingName), FriendName(m_selected));
		m_gl_userFriend->sendGetUserFriends(0, 0);
		return;
	case 1539:
		pushScreen(m_handler, new VidoStateMessage(m_handler, const_cast<char*>(FriendName(m_selected))));
		return;
	case 1540:
		StartCompare();
		return;
	case 1541:
	case 1542:
		m_matchKind = id == 1541 ? 1 : 3;
		Wait(FRIENDS_DETAIL);
		m_playRefresh = true;
		m_gl_userFriend->sendGetUserFriends(0, 0);
		return;
	case CVidoMessageBox::ID_ACCEPT:
		m_subState = FRIENDS_WAIT;
		m_gl_userFriend->sendDelUserFriend(const_cast<char*>(FriendName(m_selected)));
		return;
	case CVidoMessageBox::ID_DECLINE:
		m_subState = FRIENDS_DETAIL;
		return;
	default:
		break;
	}
	VidoState::OnMenuItemClicked(id);
}

void VidoStateFriends::OnFriendList()
{
	ChangeFriendCount(m_gl_userFriend->GetFriendsCount());
	if (!m_playRefresh && !m_chatRefresh)
	{
		m_subState = m_prevSubState;
		return;
	}
	const int index = FindFriend(m_pendingName);
	if (index < 0)
	{
		m_selected = m_tapped = 0;
		m_playRefresh = m_chatRefresh = false;
		ShowMessage(22, text(210), FRIENDS_LIST);
		return;
	}
	m_selected = m_tapped = index;
	if (m_playRefresh)
		ContinuePlay();
	else
		ContinueChat();
}

void VidoStateFriends::ContinuePlay()
{
	m_playRefresh = false;
	m_gl_login->SendLogout();
	m_logoutPending = true;
}

void VidoStateFriends::ContinueChat()
{
	m_chatRefresh = false;
	const int language = getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(m_selected));
	char* invitation = vido::GetString(159, language);
	char friendName[NAME_SIZE];
	vido::CopyText(friendName, sizeof(friendName), FriendName(m_selected));
	const char* own = orEmpty(m_gl_user->getUserName());
	if (m_gl_userFriend->GetState(m_selected) == 2)
	{
		m_subState = FRIENDS_DETAIL;
		char room[64];
		vido::FormatText(room, sizeof(room), "1-%s", "s", own);
		vido::QuillonChatRoom* chat = m_gl_chat->CreateChatRoom(room, const_cast<char*>(own));
		if (!chat)
			return;
		char lower[NAME_SIZE];
		vido::QuillonChat::ToLower(friendName, lower);
		chat->Invite(lower, invitation, own);
		pushScreen(m_handler, new VidoStateChat(m_handler, chat));
		return;
	}
	const char* title = vido::GetString(166, language);
	char* title64 = nullptr;
	char* body64 = nullptr;
	int titleLength = 0, bodyLength = 0;
	vido::base64_encode(title, static_cast<int>(std::strlen(title)), title64, titleLength);
	vido::base64_encode(invitation, static_cast<int>(std::strlen(invitation)), body64, bodyLength);
	if (title64 && body64)
		m_gl_message->SendOnlineMessage(friendName, 2, title64, body64, bodyLength);
	delete[] title64;
	delete[] body64;
}

void VidoStateFriends::HandOver()
{
	vido::AutoStartGame(m_matchKind, FriendName(m_selected));
	if (m_handler)
		m_handler->TerminateGame();
}

void VidoStateFriends::OnRequestSuccess(int fid, char* data, int length)
{
	if (!data)
		length = 0;
	switch (fid)
	{
	case 17:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Login out OK!\n");
		HandOver();
		return;
	case 59:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Add friend OK!\n");
		m_gl_userFriend->sendGetUserFriends(0, 0);
		Wait(FRIENDS_LIST);
		return;
	case 60:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Delete friend OK!\n");
		m_gl_userFriend->sendGetUserFriends(0, 0);
		Wait(FRIENDS_LIST);
		return;
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Reget friends OK!\n");
		OnFriendList();
		return;
	case 67:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Get friend reputation OK!\n");
		m_subState = FRIENDS_EVALUATE;
		return;
	case 68:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Point reputation OK!\n");
		ShowMessage(-1, text(198), m_prevSubState);
		m_refreshAfterMessage = true;
		return;
	case 77:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Send Message Successfully!\n");
		if (!m_target && m_selected >= 0)
			m_subState = FRIENDS_DETAIL;
		return;
	case 101:
	{
		vido::QL_DEBUG_OUT("[VidoStateFriends] Get user avatar OK!\n");
		vido::CGLImage* image = vido::DecodeAvatarReply(data, length, m_gl_userFriend->GetAvatarId(m_downloading));
		// a reply for a list that was replaced since the request may point past it
		if (m_downloading >= 0 && m_downloading < m_avatarCount && !m_avatars[m_downloading])
			m_avatars[m_downloading] = image;
		else
			delete image;
		UpdateFriendAvatar();
		return;
	}
	case 63:
	case 84:
	case 86:
	case 87:
	case 90:
		break;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		return;
	}
	// the comparison
	if (fid == 63)
	{
		int count = 0;
		VidoGameInfo* games = BuildGameList(count);
		if (m_ownCount < 0)
		{
			m_ownGames = games;
			m_ownCount = count;
			m_gl_user->sendGetUserGameList(const_cast<char*>(FriendName(m_selected)), 0, 0);
			return;
		}
		ReleaseComparison();
		m_friendGames = games;
		m_friendCount = count;
		m_commonIds = new int[static_cast<size_t>(m_ownCount > 0 ? m_ownCount : 1)]();
		for (int i = 0; i < m_ownCount; ++i)
			if (GetCommonGameInfo(m_friendGames, m_friendCount, m_ownGames[i].productId))
				m_commonIds[m_commonCount++] = m_ownGames[i].productId;
		m_loading = 0;
		if (m_commonCount == 0)
		{
			m_lists[SCROLL_GAMES].count = 0;
			m_subState = FRIENDS_COMPARE;
			return;
		}
		m_ownListNext = true;
		m_gl_user->sendGetUserGameTrophyList(m_commonIds[0], const_cast<char*>(orEmpty(m_gl_user->getUserName())));
		return;
	}
	if (fid == 87)
	{
		// a reply of an earlier comparison points past the current arrays
		if (!m_commonIds || m_loading < 0 || m_loading >= m_commonCount)
			return;
		const int id = m_commonIds[m_loading];
		VidoGameInfo* entry =
			GetCommonGameInfo(m_ownListNext ? m_ownGames : m_friendGames, m_ownListNext ? m_ownCount : m_friendCount, id);
		if (entry)
		{
			delete[] entry->trophies;
			entry->trophies = VidoStateTrophy::processTrophyList(data, length, entry->trophyCount);
		}
		if (m_ownListNext)
		{
			m_ownListNext = false;
			m_gl_user->sendGetUserGameTrophyList(id, const_cast<char*>(FriendName(m_selected)));
			return;
		}
		m_ownListNext = true;
		if (++m_loading < m_commonCount)
		{
			m_gl_user->sendGetUserGameTrophyList(m_commonIds[m_loading],
				const_cast<char*>(orEmpty(m_gl_user->getUserName())));
			return;
		}
		m_loading = 0;
		m_gl_user->sendGetGameTrophyList(m_commonIds[0]);
		delete[] m_commonGames;
		delete[] m_gameTotals;
		m_commonGames = new VidoGameInfo[static_cast<size_t>(m_commonCount)];
		m_gameTotals = new int[static_cast<size_t>(m_commonCount)]();
		for (int i = 0; i < m_commonCount; ++i)
			m_commonGames[i].productId = m_commonIds[i];
		return;
	}
	if (fid == 86)
	{
		if (!m_commonGames || m_loading < 0 || m_loading >= m_commonCount)
			return;
		VidoGameInfo& game = m_commonGames[m_loading];
		delete[] game.trophies;
		game.trophies = VidoStateTrophy::processTrophyList(data, length, game.trophyCount);
		m_gameTotals[m_loading] = game.trophyCount;
		if (++m_loading < m_commonCount)
		{
			m_gl_user->sendGetGameTrophyList(m_commonIds[m_loading]);
			return;
		}
		SortCommonGameList();
		m_lists[SCROLL_GAMES].count = m_commonCount;
		m_lists[SCROLL_GAMES].thumb = 0;
		m_subState = FRIENDS_COMPARE;
		m_loading = 0;
		LoadGameIcon();
		return;
	}
	if (fid == 90)
	{
		ReadGameIcon(data, length);
		return;
	}
	ReadTrophyIcon(data, length);
}

void VidoStateFriends::OnRequestFailure(int fid, int error)
{
	if (m_logoutPending)
	{
		vido::QL_DEBUG_OUT("[VidoStateFriends] Logout failed!\n");
		m_logoutPending = false;
		m_prevSubState = FRIENDS_DETAIL;
		m_subState = FRIENDS_WAIT;
		HandOver();
		return;
	}
	// an icon that fails is passed over: it shows nothing, and leaves the page
	// and a notice on it as they are (a notice shown is not closed unread, a
	// finger on the list keeps its drag)
	const bool icon = fid == 84 || fid == 90;
	if (fid != FID_KEEP_ALIVE && fid != 101 && !icon)
	{
		m_messageBox->SetTitle(text(22));
		m_messageBox->SetText(GetErrorString(error));
		if (m_subState != FRIENDS_WAIT && m_subState != FRIENDS_MESSAGE)
			m_prevSubState = m_subState;
		m_subState = FRIENDS_MESSAGE;
	}
	// the match or chat that waited for the friends list is off: a later list must not start it
	if (fid == 0 || fid == 61)
		m_playRefresh = m_chatRefresh = false;
	switch (fid)
	{
	case 0:
		UpdateFriendAvatar();
		VidoState::OnRequestFailure(fid, error);
		return;
	case 59:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Add friend failed!\n");
		return;
	case 60:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Delete friend failed!\n");
		return;
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Reget friends failed!\n");
		return;
	case 68:
		vido::QL_DEBUG_OUT("[VidoStateFriends] Point reputation failed!\n");
		m_prevSubState = FRIENDS_DETAIL;
		return;
	case 84:
	case 90:
		if (fid == 90)
		{
			if (m_loading >= 0 && m_loading < m_commonCount)
				++m_loading;
			LoadGameIcon();
		}
		else
		{
			++m_trophyIcon;
			LoadTrophyIcon();
		}
		return;
	case 101:
		if (error == ERROR_TIMEOUT)
			vido::QL_DEBUG_OUT("[VidoStateFriends] Download user avatar failed!TimeOut -> Retry!\n");
		else
		{
			vido::QL_DEBUG_OUT("[VidoStateFriends] Download user avatar failed!Server Error -> user default avatar!\n");
			if (m_downloading >= 0 && m_downloading < m_avatarCount && !m_avatars[m_downloading])
				m_avatars[m_downloading] = new vido::CGLImage();
		}
		UpdateFriendAvatar();
		return;
	default:
		VidoState::OnRequestFailure(fid, error);
		return;
	}
}

// ---- the comparison

void VidoStateFriends::StartCompare()
{
	m_commonCount = 0;
	Wait(m_subState);
	m_gl_user->sendGetUserGameList(m_ownCount >= 0 ? const_cast<char*>(FriendName(m_selected)) : nullptr, 0, 0);
}

VidoGameInfo* VidoStateFriends::BuildGameList(int& count)
{
	count = m_gl_user->getNumberUserGameList();
	if (count <= 0)
	{
		count = 0;
		return nullptr;
	}
	VidoGameInfo* games = new VidoGameInfo[static_cast<size_t>(count)];
	for (int i = 0; i < count; ++i)
	{
		games[i].SetName(m_gl_user->getUserGameName(i));
		games[i].productId = vido::QL_API_ATOI(orEmpty(m_gl_user->getUserGamePID(i)));
		games[i].trophyFigure = m_gl_user->getUserGameTrophy(i);
	}
	return games;
}

VidoGameInfo* VidoStateFriends::GetCommonGameInfo(VidoGameInfo* list, int n, int productId)
{
	for (int i = 0; list && i < n; ++i)
		if (list[i].productId == productId)
			return &list[i];
	return nullptr;
}

bool VidoStateFriends::HasTheTrophy(TrophyInfo* list, int n, int id)
{
	for (int i = 0; list && i < n; ++i)
		if (list[i].id == id)
			return true;
	return false;
}

bool VidoStateFriends::Held(int game, int id)
{
	const int pid = m_commonGames[game].productId;
	VidoGameInfo* own = GetCommonGameInfo(m_ownGames, m_ownCount, pid);
	VidoGameInfo* other = GetCommonGameInfo(m_friendGames, m_friendCount, pid);
	return (own && HasTheTrophy(own->trophies, own->trophyCount, id)) ||
		(other && HasTheTrophy(other->trophies, other->trophyCount, id));
}

void VidoStateFriends::SortCommonGameList()
{
	delete[] m_heldCounts;
	m_heldCounts = new int[static_cast<size_t>(m_commonCount > 0 ? m_commonCount : 1)]();
	for (int i = 0; i < m_commonCount; ++i)
	{
		VidoGameInfo& game = m_commonGames[i];
		if (VidoGameInfo* own = GetCommonGameInfo(m_ownGames, m_ownCount, game.productId))
			game.SetName(own->name);
		for (int j = 0; j < m_gameTotals[i] && j < game.trophyCount; ++j)
			if (Held(i, game.trophies[j].id))
				++m_heldCounts[i];
	}
}

void VidoStateFriends::LoadGameIcon()
{
	while (m_commonGames && m_loading >= 0 && m_loading < m_commonCount)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "Game-%d.png", m_commonIds[m_loading]);
		vido::CGLImage* icon = cachedPicture(name);
		if (!icon)
		{
			m_gl_user->sendGetGameIcon(m_commonIds[m_loading]);
			return;
		}
		delete m_commonGames[m_loading].icon;
		m_commonGames[m_loading].icon = icon;
		++m_loading;
	}
}

void VidoStateFriends::ReadGameIcon(const char* data, int length)
{
	if (!m_commonGames || m_loading < 0 || m_loading >= m_commonCount)
		return;
	if (length > 0)
	{
		char token[64];
		vido::getValue(data, token, sizeof(token), 3, '|');
		// the length token fits 9 digits; the span must lie inside the reply
		const int span = length - (vido::QL_API_ATOI(token) + 5);
		if (std::strlen(token) <= 9 && span > 0 && 2 + span <= length)
		{
			char name[32];
			std::snprintf(name, sizeof(name), "Game-%d.png", m_commonIds[m_loading]);
			if (vido::CGLImage* icon = vido::DecodePicture(data + 2, span, name))
			{
				delete m_commonGames[m_loading].icon;
				m_commonGames[m_loading].icon = icon;
			}
		}
	}
	++m_loading;
	LoadGameIcon();
}

TrophyInfo* VidoStateFriends::ChosenTrophy(int position)
{
	if (!m_commonGames || m_tapped < 0 || m_tapped >= m_commonCount)
		return nullptr;
	VidoGameInfo& game = m_commonGames[m_tapped];
	return position >= 0 && position < m_gameTotals[m_tapped] && position < game.trophyCount ? &game.trophies[position]
																							 : nullptr;
}

void VidoStateFriends::TapGame(int row)
{
	m_lists[SCROLL_TROPHIES].count = GetHeldCount(row) > 0 ? GetHeldCount(row) : 0;
	m_lists[SCROLL_TROPHIES].thumb = 0;
	m_subState = FRIENDS_COMPARE_DETAIL;
	m_trophyIcon = 0;
	LoadTrophyIcon();
}

void VidoStateFriends::LoadTrophyIcon()
{
	while (TrophyInfo* record = ChosenTrophy(m_trophyIcon))
	{
		if (Held(m_tapped, record->id))
		{
			char name[32];
			std::snprintf(name, sizeof(name), "Trophy-%d.png", record->id);
			vido::CGLImage* icon = cachedPicture(name);
			if (!icon)
			{
				m_gl_user->sendGetTrophyIcon(record->id);
				return;
			}
			delete record->icon;
			record->icon = icon;
		}
		++m_trophyIcon;
	}
}

void VidoStateFriends::ReadTrophyIcon(const char* data, int length)
{
	TrophyInfo* record = ChosenTrophy(m_trophyIcon);
	if (!record)
		return;
	if (length > 0)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "Trophy-%d.png", record->id);
		if (vido::CGLImage* icon = vido::DecodePicture(data, length, name))
		{
			delete record->icon;
			record->icon = icon;
		}
	}
	++m_trophyIcon;
	LoadTrophyIcon();
}

// ---- painting

void VidoStateFriends::PaintStars(int x, int y, int step, double reputation, int on, int off)
{
	CVidoASprite* s = m_handler->GetASprite(0);
	for (int j = 0; s && j < 5; ++j)
		s->PaintFrame(m_handler->GetGraphics(), j < reputation ? on : off, x + step * j, y, 0);
}

void VidoStateFriends::PaintScrollBar(FriendScroll which)
{
	const ScrollList& l = m_lists[which];
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!s)
		return;
	if (which == SCROLL_FRIENDS)
	{
		if (l.offset > 0)
			s->PaintFrame(g, 152, 0, 0, 0);
		if (l.count > l.rows && l.offset < (l.count - l.rows) * l.pitch)
			s->PaintFrame(g, 154, 0, l.pitch - 10, 0);
		return;
	}
	if (l.count <= l.rows)
		return;
	s->PaintFrame(g, which == SCROLL_GAMES ? 282 : 283, 0, 0, 0);
	s->PaintFrame(g, 98, l.barX - 5, l.top + l.thumb - 6, 0);
}

void VidoStateFriends::PaintList()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	s->PaintFrame(g, 0, 0, 0, 0);
	s->PaintFrame(g, 93, 1, -1, 0);
	if (CVidoFont* f = m_handler->GetFont(1))
		f->DrawString(g, text(29), 65, 39, 6);
	if (!m_target)
		m_addMenu->Repaint(m_handler);
	const ScrollList& l = m_lists[SCROLL_FRIENDS];
	g->SetClip(0, 58, 480, 200);
	for (int i = 0; i < l.count; ++i)
	{
		const int y = 58 - l.offset + 50 * i;
		if (y >= 258)
			break;
		if (y + 50 < 0)
			continue;
		s->PaintFrame(g, 94, 0, y + 50, 0);
		PaintAvatar(GetAvatar(i), 100, y + 5, 46, 46);
		if (CVidoASprite* flags = m_handler->GetASprite(1))
		{
			g->BeginScale(0.5f, 0.5f, 24, y + 6);
			flags->PaintFrame(g, CountryToIndex(m_gl_userFriend->GetCountry(i)), 24, y + 6, 0);
			g->EndScale();
		}
		PaintStars(5, y + 35, 15, m_gl_userFriend->GetReputation(i), 269, 270);
		if (CVidoFont* f = m_handler->GetFont(12))
			f->DrawString(g, FriendName(i), 160, y + 40, 36, 110);
		if (CVidoFont* f = m_handler->GetFont(13))
			f->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(i), 321, y + 40, 40);
		s->PaintFrame(g, 268, 323, y + 18, 0);
		int frame = -1;
		char state[64] = "";
		switch (m_gl_userFriend->GetState(i))
		{
		case 1:
			frame = 90;
			vido::CopyText(state, sizeof(state), text(32));
			break;
		case 2:
			frame = 91;
			vido::CopyText(state, sizeof(state), text(31));
			break;
		case 3:
			frame = 91;
			vido::FormatText(state, sizeof(state), text(30), "s", orEmpty(m_gl_userFriend->GetCurrentGame(i)));
			break;
		case 4:
			frame = 90;
			vido::CopyText(state, sizeof(state), text(187));
			break;
		default:
			break;
		}
		if (frame >= 0)
		{
			s->PaintFrame(g, frame, 437, y + 17, 0);
			if (CVidoFont* f = m_handler->GetFont(3))
				f->DrawPage(g, state, 390, y + 30, 3, f->InitPage(state, 88));
		}
	}
	g->ResetClip();
	PaintScrollBar(SCROLL_FRIENDS);
	VidoState::Paint();
}

void VidoStateFriends::PaintDetail()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	const int i = m_selected;
	s->PaintFrame(g, 0, 0, 0, 0);
	s->PaintFrame(g, 80, 0, 0, 0);
	vido::CGLImage* avatar = GetAvatar(i);
	if (avatar && avatar->IsNull())
		s->PaintFrame(g, 293, 22, 15, 0);
	else
		PaintAvatar(avatar, 22, 15, 97, 97);
	if (CVidoASprite* flags = m_handler->GetASprite(1))
	{
		g->BeginScale(0.5f, 0.5f, 5, 98);
		flags->PaintFrame(g, CountryToIndex(m_gl_userFriend->GetCountry(i)), 5, 98, 0);
		g->EndScale();
	}
	CVidoFont* f0 = m_handler->GetFont(0);
	if (f0)
		f0->DrawString(g, FriendName(i), 134, 15, 20, 180);
	PaintStars(134, 45, 21, m_gl_userFriend->GetReputation(i), 81, 82);
	if (f0)
	{
		const int score = m_gl_userFriend->GetTotalTrophyScore(i);
		f0->DrawNumber(g, score, 134, 110, 36);
		f0->UpdateStringSize(score);
		s->PaintFrame(g, 79, 139 + f0->GetStringSize(), 85, 0);
	}
	CVidoFont* f3 = m_handler->GetFont(3);
	char state[64];
	switch (m_gl_userFriend->GetState(i))
	{
	case 1:
	case 2:
		s->PaintFrame(g, m_gl_userFriend->GetState(i) == 1 ? 90 : 91, 355, 55, 0);
		if (f3)
			f3->DrawString(g, text(m_gl_userFriend->GetState(i) == 1 ? 32 : 31), 368, 90, 17);
		break;
	case 3:
	case 4:
		s->PaintFrame(g, m_gl_userFriend->GetState(i) == 3 ? 91 : 90, 355, 55, 0);
		if (m_gl_userFriend->GetState(i) == 3)
			vido::FormatText(state, sizeof(state), text(30), "s", orEmpty(m_gl_userFriend->GetCurrentGame(i)));
		else
			vido::CopyText(state, sizeof(state), text(187));
		if (f3)
			f3->DrawPage(g, state, 368, 90, 17, f3->InitPage(state, 80));
		break;
	default:
		break;
	}
	m_detailMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateFriends::PaintDelete()
{
	PaintDetail();
	m_messageBox->Repaint(m_handler);
	m_deleteMenu->Repaint(m_handler);
}

void VidoStateFriends::PaintEvaluate()
{
	PaintDetail();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	for (int f : {32, 33, 34})
		s->PaintFrame(g, f, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(1))
		f->DrawString(g, text(167), 200, 100, 3);
	CVidoFont* f6 = m_handler->GetFont(6);
	if (!f6)
		return;
	const int good = m_gl_user->getUserGoodReputationCount(), bad = m_gl_user->getUserBadReputationCount();
	char line[64];
	std::snprintf(line, sizeof(line), "%d %s", good, text(good == 1 ? 170 : 171));
	f6->DrawString(g, line, 182, 220, 3);
	std::snprintf(line, sizeof(line), "%d %s", bad, text(bad == 1 ? 170 : 171));
	f6->DrawString(g, line, 298, 220, 3);
}

void VidoStateFriends::PaintGameSet()
{
	PaintDetail();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	s->PaintFrame(g, 272, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, text(201), 195, 100, 3);
	if (CVidoFont* f = m_handler->GetFont(6))
		f->DrawString(g, text(193), 240, 145, 3);
	m_gameSetMenu->Repaint(m_handler);
}

void VidoStateFriends::PaintCompare()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	s->PaintFrame(g, 0, 0, 0, 0);
	s->PaintFrame(g, 2, 0, 0, 0);
	CVidoFont* f2 = m_handler->GetFont(2);
	CVidoFont* f3 = m_handler->GetFont(3);
	CVidoFont* f6 = m_handler->GetFont(6);
	CVidoFont* f11 = m_handler->GetFont(11);
	if (f2)
		f2->DrawString(g, text(235), 180, 27, 20);
	VidoState::PaintAvatar(g_pAvatarImage, 40, 65, -1, -1);
	if (f11)
	{
		f11->DrawString(g, orEmpty(m_gl_user->getUserName()), 120, 65, 20, 90);
		const int total = m_gl_user->getTotalTrophy();
		f11->DrawNumber(g, total, 120, 128, 36);
		f11->UpdateStringSize(total);
		s->PaintFrame(g, 268, 125 + f11->GetStringSize(), 105, 0);
	}
	if (f3)
	{
		f3->DrawString(g, text(156), 85, 155, 33);
		f3->DrawString(g, text(157), 170, 155, 33);
		f3->DrawString(g, text(157), 290, 155, 33);
		f3->DrawString(g, text(156), 375, 155, 33);
	}
	VidoState::PaintAvatar(GetAvatar(m_selected), 376, 65, -1, -1);
	if (f11)
	{
		f11->DrawString(g, FriendName(m_selected), 360, 65, 24, 90);
		f11->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(m_selected), 337, 128, 40);
	}
	s->PaintFrame(g, 268, 342, 105, 0);
	s->PaintFrame(g, 281, 0, 0, 0);
	g->SetClip(0, 169, 480, 120);
	const ScrollList& l = m_lists[SCROLL_GAMES];
	for (int i = 0; m_commonGames && i < l.count && i < m_commonCount; ++i)
	{
		const int y = 164 + 30 * i - l.offset + 5;
		if (y + 30 < 164 || y > 284)
			continue;
		if (i % 2 == 0)
			s->PaintFrame(g, 191, 32, y, 0);
		VidoGameInfo& game = m_commonGames[i];
		if (game.icon)
		{
			g->BeginScale(0.4912281f, 0.4912281f, 220, y + 2);
			g->DrawRegion(game.icon, 0, 0, 57, 57, 1, 220, y + 2, 0);
			g->EndScale();
		}
		else
		{
			g->BeginScale(0.4375f, 0.4375f, 220, y + 2);
			s->PaintFrame(g, 232 + m_frameCount % 8, 220, y + 2, 0);
			g->EndScale();
		}
		if (!f6)
			continue;
		VidoGameInfo* own = GetCommonGameInfo(m_ownGames, m_ownCount, game.productId);
		VidoGameInfo* other = GetCommonGameInfo(m_friendGames, m_friendCount, game.productId);
		char figure[32];
		f6->DrawNumber(g, own ? own->trophyFigure : 0, 85, y + 8, 17);
		std::snprintf(figure, sizeof(figure), "%d/%d", own ? own->trophyCount : 0, m_gameTotals[i]);
		f6->DrawString(g, figure, 170, y + 8, 17);
		std::snprintf(figure, sizeof(figure), "%d/%d", other ? other->trophyCount : 0, m_gameTotals[i]);
		f6->DrawString(g, figure, 290, y + 8, 17);
		f6->DrawNumber(g, other ? other->trophyFigure : 0, 375, y + 8, 17);
	}
	g->ResetClip();
	PaintScrollBar(SCROLL_GAMES);
	VidoState::Paint();
}

void VidoStateFriends::PaintCompareDetail()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s || !m_commonGames || m_tapped < 0 || m_tapped >= m_commonCount)
		return;
	VidoGameInfo& game = m_commonGames[m_tapped];
	VidoGameInfo* own = GetCommonGameInfo(m_ownGames, m_ownCount, game.productId);
	VidoGameInfo* other = GetCommonGameInfo(m_friendGames, m_friendCount, game.productId);
	s->PaintFrame(g, 0, 0, 0, 0);
	s->PaintFrame(g, 2, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, text(235), 180, 27, 20);
	if (game.icon)
	{
		g->EnableShadow(true);
		g->BeginScale(1.1228070f, 1.1228070f, 50, 40);
		g->DrawRegion(game.icon, 0, 0, 57, 57, 1, 50, 40, 0);
		g->EndScale();
		g->EnableShadow(false);
	}
	else
		s->PaintFrame(g, 232 + m_frameCount % 8, 57, 40, 0);
	if (CVidoFont* f = m_handler->GetFont(12))
		f->DrawString(g, game.name, 130, 55, 20, 120);
	if (CVidoFont* f = m_handler->GetFont(11))
	{
		f->DrawString(g, orEmpty(m_gl_user->getUserName()), 290, 55, 17, 80);
		f->DrawString(g, FriendName(m_selected), 390, 55, 17, 80);
	}
	if (CVidoFont* f = m_handler->GetFont(3))
	{
		f->DrawString(g, text(157), 130, 95, 36);
		f->DrawString(g, text(156), 130, 115, 36);
	}
	CVidoFont* f6 = m_handler->GetFont(6);
	if (f6)
	{
		char figure[32];
		std::snprintf(figure, sizeof(figure), "%d/%d", own ? own->trophyCount : 0, m_gameTotals[m_tapped]);
		f6->DrawString(g, figure, 290, 95, 33);
		std::snprintf(figure, sizeof(figure), "%d/%d", other ? other->trophyCount : 0, m_gameTotals[m_tapped]);
		f6->DrawString(g, figure, 390, 95, 33);
		f6->DrawNumber(g, own ? own->trophyFigure : 0, 290, 115, 33);
		f6->DrawNumber(g, other ? other->trophyFigure : 0, 390, 115, 33);
	}
	s->PaintFrame(g, 280, 0, 0, 0);
	g->SetClip(0, 138, 480, 144);
	const ScrollList& l = m_lists[SCROLL_TROPHIES];
	int k = 0;
	for (int j = 0; j < m_gameTotals[m_tapped] && j < game.trophyCount && k < l.count; ++j)
	{
		TrophyInfo& t = game.trophies[j];
		const bool mine = own && HasTheTrophy(own->trophies, own->trophyCount, t.id);
		const bool theirs = other && HasTheTrophy(other->trophies, other->trophyCount, t.id);
		if (!mine && !theirs)
			continue;
		const int y = 138 + 48 * k - l.offset;
		++k;
		if (y + 48 < 138 || y > 330)
			continue;
		if ((k - 1) % 2 == 0)
			s->PaintFrame(g, 192, 32, y, 0);
		if (t.icon)
		{
			g->BeginScale(0.8333333f, 0.8333333f, 70, y + 1);
			g->DrawRegion(t.icon, 0, 0, 48, 48, 1, 70, y + 1, 0);
		}
		else
		{
			g->BeginScale(0.625f, 0.625f, 70, y + 1);
			s->PaintFrame(g, 232 + m_frameCount % 8, 70, y + 1, 0);
		}
		g->EndScale();
		if (f6)
			f6->DrawString(g, orEmpty(t.name), 110, y + 15, 20, 160);
		s->PaintFrame(g, mine ? 193 : 194, 275, y + 5, 0);
		s->PaintFrame(g, theirs ? 193 : 194, 370, y + 5, 0);
	}
	g->ResetClip();
	PaintScrollBar(SCROLL_TROPHIES);
	VidoState::Paint();
}

void VidoStateFriends::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	switch (m_subState)
	{
	case FRIENDS_LIST:
		PaintList();
		break;
	case FRIENDS_DETAIL:
		PaintDetail();
		break;
	case FRIENDS_WAIT:
		if (m_prevSubState == FRIENDS_LIST)
			PaintList();
		else
			PaintDetail();
		PaintLoading();
		PaintWaitBack();
		break;
	case FRIENDS_DELETE:
		PaintDelete();
		break;
	case FRIENDS_EVALUATE:
		PaintEvaluate();
		break;
	case FRIENDS_COMPARE:
		PaintCompare();
		break;
	case FRIENDS_COMPARE_DETAIL:
		PaintCompareDetail();
		break;
	case FRIENDS_GAME_SET:
		PaintGameSet();
		break;
	case FRIENDS_MESSAGE:
		if (m_prevSubState == FRIENDS_LIST)
			PaintList();
		else
			PaintDetail();
		m_messageBox->Repaint(m_handler);
		break;
	default:
		break;
	}
}
