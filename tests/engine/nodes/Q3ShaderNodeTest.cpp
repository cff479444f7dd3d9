// Shader scene nodes without a screen: construction and centring, pass choice,
// stage textures, lifetime against the level mesh, and the rewrites whose input
// the node cannot trust (quads, cameras, huge waves).
#include "engine/loaders/CQ3LevelMesh.h"
#include "engine/nodes/CQuake3ShaderSceneNode.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/Q3LevelFixture.h"
#include "tests/support/WorkMeter.h"

using namespace ruv;
using namespace ruv::scene;

namespace
{

class Q3ShaderNodeTest : public kvtest::Q3LevelTestBase
{
protected:
	void TearDown() override
	{
		Smgr->getRootSceneNode()->removeAll();
		if (Level)
			Level->drop();
		Q3LevelTestBase::TearDown();
	}

	const quake3::SShader* shader(const kvtest::ShaderScript& s)
	{
		const std::string name = "scripts/s" + std::to_string(Scripts++) + ".shader";
		file(name, kvtest::writeShaderScript({s}));
		if (!Level)
			Level = new (EMH_DEFAULT) CQ3LevelMesh(FileSystem, Smgr);
		Level->getShader(name.c_str(), true);
		return Level->getShader(s.name.c_str(), false);
	}

	//! Vertices at the given places, two triangles per four, normals up.
	static SMeshBufferLightMap* buffer(std::vector<core::vector3df> positions)
	{
		SMeshBufferLightMap* b = new (EMH_DEFAULT) SMeshBufferLightMap();
		for (const core::vector3df& p : positions)
			b->Vertices.push_back(video::S3DVertex2TCoords(p, core::vector3df(0, 1, 0), video::SColor(0x80402010u),
				core::vector2df(p.X, p.Y), core::vector2df(0.5f, 0.5f)));
		for (u16 q = 0; q + 3u < positions.size(); q += 4)
			for (u16 i : {0, 1, 2, 0, 2, 3})
				b->Indices.push_back((u16)(q + i));
		return b;
	}
	static std::vector<core::vector3df> square(f32 x, f32 y, f32 z, f32 side)
	{
		return {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}};
	}

	CQuake3ShaderSceneNode* node(SMeshBufferLightMap* b, const quake3::SShader* s)
	{
		ISceneNode* n = Smgr->addQuake3SceneNode(b, s);
		b->drop();
		return static_cast<CQuake3ShaderSceneNode*>(n);
	}

	CQ3LevelMesh* Level = nullptr;
	int Scripts = 0;
	kvtest::CapturingLogger Log;
};

} // namespace

TEST_F(Q3ShaderNodeTest, NodeStandsAtTheCentreOfItsBuffer)
{
	const quake3::SShader* s = shader({"textures/n/centre", {}, {{"map $lightmap"}, {}}});
	ASSERT_NE(s, nullptr);
	SMeshBufferLightMap* b = buffer(square(10, 20, 30, 4));
	texture("lm.tga");
	b->Material.setTexture(1, Driver->getTexture("lm.tga"));
	CQuake3ShaderSceneNode* n = node(b, s);
	ASSERT_NE(n, nullptr);
	EXPECT_EQ(n->getPosition(), core::vector3df(12, 22, 30));
	EXPECT_EQ(n->getBoundingBox().minCorner, core::vector3df(-2, -2, 0));
	EXPECT_EQ(n->getBoundingBox().maxCorner, core::vector3df(2, 2, 0));
	EXPECT_STREQ(n->getName(), "textures/n/centre");
	EXPECT_EQ(n->getMaterialCount(), 4u);
	// the stage with "$lightmap" shows the buffer's lightmap; frame 0 leaves layer 0 empty
	ASSERT_NE(n->getMaterial(2), nullptr);
	EXPECT_EQ(n->getMaterial(2)->getTexture(0), nullptr);
	EXPECT_EQ(n->getMaterial(9), nullptr);
}

