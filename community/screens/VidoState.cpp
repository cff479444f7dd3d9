#include "community/screens/VidoState.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/graphics/VidoReplaceFile.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateDisconnect.h"
#include "community/screens/VidoStateHandler.h"
#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFile.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonRequestText.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"

#include <gloox/client.h>

#include <cstdio>
#include <cstring>
#include <new>

vido::QuillonLogin* VidoState::m_gl_login = nullptr;
vido::QuillonUser* VidoState::m_gl_user = nullptr;
vido::QuillonMessage* VidoState::m_gl_message = nullptr;
vido::QuillonUserFriend* VidoState::m_gl_userFriend = nullptr;
vido::QuillonChat* VidoState::m_gl_chat = nullptr;
int VidoState::m_instanceCount = 0;
int VidoState::m_frameCount = 0;
bool VidoState::m_bAutoLogin = false;
int VidoState::m_iKeepFailedCount = 0;
bool VidoState::m_bLoginFromOtherPlace = false;

namespace
{
const char* const kFolder = "Vido_Data";

const char k_country[84][3] = {"", "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR",
	"CZ", "DK", "DO", "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE",
	"IT", "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX", "MD",
	"ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS", "SN", "SG", "ZA",
	"ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};

struct ErrorText
{
	int code, id;
};
const ErrorText kErrorTexts[] = {{41, 137}, {46, 138}, {47, 139}, {48, 141}, {49, 142}, {54, 184}, {55, 18},
	{60, 144}, {62, 145}, {63, 146}, {65, 147}, {67, 176}, {69, 185}, {70, 207}, {93, 217}, {97, 17}, {1000, 149},
	{1001, 154}, {1002, 155}, {1003, 190}, {1004, 140}, {1005, 244}, {1006, 243}, {1007, 238}};

//! "Vido_Data/<name>"; false for a name the cache does not take.
bool localPath(const char* name, char* path, size_t size)
{
	if (!VidoState::IsLocalName(name))
	{
		char shown[VidoState::MAX_LOCAL_NAME + 1];
		std::snprintf(shown, sizeof(shown), "%s", name ? name : "");
		vido::QL_DEBUG_OUT("[VidoState] refused local file name \"%s\"\n", shown);
		return false;
	}
	std::snprintf(path, size, "%s/%s", kFolder, name);
	return true;
}
} // namespace

VidoState::VidoState(VidoStateHandler* handler, bool cancel)
	: m_handler(handler), m_menu(nullptr), m_messageBox(nullptr)
{
	m_menu = new VidoMenu(0, 0);
	CVidoASprite* sprite = handler ? handler->GetASprite(0) : nullptr;
	const int backW = sprite ? sprite->GetFrameWidth(8) : 0, backH = sprite ? sprite->GetFrameHeight(8) : 0;
	const int goW = sprite ? sprite->GetFrameWidth(10) : 0, goH = sprite ? sprite->GetFrameHeight(10) : 0;
	vido::_TouchRect r;
	r.Set(12, 251, static_cast<short>(backW), static_cast<short>(backH));
	if (VidoMenuItem* back = m_menu->AddMenuItem(this, ID_BACK, vido::GetString(0, -1), r))
	{
		back->SetPic(0, 8, 0, 0);
		back->SetSelPic(0, 9, 0, 0);
		back->SetFont(3, 0);
		back->SetTitlePos(backW, 0, 24, 0);
	}
	r.Set(406, 251, static_cast<short>(goW), static_cast<short>(goH));
	if (VidoMenuItem* go = m_menu->AddMenuItem(this, ID_GO, vido::GetString(3, -1), r))
	{
		go->SetPic(0, 10, 0, 0);
		go->SetSelPic(0, 11, 0, 0);
		go->SetFont(3, 0);
		go->SetTitlePos(goW / 2, -3, 33, 0);
	}
	if (m_instanceCount == 0)
	{
		m_gl_login = new vido::QuillonLogin();
		m_gl_message = new vido::QuillonMessage();
		m_gl_user = new vido::QuillonUser();
		m_gl_userFriend = new vido::QuillonUserFriend();
		m_gl_chat = new vido::QuillonChat();
	}
	if (cancel)
		CancelPending();
	RegisterOnlineObject();
	++m_instanceCount;
	m_frameCount = 0;
	m_messageBox = nullptr;
}

VidoState::~VidoState()
{
	delete m_menu;
	delete m_messageBox;
	if (--m_instanceCount == 0)
	{
		delete m_gl_message;
		delete m_gl_login;
		delete m_gl_user;
		delete m_gl_userFriend;
		if (m_gl_chat)
			m_gl_chat->Logout();
		delete m_gl_chat;
		m_gl_message = nullptr;
		m_gl_login = nullptr;
		m_gl_user = nullptr;
		m_gl_userFriend = nullptr;
		m_gl_chat = nullptr;
	}
}

void VidoState::RegisterOnlineObject()
{
	if (!m_gl_login)
		return;
	m_gl_login->RegisterObserver(this);
	m_gl_message->RegisterObserver(this);
	m_gl_userFriend->RegisterObserver(this);
	m_gl_user->RegisterObserver(this);
	m_gl_chat->RegisterChatObserver(this);
	m_gl_chat->RegisterChatRoomObserver(this);
}

void VidoState::CancelPending()
{
	if (!m_gl_login)
		return;
	m_gl_message->Cancel();
	m_gl_user->Cancel();
	m_gl_userFriend->Cancel();
}

void VidoState::CancelRequest() { CancelPending(); }

void VidoState::OnMenuItemClicked(int id)
{
	if (id == ID_BACK && m_handler)
		m_handler->PopVidoState(true);
}

void VidoState::OnNetworkError() { OnRequestFailure(0, ERROR_NETWORK); }

void VidoState::OnRequestTimeout(int fid) { OnRequestFailure(fid, ERROR_TIMEOUT); }

void VidoState::OnRequestSuccess(int fid, char*, int)
{
	if (fid == FID_KEEP_ALIVE)
		m_iKeepFailedCount = 0;
}

void VidoState::OnRequestFailure(int fid, int error)
{
	if (m_iKeepFailedCount > 2 || State() == STATE_LOGIN)
		return;
	if (fid != FID_KEEP_ALIVE && error != ERROR_NETWORK)
		return;
	++m_iKeepFailedCount;
	vido::QL_DEBUG_OUT("[VidoState] Keep Alive Failed Count----------- %d\n", m_iKeepFailedCount);
	if (m_iKeepFailedCount < 3 || !m_handler)
		return;
	VidoState* top = m_handler->GetCurState();
	if (top && top->State() == STATE_EDIT)
		m_handler->PopVidoState(false);
	if (g_pVidoInstance)
		g_pVidoInstance->SetPendingDisconnect(new VidoStateDisconnect(m_handler, m_handler->GetCurState()));
}

void VidoState::OnChatDisconnect(int)
{
	if (m_gl_chat && m_gl_chat->GetClient() && m_gl_chat->GetClient()->streamError() == gloox::StreamErrorConflict)
		m_bLoginFromOtherPlace = true;
	m_iKeepFailedCount = 2;
	OnRequestFailure(FID_KEEP_ALIVE, 0);
}

void VidoState::OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
	const char* inviterName)
{
	char inviter[INVITER_TEXT] = {};
	if (inviterName && inviterName[0])
		std::snprintf(inviter, sizeof(inviter), "%s", inviterName);
	else if (from)
	{
		// the part before the at sign, cut to the inviter text's size
		const char* at = std::strchr(from, '@');
		const int n = at ? static_cast<int>(at - from) : static_cast<int>(std::strlen(from));
		std::snprintf(inviter, sizeof(inviter), "%.*s", n, from);
	}
	vido::QL_DEBUG_OUT("[VidoState] Receive Chat Room Invitation!\n");
	vido::QL_DEBUG_OUT("[VidoState] Room    : %s\n", room ? room : "");
	vido::QL_DEBUG_OUT("[VidoState] Invitor : %s\n", inviter);
	vido::QL_DEBUG_OUT("[VidoState] Reason  : %s\n", reason ? reason : "");
	// a room's password is a secret: the trace shows only that there is one
	vido::QL_DEBUG_OUT("[VidoState] Password: %s\n", vido::QlShownPassword(password));
	if (!m_handler || !g_pVidoInstance)
		return;
	VidoState* top = m_handler->GetCurState();
	if (top && top->State() == STATE_LOGIN)
		return;
	if (top && top->State() == STATE_EDIT)
		m_handler->PopVidoState(false);
	if (!g_pVidoInstance->GetPendingInvitation())
	{
		g_pVidoInstance->SetPendingInvitation(new VidoStateChatInvitation(m_handler, this));
		RegisterOnlineObject();
	}
	g_pVidoInstance->GetPendingInvitation()->PushInvitation(room, inviter, reason, from, password);
}

