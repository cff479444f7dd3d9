// Mesh files drawn through the OpenGL ES driver and read back: a triangle moving
// between two MD2 or MD3 key frames lands at the blended place for each frame number,
// a marker placed by an MD3 tag follows the tag's blended place and turn, and OCT
// lightmaps colour their faces.
#include "engine/io/CFileSystem.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SceneGLTest.h"
#include "engine/loaders/CAnimatedMeshMD3.h"
#include "tools/writers/MeshFileWriters/Md2Writer.h"
#include "tools/writers/MeshFileWriters/Md3Writer.h"
#include "tools/writers/MeshFileWriters/B3dWriter.h"
#include "tools/writers/MeshFileWriters/Ms3dWriter.h"
#include "tools/writers/MeshFileWriters/OctWriter.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"
#include "tools/writers/PngWriter.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class MeshFileGLTest : public SceneGLTest
{
protected:

	void draw(IMesh* mesh, IMeshBuffer* marker = nullptr, const core::matrix4& markerWorld = core::matrix4())
	{
		Driver->setClearColor(Background);
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		const core::matrix4 identity;
		Driver->setTransform(video::ETS_PROJECTION, identity);
		Driver->setTransform(video::ETS_VIEW, identity);
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			drawBuffer(mesh->getMeshBuffer(i), identity);
		if (marker)
			drawBuffer(marker, markerWorld);
		Driver->endScene();
	}
	void drawBuffer(IMeshBuffer* b, const core::matrix4& world)
	{
		Driver->setTransform(video::ETS_WORLD, world);
		video::SMaterial m = b->getMaterial();
		// lit by a white ambient light alone, a material shows its own ambient colour
		m.setFlag(video::EMF_LIGHTING, LitByAmbient);
		m.setFlag(video::EMF_COLOR_MATERIAL, !LitByAmbient);
		m.setFlag(video::EMF_BACK_FACE_CULLING, false);
		Driver->setMaterial(m);
		Driver->drawMeshBuffer(b);
	}
	//! The pixel at a place of the identity-projected screen, -1..1 on both axes.
	RGBA at(float x, float y) const
	{
		return pixel((int)((x + 1.f) * 0.5f * (float)surfaceWidth()), (int)((y + 1.f) * 0.5f * (float)surfaceHeight()));
	}

	void drawLitByAmbient(IMesh* mesh)
	{
		LitByAmbient = true;
		Driver->setAmbientLight(video::SColorf(1, 1, 1, 1));
		draw(mesh);
		LitByAmbient = false;
	}

	bool LitByAmbient = false;
	video::SColor Background = video::SColor(255, 0, 0, 0);
};

//! A square of side 0.6 around (x, y) of the screen, for a file whose z is the screen's y.
ThreeDSObject square3ds(const std::string& name, float x, float y, const std::string& material)
{
	ThreeDSObject o;
	o.name = name;
	o.vertices = {{x - 0.3f, 0, y - 0.3f}, {x + 0.3f, 0, y - 0.3f}, {x + 0.3f, 0, y + 0.3f}, {x - 0.3f, 0, y + 0.3f}};
	o.tcoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	o.faces = {{0, 1, 2}, {0, 2, 3}};
	o.groups = {{material, {0, 1}}};
	return o;
}

//! A square of side 0.6 around (x, y) of the screen.
B3dMesh squareB3d(float x, float y, int32_t brush)
{
	B3dMesh m;
	m.brush = brush;
	const float corners[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
	for (const auto& c : corners)
	{
		B3dVertex v;
		v.pos = {x + c[0], y + c[1], 0};
		v.tcoords = {c[0] + 0.3f, c[1] + 0.3f};
		m.vertices.push_back(v);
	}
	m.tris.push_back({-1, {{0, 1, 2}, {0, 2, 3}}});
	return m;
}

std::string greyPng(uint8_t level)
{
	return writePng(2, 2, 2, std::vector<uint8_t>(12, level));
}

} // namespace

