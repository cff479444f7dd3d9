#include "engine/animators/CSceneNodeAnimatorCollisionResponse.h"
#include "engine/collision/CMetaTriangleSelector.h"
#include "engine/collision/CTriangleSelector.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/CollisionMesh.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;

namespace
{

class CollisionResponseAnimatorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		os::Timer::setTime(0);
		Smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
		// a floor at y = 0 and a wall at x = 50 facing −x, each of two triangles
		Floor = kvtest::makeCollisionMesh(0, {-100, 0, -100, 100, 0, -100, 100, 0, 100, -100, 0, 100},
			{0, 2, 1, 0, 3, 2});
		Wall = kvtest::makeCollisionMesh(0, {50, -10, -100, 50, 100, -100, 50, 100, 100, 50, -10, 100},
			{0, 2, 1, 0, 3, 2});
		IMetaTriangleSelector* world = Smgr->createMetaTriangleSelector();
		for (IMesh* m : {Floor, Wall})
		{
			ITriangleSelector* s = new (EMH_DEFAULT) CTriangleSelector(m, nullptr);
			world->addTriangleSelector(s);
			s->drop();
		}
		World = world;
	}
	void TearDown() override
	{
		World->drop();
		Floor->drop();
		Wall->drop();
		Smgr->drop();
	}

	CSceneManager* Smgr;
	SMesh* Floor;
	SMesh* Wall;
	ITriangleSelector* World;
};

} // namespace

TEST_F(CollisionResponseAnimatorTest, CameraWalksIntoTheWallSlidesFallsAndStops)
{
	ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, vector3df(0, 30, 0), vector3df(100, 30, 0));
	ISceneNodeAnimator* anim = Smgr->createCollisionResponseAnimator(World, cam, vector3df(5, 10, 5),
		vector3df(0, -10, 0), vector3df(0, 0, 0), 0.0005f);
	cam->addAnimator(anim);
	ISceneNodeAnimatorCollisionResponse* response = static_cast<ISceneNodeAnimatorCollisionResponse*>(anim);
	anim->drop();

	// the camera starts in the air: it falls, ever faster, and lands 10 above the floor
	Smgr->update(10);
	EXPECT_TRUE(response->isFalling());
	f32 lastY = cam->getPosition().Y;
	f32 lastStep = 0;
	for (int i = 0; i < 400 && lastY > 10.01f; ++i)
	{
		Smgr->update(10);
		const f32 step = lastY - cam->getPosition().Y;
		if (cam->getPosition().Y > 12)
		{
			EXPECT_GT(step, lastStep);
		}
		lastStep = step;
		lastY = cam->getPosition().Y;
	}
	EXPECT_NEAR(lastY, 10.f, 0.01f);
	Smgr->update(10);
	EXPECT_FALSE(response->isFalling());

	// pushed into the wall at a slant, it slides along it; the target moves with it
	const vector3df before = cam->getPosition();
	const vector3df targetOffset = cam->getTarget() - before;
	// (as a steering animator would, the target is moved with the camera)
	cam->setPosition(before + vector3df(60, 0, 30));
	cam->setTarget(cam->getTarget() + vector3df(60, 0, 30));
	Smgr->update(10);
	const vector3df after = cam->getPosition();
	EXPECT_NEAR(after.X, 45.f, 0.01f);
	EXPECT_NEAR(after.Z, before.Z + 30, 0.01f);
	EXPECT_NEAR(after.Y, 10.f, 0.01f);
	const vector3df newOffset = cam->getTarget() - after;
	EXPECT_NEAR(newOffset.X, targetOffset.X, 0.01f);
	EXPECT_NEAR(newOffset.Z, targetOffset.Z, 0.01f);

	// standing still with gravity, it stays
	Smgr->update(10);
	EXPECT_NEAR(cam->getPosition().X, 45.f, 0.01f);
	EXPECT_NEAR(cam->getPosition().Y, 10.f, 0.01f);
}

TEST_F(CollisionResponseAnimatorTest, LongFallKeepsAcceleratingPastTheThirtyTwoBitProduct)
{
	kvtest::CTestNode* node = new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr, "", vector3df(0, 1e9f, 0));
	CSceneNodeAnimatorCollisionResponse anim(Smgr, World, node, vector3df(1, 1, 1), vector3df(0, -1, 0));
	anim.animateNode(node, 0);
	EXPECT_TRUE(anim.isFalling());
	// 70 s into the fall, a 70 s frame: 4.9e9 ms², past 2^32
	anim.animateNode(node, 70000);
	const f32 y0 = node->getPosition().Y;
	anim.animateNode(node, 140000);
	const f32 drop = y0 - node->getPosition().Y;
	EXPECT_NEAR(drop, 0.001f * 70000.f * 140000.f, 1e5f);
	node->drop();
}

