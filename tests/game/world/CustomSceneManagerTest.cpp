// The game scene manager without drawing: the level cut into rooms and portals, portal
// geometry and frustums, object runs, camera blends and room queries, over the null driver.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/CNullDriver.h"
#include "game/objects/GameObject.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PortalWay.h"
#include "game/world/SceneRoom.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

class CustomSceneManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Smgr = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Smgr->Init(nullptr, nullptr);
		Level = Smgr->addEmptySceneNode();
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}

	//! A box node of the level: centre and size.
	ISceneNode* box(const std::string& name, core::vector3df centre, core::vector3df size)
	{
		ISceneNode* n = Smgr->addCubeSceneNode(1.f, Level, -1, centre, core::vector3df(0, 0, 0), size);
		n->setName(name.c_str());
		n->updateAbsolutePosition(false);
		return n;
	}
	//! Rooms "room_<k>" of 100 × 60 × 100 in a row along x from the origin.
	void row(int count)
	{
		for (int k = 0; k < count; ++k)
			box("room_" + std::to_string(k), core::vector3df(50.f + 100.f * k, 30, 50), core::vector3df(100, 60, 100));
	}
	//! A thin portal box on the wall between room k and k + 1 of a row.
	ISceneNode* wall(const std::string& name, int k)
	{
		return box(name, core::vector3df(100.f * (k + 1), 30, 50), core::vector3df(2, 60, 40));
	}
	SceneRoom* room(const char* name) { return Smgr->PickRoomByName(name); }
	ICameraSceneNode* camera(core::vector3df at, core::vector3df target, ISceneNode* parent = nullptr)
	{
		ICameraSceneNode* c = Smgr->addCameraSceneNode(parent, at, target);
		c->updateAbsolutePosition(false);
		return c;
	}

	video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Smgr = nullptr;
	ISceneNode* Level = nullptr;
};

