#ifndef ONLINE_WEB_QUILLON_REQUEST_TEXT_H_INCLUDED
#define ONLINE_WEB_QUILLON_REQUEST_TEXT_H_INCLUDED

// A component's request text, built piece by piece up to the capacity of its
// buffer. A piece that would not fit spoils the text instead of overrunning the
// buffer; a spoilt text is never sent.

#include "online/port/QuillonBuild.h"

#include <string>

QUILLON_NAMESPACE_BEGIN

class QuillonRequestText
{
public:
	//! capacity counts the terminating zero, as the size of a buffer does.
	explicit QuillonRequestText(int capacity = kQlRequestTextSize) : m_capacity(capacity) {}
	//! Appends the printf-formatted piece.
	QuillonRequestText& Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
	bool Fits() const { return m_fits; }
	char* Text() { return &m_text[0]; }
	int Length() const { return static_cast<int>(m_text.size()); }

private:
	std::string m_text;
	int m_capacity;
	bool m_fits = true;
};

//! A text argument as the request formats it: absent reads as empty.
inline const char* QlText(const char* s) { return s ? s : ""; }

//! Stands for a password in trace lines: a password is never printed.
inline constexpr char kHiddenPassword[] = "****";
//! A password as trace lines show it: hidden, or empty when there is none.
inline const char* QlShownPassword(const char* password) { return password && password[0] ? kHiddenPassword : ""; }

QUILLON_NAMESPACE_END

#endif
