#ifndef RUV_IO_CZIPREADER_H_INCLUDED
#define RUV_IO_CZIPREADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/io/CReadFile.h"
#include "engine/io/IReadFile.h"

#include <vector>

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

	//! Orders the entries by lookup name, as the array's sort would.
	void sortEntries();
	void loadCentralDirectory();
	const SCentralSizes* findCentralSizes(u32 localHeaderOffset);
	IReadFile* openDeflated(const SZipFileEntry& entry);

	//! Sizes of entries that keep theirs in a data descriptor, by header offset.
	std::vector<SCentralSizes> CentralSizes;
	bool CentralDirectoryLoaded;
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
