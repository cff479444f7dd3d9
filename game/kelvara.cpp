// The program's entry. Until the application shell lands it creates the engine
// device (the game's 320x480 window, or headless without a display), runs the
// device's loop clearing frames, and exits when the window is closed or Escape
// is pressed (headless: after about a second of frames).

#include "engine/device/DeviceGLContext.h"
#include "engine/os/IEventReceiver.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/IVideoDriver.h"
#include "game/menu/SwfFileFunctions.h"
#include "platform/gl/GLContext.h"

#include <SDL/SDL.h>

#include <cstdio>

namespace
{

// The renderer the game asks for: OpenGL ES 1.1.
const ruv::video::E_DRIVER_TYPE DriverType = ruv::video::EDT_OGLES1;

class QuitOnEscape : public ruv::IEventReceiver
{
public:
	bool OnEvent(const ruv::SEvent& event) override
	{
		if (event.EventType == ruv::EET_KEY_INPUT_EVENT && event.KeyInput.Key == 27 && Device)
			Device->closeDevice();
		return false;
	}

	ruv::VezirariDevice* Device = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
	RegisterSwfFileFunctions();

	QuitOnEscape receiver;
	ruv::VezirariDevice* device =
		ruv::createDevice(DriverType, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false, false, false, &receiver);
	if (!device)
	{
		std::fprintf(stderr, "could not create the engine device\n");
		return 1;
	}
	receiver.Device = device;
	SDL_WM_SetCaption("Kelvara", "Kelvara");

	const platform::GLContext* gl = ruv::getDeviceGLContext();
	const bool windowed = gl && gl->kind() == platform::GLContext::WINDOW;
	std::printf("engine device %s, driver %d (%s)\n", device->getVersion(), (int)DriverType,
		windowed ? "window" : "headless");

	for (unsigned frame = 0; device->run(); ++frame)
	{
		if (device->isWindowMinimized())
		{
			device->yield();
			continue;
		}
		ruv::video::IVideoDriver* driver = device->getVideoDriver();
		const unsigned t = frame % 90;
		driver->setClearColor(ruv::video::SColor(255, 25, 25 + t, 51));
		driver->beginScene();
		driver->endScene();
		// presents the frame and clears for the next one
		driver->swapBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		SDL_Delay(30);
		if (!windowed && frame >= 30)
			device->closeDevice();
	}
	device->drop();
	return 0;
}
