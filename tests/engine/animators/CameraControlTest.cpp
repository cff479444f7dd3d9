#include "engine/animators/CSceneNodeAnimatorCameraFPS.h"
#include "engine/animators/CSceneNodeAnimatorCameraMaya.h"
#include "engine/os/os.h"
#include "engine/scene/CCameraSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/SKeyMap.h"
#include "tests/engine/support/CameraEvents.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/ScriptedCursor.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;
using kvtest::expectNear;
using kvtest::keyPress;
using kvtest::mouseAction;

namespace
{

class CameraControlTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		os::Timer::setTime(0);
		Cursor = new (EMH_DEFAULT) kvtest::CScriptedCursor();
		Smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, Cursor);
		Camera = new (EMH_DEFAULT) CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(0, 0, 100));
		Smgr->getRootSceneNode()->addChild(Camera);
		Camera->drop();
	}
	void TearDown() override
	{
		Smgr->drop();
		Cursor->drop();
	}
	//! One frame: the control runs, then the absolute position follows.
	void frame(ISceneNodeAnimator* a, u32 t)
	{
		a->animateNode(Camera, t);
		Camera->updateAbsolutePosition(false);
	}
	vector3df viewDir() const { return (Camera->getTarget() - Camera->getPosition()).normalize(); }

	kvtest::CScriptedCursor* Cursor;
	CSceneManager* Smgr;
	CCameraSceneNode* Camera;
};

} // namespace

TEST_F(CameraControlTest, FirstPersonFirstFrameNeitherMovesNorTurnsAndOtherNodeKindsAreLeftAlone)
{
	CSceneNodeAnimatorCameraFPS fps(Cursor, 100.f, 1000.f);
	kvtest::CTestNode* other = new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr);
	fps.animateNode(other, 5);
	EXPECT_EQ(other->getPosition(), vector3df(0, 0, 0));
	other->drop();

	fps.OnEvent(keyPress(0x26, true));
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.7f, 0.5f);
	frame(&fps, 1000);
	// the first frame of the camera: no time passed, the cursor is taken as the centre
	expectNear(Camera->getPosition(), vector3df(0, 0, 0));
	expectNear(viewDir(), vector3df(0, 0, 1));
	EXPECT_EQ(Cursor->SetCount, 0);

	frame(&fps, 1010);
	// 10 ms at 1 unit per ms, forward along +Z
	expectNear(Camera->getPosition(), vector3df(0, 0, 10));
}

TEST_F(CameraControlTest, FirstPersonMovesAndTurnsTheWayTheScreenShows)
{
	struct Case
	{
		s32 key;
		f32 cursorX, cursorY;
		vector3df move;
		vector3df view;
	};
	// looking along +Z with up +Y, screen right is -X
	const Case cases[] = {
		{0x26, 0.5f, 0.5f, vector3df(0, 0, 10), vector3df(0, 0, 1)},
		{0x28, 0.5f, 0.5f, vector3df(0, 0, -10), vector3df(0, 0, 1)},
		{0x25, 0.5f, 0.5f, vector3df(10, 0, 0), vector3df(0, 0, 1)},
		{0x27, 0.5f, 0.5f, vector3df(-10, 0, 0), vector3df(0, 0, 1)},
		{0x4A, 0.5f, 0.5f, vector3df(0, 20, 0), vector3df(0, 0, 1)},
		// cursor a tenth right of the middle at 900 degrees per screen: 90 to the right
		{0, 0.6f, 0.5f, vector3df(0, 0, 0), vector3df(-1, 0, 0)},
		{0, 0.4f, 0.5f, vector3df(0, 0, 0), vector3df(1, 0, 0)},
		// below the middle looks down
		{0, 0.5f, 0.55f, vector3df(0, 0, 0), vector3df(0, -0.7071f, 0.7071f)},
	};
	for (const Case& c : cases)
	{
		Camera->setPosition(vector3df(0, 0, 0));
		Camera->setTarget(vector3df(0, 0, 100));
		Camera->updateAbsolutePosition(false);
		CSceneNodeAnimatorCameraFPS fps(Cursor, 900.f, 1000.f, 2.f);
		Cursor->Pos = ruv::core::position2d<ruv::f32>(0.5f, 0.5f);
		frame(&fps, 0);
		if (c.key)
		{
			EXPECT_TRUE(fps.OnEvent(keyPress(c.key, true)));
		}
		Cursor->Pos = ruv::core::position2d<ruv::f32>(c.cursorX, c.cursorY);
		EXPECT_TRUE(fps.OnEvent(mouseAction(ECME_MOVED)));
		frame(&fps, 10);
		expectNear(Camera->getPosition(), c.move);
		expectNear(viewDir(), c.view);
		// the cursor went back to the middle after the turn
		EXPECT_EQ(Cursor->Pos.X, 0.5f);
	}
}