TEST_F(CustomSceneManagerTest, OrdersRoomsSmallestFirstThenMultiRoomObjectsByName)
{
	box("room_big", core::vector3df(0, 0, 0), core::vector3df(10, 10, 10));
	box("multi_tiny", core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
	box("room_b", core::vector3df(0, 0, 0), core::vector3df(2, 2, 2));
	box("room_a", core::vector3df(9, 0, 0), core::vector3df(2, 2, 2));
	box("door", core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
	Smgr->addEmptySceneNode(Level); // unnamed: no room
	Smgr->CreateRoomsAndPortals(Level);
	ASSERT_EQ(4, Smgr->GetNumRooms());
	const char* order[] = {"room_a", "room_b", "room_big", "multi_tiny"};
	for (int i = 0; i < 4; ++i)
		EXPECT_STREQ(order[i], Smgr->GetRooms()[i]->GetName());
	EXPECT_EQ(1, Smgr->GetRooms()[3]->GetType());
	EXPECT_TRUE(CustomSceneManager::IsRoom(Smgr->GetRooms()[3]->GetSceneNode()));
	EXPECT_FALSE(CustomSceneManager::IsRoom(nullptr));
	// the cut nodes hang under the root now
	EXPECT_EQ(Smgr->getRootSceneNode(), Smgr->GetRooms()[0]->GetSceneNode()->getParent());
}

TEST_F(CustomSceneManagerTest, NamedPortalLinksTwoRoomsEachSideLeadingToTheOther)
{
	row(2);
	wall("portal_0_1", 0);
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	SceneRoom* b = room("room_1");
	ASSERT_EQ(1, a->GetNumPortals());
	ASSERT_EQ(1, b->GetNumPortals());
	ScenePortal* ab = a->GetPortals()[0];
	ScenePortal* ba = b->GetPortals()[0];
	EXPECT_EQ(b, ab->GetRoom());
	EXPECT_EQ(a, ba->GetRoom());
	EXPECT_EQ(ba, ab->GetLinked());
	EXPECT_EQ(ab, ba->GetLinked());
	// each normal points into the room its portal leads to
	EXPECT_EQ(core::vector3df(1, 0, 0), ab->GetNormal());
	EXPECT_EQ(core::vector3df(-1, 0, 0), ba->GetNormal());
	EXPECT_TRUE(a->IsAdjacent(b, 0));
	// the paired box is padded: 75 across the opening, 25 along it
	EXPECT_FLOAT_EQ(100 - 75, ab->GetBox().minCorner.X);
	EXPECT_FLOAT_EQ(30 - 25, ab->GetBox().minCorner.Z);

	ab->Close();
	EXPECT_FALSE(ab->IsOpen());
	EXPECT_FALSE(ba->IsOpen());
	ba->Open();
	EXPECT_TRUE(ab->IsOpen());
	EXPECT_TRUE(ba->IsOpen());

	// moving through the portal changes the room, open or closed; a jump changes nothing
	const core::vector3df inA(90, 30, 50), inB(110, 30, 50);
	EXPECT_EQ(b, Smgr->UpdateRoomByPortal(inA, inB, a));
	ab->Close();
	EXPECT_EQ(b, Smgr->UpdateRoomByPortal(inA, inB, a));
	EXPECT_EQ(a, Smgr->UpdateRoomByPortal(inB, inA, b));
	EXPECT_EQ(a, Smgr->UpdateRoomByPortal(inB, inA, a)) << "the wrong way does not cross";
}

TEST_F(CustomSceneManagerTest, OddPortalNamesFallBackToOverlapOrAreLeftOut)
{
	row(3);
	struct Case
	{
		std::string name;
		int wallOf; // which wall the box stands on
		const char* sideA;
		const char* sideB;
	};
	const Case cases[] = {
		{"portal_", 0, "room_0", "room_1"}, // no tokens: both sides by overlap
		{"portal_x_y", 1, "room_1", "room_2"}, // unknown rooms
		{"portal_2_zz", 1, "room_2", "room_1"}, // one side by name, the other by overlap
		{"portal_" + std::string(300, 'q'), 0, "room_0", "room_1"}, // cut at 255 characters
	};
	for (const Case& c : cases)
		wall(c.name, c.wallOf);
	wall("portal", 0); // no portal: the name does not begin with "portal_"
	// a portal touching a single room, and one naming the same room twice, link nothing
	box("portal_far", core::vector3df(50, 30, 2000), core::vector3df(2, 60, 40));
	box("portal_0_0", core::vector3df(50, 30, 50), core::vector3df(2, 2, 2));
	Smgr->CreateRoomsAndPortals(Level);
	int total = 0;
	for (int i = 0; i < Smgr->GetNumRooms(); ++i)
		total += Smgr->GetRooms()[i]->GetNumPortals();
	EXPECT_EQ(2 * 4, total);
	for (const Case& c : cases)
	{
		SceneRoom* a = room(c.sideA);
		SceneRoom* b = room(c.sideB);
		bool found = false;
		for (int i = 0; i < a->GetNumPortals(); ++i)
		{
			ScenePortal* p = a->GetPortals()[i];
			if (p->GetSceneNode() && c.name == p->GetName())
			{
				EXPECT_EQ(b, p->GetRoom()) << c.name.substr(0, 20);
				ASSERT_NE(nullptr, p->GetLinked());
				EXPECT_EQ(a, p->GetLinked()->GetRoom());
				found = true;
			}
		}
		EXPECT_TRUE(found) << c.name.substr(0, 20);
	}
}

TEST_F(CustomSceneManagerTest, ARoomTakesAtMost64PortalsAndBypassesGoToNamedRoomsOnly)
{
	row(2);
	for (int i = 0; i < 65; ++i)
		wall("portal_0_1", 0);
	box("multi_0_nothing_1", core::vector3df(100, 30, 50), core::vector3df(300, 10, 10));
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	EXPECT_EQ(SceneRoom::MaxPortals, a->GetNumPortals());
	EXPECT_EQ(SceneRoom::MaxPortals, room("room_1")->GetNumPortals()) << "no bypass past a full room";

	Smgr->clear();
	Smgr->Init(nullptr, nullptr);
	Level = Smgr->addEmptySceneNode();
	row(3);
	box("multi_0_nothing_2", core::vector3df(100, 30, 50), core::vector3df(300, 10, 10));
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* multi = room("multi_0_nothing_2");
	for (const char* name : {"room_0", "room_2"})
	{
		ASSERT_EQ(1, room(name)->GetNumPortals()) << name;
		ScenePortal* p = room(name)->GetPortals()[0];
		EXPECT_EQ(1, p->GetType());
		EXPECT_EQ(multi, p->GetRoom());
	}
	EXPECT_EQ(0, room("room_1")->GetNumPortals());
	// a bypass is never crossed by a moving point
	EXPECT_EQ(room("room_0"), Smgr->UpdateRoomByPortal(core::vector3df(-5, 0, 0), core::vector3df(5, 0, 0), room("room_0")));
}

TEST_F(CustomSceneManagerTest, PicksRoomsByBoxWithoutTileMap)
{
	EXPECT_EQ(nullptr, Smgr->PickRoom(core::vector3df(0, 0, 0))) << "no rooms";
	EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), Smgr->GetGlobalBox());
	row(2);
	box("multi_0_1", core::vector3df(100, 200, 50), core::vector3df(20, 20, 20));
	box("room_big", core::vector3df(350, 30, 50), core::vector3df(300, 60, 100));
	Smgr->CreateRoomsAndPortals(Level);
	// the shared face of two boxes picks the smaller room (sorted first), and of two equal
	// rooms the first by name
	EXPECT_EQ(room("room_1"), Smgr->PickRoom(core::vector3df(200, 30, 50)));
	EXPECT_EQ(room("room_0"), Smgr->PickRoom(core::vector3df(100, 30, 50)));
	EXPECT_EQ(room("room_1"), Smgr->PickRoom(core::vector3df(150, 30, 50)));
	EXPECT_EQ(room("multi_0_1"), Smgr->PickRoom(core::vector3df(100, 200, 50)));
	EXPECT_EQ(nullptr, Smgr->PickRoom(core::vector3df(100, 100, 50)));
	EXPECT_EQ(room("room_1"), Smgr->UpdateRoom(core::vector3df(100, 100, 50), room("room_1")));
	EXPECT_EQ(nullptr, Smgr->PickRoomByName("room_9"));
	EXPECT_EQ(core::aabbox3df(0, 0, 0, 500, 210, 100), Smgr->GetGlobalBox());
	// rooms without geometry collide with nothing
	float d;
	core::triangle3df t;
	core::vector3df p;
	EXPECT_FALSE(Smgr->CollideRay(room("room_0"), core::vector3df(50, 100, 50), core::vector3df(0, -200, 0), d, t, p));
	EXPECT_FALSE(Smgr->CollideRay(nullptr, core::vector3df(), core::vector3df(0, -1, 0), d, t, p));
	EXPECT_STREQ("", Smgr->GetCameraRoomName());
}

