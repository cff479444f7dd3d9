#ifndef RUV_WIDGETS_GUIINPUTCODES_H_INCLUDED
#define RUV_WIDGETS_GUIINPUTCODES_H_INCLUDED

// The device's mouse input kinds and key codes that the widgets handle.

namespace ruv
{
namespace gui
{
namespace input
{

enum
{
	MousePressed = 0,
	MouseReleased = 3,
	MouseMoved = 6,
	MouseWheel = 7
};

enum
{
	KeyBackspace = 8,
	KeyTab = 9,
	KeyReturn = 13,
	KeyShift = 16,
	KeyEscape = 27,
	KeySpace = 32,
	KeyPageUp = 33,
	KeyPageDown = 34,
	KeyEnd = 35,
	KeyHome = 36,
	KeyLeft = 37,
	KeyUp = 38,
	KeyRight = 39,
	KeyDown = 40,
	KeyDelete = 46,
	KeyA = 65,
	KeyC = 67,
	KeyN = 78,
	KeyV = 86,
	KeyX = 88,
	KeyY = 89,
	KeyF1 = 112,
	KeyF24 = 135
};

} // namespace input
} // namespace gui
} // namespace ruv

#endif
