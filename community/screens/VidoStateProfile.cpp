#include "community/screens/VidoStateProfile.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoText.h"
#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonUser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
//! Copies what fits, by whole characters: the fields are fixed, the service's values are not.
void copyCut(char* out, size_t size, const char* text) { vido::CopyText(out, size, text); }

bool fits(const char* text, size_t size) { return text && std::strlen(text) < size; }

const char* orEmpty(const char* s) { return s ? s : ""; }

void stars(char* out, size_t size, const char* text)
{
	size_t n = text ? std::strlen(text) : 0;
	if (n >= size)
		n = size - 1;
	std::memset(out, '*', n);
	out[n] = '\0';
}

vido::_TouchRect rect(int x, int y, int w, int h)
{
	vido::_TouchRect r;
	r.Set(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
	return r;
}
} // namespace

VidoStateProfile::VidoStateProfile(VidoStateHandler* handler)
	: VidoState(handler, true), m_mainMenu(nullptr), m_passwordMenu(nullptr), m_country(1), m_avatarIndex(-1),
	  m_emailFlag(false), m_passwordChanged(false), m_userNameChanged(false), m_saveFailed(false),
	  m_leaveAfterMessage(false), m_chatRelogin(false), m_view(VIEW_MAIN), m_lastView(VIEW_MAIN),
	  m_scrollX(0), m_lastScrollX(0), m_selection(0), m_listX(0), m_listY(0), m_listWidth(0), m_pageWidth(1),
	  m_totalWidth(1), m_itemCount(0), m_cellSize(1), m_cellGap(0), m_touchX(0), m_dragging(false), m_moved(false),
	  m_pageCount(1), m_page(0), m_dotsX(0), m_dotsY(0), m_stillFrames(0), m_velocity(0), m_perPage(1), m_flyX(0),
	  m_flyY(0), m_flyDistX(0), m_flyDistY(0), m_flying(false), m_target(-1), m_scale(1.f), m_popping(false),
	  m_restScale(1.f), m_endScale(1.f), m_leftPressed(false), m_rightPressed(false), m_tapArmed(false),
	  m_holdFrames(0), m_avatarImages(nullptr), m_avatarCount(0), m_downloadIndex(-1)
{
	copyCut(m_email, sizeof(m_email), m_gl_user->getEmail());
	copyCut(m_userName, sizeof(m_userName), m_gl_user->getUserName());
	copyCut(m_avatarId, sizeof(m_avatarId), m_gl_user->getAvatarId());
	copyCut(m_firstEmail, sizeof(m_firstEmail), m_email);
	copyCut(m_firstUserName, sizeof(m_firstUserName), m_userName);
	copyCut(m_pickedAvatarId, sizeof(m_pickedAvatarId), m_gl_user->getAvatarId());
	m_country = CountryToIndex(const_cast<char*>(m_gl_user->getCountry()));
	m_avatarSlot = rect(28, 18, 0, 0);
	m_flagSlot = rect(28, 18, 0, 0);
	std::memset(m_oldPassword, 0, sizeof(m_oldPassword));
	std::memset(m_newPassword, 0, sizeof(m_newPassword));
	std::memset(m_confirmPassword, 0, sizeof(m_confirmPassword));

	const int lang = g_pVidoInstance ? g_pVidoInstance->getLang() : 0;
	m_mainMenu = new VidoMenu(0, 0);
	const struct
	{
		int id, x, y;
	} mains[] = {{ID_AVATAR, 144, 80}, {ID_COUNTRY, 382, 80}, {ID_NAME, 382, 139}, {ID_PASSWORD, 382, 173},
		{ID_EMAIL, 382, 207}};
	for (const auto& m : mains)
		if (VidoMenuItem* item = m_mainMenu->AddMenuItem(this, m.id, nullptr, rect(m.x, m.y, 79, 26)))
		{
			item->SetFont(5, -1);
			item->SetPic(0, 137 + lang, m.x, m.y);
			item->SetSelPic(0, 142 + lang, m.x - 7, m.y - 7);
			item->SetTitlePos(25, 13, 6, 0);
			// each says what it does, in the UI's language
			vido::CentreCaption(item, TEXT_CHANGE, CHANGE_FONT, 79);
		}
	if (VidoMenuItem* flag = m_mainMenu->AddMenuItem(this, ID_EMAIL_FLAG, vido::GetString(14, -1), rect(120, 250, 280, 32)))
	{
		flag->SetPic(0, 17, 120, 250);
		flag->SetSelPic(0, 18, 115, 245);
		flag->SetFont(3, -1);
		flag->SetTitlePos(30, 16 - 3, 6, 250);
	}
	m_passwordMenu = new VidoMenu(0, 0);
	const int fields[3][2] = {{ID_OLD_PASSWORD, 48}, {ID_NEW_PASSWORD, 49}, {ID_CONFIRM_PASSWORD, 50}};
	for (int i = 0; i < 3; ++i)
		if (VidoMenuItem* item = m_passwordMenu->AddMenuItem(this, fields[i][0], vido::GetString(fields[i][1], -1),
				rect(56, 74 + 56 * i, 368, 54)))
		{
			item->SetPic(0, 83, 56, 74 + 56 * i + 22);
			item->SetFont(6, -1);
			item->SetTitlePos(8, 5, 20, 0);
		}
	if (VidoMenuItem* ok = m_passwordMenu->AddMenuItem(this, ID_CHANGE_PASSWORD, vido::GetString(51, -1),
			rect(368, 277, 113, 38)))
	{
		ok->SetPic(0, 99, 0, 0);
		ok->SetSelPic(0, 100, 0, 0);
		ok->SetFont(5, -1);
	}
	if (VidoMenuItem* back = m_menu->GetItemById(ID_BACK))
		back->SetTitle("");
	if (VidoMenuItem* go = m_menu->GetItemById(ID_GO))
		go->SetTitle("");
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	SetEmailFlag(m_gl_user->getEmailFlag() != 0);
}

