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
	va_list again;
	va_copy(again, args);
	const int n = std::vsnprintf(nullptr, 0, format, args);
	va_end(args);
	const long long room = static_cast<long long>(m_capacity) - static_cast<long long>(m_text.size());
	if (n < 0 || n >= room)
		m_fits = false;
	else
	{
		const size_t at = m_text.size();
		m_text.resize(at + static_cast<size_t>(n));
		std::vsnprintf(&m_text[at], static_cast<size_t>(n) + 1, format, again);
	}
	va_end(again);
	return *this;
}

QUILLON_NAMESPACE_END
