// A device for the game's 2D benchmarks: the platform device with the null
// video driver, whose video driver is replaced by a null driver that counts
// the 2D images it is asked to draw (and draws none).
#ifndef KV_BENCH_SUPPORT_COUNTINGDEVICE_H_INCLUDED
#define KV_BENCH_SUPPORT_COUNTINGDEVICE_H_INCLUDED

#include "engine/device/VezirariDevice.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/EDriverTypes.h"
#include "engine/image/IImage.h"
#include "engine/video/ITexture.h"

#include <cstdint>

namespace kvbench
{

//! A texture of the image's size that holds no pixels.
class CountedTexture : public ruv::video::ITexture
{
public:
	CountedTexture(const char* name, const ruv::core::dimension2d<ruv::s32>& size) : ITexture(name), Size(size) {}
	void* lock(bool) override { return nullptr; }
	void unlock() override {}
	const ruv::core::dimension2d<ruv::s32>& getOriginalSize() const override { return Size; }
	const ruv::core::dimension2d<ruv::s32>& getSize() const override { return Size; }
	ruv::video::E_DRIVER_TYPE getDriverType() const override { return ruv::video::EDT_NULL; }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return ruv::video::ECF_A8R8G8B8; }
	ruv::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}
	ruv::core::dimension2d<ruv::s32> Size;
};

class CountingDriver : public ruv::video::CNullDriver
{
public:
	explicit CountingDriver(ruv::io::IFileSystem* files)
	    : CNullDriver(files, ruv::core::dimension2d<ruv::s32>(480, 320))
	{
	}
	void draw2DImage(const ruv::video::ITexture* texture, const ruv::core::rect<ruv::s32>& dest,
	                 const ruv::core::rect<ruv::s32>& source, const ruv::core::rect<ruv::s32>* clip,
	                 const ruv::video::SColor* colors, bool alpha) override
	{
		++Images;
		CNullDriver::draw2DImage(texture, dest, source, clip, colors, alpha);
	}
	using CNullDriver::draw2DImage;
	uint64_t Images = 0;

protected:
	// the null driver makes no textures; the sprites need one to draw at all
	ruv::video::ITexture* createDeviceDependentTexture(ruv::video::IImage* image, const ruv::c8* name) override
	{
		return new CountedTexture(name, image->getDimension());
	}
};

//! Forwards everything to a null-driver device but the video driver.
class CountingDevice : public ruv::VezirariDevice
{
public:
	CountingDevice()
	    : Inner(ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(480, 320))),
	      Driver(new CountingDriver(Inner->getFileSystem()))
	{
	}
	~CountingDevice() override
	{
		Driver->drop();
		Inner->drop();
	}

	bool run() override { return Inner->run(); }
	void yield() override { Inner->yield(); }
	void sleep(ruv::u32 ms, bool pause) override { Inner->sleep(ms, pause); }
	ruv::video::IVideoDriver* getVideoDriver() override { return Driver; }
	ruv::io::IFileSystem* getFileSystem() override { return Inner->getFileSystem(); }
	ruv::gui::IGUIEnvironment* getGUIEnvironment() override { return Inner->getGUIEnvironment(); }
	ruv::scene::ISceneManager* getSceneManager() override { return Inner->getSceneManager(); }
	ruv::gui::ICursorControl* getCursorControl() override { return Inner->getCursorControl(); }
	ruv::ILogger* getLogger() override { return Inner->getLogger(); }
	ruv::video::IVideoModeList* getVideoModeList() override { return Inner->getVideoModeList(); }
	ruv::IOSOperator* getOSOperator() override { return Inner->getOSOperator(); }
	ruv::ITimer* getTimer() override { return Inner->getTimer(); }
	void setWindowCaption(const wchar_t* text) override { Inner->setWindowCaption(text); }
	bool isWindowActive() const override { return Inner->isWindowActive(); }
	bool isWindowFocused() const override { return Inner->isWindowFocused(); }
	bool isWindowMinimized() const override { return Inner->isWindowMinimized(); }
	bool isFullscreen() const override { return Inner->isFullscreen(); }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return Inner->getColorFormat(); }
	void closeDevice() override { Inner->closeDevice(); }
	const ruv::c8* getVersion() const override { return Inner->getVersion(); }
	void setEventReceiver(ruv::IEventReceiver* r) override { Inner->setEventReceiver(r); }
	ruv::IEventReceiver* getEventReceiver() override { return Inner->getEventReceiver(); }
	void postEventFromUser(const ruv::SEvent& e) override { Inner->postEventFromUser(e); }
	void setInputReceivingSceneManager(ruv::scene::ISceneManager* s) override
	{
		Inner->setInputReceivingSceneManager(s);
	}
	void setResizeAble(bool resize) override { Inner->setResizeAble(resize); }

	ruv::VezirariDevice* Inner;
	CountingDriver* Driver;
};

} // namespace kvbench

#endif
