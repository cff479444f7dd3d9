// Particle system and force nodes of asset scenes: set-up from the records,
// materials, binding forces, animation, drawing through the null driver and
// lifetime against the scene root.
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PModels.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/CXMLWriter.h"
#include "tests/engine/support/AssetTestSupport.h"
#include "tests/engine/xml/XMLTestFiles.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/AssetParticleFixtures.h"

#include <cstring>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;

namespace
{

class AssetParticleTest : public kvtest::AssetTest
{
protected:
	CRootSceneNode* build(const BdaeWriter& w)
	{
		writeFile("p.bdae", w.build());
		return dynamic_cast<CRootSceneNode*>(
			CColladaDatabase::constructScene("p.bdae", false, &CColladaDatabase::DefaultFactory));
	}
	static CParticleSystemSceneNode* first(CRootSceneNode* root)
	{
		return root && !root->ParticleSystems.empty() ? *root->ParticleSystems.begin() : nullptr;
	}
	template <class T> static T& param(CParticleSystemSceneNode* n, const c8* name)
	{
		return *static_cast<T*>(n->getParticleSystem()->getParameter(name));
	}
	static u32 forces(CParticleSystemSceneNode* n)
	{
		return dynamic_cast<ps::PForcesModel*>(n->getParticleSystem())->getForceCount();
	}
};

} // namespace

TEST_F(AssetParticleTest, TheEmitterRecordFillsTheSystemByName)
{
	struct Case
	{
		int32_t type;
		std::vector<float> shape;
		float radius, width, height;
		int32_t directionType;
		std::vector<float> direction;
		core::vector3df wantDirection;
		float wantVariation;
	} cases[] = {
		{0, {3, 4, 5}, 3, 4, 5, 1, {0, 1, 0, 0.3f}, core::vector3df(0, 1, 0), 0.3f},
		{1, {6}, 6, 2, 2, 2, {9, 0.4f}, core::vector3df(0, 0, 0), 0.4f},
		{2, {7, 8}, 7, 2, 8, 0, {}, core::vector3df(0, 0, 0), 0},
		// blocks missing from the file leave the defaults
		{0, {}, 2, 2, 2, 1, {}, core::vector3df(0, 0, 0), 0},
	};
	for (const Case& c : cases)
	{
		BdaeWriter w = assets::palette();
		BdaeWriter::Emitter e("em");
		e.type = c.type;
		e.shape = c.shape;
		e.maxParticles = 33;
		e.birthRate = 2;
		e.life = 3;
		e.lifeVariation = 0.5f;
		e.targetSize = 4;
		e.speed = 5;
		e.directionType = c.directionType;
		e.direction = c.direction;
		e.animKeyMappingType = 1;
		e.animLength = 6;
		e.animScaleVariation = 0.25f;
		w.emitters = {e};
		w.withScene({assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT})})});
		CRootSceneNode* root = build(w);
		CParticleSystemSceneNode* n = first(root);
		ASSERT_NE(nullptr, n);
		EXPECT_STREQ("em", n->getUID());
		EXPECT_EQ(scene::makeNodeTypeCode('d', 'a', 'e', 'p'), static_cast<u32>(n->getType()));
		EXPECT_EQ(nullptr, n->clone());
		EXPECT_EQ(c.type, param<s32>(n, "EmitterType"));
		EXPECT_EQ(c.radius, param<f32>(n, "RadiusLength"));
		EXPECT_EQ(c.width, param<f32>(n, "Width"));
		EXPECT_EQ(c.height, param<f32>(n, "Height"));
		EXPECT_EQ(c.wantDirection, param<core::vector3df>(n, "Direction"));
		EXPECT_EQ(c.wantVariation, param<f32>(n, "DirectionVariation"));
		EXPECT_EQ(33, param<s32>(n, "MaxParticles"));
		EXPECT_EQ(2.f, param<f32>(n, "BirthRate"));
		EXPECT_EQ(0.5f, param<f32>(n, "LifeVariation"));
		EXPECT_EQ(4.f, param<f32>(n, "TargetSize"));
		EXPECT_EQ(5.f, param<f32>(n, "Speed"));
		EXPECT_EQ(1, param<s32>(n, "AnimKeyMappingType"));
		EXPECT_EQ(6.f, param<f32>(n, "AnimLength"));
		EXPECT_EQ(0.25f, param<f32>(n, "AnimScaleMultiplierVariation"));
		EXPECT_NE(nullptr, param<scene::IMeshBuffer*>(n, "RenderMesh"));
		root->drop();
	}
}