VidoStateProfile::~VidoStateProfile()
{
	delete m_mainMenu;
	delete m_passwordMenu;
	for (int i = 0; i < m_avatarCount; ++i)
		delete m_avatarImages[i];
	delete[] m_avatarImages;
}

char* VidoStateProfile::GetPasswordField(int id)
{
	switch (id)
	{
	case ID_OLD_PASSWORD:
		return m_oldPassword;
	case ID_NEW_PASSWORD:
		return m_newPassword;
	case ID_CONFIRM_PASSWORD:
		return m_confirmPassword;
	default:
		return nullptr;
	}
}

void VidoStateProfile::SetEmailFlag(bool flag)
{
	if (flag == m_emailFlag)
		return;
	if (VidoMenuItem* item = m_mainMenu->GetItemById(ID_EMAIL_FLAG))
		item->SetPic(0, flag ? 16 : 17, item->GetRect().x, item->GetRect().y);
	m_emailFlag = flag;
}

void VidoStateProfile::ShowMessage(int titleId, const char* text, int lastView)
{
	m_messageBox->SetTitle(vido::GetString(titleId, -1));
	m_messageBox->SetText(text);
	m_lastView = lastView;
	m_view = VIEW_MESSAGE;
}

void VidoStateProfile::PushEdit(int titleId, char* buffer, bool masked, int max)
{
	if (!VidoStateMessage::s_newEdit)
		return;
	if (VidoState* edit = VidoStateMessage::s_newEdit(m_handler, vido::GetString(titleId, -1), buffer, masked, max))
		vido::PushOrDelete(m_handler, edit);
}

bool VidoStateProfile::CheckProfile()
{
	int error = 0;
	if (!m_userName[0])
		error = 46;
	else if (!m_email[0])
		error = 54;
	else if (!CheckEmail(m_email))
		error = 55;
	else if (!CheckInput(m_userName))
		error = 1003;
	if (!error)
		return true;
	ShowMessage(22, GetErrorString(error), m_view);
	return false;
}

bool VidoStateProfile::SendChangeUsername()
{
	// a name too long for the field was cut when copied: untouched, it is no change
	if (std::strcmp(m_userName, m_firstUserName) == 0 || !std::strcmp(m_userName, orEmpty(m_gl_user->getUserName())))
		return false;
	m_gl_user->sendChangeUserName(const_cast<char*>(m_gl_user->getUserName()),
		const_cast<char*>(m_gl_user->getPassword()), m_userName);
	return true;
}

bool VidoStateProfile::SendChangeUserInfo()
{
	const bool email = std::strcmp(m_email, m_firstEmail) != 0 && std::strcmp(m_email, orEmpty(m_gl_user->getEmail())) != 0;
	const bool flag = m_emailFlag != (m_gl_user->getEmailFlag() != 0);
	const bool country = m_country != CountryToIndex(const_cast<char*>(m_gl_user->getCountry()));
	if (!email && !flag && !country)
		return false;
	m_gl_user->sendUpdateUserInfo(m_email, m_emailFlag ? 1 : 0, IndexToCountry(m_country), nullptr, nullptr, -1, nullptr);
	return true;
}

bool VidoStateProfile::SendChangeAvatar()
{
	if (m_avatarIndex < 0)
		return false;
	const char* chosen = m_gl_user->getUserAvatarId(m_avatarIndex);
	if (!chosen || !strcasecmp(orEmpty(m_gl_user->getAvatarId()), chosen))
		return false;
	m_gl_user->sendUploadUserPhoto(const_cast<char*>(chosen));
	return true;
}