TEST_F(CollisionResponseAnimatorTest, GravityOrTranslationThatIsNotFiniteLeavesTheNodeWhereItCanMoveOn)
{
	const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
	struct Case
	{
		const char* name;
		vector3df value;
		vector3df sound;
	};
	const Case cases[] = {{"Gravity", vector3df(0, -inf, 0), vector3df(0, -0.01f, 0)},
		{"Gravity", vector3df(nan, nan, nan), vector3df(0, -0.01f, 0)},
		{"Translation", vector3df(inf, 0, -inf), vector3df(0, 0, 0)},
		{"Translation", vector3df(0, nan, 0), vector3df(0, 0, 0)}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.name << " " << c.value.X << " " << c.value.Y);
		kvtest::CTestNode* node =
			new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr, "", vector3df(0, 30, 0));
		ISceneNodeAnimator* anim = Smgr->createCollisionResponseAnimator(World, node, vector3df(5, 10, 5),
			vector3df(0, -10, 0), vector3df(0, 0, 0), 0.0005f);
		// as a scene file would give it
		io::CAttributes* a = new (EMH_DEFAULT) io::CAttributes();
		anim->serializeAttributes(a);
		a->setAttribute(c.name, c.value);
		anim->deserializeAttributes(a);
		node->addAnimator(anim);
		for (int i = 0; i < 5; ++i)
			Smgr->update(10);
		const vector3df p = node->getPosition();
		EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z));
		// a sound value again: the node falls and lands
		a->setAttribute(c.name, c.sound);
		anim->deserializeAttributes(a);
		for (int i = 0; i < 400 && node->getPosition().Y > 10.01f; ++i)
			Smgr->update(10);
		EXPECT_NEAR(node->getPosition().Y, 10.f, 0.01f);
		a->drop();
		anim->drop();
		node->remove();
		node->drop();
	}
}

TEST_F(CollisionResponseAnimatorTest, SettingsCloneRebindingAndWorldReferences)
{
	kvtest::CTestNode* node = new (EMH_DEFAULT) kvtest::CTestNode(nullptr, nullptr);
	CSceneNodeAnimatorCollisionResponse* anim = new (EMH_DEFAULT) CSceneNodeAnimatorCollisionResponse(Smgr, World,
		node, vector3df(1, 2, 3), vector3df(0, -100, 0), vector3df(0, 1, 0), 0.5f);
	EXPECT_NEAR(anim->getGravity().Y, -0.1f, 1e-6f);
	EXPECT_EQ(anim->getType(), ESNAT_COLLISION_RESPONSE);

	ISceneNodeAnimatorCollisionResponse* clone = static_cast<ISceneNodeAnimatorCollisionResponse*>(anim->createClone());
	EXPECT_NEAR(clone->getGravity().Y, anim->getGravity().Y, 1e-6f);
	EXPECT_EQ(clone->getEllipsoidRadius(), vector3df(1, 2, 3));
	EXPECT_EQ(clone->getWorld(), World);
	clone->drop();
	anim->setGravity(vector3df(0, -100, 0));
	EXPECT_EQ(anim->getGravity(), vector3df(0, -100, 0));

	// re-setting the world it holds the last reference on keeps it alive
	ITriangleSelector* own = new (EMH_DEFAULT) CTriangleSelector(Floor, nullptr);
	anim->setWorld(own);
	own->drop();
	anim->setWorld(own);
	EXPECT_EQ(anim->getWorld(), own);
	EXPECT_EQ(own->getReferenceCount(), 1);

	// another node rebinds without moving; a null node does nothing, twice over
	kvtest::CTestNode* other = new (EMH_DEFAULT) kvtest::CTestNode(nullptr, nullptr, "", vector3df(0, 5, 0));
	anim->animateNode(other, 10);
	EXPECT_EQ(other->getPosition(), vector3df(0, 5, 0));
	anim->animateNode(nullptr, 20);
	anim->animateNode(nullptr, 30);

	// attributes: exactly four, in order, through an attribute set and back
	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
	anim->serializeAttributes(attr);
	ASSERT_EQ(attr->getAttributeCount(), 4);
	std::string names;
	for (s32 i = 0; i < 4; ++i)
		names += std::string(attr->getAttributeName(i)) + " ";
	EXPECT_EQ(names, "Radius Gravity Translation AnimateCameraTarget ");
	EXPECT_EQ(attr->getAttributeAsVector3d("Gravity"), vector3df(0, -100, 0));
	CSceneNodeAnimatorCollisionResponse* copy = new (EMH_DEFAULT) CSceneNodeAnimatorCollisionResponse(Smgr, nullptr,
		nullptr);
	copy->deserializeAttributes(attr);
	EXPECT_EQ(copy->getEllipsoidRadius(), vector3df(1, 2, 3));
	EXPECT_EQ(copy->getEllipsoidTranslation(), vector3df(0, 1, 0));
	copy->drop();

	// without "Radius" the radius is zero, and every run puts the node back
	io::CAttributes* bare = new (EMH_DEFAULT) io::CAttributes();
	anim->deserializeAttributes(bare);
	EXPECT_EQ(anim->getEllipsoidRadius(), vector3df(0, 0, 0));
	other->setPosition(vector3df(3, 5, 0));
	anim->animateNode(other, 40);
	EXPECT_EQ(other->getPosition(), vector3df(0, 5, 0));
	bare->drop();
	attr->drop();

	anim->drop();
	other->drop();
	node->drop();
}
