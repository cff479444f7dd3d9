#ifndef ONLINE_PORT_QUILLON_FIELD_CURSOR_H_INCLUDED
#define ONLINE_PORT_QUILLON_FIELD_CURSOR_H_INCLUDED

// Reads the separated fields of a text in order, as getValue reads them by index
// (the same cut copies, the empty text past the end), but in one pass over the
// text: list replies of thousands of fields stay linear.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class QuillonFieldCursor
{
public:
	explicit QuillonFieldCursor(const char* text, char separator = '|') : m_next(text), m_separator(separator) {}

	//! Copies the next field into out, cut to outSize bytes with the terminator;
	//! returns out.
	char* Next(char* out, int outSize);
	//! Passes over the next field.
	void Skip();
	//! Passes over fields until the next one read is field index.
	void Seek(int index);
	//! The index of the next field to be read.
	int Index() const { return m_index; }

private:
	//! The next field's start and length; moves past it.
	const char* take(int& length);

	const char* m_next;
	char m_separator;
	int m_index = 0;
};

QUILLON_NAMESPACE_END

#endif
