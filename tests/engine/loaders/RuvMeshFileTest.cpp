// The XML static mesh format: read through the scene manager from real files in
// every encoding, its damaged forms, and written and read back.
#include "engine/core/ruvMath.h"
#include "engine/loaders/CRuvMeshFileLoader.h"
#include "engine/loaders/CRuvMeshWriter.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/IMeshWriter.h"
#include "engine/video/SMaterial.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/MeshXmlWriter.h"

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::scene;
using kvtest::MeshXmlBuffer;
using kvtest::MeshXmlVertex;

namespace
{

MeshXmlVertex xmlVertex(float x, float y, float z, uint32_t argb = 0xFFFFFFFF)
{
	MeshXmlVertex v;
	v.pos[0] = x;
	v.pos[1] = y;
	v.pos[2] = z;
	v.argb = argb;
	v.tc[0] = x * 0.5f;
	v.tc[1] = 0.25f;
	for (int i = 0; i < 6; ++i)
		v.extra[i] = 0.125f * (float)(i + 1);
	return v;
}

MeshXmlBuffer xmlTriangle(const std::string& type = "standard")
{
	MeshXmlBuffer b;
	b.type = type;
	b.vertices = {xmlVertex(0, 0, 0, 0xff00ff00), xmlVertex(2, 0, 0, 0x80112233), xmlVertex(0, 3, -1)};
	b.indices = {0, 1, 2};
	return b;
}

std::string utf32ToNarrow(const std::string& bytes)
{
	// the engine's XML writer writes UTF-32 little-endian after a byte-order mark
	std::string out;
	for (size_t i = 4; i + 3 < bytes.size(); i += 4)
		out += (char)bytes[i];
	return out;
}

class RuvMeshFileTest : public kvtest::MeshFileTest
{
protected:
	IAnimatedMesh* load(const std::string& text)
	{
		CRuvMeshFileLoader loader(Smgr, FileSystem);
		return loadWith(&loader, text, "mem.ruvmesh");
	}
};

} // namespace

TEST_F(RuvMeshFileTest, LoadsByLoweredNameThroughTheSceneManager)
{
	const std::string path = put("model.RUVMESH", kvtest::writeMeshXml({xmlTriangle()}));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = buffer(mesh);
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(b->getVertexType(), video::EVT_STANDARD);
	ASSERT_EQ(b->getVertexCount(), 3u);
	const video::S3DVertex* v = (const video::S3DVertex*)b->getVertices();
	EXPECT_EQ(v[0].Color, video::SColor(255, 0, 255, 0));
	EXPECT_EQ(v[1].Color, video::SColor(0x80, 0x11, 0x22, 0x33));
	EXPECT_EQ(v[1].Pos, core::vector3df(2, 0, 0));
	EXPECT_FLOAT_EQ(v[1].TCoords.X, 1.f);
	EXPECT_EQ(b->getIndexCount(), 3u);
	// boxes follow the vertices, never the file's boundingBox elements
	EXPECT_EQ(b->getBoundingBox().minCorner, core::vector3df(0, 0, -1));
	EXPECT_EQ(mesh->getMesh(0)->getBoundingBox().maxCorner, core::vector3df(2, 3, 0));

	CRuvMeshFileLoader loader(Smgr, FileSystem);
	EXPECT_FALSE(loader.isALoadableFileExtension("model.RUVMESH"));
	EXPECT_TRUE(loader.isALoadableFileExtension("model.xml.bak"));

	// a scene file is XML too, but holds no mesh
	const std::string scene = put("scene.xml", "<?xml version=\"1.0\"?>\n<vezirariScene><node type=\"empty\"/></vezirariScene>\n");
	EXPECT_EQ(Smgr->getMesh(scene.c_str()), nullptr);
}

