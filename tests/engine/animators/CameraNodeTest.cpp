#include "engine/animators/CCameraFPSSceneNode.h"
#include "engine/animators/CCameraMayaSceneNode.h"
#include "engine/animators/CCameraTargetTrackerSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "tests/engine/support/CameraEvents.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/ScriptedCursor.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;
using kvtest::expectNear;
using kvtest::keyPress;
using kvtest::mouseAction;

namespace
{

class CameraNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		os::Timer::setTime(0);
		Cursor = new (EMH_DEFAULT) kvtest::CScriptedCursor();
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver(nullptr, 480, 320);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, Cursor);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		Cursor->drop();
	}
	//! Adds the camera to the scene and makes it active; the tree keeps it.
	template <class T> T* add(T* camera, bool active = true)
	{
		Smgr->getRootSceneNode()->addChild(camera);
		camera->drop();
		if (active)
			Smgr->setActiveCamera(camera);
		return camera;
	}

	kvtest::CScriptedCursor* Cursor;
	kvtest::CFrameDriver* Driver;
	CSceneManager* Smgr;
};

} // namespace

TEST_F(CameraNodeTest, FirstPersonNodeKeysFollowEveryBindingOnlyWhileTheReceiverIsOff)
{
	SKeyMap keys[] = {{EKA_MOVE_FORWARD, 'W'}, {EKA_MOVE_BACKWARD, 'W'}, {9, 'X'}};
	CCameraFPSSceneNode* cam = add(new (EMH_DEFAULT) CCameraFPSSceneNode(nullptr, nullptr, Cursor, -1, 100.f, 500.f,
		0.f, keys, 3, false));
	EXPECT_EQ(cam->getType(), ESNT_CAMERA_FPS);
	EXPECT_TRUE(cam->OnEvent(keyPress('W', true)));
	EXPECT_TRUE(cam->isKeyDown(EKA_MOVE_FORWARD));
	EXPECT_FALSE(cam->isKeyDown(EKA_MOVE_BACKWARD));
	EXPECT_FALSE(cam->OnEvent(keyPress('X', true)));
	EXPECT_FALSE(cam->OnEvent(mouseAction(6)));

	cam->allKeysUp();
	cam->setInputReceiverEnabled(false);
	EXPECT_FALSE(cam->OnEvent(keyPress('W', true)));
	EXPECT_TRUE(cam->isKeyDown(EKA_MOVE_FORWARD));
	EXPECT_TRUE(cam->isKeyDown(EKA_MOVE_BACKWARD));

	// a negative size is no keys at all
	CCameraFPSSceneNode* none = add(new (EMH_DEFAULT) CCameraFPSSceneNode(nullptr, nullptr, Cursor, -1, 100.f, 500.f,
		0.f, keys, -1, false), false);
	EXPECT_FALSE(none->OnEvent(keyPress(0x26, true)));
	EXPECT_FALSE(none->OnEvent(keyPress('W', true)));
}

TEST_F(CameraNodeTest, FirstPersonNodeMovesOnlyWhileActiveAndTurnsTheOtherWayFromTheAnimator)
{
	CCameraFPSSceneNode* cam =
		add(new (EMH_DEFAULT) CCameraFPSSceneNode(nullptr, nullptr, Cursor, -1, 900.f, 1000.f), false);
	cam->OnEvent(keyPress(0x26, true));
	cam->OnAnimate(0);
	cam->OnAnimate(10);
	// not the active camera: no move, and its clock stands still
	expectNear(cam->getPosition(), vector3df(0, 0, 0));
	expectNear(cam->getTarget(), vector3df(0, 0, 1));

	Smgr->setActiveCamera(cam);
	cam->OnAnimate(20);
	// the first active frame takes the whole time since the clock's last reading
	expectNear(cam->getPosition(), vector3df(0, 0, 20));

	// a cursor a tenth right of the middle turns the node 90 degrees toward +X
	cam->OnEvent(keyPress(0x26, false));
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.6f, 0.5f);
	cam->OnAnimate(30);
	expectNear(cam->getTarget() - cam->getPosition(), vector3df(1, 0, 0));
	EXPECT_EQ(Cursor->Pos.X, 0.5f);

	// less than a millionth off the centre is no move of the pointer
	const int sets = Cursor->SetCount;
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.5f + 4e-7f, 0.5f);
	cam->OnAnimate(40);
	EXPECT_EQ(Cursor->SetCount, sets);
	expectNear(cam->getTarget() - cam->getPosition(), vector3df(1, 0, 0));
}

TEST_F(CameraNodeTest, FirstPersonNodeOutsideASceneIsInactive)
{
	CCameraFPSSceneNode cam(nullptr, nullptr, Cursor, -1, 100.f, 1000.f);
	cam.OnEvent(keyPress(0x26, true));
	cam.OnAnimate(0);
	cam.OnAnimate(100);
	expectNear(cam.getPosition(), vector3df(0, 0, 0));
	EXPECT_EQ(Cursor->SetCount, 0);
}

