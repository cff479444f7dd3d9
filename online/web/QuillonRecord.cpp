#include "online/web/QuillonRecord.h"

#include "online/port/QuillonDebug.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

QlOwnedText QlKeep(const char* text, int capacity)
{
	if (!text || capacity <= 0)
		return nullptr;
	const size_t length = std::strlen(text);
	const size_t kept = length < static_cast<size_t>(capacity) ? length : static_cast<size_t>(capacity) - 1;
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
	size_t kept = text ? std::strlen(text) : 0;
	if (kept > static_cast<size_t>(size) - 1)
		kept = static_cast<size_t>(size) - 1;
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
