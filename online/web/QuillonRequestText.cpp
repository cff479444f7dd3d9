#include "online/web/QuillonRequestText.h"

#include <cstdarg>
#include <cstdio>

QUILLON_NAMESPACE_BEGIN

QuillonRequestText& QuillonRequestText::Append(const char* format, ...)
{
	if (!m_fits)
		return *this;
	va_list args;
	va_start(args, format);
	const int room = kQlRequestTextSize - m_length;
	const int n = std::vsnprintf(m_text + m_length, static_cast<size_t>(room), format, args);
	va_end(args);
	if (n < 0 || n >= room)
	{
		m_fits = false;
		m_text[m_length] = 0;
	}
	else
		m_length += n;
	return *this;
}

QUILLON_NAMESPACE_END
