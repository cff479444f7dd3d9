// Levels read through the scene manager: header and lump rules, the three meshes and
// their buffer numbering, vertex conversion, patches, textures, lightmaps and shaders
// of faces, entities, and the damaged files the reader must survive.
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/Q3LevelFixture.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/ArchiveWriter.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::BspLevel;

namespace
{

class Q3LevelTest : public kvtest::Q3LevelTestBase
{
protected:
	static const video::S3DVertex2TCoords& vertex(IQ3LevelMesh* m, s32 mesh, u32 buffer, u32 i)
	{
		return kvtest::levelBuffer(m, mesh, buffer)->Vertices[i];
	}

	kvtest::CapturingLogger Log;
};

bool endsWith(const std::string& s, const std::string& end)
{
	return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

//! A quad whose corners go into the level as given.
void setCorner(BspLevel& l, int face, int corner, float x, float y, float z)
{
	kvtest::BspVertex& v = l.vertices[(size_t)(l.faces[(size_t)face].firstVertex + corner)];
	v.pos[0] = x;
	v.pos[1] = y;
	v.pos[2] = z;
}

} // namespace

TEST_F(Q3LevelTest, LevelHasThreeMeshesFetchedByFrame)
{
	texture("textures/base/wall.tga");
	BspLevel l;
	l.textures = {"textures/base/wall"};
	kvtest::addQuad(l, 0, 0, 8, 8, 0, 0);
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->getMeshType(), EAMT_BSP);
	EXPECT_EQ(m->getFrameCount(), 1u);
	EXPECT_EQ(m->getMeshBufferCount(), 0u);
	IMesh* meshes[3] = {m->getMesh(0), m->getMesh(1), m->getMesh(2)};
	ASSERT_TRUE(meshes[0] && meshes[1] && meshes[2]);
	EXPECT_NE(meshes[0], meshes[1]);
	EXPECT_NE(meshes[1], meshes[2]);
	EXPECT_EQ(meshes[0]->getMeshBufferCount(), 1u);
	EXPECT_EQ(m->getMesh(3), nullptr);
	EXPECT_EQ(m->getMesh(-1), nullptr);
	// the level's box is mesh 0's: the quad from (0, 0) to (8, 8) with y and z exchanged
	EXPECT_EQ(m->getBoundingBox().minCorner, core::vector3df(0, 0, 0));
	EXPECT_EQ(m->getBoundingBox().maxCorner, core::vector3df(8, 0, 8));

	m->releaseMesh(1);
	EXPECT_EQ(m->getMesh(1), nullptr);
	m->releaseMesh(1);
	m->releaseMesh(7);
	m->releaseMesh(-3);
	EXPECT_NE(m->getMesh(0), nullptr);
	EXPECT_TRUE(Log.contains("Loaded texture: textures/base/wall"));
}

TEST_F(Q3LevelTest, NamesAreMatchedAnywhereAndCaseSensitively)
{
	CBSPMeshFileLoader loader(Smgr, FileSystem);
	const struct
	{
		const char* name;
		bool taken;
	} cases[] = {{"maps/level.bsp", true}, {"level.bsp.old", true}, {"a.shader", true}, {"LEVEL.BSP", false},
		{"level.bs", false}, {nullptr, false}};
	for (const auto& c : cases)
		EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.taken) << (c.name ? c.name : "(null)");
}

TEST_F(Q3LevelTest, WrongHeadersAreRefusedWithAnError)
{
	BspLevel badVersion;
	badVersion.version = 47;
	BspLevel badMagic;
	badMagic.magic = "IBSX";
	const std::string cases[] = {kvtest::writeBsp(badVersion), kvtest::writeBsp(badMagic), std::string("IBSP\x2e", 5), ""};
	for (const std::string& bytes : cases)
	{
		CBSPMeshFileLoader loader(Smgr, FileSystem);
		EXPECT_EQ(loadWith(&loader, bytes, "maps/bad.bsp"), nullptr);
	}
	EXPECT_TRUE(Log.contains("Could not load .bsp file, unknown header.: maps/bad.bsp", ELL_ERROR));

	// a name that is also a script's gives the empty level of a script
	CBSPMeshFileLoader loader(Smgr, FileSystem);
	IAnimatedMesh* empty = loadWith(&loader, kvtest::writeBsp(badVersion), "x.bsp.shader");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMesh(0), nullptr);
	EXPECT_EQ(empty->getMesh(1), nullptr);
	empty->drop();

	// a file without a name is neither
	IAnimatedMesh* nameless = loadWith(&loader, kvtest::writeBsp(BspLevel()), nullptr);
	EXPECT_EQ(nameless, nullptr);
}

