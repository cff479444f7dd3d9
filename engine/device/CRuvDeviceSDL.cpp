#include "engine/device/CRuvDeviceSDL.h"

#include "engine/core/ruvMemory.h"
#include "engine/core/ruvString.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/device/IDeviceApplication.h"
#include "engine/os/SEvent.h"
#include "engine/io/IFileSystem.h"
#include "engine/os/COSOperator.h"
#include "engine/os/os.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/IVideoDriver.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/X11DisplayHold.h"
#include "platform/pdk/PDL.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <cmath>
#include <cstdio>

namespace ruv
{

VezirariDevice* createDeviceEx(const SVezirariCreationParameters& params)
{
	CRuvDeviceSDL* dev = new (EMH_DEFAULT) CRuvDeviceSDL(params);
	if (dev && !dev->getVideoDriver() && params.DriverType != video::EDT_NULL)
	{
		dev->drop();
		dev = nullptr;
	}
	return dev;
}

CRuvDeviceSDL::CRuvDeviceSDL(const SVezirariCreationParameters& params)
	: CRuvDeviceStub(params), WindowSurface(params.WindowId), MouseX(0), MouseY(0),
	  Width(static_cast<u32>(params.WindowSize.width)), Height(static_cast<u32>(params.WindowSize.height)),
	  Close(false), WindowHasFocus(false), WindowMinimized(false), GLContext(nullptr), DisplayHold(nullptr)
{
	for (s32 i = 0; i < TRACKED_FINGERS; ++i)
	{
		IgnoreMoves[i] = false;
		FirstMoveSeen[i] = false;
		TouchDownX[i] = 0;
		TouchDownY[i] = 0;
		FingerDown[i] = 0;
	}

	// SDL's own probe of an X display would otherwise reset a server it is the only client of
	DisplayHold = new platform::X11DisplayHold();
	if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
	{
		os::Printer::log("Unable to initialize SDL!", SDL_GetError(), ELL_INFORMATION);
		// the log above is below the level a program prints: without this a failed start said no why
		std::fprintf(stderr, "SDL error: %s\n", SDL_GetError());
		Close = true;
	}

	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	SDL_GetWMInfo(&info);
	char version[64];
	std::snprintf(version, sizeof(version), "SDL Version %u.%u.%u", (unsigned)info.version.major,
		(unsigned)info.version.minor, (unsigned)info.version.patch);
	Operator = new (EMH_DEFAULT) COSOperator(version);
	os::Printer::log(version, ELL_INFORMATION);

	createKeyMap();

	SDL_EnableUNICODE(1);

	if (CreationParams.DriverType != video::EDT_NULL)
	{
		if (!Close)
			createWindow();
		PDL_SetOrientation(PDL_ORIENTATION_270);
		PDL_NotifyMusicPlaying(1);
		PDL_BannerMessagesEnable(0);
	}

	CursorControl = new (EMH_DEFAULT) CCursorControl(this);

	createDriver();

	if (VideoDriver)
		createGUIAndScene();
}

CRuvDeviceSDL::~CRuvDeviceSDL()
{
	// The driver, GUI and scene still make GL calls as they go: release every
	// service first, then the context, then SDL.
	releaseServices();
	if (GLContext)
	{
		if (getDeviceGLContext() == GLContext)
			setDeviceGLContext(nullptr);
		delete GLContext;
		GLContext = nullptr;
	}
	SDL_Quit();
	delete DisplayHold;
}

void CRuvDeviceSDL::createWindow()
{
	// SDL 1.2 cannot make a GL ES context: the window is a plain one and the
	// context comes from EGL on it (headless where there is no window system).
	if (!SDL_SetVideoMode(static_cast<int>(Width), static_cast<int>(Height), 0, SDL_SWSURFACE))
	{
		std::fprintf(stderr, "SDL error: %s\n", SDL_GetError());
		return;
	}

	// The colour buffer follows the display's depth, as the phone's window did;
	// 16-bit and 32-bit ones are tried after it.
	const SDL_PixelFormat* format = SDL_GetVideoSurface()->format;
	const bool deep = format->BitsPerPixel > 16;
	const int channels[3][4] = {
		{deep ? 8 : 5, deep ? 8 : 6, deep ? 8 : 5, format->Amask ? 8 : 0},
		{5, 6, 5, 0},
		{8, 8, 8, 8},
	};
	for (const auto& c : channels)
	{
		platform::GLContextConfig config;
		config.width = static_cast<int>(Width);
		config.height = static_cast<int>(Height);
		config.redBits = c[0];
		config.greenBits = c[1];
		config.blueBits = c[2];
		config.alphaBits = c[3];
		config.depthBits = CreationParams.ZBufferBits;
		config.stencilBits = CreationParams.Stencilbuffer ? 8 : 0;
		config.vsync = CreationParams.Vsync;
		GLContext = platform::GLContext::create(config);
		if (GLContext)
		{
			setDeviceGLContext(GLContext);
			return;
		}
	}
	os::Printer::log("Could not create the OpenGL ES context.", platform::GLContext::lastError(), ELL_ERROR);
}

void CRuvDeviceSDL::createDriver()
{
	switch (CreationParams.DriverType)
	{
	case video::EDT_NULL:
		VideoDriver = video::createNullDriver(FileSystem, CreationParams.WindowSize);
		break;
	case video::EDT_OGLES1:
		// the renderer draws on the window's context: without one there is no driver
		if (GLContext)
			VideoDriver = video::createOpenGLES1Driver(CreationParams, FileSystem);
		break;
	case 16:
	case 24:
		os::Printer::log("This driver is not available in SDL.", ELL_ERROR);
		break;
	default:
		os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
		break;
	}
}

bool CRuvDeviceSDL::run()
{
	os::Timer::tick();

	SDL_Event ev;
	while (!Close && SDL_PollEvent(&ev))
	{
		switch (ev.type)
		{
		case SDL_QUIT:
			// later events stay queued
			Close = true;
			return false;
		case SDL_ACTIVEEVENT:
			handleActive(ev);
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			handleKey(ev);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			handleButton(ev);
			break;
		case SDL_MOUSEMOTION:
			handleMotion(ev);
			break;
		default:
			break;
		}
	}
	return !Close;
}

void CRuvDeviceSDL::handleActive(const SDL_Event& ev)
{
	const bool gained = ev.active.gain == 1;
	if (ev.active.state & (SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS))
		WindowHasFocus = gained;
	// Only the application going to the background (iconified) or coming back
	// stops and starts the frame loop: a pointer leaving the window, or the
	// keyboard focus moving, left the game frozen and black.
	if (!(ev.active.state & SDL_APPACTIVE))
		return;
	WindowMinimized = !gained;
	if (gained)
	{
		PDL_NotifyMusicPlaying(1);
		PDL_BannerMessagesEnable(0);
	}
	else
	{
		// nothing here resumes the application: the game does that itself
		if (IDeviceApplication* app = getDeviceApplication())
			app->Pause();
		PDL_NotifyMusicPlaying(0);
		PDL_BannerMessagesEnable(1);
	}
}

void CRuvDeviceSDL::handleKey(const SDL_Event& ev)
{
	SKeyMap probe;
	probe.SDLKey = static_cast<s32>(ev.key.keysym.sym);
	const s32 idx = KeyMap.binary_search(probe);
	if (idx == -1)
	{
		os::Printer::log("Could not find win32 key for SDL key.", ELL_INFORMATION);
		return;
	}

	SEvent event;
	event.EventType = EET_KEY_INPUT_EVENT;
	event.Finger = 0;
	// right control types the caret on the phone's keyboard
	event.KeyInput.Char = KeyMap[idx].SDLKey == SDLK_RCTRL ? L'^' : static_cast<wchar_t>(ev.key.keysym.unicode);
	event.KeyInput.Key = KeyMap[idx].Win32Key;
	event.KeyInput.PressedDown = ev.type == SDL_KEYDOWN;
	event.KeyInput.Shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
	event.KeyInput.Control = (ev.key.keysym.mod & KMOD_CTRL) != 0;
	postEventFromUser(event);
}

void CRuvDeviceSDL::handleButton(const SDL_Event& ev)
{
	const s32 finger = ev.button.which;
	const s32 x = ev.button.x;
	const s32 y = ev.button.y;
	// the game works in landscape on the portrait screen
	MouseX = y;
	MouseY = PORTRAIT_WIDTH - x;

	if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_MIDDLE &&
		ev.button.button != SDL_BUTTON_RIGHT)
		return;