TEST_F(RuvMeshFileTest, ReadsEveryVertexTypeInEveryEncoding)
{
	using E = kvtest::MeshXmlEncoding;
	const std::string text = kvtest::writeMeshXml({xmlTriangle("standard"), xmlTriangle("2tcoords"), xmlTriangle("tangents")});
	for (E e : {E::Text8, E::Utf16LE, E::Utf16BE, E::Utf32LE, E::Utf32BE})
	{
		SCOPED_TRACE((int)e);
		IAnimatedMesh* mesh = load(kvtest::encodeXml(text, e));
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
		const IMeshBuffer* l = buffer(mesh, 1);
		const IMeshBuffer* t = buffer(mesh, 2);
		ASSERT_EQ(l->getVertexType(), video::EVT_2TCOORDS);
		ASSERT_EQ(t->getVertexType(), video::EVT_TANGENTS);
		const video::S3DVertex2TCoords& lv = ((const video::S3DVertex2TCoords*)l->getVertices())[2];
		EXPECT_EQ(lv.Pos, core::vector3df(0, 3, -1));
		EXPECT_FLOAT_EQ(lv.TCoords2.Y, 0.25f);
		const video::S3DVertexTangents& tv = ((const video::S3DVertexTangents*)t->getVertices())[1];
		EXPECT_FLOAT_EQ(tv.Tangent.X, 0.125f);
		EXPECT_FLOAT_EQ(tv.Binormal.Z, 0.75f);
		EXPECT_EQ(tv.Color, video::SColor(0x80, 0x11, 0x22, 0x33));
		mesh->drop();
	}
}

TEST_F(RuvMeshFileTest, ScansCountsAndIndicesAsTheTextHoldsThem)
{
	struct Case
	{
		const char* name;
		std::string vertexText;
		int vertexCount;
		std::string indexText;
		int indexCount;
		u32 vertices;
		std::vector<u16> indices;
	};
	auto lines = [](int n) {
		std::string text;
		for (int i = 0; i < n; ++i)
			text += "0 0 0 0 0 0 ffffffff 0 0\n";
		return text;
	};
	const std::string many = lines(4465);
	const std::vector<Case> cases = {
		{"fewer vertices, text ends in whitespace", "1 2 3 0 0 1 ffffffff 0 0\n   ", 3, "0 0 0", 3, 2, {0, 0, 0}},
		{"more vertices than counted", "1 2 3 0 0 1 ff 0 0 4 5 6 0 0 1 ff 0 0", 1, "0 0 0", 3, 1, {0, 0, 0}},
		{"index written 2.9 is 2, extra index ignored", lines(3), 3, "2.9 1 0 2", 3, 3, {2, 1, 0}},
		{"index 70000 keeps its low 16 bits", many, 4465, "70000 0 1", 3, 4465, {4464, 0, 1}},
		{"a triangle naming a missing vertex goes", lines(3), 3, "0 1 2 0 1 3 2 1 0", 9, 3, {0, 1, 2, 2, 1, 0}},
		{"a huge or negative index saturates and goes", lines(3), 3, "1.0e30 0 1 -5 0 1 0 1 2", 9, 3, {0, 1, 2}},
		{"no number in an index field reads 0", lines(3), 3, "x y 1", 2000000000, 3, {0, 0, 1}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string doc = "<mesh><buffer><vertices type=\"standard\" vertexCount=\"" +
			std::to_string(c.vertexCount) + "\">" + c.vertexText + "</vertices><indices indexCount=\"" +
			std::to_string(c.indexCount) + "\">" + c.indexText + "</indices></buffer></mesh>";
		IAnimatedMesh* mesh = load(doc);
		ASSERT_NE(mesh, nullptr);
		IMeshBuffer* b = buffer(mesh);
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(b->getVertexCount(), c.vertices);
		EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount()), c.indices);
		mesh->drop();
	}
}

