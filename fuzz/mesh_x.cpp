// Reads arbitrary bytes as an X file, text or binary, over the null driver and a file
// system that holds no file: the skinned mesh must come out finalized with every index
// below its buffer's vertex count and every weight inside its buffer.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CXMeshFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/ISkinnedMesh.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/SkinnedFuzzCommon.h"

#include <cstdint>
#include <cstring>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 18))
		return 0;
	kvfuzz::CEmptyFileSystem* fs = new (EMH_DEFAULT) kvfuzz::CEmptyFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	scene::CXMeshFileLoader loader(smgr, fs);

	// an exact-size copy, so that a read past the file is seen
	uint8_t* bytes = new uint8_t[size ? size : 1];
	if (size)
		std::memcpy(bytes, data, size);
	io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile(bytes, (long)size, "dir/fuzz.x", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	delete[] bytes;
	kvfuzz::checkSkinned(static_cast<scene::ISkinnedMesh*>(mesh));
	if (mesh)
		mesh->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
