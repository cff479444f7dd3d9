#include "community/CVido.h"

#include "community/graphics/CFMath.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoDisplay.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphicsGL.h"
#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "community/graphics/CVidoTouchpad.h"
#include "community/graphics/StringManager.h"
#include "community/graphics/VidoDebugOut.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoState.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateDisconnect.h"
#include "community/screens/VidoStateLogin.h"
#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CVido* g_pVidoInstance = nullptr;
vido::CGLImage* g_pAvatarImage = nullptr;
int g_loadingState = 0;
int g_loadPercent = 0;

namespace
{
const char k_sprites_name[2][20] = {"menu", "flag"};
const int szFontCharSpace[CVido::FONT_COUNT] = {-2, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, -3, 0, 0};
const int UNO_LANG_MAP[6] = {0, 0, 1, 2, 4, 3};
const char* const kFontPack = "kvo_font.pak";
const char* const kResPack = "kvo_res.pak";
const char* const kStrPack = "kvo_str.pak";
//! The staged loader's calls: display, font pack, 14 fonts, font pack closed,
//! resource pack, 2 sprites, move on, strings, Login screen, done.
const int kLoadingSteps = 24;
} // namespace

static bool inStack(VidoState* const* stack, int top, VidoState* screen)
{
	for (int slot = 1; slot <= top; ++slot)
		if (stack[slot] == screen)
			return true;
	return false;
}

vido::CVidoResourceManager* GetResourceManager()
{
	return g_pVidoInstance ? g_pVidoInstance->GetResourceManager() : nullptr;
}

CVido::CVido(void* arg1, void* arg2, void* arg3, int language, char* deviceText, bool leaderboard)
	: m_strings(nullptr), m_pendingInvitation(nullptr), m_pendingDisconnect(nullptr), m_deferredPop(false),
	  m_finished(false), m_pack(nullptr), m_resourceManager(nullptr), m_display(nullptr), m_width(480), m_height(320),
	  m_graphics(nullptr), m_touchpad(nullptr), m_top(0), m_language(language), m_deviceText(deviceText),
	  m_leaderboard(leaderboard), m_inviteToPlay(true), m_gameModeDropped(false), m_touchX(0), m_touchY(0),
	  m_touchPressed(false), m_imageCount(0), m_touchScreen(nullptr), m_touchPage(0), m_touchNotice(0)
{
	m_args[0] = arg1;
	m_args[1] = arg2;
	m_args[2] = arg3;
	// the language picks a string slot: one outside the six reads English
	if (m_language < 0 || m_language > 5)
		m_language = 0;
	m_sprites[0] = m_sprites[1] = nullptr;
	for (CVidoFont*& font : m_fonts)
		font = nullptr;
	m_deviceId[0] = '\0';
	std::memset(&m_ad, 0, sizeof(m_ad));
	std::memset(m_imageNames, 0, sizeof(m_imageNames));
	for (vido::CVidoImage*& image : m_images)
		image = nullptr;
	g_pVidoInstance = this;
	InitVidoStateStack();
	vido::CRiruSocket::Startup();
}

CVido::~CVido()
{
	delete g_pAvatarImage;
	g_pAvatarImage = nullptr;
	delete m_ad.picture;
	delete m_pack;
	delete m_resourceManager;
	m_resourceManager = nullptr;
	delete m_display;
	delete m_graphics;
	m_graphics = nullptr;
	for (CVidoFont*& font : m_fonts)
	{
		delete font;
		font = nullptr;
	}
	delete m_touchpad;
	delete m_strings;
	m_strings = nullptr;
	for (CVidoASprite*& sprite : m_sprites)
	{
		delete sprite;
		sprite = nullptr;
	}
	for (VidoState*& screen : m_stack)
	{
		delete screen;
		screen = nullptr;
	}
	for (VidoState* screen : m_popped)
		delete screen;
	// the invitation screen clears the field when it goes, so one that was on
	// the stack is not deleted twice
	delete m_pendingInvitation;
	delete m_pendingDisconnect;
	vido::CRiruSocket::Clearup();
	g_loadingState = 0;
	// streams made after the root is gone must not reach its freed manager
	if (g_pVidoInstance == this)
		g_pVidoInstance = nullptr;
}

void CVido::InitVidoStateStack()
{
	m_top = 0;
	for (VidoState*& screen : m_stack)
		screen = nullptr;
}