TEST_F(AssetParticleTest, MaterialsAreSharedConvertedAndRequiredForDrawing)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Emitter e("em");
	e.birthRate = 10;
	e.life = 10;
	w.emitters = {e};
	// the lit material loses its lighting; a node without material is not drawn
	w.withScene({assets::node("a", {assets::emitterInstance("#em", {assets::WHITE_LIT})}),
		assets::node("b", {assets::emitterInstance("#em", {})})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	ASSERT_EQ(2u, root->ParticleSystems.size());
	auto it = root->ParticleSystems.begin();
	CParticleSystemSceneNode* lit = *it++;
	CParticleSystemSceneNode* bare = *it;
	ASSERT_EQ(1u, lit->getMaterialCount());
	EXPECT_FALSE(lit->getMaterial(0)->getFlag(video::EMF_LIGHTING));
	EXPECT_TRUE(lit->getMaterial(0)->getFlag(video::EMF_COLOR_MATERIAL));
	EXPECT_EQ(root->findMaterial("white-lit"), lit->getMaterials()[0]);
	EXPECT_EQ(0u, bare->getMaterialCount());
	EXPECT_EQ(nullptr, bare->getMaterial(0));

	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
	smgr->getRootSceneNode()->addChild(root);
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	// the first pass runs one step from 0 to 5 seconds
	smgr->update(5000);
	EXPECT_EQ(50u, lit->getParticleCount());
	EXPECT_EQ(50u, bare->getParticleCount());
	EXPECT_EQ(5.f, lit->getParticleSystem()->begin()->age);
	Driver->beginScene();
	smgr->drawAll();
	Driver->endScene();
	// only the node with a material drew its quads, as one list
	EXPECT_EQ(100u, Driver->getPrimitiveCountDrawn());

	// hidden: still simulated, not drawn
	lit->setVisible(false);
	smgr->update(500);
	EXPECT_EQ(55u, lit->getParticleCount());
	Driver->beginScene();
	smgr->drawAll();
	Driver->endScene();
	EXPECT_EQ(0u, Driver->getPrimitiveCountDrawn());
	root->drop();
	smgr->drop();
}

TEST_F(AssetParticleTest, AttachBindsTheForceNodesItsInstanceNames)
{
	BdaeWriter w = assets::palette();
	w.emitters = {"em"};
	w.forces = {assets::forceRecord("g", 0, {9.8f}), assets::forceRecord("wind", 1, {1}), assets::forceRecord("d", 2, {1})};
	BdaeWriter::Node holder = assets::node("holder", {{10, "#g"}, {10, "#wind"}});
	BdaeWriter::Node empty = assets::node("empty");
	BdaeWriter::Node other = assets::node("other", {{10, "#d"}});
	w.withScene({holder, empty, other,
		assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT}, {"#HOLDER", "#empty", "#nowhere", "", "#holder"})})});
	CRootSceneNode* root = build(w);
	CParticleSystemSceneNode* n = first(root);
	ASSERT_NE(nullptr, n);
	// both forces under the holder, twice (named twice); nothing for the others
	EXPECT_EQ(4u, forces(n));

	// a second attach adds the same forces again
	n->attach(root);
	EXPECT_EQ(8u, forces(n));
	root->drop();
}

TEST_F(AssetParticleTest, ForceNodesOutliveTheirProxiesAndNodesLeaveTheRoot)
{
	BdaeWriter w = assets::palette();
	w.emitters = {"em"};
	w.forces = {assets::forceRecord("g", 0, {9.8f})};
	w.withScene({assets::node("holder", {{10, "#g"}}), assets::node("n", {assets::emitterInstance("#em", {2}, {"#holder"})})});
	CRootSceneNode* root = build(w);
	CParticleSystemSceneNode* n = first(root);
	ASSERT_NE(nullptr, n);
	ASSERT_EQ(1u, forces(n));
	scene::ISceneNode* holder = root->getSceneNodeFromUID("holder");
	ASSERT_NE(nullptr, holder);
	scene::ISceneNode* gravity = *holder->getChildren().begin();
	// the proxy's reference
	EXPECT_EQ(2, gravity->getReferenceCount());

	// a particle node that dies leaves the root's list
	n->grab();
	n->remove();
	EXPECT_EQ(1u, root->ParticleSystems.size());
	n->drop();
	EXPECT_EQ(0u, root->ParticleSystems.size());
	EXPECT_EQ(1, gravity->getReferenceCount());

	// a root that dies first leaves its nodes without it
	BdaeWriter again = assets::palette();
	again.emitters = {"em"};
	again.withScene({assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT})})});
	CRootSceneNode* second = build(again);
	CParticleSystemSceneNode* kept = first(second);
	ASSERT_NE(nullptr, kept);
	kept->grab();
	second->drop();
	EXPECT_EQ(nullptr, kept->getRoot());
	kept->drop();
	root->drop();
}

