// 3D Studio files: chunks, objects and their axis exchange, materials and their
// maps, buffers split at the primitive limit, and damaged chunk trees.
#include "engine/loaders/C3DSMeshFileLoader.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"
#include "tools/writers/PngWriter.h"

#include <cctype>

using namespace ruv;
using namespace ruv::scene;
using kvtest::ThreeDSMaterial;
using kvtest::ThreeDSObject;

namespace
{

ThreeDSObject oneFace(const std::string& material)
{
	ThreeDSObject o;
	o.vertices = {{0, 0, 0}, {1, 2, 3}, {0, 1, 0}};
	o.tcoords = {{0, 0}, {0.25f, 0.75f}, {0, 1}};
	o.faces = {{0, 1, 2}};
	if (!material.empty())
		o.groups.push_back({material, {0}});
	return o;
}

ThreeDSMaterial material(const std::string& name)
{
	ThreeDSMaterial m;
	m.name = name;
	return m;
}

//! Textures that load without a GL context; normal map conversions are counted.
class CNormalMapDriver : public kvtest::SoftwareTextureDriver
{
public:
	explicit CNormalMapDriver(io::IFileSystem* fs) : SoftwareTextureDriver(fs, 64, 64) {}
	void makeNormalMapTexture(video::ITexture* texture, f32 amplitude) const override
	{
		Converted = texture;
		Amplitude = amplitude;
	}
	mutable video::ITexture* Converted = nullptr;
	mutable f32 Amplitude = 0;
};

class ThreeDSMeshFileTest : public kvtest::MeshFileTest
{
protected:
	void SetUp() override
	{
		kvtest::MeshFileTest::SetUp();
		Smgr->drop();
		Driver->drop();
		Normals = new (EMH_DEFAULT) CNormalMapDriver(FileSystem);
		Driver = Normals;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	IAnimatedMesh* load(const std::string& bytes)
	{
		C3DSMeshFileLoader loader(Smgr, FileSystem);
		return loadWith(&loader, bytes, "mem.3ds");
	}
	IAnimatedMesh* load(const std::vector<ThreeDSMaterial>& materials, const std::vector<ThreeDSObject>& objects)
	{
		return load(kvtest::write3ds(materials, objects));
	}
	bool logged(const std::string& text, ELOG_LEVEL level) const { return Log.contains(text, level); }
	static const video::S3DVertex* vertices(IMeshBuffer* b)
	{
		return static_cast<const video::S3DVertex*>(b->getVertices());
	}
	kvtest::CapturingLogger Log;
	CNormalMapDriver* Normals = nullptr;
};

} // namespace

TEST_F(ThreeDSMeshFileTest, OneFaceExchangesAxesAndTurnsTheWinding)
{
	const std::string path =
		put("face.3DS", kvtest::write3ds({material("red")}, {oneFace("red")}, true, 2));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_3DS);
	EXPECT_TRUE(logged("3ds file version is other than 3.", ELL_ERROR));
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	IMeshBuffer* b = buffer(mesh);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 3), std::vector<u16>({0, 2, 1}));
	EXPECT_EQ(vertices(b)[1].Pos, core::vector3df(1, 3, 2));
	EXPECT_EQ(vertices(b)[1].TCoords, core::vector2df(0.25f, 0.25f));
	// (1,3,2) x (0,0,1), unit length, on all three corners
	const core::vector3df n = core::vector3df(3, -1, 0) / std::sqrt(10.f);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_TRUE(vertices(b)[i].Normal.equals(n, 1e-6f)) << i;
	EXPECT_EQ(mesh->getBoundingBox().maxCorner, core::vector3df(1, 3, 2));
	EXPECT_TRUE(logged("Load keyframe header.", ELL_INFORMATION));
	EXPECT_TRUE(logged("Load track chunk.", ELL_INFORMATION));
}

