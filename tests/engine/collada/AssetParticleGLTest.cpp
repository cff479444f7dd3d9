// Particle systems of asset scenes drawn by the GL ES driver, pixels read back:
// camera-facing quads of the particles' size, forces from force nodes, the
// material's texture through each particle's texture matrix, one draw per node.
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/video/gl/GLFunctions.h"
#include "tests/engine/support/AssetGLTest.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/AssetParticleFixtures.h"
#include "tools/writers/PngWriter.h"

#include <algorithm>
#include <cstring>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;

namespace kvtest
{

namespace
{


class AssetParticleGLTest : public AssetGLTest
{
protected:
	//! One still particle of edge 2 at the node, drawn white.
	static BdaeWriter::Emitter still(const std::string& id)
	{
		BdaeWriter::Emitter e(id);
		e.shape = {0, 0, 0};
		e.birthRate = 1000;
		e.maxParticles = 1;
		e.life = 1000;
		e.targetSize = 2;
		e.directionType = 1;
		e.direction = {0, 1, 0, 0};
		return e;
	}
	static CParticleSystemSceneNode* first(CRootSceneNode* root)
	{
		return root && !root->ParticleSystems.empty() ? *root->ParticleSystems.begin() : nullptr;
	}
};

} // namespace

TEST_F(AssetParticleGLTest, AQuadFacesTheCameraWithTheParticlesSize)
{
	BdaeWriter w = assets::palette();
	w.emitters = {still("em")};
	BdaeWriter::Node n = assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT})});
	n.translation[0] = 1;
	w.withScene({n});
	ASSERT_NE(nullptr, load(w));
	// from the front and from the side the quad shows its full edge of 2
	const struct
	{
		core::vector3df eye, inside, outside;
	} views[] = {{core::vector3df(1, 0, -10), core::vector3df(1.85f, 0.85f, 0), core::vector3df(2.2f, 0, 0)},
		{core::vector3df(11, 0, 0), core::vector3df(1, -0.85f, 0.85f), core::vector3df(1, 0, 1.2f)}};
	for (const auto& v : views)
	{
		camera(v.eye, core::vector3df(1, 0, 0));
		frame(16);
		EXPECT_EQ(WHITE, at(core::vector3df(1, 0, 0)));
		EXPECT_EQ(WHITE, at(v.inside));
		EXPECT_EQ(BLACK, at(v.outside));
	}
}

TEST_F(AssetParticleGLTest, ParticlesFallOntoADeflectorAndBounce)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Emitter e = still("em");
	e.speed = 0;
	w.emitters = {e};
	BdaeWriter::Force gravity;
	gravity.id = "g";
	gravity.kind = 0;
	// a pull toward a point far below: straight down, 10 units/s²
	gravity.params[0] = assets::floatBits(10);
	gravity.params[2] = 1;
	w.forces = {gravity, assets::forceRecord("d", 2, {1, 0, 0, 0, 0, 100, 100})};
	BdaeWriter::Node below = assets::node("below", {{10, "#g"}});
	below.translation[1] = -100000;
	BdaeWriter::Node ground = assets::node("ground", {{10, "#d"}});
	BdaeWriter::Node source = assets::node("source", {assets::emitterInstance("#em", {assets::WHITE_LIT}, {"#below", "#ground"})});
	source.translation[1] = 3;
	w.withScene({below, ground, source});
	CRootSceneNode* root = load(w);
	ASSERT_NE(nullptr, root);
	// turn the floor's Z axis (its normal) up
	scene::ISceneNode* groundNode = root->getSceneNodeFromUID("ground");
	for (const core::quaternion& q : {core::quaternion(-0.70710678f, 0, 0, 0.70710678f),
			 core::quaternion(0.70710678f, 0, 0, 0.70710678f)})
	{
		groundNode->setRotation(q);
		groundNode->updateAbsolutePosition(true);
		if (groundNode->getAbsoluteTransformation()[9] > 0.5f)
			break;
	}
	ASSERT_GT(groundNode->getAbsoluteTransformation()[9], 0.5f);

	camera(core::vector3df(0, 2, -10), core::vector3df(0, 2, 0));
	CParticleSystemSceneNode* n = first(root);
	ASSERT_NE(nullptr, n);
	frame(16);
	ASSERT_EQ(1u, n->getParticleCount());
	EXPECT_EQ(WHITE, at(core::vector3df(0, 3, 0)));
	f32 lowest = 10;
	bool rose = false;
	for (int i = 0; i < 60; ++i)
	{
		frame(16);
		const ps::SParticle& p = *n->getParticleSystem()->begin();
		lowest = std::min(lowest, p.pos.Y);
		rose = rose || p.vel.Y > 0;
	}
	// fallen from 3, bounced and never through the floor
	EXPECT_TRUE(rose);
	EXPECT_GE(lowest, 0.f);
	EXPECT_LT(lowest, 1.f);
	const ps::SParticle& p = *n->getParticleSystem()->begin();
	EXPECT_EQ(WHITE, at(p.pos));
}

