#include "engine/scene/CCameraSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruv;
using namespace ruv::scene;
using kvtest::CTestAnimator;

namespace
{

bool finite(const core::matrix4& m)
{
	for (int i = 0; i < 16; ++i)
		if (!std::isfinite(m[i]))
			return false;
	return true;
}

} // namespace

TEST(CameraSceneNode, ViewMatrixLooksFromTheCameraAtItsTarget)
{
	CCameraSceneNode* cam = new (EMH_DEFAULT) CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0,
		100));
	cam->OnRegisterSceneNode();
	const core::matrix4& v = cam->getViewMatrix();
	// x = (-1, 0, 0), y = (0, 1, 0), z = (0, 0, 1) in columns 0 to 2
	const f32 e[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(v[i], e[i]) << i;

	// from (1, 2, 3) the translation undoes the camera position along each axis
	cam->setPosition(core::vector3df(1, 2, 3));
	cam->setTarget(core::vector3df(1, 2, 103));
	cam->updateAbsolutePosition();
	cam->OnRegisterSceneNode();
	EXPECT_EQ(v[12], 1.f);
	EXPECT_EQ(v[13], -2.f);
	EXPECT_EQ(v[14], -3.f);

	// looking straight along the up vector shifts the up vector for the frame
	cam->setTarget(core::vector3df(1, 50, 3));
	cam->OnRegisterSceneNode();
	EXPECT_TRUE(finite(v));
	EXPECT_EQ(v[8], -1.f); // the side axis of the shifted up vector
	EXPECT_EQ(cam->getUpVector(), core::vector3df(0, 1, 0));
	cam->drop();
}

TEST(CameraSceneNode, ProjectionFromTheDefaultsAndFromTheMagnification)
{
	CCameraSceneNode* cam = new (EMH_DEFAULT) CCameraSceneNode(-1);
	const core::matrix4& p = cam->getProjectionMatrix();
	EXPECT_NEAR(p[5], 1.3763819f, 1e-6f);
	EXPECT_NEAR(p[0], 1.0322864f, 1e-6f);
	EXPECT_EQ(p[10], 3000.f / 2999.f);
	EXPECT_EQ(p[14], -3000.f / 2999.f);
	EXPECT_EQ(p[11], 1.f);
	EXPECT_EQ(p[15], 0.f);

	// an orthogonal camera rebuilds an orthographic projection from its magnification
	core::matrix4 given;
	given[0] = 9.f;
	cam->setProjectionMatrix(given, true);
	EXPECT_EQ(p[0], 9.f);
	cam->setMAG(2.f);
	EXPECT_TRUE(cam->isOrthogonal());
	EXPECT_EQ(p[0], 2.f / (2.f * 2.f * cam->getAspectRatio()));
	EXPECT_EQ(p[5], 0.5f);
	EXPECT_EQ(p[15], 1.f);
	EXPECT_EQ(p[11], 0.f);
	cam->drop();
}

TEST(CameraSceneNode, AspectRatioFollowsTheRenderTargetAndKeepsFourThirdsForAnEmptyOne)
{
	kvtest::CFrameDriver* driver = new (EMH_DEFAULT) kvtest::CFrameDriver(nullptr, 480, 320);
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, nullptr, nullptr);
	ICameraSceneNode* cam = smgr->addCameraSceneNode();
	EXPECT_EQ(cam->getAspectRatio(), 1.5f);

	// a render target of height 0 would make the projection and the frustum NaN
	driver->TargetSize = core::dimension2d<s32>(480, 0);
	ICameraSceneNode* flat = smgr->addCameraSceneNode();
	EXPECT_EQ(flat->getAspectRatio(), 4.f / 3.f);
	smgr->drawAll();
	EXPECT_TRUE(finite(flat->getProjectionMatrix()));
	EXPECT_TRUE(std::isfinite(flat->getViewFrustum()->planes[SViewFrustum::VF_LEFT_PLANE].d));

	// the aspect ratio is not read from attributes: it is the target's
	driver->TargetSize = core::dimension2d<s32>(300, 100);
	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
	cam->setAspectRatio(2.f);
	cam->serializeAttributes(attr);
	EXPECT_EQ(attr->getAttributeAsFloat("Aspect"), 2.f);
	cam->deserializeAttributes(attr);
	EXPECT_EQ(cam->getAspectRatio(), 3.f);
	attr->drop();
	smgr->drop();
	driver->drop();
}

