#include "game/app/Application.h"

#include "community/CVido.h"
#include "community/VidoGameHook.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/ITimer.h"
#include "engine/os/SEvent.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/GameState.h"
#include "game/app/Tarn.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuManager.h"
#include "game/input/AccelerometerBase.h"
#include "game/input/Keyboard.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/memory/Logger.h"
#include "game/net/CWlanRiruPre.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/text/StringMgr.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "platform/pdk/PDL.h"

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <new>

int _launchVidoLang = -1;
CVido* g_vido = nullptr;
bool twitter = false;

Application* Application::s_instance = nullptr;

namespace
{
const char* const PromotionPage = "http://kelvara.invalid/redir/?from=KLVA&op=RIRU&game=KLVA&t=twitter ";

template <class T, class... Args>
T* customNew(Args&&... args)
{
	void* block = CustomAlloc(sizeof(T));
	return block ? new (block) T(args...) : nullptr;
}

template <class T>
void customDelete(T* object)
{
	if (!object)
		return;
	object->~T();
	CustomFree(object);
}

World* runningWorld() { return Gameplay::s_instance ? Gameplay::s_instance->m_world : nullptr; }
} // namespace

Application::Application()
	: DrawMenuOverlay(true), DrawGUI(false), BluetoothAllowed(false), Device(nullptr), FileSystem(nullptr),
	  TouchScreen(nullptr), Accelerometer(nullptr), Transport(nullptr), LastFrameTime(0), Strings(new StringMgr(0)),
	  ArgCount(0), ArgValues(nullptr), PauseRequested(false), AutoStart(nullptr), EditBox(nullptr),
	  KeyboardState(nullptr)
{
	PathBuffer[0] = 0;
	s_instance = this;
	AppServices::s_instance = this;
	ruv::setDeviceApplication(this);
}

Application::~Application()
{
	customDelete(TouchScreen);
	customDelete(Accelerometer);
	customDelete(FileSystem);
	delete[] AutoStart;
	ParticleSystemManager::Destroy();
	delete Strings;
	if (Device)
		Device->drop();
	ruv::setProcessBufferHeapSize(0);
	if (ruv::getDeviceApplication() == this)
		ruv::setDeviceApplication(nullptr);
	if (s_instance == this)
		s_instance = nullptr;
	if (AppServices::s_instance == this)
		AppServices::s_instance = nullptr;
	delete KeyboardState;
}

void Application::CreateInstance()
{
	static Tarn* instance = new Tarn();
	(void)instance;
}

unsigned Application::realTime() const { return Device ? Device->getTimer()->getRealTime() : 0; }

void Application::InitRiruPre(ruv::VezirariDevice* device, int x, int y, int w, int h)
{
	FileSystem = customNew<FileSystemRiruPre>();
	TouchScreen = customNew<TouchScreenRiruPre>((float)x, (float)y, (float)w, (float)h);
	Accelerometer = customNew<AccelerometerRiruPre>();
	Init(device);
}

void Application::Init(ruv::VezirariDevice* device)
{
	Device = device;
	if (Device)
		Device->setEventReceiver(this);
	GameSettings::GetInstance();
	if (!AutoStart)
		AutoStart = new char[AutoStartTextSize]();
	// the community UI hands match partners and the leaderboard back through these
	static const vido::GameHook hook = {&autoStartGame, &enterLeaderBoard};
	vido::SetGameHook(&hook);
	LastFrameTime = realTime();
	std::srand(LastFrameTime);
	ruv::gui::IGUIEnvironment* gui = Device ? Device->getGUIEnvironment() : nullptr;
	if (gui && !EditBox)
	{
		EditBox = gui->addEditBox(L"", ruv::core::rect<ruv::s32>(0, 0, 0, 0), true, nullptr, 0);
		if (EditBox)
		{
			EditBox->setVisible(false);
			EditBox->setEnabled(false);
			EditBox->setMax(15);
		}
	}
}

void Application::Quit()
{
	std::printf("Quit\n");
	std::fflush(stdout);
	EndNetCommunication(true);
}

void Application::Draw2D() {}

void Application::_Update(int) {}

bool Application::GetClearColor(ruv::video::SColor&) { return false; }

void Application::LoadLanguage(TypeLanguage language) { Strings->SetLanguage(language); }

