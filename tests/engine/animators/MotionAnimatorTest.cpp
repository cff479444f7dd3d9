#include "engine/animators/CSceneNodeAnimatorFlyCircle.h"
#include "engine/animators/CSceneNodeAnimatorFlyStraight.h"
#include "engine/animators/CSceneNodeAnimatorFollowSpline.h"
#include "engine/animators/CSceneNodeAnimatorRotation.h"
#include "engine/animators/CSceneNodeAnimatorTexture.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/CameraEvents.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;
using kvtest::expectNear;

namespace
{

class MotionAnimatorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		os::Timer::setTime(0);
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Node = new (EMH_DEFAULT) kvtest::CTestNode(Smgr->getRootSceneNode(), Smgr);
	}
	void TearDown() override
	{
		Node->drop();
		Smgr->drop();
		Driver->drop();
	}
	vector3df at(ISceneNodeAnimator* a, u32 t)
	{
		a->animateNode(Node, t);
		return Node->getPosition();
	}

	kvtest::CFrameDriver* Driver;
	CSceneManager* Smgr;
	kvtest::CTestNode* Node;
};

core::array<vector3df> points(std::initializer_list<vector3df> list)
{
	core::array<vector3df> a;
	for (const vector3df& p : list)
		a.push_back(p);
	return a;
}

} // namespace

TEST_F(MotionAnimatorTest, FlyCircleBasesStartAndLoadedDirection)
{
	struct Case
	{
		vector3df direction, u, v;
	};
	const Case cases[] = {
		{vector3df(0, 1, 0), vector3df(-1, 0, 0), vector3df(0, 0, -1)},
		{vector3df(1, 0, 0), vector3df(0, -1, 0), vector3df(0, 0, 1)},
		{vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(0, 0, 0)},
	};
	for (const Case& c : cases)
	{
		CSceneNodeAnimatorFlyCircle a(100, vector3df(1, 2, 3), 10.f, 0.001f, c.direction);
		expectNear(a.getBasisU(), c.u);
		expectNear(a.getBasisV(), c.v);
		expectNear(at(&a, 100), vector3df(1, 2, 3) + c.u * 10.f);
		// a quarter turn later the node is on the V side
		expectNear(at(&a, 100 + 1571), vector3df(1, 2, 3) + c.v * 10.f, 0.01f);
	}

	// loaded: a near-zero direction becomes +Y and the angle counts from time 0
	io::CAttributes in;
	in.addVector3d("Center", vector3df(0, 0, 0));
	in.addFloat("Radius", 5.f);
	in.addFloat("Speed", 0.001f);
	in.addVector3d("Direction", vector3df(1e-7f, 0, -1e-7f));
	CSceneNodeAnimatorFlyCircle loaded(5000, vector3df(9, 9, 9), 1.f, 1.f, vector3df(1, 0, 0));
	loaded.deserializeAttributes(&in);
	expectNear(loaded.getBasisU(), vector3df(-1, 0, 0));
	expectNear(at(&loaded, 0), vector3df(-5, 0, 0));
}

