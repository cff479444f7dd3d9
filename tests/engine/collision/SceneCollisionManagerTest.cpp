#include "engine/collision/CSceneCollisionManager.h"
#include "engine/collision/CTriangleSelector.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "tests/engine/support/CollisionMesh.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace ruv;
using namespace ruv::scene;
using core::line3df;
using core::triangle3df;
using core::vector3df;
using kvtest::makeCollisionMesh;

namespace
{

//! A selector over the triangles given, in that order, placed by no node.
CTriangleSelector* selectorOf(const std::vector<triangle3df>& tris, SMesh** keep)
{
	std::vector<float> p;
	std::vector<u32> idx;
	for (const triangle3df& t : tris)
	{
		// stored winding is the reverse of the index order
		const u32 b = (u32)p.size() / 3;
		for (const vector3df* v : {&t.cornerC, &t.cornerB, &t.cornerA})
			p.insert(p.end(), {v->X, v->Y, v->Z});
		idx.insert(idx.end(), {b, b + 1, b + 2});
	}
	*keep = makeCollisionMesh(0, p, idx);
	return new (EMH_DEFAULT) CTriangleSelector(*keep, nullptr);
}

//! Answers more triangles than it was given room for.
class COverclaimingSelector : public CTriangleSelector
{
public:
	explicit COverclaimingSelector(const IMesh* mesh) : CTriangleSelector(mesh, nullptr) {}
	using CTriangleSelector::getTriangles;
	void getTriangles(triangle3df* t, s32 size, s32& out, const line3df& line, const core::matrix4* m) const override
	{
		CTriangleSelector::getTriangles(t, size, out, m);
		out = 1000;
	}
	void getTriangles(triangle3df* t, s32 size, s32& out, const core::aabbox3df& box,
		const core::matrix4* m) const override
	{
		CTriangleSelector::getTriangles(t, size, out, m);
		out = 1000;
	}
};

class SceneCollisionManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver(nullptr, 480, 320);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Coll = Smgr->getSceneCollisionManager();
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}

	ICameraSceneNode* camera(const vector3df& pos, const vector3df& target)
	{
		ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, pos, target);
		cam->updateAbsolutePosition();
		cam->OnRegisterSceneNode();
		return cam;
	}

	kvtest::CFrameDriver* Driver;
	CSceneManager* Smgr;
	ISceneCollisionManager* Coll;
};

const triangle3df Floor(vector3df(-1000, 0, -1000), vector3df(1000, 0, -1000), vector3df(0, 0, 1000));

} // namespace

