#include "game/io/ResStream.h"

#include "game/io/AppServices.h"
#include "game/io/FileManager.h"

ResStream::ResStream(int id)
{
	const char* path = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(id) : nullptr;
	if (!path)
		return;
	Open(AppServices::s_instance ? AppServices::s_instance->GetResourcePath(path) : path, 1);
}

ResStream::~ResStream()
{
	Close();
}
