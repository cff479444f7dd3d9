#ifndef VIDO_SCREENS_VIDO_STATE_HANDLER_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_HANDLER_H_INCLUDED

// What every screen reaches of the community UI's root: its screen stack, its
// fonts, sprites and drawing context, and a few drawing helpers.

#include "community/graphics/VidoTouchEvent.h"

class CVidoASprite;
class CVidoFont;
class VidoState;

namespace vido
{
class CVidoGraphics;
class CVidoImage;
} // namespace vido

class VidoStateHandler
{
public:
	//! False (the caller keeps the screen) when the stack is full.
	virtual bool PushVidoState(VidoState* screen) = 0;
	//! The popped screen is deleted at the start of the next frame.
	virtual bool PopVidoState(bool switchState) = 0;
	virtual VidoState* GetCurState() = 0;
	virtual void TerminateGame() = 0;
	virtual void ClearScreen() = 0;
	virtual CVidoFont* GetFont(int index) = 0;
	virtual vido::CVidoGraphics* GetGraphics() = 0;
	virtual CVidoASprite* GetASprite(int index) = 0;
	virtual void DrawButton(vido::_TouchRect rect) = 0;
	virtual void DrawImage(vido::CVidoImage* image, int x, int y, int anchor) = 0;

protected:
	// never deleted through the interface
	~VidoStateHandler() = default;
};

#endif
