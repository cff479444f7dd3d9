// A first-person camera driven through the SDL device: key events pushed into SDL's
// queue reach the camera's control through the scene manager, and a finger's motion
// becomes the cursor the control turns by.
#include "engine/device/VezirariDevice.h"
#include "engine/os/ICursorControl.h"
#include "engine/os/SEvent.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "platform/pdk/PDL.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

using namespace ruv;

TEST(CameraDevice, PushedKeysMoveAndFingerMotionTurnsTheFirstPersonCamera)
{
	platform::setPdkLogging(false);
	VezirariDevice* dev = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16, false, false, false,
		nullptr);
	ASSERT_NE(dev, nullptr);
	scene::ISceneManager* smgr = dev->getSceneManager();
	scene::ICameraSceneNode* cam = smgr->addCameraSceneNodeFPS(nullptr, 100.f, 1000.f);
	smgr->update(0);

	SDL_Event down{};
	down.type = SDL_KEYDOWN;
	down.key.state = SDL_PRESSED;
	down.key.keysym.sym = SDLK_UP;
	ASSERT_EQ(SDL_PushEvent(&down), 0);
	ASSERT_TRUE(dev->run());
	smgr->update(10);
	EXPECT_NEAR(cam->getPosition().Z, 10.f, 1e-4f);
	EXPECT_NEAR(cam->getPosition().X, 0.f, 1e-4f);

	SDL_Event up = down;
	up.type = SDL_KEYUP;
	up.key.state = SDL_RELEASED;
	ASSERT_EQ(SDL_PushEvent(&up), 0);
	// a finger at the landscape point (360, 160), a quarter screen right of the middle
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 320 - 160;
	motion.motion.y = 360;
	ASSERT_EQ(SDL_PushEvent(&motion), 0);
	ASSERT_TRUE(dev->run());
	EXPECT_NEAR(dev->getCursorControl()->getRelativePosition().X, 0.75f, 1e-3f);

	// the device posts no pointer events of its own: the control reads the cursor when told it moved
	SEvent moved{};
	moved.EventType = EET_MOUSE_INPUT_EVENT;
	moved.MouseInput.Event = 6;
	EXPECT_TRUE(smgr->postEventFromUser(moved));
	smgr->update(10);
	const core::vector3df view = cam->getTarget() - cam->getPosition();
	// 25 degrees to the right, and no further step forward
	EXPECT_NEAR(cam->getPosition().Z, 10.f, 1e-4f);
	EXPECT_LT(view.X, -40.f);
	dev->drop();
}