TEST_F(CameraControlTest, FirstPersonPitchIsHeldEightyEightDegreesFromTheHorizon)
{
	CSceneNodeAnimatorCameraFPS fps(Cursor, 100.f, 0.f);
	frame(&fps, 0);
	const f32 limit = std::sin(88.f * core::DEGTORAD);
	// 40 degrees a frame: down twice and then held, up past the horizon and then held
	const f32 steps[] = {0.9f, 0.9f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
	for (f32 y : steps)
	{
		Cursor->Pos = ruv::core::position2d<ruv::f32>(0.5f, y);
		fps.OnEvent(mouseAction(ECME_MOVED));
		frame(&fps, 10);
		EXPECT_LE(std::fabs(viewDir().Y), limit + 1e-5f) << y;
	}
	EXPECT_NEAR(viewDir().Y, limit, 1e-4f);
	for (int i = 0; i < 6; ++i)
	{
		Cursor->Pos = ruv::core::position2d<ruv::f32>(0.5f, 0.9f);
		fps.OnEvent(mouseAction(ECME_MOVED));
		frame(&fps, 10);
	}
	EXPECT_NEAR(viewDir().Y, -limit, 1e-4f);
}

TEST_F(CameraControlTest, FirstPersonWithoutCursorControlDriftsUntilThePointerIsCentred)
{
	CSceneNodeAnimatorCameraFPS fps(nullptr, 100.f, 0.f);
	// pointer at (0, 0) before any mouse event: the view rises 50 degrees a frame to the limit
	frame(&fps, 0);
	expectNear(viewDir(), vector3df(std::sin(50.f * core::DEGTORAD) * std::cos(50.f * core::DEGTORAD),
		std::sin(50.f * core::DEGTORAD), std::cos(50.f * core::DEGTORAD) * std::cos(50.f * core::DEGTORAD)));
	frame(&fps, 10);
	frame(&fps, 20);
	EXPECT_NEAR(viewDir().Y, std::sin(88.f * core::DEGTORAD), 1e-4f);

	// pixel (320, 240) is the middle whatever the window: no more turning
	EXPECT_TRUE(fps.OnEvent(mouseAction(ECME_MOVED, 320, 240)));
	const vector3df before = viewDir();
	frame(&fps, 30);
	frame(&fps, 40);
	expectNear(viewDir(), before);

	// a pointer at the far corner of the integers turns the view, within the limits, and nothing wraps
	EXPECT_TRUE(fps.OnEvent(mouseAction(ECME_MOVED, INT_MIN, INT_MAX)));
	frame(&fps, 50);
	frame(&fps, 60);
	const vector3df turned = viewDir();
	EXPECT_TRUE(std::isfinite(turned.X) && std::isfinite(turned.Y) && std::isfinite(turned.Z));
	EXPECT_LE(std::fabs(turned.Y), std::sin(88.f * core::DEGTORAD) + 1e-4f);
}

TEST_F(CameraControlTest, FirstPersonWithoutVerticalMovementWalksLevelButStillJumps)
{
	CSceneNodeAnimatorCameraFPS fps(Cursor, 100.f, 1000.f, 1.f, nullptr, 0, true);
	Camera->setTarget(vector3df(0, 100, 100));
	Camera->updateAbsolutePosition(false);
	frame(&fps, 0);
	fps.OnEvent(keyPress(0x26, true));
	fps.OnEvent(keyPress(0x4A, true));
	frame(&fps, 10);
	expectNear(Camera->getPosition(), vector3df(0, 10, 10));
	fps.setVerticalMovement(true);
	fps.OnEvent(keyPress(0x4A, false));
	frame(&fps, 20);
	expectNear(Camera->getPosition(), vector3df(0, 10 + 7.0711f, 10 + 7.0711f));
}

TEST_F(CameraControlTest, FirstPersonKeyMapsAndClonesKeepTheConstructorsMap)
{
	CSceneNodeAnimatorCameraFPS* fps;
	{
		// the caller's array dies before the clone is made
		SKeyMap keys[] = {{EKA_MOVE_FORWARD, 'W'}, {7, 'Q'}, {EKA_MOVE_BACKWARD, 'W'}, {EKA_STRAFE_LEFT, 'A'}};
		fps = new (EMH_DEFAULT) CSceneNodeAnimatorCameraFPS(Cursor, 100.f, 500.f, 0.f, keys, 4, false);
		std::memset(keys, 0xEE, sizeof(keys));
	}
	ASSERT_EQ(fps->getKeyMap().size(), 3u);
	EXPECT_FALSE(fps->OnEvent(keyPress('Q', true)));
	// a key mapped twice: only the first binding follows it
	EXPECT_TRUE(fps->OnEvent(keyPress('W', true)));
	EXPECT_TRUE(fps->isKeyDown(EKA_MOVE_FORWARD));
	EXPECT_FALSE(fps->isKeyDown(EKA_MOVE_BACKWARD));

	SKeyMap other[] = {{EKA_JUMP_UP, 'J'}};
	fps->setKeyMap(other, 1);
	EXPECT_FALSE(fps->OnEvent(keyPress('A', true)));
	CSceneNodeAnimatorCameraFPS* clone = static_cast<CSceneNodeAnimatorCameraFPS*>(fps->createClone());
	fps->drop();
	ASSERT_EQ(clone->getKeyMap().size(), 3u);
	EXPECT_EQ(clone->getKeyMap()[2].KeyCode, 'A');
	EXPECT_FLOAT_EQ(clone->getMoveSpeed(), 0.5f);
	// a null array with a count is an empty map
	clone->setKeyMap(nullptr, 5);
	EXPECT_EQ(clone->getKeyMap().size(), 0u);
	EXPECT_FALSE(clone->OnEvent(keyPress(0x26, true)));
	clone->drop();

	CSceneNodeAnimatorCameraFPS defaults(nullptr, 100.f, 500.f, 0.f, other, 0, false);
	ASSERT_EQ(defaults.getKeyMap().size(), 5u);
	const s32 codes[] = {0x26, 0x28, 0x25, 0x27, 0x4A};
	for (u32 i = 0; i < 5; ++i)
	{
		EXPECT_EQ(defaults.getKeyMap()[i].Action, (s32)i);
		EXPECT_EQ(defaults.getKeyMap()[i].KeyCode, codes[i]);
	}
}

TEST_F(CameraControlTest, OrbitStartsSeventyFromTheTargetAndIgnoresOtherNodeKinds)
{
	CSceneNodeAnimatorCameraMaya maya(Cursor, -1500.f, 200.f, 1500.f);
	kvtest::CTestNode* other = new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr);
	maya.animateNode(other, 0);
	EXPECT_EQ(other->getPosition(), vector3df(0, 0, 0));
	other->drop();

	Camera->setTarget(vector3df(5, 6, 7));
	frame(&maya, 0);
	expectNear(Camera->getPosition(), vector3df(75, 6, 7));
	expectNear(Camera->getTarget(), vector3df(5, 6, 7));
	expectNear(Camera->getUpVector(), vector3df(0, 1, 0));
}