TEST_F(MeshFileGLTest, Md2TriangleLandsAtTheBlendedPlace)
{
	// a thin upright triangle at x = -0.5 in key frame 0 and x = +0.5 in key frame 1:
	// file x and z are the screen's x and y (z becomes the mesh's Y), scaled into -1..1
	Md2Model m;
	m.texcoords = {{0, 0}};
	m.triangles = {{0, 1, 2, 0, 0, 0}};
	for (int k = 0; k < 2; ++k)
	{
		Md2Frame f;
		f.name = "move";
		for (int i = 0; i < 3; ++i)
		{
			f.scale[i] = 0.01f;
			f.translate[i] = -1;
		}
		const uint8_t x = (uint8_t)(50 + 100 * k);
		f.vertices = {{(uint8_t)(x - 4), 100, 50, 0}, {(uint8_t)(x + 4), 100, 50, 0}, {x, 100, 150, 0}};
		m.frames.push_back(f);
	}
	std::string path = Files.put("move.md2", writeMd2(m));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	const int w = surfaceWidth();
	const int row = surfaceHeight() / 2 - 20;
	// frames 0..3 go from key frame 0 toward 1; 4..7 from 1 back toward the loop's first
	const float expected[8] = {-0.5f, -0.25f, 0.f, 0.25f, 0.5f, 0.25f, 0.f, -0.25f};
	for (int frame = 0; frame < 8; ++frame)
	{
		SCOPED_TRACE(frame);
		draw(mesh->getMesh(frame, 255, 0, 7));
		const int column = (int)((expected[frame] + 1.f) * 0.5f * (float)w);
		EXPECT_EQ(pixel(column, row), (RGBA{255, 255, 255, 255}));
		for (float other : {-0.5f, 0.5f})
		{
			if (std::fabs(other - expected[frame]) > 0.2f)
			{
				EXPECT_EQ(pixel((int)((other + 1.f) * 0.5f * (float)w), row), (RGBA{0, 0, 0, 255}));
			}
		}
	}
	expectNoGLError();
}

TEST_F(MeshFileGLTest, Md3TriangleAndTagMarkerFollowTheInterpolatedFrame)
{
	// a thin upright triangle at x = -0.5 in key frame 0 and +0.5 in key frame 1 (64 units
	// a screen half); file z is the screen's y. A tag above it moves likewise and turns
	// from upright to upside down.
	Md3Model m;
	m.frames = 2;
	Md3Surface s;
	s.texcoords.assign(3, {0, 0});
	s.triangles = {{0, 1, 2}};
	for (int k = 0; k < 2; ++k)
	{
		const int16_t x = (int16_t)(k ? 32 : -32);
		std::vector<Md3Vertex> frame(3);
		frame[0].x = (int16_t)(x - 3);
		frame[0].z = -13;
		frame[1].x = (int16_t)(x + 3);
		frame[1].z = -13;
		frame[2].x = x;
		frame[2].z = 13;
		s.frames.push_back(frame);
		Md3Tag tag;
		tag.name = "tag_marker";
		tag.origin[0] = k ? 0.5f : -0.5f;
		tag.origin[2] = 0.4f;
		tag.axes[2][2] = k ? -1.f : 1.f;
		m.tags.push_back({tag});
	}
	m.surfaces = {s};
	std::string path = Files.put("move.md3", writeMd3(m));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	CAnimatedMeshMD3* md3 = static_cast<CAnimatedMeshMD3*>(mesh);
	md3->setInterpolationShift(2, 0);

	// a bar 0.3 long up the marker's own Y
	SMeshBuffer* marker = new (EMH_DEFAULT) SMeshBuffer();
	const video::SColor white(255, 255, 255, 255);
	marker->Vertices.push_back(video::S3DVertex(-0.06f, 0, 0, 0, 0, 1, white, 0, 0));
	marker->Vertices.push_back(video::S3DVertex(0.06f, 0, 0, 0, 0, 1, white, 0, 0));
	marker->Vertices.push_back(video::S3DVertex(0, 0.3f, 0, 0, 0, 1, white, 0, 0));
	for (u16 i : {0, 1, 2})
		marker->Indices.push_back(i);

	// frames 2 to 6 run from key frame 0 to key frame 1 in quarters
	for (int frame = 2; frame <= 6; ++frame)
	{
		SCOPED_TRACE(frame);
		const float t = (float)(frame - 2) / 4.f;
		const float x = -0.5f + t;
		IMesh* blended = mesh->getMesh(frame, 255, 0, 7);
		SMD3QuaterionTagList* tags = md3->getTagList(frame, 255, 0, 7);
		ASSERT_NE(tags->get("tag_marker"), nullptr);
		core::matrix4 world = tags->get("tag_marker")->Rotation.getMatrix();
		world.setTranslation(tags->get("tag_marker")->Position);
		draw(blended, marker, world);
		EXPECT_EQ(at(x, 0.f), (RGBA{255, 255, 255, 255}));
		// upright at the start, turned edge-on halfway, upside down at the end
		const RGBA lit{255, 255, 255, 255};
		const RGBA dark{0, 0, 0, 255};
		if (frame == 2)
		{
			EXPECT_EQ(at(x, 0.6f), lit);
			EXPECT_EQ(at(x, 0.2f), dark);
		}
		if (frame == 4)
		{
			EXPECT_EQ(at(x, 0.6f), dark);
			EXPECT_EQ(at(x, 0.2f), dark);
		}
		if (frame == 6)
		{
			EXPECT_EQ(at(x, 0.6f), dark);
			EXPECT_EQ(at(x, 0.2f), lit);
		}
		for (float other : {-0.5f, 0.5f})
		{
			if (std::fabs(other - x) > 0.2f)
			{
				EXPECT_EQ(at(other, 0.f), dark);
			}
		}
	}
	marker->drop();
	expectNoGLError();
}

