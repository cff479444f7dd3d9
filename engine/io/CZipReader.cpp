#include "engine/io/CZipReader.h"

#include "engine/io/ArchiveEntryNames.h"
#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMemory.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/os/os.h"

#include <algorithm>
#include <zlib.h>

namespace ruv
{
namespace io
{

namespace
{
const u32 LOCAL_HEADER_SIG = 0x04034b50;
const u32 CENTRAL_HEADER_SIG = 0x02014b50;
const u32 END_OF_CENTRAL_DIR_SIG = 0x06054b50;
const u32 DATA_DESCRIPTOR_SIG = 0x08074b50;
const u32 LOCAL_HEADER_SIZE = 30;
const u32 CENTRAL_HEADER_SIZE = 46;
const u32 END_OF_CENTRAL_DIR_SIZE = 22;
const u16 FLAG_DATA_DESCRIPTOR = 0x0008;

// True when every byte was read.
bool readFully(IReadFile* file, void* buffer, u32 count)
{
	return count == 0 || file->read(buffer, count) == static_cast<s32>(count);
}
} // namespace

CZipReader::CZipReader(IReadFile* file, bool foldCase, bool stripPaths)
	: archiveFile(file), foldCase(foldCase), stripPaths(stripPaths), CentralDirectoryLoaded(false)
{
	if (archiveFile)
	{
		archiveFile->grab();

		while (scanLocalHeader())
		{
		}

		sortEntries();
	}
}

void CZipReader::sortEntries()
{
	// The heap sort run on pointers makes the same comparisons and exchanges as on
	// the entries, so the order (of equal names too) is the same, without copying
	// three strings at every exchange.
	struct SRef
	{
		const SZipFileEntry* Entry;
		bool operator<(const SRef& other) const { return *Entry < *other.Entry; }
	};
	const u32 n = entries.size();
	if (n < 2)
		return;
	core::array<SRef> refs;
	refs.reallocate(n);
	for (u32 i = 0; i < n; ++i)
		refs.push_back(SRef{&entries[i]});
	core::heapsort(refs.pointer(), static_cast<s32>(n));
	core::array<SZipFileEntry> sorted;
	sorted.reallocate(n);
	for (u32 i = 0; i < n; ++i)
		sorted.push_back(*refs[i].Entry);
	sorted.set_sorted(true);
	entries.swap(sorted);
}

CZipReader::~CZipReader()
{
	if (archiveFile)
		archiveFile->drop();
}

s32 CZipReader::getFileCount() const
{
	return static_cast<s32>(entries.size());
}

const SZipFileEntry* CZipReader::getFileInfo(s32 index) const
{
	return &entries[index];
}

bool CZipReader::scanLocalHeader()
{
	SZipFileEntry entry;

	const long headerStart = archiveFile->getPos();
	const long fileSize = archiveFile->getSize();

	u8 raw[LOCAL_HEADER_SIZE];
	if (!readFully(archiveFile, raw, LOCAL_HEADER_SIZE))
		return false;

	core::ByteReader in(raw, LOCAL_HEADER_SIZE);
	SZipLocalHeader& h = entry.header;
	h.Sig = in.le32();
	if (h.Sig != LOCAL_HEADER_SIG)
		return false;
	h.VersionToExtract = in.le16();
	h.GeneralBitFlag = in.le16();
	h.CompressionMethod = in.le16();
	h.LastModFileTime = in.le16();
	h.LastModFileDate = in.le16();
	h.CRC32 = in.le32();
	h.CompressedSize = in.le32();
	h.UncompressedSize = in.le32();
	h.FilenameLength = in.le16();
	h.ExtraFieldLength = in.le16();

	// names of any length: the buffer is sized by the header, and a name cut
	// short by the end of the file ends the scan instead of taking unread bytes
	if (h.FilenameLength)
	{
		c8* name = new (EMH_DEFAULT) c8[h.FilenameLength + 1u];
		if (!name)
			return false;
		const bool complete = readFully(archiveFile, name, h.FilenameLength);
		if (complete)
		{
			name[h.FilenameLength] = 0;
			entry.fullName = name;
		}
		delete[] name;
		if (!complete)
			return false;
	}

	extractFilename(&entry);

	if (h.ExtraFieldLength && !archiveFile->seek(h.ExtraFieldLength, true))
		return false;

	const bool hasDescriptor = (h.GeneralBitFlag & FLAG_DATA_DESCRIPTOR) != 0;
	if (hasDescriptor)
	{
		// The local header holds no sizes: take them from the central directory
		// entry that points at this header. Without one the data's end is
		// unknown, and so is where the next header starts.
		if (headerStart < 0 || static_cast<u64>(headerStart) > 0xffffffffULL)
			return false;
		const SCentralSizes* sizes = findCentralSizes(static_cast<u32>(headerStart));
		if (!sizes)
			return false;
		h.CRC32 = sizes->CRC32;
		h.CompressedSize = sizes->CompressedSize;
		h.UncompressedSize = sizes->UncompressedSize;
	}

	entry.dataOffset = archiveFile->getPos();
	if (entry.dataOffset < 0 || entry.dataOffset > fileSize)
		return false;

	// an entry never claims more bytes than the file holds after its header
	const u64 room = static_cast<u64>(fileSize - entry.dataOffset);
	bool truncated = false;
	if (h.CompressedSize > room)
	{
		h.CompressedSize = static_cast<u32>(room);
		truncated = true;
	}

	long next = entry.dataOffset + static_cast<long>(h.CompressedSize);
	if (hasDescriptor && !truncated)
	{
		// the descriptor follows the data, with or without its signature
		u8 sig[4];
		if (archiveFile->seek(next) && readFully(archiveFile, sig, 4))
			next += core::ByteReader(sig, 4).le32() == DATA_DESCRIPTOR_SIG ? 16 : 12;
	}

	entries.push_back(entry);

	if (truncated)
		return false;
	return archiveFile->seek(next);
}

void CZipReader::extractFilename(SZipFileEntry* entry)
{
	extractArchiveEntryName(*entry, foldCase, stripPaths);
}

void CZipReader::deletePathFromFilename(core::stringc& filename) const
{
	deleteArchivePath(filename);
}

s32 CZipReader::findFile(const c8* filename)
{
	return findArchiveEntry(entries, filename, foldCase, stripPaths);
}

IReadFile* CZipReader::openFile(const c8* filename)
{
	const s32 index = findFile(filename);
	if (index == -1)
		return nullptr;
	return openFile(index);
}

IReadFile* CZipReader::openFile(s32 index)
{
	if (index < 0 || static_cast<u32>(index) >= entries.size() || !archiveFile)
		return nullptr;

	const SZipFileEntry& entry = entries[index];
	switch (entry.header.CompressionMethod)
	{
	case 0: // stored
		if (!archiveFile->seek(entry.dataOffset))
			return nullptr;
		return createLimitReadFile(entry.lookupName.c_str(), archiveFile, static_cast<long>(entry.header.UncompressedSize));
	case 8: // deflated
		return openDeflated(entry);
	default:
		os::Printer::log("file has unsupported compression method.", entry.lookupName.c_str(), ELL_ERROR);
		return nullptr;
	}
}

IReadFile* CZipReader::openDeflated(const SZipFileEntry& entry)
{
	const u32 uncompressedSize = entry.header.UncompressedSize;
	const u32 compressedSize = entry.header.CompressedSize;

	// an empty file opens as an empty file, however it was stored
	if (uncompressedSize == 0)
		return new (EMH_DEFAULT) CMemoryReadFile(nullptr, 0, entry.fullName.c_str(), true);

	if (uncompressedSize > 0x7fffffffu ||
		static_cast<u64>(uncompressedSize) > static_cast<u64>(compressedSize) * limits::MaxDeflateRatio + 64)
	{
		os::Printer::log("Error decompressing", entry.lookupName.c_str(), ELL_ERROR);
		return nullptr;
	}

	u8* out = new (EMH_DEFAULT) u8[uncompressedSize];
	u8* in = out ? new (EMH_DEFAULT) u8[compressedSize] : nullptr;
	if (!out || !in)
	{
		os::Printer::log("Not enough memory for decompressing", entry.lookupName.c_str(), ELL_ERROR);
		delete[] out;
		return nullptr;
	}

	bool ok = archiveFile->seek(entry.dataOffset) && readFully(archiveFile, in, compressedSize);

	if (ok)
	{
		z_stream stream = z_stream();
		stream.next_in = in;
		stream.avail_in = compressedSize;
		stream.next_out = out;
		stream.avail_out = uncompressedSize;

		ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
		if (ok)
		{
			// damage must not open as a zero-padded file: the stream has to end
			// exactly at the promised size, with the promised checksum
			const int err = inflate(&stream, Z_FINISH);
			ok = err == Z_STREAM_END && stream.total_out == uncompressedSize;
			inflateEnd(&stream);
		}
		if (ok)
			ok = crc32(0L, out, uncompressedSize) == entry.header.CRC32;
	}

	delete[] in;

	if (!ok)
	{
		os::Printer::log("Error decompressing", entry.lookupName.c_str(), ELL_ERROR);
		delete[] out;
		return nullptr;
	}

	return new (EMH_DEFAULT) CMemoryReadFile(out, static_cast<long>(uncompressedSize), entry.fullName.c_str(), true);
}

void CZipReader::loadCentralDirectory()
{
	CentralDirectoryLoaded = true;

	const long restorePos = archiveFile->getPos();
	const long fileSize = archiveFile->getSize();
	if (fileSize < static_cast<long>(END_OF_CENTRAL_DIR_SIZE))
		return;

	// the end record sits in the last 22 bytes plus a comment of at most 65535
	const long tailSize = std::min<long>(fileSize, END_OF_CENTRAL_DIR_SIZE + 0xffff);
	std::vector<u8> tail(static_cast<size_t>(tailSize));
	if (!archiveFile->seek(fileSize - tailSize) || !readFully(archiveFile, tail.data(), static_cast<u32>(tailSize)))
	{
		archiveFile->seek(restorePos);
		return;
	}

	core::ByteReader in(tail.data(), tail.size());
	long eocd = -1;
	for (long i = tailSize - END_OF_CENTRAL_DIR_SIZE; i >= 0; --i)
	{
		in.seek(static_cast<size_t>(i));
		if (in.le32() == END_OF_CENTRAL_DIR_SIG)
		{
			eocd = i;
			break;
		}
	}

	if (eocd >= 0)
	{
		in.seek(static_cast<size_t>(eocd) + 12);
		const u64 dirSize = in.le32();
		const u64 dirOffset = in.le32();
		const u64 eocdPos = static_cast<u64>(fileSize - tailSize + eocd);

		// the directory must lie before its end record
		if (dirOffset + dirSize <= eocdPos)
		{
			std::vector<u8> dir(static_cast<size_t>(dirSize));
			if (archiveFile->seek(static_cast<long>(dirOffset)) &&
				readFully(archiveFile, dir.data(), static_cast<u32>(dirSize)))
			{
				core::ByteReader c(dir.data(), dir.size());
				while (c.left() >= CENTRAL_HEADER_SIZE && c.le32() == CENTRAL_HEADER_SIG)
				{
					SCentralSizes s;
					c.skip(12);
					s.CRC32 = c.le32();
					s.CompressedSize = c.le32();
					s.UncompressedSize = c.le32();
					const u32 nameLength = c.le16();
					const u32 extraLength = c.le16();
					const u32 commentLength = c.le16();
					c.skip(8);
					s.LocalHeaderOffset = c.le32();
					CentralSizes.push_back(s);
					c.skip(nameLength + extraLength + commentLength);
				}
				std::sort(CentralSizes.begin(), CentralSizes.end());
			}
		}
	}

	archiveFile->seek(restorePos);
}

const CZipReader::SCentralSizes* CZipReader::findCentralSizes(u32 localHeaderOffset)
{
	if (!CentralDirectoryLoaded)
		loadCentralDirectory();

	SCentralSizes key = SCentralSizes();
	key.LocalHeaderOffset = localHeaderOffset;
	auto it = std::lower_bound(CentralSizes.begin(), CentralSizes.end(), key);
	if (it == CentralSizes.end() || it->LocalHeaderOffset != localHeaderOffset)
		return nullptr;
	return &*it;
}

// ---- folder archives

CUnzipReadFile::CUnzipReadFile(const c8* realName, const c8* hashName)
	: CReadFile(realName), requestedName(hashName)
{
}

CUnzipReadFile::~CUnzipReadFile()
{
}

const c8* CUnzipReadFile::getFileName() const
{
	return requestedName.c_str();
}

CUnZipReader::CUnZipReader(IFileSystem* fileSystem, const c8* folder, bool foldCase, bool stripPaths)
	: CZipReader(nullptr, foldCase, stripPaths), fileSystem(fileSystem), folderPath(folder)
{
	if (folderPath.size() == 0)
		folderPath = "/";
	else
	{
		const c8 last = folderPath.c_str()[folderPath.size() - 1];
		if (last != '/' && last != '\\')
			folderPath += "/";
	}
}

CUnZipReader::~CUnZipReader()
{
}

void CUnZipReader::buildDirectory()
{
}

IReadFile* CUnZipReader::openFile(const c8* filename)
{
	core::stringc fullPath = folderPath;
	fullPath += filename;

	CUnzipReadFile* file = new (EMH_DEFAULT) CUnzipReadFile(fullPath.c_str(), filename);
	if (!file)
		return nullptr;
	if (!file->isOpen())
	{
		file->drop();
		return nullptr;
	}
	return file;
}

s32 CUnZipReader::findFile(const c8* filename)
{
	IReadFile* file = openFile(filename);
	if (!file)
		return -1;
	file->drop();
	return 1;
}

} // namespace io
} // namespace ruv