TEST_F(MotionAnimatorTest, FlyStraightEndsLoopsAndSurvivesAWayOfNoTime)
{
	CSceneNodeAnimatorFlyStraight once(vector3df(0, 0, 0), vector3df(100, 0, 0), 1000, false, 50);
	CSceneNodeAnimatorFlyStraight loop(vector3df(0, 0, 0), vector3df(100, 0, 0), 1000, true, 50);
	struct Case
	{
		u32 t;
		f32 onceX, loopX;
	};
	// times before the start count as the start
	const Case cases[] = {{50, 0, 0}, {550, 50, 50}, {1050, 100, 0}, {1300, 100, 25}, {40, 0, 0},
		{50 + 0x80000000u, 0, 0}};
	for (const Case& c : cases)
	{
		EXPECT_NEAR(at(&once, c.t).X, c.onceX, 1e-3f) << c.t;
		EXPECT_NEAR(at(&loop, c.t).X, c.loopX, 1e-3f) << c.t;
	}

	CSceneNodeAnimatorFlyStraight still(vector3df(3, 3, 3), vector3df(3, 3, 3), 1000, true, 0);
	expectNear(at(&still, 700), vector3df(3, 3, 3));
	CSceneNodeAnimatorFlyStraight instant(vector3df(1, 2, 3), vector3df(100, 0, 0), 0, true, 0);
	for (u32 t : {0u, 1u, 12345u})
	{
		const vector3df p = at(&instant, t);
		EXPECT_TRUE(std::isfinite(p.X));
		expectNear(p, vector3df(1, 2, 3));
	}
	CSceneNodeAnimatorFlyStraight instantOnce(vector3df(1, 2, 3), vector3df(100, 0, 0), 0, false, 0);
	expectNear(at(&instantOnce, 0), vector3df(100, 0, 0));
}

TEST_F(MotionAnimatorTest, RotationTurnsTheNodeWithoutScalingIt)
{
	const core::quaternion r(vector3df(0.3f, 0, 0));
	CSceneNodeAnimatorRotation a(0, r);
	a.animateNode(Node, 10);
	EXPECT_TRUE(Node->getRotation().equals(r, 1e-6f));
	// the same time again changes nothing
	a.animateNode(Node, 10);
	EXPECT_TRUE(Node->getRotation().equals(r, 1e-6f));
	a.animateNode(Node, 20);
	EXPECT_TRUE(Node->getRotation().equals(core::quaternion(vector3df(0.6f, 0, 0)), 1e-5f));

	// the factory's 0.3 rad per 10 ms for a second: a turn of 30 rad, and the node keeps its size
	CSceneNodeAnimatorRotation b(0, r);
	Node->setRotation(core::quaternion());
	for (u32 t = 16; t <= 1000; t += 16)
		b.animateNode(Node, t);
	b.animateNode(Node, 1000);
	const core::quaternion& q = Node->getRotation();
	EXPECT_NEAR(q.dotProduct(q), 1.f, 1e-5f);
	EXPECT_TRUE(q.equals(core::quaternion(vector3df(std::fmod(30.f, 2 * core::PI), 0, 0)), 1e-3f) ||
		q.equals(core::quaternion(vector3df(std::fmod(30.f, 2 * core::PI), 0, 0)) * -1.f, 1e-3f));
	const core::matrix4& m = Node->getRelativeTransformation();
	EXPECT_NEAR(vector3df(m[0], m[1], m[2]).getLength(), 1.f, 1e-4f);
	EXPECT_NEAR(vector3df(m[4], m[5], m[6]).getLength(), 1.f, 1e-4f);
}

TEST_F(MotionAnimatorTest, DeletionQueuesAfterItsTimeUnlessEditing)
{
	os::Timer::setTime(1000);
	ISceneNodeAnimator* del = Smgr->createDeleteAnimator(500);
	del->animateNode(Node, 1500);
	Smgr->drawAll();
	EXPECT_EQ(Node->getParent(), Smgr->getRootSceneNode());
	Smgr->getParameters()->setAttribute("RUV_Editor", true);
	del->animateNode(Node, 1501);
	Smgr->drawAll();
	EXPECT_EQ(Node->getParent(), Smgr->getRootSceneNode());
	Smgr->getParameters()->setAttribute("RUV_Editor", false);
	ISceneNodeAnimator* clone = del->createClone();
	del->drop();
	clone->animateNode(Node, 1501);
	Smgr->drawAll();
	EXPECT_EQ(Node->getParent(), nullptr);
	clone->drop();
}