TEST_F(Q3LevelTest, VerticesAreRoundedWithAxesExchangedAndColoursByTheFlag)
{
	texture("textures/base/wall.tga");
	BspLevel l;
	l.textures = {"textures/base/wall"};
	l.lightmaps = {kvtest::solidLightmap(10, 20, 30)};
	kvtest::addQuad(l, 0, 0, 8, 8, 0, 0);    // no lightmap: file colours x 4
	kvtest::addQuad(l, 0, 0, 8, 8, 0, 0, 0); // texture and lightmap: white
	for (int f = 0; f < 2; ++f)
	{
		kvtest::BspVertex& v = l.vertices[(size_t)(4 * f)];
		v.pos[0] = 10.5f;
		v.pos[1] = 20.25f;
		v.pos[2] = -2.5f;
		v.normal[0] = 0;
		v.normal[1] = 0;
		v.normal[2] = 2;
		const uint8_t colour[4] = {63, 64, 10, 255};
		std::memcpy(v.color, colour, 4);
		l.vertices[(size_t)(4 * f + 1)].normal[2] = 0; // a zero normal stays zero
	}
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 2u);

	const video::S3DVertex2TCoords& plain = vertex(m, 0, 0, 0);
	EXPECT_EQ(plain.Pos, core::vector3df(11, -2, 20));
	EXPECT_EQ(plain.Normal, core::vector3df(0, 1, 0));
	EXPECT_EQ(vertex(m, 0, 0, 1).Normal, core::vector3df(0, 0, 0));
	const u8 bytes[4] = {252, 255, 40, 255};
	EXPECT_EQ(std::memcmp(&plain.Color, bytes, 4), 0);
	EXPECT_EQ(vertex(m, 0, 1, 0).Color, video::SColor(0xFFFFFFFFu));

	// the face with a lightmap is drawn texture x lightmap x 4
	const video::SMaterial& lit = kvtest::levelBuffer(m, 0, 1)->getMaterial();
	EXPECT_EQ(lit.getMaterialType(), video::EMT_LIGHTMAP_M4);
	ASSERT_NE(lit.getTexture(1), nullptr);
	EXPECT_STREQ(lit.getTexture(1)->getName().c_str(), "maps/level.bsp.lightmap.0");
	EXPECT_EQ(lit.getTexture(1)->getSize(), core::dimension2d<s32>(128, 128));
	EXPECT_EQ(kvtest::levelBuffer(m, 0, 0)->getMaterial().getMaterialType(), video::EMT_SOLID);
	const std::vector<u16> indices(kvtest::levelBuffer(m, 0, 0)->Indices.const_pointer(),
		kvtest::levelBuffer(m, 0, 0)->Indices.const_pointer() + 6);
	EXPECT_EQ(indices, std::vector<u16>({0, 1, 2, 0, 2, 3}));
}

