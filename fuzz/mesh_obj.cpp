// Reads arbitrary bytes as an OBJ mesh and its material library: the bytes up to
// the first NUL are the OBJ text, the rest the MTL text, served from memory for
// every library name; the first byte's low bit sets "OBJ_IgnoreGroups".
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/COBJMeshFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/xml/IAttributes.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

//! Serves the material library text under every name that ends in ".mtl".
class CLibraryFileSystem : public io::CFileSystem
{
public:
	CLibraryFileSystem(const uint8_t* data, size_t size) : Library((const char*)data, size) {}
	io::IReadFile* createAndOpenFile(const c8* filename) override
	{
		const size_t n = filename ? std::strlen(filename) : 0;
		if (n < 4 || std::strcmp(filename + n - 4, ".mtl") != 0)
			return nullptr;
		return new (EMH_DEFAULT) io::CMemoryReadFile(&Library[0], (long)Library.size(), filename, false);
	}
	using io::CFileSystem::existFile;
	bool existFile(const c8* filename) const override { return false; }

private:
	std::string Library;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0 || size > (1u << 18))
		return 0;
	const bool ignoreGroups = data[0] & 1;
	const uint8_t* nul = (const uint8_t*)std::memchr(data, 0, size);
	const size_t objSize = nul ? (size_t)(nul - data) : size;
	const uint8_t* mtl = nul ? nul + 1 : data + size;
	CLibraryFileSystem* fs = new (EMH_DEFAULT) CLibraryFileSystem(mtl, (size_t)(data + size - mtl));
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	smgr->getParameters()->setAttribute("OBJ_IgnoreGroups", ignoreGroups);
	scene::COBJMeshFileLoader loader(smgr, fs);

	// an exact-size copy, so that a read past the OBJ text is seen
	uint8_t* obj = new uint8_t[objSize ? objSize : 1];
	std::memcpy(obj, data, objSize);
	io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile(obj, (long)objSize, "fuzz.obj", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	delete[] obj;
	kvfuzz::checkMesh(kvfuzz::frame(mesh));
	if (mesh)
		mesh->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