TEST_F(MeshFileGLTest, OctLightmapsColourTheirFaces)
{
	// left: a lightmap alone; right: a mid-grey texture under the same lightmap. The
	// lightmap's texels are stored blue, green, red; the lone lightmap keeps the faces' vertex
	// alpha of 0.
	Files.put("grey.png", writePng(2, 2, 2, std::vector<uint8_t>(12, 128)));
	OctLevel l;
	l.textures = {{0, "grey.png"}};
	l.lightmaps = {octLightmap(0, 200, 100, 50)};
	// hexagons of radius 0.2 around x = -0.5 and x = 0.5
	addOctPolygon(l, 6, -2.5f, 0, -1, 0);
	addOctPolygon(l, 6, 2.5f, 0, 0, 0);
	for (OctVertex& v : l.vertices)
		for (float& p : v.pos)
			p *= 0.2f;
	std::string path = Files.put("level.oct", writeOct(l));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	draw(mesh->getMesh(0));
	EXPECT_TRUE(near(at(-0.5f, 0.f), (RGBA{200, 100, 50, 0}), 2)) << at(-0.5f, 0.f);
	EXPECT_TRUE(near(at(0.5f, 0.f), (RGBA{100, 50, 25, 255}), 2)) << at(0.5f, 0.f);
	EXPECT_EQ(at(0.f, 0.8f), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(MeshFileGLTest, ThreeDSMaterialsColourTextureAddAndBump)
{
	// four squares: a red diffuse colour, a texture, an opacity map drawn by adding its
	// colour, and a bump map whose buffer is rebuilt with tangents
	const std::string folder = Files.Path + "/";
	Files.put("tex.png", greyPng(100));
	Files.put("opac.png", greyPng(60));
	Files.put("under.png", greyPng(180));
	Files.put("bump.png", greyPng(128));
	ThreeDSMaterial red;
	red.name = "red";
	red.diffuse[1] = red.diffuse[2] = 0;
	ThreeDSMaterial textured;
	textured.name = "textured";
	textured.maps = {{0xA200, -1, folder + "tex.png"}};
	ThreeDSMaterial added;
	added.name = "added";
	added.maps = {{0xA210, -1, folder + "opac.png"}};
	ThreeDSMaterial bumped;
	bumped.name = "bumped";
	bumped.maps = {{0xA200, -1, folder + "under.png"}, {0xA230, 50, folder + "bump.png"}};
	const std::string path = Files.put("squares.3ds", write3ds({red, textured, added, bumped},
		{square3ds("a", -0.5f, 0.5f, "red"), square3ds("b", 0.5f, 0.5f, "textured"),
			square3ds("c", -0.5f, -0.5f, "added"), square3ds("d", 0.5f, -0.5f, "bumped")}));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 4u);
	EXPECT_EQ(m->getMeshBuffer(2)->getMaterial().getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(m->getMeshBuffer(3)->getVertexType(), video::EVT_TANGENTS);
	draw(m);
	EXPECT_TRUE(near(at(-0.5f, 0.5f), (RGBA{255, 0, 0, 255}), 2)) << at(-0.5f, 0.5f);
	EXPECT_TRUE(near(at(0.5f, 0.5f), (RGBA{100, 100, 100, 255}), 2)) << at(0.5f, 0.5f);
	EXPECT_TRUE(near(at(-0.5f, -0.5f), (RGBA{60, 60, 60, 255}), 2)) << at(-0.5f, -0.5f);
	// GL ES 1.1 has no renderer of its own for the bump material: the tangent buffer's
	// square is drawn, in whatever texture state it finds
	EXPECT_FALSE(at(0.5f, -0.5f) == (RGBA{0, 0, 0, 255}));
	EXPECT_EQ(at(0.f, 0.f), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(MeshFileGLTest, B3dBrushColoursTexturesVertexColoursAndAlpha)
{
	// four squares: a brush colour, a textured brush, vertex colours, and grey vertices
	// under a brush of alpha 0.5, blended (premultiplied) over a blue background
	Files.put("grey.png", greyPng(150));
	B3dBrush coloured;
	coloured.rgba[0] = 0.2f;
	coloured.rgba[1] = 0.8f;
	coloured.rgba[2] = 0.4f;
	B3dBrush textured;
	textured.textures = {0};
	B3dBrush half;
	half.rgba[3] = 0.5f;
	B3dNode node;
	node.meshes = {squareB3d(-0.5f, 0.5f, 0), squareB3d(0.5f, 0.5f, 1), squareB3d(-0.5f, -0.5f, -1),
		squareB3d(0.5f, -0.5f, 2)};
	node.meshes[2].flags = 2;
	node.meshes[3].flags = 2;
	for (B3dVertex& v : node.meshes[3].vertices)
		v.colour = {0.4f, 0.4f, 0.4f, 1};
	// the triangles' brush, not the mesh's, puts its alpha into the vertices
	node.meshes[3].tris[0].brush = 2;
	for (B3dVertex& v : node.meshes[2].vertices)
		v.colour = {1, 0, 0, 1};
	const std::string path = Files.put("squares.b3d", writeB3d({texsChunk({{"grey.png"}}),
		brusChunk(1, {coloured, textured, half}), nodeChunk(node)}));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 4u);
	EXPECT_EQ(m->getMeshBuffer(3)->getMaterial().getMaterialType(), video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_EQ(static_cast<const video::S3DVertex*>(m->getMeshBuffer(3)->getVertices())[0].Color.getAlpha(), 127u);

	Background = video::SColor(255, 0, 0, 200);
	draw(m);
	EXPECT_TRUE(near(at(0.5f, 0.5f), (RGBA{150, 150, 150, 255}), 2)) << at(0.5f, 0.5f);
	EXPECT_TRUE(near(at(-0.5f, -0.5f), (RGBA{255, 0, 0, 255}), 2)) << at(-0.5f, -0.5f);
	EXPECT_TRUE(near(at(0.5f, -0.5f), (RGBA{102, 102, 202, 255}), 3)) << at(0.5f, -0.5f);
	Background = video::SColor(255, 0, 0, 0);
	drawLitByAmbient(m);
	EXPECT_TRUE(near(at(-0.5f, 0.5f), (RGBA{51, 204, 102, 255}), 2)) << at(-0.5f, 0.5f);
	expectNoGLError();
}

TEST_F(MeshFileGLTest, Ms3dMaterialColoursAndTexturesFromTheModelFolder)
{
	// two squares: a material of ambient colour (0.2, 0.4, 0.6), and one textured by a
	// file named without a folder, found beside the model
	Files.put("skin.png", greyPng(90));
	Ms3dModel model;
	model.version = 4;
	for (int s = 0; s < 2; ++s)
	{
		const float x = s ? 0.5f : -0.5f;
		const uint16_t base = (uint16_t)model.vertices.size();
		const float corners[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
		for (const auto& c : corners)
		{
			Ms3dVertex v;
			v.pos[0] = x + c[0];
			v.pos[1] = c[1];
			model.vertices.push_back(v);
		}
		Ms3dGroup g;
		g.name = s ? "textured" : "coloured";
		g.material = (uint8_t)s;
		for (const auto& corner : {std::array<uint16_t, 3>{0, 1, 2}, std::array<uint16_t, 3>{0, 2, 3}})
		{
			Ms3dTriangle t;
			for (int k = 0; k < 3; ++k)
			{
				t.vertices[k] = (uint16_t)(base + corner[k]);
				t.normals[k][2] = 1;
			}
			t.group = (uint8_t)s;
			g.triangles.push_back((uint16_t)model.triangles.size());
			model.triangles.push_back(t);
		}
		model.groups.push_back(g);
	}
	Ms3dMaterial coloured;
	coloured.name = "coloured";
	coloured.ambient[0] = 0.2f;
	coloured.ambient[1] = 0.4f;
	coloured.ambient[2] = 0.6f;
	Ms3dMaterial textured;
	textured.name = "textured";
	textured.ambient[0] = textured.ambient[1] = textured.ambient[2] = 1;
	textured.texture = "skin.png";
	model.materials = {coloured, textured};
	const std::string path = Files.put("squares.ms3d", writeMs3d(model));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 2u);
	draw(m);
	EXPECT_TRUE(near(at(0.5f, 0.f), (RGBA{90, 90, 90, 255}), 2)) << at(0.5f, 0.f);
	drawLitByAmbient(m);
	EXPECT_TRUE(near(at(-0.5f, 0.f), (RGBA{51, 102, 153, 255}), 2)) << at(-0.5f, 0.f);
	EXPECT_TRUE(near(at(0.5f, 0.f), (RGBA{90, 90, 90, 255}), 2)) << at(0.5f, 0.f);
	expectNoGLError();
}

} // namespace kvtest
