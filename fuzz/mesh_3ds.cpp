// Reads arbitrary bytes as a 3D Studio file through a scene manager on the null
// driver; every buffer of the mesh keeps its indices inside it.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/C3DSMeshFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	// one scene for the whole run: its driver and mesh manipulator serve every input
	static io::CFileSystem* fileSystem = new (EMH_DEFAULT) io::CFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(16, 16));
	static scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fileSystem, nullptr);
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.3ds", false);
	scene::C3DSMeshFileLoader loader(smgr, fileSystem);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	if (mesh)
	{
		kvfuzz::checkFrames(mesh);
		mesh->drop();
	}
	return 0;
}