//! A straight-ahead frustum through a camera, as the walk builds it.
SPortalViewFrustum frustumOf(ICameraSceneNode* cam)
{
	cam->updateAbsolutePosition(false);
	cam->OnRegisterSceneNode();
	return SPortalViewFrustum(*cam->getViewFrustum());
}

TEST_F(CustomSceneManagerTest, PortalsNarrowTheFrustumOrHideWhatLiesBehindThem)
{
	row(3);
	wall("portal_0_1", 0);
	// and a doorway as wide as the wall between rooms 1 and 2
	box("portal_1_2", core::vector3df(200, 30, 50), core::vector3df(2, 60, 100));
	Smgr->CreateRoomsAndPortals(Level);
	ScenePortal* ab = room("room_0")->GetPortals()[0];
	ScenePortal* bc = nullptr;
	for (int i = 0; i < room("room_1")->GetNumPortals(); ++i)
		if (room("room_1")->GetPortals()[i]->GetRoom() == room("room_2"))
			bc = room("room_1")->GetPortals()[i];
	ASSERT_NE(nullptr, bc);
	struct Case
	{
		const char* what;
		core::vector3df at, target;
		bool visible;
		bool narrowed;
		ScenePortal* portal = nullptr; //!< ab when not given
		core::vector3df up = core::vector3df(0, 0, -1);
		float fov = 0; //!< the camera's own when not given
	};
	const Case cases[] = {
		{"inside the padded box, looking away", {95, 30, 50}, {-100, 30, 50}, true, false},
		{"facing the portal from afar", {10, 30, 50}, {100, 30, 50}, true, true},
		{"looking away", {10, 30, 50}, {-100, 30, 50}, false, false},
		{"from the other side", {190, 30, 50}, {300, 30, 50}, false, false},
		{"from the other side, looking back through it", {190, 30, 50}, {0, 30, 50}, false, false},
		{"past 6500", {-7000, 30, 50}, {100, 30, 50}, false, false},
		// A line of sight crosses the opening's plane once: from the room the portal leads to, its
		// near corners beside the camera and its far ones ahead inside a wide view, the portal shows
		// nothing of that room all the same.
		{"from the room it leads to, along its wall", {280, 30, 95}, {280, 30, 0}, false, false, bc, {1, 0, 0}, 1.6f},
	};
	for (const Case& c : cases)
	{
		ICameraSceneNode* cam = camera(c.at, c.target);
		// the landscape screen: the view's top and bottom are the world's sides
		cam->setUpVector(c.up);
		if (c.fov > 0)
			cam->setFOV(c.fov);
		Smgr->setActiveCamera(cam);
		const SPortalViewFrustum f = frustumOf(cam);
		SPortalViewFrustum copy = f;
		ScenePortal* portal = c.portal ? c.portal : ab;
		EXPECT_EQ(c.visible, portal->IntersectViewFrustum(copy, nullptr)) << c.what;
		bool same = true;
		for (int i = 0; i < 3; ++i)
			same = same && copy.planes[i] == f.planes[i];
		if (c.visible)
		{
			EXPECT_EQ(c.narrowed, !same) << c.what;
		}
		else
		{
			// the walk looks through the room's next portal with the same frustum
			EXPECT_TRUE(same && copy.way.GetArc().IsEverywhere() && !copy.way.IsNarrowed(PortalWay::FirstSide) &&
				!copy.way.IsNarrowed(PortalWay::SecondSide))
				<< c.what << ": a portal that hides what lies behind it leaves the frustum as it was";
		}
		if (c.narrowed)
		{
			// the narrowed frustum keeps the opening and cuts away what lies beside it
			EXPECT_FALSE(CustomSceneManager::TestCulling(core::aabbox3df(150, 20, 45, 160, 40, 55), copy)) << c.what;
			EXPECT_TRUE(CustomSceneManager::TestCulling(core::aabbox3df(150, 20, -40, 160, 40, -30), copy)) << c.what;
			EXPECT_FALSE(CustomSceneManager::TestCulling(core::aabbox3df(150, 20, -40, 160, 40, -30), f)) << c.what;
		}
		cam->remove();
	}
	// a segment hitting the quad inside it hits, one ending on it misses
	core::vector3df point;
	float dsq;
	core::triangle3df tri;
	EXPECT_TRUE(ab->GetIntersectionWithLine(core::line3df(90, 30, 50, 110, 30, 50), point, dsq, tri));
	EXPECT_EQ(core::vector3df(100, 30, 50), point);
	EXPECT_FLOAT_EQ(100, dsq);
	EXPECT_FALSE(ab->GetIntersectionWithLine(core::line3df(90, 30, 50, 100, 30, 50), point, dsq, tri));
	EXPECT_FALSE(ab->GetIntersectionWithLine(core::line3df(90, 30, 500, 110, 30, 500), point, dsq, tri));
}