TEST_F(SceneCollisionManagerTest, CollisionPointIsTheNearestHitInsideTheSegment)
{
	// a small triangle far below comes first; the large floor nearer the start still wins
	SMesh* mesh;
	const triangle3df small(vector3df(-1, -50, -1), vector3df(1, -50, -1), vector3df(0, -50, 1));
	CTriangleSelector* sel = selectorOf({small, Floor}, &mesh);
	vector3df hit;
	triangle3df tri;
	ASSERT_TRUE(Coll->getCollisionPoint(line3df(0, 10, 0, 0, -100, 0), sel, hit, tri));
	EXPECT_EQ(hit, vector3df(0, 0, 0));
	EXPECT_EQ(tri, Floor);

	// the ends of the segment and a zero-length segment hit nothing
	struct Case
	{
		line3df ray;
		bool hits;
	};
	const Case cases[] = {
		{line3df(0, 10, 0, 0, 0, 0), false},
		{line3df(0, 0, 0, 0, 10, 0), false},
		{line3df(0, -10, 0, 0, -10, 0), false},
		{line3df(0, 10, 0, 0, 1, 0), false},
		{line3df(0, -49, 0, 0, -51, 0), true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Coll->getCollisionPoint(c.ray, sel, hit, tri), c.hits) << c.ray.start.Y << " " << c.ray.end.Y;
	EXPECT_FALSE(Coll->getCollisionPoint(line3df(0, 10, 0, 0, -100, 0), nullptr, hit, tri));
	sel->drop();

	// a selector answering more than the room it was given is read only as far as the room
	COverclaimingSelector* liar = new (EMH_DEFAULT) COverclaimingSelector(mesh);
	EXPECT_TRUE(Coll->getCollisionPoint(line3df(0, 10, 0, 0, -100, 0), liar, hit, tri));
	bool falling = false;
	Coll->getCollisionResultPosition(liar, vector3df(0, 5, 0), vector3df(1, 1, 1), vector3df(0, -1, 0), tri,
		falling);
	liar->drop();
	mesh->drop();
}

TEST_F(SceneCollisionManagerTest, PickingRayRunsFromTheCameraToTheFarRectangle)
{
	ICameraSceneNode* cam = camera(vector3df(0, 0, 0), vector3df(0, 0, 100));
	const SViewFrustum* f = cam->getViewFrustum();
	const vector3df farLeftUp = SViewFrustum::getCorner(f->planes[SViewFrustum::VF_FAR_PLANE],
		f->planes[SViewFrustum::VF_TOP_PLANE], f->planes[SViewFrustum::VF_LEFT_PLANE]);

	line3df ray = Coll->getRayFromScreenCoordinates(core::position2d<s32>(0, 0));
	EXPECT_EQ(ray.start, vector3df(0, 0, 0));
	EXPECT_EQ(ray.end, farLeftUp);
	ray = Coll->getRayFromScreenCoordinates(core::position2d<s32>(240, 160), cam);
	EXPECT_NEAR(ray.end.X, 0.f, 0.01f);
	EXPECT_NEAR(ray.end.Y, 0.f, 0.01f);
	EXPECT_NEAR(ray.end.Z, 3000.f, 1.f);
	// looking along +Z with up +Y, screen left is +X and screen down −Y
	ray = Coll->getRayFromScreenCoordinates(core::position2d<s32>(480, 320));
	EXPECT_NEAR(ray.end.X, -farLeftUp.X, 0.5f);
	EXPECT_NEAR(ray.end.Y, -farLeftUp.Y, 0.5f);
	EXPECT_GT(farLeftUp.X, 0.f);
	EXPECT_GT(farLeftUp.Y, 0.f);

	// a point on the ray projects back onto its pixel
	ray = Coll->getRayFromScreenCoordinates(core::position2d<s32>(100, 50));
	const core::position2d<s32> px = Coll->getScreenCoordinatesFrom3DPosition(ray.start + (ray.end - ray.start) * 0.1f);
	EXPECT_NEAR(px.X, 100, 1);
	EXPECT_NEAR(px.Y, 50, 1);
}

TEST_F(SceneCollisionManagerTest, MissingCameraDriverOrViewportGiveFixedAnswers)
{
	const line3df empty(0, 0, 0, 0, 0, 0);
	EXPECT_EQ(Coll->getRayFromScreenCoordinates(core::position2d<s32>(10, 10)), empty);
	EXPECT_EQ(Coll->getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 10)), core::position2d<s32>(-1000, -1000));
	EXPECT_EQ(Coll->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(10, 10)), nullptr);
	EXPECT_EQ(Coll->getSceneNodeFromCameraBB(nullptr), nullptr);

	camera(vector3df(0, 0, 0), vector3df(0, 0, 100));
	CSceneCollisionManager noDriver(Smgr, nullptr);
	EXPECT_EQ(noDriver.getRayFromScreenCoordinates(core::position2d<s32>(10, 10)), empty);
	EXPECT_EQ(noDriver.getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 10)), core::position2d<s32>(-1000, -1000));

	kvtest::CFrameDriver* flat = new (EMH_DEFAULT) kvtest::CFrameDriver(nullptr, 0, 0);
	CSceneCollisionManager noViewport(Smgr, flat);
	EXPECT_EQ(noViewport.getRayFromScreenCoordinates(core::position2d<s32>(10, 10)), empty);
	flat->drop();
}

TEST_F(SceneCollisionManagerTest, ProjectionHandlesTheCentreBehindAndOutOfRangePoints)
{
	camera(vector3df(0, 0, 0), vector3df(0, 0, 100));
	struct Case
	{
		vector3df point;
		core::position2d<s32> pixel;
	};
	const f32 nan = std::nanf("");
	const Case cases[] = {
		{vector3df(0, 0, 100), core::position2d<s32>(240, 160)},
		{vector3df(0, 0, -100), core::position2d<s32>(-10000, -10000)},
		{vector3df(nan, 0, 100), core::position2d<s32>(-10000, -10000)},
		// beside the camera plane: clamped, not wrapped
		{vector3df(-1e30f, 0, 1e-30f), core::position2d<s32>(INT_MAX, 160)},
		{vector3df(1e30f, 0, 1e-30f), core::position2d<s32>(INT_MIN + 240, 160)},
	};
	for (const Case& c : cases)
	{
		const core::position2d<s32> p = Coll->getScreenCoordinatesFrom3DPosition(c.point);
		EXPECT_EQ(p.X, c.pixel.X) << c.point.X << " " << c.point.Z;
		EXPECT_EQ(p.Y, c.pixel.Y) << c.point.X << " " << c.point.Z;
	}
}

