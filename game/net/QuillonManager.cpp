#include "game/net/QuillonManager.h"

QuillonManager* QuillonManager::Singleton = nullptr;

QuillonManager::QuillonManager() { Singleton = this; }

QuillonManager::~QuillonManager()
{
	if (Singleton == this)
		Singleton = nullptr;
}
