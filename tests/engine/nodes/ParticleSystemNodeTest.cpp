#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CParticleMeshEmitters.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/OpaqueColours.h"
#include "tools/writers/SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ruv;
using namespace ruv::scene;
using kvtest::SceneFileWriter;

namespace
{


//! Hands out Count particles per call, each living Life ms, at consecutive x.
class CFixedEmitter : public IParticleEmitter
{
public:
	s32 emitt(u32 now, u32, SParticle*& out) override
	{
		Out.assign(Count, SParticle{});
		for (u32 i = 0; i < Count; ++i)
		{
			Out[i].position.set((f32)i, 0, 0);
			Out[i].startVelocity = Out[i].velocity = Velocity;
			Out[i].birthTime = now;
			Out[i].deathTime = now + Life;
		}
		out = Out.empty() ? nullptr : Out.data();
		return (s32)Count;
	}
	void setDirection(const core::vector3df&) override {}
	void setMinParticlesPerSecond(u32) override {}
	void setMaxParticlesPerSecond(u32) override {}
	void setMinStartColor(const video::SColor&) override {}
	void setMaxStartColor(const video::SColor&) override {}
	const core::vector3df& getDirection() const override { return Velocity; }
	u32 getMinParticlesPerSecond() const override { return 1; }
	u32 getMaxParticlesPerSecond() const override { return Max; }
	const video::SColor& getMinStartColor() const override { return Color; }
	const video::SColor& getMaxStartColor() const override { return Color; }
	u32 getMinLifeTime() const override { return Life; }
	u32 getMaxLifeTime() const override { return Life; }
	s32 getMaxAngleDegrees() const override { return 0; }

	u32 Count = 1, Life = 1000, Max = 10;
	core::vector3df Velocity;
	video::SColor Color;
	std::vector<SParticle> Out;
};

CParticleSystemSceneNode* newNode()
{
	return new (EMH_DEFAULT) CParticleSystemSceneNode(false, 3, core::vector3df(0, 0, 0),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
}

CFixedEmitter* fixedEmitter(CParticleSystemSceneNode* n)
{
	CFixedEmitter* e = new (EMH_DEFAULT) CFixedEmitter();
	n->setEmitter(e);
	e->drop();
	return e;
}

//! A mesh of buffers with the given vertex counts; vertex k of buffer b at (b, k, 0), normal (0, 1, 0).
SMesh* meshOf(std::initializer_list<u32> counts)
{
	SMesh* m = new (EMH_DEFAULT) SMesh();
	u32 b = 0;
	for (u32 c : counts)
	{
		CMeshBuffer<video::S3DVertex>* mb = new (EMH_DEFAULT) CMeshBuffer<video::S3DVertex>();
		for (u32 k = 0; k < c; ++k)
			mb->Vertices.push_back(video::S3DVertex(core::vector3df((f32)b, (f32)k, 0), core::vector3df(0, 1, 0),
				WHITE, core::vector2df(0, 0)));
		m->addMeshBuffer(mb);
		mb->drop();
		++b;
	}
	return m;
}

//! An animated mesh node held at a chosen frame of a 0 to 9 loop.
class CFrameNode : public CAnimatedMeshSceneNode
{
public:
	explicit CFrameNode(IAnimatedMesh* m)
		: CAnimatedMeshSceneNode(m, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1))
	{
	}
	f32 getFrameNr() const override { return Frame; }
	s32 getStartFrame() const override { return 0; }
	s32 getEndFrame() const override { return 9; }
	f32 Frame = 0.f;
};

} // namespace

TEST(ParticleSystemNode, FirstTickStartsTheClockAndTheCapHolds)
{
	CParticleSystemSceneNode* n = newNode();
	CFixedEmitter* e = fixedEmitter(n);
	e->Count = 100;
	e->Life = 100000;
	n->doParticleSystem(1000);
	EXPECT_EQ(n->getNumberOfParticles(), 0u);
	EXPECT_EQ(n->getLastUpdateTime(), 1000u);
	n->doParticleSystem(1010);
	EXPECT_EQ(n->getNumberOfParticles(), 100u);
	EXPECT_EQ(n->getParticles().allocated_size() % 64, 0u);

	// 16200 held, 100 offered: exactly 50 taken, then nothing until some expire
	e->Count = 16100;
	n->doParticleSystem(1020);
	ASSERT_EQ(n->getNumberOfParticles(), 16200u);
	e->Count = 100;
	n->doParticleSystem(1030);
	EXPECT_EQ(n->getNumberOfParticles(), 16250u);
	EXPECT_EQ(n->getParticles()[16249].position.X, 49.f);
	n->doParticleSystem(1040);
	EXPECT_EQ(n->getNumberOfParticles(), 16250u);
	n->drop();
}

