#ifndef PLATFORM_GL_X11DISPLAYHOLD_H_INCLUDED
#define PLATFORM_GL_X11DISPLAYHOLD_H_INCLUDED

// A connection of our own to the X display that SDL 1.2 is about to open.
//
// An X server such as Xvfb starts over whenever its last client leaves, and
// refuses connections while it does. SDL 1.2 first probes the display (it
// connects and disconnects) and then connects for good: on a server with no
// other client the probe's disconnect starts the reset, and SDL's real
// connection is refused ("Couldn't open X11 display") about one start in ten.
// Holding a connection across SDL's start keeps the server from resetting; the
// hold itself waits out a reset that the previous client's exit started.

namespace platform
{

class X11DisplayHold
{
public:
	//! Connects when SDL will use the X11 driver (SDL_VIDEODRIVER unset or
	//! "x11" and DISPLAY set); otherwise holds nothing.
	X11DisplayHold();
	~X11DisplayHold();

private:
	X11DisplayHold(const X11DisplayHold&) = delete;
	X11DisplayHold& operator=(const X11DisplayHold&) = delete;

	void* Display = nullptr;
};

} // namespace platform

#endif
