#include "online/port/QuillonFieldCursor.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

const char* QuillonFieldCursor::take(int& length)
{
	++m_index;
	length = 0;
	const char* start = m_next;
	if (!start || !*start)
		return start;
	const char* p = start;
	while (*p && *p != m_separator)
		++p;
	length = static_cast<int>(p - start);
	m_next = *p ? p + 1 : p;
	return start;
}

char* QuillonFieldCursor::Next(char* out, int outSize)
{
	int length = 0;
	const char* field = take(length);
	if (outSize <= 0)
		return out;
	const int kept = length < outSize - 1 ? length : outSize - 1;
	if (kept > 0)
		std::memcpy(out, field, static_cast<size_t>(kept));
	out[kept] = 0;
	return out;
}

void QuillonFieldCursor::Skip()
{
	int length = 0;
	take(length);
}

void QuillonFieldCursor::Seek(int index)
{
	while (m_index < index)
		Skip();
}

QUILLON_NAMESPACE_END
