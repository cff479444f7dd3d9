// Levels and shader nodes drawn through the OpenGL ES driver and read back: a
// lightmapped face, a curved patch, stage blending, scrolled and coloured stages,
// deformed vertices, depth writes by pass, and the clamp wrap mode.
#include "engine/io/CFileSystem.h"
#include "engine/loaders/CQ3LevelMesh.h"
#include "engine/nodes/CQuake3ShaderSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "tests/engine/support/Q3LevelFixture.h"
#include "tests/engine/support/SceneGLTest.h"

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class Q3ShaderNodeGLTest : public SceneGLTest
{
protected:
	int surfaceWidth() const override { return 64; }
	int surfaceHeight() const override { return 64; }

	void SetUp() override
	{
		// the level finds its scripts from the working folder
		if (!Files.Path.empty())
			enterFolder(Files.Path);
		SceneGLTest::SetUp();
	}
	void TearDown() override
	{
		if (Level)
			Level->drop();
		SceneGLTest::TearDown();
	}

	void file(const std::string& name, const std::string& bytes) { putPath(Files.Path, name, bytes); }

	//! Shaders of one script, kept by a level mesh that the test owns.
	const quake3::SShader* shader(const ShaderScript& s)
	{
		// every script file is read once per level mesh: one file per shader
		const std::string name = "scripts/s" + std::to_string(Scripts++) + ".shader";
		file(name, writeShaderScript({s}));
		if (!Level)
			Level = new (EMH_DEFAULT) CQ3LevelMesh(FileSystem, Smgr);
		Level->getShader(name.c_str(), true);
		return Level->getShader(s.name.c_str(), false);
	}

	//! Engine units from -16 to 16 across the surface; larger z lies deeper.
	void beginFrame()
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		core::matrix4 projection;
		projection[0] = 1.f / 16;
		projection[5] = 1.f / 16;
		projection[10] = 1.f / 32;
		Driver->setTransform(video::ETS_PROJECTION, projection);
		Driver->setTransform(video::ETS_VIEW, core::matrix4());
	}
	//! The pixel at an engine point of the z = 0 plane.
	RGBA at(f32 x, f32 y) const
	{
		return pixel((int)((x / 16.f + 1.f) * 0.5f * surfaceWidth()), (int)((y / 16.f + 1.f) * 0.5f * surfaceHeight()));
	}

	//! An upright quad from (x0, y0) to (x1, y1) at depth z, texture coordinates 0..1 over it.
	static SMeshBufferLightMap* quad(f32 x0, f32 y0, f32 x1, f32 y1, f32 z = 0)
	{
		SMeshBufferLightMap* b = new (EMH_DEFAULT) SMeshBufferLightMap();
		const f32 xs[4] = {x0, x1, x1, x0};
		const f32 ys[4] = {y0, y0, y1, y1};
		for (int i = 0; i < 4; ++i)
		{
			const core::vector2df uv((i == 1 || i == 2) ? 1.f : 0.f, i >= 2 ? 0.f : 1.f);
			b->Vertices.push_back(video::S3DVertex2TCoords(core::vector3df(xs[i], ys[i], z),
				core::vector3df(0, 1, 0), video::SColor(0xFFFFFFFFu), uv, uv));
		}
		for (u16 i : {0, 1, 2, 0, 2, 3})
			b->Indices.push_back(i);
		return b;
	}

	//! A shader node of the buffer, animated to the time and drawn in the pass.
	CQuake3ShaderSceneNode* node(SMeshBufferLightMap* b, const quake3::SShader* s)
	{
		ISceneNode* n = Smgr->addQuake3SceneNode(b, s);
		b->drop();
		return static_cast<CQuake3ShaderSceneNode*>(n);
	}
	void draw(ISceneNode* n, u32 timeMs, E_SCENE_NODE_RENDER_PASS pass = ESNRP_SOLID)
	{
		n->OnAnimate(timeMs);
		Smgr->setSceneNodeRenderPass(pass);
		n->render(nullptr);
		Smgr->setSceneNodeRenderPass(ESNRP_NONE);
	}

	CQ3LevelMesh* Level = nullptr;
	int Scripts = 0;
};

} // namespace