TEST(ScreenOrientation, TurnedScreensMirrorExtremePositionsWithoutWrapping)
{
	// a 480 x 320 view turned as the case says
	struct CTurnedDriver : public kvtest::CFrameDriver
	{
		video::E_ORTHO_ORIENTATION getOrientation3D() override { return Turn; }
		video::E_ORTHO_ORIENTATION Turn = video::EOO_0;
	};
	struct Case
	{
		video::E_ORTHO_ORIENTATION turn;
		core::position2d<s32> internal, screen;
	};
	const s32 lo = INT_MIN, hi = INT_MAX;
	// from (INT_MIN, INT_MAX) each way
	const Case cases[] = {
		{video::EOO_90, {hi, hi}, {320 - hi, lo}},
		{video::EOO_180, {hi, 320 - hi}, {hi, 320 - hi}},
		{video::EOO_270, {480 - hi, lo}, {hi, hi}},
	};
	CTurnedDriver* driver = new (EMH_DEFAULT) CTurnedDriver();
	for (const Case& c : cases)
	{
		driver->Turn = c.turn;
		core::position2d<s32> in(lo, hi), out(lo, hi);
		driver->Orientation3D_ScreenPos2Internal(in.X, in.Y);
		driver->Orientation3D_Internal2ScreenPos(out.X, out.Y);
		EXPECT_EQ(c.internal, in) << c.turn;
		EXPECT_EQ(c.screen, out) << c.turn;
	}
	// points beside the camera plane project to the clamped edges, which the turn mirrors
	driver->Turn = video::EOO_180;
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, nullptr, nullptr);
	ICameraSceneNode* cam = smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100));
	cam->updateAbsolutePosition();
	cam->OnRegisterSceneNode();
	ISceneCollisionManager* coll = smgr->getSceneCollisionManager();
	const s32 mirrored[2] = {coll->getScreenCoordinatesFrom3DPosition(vector3df(1e30f, 0, 1e-30f)).X,
		coll->getScreenCoordinatesFrom3DPosition(vector3df(-1e30f, 0, 1e-30f)).X};
	EXPECT_TRUE((mirrored[0] == hi && mirrored[1] == 480 - hi) || (mirrored[0] == 480 - hi && mirrored[1] == hi))
		<< mirrored[0] << " " << mirrored[1];
	coll->getRayFromScreenCoordinates(core::position2d<s32>(lo, lo));
	smgr->drop();
	driver->drop();
}

TEST_F(SceneCollisionManagerTest, NodePickingTakesTheNearestFarthestCornerAndHonoursVisibilityMasksAndDebug)
{
	ISceneNode* root = Smgr->getRootSceneNode();
	auto add = [&](ISceneNode* parent, s32 id, f32 z) {
		kvtest::CTestNode* n = new (EMH_DEFAULT) kvtest::CTestNode(parent, Smgr, "", vector3df(0, 0, z));
		n->setID(id);
		n->drop();
		return n;
	};
	kvtest::CTestNode* nearNode = add(root, 1, 10);
	kvtest::CTestNode* child = add(nearNode, 2, 10); // at z = 20
	kvtest::CTestNode* farNode = add(root, 4, 40);
	root->OnAnimate(0);
	const line3df ray(0, 0, 0, 0, 0, 100);

	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray), nearNode);
	// the mask passes over a node but lets its children be picked
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray, 2), child);
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray, 4), farNode);
	nearNode->setIsDebugObject(true);
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray, 0, true), child);
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray, 0, false), nearNode);
	// an invisible node hides its subtree, and so does a singular one
	nearNode->setVisible(false);
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray), farNode);
	nearNode->setVisible(true);
	nearNode->setScale(vector3df(0, 0, 0));
	root->OnAnimate(0);
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray), farNode);
	// only descendants of the given root, never the root itself
	EXPECT_EQ(Coll->getSceneNodeFromRayBB(ray, 0, false, farNode), nullptr);

	ICameraSceneNode* cam = camera(vector3df(0, 0, 0), vector3df(0, 0, 100));
	cam->setVisible(false);
	EXPECT_EQ(Coll->getSceneNodeFromCameraBB(cam), farNode);
	EXPECT_EQ(Coll->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(240, 160)), farNode);
	EXPECT_EQ(Coll->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(0, 0)), nullptr);
}

