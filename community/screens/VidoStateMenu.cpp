#include "community/screens/VidoStateMenu.h"

#include "community/CVido.h"
#include "community/VidoGameHook.h"
#include "community/graphics/Base64.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateFriends.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoStateLogin.h"
#include "community/screens/VidoStateProfile.h"
#include "community/screens/VidoStateTrophy.h"
#include "community/screens/VidoText.h"
#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <cstdio>
#include <cstring>

void changeIconBadgeNumber(int) {}

namespace
{
char* text(int id) { return vido::UiText(id); }

struct Button
{
	int id, caption;
	short x, y, w, h;
	int selected;
};
const Button kButtons[] = {{1024, 224, 326, 10, 69, 71, 116}, {1028, 221, 252, 10, 69, 71, 115},
	{1027, 2, 400, 10, 69, 71, 117}, {1026, 25, 400, 96, 69, 71, 120}, {1025, 223, 252, 96, 69, 71, 118},
	{1029, 240, 326, 96, 69, 71, 119}, {1030, 218, 285, 281, 244, 28, 231}};

void pushScreen(VidoStateHandler* handler, VidoState* screen) { vido::PushOrDelete(handler, screen); }
} // namespace

VidoStateMenu::VidoStateMenu(VidoStateHandler* handler)
	: VidoState(handler, true), m_itemMenu(nullptr), m_confirmMenu(nullptr), m_mode(MODE_MAIN), m_returnToLogin(false),
	  m_logoutPending(false), m_friendsRequested(false), m_refreshing(false), m_trophyUploaded(false),
	  m_leaderboardRequested(false), m_lastRefresh(vido::QL_API_GET_TIME()), m_trophies(nullptr), m_trophyCount(0)
{
	m_avatarRect.Set(20, 30, 97, 97);
	m_starRect.Set(136, 60, 125, 33);
	m_adRect.Set(193, 203, 285, 70);
	m_itemMenu = new VidoMenu(0, 0);
	for (const Button& b : kButtons)
	{
		vido::_TouchRect r;
		r.Set(b.x, b.y, b.w, b.h);
		VidoMenuItem* item = m_itemMenu->AddMenuItem(this, b.id, text(b.caption), r);
		if (!item)
			continue;
		item->SetSelPic(0, b.selected, 0, 0);
		if (b.id == 1030)
		{
			item->SetPic(0, 230, 0, 0);
			item->SetFont(5, -1);
			item->SetVisible(g_pVidoInstance && g_pVidoInstance->IsLeaderboardEntry());
		}
		else
		{
			// the words stand on the button, below its sign, wrapped inside it
			item->SetFont(3, 0);
			item->SetTitlePos(b.w / 2, CAPTION_Y, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER, b.w - 2);
		}
	}
	m_confirmMenu = CVidoMessageBox::GenerateConfirmMenu(this);
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	EnableGo(false);
	if (VidoMenuItem* back = m_menu->GetItem(0))
		back->SetTitle("");
	const int fresh = GetNewMsgCount();
	changeIconBadgeNumber(fresh);
	if (fresh > 0)
		m_mode = MODE_NOTIFY;
}

VidoStateMenu::~VidoStateMenu()
{
	delete m_itemMenu;
	delete m_confirmMenu;
	delete[] m_trophies;
}

int VidoStateMenu::GetNewMsgCount()
{
	if (!m_gl_message)
		return 0;
	int sum = 0;
	for (int type : {1, 2, 4, 8, 16, 32})
	{
		const int n = m_gl_message->getMsgCount(type, 1);
		if (n > 0)
			sum += n;
	}
	return sum;
}

