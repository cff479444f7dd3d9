// Reads arbitrary bytes as an LMTS file through its loader on the null driver and checks
// every buffer it gives.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CLMTSMeshFileLoader.h"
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
	static scene::CLMTSMeshFileLoader* loader =
		new (EMH_DEFAULT) scene::CLMTSMeshFileLoader(fileSystem, driver, smgr->getParameters());
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.lmts", false);
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	if (mesh)
	{
		kvfuzz::checkMesh(kvfuzz::frame(mesh), 65535, true);
		mesh->drop();
	}
	file->drop();
	return 0;
}