TEST_F(Q3LevelTest, MeshZeroBuffersFollowTextureAndLightmapNumbers)
{
	// three textures and two lightmaps: buffer number (texture + 1) + (lightmap + 1) x 4
	for (const char* t : {"textures/a/t0.tga", "textures/a/t1.tga", "textures/a/t2.tga"})
		texture(t);
	BspLevel l;
	l.textures = {"textures/a/t0", "textures/a/t1", "textures/a/t2"};
	l.lightmaps = {kvtest::solidLightmap(1, 1, 1), kvtest::solidLightmap(2, 2, 2)};
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 2, 1); // buffer 11
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 1, 0); // buffer 6
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 1, 7); // lightmap out of range: none, buffer 2
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 1, 0); // joins buffer 6
	kvtest::addQuad(l, 0, 0, 1, 1, 0, -1, 0); // no texture: removed with its buffer
	l.faces.push_back(l.faces[0]);
	l.faces.back().type = 5; // unknown: adds nothing
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	IMesh* mesh0 = m->getMesh(0);
	ASSERT_EQ(mesh0->getMeshBufferCount(), 3u);
	auto tex = [](IMeshBuffer* b, u32 layer) { return b->getMaterial().getTexture(layer); };
	const video::ITexture* lightmap0 = tex(mesh0->getMeshBuffer(1), 1);
	EXPECT_EQ(tex(mesh0->getMeshBuffer(0), 1), nullptr);
	EXPECT_EQ(mesh0->getMeshBuffer(0)->getMaterial().getMaterialType(), video::EMT_SOLID);
	EXPECT_EQ(mesh0->getMeshBuffer(1)->getVertexCount(), 8u);
	ASSERT_NE(lightmap0, nullptr);
	EXPECT_STREQ(lightmap0->getName().c_str(), "maps/level.bsp.lightmap.0");
	EXPECT_STREQ(tex(mesh0->getMeshBuffer(2), 1)->getName().c_str(), "maps/level.bsp.lightmap.1");
	EXPECT_TRUE(endsWith(tex(mesh0->getMeshBuffer(2), 0)->getName().c_str(), "/textures/a/t2.tga"));
	EXPECT_EQ(m->getMesh(1)->getMeshBufferCount(), 0u);
	EXPECT_EQ(m->getMesh(2)->getMeshBufferCount(), 0u);
}

TEST_F(Q3LevelTest, PatchesTesselateNineByNineAndKeepTheirCorners)
{
	texture("textures/a/p.tga");
	const struct
	{
		int w, h;
		u32 vertices, indices;
	} cases[] = {{3, 3, 81, 384}, {5, 3, 162, 768}, {4, 3, 81, 384}, {2, 3, 0, 0}, {3, 1, 0, 0}, {0, 3, 0, 0},
		{-3, -3, 0, 0}};
	for (const auto& c : cases)
	{
		BspLevel l;
		l.textures = {"textures/a/p"};
		kvtest::addQuad(l, 0, 0, 1, 1, 0, 0); // 4 vertices already in the buffer
		const int face = kvtest::addPatch(l, c.w, c.h, 0, 0, 20, 10, 4, 0);
		if (c.w == 3 && c.h == 3)
			setCorner(l, face, 2, 20.4f, 0, 4.6f);
		const std::string name = "maps/p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bsp";
		IQ3LevelMesh* m = level(l, name.c_str());
		ASSERT_NE(m, nullptr);
		SMeshBufferLightMap* b = kvtest::levelBuffer(m, 0, 0);
		ASSERT_NE(b, nullptr) << name;
		EXPECT_EQ(b->getVertexCount(), 4 + c.vertices) << name;
		EXPECT_EQ(b->getIndexCount(), 6 + c.indices) << name;
		for (u32 i = 6; i < b->getIndexCount(); ++i)
			ASSERT_GE(b->Indices[i], 4) << "patch indices follow the vertices already there";
		if (c.w == 3 && c.h == 3)
		{
			// P(0,0), P(0,2) at (i 0, j 8) and P(2,0) at (i 8, j 0), rounded, y and z exchanged
			EXPECT_EQ(b->Vertices[4].Pos, core::vector3df(0, 4, 0));
			EXPECT_EQ(b->Vertices[4 + 8].Pos, core::vector3df(20, 5, 0));
			EXPECT_EQ(b->Vertices[4 + 72].Pos, core::vector3df(0, 4, 10));
			EXPECT_EQ(b->Vertices[4].Color, video::SColor(0xFFFFFFFFu));
		}
	}
}

TEST_F(Q3LevelTest, PatchColoursFollowTheFlag)
{
	texture("textures/a/p.tga");
	BspLevel l;
	l.textures = {"textures/a/p"};
	l.lightmaps = {kvtest::solidLightmap(9, 9, 9)};
	const int plain = kvtest::addPatch(l, 3, 3, 0, 0, 2, 2, 0, 0);
	const int lit = kvtest::addPatch(l, 3, 3, 0, 0, 2, 2, 0, 0, 0);
	for (int f : {plain, lit})
		for (int k = 0; k < 9; ++k)
		{
			uint8_t* c = l.vertices[(size_t)(l.faces[(size_t)f].firstVertex + k)].color;
			c[0] = 64; // x 4 is clamped to 255
			c[1] = 0;
			c[2] = 100;
			c[3] = 200;
		}
	IQ3LevelMesh* m = level(l);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 2u);
	const u8 expected[4] = {255, 0, 255, 255};
	EXPECT_EQ(std::memcmp(&vertex(m, 0, 0, 40).Color, expected, 4), 0);
	EXPECT_EQ(vertex(m, 0, 1, 40).Color, video::SColor(0xFFFFFFFFu));
}