TEST_F(Q3ShaderNodeTest, TransparencyChoosesThePass)
{
	texture("a.tga");
	const struct
	{
		kvtest::ShaderScript shader;
		bool transparent;
	} cases[] = {
		{{"", {"surfaceparm trans"}, {{"map a.tga"}}}, true},
		{{"", {}, {{"map a.tga", "blendfunc gl_one gl_zero"}}}, false},
		{{"", {}, {{"map a.tga", "blendfunc filter"}}}, false},
		{{"", {}, {{"map a.tga", "blendfunc add"}}}, true},
		{{"", {}, {{"map a.tga", "blendfunc blend"}}}, true},
		{{"", {}, {{"map a.tga"}, {"map a.tga", "blendfunc add"}}}, false}, // the first textured stage decides
		{{"", {}, {{"blendfunc add"}, {"map a.tga"}}}, false},
		{{"", {}, {{"map a.tga", "alphafunc ge128"}}}, true},
	};
	int i = 0;
	for (auto c : cases)
	{
		c.shader.name = "textures/p/s" + std::to_string(i++);
		CQuake3ShaderSceneNode* n = node(buffer(square(0, 0, 0, 1)), shader(c.shader));
		ASSERT_NE(n, nullptr) << c.shader.name;
		EXPECT_EQ(n->isTransparent(), c.transparent) << c.shader.name;
	}
}

TEST_F(Q3ShaderNodeTest, AnimatedMapsStepThroughTheirFrames)
{
	texture("f0.tga", 10, 0, 0);
	texture("f1.tga", 20, 0, 0);
	texture("f2.tga", 30, 0, 0);
	CQuake3ShaderSceneNode* n =
		node(buffer(square(0, 0, 0, 1)), shader({"textures/a/anim", {}, {{"animmap 2 f0.tga f1.tga f2.tga"}}}));
	CQuake3ShaderSceneNode* slow =
		node(buffer(square(0, 0, 0, 1)), shader({"textures/a/slow", {}, {{"animmap 0 f0.tga f1.tga"}}}));
	const struct
	{
		u32 ms;
		const char* texture;
	} cases[] = {{0, nullptr}, {600, "f1.tga"}, {1100, "f2.tga"}, {1600, nullptr}};
	for (const auto& c : cases)
	{
		n->OnAnimate(c.ms);
		n->render(nullptr);
		const video::ITexture* t = n->getMaterial(2)->getTexture(0);
		if (!c.texture)
			EXPECT_EQ(t, nullptr) << c.ms;
		else
			EXPECT_EQ(t, Driver->getTexture(c.texture)) << c.ms;
	}
	// a frequency of 0 animates at 0.0001 frames a second: frame 429 after 4,294,967 s
	slow->OnAnimate(0xFFFFFFFFu);
	slow->render(nullptr);
	EXPECT_EQ(slow->getMaterial(2)->getTexture(0), Driver->getTexture("f1.tga"));
}

TEST_F(Q3ShaderNodeTest, NodeOutlivesTheLevelMesh)
{
	texture("a.tga");
	CQuake3ShaderSceneNode* n = node(buffer(square(0, 0, 0, 1)),
		shader({"textures/l/kept", {"cull none", "deformvertexes wave 10 sin 0 1 0 1"}, {{"map a.tga", "blendfunc add"}}}));
	ASSERT_NE(n, nullptr);
	Level->drop();
	Level = nullptr;
	n->OnAnimate(500);
	n->OnRegisterSceneNode();
	n->render(nullptr);
	EXPECT_TRUE(n->isTransparent());
	EXPECT_STREQ(n->getName(), "textures/l/kept");
}

TEST_F(Q3ShaderNodeTest, ShadersWithoutBodyAndOddBuffersAreHandled)
{
	// "noshader" has one group: the missing body reads as empty
	CQ3LevelMesh level(FileSystem, Smgr);
	const u32 first = 0;
	CQuake3ShaderSceneNode* bare = node(buffer(square(0, 0, 0, 1)), level.getShader(first));
	ASSERT_NE(bare, nullptr);
	bare->OnAnimate(10);
	bare->render(nullptr);
	EXPECT_FALSE(bare->isTransparent());
	EXPECT_EQ(bare->getMaterialCount(), 1u);

	// only two-coordinate buffers with 16-bit indices
	SMeshBuffer* plain = new (EMH_DEFAULT) SMeshBuffer();
	EXPECT_EQ(Smgr->addQuake3SceneNode(plain, level.getShader(first)), nullptr);
	EXPECT_EQ(Smgr->addQuake3SceneNode(nullptr, level.getShader(first)), nullptr);
	plain->drop();
	EXPECT_FALSE(Log.lines().empty());
}

