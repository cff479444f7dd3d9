#include "online/port/QuillonConfigFile.h"

#include "online/port/QuillonFile.h"
#include "online/port/QuillonPort.h"

#include <algorithm>
#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
// Copies [from, to) without its leading spaces, cut to size - 1 characters.
void copyTrimmed(const char* from, const char* to, char* out, int size)
{
	while (from < to && *from == ' ')
		++from;
	const size_t n = std::min(static_cast<size_t>(to - from), static_cast<size_t>(size - 1));
	std::memcpy(out, from, n);
	out[n] = 0;
}
} // namespace

bool QuillonConfigFile::Open(const char* path)
{
	m_text.clear();
	m_pos = 0;
	m_ended = false;
	const int handle = QL_API_FILE_OPEN(path, "r");
	if (!handle)
		return false;
	const int length = QL_API_FILE_GET_LENGTH(handle);
	// a folder or a device answers with no length that fits; nothing is read then
	const bool fits = length >= 0 && length <= kQlMaxConfigFile;
	if (fits)
	{
		m_text.assign(static_cast<size_t>(length) + 1, 0);
		const int got = length > 0 ? QL_API_FILE_READ(m_text.data(), 1, length, handle) : 0;
		m_text.resize(static_cast<size_t>(got > 0 ? got : 0) + 1, 0);
		// a NUL byte ends the text
		m_text.resize(std::strlen(m_text.data()));
	}
	QL_API_FILE_CLOSE(handle);
	return fits;
}

bool QuillonConfigFile::Next(char (&key)[kQlConfigKeySize], char (&value)[kQlConfigValueSize])
{
	key[0] = 0;
	value[0] = 0;
	while (!m_ended && m_pos < m_text.size())
	{
		const char* begin = m_text.data() + m_pos;
		const char* end = m_text.data() + m_text.size();
		const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
		const char* lineEnd = lf ? lf : end;
		m_pos = lf ? static_cast<size_t>(lf - m_text.data()) + 1 : m_text.size();
		if (lineEnd > begin && lineEnd[-1] == '\r')
		{
			if (lineEnd - begin == 1 && m_skipCrLines)
				continue;
			--lineEnd;
		}
		if (lineEnd == begin)
			break;
		const char* colon = static_cast<const char*>(std::memchr(begin, ':', static_cast<size_t>(lineEnd - begin)));
		copyTrimmed(begin, colon ? colon : lineEnd, key, kQlConfigKeySize);
		if (colon)
			copyTrimmed(colon + 1, lineEnd, value, kQlConfigValueSize);
		return true;
	}
	m_ended = true;
	return false;
}

QUILLON_NAMESPACE_END