TEST(ParticleSystemNode, ExpiryKeepsTheOrderAndADeathAtTheTickSurvives)
{
	CParticleSystemSceneNode* n = newNode();
	CFixedEmitter* e = fixedEmitter(n);
	e->Count = 3;
	e->Life = 500;
	e->Velocity.set(0, 0.01f, 0);
	n->doParticleSystem(1000);
	n->doParticleSystem(1100);
	e->Count = 0;
	core::array<SParticle>& ps = const_cast<core::array<SParticle>&>(n->getParticles());
	ps[1].deathTime = 1150;
	n->doParticleSystem(1200);
	ASSERT_EQ(n->getNumberOfParticles(), 2u);
	EXPECT_EQ(ps[0].position.X, 0.f);
	EXPECT_EQ(ps[1].position.X, 2.f);
	EXPECT_FLOAT_EQ(ps[0].position.Y, 2.f) << "moved by velocity × elapsed, 100 ms twice";
	n->doParticleSystem(1600);
	EXPECT_EQ(n->getNumberOfParticles(), 2u) << "death time equal to the tick survives";
	n->doParticleSystem(1601);
	EXPECT_EQ(n->getNumberOfParticles(), 0u);
	n->drop();
}

TEST(ParticleSystemNode, GlobalParticlesStayAndLocalOnesTurnOnlyTheirStartVelocity)
{
	CParticleSystemSceneNode* n = newNode();
	CFixedEmitter* e = fixedEmitter(n);
	e->Life = 100000;
	e->Velocity.set(1, 0, 0);
	n->setParticleSize(core::dimension2d<f32>(2, 2));
	n->setPosition(core::vector3df(10, 0, 0));
	n->updateAbsolutePosition();
	n->doParticleSystem(1000);
	n->doParticleSystem(1001);
	ASSERT_EQ(n->getNumberOfParticles(), 1u);
	EXPECT_EQ(n->getParticles()[0].position, core::vector3df(11, 0, 0)) << "placed in world space, moved 1";
	n->setPosition(core::vector3df(100, 0, 0));
	n->updateAbsolutePosition();
	e->Count = 0;
	n->doParticleSystem(1002);
	EXPECT_EQ(n->getParticles()[0].position, core::vector3df(12, 0, 0));
	// the box is brought back into node space: the particle at x 12 is at -88 there
	EXPECT_FLOAT_EQ(n->getBoundingBox().minCorner.X, -89.f);
	EXPECT_FLOAT_EQ(n->getBoundingBox().maxCorner.X, 1.f);
	n->drop();

	CParticleSystemSceneNode* local = newNode();
	e = fixedEmitter(local);
	e->Life = 100000;
	e->Velocity.set(1, 0, 0);
	local->setParticlesAreGlobal(false);
	local->setRotation(core::quaternion(core::vector3df(0, 0, core::PI / 2)));
	local->updateAbsolutePosition();
	local->doParticleSystem(1000);
	local->doParticleSystem(1001);
	const SParticle& p = local->getParticles()[0];
	EXPECT_NEAR(std::fabs(p.startVelocity.Y), 1.f, 1e-6f);
	EXPECT_NEAR(p.startVelocity.X, 0.f, 1e-6f);
	EXPECT_EQ(p.velocity, core::vector3df(1, 0, 0));
	EXPECT_EQ(p.position, core::vector3df(1, 0, 0)) << "not turned, in node space";
	local->drop();
}

