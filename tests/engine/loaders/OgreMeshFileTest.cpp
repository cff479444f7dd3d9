// Ogre binary meshes in both byte orders: chunks, vertex elements, submeshes and their
// indices, damaged chunks; and the material scripts beside them with their tokenizer,
// keywords and texture look-up.
#include "engine/loaders/COgreMeshFileLoader.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/OgreWriter.h"
#include "tools/writers/TgaWriter.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

//! Everything a buffer holds, as bytes, to compare two buffers.
std::string contents(IMeshBuffer* b)
{
	const size_t vertexBytes = b->getVertexType() == video::EVT_2TCOORDS ? sizeof(video::S3DVertex2TCoords)
	                                                                     : sizeof(video::S3DVertex);
	return std::to_string(b->getVertexType()) + ":" +
		std::string((const char*)b->getVertices(), b->getVertexCount() * vertexBytes) + ":" +
		std::string((const char*)b->getIndices(), b->getIndexCount() * 2);
}

OgreSubMesh ownSquare(const std::string& material, float x, int uvSets = 1)
{
	OgreSubMesh s;
	s.material = material;
	s.indices = ogreSquareIndices();
	s.geometry = ogreSquare(x, 0, 1, uvSets);
	return s;
}

class OgreMeshFileTest : public MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
		Loader = new (EMH_DEFAULT) COgreMeshFileLoader(FileSystem, Driver);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFileTest::TearDown();
	}
	//! The mesh written into the folder (with its script, when given) and loaded from there.
	IAnimatedMesh* load(const OgreMeshFile& f, bool big = false, const std::string& script = "",
		const std::string& name = "ship")
	{
		if (!script.empty())
			put(name + ".material", script);
		const std::string path = put(name + ".mesh", writeOgreMesh(f, big));
		io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
		EXPECT_NE(file, nullptr);
		IAnimatedMesh* mesh = file ? Loader->createMesh(file) : nullptr;
		if (file)
			file->drop();
		return mesh;
	}
	static const video::S3DVertex& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex*>(b->getVertices())[i];
	}
	static std::vector<u16> indices(IMeshBuffer* b)
	{
		return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
	}

	COgreMeshFileLoader* Loader = nullptr;
};

OgreMeshFile sharedAndOwn()
{
	OgreMeshFile f;
	OgreMeshChunk m;
	m.hasShared = true;
	m.shared = ogreSquare(0, 0, 1, 1);
	OgreSubMesh a;
	a.sharedVertices = true;
	a.indices = {0, 1, 2};
	OgreSubMesh b = a;
	b.indices = {0, 2, 3};
	b.indices32 = true;
	b.aliases = {{"alias", "tex.png"}};
	m.subMeshes = {a, b, ownSquare("x", 5)};
	f.meshes = {m};
	return f;
}

} // namespace

