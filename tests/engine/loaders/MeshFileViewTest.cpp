// The binary readers' whole-file view: a memory file is read in place, any other file
// through one copy, and the readers build the same meshes either way.
#include "engine/io/IReadFile.h"
#include "engine/loaders/CCSMLoader.h"
#include "engine/loaders/CLMTSMeshFileLoader.h"
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "engine/loaders/MeshFileBytes.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tools/writers/MeshFileWriters/CsmWriter.h"
#include "tools/writers/MeshFileWriters/LmtsWriter.h"
#include "tools/writers/MeshFileWriters/My3dWriter.h"

#include <cstring>
#include <string>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

//! A file that claims more bytes than it gives.
class CShortReadFile : public io::IReadFile
{
public:
	CShortReadFile(long size, long gives) : Size(size), Gives(gives) {}
	s32 read(void* buffer, u32 sizeToRead) override
	{
		const u32 n = sizeToRead < (u32)Gives ? sizeToRead : (u32)Gives;
		std::memset(buffer, 7, n);
		return (s32)n;
	}
	bool seek(long finalPos, bool relativeMovement) override { return !relativeMovement && finalPos == 0; }
	long getSize() const override { return Size; }
	long getPos() const override { return 0; }
	const c8* getFileName() const override { return "short.bin"; }

private:
	long Size;
	long Gives;
};

//! Every buffer's vertices and indices as bytes, with its material type.
std::string meshBytes(IAnimatedMesh* mesh)
{
	std::string out;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
		const video::E_MATERIAL_TYPE type = b->getMaterial().getMaterialType();
		out.append((const char*)&type, sizeof(type));
		out.append((const char*)b->getVertices(), b->getVertexCount() * sizeof(video::S3DVertex2TCoords));
		out.append((const char*)b->getIndices(), b->getIndexCount() * sizeof(u16));
	}
	return out;
}

class MeshFileViewTest : public MeshFileTest
{
};

} // namespace

TEST(MeshFileView, ViewsAMemoryFileInPlaceAndCopiesAnyOther)
{
	std::string bytes = "0123456789";
	io::IReadFile* memory = io::createMemoryReadFile(&bytes[0], (long)bytes.size(), "m.bin", false);
	MeshFileView view;
	ASSERT_TRUE(view.open(memory));
	EXPECT_EQ(view.data(), (const u8*)bytes.data());
	EXPECT_EQ(view.size(), bytes.size());
	memory->drop();

	TempFolder folder;
	const std::string path = folder.put("d.bin", bytes);
	io::IReadFile* disk = io::createReadFile(path.c_str());
	ASSERT_NE(disk, nullptr);
	disk->seek(4);
	ASSERT_TRUE(view.open(disk));
	EXPECT_EQ(std::string((const char*)view.data(), view.size()), bytes);
	disk->drop();

	const struct
	{
		const char* what;
		long size, gives;
		bool ok;
	} cases[] = {
		{"empty", 0, 0, true},
		{"short read", 100, 60, false},
		{"negative size", -1, 0, false},
	};
	for (const auto& c : cases)
	{
		CShortReadFile file(c.size, c.gives);
		EXPECT_EQ(view.open(&file), c.ok) << c.what;
		EXPECT_EQ(view.size(), 0u) << c.what;
	}
	EXPECT_FALSE(view.open(nullptr));
}

TEST_F(MeshFileViewTest, ReadersBuildTheSameMeshFromMemoryAndFromDisk)
{
	My3dFile my3d;
	My3dMaterial material;
	my3d.materials.push_back(material);
	My3dMesh record;
	for (int i = 0; i < 5; ++i)
	{
		My3dVertex v;
		v.pos[0] = (float)i;
		v.pos[1] = (float)(i * i);
		v.normal[2] = 1.f;
		record.vertices.push_back(v);
	}
	record.faces = {{0, 1, 2}, {2, 3, 4}, {4, 1, 0}};
	My3dChannel channel;
	channel.tverts = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {0.25f, 0.75f}, {1.f, 1.f}};
	channel.tfaces = record.faces;
	record.channels = {channel, channel};
	my3d.meshes.push_back(record);

	LmtsFile lmts;
	for (int q = 0; q < 3; ++q)
		addLmtsSquare(lmts, (float)q, 1.f, 0.5f);
	lmts.subsets = {{0, 6, 0, 0}};

	CsmFile csm;
	CsmMesh mesh;
	for (int s = 0; s < 3; ++s)
		mesh.surfaces.push_back(csmSquare("a.tga", 1, (float)s, 2.f, 0.5f));
	csm.meshes = {mesh};

	const struct
	{
		const char* name;
		std::string bytes;
		IMeshLoader* loader;
	} cases[] = {
		{"scene.my3d", writeMy3d(my3d), new (EMH_DEFAULT) CMY3DMeshFileLoader(Smgr, FileSystem)},
		{"scene.lmts", writeLmts(lmts), new (EMH_DEFAULT) CLMTSMeshFileLoader(FileSystem, Driver, Smgr->getParameters())},
		{"scene.csm", writeCsm(csm), new (EMH_DEFAULT) CCSMLoader(Smgr, FileSystem)},
	};
	for (const auto& c : cases)
	{
		IAnimatedMesh* fromMemory = loadWith(c.loader, c.bytes, c.name);
		io::IReadFile* file = FileSystem->createAndOpenFile(put(c.name, c.bytes).c_str());
		ASSERT_NE(file, nullptr) << c.name;
		IAnimatedMesh* fromDisk = c.loader->createMesh(file);
		file->drop();
		ASSERT_NE(fromMemory, nullptr) << c.name;
		ASSERT_NE(fromDisk, nullptr) << c.name;
		EXPECT_GT(fromMemory->getMesh(0)->getMeshBufferCount(), 0u) << c.name;
		EXPECT_EQ(meshBytes(fromMemory), meshBytes(fromDisk)) << c.name;
		fromMemory->drop();
		fromDisk->drop();
		c.loader->drop();
	}
}