void VidoState::OnChatRoomMessage(const char* room, const char* nick, const char* message)
{
	if (g_pVidoInstance)
		if (VidoStateChat* chat = g_pVidoInstance->GetChatState())
			if (chat != this)
				chat->OnChatRoomMessage(room, nick, message);
}

void VidoState::OnChatRoomError(const char* room, int error)
{
	if (g_pVidoInstance)
		if (VidoStateChat* chat = g_pVidoInstance->GetChatState())
			if (chat != this)
				chat->OnChatRoomError(room, error);
}

void VidoState::OnChatRoomPresence(const char* room, const char* nick, int presence)
{
	if (g_pVidoInstance)
		if (VidoStateChat* chat = g_pVidoInstance->GetChatState())
			if (chat != this)
				chat->OnChatRoomPresence(room, nick, presence);
}

bool VidoState::HandleEvent(vido::_event event) { return m_menu->HandleEvent(event); }

bool VidoState::HandleWaitEvent(vido::_event event)
{
	// a wait takes no other touch, pressed, held or released: the go item must
	// not send a second request
	m_menu->HandleEventFor(event, ID_BACK);
	return true;
}

void VidoState::PaintWaitBack()
{
	VidoMenuItem* back = m_menu->GetItemById(ID_BACK);
	if (back && back->IsVisible() && m_handler)
		back->Repaint(m_handler);
}