	IDeviceApplication* app = getDeviceApplication();
	if (ev.type == SDL_MOUSEBUTTONDOWN)
	{
		if (finger < TRACKED_FINGERS)
		{
			FingerDown[finger] = 1;
			TouchDownX[finger] = MouseX;
			TouchDownY[finger] = MouseY;
		}
		if (app)
		{
			app->touchBegan(static_cast<s16>(MouseX), static_cast<s16>(MouseY), finger);
			app->handleTouchVido(static_cast<f32>(x), static_cast<f32>(y), true);
		}
	}
	else
	{
		if (finger < TRACKED_FINGERS)
		{
			FingerDown[finger] = 0;
			IgnoreMoves[finger] = false;
			FirstMoveSeen[finger] = false;
			TouchDownX[finger] = -1;
			TouchDownY[finger] = -1;
		}
		if (app)
		{
			app->touchEnded(static_cast<s16>(MouseX), static_cast<s16>(MouseY), finger);
			app->handleTouchVido(static_cast<f32>(x), static_cast<f32>(y), false);
		}
	}
}

void CRuvDeviceSDL::handleMotion(const SDL_Event& ev)
{
	const s32 finger = ev.motion.which;
	const s32 x = ev.motion.x;
	const s32 y = ev.motion.y;
	MouseX = y;
	MouseY = PORTRAIT_WIDTH - x;

	if (finger < TRACKED_FINGERS)
	{
		if (FingerDown[finger] && !FirstMoveSeen[finger])
		{
			const s32 dx = TouchDownX[finger] - MouseX;
			const s32 dy = TouchDownY[finger] - MouseY;
			if (dx < -FIRST_MOVE_LIMIT || dx > FIRST_MOVE_LIMIT || dy < -FIRST_MOVE_LIMIT || dy > FIRST_MOVE_LIMIT)
				IgnoreMoves[finger] = true;
			FirstMoveSeen[finger] = true;
		}
		if (IgnoreMoves[finger])
			return;
	}

	if (IDeviceApplication* app = getDeviceApplication())
	{
		app->touchMoved(static_cast<s16>(MouseX), static_cast<s16>(MouseY), finger);
		app->handleTouchVido(static_cast<f32>(x), static_cast<f32>(y), true);
	}
}

