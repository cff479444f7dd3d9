#ifndef RUV_IO_ARCHIVEENTRYNAMES_H_INCLUDED
#define RUV_IO_ARCHIVEENTRYNAMES_H_INCLUDED

// Entry naming and lookup shared by the zip and PAK readers: both keep a sorted
// table of entries with a full name, a folder and the key that searches compare.

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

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
		entry.lookupName = entry.fullName.subString(static_cast<u32>(lastSlash + 1),
			static_cast<s32>(entry.fullName.size()) - lastSlash - 1);
		entry.folder = entry.fullName.subString(0, lastSlash + 1);
	}
	else
	{
		entry.lookupName = entry.fullName;
		entry.folder = "";
	}

	if (!stripPaths)
		entry.lookupName = entry.fullName;
}

//! The index of the entry whose key matches the name, or -1.
template <class Entry>
s32 findArchiveEntry(core::array<Entry>& entries, const c8* filename, bool foldCase, bool stripPaths)
{
	Entry entry;
	entry.lookupName = filename;
	if (foldCase)
		entry.lookupName.makeLower();
	if (stripPaths)
		deleteArchivePath(entry.lookupName);
	return entries.binary_search(entry);
}

} // namespace io
} // namespace ruv

#endif
