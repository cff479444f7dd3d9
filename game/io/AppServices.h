#ifndef GAME_IO_APPSERVICES_H_INCLUDED
#define GAME_IO_APPSERVICES_H_INCLUDED

namespace ruv
{
class VezirariDevice;
} // namespace ruv

class FileSystemRiruPre;
class StringMgr;

//! What the lower folders of the game (files, text, sound, sprites, graphics,
//! settings) need of the running application. They sit below game/app and do
//! not include it: the application registers itself here while it lives, and
//! each caller does without when nothing is registered (a folder tested alone).
class AppServices
{
public:
	static inline AppServices* s_instance = nullptr;

	//! The resources folder followed by name, in a buffer that the next call overwrites.
	virtual const char* GetResourcePath(const char* name) = 0;
	virtual ruv::VezirariDevice* GetDevice() const = 0;
	virtual FileSystemRiruPre* GetFileSystem() const = 0;
	virtual StringMgr* GetStringMgr() const = 0;
	virtual int GetViewPortWidth() const = 0;
	virtual int GetViewPortHeight() const = 0;
	//! The phone's language as a TypeLanguage value.
	virtual int GetDeviceLanguageId() = 0;
	//! Loads the string tables of a TypeLanguage value.
	virtual void LoadLanguageId(int language) = 0;
	virtual void ApplyFlipScreen(bool flip) = 0;
	//! Keeps the screen, the network and the sound alive during a long load.
	virtual void RefreshLoading() = 0;

protected:
	~AppServices() = default;
};

#endif