bool CVido::PushVidoState(VidoState* screen)
{
	if (!screen)
		return false;
	if (m_top + 1 > STACK_SLOTS - 1)
	{
		std::printf("Too more game state! Push failed!\n");
		std::fflush(stdout);
		return false;
	}
	// a popped screen still waiting in this slot is kept for the deferred deletion
	if (m_stack[m_top + 1] && m_stack[m_top + 1] != screen)
		m_popped.push_back(m_stack[m_top + 1]);
	m_stack[++m_top] = screen;
	return true;
}

bool CVido::PopVidoState(bool switchState)
{
	if (m_top - 1 < 0)
		return false;
	m_deferredPop = true;
	--m_top;
	VidoState* current = m_stack[m_top];
	if (!current)
		return true;
	current->CancelRequest();
	current->RegisterOnlineObject();
	if (switchState)
		current->SwitchState();
	return true;
}

VidoState* CVido::GetCurState() { return m_stack[m_top]; }

int CVido::GetCurStateId() { return m_stack[m_top] ? m_stack[m_top]->State() : 0; }

void CVido::PopVidoStateAction()
{
	for (int slot = m_top + 1; slot < STACK_SLOTS; ++slot)
	{
		VidoState* screen = m_stack[slot];
		m_stack[slot] = nullptr;
		delete screen;
	}
	std::vector<VidoState*> popped;
	popped.swap(m_popped);
	for (VidoState* screen : popped)
		delete screen;
	m_deferredPop = false;
	// no screen on the stack now stands where a deleted one was
	if (m_touchScreen && !inStack(m_stack, m_top, m_touchScreen))
		m_touchScreen = nullptr;
}

int CVido::PopToStateChat()
{
	if (!GetChatState())
		return 0;
	// the screens above the chat screen leave the stack now and are deleted with
	// the next frame's popped screens: the caller may be one of them
	while (m_top > 0 && m_stack[m_top] && m_stack[m_top]->State() != VidoState::STATE_CHAT)
	{
		--m_top;
		m_deferredPop = true;
	}
	if (VidoState* current = GetCurState())
	{
		current->CancelRequest();
		current->RegisterOnlineObject();
	}
	return 1;
}

VidoStateChat* CVido::GetChatState()
{
	// only screens on the stack count: popped ones above the top are on their way out
	for (int slot = 0; slot <= m_top; ++slot)
		if (m_stack[slot] && m_stack[slot]->State() == VidoState::STATE_CHAT)
			return static_cast<VidoStateChat*>(m_stack[slot]);
	return nullptr;
}

void CVido::ClearScreen()
{
	if (!m_graphics)
		return;
	m_graphics->SetClip(0, 0, 480, 320);
	m_graphics->SetARGBColor(0xff000000u);
	m_graphics->FillRect(0, 0, 480, 320);
}

CVidoFont* CVido::GetFont(int index) { return index >= 0 && index < FONT_COUNT ? m_fonts[index] : nullptr; }

vido::CVidoGraphics* CVido::GetGraphics() { return m_graphics; }

CVidoASprite* CVido::GetASprite(int index) { return index >= 0 && index < SPRITE_COUNT ? m_sprites[index] : nullptr; }

void CVido::DrawButton(vido::_TouchRect rect)
{
	if (!m_graphics)
		return;
	m_graphics->SetARGBColor(0xff0000ffu);
	m_graphics->FillRect(rect.x, rect.y, rect.width, rect.height);
}

void CVido::DrawImage(vido::CVidoImage* image, int x, int y, int anchor)
{
	if (m_graphics)
		m_graphics->DrawImage(image, x, y, anchor);
}

void CVido::handleTouch(float x, float y, bool pressed)
{
	m_touchX = x;
	m_touchY = y;
	m_touchPressed = pressed;
}

int CVido::getLang() const { return UNO_LANG_MAP[m_language]; }

int CVido::GetCurrentDisplayMode() const { return m_display ? m_display->GetDisplayMode() : 0; }

void CVido::SetupScreen(int mode)
{
	if (mode != 0)
		mode = 0;
	m_width = vido::kScreenSize[mode][0];
	m_height = vido::kScreenSize[mode][1];
	m_camera.Init(this, false);
	m_renderer.SetCamera(&m_camera);
	m_renderer.InvertAspect(this, nullptr);
	m_renderer.InvertAspect(this, nullptr);
}

void CVido::UpdateOrientation() { SetupScreen(GetCurrentDisplayMode()); }

void CVido::SetupLandscape(int orientation)
{
	if (m_display)
		m_display->SetDeviceOrientation(orientation);
	UpdateOrientation();
}

