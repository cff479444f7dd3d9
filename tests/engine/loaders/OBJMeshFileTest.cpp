// Wavefront OBJ meshes with their MTL libraries, read from real files through the
// scene manager: scan rules, corners, welding, groups, material statements and
// texture options, and their damaged forms.
#include "engine/loaders/COBJMeshFileLoader.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/ObjWriter.h"
#include "tools/writers/PngWriter.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;
using kvtest::MtlWriter;
using kvtest::ObjWriter;
using kvtest::verticesOf;

namespace
{

//! A driver of software textures that counts normal-map conversions.
class CCountingDriver : public kvtest::SoftwareTextureDriver
{
public:
	explicit CCountingDriver(io::IFileSystem* fs) : SoftwareTextureDriver(fs, 64, 64) {}
	void makeNormalMapTexture(video::ITexture* texture, f32 amplitude) const override
	{
		++Conversions;
		LastAmplitude = amplitude;
	}
	mutable int Conversions = 0;
	mutable f32 LastAmplitude = 0;
};

std::vector<u16> indicesOf(const IMeshBuffer* b)
{
	return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
}

class OBJMeshFileTest : public kvtest::MeshFileTest
{
protected:
	void SetUp() override
	{
		kvtest::MeshFileTest::SetUp();
		Smgr->drop();
		Driver->drop();
		Counting = new (EMH_DEFAULT) CCountingDriver(FileSystem);
		Driver = Counting;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}

	//! Loads an OBJ text written under name into the fixture folder, with its MTL beside it.
	IAnimatedMesh* loadObj(const std::string& obj, const std::string& mtl = "", const std::string& name = "m.obj")
	{
		if (!mtl.empty())
			put("m.mtl", mtl);
		const std::string path = put(name, obj);
		COBJMeshFileLoader loader(Smgr, FileSystem);
		io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
		IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}

	static ObjWriter square()
	{
		ObjWriter w;
		w.v(0, 0, 0).v(1, 0, 0).v(1, 1, 0).v(0, 1, 0);
		return w;
	}

	CCountingDriver* Counting = nullptr;
};

} // namespace

TEST_F(OBJMeshFileTest, ScansStatementsCornersAndFans)
{
	ObjWriter w;
	w.v(1, 2, 3).v(4, 5, 6).v(7, 8, 9).line("v 1 1").vn(1, 0, 0).vn(0, 0, 1).vt(0.25f, 0.75f);
	w.f({"1/1/1", "2/1/2", "3//2", "4/1/-1"});
	IAnimatedMesh* mesh = loadObj(w.text());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_OBJ);
	const IMeshBuffer* b = buffer(mesh);
	ASSERT_EQ(b->getVertexCount(), 4u);
	const video::S3DVertex* v = verticesOf(b);
	EXPECT_EQ(v[0].Pos, core::vector3df(-1, 2, 3));
	EXPECT_EQ(v[0].Normal, core::vector3df(-1, 0, 0));
	EXPECT_EQ(v[0].TCoords, core::vector2df(0.25f, -0.75f));
	EXPECT_EQ(v[2].TCoords, core::vector2df(0, 0));
	// a position line with two numbers reads the third as 0
	EXPECT_EQ(v[3].Pos, core::vector3df(-1, 1, 0));
	EXPECT_EQ(v[3].Normal, core::vector3df(0, 0, 1));
	// the fan around the first corner, the file's winding reversed
	EXPECT_EQ(indicesOf(b), std::vector<u16>({2, 1, 0, 3, 2, 0}));
	// faces before any material use the default one
	EXPECT_EQ(b->getMaterial().getDiffuseColor(), video::SColor(255, 204, 204, 204));
	EXPECT_EQ(v[0].Color, video::SColor(255, 204, 204, 204));
	EXPECT_EQ(b->getBoundingBox().minCorner, core::vector3df(-7, 1, 0));
	mesh->drop();

	// only positions: nothing to show
	EXPECT_EQ(loadObj(square().text()), nullptr);
	EXPECT_EQ(loadObj(""), nullptr);
	COBJMeshFileLoader loader(Smgr, FileSystem);
	EXPECT_TRUE(loader.isALoadableFileExtension("a.obj.bak"));
	EXPECT_FALSE(loader.isALoadableFileExtension("a.OBJ"));
}