// A row of three rooms, each side a whole portal; the camera stands at one end, beyond the padded
// box of the portal it looks through, so that portal narrows the frustum for the next one: the far
// room shows whichever way along the row the camera looks.
TEST_F(CustomSceneManagerTest, ARoomTwoPortalsAheadShowsLookingEitherWayAlongTheRow)
{
	row(3);
	box("portal_0_1", core::vector3df(100, 30, 50), core::vector3df(2, 60, 100));
	box("portal_1_2", core::vector3df(200, 30, 50), core::vector3df(2, 60, 100));
	Smgr->CreateRoomsAndPortals(Level);
	const struct
	{
		float x, toX;
		const char* far;
	} cases[] = {{290, 0, "room_0"}, {280, 0, "room_0"}, {10, 300, "room_2"}, {20, 300, "room_2"}};
	for (const auto& c : cases)
	{
		ICameraSceneNode* cam = camera(core::vector3df(c.x, 50, 50), core::vector3df(c.toX, 50, 50));
		// the landscape screen: the view's top and bottom are the world's sides
		cam->setUpVector(core::vector3df(0, 0, -1));
		Smgr->setActiveCamera(cam);
		Smgr->ResetCameraRoom();
		Smgr->drawAll();
		const int frame = (int)Smgr->GetFrameId();
		EXPECT_TRUE(room("room_1")->WasRendered(frame)) << c.x;
		EXPECT_TRUE(room(c.far)->WasRendered(frame)) << c.x << ": " << c.far;
		cam->remove();
	}
}

