// OCT levels: faces sorted into buffers by texture and lightmap slot, polygons cut
// into triangles, textures found by name, lightmaps made from their texels, lights,
// and damaged files.
#include "engine/image/IImage.h"
#include "engine/loaders/COCTLoader.h"
#include "engine/scene/ILightSceneNode.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/OctWriter.h"
#include "tools/writers/PngWriter.h"

#include <cctype>
#include <sys/stat.h>

using namespace ruv;
using namespace ruv::scene;
using kvtest::lower;
using kvtest::textureName;
using kvtest::OctLevel;

namespace
{

//! Records every texture made from an image, with the mip-map option then.
class COctDriver : public kvtest::SoftwareTextureDriver
{
public:
	explicit COctDriver(io::IFileSystem* fs) : SoftwareTextureDriver(fs, 64, 64) {}
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		Made.push_back({name, image->getPixel(0, 0), image->getPixel(1, 0), getOption(video::EDO_CREATE_MIP_MAPS)});
		return SoftwareTextureDriver::createDeviceDependentTexture(image, name);
	}
	struct SMade
	{
		std::string name;
		video::SColor first, second;
		bool mipMaps;
	};
	std::vector<SMade> Made;
};

class OCTLoaderTest : public kvtest::MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Oct = new (EMH_DEFAULT) COctDriver(FileSystem);
		Driver = Oct;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}

	IAnimatedMesh* load(const OctLevel& level)
	{
		COCTLoader loader(Smgr, FileSystem);
		return loadWith(&loader, kvtest::writeOct(level), "mem.oct");
	}
	static const video::S3DVertex2TCoords& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex2TCoords*>(b->getVertices())[i];
	}
	static std::vector<u16> indices(IMeshBuffer* b)
	{
		return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
	}
	std::string png(const std::string& name)
	{
		return put(name, kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 90)));
	}

	COctDriver* Oct = nullptr;
};

} // namespace

