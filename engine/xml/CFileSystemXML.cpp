// The file system's XML factories. They are members of the file system, but
// they make XML readers, writers and attribute sets, so they live with them
// (the file system's area lies below XML's).

#include "engine/core/ruvMemory.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/CXMLWriter.h"
#include "engine/xml/IXMLReader.h"

namespace ruv
{
namespace io
{

// The XML readers, writers and attribute sets: thin factories over the file
// system's own (virtual) open and create operations.
IRuvXMLReader<wchar_t, IReferenceCounted>* CFileSystem::createXMLReader(const c8* filename)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return nullptr;
	IRuvXMLReader<wchar_t, IReferenceCounted>* reader = createXMLReader(file);
	file->drop();
	return reader;
}

IRuvXMLReader<wchar_t, IReferenceCounted>* CFileSystem::createXMLReader(IReadFile* file)
{
	return file ? createIXMLReader(file) : nullptr;
}

IRuvXMLReader<c8, IReferenceCounted>* CFileSystem::createXMLReaderUTF8(const c8* filename)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return nullptr;
	IRuvXMLReader<c8, IReferenceCounted>* reader = createIXMLReaderUTF8(file);
	file->drop();
	return reader;
}

IRuvXMLReader<c8, IReferenceCounted>* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
	return file ? createIXMLReaderUTF8(file) : nullptr;
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* filename)
{
	IWriteFile* file = createAndWriteFile(filename, false);
	if (!file)
		return nullptr;
	IXMLWriter* writer = createXMLWriter(file);
	file->drop();
	return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
	return new (EMH_DEFAULT) CXMLWriter(file);
}

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
	return new (EMH_DEFAULT) CAttributes(driver);
}

} // namespace io
} // namespace ruv