void VidoStateProfile::OnMenuItemClicked(int id)
{
	switch (m_view)
	{
	case VIEW_MAIN:
		if (id == ID_GO && CheckProfile())
		{
			m_lastView = VIEW_MAIN;
			m_view = VIEW_WAIT;
			if (!SendChangeUsername() && !SendChangeUserInfo() && !SendChangeAvatar())
				m_gl_user->sendGetUserInfo(nullptr);
		}
		else if (id == ID_BACK)
			m_handler->PopVidoState(true);
		break;
	case VIEW_AVATAR:
		if (id == ID_BACK)
			m_view = VIEW_MAIN;
		else if (id == ID_GO)
		{
			m_avatarIndex = m_selection - 1;
			copyCut(m_avatarId, sizeof(m_avatarId), m_pickedAvatarId);
			m_view = VIEW_MAIN;
		}
		break;
	case VIEW_COUNTRY:
		if (id == ID_BACK)
			m_view = VIEW_MAIN;
		else if (id == ID_GO)
		{
			m_country = m_selection;
			m_view = VIEW_MAIN;
		}
		break;
	case VIEW_PASSWORD:
		if (id == ID_BACK)
		{
			EnableGo(true);
			if (VidoMenuItem* back = m_menu->GetItemById(ID_BACK))
				back->SetTitle("");
			m_view = VIEW_MAIN;
		}
		break;
	case VIEW_WAIT:
		if (id == ID_BACK)
			LeaveWait();
		return;
	default:
		break;
	}
	switch (id)
	{
	case ID_AVATAR:
		m_gl_user->sendGetAvatarList();
		m_lastView = VIEW_MAIN;
		m_view = VIEW_WAIT;
		break;
	case ID_COUNTRY:
		InitSelCountryData();
		break;
	case ID_NAME:
		PushEdit(44, m_userName, false, NAME_SIZE - 1);
		break;
	case ID_EMAIL:
		PushEdit(43, m_email, false, EMAIL_SIZE - 1);
		break;
	case ID_PASSWORD:
		std::memset(m_oldPassword, 0, sizeof(m_oldPassword));
		std::memset(m_newPassword, 0, sizeof(m_newPassword));
		std::memset(m_confirmPassword, 0, sizeof(m_confirmPassword));
		EnableGo(false);
		if (VidoMenuItem* back = m_menu->GetItemById(ID_BACK))
			back->SetTitle(vido::GetString(0, -1));
		m_view = VIEW_PASSWORD;
		break;
	case ID_EMAIL_FLAG:
		SetEmailFlag(m_email[0] ? !m_emailFlag : false);
		break;
	case ID_OLD_PASSWORD:
	case ID_NEW_PASSWORD:
	case ID_CONFIRM_PASSWORD:
		PushEdit(id == ID_OLD_PASSWORD ? 48 : id == ID_NEW_PASSWORD ? 49 : 50, GetPasswordField(id), true, 15);
		break;
	case ID_CHANGE_PASSWORD:
	{
		const char* current = orEmpty(m_gl_user->getPassword());
		if (!m_oldPassword[0])
			ShowMessage(22, GetErrorString(1001), VIEW_PASSWORD);
		else if (std::strcmp(m_oldPassword, current) != 0)
			ShowMessage(22, vido::GetString(142, -1), VIEW_PASSWORD);
		else if (!m_newPassword[0])
			ShowMessage(22, GetErrorString(1002), VIEW_PASSWORD);
		else if (!CheckInput(m_newPassword) || !CheckInput(m_oldPassword) || !CheckInput(m_confirmPassword))
			ShowMessage(22, GetErrorString(1003), VIEW_PASSWORD);
		else if (std::strcmp(m_newPassword, m_confirmPassword) != 0)
			ShowMessage(22, GetErrorString(1000), VIEW_PASSWORD);
		else if (!std::strcmp(m_oldPassword, m_newPassword))
		{
			m_messageBox->SetTitle(vido::GetString(241, -1));
			m_messageBox->SetText(vido::GetString(191, -1));
			m_passwordChanged = true;
			m_view = VIEW_MESSAGE;
		}
		else
		{
			m_lastView = VIEW_PASSWORD;
			m_view = VIEW_WAIT;
			m_gl_user->sendChangePassword(const_cast<char*>(m_gl_user->getUserName()), m_oldPassword, m_newPassword,
				m_confirmPassword);
		}
		break;
	}
	default:
		break;
	}
}

bool VidoStateProfile::MoveUserRecord()
{
	// the names are bounded; a name that does not fit moves nothing
	char oldName[32], newName[32];
	const int a = std::snprintf(oldName, sizeof(oldName), "gcTime_%s", orEmpty(m_gl_user->getUserName()));
	const int b = std::snprintf(newName, sizeof(newName), "gcTime_%s", m_userName);
	if (a < 0 || b < 0 || a >= static_cast<int>(sizeof(oldName)) || b >= static_cast<int>(sizeof(newName)))
		return true;
	char* data = nullptr;
	int size = 0;
	if (!LoadFileFromLocal(oldName, data, size))
		return true;
	bool moved = true;
	if (size > 0)
	{
		// the old file is cut only once the record lies under the new name: it may be the only copy
		moved = SaveFileToLocal(newName, data, size);
		if (moved)
			SaveFileToLocal(oldName, data, 1);
		else
			vido::QL_DEBUG_OUT("[VidoStateProfile] The record %s could not be moved!\n", oldName);
	}
	delete[] data;
	return moved;
}

void VidoStateProfile::LeaveWait()
{
	if (m_chatRelogin)
	{
		// the changes are saved; the chat connects without the screen
		m_chatRelogin = false;
		Leave();
		return;
	}
	CancelRequest();
	m_view = m_lastView;
}

void VidoStateProfile::Leave()
{
	if (!m_saveFailed)
	{
		m_handler->PopVidoState(true);
		return;
	}
	m_saveFailed = false;
	m_leaveAfterMessage = true;
	ShowMessage(22, GetErrorString(ERROR_SAVE), VIEW_MAIN);
}