TEST_F(RuvMeshFileTest, DamagedStructureLosesOnlyWhatIsDamaged)
{
	const std::string v3 = "0 0 0 0 0 1 ffffffff 0 0 1 0 0 0 0 1 ffffffff 0 0 0 1 0 0 0 1 ffffffff 0 0";
	const std::string good = "<buffer><vertices type=\"standard\" vertexCount=\"3\">" + v3 +
		"</vertices><indices indexCount=\"3\">0 1 2</indices></buffer>";

	// a self-closing material applies nothing and the later buffer still loads
	IAnimatedMesh* mesh = load("<mesh><buffer><material/><vertices type=\"standard\" vertexCount=\"3\">" + v3 +
		"</vertices></buffer>" + good + "</mesh>");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(mesh)->getMaterial().getMaterialType(), video::EMT_SOLID);
	mesh->drop();

	// a second vertex list is passed over with its text; the indices still reach the first
	mesh = load("<mesh><buffer><vertices type=\"standard\" vertexCount=\"3\">" + v3 +
		"</vertices><vertices type=\"tangents\" vertexCount=\"1\">9 9 9</vertices>"
		"<indices indexCount=\"3\">2 1 0</indices></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(mesh)->getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(buffer(mesh)->getIndexCount(), 3u);
	mesh->drop();

	// a colour field without digits starts at opaque white
	mesh = load("<mesh><buffer><vertices type=\"standard\" vertexCount=\"1\">1 2 3 0 0 1 zz 0 0</vertices></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(((const video::S3DVertex*)buffer(mesh)->getVertices())[0].Color, video::SColor(255, 255, 255, 255));
	mesh->drop();

	// an announced count far beyond the text reserves no more than the text can hold
	mesh = load("<mesh><buffer><vertices type=\"standard\" vertexCount=\"2000000000\">" + v3 +
		"</vertices><indices indexCount=\"2000000000\">0 1 2</indices></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	SMeshBuffer* sb = static_cast<SMeshBuffer*>(buffer(mesh));
	EXPECT_EQ(sb->getVertexCount(), 3u);
	EXPECT_LE(sb->Vertices.allocated_size(), v3.size() / 2 + 1);
	EXPECT_LE(sb->Indices.allocated_size(), 4u);
	mesh->drop();

	// a mesh without buffers, an unknown vertex type, a document without mesh
	mesh = load("<mesh><buffer/><buffer><vertices type=\"weird\" vertexCount=\"1\">1</vertices></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(mesh->getBoundingBox().maxCorner, core::vector3df(0, 0, 0));
	mesh->drop();
	EXPECT_EQ(load("<other><mesh/></other>"), nullptr);
	EXPECT_EQ(load(""), nullptr);
}

TEST_F(RuvMeshFileTest, MaterialIsReadBeforeTheVerticesOnly)
{
	MeshXmlBuffer before = xmlTriangle();
	before.material = kvtest::meshXmlMaterial("trans_add", "ff336699");
	IAnimatedMesh* mesh = load(kvtest::writeMeshXml({before}));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(buffer(mesh)->getMaterial().getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(buffer(mesh)->getMaterial().getDiffuseColor(), video::SColor(255, 0x33, 0x66, 0x99));
	mesh->drop();

	mesh = load("<mesh><buffer><vertices type=\"standard\" vertexCount=\"1\">0 0 0 0 0 1 ff 0 0</vertices><material>" +
		kvtest::meshXmlMaterial("trans_add", "ff336699") + "</material></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(buffer(mesh)->getMaterial().getMaterialType(), video::EMT_SOLID);
	mesh->drop();
}

TEST_F(RuvMeshFileTest, CutAndOversizedDocumentsGiveAMeshOrNull)
{
	const std::string doc = kvtest::writeMeshXml({xmlTriangle(), xmlTriangle("tangents")});
	for (size_t cut = 0; cut < doc.size(); cut += 7)
	{
		IAnimatedMesh* mesh = load(doc.substr(0, cut));
		if (mesh)
		{
			for (u32 i = 0; i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
			{
				const IMeshBuffer* b = buffer(mesh, i);
				for (u32 k = 0; k < b->getIndexCount(); ++k)
					EXPECT_LT(b->getIndices()[k], b->getVertexCount());
			}
			mesh->drop();
		}
	}
	// a long run of vertices the count never announced stops at the count
	std::string tail(200000, ' ');
	IAnimatedMesh* mesh = load("<mesh><buffer><vertices type=\"standard\" vertexCount=\"1\">1 1 1 0 0 1 ff 0 0" + tail +
		"</vertices></buffer></mesh>");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(buffer(mesh)->getVertexCount(), 1u);
	mesh->drop();
}

TEST_F(RuvMeshFileTest, WriterWritesTheDocumentAndReadsBack)
{
	kvtest::CapturingLogger log;
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	b->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, 1, 0, video::SColor(255, 255, 255, 255), 0.5f, 1.f));
	b->Vertices.push_back(video::S3DVertex(1.25f, -2, 3, 0, 0, 1, video::SColor(0x80, 1, 2, 3), 0, 0));
	b->Vertices.push_back(video::S3DVertex(0, 1, 0, 1, 0, 0, video::SColor(0, 0, 0, 0), 1, 1));
	for (int i = 0; i < 27; ++i)
		b->Indices.push_back((u16)(i % 3));
	b->Indices.push_back(1); // a partial triangle is not written
	b->Material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	b->Material.setDiffuseColor(video::SColor(255, 10, 20, 30));
	b->recalculateBoundingBox();
	mesh->addMeshBuffer(b);
	b->drop();
	SMeshBufferTangents* t = new (EMH_DEFAULT) SMeshBufferTangents();
	t->Vertices.push_back(video::S3DVertexTangents(core::vector3df(1, 2, 3), core::vector3df(0, 0, 1),
		video::SColor(255, 9, 8, 7), core::vector2df(0.25f, 0.75f), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)));
	mesh->addMeshBuffer(t);
	t->drop();
	mesh->recalculateBoundingBox();

	IMeshWriter* writer = Smgr->createMeshWriter(EMWT_RUV_MESH);
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ(writer->getType(), (EMESH_WRITER_TYPE)0x6D767572);
	io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("out.ruvmesh");
	ASSERT_TRUE(writer->writeMesh(out, mesh));
	EXPECT_TRUE(log.contains("Writing mesh: out.ruvmesh"));
	const std::string text = utf32ToNarrow(bytesOf(out));
	EXPECT_NE(text.find("<!-- This file contains a static mesh in the Vezirari Engine format with 2 materials.-->"),
		std::string::npos);
	EXPECT_NE(text.find("0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 ffffffff 0.500000 1.000000\n"),
		std::string::npos);
	EXPECT_NE(text.find("1.250000 -2.000000 3.000000 0.000000 0.000000 1.000000 80010203 0.000000 0.000000\n"),
		std::string::npos);
	EXPECT_NE(text.find("vertexCount=\"3\""), std::string::npos);
	// 25 indices a line; the partial triangle is left out
	EXPECT_NE(text.find("indexCount=\"27\""), std::string::npos);
	EXPECT_NE(text.find("0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0\n1 2 \n"), std::string::npos);
	EXPECT_NE(text.find("type=\"tangents\""), std::string::npos);

	IAnimatedMesh* back = load(text);
	ASSERT_NE(back, nullptr);
	ASSERT_EQ(back->getMesh(0)->getMeshBufferCount(), 2u);
	const IMeshBuffer* rb = buffer(back);
	ASSERT_EQ(rb->getVertexCount(), 3u);
	const video::S3DVertex* rv = (const video::S3DVertex*)rb->getVertices();
	const video::S3DVertex* ov = b->Vertices.const_pointer();
	for (int i = 0; i < 3; ++i)
		EXPECT_TRUE(rv[i] == ov[i]) << i;
	EXPECT_EQ(rb->getIndexCount(), 27u);
	EXPECT_EQ(rb->getMaterial().getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(rb->getMaterial().getDiffuseColor(), video::SColor(255, 10, 20, 30));
	const video::S3DVertexTangents& rt = *(const video::S3DVertexTangents*)buffer(back, 1)->getVertices();
	EXPECT_EQ(rt.Binormal, core::vector3df(0, 1, 0));
	EXPECT_EQ(rt.Color, video::SColor(255, 9, 8, 7));
	back->drop();

	// failures: no file, no mesh, a file that fills up
	EXPECT_FALSE(writer->writeMesh(nullptr, mesh));
	EXPECT_FALSE(writer->writeMesh(out, nullptr));
	for (u32 room : {0u, 100u, 2000u})
	{
		kvtest::CShortWriteFile* shortFile = new (EMH_DEFAULT) kvtest::CShortWriteFile(room);
		EXPECT_FALSE(writer->writeMesh(shortFile, mesh)) << room;
		shortFile->drop();
	}
	out->drop();
	writer->drop();
	mesh->drop();
}

TEST_F(RuvMeshFileTest, WriterLeavesOutWhatTheFormatCannotHold)
{
	// a buffer whose indices are 32-bit: read as such, out-of-range triangles left out,
	// and passed over whole when an index needs more than 16 bits
	class CWideBuffer : public SMeshBuffer
	{
	public:
		video::E_INDEX_TYPE getIndexType() const override { return video::EIT_32BIT; }
		const u16* getIndices() const override { return (const u16*)Wide.data(); }
		u32 getIndexCount() const override { return (u32)Wide.size(); }
		std::vector<u32> Wide;
	};
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	CWideBuffer* b = new (EMH_DEFAULT) CWideBuffer();
	for (int i = 0; i < 3; ++i)
		b->Vertices.push_back(video::S3DVertex((f32)i, 0, 0, 0, 0, 1, video::SColor(255, 255, 255, 255), 0, 0));
	b->Wide = {2, 1, 0, 0, 1, 7};
	mesh->addMeshBuffer(b);
	b->drop();
	CRuvMeshWriter writer(Driver, FileSystem);
	io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("out.ruvmesh");
	ASSERT_TRUE(writer.writeMesh(out, mesh));
	IAnimatedMesh* back = load(utf32ToNarrow(bytesOf(out)));
	ASSERT_NE(back, nullptr);
	ASSERT_EQ(buffer(back)->getIndexCount(), 3u);
	EXPECT_EQ(buffer(back)->getIndices()[0], 2);
	back->drop();
	out->drop();

	b->Vertices.set_used(70000);
	b->Wide = {0, 1, 69999};
	out = new (EMH_DEFAULT) io::CMemoryWriteFile("out2.ruvmesh");
	ASSERT_TRUE(writer.writeMesh(out, mesh));
	back = load(utf32ToNarrow(bytesOf(out)));
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->getMesh(0)->getMeshBufferCount(), 0u);
	back->drop();
	out->drop();
	mesh->drop();
}

TEST_F(RuvMeshFileTest, ManyIndexListsInOneBufferLoadInTimeLinearInTheFile)
{
	if (!kvtest::AllocationMeter::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// index lists of one index each; when each list made room for exactly itself, each
	// moved all earlier indices again: the bytes allocated grew with the square of the lists
	auto lists = [](int n) {
		std::string text = "<mesh><buffer><vertices type=\"standard\" vertexCount=\"3\">"
						   "0 0 0 0 0 1 ffffffff 0 0 1 0 0 0 0 1 ffffffff 0 0 0 1 0 0 0 1 ffffffff 0 0</vertices>";
		for (int i = 0; i < n; ++i)
			text += "<indices indexCount=\"1\">" + std::to_string(i % 3) + "</indices>";
		return text + "</buffer></mesh>";
	};
	const int few = 500, many = 16 * few;
	const std::string small = lists(few), large = lists(many);
	IAnimatedMesh* mesh = nullptr;
	const size_t smallBytes = kvtest::allocatedBytes([&] { mesh = load(small); });
	ASSERT_NE(buffer(mesh), nullptr);
	mesh->drop();
	const size_t largeBytes = kvtest::allocatedBytes([&] { mesh = load(large); });
	ASSERT_NE(buffer(mesh), nullptr);
	ASSERT_EQ(buffer(mesh)->getIndexCount(), (u32)many);
	EXPECT_EQ(buffer(mesh)->getIndices()[many - 1], (u16)((many - 1) % 3));
	// 16 times the lists: about 16 times the bytes (twice that as storage doubles), not 256
	EXPECT_LT(largeBytes, 64 * smallBytes) << smallBytes << " bytes allocated for " << few << " lists";
	mesh->drop();
}
