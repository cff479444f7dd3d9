// Reads arbitrary bytes as a DMF map over the null driver and a file system that
// holds no file. The first byte chooses the scene parameters: bit 0
// "DMF_MaterialsDir", bit 1 "DMF_FlipAlpha", bit 2 an empty "DMF_TexturePath",
// bit 3 "DMF_AlphaRef" 0.5.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CDMFLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/xml/IAttributes.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <cstring>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0 || size > (1u << 18))
		return 0;
	const uint8_t flags = data[0];
	kvfuzz::CEmptyFileSystem* fs = new (EMH_DEFAULT) kvfuzz::CEmptyFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	io::IAttributes* params = smgr->getParameters();
	params->setAttribute("DMF_MaterialsDir", (flags & 1) != 0);
	params->setAttribute("DMF_FlipAlpha", (flags & 2) != 0);
	if (flags & 4)
		params->setAttribute("DMF_TexturePath", "");
	if (flags & 8)
		params->setAttribute("DMF_AlphaRef", 0.5f);
	scene::CDMFLoader loader(smgr, fs);

	const size_t mapSize = size - 1;
	uint8_t* bytes = new uint8_t[mapSize ? mapSize : 1];
	if (mapSize)
		std::memcpy(bytes, data + 1, mapSize);
	io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile(bytes, (long)mapSize, "dir/fuzz.dmf", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	delete[] bytes;
	kvfuzz::checkMesh(kvfuzz::frame(mesh), 65536, true);
	if (mesh)
		mesh->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
