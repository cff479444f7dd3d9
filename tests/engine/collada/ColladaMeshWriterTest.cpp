#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/loaders/CColladaMeshWriter.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/video/CNullDriver.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

template <class Buffer> Buffer* buffer(u32 vertices, std::vector<u16> indices, f32 x = 0)
{
	Buffer* b = new Buffer();
	for (u32 i = 0; i < vertices; ++i)
	{
		typename std::remove_reference<decltype(b->Vertices[0])>::type v;
		v.Pos.set(x + static_cast<f32>(i), 2, 3);
		v.Normal.set(0, 0, 1);
		v.TCoords.set(0.5f, static_cast<f32>(i));
		b->Vertices.push_back(v);
	}
	for (u16 i : indices)
		b->Indices.push_back(i);
	return b;
}

// a buffer of the component-array kind, which the document cannot hold
class CArrayBuffer : public scene::SMeshBuffer
{
public:
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
};

class ColladaMeshWriterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2d<s32>(8, 8));
		Writer = new (EMH_DEFAULT) CColladaMeshWriter(Driver, FileSystem);
	}
	void TearDown() override
	{
		Writer->drop();
		Driver->drop();
		FileSystem->drop();
	}
	// Writes the mesh and reads the document back.
	void write(scene::SMesh* mesh)
	{
		io::CMemoryWriteFile file("mesh.dae");
		ASSERT_TRUE(Writer->writeMesh(&file, mesh));
		mesh->drop();
		// 32-bit characters behind a byte-order mark
		ASSERT_GE(file.getSize(), 4u);
		EXPECT_EQ(0xFF, file.getData()[0]);
		EXPECT_EQ(0xFE, file.getData()[1]);
		EXPECT_EQ(0, file.getData()[2]);
		const pugi::xml_parse_result r = Doc.load_buffer(file.getData(), file.getSize(), pugi::parse_default, pugi::encoding_utf32_le);
		ASSERT_TRUE(r) << r.description();
	}
	pugi::xml_node mesh() { return Doc.child("COLLADA").child("library_geometries").child("geometry").child("mesh"); }
	pugi::xml_node source(const char* id) { return mesh().find_child_by_attribute("source", "id", id); }
	std::string count(const char* id) { return source(id).child("float_array").attribute("count").value(); }
	std::vector<std::string> triangles()
	{
		std::vector<std::string> out;
		for (pugi::xml_node t : mesh().children("triangles"))
			out.push_back(t.child("p").text().get());
		return out;
	}

	io::IFileSystem* FileSystem = nullptr;
	video::IVideoDriver* Driver = nullptr;
	CColladaMeshWriter* Writer = nullptr;
	pugi::xml_document Doc;
};

void add(scene::SMesh* mesh, IMeshBuffer* b)
{
	mesh->addMeshBuffer(b);
	b->drop();
}

TEST_F(ColladaMeshWriterTest, AMeshWithoutBuffersHasEmptyLibrariesAndSources)
{
	write(new scene::SMesh());
	pugi::xml_node collada = Doc.child("COLLADA");
	EXPECT_STREQ("1.4.1", collada.attribute("version").value());
	EXPECT_STREQ("Vezirari Engine / ruvEdit", collada.child("asset").child("contributor").child("authoring_tool").text().get());
	EXPECT_TRUE(collada.child("library_materials").children().begin() == collada.child("library_materials").children().end());
	EXPECT_EQ("0", count("mesh-Pos"));
	EXPECT_EQ("0", count("mesh-TexCoord0"));
	EXPECT_EQ("0", count("mesh-Normal"));
	EXPECT_FALSE(source("mesh-TexCoord1"));
	EXPECT_STREQ("#mesh-Pos", mesh().child("vertices").child("input").attribute("source").value());
	EXPECT_FALSE(mesh().child("triangles"));
}