TEST(ParticleSystemNode, AttributesRebuildOnlyTheStoredKinds)
{
	CParticleSystemSceneNode* n = newNode();
	IParticleEmitter* box = n->createBoxEmitter(core::aabbox3df(-2, -3, -4, 2, 3, 4), core::vector3df(0, 2, 0), 3, 7,
		BLACK, WHITE, 100, 200, 5);
	n->setEmitter(box);
	box->drop();
	IParticleAffector* fade = n->createFadeOutParticleAffector(video::SColor(1, 2, 3, 4), 300);
	IParticleAffector* rotate = n->createRotationAffector(core::vector3df(1, 2, 3), core::vector3df());
	IParticleAffector* size = n->createSizeAffector(4.f, 5.f, 60, 70);
	for (IParticleAffector* a : {fade, rotate, size})
	{
		n->addAffector(a);
		a->drop();
	}
	n->setParticleSize(core::dimension2d<f32>(3, 4));
	n->setParticlesAreGlobal(false);

	io::CAttributes* out = new io::CAttributes();
	io::SAttributeReadWriteOptions editor{2};
	n->serializeAttributes(out, &editor);
	EXPECT_STREQ(out->getAttributeName(out->getAttributeCount() - 1), "Affector");
	EXPECT_STREQ(out->getAttributeAsEnumeration(out->getAttributeCount() - 1), "None");

	CParticleSystemSceneNode* back = newNode();
	back->deserializeAttributes(out);
	EXPECT_FALSE(back->getParticlesAreGlobal());
	EXPECT_EQ(back->getParticleSize(), core::dimension2d<f32>(3, 4));
	IParticleBoxEmitter* e = dynamic_cast<IParticleBoxEmitter*>(back->getEmitter());
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->getBox(), core::aabbox3df(-2, -3, -4, 2, 3, 4));
	EXPECT_EQ(e->getMaxParticlesPerSecond(), 7u);
	// the rotation affector is not rebuilt, the ones after it are
	ASSERT_EQ(back->getAffectors().size(), 2u);
	auto it = back->getAffectors().begin();
	EXPECT_EQ((*it)->getType(), EPAT_FADE_OUT);
	EXPECT_EQ(static_cast<IParticleFadeOutAffector*>(*it)->getFadeOutTime(), 300.f);
	++it;
	EXPECT_EQ((*it)->getType(), EPAT_SIZE);
	EXPECT_EQ(static_cast<IParticleSizeAffector*>(*it)->getFadeForTime(), 70.f);

	// without "Emitter" only the settings change; a "Sphere" emitter gives neither emitter nor affectors
	io::CAttributes* plain = new io::CAttributes();
	back->deserializeAttributes(plain);
	EXPECT_EQ(back->getParticleSize(), core::dimension2d<f32>(0, 0));
	EXPECT_TRUE(back->getParticlesAreGlobal() == false);
	EXPECT_NE(back->getEmitter(), nullptr);
	EXPECT_EQ(back->getAffectors().size(), 2u);
	// the base node's attributes come first, so affectors looked for from index 1 are not found
	io::CAttributes* sphere = new io::CAttributes();
	sphere->addString("Name", "fx");
	sphere->addEnum("Emitter", "Sphere", ParticleEmitterTypeNames);
	sphere->addEnum("Affector", "Gravity", ParticleAffectorTypeNames);
	back->deserializeAttributes(sphere);
	EXPECT_EQ(back->getEmitter(), nullptr);
	EXPECT_EQ(back->getAffectors().size(), 0u);
	sphere->drop();
	// "Rotate" is not rebuilt; "Gravity" right after it is
	plain->addEnum("Emitter", "Sphere", ParticleEmitterTypeNames);
	plain->addEnum("Affector", "Rotate", ParticleAffectorTypeNames);
	plain->addEnum("Affector", "Gravity", ParticleAffectorTypeNames);
	back->deserializeAttributes(plain);
	EXPECT_EQ(back->getEmitter(), nullptr);
	ASSERT_EQ(back->getAffectors().size(), 1u);
	EXPECT_EQ((*back->getAffectors().begin())->getType(), EPAT_GRAVITY);

	// a node without emitter writes index 7, which reads back as none
	io::CAttributes* none = new io::CAttributes();
	back->serializeAttributes(none);
	CParticleSystemSceneNode* third = newNode();
	third->deserializeAttributes(none);
	EXPECT_EQ(third->getEmitter(), nullptr);

	for (io::CAttributes* a : {out, plain, none})
		a->drop();
	for (CParticleSystemSceneNode* x : {n, back, third})
		x->drop();
}

