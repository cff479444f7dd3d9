#include "engine/io/CPakReader.h"

#include "engine/io/ArchiveEntryNames.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMemory.h"

#include <cstring>

namespace ruv
{
namespace io
{

namespace
{
const u32 PAK_HEADER_SIZE = 12;
const u32 PAK_ENTRY_SIZE = 64;
const u32 PAK_NAME_SIZE = 56;
} // namespace

CPakReader::CPakReader(IReadFile* file, bool foldCase, bool stripPaths)
	: archiveFile(file), header(), foldCase(foldCase), stripPaths(stripPaths)
{
	if (archiveFile)
	{
		archiveFile->grab();
		scanLocalHeader();
		entries.sort();
	}
}

CPakReader::~CPakReader()
{
	if (archiveFile)
		archiveFile->drop();
}

s32 CPakReader::getFileCount() const
{
	return static_cast<s32>(entries.size());
}

const SPakFileEntry* CPakReader::getFileInfo(s32 index) const
{
	return &entries[index];
}

bool CPakReader::scanLocalHeader()
{
	u8 raw[PAK_HEADER_SIZE] = {};
	std::memset(&header, 0, sizeof(header));
	if (archiveFile->read(raw, PAK_HEADER_SIZE) != static_cast<s32>(PAK_HEADER_SIZE))
		return false;

	core::ByteReader in(raw, PAK_HEADER_SIZE);
	in.bytes(header.tag, 4);
	header.offset = in.le32();
	header.length = in.le32();

	if (header.tag[0] != 'P' || header.tag[1] != 'A')
		return false;

	const long fileSize = archiveFile->getSize();
	if (static_cast<u64>(header.offset) > static_cast<u64>(fileSize))
		return true;
	if (!archiveFile->seek(static_cast<long>(header.offset)))
		return true;

	// the directory cannot hold more entries than the file has room for
	u64 count = header.length / PAK_ENTRY_SIZE;
	const u64 room = (static_cast<u64>(fileSize) - header.offset) / PAK_ENTRY_SIZE;
	if (count > room)
		count = room;

	for (u64 i = 0; i < count; ++i)
	{
		u8 raw[PAK_ENTRY_SIZE];
		// a short read ends the directory: no entry is made of bytes not read
		if (archiveFile->read(raw, PAK_ENTRY_SIZE) != static_cast<s32>(PAK_ENTRY_SIZE))
			break;

		core::ByteReader in(raw, PAK_ENTRY_SIZE);
		SPakFileEntry entry;
		c8 name[PAK_NAME_SIZE + 1];
		in.bytes(name, PAK_NAME_SIZE);
		name[PAK_NAME_SIZE] = 0;
		entry.fullName = name;
		extractFilename(&entry);

		// data that lies partly or wholly outside the file is cut to the file
		u64 offset = in.le32();
		u64 length = in.le32();
		if (offset >= static_cast<u64>(fileSize))
		{
			offset = static_cast<u64>(fileSize);
			length = 0;
		}
		else if (length > static_cast<u64>(fileSize) - offset)
			length = static_cast<u64>(fileSize) - offset;
		entry.dataOffset = static_cast<long>(offset);
		entry.dataLength = static_cast<long>(length);

		entries.push_back(entry);
	}

	return true;
}

void CPakReader::extractFilename(SPakFileEntry* entry)
{
	extractArchiveEntryName(*entry, foldCase, stripPaths);
}

void CPakReader::deletePathFromFilename(core::stringc& filename) const
{
	deleteArchivePath(filename);
}

s32 CPakReader::findFile(const c8* filename)
{
	return findArchiveEntry(entries, filename, foldCase, stripPaths);
}

IReadFile* CPakReader::openFile(const c8* filename)
{
	const s32 index = findFile(filename);
	if (index == -1)
		return nullptr;
	return openFile(index);
}

IReadFile* CPakReader::openFile(s32 index)
{
	if (index < 0 || static_cast<u32>(index) >= entries.size() || !archiveFile)
		return nullptr;

	const SPakFileEntry& entry = entries[index];
	if (!archiveFile->seek(entry.dataOffset))
		return nullptr;
	return createLimitReadFile(entry.lookupName.c_str(), archiveFile, entry.dataLength);
}

} // namespace io
} // namespace ruv
