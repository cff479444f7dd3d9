// Builds a resource table from the input, then asks it every kind of question
// about its entries, folders and prefixes.
#include "game/io/FileManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FileManager* mgr = FileManager::FromBlock(data, (int)size);
	if (!mgr)
		return 0;
	int ids[32];
	char folder[256];
	const int n = mgr->_GetNumMappings();
	for (int id = -1; id <= n && id < 300; ++id)
	{
		const char* name = mgr->_GetName(id);
		mgr->_GetDvdName(id);
		mgr->_GetFileSize(id);
		if (!name)
			continue;
		mgr->_GetId(name);
		char prefix[4] = {};
		std::strncpy(prefix, name, 3);
		mgr->_GetShortestIdFromPrefix(prefix);
		if (mgr->_GetDvdFolder(id, folder, sizeof(folder)))
		{
			mgr->_GetResIdsFromDvdFolder(folder, nullptr, 0);
			mgr->_GetResIdsFromDvdFolder(folder, ids, 32);
			mgr->_GetResIdsFromDvdFolderAndPrefix(folder, prefix, ids, 32);
		}
		mgr->_GetIdFromDvdName(mgr->_GetDvdName(id));
		char small[4];
		mgr->_GetDvdFolder(id, small, sizeof(small));
	}
	mgr->_GetResIdsFromDvdFolder("", ids, 32);
	delete mgr;
	return 0;
}