TEST_F(CustomSceneManagerTest, ObjectsKeepOneRunPerRoomAndLeaveEveryHolderWhenDeleted)
{
	row(2);
	wall("portal_0_1", 0);
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	SceneRoom* b = room("room_1");
	GameObjectList& list = Smgr->GetObjectList();
	std::vector<GameObject*> objects;
	for (int i = 0; i < 6; ++i)
	{
		objects.push_back(new GameObject());
		list.Add(objects.back());
	}
	GameObject** o = objects.data();
	a->AddObject(o[0]);
	b->AddObject(o[1]);
	a->AddObject(o[2]);
	b->AddObject(o[3]);
	a->AddObject(o[4]);
	auto run = [](SceneRoom* r) {
		std::vector<GameObject*> out;
		for (GameObject* x = r->GetFirst(); x && x->Room == r; x = x->Next)
			out.push_back(x);
		return out;
	};
	EXPECT_EQ((std::vector<GameObject*>{o[0], o[4], o[2]}), run(a));
	EXPECT_EQ((std::vector<GameObject*>{o[1], o[3]}), run(b));
	b->AddObject(o[4]);
	EXPECT_EQ((std::vector<GameObject*>{o[0], o[2]}), run(a));
	EXPECT_EQ((std::vector<GameObject*>{o[1], o[4], o[3]}), run(b));

	ScenePortal* ab = a->GetPortals()[0];
	ab->AddObject(o[2]);
	ab->AddObject(o[2]);
	EXPECT_EQ(1, ab->GetNumBorderObjects());
	b->GetPortals()[0]->AddObject(o[2]);
	EXPECT_EQ(0, ab->GetNumBorderObjects()) << "an object straddles one portal";
	EXPECT_EQ(b->GetPortals()[0], o[2]->Portal);
	std::vector<GameObject> crowd(20);
	int taken = 0;
	for (GameObject& x : crowd)
		taken += ab->AddObject(&x) ? 1 : 0;
	EXPECT_EQ(ScenePortal::MaxBorderObjects, taken);
	EXPECT_EQ(nullptr, crowd.back().Portal);
	for (GameObject& x : crowd)
		ab->RemoveObject(&x);

	// the unroomed list takes the objects flagged 0x40
	o[5]->Flags = 0x40;
	Smgr->CreateUnroomedObjectsList(list);
	ASSERT_EQ(1, Smgr->GetNumUnroomedObjects());

	// the first object of a room, a border object and an unroomed object go away, then frames
	for (GameObject* gone : {o[0], o[2], o[5]})
	{
		Smgr->OnObjectDeleted(gone);
		list.Remove(gone);
		delete gone;
	}
	EXPECT_EQ((std::vector<GameObject*>{o[1], o[4], o[3]}), run(b));
	EXPECT_EQ(nullptr, a->GetFirst());
	EXPECT_EQ(0, b->GetPortals()[0]->GetNumBorderObjects());
	EXPECT_EQ(0, Smgr->GetNumUnroomedObjects());
	ICameraSceneNode* cam = camera(core::vector3df(50, 30, 50), core::vector3df(200, 30, 50));
	Smgr->setActiveCamera(cam);
	for (int i = 0; i < 2; ++i)
		Smgr->drawAll();
	EXPECT_STREQ("room_0", Smgr->GetCameraRoomName());
	EXPECT_TRUE(b->IsActive()) << "seen through the portal";
	for (GameObject* x : {o[1], o[3], o[4]})
	{
		Smgr->OnObjectDeleted(x);
		list.Remove(x);
		delete x;
	}
}

TEST_F(CustomSceneManagerTest, CameraRoomFollowsPortalCrossingsAndStaysOnJumpsUntilReset)
{
	row(2);
	wall("portal_0_1", 0);
	box("room_far", core::vector3df(-1000, 30, 50), core::vector3df(100, 60, 100));
	Smgr->CreateRoomsAndPortals(Level);
	ICameraSceneNode* cam = camera(core::vector3df(50, 30, 50), core::vector3df(500, 30, 50));
	Smgr->setActiveCamera(cam);
	const struct
	{
		core::vector3df at;
		bool reset;
		const char* room;
	} steps[] = {
		{{50, 30, 50}, false, "room_0"},
		{{150, 30, 50}, false, "room_1"}, // through the portal
		{{50, 30, 50}, false, "room_0"}, // and back
		{{-1000, 30, 50}, false, "room_0"}, // a jump crosses no portal
		{{-1000, 30, 50}, true, "room_far"},
		{{-1000, 30, 900}, true, ""}, // outside every room
	};
	for (const auto& s : steps)
	{
		if (s.reset)
			Smgr->ResetCameraRoom();
		cam->setPosition(s.at);
		cam->updateAbsolutePosition(false);
		Smgr->drawAll();
		EXPECT_STREQ(s.room, Smgr->GetCameraRoomName()) << s.at.X << " " << s.at.Z;
	}
	// without a camera nothing is walked
	const u32 frame = Smgr->GetFrameId();
	Smgr->setActiveCamera(nullptr);
	Smgr->drawAll();
	EXPECT_EQ(frame, Smgr->GetFrameId());
}