TEST(ParticleSystemNode, CopiesShareAffectorsAndRebuildEveryEmitter)
{
	CParticleSystemSceneNode* n = newNode();
	IParticleSphereEmitter* sphere = n->createSphereEmitter(core::vector3df(1, 2, 3), 4.f, core::vector3df(0, 1, 0), 2,
		9, BLACK, WHITE, 10, 20, 30);
	n->setEmitter(sphere);
	sphere->drop();
	IParticleFadeOutAffector* fade = n->createFadeOutParticleAffector(WHITE, 100);
	n->addAffector(fade);
	fade->drop();
	n->doParticleSystem(1000);
	n->doParticleSystem(3000);
	ASSERT_GT(n->getNumberOfParticles(), 0u);

	CParticleSystemSceneNode* c = static_cast<CParticleSystemSceneNode*>(n->clone());
	EXPECT_EQ(c->getNumberOfParticles(), 0u);
	EXPECT_EQ(c->getLastUpdateTime(), 3000u);
	EXPECT_EQ(c->getID(), 3);
	EXPECT_EQ(*c->getAffectors().begin(), fade);
	IParticleSphereEmitter* s = dynamic_cast<IParticleSphereEmitter*>(c->getEmitter());
	ASSERT_NE(s, nullptr);
	EXPECT_NE(s, sphere);
	EXPECT_EQ(s->getCenter(), core::vector3df(1, 2, 3));
	EXPECT_EQ(s->getRadius(), 4.f);
	EXPECT_EQ(s->getMinParticlesPerSecond(), 2u);
	EXPECT_EQ(s->getMaxParticlesPerSecond(), 9u);
	EXPECT_EQ(s->getMaxLifeTime(), 20u);
	EXPECT_EQ(s->getMaxAngleDegrees(), 30);
	c->drop();
	n->drop();
}