void Application::Update()
{
	unsigned now = realTime();
	int dt = (int)(now - LastFrameTime);
	LastFrameTime = now;
	// a clock that went backwards counts as no time
	if (dt < 0)
		dt = 0;
	if (dt > 100)
		dt = 100;
	else if (dt <= 29)
	{
		SDL_Delay((Uint32)(30 - dt));
		dt = 30;
		LastFrameTime = realTime();
	}

	if (_launchVidoLang != -1)
	{
		updateVido();
		return;
	}
	PathFinding::ResetDebugStats();
	if (TouchScreen)
		TouchScreen->update((int)now);
	if (Accelerometer)
		Accelerometer->update((int)now);
	if (Transport)
		Transport->update();
	if (QuillonManager::Singleton)
		QuillonManager::Singleton->Update(dt);
	_Update(dt);
	if (Device && !IsNullDriver())
		_Draw(dt);
	if (SoundManager::s_instance)
		SoundManager::s_instance->Update(dt);
}

bool Application::beginFrame()
{
	ruv::video::IVideoDriver* driver = Device->getVideoDriver();
	ruv::video::SColor color;
	if (GetClearColor(color))
	{
		driver->setClearColor(color);
		driver->beginScene();
		driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		return true;
	}
	driver->beginScene();
	return false;
}

void Application::updateVido()
{
	if (!Device)
		return;
	if (!g_vido)
	{
		createVido(_launchVidoLang);
		g_vido->SetInviteToPlay(false);
	}
	ruv::video::IVideoDriver* driver = Device->getVideoDriver();
	beginFrame();
	driver->beginScene2D();
	glDisableClientState(GL_COLOR_ARRAY);
	const int finished = g_vido->Update();
	glEnableClientState(GL_COLOR_ARRAY);
	driver->endScene2D();
	driver->endScene();
	driver->swapBuffers(0);
	if (!finished)
		return;
	releaseVido();
	glMatrixMode(GL_MODELVIEW);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_COLOR_ARRAY);
	glViewport(0, 0, 320, 480);
	if (TouchScreen)
		TouchScreen->Reset();
	_launchVidoLang = -1;
}

void Application::_Draw(int dt)
{
	ruv::scene::ISceneManager* scene = Device->getSceneManager();
	if (scene)
		scene->update((float)dt, false);
	ParticleSystemManager::GetParticleSystemManager()->Update((float)dt);

	World* world = runningWorld();
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	// guards against a level paused at its third frame never drawing again: its
	// world stands still, and its scene is not drawn while paused anyway
	if (world && world->IsStarted() && world->GetFrameCount() <= 3 && !(hud && hud->IsPaused()))
		return;

	ruv::video::IVideoDriver* driver = Device->getVideoDriver();
	// without the state's colour (the menus, a level with a sky box) the frame
	// still starts opaque black and with fresh depths: guards against the last
	// frame showing where this one draws nothing, or hiding what it draws (the
	// swap keeps both buffers)
	if (!beginFrame())
	{
		driver->setClearColor(ruv::video::SColor(255, 0, 0, 0));
		driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
	}
	// only alpha is cleared: the state's clear colour stays, and the frame's
	// alpha stays 1 for the rest of the frame
	glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

	if (scene && hud && !hud->IsPaused() && world && !Gameplay::s_instance->IsInClassSelectionScreen())
		scene->drawAll();

	driver->beginScene2D();
	Draw2D();
	driver->endScene2D();

	if (DrawMenuOverlay && MenuManager::s_instance)
	{
		const ruv::core::rect<ruv::s32>& viewport = driver->getViewPort();
		MenuManager::s_instance->Draw(0, 0, viewport.getWidth(), viewport.getHeight());
	}
	ruv::gui::IGUIEnvironment* gui = Device->getGUIEnvironment();
	if (DrawGUI && gui)
	{
		driver->beginScene2D();
		gui->drawAll();
		driver->endScene2D();
	}
	if (KeyboardState && KeyboardState->EditMode && KeyboardState->Changed && EditBox)
	{
		EditBox->setVisible(false);
		EditBox->setEnabled(true);
		EditBox->setPasswordBox(KeyboardState->Password, L'*');
		KeyboardState->Changed = false;
		if (gui)
			gui->setFocus(EditBox);
	}
	driver->endScene();
	driver->swapBuffers(0);
}

