#include "community/screens/VidoStateLogin.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateEdit.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoStateMenu.h"
#include "community/screens/VidoStateProfile.h"
#include "community/screens/VidoStateTrophy.h"
#include "community/screens/VidoText.h"
#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

const char* const LANG_FOR_SERVER[6] = {"EN", "EN", "DE", "FR", "IT", "ES"};

namespace
{
char kvo_country[3] = "";

int languageIndex()
{
	const int index = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
	return index >= 0 && index < 6 ? index : 0;
}

int uiLang() { return g_pVidoInstance ? g_pVidoInstance->getLang() : 0; }

char* text(int id) { return vido::UiText(id); }

//! An item with the login pages' look: a text field, a check box or a button.
VidoMenuItem* addItem(VidoMenu* menu, vido::QuillonObserver* observer, int id, int caption, short x, short y, short w,
	short h)
{
	vido::_TouchRect r;
	r.Set(x, y, w, h);
	return menu->AddMenuItem(observer, id, caption >= 0 ? text(caption) : nullptr, r);
}

void textField(VidoMenuItem* item)
{
	if (!item)
		return;
	item->SetFont(6, 0);
	item->SetTitlePos(8, 5, 20, 0);
}

//! The box's picture, drawn at the item's own place on the page.
void setCheck(VidoMenuItem* item, bool on)
{
	if (item)
		item->SetPic(0, on ? 16 : 17, item->GetRect().x, item->GetRect().y);
}

void checkBox(VidoMenuItem* item, bool on)
{
	if (!item)
		return;
	const vido::_TouchRect& r = item->GetRect();
	setCheck(item, on);
	item->SetSelPic(0, 18, r.x - 5, r.y - 5);
	item->SetFont(3, 0);
	item->SetTitlePos(30, r.height / 2, 6, 0);
}

void button(VidoMenuItem* item, int pic, int picX, int font, int titleX, int titleY, int anchor, int width)
{
	if (!item)
		return;
	item->SetPic(0, pic, picX, 0);
	item->SetSelPic(0, pic + 1, picX, 0);
	item->SetFont(font, 0);
	item->SetTitlePos(titleX, titleY, anchor, width);
}

//! A small button whose words stand on its picture, wrapped inside it: above
//! it, a player could not tell which of two neighbours they name.
void smallButton(VidoMenuItem* item, int pic, int picX)
{
	if (!item)
		return;
	const vido::_TouchRect& r = item->GetRect();
	button(item, pic, picX, VidoStateLogin::SMALL_BUTTON_FONT, r.width / 2, r.height / 2,
		CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER, r.width - 4);
}

} // namespace

int getLangIndexFromServer(const char* code)
{
	if (!code)
		return 0;
	for (int i = 0; i < 6; ++i)
		if (std::strcmp(LANG_FOR_SERVER[i], code) == 0)
			return i;
	return 0;
}

int getXMLContent(char* dst, const char* text, const char* name, int dstSize)
{
	if (!dst || dstSize <= 0)
		return 0;
	dst[0] = '\0';
	if (!text || !name || !name[0])
		return 0;
	const size_t nameLength = std::strlen(name);
	const char* open = text;
	while ((open = std::strchr(open, '<')) && std::strncmp(open + 1, name, nameLength) != 0)
		++open;
	if (!open)
		return 0;
	const char* start = std::strchr(open + 1, '>');
	if (!start)
		return 0;
	++start;
	const char* end = start;
	while ((end = std::strstr(end, "</")) && std::strncmp(end + 2, name, nameLength) != 0)
		end += 2;
	if (!end)
		return 0;
	// the content is cut to the destination
	size_t n = static_cast<size_t>(end - start);
	if (n > static_cast<size_t>(dstSize - 1))
		n = static_cast<size_t>(dstSize - 1);
	std::memcpy(dst, start, n);
	dst[n] = '\0';
	return static_cast<int>(n);
}

VidoStateLogin::VidoStateLogin(VidoStateHandler* handler)
	: VidoState(handler, true), m_emailFlag(false), m_timeStamp(0), m_loginMenu(nullptr), m_registerMenu(nullptr),
	  m_forgetMenu(nullptr), m_confirmMenu(nullptr), m_protocolMenu(nullptr), m_askLogin(false),
	  m_retrievalNotice(false), m_errorCode(0), m_subState(SUBSTATE_NONE), m_prevSubState(SUBSTATE_NONE),
	  m_trophyCount(0), m_trophies(nullptr), m_requestStart(-1), m_conditionsAccepted(false), m_conditions(nullptr),
	  m_conditionsTime(nullptr), m_conditionsPending(false), m_textHeight(0), m_thumbLength(0), m_thumbPos(0),
	  m_thumbDrag(false), m_offset(0), m_prevOffset(0), m_lastY(0), m_textDrag(false), m_velocity(0),
	  m_saveFailed(false)
{
	m_userName[0] = m_password[0] = m_confirm[0] = m_email[0] = '\0';
	EnableGo(false);
	SetSubState(SUBSTATE_LOGIN);
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	m_timeStamp = 0;
	LoadProfile();
	SetRememberMe(m_password[0] != '\0');
	m_requestStart = -1;
	if (m_bAutoLogin && m_userName[0])
		SendLoginRequest();
	else
		m_password[0] = '\0';
	SetRememberMe(true);
	m_confirmMenu = CVidoMessageBox::GenerateConfirmMenu(this);
	BuildProtocolMenu();
}