TEST_F(Q3ShaderNodeGLTest, LightmappedFaceShowsTextureTimesLightmapTimesFour)
{
	file("textures/l/wall.tga", tgaFile(4, 4, 128, 64, 32));
	BspLevel l;
	l.textures = {"textures/l/wall"};
	l.lightmaps = {solidLightmap(64, 64, 64)};
	addQuad(l, -8, -8, 8, 8, 0, 0, 0);
	for (BspVertex& v : l.vertices)
		std::swap(v.pos[1], v.pos[2]); // upright: the file's z is the engine's y
	file("maps/l.bsp", writeBsp(l));
	IAnimatedMesh* m = Smgr->getMesh("maps/l.bsp");
	ASSERT_NE(m, nullptr);
	IMeshBuffer* b = m->getMesh(0)->getMeshBuffer(0);
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(b->getMaterial().getMaterialType(), video::EMT_LIGHTMAP_M4);

	beginFrame();
	Driver->setTransform(video::ETS_WORLD, core::matrix4());
	video::SMaterial mat = b->getMaterial();
	mat.setFlag(video::EMF_BACK_FACE_CULLING, false);
	Driver->setMaterial(mat);
	Driver->drawMeshBuffer(b);
	Driver->endScene();
	expectNoGLError("lightmap");
	// 128 x 64/255 x 4, 64 x 64/255 x 4, 32 x 64/255 x 4
	EXPECT_TRUE(near(at(0, 0), RGBA{128, 64, 32, 255}, 4)) << at(0, 0);
	EXPECT_EQ(at(12, 12), (RGBA{0, 0, 0, 255}));
}

TEST_F(Q3ShaderNodeGLTest, PatchCoversThePixelsOfItsCurve)
{
	file("textures/p/white.tga", tgaFile(4, 4, 255, 255, 255));
	BspLevel l;
	l.textures = {"textures/p/white"};
	const int f = addPatch(l, 3, 3, -6, -6, 6, 6, 0, 0);
	for (BspVertex& v : l.vertices)
		std::swap(v.pos[1], v.pos[2]);
	// the top edge bends up through (0, 12): its middle reaches y = 9
	l.vertices[(size_t)l.faces[(size_t)f].firstVertex + 7].pos[2] = 12;
	file("maps/p.bsp", writeBsp(l));
	IAnimatedMesh* m = Smgr->getMesh("maps/p.bsp");
	ASSERT_NE(m, nullptr);
	IMeshBuffer* b = m->getMesh(0)->getMeshBuffer(0);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(b->getVertexCount(), 81u);

	beginFrame();
	Driver->setTransform(video::ETS_WORLD, core::matrix4());
	video::SMaterial mat = b->getMaterial();
	mat.setFlag(video::EMF_BACK_FACE_CULLING, false);
	Driver->setMaterial(mat);
	Driver->drawMeshBuffer(b);
	Driver->endScene();
	const RGBA white{255, 255, 255, 255}, black{0, 0, 0, 255};
	EXPECT_EQ(at(0, 0), white);
	EXPECT_EQ(at(0, 8.2f), white) << "inside the curve, above the straight edge";
	EXPECT_EQ(at(0, 10), black) << "above the curve";
	EXPECT_EQ(at(5.5f, 8.2f), black) << "the curve is lower near its ends";
	EXPECT_EQ(at(-7, 0), black);
}

TEST_F(Q3ShaderNodeGLTest, AddingStageAddsOverTheBaseStage)
{
	file("red.tga", tgaFile(2, 2, 128, 0, 0));
	file("green.tga", tgaFile(2, 2, 0, 100, 0));
	const quake3::SShader* s =
		shader({"textures/t/add", {"cull none"}, {{"map red.tga"}, {"map green.tga", "blendfunc add"}}});
	ASSERT_NE(s, nullptr);
	CQuake3ShaderSceneNode* n = node(quad(-8, -8, 8, 8), s);
	EXPECT_TRUE(n->isTransparent() == false);
	beginFrame();
	draw(n, 0);
	Driver->endScene();
	expectNoGLError("add");
	EXPECT_TRUE(near(at(0, 0), RGBA{128, 100, 0, 255}, 2)) << at(0, 0);
}