TEST_F(CameraControlTest, OrbitDragsFollowThePointerAndCommitAtRelease)
{
	// a quarter of the screen to the left is 90 degrees of orbit
	Camera->setTarget(vector3df(0, 0, 0));
	CSceneNodeAnimatorCameraMaya maya(Cursor, 360.f, 200.f, 100.f);
	frame(&maya, 0);
	maya.OnEvent(mouseAction(ECME_LEFT_DOWN));
	frame(&maya, 0);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.25f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	frame(&maya, 0);
	expectNear(Camera->getPosition(), vector3df(0, 0, 70), 0.01f);
	maya.OnEvent(mouseAction(ECME_LEFT_UP));
	frame(&maya, 0);
	// committed: the pointer moving on changes nothing
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.9f, 0.1f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	frame(&maya, 0);
	expectNear(Camera->getPosition(), vector3df(0, 0, 70), 0.01f);
}

TEST_F(CameraControlTest, OrbitZoomIsHeldAtATenthWhileDraggingAndKeptAtANegativeRelease)
{
	Camera->setTarget(vector3df(0, 0, 0));
	CSceneNodeAnimatorCameraMaya maya(Cursor, 360.f, 200.f, 100.f);
	frame(&maya, 0);
	// left and right together zoom
	maya.OnEvent(mouseAction(ECME_LEFT_DOWN));
	maya.OnEvent(mouseAction(ECME_RIGHT_DOWN));
	frame(&maya, 0);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.9f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	frame(&maya, 0);
	// 70 - 0.4 * 200 is below the floor
	EXPECT_NEAR(Camera->getPosition().X, 0.1f, 1e-4f);
	maya.OnEvent(mouseAction(ECME_LEFT_UP));
	maya.OnEvent(mouseAction(ECME_RIGHT_UP));
	frame(&maya, 0);
	EXPECT_FLOAT_EQ(maya.getCurrentZoom(), 70.f);
	EXPECT_NEAR(Camera->getPosition().X, 70.f, 1e-3f);

	// a release at exactly zero is taken
	maya.setZoomSpeed(280.f);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.5f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	maya.OnEvent(mouseAction(ECME_MIDDLE_DOWN));
	frame(&maya, 0);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.75f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	maya.OnEvent(mouseAction(ECME_MIDDLE_UP));
	frame(&maya, 0);
	EXPECT_EQ(maya.getCurrentZoom(), 0.f);
}