TEST_F(OBJMeshFileTest, RetrievesCornerIndices)
{
	const struct
	{
		const char* word;
		s32 expected[3];
	} cases[] = {
		{"7", {6, -1, -1}},
		{"7/3", {6, 2, -1}},
		{"7//5", {6, -1, 4}},
		{"-1/-1/-1", {9, 3, 7}},
		{"0", {-1, -1, -1}},
		{"11/5/9", {-1, -1, -1}},
		{"-11", {-1, -1, -1}},
		{"2/x3/", {1, 2, -1}},
		{"00000000000000399999", {2, -1, -1}}, // only 15 characters are kept
		{"4294967297", {0, -1, -1}},           // digits wrap as unsigned 32-bit
	};
	for (const auto& c : cases)
	{
		s32 idx[3] = {-7, -7, -7};
		const size_t n = std::strlen(c.word);
		COBJMeshFileLoader::retrieveVertexIndices(c.word, idx, c.word + n + 1, 10, 4, 8);
		EXPECT_EQ(std::vector<s32>(idx, idx + 3), std::vector<s32>(c.expected, c.expected + 3)) << c.word;
	}
}

TEST_F(OBJMeshFileTest, WeldsEqualCornersPerMaterialAndComputesMissingNormals)
{
	ObjWriter w = square();
	w.vn(0, 0, 1).mtllib("m.mtl");
	w.f({"1//1", "2//1", "3//1"}).f({"1//1", "3//1", "4//1"});
	w.usemtl("red").f({"1", "2", "3"}).f({"1", "3", "4"});
	w.usemtl("undefined").f({"1", "2", "4"});
	MtlWriter m;
	m.newmtl("red").color("Kd", 1, 0, 0);
	IAnimatedMesh* mesh = loadObj(w.text(), m.text());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	const IMeshBuffer* grey = buffer(mesh, 0);
	const IMeshBuffer* red = buffer(mesh, 1);
	// the shared corners are one vertex in each buffer
	EXPECT_EQ(grey->getVertexCount(), 4u);
	EXPECT_EQ(red->getVertexCount(), 4u);
	EXPECT_EQ(red->getIndexCount(), 9u); // the undefined name kept "red"
	EXPECT_EQ(verticesOf(red)[0].Color, video::SColor(255, 255, 0, 0));
	// the file's normals stay; corners without one get computed normals
	EXPECT_EQ(verticesOf(grey)[0].Normal, core::vector3df(0, 0, 1));
	EXPECT_NEAR(std::fabs(verticesOf(red)[0].Normal.Z), 1.f, 1e-5f);
	mesh->drop();
}

TEST_F(OBJMeshFileTest, GroupsSplitMaterialsUnlessIgnored)
{
	ObjWriter w = square();
	w.mtllib("m.mtl").g("a").usemtl("m").f({"1", "2", "3"}).g("b").usemtl("m").f({"1", "3", "4"});
	w.g("").usemtl("m").f({"2", "3", "4"});
	MtlWriter m;
	m.newmtl("m").color("Kd", 0, 1, 0);
	for (bool ignore : {false, true})
	{
		SCOPED_TRACE(ignore);
		Smgr->getParameters()->setAttribute("OBJ_IgnoreGroups", ignore);
		IAnimatedMesh* mesh = loadObj(w.text(), m.text());
		ASSERT_NE(mesh, nullptr);
		// groups a, b and "default" each get a copy of m; ignored, m has one buffer
		ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), ignore ? 1u : 3u);
		EXPECT_EQ(buffer(mesh)->getMaterial().getDiffuseColor(), video::SColor(255, 0, 255, 0));
		mesh->drop();
	}
}