void VidoStateMenu::Request(int fid)
{
	if (!m_gl_login)
		return;
	switch (fid)
	{
	case 63:
		m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		break;
	case 81:
		m_gl_user->sendGetUserInfo(nullptr);
		break;
	case 75:
		m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
		break;
	case 67:
		m_gl_user->sendGetReputation(nullptr);
		break;
	case 74:
		m_gl_message->SendGetMessageCount(-1, 1);
		break;
	case 73:
		m_gl_userFriend->sendGetUserFriendsCount();
		break;
	case 61:
		m_gl_userFriend->sendGetUserFriends(0, 0);
		break;
	case 86:
		m_gl_user->sendGetGameTrophyList(-1);
		break;
	default:
		break;
	}
}

void VidoStateMenu::Logout(bool toLogin)
{
	m_mode = MODE_WAIT;
	m_returnToLogin = toLogin;
	vido::QL_DEBUG_OUT("[VidoStateMenu] Login out...\n");
	if (m_gl_login)
	{
		m_gl_login->SendLogout();
		m_gl_chat->Logout();
	}
	m_logoutPending = true;
}

void VidoStateMenu::EndLogout()
{
	if (!m_handler)
		return;
	if (m_leaderboardRequested)
	{
		m_leaderboardRequested = false;
		vido::EnterLeaderBoard();
		m_handler->TerminateGame();
	}
	else if (m_returnToLogin)
	{
		m_bAutoLogin = false;
		m_handler->PopVidoState(true);
	}
	else
		m_handler->TerminateGame();
}

void VidoStateMenu::LeaveWait()
{
	if (m_logoutPending || m_leaderboardRequested)
	{
		m_gl_login->Cancel();
		EndLogout();
		return;
	}
	CancelRequest();
	m_mode = MODE_MAIN;
	m_friendsRequested = false;
	m_trophyUploaded = false;
	if (m_refreshing)
	{
		m_refreshing = false;
		m_lastRefresh = vido::QL_API_GET_TIME();
	}
}

void VidoStateMenu::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case ID_BACK:
		if (m_mode == MODE_WAIT)
			LeaveWait();
		else
			Logout(false);
		break;
	case 1027:
		Logout(true);
		break;
	case 1024:
	case 1028:
	case 1026:
		m_mode = MODE_WAIT;
		Request(id == 1024 ? 63 : id == 1028 ? 81 : 75);
		break;
	case 1029:
		m_friendsRequested = true;
		m_mode = MODE_WAIT;
		Request(63);
		break;
	case 1030:
		m_leaderboardRequested = true;
		m_mode = MODE_WAIT;
		if (m_gl_login)
			m_gl_login->SendLogout();
		break;
	case 1025:
	{
		if (!m_gl_chat || !m_handler)
			break;
		char name[64];
		vido::FormatText(name, sizeof(name), "1-%s", "s", m_gl_user->getUserName() ? m_gl_user->getUserName() : "");
		vido::QuillonChatRoom* room =
			m_gl_chat->CreateChatRoom(name, const_cast<char*>(m_gl_user->getUserName() ? m_gl_user->getUserName() : ""));
		if (room)
			pushScreen(m_handler, new VidoStateChat(m_handler, room));
		break;
	}
	case CVidoMessageBox::ID_ACCEPT:
	{
		const int account = m_gl_user ? m_gl_user->getUserNumber() : 0;
		const bool unbound = CVido::ReadTrophyAccount() == -1;
		// asking again would only fail again: the player learns why
		if (!CVido::BindTrophyAccount(account))
		{
			ShowNotice(GetErrorString(ERROR_SAVE));
			break;
		}
		m_mode = MODE_WAIT;
		Request(unbound ? 86 : 63);
		break;
	}
	case CVidoMessageBox::ID_DECLINE:
		m_mode = MODE_MAIN;
		break;
	default:
		break;
	}
}