int CVido::GetCurMTime() const { return static_cast<int>(vido::QL_API_GET_TIME()); }

int CVido::Random(int n) { return vido::Math::Random(0, n); }

int CVido::Random(int a, int b) { return vido::Math::Random(a, b); }

bool CVido::RegisterImage(const char* name, vido::CVidoImage* image)
{
	// the registry is a fixed table: a name or an entry that does not fit is
	// refused, and the caller keeps its image to itself
	if (!name || m_imageCount >= IMAGE_SLOTS || std::strlen(name) >= IMAGE_NAME)
	{
		vido::VidoDebugOut("[CVido] image \"%s\" not registered: the registry holds %d names of %d characters\n",
			name ? name : "", IMAGE_SLOTS, IMAGE_NAME - 1);
		return false;
	}
	std::snprintf(m_imageNames[m_imageCount], IMAGE_NAME, "%s", name);
	m_images[m_imageCount] = image;
	++m_imageCount;
	return true;
}

vido::CVidoImage* CVido::GetImageByName(const char* name) const
{
	if (!name)
		return nullptr;
	for (int i = 0; i < m_imageCount; ++i)
		if (std::strcmp(m_imageNames[i], name) == 0)
			return m_images[i];
	return nullptr;
}

void CVido::SetPendingDisconnect(VidoStateDisconnect* screen)
{
	if (m_pendingDisconnect && m_pendingDisconnect != screen)
		delete m_pendingDisconnect;
	m_pendingDisconnect = screen;
}

void CVido::LoadFont(int i)
{
	char name[16];
	std::snprintf(name, sizeof(name), "font%d", i + 1);
	delete m_fonts[i];
	m_fonts[i] = new CVidoFont();
	m_fonts[i]->Load(name, "font");
	m_fonts[i]->SetCharSpacing(szFontCharSpace[i]);
}

void CVido::InitFont()
{
	for (int i = 0; i < FONT_COUNT; ++i)
		LoadFont(i);
}

void CVido::LoadSprite(int i)
{
	delete m_sprites[i];
	m_sprites[i] = new CVidoASprite(k_sprites_name[i], nullptr, 1, false);
}

void CVido::CreateDisplay()
{
	if (!m_display)
	{
		m_display = new vido::CVidoDisplay();
		m_display->InitializeScreen();
	}
	if (!m_graphics)
		m_graphics = new vido::CVidoGraphicsGL();
	m_display->SetDeviceOrientation(0);
	UpdateOrientation();
}

void CVido::OpenFontPack()
{
	// made by the start-up: until then streams find no manager and read plain files
	if (!m_resourceManager)
		m_resourceManager = new vido::CVidoResourceManager();
	delete m_pack;
	m_pack = new vido::CVidoResFile();
	// a font pack that does not open stays registered, closed: the fonts find nothing
	if (!m_pack->Open(kFontPack))
		m_pack->Close();
	m_resourceManager->AddResFile(m_pack);
}

void CVido::OpenResourcePack()
{
	if (m_pack)
	{
		m_resourceManager->RemoveResFile(m_pack);
		m_pack->Close();
		if (!m_pack->Open(kResPack))
		{
			delete m_pack;
			m_pack = nullptr;
		}
	}
	if (m_pack)
		m_resourceManager->AddResFile(m_pack);
	if (!m_touchpad)
		m_touchpad = new vido::CVidoTouchpad();
}

void CVido::LoadStrings()
{
	delete m_strings;
	m_strings = new vido::StringManager();
	vido::CVidoResFile* pack = new vido::CVidoResFile();
	if (!pack->Open(kStrPack))
	{
		delete pack;
		pack = nullptr;
	}
	if (pack)
		m_resourceManager->AddResFile(pack);
	m_strings->load();
	if (pack)
		m_resourceManager->RemoveResFile(pack);
	delete pack;
}

void CVido::Initialize()
{
	m_imageCount = 0;
	m_deviceId[0] = '\0';
	CreateDisplay();
	OpenFontPack();
	InitFont();
	OpenResourcePack();
	for (int i = 0; i < SPRITE_COUNT; ++i)
		LoadSprite(i);
	LoadStrings();
	PushVidoState(new VidoStateLogin(this));
}