void CRuvDeviceSDL::yield() { SDL_Delay(10); }

void CRuvDeviceSDL::sleep(u32 timeMs, bool pauseTimer) {}

void CRuvDeviceSDL::setWindowCaption(const wchar_t* text) {}

bool CRuvDeviceSDL::isWindowActive() const { return WindowHasFocus && !WindowMinimized; }

bool CRuvDeviceSDL::isWindowFocused() const { return WindowHasFocus; }

bool CRuvDeviceSDL::isWindowMinimized() const { return WindowMinimized; }

void CRuvDeviceSDL::closeDevice() { Close = true; }

void CRuvDeviceSDL::setResizeAble(bool resize) {}

bool CRuvDeviceSDL::present(video::IImage* surface, void* windowId, core::rect<s32>* src) { return true; }

bool CRuvDeviceSDL::present(core::rect<s32>& src, core::rect<s32>& dst, core::rect<s32>* clip, video::SColor* color)
{
	return true;
}

void CRuvDeviceSDL::createKeyMap()
{
	// SDL 1.2 key numbers (printable keys are their ASCII codes) to the engine's
	// virtual-key codes; 255 to 271 are the engine's own codes for symbol keys.
	static const s32 table[][2] = {
		{8, 8}, {9, 9}, {12, 12}, {13, 13}, {19, 19}, {27, 27}, {32, 32},
		{33, 259}, {34, 266}, {35, 265}, {36, 260}, {37, 37}, {38, 255}, {39, 270},
		{40, 263}, {41, 264}, {42, 261}, {43, 187}, {44, 188}, {45, 189}, {46, 190}, {47, 256},
		{58, 268}, {59, 269}, {61, 271}, {63, 262}, {64, 257}, {94, 94}, {95, 267}, {127, 46},
		{266, 110}, {267, 111}, {268, 106}, {269, 109}, {270, 107},
		// no entry for the left arrow (276)
		{273, 38}, {274, 40}, {275, 39}, {277, 45}, {278, 36}, {279, 35}, {280, 33}, {281, 34},
		{300, 144}, {301, 20}, {302, 145}, {303, 161}, {304, 160}, {305, 163}, {306, 162}, {307, 165},
		{308, 164}, {311, 91}, {312, 92}, {315, 47}, {316, 44}, {320, 95}, {321, 258},
	};

	KeyMap.reallocate(119);
	for (const auto& e : table)
		KeyMap.push_back(SKeyMap(e[0], e[1]));
	for (s32 k = 48; k <= 57; ++k) // digits
		KeyMap.push_back(SKeyMap(k, k));
	for (s32 k = 97; k <= 122; ++k) // letters
		KeyMap.push_back(SKeyMap(k, k - 32));
	for (s32 k = 256; k <= 265; ++k) // keypad digits
		KeyMap.push_back(SKeyMap(k, k - 160));
	for (s32 k = 282; k <= 296; ++k) // F1 to F15
		KeyMap.push_back(SKeyMap(k, k - 170));
	KeyMap.sort();
}