void VidoState::Paint() { m_menu->Repaint(m_handler); }

void VidoState::EnableGo(bool on)
{
	if (VidoMenuItem* go = m_menu->GetItem(1))
		go->SetVisible(on);
}

void VidoState::UpdateAnimation()
{
	if (m_gl_login)
	{
		m_gl_login->Update();
		m_gl_message->Update();
		m_gl_userFriend->Update();
		m_gl_user->Update();
		m_gl_chat->Update();
	}
	++m_frameCount;
	m_menu->Update();
}

void VidoState::PaintLoading()
{
	vido::CVidoGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	CVidoASprite* sprite = m_handler ? m_handler->GetASprite(0) : nullptr;
	if (!g || !sprite)
		return;
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->EnableTextureBlend(true);
	g->SetARGBColor(0x88f08008u);
	sprite->PaintFrame(g, 195, 0, 0, 0);
	static const unsigned kColours[3] = {0x99f08008u, 0xccf08008u, 0xfff08008u};
	for (int i = 0; i < 3; ++i)
	{
		g->SetARGBColor(kColours[i]);
		sprite->PaintFrame(g, 196 + (m_frameCount + i) % 12, 0, 0, 0);
	}
	g->EnableTextureBlend(false);
}

void VidoState::PaintAvatar(vido::CGLImage* image, int x, int y, int width, int height)
{
	vido::CVidoGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	if (!g)
		return;
	const bool scaled = width >= 1 && height >= 1;
	if (scaled)
		g->BeginScale(width / 64.0f, height / 64.0f, x, y);
	CVidoASprite* sprite = m_handler->GetASprite(0);
	if (!image)
	{
		if (sprite)
			sprite->PaintFrame(g, 232 + m_frameCount % 8, x, y, 0);
	}
	else if (image->IsNull())
	{
		if (sprite)
			sprite->PaintFrame(g, 224, x, y, 0);
	}
	else
		g->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
	if (scaled)
		g->EndScale();
}