TEST_F(AssetParticleTest, ForceNodeAttributesRoundTripThroughXML)
{
	BdaeWriter w = assets::palette();
	w.forces = {assets::forceRecord("g", 0, {}), assets::forceRecord("wind", 1, {}), assets::forceRecord("d", 2, {})};
	w.withScene({assets::node("holder", {{10, "#g"}, {10, "#wind"}, {10, "#d"}})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	scene::ISceneNode* holder = root->getSceneNodeFromUID("holder");
	ASSERT_EQ(3u, holder->getChildren().size());
	auto it = holder->getChildren().begin();
	auto* g = dynamic_cast<particle_system::CGravityForceSceneNode*>(*it++);
	auto* wind = dynamic_cast<particle_system::CWindForceSceneNode*>(*it++);
	auto* d = dynamic_cast<particle_system::CDeflectorForceSceneNode*>(*it);
	ASSERT_TRUE(g && wind && d);
	EXPECT_EQ(scene::makeNodeTypeCode('d', 'a', 'e', 'f'), static_cast<u32>(g->getType()));
	g->Params = {g->Params.Matrix, 9.5f, 0.25f, 3};
	wind->Params = {wind->Params.Matrix, 1, 2, 3, 4, 5, 0};
	d->Params = {d->Params.Matrix, 1, 2, 3, 0.5f, 5, 6, 7};

	for (particle_system::CForceSceneNode* node : {static_cast<particle_system::CForceSceneNode*>(g),
			 static_cast<particle_system::CForceSceneNode*>(wind), static_cast<particle_system::CForceSceneNode*>(d)})
	{
		io::CAttributes* out = new io::CAttributes(nullptr);
		node->serializeAttributes(out);
		kvtest::BufferWriteFile* file = new kvtest::BufferWriteFile();
		io::CXMLWriter* xw = new io::CXMLWriter(file);
		ASSERT_TRUE(out->write(xw, true));
		xw->drop();
		std::string bytes;
		for (wchar_t c : file->text())
			for (int i = 0; i < 4; ++i)
				bytes.push_back(static_cast<char>((static_cast<unsigned>(c) >> (8 * i)) & 0xFF));
		file->drop();
		out->drop();
		io::CAttributes* in = new io::CAttributes(nullptr);
		auto* reader = kvtest::wideReader(bytes);
		while (reader->read() && reader->getNodeType() != io::EXNT_ELEMENT)
		{
		}
		ASSERT_TRUE(in->read(reader, true));
		reader->drop();
		if (node == g)
			g->Params = {g->Params.Matrix, 0, 0, 0};
		else if (node == wind)
			wind->Params = {wind->Params.Matrix, 0, 0, 0, 0, 0, 0};
		else
			d->Params = {d->Params.Matrix, 0, 0, 0, 0, 0, 0, 0};
		node->deserializeAttributes(in);
		in->drop();
	}
	EXPECT_EQ(9.5f, g->Params.Strength);
	EXPECT_EQ(0.25f, g->Params.Decay);
	EXPECT_EQ(3, g->Params.Type);
	EXPECT_EQ(1.f, wind->Params.Strength);
	EXPECT_EQ(5.f, wind->Params.Scale);
	EXPECT_EQ(3.f, wind->Params.Turbulence);
	EXPECT_EQ(1.f, d->Params.Bounce);
	EXPECT_EQ(0.5f, d->Params.Friction);
	EXPECT_EQ(7.f, d->Params.Length);
	root->drop();
}

TEST_F(AssetParticleTest, TextureTransformAnimationSamplesIntoEachParticle)
{
	for (bool defaults : {true, false})
	{
		SCOPED_TRACE(defaults ? "with default values" : "without default values");
		BdaeWriter w = assets::palette();
		w.materials[assets::WHITE_LIT].animationTarget = "#anim";
		BdaeWriter::Animation a;
		a.id = "tt";
		a.target = "anim";
		// offset U stepped 0.25 then 0.5 at 1 s; rotation 0; skipped: a stray
		// component (7), offset V whose sampler has no keys, scale U without sampler
		a.channelTypes = {257, 263, 259, 258, 260};
		if (defaults)
			a.defaults = {0, 0.75f, 0, 2, 1};
		const auto f = assets::floatBits;
		a.sources = {{{0, 1000}}, {{f(0.25f), f(0.5f)}}, {{}}, {{0}}, {{f(0)}}};
		a.samplers = {BdaeWriter::Sampler{0, 0, 1}, BdaeWriter::Sampler{0, 0, 1}, BdaeWriter::Sampler{0, 3, 4},
			BdaeWriter::Sampler{0, 2, 1}};
		w.animations = {a};
		BdaeWriter::Emitter e("em");
		e.birthRate = 1;
		e.life = 10;
		e.maxParticles = 5;
		e.animOffset = 0.5f;
		w.emitters = {e};
		w.withScene({assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT})})});
		CRootSceneNode* root = build(w);
		CParticleSystemSceneNode* n = first(root);
		ASSERT_NE(nullptr, n);
		EXPECT_NE(nullptr, param<const SAnimation*>(n, "TextureTransformTrack"));
		n->OnAnimate(1000);
		EXPECT_EQ(0.25f, n->getParticleSystem()->begin()->texMatrix[2]);
		n->OnAnimate(2000);
		ASSERT_EQ(2u, n->getParticleCount());
		const ps::SParticle& p = *n->getParticleSystem()->begin();
		// sampled at the age before this step's ageing (1 s) plus the 0.5 s offset: the second key
		const f32 want[6] = {defaults ? 2.f : 1.f, 0, 0.5f, 0, 1, defaults ? 0.75f : 0.f};
		for (int k = 0; k < 6; ++k)
			EXPECT_EQ(want[k], p.texMatrix[k]) << k;
		root->drop();
	}
}