void VidoStateMenu::OnRequestSuccess(int fid, char* data, int length)
{
	switch (fid)
	{
	case 17:
		EndLogout();
		return;
	case 61:
		m_mode = MODE_MAIN;
		pushScreen(m_handler, new VidoStateFriends(m_handler, nullptr));
		return;
	case 63:
		if (m_friendsRequested)
		{
			m_friendsRequested = false;
			m_mode = MODE_WAIT;
			Request(61);
			return;
		}
		if (CVido::ReadTrophyAccount() == m_gl_user->getUserNumber())
		{
			m_mode = MODE_MAIN;
			pushScreen(m_handler, new VidoStateTrophy(m_handler));
			return;
		}
		{
			const bool unbound = CVido::ReadTrophyAccount() == -1;
			const char* game = m_gl_user->getUserGameName(0);
			char message[256];
			vido::FormatText(message, sizeof(message), text(unbound ? 196 : 197), "ss", game ? game : "",
				game ? game : "");
			m_messageBox->SetTitle(text(38));
			m_messageBox->SetText(message);
			m_messageBox->SetButtonType(1);
			m_mode = MODE_QUESTION;
		}
		return;
	case 67:
		if (m_refreshing)
			Request(74);
		else
			m_mode = MODE_REPUTATION;
		return;
	case 74:
		changeIconBadgeNumber(GetNewMsgCount());
		Request(73);
		return;
	case 73:
		m_mode = MODE_MAIN;
		if (m_refreshing)
		{
			m_refreshing = false;
			m_lastRefresh = vido::QL_API_GET_TIME();
		}
		return;
	case 75:
		for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
		{
			if (m_gl_message->getMsgType(i) != 2)
				continue;
			char* title = m_gl_message->getMsgTitle(i);
			if (!title)
				continue;
			const int size = static_cast<int>(std::strlen(title));
			char* decoded = nullptr;
			int n = 0;
			vido::base64_decode(title, size, decoded, n);
			// the decoded text is never longer than the Base64 it came from
			if (decoded && n >= 0 && n <= size)
			{
				std::memcpy(title, decoded, static_cast<size_t>(n));
				title[n] = '\0';
			}
			delete[] decoded;
		}
		m_mode = MODE_MAIN;
		pushScreen(m_handler, new VidoStateMessage(m_handler, nullptr));
		return;
	case 81:
		if (m_trophyUploaded)
		{
			m_trophyUploaded = false;
			Request(63);
			return;
		}
		m_mode = MODE_MAIN;
		pushScreen(m_handler, new VidoStateProfile(m_handler));
		return;
	case 85:
		Request(81);
		m_trophyUploaded = true;
		return;
	case 86:
		delete[] m_trophies;
		m_trophies = VidoStateTrophy::processTrophyList(data, length, m_trophyCount);
		if (VidoStateLogin::UploadTrophyData(m_trophies, m_trophyCount) < 0)
			Request(63);
		m_trophyCount = 0;
		return;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		return;
	}
}

void VidoStateMenu::ShowNotice(const char* message)
{
	m_messageBox->SetTitle(text(22));
	m_messageBox->SetText(message);
	m_mode = MODE_ERROR;
}

void VidoStateMenu::OnRequestFailure(int fid, int error)
{
	if (fid != FID_KEEP_ALIVE)
	{
		ShowNotice(GetErrorString(error));
		// the chains that waited end here: a later reply must not be read as theirs
		m_friendsRequested = false;
		m_trophyUploaded = false;
		if (m_refreshing)
		{
			m_refreshing = false;
			m_lastRefresh = vido::QL_API_GET_TIME();
		}
	}
	switch (fid)
	{
	case 17:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Login out failed!\n");
		EndLogout();
		return;
	case 0:
		if (m_logoutPending && m_handler)
		{
			vido::QL_DEBUG_OUT("[VidoStateMenu] Login out failed!\n");
			m_bAutoLogin = false;
			if (m_returnToLogin)
				m_handler->PopVidoState(true);
			else
				m_handler->TerminateGame();
		}
		return;
	case 61:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Get friends list failed!\n");
		return;
	case 73:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Get friend count failed!\n");
		return;
	case 74:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Get Message count failed!\n");
		return;
	case 75:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Get Message list failed\n");
		return;
	case 85:
		vido::QL_DEBUG_OUT("[VidoStateMenu] Award trophy failed!\n");
		return;
	default:
		VidoState::OnRequestFailure(fid, error);
		return;
	}
}