TEST_F(MotionAnimatorTest, FollowSplinePassesItsPointsAndCloses)
{
	const core::array<vector3df> pts = points({vector3df(0, 0, 0), vector3df(10, 0, 0), vector3df(10, 10, 0)});
	CSceneNodeAnimatorFollowSpline a(1000, pts, 1.f, 0.5f);
	struct Case
	{
		u32 t;
		vector3df p;
	};
	const Case cases[] = {{1000, pts[0]}, {2000, pts[1]}, {3000, pts[2]}, {4000, pts[0]}, {5000, pts[1]},
		{500, pts[0]}};
	for (const Case& c : cases)
		expectNear(at(&a, c.t), c.p, 1e-3f);
	// Catmull-Rom at the middle of the closing segment: (p2 + p0) / 2 + (p2 - p1 + p0 - p1... ) / 8
	const vector3df mid = pts[2] * 0.5f + pts[0] * 0.5f + ((pts[0] - pts[1]) - (pts[1] - pts[2])) * 0.5f * 0.125f;
	expectNear(at(&a, 3500), mid, 1e-3f);

	// two points: both tangents vanish, so the node eases between them whatever the tightness
	CSceneNodeAnimatorFollowSpline two(0, points({vector3df(0, 0, 0), vector3df(8, 0, 0)}), 1.f, 3.f);
	expectNear(at(&two, 500), vector3df(4, 0, 0));
	expectNear(at(&two, 250), vector3df(8 * (-2 * 0.015625f + 3 * 0.0625f), 0, 0));

	// a negative speed: segment -1 is 0xFFFFFFFF, modulo 3 is 0
	CSceneNodeAnimatorFollowSpline back(0, pts, -1.f, 0.f);
	vector3df p;
	ASSERT_TRUE(back.getPointAt(-0.5f, p));
	expectNear(p, (pts[0] + pts[1]) * 0.5f);
}

TEST_F(MotionAnimatorTest, FollowSplineHugeAndUndefinedTimesKeepTheNodeInPlace)
{
	const core::array<vector3df> pts = points({vector3df(0, 0, 0), vector3df(10, 0, 0), vector3df(10, 10, 0)});
	CSceneNodeAnimatorFollowSpline a(0, pts, 1.f, 0.5f);
	vector3df p;
	// whole numbers past the 32-bit range: reduced modulo 2^32 (2^40 is 0 modulo 2^32)
	ASSERT_TRUE(a.getPointAt(1099511627776.f, p));
	expectNear(p, pts[0]);
	ASSERT_TRUE(a.getPointAt(-1099511627776.f, p));
	expectNear(p, pts[0]);
	// 2^32 + 1024: pattern 1024, segment 1
	ASSERT_TRUE(a.getPointAt(4294968320.f, p));
	expectNear(p, pts[1]);
	p.set(7, 7, 7);
	EXPECT_FALSE(a.getPointAt(std::numeric_limits<f32>::quiet_NaN(), p));
	EXPECT_FALSE(a.getPointAt(std::numeric_limits<f32>::infinity(), p));
	expectNear(p, vector3df(7, 7, 7));

	CSceneNodeAnimatorFollowSpline fast(0, pts, 3e38f, 0.5f);
	Node->setPosition(vector3df(1, 1, 1));
	fast.animateNode(Node, 100000);
	expectNear(Node->getPosition(), vector3df(1, 1, 1));
	fast.animateNode(nullptr, 1);
}

