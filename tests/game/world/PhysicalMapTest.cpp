// Collision floors loaded from the written level's floor models: rays and downward probes, the
// re-test of the previous triangle, owned meshes and the fixed capacities.
#include "engine/core/CMatrix4.h"
#include "game/objects/GameObject.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/PhysicalMap.h"
#include "tests/game/support/LevelContent.h"

#include <limits>
#include <memory>

namespace
{

namespace lf = kvtest::levelfiles;
using ruv::core::vector3df;

class PhysicalMapTest : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
		const int ids[] = {Ids.floor0, Ids.floor1};
		Map.reset(new PhysicalMap(2, ids));
	}
	void TearDown() override
	{
		Map.reset();
		LevelContent::TearDown();
	}
	std::unique_ptr<PhysicalMap> Map;
};

TEST_F(PhysicalMapTest, ProbesFindTheFloorsUnderAPoint)
{
	ASSERT_EQ(Map->GetNumFloors(), 2);
	// from above the platform: the platform is nearest; beside it, the ground
	PhysicalMap::CollisionResult r = Map->CollideFloor(vector3df(250, 150, 50), -1);
	EXPECT_EQ(r.floor, 1);
	EXPECT_NEAR(r.distance, 50, 0.01);
	EXPECT_NEAR(r.position.Y, lf::PlatformY, 0.01);
	EXPECT_EQ(r.object, nullptr);
	r = Map->CollideFloor(vector3df(50, 30, 50), -1);
	EXPECT_EQ(r.floor, 0);
	EXPECT_NEAR(r.position.Y, 0, 0.01);
	// a given floor is probed from above its top, wherever the point lies
	r = Map->CollideFloor(vector3df(250, -40, 50), 1);
	EXPECT_EQ(r.floor, 1);
	EXPECT_NEAR(r.position.Y, lf::PlatformY, 0.01);
	r = Map->CollideHighestFloor(vector3df(250, 150, 50));
	EXPECT_EQ(r.floor, 1);
	EXPECT_NEAR(r.position.Y, lf::PlatformY, 0.01);
	// outside every floor, and floors that do not exist
	EXPECT_EQ(Map->CollideFloor(vector3df(500, 30, 50), -1).floor, -1);
	for (int floor : {2, 8, -5})
		EXPECT_EQ(Map->CollideFloor(vector3df(50, 30, 50), floor).floor, -1) << floor;
	EXPECT_EQ(Map->GetFloor(2), nullptr);
	ruv::core::aabbox3df box;
	Map->GetBoundingBox(box);
	EXPECT_NEAR(box.maxCorner.X, 300, 0.01);
	EXPECT_NEAR(box.maxCorner.Y, lf::PlatformY, 0.01);
}

TEST_F(PhysicalMapTest, RetestKeepsThePreviousTriangleWhileOverIt)
{
	const PhysicalMap::CollisionResult first = Map->CollideFloor(vector3df(20, 30, 40), 0);
	ASSERT_EQ(first.floor, 0);
	// a point still over the same triangle: the plane point, everything else kept
	PhysicalMap::CollisionResult r = Map->RetestFloor(vector3df(21, 80, 60), first);
	EXPECT_EQ(r.floor, 0);
	EXPECT_NEAR(r.position.Y, 0, 0.01);
	EXPECT_NEAR(r.distance, 80, 0.01);
	EXPECT_EQ(r.triangle.cornerA, first.triangle.cornerA);
	// elsewhere: the floor is queried again; off the floor, nothing
	r = Map->RetestFloor(vector3df(290, 30, 290), first);
	EXPECT_EQ(r.floor, 0);
	EXPECT_NEAR(r.position.Y, 0, 0.01);
	r = Map->RetestFloor(vector3df(900, 30, 900), first);
	EXPECT_EQ(r.floor, -1);
	PhysicalMap::CollisionResult empty;
	EXPECT_EQ(Map->RetestFloor(vector3df(50, 30, 50), empty).floor, -1);
}

