#include "swf/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vqswf;

TEST(CurveFlattening, FarControlPointsGiveTheSegmentCap)
{
	struct Case
	{
		const char* name;
		float control_x;
		size_t points;
	} cases[] = {
	    {"near", 40.0f, 2 * 9},
	    // a segment count beyond int before it is bounded (a script's curveTo can ask for it)
	    {"far", 5e18f, 2 * 64},
	    // its square overflows: no count at all
	    {"farther", 3e37f, 2 * 64},
	};
	for (const Case& c : cases)
	{
		std::vector<float> out;
		flatten_curve(&out, 0.0f, 0.0f, edge(c.control_x, 0.0f, 0.0f, 0.0f), 0.25f);
		EXPECT_EQ(out.size(), c.points) << c.name;
		for (float v : out)
			EXPECT_TRUE(std::isfinite(v)) << c.name;
	}
}
