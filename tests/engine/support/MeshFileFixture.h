#ifndef KV_TESTS_ENGINE_MESH_FILE_FIXTURE_H_INCLUDED
#define KV_TESTS_ENGINE_MESH_FILE_FIXTURE_H_INCLUDED

// What the mesh file tests share: a real folder of fixture files, a scene manager
// over the real file system and a null driver, and write files that come up short.

#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kvtest
{

//! The buffer's vertices, standard ones.
inline const ruv::video::S3DVertex* verticesOf(const ruv::scene::IMeshBuffer* b)
{
	return (const ruv::video::S3DVertex*)b->getVertices();
}

//! A texture's name, "(none)" for no texture.
inline std::string textureName(const ruv::video::ITexture* t)
{
	return t ? t->getName().c_str() : "(none)";
}

//! The text in lower case, as the texture cache keeps its names.
inline std::string lower(std::string text)
{
	for (char& c : text)
		c = (char)std::tolower((unsigned char)c);
	return text;
}

//! A fresh folder under /tmp, removed with what it holds when the object goes.
class TempFolder
{
public:
	TempFolder()
	{
		char dir[] = "/tmp/kv_meshfiles_XXXXXX";
		if (mkdtemp(dir))
			Path = dir;
	}
	~TempFolder()
	{
		if (!Path.empty())
			(void)!std::system(("rm -rf '" + Path + "'").c_str());
	}
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	//! Writes a file into the folder and returns its path.
	std::string put(const std::string& name, const std::string& bytes) const
	{
		const std::string path = Path + "/" + name;
		FILE* f = std::fopen(path.c_str(), "wb");
		EXPECT_NE(f, nullptr) << path;
		if (f)
		{
			std::fwrite(bytes.data(), 1, bytes.size(), f);
			std::fclose(f);
		}
		return path;
	}

	std::string Path;
};

class MeshFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		Driver = new (ruv::EMH_DEFAULT) CFrameDriver(FileSystem);
		Smgr = new (ruv::EMH_DEFAULT) ruv::scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	std::string put(const std::string& name, const std::string& bytes) { return Files.put(name, bytes); }

	//! The file's mesh through a loader directly, from memory under the name given.
	ruv::scene::IAnimatedMesh* loadWith(ruv::scene::IMeshLoader* loader, const std::string& bytes,
		const char* name = "mem.mesh")
	{
		Bytes = bytes;
		ruv::io::IReadFile* file = FileSystem->createMemoryReadFile(&Bytes[0], (ruv::s32)Bytes.size(), name);
		ruv::scene::IAnimatedMesh* mesh = loader->createMesh(file);
		file->drop();
		return mesh;
	}

	static ruv::scene::IMeshBuffer* buffer(ruv::scene::IAnimatedMesh* mesh, ruv::u32 i = 0)
	{
		return mesh && mesh->getMesh(0) ? mesh->getMesh(0)->getMeshBuffer(i) : nullptr;
	}

	static std::string bytesOf(const ruv::io::CMemoryWriteFile* file)
	{
		return std::string((const char*)file->getData(), file->getSize());
	}

	TempFolder Files;
	std::string Folder;
	std::string Bytes;
	ruv::io::CFileSystem* FileSystem = nullptr;
	ruv::video::CNullDriver* Driver = nullptr;
	ruv::scene::CSceneManager* Smgr = nullptr;
};

//! A memory write file that takes only Room bytes, then comes up short.
class CShortWriteFile : public ruv::io::CMemoryWriteFile
{
public:
	explicit CShortWriteFile(ruv::u32 room) : CMemoryWriteFile("short.out"), Room(room) {}
	ruv::s32 write(const void* buffer, ruv::u32 size) override
	{
		const ruv::u32 n = size < Room ? size : Room;
		Room -= n;
		return n ? CMemoryWriteFile::write(buffer, n) : 0;
	}
	ruv::u32 Room;
};

} // namespace kvtest

#endif