VidoStateLogin::~VidoStateLogin()
{
	delete[] m_conditions;
	delete[] m_conditionsTime;
	delete m_loginMenu;
	delete m_registerMenu;
	delete m_forgetMenu;
	delete m_confirmMenu;
	delete m_protocolMenu;
	delete[] m_trophies;
}

VidoMenu* VidoStateLogin::GetPageMenu(int subState) const
{
	switch (subState)
	{
	case SUBSTATE_LOGIN:
		return m_loginMenu;
	case SUBSTATE_REGISTER:
		return m_registerMenu;
	case SUBSTATE_FORGET:
		return m_forgetMenu;
	case SUBSTATE_PROTOCOL:
		return m_protocolMenu;
	default:
		return nullptr;
	}
}

void VidoStateLogin::BuildLoginMenu()
{
	m_loginMenu = new VidoMenu(0, 0);
	textField(addItem(m_loginMenu, this, 259, 4, 58, 92, 366, 53));
	textField(addItem(m_loginMenu, this, 260, 5, 58, 149, 366, 53));
	checkBox(addItem(m_loginMenu, this, 261, 46, 58, 210, 210, 25), m_bAutoLogin);
	button(addItem(m_loginMenu, this, 256, 6, 174, 250, 163, 63), 25, 0, 5, 100, 63 / 2, 3, 100);
	smallButton(addItem(m_loginMenu, this, 258, 15, 341, 249, 62, 65), 27, -65);
	smallButton(addItem(m_loginMenu, this, 257, 7, 406, 249, 62, 65), 29, 0);
}

void VidoStateLogin::BuildRegisterMenu()
{
	m_registerMenu = new VidoMenu(0, 0);
	textField(addItem(m_registerMenu, this, 513, 10, 36, 98, 200, 48));
	textField(addItem(m_registerMenu, this, 514, 11, 243, 98, 200, 48));
	textField(addItem(m_registerMenu, this, 515, 12, 35, 155, 200, 48));
	textField(addItem(m_registerMenu, this, 516, 13, 243, 155, 200, 48));
	checkBox(addItem(m_registerMenu, this, 517, 14, 35, 207, 300, 25), m_emailFlag);
	smallButton(addItem(m_registerMenu, this, 512, 15, 406, 249, 62, 65), 27, 0);
}

void VidoStateLogin::BuildForgetMenu()
{
	m_forgetMenu = new VidoMenu(0, 0);
	textField(addItem(m_forgetMenu, this, 768, 4, 55, 120, 366, 53));
}

void VidoStateLogin::BuildProtocolMenu()
{
	m_protocolMenu = new VidoMenu(0, 0);
	checkBox(addItem(m_protocolMenu, this, 518, 203, 90, 240, 370, 25), false);
	if (VidoMenuItem* accept = addItem(m_protocolMenu, this, 519, -1, 355, 276, 113, 28))
	{
		accept->SetSelPic(0, 210 + 3 * uiLang(), 0, 0);
		vido::CentreCaption(accept, TEXT_ACCEPT, ACCEPT_FONT, 113);
	}
	SetAcceptButton();
}

void VidoStateLogin::SetAcceptButton()
{
	if (!m_protocolMenu)
		return;
	setCheck(m_protocolMenu->GetItemById(518), m_conditionsAccepted);
	if (VidoMenuItem* accept = m_protocolMenu->GetItemById(519))
	{
		accept->SetPic(0, (m_conditionsAccepted ? 209 : 211) + 3 * uiLang(), 0, 0);
		accept->SetEnable(m_conditionsAccepted);
	}
}

