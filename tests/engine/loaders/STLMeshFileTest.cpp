// STL solids in both forms: read through the scene manager, their damaged forms,
// and written by the STL writer and read back.
#include "engine/loaders/CSTLMeshFileLoader.h"
#include "engine/loaders/CSTLMeshWriter.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/IMeshWriter.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tools/writers/StlWriter.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::StlFacet;
using kvtest::verticesOf;

namespace
{

StlFacet facet(float x, float y, float z, uint16_t attribute = 0)
{
	StlFacet f;
	f.normal[2] = 1;
	const float c[3][3] = {{x, y, z}, {x + 1, y, z}, {x, y + 2, z - 3}};
	for (int i = 0; i < 3; ++i)
		for (int k = 0; k < 3; ++k)
			f.corners[i][k] = c[i][k];
	f.attribute = attribute;
	return f;
}

class STLMeshFileTest : public kvtest::MeshFileTest
{
protected:
	IAnimatedMesh* load(const std::string& bytes)
	{
		CSTLMeshFileLoader loader;
		return loadWith(&loader, bytes, "mem.stl");
	}
};

} // namespace

TEST_F(STLMeshFileTest, ReadsBothFormsByNameWithFacetsOfTheirOwn)
{
	const std::vector<StlFacet> facets = {facet(0, 0, 0), facet(0, 0, 0)};
	for (const std::string& name : {std::string("text.stl"), std::string("binary.stl")})
	{
		SCOPED_TRACE(name);
		const std::string path = put(name, name == "text.stl" ? kvtest::writeStlText("part", facets)
								       : kvtest::writeStlBinary("binary part", facets));
		IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), EAMT_OBJ);
		const IMeshBuffer* b = buffer(mesh);
		ASSERT_EQ(b->getVertexCount(), 6u);
		EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 6), std::vector<u16>({0, 1, 2, 3, 4, 5}));
		EXPECT_EQ(verticesOf(b)[2].Pos, core::vector3df(0, 2, -3));
		EXPECT_EQ(verticesOf(b)[4].Normal, core::vector3df(0, 0, 1));
		EXPECT_EQ(verticesOf(b)[4].Color, video::SColor(255, 255, 255, 255));
		// the boxes follow the positions
		EXPECT_EQ(b->getBoundingBox().minCorner, core::vector3df(0, 0, -3));
		EXPECT_EQ(mesh->getBoundingBox().maxCorner, core::vector3df(1, 2, 0));
	}
}

TEST_F(STLMeshFileTest, TextFormFollowsItsTokensExactly)
{
	const std::string one = kvtest::writeStlText("x", {facet(1, 2, 3)}, false);
	const std::string cut = one.substr(0, one.size() - 1); // ends right after "endfacet"
	struct Case
	{
		const char* name;
		std::string text;
		int vertices; // -1: null
	};
	std::string zeroNormal = one;
	zeroNormal.replace(zeroNormal.find("0 0 1"), 5, "0 0 0");
	std::string upper = one;
	upper.replace(upper.find("facet"), 5, "FACET");
	const std::vector<Case> cases = {
		{"five bytes", "solid", -1},
		{"only the first line", "solid name only\n", 0},
		{"ends after endfacet and a line feed", one, -1},
		{"ends exactly after endfacet", cut, 3},
		{"upper-case keyword", upper, -1},
		// (its count, 10, is a line feed that ends the "first line")
		{"binary header that begins with solid", kvtest::writeStlBinary("solid fake", {facet(0, 0, 0)}, 10), -1},
		{"unparsable numbers read 0", "solid\nfacet normal a b c outer loop vertex 1 x 2 vertex 0 0 0 vertex 0 0 0 endloop endfacet endsolid", 3},
		{"exponents of other writers", "solid\nfacet normal 0 0 1 outer loop vertex -5.0E-01 1.5E+01 2.5e+00 vertex 0 0 0 vertex 0 0 0 endloop endfacet endsolid", 3},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IAnimatedMesh* mesh = load(c.text);
		if (c.vertices < 0)
		{
			EXPECT_EQ(mesh, nullptr);
			continue;
		}
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(buffer(mesh)->getVertexCount(), (u32)c.vertices);
		mesh->drop();
	}
	IAnimatedMesh* mesh = load(cases.back().text);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(verticesOf(buffer(mesh))[0].Pos, core::vector3df(-0.5f, 15.f, 2.5f));
	mesh->drop();
	mesh = load(zeroNormal + "endsolid");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(verticesOf(buffer(mesh))[1].Normal, core::vector3df(0, 0, 0));
	EXPECT_EQ(verticesOf(buffer(mesh))[0].Pos, core::vector3df(1, 2, 3));
	mesh->drop();
}

