#ifndef RUV_COLLADA_CRESFILEMANAGER_H_INCLUDED
#define RUV_COLLADA_CRESFILEMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvMap.h"
#include "engine/core/ruvString.h"

namespace ruv
{

class VezirariDevice;

namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video

namespace collada
{

class CResFile;
struct SCollada;

//! The process's cache of loaded asset files, keyed by absolute path. The device
//! makes it first and releases it last but one.
class CResFileManager : public IReferenceCounted
{
public:
	typedef void (*LoadCallback)(const c8*, const SCollada*);

	//! Keeps the device (not counted) and becomes the process's cache.
	explicit CResFileManager(VezirariDevice* device);
	//! Drops every file; the process then has no cache.
	~CResFileManager() override;

	//! The file system and video driver of the device, once they exist (not counted).
	void setServices(io::IFileSystem* fileSystem, video::IVideoDriver* driver);
	VezirariDevice* getDevice() const { return Device; }
	io::IFileSystem* getFileSystem() const { return FileSystem; }
	video::IVideoDriver* getVideoDriver() const { return VideoDriver; }

	// Results are borrowed: the caller grabs what it keeps.
	CResFile* get(const c8* name, bool load = true);
	//! name relative to the folder of base; a null base means get(name).
	CResFile* get(CResFile* base, const c8* name, bool load = true);
	CResFile* get(io::IReadFile* file, bool load, bool keepInMemory);
	//! Null for async requests (there is no asynchronous loading); the callback is not called.
	CResFile* load(const c8* name, bool async = false, LoadCallback callback = nullptr);
	CResFile* load(io::IReadFile* file, bool async = false, LoadCallback callback = nullptr, bool keepInMemory = false);

	//! 0 unloaded; 1 unloaded while others held it (force); 2 in use, nothing done; 3 not cached.
	s32 unload(const c8* name, bool force = false);
	s32 unload(const SCollada* root, bool force = false);
	//! Unloads every file nobody else holds; how many.
	s32 unloadAll();

	//! Checks the records, converts their index fields and resolves the textures:
	//! 0 accepted, -1 refused.
	s32 postLoadProcess(CResFile* file, io::IReadFile* source);
	//! Resolves again the textures of every image of a post-processed file.
	void updateExternalResources(CResFile* file, io::IReadFile* source);

	bool getAutoUnload() const { return AutoUnload; }
	void setAutoUnload(bool on) { AutoUnload = on; }
	u32 getFileCount() const { return Files.size(); }

	//! The process's cache, or null.
	static CResFileManager* s_Inst;

private:
	CResFile* find(const core::stringc& key) const;
	CResFile* insert(const core::stringc& key, io::IReadFile* file, bool keepInMemory, io::IReadFile* source);
	s32 unloadKey(const core::stringc& key, bool force);
	void resolveImages(CResFile* file, io::IReadFile* source);

	core::map<core::stringc, CResFile*> Files;
	VezirariDevice* Device;
	io::IFileSystem* FileSystem;
	video::IVideoDriver* VideoDriver;
	bool AutoUnload;
	//! The in-memory images this cache post-processed in place, by address: only
	//! those are taken as post-processed when they come again.
	core::map<const void*, bool> Processed;
};

} // namespace collada
} // namespace ruv

#endif