void VidoStateLogin::SetSubState(int s)
{
	if (s == m_subState)
		return;
	const int beforePrevious = m_prevSubState;
	const int left = m_subState;
	m_prevSubState = m_subState;
	m_subState = s;
	EnableGo(false);
	switch (s)
	{
	case SUBSTATE_LOGIN:
		if (left != SUBSTATE_ERROR)
		{
			if (!m_loginMenu)
				BuildLoginMenu();
			m_userName[0] = m_password[0] = '\0';
		}
		break;
	case SUBSTATE_REGISTER:
		if (left != SUBSTATE_ERROR && left != SUBSTATE_WAIT)
		{
			if (!m_registerMenu)
				BuildRegisterMenu();
			m_userName[0] = m_password[0] = m_confirm[0] = m_email[0] = '\0';
			SetEmailFlag(false);
		}
		break;
	case SUBSTATE_FORGET:
		EnableGo(true);
		if (VidoMenuItem* go = m_menu->GetItem(1))
		{
			go->SetPic(0, 84, 0, 0);
			go->SetSelPic(0, 85, 0, 0);
			vido::CentreCaption(go, 42, SMALL_BUTTON_FONT, go->GetRect().width - 4);
		}
		if (!m_forgetMenu)
			BuildForgetMenu();
		m_userName[0] = '\0';
		break;
	case SUBSTATE_PROTOCOL:
	{
		m_conditionsAccepted = false;
		SetAcceptButton();
		CVidoFont* font = m_handler ? m_handler->GetFont(6) : nullptr;
		// an empty text has no lines (and so no height and no thumb)
		const int lines = font && m_conditions && m_conditions[0] ? font->InitPage(m_conditions, TEXT_W) : 0;
		m_textHeight = font ? lines * font->GetLineHeight() : 0;
		// an empty text has no height and no thumb
		m_thumbLength = m_textHeight > 0 ? 25600 / m_textHeight : 0;
		m_thumbPos = m_offset = m_prevOffset = m_lastY = m_velocity = 0;
		m_thumbDrag = m_textDrag = false;
		break;
	}
	case SUBSTATE_ERROR:
		m_messageBox->SetTitle(text(22));
		m_messageBox->SetText(GetErrorString(m_errorCode));
		if (left == SUBSTATE_WAIT)
			m_prevSubState = beforePrevious;
		break;
	default:
		break;
	}
}

void VidoStateLogin::SetRememberMe(bool on)
{
	if (m_loginMenu)
		setCheck(m_loginMenu->GetItemById(261), on);
	m_bAutoLogin = on;
}

void VidoStateLogin::SetEmailFlag(bool on)
{
	if (on == m_emailFlag)
		return;
	m_emailFlag = on;
	if (m_registerMenu)
		setCheck(m_registerMenu->GetItemById(517), on);
}

bool VidoStateLogin::SaveProfile()
{
	if (CVido::SaveUserInfo(m_bAutoLogin, m_userName, m_password, m_timeStamp))
		return true;
	vido::QL_DEBUG_OUT("[VidoStateLogin] The profile could not be saved!\n");
	return false;
}

void VidoStateLogin::LoadProfile() { CVido::ReadUserInfo(m_userName, NAME_SIZE, m_password, NAME_SIZE, &m_timeStamp); }

void VidoStateLogin::SendLoginRequest()
{
	if (m_gl_login)
		m_gl_login->SendLogin(m_userName, m_password, m_timeStamp, 1, false,
			g_pVidoInstance ? g_pVidoInstance->GetDeviceText() : nullptr, LANG_FOR_SERVER[languageIndex()],
			g_pVidoInstance ? g_pVidoInstance->GetDeviceId() : nullptr);
	m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
	SetSubState(SUBSTATE_WAIT);
}

void VidoStateLogin::SendCreate()
{
	if (!kvo_country[0])
		std::strcpy(kvo_country, "US");
	if (m_gl_user)
		m_gl_user->sendRegister(m_userName, m_password, m_email, kvo_country, m_emailFlag,
			g_pVidoInstance ? g_pVidoInstance->GetDeviceText() : nullptr,
			const_cast<char*>(LANG_FOR_SERVER[languageIndex()]),
			g_pVidoInstance ? g_pVidoInstance->GetDeviceId() : nullptr);
	m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
	SetSubState(SUBSTATE_WAIT);
	m_prevSubState = SUBSTATE_REGISTER;
}

void VidoStateLogin::Error(int code)
{
	m_errorCode = code;
	SetSubState(SUBSTATE_ERROR);
}

void VidoStateLogin::PushEdit(int title, char* buffer, bool masked, unsigned maxLength)
{
	if (!m_handler)
		return;
	auto* edit = new VidoStateEdit(m_handler, text(title), buffer, masked, maxLength, false);
	vido::PushOrDelete(m_handler, edit);
}

void VidoStateLogin::SaveConditionsTime()
{
	char name[48];
	std::snprintf(name, sizeof(name), "gcTime_%s", m_userName);
	const char* stamp = m_conditionsTime ? m_conditionsTime : "";
	// not kept: the conditions are shown again at the next login
	if (stamp[0] && !SaveFileToLocal(name, stamp, static_cast<int>(std::strlen(stamp))))
		vido::QL_DEBUG_OUT("[VidoStateLogin] The conditions' time stamp could not be saved!\n");
}

void VidoStateLogin::LeaveWait()
{
	CancelRequest();
	if (m_gl_login)
		m_gl_login->Cancel();
	// replies still on their way are dropped, and a login half done is undone
	m_requestStart = -1;
	m_conditionsPending = false;
	if (m_gl_login)
		m_gl_login->SetLoggedIn(false);
	if (m_gl_chat)
		m_gl_chat->Logout();
	const int page = m_prevSubState == SUBSTATE_REGISTER || m_prevSubState == SUBSTATE_FORGET ? m_prevSubState
																						  : SUBSTATE_LOGIN;
	m_subState = page;
	EnableGo(page == SUBSTATE_FORGET);
}

