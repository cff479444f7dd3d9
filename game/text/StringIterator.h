#ifndef GAME_TEXT_STRINGITERATOR_H_INCLUDED
#define GAME_TEXT_STRINGITERATOR_H_INCLUDED

//! Steps through a text stored as 8-bit bytes, or as 16-bit little-endian
//! characters when it starts with the mark 0xFF 0xFE.
class StringIterator
{
public:
	//! forceWide reads 16-bit characters even without the mark.
	explicit StringIterator(const char* text, bool forceWide = false);

	//! The byte for 8-bit text; for 16-bit text the low byte alone when the high
	//! byte is 2, else low + 256 * high.
	int operator*() const;
	StringIterator operator++(int);
	StringIterator& operator++();

	const char* Position() const { return Current; }

	static bool IsUnicode(const char* text);
	//! The text after the mark.
	static const char* Start(const char* text);
	//! The characters before the terminator (a zero byte, or a zero 16-bit character).
	static int Length(const char* text);
	//! The index of the first character c, -1 when absent.
	static int StrChr(const char* text, int c);

private:
	const char* Current;
	int Step;
};

//! The index of the last c in a wide text, -1 when absent.
int findLast(const wchar_t* text, wchar_t c);

#endif
