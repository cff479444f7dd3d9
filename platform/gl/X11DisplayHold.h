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
//
// A connection that reaches the server in the middle of its reset can also be
// taken and never read, and Xlib waits for its answer without end. So a local
// display is first asked, on a socket of our own, to answer a connection setup
// within a pause; one that does not is left and asked again. Only a server that
// answered is opened with Xlib, while the answered connection keeps it from
// starting over in between.

namespace platform
{

class X11DisplayHold
{
public:
	//! Connects when SDL will use the X11 driver (SDL_VIDEODRIVER unset or
	//! "x11" and DISPLAY set); otherwise holds nothing. A local display is
	//! asked up to tries times, each answer awaited waitMs milliseconds.
	explicit X11DisplayHold(int tries = 100, int waitMs = 1000);
	~X11DisplayHold();

	//! Whether a connection is held.
	bool held() const { return Display != nullptr; }

	//! The socket number of a local display ("[unix]:N[.S]"), -1 for any other.
	static int localDisplayNumber(const char* display);
	//! Opens a socket to local display number n and sends it a connection setup
	//! without authorisation: the socket once the server answered it, whatever
	//! its answer, within waitMs; -1 otherwise.
	static int answeredConnection(int number, int waitMs);

private:
	X11DisplayHold(const X11DisplayHold&) = delete;
	X11DisplayHold& operator=(const X11DisplayHold&) = delete;

	void* Display = nullptr;
};

} // namespace platform

#endif
