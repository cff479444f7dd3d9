#ifndef KV_TESTS_ENGINE_Q3LEVEL_FIXTURE_H_INCLUDED
#define KV_TESTS_ENGINE_Q3LEVEL_FIXTURE_H_INCLUDED

// What the level tests share: the fixture folder as the working folder (scripts are
// found as "scripts/..." from there), writing textures, scripts and levels into it,
// and typed access to the level's buffers.

#include "engine/loaders/CQ3LevelMesh.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/BspWriter.h"
#include "tools/writers/MeshFileWriters/ShaderScriptWriter.h"
#include "tools/writers/TgaWriter.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kvtest
{

//! Writes a file below the folder, making its sub-folders.
inline std::string putPath(const std::string& folder, const std::string& name, const std::string& bytes)
{
	for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
		::mkdir((folder + "/" + name.substr(0, slash)).c_str(), 0755);
	const std::string path = folder + "/" + name;
	FILE* f = std::fopen(path.c_str(), "wb");
	if (f)
	{
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}
	return path;
}

//! Runs the tests of a fixture inside its folder; each test is a process of its own.
inline void enterFolder(const std::string& folder)
{
	ASSERT_EQ(::chdir(folder.c_str()), 0);
}

inline ruv::scene::SMeshBufferLightMap* levelBuffer(ruv::scene::IAnimatedMesh* level, ruv::s32 mesh, ruv::u32 i)
{
	ruv::scene::IMesh* m = level ? level->getMesh(mesh) : nullptr;
	return m && i < m->getMeshBufferCount() ? static_cast<ruv::scene::SMeshBufferLightMap*>(m->getMeshBuffer(i))
											: nullptr;
}

//! A scene manager over the real file system and a driver whose textures keep their
//! pixels, working inside a fresh fixture folder.
class Q3LevelTestBase : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		enterFolder(Folder);
		FileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		Driver = new (ruv::EMH_DEFAULT) SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (ruv::EMH_DEFAULT) ruv::scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	std::string file(const std::string& name, const std::string& bytes) { return putPath(Folder, name, bytes); }
	void texture(const std::string& name, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50)
	{
		file(name, tgaFile(4, 4, r, g, b));
	}
	//! The level written under the name and read through the scene manager (which keeps it).
	ruv::scene::IQ3LevelMesh* level(const BspLevel& l, const char* name = "maps/level.bsp")
	{
		file(name, writeBsp(l));
		return static_cast<ruv::scene::IQ3LevelMesh*>(Smgr->getMesh(name));
	}
	//! The mesh a loader makes of bytes in memory under the name given (one reference for the caller).
	ruv::scene::IAnimatedMesh* loadWith(ruv::scene::IMeshLoader* loader, const std::string& bytes, const char* name)
	{
		Bytes = bytes + '\0'; // an empty file still needs memory to stand on
		ruv::io::IReadFile* f = FileSystem->createMemoryReadFile(&Bytes[0], (ruv::s32)bytes.size(), name);
		ruv::scene::IAnimatedMesh* mesh = loader->createMesh(f);
		f->drop();
		return mesh;
	}

	TempFolder Files;
	std::string Folder;
	std::string Bytes;
	ruv::io::CFileSystem* FileSystem = nullptr;
	SoftwareTextureDriver* Driver = nullptr;
	ruv::scene::CSceneManager* Smgr = nullptr;
};

} // namespace kvtest

#endif
