#include "game/hud/MenuKeyboard.h"

#include "engine/gui/IGUIEditBox.h"
#include "game/app/Application.h"
#include "game/input/Keyboard.h"

#include <cstring>

void MenuKeyboard::StartEntry(const char* kind)
{
	Application* app = Application::s_instance;
	if (!app)
		return;
	Keyboard* keyboard = app->GetKeyboard();
	const bool password = kind && !std::strcmp(kind, "password");
	keyboard->Mode = password ? Keyboard::MODE_PASSWORD : kind && !std::strcmp(kind, "email") ? Keyboard::MODE_EMAIL
																							  : Keyboard::MODE_TEXT;
	keyboard->Password = password;
	keyboard->ShowKeyboard();
}

void MenuKeyboard::Update()
{
	Application* app = Application::s_instance;
	if (!app || !app->GetEditBox() || !app->IsKeyboardInEditMode())
		return;
	const wchar_t* text = app->GetEditBox()->getText();
	Keyboard* keyboard = app->GetKeyboard();
	int limit = keyboard->GetMaxTextLength();
	if (limit > FieldSize - 1)
		limit = FieldSize - 1;
	int n = 0;
	for (; text && text[n] && n < limit; ++n)
		Field[n] = (char)text[n];
	Field[n] = 0;
	keyboard->SetKeyboardText(Field);
}

void MenuKeyboard::EndEntry()
{
	Field[0] = 0;
	Application* app = Application::s_instance;
	if (!app)
		return;
	app->GetKeyboard()->SetKeyboardText(nullptr);
	app->RemoveKeyboard();
}
