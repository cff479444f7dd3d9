#include "engine/video/CVideoModeList.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::video;

TEST(CVideoModeList, KeepsDistinctModesSorted)
{
	CVideoModeList l;
	EXPECT_EQ(l.getVideoModeCount(), 0);
	EXPECT_EQ(l.getDesktopResolution(), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(l.getDesktopDepth(), 0);
	EXPECT_EQ(l.getVideoModeResolution(0), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(l.getVideoModeDepth(0), 0);

	l.addMode(core::dimension2d<s32>(640, 480), 16);
	l.addMode(core::dimension2d<s32>(320, 240), 32);
	l.addMode(core::dimension2d<s32>(640, 480), 16);
	l.addMode(core::dimension2d<s32>(640, 480), 8);
	ASSERT_EQ(l.getVideoModeCount(), 3);
	EXPECT_EQ(l.getVideoModeResolution(0), core::dimension2d<s32>(320, 240));
	EXPECT_EQ(l.getVideoModeDepth(0), 32);
	EXPECT_EQ(l.getVideoModeDepth(1), 8);
	EXPECT_EQ(l.getVideoModeDepth(2), 16);
	EXPECT_EQ(l.getVideoModeResolution(-1), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(l.getVideoModeResolution(3), core::dimension2d<s32>(0, 0));

	l.setDesktop(24, core::dimension2d<s32>(1024, 768));
	EXPECT_EQ(l.getDesktopDepth(), 24);
	EXPECT_EQ(l.getDesktopResolution(), core::dimension2d<s32>(1024, 768));
}