const char* VidoState::GetErrorString(int code)
{
	for (const ErrorText& e : kErrorTexts)
		if (e.code == code)
			return vido::GetString(e.id, -1);
	return vido::GetString(136, -1);
}

bool VidoState::CheckInput(const char* text)
{
	if (!text)
		return true;
	for (; *text; ++text)
	{
		const char c = *text;
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
			return false;
	}
	return true;
}

bool VidoState::CheckEmail(const char* text) { return !text || !std::strchr(text, ' '); }

char* VidoState::IndexToCountry(int index)
{
	static char empty[1] = "";
	return index >= 1 && index <= 83 ? const_cast<char*>(k_country[index]) : empty;
}

int VidoState::CountryToIndex(char* code)
{
	if (!code)
		return 1;
	for (int i = 1; i <= 83; ++i)
		if (std::strcmp(k_country[i], code) == 0)
			return i;
	return 1;
}

bool VidoState::IsLocalName(const char* name)
{
	// the names come from the service: nothing may lead outside the folder
	if (!name || !name[0] || std::strlen(name) > MAX_LOCAL_NAME)
		return false;
	return !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

bool VidoState::LoadFileFromLocal(char* name, char*& data, int& size)
{
	data = nullptr;
	size = 0;
	char path[MAX_LOCAL_NAME + 16];
	const int file = localPath(name, path, sizeof(path)) ? vido::QL_API_FILE_OPEN(path, "rb") : 0;
	if (!file)
	{
		vido::QL_DEBUG_OUT("LoadFile(), Error creating file %s \n", name ? name : "");
		return false;
	}
	const int length = vido::QL_API_FILE_GET_LENGTH(file);
	if (length < 0 || length > MAX_LOCAL_FILE)
	{
		vido::QL_DEBUG_OUT("[VidoState] LoadFile(), file %s is too large\n", static_cast<const char*>(name));
		vido::QL_API_FILE_CLOSE(file);
		return false;
	}
	char* block = new (std::nothrow) char[length > 0 ? length : 1];
	if (!block || vido::QL_API_FILE_READ(block, 1, length, file) != length)
	{
		delete[] block;
		vido::QL_API_FILE_CLOSE(file);
		return false;
	}
	vido::QL_API_FILE_CLOSE(file);
	data = block;
	size = length;
	return true;
}

bool VidoState::SaveFileToLocal(char* name, const char* data, int size)
{
	if (!data || size <= 0)
	{
		vido::QL_DEBUG_OUT("[VidoState]SaveFile(), Error data!\n");
		return false;
	}
	char path[MAX_LOCAL_NAME + 16];
	// a write cut short must not leave a cut file that the screens trust for good
	if (!localPath(name, path, sizeof(path)) || !vido::ReplaceFile(path, data, size))
	{
		vido::QL_DEBUG_OUT("[VidoState]SaveFile(), Error creating file %s \n", name ? name : "");
		return false;
	}
	return true;
}

vido::CGLImage* VidoState::LoadPicFromLocal(const char* name)
{
	if (!name || !name[0])
		return new vido::CGLImage();
	char file[MAX_LOCAL_NAME + 8];
	std::snprintf(file, sizeof(file), "%s.png", name);
	char* data = nullptr;
	int size = 0;
	if (!LoadFileFromLocal(file, data, size))
		return nullptr;
	vido::CGLImage* image = new vido::CGLImage(data, size);
	delete[] data;
	return image;
}

bool VidoState::SavePicToLocal(const char* name, const char* data, int size)
{
	if (!name)
	{
		vido::QL_DEBUG_OUT("[VidoState] Save pic failed, for invalid data!\n");
		return false;
	}
	char file[MAX_LOCAL_NAME + 8];
	std::snprintf(file, sizeof(file), "%s.png", name);
	return SaveFileToLocal(file, data, size);
}
