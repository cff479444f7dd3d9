#ifndef RUV_IO_ARCHIVEENTRYNAMES_H_INCLUDED
#define RUV_IO_ARCHIVEENTRYNAMES_H_INCLUDED

// Entry naming and lookup shared by the zip and PAK readers: both keep a sorted
// table of entries with a full name, a folder and the key that searches compare.

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

#include <cstring>

namespace ruv
{
namespace io
{

//! Cuts a path down to what follows its last separator ('/' or '\\'); a
//! separator in the first place is kept.
inline void deleteArchivePath(core::stringc& filename)
{
	const c8* s = filename.c_str();
	for (s32 i = static_cast<s32>(filename.size()) - 1; i > 0; --i)
	{
		if (s[i] == '/' || s[i] == '\\')
		{
			filename = filename.subString(static_cast<u32>(i + 1), static_cast<s32>(filename.size()) - i - 1);
			return;
		}
	}
}

//! Fills an entry's folder and lookup key from its full name.
template <class Entry>
void extractArchiveEntryName(Entry& entry, bool foldCase, bool stripPaths)
{
	if (foldCase)
		entry.fullName.makeLower();

	const c8* name = entry.fullName.c_str();
	s32 lastSlash = -1;
	for (s32 i = static_cast<s32>(entry.fullName.size()) - 1; i >= 0; --i)
	{
		if (name[i] == '/')
		{
			lastSlash = i;
			break;
		}
	}

	if (lastSlash > 0)
	{
		entry.folder = entry.fullName.subString(0, lastSlash + 1);
		if (stripPaths)
			entry.lookupName = entry.fullName.subString(static_cast<u32>(lastSlash + 1),
				static_cast<s32>(entry.fullName.size()) - lastSlash - 1);
		else
			entry.lookupName = entry.fullName;
	}
	else
	{
		entry.lookupName = entry.fullName;
		entry.folder = "";
	}
}

//! What follows the last separator ('/' or '\\') of a name, as deleteArchivePath
//! cuts it, without a copy.
inline const c8* archiveNameWithoutPath(const c8* name)
{
	s32 i = static_cast<s32>(core::string_detail::textLength(name)) - 1;
	for (; i > 0; --i)
		if (name[i] == '/' || name[i] == '\\')
			return name + i + 1;
	return name;
}

//! Two names of known lengths, without zero bytes, in the entries' order (the
//! engine string's less-than): bytes as signed 8-bit values up to the first
//! difference, and a name that ends first before the longer one. Negative, 0
//! or positive. Equal bytes are passed eight at a time: names in folders share
//! long beginnings.
inline s32 compareArchiveNames(const c8* a, u32 aLength, const c8* b, u32 bLength)
{
	const u32 n = aLength < bLength ? aLength : bLength;
	u32 i = 0;
	for (; i + 8 <= n; i += 8)
	{
		u64 x, y;
		std::memcpy(&x, a + i, 8);
		std::memcpy(&y, b + i, 8);
		if (x != y)
			break;
	}
	for (; i < n; ++i)
		if (a[i] != b[i])
			return core::string_detail::signedValue(a[i]) < core::string_detail::signedValue(b[i]) ? -1 : 1;
	return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

//! The same for a searched key whose 'A' to 'Z' compare lower-cased.
inline s32 compareFoldedArchiveKey(const c8* key, const c8* name)
{
	for (;; ++key, ++name)
	{
		const c8 a = core::string_detail::lowerAscii(*key);
		const c8 b = *name;
		if (!a || !b)
			return a ? 1 : (b ? -1 : 0);
		if (a != b)
			return core::string_detail::signedValue(a) < core::string_detail::signedValue(b) ? -1 : 1;
	}
}

//! The index of the entry whose key matches the name, or -1. The array's own
//! binary search, step for step (so equal names give the same entry), with one
//! comparison a step against the name itself: no key is built for a lookup.
template <class Entry>
s32 findArchiveEntry(core::array<Entry>& entries, const c8* filename, bool foldCase, bool stripPaths)
{
	const c8* key = filename ? filename : "";
	if (stripPaths)
		key = archiveNameWithoutPath(key);
	const u32 keyLength = core::string_detail::textLength(key);
	// a key without capitals is its own lower case
	bool fold = false;
	for (u32 i = 0; foldCase && i < keyLength && !fold; ++i)
		fold = key[i] >= 'A' && key[i] <= 'Z';
	entries.sort();
	if (entries.empty())
		return -1;
	s32 left = 0;
	s32 right = static_cast<s32>(entries.size()) - 1;
	s32 m;
	s32 order;
	do
	{
		m = (left + right) >> 1;
		const core::stringc& name = entries[static_cast<u32>(m)].lookupName;
		order = fold ? compareFoldedArchiveKey(key, name.c_str()) : compareArchiveNames(key, keyLength, name.c_str(), name.size());
		if (order < 0)
			right = m - 1;
		else
			left = m + 1;
	} while (order != 0 && left <= right);
	return order == 0 ? m : -1;
}

} // namespace io
} // namespace ruv

#endif