void VidoStateProfile::OnRequestSuccess(int fid, char* data, int length)
{
	switch (fid)
	{
	case 14:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change username OK!\n");
		// the name changed on the server either way: the chain goes on, and what was not
		// saved on the device is shown at its end
		if (!CVido::SaveUserInfo(m_bAutoLogin, m_userName, m_gl_user->getPassword(), 0))
			m_saveFailed = true;
		if (!MoveUserRecord())
			m_saveFailed = true;
		m_userNameChanged = true;
		if (!SendChangeUserInfo() && !SendChangeAvatar())
			m_gl_user->sendGetUserInfo(nullptr);
		break;
	case 82:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change user info OK!\n");
		if (!SendChangeAvatar())
			m_gl_user->sendGetUserInfo(nullptr);
		break;
	case 71:
	{
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change avatar OK!\n");
		const char* chosen = m_gl_user->getUserAvatarId(m_avatarIndex);
		delete g_pAvatarImage;
		g_pAvatarImage = LoadPicFromLocal(chosen);
		if (chosen)
			m_gl_user->setAvatarId(chosen);
		m_gl_user->sendGetUserInfo(nullptr);
		break;
	}
	case 81:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Reget user info OK!\n");
		if (m_userNameChanged)
		{
			m_chatRelogin = true;
			m_gl_chat->Logout();
			m_gl_chat->Login(const_cast<char*>(m_gl_user->getUserName()), const_cast<char*>(m_gl_user->getPassword()));
		}
		else
			Leave();
		break;
	case 50:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change password OK!\n");
		m_gl_user->setPassword(m_newPassword);
		if (CVido::SaveUserInfo(m_bAutoLogin, m_gl_user->getUserName(), m_gl_user->getPassword(), 0))
		{
			m_messageBox->SetTitle(vido::GetString(241, -1));
			m_messageBox->SetText(vido::GetString(191, -1));
		}
		else
		{
			// changed on the server, but the saved login still holds the old password
			m_messageBox->SetTitle(vido::GetString(22, -1));
			m_messageBox->SetText(GetErrorString(ERROR_SAVE));
		}
		m_view = VIEW_MESSAGE;
		m_passwordChanged = true;
		break;
	case 103:
	{
		vido::QL_DEBUG_OUT("[VidoStateProfile] Load avatar info list OK!\n");
		const int count = m_gl_user->getNumberAvatarList();
		auto find = [&]() {
			for (int i = 0; i < count; ++i)
				if (!strcasecmp(orEmpty(m_gl_user->getUserAvatarId(i)), m_avatarId))
					return i;
			return -1;
		};
		int found = find();
		if (found < 0)
		{
			copyCut(m_avatarId, sizeof(m_avatarId), m_gl_user->getAvatarId());
			found = find();
		}
		if (found >= 0)
			m_avatarIndex = found;
		// an index left from a longer list names no avatar of this one
		if (m_avatarIndex >= count)
			m_avatarIndex = -1;
		LoadAvatarListFromLocal();
		InitSelAvatarData();
		CheckAvatarList();
		break;
	}
	case 101:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Download avatar data OK!\n");
		// a reply for a position the current list does not have is dropped
		if (m_downloadIndex >= 0 && m_downloadIndex < m_avatarCount && !m_avatarImages[m_downloadIndex])
		{
			m_avatarImages[m_downloadIndex] =
				vido::DecodeAvatarReply(data, length, m_gl_user->getUserAvatarId(m_downloadIndex));
		}
		CheckAvatarList();
		break;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		break;
	}
}

void VidoStateProfile::OnRequestFailure(int fid, int error)
{
	vido::QL_DEBUG_OUT("[VidoStateProfile] OnRequestFailure.\n");
	if (fid != FID_KEEP_ALIVE && fid != 101)
	{
		m_messageBox->SetTitle(vido::GetString(22, -1));
		m_messageBox->SetText(GetErrorString(error));
		m_view = VIEW_MESSAGE;
	}
	CheckAvatarList();
	switch (fid)
	{
	case 14:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change username failed!\n");
		return;
	case 50:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change password failed!\n");
		return;
	case 71:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change avatar failed!\n");
		return;
	case 82:
		vido::QL_DEBUG_OUT("[VidoStateProfile] Change user info failed!\n");
		return;
	case 101:
		return;
	default:
		VidoState::OnRequestFailure(fid, error);
	}
}

void VidoStateProfile::OnChatConnected()
{
	vido::QL_DEBUG_OUT("[VidoStateProfile] Relogin chat server OK!\n");
	if (!m_chatRelogin)
		return;
	m_chatRelogin = false;
	Leave();
}

bool VidoStateProfile::HandleEvent(vido::_event e)
{
	switch (m_view)
	{
	case VIEW_MAIN:
		return m_mainMenu->HandleEvent(e) || VidoState::HandleEvent(e);
	case VIEW_PASSWORD:
		return m_passwordMenu->HandleEvent(e) || VidoState::HandleEvent(e);
	case VIEW_AVATAR:
		return HandleEventSelAvatar(e);
	case VIEW_COUNTRY:
		return HandleEventSelCountry(e);
	case VIEW_WAIT:
		return HandleWaitEvent(e);
	case VIEW_MESSAGE:
		if (e.kind == vido::_event::RELEASE)
		{
			if (m_leaveAfterMessage)
			{
				m_leaveAfterMessage = false;
				m_handler->PopVidoState(true);
			}
			else if (m_passwordChanged)
			{
				m_passwordChanged = false;
				EnableGo(true);
				m_view = VIEW_MAIN;
			}
			else
				m_view = m_lastView;
		}
		return true;
	default:
		return false;
	}
}

void VidoStateProfile::UpdateAnimation()
{
	if (m_view == VIEW_AVATAR || m_view == VIEW_COUNTRY)
		PickerStep();
	else if (m_view == VIEW_MAIN && !m_email[0])
		SetEmailFlag(false);
	m_mainMenu->Update();
	m_passwordMenu->Update();
	VidoState::UpdateAnimation();
}

// ---------------------------------------------------------------- avatars