TEST_F(Q3LevelTest, FacesNamingMissingRecordsAreSkipped)
{
	texture("textures/a/t.tga");
	BspLevel l;
	l.textures = {"textures/a/t"};
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 0); // the one good face
	const kvtest::BspFace good = l.faces[0];
	auto bad = [&](void (*spoil)(kvtest::BspFace&)) {
		kvtest::BspFace f = good;
		spoil(f);
		l.faces.push_back(f);
	};
	bad([](kvtest::BspFace& f) { f.numVertices = 400; });           // vertices past the lump
	bad([](kvtest::BspFace& f) { f.firstVertex = -1; });            // before it
	bad([](kvtest::BspFace& f) { f.numMeshVerts = 600; });          // mesh vertices past the lump
	bad([](kvtest::BspFace& f) { f.firstMeshVert = 0x7FFFFFFF; });  // overflowing range
	bad([](kvtest::BspFace& f) { f.numVertices = 2; });             // an index outside the face's vertices
	bad([](kvtest::BspFace& f) { f.texture = -2; });                // texture below -1
	bad([](kvtest::BspFace& f) { f.texture = 1; });                 // past the table
	bad([](kvtest::BspFace& f) { f.type = 2; f.width = 3; f.height = 0x40000000; }); // grid overflows
	bad([](kvtest::BspFace& f) { f.type = 2; f.width = 3; f.height = 3; });          // grid past the lump
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(kvtest::levelBuffer(m, 0, 0)->getVertexCount(), 4u);
	EXPECT_EQ(kvtest::levelBuffer(m, 0, 0)->getIndexCount(), 6u);
}

TEST_F(Q3LevelTest, FacesSharingVerticesCopyNoMoreThanTheFileHolds)
{
	texture("textures/a/t.tga");
	BspLevel l;
	l.textures = {"textures/a/t"};
	kvtest::addQuad(l, 0, 0, 1, 1, 0, 0);
	// the quad's face takes 2,000 more vertices, and 60 more faces name the same ones
	l.vertices.resize(2004, l.vertices[3]);
	l.faces[0].numVertices = 2004;
	l.faces.resize(61, l.faces[0]);
	// a face copies 2,004 vertex and 6 index records; the faces together copy at
	// most four times the file's bytes
	const size_t faceBytes = 2004 * 44 + 6 * 4;
	const u32 copies = (u32)(4 * kvtest::writeBsp(l).size() / faceBytes);
	ASSERT_LT(copies, 8u);
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(kvtest::levelBuffer(m, 0, 0)->getVertexCount(), copies * 2004);
	EXPECT_EQ(kvtest::levelBuffer(m, 0, 0)->getIndexCount(), copies * 6);
}

TEST_F(Q3LevelTest, DamagedLumpsMakeNoRecordPastTheFile)
{
	texture("textures/a/t.tga");
	BspLevel base;
	base.textures = {"textures/a/t"};
	kvtest::addQuad(base, 0, 0, 1, 1, 0, 0);
	const std::string good = kvtest::writeBsp(base);

	const struct
	{
		int lump;
		int32_t offset, length;
		u32 buffers;
	} cases[] = {
		{13, 4, 0x7FFFFFF0, 0},         // faces claimed over the whole file, none aligned with the real one
		{14, 8, 0x7FFFFFFF, 1},         // a huge lightmap lump: at most one record, none named by the face
		{1, -100, 72, 0},                // texture lump before the file: no textures
		{10, 0x7FFFFFF0, 44 * 4, 0},     // vertices past the end
		{11, 8, -4, 0},                  // negative length
		{0, 0x10, 0x7FFFFFFF, 1},        // entity text cut at the end of the file
	};
	for (const auto& c : cases)
	{
		BspLevel l = base;
		l.lumpOverride[c.lump] = {c.offset, c.length};
		const std::string name = "maps/cut" + std::to_string(c.lump) + ".bsp";
		IQ3LevelMesh* m = level(l, name.c_str());
		ASSERT_NE(m, nullptr) << name;
		EXPECT_EQ(m->getMesh(0)->getMeshBufferCount(), c.buffers) << name;
	}

	// a file cut inside its lumps still loads what it holds
	for (size_t cut : {size_t(8), size_t(100), good.size() - 60, good.size() - 1})
	{
		CBSPMeshFileLoader loader(Smgr, FileSystem);
		IAnimatedMesh* m = loadWith(&loader, good.substr(0, cut), "maps/short.bsp");
		ASSERT_NE(m, nullptr) << cut;
		m->drop();
	}
}