void VidoStateLogin::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case ID_BACK:
		if (m_subState == SUBSTATE_WAIT)
		{
			LeaveWait();
			return;
		}
		if (m_subState == SUBSTATE_REGISTER || m_subState == SUBSTATE_FORGET)
		{
			SetSubState(SUBSTATE_LOGIN);
			return;
		}
		if (m_subState == SUBSTATE_PROTOCOL)
		{
			m_conditionsPending = false;
			m_subState = SUBSTATE_LOGIN;
			return;
		}
		VidoState::OnMenuItemClicked(id);
		return;
	case ID_GO:
		if (m_subState == SUBSTATE_FORGET)
		{
			if (!m_userName[0])
				Error(46);
			else
			{
				if (m_gl_user)
					m_gl_user->sendRetrievalPassword(m_userName);
				m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
				SetSubState(SUBSTATE_WAIT);
			}
		}
		break;
	case 256:
		// a player who has typed nothing yet is asked for the name (then the password), not told off
		if (!m_userName[0])
			PushEdit(4, m_userName, false, NAME_SIZE - 1);
		else if (!m_password[0])
			PushEdit(5, m_password, true, NAME_SIZE - 1);
		else
			SendLoginRequest();
		return;
	case 257:
		SetSubState(SUBSTATE_FORGET);
		return;
	case 258:
		if (m_gl_user)
			m_gl_user->sendGetGeneralCondition(LANG_FOR_SERVER[languageIndex()]);
		m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
		m_subState = SUBSTATE_WAIT;
		m_prevSubState = SUBSTATE_LOGIN;
		return;
	case 259:
	case 768:
		PushEdit(4, m_userName, false, NAME_SIZE - 1);
		return;
	case 260:
		PushEdit(5, m_password, true, NAME_SIZE - 1);
		return;
	case 261:
		SetRememberMe(!m_bAutoLogin);
		return;
	case 512:
		if (!m_userName[0])
			Error(46);
		else if (!CheckInput(m_userName) || !CheckInput(m_password) || !CheckInput(m_confirm))
			Error(1003);
		else if (!m_password[0] || !m_confirm[0])
			Error(1004);
		else if (std::strcmp(m_password, m_confirm) != 0)
			Error(1000);
		else if (!m_email[0])
			Error(54);
		else if (!CheckEmail(m_email))
			Error(55);
		else
			SendCreate();
		return;
	case 513:
		PushEdit(10, m_userName, false, NAME_SIZE - 1);
		return;
	case 514:
		PushEdit(11, m_email, false, EMAIL_SIZE - 1);
		return;
	case 515:
		PushEdit(12, m_password, true, NAME_SIZE - 1);
		return;
	case 516:
		PushEdit(13, m_confirm, true, NAME_SIZE - 1);
		return;
	case 517:
		SetEmailFlag(!m_emailFlag && m_email[0] != '\0');
		return;
	case 518:
		m_conditionsAccepted = !m_conditionsAccepted;
		SetAcceptButton();
		break;
	case 519:
		if (m_conditionsPending)
		{
			m_conditionsPending = false;
			if (m_gl_user)
				m_gl_user->sendGetAttention();
			m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
			m_prevSubState = SUBSTATE_LOGIN;
			m_subState = SUBSTATE_WAIT;
			SaveConditionsTime();
		}
		else
			SetSubState(SUBSTATE_REGISTER);
		break;
	case CVidoMessageBox::ID_ACCEPT:
		if (m_askLogin)
		{
			if (m_gl_login)
				m_gl_login->SendLogin(m_userName, m_password, m_timeStamp, 1, false,
					g_pVidoInstance ? g_pVidoInstance->GetDeviceText() : nullptr, LANG_FOR_SERVER[languageIndex()],
					g_pVidoInstance ? g_pVidoInstance->GetDeviceId() : nullptr);
			m_requestStart = static_cast<int>(vido::QL_API_GET_TIME());
			m_subState = SUBSTATE_WAIT;
			m_askLogin = false;
		}
		break;
	case CVidoMessageBox::ID_DECLINE:
		if (m_askLogin)
		{
			m_askLogin = false;
			SetSubState(SUBSTATE_LOGIN);
		}
		break;
	default:
		break;
	}
	VidoState::OnMenuItemClicked(id);
}

int VidoStateLogin::UploadTrophyData(TrophyInfo*& list, int count)
{
	char* flags = m_gl_user ? CVido::LoadTrophyData(m_gl_user->getUserNumber()) : nullptr;
	int result = -1;
	if (flags && list && count > 0)
	{
		// the file holds 1,005 flags: later records have none
		const int n = count < CVido::kTrophyFlags ? count : CVido::kTrophyFlags;
		std::unique_ptr<int[]> ids(new int[static_cast<size_t>(n)]());
		int found = 0, points = 0;
		for (int j = 0; j < n; ++j)
			if (flags[j])
			{
				ids[static_cast<size_t>(found++)] = list[j].id;
				points += list[j].points;
			}
		if (found > 0)
		{
			m_gl_user->sendAwardTrophy(ids.get(), found);
			result = points;
		}
	}
	delete[] flags;
	delete[] list;
	list = nullptr;
	return result;
}