TEST_F(OgreMeshFileTest, BothByteOrdersGiveTheSameBuffers)
{
	IAnimatedMesh* little = load(sharedAndOwn(), false);
	IAnimatedMesh* big = load(sharedAndOwn(), true);
	ASSERT_NE(little, nullptr);
	ASSERT_NE(big, nullptr);
	EXPECT_EQ(little->getMeshType(), EAMT_3DS);
	IMesh* l = little->getMesh(0);
	IMesh* b = big->getMesh(0);
	ASSERT_EQ(l->getMeshBufferCount(), 3u);
	ASSERT_EQ(b->getMeshBufferCount(), 3u);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(contents(l->getMeshBuffer(i)), contents(b->getMeshBuffer(i))) << i;

	// each shared submesh gets every shared vertex, with its own indices
	IMeshBuffer* first = l->getMeshBuffer(0);
	EXPECT_EQ(first->getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(first->getVertexCount(), 4u);
	EXPECT_EQ(l->getMeshBuffer(1)->getVertexCount(), 4u);
	EXPECT_EQ(indices(first), std::vector<u16>({0, 1, 2}));
	EXPECT_EQ(indices(l->getMeshBuffer(1)), std::vector<u16>({0, 2, 3}));
	EXPECT_EQ(vertex(first, 2).Pos, core::vector3df(1, 1, 0));
	EXPECT_EQ(vertex(first, 2).Normal, core::vector3df(0, 0, 1));
	EXPECT_EQ(vertex(first, 2).TCoords, core::vector2df(1, 1));
	EXPECT_EQ(vertex(first, 2).Color, video::SColor(255, 255, 255, 255));
	// no script: the default material; the bounds chunk does not make the box
	EXPECT_TRUE(first->getMaterial().getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(l->getBoundingBox(), core::aabbox3df(-1, -1, 0, 6, 1, 0));
	little->drop();
	big->drop();
}

TEST_F(OgreMeshFileTest, HeaderMustBeOneOfTheTwoSerializers)
{
	const std::pair<std::string, bool> headers[] = {{"[MeshSerializer_v1.30]", true},
		{"[MeshSerializer_v1.40]", true}, {"[MeshSerializer_v1.41]", false}, {"[MeshSerializer_v1.30] ", false},
		{"", false}};
	for (const auto& h : headers)
	{
		OgreMeshFile f = sharedAndOwn();
		f.header = h.first;
		IAnimatedMesh* mesh = load(f);
		EXPECT_EQ(mesh != nullptr, h.second) << h.first;
		if (mesh)
			mesh->drop();
	}
	for (const std::string& bytes : {std::string(), std::string("\x10"), std::string("\x11\x10[MeshSerializer_v1.30]\n")})
		EXPECT_EQ(loadWith(Loader, bytes, "x.mesh"), nullptr);
	// a header with nothing after it: one empty mesh with the zero box
	OgreMeshFile bare;
	bare.trailer = OgreBytes().chunk(0x2000, "");
	IAnimatedMesh* empty = load(bare);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	empty->drop();
}

TEST_F(OgreMeshFileTest, TwoTextureCoordinateSetsMakeLightmapBuffers)
{
	OgreMeshFile f;
	OgreMeshChunk m;
	m.subMeshes = {ownSquare("a", 0, 1), ownSquare("b", 3, 2)};
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	// the declaration read last (two sets) decides for every buffer of the mesh
	for (u32 i = 0; i < 2; ++i)
	{
		IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
		ASSERT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
		const video::S3DVertex2TCoords& v = static_cast<const video::S3DVertex2TCoords*>(b->getVertices())[1];
		EXPECT_EQ(v.Pos, core::vector3df(i ? 4.f : 1.f, -1, 0));
		// the second set follows the first; four floats reach past a one-set vertex and give nothing
		EXPECT_EQ(v.TCoords, i ? core::vector2df(1, 0) : core::vector2df(0, 0));
		EXPECT_EQ(v.TCoords2, i ? core::vector2df(2, 0) : core::vector2df(0, 0));
	}
	mesh->drop();
}

TEST_F(OgreMeshFileTest, ElementsWithoutTheirDataContributeNothing)
{
	OgreMeshFile f;
	OgreMeshChunk m;
	OgreSubMesh unbound = ownSquare("a", 0);
	unbound.geometry.elements[0].binding = 3; // positions from a buffer that is not there
	OgreSubMesh past = ownSquare("b", 0);
	past.geometry.elements[1].offsetBytes = 28; // normals reaching past the 32-byte vertex
	OgreSubMesh empty = ownSquare("c", 0);
	empty.geometry.buffers[0].hasData = false;
	m.subMeshes = {unbound, past, empty};
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* mm = mesh->getMesh(0);
	ASSERT_EQ(mm->getMeshBufferCount(), 3u);
	EXPECT_EQ(vertex(mm->getMeshBuffer(0), 2).Pos, core::vector3df(0, 0, 0));
	EXPECT_EQ(vertex(mm->getMeshBuffer(0), 2).Color, video::SColor(0, 0, 0, 0));
	EXPECT_EQ(vertex(mm->getMeshBuffer(0), 2).Normal, core::vector3df(0, 0, 1));
	EXPECT_EQ(vertex(mm->getMeshBuffer(1), 2).Pos, core::vector3df(1, 1, 0));
	EXPECT_EQ(vertex(mm->getMeshBuffer(1), 2).Normal, core::vector3df(0, 0, 0));
	EXPECT_EQ(mm->getMeshBuffer(2)->getVertexCount(), 4u);
	EXPECT_EQ(vertex(mm->getMeshBuffer(2), 2).Pos, core::vector3df(0, 0, 0));
	mesh->drop();
}

TEST_F(OgreMeshFileTest, IndicesNamingNoVertexDropTheirTriangle)
{
	OgreMeshFile f;
	OgreMeshChunk m;
	OgreSubMesh s = ownSquare("a", 0);
	s.indices = {0, 1, 2, 0, 2, 4, 3, 2, 1, 0, 1};
	// 70,000 vertices: indices past 16 bits are kept cut, with one warning
	OgreSubMesh large;
	large.material = "b";
	large.indices32 = true;
	large.indices = {65536, 65537, 69999, 1, 2, 65538};
	large.geometry.vertexCount = 70000;
	large.geometry.elements = {{1, 0, 0}};
	OgreVertexBuffer vb;
	vb.data.assign(70000 * 3, 0.5f);
	large.geometry.buffers = {vb};
	m.subMeshes = {s, large};
	f.meshes = {m};
	CapturingLogger log;
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(indices(mesh->getMesh(0)->getMeshBuffer(0)), std::vector<u16>({0, 1, 2, 3, 2, 1}));
	EXPECT_EQ(indices(mesh->getMesh(0)->getMeshBuffer(1)), std::vector<u16>({0, 1, 4463, 1, 2, 2}));
	size_t warnings = 0;
	for (const auto& line : log.lines())
		warnings += line.level == ELL_WARNING;
	EXPECT_EQ(warnings, 1u);
	mesh->drop();
}

TEST_F(OgreMeshFileTest, EveryMeshChunkIsComposedOnce)
{
	OgreMeshFile f;
	OgreMeshChunk a;
	a.subMeshes = {ownSquare("a", 0)};
	OgreMeshChunk b;
	b.subMeshes = {ownSquare("b", 3), ownSquare("c", 6)};
	f.meshes = {a, b};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
	mesh->drop();
}

TEST_F(OgreMeshFileTest, DamagedChunksEndReading)
{
	const OgreBytes le;
	struct Case
	{
		const char* what;
		std::string extra;
		u32 buffers;
	} cases[] = {
		// an unknown id ends the mesh chunk and, at the top, the file
		{"unknown", le.chunk(0x1234, "xx"), 1},
		// lengths below the header would step back or stand still
		{"short", le.chunk(0x6000, "", 2), 1},
		{"zero", le.chunk(0x6000, "", 0), 1},
		// a skipped chunk reaching past the file
		{"past", le.chunk(0x6000, "", 0x7FFFFFFF), 1},
		// a submesh whose index count is past the file
		{"indices", le.chunk(0x4000, "m\n" + std::string(1, '\0') + le.u32(0x40000000) + std::string(1, '\1')), 1},
		{"vertices", le.chunk(0x5000, le.u32(0x7FFFFFFF)), 1},
	};
	for (const Case& c : cases)
	{
		OgreMeshFile f;
		OgreMeshChunk m;
		m.subMeshes = {ownSquare("a", 0)};
		m.extra = c.extra;
		f.meshes = {m, m};
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr) << c.what;
		EXPECT_GE(mesh->getMesh(0)->getMeshBufferCount(), c.buffers) << c.what;
		mesh->drop();
	}
}

TEST_F(OgreMeshFileTest, CutFilesNeverReadPastTheirEnd)
{
	for (bool big : {false, true})
	{
		const std::string bytes = writeOgreMesh(sharedAndOwn(), big);
		for (size_t n = 0; n < bytes.size(); ++n)
		{
			IAnimatedMesh* mesh = loadWith(Loader, bytes.substr(0, n), "x.mesh");
			for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
			{
				IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
				ASSERT_EQ(b->getIndexCount() % 3, 0u);
				for (u32 k = 0; k < b->getIndexCount(); ++k)
					ASSERT_LT(b->getIndices()[k], b->getVertexCount());
			}
			if (mesh)
				mesh->drop();
		}
	}
}

TEST_F(OgreMeshFileTest, ScriptKeywordsSetTheFirstPassMaterial)
{
	const std::string script = "// materials of the ship\n"
	                           "material diffuse_red\n{\n technique\n {\n  pass\n  {\n   diffuse 1 0 0\n   emissive 0 1 0\n  }\n }\n}\n"
	                           "material black\n{\n technique\n {\n  pass\n  {\n   ambient 0 0 0\n  }\n }\n}\n"
	                           "material blue\n{\n technique {\n  pass first {\n   ambient 0 0 0.5\n  }\n }\n}\n"
	                           "material alpha\n{\n technique\n {\n  pass\n  {\n   ambient 1 0 0 0.5\n  }\n }\n}\n"
	                           "material spec5\n{\n technique\n {\n  pass\n  {\n   specular 1 1 1 1 12.5\n  }\n }\n}\n"
	                           "material spec4\n{\n technique\n {\n  pass\n  {\n   specular 1 1 1 12.5\n   lighting off\n  }\n }\n}\n"
	                           "material flags\n{\n receive_shadows on\n technique\n {\n  pass\n  {\n   lighting off\n"
	                           "   depth_check off\n   depth_write off\n   shading flat\n   polygon_mode wireframe\n"
	                           "   scene_blend one one_minus_src_alpha\n   alpha_rejection greater 128\n  }\n }\n}\n"
	                           "material blends\n{\n technique\n {\n  pass\n  {\n   scene_blend alpha_blend\n"
	                           "   texture_unit\n   {\n    colour_op add\n   }\n  }\n  pass\n  {\n   lighting off\n  }\n }\n}\n"
	                           "material nopass\n{\n technique\n {\n }\n}\n"
	                           "material nopass\n{\n technique\n {\n  pass\n  {\n   scene_blend add\n  }\n }\n}\n";
	const char* names[] = {"diffuse_red", "black", "blue", "alpha", "spec5", "spec4", "flags", "blends", "nopass",
		"unknown"};
	OgreMeshFile f;
	OgreMeshChunk m;
	for (const char* n : names)
		m.subMeshes.push_back(ownSquare(n, 0));
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f, false, script);
	ASSERT_NE(mesh, nullptr);
	IMesh* mm = mesh->getMesh(0);
	ASSERT_EQ(mm->getMeshBufferCount(), 10u);
	auto mat = [&](u32 i) -> const video::SMaterial& { return mm->getMeshBuffer(i)->getMaterial(); };
	const video::SColor white(255, 255, 255, 255);
	// "diffuse" and "emissive" both set the ambient colour
	EXPECT_EQ(mat(0).getAmbientColor(), video::SColor(255, 0, 255, 0));
	EXPECT_EQ(mat(0).getDiffuseColor(), white);
	EXPECT_EQ(mat(0).getEmissiveColor(), video::SColor(0, 0, 0, 0));
	EXPECT_EQ(mat(1).getAmbientColor(), white);
	EXPECT_EQ(mat(2).getAmbientColor(), video::SColor(255, 0, 0, 127));
	EXPECT_EQ(mat(3).getAmbientColor(), video::SColor(127, 255, 0, 0));
	EXPECT_EQ(mat(4).getShininess(), 12.5f);
	EXPECT_EQ(mat(4).getSpecularColor(), white);
	// four values: 12.5 is the alpha and the next line's first word the shininess
	EXPECT_EQ(mat(5).getSpecularColor(), video::SColor(115, 255, 255, 255));
	EXPECT_EQ(mat(5).getShininess(), 0.f);
	EXPECT_TRUE(mat(5).getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(mat(6).getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(mat(6).getFlag(video::EMF_ZBUFFER));
	EXPECT_FALSE(mat(6).getFlag(video::EMF_ZWRITE_ENABLE));
	EXPECT_FALSE(mat(6).getFlag(video::EMF_GOURAUD_SHADING));
	EXPECT_TRUE(mat(6).getFlag(video::EMF_WIREFRAME));
	EXPECT_EQ(mat(6).getMaterialType(), video::EMT_SOLID);
	// the texture unit's colour_op comes after the scene_blend; only the first pass counts
	EXPECT_EQ(mat(7).getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_TRUE(mat(7).getFlag(video::EMF_LIGHTING));
	// a material without a pass is passed over for the next of its name
	EXPECT_EQ(mat(8).getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(mat(9), video::SMaterial());
	mesh->drop();
}

TEST_F(OgreMeshFileTest, TexturesAreFoundAsWrittenOrBesideTheMesh)
{
	put("rock.tga", tgaFile(2, 2, 1, 2, 3));
	put("grass.tga", tgaFile(2, 2, 1, 2, 3));
	const std::string script = "material a\n{\n technique\n {\n  pass\n  {\n"
	                           "   texture_unit\n   {\n    texture first.tga\n    texture textures\\rock.tga 2d 0 alpha\n   }\n"
	                           "  }\n }\n}\n"
	                           "material b\n{\n technique\n {\n  pass\n  {\n"
	                           "   texture_unit one\n   {\n    texture rock.tga\n   }\n"
	                           "   texture_unit two\n   {\n    texture some/where/grass.tga\n   }\n"
	                           "  }\n }\n}\n"
	                           "material c\n{\n technique\n {\n  pass\n  {\n"
	                           "   texture_unit\n   {\n    texture missing.tga\n   }\n  }\n }\n}\n";
	OgreMeshFile f;
	OgreMeshChunk m;
	m.subMeshes = {ownSquare("a", 0), ownSquare("b", 0), ownSquare("c", 0)};
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f, false, script);
	ASSERT_NE(mesh, nullptr);
	IMesh* mm = mesh->getMesh(0);
	EXPECT_EQ(textureName(mm->getMeshBuffer(0)->getMaterial().getTexture(0)), lower(Folder + "/rock.tga"));
	EXPECT_EQ(textureName(mm->getMeshBuffer(1)->getMaterial().getTexture(0)), lower(Folder + "/grass.tga"));
	EXPECT_EQ(mm->getMeshBuffer(2)->getMaterial().getTexture(0), nullptr);
	mesh->drop();
}

TEST_F(OgreMeshFileTest, ScriptsAreReadOncePerLoadAndNeverHang)
{
	OgreMeshFile f;
	OgreMeshChunk m;
	m.subMeshes = {ownSquare("shared", 0)};
	f.meshes = {m};
	// the first script's material wins over the second's of the same name
	IAnimatedMesh* one = load(f, false, "material shared\n{ technique\n { pass\n {\n lighting off\n }\n }\n}\n", "one");
	IAnimatedMesh* two = load(f, false, "material shared\n{ technique\n { pass\n {\n lighting on\n }\n }\n}\n", "two");
	ASSERT_NE(one, nullptr);
	ASSERT_NE(two, nullptr);
	EXPECT_FALSE(two->getMesh(0)->getMeshBuffer(0)->getMaterial().getFlag(video::EMF_LIGHTING));
	one->drop();
	two->drop();

	// blocks still open at the end of the script close there
	for (const char* cut : {"material open\n{\n technique\n {\n  pass\n  {\n   lighting off\n",
			 "material open\n{\n technique\n {\n  pass\n  {\n   texture_unit\n   {\n    texture a.tga",
			 "material open\n{\n technique", "material open // comment without its end", "material x {"})
	{
		const size_t before = Loader->getMaterials().size();
		IAnimatedMesh* mesh = load(f, false, cut, "cut");
		ASSERT_NE(mesh, nullptr) << cut;
		EXPECT_GT(Loader->getMaterials().size(), before) << cut;
		mesh->drop();
	}

	// no script beside the mesh, and a name too short to have one
	CapturingLogger log;
	IAnimatedMesh* alone = load(f, false, "", "alone");
	ASSERT_NE(alone, nullptr);
	EXPECT_TRUE(log.contains("Could not load OGRE material: " + Folder + "/alone.material", ELL_INFORMATION));
	alone->drop();
	IAnimatedMesh* tiny = loadWith(Loader, writeOgreMesh(f, false), "m");
	ASSERT_NE(tiny, nullptr);
	tiny->drop();
}