bool VidoStateProfile::AvatarFits(int i) const
{
	// ids are copied into 32- and 43-byte fields and the user's avatar id: never cut
	return fits(m_gl_user->getUserAvatarId(i), AVATAR_ID_SIZE);
}

void VidoStateProfile::LoadAvatarListFromLocal()
{
	for (int i = 0; i < m_avatarCount; ++i)
		delete m_avatarImages[i];
	delete[] m_avatarImages;
	m_avatarCount = m_gl_user->getNumberAvatarList();
	m_avatarImages = new vido::CGLImage*[static_cast<size_t>(m_avatarCount > 0 ? m_avatarCount : 1)]();
	for (int i = 0; i < m_avatarCount; ++i)
	{
		m_avatarImages[i] = LoadPicFromLocal(m_gl_user->getUserAvatarId(i));
	}
}

bool VidoStateProfile::CheckAvatarList()
{
	for (int i = 0; i < m_avatarCount; ++i)
		if (!m_avatarImages[i])
		{
			m_gl_user->sendDownloadAvatar(m_gl_user->getUserAvatarId(i));
			m_downloadIndex = i;
			return false;
		}
	return true;
}

void VidoStateProfile::InitSelAvatarData()
{
	m_selection = m_avatarIndex + 1;
	copyCut(m_pickedAvatarId, sizeof(m_pickedAvatarId), m_avatarId);
	m_itemCount = m_avatarCount + 1;
	m_cellSize = 56;
	m_cellGap = 20;
	m_perPage = 10;
	m_pageCount = (m_itemCount + m_perPage - 1) / m_perPage;
	m_pageWidth = (m_perPage / 2) * (m_cellSize + m_cellGap) + m_cellGap;
	m_listWidth = (m_perPage / 2) * (m_cellSize + m_cellGap) - m_cellGap;
	m_totalWidth = m_pageCount * m_pageWidth;
	m_listX = (480 - m_listWidth) / 2;
	m_listY = 101;
	m_dotsX = (486 - 15 * m_pageCount) / 2;
	m_dotsY = 255;
	m_restScale = m_cellSize / 64.0f;
	m_endScale = 53.0f / 64.0f;
	m_touchX = 0;
	m_dragging = m_moved = m_flying = m_popping = m_leftPressed = m_rightPressed = m_tapArmed = false;
	m_page = 0;
	m_scrollX = 0;
	m_stillFrames = m_velocity = 0;
	m_target = -1;
	m_view = VIEW_AVATAR;
}

bool VidoStateProfile::HandleEventSelAvatar(vido::_event e)
{
	const vido::_TouchRect band = rect(m_listX, m_listY - 10, m_listWidth, 2 * (m_cellSize + 10));
	const vido::_TouchPoint p{e.x, e.y};
	if (e.kind == vido::_event::PRESS)
	{
		if (band.Contain(p))
		{
			m_touchX = e.x;
			m_dragging = true;
			const int dy = e.y - m_listY, dx = e.x - m_listX;
			if (dy % (m_cellSize + 5) <= m_cellSize && dx % (m_cellSize + m_cellGap) <= m_cellSize)
			{
				m_tapArmed = true;
				m_holdFrames = 0;
			}
			return true;
		}
		if (PickerArrowPress(e))
			return true;
		return VidoState::HandleEvent(e);
	}
	if (e.kind == vido::_event::HOLD)
	{
		if (m_dragging)
		{
			m_lastScrollX = m_scrollX;
			const int d = e.x - m_touchX;
			m_scrollX += d;
			if (m_scrollX > 0)
				m_scrollX = 0;
			if (m_scrollX < m_pageWidth - m_totalWidth)
				m_scrollX = m_pageWidth - m_totalWidth;
			if (d > 1 || d < -1)
			{
				m_moved = true;
				m_flying = m_popping = false;
				m_stillFrames = 0;
				m_target = -1;
				m_holdFrames = 0;
			}
			m_touchX = e.x;
			return true;
		}
		if (PickerArrowHold(e))
			return true;
		return VidoState::HandleEvent(e);
	}
	if (e.kind == vido::_event::RELEASE)
	{
		if (m_dragging)
		{
			PickerRelease(e.x, e.y, true);
			if (m_moved)
			{
				m_moved = false;
				m_tapArmed = false;
				return false;
			}
			if (!m_tapArmed)
				return true;
			m_tapArmed = false;
			const int row = (e.y - m_listY) / (m_cellSize + 5), column = (e.x - m_listX) / (m_cellSize + m_cellGap);
			const int n = m_perPage * m_page + 1 + row + 2 * column;
			if (n >= m_itemCount || n == m_target || n <= 0 || !m_avatarImages[n - 1] || !AvatarFits(n - 1))
				return true;
			const int state = m_gl_user->getUserAvatarState(n - 1);
			if (state == 1 || state == 2)
			{
				ShowMessage(22, vido::GetString(state == 1 ? 212 : 213, -1), VIEW_AVATAR);
				return true;
			}
			StartFlight(n, column, static_cast<float>(m_listY + ((n - 1) % 2) * (m_cellSize + 10)));
			return true;
		}
		PickerArrowRelease();
		return VidoState::HandleEvent(e);
	}
	return VidoState::HandleEvent(e);
}