TEST_F(CustomSceneManagerTest, BlendsAdvanceWithTheSceneClockAndReverseWithoutAJump)
{
	ICameraSceneNode* a = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	ICameraSceneNode* b = camera(core::vector3df(100, 0, 0), core::vector3df(100, 0, 100));
	ICameraSceneNode* c = camera(core::vector3df(0, 100, 0), core::vector3df(0, 100, 100));
	ICameraSceneNode* interp = Smgr->GetInterpolationCamera();
	ASSERT_NE(nullptr, interp);
	Smgr->setActiveCamera(a);
	Smgr->OnAnimate(1000);
	Smgr->setActiveCameraWithInterpolation(b, 500);
	EXPECT_EQ(interp, Smgr->getActiveCamera());
	EXPECT_EQ(b, Smgr->getFinalActiveCamera());
	for (int step = 1; step <= 5; ++step)
	{
		EXPECT_FALSE(Smgr->IsInterpolationComplete()) << step;
		Smgr->OnAnimate(1000 + 100 * step);
	}
	EXPECT_TRUE(Smgr->IsInterpolationComplete());
	EXPECT_EQ(b, Smgr->getActiveCamera());

	// A to B stopped at 0.3, back to A: B to A from 0.7, the camera where it was
	Smgr->setActiveCamera(a);
	Smgr->setActiveCameraWithInterpolation(b, 1000);
	Smgr->OnAnimate(1800);
	Smgr->updateCamera();
	EXPECT_NEAR(30, interp->getAbsolutePosition().X, 0.01);
	Smgr->setActiveCameraWithInterpolation(a, 1000);
	EXPECT_NEAR(0.7f, Smgr->GetInterpolationFactor(), 1e-5);
	Smgr->updateCamera();
	EXPECT_NEAR(30, interp->getAbsolutePosition().X, 0.01);
	Smgr->setActiveCameraWithInterpolation(c, 1000);
	EXPECT_NEAR(0.3f, Smgr->GetInterpolationFactor(), 1e-5) << "from A towards C, where the blend stood";

	// a blend of no time switches at once instead of running with t = NaN
	for (int ms : {0, -5})
	{
		Smgr->setActiveCameraWithInterpolation(a, ms);
		EXPECT_EQ(a, Smgr->getActiveCamera()) << ms;
		EXPECT_FALSE(std::isnan(Smgr->GetInterpolationFactor()));
	}

	// the blend holds both ends while their owner lets them go
	Smgr->setActiveCameraWithInterpolation(b, 1000);
	a->remove();
	b->remove();
	Smgr->OnAnimate(2000);
	Smgr->drawAll();
	Smgr->OnAnimate(4000);
	EXPECT_TRUE(Smgr->IsInterpolationComplete());
	EXPECT_EQ(b, Smgr->getActiveCamera());
	Smgr->setActiveCamera(c);
}

TEST_F(CustomSceneManagerTest, SmoothnessFollowsWithAConstantLag)
{
	ICameraSceneNode* a = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	ICameraSceneNode* b = camera(core::vector3df(100, 0, 0), core::vector3df(100, 0, 100));
	Smgr->setActiveCamera(a);
	Smgr->setActiveCameraWithSmoothness(b, 0.9f);
	ICameraSceneNode* interp = Smgr->GetInterpolationCamera();
	float expected = 0;
	for (int frame = 1; frame <= 4; ++frame)
	{
		Smgr->OnAnimate(frame * 100);
		Smgr->updateCamera();
		expected += (100 - expected) * 0.1f;
		EXPECT_NEAR(expected, interp->getAbsolutePosition().X, 0.01) << frame;
		Smgr->setActiveCameraWithSmoothness(b, 0.9f);
	}
	EXPECT_FALSE(Smgr->IsInterpolationComplete());
}

TEST_F(CustomSceneManagerTest, RigIsTheCamerasAncestorUnderTheRootWhenItHasOne)
{
	ISceneNode* rig = Smgr->addEmptySceneNode();
	ISceneNode* arm = Smgr->addEmptySceneNode(rig);
	ICameraSceneNode* held = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), arm);
	ICameraSceneNode* loose = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	struct Case
	{
		ICameraSceneNode* cam;
		ISceneNode* rig;
	} cases[] = {{held, rig}, {loose, nullptr}};
	for (const Case& c : cases)
	{
		Smgr->setActiveCamera(c.cam);
		Smgr->drawAll();
		EXPECT_EQ(c.rig, Smgr->GetCameraRig());
	}
	// a camera outside the node tree has no rig
	ICameraSceneNode* outside = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	outside->grab();
	outside->remove();
	Smgr->setActiveCamera(outside);
	Smgr->drawAll();
	EXPECT_EQ(nullptr, Smgr->GetCameraRig());
	Smgr->setActiveCamera(nullptr);
	outside->drop();
}

