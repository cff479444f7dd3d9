#include "online/web/QuillonRecord.h"

#include "online/port/QuillonDebug.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
//! At most max bytes of text of the given length, ending on a whole UTF-8
//! character: a cut value never ends in half a character.
size_t wholeCharacters(const char* text, size_t length, size_t max)
{
	if (length <= max)
		return length;
	auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
	size_t n = max;
	int back = 0;
	for (; back < 3 && n > 0 && continuation(text[n]); ++back)
		--n;
	return back > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0xC0 ? n : max;
}
} // namespace

QlOwnedText QlKeep(const char* text, int capacity)
{
	if (!text || capacity <= 0)
		return nullptr;
	const size_t kept = wholeCharacters(text, std::strlen(text), static_cast<size_t>(capacity) - 1);
	QlOwnedText copy(new char[kept + 1]);
	std::memcpy(copy.get(), text, kept);
	copy[kept] = 0;
	return copy;
}

QlOwnedText QlKeepWhole(const char* text)
{
	if (!text)
		return nullptr;
	const size_t length = std::strlen(text);
	QlOwnedText copy(new char[length + 1]);
	std::memcpy(copy.get(), text, length + 1);
	return copy;
}

void QlCopyInto(char* out, int size, const char* text)
{
	if (!out || size <= 0)
		return;
	const size_t kept = text ? wholeCharacters(text, std::strlen(text), static_cast<size_t>(size) - 1) : 0;
	if (kept)
		std::memcpy(out, text, kept);
	out[kept] = 0;
}

void QlAdjustAvatarId(char* id, int size, const char* updateTime)
{
	if (!id || id[0] != 's' || size <= 0)
		return;
	// the appended time is cut at the id's capacity
	size_t length = std::strlen(id);
	for (const char* p = "-"; *p && length + 1 < static_cast<size_t>(size); ++p)
		id[length++] = *p;
	for (const char* p = updateTime ? updateTime : ""; *p && length + 1 < static_cast<size_t>(size); ++p)
		id[length++] = *p;
	id[length] = 0;
	for (char* p = id; *p; ++p)
		if (*p == ':')
			*p = '@';
}

long long QlCountFields(const char* text, char separator)
{
	long long count = 1;
	if (text)
		for (const char* p = text; *p; ++p)
			count += *p == separator;
	return count;
}

int QlBoundListCount(long long count, const char* what)
{
	if (count < 0)
		return 0;
	if (count > kQlMaxListCount)
	{
		QL_DEBUG_OUT("%s: %d entries kept of a longer list\n", what, kQlMaxListCount);
		return kQlMaxListCount;
	}
	return static_cast<int>(count);
}

QUILLON_NAMESPACE_END