TEST_F(OCTLoaderTest, FacesGoToTheBufferOfTheirTextureAndLightmap)
{
	mkdir((Folder + "/walls").c_str(), 0700);
	png("walls/brick.png");
	png("floor.png");
	OctLevel l;
	l.textures = {{1, "floor.png"}, {0, "walls\\brick.png"}};
	l.lightmaps = {kvtest::octLightmap(0, 1, 2, 3)};
	kvtest::addOctPolygon(l, 4, 0, 0, 0, 0);   // brick + lightmap
	kvtest::addOctPolygon(l, 5, 5, 0, 1, -1);  // floor, no lightmap
	kvtest::addOctPolygon(l, 3, 0, 5, -1, 0);  // lightmap only
	kvtest::addOctPolygon(l, 3, 9, 9, 7, -9);  // past the last texture: floor; below -1: none
	kvtest::addOctPolygon(l, 2, 0, 0, 0, 0);   // a line: nothing
	kvtest::addOctPolygon(l, 3, 4, 4, -1, -1); // neither: removed
	const std::string path = put("level.oct", kvtest::writeOct(l));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_OCT);
	EXPECT_EQ(mesh->getFrameCount(), 1u);
	IMesh* m = mesh->getMesh(0);
	// buffer index lightmap slot x 3 + texture slot: 2 (floor), 3 (lightmap only), 4 (brick + lightmap)
	ASSERT_EQ(m->getMeshBufferCount(), 3u);
	IMeshBuffer* floor = m->getMeshBuffer(0);
	IMeshBuffer* lit = m->getMeshBuffer(1);
	IMeshBuffer* brick = m->getMeshBuffer(2);
	const std::string lightmap = lower(path + ".lightmap.1");

	EXPECT_EQ(textureName(brick->getMaterial().getTexture(0)), lower(Folder + "/walls/brick.png"));
	EXPECT_EQ(textureName(brick->getMaterial().getTexture(1)), lightmap);
	EXPECT_EQ(brick->getMaterial().getMaterialType(), video::EMT_LIGHTMAP);
	EXPECT_FALSE(brick->getMaterial().getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(indices(brick), std::vector<u16>({3, 0, 1, 3, 1, 2}));
	EXPECT_EQ(brick->getVertexCount(), 4u);
	const video::S3DVertex2TCoords& corner = vertex(brick, 1);
	EXPECT_EQ(corner.Pos, core::vector3df(l.vertices[1].pos[0], l.vertices[1].pos[1], 0));
	EXPECT_EQ(corner.TCoords, core::vector2df(l.vertices[1].tc[0], l.vertices[1].tc[1]));
	EXPECT_EQ(corner.TCoords2, core::vector2df(l.vertices[1].lc[0], l.vertices[1].lc[1]));
	EXPECT_EQ(corner.Color, video::SColor(0, 255, 255, 255));
	// (p2 - p0) x (p1 - p0) of a counter-clockwise polygon on z = 0 points down
	EXPECT_TRUE(corner.Normal.equals(core::vector3df(0, 0, -1)));

	// both floor faces share a buffer; the pentagon's zig-zag comes first
	EXPECT_EQ(textureName(floor->getMaterial().getTexture(0)), lower(Folder + "/floor.png"));
	EXPECT_EQ(floor->getMaterial().getTexture(1), nullptr);
	EXPECT_EQ(floor->getMaterial().getMaterialType(), video::EMT_SOLID);
	EXPECT_TRUE(floor->getMaterial().getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(indices(floor), std::vector<u16>({4, 0, 1, 4, 1, 3, 3, 1, 2, 7, 5, 6}));

	// without a texture the lightmap moves to layer 0 with its coordinates
	EXPECT_EQ(textureName(lit->getMaterial().getTexture(0)), lightmap);
	EXPECT_EQ(lit->getMaterial().getTexture(1), nullptr);
	EXPECT_EQ(lit->getMaterial().getMaterialType(), video::EMT_SOLID);
	EXPECT_TRUE(lit->getMaterial().getFlag(video::EMF_LIGHTING));
	const kvtest::OctVertex& source = l.vertices[9];
	EXPECT_EQ(vertex(lit, 0).TCoords, core::vector2df(source.lc[0], source.lc[1]));
	EXPECT_EQ(vertex(lit, 0).TCoords2, core::vector2df(0, 0));

	core::aabbox3df box = floor->getBoundingBox();
	box.addInternalBox(lit->getBoundingBox());
	box.addInternalBox(brick->getBoundingBox());
	EXPECT_EQ(m->getBoundingBox(), box);
}

TEST_F(OCTLoaderTest, LightmapsComeFromTexelsBlueFirstWithoutMipMaps)
{
	Driver->setOption(video::EDO_CREATE_MIP_MAPS, true);
	OctLevel l;
	kvtest::OctLightmap first = kvtest::octLightmap(1, 0, 0, 0);
	first.texels[0] = 10;
	first.texels[1] = 20;
	first.texels[2] = 30;
	first.texels[128 * 3] = 77; // the second column's first texel
	l.lightmaps = {first, kvtest::octLightmap(0, 200, 100, 50), kvtest::octLightmap(5, 1, 1, 1)};
	kvtest::addOctPolygon(l, 3, 0, 0, -1, 1);
	IAnimatedMesh* mesh = load(l);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(Oct->Made.size(), 3u);
	EXPECT_EQ(Oct->Made[0].name, "mem.oct.lightmap.1");
	EXPECT_EQ(Oct->Made[0].first, video::SColor(255, 200, 100, 50));
	EXPECT_EQ(Oct->Made[1].name, "mem.oct.lightmap.2");
	EXPECT_EQ(Oct->Made[1].first, video::SColor(255, 30, 20, 10));
	EXPECT_EQ(Oct->Made[1].second, video::SColor(255, 0, 0, 77));
	// the record whose id is past the table is ignored: its position stays black
	EXPECT_EQ(Oct->Made[2].first, video::SColor(255, 0, 0, 0));
	for (const auto& made : Oct->Made)
		EXPECT_FALSE(made.mipMaps);
	EXPECT_TRUE(Driver->getOption(video::EDO_CREATE_MIP_MAPS));
	EXPECT_EQ(textureName(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0)), "mem.oct.lightmap.2");
	mesh->drop();
}

