// A folder of a fuzz target's own under /tmp. A target makes it once a process and
// writes its content there; each worker and each replay is a process, so the folders
// would pile up in /tmp: they go, with everything in them, when the process exits.
#ifndef KV_FUZZ_TEMPFOLDER_H_INCLUDED
#define KV_FUZZ_TEMPFOLDER_H_INCLUDED

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <vector>

namespace kvfuzz
{

namespace tempfolder
{

// never destroyed: it is read by the handler that runs at exit
inline std::vector<std::string>& made()
{
	static std::vector<std::string>* folders = new std::vector<std::string>();
	return *folders;
}

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
	std::remove(path);
	return 0;
}

// links (a font the content names) are removed, never followed
inline void removeAll()
{
	for (const std::string& folder : made())
		nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace tempfolder

//! Makes a folder from a mkdtemp pattern ("/tmp/name-XXXXXX") that is removed at
//! exit; the empty string when it cannot be made.
inline std::string makeTempFolder(const char* pattern)
{
	std::string folder(pattern);
	if (!mkdtemp(&folder[0]))
		return std::string();
	if (tempfolder::made().empty())
		std::atexit(tempfolder::removeAll);
	tempfolder::made().push_back(folder);
	return folder;
}

} // namespace kvfuzz

#endif