TEST_F(Q3LevelTest, BuffersPast65535VerticesContinueInAFurtherBuffer)
{
	texture("textures/a/t.tga");
	BspLevel l;
	l.textures = {"textures/a/t"};
	// three faces of 30,000 vertices with one triangle each: the third does not fit
	l.vertices.resize(30000);
	l.meshVerts = {0, 1, 29999};
	for (int i = 0; i < 3; ++i)
	{
		kvtest::BspFace f;
		f.texture = 0;
		f.numVertices = 30000;
		f.numMeshVerts = 3;
		l.faces.push_back(f);
	}
	kvtest::BspFace tooBig = l.faces[0];
	tooBig.type = 2;
	tooBig.width = 3;
	tooBig.height = 2 * 810 + 1; // 810 patches of 81 vertices: more than one buffer holds
	l.faces.push_back(tooBig);
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 2u);
	SMeshBufferLightMap* first = kvtest::levelBuffer(m, 0, 0);
	SMeshBufferLightMap* further = kvtest::levelBuffer(m, 0, 1);
	EXPECT_EQ(first->getVertexCount(), 60000u);
	EXPECT_EQ(further->getVertexCount(), 30000u);
	EXPECT_EQ(further->Indices[2], 29999);
	EXPECT_EQ(first->Indices[5], 30000 + 29999);
	EXPECT_EQ(first->getMaterial(), further->getMaterial());
}

TEST_F(Q3LevelTest, TexturesResolveThroughTheirShaders)
{
	texture("textures/base/wall.tga");
	texture("textures/base/Wall.tga");
	texture("textures/x/y.tga");
	file("scripts/base.shader",
		kvtest::writeShaderScript({{"textures/base/wall", {}, {{"map textures/base/wall.tga"}}},
			{"textures/base/lit", {}, {{"map $lightmap"}, {"map textures/x/y.tga", "blendfunc filter"}}},
			{"textures/base/other", {}, {{"map textures/x/y.tga"}}}}));
	BspLevel l;
	l.textures = {"textures/base/wall", "textures/base/lit", "textures/base/other", "textures/base/Wall"};
	for (int t = 0; t < 4; ++t)
		kvtest::addQuad(l, 0, 0, 1, 1, (float)t, t);
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	const quake3::SShader* wall = m->getShader("textures/base/wall", false);
	const quake3::SShader* lit = m->getShader("textures/base/lit", false);
	ASSERT_TRUE(wall && lit);

	// shader faces go to mesh 1, one buffer per material, the shader value in the second parameter
	IMesh* mesh1 = m->getMesh(1);
	ASSERT_EQ(mesh1->getMeshBufferCount(), 3u);
	const video::SMaterial& w = mesh1->getMeshBuffer(0)->getMaterial();
	ASSERT_NE(w.getTexture(0), nullptr);
	EXPECT_TRUE(endsWith(w.getTexture(0)->getName().c_str(), "/textures/base/wall.tga"));
	EXPECT_EQ((s32)w.getMaterialTypeParam2(), (s32)(wall->ID | 0x10000 | 0x20000));
	EXPECT_EQ(m->getShader((u32)w.getMaterialTypeParam2()), wall);
	const video::SMaterial& y = mesh1->getMeshBuffer(1)->getMaterial();
	ASSERT_NE(y.getTexture(0), nullptr);
	EXPECT_TRUE(endsWith(y.getTexture(0)->getName().c_str(), "/textures/x/y.tga"));
	EXPECT_EQ(y.getMaterialType(), video::EMT_ONETEXTURE_BLEND);
	EXPECT_EQ(mesh1->getMeshBuffer(2)->getMaterial().getTexture(0), nullptr); // a map naming another texture
	// the capitalised name finds no shader: a plain texture of mesh 0
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_NE(kvtest::levelBuffer(m, 0, 0)->getMaterial().getTexture(0), nullptr);
}

