// Reads arbitrary bytes as a Milkshape model into a skinned mesh, then reads its
// finalized joints and weights and asks it for frames.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CMS3DMeshFileLoader.h"
#include "engine/skinned/ISkinnedMesh.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/SkinnedFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::CFileSystem* fileSystem = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(16, 16));
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.ms3d", false);
	scene::CMS3DMeshFileLoader loader(driver);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	if (mesh)
	{
		kvfuzz::checkSkinned(static_cast<scene::ISkinnedMesh*>(mesh));
		mesh->drop();
	}
	driver->drop();
	fileSystem->drop();
	return 0;
}
