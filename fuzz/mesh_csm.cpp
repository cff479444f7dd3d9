// Reads arbitrary bytes as a CSM map through its loader on a driver whose textures keep
// their pixels, and checks every buffer it gives.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CCSMLoader.h"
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
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.csm", false);
	scene::CCSMLoader loader(smgr, fileSystem);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	if (mesh)
	{
		// surfaces keep the format's 16-bit cut: a buffer may hold more vertices than that
		kvfuzz::checkMesh(kvfuzz::frame(mesh), 0xFFFFFFFFu, true);
		mesh->drop();
	}
	file->drop();
	driver->removeAllTextures();
	return 0;
}