TEST_F(OBJMeshFileTest, DamagedFacesAddNothingOrDropWhatIsMissing)
{
	ObjWriter w = square();
	w.vt(0.5f, 0.5f).vn(0, 1, 0);
	w.f({"1", "2", "5"});        // a position beyond the list spoils the face
	w.f({"1", "0", "2"});        // so does index 0
	w.f({"-5", "1", "2"});       // and a count back past the start
	w.f({"1/9/9", "2/1/1", "3"}); // a bad coordinate or normal counts as absent
	w.f({"1", "2"});             // too few corners: no triangle
	w.line("f");
	w.line("v");                 // a statement cut at the end of the text
	std::string text = w.text();
	text.pop_back();
	IAnimatedMesh* mesh = loadObj(text);
	ASSERT_NE(mesh, nullptr);
	const IMeshBuffer* b = buffer(mesh);
	ASSERT_EQ(b->getIndexCount(), 3u);
	EXPECT_EQ(verticesOf(b)[0].TCoords, core::vector2df(0, 0));
	EXPECT_EQ(verticesOf(b)[1].TCoords, core::vector2df(0.5f, -0.5f));
	for (u16 i : indicesOf(b))
		EXPECT_LT(i, b->getVertexCount());
	mesh->drop();

	// every cut of a file gives a mesh or null, never a read past its end
	ObjWriter full = square();
	full.vt(0, 1).vn(0, 0, 1).mtllib("m.mtl").usemtl("x").f({"1/1/1", "2/1/1", "3/1/1", "4/1/1"});
	for (size_t cut = 0; cut < full.text().size(); ++cut)
	{
		IAnimatedMesh* m = loadObj(full.text().substr(0, cut), "newmtl x\nKd 1 1 1\nmap_Kd -clamp on");
		if (m)
			m->drop();
	}
}

TEST_F(OBJMeshFileTest, MoreThan65536VerticesGoOnInAFreshBuffer)
{
	std::string text;
	const int quads = 16385; // 65,540 vertices of their own
	text.reserve((size_t)quads * 100);
	for (int i = 0; i < quads; ++i)
	{
		const std::string x = std::to_string(i);
		text += "v " + x + " 0 0\nv " + x + " 1 0\nv " + x + " 1 1\nv " + x + " 0 1\n";
		const int b = 4 * i + 1;
		text += "f " + std::to_string(b) + " " + std::to_string(b + 1) + " " + std::to_string(b + 2) + " " +
			std::to_string(b + 3) + "\n";
	}
	IAnimatedMesh* mesh = loadObj(text);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(mesh, 0)->getVertexCount(), 65536u);
	EXPECT_EQ(buffer(mesh, 1)->getVertexCount(), 4u);
	EXPECT_EQ(indicesOf(buffer(mesh, 1)), std::vector<u16>({2, 1, 0, 3, 2, 0}));
	EXPECT_EQ(verticesOf(buffer(mesh, 1))[0].Pos, core::vector3df(-16384, 0, 0));
	mesh->drop();
}

TEST_F(OBJMeshFileTest, MaterialStatementsSetTheBufferMaterial)
{
	const struct
	{
		const char* statements;
		video::SColor ambient, diffuse;
		f32 shininess;
		video::E_MATERIAL_TYPE type;
	} cases[] = {
		{"Ka 1 0.5 0", video::SColor(255, 255, 127, 0), video::SColor(255, 204, 204, 204), 0.f, video::EMT_SOLID},
		{"Ka 2 -1 nan", video::SColor(255, 254, 1, 0), video::SColor(255, 204, 204, 204), 0.f, video::EMT_SOLID},
		{"Ns 100", video::SColor(255, 51, 51, 51), video::SColor(255, 204, 204, 204), 12.8f, video::EMT_SOLID},
		{"d 0.5", video::SColor(255, 51, 51, 51), video::SColor(127, 204, 204, 204), 0.f,
			video::EMT_TRANSPARENT_VERTEX_ALPHA},
		{"d 1", video::SColor(255, 51, 51, 51), video::SColor(255, 204, 204, 204), 0.f, video::EMT_SOLID},
		{"d 0.5\nKd 1 1 1", video::SColor(255, 51, 51, 51), video::SColor(255, 255, 255, 255), 0.f,
			video::EMT_TRANSPARENT_VERTEX_ALPHA},
		{"Tf 0.2 0.4 0.6", video::SColor(255, 51, 51, 51), video::SColor(102, 204, 204, 204), 0.f,
			video::EMT_TRANSPARENT_VERTEX_ALPHA},
		{"d 1.0e30\nTr 0.1\nKx 1 1 1\nNi 4\nillum 99999999999", video::SColor(255, 51, 51, 51),
			video::SColor(255, 204, 204, 204), 0.f, video::EMT_SOLID},
	};
	ObjWriter w = square();
	w.mtllib("m.mtl").usemtl("m").f({"1", "2", "3"});
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.statements);
		IAnimatedMesh* mesh = loadObj(w.text(), std::string("Ka 0 0 0\nnewmtl m\n") + c.statements);
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& mat = buffer(mesh)->getMaterial();
		EXPECT_EQ(mat.getAmbientColor(), c.ambient);
		EXPECT_EQ(mat.getDiffuseColor(), c.diffuse);
		EXPECT_FLOAT_EQ(mat.getShininess(), c.shininess);
		EXPECT_EQ(mat.getMaterialType(), c.type);
		mesh->drop();
	}
}

