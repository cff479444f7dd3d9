#ifndef RUV_IO_CPAKREADER_H_INCLUDED
#define RUV_IO_CPAKREADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/io/IReadFile.h"

namespace ruv
{
namespace io
{

//! The 12-byte header at the start of a PAK archive.
struct SPakHeader
{
	c8 tag[4];
	u32 offset;
	u32 length;
};

//! One file of a PAK archive.
struct SPakFileEntry
{
	core::stringc fullName;
	//! the key that searches compare
	core::stringc lookupName;
	core::stringc folder;
	long dataOffset;
	long dataLength;

	SPakFileEntry() : dataOffset(0), dataLength(0) {}

	bool operator<(const SPakFileEntry& other) const { return lookupName < other.lookupName; }
	bool operator==(const SPakFileEntry& other) const { return lookupName == other.lookupName; }
};

//! Makes the files of a PAK archive (a directory of 64-byte entries, no
//! compression) available by name.
class CPakReader : public IReferenceCounted
{
public:
	CPakReader(IReadFile* file, bool foldCase, bool stripPaths);
	~CPakReader() override;

	//! A new read file with one reference, or null.
	virtual IReadFile* openFile(const c8* filename);

	IReadFile* openFile(s32 index);
	//! Index of the matching entry, or -1.
	s32 findFile(const c8* filename);
	s32 getFileCount() const;
	const SPakFileEntry* getFileInfo(s32 index) const;

private:
	//! Reads the header and the directory; false when the tag does not match.
	bool scanLocalHeader();
	void extractFilename(SPakFileEntry* entry);
	void deletePathFromFilename(core::stringc& filename) const;

	IReadFile* archiveFile;
	SPakHeader header;
	core::array<SPakFileEntry> entries;
	bool foldCase;
	bool stripPaths;
};

} // namespace io
} // namespace ruv

#endif