void VidoStateLogin::ConnectChat()
{
	if (m_gl_chat && m_gl_user)
		m_gl_chat->Login(const_cast<char*>(m_gl_user->getUserName()), const_cast<char*>(m_gl_user->getPassword()));
}

void VidoStateLogin::ReadAdvertisement(const char* data)
{
	if (!g_pVidoInstance)
		return;
	CVido::Advertisement& ad = g_pVidoInstance->GetAdvertisement();
	if (data && data[0])
	{
		char item[1024];
		getXMLContent(item, data, "item", sizeof(item));
		getXMLContent(ad.title, item, "title", sizeof(ad.title));
		getXMLContent(ad.description, item, "description", sizeof(ad.description));
		getXMLContent(ad.link, item, "link", sizeof(ad.link));
		getXMLContent(ad.fileType, item, "fileType", sizeof(ad.fileType));
		struct
		{
			const char* name;
			int* value;
		} numbers[] = {{"attachment_id", &ad.attachmentId}, {"fileSize", &ad.fileSize}, {"width", &ad.width},
			{"height", &ad.height}, {"times", &ad.times}};
		for (auto& n : numbers)
		{
			char value[10];
			getXMLContent(value, item, n.name, sizeof(value));
			*n.value = vido::QL_API_ATOI(value);
		}
	}
	if (std::FILE* file = std::fopen("ad.png", "rb"))
	{
		std::fseek(file, 0, SEEK_END);
		const long size = std::ftell(file);
		std::fseek(file, 0, SEEK_SET);
		if (size > 0 && size <= MAX_LOCAL_FILE)
		{
			std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
			if (std::fread(bytes.get(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size))
			{
				delete ad.picture;
				ad.picture = new vido::CGLImage(bytes.get(), static_cast<int>(size));
			}
		}
		std::fclose(file);
	}
}

void VidoStateLogin::OnRequestSuccess(int fid, char* data, int length)
{
	vido::QL_DEBUG_OUT("[VidoStateLogin] OnRequestSuccess, fun_id = %d\n", fid);
	if (m_requestStart == -1)
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] OnRequestSuccess, fun_id = %d, but already time out!", fid);
		return;
	}
	if (!data)
		length = 0;
	switch (fid)
	{
	case 15:
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] Login OK!!!\n");
		m_gl_user->setPassword(m_password);
		const char* uid = m_gl_login->GetUID();
		m_gl_user->SetUID(uid);
		m_gl_message->SetUID(uid);
		m_gl_userFriend->SetUID(uid);
		m_timeStamp = m_gl_login->GetTimeStamp();
		// the login goes on; the main menu tells the player the profile was not saved
		m_saveFailed = !SaveProfile();
		if (length > 0 && data[0])
		{
			int count = 0;
			for (const char* p = data; *p; ++p)
				count += *p == '|';
			vido::QuillonFieldCursor cursor(data);
			char token[TOKEN_SIZE];
			for (int i = 0; i < count; ++i)
			{
				cursor.Next(token, sizeof(token));
				if (std::strcmp(token, "gct") == 0)
				{
					delete[] m_conditionsTime;
					m_conditionsTime = new char[TOKEN_SIZE]();
					cursor.Next(m_conditionsTime, TOKEN_SIZE);
					++i;
				}
				else if (std::strcmp(token, "un") == 0)
				{
					cursor.Next(token, sizeof(token));
					m_gl_user->setUserNumber(token);
					++i;
				}
			}
			char name[48];
			std::snprintf(name, sizeof(name), "gcTime_%s", m_userName);
			char* stored = nullptr;
			int size = 0;
			std::string storedText;
			if (LoadFileFromLocal(name, stored, size))
				storedText.assign(stored, static_cast<size_t>(size));
			delete[] stored;
			// a missing stamp counts as empty, on either side
			if (storedText != (m_conditionsTime ? m_conditionsTime : ""))
			{
				m_conditionsPending = true;
				m_gl_user->sendGetGeneralCondition(LANG_FOR_SERVER[languageIndex()]);
				return;
			}
		}
		m_gl_user->sendGetAttention();
		return;
	}
	case 98:
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get general condition OK!\n");
		m_requestStart = -1;
		delete[] m_conditions;
		m_conditions = new char[static_cast<size_t>(length) + 1]();
		delete[] m_conditionsTime;
		m_conditionsTime = new char[TOKEN_SIZE]();
		if (length > 0)
		{
			vido::QuillonFieldCursor cursor(data);
			cursor.Seek(1);
			cursor.Next(m_conditions, length + 1);
			cursor.Seek(3);
			cursor.Next(m_conditionsTime, TOKEN_SIZE);
		}
		SetSubState(SUBSTATE_PROTOCOL);
		return;
	}
	case 99:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get attention OK!\n");
		m_gl_userFriend->sendGetUserFriendsCount();
		return;
	case 73:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get friend count OK!\n");
		m_gl_message->SendGetMessageCount(-1, 1);
		return;
	case 74:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get message count OK!\n");
		m_gl_user->sendGetGameTrophyList(-1);
		return;
	case 86:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get current game all trophy list OK!\n");
		delete[] m_trophies;
		m_trophies = VidoStateTrophy::processTrophyList(data, length, m_trophyCount);
		if (UploadTrophyData(m_trophies, m_trophyCount) < 0)
			m_gl_user->sendGetUserInfo(nullptr);
		m_trophyCount = 0;
		return;
	case 85:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Upload trophy list OK!\n");
		m_gl_user->sendGetUserInfo(nullptr);
		return;
	case 81:
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get user info OK!\n");
		delete g_pAvatarImage;
		g_pAvatarImage = LoadPicFromLocal(m_gl_user->getAvatarId());
		if (g_pAvatarImage)
			m_gl_user->sendGetAdvRSS(-1);
		else
			m_gl_user->sendDownloadAvatar(m_gl_user->getAvatarId());
		return;
	}
	case 101:
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] Download user avatar OK!\n");
		delete g_pAvatarImage;
		g_pAvatarImage = vido::DecodeAvatarReply(data, length, m_gl_user->getAvatarId());
		m_gl_user->sendGetAdvRSS(-1);
		return;
	}
	case 88:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get adv OK!\n");
		ReadAdvertisement(data);
		ConnectChat();
		return;
	case 89:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get attachment OK!\n");
		if (length > 0 && g_pVidoInstance)
		{
			CVido::Advertisement& ad = g_pVidoInstance->GetAdvertisement();
			char name[48];
			std::snprintf(name, sizeof(name), "AD-%d.%s", ad.attachmentId, ad.fileType);
			if (vido::CGLImage* picture = vido::DecodePicture(data, length, name))
			{
				delete ad.picture;
				ad.picture = picture;
			}
		}
		ConnectChat();
		return;
	case 11:
		m_messageBox->SetTitle(text(241));
		m_messageBox->SetText(text(205));
		m_messageBox->SetButtonType(1);
		m_subState = SUBSTATE_ERROR;
		m_prevSubState = SUBSTATE_REGISTER;
		m_askLogin = true;
		m_requestStart = -1;
		SaveConditionsTime();
		return;
	case 52:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Retrieval passowrd OK!\n");
		m_messageBox->SetTitle(text(241));
		m_messageBox->SetText(text(186));
		m_prevSubState = SUBSTATE_FORGET;
		m_subState = SUBSTATE_ERROR;
		m_retrievalNotice = true;
		m_requestStart = -1;
		return;
	case 17:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Logout OK!!!\n");
		SetSubState(SUBSTATE_LOGIN);
		return;
	case 63:
		vido::QL_DEBUG_OUT("[VidoStateLogin] Get game score OK!\n");
		m_gl_user->sendGetGameTrophyList(-1);
		return;
	case FID_KEEP_ALIVE:
		return;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		return;
	}
}

