#include "swf/base/SwfMemory.h"
#include "swf/base/vq_loadlib.h"
#include "swf/base/vq_random.h"
#include "swf/base/vq_timer.h"
#include "swf/base/vq_types.h"
#include "swf/base/vqswf_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace vqswf;

namespace
{
std::vector<std::pair<bool, std::string>> s_lines;
void capture(bool error, const char* text) { s_lines.push_back({error, text}); }
} // namespace

TEST(SwfMemory, ReallocCopiesTheSmallerSizeIntoAZeroFilledBlock)
{
	unsigned char* p = static_cast<unsigned char*>(SwfAlloc(100, swf::SMH_DEFAULT));
	for (int i = 0; i < 100; ++i)
		p[i] = static_cast<unsigned char>(i + 1);
	p = static_cast<unsigned char*>(SwfRealloc(p, 50, 100, swf::SMH_DEFAULT));
	for (int i = 0; i < 50; ++i)
		EXPECT_EQ(p[i], i + 1);
	p = static_cast<unsigned char*>(SwfRealloc(p, 100, 50, swf::SMH_DEFAULT));
	for (int i = 0; i < 100; ++i)
		EXPECT_EQ(p[i], i < 50 ? i + 1 : 0) << i;
	EXPECT_EQ(SwfRealloc(p, 0, 100, swf::SMH_DEFAULT), nullptr);
	void* fresh = SwfRealloc(nullptr, 8, 0, swf::SMH_DEFAULT, __FILE__, __LINE__);
	ASSERT_NE(fresh, nullptr);
	EXPECT_EQ(std::memcmp(fresh, "\0\0\0\0\0\0\0\0", 8), 0);
	// blocks of the player's hooks may go back through the plain delete
	operator delete(fresh);
}

TEST(SwfLog, CallbackGetsFormattedTextWithItsErrorFlagAndNoneMeansSilence)
{
	register_log_callback(capture);
	log_msg("frame %d\n", 3);
	log_error("bad tag %s\n", "x");
	log_msg("%s", std::string(600, 'a').c_str());
	ASSERT_EQ(s_lines.size(), 3u);
	EXPECT_EQ(s_lines[0], std::make_pair(false, std::string("frame 3\n")));
	EXPECT_EQ(s_lines[1], std::make_pair(true, std::string("bad tag x\n")));
	EXPECT_EQ(s_lines[2].second, std::string(499, 'a'));

	register_log_callback(nullptr);
	log_msg("nothing %d\n", 1);
	EXPECT_EQ(s_lines.size(), 3u);
	register_log_callback(standard_logger);
}

TEST(SwfLog, StandardLoggerWritesTextUnchanged)
{
	register_log_callback(standard_logger);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	log_msg("%s", "100% done\n");
	log_error("%s", "50% failed\n");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% done\n");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "50% failed\n");
}

TEST(SwfRandom, SeedsAndSharedGeneratorFollowOneSequence)
{
	vq_random::generator byDefault;
	vq_random::generator seeded;
	seeded.seed_random(987654321);
	vq_random::generator zero;
	zero.seed_random(0);
	vq_random::generator twelve;
	twelve.seed_random(12345);
	vq_random::seed_random(777);
	vq_random::generator same;
	same.seed_random(777);
	for (int i = 0; i < 100; ++i)
	{
		EXPECT_EQ(byDefault.next_random(), seeded.next_random());
		EXPECT_EQ(zero.next_random(), twelve.next_random());
		EXPECT_EQ(vq_random::next_random(), same.next_random());
	}
	for (int i = 0; i < 10000; ++i)
	{
		const float f = vq_random::get_unit_float();
		ASSERT_GE(f, 0.0f);
		ASSERT_LE(f, 1.0f);
	}
}

TEST(SwfTimer, CalendarFieldsOfLocalTime)
{
	setenv("TZ", "UTC", 1);
	tzset();
	EXPECT_EQ(vq_timer::get_fullyear(0), 1970);
	EXPECT_EQ(vq_timer::get_year(0), 70);
	// 2001-09-09 01:46:40 UTC, a Sunday
	const int64_t t = 1000000000;
	EXPECT_EQ(vq_timer::get_month(t), 8);
	EXPECT_EQ(vq_timer::get_date(t), 9);
	EXPECT_EQ(vq_timer::get_day(t), 0);
	EXPECT_EQ(vq_timer::get_hours(t), 1);
	EXPECT_EQ(vq_timer::get_minutes(t), 46);
	EXPECT_EQ(vq_timer::get_seconds(t), 40);
	EXPECT_EQ(vq_timer::get_milli(t), 0);
	EXPECT_EQ(vq_timer::get_time(5), 5000u);
	const uint64_t before = vq_timer::get_ticks();
	vq_timer::sleep(20);
	EXPECT_GE(vq_timer::get_ticks() - before, 19u);
	EXPECT_DOUBLE_EQ(vq_timer::ticks_to_seconds(2500), 2.5);
	EXPECT_NEAR(static_cast<double>(vq_timer::get_systime()), static_cast<double>(time(nullptr)), 2.0);
}

TEST(SwfLoadlib, NeverLoadsAndSaysSo)
{
	testing::internal::CaptureStdout();
	vq_loadlib lib("extras");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "can't load shared library 'libextras.so'\n");
	EXPECT_EQ(lib.get_function("vqswf_module_init"), nullptr);
	EXPECT_TRUE(vq_types_validate());
}

TEST(SwfFileUtil, ExtensionIsTheTextAfterTheLastDotOfTheName)
{
	const struct
	{
		const char* path;
		const char* ext;
	} cases[] = {{"menu.swf", "swf"}, {"a.b/menu", ""}, {"dir/file.tar.gz", "gz"}, {"noext", ""}, {"x.", ""}};
	for (const auto& c : cases)
		EXPECT_STREQ(file_util::get_extension(c.path), c.ext) << c.path;
}