void VidoStateMenu::SwitchState()
{
	m_refreshing = true;
	m_mode = MODE_WAIT;
	Request(67);
}

void VidoStateMenu::UpdateAnimation()
{
	if (m_mode == MODE_QUESTION)
	{
		m_confirmMenu->Update();
		VidoState::UpdateAnimation();
		return;
	}
	if (m_itemMenu->Update())
	{
		VidoState::UpdateAnimation();
		return;
	}
	VidoState::UpdateAnimation();
	if (!m_refreshing && vido::QL_API_GET_TIME() - m_lastRefresh > static_cast<unsigned>(REFRESH_PERIOD))
	{
		m_refreshing = true;
		Request(67);
	}
}

bool VidoStateMenu::HandleEvent(vido::_event event)
{
	const vido::_TouchPoint p{event.x, event.y};
	switch (m_mode)
	{
	case MODE_MAIN:
	{
		vido::_TouchRect stars;
		stars.Set(130, 65, 120, 35);
		if (event.kind == vido::_event::PRESS && m_avatarRect.Contain(p))
		{
			m_mode = MODE_WAIT;
			Request(81);
			return true;
		}
		if (event.kind == vido::_event::PRESS && stars.Contain(p))
		{
			m_mode = MODE_WAIT;
			Request(67);
			return true;
		}
		if (m_itemMenu->HandleEvent(event))
			return true;
		return VidoState::HandleEvent(event);
	}
	case MODE_WAIT:
		return HandleWaitEvent(event);
	case MODE_ERROR:
		if (event.kind != vido::_event::RELEASE)
			return false;
		m_mode = MODE_MAIN;
		return true;
	case MODE_NOTIFY:
	{
		if (event.kind != vido::_event::RELEASE)
			return false;
		m_mode = MODE_MAIN;
		vido::_TouchRect box;
		box.Set(99, 64, 282, 200);
		// its close button closes it, as a tap outside does; the rest of the box opens the messages
		if (vido::CloseButton(box).Contain(p))
			return true;
		if (!box.Contain(p))
			return false;
		m_mode = MODE_WAIT;
		Request(75);
		return true;
	}
	case MODE_REPUTATION:
		if (event.kind == vido::_event::PRESS)
		{
			m_mode = MODE_MAIN;
		}
		return false;
	case MODE_QUESTION:
		return m_confirmMenu->HandleEvent(event);
	default:
		return false;
	}
}

void VidoStateMenu::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	switch (m_mode)
	{
	case MODE_MAIN:
		PaintMain();
		break;
	case MODE_WAIT:
		PaintMain();
		PaintLoading();
		PaintWaitBack();
		break;
	case MODE_ERROR:
		PaintMain();
		m_messageBox->Repaint(m_handler);
		break;
	case MODE_NOTIFY:
		PaintNotify();
		break;
	case MODE_REPUTATION:
		PaintReputationDetail();
		break;
	case MODE_QUESTION:
		PaintMain();
		m_messageBox->Repaint(m_handler);
		m_confirmMenu->Repaint(m_handler);
		break;
	default:
		break;
	}
}