void VidoStateLogin::OnRequestFailure(int fid, int error)
{
	if (fid != FID_KEEP_ALIVE && fid != 17)
	{
		if (m_gl_login)
			m_gl_login->SetLoggedIn(false);
		m_requestStart = -1;
		// the conditions the login waited for are not pending any more: accepting them later is a registration's
		m_conditionsPending = false;
		m_errorCode = error;
		SetSubState(SUBSTATE_ERROR);
		vido::QL_DEBUG_OUT("[VidoStateLogin] OnRequestFailure: %d\n", error);
	}
	static const struct
	{
		int fid;
		const char* line;
	} kLines[] = {{11, "[VidoStateLogin] Register failed!!!\n"}, {15, "[VidoStateLogin] Login failed!!!\n"},
		{52, "[VidoStateLogin] Retrieval passowrd failed!\n"}, {67, "[VidoStateLogin] Get reputation failed!\n"},
		{70, "[VidoStateLogin] Get user avatar failed!\n"}, {73, "[VidoStateLogin] Get friend count failed!\n"},
		{74, "[VidoStateLogin] Get message count failed!\n"}, {81, "[VidoStateLogin] Get user info failed!\n"},
		{98, "[VidoStateLogin] Get general condition failed!\n"}, {99, "[VidoStateLogin] Get attention failed!\n"}};
	if (fid == 17)
	{
		vido::QL_DEBUG_OUT("[VidoStateLogin] Logout failed!!!\n");
		SetSubState(SUBSTATE_LOGIN);
		return;
	}
	for (const auto& l : kLines)
		if (l.fid == fid)
		{
			vido::QL_DEBUG_OUT(l.line);
			return;
		}
	VidoState::OnRequestFailure(fid, error);
}

