// The sun glow and the half sky box, drawn headless and read back.
#include "game/world/CustomSkyBoxSceneNode.h"
#include "game/world/SunGlowSceneNode.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/image/IImage.h"
#include "engine/video/ITexture.h"
#include "tests/game/support/ModelContent.h"

#include <algorithm>

using namespace ruv;

namespace
{

//! The engine's sky box, its vertices readable.
struct PlainSkyBox : scene::CSkyBoxSceneNode
{
	explicit PlainSkyBox(video::ITexture* side) : CSkyBoxSceneNode(nullptr, nullptr, side, side, side, side, -1) {}
	const video::S3DVertex& GetVertex(int i) const { return Vertices[i]; }
};

class SkyNodesTest : public kvtest::ModelContent
{
protected:
	//! A texture of side texels: its upper half one colour, its lower half another.
	video::ITexture* texture(const char* name, s32 side, video::SColor upper, video::SColor lower)
	{
		video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(side, side));
		if (!image)
			return nullptr;
		for (s32 y = 0; y < side; ++y)
			for (s32 x = 0; x < side; ++x)
				image->setPixel((u32)x, (u32)y, y < side / 2 ? upper : lower);
		video::ITexture* t = Driver->addTexture(name, image);
		image->drop();
		return t;
	}

	scene::ICameraSceneNode* camera(const core::vector3df& at, const core::vector3df& target)
	{
		scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, at, target);
		cam->setFOV(core::PI / 2);
		cam->setAspectRatio(1);
		return cam;
	}
};

TEST_F(SkyNodesTest, HalfSkyBoxCutsItsSidesAtTheHorizon)
{
	struct Case
	{
		s32 side;
		f32 cut;
	} cases[] = {{256, 0.5f - 1.f / 384}, {0, 0.5f}};
	for (const Case& c : cases)
	{
		video::ITexture* side = c.side ? texture("side", c.side, video::SColor(255, 0, 0, 255),
											  video::SColor(255, 0, 255, 0))
									   : nullptr;
		CustomSkyBoxSceneNode box(nullptr, side, side, -1);
		PlainSkyBox plain(side);
		for (int i = 0; i < 24; ++i)
		{
			const video::S3DVertex& v = box.GetVertex(i);
			const video::S3DVertex& before = plain.GetVertex(i);
			if (v.Normal.Y != 0)
			{
				EXPECT_EQ(before.Pos, v.Pos) << i;
				EXPECT_EQ(before.TCoords, v.TCoords) << i;
				continue;
			}
			EXPECT_GE(v.Pos.Y, 0.f) << i;
			const bool frontOrBack = v.Normal.Z != 0;
			if (frontOrBack ? before.Pos.Y < 0 : before.Pos.Y >= 0)
				EXPECT_FLOAT_EQ(c.cut, v.TCoords.Y) << i;
			else
				EXPECT_EQ(before.TCoords.Y, v.TCoords.Y) << i;
		}
		if (side)
			Driver->removeTexture(side);
	}
}

TEST_F(SkyNodesTest, HalfSkyBoxShowsTheUpperHalfOfItsSidesAndNothingBelow)
{
	video::ITexture* side = texture("side", 64, video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0));
	ASSERT_NE(nullptr, side);
	CustomSkyBoxSceneNode* box = new CustomSkyBoxSceneNode(nullptr, side, side, -1);
	Smgr->getRootSceneNode()->addChild(box);
	box->drop();
	camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	frame(0, video::SColor(255, 0, 0, 80));
	const kvtest::RGBA above = pixel(Side / 2, Side / 2 + 8);
	EXPECT_GT(above.r, 200) << above;
	EXPECT_LT(above.g, 40) << above;
	// below the horizon: no floor and no lower half of the walls
	const kvtest::RGBA clear{0, 0, 80, 255};
	EXPECT_TRUE(kvtest::near(clear, pixel(Side / 2, Side / 2 - 8), 3)) << pixel(Side / 2, Side / 2 - 8);
	EXPECT_TRUE(kvtest::near(clear, pixel(4, 4), 3)) << pixel(4, 4);
}

TEST_F(SkyNodesTest, SunGlowFollowsTheCameraAndAddsOverWhatLiesBetween)
{
	video::ITexture* glowTexture =
		texture("glow", 4, video::SColor(255, 100, 50, 0), video::SColor(255, 100, 50, 0));
	ASSERT_NE(nullptr, glowTexture);
	SunGlowSceneNode* glow =
		new SunGlowSceneNode(-1, glowTexture, core::vector3df(0, 0, 20), core::dimension2df(16, 16));
	Smgr->getRootSceneNode()->addChild(glow);
	glow->drop();
	EXPECT_STREQ("SunGlow", glow->getName());
	// a lit cube with no light between the camera and the glow
	scene::ISceneNode* cube = Smgr->addCubeSceneNode(4, nullptr, -1, core::vector3df(3, 0, 5));
	camera(core::vector3df(3, 0, 0), core::vector3df(3, 0, 1));
	glow->setVisible(false);
	frame(0);
	const kvtest::RGBA blocker = pixel(Side / 2, Side / 2);
	glow->setVisible(true);
	frame(16);
	EXPECT_EQ(core::vector3df(3, 0, 20), glow->getPosition());
	const kvtest::RGBA both = pixel(Side / 2, Side / 2);
	EXPECT_TRUE(kvtest::near(
		kvtest::RGBA({(uint8_t)std::min(255, blocker.r + 100), (uint8_t)std::min(255, blocker.g + 50), blocker.b, 255}),
		both, 3))
		<< blocker << " " << both;
	cube->remove();
	// without an active camera it stays where it is and its animators wait
	Smgr->setActiveCamera(nullptr);
	scene::ISceneNodeAnimator* fly =
		Smgr->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 0, 0), 100);
	glow->addAnimator(fly);
	fly->drop();
	glow->OnAnimate(50);
	EXPECT_EQ(core::vector3df(3, 0, 20), glow->getPosition());
}

} // namespace
