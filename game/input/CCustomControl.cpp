#include "game/input/CCustomControl.h"

#include <cstring>

CCustomControl::CCustomControl(Type type, int x, int y, int width, int height, bool first, bool second)
	: ControlType(type), X(x), Y(y), Width(width), Height(height), Orientation(true), OptionA(second),
	  OptionB(first), Active(false)
{
}

CCustomControl::~CCustomControl() {}

const char* CCustomControl::GetValue() const { return ""; }

void CCustomControl::SetValue(const char*) {}

CCustomEditBox::CCustomEditBox(int x, int y, int width, int height, bool first, bool second)
	: CCustomControl(TYPE_EDITBOX, x, y, width, height, first, second), Value(), Text(), Password(false)
{
}

void CCustomEditBox::SetValue(const char* value)
{
	// a longer value would run past the fixed buffer
	size_t length = value ? std::strlen(value) : 0;
	if (length > ValueSize - 1)
		length = ValueSize - 1;
	std::memcpy(Value, value ? value : "", length);
	Value[length] = 0;
}

const char* CCustomEditBox::GetText()
{
	const size_t length = std::strlen(Value);
	if (Password)
	{
		std::memset(Text, '*', length);
		Text[length] = 0;
	}
	else
		std::memcpy(Text, Value, length + 1);
	return Text;
}