TEST(EllipsoidCollision, LowestRootIsStrictlyInsideTheInterval)
{
	f32 r = 0;
	EXPECT_TRUE(CSceneCollisionManager::getLowestRoot(1, 0, -1, 2, &r));
	EXPECT_EQ(r, 1.f);
	EXPECT_FALSE(CSceneCollisionManager::getLowestRoot(1, 0, -1, 1, &r));
	EXPECT_FALSE(CSceneCollisionManager::getLowestRoot(1, 0, 1, 10, &r));
	EXPECT_FALSE(CSceneCollisionManager::getLowestRoot(0, 0, 0, 10, &r));
}

TEST_F(SceneCollisionManagerTest, EllipsoidFallsLandsAndSlides)
{
	SMesh* floorMesh;
	CTriangleSelector* floor = selectorOf({Floor}, &floorMesh);
	const vector3df one(1, 1, 1), down(0, -1, 0);
	const triangle3df seed(vector3df(7, 7, 7), vector3df(7, 7, 7), vector3df(7, 7, 7));

	// far above the floor: the body falls by the gravity movement
	triangle3df tri = seed;
	bool falling = false;
	vector3df p = Coll->getCollisionResultPosition(floor, vector3df(0, 5, 0), one, vector3df(0, 0, 0), tri, falling,
		0.0005f, down);
	EXPECT_EQ(p, vector3df(0, 4, 0));
	EXPECT_TRUE(falling);
	EXPECT_EQ(tri, seed);

	// within reach: it stops the sliding value short and reports the floor
	p = Coll->getCollisionResultPosition(floor, vector3df(0, 1.5f, 0), vector3df(2, 1, 2), vector3df(0, 0, 0), tri,
		falling, 0.0005f, down);
	EXPECT_NEAR(p.Y, 1.0005f, 1e-4f);
	EXPECT_FALSE(falling);
	EXPECT_EQ(tri, Floor);

	// a slanted move into a wall facing −x slides along it; the wall's back lets it through
	// (the sliding takes the side opposite to the normal (B − A) × (C − A) as the front)
	SMesh* wallMesh;
	const triangle3df wall(vector3df(2, -100, -100), vector3df(2, 100, 0), vector3df(2, -100, 100));
	CTriangleSelector* walls = selectorOf({wall}, &wallMesh);
	ASSERT_GT(wall.getNormal().X, 0.f);
	p = Coll->getCollisionResultPosition(walls, vector3df(0, 0, 0), one, vector3df(5, 0, 5), tri, falling);
	EXPECT_NEAR(p.X, 1.f, 0.01f);
	EXPECT_NEAR(p.Z, 5.f, 0.01f);
	p = Coll->getCollisionResultPosition(walls, vector3df(4, 0, 0), one, vector3df(-5, 0, 0), tri, falling);
	EXPECT_EQ(p, vector3df(-1, 0, 0));

	// radii that cannot scale: the body stays, the outputs keep the caller's values
	const f32 nan = std::nanf("");
	for (const vector3df& radius : {vector3df(0, 1, 1), vector3df(1, nan, 1), vector3df(1, 1, INFINITY),
		vector3df(1e-40f, 1, 1)})
	{
		tri = seed;
		falling = true;
		p = Coll->getCollisionResultPosition(floor, vector3df(0, 5, 0), radius, vector3df(1, 0, 0), tri, falling,
			0.0005f, down);
		EXPECT_EQ(p, vector3df(0, 5, 0));
		EXPECT_TRUE(falling);
		EXPECT_EQ(tri, seed);
	}
	walls->drop();
	wallMesh->drop();
	floor->drop();
	floorMesh->drop();
}

TEST_F(SceneCollisionManagerTest, EllipsoidStopsAtTheCornerItMeetsFirst)
{
	// the triangle lies in the plane of the movement; its corner C is met first, the
	// corners A and B and the edge between them only later
	SMesh* mesh;
	const triangle3df t(vector3df(10, 0.5f, 0), vector3df(10, -0.5f, 0), vector3df(2, 0, 0));
	CTriangleSelector* sel = selectorOf({t}, &mesh);
	triangle3df tri;
	bool falling = false;
	const vector3df p = Coll->getCollisionResultPosition(sel, vector3df(-2, 0, 0), vector3df(1, 1, 1),
		vector3df(20, 0, 0), tri, falling);
	EXPECT_NEAR(p.X, 1.f, 0.01f);
	EXPECT_EQ(tri, t);
	sel->drop();
	mesh->drop();
}