TEST_F(CustomSceneManagerTest, ScreenPositionOfPointsAheadAndBehind)
{
	ICameraSceneNode* cam = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	Smgr->setActiveCamera(cam);
	frustumOf(cam);
	core::vector2df out(7, 7);
	EXPECT_FALSE(Smgr->GetScreenPosition(core::vector3df(0, 0, -50), out));
	EXPECT_EQ(core::vector2df(7, 7), out);
	EXPECT_EQ(core::vector2df(-1, -1), Smgr->GetScreenPosition(core::vector3df(0, 0, -50)));
	// straight ahead: the viewport's centre (240, 160), turned as the screen is
	ASSERT_TRUE(Smgr->GetScreenPosition(core::vector3df(0, 0, 50), out));
	s32 x = 240, y = 160;
	Driver->Orientation3D_Internal2ScreenPos(x, y);
	EXPECT_EQ(core::vector2df((f32)y, (f32)(80 - x + 160)), out);
	// NaN has no screen position
	EXPECT_FALSE(Smgr->GetScreenPosition(core::vector3df(std::nanf(""), 0, 50), out));
}

TEST_F(CustomSceneManagerTest, InitTwiceAndClearLeaveOneFreshCameraAndAlwaysRenderNode)
{
	ISceneNode* first = Smgr->GetAlwaysRenderNode();
	Smgr->Init(nullptr, nullptr);
	ISceneNode* second = Smgr->GetAlwaysRenderNode();
	int cameras = 0, always = 0;
	for (ISceneNode* n : Smgr->getRootSceneNode()->getChildren())
	{
		cameras += std::string(n->getName()) == "interpolated_cam";
		always += std::string(n->getName()) == "AlwaysRenderNode";
	}
	EXPECT_EQ(1, cameras);
	EXPECT_EQ(1, always);
	EXPECT_EQ(second, Smgr->getSceneNodeFromName("AlwaysRenderNode"));
	(void)first;
	Smgr->clear();
	EXPECT_EQ(nullptr, Smgr->GetAlwaysRenderNode());
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
	Smgr->Init(nullptr, nullptr);
	EXPECT_NE(nullptr, Smgr->GetInterpolationCamera());
	EXPECT_FLOAT_EQ(7.0f, Smgr->GetInterpolationCamera()->getNearValue());
	EXPECT_FLOAT_EQ(6500.0f, Smgr->GetInterpolationCamera()->getFarValue());
}

// Rooms of 100 with doorways as wide as their walls: the box of the doorway east of room_0 reaches
// 75 into the room and so over the doorway north of it, and comes first. A door standing in the
// north doorway takes that one, from either side; a point nearer the east doorway takes it.
TEST_F(CustomSceneManagerTest, ADoorTakesTheDoorwayItStandsInWhereDoorwaysBoxesMeet)
{
	box("room_0", core::vector3df(50, 30, 50), core::vector3df(100, 60, 100));
	box("room_1", core::vector3df(150, 30, 50), core::vector3df(100, 60, 100));
	box("room_2", core::vector3df(50, 30, 150), core::vector3df(100, 60, 100));
	box("portal_0_1", core::vector3df(100, 30, 50), core::vector3df(2, 60, 100));
	box("portal_0_2", core::vector3df(50, 30, 100), core::vector3df(100, 60, 2));
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	SceneRoom* east = room("room_1");
	SceneRoom* north = room("room_2");
	const core::vector3df door(50, 30, 100);
	ASSERT_EQ(a->GetNumPortals(), 2);
	ASSERT_EQ(a->GetPortals()[0]->GetRoom(), east);
	ASSERT_TRUE(a->GetPortals()[0]->GetBox().isPointInside(door)) << "the east doorway's box reaches the north one";
	ScenePortal* picked = a->PickDoorway(door);
	ASSERT_NE(picked, nullptr);
	EXPECT_EQ(picked->GetRoom(), north);
	ASSERT_NE(north->PickDoorway(door), nullptr);
	EXPECT_EQ(north->PickDoorway(door)->GetRoom(), a);
	ASSERT_NE(a->PickDoorway(core::vector3df(95, 30, 80)), nullptr);
	EXPECT_EQ(a->PickDoorway(core::vector3df(95, 30, 80))->GetRoom(), east);
	EXPECT_EQ(a->PickDoorway(core::vector3df(20, 30, 20)), nullptr) << "far from both";

	// the door shutting closes its own doorway, on both sides, and leaves the other open
	picked->Close();
	EXPECT_FALSE(north->GetPortals()[0]->IsOpen());
	EXPECT_TRUE(a->GetPortals()[0]->IsOpen());
}

