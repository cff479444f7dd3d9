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
//! Entries whose compressed bytes fit here read them into the reader's own buffer.
const u32 KEPT_INPUT_SIZE = 64 * 1024;
//! Room behind an entry's bytes in its block: zlib's longest match. With that
//! much room left inflate keeps to its fast loop up to the stream's end, and a
//! stream that runs on past the promised size still stays inside the block.
const u32 OUTPUT_ROOM = 258;

// True when every byte was read.
bool readFully(IReadFile* file, void* buffer, u32 count)
{
	return count == 0 || file->read(buffer, count) == static_cast<s32>(count);
}
} // namespace

CZipReader::CZipReader(IReadFile* file, bool foldCase, bool stripPaths)
	: archiveFile(file), foldCase(foldCase), stripPaths(stripPaths), CentralDirectoryLoaded(false), Inflater(nullptr)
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
	// The heap sort run on the scanned headers in archive order makes the same
	// comparisons and exchanges as on the entries, so the order (of equal names
	// too) is the same; each entry is then made once, in its place.
	struct SRef
	{
		const c8* Key;
		u32 KeyLength;
		u32 Index;
		bool operator<(const SRef& other) const
		{
			return compareArchiveNames(Key, KeyLength, other.Key, other.KeyLength) < 0;
		}
	};
	const u32 n = static_cast<u32>(Scanned.size());
	std::vector<SRef> refs(n);
	for (u32 i = 0; i < n; ++i)
		refs[i] = SRef{&ScannedNames[Scanned[i].NameStart + Scanned[i].KeyStart], Scanned[i].KeyLength, i};
	if (n > 1)
		core::heapsort(refs.data(), static_cast<s32>(n));

	entries.clear();
	entries.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		const SScannedHeader& scanned = Scanned[refs[i].Index];
		entries.push_back(SZipFileEntry());
		SZipFileEntry& entry = entries[i];
		entry.header = scanned.Header;
		entry.dataOffset = scanned.DataOffset;
		if (scanned.Header.FilenameLength)
		{
			entry.fullName = &ScannedNames[scanned.NameStart];
			extractFilename(&entry);
		}
	}
	entries.set_sorted(true);

	std::vector<SScannedHeader>().swap(Scanned);
	std::vector<c8>().swap(ScannedNames);
}

CZipReader::~CZipReader()
{
	if (Inflater)
	{
		inflateEnd(Inflater);
		delete Inflater;
	}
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
	SScannedHeader scanned = SScannedHeader();

	const long headerStart = archiveFile->getPos();
	const long fileSize = archiveFile->getSize();

	u8 raw[LOCAL_HEADER_SIZE];
	if (!readFully(archiveFile, raw, LOCAL_HEADER_SIZE))
		return false;

	core::ByteReader in(raw, LOCAL_HEADER_SIZE);
	SZipLocalHeader& h = scanned.Header;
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

	// names of any length: the room is sized by the header, and a name cut
	// short by the end of the file ends the scan instead of taking unread bytes
	const size_t nameStart = ScannedNames.size();
	if (h.FilenameLength)
	{
		ScannedNames.resize(nameStart + h.FilenameLength + 1u);
		c8* name = &ScannedNames[nameStart];
		if (!readFully(archiveFile, name, h.FilenameLength))
		{
			ScannedNames.resize(nameStart);
			return false;
		}
		name[h.FilenameLength] = 0;
		// the name up to its first zero byte, lower-cased with foldCase, and
		// its lookup name: the part after its last '/' (not in the first place)
		// with stripPaths
		u32 length = 0;
		s32 lastSlash = -1;
		for (; name[length]; ++length)
		{
			if (foldCase)
				name[length] = core::string_detail::lowerAscii(name[length]);
			if (name[length] == '/')
				lastSlash = static_cast<s32>(length);
		}
		ScannedNames.resize(nameStart + length + 1u);
		scanned.KeyStart = stripPaths && lastSlash > 0 ? static_cast<u32>(lastSlash + 1) : 0;
		scanned.KeyLength = length - scanned.KeyStart;
	}
	else
		ScannedNames.push_back(0);
	scanned.NameStart = nameStart;

	if (h.ExtraFieldLength && !archiveFile->seek(h.ExtraFieldLength, true))
		return dropScannedName(nameStart);

	const bool hasDescriptor = (h.GeneralBitFlag & FLAG_DATA_DESCRIPTOR) != 0;
	if (hasDescriptor)
	{
		// The local header holds no sizes: take them from the central directory
		// entry that points at this header. Without one the data's end is
		// unknown, and so is where the next header starts.
		if (headerStart < 0 || static_cast<u64>(headerStart) > 0xffffffffULL)
			return dropScannedName(nameStart);
		const SCentralSizes* sizes = findCentralSizes(static_cast<u32>(headerStart));
		if (!sizes)
			return dropScannedName(nameStart);
		h.CRC32 = sizes->CRC32;
		h.CompressedSize = sizes->CompressedSize;
		h.UncompressedSize = sizes->UncompressedSize;
	}

	scanned.DataOffset = archiveFile->getPos();
	if (scanned.DataOffset < 0 || scanned.DataOffset > fileSize)
		return dropScannedName(nameStart);

	// an entry never claims more bytes than the file holds after its header
	const u64 room = static_cast<u64>(fileSize - scanned.DataOffset);
	bool truncated = false;
	if (h.CompressedSize > room)
	{
		h.CompressedSize = static_cast<u32>(room);
		truncated = true;
	}

	long next = scanned.DataOffset + static_cast<long>(h.CompressedSize);
	if (hasDescriptor && !truncated)
	{
		// the descriptor follows the data, with or without its signature
		u8 sig[4];
		if (archiveFile->seek(next) && readFully(archiveFile, sig, 4))
			next += core::ByteReader(sig, 4).le32() == DATA_DESCRIPTOR_SIG ? 16 : 12;
	}

	Scanned.push_back(scanned);

	if (truncated)
		return false;
	return archiveFile->seek(next);
}