TEST_F(ThreeDSMeshFileTest, MaterialChunksSetColoursTypesAndFlags)
{
	struct Case
	{
		const char* name;
		void (*make)(ThreeDSMaterial&);
		void (*check)(const video::SMaterial&, video::SColor vertex);
	} cases[] = {
		{"float colour, not clamped", [](ThreeDSMaterial& m) { m.diffuse[0] = 1.5f; m.diffuse[1] = 0.5f; m.diffuse[2] = 0; },
			[](const video::SMaterial& m, video::SColor v) {
				EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 126, 127, 0));
				EXPECT_EQ(v, video::SColor(255, 126, 127, 0));
			}},
		{"byte colour", [](ThreeDSMaterial& m) { m.diffuseBytes = true; m.diffuse[0] = 10; m.diffuse[1] = 20; m.diffuse[2] = 30; },
			[](const video::SMaterial& m, video::SColor) { EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 10, 20, 30)); }},
		{"transparency 30", [](ThreeDSMaterial& m) { m.transparencyPercent = 30; },
			[](const video::SMaterial& m, video::SColor v) {
				EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_VERTEX_ALPHA);
				EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), 0.3f);
				EXPECT_EQ(v.getAlpha(), 76u);
			}},
		{"transparency 0", [](ThreeDSMaterial& m) { m.transparencyPercent = 0; },
			[](const video::SMaterial& m, video::SColor v) {
				EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
				EXPECT_EQ(v.getAlpha(), 255u);
			}},
		{"two-sided, shading 1", [](ThreeDSMaterial& m) { m.twoSided = true; m.shading = 1; },
			[](const video::SMaterial& m, video::SColor) {
				EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
				EXPECT_FALSE(m.getFlag(video::EMF_GOURAUD_SHADING));
				EXPECT_FALSE(m.getFlag(video::EMF_WIREFRAME));
			}},
		{"shading 0 and 3", [](ThreeDSMaterial& m) { m.shading = 0; },
			[](const video::SMaterial& m, video::SColor) {
				EXPECT_TRUE(m.getFlag(video::EMF_WIREFRAME));
				EXPECT_TRUE(m.getFlag(video::EMF_GOURAUD_SHADING));
				EXPECT_TRUE(m.getFlag(video::EMF_BACK_FACE_CULLING));
			}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ThreeDSMaterial m = material("m");
		c.make(m);
		IAnimatedMesh* mesh = load({m}, {oneFace("m")});
		ASSERT_NE(mesh, nullptr);
		c.check(buffer(mesh)->getMaterial(), vertices(buffer(mesh))[0].Color);
		mesh->drop();
	}
}

