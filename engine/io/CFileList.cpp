#include "engine/io/CFileList.h"

#include "engine/core/ruvMemory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruv
{
namespace io
{

bool CFileList::FileEntry::operator<(const FileEntry& other) const
{
	if (isDirectory != other.isDirectory)
		return isDirectory;

	// unsigned bytes: the terminator is below every byte, so the shorter name
	// comes first even against a byte above 0x7F ("caf" before "caf\xC3\xA9")
	const u8* a = reinterpret_cast<const u8*>(Name.c_str());
	const u8* b = reinterpret_cast<const u8*>(other.Name.c_str());
	for (;; ++a, ++b)
	{
		u8 ca = *a;
		u8 cb = *b;
		if (ca >= 'A' && ca <= 'Z')
			ca = static_cast<u8>(ca + 32);
		if (cb >= 'A' && cb <= 'Z')
			cb = static_cast<u8>(cb + 32);
		if (ca != cb)
			return ca < cb;
		if (ca == 0)
			return false;
	}
}

CFileList::CFileList()
{
	FileEntry up;
	up.Name = "..";
	up.Size = 0;
	up.isDirectory = true;
	Files.push_back(up);

	// the path may be longer than any fixed buffer: grow until it fits
	for (size_t size = 256; size <= 32768; size *= 2)
	{
		c8* buffer = new (EMH_DEFAULT) c8[size];
		if (!buffer)
			break;
		const bool ok = getcwd(buffer, size) != nullptr;
		if (ok)
			Path = buffer;
		delete[] buffer;
		if (ok)
			break;
	}

	DIR* dir = Path.size() ? opendir(Path.c_str()) : nullptr;
	if (!dir)
		return;

	while (dirent* d = readdir(dir))
	{
		const core::stringc name(d->d_name);
		if (name == "." || name == "..")
			continue;

		FileEntry entry;
		entry.Name = name;
		struct stat st;
		if (stat(d->d_name, &st) == 0)
		{
			entry.Size = static_cast<long>(st.st_size);
			entry.isDirectory = S_ISDIR(st.st_mode);
		}
		else
		{
			entry.Size = 0;
			entry.isDirectory = d->d_type == DT_DIR;
		}
		Files.push_back(entry);
	}
	closedir(dir);

	Files.sort();
}

CFileList::~CFileList()
{
}

u32 CFileList::getFileCount() const
{
	return Files.size();
}

const c8* CFileList::getFileName(u32 index) const
{
	if (index >= Files.size())
		return nullptr;
	return Files[index].Name.c_str();
}

const c8* CFileList::getFullFileName(u32 index)
{
	if (index >= Files.size())
		return nullptr;

	FileEntry& entry = Files[index];
	if (entry.FullName.size() == 0)
	{
		entry.FullName = Path;
		// a separator unless the directory is empty or already ends in one
		if (Path.size() > 0 && Path.c_str()[Path.size() - 1] != '/')
			entry.FullName += "/";
		entry.FullName += entry.Name;
	}
	return entry.FullName.c_str();
}

bool CFileList::isDirectory(u32 index) const
{
	if (index >= Files.size())
		return false;
	return Files[index].isDirectory;
}

} // namespace io
} // namespace ruv