TEST_F(STLMeshFileTest, BinaryAttributeWordGivesTheFacetColour)
{
	const struct
	{
		uint16_t word;
		video::SColor color;
	} cases[] = {
		{0xFFFF, video::SColor(255, 255, 255, 255)},
		{0x8000, video::SColor(255, 0, 0, 0)},
		{0x7FFF, video::SColor(255, 255, 255, 255)},
		{0xC000, video::SColor(255, 132, 0, 0)},
		{0x8200, video::SColor(255, 0, 132, 0)},
		{0x8010, video::SColor(255, 0, 0, 132)},
	};
	std::vector<StlFacet> facets;
	for (const auto& c : cases)
		facets.push_back(facet(0, 0, 0, c.word));
	// the count in the header is not trusted: records run to the end of the file
	IAnimatedMesh* mesh = load(kvtest::writeStlBinary("colours", facets, 1));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(buffer(mesh)->getVertexCount(), 3u * (u32)facets.size());
	for (size_t i = 0; i < facets.size(); ++i)
		EXPECT_EQ(verticesOf(buffer(mesh))[3 * i + 2].Color, cases[i].color) << std::hex << cases[i].word;
	mesh->drop();
}

TEST_F(STLMeshFileTest, CutAndOversizedBinaryFiles)
{
	const std::string two = kvtest::writeStlBinary("cut", {facet(1, 1, 1), facet(5, 6, 7)}, 1000000000);
	// a short last record still makes a triangle; its missing values read 0
	IAnimatedMesh* mesh = load(two.substr(0, two.size() - 20));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(buffer(mesh)->getVertexCount(), 6u);
	EXPECT_EQ(verticesOf(buffer(mesh))[4].Pos, core::vector3df(6, 0, 0));
	EXPECT_EQ(verticesOf(buffer(mesh))[5].Pos, core::vector3df(0, 0, 0));
	mesh->drop();
	for (size_t cut = 6; cut < 90; cut += 7)
	{
		mesh = load(two.substr(0, cut));
		ASSERT_NE(mesh, nullptr) << cut;
		EXPECT_LE(buffer(mesh)->getVertexCount(), 3u);
		mesh->drop();
	}

	// more facets than 16-bit indices address go on in a fresh buffer
	std::vector<StlFacet> many(21846, facet(0, 0, 0));
	many.back() = facet(9, 9, 9);
	mesh = load(kvtest::writeStlBinary("many", many));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(mesh, 0)->getVertexCount(), 65535u);
	ASSERT_EQ(buffer(mesh, 1)->getVertexCount(), 3u);
	EXPECT_EQ(buffer(mesh, 1)->getIndices()[2], 2);
	EXPECT_EQ(buffer(mesh, 1)->getBoundingBox().maxCorner, core::vector3df(10, 11, 9));
	mesh->drop();
}

