#include "community/graphics/CVidoTouchpad.h"

#include "community/graphics/CVidoDisplay.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vido;

namespace
{

TEST(CVidoTouchpad, SamplesBecomeEventsFrameByFrame)
{
	// handleTouch values (portrait panel x, y, pressed) one per frame, and the events they give
	const struct
	{
		float x, y;
		bool pressed;
		int down, kind, ux, uy;
	} frames[] = {
		{0, 0, false, 0, 0, 0, 320},        // nothing yet
		{100, 200, true, 1, 1, 200, 220},   // press: the press position
		{110, 210, true, 0, 3, 200, 220},   // held and moved: the frame before
		{110, 210, true, 0, 3, 210, 210},   // held still
		{110, 210, false, 0, 2, 210, 210},  // release: the last pressed sample
		{110, 210, false, 0, 0, 210, 210},  // no touch: unchanged
		{110, 210, false, 0, 0, 210, 210},
		{320.9f, 5.7f, true, 1, 1, 5, 0},   // truncated: panel x 320 is UI y 0
	};
	CVidoTouchpad pad;
	int n = 0;
	for (const auto& f : frames)
	{
		pad.Update(f.x, f.y, f.pressed);
		_event e;
		std::memset(&e, 0, sizeof(e));
		pad.SetTouchEvent(e);
		EXPECT_EQ(f.down, e.pressed) << "frame " << n;
		EXPECT_EQ(f.kind, e.kind) << "frame " << n;
		EXPECT_EQ(f.ux, e.x) << "frame " << n;
		EXPECT_EQ(f.uy, e.y) << "frame " << n;
		++n;
	}

	// only the latest state is sampled: a tap between two frames gives no press
	CVidoTouchpad tap;
	tap.Update(50, 60, false);
	_event e{0xAB00, 0, 0, 0};
	tap.SetTouchEvent(e);
	EXPECT_EQ(0, e.kind);
	EXPECT_EQ(0xAB00, e.pressed); // only the low byte is written
}

TEST(CVidoDisplay, HoldsItsOrientationAndOneMode)
{
	CVidoDisplay d;
	EXPECT_EQ(1, d.GetDeviceOrientation());
	EXPECT_TRUE(d.InitializeScreen());
	d.SetDeviceOrientation(4);
	d.UpdateOrientation(); // no screen image: nothing to turn
	EXPECT_EQ(4, d.GetDeviceOrientation());
	EXPECT_EQ(0, d.GetDisplayMode());
	EXPECT_EQ(nullptr, d.GetScreenImage(0));
	EXPECT_EQ(480, kScreenSize[0][0]);
	EXPECT_EQ(320, kScreenSize[0][1]);
}

} // namespace