TEST_F(Q3LevelTest, ManyShadersAndTheirFacesLoadInTimeLinearInTheLevel)
{
	// textures, each with a shader of its own, and a face of each: every texture finds its
	// shader by name, and every face the mesh-1 buffer of its material. Walks over all
	// shaders per texture and all buffers per face took time in the square of the
	// textures: 16 times the textures take about 16 times the CPU time, not 256 times
	auto write = [this](const std::string& folder, int n) {
		std::vector<kvtest::ShaderScript> scripts;
		BspLevel l;
		for (int i = 0; i < n; ++i)
		{
			const std::string name = "textures/" + folder + "/s" + std::to_string(i);
			scripts.push_back({name, {}, {}});
			l.textures.push_back(name);
		}
		file("scripts/" + folder + ".shader", kvtest::writeShaderScript(scripts));
		// the faces of textures 0 and 1 again after all others: they join the first buffers
		for (int i = 0; i < n + 2; ++i)
			kvtest::addQuad(l, 0, 0, 1, 1, (float)i, i % n);
		return kvtest::writeBsp(l);
	};
	const int few = 2500, n = 16 * few;
	const std::string small = write("a", few), large = write("b", n);
	CBSPMeshFileLoader loader(Smgr, FileSystem);
	IAnimatedMesh* loaded = nullptr;
	const double smallSeconds = kvtest::cpuSeconds([&] { loaded = loadWith(&loader, small, "maps/a.bsp"); });
	ASSERT_NE(loaded, nullptr);
	loaded->drop();
	const double largeSeconds = kvtest::cpuSeconds([&] { loaded = loadWith(&loader, large, "maps/b.bsp"); });
	IQ3LevelMesh* m = static_cast<IQ3LevelMesh*>(loaded);
	ASSERT_NE(m, nullptr);
	IMesh* mesh1 = m->getMesh(1);
	ASSERT_EQ(mesh1->getMeshBufferCount(), (u32)n);
	for (u32 b : {0u, 1u, 2u, (u32)n - 1})
	{
		const quake3::SShader* shader = m->getShader((u32)mesh1->getMeshBuffer(b)->getMaterial().getMaterialTypeParam2());
		ASSERT_NE(shader, nullptr);
		EXPECT_EQ(shader->name, core::stringc(("textures/b/s" + std::to_string(b)).c_str()));
		EXPECT_EQ(mesh1->getMeshBuffer(b)->getVertexCount(), b < 2 ? 8u : 4u) << b;
	}
	EXPECT_LT(largeSeconds, 64 * smallSeconds) << smallSeconds << " s for " << few << " textures";
	loaded->drop();
}