TEST(CameraSceneNode, FrustumPlanesFaceOutOfTheViewVolume)
{
	CCameraSceneNode* cam = new (EMH_DEFAULT) CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0,
		100));
	cam->OnRegisterSceneNode();
	const SViewFrustum* f = cam->getViewFrustum();
	for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
	{
		EXPECT_NEAR(f->planes[i].normal.getLength(), 1.f, 1e-5f) << i;
		EXPECT_LT(f->planes[i].getDistanceTo(core::vector3df(0, 0, 50)), 0.f) << i;
	}
	EXPECT_GT(f->planes[SViewFrustum::VF_NEAR_PLANE].getDistanceTo(core::vector3df(0, 0, -5)), 0.f);
	EXPECT_GT(f->planes[SViewFrustum::VF_FAR_PLANE].getDistanceTo(core::vector3df(0, 0, 3500)), 0.f);
	// the box holds the camera and the far corners
	EXPECT_TRUE(f->boundingBox.isPointInside(core::vector3df(0, 0, 0)));
	EXPECT_NEAR(f->boundingBox.maxCorner.Z, 3000.f, 1.f);
	EXPECT_GT(f->boundingBox.maxCorner.X, 2000.f);
	cam->drop();
}

TEST(CameraSceneNode, EventsReachOnlyReceivingAnimatorsUntilOneAbsorbsThem)
{
	CCameraSceneNode* cam = new (EMH_DEFAULT) CCameraSceneNode(-1);
	CTestAnimator* deaf = new (EMH_DEFAULT) CTestAnimator();
	CTestAnimator* first = new (EMH_DEFAULT) CTestAnimator();
	CTestAnimator* second = new (EMH_DEFAULT) CTestAnimator();
	first->Receiver = second->Receiver = true;
	for (CTestAnimator* a : {deaf, first, second})
	{
		cam->addAnimator(a);
		a->drop();
	}
	SEvent e{};
	EXPECT_FALSE(cam->OnEvent(e));
	EXPECT_EQ(deaf->Events + first->Events + second->Events, 2);
	first->Absorb = true;
	EXPECT_TRUE(cam->OnEvent(e));
	EXPECT_EQ(second->Events, 1);
	cam->setInputReceiverEnabled(false);
	EXPECT_FALSE(cam->OnEvent(e));
	EXPECT_EQ(first->Events, 2);
	cam->drop();
}

TEST(CameraSceneNode, AnimatorThatRemovesItselfOnAnEventLeavesTheOthersAsked)
{
	// an animator that leaves its camera while it handles the event
	class CLeaving : public CTestAnimator
	{
	public:
		explicit CLeaving(ISceneNode* cam) : Camera(cam) { Receiver = true; }
		bool OnEvent(const SEvent& e) override
		{
			Camera->removeAnimator(this);
			return CTestAnimator::OnEvent(e);
		}
		ISceneNode* Camera;
	};
	CCameraSceneNode* cam = new (EMH_DEFAULT) CCameraSceneNode(-1);
	CLeaving* leaving = new (EMH_DEFAULT) CLeaving(cam);
	CTestAnimator* next = new (EMH_DEFAULT) CTestAnimator();
	next->Receiver = true;
	cam->addAnimator(leaving);
	cam->addAnimator(next);
	leaving->drop();
	SEvent e{};
	EXPECT_FALSE(cam->OnEvent(e));
	EXPECT_EQ(next->Events, 1);
	EXPECT_EQ(cam->getAnimators().size(), 1u);
	next->drop();
	cam->drop();
}
