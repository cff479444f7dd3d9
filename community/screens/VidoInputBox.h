#ifndef VIDO_SCREENS_VIDO_INPUT_BOX_H_INCLUDED
#define VIDO_SCREENS_VIDO_INPUT_BOX_H_INCLUDED

// The on-screen keyboard of the text entry screens: three rows of character
// keys in the layout of the UI language (AZERTY, QWERTZ or QWERTY) or of
// symbols, a shift, a letters/symbols switch, a space bar, a delete and an OK
// key. It keeps the text typed so far and reports OK to its observer as a click
// of menu id 1; it neither draws the text nor limits its length.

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
		LAYOUT_SIZE = 50,
		KEY_WIDTH = 44,
		KEY_HEIGHT = 36,
		KEY_PITCH = 48,
		ROW_PITCH = 40
	};
	//! What the latest event holds down.
	enum
	{
		PRESSED_NONE,
		PRESSED_CHAR,
		PRESSED_DELETE,
		PRESSED_SPACE,
		PRESSED_SHIFT,
		PRESSED_MODE,
		PRESSED_OK
	};
	//! What the "^" key types: the service's mail domain.
	static const char* const MAIL_DOMAIN;

	//! x is not used: the keys have fixed columns; y is the top of the first row.
	VidoInputBox(int x, int y, vido::QuillonObserver* observer);
	virtual ~VidoInputBox();

	//! 0 not for the keyboard, 1 a key held or a mode, case or OK key acted,
	//! 2 the text grew, 3 the text shrank.
	int updateInputBox(vido::_event event);
	void showTextBox(VidoStateHandler* handler);
	//! The text; "" before any typing.
	char* getInputBoxString();
	//! A copy; null or "" leaves no text.
	void setInputBoxString(const char* text);
	void deleteTextInTextBox();

	int getLength() const { return m_length; }
	bool IsLetters() const { return m_letters; }
	bool IsLowerCase() const { return m_lower; }
	const char* GetLayout() const { return m_layout; }
	int GetPressedKind() const { return m_pressedKind; }
	int GetPressedKey() const { return m_pressedKey; }
	//! Keys of the current layout, their rectangles and characters.
	int GetKeyCount() const;
	vido::_TouchRect GetKeyRect(int key) const;
	char GetKeyChar(int key) const { return KeyChar(m_layout, key); }

private:
	VidoInputBox(const VidoInputBox&) = delete;
	VidoInputBox& operator=(const VidoInputBox&) = delete;
	//! The key characters of a layout, "|<digit>" row breaks left out.
	static int KeyCount(const char* layout);
	static char KeyChar(const char* layout, int key);
	static vido::_TouchRect* KeyRects(const char* layout, int y);
	void Append(const char* text);
	void RemoveLast();

	const char* m_layout;
	char* m_lower_layout;
	char* m_upper_layout;
	char* m_symbol_layout;
	vido::_TouchRect* m_rects;
	vido::_TouchRect* m_letterRects;
	vido::_TouchRect* m_symbolRects;
	vido::_TouchRect m_deleteRect;
	vido::_TouchRect m_spaceRect;
	vido::_TouchRect m_shiftRect;
	vido::_TouchRect m_modeRect;
	vido::_TouchRect m_okRect;
	int m_pressedKind;
	int m_pressedKey;
	char* m_text;
	int m_length;
	bool m_letters;
	bool m_lower;
	vido::QuillonObserver* m_observer;
};

#endif