TEST_F(OBJMeshFileTest, TextureStatementsAndTheirOptions)
{
	const std::string png = kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 200));
	put("t.png", png);
	put("b.png", png);
	put("3", png);
	(void)!std::system(("mkdir -p '" + Folder + "/dir'").c_str());
	put("dir/t.png", png);

	const struct
	{
		const char* statement;
		bool layer0, layer1, clamp;
		video::E_MATERIAL_TYPE type;
		f32 param;
	} cases[] = {
		{"map_Kd t.png", true, false, false, video::EMT_SOLID, 0.f},
		{"map_Ks -blendu on -cc off -texres 8 -type sphere -mm 0 1 t.png", true, false, false, video::EMT_SOLID, 0.f},
		{"map_Kd -clamp on t.png", true, false, true, video::EMT_SOLID, 0.f},
		{"map_Kd -clamp x t.png", true, false, true, video::EMT_SOLID, 0.f},
		{"map_Kd -clamp off t.png", true, false, false, video::EMT_SOLID, 0.f},
		{"map_Kd -o 1 -2 3 t.png", true, false, false, video::EMT_SOLID, 0.f},
		{"map_Kd dir\\t.png", true, false, false, video::EMT_SOLID, 0.f},
		{"map_d t.png", true, false, false, video::EMT_TRANSPARENT_ADD_COLOR, 0.f},
		{"map_refl t.png", false, false, false, video::EMT_SOLID, 0.f},
		{"map_bump -bm 2 b.png", false, true, false, video::EMT_PARALLAX_MAP_SOLID, 0.035f},
		{"map_bump -bm 2 missing.png", false, false, false, video::EMT_SOLID, 2.f},
		{"bump 0.5 missing.png", false, false, false, video::EMT_SOLID, 0.5f},
		{"map_Kd missing.png", false, false, false, video::EMT_SOLID, 0.f},
	};
	ObjWriter w = square();
	w.mtllib("m.mtl").usemtl("m").f({"1", "2", "3"});
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.statement);
		IAnimatedMesh* mesh = loadObj(w.text(), std::string("newmtl m\nd 0.5\n") + c.statement);
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& mat = buffer(mesh)->getMaterial();
		video::ITexture* t0 = mat.getTexture(0);
		video::ITexture* t1 = mat.getTexture(1);
		EXPECT_EQ(t0 != nullptr, c.layer0);
		EXPECT_EQ(t1 != nullptr, c.layer1);
		if (t0)
		{
			EXPECT_EQ(t0->getWrapS() == video::ETW_CLAMP && t0->getWrapT() == video::ETW_CLAMP, c.clamp);
		}
		const bool loaded = c.layer0 || c.layer1 || std::strstr(c.statement, "refl");
		// every loaded texture whitens the diffuse colour and keeps its alpha
		EXPECT_EQ(mat.getDiffuseColor(), loaded ? video::SColor(127, 255, 255, 255) : video::SColor(127, 204, 204, 204));
		if (c.type != video::EMT_SOLID)
		{
			EXPECT_EQ(mat.getMaterialType(), c.type);
		}
		EXPECT_FLOAT_EQ(mat.getMaterialTypeParam(), c.param);
		if (t0 && std::strstr(c.statement, "-o 1 -2 3"))
		{
			EXPECT_NE(std::string(t0->getName().c_str()).find("/3"), std::string::npos);
		}
		if (t0 && std::strstr(c.statement, "dir\\"))
		{
			EXPECT_NE(std::string(t0->getName().c_str()).find("dir/t.png"), std::string::npos);
		}
		mesh->drop();
		Driver->removeAllTextures();
	}
}

