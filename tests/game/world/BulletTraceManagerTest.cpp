// Bullet tracers: their paths and steps, and all of them drawn additively in one call.
#include "game/world/BulletTraceManager.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/gl/GLFunctions.h"
#include "tests/game/support/ModelContent.h"

#include <cstdlib>

using namespace ruv;

namespace
{

class BulletTraceManagerTest : public kvtest::ModelContent
{
protected:
	void SetUp() override
	{
		ModelContent::SetUp();
		if (!Smgr)
			return;
		Tracers = new BulletTraceManager();
		Smgr->getRootSceneNode()->addChild(Tracers);
		Source = Smgr->addEmptySceneNode();
		Source->grab();
		aim(core::vector3df(0, 0, 0));
	}

	void TearDown() override
	{
		if (Tracers)
		{
			Tracers->remove();
			Tracers->drop();
		}
		if (Source)
			Source->drop();
		ModelContent::TearDown();
	}

	void aim(const core::vector3df& from)
	{
		Source->setPosition(from);
		Source->updateAbsolutePosition(false);
	}

	//! A camera at (0, 0, -10) looking down +z with a square quarter-turn view.
	void camera()
	{
		scene::ICameraSceneNode* cam =
			Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
		cam->setFOV(core::PI / 2);
		cam->setAspectRatio(1);
	}

	//! Retires every tracer, then fires one as long as its path from the source to
	//! (500, 0, 0): drawn once, spanning the whole path, by the next frame.
	void shoot()
	{
		while (Tracers->GetCount())
			Tracers->OnAnimate(0);
		Tracers->PlayBulletTrace(Source, core::vector3df(500, 0, 0), 4, 1000);
	}

	BulletTraceManager* Tracers = nullptr;
	scene::ISceneNode* Source = nullptr;
};

TEST_F(BulletTraceManagerTest, PathsStepsAndRetirement)
{
	std::srand(7);
	// a 1000-unit path: a quarter per step; a 10-unit tracer starts between -0.2375 and 0.01
	Tracers->PlayBulletTrace(Source, core::vector3df(1000, 0, 0), 2, 10);
	const BulletTraceManager::BulletTrace& t = Tracers->GetTrace(0);
	EXPECT_FLOAT_EQ(0.25f, t.speed);
	EXPECT_FLOAT_EQ(0.01f, t.length);
	EXPECT_GE(t.head, -0.2375f - 1e-6f);
	EXPECT_LE(t.head, 0.01f);
	int steps = 0;
	while (Tracers->GetCount() && steps < 10)
	{
		Tracers->OnAnimate(0);
		++steps;
	}
	EXPECT_TRUE(steps == 4 || steps == 5) << steps;
	// longer than its path: the end is pushed out, the tracer is the whole path
	Tracers->PlayBulletTrace(Source, core::vector3df(0, 0, 400), 2, 1000);
	EXPECT_EQ(core::vector3df(0, 0, 1000), Tracers->GetTrace(0).end);
	EXPECT_FLOAT_EQ(1.f, Tracers->GetTrace(0).length);
	EXPECT_FLOAT_EQ(0.749f, Tracers->GetTrace(0).head);
	Tracers->OnAnimate(0);
	EXPECT_EQ(1, Tracers->GetCount());
	Tracers->OnAnimate(0);
	EXPECT_EQ(0, Tracers->GetCount());
}

TEST_F(BulletTraceManagerTest, NinthTracerAndPathsOfNoLengthAreDroppedAndSourcesHeld)
{
	const s32 refs = Source->getReferenceCount();
	// no path: no direction, no tracer
	Tracers->PlayBulletTrace(Source, core::vector3df(0, 0, 0), 2, 10);
	Tracers->PlayBulletTrace(nullptr, core::vector3df(1, 0, 0), 2, 10);
	EXPECT_EQ(0, Tracers->GetCount());
	for (int i = 0; i < 9; ++i)
		Tracers->PlayBulletTrace(Source, core::vector3df(1000.f * (i + 1), 0, 0), 2, 10);
	EXPECT_EQ(8, Tracers->GetCount());
	EXPECT_EQ(refs + 8, Source->getReferenceCount());
	// the 1000-unit tracer is through in five steps, the longer ones are not: the
	// last tracer moves into its slot
	const core::vector3df lastEnd = Tracers->GetTrace(7).end;
	for (int i = 0; i < 5; ++i)
		Tracers->OnAnimate(0);
	ASSERT_EQ(7, Tracers->GetCount());
	EXPECT_EQ(lastEnd, Tracers->GetTrace(0).end);
	EXPECT_EQ(refs + Tracers->GetCount(), Source->getReferenceCount());
	// the source outlives its scene while tracers follow it
	Source->remove();
	Tracers->PlayBulletTrace(Source, core::vector3df(0, 0, 100000), 2, 10);
	while (Tracers->GetCount())
		Tracers->OnAnimate(0);
	EXPECT_EQ(refs - 1, Source->getReferenceCount());
}

TEST_F(BulletTraceManagerTest, TracersAreDrawnAdditivelyInOneCallAndFollowTheirSource)
{
	camera();
	aim(core::vector3df(-500, 0, 0));
	// three tracers as long as their paths: after one step each spans its whole path
	Tracers->PlayBulletTrace(Source, core::vector3df(500, 0, 0), 4, 1000);
	Tracers->PlayBulletTrace(Source, core::vector3df(500, 0, 0), 4, 1000);
	Tracers->PlayBulletTrace(Source, core::vector3df(500, 0, 0), 4, 1000);
	ASSERT_EQ(3, Tracers->GetCount());
	video::CGLCallCounter counter;
	frame(0, video::SColor(255, 0, 0, 0));
	EXPECT_EQ(1u, counter.drawCalls());
	// the camera-facing triangle hangs below the path, widening toward the front
	const kvtest::RGBA lit = pixel(Side / 2, Side / 2 - 3);
	EXPECT_GT(lit.r, 100) << lit;
	EXPECT_EQ(lit.r, lit.g) << lit;
	EXPECT_EQ(kvtest::RGBA({0, 0, 0, 255}), pixel(Side / 2, Side / 2 + 3));
	// additive: one tracer over another background adds to it
	shoot();
	frame(0, video::SColor(255, 0, 0, 0));
	const kvtest::RGBA one = pixel(Side / 2, Side / 2 - 3);
	shoot();
	frame(0, video::SColor(255, 40, 30, 20));
	const kvtest::RGBA over = pixel(Side / 2, Side / 2 - 3);
	EXPECT_TRUE(kvtest::near(kvtest::RGBA({(uint8_t)(one.r + 40), (uint8_t)(one.g + 30), (uint8_t)(one.b + 20), 255}),
		over, 4))
		<< one << " " << over;
	// the source moves up 8 units: its tracer moves with it
	shoot();
	aim(core::vector3df(-500, 8, 0));
	frame(0, video::SColor(255, 0, 0, 0));
	EXPECT_EQ(kvtest::RGBA({0, 0, 0, 255}), pixel(Side / 2, Side / 2 - 3));
	EXPECT_GT(pixel(Side / 2, Side / 2 + Side / 2 * 8 / 10 - 3).r, 100);
}

} // namespace
