#ifndef VIDO_SCREENS_VIDO_INPUT_BOX_H_INCLUDED
#define VIDO_SCREENS_VIDO_INPUT_BOX_H_INCLUDED

// The on-screen keyboard of the text entry screens: its position, the observer
// its enter key reports to, and the text typed so far.

#include "community/graphics/VidoTouchEvent.h"

class VidoStateHandler;

namespace vido
{
class QuillonObserver;
}

class VidoInputBox
{
public:
	enum
	{
		MAX_TEXT = 255
	};

	VidoInputBox(int x, int y, vido::QuillonObserver* observer);
	~VidoInputBox() {}

	char* getInputBoxString() { return m_text; }
	//! Keeps at most MAX_TEXT characters; null empties the text.
	void setInputBoxString(char* text);
	void showTextBox(VidoStateHandler* handler);
	//! 0 when the event is not on the keyboard, 1 used without change, 2 a
	//! character added, 3 one deleted.
	int updateInputBox(vido::_event event);

private:
	int m_x, m_y;
	vido::QuillonObserver* m_observer;
	char m_text[MAX_TEXT + 1];
};

#endif
