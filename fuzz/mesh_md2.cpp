// Reads arbitrary bytes as an MD2 model and asks it for frames in and out of its
// range under several loops; every frame keeps its indices inside its buffer.
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CAnimatedMeshMD2.h"
#include "engine/loaders/CMD2MeshFileLoader.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.md2", false);
	scene::CMD2MeshFileLoader loader;
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	kvfuzz::checkFrames(mesh);
	scene::CAnimatedMeshMD2* md2 = static_cast<scene::CAnimatedMeshMD2*>(mesh);
	for (s32 i = -1; i <= md2->getAnimationCount(); ++i)
	{
		s32 begin = 0, end = 0, fps = 0;
		if (md2->getFrameLoop(md2->getAnimationName(i), begin, end, fps))
			kvfuzz::checkMesh(mesh->getMesh(end, 255, begin, end), 65536, true);
	}
	mesh->drop();
	return 0;
}
