// Reads arbitrary bytes as a B3D file into a skinned mesh through a scene manager on
// the null driver, then reads its finalized joints and weights and asks it for frames.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CB3DMeshFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/ISkinnedMesh.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/SkinnedFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	// one scene for the whole run: its driver serves every input
	static io::CFileSystem* fileSystem = new (EMH_DEFAULT) io::CFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(16, 16));
	static scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fileSystem, nullptr);
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.b3d", false);
	scene::CB3DMeshFileLoader loader(smgr);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	if (mesh)
	{
		// a weight of a vertex no triangle used stays at buffer 0, vertex 0, which may not be there
		kvfuzz::checkSkinned(static_cast<scene::ISkinnedMesh*>(mesh), false);
		mesh->drop();
	}
	return 0;
}
