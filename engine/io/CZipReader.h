#ifndef RUV_IO_CZIPREADER_H_INCLUDED
#define RUV_IO_CZIPREADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/io/CReadFile.h"
#include "engine/io/IReadFile.h"

#include <cstddef>
#include <vector>

struct z_stream_s;

namespace ruv
{
namespace io
{

class IFileSystem;

//! A zip local file header as stored (30 bytes, little-endian).
struct SZipLocalHeader
{
	u32 Sig;
	u16 VersionToExtract;
	u16 GeneralBitFlag;
	u16 CompressionMethod;
	u16 LastModFileTime;
	u16 LastModFileDate;
	u32 CRC32;
	u32 CompressedSize;
	u32 UncompressedSize;
	u16 FilenameLength;
	u16 ExtraFieldLength;
};

//! One file of a zip archive.
struct SZipFileEntry
{
	core::stringc fullName;
	//! the key that searches compare
	core::stringc lookupName;
	core::stringc folder;
	long dataOffset;
	SZipLocalHeader header;

	SZipFileEntry() : dataOffset(0), header() {}

	bool operator<(const SZipFileEntry& other) const { return lookupName < other.lookupName; }
	bool operator==(const SZipFileEntry& other) const { return lookupName == other.lookupName; }
};

//! Makes the files of a zip archive available by name. The archive is read by
//! walking its local headers from the start.
class CZipReader : public virtual IReferenceCounted
{
public:
	CZipReader(IReadFile* file, bool foldCase, bool stripPaths);
	~CZipReader() override;
	//! It owns its inflate stream.
	CZipReader(const CZipReader&) = delete;
	CZipReader& operator=(const CZipReader&) = delete;

	//! A new read file with one reference, or null.
	virtual IReadFile* openFile(const c8* filename);

	IReadFile* openFile(s32 index);
	//! Index of the matching entry, or -1.
	s32 findFile(const c8* filename);
	s32 getFileCount() const;
	const SZipFileEntry* getFileInfo(s32 index) const;

protected:
	//! One header per call; false once no further header follows.
	bool scanLocalHeader();
	void extractFilename(SZipFileEntry* entry);
	void deletePathFromFilename(core::stringc& filename) const;

	IReadFile* archiveFile;
	bool foldCase;
	bool stripPaths;
	core::array<SZipFileEntry> entries;

private:
	struct SCentralSizes
	{
		u32 LocalHeaderOffset;
		u32 CRC32;
		u32 CompressedSize;
		u32 UncompressedSize;
		bool operator<(const SCentralSizes& o) const { return LocalHeaderOffset < o.LocalHeaderOffset; }
	};

	//! A local header as the scan found it. The entries are made from these
	//! once, in their sorted order, rather than copied as the array grows and
	//! again as it is sorted.
	struct SScannedHeader
	{
		SZipLocalHeader Header;
		long DataOffset;
		//! Where the name, up to its first zero byte, starts in ScannedNames.
		size_t NameStart;
		//! Where the lookup name starts inside the name, and its length.
		u32 KeyStart;
		u32 KeyLength;
	};

	//! Makes the entries from the scanned headers, ordered by lookup name as
	//! the array's sort would order them.
	void sortEntries();
	//! Takes back the name of a header the scan gives up on; false.
	bool dropScannedName(size_t nameStart);
	void loadCentralDirectory();
	const SCentralSizes* findCentralSizes(u32 localHeaderOffset);
	IReadFile* openDeflated(const SZipFileEntry& entry);
	//! Inflates a whole raw deflate stream into room bytes, of which it must
	//! fill exactly the first outSize.
	bool inflateEntry(u8* in, u32 inSize, u8* out, u32 outSize, u32 room);

	//! Sizes of entries that keep theirs in a data descriptor, by header offset.
	std::vector<SCentralSizes> CentralSizes;
	bool CentralDirectoryLoaded;
	//! The headers of the scan, and their names one after the other, each
	//! lower-cased with foldCase and followed by a zero byte.
	std::vector<SScannedHeader> Scanned;
	std::vector<c8> ScannedNames;
	//! One inflate stream for every entry: set up at the first deflated one,
	//! reset for each further one.
	z_stream_s* Inflater;
	//! The compressed bytes of an entry of common size, read here rather than
	//! into a block of their own.
	std::vector<u8> Input;
};

//! The read file of a folder archive: a stdio file that reports the name it
//! was asked for.
class CUnzipReadFile : public CReadFile
{
public:
	CUnzipReadFile(const c8* realName, const c8* hashName);
	~CUnzipReadFile() override;

	const c8* getFileName() const override;

private:
	core::stringc requestedName;
};

//! Makes a folder of the disk behave like an archive.
class CUnZipReader : public CZipReader
{
public:
	CUnZipReader(IFileSystem* fileSystem, const c8* folder, bool foldCase, bool stripPaths);
	~CUnZipReader() override;

	IReadFile* openFile(const c8* filename) override;
	//! 1 when the file opens, -1 otherwise; no index.
	s32 findFile(const c8* filename);

protected:
	void buildDirectory();

	//! kept for derived readers; a folder archive itself needs no file system
	IFileSystem* fileSystem;
	core::stringc folderPath;
};

} // namespace io
} // namespace ruv

#endif