void VidoStateProfile::PaintListAvatar(int n, int x, int y, int width, int height)
{
	if (n < 0)
		return;
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	const bool scaled = width >= 1 && height >= 1;
	if (scaled)
		g->BeginScale(width / 64.0f, height / 64.0f, x, y);
	if (n != 0 && n - 1 < m_avatarCount)
	{
		PaintAvatar(m_avatarImages[n - 1], x, y, -1, -1);
		const int state = m_gl_user->getUserAvatarState(n - 1);
		if (CVidoASprite* s = m_handler->GetASprite(0))
		{
			if (state == 1)
				s->PaintFrame(g, 278, x, y, 0);
			else if (state == 2)
				s->PaintFrame(g, 277, x, y, 0);
		}
	}
	if (scaled)
		g->EndScale();
}

void VidoStateProfile::PaintSelAvatar()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (s)
		for (int f : {0, 2, 1})
			s->PaintFrame(g, f, 0, 0, 0);
	if (CVidoFont* f2 = m_handler->GetFont(2))
		f2->DrawString(g, vido::GetString(236, -1), 180, 35, 6);
	PaintAvatar(m_selection > 0 && m_selection - 1 < m_avatarCount ? m_avatarImages[m_selection - 1] : g_pAvatarImage,
		28, 18, 53, 53);
	if (CVidoFont* f6 = m_handler->GetFont(6))
		f6->DrawString(g, orEmpty(m_gl_user->getUserName()), 88, 60, 20);
	g->SetClip(m_listX - 8, m_listY - 10, m_listWidth + 10, 170);
	for (int n = 1; n < m_itemCount; ++n)
	{
		const int d = n - 1;
		const int x = m_listX + (d / 2) * (m_cellSize + m_cellGap) + m_scrollX + (d / m_perPage) * m_cellGap;
		const int y = m_listY + (d % 2) * (m_cellSize + 10);
		if (x + m_cellSize < m_listX || x >= m_listX + m_listWidth)
			continue;
		if (n == m_target)
		{
			if (!m_popping)
				continue;
			g->BeginScale(m_scale, m_scale, x + m_cellSize / 2, y + m_cellSize / 2);
			PaintListAvatar(n, x - 4, y - 4, -1, -1);
			g->EndScale();
		}
		else
			PaintListAvatar(n, x, y, m_cellSize, m_cellSize);
	}
	g->SetClip(0, 0, 480, 320);
	PaintDotsAndArrows();
}

// ---------------------------------------------------------------- the paged picker

void VidoStateProfile::InitSelCountryData()
{
	m_itemCount = 83;
	m_cellSize = 78;
	m_cellGap = 18;
	m_perPage = 8;
	m_pageCount = (m_itemCount + m_perPage - 1) / m_perPage;
	m_listWidth = (m_perPage / 2) * (m_cellSize + m_cellGap) - m_cellGap;
	m_pageWidth = (m_perPage / 2) * (m_cellSize + m_cellGap) + 3 * m_cellGap;
	m_totalWidth = m_pageCount * m_pageWidth;
	m_listX = (480 - m_listWidth) / 2;
	m_listY = 101;
	m_dotsX = (486 - 15 * m_pageCount) / 2;
	m_dotsY = 255;
	m_restScale = 1.0f;
	m_endScale = 53.0f / m_cellSize;
	m_selection = m_country;
	m_page = 0;
	m_scrollX = 0;
	m_touchX = 0;
	m_dragging = m_moved = m_flying = m_popping = m_leftPressed = m_rightPressed = false;
	m_stillFrames = m_velocity = 0;
	m_target = -1;
	m_view = VIEW_COUNTRY;
}

void VidoStateProfile::PageDown()
{
	if (m_page < m_pageCount - 1)
		++m_page;
}

void VidoStateProfile::PageUp()
{
	if (m_page > 0)
		--m_page;
}

bool VidoStateProfile::PickerArrowPress(vido::_event e)
{
	if (m_scrollX % m_pageWidth != 0)
		return false;
	const vido::_TouchPoint p{e.x, e.y};
	if (m_page > 0 && rect(25, 145, 20, 40).Contain(p))
		m_leftPressed = true;
	else if (m_page < m_pageCount - 1 && rect(433, 145, 20, 40).Contain(p))
		m_rightPressed = true;
	else
		return false;
	return true;
}

bool VidoStateProfile::PickerArrowHold(vido::_event e)
{
	const vido::_TouchPoint p{e.x, e.y};
	if (m_leftPressed && !rect(25, 145, 20, 40).Contain(p))
	{
		m_leftPressed = false;
		return true;
	}
	if (m_rightPressed && !rect(433, 145, 20, 40).Contain(p))
	{
		m_rightPressed = false;
		return true;
	}
	return false;
}

void VidoStateProfile::PickerArrowRelease()
{
	if (m_leftPressed)
		PageUp();
	else if (m_rightPressed)
		PageDown();
	m_leftPressed = m_rightPressed = false;
}

void VidoStateProfile::PickerRelease(int, int, bool)
{
	m_dragging = false;
	const int d = -m_scrollX - m_page * m_pageWidth;
	if (m_stillFrames > 0)
	{
		if (d > m_listWidth / 2)
			PageDown();
		else if (d < -(m_listWidth / 2))
			PageUp();
	}
	else if (d > 0 && m_velocity < 0)
		PageDown();
	else if (d < 0 && m_velocity > 0)
		PageUp();
}

