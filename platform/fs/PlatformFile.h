#ifndef PLATFORM_FS_PLATFORMFILE_H_INCLUDED
#define PLATFORM_FS_PLATFORMFILE_H_INCLUDED

// Named files for the bodies that open paths themselves (the online client, the
// community UI, the game's streams, the SWF player's file table and tools). A
// folder opens for reading under stdio here, and its end reports the largest
// offset there is: a reader that takes that for a size asks for 2^63 bytes. A
// folder is not a file, so these opens refuse it.

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform
{

//! True when path names a folder (following links).
inline bool isFolder(const char* path)
{
	struct stat info;
	return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

//! std::fopen, but null for a folder (and for a null path or mode).
inline std::FILE* openFile(const char* path, const char* mode)
{
	if (!path || !mode)
		return nullptr;
	std::FILE* f = std::fopen(path, mode);
	struct stat info;
	if (f && fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode))
	{
		std::fclose(f);
		return nullptr;
	}
	return f;
}

//! True when the stream takes no writes: its error flag (a refused write, a
//! failed read) then loses nothing written, so its close need not fail.
inline bool isReadOnly(std::FILE* fp)
{
	const int flags = fcntl(fileno(fp), F_GETFL);
	return flags == -1 || (flags & O_ACCMODE) == O_RDONLY;
}

} // namespace platform

#endif
