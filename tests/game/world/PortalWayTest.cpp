// The way a line of sight takes through portals, seen from above: narrowing through an opening,
// whether one way lets in another, and widening one way by another.
#include "game/world/PortalWay.h"

#include <gtest/gtest.h>

#include <string>

using namespace ruv;

namespace
{

//! An opening's two ends seen from above (x, z), and which sides going through it narrows.
struct WayOpening
{
	float ax, az, bx, bz;
	int sides;
};

const int BothSides = PortalWay::FirstSide | PortalWay::SecondSide;

//! The camera at the origin, its view along +z with upright sides 60 degrees out (the first the
//! positive way round, towards +x); the way through one opening.
struct WayThrough
{
	explicit WayThrough(const WayOpening& o)
	{
		view[0] = core::plane3df(core::vector3df(0, 0, 0), core::vector3df(0.866f, 0, -0.5f));
		view[1] = core::plane3df(core::vector3df(0, 0, 0), core::vector3df(-0.866f, 0, -0.5f));
		sides[0] = view[0];
		sides[1] = view[1];
		way = PortalWay::OfView(view[0], view[1]);
		way.Pass(core::vector3df(0, 0, 0), core::vector3df(o.ax, 0, o.az), core::vector3df(o.bx, 0, o.bz), o.sides, sides);
	}
	bool LetsIn(const WayThrough& other) const { return way.LetsIn(sides, other.way); }
	int Narrowed() const
	{
		return (way.IsNarrowed(PortalWay::FirstSide) ? PortalWay::FirstSide : 0) |
			(way.IsNarrowed(PortalWay::SecondSide) ? PortalWay::SecondSide : 0);
	}

	core::plane3df view[2];
	core::plane3df sides[2];
	PortalWay way;
};

TEST(PortalWay, AWayLetsInWhatLiesInsideItsSidesAndWidensToHoldBoth)
{
	const struct
	{
		const char* what;
		WayOpening seen, way;
		bool seenLetsIn, wayLetsIn;
		int widened; //!< the sides still narrowed once the seen way is widened by the other
	} cases[] = {
		{"a narrower way inside", {-20, 200, 20, 200, BothSides}, {-50, 100, 50, 100, BothSides}, false, true, BothSides},
		{"side by side, overlapping", {-50, 100, 10, 100, BothSides}, {-10, 100, 50, 100, BothSides}, false, false, BothSides},
		{"the same opening twice", {-20, 100, 20, 100, BothSides}, {20, 100, -20, 100, BothSides}, true, true, BothSides},
		// the two openings lie exactly opposite about the camera: each side of the one faces a half
		// turn from the other's, and no pair of upright sides holds both
		{"a half turn round", {-30, 100, 30, 100, BothSides}, {30, -100, -30, -100, BothSides}, false, false, 0},
		{"past a half turn, not opposite", {-30, 100, 30, 100, BothSides}, {-17, -98, -34, -94, BothSides}, false, false, 0},
		{"far round but within a half turn", {-30, 100, 30, 100, BothSides}, {100, -20, 100, -60, BothSides}, false, false, BothSides},
		// seen nearly along its plane the opening is a sliver of a way
		{"edge-on", {5, 100, 10.5f, 200, BothSides}, {-20, 100, 20, 100, BothSides}, false, true, BothSides},
		// on the opening's line no upright plane through the camera bounds a side: the way stays
		// the camera's, every direction
		{"the camera on the opening's line", {-20, 100, 20, 100, BothSides}, {0, 100, 0, 300, BothSides}, false, true, 0},
		{"one side narrowed", {-20, 100, 20, 100, PortalWay::FirstSide}, {-60, 100, 10, 100, BothSides}, true, false,
			PortalWay::FirstSide},
	};
	for (const auto& c : cases)
	{
		const WayThrough seen(c.seen), way(c.way);
		EXPECT_EQ(c.seenLetsIn, seen.LetsIn(way)) << c.what;
		EXPECT_EQ(c.wayLetsIn, way.LetsIn(seen)) << c.what;
		WayThrough widened = seen;
		widened.way.Widen(widened.sides, way.way, way.sides, widened.view);
		EXPECT_EQ(c.widened, widened.Narrowed()) << c.what;
		EXPECT_TRUE(widened.LetsIn(seen) && widened.LetsIn(way)) << c.what << ": the widened way holds both";
		for (int k = 0; k < 2; ++k)
			if (!(widened.Narrowed() & (k == 0 ? PortalWay::FirstSide : PortalWay::SecondSide)))
			{
				EXPECT_EQ(widened.view[k], widened.sides[k]) << c.what << ": the camera's side " << k + 1;
			}
	}
}

TEST(PortalWay, ANarrowedSideIsTheUprightPlaneThroughTheCameraAndTheEndFurthestOutThatSide)
{
	const core::vector3df P(10, 30, 20);
	// the view along +z from P, its first side towards +x, then the other way round
	for (const float sense : {1.f, -1.f})
	{
		const core::plane3df view[2] = {core::plane3df(P, core::vector3df(0.866f * sense, 0, -0.5f)),
			core::plane3df(P, core::vector3df(-0.866f * sense, 0, -0.5f))};
		PortalWay way = PortalWay::OfView(view[0], view[1]);
		ASSERT_EQ(sense, way.GetSense());
		core::plane3df sides[2] = {view[0], view[1]};
		const core::vector3df left(-10, 0, 120), right(40, 60, 140);
		way.Pass(P, right, left, BothSides, sides);
		const core::vector3df& first = sense > 0 ? right : left;
		const core::vector3df& second = sense > 0 ? left : right;
		for (int k = 0; k < 2; ++k)
		{
			const core::vector3df& on = k == 0 ? first : second;
			const core::vector3df& in = k == 0 ? second : first;
			EXPECT_NEAR(0, sides[k].getDistanceTo(on), 1e-3) << sense << " side " << k + 1;
			EXPECT_NEAR(0, sides[k].getDistanceTo(P + core::vector3df(0, 500, 0)), 1e-3) << "upright";
			EXPECT_LT(sides[k].normal.dotProduct(in) + sides[k].d, 0) << "the other end lies inside";
			EXPECT_LT(sides[k].normal.dotProduct(P + core::vector3df(0, 0, 100)) + sides[k].d, 0) << "ahead lies inside";
		}
	}
	// looking straight down the two sides face apart along one line: no side is told from the other
	// and nothing narrows
	const core::plane3df down[2] = {core::plane3df(P, core::vector3df(0.7f, 0.7f, 0)),
		core::plane3df(P, core::vector3df(-0.7f, 0.7f, 0))};
	PortalWay way = PortalWay::OfView(down[0], down[1]);
	EXPECT_EQ(0, way.GetSense());
	core::plane3df sides[2] = {down[0], down[1]};
	way.Pass(P, core::vector3df(0, 0, 100), core::vector3df(50, 0, 100), BothSides, sides);
	EXPECT_FALSE(way.IsNarrowed(PortalWay::FirstSide) || way.IsNarrowed(PortalWay::SecondSide));
	EXPECT_EQ(down[0], sides[0]);
	EXPECT_EQ(down[1], sides[1]);
}

} // namespace