TEST_F(OCTLoaderTest, TextureRecordsLandByIdAndNamesEndAtTheirField)
{
	png(std::string(64, 'n'));
	png("b.png");
	OctLevel l;
	l.textures = {{9, "a.png"}, {0, std::string(64, 'n') + "ignored"}, {1, "b.png"}};
	kvtest::addOctPolygon(l, 3, 0, 0, 0, -1);
	kvtest::addOctPolygon(l, 3, 0, 0, 1, -1);
	kvtest::addOctPolygon(l, 3, 0, 0, 2, -1); // position 2 named by no record: no texture
	IAnimatedMesh* mesh = Smgr->getMesh(put("names.oct", kvtest::writeOct(l)).c_str());
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 2u);
	EXPECT_EQ(textureName(m->getMeshBuffer(0)->getMaterial().getTexture(0)), lower(Folder + "/" + std::string(64, 'n')));
	EXPECT_EQ(textureName(m->getMeshBuffer(1)->getMaterial().getTexture(0)), lower(Folder + "/b.png"));
}

TEST_F(OCTLoaderTest, NoTexturesNorLightmapsLeaveAnEmptyMesh)
{
	OctLevel l;
	kvtest::addOctPolygon(l, 4, 0, 0, 3, 2);
	IAnimatedMesh* mesh = load(l);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(mesh->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	mesh->drop();
}

TEST_F(OCTLoaderTest, FullBuffersContinueInAnotherOfTheSameSlots)
{
	OctLevel l;
	l.lightmaps = {kvtest::octLightmap(0, 9, 9, 9)};
	// 21,846 triangles of three vertices each: one vertex more than 16 bits index
	for (int i = 0; i < 21846; ++i)
		kvtest::addOctPolygon(l, 3, (float)i, 0, -1, 0);
	IAnimatedMesh* mesh = load(l);
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 2u);
	EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 65535u);
	EXPECT_EQ(m->getMeshBuffer(1)->getVertexCount(), 3u);
	EXPECT_EQ(indices(m->getMeshBuffer(1)), std::vector<u16>({2, 0, 1}));
	EXPECT_EQ(m->getMeshBuffer(1)->getMaterial(), m->getMeshBuffer(0)->getMaterial());
	mesh->drop();
}

TEST_F(OCTLoaderTest, DamagedCountsAreRefusedAndBadFacesSkipped)
{
	OctLevel good;
	good.lightmaps = {kvtest::octLightmap(0, 9, 9, 9)};
	kvtest::addOctPolygon(good, 4, 0, 0, -1, 0);
	struct Case
	{
		const char* name;
		void (*damage)(OctLevel&);
	} refused[] = {
		{"vertices", [](OctLevel& l) { l.numVertices = 0xFFFFFFFF; }},
		{"faces", [](OctLevel& l) { l.numFaces = 1000; }},
		{"textures", [](OctLevel& l) { l.numTextures = 0x40000000; }},
		{"lightmaps", [](OctLevel& l) { l.numLightmaps = 2; }},
	};
	kvtest::CapturingLogger log;
	for (const Case& c : refused)
	{
		SCOPED_TRACE(c.name);
		OctLevel l = good;
		c.damage(l);
		EXPECT_EQ(load(l), nullptr);
	}
	EXPECT_FALSE(log.lines().empty());

	// a face running past the vertex list is skipped, the others kept
	OctLevel l = good;
	kvtest::addOctPolygon(l, 3, 0, 0, -1, 0);
	l.faces.push_back({6, 2, -1, 0});
	l.faces.push_back({2, 0xFFFFFFFF, -1, 0});
	l.faces.push_back({0xFFFFFFFE, 3, -1, 0});
	IAnimatedMesh* mesh = load(l);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 7u);
	mesh->drop();

	// cut files are refused; more bytes than the tables need are ignored
	const std::string bytes = kvtest::writeOct(good);
	for (size_t n : {size_t(0), size_t(19), size_t(20 + 4 * 28 - 1), bytes.size() - 1})
	{
		COCTLoader loader(Smgr, FileSystem);
		EXPECT_EQ(loadWith(&loader, bytes.substr(0, n), "cut.oct"), nullptr) << n;
	}
	COCTLoader loader(Smgr, FileSystem);
	IAnimatedMesh* longer = loadWith(&loader, bytes + std::string(999, '\x55'), "long.oct");
	ASSERT_NE(longer, nullptr);
	EXPECT_EQ(longer->getMesh(0)->getMeshBufferCount(), 1u);
	longer->drop();
}

