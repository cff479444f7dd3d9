#ifndef GAME_INPUT_KEYBOARD_H_INCLUDED
#define GAME_INPUT_KEYBOARD_H_INCLUDED

//! The state of one text entry through the phone's keyboard and the hidden
//! edit box: the text, edit mode, a changed flag the frame applies, the password
//! flag and the kind of text, which sets the length limit.
class Keyboard
{
public:
	enum Mode
	{
		MODE_TEXT = 0,
		MODE_PASSWORD = 1,
		MODE_EMAIL = 2
	};

	Keyboard();
	Keyboard(const Keyboard& other);
	Keyboard& operator=(const Keyboard& other);
	~Keyboard();

	//! Starts an entry: an empty text when there is none, edit mode and changed set.
	void ShowKeyboard();
	//! Null leaves no text; a longer text is cut to the limit.
	void SetKeyboardText(const char* text);
	const char* GetKeyboardText() const { return Text; }
	int GetMaxTextLength() const { return Mode == MODE_EMAIL ? 255 : 15; }

	char* Text;
	bool EditMode;
	bool Changed;
	bool Password;
	//! Where the menu page wants the keyboard, in pixels.
	int X;
	int Y;
	int Width;
	int Height;
	int Mode;
};

#endif