TEST_F(ThreeDSMeshFileTest, MapsPickTexturesAndTypes)
{
	const std::string png = kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 100));
	for (const char* name : {"tex.png", "opac.png", "refl.png", "bump.png"})
		put(name, png);
	const auto named = [this](const video::ITexture* t) { return t ? std::string(t->getName().c_str()) : std::string(); };
	// the texture cache keeps its names in lower case
	std::string dir = Folder + "/";
	for (char& c : dir)
		c = (char)std::tolower((unsigned char)c);
	const std::string folder = Folder + "/";

	ThreeDSMaterial opacity = material("opacity");
	opacity.maps = {{0xA200, -1, folder + "tex.png"}, {0xA210, -1, folder + "opac.png"}};
	ThreeDSMaterial reflection = material("reflection");
	// a folder that is not there: found again by its base name beside the model
	reflection.maps = {{0xA200, -1, "C:/gone/tex.png"}, {0xA220, 40, folder + "refl.png"}};
	ThreeDSMaterial bump = material("bump");
	bump.maps = {{0xA230, 50, folder + "bump.png"}, {0xA204, 10, "specular.png"}};
	ThreeDSMaterial missing = material("missing");
	missing.maps = {{0xA200, -1, "nowhere/none.png"}};
	std::vector<ThreeDSObject> objects;
	for (const char* name : {"opacity", "reflection", "bump", "missing"})
		objects.push_back(oneFace(name));
	IAnimatedMesh* mesh = Smgr->getMesh(put("maps.3ds", kvtest::write3ds({opacity, reflection, bump, missing}, objects)).c_str());
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 4u);

	const video::SMaterial& o = m->getMeshBuffer(0)->getMaterial();
	EXPECT_EQ(o.getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(named(o.getTexture(0)), dir + "opac.png");

	const video::SMaterial& r = m->getMeshBuffer(1)->getMaterial();
	EXPECT_EQ(r.getMaterialType(), video::EMT_REFLECTION_2_LAYER);
	EXPECT_EQ(named(r.getTexture(0)), dir + "refl.png");
	EXPECT_EQ(named(r.getTexture(1)), dir + "tex.png");

	// the bump buffer is rebuilt with tangents
	IMeshBuffer* b = m->getMeshBuffer(2);
	EXPECT_EQ(b->getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(b->getMaterial().getMaterialType(), video::EMT_PARALLAX_MAP_SOLID);
	EXPECT_FLOAT_EQ(b->getMaterial().getMaterialTypeParam(), 0.035f);
	EXPECT_EQ(named(b->getMaterial().getTexture(1)), dir + "bump.png");
	EXPECT_EQ(Normals->Converted, b->getMaterial().getTexture(1));
	EXPECT_FLOAT_EQ(Normals->Amplitude, 5.f);
	EXPECT_EQ(b->getVertexCount(), 3u);

	EXPECT_EQ(m->getMeshBuffer(3)->getMaterial().getTexture(0), nullptr);
	EXPECT_TRUE(Log.contains("Could not load a texture for entry in 3ds file: nowhere/none.png", ELL_WARNING));
}

TEST_F(ThreeDSMeshFileTest, ObjectsFindTheirMaterialsByName)
{
	// no groups and no materials: the default material takes every face
	IAnimatedMesh* plain = load({}, {oneFace("")});
	ASSERT_NE(plain, nullptr);
	ASSERT_EQ(plain->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(plain)->getIndexCount(), 3u);
	EXPECT_EQ(buffer(plain)->getMaterial(), video::SMaterial());
	plain->drop();

	// no groups beside named materials: the faces still take the default material,
	// one buffer for every such object
	IAnimatedMesh* beside = load({material("a")}, {oneFace(""), oneFace("a"), oneFace("")});
	ASSERT_NE(beside, nullptr);
	ASSERT_EQ(beside->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(beside->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 3u);
	EXPECT_EQ(beside->getMesh(0)->getMeshBuffer(1)->getIndexCount(), 6u);
	EXPECT_EQ(beside->getMesh(0)->getMeshBuffer(1)->getMaterial(), video::SMaterial());
	EXPECT_FALSE(logged("Found no matching material for Group in 3ds file.", ELL_WARNING));
	beside->drop();
	// a group naming no material still loses its faces, with a warning
	IAnimatedMesh* lost = load({material("a")}, {oneFace("b")});
	ASSERT_NE(lost, nullptr);
	EXPECT_EQ(lost->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_TRUE(logged("Found no matching material for Group in 3ds file.", ELL_WARNING));
	lost->drop();

	// two objects of one material share its buffer; an unused material's buffer goes;
	// a group's face number past the faces is skipped
	ThreeDSObject second = oneFace("b");
	second.groups[0].faces = {0, 7, 0};
	IAnimatedMesh* shared = load({material("a"), material("b")}, {oneFace("b"), second});
	ASSERT_NE(shared, nullptr);
	ASSERT_EQ(shared->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(shared)->getVertexCount(), 9u);
	shared->drop();
}

TEST_F(ThreeDSMeshFileTest, LargeMaterialsSplitAtThePrimitiveLimit)
{
	IAnimatedMesh* mesh = load({material("m"), material("n")}, {kvtest::strip3ds(15000, "m"), oneFace("n")});
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 3u);
	// the full buffer moved to the end; the material keeps its index
	EXPECT_EQ(m->getMeshBuffer(0)->getIndexCount(), 8155u * 3);
	EXPECT_EQ(m->getMeshBuffer(1)->getIndexCount(), 3u);
	EXPECT_EQ(m->getMeshBuffer(2)->getVertexCount(), 65535u);
	EXPECT_EQ(m->getMeshBuffer(2)->getMaterial(), m->getMeshBuffer(0)->getMaterial());
	mesh->drop();
}

TEST_F(ThreeDSMeshFileTest, MaterialsAfterAnObjectGetOneBufferEach)
{
	using kvtest::chunk3ds;
	const auto file = [](const std::vector<kvtest::Chunk3ds>& editor) {
		return kvtest::write3dsChunk(chunk3ds(0x4D4D, "", {chunk3ds(0x3D3D, "", editor)}));
	};
	ThreeDSMaterial red = material("red");
	red.diffuse[1] = red.diffuse[2] = 0;
	ThreeDSMaterial green = material("green");
	green.diffuse[0] = green.diffuse[2] = 0;

	// a material that follows an object still colours the faces that name it
	IAnimatedMesh* mesh = load(file({kvtest::materialChunk3ds(red), kvtest::objectChunk3ds(oneFace("red")),
		kvtest::materialChunk3ds(green), kvtest::objectChunk3ds(oneFace("green"))}));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(mesh, 0)->getMaterial().getDiffuseColor(), video::SColor(255, 255, 0, 0));
	EXPECT_EQ(buffer(mesh, 1)->getMaterial().getDiffuseColor(), video::SColor(255, 0, 255, 0));
	EXPECT_EQ(vertices(buffer(mesh, 1))[0].Color, video::SColor(255, 0, 255, 0));
	mesh->drop();

	// after a split, an object without groups still takes the default material
	mesh = load({material("m")}, {kvtest::strip3ds(15000, "m"), oneFace("")});
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
	EXPECT_EQ(buffer(mesh, 1)->getVertexCount(), 65535u);
	EXPECT_EQ(buffer(mesh, 2)->getVertexCount(), 3u);
	EXPECT_EQ(buffer(mesh, 2)->getMaterial(), video::SMaterial());
	mesh->drop();

	// each material's buffer (and its texture search) is made once, however
	// many objects follow materials
	const u32 pairs = 150;
	std::vector<kvtest::Chunk3ds> editor;
	for (u32 i = 0; i < pairs; ++i)
	{
		ThreeDSMaterial m = material("m" + std::to_string(i));
		m.maps = {{0xA200, -1, "gone/t" + std::to_string(i) + ".png"}};
		editor.push_back(kvtest::materialChunk3ds(m));
		editor.push_back(kvtest::objectChunk3ds(oneFace(m.name)));
	}
	Log.clear();
	mesh = load(file(editor));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), pairs);
	size_t searches = 0;
	for (const auto& line : Log.lines())
		searches += line.text.find("Could not load a texture") != std::string::npos;
	EXPECT_EQ(searches, pairs);
	mesh->drop();
}

