#ifndef GAME_APP_APPLICATION_H_INCLUDED
#define GAME_APP_APPLICATION_H_INCLUDED

#include "game/text/TypeLanguage.h"

namespace ruv
{
class VezirariDevice;
} // namespace ruv

class FileSystemRiruPre;
class StringMgr;

//! The program's own path with the product folder replaced by "content/": the
//! content folder, ending with "/". The program entry fills it.
extern char recieved_string[512];

//! The application singleton: holds the engine device, owns the platform file
//! system and the string manager, and forms the paths of resources.
class Application
{
public:
	static const int PathBufferSize = 512;

	//! Makes the path buffer and the string manager; becomes s_instance.
	Application();
	virtual ~Application();

	//! Stores the device.
	virtual void Init(ruv::VezirariDevice* device);
	//! Loads the string tables of a language.
	virtual void LoadLanguage(TypeLanguage language);

	//! Creates the platform file system, then runs Init.
	void InitRiruPre(ruv::VezirariDevice* device, int x, int y, int w, int h);

	//! The resources folder followed by name, in a buffer that the next call
	//! overwrites; a path too long for it is cut (and logged).
	const char* GetResourcePath(const char* name);

	ruv::VezirariDevice* GetDevice() const { return Device; }
	FileSystemRiruPre* GetFileSystem() const { return FileSystem; }
	StringMgr* GetStringMgr() const { return Strings; }

	static Application* s_instance;

protected:
	ruv::VezirariDevice* Device;
	FileSystemRiruPre* FileSystem;
	char PathBuffer[PathBufferSize];
	StringMgr* Strings;
};

#endif