TEST_F(Q3ShaderNodeTest, CameraRewritesNeedACameraAndWholeQuads)
{
	texture("a.tga");
	std::vector<core::vector3df> six = square(0, 0, 0, 2);
	six.push_back({5, 5, 0});
	six.push_back({6, 5, 0});
	SMeshBufferLightMap* b = buffer(six);
	b->Indices.push_back(4);
	b->Indices.push_back(5);
	b->Indices.push_back(0);
	CQuake3ShaderSceneNode* n = node(b,
		shader({"textures/c/sprite", {"deformvertexes autosprite"}, {{"map a.tga", "tcgen environment"}}}));
	ASSERT_NE(n, nullptr);
	n->OnAnimate(0);
	n->render(nullptr); // no camera: nothing to face
	ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	ASSERT_NE(camera, nullptr);
	Smgr->setActiveCamera(camera);
	camera->OnAnimate(0);
	camera->render(nullptr);
	n->render(nullptr); // the trailing two vertices are no quad: nothing is read or written past them
	EXPECT_EQ(n->getBoundingBox().maxCorner, core::vector3df(3, 2.5f, 0));
}

TEST_F(Q3ShaderNodeTest, HugeWavesGiveDefinedColoursAndFrames)
{
	texture("a.tga");
	texture("b.tga");
	const char* waves[] = {"rgbgen wave sin 1.0e30 1 0 1", "rgbgen wave sin -1.0e30 1 0 1",
		"rgbgen wave sin 0 1.0e30 0.1 1", "rgbgen wave square 0 1 0 1.0e30", "rgbgen wave sin 0 1.0e39 0.1 1.0e39"};
	int i = 0;
	for (const char* w : waves)
	{
		CQuake3ShaderSceneNode* n = node(buffer(square(0, 0, 0, 1)),
			shader({"textures/h/w" + std::to_string(i++), {}, {{"animmap 1.0e30 a.tga b.tga", w}}}));
		ASSERT_NE(n, nullptr) << w;
		n->OnAnimate(0xFFFFFFFFu);
		n->render(nullptr);
		EXPECT_NE(n->getMaterial(2), nullptr) << w;
	}
}