TEST_F(Q3LevelTest, AShaderOfManyLinesIsReadOncePerLevelNotPerFace)
{
	// a shader of many lines before its settings, and a stage whose map list names the
	// lightmap then a texture; 20,000 faces and 2,000 textures of it take the same
	// materials as one face and one texture do. Reading the settings again per face and
	// texture took time in lines x faces: the long shader over many faces costs about
	// what it costs over one face and what a short one costs over many faces, together
	texture("textures/x/y.tga");
	auto script = [](const std::string& name, int lines) {
		std::vector<std::string> general(lines, "qer_editorimage textures/x/unused.tga");
		general.push_back("cull none");
		general.push_back("surfaceparm nolightmap");
		std::vector<std::string> lit(lines / 2, "tcmod scroll 0 0");
		lit.push_back("map $lightmap");
		lit.push_back("blendfunc add");
		return kvtest::ShaderScript{name, general, {lit, {"map textures/x/y.tga", "depthwrite"}}};
	};
	file("scripts/m.shader", kvtest::writeShaderScript({script("textures/m/big", 10000), script("textures/m/short", 2)}));
	auto build = [](const char* shader, int faces, int textures) {
		BspLevel l;
		for (int t = 0; t < textures; ++t)
			l.textures.push_back(shader);
		for (int i = 0; i < faces; ++i)
			kvtest::addQuad(l, 0, 0, 1, 1, (float)(i % 100), i % textures);
		return kvtest::writeBsp(l);
	};
	const struct
	{
		const char* shader;
		int faces, textures;
	} cases[] = {{"textures/m/big", 1, 1}, {"textures/m/short", 20000, 2000}, {"textures/m/big", 20000, 2000}};
	CBSPMeshFileLoader loader(Smgr, FileSystem);
	IAnimatedMesh* levels[3] = {};
	double seconds[3];
	for (int i = 0; i < 3; ++i)
	{
		const std::string bytes = build(cases[i].shader, cases[i].faces, cases[i].textures);
		const std::string name = "maps/level" + std::to_string(i) + ".bsp";
		seconds[i] = kvtest::cpuSeconds([&] { levels[i] = loadWith(&loader, bytes, name.c_str()); });
		ASSERT_NE(levels[i], nullptr) << i;
	}
	ASSERT_EQ(levels[0]->getMesh(1)->getMeshBufferCount(), 1u);
	const video::SMaterial expected = levels[0]->getMesh(1)->getMeshBuffer(0)->getMaterial();
	ASSERT_NE(expected.getTexture(0), nullptr);
	IMesh* mesh1 = levels[2]->getMesh(1);
	// 80,000 vertices: a full buffer goes on in a second of the same material
	ASSERT_EQ(mesh1->getMeshBufferCount(), 2u);
	for (u32 b = 0; b < 2; ++b)
	{
		const video::SMaterial& got = mesh1->getMeshBuffer(b)->getMaterial();
		EXPECT_TRUE(got == expected) << b;
		EXPECT_EQ(got.getTexture(0), expected.getTexture(0));
		EXPECT_EQ(got.getMaterialType(), expected.getMaterialType());
		EXPECT_EQ(got.getMaterialTypeParam2(), expected.getMaterialTypeParam2());
		EXPECT_EQ(got.getFlag(video::EMF_BACK_FACE_CULLING), expected.getFlag(video::EMF_BACK_FACE_CULLING));
	}
	EXPECT_LT(seconds[2], 4 * (seconds[0] + seconds[1]))
		<< seconds[0] << " s for the long shader on one face, " << seconds[1] << " s for the short one on all";
	for (IAnimatedMesh* l : levels)
		l->drop();
}

TEST_F(Q3LevelTest, EntitiesAreSortedByLowerCaseClassName)
{
	BspLevel l;
	l.entities = "{\r\n\"classname\" \"Lamp\"\r\n\"light\" \"300\"\r\n}\r\n"
				 "{\r\n\"classname\" \"door\"\r\n}\r\n"
				 "{\r\n\"origin\" \"1 2 3\"\r\n}\r\n";
	IQ3LevelMesh* m = level(l);
	ASSERT_NE(m, nullptr);
	core::array<quake3::SShader>& entities = m->getEntityList();
	ASSERT_EQ(entities.size(), 3u);
	EXPECT_STREQ(entities[0].name.c_str(), "");
	EXPECT_STREQ(entities[1].name.c_str(), "door");
	EXPECT_STREQ(entities[2].name.c_str(), "lamp");
	EXPECT_STREQ(entities[2].getGroup(1).get("light").c_str(), "300");
	EXPECT_STREQ(entities[0].getGroup(1).get("origin").c_str(), "1 2 3");
	EXPECT_EQ(&m->getEntityList(), &entities);
	EXPECT_STREQ(m->getEntityList()[1].name.c_str(), "door");
}

TEST_F(Q3LevelTest, LevelLoadsFromAZipArchive)
{
	BspLevel l;
	l.textures = {"textures/z/t"};
	kvtest::addQuad(l, 0, 0, 2, 2, 0, 0);
	kvtest::ZipWriter zip;
	zip.deflated("maps/zipped.bsp", kvtest::writeBsp(l));
	zip.stored("textures/z/t.tga", kvtest::tgaFile(2, 2, 1, 2, 3));
	zip.stored("scripts/z.shader", kvtest::writeShaderScript({{"textures/z/s", {}, {{"map textures/z/t.tga"}}}}));
	const std::string path = file("level.pk3", zip.build());
	ASSERT_TRUE(FileSystem->addZipFileArchive(path.c_str(), false, false));
	IQ3LevelMesh* m = static_cast<IQ3LevelMesh*>(Smgr->getMesh("maps/zipped.bsp"));
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_TRUE(endsWith(kvtest::levelBuffer(m, 0, 0)->getMaterial().getTexture(0)->getName().c_str(), "textures/z/t.tga"));
	ASSERT_NE(m->getShader("textures/z/s", false), nullptr);
}
