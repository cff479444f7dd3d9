// Reads arbitrary bytes as a MY3D file through its loader on a driver whose textures keep
// their pixels, and checks every buffer it gives.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "fuzz/MeshFuzzCommon.h"
#include "tests/engine/support/SoftwareTextureDriver.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	static io::CFileSystem* fileSystem = new (EMH_DEFAULT) io::CFileSystem();
	static video::IVideoDriver* driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(fileSystem, 16, 16);
	static scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fileSystem, nullptr);
	static scene::CMY3DMeshFileLoader* loader = new (EMH_DEFAULT) scene::CMY3DMeshFileLoader(smgr, fileSystem);
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.my3d", false);
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	if (mesh)
	{
		kvfuzz::checkMesh(kvfuzz::frame(mesh), 65535, true);
		mesh->drop();
	}
	file->drop();
	// embedded lightmaps of every input would pile up in the cache
	driver->removeAllTextures();
	return 0;
}
