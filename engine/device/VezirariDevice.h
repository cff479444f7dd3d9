#ifndef RUV_DEVICE_VEZIRARIDEVICE_H_INCLUDED
#define RUV_DEVICE_VEZIRARIDEVICE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/ruvTypes.h"
#include "engine/image/EColorFormat.h"
#include "engine/video/EDriverTypes.h"

namespace ruv
{

class ILogger;
class IEventReceiver;
class IOSOperator;
class ITimer;
struct SEvent;
struct SVezirariCreationParameters;

namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
class IVideoModeList;
} // namespace video
namespace gui
{
class IGUIEnvironment;
class ICursorControl;
} // namespace gui
namespace scene
{
class ISceneManager;
} // namespace scene

//! The engine device: the first engine object a program makes, owner of every
//! engine service. Its construction sizes the renderer's process buffer heap for
//! the first living device, and the last one to go frees it.
class VezirariDevice : public virtual IReferenceCounted
{
public:
	VezirariDevice();
	virtual ~VezirariDevice();

	//! Pumps the platform's events; false once the device is closed.
	virtual bool run() = 0;
	virtual void yield() = 0;
	virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual io::IFileSystem* getFileSystem() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
	virtual scene::ISceneManager* getSceneManager() = 0;
	virtual gui::ICursorControl* getCursorControl() = 0;
	virtual ILogger* getLogger() = 0;
	virtual video::IVideoModeList* getVideoModeList() = 0;
	virtual IOSOperator* getOSOperator() = 0;
	virtual ITimer* getTimer() = 0;

	virtual void setWindowCaption(const wchar_t* text) = 0;
	virtual bool isWindowActive() const = 0;
	virtual bool isWindowFocused() const = 0;
	virtual bool isWindowMinimized() const = 0;
	virtual bool isFullscreen() const = 0;
	virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
	virtual void closeDevice() = 0;
	virtual const c8* getVersion() const = 0;

	virtual void setEventReceiver(IEventReceiver* receiver) = 0;
	virtual IEventReceiver* getEventReceiver() = 0;
	virtual void postEventFromUser(const SEvent& event) = 0;
	virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;

	virtual void setResizeAble(bool resize = false) = 0;
	//! Screen capture does not exist on this platform.
	virtual void setScreenCapture(bool enable) {}

	//! The number of devices alive in the process.
	static s32 ProcessBufferInitCount;
};

//! Makes the platform device for the record; null when it has no video driver
//! although one other than the null driver was asked for.
VezirariDevice* createDeviceEx(const SVezirariCreationParameters& parameters);

//! Makes a device with the usual defaults for the remaining settings.
VezirariDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize,
	u32 bits = 16, bool fullscreen = false, bool stencilbuffer = false, bool vsync = false,
	IEventReceiver* receiver = nullptr);

} // namespace ruv

#endif