TEST_F(MotionAnimatorTest, FollowSplineAttributesWithSparePointAndGap)
{
	const core::array<vector3df> pts = points({vector3df(1, 0, 0), vector3df(2, 0, 0), vector3df(3, 0, 0)});
	CSceneNodeAnimatorFollowSpline a(0, pts, 2.f, 0.25f);
	io::SAttributeReadWriteOptions editor{2};
	io::CAttributes out;
	a.serializeAttributes(&out, &editor);
	ASSERT_EQ(out.getAttributeCount(), 6);
	EXPECT_EQ(out.getAttributeAsVector3d("Point4"), vector3df(0, 0, 0));

	CSceneNodeAnimatorFollowSpline b(0, points({}), 1.f, 1.f);
	b.deserializeAttributes(&out, &editor);
	EXPECT_EQ(b.getPoints().size(), 3u);
	b.deserializeAttributes(&out);
	EXPECT_EQ(b.getPoints().size(), 4u);

	io::CAttributes gap;
	gap.addVector3d("Point1", vector3df(1, 1, 1));
	gap.addVector3d("Point2", vector3df(2, 2, 2));
	gap.addVector3d("Point4", vector3df(4, 4, 4));
	gap.addVector3d("Point01", vector3df(9, 9, 9));
	gap.addVector3d("Point1", vector3df(8, 8, 8));
	b.deserializeAttributes(&gap);
	ASSERT_EQ(b.getPoints().size(), 2u);
	EXPECT_EQ(b.getPoints()[0], vector3df(1, 1, 1));
	EXPECT_EQ(b.getPoints()[1], vector3df(2, 2, 2));
}

TEST_F(MotionAnimatorTest, EveryStockAnimatorIgnoresANullNode)
{
	core::array<video::ITexture*> textures;
	textures.push_back(nullptr);
	ISceneNodeAnimator* all[] = {Smgr->createFlyCircleAnimator(vector3df(0, 0, 0), 1.f, 1.f, vector3df(0, 1, 0)),
		Smgr->createFlyStraightAnimator(vector3df(0, 0, 0), vector3df(1, 1, 1), 10, true),
		Smgr->createFollowSplineAnimator(0, points({vector3df(0, 0, 0), vector3df(1, 0, 0)}), 1.f, 0.5f),
		Smgr->createRotationAnimator(vector3df(0.3f, 0, 0)), Smgr->createTextureAnimator(textures, 10, true),
		Smgr->createDeleteAnimator(0),
		Smgr->createCollisionResponseAnimator(nullptr, nullptr, vector3df(1, 1, 1), vector3df(0, -1, 0),
			vector3df(0, 0, 0), 0.0005f)};
	for (ISceneNodeAnimator* a : all)
	{
		a->animateNode(nullptr, 0);
		a->animateNode(nullptr, 100);
		a->drop();
	}
	ISceneNodeAnimatorFactory* f = Smgr->getDefaultSceneNodeAnimatorFactory();
	for (s32 type : {ESNAT_CAMERA_FPS, ESNAT_CAMERA_MAYA})
	{
		ISceneNodeAnimator* a = f->createSceneNodeAnimator((ESCENE_NODE_ANIMATOR_TYPE)type, nullptr);
		a->animateNode(nullptr, 100);
		a->drop();
	}
}

TEST_F(MotionAnimatorTest, ElapsedTimeRunsOnAcrossTheClocksWrapAround)
{
	// made by the manager just before the engine timer wraps, driven just after it
	os::Timer::setTime(0xFFFFFF00u);
	ISceneNodeAnimator* line = Smgr->createFlyStraightAnimator(vector3df(0, 0, 0), vector3df(1000, 0, 0), 1000, false);
	core::array<video::ITexture*> textures;
	for (int i = 0; i < 3; ++i)
		textures.push_back(nullptr);
	CSceneNodeAnimatorTexture* tex = static_cast<CSceneNodeAnimatorTexture*>(
		Smgr->createTextureAnimator(textures, 100, false));
	CSceneNodeAnimatorFollowSpline spline(0xFFFFFF00u, points({vector3df(0, 0, 0), vector3df(10, 0, 0)}), 1.f, 0.f);
	// 0x100 after the wrap is 512 ms after the start
	EXPECT_NEAR(at(line, 0x100).X, 512.f, 1e-3f);
	EXPECT_EQ(tex->getIndexAt(0x100), 2);
	EXPECT_EQ(tex->getIndexAt(0x0), 2);
	EXPECT_EQ(tex->getIndexAt(0xFFFFFF00u + 150), 1);
	expectNear(at(&spline, 0x100 + 488), vector3df(10, 0, 0));
	line->drop();
	tex->drop();
}
