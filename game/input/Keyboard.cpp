#include "game/input/Keyboard.h"

#include <cstring>

namespace
{
char* duplicate(const char* text, size_t length)
{
	char* copy = new char[length + 1];
	std::memcpy(copy, text, length);
	copy[length] = 0;
	return copy;
}
} // namespace

Keyboard::Keyboard() : Text(nullptr), EditMode(false), Changed(false), Password(false), X(0), Y(0), Width(100), Height(60), Mode(0)
{
}

Keyboard::Keyboard(const Keyboard& other) : Text(nullptr) { *this = other; }

Keyboard& Keyboard::operator=(const Keyboard& other)
{
	if (this == &other)
		return *this;
	delete[] Text;
	Text = other.Text ? duplicate(other.Text, std::strlen(other.Text)) : nullptr;
	EditMode = other.EditMode;
	Changed = other.Changed;
	Password = other.Password;
	X = other.X;
	Y = other.Y;
	Width = other.Width;
	Height = other.Height;
	Mode = other.Mode;
	return *this;
}

Keyboard::~Keyboard() { delete[] Text; }

void Keyboard::ShowKeyboard()
{
	if (!Text)
		Text = duplicate("", 0);
	EditMode = true;
	Changed = true;
}

void Keyboard::SetKeyboardText(const char* text)
{
	delete[] Text;
	Text = nullptr;
	if (!text)
		return;
	size_t length = std::strlen(text);
	if (length > (size_t)GetMaxTextLength())
		length = (size_t)GetMaxTextLength();
	Text = duplicate(text, length);
}