void VidoStateLogin::OnChatConnected()
{
	vido::QL_DEBUG_OUT("[VidoStateLogin] Login chat server OK!\n");
	if (m_handler)
	{
		auto* menu = new VidoStateMenu(m_handler);
		const bool pushed = vido::PushOrDelete(m_handler, menu);
		if (pushed && m_saveFailed)
			menu->ShowNotice(GetErrorString(ERROR_SAVE));
		if (pushed && m_prevSubState == SUBSTATE_REGISTER)
		{
			auto* profile = new VidoStateProfile(m_handler);
			vido::PushOrDelete(m_handler, profile);
		}
	}
	SetSubState(SUBSTATE_LOGIN);
	m_requestStart = -1;
	m_saveFailed = false;
	m_userName[0] = m_password[0] = '\0';
}

void VidoStateLogin::OnChatDisconnect(int reason)
{
	vido::QL_DEBUG_OUT("[VidoStateLogin] Login chat server failed, e_code = %d!\n", reason);
	if (m_subState != SUBSTATE_WAIT)
		return;
	m_prevSubState = SUBSTATE_LOGIN;
	// a chat server that never answered: the time-out's text
	m_errorCode = reason == vido::QuillonChat::kConnTimedOut ? ERROR_TIMEOUT : reason;
	m_requestStart = -1;
	SetSubState(SUBSTATE_ERROR);
}

void VidoStateLogin::SwitchState()
{
	SetRememberMe(m_bAutoLogin);
	m_requestStart = -1;
	if (m_subState == SUBSTATE_LOGIN && !SaveProfile())
		Error(ERROR_SAVE);
}

void VidoStateLogin::ClampOffset(int limit)
{
	const int top = limit > 0 ? limit : 0;
	if (m_offset < 0 || m_offset > top)
	{
		m_offset = m_offset < 0 ? 0 : top;
		m_velocity = 0;
	}
}

void VidoStateLogin::HandleProtocolScroll(vido::_event event)
{
	const vido::_TouchPoint p{event.x, event.y};
	vido::_TouchRect thumb, box;
	thumb.Set(436, static_cast<short>(m_thumbPos + 49), 30, 30);
	box.Set(TEXT_X, TEXT_Y, TEXT_W, TEXT_H);
	if (event.kind == vido::_event::PRESS)
	{
		if (thumb.Contain(p))
			m_thumbDrag = true;
		else if (box.Contain(p))
		{
			m_lastY = event.y;
			m_textDrag = true;
		}
	}
	else if (event.kind == vido::_event::HOLD)
	{
		if (m_thumbDrag)
		{
			const int span = TEXT_H - m_thumbLength;
			m_offset = span > 0 ? (event.y - 65) * (m_textHeight - TEXT_H) / span : 0;
			ClampOffset(m_textHeight - TEXT_H);
		}
		else if (m_textDrag)
		{
			if (box.Contain(p))
			{
				m_prevOffset = m_offset;
				m_offset += m_lastY - event.y;
				ClampOffset(m_textHeight - TEXT_H);
				m_lastY = event.y;
			}
			else
				m_textDrag = false;
		}
	}
	else if (event.kind == vido::_event::RELEASE)
		m_thumbDrag = m_textDrag = false;
}

bool VidoStateLogin::HandleEvent(vido::_event event)
{
	switch (m_subState)
	{
	case SUBSTATE_LOGIN:
	case SUBSTATE_REGISTER:
	case SUBSTATE_FORGET:
	{
		VidoMenu* menu = GetPageMenu(m_subState);
		if (menu && menu->HandleEvent(event))
			return true;
		return VidoState::HandleEvent(event);
	}
	case SUBSTATE_PROTOCOL:
		if (m_protocolMenu->HandleEvent(event))
			return true;
		HandleProtocolScroll(event);
		if (event.kind == vido::_event::HOLD)
			return true;
		return VidoState::HandleEvent(event);
	case SUBSTATE_WAIT:
		return HandleWaitEvent(event);
	case SUBSTATE_ERROR:
		if (m_askLogin)
			return m_confirmMenu->HandleEvent(event);
		if (m_retrievalNotice)
		{
			if (event.kind == vido::_event::NONE)
				return false;
			m_retrievalNotice = false;
			if (event.kind == vido::_event::PRESS)
			{
				m_subState = SUBSTATE_FORGET;
				SetSubState(SUBSTATE_LOGIN);
			}
			return true;
		}
		if (m_messageBox && event.kind == vido::_event::RELEASE)
		{
			SetSubState(m_prevSubState);
			return true;
		}
		return false;
	default:
		return false;
	}
}

void VidoStateLogin::UpdateAnimation()
{
	VidoMenu* const menus[3] = {m_loginMenu, m_registerMenu, m_forgetMenu};
	for (VidoMenu* menu : menus)
		// a click may have replaced the page: the update ends with it
		if (menu && menu->Update())
			return;
	if (m_subState == SUBSTATE_REGISTER && m_emailFlag && !m_email[0])
		SetEmailFlag(false);
	if (m_askLogin)
		m_confirmMenu->Update();
	if (m_subState == SUBSTATE_PROTOCOL)
	{
		if (m_textDrag)
		{
			m_velocity = m_offset - m_prevOffset;
			m_prevOffset = m_offset;
		}
		else if (m_velocity != 0)
		{
			if (m_velocity >= -5 && m_velocity <= 5)
				m_velocity = 0;
			else
				m_velocity += m_velocity > 0 ? -5 : 5;
			m_offset += m_velocity;
			ClampOffset(m_textHeight - 188);
		}
		m_protocolMenu->Update();
	}
	VidoState::UpdateAnimation();
}