bool Application::OnEvent(const ruv::SEvent& event)
{
	if (MenuManager::s_instance)
		MenuManager::s_instance->OnEvent(event);
	if (KeyboardState && KeyboardState->EditMode && event.EventType == ruv::EET_KEY_INPUT_EVENT &&
		(event.KeyInput.Key == 13 || event.KeyInput.Key == 27))
	{
		KeyboardState->Password = false;
		if (EditBox)
		{
			EditBox->setVisible(false);
			EditBox->setEnabled(false);
		}
		KeyboardState->EditMode = false;
	}
	return TouchScreen ? TouchScreen->OnEvent(event) : false;
}

void Application::Pause()
{
	std::printf("Pause\n");
	std::fflush(stdout);
	World* world = runningWorld();
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	if (world && world->IsReallyStarted() && hud && !hud->IsPaused())
		PauseRequested = true;
	while (SoundManager::s_instance && SoundManager::s_instance->isUpdating())
		SDL_Delay(5);
}

void Application::Resume()
{
	std::printf("Resume\n");
	if (TouchScreen)
		TouchScreen->Reset();
}

void Application::ResetTiming() { LastFrameTime = realTime(); }

namespace
{
unsigned wallMilliseconds()
{
	return (unsigned)std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now().time_since_epoch())
		.count();
}
} // namespace

void Application::LoadingRefreshCallback()
{
	if (s_instance)
		s_instance->_LoadingRefreshCallback();
}

void Application::_LoadingRefreshCallback()
{
	const unsigned now = realTime();
	int dt = (int)(now - LastFrameTime);
	// A fixed-step clock stands still while a level loads, so the refresh never
	// came due and the transport went unread: the peer timed this side out.
	// While the clock stands still the refresh keeps to the wall clock instead.
	const unsigned wall = wallMilliseconds();
	const bool clockStill = dt <= 0;
	if (dt < 50 && !(clockStill && wall - LastLoadingRefreshWall >= 50))
		return;
	LastLoadingRefreshWall = wall;
	if (dt < 0)
		dt = 0;
	LastFrameTime = now;
	if (Device)
	{
		// while the window is iconified the load waits for it back, unless the device is
		// closing meanwhile: then the main loop sees the close once the load is over
		bool open = Device->run();
		while (open && Device->isWindowMinimized())
		{
			Device->yield();
			open = Device->run();
		}
	}
	if (Transport)
		Transport->update();
	if (QuillonManager::Singleton)
	{
		QuillonManager::Singleton->Update(dt);
		QuillonManager::Singleton->SendKeepAlive();
	}
	WorldSynchronizer::UpdateMultiplayerMatchSettings();
	if (MenuManager::s_instance)
		MenuManager::s_instance->Update(dt);
	if (MenuManager::s_instance && MenuManager::s_instance->GetTimeSinceMenuChange() > 1500 && Gameplay::s_instance)
		Gameplay::s_instance->StartBriefingSound();
	if (Device && !IsNullDriver())
	{
		ruv::video::IVideoDriver* driver = Device->getVideoDriver();
		beginFrame();
		if (MenuManager::s_instance)
		{
			const ruv::core::rect<ruv::s32>& viewport = driver->getViewPort();
			MenuManager::s_instance->Draw(0, 0, viewport.getWidth(), viewport.getHeight());
		}
		driver->endScene();
		driver->swapBuffers(0);
	}
	if (SoundManager::s_instance)
		SoundManager::s_instance->Update(dt);
}

const char* Application::GetResourcePath(const char* name)
{
	const char* folder = FileSystem ? FileSystem->getResourcesPath() : "";
	const int n = std::snprintf(PathBuffer, PathBufferSize, "%s%s", folder, name ? name : "");
	if (n >= PathBufferSize)
		logger::error("Application: a resource path of %d bytes is too long\n", n);
	return PathBuffer;
}

TypeLanguage Application::GetDeviceLanguage()
{
	char buffer[10] = {};
	PDL_GetLanguage(buffer, sizeof(buffer));
	buffer[2] = 0;
	static const char* const codes[] = {"en", "fr", "de", "es", "it", "ja", "ru"};
	for (int i = 0; i < 7; ++i)
		if (!std::strcmp(buffer, codes[i]))
			return (TypeLanguage)i;
	return LANGUAGE_NONE;
}

Keyboard* Application::GetKeyboard()
{
	if (!KeyboardState)
		KeyboardState = new Keyboard();
	return KeyboardState;
}

