#include "game/io/ResStream.h"

#include "game/app/Application.h"
#include "game/io/FileManager.h"

ResStream::ResStream(int id)
{
	const char* path = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(id) : nullptr;
	if (!path)
		return;
	Open(Application::s_instance ? Application::s_instance->GetResourcePath(path) : path, 1);
}

ResStream::~ResStream()
{
	Close();
}
