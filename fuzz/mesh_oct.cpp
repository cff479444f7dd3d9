// Reads arbitrary bytes as an OCT level through a scene manager on the null driver,
// checks every buffer it gives, then adds the file's lights from several positions.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/COCTLoader.h"
#include "engine/scene/CSceneManager.h"
#include "fuzz/MeshFuzzCommon.h"
#include "tests/engine/support/SoftwareTextureDriver.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	// one scene for the whole run: its driver, whose textures keep their pixels, serves every input
	static io::CFileSystem* fileSystem = new (EMH_DEFAULT) io::CFileSystem();
	static video::IVideoDriver* driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(fileSystem, 16, 16);
	static scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fileSystem, nullptr);
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.oct", false);
	scene::COCTLoader loader(smgr, fileSystem);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	if (mesh)
	{
		kvfuzz::checkMesh(kvfuzz::frame(mesh), 65535, true);
		mesh->drop();
	}
	scene::ISceneNode* lights = smgr->addEmptySceneNode();
	loader.OCTLoadLights(file, lights, 10.f, 1.f, true);
	file->seek(7);
	loader.OCTLoadLights(file, lights, 10.f, 1.f, false);
	lights->remove();
	file->drop();
	// lightmaps of every input would pile up in the cache
	driver->removeAllTextures();
	return 0;
}
