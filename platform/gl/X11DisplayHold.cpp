#include "platform/gl/X11DisplayHold.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform
{

namespace
{
// a server's reset takes a few milliseconds; two seconds of tries is far more
const int Tries = 100;
const long PauseNs = 20L * 1000 * 1000;

bool usesX11()
{
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display)
		return false;
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	return !driver || !*driver || std::strcmp(driver, "x11") == 0;
}
} // namespace

X11DisplayHold::X11DisplayHold()
{
	if (!usesX11())
		return;
	for (int attempt = 0; attempt < Tries; ++attempt)
	{
		Display = XOpenDisplay(nullptr);
		if (Display)
			return;
		const timespec pause = {0, PauseNs};
		nanosleep(&pause, nullptr);
	}
}

X11DisplayHold::~X11DisplayHold()
{
	if (Display)
		XCloseDisplay(static_cast< ::Display*>(Display));
}

} // namespace platform