TEST_F(STLMeshFileTest, WriterWritesBothFormsExactly)
{
	kvtest::CapturingLogger log;
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* a = new (EMH_DEFAULT) SMeshBuffer();
	const video::SColor white(255, 255, 255, 255);
	a->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, 0, 1, white, 0, 0));
	a->Vertices.push_back(video::S3DVertex(1, 0, 0, 0, 0, 1, white, 0, 0));
	a->Vertices.push_back(video::S3DVertex(0, 1, 0, 0, 0, 1, white, 0, 0));
	const u16 ai[] = {0, 1, 2, 0, 0, 0, 2, 1, 9};
	for (u16 i : ai)
		a->Indices.push_back(i);
	mesh->addMeshBuffer(a);
	a->drop();
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	b->Vertices = a->Vertices;
	for (u16 i : {0, 2, 1})
		b->Indices.push_back(i);
	mesh->addMeshBuffer(b);
	b->drop();

	IMeshWriter* writer = Smgr->createMeshWriter(EMWT_STL);
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ((u32)writer->getType(), 0x006C7473u);
	io::CMemoryWriteFile* text = new (EMH_DEFAULT) io::CMemoryWriteFile("t.stl");
	ASSERT_TRUE(writer->writeMesh(text, mesh, 1));
	EXPECT_TRUE(log.contains("Writing mesh: t.stl"));
	const std::string t = bytesOf(text);
	const std::string first = "facet normal 0.000000 0.000000 -1.000000\n  outer loop\n"
				  "    vertex 0.000000 0.000000 0.000000\n    vertex 1.000000 0.000000 0.000000\n"
				  "    vertex 0.000000 1.000000 0.000000\n  endloop\nendfacet\n";
	const std::string degenerate = "facet normal 0.000000 0.000000 0.000000\n";
	// the triangle naming a missing vertex is left out; a blank line ends each buffer
	EXPECT_EQ(t.substr(0, 8 + first.size()), "solid \n\n" + first);
	EXPECT_NE(t.find(degenerate), std::string::npos);
	EXPECT_EQ(t.substr(t.size() - 19), "endfacet\n\nendsolid ");
	text->drop();

	// a mesh in the cache takes its name from it
	SAnimatedMesh* cached = new (EMH_DEFAULT) SAnimatedMesh();
	cached->addMesh(mesh);
	Smgr->getMeshCache()->addMesh("parts/solid one.stl", cached);
	cached->drop();
	text = new (EMH_DEFAULT) io::CMemoryWriteFile("t.stl");
	ASSERT_TRUE(writer->writeMesh(text, mesh, 0));
	const std::string named = bytesOf(text);
	EXPECT_EQ(named.substr(0, 28), "solid parts/solid one.stl\n\nf");
	const std::string tail = "\nendsolid parts/solid one.stl";
	EXPECT_EQ(named.substr(named.size() - tail.size()), tail);
	text->drop();

	io::CMemoryWriteFile* bin = new (EMH_DEFAULT) io::CMemoryWriteFile("b.stl");
	ASSERT_TRUE(writer->writeMesh(bin, mesh, 3));
	const std::string bb = bytesOf(bin);
	ASSERT_EQ(bb.size(), 84u + 3u * 50u);
	EXPECT_EQ(bb.substr(0, 32), std::string("binary parts/solid one.stl\0\0\0\0\0\0", 32));
	EXPECT_EQ((u8)bb[80], 3);

	// both forms read back to the same positions and normals
	for (const std::string& bytes : {named, bb})
	{
		IAnimatedMesh* back = load(bytes);
		ASSERT_NE(back, nullptr);
		const IMeshBuffer* rb = buffer(back);
		ASSERT_EQ(rb->getVertexCount(), 9u);
		EXPECT_EQ(verticesOf(rb)[1].Pos, core::vector3df(1, 0, 0));
		EXPECT_EQ(verticesOf(rb)[0].Normal, core::vector3df(0, 0, -1));
		EXPECT_EQ(verticesOf(rb)[7].Pos, core::vector3df(0, 1, 0));
		EXPECT_EQ(verticesOf(rb)[7].Color, white);
		back->drop();
	}
	bin->drop();

	EXPECT_FALSE(writer->writeMesh(nullptr, mesh));
	for (s32 flags : {0, 2})
	{
		EXPECT_FALSE(writer->writeMesh(bin, nullptr, flags));
		for (u32 room : {0u, 50u, 150u})
		{
			kvtest::CShortWriteFile* shortFile = new (EMH_DEFAULT) kvtest::CShortWriteFile(room);
			EXPECT_FALSE(writer->writeMesh(shortFile, mesh, flags)) << flags << " " << room;
			shortFile->drop();
		}
	}
	writer->drop();
	mesh->drop();
}

TEST_F(STLMeshFileTest, WriterNamesLongSolidsInFullInTextOnly)
{
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SAnimatedMesh* cached = new (EMH_DEFAULT) SAnimatedMesh();
	cached->addMesh(mesh);
	const std::string name(100, 'n');
	Smgr->getMeshCache()->addMesh(name.c_str(), cached);
	cached->drop();
	CSTLMeshWriter writer(Smgr);
	io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("b.stl");
	ASSERT_TRUE(writer.writeMesh(out, mesh, 2));
	const std::string bytes = bytesOf(out);
	ASSERT_EQ(bytes.size(), 84u);
	EXPECT_EQ(bytes.substr(0, 80), "binary " + name.substr(0, 73));
	out->drop();
	out = new (EMH_DEFAULT) io::CMemoryWriteFile("t.stl");
	ASSERT_TRUE(writer.writeMesh(out, mesh, 0));
	EXPECT_EQ(bytesOf(out), "solid " + name + "\n\nendsolid " + name);
	out->drop();
	mesh->drop();
}