// Two doorways side by side in one wall of room_0, each 80 wide: their boxes overlap by 50 about
// the pillar between them, where both openings lie in one plane. Each door, standing in its own
// doorway, takes that one; shutting it leaves the neighbour open.
TEST_F(CustomSceneManagerTest, DoorsInDoorwaysSideBySideTakeTheirOwn)
{
	box("room_0", core::vector3df(100, 30, 50), core::vector3df(200, 60, 100));
	box("room_1", core::vector3df(50, 30, 150), core::vector3df(100, 60, 100));
	box("room_2", core::vector3df(150, 30, 150), core::vector3df(100, 60, 100));
	box("portal_0_1", core::vector3df(60, 30, 100), core::vector3df(80, 60, 2));
	box("portal_0_2", core::vector3df(140, 30, 100), core::vector3df(80, 60, 2));
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	ASSERT_EQ(a->GetNumPortals(), 2);
	for (const auto& c : {std::make_pair(90.f, room("room_1")), std::make_pair(110.f, room("room_2"))})
	{
		const core::vector3df door(c.first, 0, 100);
		for (int i = 0; i < 2; ++i)
			ASSERT_TRUE(a->GetPortals()[i]->GetBox().isPointInside(door)) << "both boxes hold the door";
		ScenePortal* picked = a->PickDoorway(door);
		ASSERT_NE(picked, nullptr);
		EXPECT_EQ(picked->GetRoom(), c.second) << c.first;
		picked->Close();
		EXPECT_FALSE(c.second->GetPortals()[0]->IsOpen()) << "its own doorway shuts, on both sides";
		for (int i = 0; i < 2; ++i)
			EXPECT_EQ(a->GetPortals()[i]->IsOpen(), a->GetPortals()[i] != picked) << "the neighbour stays open";
		picked->Open();
	}
}

TEST_F(CustomSceneManagerTest, ADoorIsListedInTheRoomOnTheCamerasSide)
{
	row(2);
	wall("portal_0_1", 0);
	Smgr->CreateRoomsAndPortals(Level);
	SceneRoom* a = room("room_0");
	SceneRoom* b = room("room_1");
	kvtest::ObjectLevel level;
	level.Level.sceneManager = Smgr;
	Smgr->SetObjectList(level.Level.objects);
	kvtest::BasicObjectRecord r;
	r.name = "door";
	r.position[0] = 100;
	r.position[1] = 30;
	r.position[2] = 50;
	GameObject* door = level.load(r);
	GameObject* crate = level.add("crate");
	crate->SetPosition(core::vector3df(10, 30, 50));
	door->Initialize();
	crate->Initialize();
	ASSERT_NE(door->Portal, nullptr) << "placed in the doorway at its first placement";
	EXPECT_EQ(crate->Portal, nullptr);
	EXPECT_EQ(crate->GetRoom(), a);
	ICameraSceneNode* eye = camera(core::vector3df(150, 30, 50), core::vector3df(0, 30, 50));
	Smgr->setActiveCamera(eye);
	for (SceneRoom* side : {b, a, b})
	{
		const float x = side == a ? 50.f : 150.f;
		eye->setPosition(core::vector3df(x, 30, 50));
		eye->setTarget(core::vector3df(200 - x, 30, 50));
		eye->updateAbsolutePosition(false);
		door->UpdateRoom(false);
		EXPECT_EQ(door->GetRoom(), side) << "camera at x " << x;
		ASSERT_NE(door->Portal, nullptr);
		EXPECT_EQ(door->Portal->GetRoom() == side, false) << "listed with the portal of its room";
	}
	// a respawned plain object is not put in a doorway again
	door->Portal->RemoveObject(door);
	door->Unspawn();
	level.Level.time = 100;
	door->Respawn();
	EXPECT_EQ(door->Portal, nullptr);
	Smgr->setActiveCamera(nullptr);
	Smgr->SetObjectList(nullptr);
	level.Level.sceneManager = nullptr;
	for (GameObject* o : {door, crate})
		Smgr->OnObjectDeleted(o);
}

} // namespace
