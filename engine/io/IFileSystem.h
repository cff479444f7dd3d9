#ifndef RUV_IO_IFILESYSTEM_H_INCLUDED
#define RUV_IO_IFILESYSTEM_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvString.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{

class IReadFile;
class IWriteFile;
class IFileList;
class IXMLWriter;
class IAttributes;
template <class char_type, class super_class> class IRuvXMLReader;

//! Opens files by name, searching mounted zip, PAK and folder archives, in
//! that order, before the plain files of the working directory.
class IFileSystem : public virtual IReferenceCounted
{
public:
	virtual IReadFile* createAndOpenFile(const c8* filename) = 0;
	//! Null for a null block.
	virtual IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
		bool deleteMemoryWhenDropped = false) = 0;
	virtual IWriteFile* createAndWriteFile(const c8* filename, bool append = false) = 0;

	virtual bool addZipFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) = 0;
	virtual bool addFolderFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) = 0;
	virtual bool addPakFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) = 0;

	virtual const c8* getWorkingDirectory() = 0;
	virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;
	virtual core::stringc getAbsolutePath(const core::stringc& filename) const = 0;
	virtual core::stringc getFileDir(const core::stringc& filename) const = 0;
	virtual core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const = 0;

	virtual IFileList* createFileList() const = 0;
	virtual bool existFile(const c8* filename) const = 0;
	virtual bool existFile(const core::stringc& filename) const = 0;

	virtual IRuvXMLReader<wchar_t, IReferenceCounted>* createXMLReader(const c8* filename) = 0;
	virtual IRuvXMLReader<wchar_t, IReferenceCounted>* createXMLReader(IReadFile* file) = 0;
	virtual IRuvXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(const c8* filename) = 0;
	virtual IRuvXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(IReadFile* file) = 0;
	virtual IXMLWriter* createXMLWriter(const c8* filename) = 0;
	virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;
	virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) = 0;

	virtual ~IFileSystem() {}
};

} // namespace io
} // namespace ruv

#endif