TEST_F(CameraControlTest, OrbitPanSlidesThePivotWithThePointerAndCommitsAtRelease)
{
	Camera->setTarget(vector3df(0, 0, 0));
	CSceneNodeAnimatorCameraMaya maya(Cursor, 360.f, 200.f, 100.f);
	frame(&maya, 0);
	maya.OnEvent(mouseAction(ECME_RIGHT_DOWN));
	frame(&maya, 0);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.6f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	frame(&maya, 0);
	// camera at +X looking at the origin, screen right is -Z: a drag to the right takes
	// the pivot to screen left, by 0.1 * 100, so that the scene follows the pointer
	expectNear(Camera->getTarget(), vector3df(0, 0, 10), 0.01f);
	maya.OnEvent(mouseAction(ECME_RIGHT_UP));
	frame(&maya, 0);
	Cursor->Pos = ruv::core::position2d<ruv::f32>(0.9f, 0.5f);
	maya.OnEvent(mouseAction(ECME_MOVED));
	frame(&maya, 0);
	expectNear(Camera->getTarget(), vector3df(0, 0, 10), 0.01f);
	expectNear(Camera->getPosition(), vector3df(70, 0, 10), 0.01f);
}

TEST_F(CameraControlTest, OrbitEventsAndTheMissingCursorControl)
{
	CSceneNodeAnimatorCameraMaya maya(nullptr);
	EXPECT_FALSE(maya.OnEvent(mouseAction(ECME_WHEEL)));
	EXPECT_FALSE(maya.OnEvent(keyPress(0x26, true)));
	// without a cursor control the mouse position stays and the event is absorbed
	EXPECT_TRUE(maya.OnEvent(mouseAction(ECME_MOVED, 10, 10)));
	EXPECT_TRUE(maya.OnEvent(mouseAction(ECME_MIDDLE_DOWN)));
	EXPECT_TRUE(maya.isMouseKeyDown(1));
	maya.allKeysUp();
	EXPECT_FALSE(maya.isMouseKeyDown(1));
	ISceneNodeAnimator* clone = maya.createClone();
	EXPECT_EQ(clone->getType(), ESNAT_CAMERA_MAYA);
	EXPECT_FLOAT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(clone)->getRotateSpeed(), -1500.f);
	clone->drop();
}

TEST_F(CameraControlTest, EventsReachTheActiveCamerasControlThroughTheSceneManager)
{
	ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(nullptr, 100.f, 1000.f);
	EXPECT_FALSE(Smgr->postEventFromUser(keyPress('Z', true)));
	EXPECT_TRUE(Smgr->postEventFromUser(keyPress(0x26, true)));
	Smgr->update(0);
	Smgr->update(10);
	expectNear(cam->getPosition(), vector3df(0, 0, 10));
}
