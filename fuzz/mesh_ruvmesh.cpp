// Reads arbitrary bytes as an XML static mesh, taken as they are (8-bit, or wide
// text after a byte-order mark) and widened to UTF-16 and UTF-32, over the null
// driver; a result is written to memory and read back.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/loaders/CRuvMeshFileLoader.h"
#include "engine/loaders/CRuvMeshWriter.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <vector>

using namespace ruv;

namespace
{

scene::IAnimatedMesh* read(scene::CRuvMeshFileLoader& loader, const void* data, u32 size)
{
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<void*>(data), static_cast<long>(size), "fuzz.ruvmesh", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	kvfuzz::checkMesh(kvfuzz::frame(mesh));
	return mesh;
}

//! The bytes as characters of a wider text after its byte-order mark, low byte first.
std::vector<uint8_t> widen(const uint8_t* data, size_t size, size_t width)
{
	std::vector<uint8_t> out(width, 0);
	out[0] = 0xFF;
	out[1] = 0xFE;
	for (size_t i = 0; i < size; ++i)
	{
		out.push_back(data[i]);
		out.insert(out.end(), width - 1, 0);
	}
	return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 18))
		return 0;
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	scene::CRuvMeshFileLoader loader(smgr, fs);
	scene::CRuvMeshWriter writer(driver, fs);

	const std::vector<uint8_t> texts[3] = {
		std::vector<uint8_t>(data, data + size), widen(data, size, 2), widen(data, size, 4)};
	for (const std::vector<uint8_t>& text : texts)
	{
		scene::IAnimatedMesh* mesh = read(loader, text.data(), static_cast<u32>(text.size()));
		if (!mesh)
			continue;
		io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("out.ruvmesh");
		if (!writer.writeMesh(out, kvfuzz::frame(mesh)))
			std::abort();
		scene::IAnimatedMesh* back = read(loader, out->getData(), out->getSize());
		if (back)
			back->drop();
		out->drop();
		mesh->drop();
	}
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