CRuvDeviceSDL::CCursorControl::CCursorControl(CRuvDeviceSDL* device) : Device(device), CursorPos(0, 0), IsVisible(true)
{
}

void CRuvDeviceSDL::CCursorControl::setVisible(bool visible)
{
	IsVisible = visible;
	SDL_ShowCursor(visible ? 1 : 0);
}

bool CRuvDeviceSDL::CCursorControl::isVisible() const { return IsVisible; }

void CRuvDeviceSDL::CCursorControl::setPosition(const core::position2d<f32>& pos) { setPosition(pos.X, pos.Y); }

// The inverse of getRelativePosition: a fraction of the landscape screen, turned
// back into the portrait window point whose touch gives that landscape point.
// Rounded, since a fraction times the size can land a hair below the pixel.
void CRuvDeviceSDL::CCursorControl::setPosition(f32 x, f32 y)
{
	const s32 landscapeX = static_cast<s32>(std::floor(x * static_cast<f32>(Device->Height) + 0.5f));
	const s32 landscapeY = static_cast<s32>(std::floor(y * static_cast<f32>(Device->Width) + 0.5f));
	setPosition(PORTRAIT_WIDTH - landscapeY, landscapeX);
}

void CRuvDeviceSDL::CCursorControl::setPosition(const core::position2d<s32>& pos) { setPosition(pos.X, pos.Y); }

void CRuvDeviceSDL::CCursorControl::setPosition(s32 x, s32 y)
{
	SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

// The touch position is a landscape point: it is clamped to and measured
// against the landscape screen (the window's height by its width), not the
// portrait window it was rotated from.
void CRuvDeviceSDL::CCursorControl::updateCursorPos()
{
	const s32 landscapeW = static_cast<s32>(Device->Height);
	const s32 landscapeH = static_cast<s32>(Device->Width);
	CursorPos.X = Device->MouseX < 0 ? 0 : (Device->MouseX > landscapeW ? landscapeW : Device->MouseX);
	CursorPos.Y = Device->MouseY < 0 ? 0 : (Device->MouseY > landscapeH ? landscapeH : Device->MouseY);
}

core::position2d<s32> CRuvDeviceSDL::CCursorControl::getPosition()
{
	updateCursorPos();
	return CursorPos;
}

core::position2d<f32> CRuvDeviceSDL::CCursorControl::getRelativePosition()
{
	updateCursorPos();
	return core::position2d<f32>(CursorPos.X / static_cast<f32>(Device->Height),
		CursorPos.Y / static_cast<f32>(Device->Width));
}

void CRuvDeviceSDL::CCursorControl::setReferenceRect(core::rect<s32>* rect) {}

} // namespace ruv