TEST_F(OCTLoaderTest, LightsAddNodesWithExchangedAxesAndScaledColours)
{
	OctLevel l;
	kvtest::addOctPolygon(l, 3, 0, 0, -1, -1);
	l.lightmaps = {kvtest::octLightmap(0, 1, 1, 1)};
	kvtest::OctLight light;
	light.pos[0] = 1;
	light.pos[1] = 2;
	light.pos[2] = 3;
	light.color[0] = 1;
	light.color[1] = 0.5f;
	light.color[2] = 0;
	light.intensity = 2;
	l.lights = {light, light};
	const std::string bytes = kvtest::writeOct(l);
	COCTLoader loader(Smgr, FileSystem);
	io::IReadFile* file = FileSystem->createMemoryReadFile((void*)bytes.data(), (s32)bytes.size(), "l.oct");
	file->seek(50);
	loader.OCTLoadLights(file, nullptr, 250.f, 0.5f, true);
	const auto& nodes = Smgr->getRootSceneNode()->getChildren();
	ASSERT_EQ(nodes.size(), 2u);
	ILightSceneNode* node = static_cast<ILightSceneNode*>(*nodes.begin());
	EXPECT_EQ(node->getPosition(), core::vector3df(1, 3, 2));
	EXPECT_EQ(node->getID(), -1);
	EXPECT_EQ(node->getLightData().Radius, 250.f);
	const video::SColorf& c = node->getLightData().DiffuseColor;
	EXPECT_EQ(std::vector<f32>({c.r, c.g, c.b, c.a}), std::vector<f32>({1, 0.5f, 0, 1}));

	// without rewinding the header is read where the file stands; counts past the file add nothing
	file->seek(3);
	loader.OCTLoadLights(file, nullptr, 1.f, 1.f, false);
	OctLevel many = l;
	many.numLights = 0x7FFFFFFF;
	const std::string manyBytes = kvtest::writeOct(many);
	io::IReadFile* cut = FileSystem->createMemoryReadFile((void*)manyBytes.data(), (s32)manyBytes.size(), "m.oct");
	loader.OCTLoadLights(cut, nullptr, 1.f, 1.f, true);
	EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().size(), 2u);
	cut->drop();
	file->drop();
}

TEST_F(OCTLoaderTest, FacesSharingVerticesCopyNoMoreThanTheFileHolds)
{
	// one polygon over 2,000 vertices and 60 more faces of 32 bytes naming the same ones:
	// all faces together copy at most four times the file's bytes of vertex records
	OctLevel l;
	l.lightmaps = {kvtest::octLightmap(0, 9, 9, 9)};
	kvtest::addOctPolygon(l, 2000, 0, 0, -1, 0);
	for (int i = 0; i < 60; ++i)
		l.faces.push_back(l.faces[0]);
	const std::string bytes = kvtest::writeOct(l);
	const u32 copies = (u32)(4 * bytes.size() / (2000 * 28));
	ASSERT_LT(copies, 61u);
	COCTLoader loader(Smgr, FileSystem);
	IAnimatedMesh* mesh = loadWith(&loader, bytes, "mem.oct");
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 1u);
	EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), copies * 2000);
	EXPECT_EQ(m->getMeshBuffer(0)->getIndexCount(), copies * 1998 * 3);
	mesh->drop();
}