TEST_F(CameraNodeTest, FirstPersonNodeSetTargetKeepsTheAnglesInItsRotation)
{
	CCameraFPSSceneNode* cam = add(new (EMH_DEFAULT) CCameraFPSSceneNode(nullptr, nullptr, nullptr));
	cam->setTarget(vector3df(0, 50, 0));
	// straight up: 270 - 360, outside the turning limits until the next turn
	EXPECT_FLOAT_EQ(cam->getRotation().X, -90.f);
	cam->setTarget(vector3df(-10, -10, 0));
	EXPECT_FLOAT_EQ(cam->getRotation().X, 45.f);
	EXPECT_FLOAT_EQ(cam->getRotation().Y, 270.f);
	cam->OnAnimate(0);
	expectNear(cam->getTarget(), vector3df(-0.7071f, -0.7071f, 0));
}

TEST_F(CameraNodeTest, OrbitNodeReproducesPositionAndTargetAndTurnsTheOtherWay)
{
	CCameraMayaSceneNode* cam = add(new (EMH_DEFAULT) CCameraMayaSceneNode(-1, 360.f, 200.f, 100.f));
	EXPECT_EQ(cam->getType(), ESNT_CAMERA_MAYA);
	cam->OnAnimate(0);
	expectNear(cam->getPosition(), vector3df(70, 0, 0));
	expectNear(cam->getUpVector(), vector3df(0, 1, 0));

	struct Case
	{
		vector3df target, position;
		bool targetFirst;
	};
	const Case cases[] = {
		{vector3df(1, 2, 3), vector3df(1, 2, 3 - 70), true},
		{vector3df(1, 2, 3), vector3df(21, 32, -7), false},
		{vector3df(-5, 0, 0), vector3df(-5, 40, 1), true},
	};
	for (const Case& c : cases)
	{
		if (c.targetFirst)
		{
			cam->setTarget(c.target);
			cam->setPosition(c.position);
		}
		else
		{
			cam->setPosition(c.position);
			cam->setTarget(c.target);
		}
		cam->OnAnimate(0);
		expectNear(cam->getPosition(), c.position, 0.01f);
		expectNear(cam->getTarget(), c.target);
	}

	// a left drag a quarter screen to the left: the node orbits to -Z where the animator goes to +Z
	cam->setTarget(vector3df(0, 0, 0));
	cam->setPosition(vector3df(70, 0, 0));
	cam->OnEvent(mouseAction(6, 240, 160));
	EXPECT_TRUE(cam->OnEvent(mouseAction(0)));
	cam->OnAnimate(0);
	cam->OnEvent(mouseAction(6, 120, 160));
	cam->OnAnimate(0);
	expectNear(cam->getPosition(), vector3df(0, 0, -70), 0.01f);
}

TEST_F(CameraNodeTest, OrbitNodeAbsorbsMouseEventsOnlyWhileReceivingAndRunsNoAnimators)
{
	CCameraMayaSceneNode* cam = add(new (EMH_DEFAULT) CCameraMayaSceneNode());
	kvtest::CTestAnimator* counter = new (EMH_DEFAULT) kvtest::CTestAnimator();
	cam->addAnimator(counter);
	counter->drop();
	EXPECT_TRUE(cam->OnEvent(mouseAction(7)));
	EXPECT_FALSE(cam->OnEvent(keyPress(0x26, true)));
	cam->setInputReceiverEnabled(false);
	EXPECT_FALSE(cam->OnEvent(mouseAction(0)));
	EXPECT_FALSE(cam->isMouseKeyDown(0));
	cam->OnAnimate(10);
	EXPECT_EQ(counter->Animated, 0);

	// outside a scene there is no screen to measure: a move changes nothing
	CCameraMayaSceneNode lone(-1, 360.f, 200.f, 100.f);
	EXPECT_TRUE(lone.OnEvent(mouseAction(0)));
	lone.OnAnimate(0);
	EXPECT_TRUE(lone.OnEvent(mouseAction(6, 100, 100)));
	lone.OnAnimate(0);
	expectNear(lone.getPosition(), vector3df(70, 0, 0));
}

TEST_F(CameraNodeTest, TrackerAimsAtItsNodeWhenRenderedAndKeepsIt)
{
	kvtest::CTestNode* tracked =
		new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr, "", vector3df(5, 0, 0));
	tracked->updateAbsolutePosition(false);
	ICameraSceneNode* cam = Smgr->addCameraSceneNodeTargetTraker(nullptr, vector3df(5, 0, 0), tracked);
	EXPECT_EQ(cam->getType(), ESNT_CAMERA_TARGET_TRACKER);
	expectNear(cam->getTarget(), vector3df(0, 0, 100));
	cam->render(nullptr);
	expectNear(cam->getTarget(), vector3df(5, 0, 0));
	// at its own position: no turn
	EXPECT_EQ(cam->getRotation(), core::quaternion(0, 0, 0, 1));

	tracked->setPosition(vector3df(5, 0, 1));
	tracked->updateAbsolutePosition(false);
	cam->render(nullptr);
	const core::quaternion& q = cam->getRotation();
	EXPECT_NEAR(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W, 1.f, 1e-6f);
	EXPECT_NEAR(q.Z, std::sin(0.5f), 1e-6f);

	tracked->remove();
	tracked->drop();
	EXPECT_EQ(cam->getTargetNode(), tracked);

	ICameraSceneNode* plain = Smgr->addCameraSceneNodeTargetTraker(nullptr, vector3df(1, 1, 1), nullptr);
	plain->render(nullptr);
	expectNear(plain->getTarget(), vector3df(0, 0, 100));
}
