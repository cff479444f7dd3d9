#include "game/memory/Console.h"
#include "game/memory/Constantmgr.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/memory/rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(MemoryHooks, EveryAllocatorGivesZeroFilledBlocksAndNullForZeroBytes)
{
	void* blocks[] = {CustomAlloc(100), RuvAlloc(100, ruv::EMH_DEFAULT), RuvAlloc(100, ruv::EMH_DEFAULT, 0, "f", 1),
		SwfAlloc(100, swf::SMH_DEFAULT), SwfAlloc(100, swf::SMH_DEFAULT, "f", 1)};
	for (void* b : blocks)
	{
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(std::string((const char*)b, 100), std::string(100, '\0'));
	}
	CustomFree(blocks[0]);
	RuvFree(blocks[1]);
	RuvFree(blocks[2]);
	SwfFree(blocks[3]);
	SwfFree(blocks[4]);

	EXPECT_EQ(CustomAlloc(0), nullptr);
	EXPECT_EQ(RuvAlloc(0, ruv::EMH_DEFAULT), nullptr);
	EXPECT_EQ(SwfAlloc(0, swf::SMH_DEFAULT), nullptr);
	CustomFree(nullptr);
	EXPECT_EQ(GetSystemAllocatedMemory(), 0u);
}

TEST(GameRect, EdgesAreInsideAndTouchingRectanglesIntersect)
{
	rect r;
	r.SetRect(0, 0, 10, 5);
	EXPECT_TRUE(r.IsPointInside(10, 5));
	EXPECT_FALSE(r.IsPointInside(11, 5));
	EXPECT_FALSE(r.IsPointInside(-1, 0));
	EXPECT_EQ(r.Width(), 10);
	EXPECT_EQ(r.Height(), 5);
	EXPECT_EQ(r.CenterX(), 5);
	EXPECT_EQ(r.CenterY(), 2);

	rect other;
	other.SetRectTopLeftWidthHeight(10, 5, 3, 3);
	EXPECT_TRUE(r.IntersectRect(other));
	other.Move(1, 0);
	EXPECT_FALSE(r.IntersectRect(other));
	EXPECT_EQ(other.left, 11);
	EXPECT_EQ(other.right, 14);

	// the centre shifts arithmetically
	rect neg;
	neg.SetRect(0, 0, -3, -3);
	EXPECT_EQ(neg.CenterX(), -2);
}

std::vector<std::pair<int, std::string>> g_lines;
void capture(logger::log_type type, const char* text)
{
	g_lines.push_back({(int)type, text});
}

TEST(GameLog, LinesGoToTheCallbackByTypeAndVerboseOnlyWhenAsked)
{
	logger::msg("nothing is called without a callback");
	logger::register_log_callback(capture);
	logger::vmsg("hidden %d", 1);
	EXPECT_TRUE(g_lines.empty());
	logger::FLAG_verbose_log = true;
	logger::vmsg("shown %d", 2);
	logger::msg("message");
	logger::error("error %s", "text");
	ASSERT_EQ(g_lines.size(), 3u);
	EXPECT_EQ(g_lines[0], std::make_pair(0, std::string("shown 2")));
	EXPECT_EQ(g_lines[1], std::make_pair(1, std::string("message")));
	EXPECT_EQ(g_lines[2], std::make_pair(2, std::string("error text")));

	g_lines.clear();
	logger::error("%s", std::string(600, 'x').c_str());
	ASSERT_EQ(g_lines.size(), 1u);
	EXPECT_EQ(g_lines[0].second, std::string(499, 'x'));
	logger::register_log_callback(nullptr);
}

TEST(GameConsole, PrintsCutToItsBuffer)
{
	testing::internal::CaptureStdout();
	sys::print("%s", std::string(9000, 'p').c_str());
	sys::println("line %d", 2);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(out, std::string(8191, 'p') + "line 2\n");
	EXPECT_TRUE(sys::lstr()("a", "b"));
	EXPECT_FALSE(sys::lstr()("a", "a"));
}

TEST(GameConstants, TablesStartEmptyAndAnswerZeroWhereTheyHoldNothing)
{
	EXPECT_EQ(GetConstant(0, 0), 0);
	LoadConstants();
	ASSERT_NE(g_constants, nullptr);
	ASSERT_NE(g_constantmap, nullptr);
	ConstantTable* table = g_constants;
	LoadConstants();
	EXPECT_EQ(g_constants, table);

	g_constants->push_back({4, 5});
	(*g_constantmap)["weapons"]["damage"] = 12;
	EXPECT_EQ(GetConstant(0, 1), 5);
	EXPECT_EQ(GetConstant(0, 2), 0);
	EXPECT_EQ(GetConstant(-1, 0), 0);
	EXPECT_EQ(GetConstant("weapons", "damage"), 12);
	EXPECT_EQ(GetConstant("weapons", "range"), 0);
	EXPECT_EQ(GetConstant("other", "damage"), 0);
}

} // namespace
