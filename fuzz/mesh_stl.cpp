// Reads arbitrary bytes as an STL solid, then writes the result in both forms and
// reads each back; every result keeps its indices inside its buffers.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/loaders/CSTLMeshFileLoader.h"
#include "engine/loaders/CSTLMeshWriter.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <initializer_list>

using namespace ruv;

namespace
{

scene::IAnimatedMesh* read(scene::CSTLMeshFileLoader& loader, const void* data, u32 size)
{
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<void*>(data), static_cast<long>(size), "fuzz.stl", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	kvfuzz::checkMesh(kvfuzz::frame(mesh));
	return mesh;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	scene::CSTLMeshFileLoader loader;
	scene::IAnimatedMesh* mesh = read(loader, data, static_cast<u32>(size));
	if (!mesh)
		return 0;
	scene::CSTLMeshWriter writer(nullptr);
	for (s32 flags : {0, 2})
	{
		io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("out.stl");
		if (!writer.writeMesh(out, kvfuzz::frame(mesh), flags))
			std::abort();
		scene::IAnimatedMesh* back = read(loader, out->getData(), out->getSize());
		if (back)
			back->drop();
		out->drop();
	}
	mesh->drop();
	return 0;
}