void VidoStateProfile::StartFlight(int n, int column, float flyY)
{
	m_target = n;
	m_flyX = static_cast<float>(m_listX + (m_cellSize + m_cellGap) * column);
	m_flyY = flyY;
	m_flyDistX = std::fabs(m_avatarSlot.x - m_flyX);
	m_flyDistY = std::fabs(m_avatarSlot.y - m_flyY);
	m_scale = m_restScale;
	m_flying = true;
	m_popping = false;
}

bool VidoStateProfile::HandleEventSelCountry(vido::_event e)
{
	const vido::_TouchRect band = rect(m_listX, m_listY, m_listWidth, 2 * m_cellSize);
	const vido::_TouchPoint p{e.x, e.y};
	if (e.kind == vido::_event::PRESS)
	{
		if (band.Contain(p))
		{
			m_touchX = e.x;
			m_dragging = true;
			return true;
		}
		PickerArrowPress(e);
		return VidoState::HandleEvent(e);
	}
	if (e.kind == vido::_event::HOLD)
	{
		if (m_dragging)
		{
			const int d = e.x - m_touchX;
			m_scrollX += d;
			if (m_scrollX > 0)
				m_scrollX = 0;
			if (m_scrollX < m_pageWidth - m_totalWidth)
				m_scrollX = m_pageWidth - m_totalWidth;
			if (d > 1 || d < -1)
			{
				m_moved = true;
				m_flying = m_popping = false;
				m_stillFrames = 0;
				m_target = -1;
			}
			m_touchX = e.x;
			return true;
		}
		PickerArrowHold(e);
		return VidoState::HandleEvent(e);
	}
	if (e.kind == vido::_event::RELEASE)
	{
		if (m_dragging)
		{
			PickerRelease(e.x, e.y, false);
			if (m_moved)
			{
				m_moved = false;
				return false;
			}
			if (band.Contain(p))
			{
				const int row = (e.y - m_listY) / m_cellSize, column = (e.x - m_listX) / (m_cellSize + m_cellGap);
				const int n = m_perPage * m_page + 2 * column + row;
				if (n < m_itemCount && n != m_target)
					StartFlight(n, column, static_cast<float>(m_listY + (n % 2) * m_cellSize));
			}
			return true;
		}
		PickerArrowRelease();
		return VidoState::HandleEvent(e);
	}
	return VidoState::HandleEvent(e);
}

void VidoStateProfile::PickerStep()
{
	if (m_dragging)
	{
		m_velocity = m_scrollX - m_lastScrollX;
		m_lastScrollX = m_scrollX;
		if (m_velocity >= -2 && m_velocity <= 2)
			++m_stillFrames;
		else
			m_stillFrames = 0;
	}
	else
	{
		const int diff = -m_page * m_pageWidth - m_scrollX;
		int step = m_velocity;
		if (m_velocity >= -2 && m_velocity <= 2)
			step = diff > 0 ? 20 : -20;
		if (std::abs(diff) < std::abs(step))
		{
			m_scrollX += diff;
			m_velocity = 0;
		}
		else
		{
			m_scrollX += step;
			if (m_scrollX > 0)
			{
				m_scrollX = 0;
				m_velocity = 0;
			}
			else if (m_scrollX < m_pageWidth - m_totalWidth)
			{
				m_scrollX = m_pageWidth - m_totalWidth;
				m_velocity = 0;
			}
		}
	}
	if (m_flying)
	{
		const float dist = std::fabs(m_flyX - m_avatarSlot.x);
		if (dist < m_flyDistX / 3)
		{
			m_flying = false;
			m_selection = m_view == VIEW_AVATAR ? m_target : m_target + 1;
			if (m_view == VIEW_AVATAR && m_selection >= 1)
				copyCut(m_pickedAvatarId, sizeof(m_pickedAvatarId), m_gl_user->getUserAvatarId(m_selection - 1));
			m_popping = true;
			m_scale = 0;
		}
		else
		{
			m_flyX += m_flyX > m_avatarSlot.x ? -m_flyDistX / 3 : m_flyDistX / 3;
			m_flyY -= m_flyDistY / 3;
			m_scale += (m_endScale - m_restScale) / 3;
		}
	}
	else if (m_popping)
	{
		m_scale = static_cast<float>(m_scale + 0.1);
		if (m_scale - m_restScale >= 0)
		{
			m_popping = false;
			m_target = -1;
		}
	}
	if (m_view == VIEW_AVATAR && m_dragging && m_tapArmed && !m_moved && ++m_holdFrames > 20)
	{
		// a press held still this long chooses nothing when lifted
		m_dragging = false;
		m_holdFrames = 0;
	}
}

void VidoStateProfile::PaintSelCountry()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	CVidoASprite* flags = m_handler->GetASprite(1);
	if (s)
		for (int f : {0, 2, 1})
			s->PaintFrame(g, f, 0, 0, 0);
	if (CVidoFont* f2 = m_handler->GetFont(2))
		f2->DrawString(g, vido::GetString(237, -1), 180, 35, 6);
	if (flags)
	{
		g->BeginScale(54.0f / 78, 36.0f / 53, 28, 18);
		flags->PaintFrame(g, m_selection, 28, 18, 0);
		g->EndScale();
	}
	if (m_selection > 0)
		if (CVidoFont* f6 = m_handler->GetFont(6))
			f6->DrawString(g, vido::GetString(51 + m_selection, -1), 28, 60, 20);
	g->SetClip(m_listX, m_listY, m_listWidth, 2 * m_cellSize);
	for (int i = 0; i < m_itemCount && flags; ++i)
	{
		const int x = m_listX + (i / 2) * (m_cellSize + m_cellGap) + m_scrollX + (i / m_perPage) * 3 * m_cellGap;
		const int y = m_listY + m_cellSize * (i % 2);
		if (x + m_cellSize < m_listX || x > m_listX + m_listWidth)
			continue;
		if (i == m_target)
		{
			if (!m_popping)
				continue;
			g->BeginScale(m_scale, m_scale, x + m_cellSize / 2, y + m_cellSize / 2);
			flags->PaintFrame(g, i + 1, x, y, 0);
			g->EndScale();
		}
		else
			flags->PaintFrame(g, i + 1, x, y, 0);
	}
	g->SetClip(0, 0, 480, 320);
	PaintDotsAndArrows();
}