TEST(ParticleSystemNode, AnimatedEmitterCopyHoldsItsNodeCopy)
{
	SAnimatedMesh* am = new (EMH_DEFAULT) SAnimatedMesh();
	for (u32 f = 0; f < 9; ++f)
	{
		SMesh* m = meshOf({f + 1});
		am->addMesh(m);
		m->drop();
	}
	CAnimatedMeshSceneNode* played =
		new (EMH_DEFAULT) CAnimatedMeshSceneNode(am, 5, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
	CParticleSystemSceneNode* n = newNode();
	IParticleEmitter* e = n->createAnimatedMeshSceneNodeEmitter(played, false, core::vector3df(0, 1, 0), 1.f, -1, true,
		10, 10, BLACK, WHITE, 100, 100, 0);
	n->setEmitter(e);
	e->drop();
	CParticleSystemSceneNode* c = static_cast<CParticleSystemSceneNode*>(n->clone());
	auto* ce = dynamic_cast<IParticleAnimatedMeshSceneNodeEmitter*>(c->getEmitter());
	ASSERT_NE(ce, nullptr);
	ASSERT_NE(ce->getAnimatedMeshSceneNode(), nullptr);
	EXPECT_NE(ce->getAnimatedMeshSceneNode(), played);
	EXPECT_EQ(ce->getAnimatedMeshSceneNode()->getID(), 5);
	EXPECT_TRUE(ce->getEveryMeshVertex());
	// the copied node goes with the emitter (the leak check of the sanitized build sees it)
	c->drop();
	n->drop();
	played->drop();

	// no node gives no node, and emits nothing
	CParticleSystemSceneNode* empty = newNode();
	e = empty->createAnimatedMeshSceneNodeEmitter(nullptr, false, core::vector3df(0, 1, 0), 1.f, -1, false, 10, 10,
		BLACK, WHITE, 100, 100, 0);
	empty->setEmitter(e);
	e->drop();
	SParticle* out = nullptr;
	EXPECT_EQ(empty->getEmitter()->emitt(1000, 1000, out), 0);
	CParticleSystemSceneNode* ec = static_cast<CParticleSystemSceneNode*>(empty->clone());
	EXPECT_EQ(static_cast<IParticleAnimatedMeshSceneNodeEmitter*>(ec->getEmitter())->getAnimatedMeshSceneNode(),
		nullptr);
	ec->drop();
	empty->drop();

	// a node at frame 7.9 emits from the mesh of frame 7 (8 vertices)
	CFrameNode frameNode(am);
	frameNode.Frame = 7.9f;
	CParticleAnimatedMeshSceneNodeEmitter at(&frameNode, false, core::vector3df(0, 1, 0), 1.f, 0, true, 10, 10, BLACK,
		WHITE, 100, 100, 0);
	EXPECT_EQ(at.emitt(1000, 150, out), 16);
	EXPECT_EQ(out[7].position, core::vector3df(0, 7, 0));
	am->drop();
}

TEST(ParticleSystemNode, MeshEmitterEdges)
{
	SMesh* mesh = meshOf({4, 0});
	SParticle* out = nullptr;
	// every vertex, 3 iterations: 12 particles, buffer 0 in vertex order
	CParticleMeshEmitter every(mesh, false, core::vector3df(0, 1, 0), 1.f, -1, true, 20, 20, BLACK, WHITE, 10, 10, 0);
	ASSERT_EQ(every.emitt(1000, 150, out), 12);
	for (u32 i = 0; i < 12; ++i)
		EXPECT_EQ(out[i].position, core::vector3df(0, (f32)(i % 4), 0)) << i;

	struct Case
	{
		const char* name;
		IMesh* mesh;
		s32 buffer;
		bool normals;
		f32 modifier;
		s32 expected;
	} cases[] = {
		{"buffer past the count", mesh, 2, false, 1.f, 0},
		{"empty buffer", mesh, 1, false, 1.f, 0},
		{"no mesh", nullptr, -1, false, 1.f, 0},
		{"normal / 100", mesh, 0, true, 100.f, 3},
		{"normal unscaled for modifier 0", mesh, 0, true, 0.f, 3},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.name);
		CParticleMeshEmitter e(k.mesh, k.normals, core::vector3df(0, 1, 0), k.modifier, k.buffer, false, 20, 20, BLACK,
			WHITE, 10, 10, 0);
		const s32 n = e.emitt(1000, 150, out);
		EXPECT_EQ(n, k.expected);
		if (n && k.normals)
		{
			EXPECT_EQ(out[0].velocity, core::vector3df(0, k.modifier ? 0.01f : 1.f, 0));
		}
	}
	// random buffers drawn from a recorded count of 0 emit nothing
	SMesh* bare = meshOf({});
	CParticleMeshEmitter none(bare, false, core::vector3df(0, 1, 0), 1.f, -1, false, 20, 20, BLACK, WHITE, 10, 10, 0);
	EXPECT_EQ(none.emitt(1000, 150, out), 0);
	bare->drop();
	mesh->drop();

	// every-vertex mode stops at the particle cap
	SMesh* big = meshOf({20000});
	CParticleMeshEmitter flood(big, false, core::vector3df(0, 1, 0), 1.f, 0, true, 200, 200, BLACK, WHITE, 10, 10, 0);
	EXPECT_EQ(flood.emitt(1000, 1000, out), (s32)MAX_PARTICLES);
	big->drop();
}

class ParticleSceneFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver(FileSystem);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	bool load(const std::vector<uint8_t>& bytes)
	{
		io::IReadFile* f = FileSystem->createMemoryReadFile((void*)bytes.data(), (s32)bytes.size(), "fx.xml", false);
		const bool ok = Smgr->loadScene(f);
		f->drop();
		return ok;
	}
	io::CFileSystem* FileSystem = nullptr;
	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
};