TEST_F(ColladaMeshWriterTest, OneBufferGivesOneMaterialEffectAndTriangleList)
{
	scene::SMesh* m = new scene::SMesh();
	add(m, buffer<scene::SMeshBuffer>(3, {0, 1, 2, 0}));
	write(m);
	pugi::xml_node collada = Doc.child("COLLADA");
	EXPECT_STREQ("mat0", collada.child("library_materials").child("material").attribute("id").value());
	EXPECT_STREQ("#mat0-fx", collada.child("library_materials").child("material").child("instance_effect").attribute("url").value());
	pugi::xml_node blinn = collada.child("library_effects").child("effect").child("profile_COMMON").child("technique").child("blinn");
	std::vector<std::string> order;
	for (pugi::xml_node c : blinn.children())
		order.push_back(c.name());
	EXPECT_EQ((std::vector<std::string>{"ambient", "diffuse", "emission", "specular", "shininess"}), order);
	EXPECT_EQ("\n1.000000  1.000000  1.000000  1.000000", std::string(blinn.child("diffuse").child("color").text().get()));
	EXPECT_EQ("9", count("mesh-Pos"));
	EXPECT_EQ("6", count("mesh-TexCoord0"));
	EXPECT_EQ("9", count("mesh-Normal"));
	EXPECT_FALSE(source("mesh-TexCoord1"));
	const std::string positions = source("mesh-Pos").child("float_array").text().get();
	EXPECT_NE(std::string::npos, positions.find("0.000000 2.000000 3.000000\n"));
	EXPECT_NE(std::string::npos, positions.find("2.000000 2.000000 3.000000"));
	pugi::xml_node t = mesh().child("triangles");
	EXPECT_STREQ("1", t.attribute("count").value());
	EXPECT_STREQ("#mat0", t.attribute("material").value());
	// a fourth index makes no whole triangle
	EXPECT_EQ(std::vector<std::string>{"0 0 0 1 1 1 2 2 2 "}, triangles());
}

TEST_F(ColladaMeshWriterTest, LaterBuffersCountFromTheVerticesBeforeThem)
{
	scene::SMesh* m = new scene::SMesh();
	add(m, buffer<SMeshBufferLightMap>(4, {0, 1, 3}));
	add(m, buffer<scene::SMeshBuffer>(3, {2, 1, 0}));
	CArrayBuffer* other = new CArrayBuffer();
	for (int i = 0; i < 5; ++i)
		other->Vertices.push_back(video::S3DVertex());
	other->Indices.push_back(0);
	add(m, other);
	add(m, buffer<SMeshBufferLightMap>(3, {0, 1, 2}));
	write(m);
	// the component-array buffer keeps its material but adds no vertex and no triangles
	EXPECT_EQ(4u, static_cast<u32>(std::distance(Doc.child("COLLADA").child("library_materials").children().begin(),
					  Doc.child("COLLADA").child("library_materials").children().end())));
	EXPECT_EQ("30", count("mesh-Pos"));
	EXPECT_EQ("14", count("mesh-TexCoord1"));
	EXPECT_EQ((std::vector<std::string>{"0 0 0 0 1 1 1 1 3 3 3 3 ", "6 6 6 5 5 5 4 4 4 ", "7 7 7 4 8 8 8 5 9 9 9 6 "}),
		triangles());
	EXPECT_EQ(4u, static_cast<u32>(std::distance(mesh().child("triangles").children("input").begin(),
					  mesh().child("triangles").children("input").end())));
}

TEST_F(ColladaMeshWriterTest, FailuresAnswerFalse)
{
	struct Full : public io::IWriteFile
	{
		s32 write(const void*, u32) override { return 0; }
		bool seek(long, bool) override { return true; }
		long getPos() const override { return 0; }
		const c8* getFileName() const override { return "full"; }
	} full;
	scene::SMesh* m = new scene::SMesh();
	add(m, buffer<scene::SMeshBuffer>(3, {0, 1, 2}));
	EXPECT_FALSE(Writer->writeMesh(&full, m));
	EXPECT_FALSE(Writer->writeMesh(nullptr, m));
	io::CMemoryWriteFile file("x.dae");
	EXPECT_FALSE(Writer->writeMesh(&file, nullptr));
	EXPECT_EQ(0u, file.getSize());
	EXPECT_EQ(EMWT_COLLADA, Writer->getType());
	m->drop();
}

} // namespace
