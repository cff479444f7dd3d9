#include "game/io/CustomFileSystem.h"

#include "game/io/CustomReadFile.h"
#include "game/io/FileManager.h"
#include "game/memory/Logger.h"

#include <cstring>

CustomFileSystem::CustomFileSystem() {}

CustomFileSystem::~CustomFileSystem() {}

ruv::io::IReadFile* CustomFileSystem::createAndOpenFile(const ruv::c8* filename)
{
	if (!filename || std::strchr(filename, '/') || std::strchr(filename, '\\') || !FileManager::s_mgr)
		return nullptr;
	char name[NameSize];
	const size_t length = std::strlen(filename);
	if (length >= sizeof(name))
		return nullptr;
	std::memcpy(name, filename, length + 1);
	FileManager::StringToShortName(name);
	const int id = FileManager::s_mgr->_GetId(name);
	if (id < 0)
		return nullptr;
	CustomReadFile* file = new CustomReadFile(id);
	// a listed resource without a file is no file at all
	if (!file->isOpen())
	{
		logger::error("CustomFileSystem: the resource %s has no file\n", name);
		file->drop();
		return nullptr;
	}
	return file;
}

ruv::core::stringc CustomFileSystem::getAbsolutePath(const ruv::core::stringc& filename) const
{
	return getFileBasename(filename, true);
}

ruv::core::stringc CustomFileSystem::getFileDir(const ruv::core::stringc&) const
{
	return ruv::core::stringc();
}
