#ifndef KV_FUZZ_MAP_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_MAP_FUZZ_COMMON_H_INCLUDED

// What the targets of the lightmapped map formats share: one scene for the whole
// run, on a driver whose textures keep their pixels, and the load of one input
// through a loader with the check of the mesh it gives.

#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/scene/CSceneManager.h"
#include "fuzz/MeshFuzzCommon.h"
#include "tests/engine/support/SoftwareTextureDriver.h"

#include <cstddef>
#include <cstdint>

namespace kvfuzz
{

struct SoftwareScene
{
	ruv::io::CFileSystem* fileSystem;
	ruv::video::IVideoDriver* driver;
	ruv::scene::CSceneManager* smgr;
};

inline SoftwareScene& softwareScene()
{
	static SoftwareScene scene = [] {
		SoftwareScene made;
		made.fileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		made.driver = new (ruv::EMH_DEFAULT) kvtest::SoftwareTextureDriver(made.fileSystem, 16, 16);
		made.smgr = new (ruv::EMH_DEFAULT) ruv::scene::CSceneManager(made.driver, made.fileSystem, nullptr);
		return made;
	}();
	return scene;
}

//! The input as a file that reads the fuzzer's bytes where they are.
inline ruv::io::IReadFile* inputFile(const uint8_t* data, size_t size, const char* name)
{
	return new (ruv::EMH_DEFAULT)
		ruv::io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), name, false);
}

//! Loads the input with the loader and checks every buffer of its mesh (whole
//! triangles, no more than maxVertices each); the lightmaps that inputs load are
//! dropped from the texture cache afterwards, so that they do not pile up.
inline void loadMap(ruv::scene::IMeshLoader& loader, const uint8_t* data, size_t size, const char* name,
	ruv::u32 maxVertices)
{
	ruv::io::IReadFile* file = inputFile(data, size, name);
	ruv::scene::IAnimatedMesh* mesh = loader.createMesh(file);
	if (mesh)
	{
		checkMesh(frame(mesh), maxVertices, true);
		mesh->drop();
	}
	file->drop();
	softwareScene().driver->removeAllTextures();
}

} // namespace kvfuzz

#endif
