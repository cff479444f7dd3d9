// Effect objects and game cameras: their records read from written object data (whole and cut),
// then, in the written level over the OpenGL ES driver (headless, pixels read back), an effect
// object's particles shown where it stands and ended by deactivation, and a game camera's view
// drawn from its model's camera node.
#include "engine/mesh/IMeshManipulator.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/nodes/IParticleEmitter.h"
#include "engine/nodes/IParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/EffectObject.h"
#include "game/objects/GameCamera.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ParticleSystem.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

namespace lf = kvtest::levelfiles;
namespace records = kvtest::objectrecords;

TEST(ObjectRecords, CameraAndEffectRecordsCarryTheirOwnFields)
{
	kvtest::LevelObjectWriter w;
	kvtest::LevelObjectWriter::Object fx = records::effect("fx", 77, 1500, 1, 2, 3, 0x2);
	fx.record.rotation[1] = 90;
	w.add(records::camera("cam", -1, 10, 20, 30, 42)).add(fx).add(0, "after", 0, 0, 0);
	const std::string bytes = w.build();

	WorldDescriptor none;
	World level(none, -1);
	// from the first object on (shorter data reads as no object at all)
	for (size_t cut = 4; cut <= bytes.size(); ++cut)
	{
		GameObjectManager objects(level);
		std::string part = bytes.substr(0, cut);
		BufferStream stream(BufferStream::MODE_READ, (int)part.size(), part.empty() ? nullptr : &part[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		const bool whole = objects.Load(in);
		EXPECT_EQ(whole, cut == bytes.size()) << cut;
		if (!whole)
			continue;
		GameObject* cam = objects.GetGameObjectByName("cam");
		GameObject* effect = objects.GetGameObjectByName("fx");
		ASSERT_NE(cam, nullptr);
		ASSERT_NE(effect, nullptr);
		ASSERT_EQ(cam->GetType(), GameObject::TYPE_CAMERA);
		ASSERT_EQ(effect->GetType(), GameObject::TYPE_EFFECT);
		EXPECT_EQ(static_cast<GameCamera*>(cam)->Value, 42);
		EXPECT_EQ(static_cast<GameCamera*>(cam)->GetCamera(), nullptr) << "no model, no camera node";
		EXPECT_EQ(static_cast<EffectObject*>(effect)->ParticleResource, 77);
		EXPECT_EQ(static_cast<EffectObject*>(effect)->TimeToLive, 1500);
		EXPECT_FLOAT_EQ(effect->Rotation.Y, 3.1415927f / 2) << "degrees in the record";
		EXPECT_NE(objects.GetGameObjectByName("after"), nullptr) << "the record after them starts where theirs end";
		// an effect without a level scene or file starts nothing, on or off
		effect->Activate(nullptr, true);
		effect->Activate(nullptr, false);
		EXPECT_EQ(static_cast<EffectObject*>(effect)->GetParticleSystem(), nullptr);
	}
}

class EffectCameraGLTest : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		if (!start(ruv::video::EDT_OGLES1))
			GTEST_SKIP() << "no OpenGL ES device";
		Descriptor.reset(new WorldDescriptor(Ids.descriptor));
		Level.reset(new World(*Descriptor, -1));
		ASSERT_TRUE(Level->IsLoaded());
		Level->Start();
	}

	void TearDown() override
	{
		Level.reset();
		Descriptor.reset();
		LevelContent::TearDown();
	}

	//! One frame of the level: its update, the effects' step, the scene drawn on magenta.
	void frame(int ms = 33)
	{
		Level->Update(ms);
		Level->PrepareRender();
		ParticleSystemManager::GetParticleSystemManager()->Update((float)ms);
		Driver->setClearColor(ruv::video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		// both clocks: the emitters count by the timer
		SceneTime += (ruv::u32)ms;
		ruv::os::Timer::setTime(SceneTime);
		Smgr->update((ruv::f32)SceneTime);
		Smgr->drawAll();
		Driver->endScene();
	}

	int pixelsNear(kvtest::RGBA colour, int tolerance)
	{
		int n = 0;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
				n += kvtest::near(pixel(x, y), colour, tolerance) ? 1 : 0;
		return n;
	}

	std::unique_ptr<WorldDescriptor> Descriptor;
	std::unique_ptr<World> Level;
	ruv::u32 SceneTime = 0;
};

TEST_F(EffectCameraGLTest, AnEffectShowsWhereItStandsUntilDeactivated)
{
	EffectObject* fx = static_cast<EffectObject*>(Level->GetObjects()->GetGameObjectByName("fx_sparks"));
	ASSERT_NE(fx, nullptr);
	ASSERT_EQ(fx->GetType(), GameObject::TYPE_EFFECT);
	ParticleSystemManager* pool = ParticleSystemManager::GetParticleSystemManager();
	const ruv::u32 before = pool->GetCount();

	fx->Activate(nullptr, false);
	EXPECT_EQ(fx->GetParticleSystem(), nullptr) << "deactivating what never started does nothing";
	EXPECT_EQ(pool->GetCount(), before);

	fx->Activate(nullptr, true);
	ParticleSystem* first = fx->GetParticleSystem();
	ASSERT_NE(first, nullptr);
	ASSERT_NE(first->GetNode(), nullptr);
	EXPECT_EQ(first->GetNode()->getParent(), Level->GetSceneManager()->GetAlwaysRenderNode());
	EXPECT_EQ(first->GetNode()->getPosition(), ruv::core::vector3df(lf::EffectX, lf::EffectY, lf::EffectZ));
	// the effect follows its object
	fx->SetPosition(ruv::core::vector3df(lf::EffectX, lf::EffectY + 5, lf::EffectZ));
	fx->NeedsSync();
	int shown = 0;
	for (int i = 0; i < 10; ++i)
	{
		frame();
		shown = pixelsNear(kvtest::RGBA{255, 255, 255, 255}, 40);
	}
	EXPECT_EQ(first->GetNode()->getPosition(), ruv::core::vector3df(lf::EffectX, lf::EffectY + 5, lf::EffectZ));
	EXPECT_GT(shown, 0) << "the sparks in front of the player";
	EXPECT_GT(first->GetNode()->getNumberOfParticles(), 0u);

	// a second activation starts another effect; deactivation stops only that one
	fx->Activate(nullptr, true);
	ParticleSystem* second = fx->GetParticleSystem();
	ASSERT_NE(second, first);
	EXPECT_EQ(pool->GetCount(), before + 2);
	fx->Activate(nullptr, false);
	EXPECT_FALSE(second->IsAlive() && second->GetNode()->getNumberOfParticles() == 0);
	// its last sparks die (300 ms) and the pool lets it go; the first one goes on
	for (int i = 0; i < 15; ++i)
		frame();
	EXPECT_EQ(pool->GetCount(), before + 1);
	EXPECT_EQ(second->GetNode()->getNumberOfParticles(), 0u) << "our reference keeps the ended effect readable";
	EXPECT_TRUE(first->IsAlive());

	// the level's end takes the object; the first effect is left to its own time to live
	Level.reset();
	ASSERT_EQ(pool->GetCount(), before + 1);
	EXPECT_EQ(first->GetNode()->getEmitter()->getMaxParticlesPerSecond(), 40u);
	pool->Update((float)lf::EffectLifeMs);
	EXPECT_EQ(first->GetNode()->getEmitter()->getMaxParticlesPerSecond(), 0u);
}

TEST_F(EffectCameraGLTest, AnActiveGameCameraDrawsFromItsNode)
{
	GameCamera* cam = static_cast<GameCamera*>(Level->GetObjects()->GetGameObjectByName("cam_overview"));
	ASSERT_NE(cam, nullptr);
	ASSERT_EQ(cam->GetType(), GameObject::TYPE_CAMERA);
	ruv::scene::ICameraSceneNode* lens = cam->GetCamera();
	ASSERT_NE(lens, nullptr) << "the camera node of the rig";
	EXPECT_EQ(lens->getNearValue(), 7.0f);
	EXPECT_EQ(lens->getFarValue(), 6500.0f);

	// a red block 50 units in front of the camera along -z, drawn wherever a camera sees it
	ruv::scene::ISceneNode* block = Smgr->addCubeSceneNode(20, Level->GetSceneManager()->GetAlwaysRenderNode(), -1,
		ruv::core::vector3df(lf::CameraX, lf::CameraY, lf::CameraZ - 50));
	block->setMaterialFlag(ruv::video::EMF_LIGHTING, false);
	Smgr->getMeshManipulator()->setVertexColors(
		static_cast<ruv::scene::IMeshSceneNode*>(block)->getMesh(), ruv::video::SColor(255, 255, 0, 0));
	const kvtest::RGBA red{255, 0, 0, 255};

	frame();
	const int fromPlayer = pixelsNear(red, 40);
	Level->GetSceneManager()->setActiveCamera(lens);
	frame();
	EXPECT_TRUE(kvtest::near(pixel(Side / 2, Side / 2), red, 40)) << pixel(Side / 2, Side / 2);
	EXPECT_GT(pixelsNear(red, 40), fromPlayer);

	// turned about y by half a turn, the node looks away from the block
	cam->Rotation = ruv::core::vector3df(0, 3.1415927f, 0);
	frame();
	EXPECT_FALSE(kvtest::near(pixel(Side / 2, Side / 2), red, 40));
	Level->GetSceneManager()->setActiveCamera(nullptr);
}

} // namespace
