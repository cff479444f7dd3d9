// A weapon's muzzle flash and tracers and a turret's stages drawn headless over OpenGL ES and read
// back: the first "muzzle_" node shows for one frame after a shot, tracers of the level's tracer
// node run from the muzzle to the target (six of them for weapon id 2), the player's sight camera,
// and the turret's nodes turned by the inner and outer rotations.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/world/BulletTraceManager.h"
#include "game/world/SceneObject.h"
#include "tests/game/objects/ObjectFixture.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/world/SceneAnimationSet.h"
#include "platform/gl/GLContext.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/ModelFixtures.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace ruv;

namespace
{

namespace records = kvtest::objectrecords;

std::string bytesOf(const kvtest::BdaeWriter& w)
{
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

//! The gun and turret models listed by the resource table (ids 0 and 1) and a headless OpenGL ES
//! device with the engine's own scene manager, which draws every node under its root.
class WeaponGLTest : public kvtest::GameContent
{
protected:
	static constexpr int GunModel = 0, TurretModel = 1;
	static constexpr int Side = 64;

	void SetUp() override
	{
		GameContent::SetUp();
		kvtest::ResourceTableWriter table;
		table.add("data/models/gun.bdae");
		table.add("data/models/turret.bdae");
		write("data/models/gun.bdae", bytesOf(kvtest::models::gun()));
		write("data/models/turret.bdae", bytesOf(kvtest::models::turret()));
		startTable(table);
		Device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(Side, Side), 16, false, false, false, nullptr);
		if (!Device || !getDeviceGLContext())
		{
			if (Device)
				Device->drop();
			Device = nullptr;
			if (kvtest::glRequired())
				FAIL() << "no OpenGL ES device: " << platform::GLContext::lastError();
			GTEST_SKIP() << "no OpenGL ES device: " << platform::GLContext::lastError();
		}
		App->Init(Device);
		Smgr = Device->getSceneManager();
		Driver = Device->getVideoDriver();
		Level.reset(new kvtest::ObjectLevel());
		Tracers = new BulletTraceManager();
		Smgr->getRootSceneNode()->addChild(Tracers);
		Tracers->drop();
		Level->Level.bulletTraces = Tracers;
		Camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
		Camera->setFOV(core::PI / 2);
		Camera->setAspectRatio(1);
	}
	void TearDown() override
	{
		if (Tracers)
			Tracers->remove();
		Level.reset();
		SceneAnimationSet::ClearAnimationSets();
		GameContent::TearDown();
	}
	kvtest::RGBA pixel(int x, int y) const
	{
		kvtest::RGBA p;
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
		return p;
	}

	//! The object of the record, its model hung under the scene's root (a level without rooms).
	GameObject* place(const kvtest::LevelObjectRecord& o, GameObject* owner)
	{
		std::string b;
		kvtest::ObjectRecordWriter::basic(b, o.record);
		b += o.tailBytes;
		GameObject* obj = Level->loadBytes(b, owner);
		if (!obj || !obj->GetModel() || !obj->GetModel()->root)
			return nullptr;
		scene::ISceneNode* root = obj->GetModel()->root;
		if (!root->getParent())
			Smgr->getRootSceneNode()->addChild(root);
		Roots.push_back(root);
		obj->Initialize();
		obj->Synchronize3dObject();
		return obj;
	}
	//! Pixels that are not the magenta background after a frame; their mean column in centreX.
	int drawn(float* centreX = nullptr)
	{
		frame(0);
		int n = 0;
		float sum = 0;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
				if (!(pixel(x, y) == kvtest::RGBA{255, 0, 255, 255}))
				{
					++n;
					sum += (float)x;
				}
		if (centreX)
			*centreX = n ? sum / (float)n : -1;
		return n;
	}
	void frame(u32 ms)
	{
		Driver->setClearColor(video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update((f32)ms);
		Smgr->drawAll();
		Driver->endScene();
	}

	VezirariDevice* Device = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	video::IVideoDriver* Driver = nullptr;
	std::unique_ptr<kvtest::ObjectLevel> Level;
	BulletTraceManager* Tracers = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	std::vector<scene::ISceneNode*> Roots;

	void removeRoots()
	{
		for (scene::ISceneNode* r : Roots)
			r->remove();
		Roots.clear();
	}
};

TEST_F(WeaponGLTest, MuzzleShowsForOneFrameAfterAShotThenHides)
{
	Weapon* w = static_cast<Weapon*>(place(records::weapon("gun", GunModel, kvtest::WeaponPartRecord()), nullptr));
	ASSERT_NE(w, nullptr);
	ASSERT_NE(w->GetMuzzleNode(), nullptr);
	EXPECT_STREQ(w->GetMuzzleNode()->getName(), "muzzle_flash") << "the first in visiting order";
	EXPECT_NEAR(w->GetBulletOrigin().Z, 5, 1e-4);
	w->Update(33);
	EXPECT_EQ(drawn(), 0) << "hidden before a shot";
	w->Shoot();
	w->Update(33);
	const int flash = drawn();
	EXPECT_GT(flash, 0) << "shown for the shot's frame";
	const kvtest::RGBA centre = pixel(Side / 2, Side / 2);
	EXPECT_GT(centre.g, 200) << centre;
	w->Update(33);
	EXPECT_EQ(drawn(), 0) << "hidden after 33 ms";
	// a frame shorter than the flash keeps it for the next one too
	w->Shoot();
	w->Update(20);
	EXPECT_GT(drawn(), 0);
	w->Update(20);
	EXPECT_GT(drawn(), 0);
	w->Update(20);
	EXPECT_EQ(drawn(), 0);
	removeRoots();
}

TEST_F(WeaponGLTest, TracersRunFromTheMuzzleToTheTarget)
{
	kvtest::WeaponPartRecord part;
	part.traceLength = 1;
	part.traceWidth = 3;
	Weapon* w = static_cast<Weapon*>(place(records::weapon("gun", GunModel, part), nullptr));
	ASSERT_NE(w, nullptr);
	// the flash is hidden until a shot
	w->Update(33);
	const core::vector3df target(400, 0, 5);
	w->PlayBulletTrace(target);
	ASSERT_EQ(Tracers->GetCount(), 1);
	EXPECT_EQ(Tracers->GetTrace(0).end, target);
	EXPECT_TRUE(Tracers->GetTrace(0).start.equals(w->GetBulletOrigin(), 1e-4f));
	EXPECT_EQ(Tracers->GetTrace(0).width, 3);
	while (Tracers->GetCount())
		Tracers->OnAnimate(0);
	// a tracer as long as its path spans it from its first step: seen from above its middle
	Camera->setPosition(core::vector3df(200, 0, -20));
	Camera->setTarget(core::vector3df(200, 0, 5));
	EXPECT_EQ(drawn(), 0);
	w->TraceLength = 1000;
	w->PlayBulletTrace(target);
	EXPECT_GT(drawn(), 0) << "the tracer is drawn";
	while (Tracers->GetCount())
		Tracers->OnAnimate(0);
	w->TraceLength = 1;

	w->WeaponId = 2;
	w->PlayBulletTrace(target);
	ASSERT_EQ(Tracers->GetCount(), 6) << "a spread of six";
	// each ends 300 units along the aim, within 25 units sideways and up
	const core::vector3df o = w->GetBulletOrigin();
	const core::vector3df ahead = o + (target - o).normalize() * 300;
	for (int i = 0; i < 6; ++i)
	{
		const core::vector3df e = Tracers->GetTrace(i).end;
		EXPECT_NEAR(e.X, ahead.X, 1e-3) << i;
		EXPECT_LE(std::fabs(e.Y - ahead.Y), 25.001f) << i;
		EXPECT_LE(std::fabs(e.Z - ahead.Z), 25.001f) << i;
	}
	while (Tracers->GetCount())
		Tracers->OnAnimate(0);
	EXPECT_EQ(drawn(), 0) << "all through";

	// without a muzzle the tracer leaves from the model's root; without a model there is none
	w->MuzzleNode = nullptr;
	w->WeaponId = 0;
	w->PlayBulletTrace(target);
	ASSERT_EQ(Tracers->GetCount(), 1);
	EXPECT_TRUE(Tracers->GetTrace(0).start.equals(w->GetPosition(), 1e-4f));
	while (Tracers->GetCount())
		Tracers->OnAnimate(0);
	std::string b;
	const kvtest::LevelObjectRecord bareRecord = records::weapon("bare", -1, part);
	kvtest::ObjectRecordWriter::basic(b, bareRecord.record);
	b += bareRecord.tailBytes;
	Weapon* bare = static_cast<Weapon*>(Level->loadBytes(b));
	ASSERT_NE(bare, nullptr);
	bare->PlayBulletTrace(target);
	EXPECT_EQ(Tracers->GetCount(), 0);
	removeRoots();
}

TEST_F(WeaponGLTest, PlayersWeaponTakesItsSightCamera)
{
	Character* hero = static_cast<Character*>(Level->add("hero", GameObject::TYPE_CHARACTER));
	hero->PlayerFlag = true;
	Weapon* w = static_cast<Weapon*>(place(records::weapon("gun", GunModel, kvtest::WeaponPartRecord()), hero));
	ASSERT_NE(w, nullptr);
	ASSERT_NE(w->GetCamera(), nullptr);
	EXPECT_FLOAT_EQ(w->GetCamera()->getNearValue(), 7.0f);
	EXPECT_FLOAT_EQ(w->GetCamera()->getFarValue(), 6500.0f);
	w->GetModel()->root->updateAbsolutePosition(true);
	w->UpdateAfterProcessedCamera();
	const core::vector3df up = w->GetCamera()->getUpVector();
	EXPECT_NEAR(up.Y, 10, 1e-3) << "toward the up-vector node";
	EXPECT_NEAR(up.X, 0, 1e-3);
	Weapon* other = static_cast<Weapon*>(place(records::weapon("gun2", GunModel, kvtest::WeaponPartRecord()), nullptr));
	ASSERT_NE(other, nullptr);
	EXPECT_EQ(other->GetCamera(), nullptr) << "only the player's weapons";
	removeRoots();
}

TEST_F(WeaponGLTest, TurretStagesTurnAsTheQuaternionProductSays)
{
	Character* hero = static_cast<Character*>(Level->add("hero", GameObject::TYPE_CHARACTER));
	hero->PlayerFlag = true;
	Turret* t = static_cast<Turret*>(place(
		records::turret("mg", TurretModel, kvtest::WeaponPartRecord(), {30, 30}, {30, 60}, {30, 30}, 0, 0, 0), hero));
	ASSERT_NE(t, nullptr);
	ASSERT_NE(t->InnerNode, nullptr);
	ASSERT_NE(t->OuterNode, nullptr);
	// seen from behind along +z the barrel sits in the middle
	Camera->setPosition(core::vector3df(0, 0, -20));
	Camera->setTarget(core::vector3df(0, 0, 10));
	t->Update(33);
	float straight = 0;
	ASSERT_GT(drawn(&straight), 0);
	EXPECT_NEAR(straight, Side / 2.0f, 1.5f) << "straight ahead";
	// half a radian of yaw, all of it inside the inner limit: the inner node alone turns
	for (int i = 0; i < 10; ++i)
		t->RotateTurret(core::vector3df(0, 0.05f, 0), 33);
	t->Update(33);
	const float w = t->Inner.Y;
	EXPECT_NEAR(w, 0.5f * 33 / 33.333332f, 1e-4);
	EXPECT_EQ(t->Outer.Y, 0);
	const core::quaternion expected = core::quaternion(0, 0, 0) * (core::quaternion(0, 0, 0) * core::quaternion(0, w, 0));
	const core::quaternion q = t->InnerNode->getRotation();
	EXPECT_NEAR(q.X, expected.X, 1e-5);
	EXPECT_NEAR(q.Y, expected.Y, 1e-5);
	EXPECT_NEAR(q.W, expected.W, 1e-5);
	float turned = 0;
	ASSERT_GT(drawn(&turned), 0);
	// the barrel, 10 units out, swings sideways by 10 sin(w) at about 30 units from the camera
	const float shift = 10 * std::sin(w) / (30 - 10 * (1 - std::cos(w))) * (Side / 2.0f);
	EXPECT_NEAR(std::fabs(turned - straight), shift, 1.5f) << straight << " " << turned;
	// the pitch turns about x once the yaw is back
	t->ResetTurretRotation();
	t->RotateTurret(core::vector3df(0.2f, 0, 0), 33);
	t->Update(33);
	const float p = t->Inner.X;
	const core::quaternion pitched = t->InnerNode->getRotation();
	const core::quaternion e2 = core::quaternion(p, 0, 0) * (core::quaternion(0, 0, 0) * core::quaternion(0, 0, 0));
	EXPECT_NEAR(pitched.X, e2.X, 1e-5);
	EXPECT_NEAR(pitched.W, e2.W, 1e-5);
	removeRoots();
}

} // namespace
