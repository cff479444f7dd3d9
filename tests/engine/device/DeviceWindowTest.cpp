// The device on a real X11 window: a private Xvfb server when no display is set.

#include "engine/core/ruvMemory.h"
#include "engine/device/VezirariDevice.h"
#include "engine/os/CLogger.h"
#include "engine/os/os.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "platform/gl/GLContext.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// One attempt on a display of its own; the reason when it fails, empty on success.
std::string openDeviceWindowOnce(bool& skipped)
{
	skipped = false;
	kvtest::XServer server;
	if (!std::getenv("DISPLAY"))
	{
		// without keeping alive the server starts over whenever its last client leaves, and
		// refuses connections meanwhile: this test's own probe below would race the device
		std::string why;
		if (!server.start("640x480x24", true, why))
		{
			skipped = true;
			return "no X display: " + why;
		}
		setenv("DISPLAY", server.display().c_str(), 1);
	}
	setenv("SDL_VIDEODRIVER", "x11", 1);
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		skipped = true;
		return std::string("SDL cannot open the X display: ") + SDL_GetError();
	}
	SDL_Quit();

	ruv::VezirariDevice* dev = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480));
	if (!dev)
		return std::string("no device: ") + platform::GLContext::lastError();
	std::string failure;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	platform::GLContext* gl = ruv::getDeviceGLContext();
	if (!dev->getVideoDriver())
		failure = "no video driver";
	else if (SDL_GetWMInfo(&info) <= 0)
		failure = "SDL did not open an X11 window";
	else if (!gl || gl->kind() != platform::GLContext::WINDOW)
		failure = "no GL context on the window";
	else if (!ruv::swapDeviceGLBuffers() || !dev->run())
		failure = "the window did not present or pump";
	dev->drop();
	if (failure.empty() && ruv::getDeviceGLContext() != nullptr)
		failure = "the GL context outlived the device";
	return failure;
}

TEST(DeviceWindow, OpensAWindowWithAGLESContextOnX11)
{
	// the device's log lines go to the test's output, to tell why an attempt failed
	ruv::CLogger* logger = new (ruv::EMH_DEFAULT) ruv::CLogger(nullptr);
	ruv::os::Printer::Logger = logger;

	// A private X server shares the machine with whatever else starts one at the
	// same moment; a failed attempt is tried again on a fresh server.
	const bool ownServer = !std::getenv("DISPLAY");
	std::string failures;
	bool skipped = false;
	bool opened = false;
	for (int attempt = 0; attempt < 3 && !opened; ++attempt)
	{
		if (ownServer)
			unsetenv("DISPLAY");
		const std::string why = openDeviceWindowOnce(skipped);
		opened = why.empty();
		if (!opened)
			failures += "attempt " + std::to_string(attempt + 1) + ": " + why + "\n";
	}
	ruv::os::Printer::Logger = nullptr;
	logger->drop();
	if (!opened && skipped)
		GTEST_SKIP() << failures;
	EXPECT_TRUE(opened) << failures;
}

} // namespace