void VidoStateProfile::PaintDotsAndArrows()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (!s)
		return;
	for (int p = 0; p < m_pageCount; ++p)
		s->PaintFrame(g, p == m_page ? 13 : 12, m_dotsX + 15 * p, m_dotsY, 0);
	if (m_flying && m_target >= 0)
	{
		g->BeginScale(m_scale, m_scale, static_cast<int>(m_flyX), static_cast<int>(m_flyY));
		if (m_view == VIEW_AVATAR)
			PaintListAvatar(m_target, static_cast<int>(m_flyX), static_cast<int>(m_flyY), -1, -1);
		else if (CVidoASprite* flags = m_handler->GetASprite(1))
			flags->PaintFrame(g, m_target + 1, static_cast<int>(m_flyX), static_cast<int>(m_flyY), 0);
		g->EndScale();
	}
	if (m_page > 0)
		s->PaintFrame(g, m_leftPressed ? 5 : 4, 0, 0, 0);
	if (m_page < m_pageCount - 1)
		s->PaintFrame(g, m_rightPressed ? 7 : 6, 0, 0, 0);
	VidoState::Paint();
}

// ---------------------------------------------------------------- painting

void VidoStateProfile::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	if (m_view == VIEW_WAIT || m_view == VIEW_MESSAGE)
	{
		PaintView(m_lastView);
		if (m_view == VIEW_WAIT)
		{
			PaintLoading();
			PaintWaitBack();
		}
		else if (m_messageBox)
			m_messageBox->Repaint(m_handler);
		return;
	}
	PaintView(m_view);
}

void VidoStateProfile::PaintView(int view)
{
	switch (view)
	{
	case VIEW_MAIN:
		PaintMain();
		break;
	case VIEW_AVATAR:
		PaintSelAvatar();
		break;
	case VIEW_COUNTRY:
		PaintSelCountry();
		break;
	case VIEW_PASSWORD:
		PaintPassword();
		break;
	default:
		break;
	}
}

void VidoStateProfile::PaintMain()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (s)
	{
		s->PaintFrame(g, 0, 0, 0, 0);
		s->PaintFrame(g, 2, 0, 0, 0);
	}
	if (CVidoFont* f1 = m_handler->GetFont(1))
		f1->DrawString(g, vido::GetString(135, -1), 180, 35, 6);
	PaintAvatar(m_avatarIndex < 0 || m_avatarIndex >= m_avatarCount ? g_pAvatarImage : m_avatarImages[m_avatarIndex], 23,
		28, 92, 92);
	if (CVidoASprite* flags = m_handler->GetASprite(1))
	{
		g->BeginScale(0.5f, 26.0f / 53, 320, 80);
		flags->PaintFrame(g, m_country, 320, 80, 0);
		g->EndScale();
	}
	if (s)
		for (int i = 0; i < 4; ++i)
			s->PaintFrame(g, 94, 0, 135 + 34 * i, 0);
	if (CVidoFont* f6 = m_handler->GetFont(6))
	{
		f6->DrawString(g, vido::GetString(44, -1), 23, 154, 6);
		f6->DrawString(g, vido::GetString(45, -1), 23, 188, 6);
		f6->DrawString(g, vido::GetString(43, -1), 23, 222, 6);
		char hidden[129];
		stars(hidden, sizeof(hidden), m_gl_user->getPassword());
		f6->DrawString(g, hidden, 120, 188, 6, 255);
		f6->DrawString(g, m_email, 120, 222, 6, 255);
	}
	if (CVidoFont* f0 = m_handler->GetFont(0))
		f0->DrawString(g, m_userName, 120, 154, 6, 255);
	m_mainMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateProfile::PaintPassword()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	if (CVidoASprite* s = m_handler->GetASprite(0))
	{
		s->PaintFrame(g, 0, 0, 0, 0);
		s->PaintFrame(g, 2, 0, 0, 0);
	}
	if (CVidoFont* f2 = m_handler->GetFont(2))
		f2->DrawString(g, vido::GetString(47, -1), 180, 35, 6);
	m_passwordMenu->Repaint(m_handler);
	if (CVidoFont* f3 = m_handler->GetFont(3))
		for (int id : {ID_OLD_PASSWORD, ID_NEW_PASSWORD, ID_CONFIRM_PASSWORD})
			if (VidoMenuItem* item = m_passwordMenu->GetItemById(id))
			{
				char hidden[17];
				stars(hidden, sizeof(hidden), GetPasswordField(id));
				const vido::_TouchRect& r = item->GetRect();
				f3->DrawString(g, hidden, r.x + 10, r.y + r.height / 2 + 12, 2);
			}
	VidoState::Paint();
}
