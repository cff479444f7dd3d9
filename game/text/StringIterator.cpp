#include "game/text/StringIterator.h"

StringIterator::StringIterator(const char* text, bool forceWide)
{
	const bool marked = IsUnicode(text);
	Current = marked ? text + 2 : text;
	Step = marked || forceWide ? 2 : 1;
}

int StringIterator::operator*() const
{
	const unsigned char low = (unsigned char)Current[0];
	if (Step == 1)
		return low;
	const unsigned char high = (unsigned char)Current[1];
	return high == 2 ? low : low + 256 * high;
}

StringIterator StringIterator::operator++(int)
{
	StringIterator before = *this;
	Current += Step;
	return before;
}

StringIterator& StringIterator::operator++()
{
	Current += Step;
	return *this;
}

bool StringIterator::IsUnicode(const char* text)
{
	return (unsigned char)text[0] == 0xFF && (unsigned char)text[1] == 0xFE;
}

const char* StringIterator::Start(const char* text)
{
	return IsUnicode(text) ? text + 2 : text;
}

int StringIterator::Length(const char* text)
{
	int n = 0;
	for (StringIterator it(text); *it != 0; ++it)
		++n;
	return n;
}

int StringIterator::StrChr(const char* text, int c)
{
	int i = 0;
	for (StringIterator it(text); *it != 0; ++it, ++i)
		if (*it == c)
			return i;
	return -1;
}

int findLast(const wchar_t* text, wchar_t c)
{
	int last = -1;
	for (int i = 0; text[i]; ++i)
		if (text[i] == c)
			last = i;
	return last;
}
