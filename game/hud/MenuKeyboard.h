#ifndef GAME_HUD_MENUKEYBOARD_H_INCLUDED
#define GAME_HUD_MENUKEYBOARD_H_INCLUDED

//! The menu page that edits a text field through the application's keyboard.
class MenuKeyboard
{
public:
	static constexpr int FieldSize = 256;

	//! kind: "password", "email" or anything else for plain text.
	void StartEntry(const char* kind);
	//! Copies the hidden edit box's text, cut to the keyboard's limit, into the field.
	void Update();
	//! Clears the field and the keyboard text and has the application drop the keyboard.
	void EndEntry();

	char Field[FieldSize] = {};
};

#endif