TEST_F(Q3ShaderNodeTest, NodesOfOneLongShaderAreMadeInTimeLinearInTheShader)
{
	// a body of 20,000 lines and an animated map of 4,000 frames, every other one
	// missing; 200 lightmaps give 200 buffers of the shader, a node made and drawn
	// for each, as a level's buffers are shown. Nodes that each read the whole shader
	// again took time in nodes x lines: the 199 nodes after the first share what it
	// read, and together take less CPU time than 20 times the first
	texture("textures/x/y.tga");
	std::vector<std::string> general(20000, "qer_editorimage textures/x/unused.tga");
	general.push_back("cull none");
	std::string frames = "animmap 2";
	for (int i = 0; i < 4000; ++i)
		frames += i % 2 ? " textures/x/none.tga" : " textures/x/y.tga";
	file("scripts/m.shader",
		kvtest::writeShaderScript({{"textures/m/big", general, {{frames, "blendfunc add"}, {"map $lightmap"}}}}));
	auto build = [](int buffers) {
		kvtest::BspLevel l;
		l.textures = {"textures/m/big"};
		for (int i = 0; i < buffers; ++i)
		{
			l.lightmaps.push_back(std::string());
			kvtest::addQuad(l, 0, 0, 1, 1, (float)i, 0, i);
		}
		return l;
	};
	auto shaded = [](IQ3LevelMesh* m, u32 b) {
		IMeshBuffer* buffer = m->getMesh(1)->getMeshBuffer(b);
		return std::make_pair(buffer, m->getShader((u32)(s32)buffer->getMaterial().getMaterialTypeParam2()));
	};
	// the state a node of this shader has when no other node shares it
	IQ3LevelMesh* small = level(build(1), "maps/small.bsp");
	ASSERT_NE(small, nullptr);
	ASSERT_EQ(small->getMesh(1)->getMeshBufferCount(), 1u);
	auto one = shaded(small, 0);
	ISceneNode* alone = Smgr->addQuake3SceneNode(one.first, one.second);
	ASSERT_NE(alone, nullptr);

	IQ3LevelMesh* m = level(build(200));
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(m->getMesh(1)->getMeshBufferCount(), 200u);
	std::vector<CQuake3ShaderSceneNode*> nodes;
	auto make = [&](u32 b) {
		auto s = shaded(m, b);
		ISceneNode* n = Smgr->addQuake3SceneNode(s.first, s.second);
		ASSERT_NE(n, nullptr) << b;
		n->OnAnimate(1100);
		n->OnRegisterSceneNode();
		n->render(nullptr);
		nodes.push_back(static_cast<CQuake3ShaderSceneNode*>(n));
	};
	const double first = kvtest::cpuSeconds([&] { make(0); });
	const double others = kvtest::cpuSeconds([&] {
		for (u32 b = 1; b < 200; ++b)
			make(b);
	});
	ASSERT_EQ(nodes.size(), 200u);

	const video::ITexture* y = Driver->getTexture("textures/x/y.tga");
	ASSERT_NE(y, nullptr);
	// frame 0 leaves layer 0 empty, frame 1 is missing, frame 2 is the texture
	const struct
	{
		u32 ms;
		const video::ITexture* shown;
	} cases[] = {{0, nullptr}, {600, nullptr}, {1100, y}, {1600, nullptr}};
	for (CQuake3ShaderSceneNode* n : {static_cast<CQuake3ShaderSceneNode*>(alone), nodes.front(), nodes.back()})
	{
		EXPECT_EQ(n->getMaterialCount(), 4u);
		EXPECT_TRUE(n->isTransparent());
		for (const auto& c : cases)
		{
			n->OnAnimate(c.ms);
			n->render(nullptr);
			EXPECT_EQ(n->getMaterial(2)->getTexture(0), c.shown) << c.ms;
		}
	}
	EXPECT_LT(others, 20 * first) << first << " s for the first node";
}

TEST_F(Q3ShaderNodeTest, AShaderOfManyStagesIsDrawnInTimeLinearInStagesAndVertices)
{
	// every stage ends by making the texture coordinates, which one drawing need write
	// only once: writing them per stage cost stages x vertices. 16,000 stages over 32,000
	// vertices draw in about the CPU time of the stages over one square and of two
	// stages over the vertices together
	texture("a.tga");
	auto stages = [](int n) {
		std::vector<std::vector<std::string>> s(n);
		s.front() = {"map a.tga"};
		s.back() = {"map a.tga", "blendfunc add"};
		return s;
	};
	const quake3::SShader* many = shader({"textures/s/many", {}, stages(16000)});
	const quake3::SShader* two = shader({"textures/s/two", {}, stages(2)});
	ASSERT_NE(many, nullptr);
	ASSERT_NE(two, nullptr);
	std::vector<core::vector3df> corners;
	for (int q = 0; q < 8000; ++q)
		for (const core::vector3df& c : square((f32)(q % 100), (f32)(q / 100), 0, 1))
			corners.push_back(c);
	CQuake3ShaderSceneNode* nodes[3] = {
		node(buffer(square(0, 0, 0, 1)), many), node(buffer(corners), two), node(buffer(corners), many)};
	double seconds[3];
	for (int i = 0; i < 3; ++i)
	{
		ASSERT_NE(nodes[i], nullptr) << i;
		seconds[i] = kvtest::cpuSeconds([&] {
			for (u32 t : {0u, 500u})
			{
				nodes[i]->OnAnimate(t);
				nodes[i]->render(nullptr);
			}
		});
	}
	EXPECT_EQ(nodes[2]->getMaterialCount(), 16002u);
	EXPECT_LT(seconds[2], 4 * (seconds[0] + seconds[1]))
		<< seconds[0] << " s for the stages over a square, " << seconds[1] << " s for the vertices";
}