bool CZipReader::dropScannedName(size_t nameStart)
{
	ScannedNames.resize(nameStart);
	return false;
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

	// The compressed bytes of an entry of common size go through the buffer the
	// reader keeps; a larger entry's get a block of their own, given back at
	// once. No bytes give no block.
	u8* out = new (EMH_DEFAULT) u8[uncompressedSize + OUTPUT_ROOM];
	u8* own = nullptr;
	u8* in = nullptr;
	if (out && compressedSize > 0)
	{
		if (compressedSize <= KEPT_INPUT_SIZE)
		{
			if (Input.size() < compressedSize)
				Input.resize(compressedSize);
			in = Input.data();
		}
		else
			in = own = new (EMH_DEFAULT) u8[compressedSize];
	}
	if (!out || !in)
	{
		os::Printer::log("Not enough memory for decompressing", entry.lookupName.c_str(), ELL_ERROR);
		delete[] out;
		return nullptr;
	}

	bool ok = archiveFile->seek(entry.dataOffset) && readFully(archiveFile, in, compressedSize);
	// damage must not open as a zero-padded file: the stream has to end exactly
	// at the promised size, with the promised checksum
	if (ok)
		ok = inflateEntry(in, compressedSize, out, uncompressedSize, uncompressedSize + OUTPUT_ROOM);
	if (ok)
		ok = crc32(0L, out, uncompressedSize) == entry.header.CRC32;

	delete[] own;

	if (!ok)
	{
		os::Printer::log("Error decompressing", entry.lookupName.c_str(), ELL_ERROR);
		delete[] out;
		return nullptr;
	}

	return new (EMH_DEFAULT) CMemoryReadFile(out, static_cast<long>(uncompressedSize), entry.fullName.c_str(), true);
}

bool CZipReader::inflateEntry(u8* in, u32 inSize, u8* out, u32 outSize, u32 room)
{
	if (!Inflater)
	{
		Inflater = new (EMH_DEFAULT) z_stream();
		if (!Inflater)
			return false;
		if (inflateInit2(Inflater, -MAX_WBITS) != Z_OK)
		{
			delete Inflater;
			Inflater = nullptr;
			return false;
		}
	}
	else if (inflateReset(Inflater) != Z_OK)
		return false;

	z_stream& stream = *Inflater;
	stream.next_in = in;
	stream.avail_in = inSize;
	stream.next_out = out;
	stream.avail_out = room;
	return inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == outSize;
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
