#ifndef RUV_DEVICE_CRUVDEVICESDL_H_INCLUDED
#define RUV_DEVICE_CRUVDEVICESDL_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/device/CRuvDeviceStub.h"
#include "engine/os/ICursorControl.h"

union SDL_Event;

namespace platform
{
class GLContext;
class X11DisplayHold;
} // namespace platform

namespace ruv
{

namespace video
{
class IImage;
class SColor;
} // namespace video

//! The engine device on SDL 1.2 and the phone's PDK: the window with its GL ES
//! context, the PDK settings a full-screen game needs, the video driver, and the
//! event pump that turns SDL input into engine key events and game touches.
class CRuvDeviceSDL : public CRuvDeviceStub
{
public:
	explicit CRuvDeviceSDL(const SVezirariCreationParameters& params);
	~CRuvDeviceSDL() override;

	bool run() override;
	void yield() override;
	void sleep(u32 timeMs, bool pauseTimer = false) override;
	void setWindowCaption(const wchar_t* text) override;
	bool isWindowActive() const override;
	bool isWindowFocused() const override;
	bool isWindowMinimized() const override;
	void closeDevice() override;
	void setResizeAble(bool resize = false) override;

	//! Nothing is presented this way on this platform.
	virtual bool present(video::IImage* surface, void* windowId = nullptr, core::rect<s32>* src = nullptr);
	virtual bool present(core::rect<s32>& src, core::rect<s32>& dst, core::rect<s32>* clip, video::SColor* color);

	//! The touch position, clamped to the landscape screen.
	class CCursorControl : public gui::ICursorControl
	{
	public:
		explicit CCursorControl(CRuvDeviceSDL* device);

		void setVisible(bool visible) override;
		bool isVisible() const override;
		void setPosition(const core::position2d<f32>& pos) override;
		void setPosition(f32 x, f32 y) override;
		void setPosition(const core::position2d<s32>& pos) override;
		void setPosition(s32 x, s32 y) override;
		core::position2d<s32> getPosition() override;
		core::position2d<f32> getRelativePosition() override;
		void setReferenceRect(core::rect<s32>* rect = nullptr) override;

	private:
		void updateCursorPos();

		CRuvDeviceSDL* Device;
		core::position2d<s32> CursorPos;
		bool IsVisible;
	};

private:
	enum
	{
		//! Fingers 0 to 3 carry touch state; higher ones pass straight through.
		TRACKED_FINGERS = 4,
		//! A first move further than this from the touch-down point, on either
		//! axis, drops the finger's motion until it lifts.
		FIRST_MOVE_LIMIT = 100,
		//! The portrait screen width that touches are rotated against.
		PORTRAIT_WIDTH = 320
	};

	struct SKeyMap
	{
		SKeyMap() {}
		SKeyMap(s32 sdl, s32 engine) : SDLKey(sdl), Win32Key(engine) {}

		s32 SDLKey;
		s32 Win32Key;

		bool operator<(const SKeyMap& o) const { return SDLKey < o.SDLKey; }
	};

	void createKeyMap();
	void createWindow();
	void createDriver();

	void handleActive(const SDL_Event& ev);
	void handleKey(const SDL_Event& ev);
	void handleButton(const SDL_Event& ev);
	void handleMotion(const SDL_Event& ev);

	void* WindowSurface;
	s32 MouseX;
	s32 MouseY;
	u32 Width;
	u32 Height;
	bool Close;
	bool WindowHasFocus;
	bool WindowMinimized;

	bool IgnoreMoves[TRACKED_FINGERS];
	bool FirstMoveSeen[TRACKED_FINGERS];
	s32 TouchDownX[TRACKED_FINGERS];
	s32 TouchDownY[TRACKED_FINGERS];
	s32 FingerDown[TRACKED_FINGERS];

	core::array<SKeyMap> KeyMap;

	platform::GLContext* GLContext;
	//! our own connection to the X display, kept while SDL runs on it
	platform::X11DisplayHold* DisplayHold;
};

} // namespace ruv

#endif
