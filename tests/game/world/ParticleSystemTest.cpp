// Particle effects from written scene files, aged by the pool.
#include "game/world/ParticleSystem.h"

#include "engine/nodes/IParticleEmitter.h"
#include "engine/nodes/IParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "game/world/ParticleSystemManager.h"
#include "tests/game/support/ModelContent.h"

using namespace ruv;

namespace
{

class ParticleSystemTest : public kvtest::ModelContent
{
protected:
	void SetUp() override
	{
		ModelContent::SetUp();
		// the scene animates and draws only through a camera
		if (Smgr)
			Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
	}

	ParticleSystemManager* pool() { return ParticleSystemManager::GetParticleSystemManager(); }

	//! Frames of the scene from the current time on, ms apart; particles age by the
	//! engine timer, which follows the scene time.
	void run(int frames, u32 step)
	{
		for (int i = 0; i < frames; ++i)
		{
			os::Timer::setTime(Now += step);
			frame(Now);
		}
	}

	u32 Now = 0;
};

TEST_F(ParticleSystemTest, EffectIsACopyOfItsFilesNodeThatAgesStopsAndLeavesThePoolOnceEmpty)
{
	scene::ISceneNode* parent = Smgr->addEmptySceneNode();
	ParticleSystem* p = pool()->CreateParticleSytem("data/fx/spark.xml", parent);
	ASSERT_NE(nullptr, p->GetNode());
	EXPECT_EQ(parent, p->GetNode()->getParent());
	// the file's node itself stays out of the scene: one particle system, ours
	core::array<scene::ISceneNode*> systems;
	Smgr->getSceneNodesFromType(scene::ESNT_PARTICLE_SYSTEM, systems);
	EXPECT_EQ(1u, systems.size());
	p->grab();
	p->SetTimeToLive(500);
	run(5, 50);
	EXPECT_GT(p->GetNode()->getNumberOfParticles(), 0u);
	pool()->Update(500);
	EXPECT_EQ(40u, p->GetNode()->getEmitter()->getMaxParticlesPerSecond());
	// strictly more than its time to live: it stops, and stays while particles show
	pool()->Update(1);
	EXPECT_EQ(0u, p->GetNode()->getEmitter()->getMaxParticlesPerSecond());
	EXPECT_EQ(1u, pool()->GetCount());
	EXPECT_TRUE(p->IsAlive());
	run(10, 50);
	EXPECT_EQ(0u, p->GetNode()->getNumberOfParticles());
	pool()->Update(16);
	EXPECT_EQ(0u, pool()->GetCount());
	// the keeper's reference holds the effect; dropping it takes the node away
	EXPECT_FALSE(p->IsAlive());
	p->drop();
	systems.clear();
	Smgr->getSceneNodesFromType(scene::ESNT_PARTICLE_SYSTEM, systems);
	EXPECT_EQ(0u, systems.size());
}

TEST_F(ParticleSystemTest, EmitterRatesAreRememberedAcrossStopAndRestart)
{
	ParticleSystem* p = pool()->CreateParticleSytem("data/fx/spark.xml", Smgr->getRootSceneNode());
	ParticleSystem* second = pool()->CreateParticleSytem("data/fx/spark.xml", Smgr->getRootSceneNode());
	ASSERT_TRUE(p->GetNode() && second->GetNode());
	EXPECT_NE(p->GetNode(), second->GetNode());
	p->SetParticlesSec(10, 20);
	p->StopEmitter();
	EXPECT_EQ(0u, p->GetNode()->getEmitter()->getMinParticlesPerSecond());
	p->RestartEmitter();
	EXPECT_EQ(10u, p->GetNode()->getEmitter()->getMinParticlesPerSecond());
	EXPECT_EQ(20u, p->GetNode()->getEmitter()->getMaxParticlesPerSecond());
	// the other copy keeps the file's rates
	EXPECT_EQ(40u, second->GetNode()->getEmitter()->getMaxParticlesPerSecond());
	p->SetDirection(core::vector3df(1, 0, 0));
	EXPECT_EQ(core::vector3df(1, 0, 0), p->GetDirection());
	// without a limit it runs on until killed
	p->SetTimeToLive(0);
	second->Kill();
	pool()->Update(100000);
	EXPECT_TRUE(p->IsAlive());
	EXPECT_EQ(1u, pool()->GetCount());
}

TEST_F(ParticleSystemTest, FileWithoutParticleSystemGivesADeadEffectTheNextUpdateRemoves)
{
	for (const char* file : {"data/fx/empty.xml", "data/fx/none.xml"})
	{
		ParticleSystem* p = pool()->CreateParticleSytem(file, Smgr->getRootSceneNode());
		EXPECT_EQ(nullptr, p->GetNode()) << file;
		EXPECT_FALSE(p->IsAlive()) << file;
		EXPECT_EQ(core::vector3df(0, 0, 0), p->GetDirection());
		p->SetParticlesSec(1, 2);
		p->SetRotation(core::vector3df(1, 2, 3));
	}
	EXPECT_EQ(2u, pool()->GetCount());
	pool()->Update(16);
	EXPECT_EQ(0u, pool()->GetCount());
}

} // namespace
