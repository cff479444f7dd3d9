#ifndef RUV_VIDEO_SVEZIRARICREATIONPARAMETERS_H_INCLUDED
#define RUV_VIDEO_SVEZIRARICREATIONPARAMETERS_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/core/ruvTypes.h"
#include "engine/video/EDriverTypes.h"

namespace ruv
{

class IEventReceiver;

//! The engine version this code is; devices compare the caller's against it.
#define VEZIRARI_SDK_VERSION "1.4.2"

//! What the device is made with. The device keeps a copy.
struct SVezirariCreationParameters
{
	SVezirariCreationParameters()
		: DriverType(video::EDT_NULL), WindowSize(320, 480), Bits(16), ZBufferBits(16), Fullscreen(false),
		  Stencilbuffer(false), Vsync(false), AntiAlias(false), EventReceiver(nullptr), WindowId(nullptr),
		  SDKVersion(VEZIRARI_SDK_VERSION)
	{
	}

	//! A copy always names this engine's version: the device checks the
	//! caller's record, never its own copy.
	SVezirariCreationParameters(const SVezirariCreationParameters& other)
		: SDKVersion(VEZIRARI_SDK_VERSION)
	{
		*this = other;
	}

	SVezirariCreationParameters& operator=(const SVezirariCreationParameters& other)
	{
		DriverType = other.DriverType;
		WindowSize = other.WindowSize;
		Bits = other.Bits;
		ZBufferBits = other.ZBufferBits;
		Fullscreen = other.Fullscreen;
		Stencilbuffer = other.Stencilbuffer;
		Vsync = other.Vsync;
		AntiAlias = other.AntiAlias;
		EventReceiver = other.EventReceiver;
		WindowId = other.WindowId;
		SDKVersion = VEZIRARI_SDK_VERSION;
		return *this;
	}

	//! A video::E_DRIVER_TYPE: EDT_NULL (0) or EDT_OGLES1 (9). Kept as a plain
	//! number because callers may name types the platform refuses (16, 24...).
	s32 DriverType;
	//! The window's and the render target's size, width then height.
	core::dimension2d<s32> WindowSize;
	//! Requested colour depth; the window takes the display's.
	u8 Bits;
	//! Depth-buffer bits of the GL context.
	u8 ZBufferBits;
	bool Fullscreen;
	bool Stencilbuffer;
	bool Vsync;
	bool AntiAlias;
	//! Sees every event first; not owned.
	IEventReceiver* EventReceiver;
	//! An existing window surface; kept by the device, used by nothing.
	void* WindowId;
	//! The version the caller was built against.
	const c8* SDKVersion;
};

} // namespace ruv

#endif