TEST_F(Q3ShaderNodeGLTest, NodesOfOneShaderEachShowTheirOwnLightmap)
{
	file("red.tga", tgaFile(2, 2, 200, 0, 0));
	file("green.tga", tgaFile(2, 2, 0, 200, 0));
	const quake3::SShader* s = shader({"textures/t/lit", {"cull none"}, {{"map $lightmap"}}});
	ASSERT_NE(s, nullptr);
	SMeshBufferLightMap* left = quad(-12, -4, -4, 4);
	SMeshBufferLightMap* right = quad(4, -4, 12, 4);
	left->Material.setTexture(1, Driver->getTexture("red.tga"));
	right->Material.setTexture(1, Driver->getTexture("green.tga"));
	CQuake3ShaderSceneNode* a = node(left, s);
	CQuake3ShaderSceneNode* b = node(right, s);
	ASSERT_TRUE(a && b);
	beginFrame();
	for (CQuake3ShaderSceneNode* n : {a, b})
	{
		n->updateAbsolutePosition();
		draw(n, 0);
	}
	Driver->endScene();
	expectNoGLError("lightmaps");
	EXPECT_EQ(at(-8, 0), (RGBA{200, 0, 0, 255}));
	EXPECT_EQ(at(8, 0), (RGBA{0, 200, 0, 255}));
}

TEST_F(Q3ShaderNodeGLTest, EachStageDrawsWithTheCoordinatesItAsksFor)
{
	// the base stage on the lightmap coordinates (the black half), then the texture's
	// own coordinates again over them: red over the left half, nothing over the right
	const uint8_t red[3] = {200, 0, 0}, black[3] = {0, 0, 0};
	file("edge.tga", tgaFileSplit(16, 2, 8, red, black));
	const quake3::SShader* s = shader({"textures/t/sources", {"cull none"},
		{{"map edge.tga", "tcgen lightmap"}, {}, {"map edge.tga", "blendfunc add"}}});
	ASSERT_NE(s, nullptr);
	SMeshBufferLightMap* b = quad(-8, -8, 8, 8);
	for (u32 i = 0; i < b->Vertices.size(); ++i)
		b->Vertices[i].TCoords2 = core::vector2df(0.75f, 0.5f);
	CQuake3ShaderSceneNode* n = node(b, s);
	ASSERT_NE(n, nullptr);
	beginFrame();
	draw(n, 0);
	Driver->endScene();
	expectNoGLError("sources");
	EXPECT_EQ(at(-4, 0), (RGBA{200, 0, 0, 255}));
	EXPECT_EQ(at(4, 0), (RGBA{0, 0, 0, 255}));
}

TEST_F(Q3ShaderNodeGLTest, ScrollMovesTheTextureEdgeByTheScrolledAmount)
{
	const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
	file("edge.tga", tgaFileSplit(16, 2, 8, white, black));
	const quake3::SShader* s = shader({"textures/t/scroll", {"cull none"}, {{"map edge.tga", "tcmod scroll 0.25 0"}}});
	ASSERT_NE(s, nullptr);
	CQuake3ShaderSceneNode* n = node(quad(-8, -8, 8, 8), s);
	auto edge = [&]() {
		for (int x = 16; x < 48; ++x)
			if (pixel(x, 32).r < 128)
				return x;
		return -1;
	};
	beginFrame();
	draw(n, 0);
	Driver->endScene();
	const int before = edge();
	beginFrame();
	draw(n, 1000); // a quarter of the texture to the left: 8 of the quad's 32 pixels
	Driver->endScene();
	const int after = edge();
	EXPECT_NEAR(before, 32, 1);
	EXPECT_NEAR(before - after, 8, 1);
}

TEST_F(Q3ShaderNodeGLTest, WaveColourGivesTheExpectedGrey)
{
	file("white.tga", tgaFile(2, 2, 255, 255, 255));
	const quake3::SShader* s =
		shader({"textures/t/grey", {"cull none"}, {{"map white.tga", "rgbgen wave sin 0.5 0.5 0 1"}}});
	CQuake3ShaderSceneNode* n = node(quad(-8, -8, 8, 8), s);
	const struct
	{
		u32 ms;
		uint8_t grey;
	} cases[] = {{0, 127}, {250, 255}, {750, 0}};
	for (const auto& c : cases)
	{
		beginFrame();
		draw(n, c.ms);
		Driver->endScene();
		// alpha included
		EXPECT_TRUE(near(at(0, 0), RGBA{c.grey, c.grey, c.grey, c.grey}, 2)) << c.ms << " " << at(0, 0);
	}
}