void Application::RemoveKeyboard()
{
	delete KeyboardState;
	KeyboardState = nullptr;
}

bool Application::IsKeyboardInEditMode() const { return KeyboardState && KeyboardState->EditMode; }

bool Application::IsNullDriver() const
{
	return !Device || !Device->getVideoDriver() || Device->getVideoDriver()->getDriverType() == ruv::video::EDT_NULL;
}

void Application::ApplyFlipScreen(bool flip)
{
	if (_launchVidoLang != -1 || !Device || !Device->getVideoDriver())
		return;
	ruv::video::IVideoDriver* driver = Device->getVideoDriver();
	driver->setOrthoOrientation(flip ? ruv::video::EOO_90 : ruv::video::EOO_270);
	driver->setOrientation3D(flip ? ruv::video::EOO_180 : ruv::video::EOO_0);
}

bool Application::IsNetConnected() const
{
	return Transport && (Transport->m_isServer || (Transport->IsConnected(0) && Transport->GetConnectionId() != -1));
}

void Application::StartNetCommunication(int type, bool server, const char* host, unsigned short port)
{
	delete Transport;
	Transport = nullptr;
	if (type != 0 && type != 2)
		return;
	Transport = new CWlanRiruPre(type == 2);
	if (host)
	{
		std::snprintf(Transport->Host, sizeof(Transport->Host), "%s", host);
		Transport->Port = port;
	}
	Transport->GetLocalDeviceName();
	if (server)
		Transport->StartServer(true);
	else
	{
		Transport->StartClient();
		Transport->DiscoverServers();
	}
	Transport->ResetQueue();
}

void Application::EndNetCommunication(bool sendDisconnect)
{
	WorldSynchronizer* sync = Gameplay::s_instance ? Gameplay::s_instance->m_sync : nullptr;
	if (sendDisconnect && IsNetConnected())
	{
		if (sync)
			sync->SendDisconnect();
		// one more frame of the transport sends the notice
		if (Transport->m_isServer || Transport->IsConnected(0))
			Transport->update();
	}
	delete Transport;
	Transport = nullptr;
}

void Application::GoToVido()
{
	GameSettings* settings = GameSettings::GetInstance();
	ApplyFlipScreen(settings->FlipScreenSetting);
	static const int codes[] = {1, 3, 2, 5, 4, 0, 0, 0};
	const int language = Strings ? Strings->getCurrentLanguage() : LANGUAGE_NONE;
	_launchVidoLang = language >= 0 && language <= LANGUAGE_NONE ? codes[language] : 0;
}

void Application::handleTouchVido(float x, float y, bool pressed)
{
	if (g_vido && _launchVidoLang != -1)
		g_vido->handleTouch(x, y, pressed);
}

void Application::GoToTwitter() { PDL_LaunchBrowser(PromotionPage); }

void Application::touchBegan(ruv::s16 x, ruv::s16 y, long id)
{
	if (TouchScreen)
		TouchScreen->touchBegan(TouchScreenBase::Point(x, y), id);
}

void Application::touchMoved(ruv::s16 x, ruv::s16 y, long id)
{
	if (TouchScreen)
		TouchScreen->touchMoved(TouchScreenBase::Point(x, y), id);
}

void Application::touchEnded(ruv::s16 x, ruv::s16 y, long id)
{
	if (TouchScreen)
		TouchScreen->touchEnded(TouchScreenBase::Point(x, y), id);
}

void autoStartGame(int, const char* text)
{
	Application* app = Application::s_instance;
	if (!app || !app->AutoStart)
		return;
	// the match text is longer than the phone's 16 characters: the buffer has room for it, the copy is bounded
	std::snprintf(app->AutoStart, Application::AutoStartTextSize, "%s", text ? text : "");
}

void launchVido(int language) { _launchVidoLang = language; }

void createVido(int language)
{
	if (!g_vido)
		g_vido = new CVido(nullptr, nullptr, nullptr, language, nullptr, false);
}

void releaseVido()
{
	delete g_vido;
	g_vido = nullptr;
}

void paintVido()
{
	if (g_vido)
		g_vido->Update();
}

void enterLeaderBoard() {}

void setStatusBarOrientation(int) {}

void MP_launchTwitter() { PDL_LaunchBrowser(PromotionPage); }