TEST_F(ParticleSceneFileTest, EffectFileLoadsAndIsClonedAsTheGameDoes)
{
	SceneFileWriter w;
	w.openScene().openNode("particleSystem");
	w.attributes({{"string", "Name", "smoke"}, {"bool", "Visible", "true"}, {"bool", "GlobalParticles", "false"},
		{"float", "ParticleWidth", "2"}, {"float", "ParticleHeight", "3"}, {"enum", "Emitter", "Box"},
		{"vector3d", "Box", "1, 2, 3"}, {"vector3d", "Direction", "0, 0.5, 0"}, {"int", "MinParticlesPerSecond", "20"},
		{"int", "MaxParticlesPerSecond", "40"}, {"color", "MinStartColor", "ff000000"},
		{"color", "MaxStartColor", "ffffffff"}, {"int", "MinLifeTime", "500"}, {"int", "MaxLifeTime", "900"},
		{"int", "MaxAngleDegrees", "10"}, {"enum", "Affector", "Rotate"}, {"enum", "Affector", "Gravity"},
		{"vector3d", "Gravity", "0, -1, 0"}, {"float", "TimeForceLost", "250"}, {"enum", "Affector", "Spin"},
		{"float", "SpinTime", "400"}, {"float", "Variation", "3"}});
	w.closeNode().closeScene();
	ASSERT_TRUE(load(w.bytes()));

	// the game: first "ptcl" node, clone, remove the loaded one, attach under the effect's parent
	ISceneNode* loaded = Smgr->getSceneNodeFromType(ESNT_PARTICLE_SYSTEM);
	ASSERT_NE(loaded, nullptr);
	ISceneNode* parent = Smgr->addEmptySceneNode();
	CParticleSystemSceneNode* fx = static_cast<CParticleSystemSceneNode*>(loaded->clone());
	loaded->remove();
	fx->setPosition(core::vector3df(0, 0, 0));
	parent->addChild(fx);
	fx->drop();
	EXPECT_EQ(Smgr->getSceneNodeFromType(ESNT_PARTICLE_SYSTEM), fx);
	EXPECT_EQ(fx->getSceneManager(), Smgr);
	EXPECT_STREQ(fx->getName(), "smoke");
	EXPECT_FALSE(fx->getParticlesAreGlobal());
	IParticleBoxEmitter* e = dynamic_cast<IParticleBoxEmitter*>(fx->getEmitter());
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->getBox(), core::aabbox3df(-1, -2, -3, 1, 2, 3));
	EXPECT_EQ(e->getMaxParticlesPerSecond(), 40u);
	ASSERT_EQ(fx->getAffectors().size(), 2u);
	EXPECT_EQ((*fx->getAffectors().begin())->getType(), EPAT_GRAVITY);
	EXPECT_EQ(static_cast<IParticleSpinAffector*>(*fx->getAffectors().getLast())->getSpinTime(), 400.f);

	// ticks by the engine timer: the first starts the clock, the next emits
	os::Timer::setTime(1000);
	Smgr->OnAnimate(1000);
	os::Timer::setTime(1500);
	Smgr->OnAnimate(1500);
	EXPECT_GT(fx->getNumberOfParticles(), 0u);

	// written and read back
	io::CAttributes* a = new io::CAttributes();
	fx->serializeAttributes(a);
	CParticleSystemSceneNode* again = newNode();
	again->deserializeAttributes(a);
	io::CAttributes* b = new io::CAttributes();
	again->serializeAttributes(b);
	ASSERT_EQ(a->getAttributeCount(), b->getAttributeCount());
	for (s32 i = 0; i < a->getAttributeCount(); ++i)
		EXPECT_EQ(a->getAttributeAsString(i), b->getAttributeAsString(i)) << a->getAttributeName(i);
	a->drop();
	b->drop();
	again->drop();
}

TEST_F(ParticleSceneFileTest, TransparencyPullsTowardTheFadeTarget)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	Smgr->update(0);
	auto* n = static_cast<CParticleSystemSceneNode*>(Smgr->addParticleSystemSceneNode(false));
	CFixedEmitter* e = fixedEmitter(n);
	e->Count = 2;
	e->Life = 100000;
	e->Color = WHITE;
	n->doParticleSystem(1000);
	n->doParticleSystem(1001);
	core::array<SParticle>& ps = const_cast<core::array<SParticle>&>(n->getParticles());
	ps[0].color = ps[1].color = video::SColor(255, 200, 100, 50);

	// half-way toward the last fade-out affector's target, written back into the particle
	IParticleAffector* fade = n->createFadeOutParticleAffector(video::SColor(55, 0, 200, 50), 10);
	n->addAffector(fade);
	fade->drop();
	n->setTransparency(0.5f);
	n->render(nullptr);
	EXPECT_EQ(ps[0].color, video::SColor(155, 100, 150, 50));
	EXPECT_EQ(n->getBuffer()->Vertices[3].Color, ps[0].color);
	// without a fade-out affector the target is transparent black
	n->removeAllAffectors();
	n->setTransparency(-3.f);
	n->render(nullptr);
	EXPECT_EQ(ps[1].color, video::SColor(0u));
}