void VidoStateMenu::PaintMain()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	s->PaintFrame(g, 0, 0, 0, 0);
	s->PaintFrame(g, 114, 0, 0, 0);
	if (g_pVidoInstance && g_pVidoInstance->GetAdvertisement().picture)
		g->DrawRegion(g_pVidoInstance->GetAdvertisement().picture, 0, 0, 200, 146, 1, 0, 174, 0);
	s->PaintFrame(g, 292, 0, 174, 0);
	s->PaintFrame(g, 111, 0, 0, 0);
	m_itemMenu->Repaint(m_handler);
	if (CVidoFont* f = m_handler->GetFont(1))
		f->DrawString(g, text(28), 203, 195, 6);
	if (CVidoFont* f = m_handler->GetFont(4))
		if (g_pVidoInstance)
		{
			const char* title = g_pVidoInstance->GetAdvertisement().title;
			f->InitPage(title, m_adRect.width);
			f->DrawPage(g, title, 335, 238, 3, 1);
		}
	const char* name = m_gl_user && m_gl_user->getUserName() ? m_gl_user->getUserName() : "";
	CVidoFont* f0 = m_handler->GetFont(0);
	if (f0)
		f0->DrawString(g, name, 136, 30, 20, 105);
	const double reputation = m_gl_user ? m_gl_user->getUserReputation() : 0;
	for (int i = 0; i < 5; ++i)
		s->PaintFrame(g, i < reputation ? 113 : 82, m_starRect.x + 21 * i, m_starRect.y, 0);
	if (f0)
	{
		const int total = m_gl_user ? m_gl_user->getTotalTrophy() : 0;
		f0->DrawNumber(g, total, 136, 100, 20);
		f0->UpdateStringSize(total);
		s->PaintFrame(g, 112, f0->GetStringSize() + 139, 95, 0);
	}
	PaintAvatar(g_pAvatarImage, 20, 30, 97, 97);
	const int friends = m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0;
	const int fresh = GetNewMsgCount();
	if (CVidoFont* f = m_handler->GetFont(friends > 99 ? 9 : 1))
		f->DrawNumber(g, friends, 383, 164, 33);
	if (CVidoFont* f = m_handler->GetFont(fresh > 99 ? 9 : 1))
		f->DrawNumber(g, fresh, 457, 164, 33);
	VidoState::Paint();
}

void VidoStateMenu::PaintNotify()
{
	PaintMain();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	s->PaintFrame(g, 122, 0, 0, 0);
	s->PaintFrame(g, 121, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, text(23), 210, 87, 3);
	char line[32];
	vido::FormatText(line, sizeof(line), text(24), "d", GetNewMsgCount());
	if (CVidoFont* f = m_handler->GetFont(6))
		f->DrawString(g, line, 240, 220, 17);
}

void VidoStateMenu::PaintReputationDetail()
{
	PaintMain();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!g || !s)
		return;
	vido::DimPage(g, s);
	for (int f : {32, 33, 34})
		s->PaintFrame(g, f, 0, 0, 0);
	if (CVidoFont* f = m_handler->GetFont(2))
		f->DrawString(g, text(169), 200, 100, 3);
	CVidoFont* f6 = m_handler->GetFont(6);
	if (!f6 || !m_gl_user)
		return;
	const int good = m_gl_user->getUserGoodReputationCount(), bad = m_gl_user->getUserBadReputationCount();
	char line[32];
	std::snprintf(line, sizeof(line), "%d %s", good, text(good == 1 ? 170 : 171));
	f6->DrawString(g, line, 182, 220, 3);
	std::snprintf(line, sizeof(line), "%d %s", bad, text(bad == 1 ? 170 : 171));
	f6->DrawString(g, line, 298, 220, 3);
}

void VidoStateMenu::PaintAvatar(vido::CGLImage* image, int x, int y, int width, int height)
{
	vido::CVidoGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	CVidoASprite* s = m_handler ? m_handler->GetASprite(0) : nullptr;
	if (!g || !s)
		return;
	bool scaled = width >= 1 && height >= 1;
	if (scaled)
		g->BeginScale(width / 64.0f, height / 64.0f, x, y);
	if (!image)
		s->PaintFrame(g, 224, x, y, 0);
	else if (image->IsNull())
	{
		if (scaled)
			g->EndScale();
		scaled = false;
		s->PaintFrame(g, 225 + (g_pVidoInstance ? g_pVidoInstance->getLang() : 0), x, y, 0);
	}
	else
		g->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
	if (scaled)
		g->EndScale();
}
