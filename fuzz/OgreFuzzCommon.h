#ifndef KV_FUZZ_OGRE_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_OGRE_FUZZ_COMMON_H_INCLUDED

// The Ogre mesh targets: a file system whose "fuzz.material" is the script bytes of the
// current input, and one load of a mesh beside it, checked buffer by buffer.

#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/COgreMeshFileLoader.h"
#include "fuzz/MeshFuzzCommon.h"
#include "tests/engine/support/SoftwareTextureDriver.h"

#include <cstring>
#include <string>

namespace kvfuzz
{

class OgreScriptFileSystem : public ruv::io::CFileSystem
{
public:
	ruv::io::IReadFile* createAndOpenFile(const ruv::c8* filename) override
	{
		if (filename && !std::strcmp(filename, "fuzz.material"))
			return new (ruv::EMH_DEFAULT) ruv::io::CMemoryReadFile(
				const_cast<char*>(Script.data()), (long)Script.size(), "fuzz.material", false);
		return nullptr;
	}
	std::string Script;
};

inline void loadOgre(const std::string& mesh, const std::string& script)
{
	using namespace ruv;
	static OgreScriptFileSystem* fileSystem = new (EMH_DEFAULT) OgreScriptFileSystem();
	static video::IVideoDriver* driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(fileSystem, 16, 16);
	fileSystem->Script = script;
	// a loader per input: its material list grows with every script it reads
	scene::COgreMeshFileLoader loader(fileSystem, driver);
	io::IReadFile* file = new (EMH_DEFAULT)
		io::CMemoryReadFile(const_cast<char*>(mesh.data()), (long)mesh.size(), "fuzz.mesh", false);
	scene::IAnimatedMesh* result = loader.createMesh(file);
	if (result)
	{
		checkMesh(frame(result), 0xFFFFFFFFu, true);
		result->drop();
	}
	file->drop();
}

} // namespace kvfuzz

#endif