TEST_F(AssetParticleGLTest, TheTextureShowsThroughEachParticlesTextureMatrix)
{
	// red, red, green, green from left to right
	writeFileBytes(Dir + "/split.png",
		writePng(4, 1, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0}));
	for (bool animated : {false, true})
	{
		SCOPED_TRACE(animated ? "texture transform" : "plain");
		BdaeWriter w;
		w.images = {{"split", "split.png"}};
		BdaeWriter::Effect fx;
		fx.id = "fx";
		fx.images = {0};
		fx.samplers = {0};
		fx.diffuse.kind = 1;
		fx.diffuse.textures = {BdaeWriter::TextureEntry{}};
		fx.doubleSided = 1;
		w.effects = {fx};
		BdaeWriter::Material m{"textured", 0};
		m.animationTarget = "#tex";
		w.materials = {m};
		if (animated)
		{
			// u' = 0.25 u + 0.6: the whole quad in the green half
			BdaeWriter::Animation a;
			a.id = "tt";
			a.target = "tex";
			a.channelTypes = {257};
			a.defaults = {0, 0, 0, 0.25f, 1};
			a.sources = {{{0}}, {{assets::floatBits(0.6f)}}};
			a.samplers = {BdaeWriter::Sampler{0, 0, 1}};
			w.animations = {a};
		}
		BdaeWriter::Emitter e = still("em");
		e.animLength = 1;
		w.emitters = {e};
		w.withScene({assets::node("n", {assets::emitterInstance("#em", {0})})});
		ASSERT_NE(nullptr, load(w));
		camera(core::vector3df(0, 0, -10));
		frame(16);
		// near both side edges: one red and one green half, or green all over
		const RGBA a = at(core::vector3df(0.7f, 0, 0));
		const RGBA b = at(core::vector3df(-0.7f, 0, 0));
		EXPECT_GT(std::max(a.g, b.g), 200);
		if (animated)
			EXPECT_GT(std::min(a.g, b.g), 200);
		else
			EXPECT_GT(std::max(a.r, b.r), 200);
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(AssetParticleGLTest, TheDiffuseTrackColoursTheQuadsByTheirAnimationTime)
{
	BdaeWriter w = assets::palette();
	w.materials[assets::WHITE_LIT].animationTarget = "#anim";
	// red to blue over a second, looked up by the index byte 255
	w.animations = {assets::keyedBytes("anim", 21, {0, 1000}, {255, 0, 0, 255, 0, 0, 255, 255})};
	w.animations[0].sub = 255;
	// the same particle at the animation's start, middle and past its end; one
	// without animation offset or length keeps the material's diffuse colour
	struct Case
	{
		const char* id;
		float offset, length;
		RGBA colour;
	};
	const Case cases[] = {{"plain", 0, 0, WHITE}, {"early", 0, 1, RGBA{255, 0, 0, 255}},
		{"middle", 0.5f, 0, RGBA{127, 0, 127, 255}}, {"late", 2, 0, RGBA{0, 0, 255, 255}}};
	std::vector<BdaeWriter::Node> nodes;
	for (const Case& c : cases)
	{
		BdaeWriter::Emitter e = still(c.id);
		e.animOffset = c.offset;
		e.animLength = c.length;
		w.emitters.push_back(e);
		nodes.push_back(assets::node(c.id, {assets::emitterInstance(std::string("#") + c.id, {assets::WHITE_LIT})}));
		nodes.back().translation[0] = 3.f * nodes.size() - 7.5f;
	}
	w.withScene(nodes);
	ASSERT_NE(nullptr, load(w));
	camera(core::vector3df(0, 0, -10));
	frame(16);
	// the first frame's particles are sampled at their birth, age 0
	for (size_t i = 0; i < nodes.size(); ++i)
	{
		const core::vector3df centre(nodes[i].translation[0], 0, 0);
		EXPECT_TRUE(near(cases[i].colour, at(centre), 2)) << cases[i].id << " " << at(centre);
	}
	EXPECT_EQ(BLACK, at(core::vector3df(0, 0, 0)));
}

TEST_F(AssetParticleGLTest, OneDrawPerNode)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Emitter e = still("em");
	e.maxParticles = 50;
	e.shape = {4, 4, 4};
	w.emitters = {e};
	w.withScene({assets::node("a", {assets::emitterInstance("#em", {assets::WHITE_LIT})}), assets::node("b", {assets::emitterInstance("#em", {assets::WHITE_LIT})})});
	ASSERT_NE(nullptr, load(w));
	camera(core::vector3df(0, 0, -10));
	frame(16);
	video::CGLCallCounter counter;
	frame(16);
	EXPECT_EQ(2u, counter.drawCalls());
}

} // namespace kvtest