void VidoStateLogin::PaintField(VidoMenu* menu, int id, const char* value, bool masked, int dy, int anchor, int cut)
{
	VidoMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
	CVidoFont* font = m_handler->GetFont(3);
	if (!item || !font)
		return;
	char shown[EMAIL_SIZE];
	vido::CopyText(shown, sizeof(shown), value);
	if (masked)
		std::memset(shown, '*', std::strlen(shown));
	const vido::_TouchRect& r = item->GetRect();
	font->DrawString(m_handler->GetGraphics(), shown, r.x + 10, r.y + r.height / 2 + dy, anchor, r.width - cut);
}

void VidoStateLogin::PaintLogin()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	if (CVidoASprite* s = m_handler->GetASprite(0))
		for (int f : {0, 14, 31, 108})
			s->PaintFrame(g, f, 0, 0, 0);
	PaintField(m_loginMenu, 259, m_userName, false, 15, 2, 0);
	PaintField(m_loginMenu, 260, m_password, true, 15, 2, 0);
	if (m_loginMenu)
		m_loginMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateLogin::PaintRegister()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	if (CVidoASprite* s = m_handler->GetASprite(0))
		for (int f : {0, 14, 31, 15})
			s->PaintFrame(g, f, 0, 0, 0);
	PaintField(m_registerMenu, 513, m_userName, false, 11, 6, 10);
	PaintField(m_registerMenu, 514, m_email, false, 11, 6, 10);
	PaintField(m_registerMenu, 515, m_password, true, 11, 6, 10);
	PaintField(m_registerMenu, 516, m_confirm, true, 11, 6, 10);
	if (m_registerMenu)
		m_registerMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateLogin::PaintForget()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (s)
		for (int f : {0, 14, 31})
			s->PaintFrame(g, f, 0, 0, 0);
	VidoMenuItem* item = m_forgetMenu ? m_forgetMenu->GetItemById(768) : nullptr;
	if (item)
	{
		const vido::_TouchRect& r = item->GetRect();
		if (s)
			s->PaintFrame(g, 83, r.x, r.y + 25, 0);
		PaintField(m_forgetMenu, 768, m_userName, false, 14, 2, 0);
		if (CVidoFont* font = m_handler->GetFont(3))
		{
			const int lines = font->InitPage(text(8), r.width);
			font->DrawPage(g, text(8), r.x, r.y + r.height + 10, 4, lines);
		}
	}
	if (m_forgetMenu)
		m_forgetMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateLogin::PaintProtocol()
{
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	if (s)
	{
		s->PaintFrame(g, 0, 0, 0, 0);
		s->PaintFrame(g, 96, 0, 0, 0);
		g->BeginScale(0.55f, 0.55f, 295, 8);
		s->PaintFrame(g, 31, 211, -10, 0);
		g->EndScale();
	}
	if (CVidoFont* font = m_handler->GetFont(6))
	{
		const char* conditions = m_conditions ? m_conditions : "";
		const int lines = font->InitPage(conditions, TEXT_W);
		g->SetClip(TEXT_X, TEXT_Y, TEXT_W, TEXT_H);
		font->DrawPage(g, conditions, TEXT_X, TEXT_Y - m_offset, 20, lines);
		g->ResetClip();
	}
	const int range = m_textHeight - TEXT_H;
	m_thumbPos = range > 0 ? static_cast<int>(static_cast<float>(TEXT_H - m_thumbLength) * m_offset / range) : 0;
	if (m_thumbLength < 10 && m_textHeight > 0)
		m_thumbLength = 10;
	if (s)
	{
		s->PaintFrame(g, 95, 448, 65, 0);
		if (m_textHeight > 0)
			s->PaintFrame(g, 98, 442, m_thumbPos + 55, 0);
	}
	m_protocolMenu->Repaint(m_handler);
	VidoState::Paint();
}

void VidoStateLogin::PaintPage(int subState)
{
	switch (subState)
	{
	case SUBSTATE_LOGIN:
		PaintLogin();
		break;
	case SUBSTATE_REGISTER:
		PaintRegister();
		break;
	case SUBSTATE_FORGET:
		PaintForget();
		break;
	case SUBSTATE_PROTOCOL:
		PaintProtocol();
		break;
	default:
		break;
	}
}

void VidoStateLogin::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	switch (m_subState)
	{
	case SUBSTATE_WAIT:
		PaintPage(m_prevSubState);
		PaintLoading();
		PaintWaitBack();
		break;
	case SUBSTATE_ERROR:
		PaintPage(m_prevSubState);
		m_messageBox->Repaint(m_handler);
		if (m_askLogin)
			m_confirmMenu->Repaint(m_handler);
		break;
	default:
		PaintPage(m_subState);
		break;
	}
}