int CVido::Loading()
{
	const int step = g_loadingState;
	if (step == 0)
	{
		if (!m_display)
			CreateDisplay();
		m_imageCount = 0;
		m_deviceId[0] = '\0';
	}
	else if (step == 1)
		OpenFontPack();
	else if (step >= 2 && step < 2 + FONT_COUNT)
		LoadFont(step - 2);
	else if (step == 2 + FONT_COUNT)
	{
		// the font pack is let go; the next step reopens the reader on the resource pack
		m_resourceManager->RemoveResFile(m_pack);
		m_pack->Close();
	}
	else if (step == 3 + FONT_COUNT)
		OpenResourcePack();
	else if (step >= 4 + FONT_COUNT && step < 4 + FONT_COUNT + SPRITE_COUNT)
		LoadSprite(step - 4 - FONT_COUNT);
	else if (step == 6 + FONT_COUNT)
	{
		// moves on
	}
	else if (step == 7 + FONT_COUNT)
		LoadStrings();
	else if (step == 8 + FONT_COUNT)
		PushVidoState(new VidoStateLogin(this));
	else
	{
		g_loadingState = 0;
		g_loadPercent = 0;
		return 1;
	}
	g_loadingState = step + 1;
	g_loadPercent = g_loadingState * 100 / kLoadingSteps;
	return 0;
}

void CVido::Paint()
{
	if (!m_graphics)
		return;
	m_graphics->BeginDraw2D(320, 480);
	m_graphics->ResetClip();
	if (VidoState* current = GetCurState())
		current->Paint();
	m_graphics->EndDraw2D();
}

namespace
{
//! The notice a screen's message box holds, 0 without a box.
unsigned noticeOf(VidoState* screen)
{
	const CVidoMessageBox* box = screen ? screen->GetMessageBox() : nullptr;
	return box ? box->GetNotice() : 0;
}
} // namespace

vido::_event CVido::OwnTouch(VidoState* top, const vido::_event& event)
{
	// a finger's touch belongs to the screen, the page and the notice it went
	// down on: a screen that comes on top while it stays down (pushed, or bared
	// by a pop), a page that came while it stayed down (its press, a reply or a
	// time-out changed the page), or a notice that replaced the one it went down
	// on, on the same page (a failure after a waiting notice or a question),
	// would take its holds and its release for a tap of its own: a notice
	// closed before it was read, a button never touched pressed
	vido::_event given = event;
	if (event.kind == vido::_event::PRESS)
	{
		m_touchScreen = top;
		m_touchPage = top->TouchPage();
		m_touchNotice = noticeOf(top);
		return given;
	}
	if (event.kind == vido::_event::HOLD || event.kind == vido::_event::RELEASE)
		if (top != m_touchScreen || top->TouchPage() != m_touchPage || noticeOf(top) != m_touchNotice)
			given.kind = vido::_event::NONE;
	if (event.kind != vido::_event::HOLD)
		m_touchScreen = nullptr;
	return given;
}

int CVido::Update()
{
	if (!m_graphics)
		Initialize();
	vido::_event event{};
	if (m_touchpad)
	{
		m_touchpad->Update(m_touchX, m_touchY, m_touchPressed);
		m_touchpad->SetTouchEvent(event);
	}
	if (m_deferredPop)
		PopVidoStateAction();
	// only a waiting invitation screen takes the top as the screen it paints
	// over: one already on the stack keeps the screen under it, or one pushed
	// over it (the disconnect screen, which paints it in turn) would make the
	// two paint each other without end
	if (m_pendingInvitation && !inStack(m_stack, m_top, m_pendingInvitation))
		m_pendingInvitation->SetLastState(GetCurState());
	VidoState* current = GetCurState();
	if (!current)
	{
		TerminateGame();
		vido::QL_DEBUG_FINALIZE();
		return m_finished ? 1 : 0;
	}
	// a pending invitation screen already on the stack (under another screen) is
	// not pushed a second time: the stack would hold it twice
	if (m_pendingInvitation && current->State() != VidoState::STATE_CHAT_INVITATION && !current->IsProcess() &&
		!inStack(m_stack, m_top, m_pendingInvitation) && PushVidoState(m_pendingInvitation))
	{
		m_pendingInvitation->CancelRequest();
		m_pendingInvitation->RegisterOnlineObject();
	}
	current = GetCurState();
	if (m_pendingDisconnect && current->State() != VidoState::STATE_DISCONNECT)
	{
		m_pendingDisconnect->SetPrevious(current);
		if (PushVidoState(m_pendingDisconnect))
			m_pendingDisconnect = nullptr;
	}
	GetCurState()->UpdateAnimation();
	if (VidoState* top = GetCurState())
		top->HandleEvent(OwnTouch(top, event));
	Paint();
	return m_finished ? 1 : 0;
}
