// Reads arbitrary bytes as an MD3 model and asks it for frames and tags in and out
// of its range under several shifts and loop modes; every frame keeps its indices
// inside its buffers and its positions finite (they are 16-bit integers scaled),
// and every tag list its size.
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CAnimatedMeshMD3.h"
#include "engine/loaders/CMD3MeshFileLoader.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.md3", false);
	scene::CMD3MeshFileLoader loader;
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	scene::CAnimatedMeshMD3* md3 = static_cast<scene::CAnimatedMeshMD3*>(mesh);
	const u32 tags = md3->getOriginalMesh()->Header.numFrames > 0 ? (u32)md3->getOriginalMesh()->Header.numTags : 0;
	// the format keeps surfaces of more vertices than 16-bit indices reach
	const u32 anyVertices = 0xFFFFFFFF;
	const u32 modes[][2] = {{0, 0}, {2, 1}, {40, 1}, {31, 0}};
	for (const auto& mode : modes)
	{
		md3->setInterpolationShift(mode[0], mode[1]);
		kvfuzz::checkFrames(mesh, anyVertices, true);
		for (s32 f : {0, 3, -1, 0x7FFFFFFF})
		{
			scene::SMD3QuaterionTagList* list = md3->getTagList(f, 255, -1, f);
			if (!list || list->Entries.size() != tags)
				std::abort();
		}
	}
	mesh->drop();
	return 0;
}
