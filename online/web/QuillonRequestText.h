#ifndef ONLINE_WEB_QUILLON_REQUEST_TEXT_H_INCLUDED
#define ONLINE_WEB_QUILLON_REQUEST_TEXT_H_INCLUDED

// A component's request text, built piece by piece in its fixed buffer. A piece
// that would not fit spoils the text instead of overrunning the buffer; a spoilt
// text is never sent.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class QuillonRequestText
{
public:
	QuillonRequestText() { m_text[0] = 0; }
	//! Appends the printf-formatted piece.
	QuillonRequestText& Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
	bool Fits() const { return m_fits; }
	char* Text() { return m_text; }
	int Length() const { return m_length; }

private:
	char m_text[kQlRequestTextSize];
	int m_length = 0;
	bool m_fits = true;
};

//! A text argument as the request formats it: absent reads as empty.
inline const char* QlText(const char* s) { return s ? s : ""; }

QUILLON_NAMESPACE_END

#endif