TEST_F(Q3ShaderNodeGLTest, WaveDeformationMovesTheSilhouette)
{
	file("white.tga", tgaFile(2, 2, 255, 255, 255));
	const quake3::SShader* s = shader(
		{"textures/t/deform", {"cull none", "deformvertexes wave 100 sin 0 2 0 1"}, {{"map white.tga"}}});
	CQuake3ShaderSceneNode* n = node(quad(-4, -4, 4, 4), s);
	// normals point up: at 0 s the top edge's middle stands near 4.5, at 0.25 s near 5.9
	beginFrame();
	draw(n, 0);
	Driver->endScene();
	EXPECT_EQ(at(0, 5.25f), (RGBA{0, 0, 0, 255}));
	EXPECT_EQ(at(0, 3), (RGBA{255, 255, 255, 255}));
	beginFrame();
	draw(n, 250);
	Driver->endScene();
	EXPECT_EQ(at(0, 5.25f), (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(at(0, -3.5f), (RGBA{0, 0, 0, 255})) << "the bottom edge rose as well";
}

TEST_F(Q3ShaderNodeGLTest, FirstStageWritesDepthOutsideTheTransparentPass)
{
	file("red.tga", tgaFile(2, 2, 255, 0, 0));
	file("blue.tga", tgaFile(2, 2, 0, 0, 255));
	const quake3::SShader* front = shader({"textures/t/front", {"cull none"}, {{"map red.tga"}}});
	const quake3::SShader* back = shader({"textures/t/back", {"cull none"}, {{"map blue.tga"}}});
	const quake3::SShader* forced = shader({"textures/t/forced", {"cull none"}, {{"map red.tga", "depthwrite"}}});
	ASSERT_TRUE(front && back && forced);
	CQuake3ShaderSceneNode* near_ = node(quad(-8, -8, 8, 8, 0), front);
	CQuake3ShaderSceneNode* nearForced = node(quad(-8, -8, 8, 8, 0), forced);
	CQuake3ShaderSceneNode* far_ = node(quad(-8, -8, 8, 8, 5), back);
	const struct
	{
		CQuake3ShaderSceneNode* first;
		E_SCENE_NODE_RENDER_PASS pass;
		RGBA seen;
	} cases[] = {{near_, ESNRP_SOLID, {255, 0, 0, 255}}, {near_, ESNRP_TRANSPARENT, {0, 0, 255, 255}},
		{nearForced, ESNRP_TRANSPARENT, {255, 0, 0, 255}}};
	for (const auto& c : cases)
	{
		beginFrame();
		draw(c.first, 0, c.pass);
		draw(far_, 0, ESNRP_SOLID);
		Driver->endScene();
		EXPECT_EQ(at(0, 0), c.seen) << c.pass;
	}
}

TEST_F(Q3ShaderNodeGLTest, ClampedMapReachesTheGraphicsLibrary)
{
	file("red.tga", tgaFile(2, 2, 255, 0, 0));
	file("blue.tga", tgaFile(2, 2, 0, 0, 255));
	const quake3::SShader* s =
		shader({"textures/t/clamp", {"cull none"}, {{"clampmap red.tga"}, {"map blue.tga", "clampmap red.tga"}}});
	CQuake3ShaderSceneNode* n = node(quad(-8, -8, 8, 8), s);
	video::ITexture* red = Driver->getTexture("red.tga");
	video::ITexture* blue = Driver->getTexture("blue.tga");
	ASSERT_TRUE(red && blue);
	beginFrame();
	n->OnAnimate(0);
	Smgr->setSceneNodeRenderPass(ESNRP_SOLID);
	n->render(nullptr);
	Driver->endScene();
	EXPECT_EQ(red->getWrapS(), video::ETW_CLAMP);
	EXPECT_EQ(red->getWrapT(), video::ETW_CLAMP);
	EXPECT_EQ(blue->getWrapS(), video::ETW_REPEAT) << "a map before a clampmap keeps repeating";

	// the clamped texture drawn alone leaves its mode bound in GL
	const quake3::SShader* only = shader({"textures/t/clamponly", {"cull none"}, {{"clampmap red.tga"}}});
	CQuake3ShaderSceneNode* c = node(quad(-8, -8, 8, 8), only);
	beginFrame();
	draw(c, 0);
	GLint s_ = 0, t_ = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s_);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t_);
	Driver->endScene();
	EXPECT_EQ(s_, GL_CLAMP_TO_EDGE);
	EXPECT_EQ(t_, GL_CLAMP_TO_EDGE);
}

} // namespace kvtest