TEST_F(PhysicalMapTest, OwnedMeshesAnswerOnlyInsideTheirOwnersBounds)
{
	// the crate (a 10 × 10 quad at its origin) raised to y 40 at (50, 50)
	Physics::Mesh crate(Ids.crate);
	ruv::core::matrix4 at;
	at.setTranslation(vector3df(50, 40, 50));
	GameObject owner;
	owner.SetPosition(vector3df(50, 40, 50));
	owner.LocalBox = ruv::core::aabbox3df(-2, -2, -2, 2, 2, 2);
	const int index = Map->AddMesh(&crate, &at, &owner);
	ASSERT_EQ(index, 1);
	// a vertical probe at (51, 52) lies inside the owner's box: the crate top is hit
	PhysicalMap::CollisionResult r = Map->CollideFloor(vector3df(51, 80, 52), 0);
	EXPECT_EQ(r.object, &owner);
	EXPECT_NEAR(r.position.Y, 40, 0.01);
	// at (54, 53) the crate's geometry is there but the owner's box is not: ignored
	r = Map->CollideFloor(vector3df(54, 80, 53), 0);
	EXPECT_EQ(r.object, nullptr);
	EXPECT_NEAR(r.position.Y, 0, 0.01);
	// a slanted ray does not filter
	r = Map->CollideRay(vector3df(54, 80, 53), vector3df(0.01f, -1, 0).normalize(), -1);
	EXPECT_EQ(r.object, &owner);
	// a disabled entry is never hit
	Map->GetFloor(0)->EnableMesh(index, false);
	EXPECT_EQ(Map->CollideFloor(vector3df(51, 80, 52), 0).object, nullptr);
	Map->RemoveMesh(index);
	EXPECT_EQ(Map->GetFloor(0)->count, 1);
	EXPECT_EQ(Map->GetFloor(1)->count, 1);
}

TEST_F(PhysicalMapTest, AWalkGridComputedOverAFloorStaysInRangeWhereverItsModelLies)
{
	PathFindingGrid ground(*Map->GetFloor(0), lf::TileSize, nullptr, nullptr);
	ASSERT_FALSE(ground.IsEmpty());
	int c, r;
	ground.WorldToTilePosition(150, 150, c, r);
	EXPECT_TRUE(ground.GetTile(c, r)->IsWalkable());
	EXPECT_NEAR(ground.GetTileY(c, r), 0, 2);
	// the same model with corners from far outside int range, or wider than a grid holds
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		const char* what;
		vector3df min, max;
		bool grid;
	};
	const Case cases[] = {{"far below int range", vector3df(-3e9f), vector3df(-3e9f + 512), true},
		{"far above it", vector3df(3e9f), vector3df(3e9f + 512), true},
		{"wider than a grid", vector3df(-1e20f), vector3df(1e20f), false}, {"not a number", vector3df(nan), vector3df(nan), true}};
	for (const Case& k : cases)
	{
		Physics::Mesh far(Ids.floor0);
		far.minCorner = k.min;
		far.maxCorner = k.max;
		PhysicalMap::Floor floor;
		ASSERT_EQ(floor.AddMesh(&far, nullptr, nullptr), 0);
		PathFindingGrid g(floor, lf::TileSize, nullptr, nullptr);
		EXPECT_EQ(!g.IsEmpty(), k.grid) << k.what;
		int x, y, z;
		g.TileToVisualPosition(0, 0, x, y, z);
		g.GetTileY(0, 0);
		EXPECT_FALSE(g.GetTile(0, 0)->IsWalkable()) << k.what << ": no floor under it";
	}
}

TEST_F(PhysicalMapTest, CapacitiesHoldTheFirstEntries)
{
	Physics::Mesh crate(Ids.crate);
	for (int i = 1; i < PhysicalMap::MaxMeshes; ++i)
		ASSERT_EQ(Map->AddMesh(&crate, nullptr, nullptr), i);
	EXPECT_EQ(Map->AddMesh(&crate, nullptr, nullptr), -1) << "a 65th entry";
	EXPECT_EQ(Map->GetFloor(0)->count, PhysicalMap::MaxMeshes);
	for (int bad : {-1, 64, 1000})
	{
		Map->RemoveMesh(bad);
		Map->GetFloor(0)->EnableMesh(bad, false);
		EXPECT_FALSE(Map->GetFloor(0)->IsMeshEnabled(bad));
		EXPECT_FALSE(Map->GetFloor(0)->CollideVRay(vector3df(0, 0, 0), bad));
	}
	EXPECT_EQ(Map->GetFloor(0)->count, PhysicalMap::MaxMeshes);
	Map.reset();
	// more floor models than floors: the first 8 are kept (logged)
	std::vector<int> ids(10, Ids.floor0);
	PhysicalMap many(10, ids.data());
	EXPECT_EQ(many.GetNumFloors(), PhysicalMap::MaxFloors);
	EXPECT_TRUE(loggedContaining("collision floors"));
	// a model without an asset mesh gets no selector: its rays miss
	const int none[] = {Ids.sun};
	PhysicalMap blind(1, none);
	EXPECT_EQ(blind.CollideFloor(vector3df(0, 10, 0), -1).floor, -1);
	PhysicalMap empty(0, nullptr);
	const PhysicalMap::CollisionResult r = empty.CollideHighestFloor(vector3df(1, 2, 3));
	EXPECT_EQ(r.floor, -1);
	EXPECT_EQ(r.position, vector3df(0, 0, 0));
	EXPECT_EQ(r.distance, 0);
}

} // namespace