TEST_F(AssetParticleTest, DiffuseAnimationColoursEachParticle)
{
	BdaeWriter w = assets::palette();
	w.materials[assets::WHITE_LIT].animationTarget = "#anim";
	w.animations = {assets::keyedBytes("anim", 21, {0, 1000}, {255, 0, 0, 255, 0, 0, 255, 255})};
	w.animations[0].sub = 255; // the index byte the particle node looks its colour track up by
	BdaeWriter::Emitter e("em");
	e.birthRate = 1;
	e.life = 10;
	e.maxParticles = 5;
	e.animOffset = 0.5f;
	w.emitters = {e};
	w.withScene({assets::node("n", {assets::emitterInstance("#em", {assets::WHITE_LIT})})});
	CRootSceneNode* root = build(w);
	CParticleSystemSceneNode* n = first(root);
	ASSERT_NE(nullptr, n);
	n->OnAnimate(1000);
	// sampled at the 0.5 s offset: halfway from red to blue
	EXPECT_EQ(video::SColor(255, 127, 0, 127), n->getParticleSystem()->begin()->color);
	n->OnAnimate(2000);
	EXPECT_EQ(video::SColor(255, 0, 0, 255), n->getParticleSystem()->begin()->color);
	root->drop();
}

TEST_F(AssetParticleTest, CutAndOversizedFilesAreRefusedOrRunWithoutStrayReads)
{
	BdaeWriter w = assets::particleShowcase(40);
	// turbulence draws from the C library: no replay with it
	w.forces[1].params[3] = 0;
	const std::vector<std::vector<uint8_t>> inputs = kvtest::cutAndOversized(w.build());
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	int built = 0;
	for (size_t i = 0; i < inputs.size(); ++i)
	{
		SCOPED_TRACE(inputs[i].size());
		io::IReadFile* file = memoryFile(inputs[i], "in" + std::to_string(i) + ".bdae");
		scene::ISceneNode* root = CColladaDatabase::constructScene(file, false, &CColladaDatabase::DefaultFactory);
		file->drop();
		if (!root)
			continue;
		++built;
		smgr->getRootSceneNode()->addChild(root);
		root->drop();
		CParticleSystemSceneNode* n = first(dynamic_cast<CRootSceneNode*>(root));
		ASSERT_NE(nullptr, n);
		std::vector<ps::SParticle> once;
		for (u32 t : {33u, 700u, 100u, 33u, 700u})
		{
			root->OnAnimate(t);
			smgr->drawAll();
			if (t == 700 && once.empty())
				once.assign(n->getParticleSystem()->begin(), n->getParticleSystem()->end());
		}
		// the jump back replays the same particles, bit for bit
		ASSERT_FALSE(once.empty());
		ASSERT_EQ(once.size(), n->getParticleCount());
		EXPECT_EQ(0, std::memcmp(once.data(), n->getParticleSystem()->begin(), once.size() * sizeof(ps::SParticle)));
		EXPECT_EQ(3u, forces(n));
		root->remove();
	}
	EXPECT_GE(built, 2);
	smgr->drop();
}