TEST_F(OBJMeshFileTest, SharedBumpTextureBecomesANormalMapOncePerLoad)
{
	put("b.png", kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 90)));
	ObjWriter w = square();
	w.mtllib("m.mtl").usemtl("one").f({"1", "2", "3"}).usemtl("two").f({"1", "3", "4"});
	MtlWriter m;
	m.newmtl("one").map("map_bump", "", "b.png").newmtl("two").map("bump", "", "b.png");
	IAnimatedMesh* mesh = loadObj(w.text(), m.text());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(Counting->Conversions, 1);
	EXPECT_FLOAT_EQ(Counting->LastAmplitude, 6.f);
	// parallax materials come back as tangent buffers
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(mesh, 1)->getVertexType(), video::EVT_TANGENTS);
	mesh->drop();
}

TEST_F(OBJMeshFileTest, LibrariesAreFoundBesideTheFileAndTemplatesServeGroups)
{
	ObjWriter w = square();
	w.mtllib("m.mtl").usemtl("twin").f({"1", "2", "3"}).g("grp").usemtl("twin").f({"1", "3", "4"});
	MtlWriter m;
	m.newmtl("twin").color("Kd", 1, 0, 0).newmtl("twin").color("Kd", 0, 0, 1);
	// loaded by its full path from elsewhere: the library is found beside it
	IAnimatedMesh* mesh = loadObj(w.text(), m.text(), "model.obj");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	// outside a group the first record serves; the group's copy is made from the last
	EXPECT_EQ(buffer(mesh, 0)->getMaterial().getDiffuseColor(), video::SColor(255, 255, 0, 0));
	EXPECT_EQ(buffer(mesh, 1)->getMaterial().getDiffuseColor(), video::SColor(255, 0, 0, 255));
	mesh->drop();
}

namespace
{

//! The real file system, counting the opens of material libraries.
class CLibraryCountingFileSystem : public io::CFileSystem
{
public:
	io::IReadFile* createAndOpenFile(const c8* filename) override
	{
		const std::string name = filename ? filename : "";
		if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".mtl") == 0)
			++LibraryOpens;
		return io::CFileSystem::createAndOpenFile(filename);
	}
	int LibraryOpens = 0;
};

} // namespace

TEST_F(OBJMeshFileTest, ALibraryNamedAgainIsReadOnceAndManyGroupsLoadInLinearTime)
{
	// 100 lines naming one library read it 100 times, and their equal copies made each
	// material look-up longer. Groups each taking the library's last material walked all
	// materials per "usemtl", the copies made for earlier groups among them: time in
	// the square of the groups. 16 times the groups and materials take about 16 times
	// the CPU time, not 256 times
	const std::string prefix(60, 'm');
	auto write = [&](const std::string& name, int n) {
		std::string mtl;
		for (int i = 0; i < n; ++i)
			mtl += "newmtl " + prefix + std::to_string(i) + "\nKd 0 1 0\n";
		put(name + ".mtl", mtl);
		std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
		for (int i = 0; i < 100; ++i)
			obj += "mtllib " + name + ".mtl\n";
		const std::string last = "usemtl " + prefix + std::to_string(n - 1) + "\n";
		for (int i = 0; i < n; ++i)
			obj += "g g" + std::to_string(i) + "\n" + last;
		obj += "f 1 2 3\n";
		return put(name + ".obj", obj);
	};
	const int few = 1250, many = 16 * few;
	const std::string paths[2] = {write("small", few), write("large", many)};

	CLibraryCountingFileSystem* fs = new (EMH_DEFAULT) CLibraryCountingFileSystem();
	IAnimatedMesh* mesh = nullptr;
	double seconds[2];
	for (int i = 0; i < 2; ++i)
	{
		if (mesh)
			mesh->drop();
		COBJMeshFileLoader loader(Smgr, fs);
		io::IReadFile* file = fs->createAndOpenFile(paths[i].c_str());
		ASSERT_NE(file, nullptr);
		const int opens = fs->LibraryOpens;
		seconds[i] = kvtest::cpuSeconds([&] { mesh = loader.createMesh(file); });
		file->drop();
		EXPECT_EQ(fs->LibraryOpens, opens + 1) << paths[i];
		ASSERT_NE(buffer(mesh), nullptr) << paths[i];
	}
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(mesh)->getMaterial().getDiffuseColor(), video::SColor(255, 0, 255, 0));
	EXPECT_LT(seconds[1], 64 * seconds[0]) << seconds[0] << " s for " << few << " groups and materials";
	mesh->drop();
	fs->drop();
}