TEST_F(ThreeDSMeshFileTest, DamagedChunkTreesEndCleanly)
{
	using kvtest::chunk3ds;
	using kvtest::le16;
	using kvtest::f32le;
	Log.clear();
	EXPECT_EQ(load(std::string("\x4e\x4d\x10\x00\x00\x00", 6) + std::string(10, '\0')), nullptr);
	EXPECT_TRUE(Log.lines().empty());

	const kvtest::Chunk3ds object = kvtest::objectChunk3ds(oneFace(""));
	struct Case
	{
		const char* name;
		kvtest::Chunk3ds tree;
		u32 indices;
	} cases[] = {
		{"a chunk shorter than its header", chunk3ds(0x4D4D, "", {[] {
			 kvtest::Chunk3ds c = chunk3ds(0x1234, "");
			 c.length = 3;
			 return c;
		 }(), object}), 0},
		{"a zero-length chunk", chunk3ds(0x4D4D, "", {[] {
			 kvtest::Chunk3ds c = chunk3ds(0x1234, "");
			 c.length = 0;
			 return c;
		 }()}), 0},
		{"a sub-chunk past its parent", chunk3ds(0x4D4D, "", {[&] {
			 kvtest::Chunk3ds c = object;
			 c.children[0].children[0].length = 4000;
			 return c;
		 }()}), 0},
		{"vertex count disagreeing with the chunk", chunk3ds(0x4D4D, "", {[&] {
			 kvtest::Chunk3ds c = object;
			 c.children[0].children[0].payload[0] = 10;
			 return c;
		 }()}), 3},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IAnimatedMesh* mesh = load(kvtest::write3dsChunk(c.tree));
		ASSERT_NE(mesh, nullptr);
		u32 indices = 0;
		for (u32 i = 0; i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
			indices += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount();
		EXPECT_EQ(indices, c.indices);
		mesh->drop();
	}
	EXPECT_TRUE(logged("Invalid size of vertices found in 3ds file.", ELL_WARNING));

	// triangle meshes nested far deeper than the reader follows
	kvtest::Chunk3ds deep = chunk3ds(0x4100);
	for (int i = 0; i < 1000; ++i)
		deep = chunk3ds(0x4100, "", {deep});
	IAnimatedMesh* nested = load(kvtest::write3dsChunk(chunk3ds(0x4D4D, "", {chunk3ds(0x4000, "deep", {deep})})));
	ASSERT_NE(nested, nullptr);
	nested->drop();

	// a name without its zero at the end of the file, and every cut of a full file
	IAnimatedMesh* unterminated = load(kvtest::write3dsChunk(chunk3ds(0x4D4D, "", {chunk3ds(0x4000, "name")})));
	ASSERT_NE(unterminated, nullptr);
	unterminated->drop();
	ThreeDSMaterial textured = material("m");
	textured.maps = {{0xA200, 30, "t.png"}};
	const std::string full = kvtest::write3ds({textured}, {oneFace("m"), kvtest::strip3ds(3, "m")});
	for (size_t n = 0; n < full.size(); n += 3)
	{
		IAnimatedMesh* cut = load(full.substr(0, n));
		if (cut)
			cut->drop();
	}
	(void)le16;
	(void)f32le;
}
