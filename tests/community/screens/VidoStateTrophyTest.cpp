#include "community/screens/VidoStateTrophy.h"

#include "community/graphics/CGLImage.h"
#include "online/web/QuillonUser.h"
#include "community/CVido.h"
#include "tests/community/support/RecordingGraphics.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoScreenTest.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/PngWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using kvtest::OnlineReplyWriter;

TEST(TrophyList, RecordsAndFieldsWithinTheirBounds)
{
	struct Case
	{
		std::string text;
		int size; // -1: the text's length
		int count;
		int firstId, lastId, lastPoints;
	} cases[] = {{"", -1, 0, 0, 0, 0}, {"1^a^b^2^c|2^d^e^3^f|", -1, 3, 1, 0, 0}, {"5", -1, 1, 5, 5, 0},
		{"7^Sharpshooter^Hit ten targets^20^x|8^Veteran^Finish the game^50^y", -1, 2, 7, 8, 50},
		// the size ends the text early; a terminator before the size ends it too
		{"1^a^b^2^c|2^d^e^3^f|3", 9, 1, 1, 1, 2}, {std::string("4^a^b^6^c|\0|9^x", 15), 15, 2, 4, 0, 0}};
	for (const Case& c : cases)
	{
		std::vector<char> data(c.text.begin(), c.text.end());
		data.push_back('\0');
		int count = -1;
		TrophyInfo* list =
			VidoStateTrophy::processTrophyList(data.data(), c.size < 0 ? static_cast<int>(c.text.size()) : c.size, count);
		ASSERT_EQ(count, c.count) << c.text;
		if (!c.count)
		{
			EXPECT_EQ(list, nullptr);
			continue;
		}
		EXPECT_EQ(list[0].id, c.firstId) << c.text;
		EXPECT_EQ(list[count - 1].id, c.lastId) << c.text;
		EXPECT_EQ(list[count - 1].points, c.lastPoints) << c.text;
		EXPECT_NE(list[count - 1].name, nullptr);
		EXPECT_EQ(list[count - 1].icon, nullptr);
		delete[] list;
	}
	// long records and fields are cut, not copied whole
	const std::string huge = "3^" + std::string(5000, 'n') + "^d^4^e";
	std::vector<char> data(huge.begin(), huge.end());
	int count = 0;
	TrophyInfo* list = VidoStateTrophy::processTrophyList(data.data(), static_cast<int>(data.size()), count);
	ASSERT_EQ(count, 1);
	EXPECT_EQ(std::strlen(list[0].name), 127u);
	EXPECT_STREQ(list[0].description, "") << "past the record's 255 characters";
	delete[] list;
	int none = 5;
	EXPECT_EQ(VidoStateTrophy::processTrophyList(nullptr, 4, none), nullptr);
	EXPECT_EQ(none, 0);
}

namespace
{

using kvtest::b64;


std::vector<OnlineReplyWriter::Trophy> trophies(int first, int n)
{
	std::vector<OnlineReplyWriter::Trophy> list;
	for (int i = 0; i < n; ++i)
		list.push_back(OnlineReplyWriter::Trophy{first + i, "T" + std::to_string(first + i), "does it", 10, "x"});
	return list;
}

//! A root whose screens draw into a recording context while Recording is set.
class RecordingRoot : public CVido
{
public:
	using CVido::CVido;
	vido::CVidoGraphics* GetGraphics() override { return Recording ? &Record : CVido::GetGraphics(); }
	//! The regions drawn of a frame of sprite 0 (its module lies in its 16-pixel cell).
	int FrameRegions(int frame) const
	{
		int n = 0;
		for (const kvtest::DrawnRegion& r : Record.Regions)
			n += r.sx == (frame % 16) * 16 && r.sy == (frame / 16) * 16 && r.w == 16 && r.h == 16;
		return n;
	}
	bool Recording = false;
	kvtest::RecordingGraphics Record;
};

class Trophies : public kvtest::VidoScreenTest
{
protected:
	CVido* MakeRoot() override { return new RecordingRoot(nullptr, nullptr, nullptr, Language, nullptr, false); }
	RecordingRoot& root() { return static_cast<RecordingRoot&>(*R); }

	void SetUp() override
	{
		VidoScreenTest::SetUp();
		if (!R)
			return;
		mkdir("Vido_Data", 0755);
		Png = kvtest::writePng(57, 57, 2, std::vector<uint8_t>(57 * 57 * 3, 0x66));
	}
	void games(const std::vector<std::pair<int, std::string>>& list)
	{
		std::vector<OnlineReplyWriter::Game> games;
		for (const auto& g : list)
			games.push_back({g.first, g.second, 120});
		Http.push(kvtest::HttpReply(OnlineReplyWriter::gameList(games)));
		ASSERT_GT(VidoState::m_gl_user->sendGetUserGameList(const_cast<char*>("alice"), 0, 0), 0);
		ASSERT_TRUE(frames([&] { return !VidoState::m_gl_user->IsBusy(); }));
	}
	void open()
	{
		S = new VidoStateTrophy(R.get());
		ASSERT_TRUE(R->PushVidoState(S));
	}
	void swipe(int dx)
	{
		finger(240, 100, true);
		R->Update();
		finger(240 + dx / 2, 100, true);
		R->Update();
		// the pad reports each point a frame late: the end is held one frame more
		finger(240 + dx, 100, true);
		R->Update();
		R->Update();
		finger(240 + dx, 100, false);
		R->Update();
	}
	VidoStateTrophy* S = nullptr;
	std::string Png;
};

} // namespace

// The chain: game icons (cached ones without a request), the user's lists, the
// full lists, then the icons of owned trophies; a second opening requests only
// the lists.
TEST_F(Trophies, LoadingChainFetchesOnceAndThenUsesTheCache)
{
	if (!R)
		GTEST_SKIP();
	games({{11, "Alpha"}, {22, std::string(80, 'B')}});
	Dir->write("Vido_Data/Game-11.png", Png);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(90, OnlineReplyWriter::gameIcon(b64(Png)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, OnlineReplyWriter::trophyList(trophies(100, 2)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, OnlineReplyWriter::trophyList(trophies(200, 1)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(100, 9)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(200, 3)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(84, b64(Png))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(84, 9)));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(84, b64(Png))));
	const size_t from = Http.requestCount();
	open();
	EXPECT_EQ(std::strlen(S->GetUserGame(1)->name), 63u) << "names cut at 63";
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 8 && !VidoState::m_gl_user->IsBusy(); }));
	frames(2);
	EXPECT_EQ((functionIds(from)), (std::vector<int>{90, 87, 87, 86, 86, 84, 84, 84}));
	ASSERT_NE(S->GetUserGame(0)->icon, nullptr);
	ASSERT_NE(S->GetUserGame(1)->icon, nullptr);
	EXPECT_FALSE(S->GetUserGame(1)->icon->IsNull());
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/Game-22.png"), Png);
	EXPECT_EQ(S->GetGameTrophies(0)->trophyCount, 9);
	EXPECT_EQ(S->GetUserGame(0)->trophyCount, 2);
	EXPECT_NE(S->GetUserGame(0)->trophies[0].icon, nullptr);
	EXPECT_EQ(S->GetUserGame(0)->trophies[1].icon, nullptr) << "a failed icon keeps waiting";
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/Trophy-100.png"), Png);
	EXPECT_FALSE(exists("Vido_Data/Trophy-101.png"));
	EXPECT_EQ(S->GetSelectedTrophy(0), 0) << "the first trophy of every game";
	EXPECT_EQ(S->GetSelectedTrophy(1), 0);
	R->PopVidoState(false);
	R->Update();

	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, OnlineReplyWriter::trophyList(trophies(100, 1)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, OnlineReplyWriter::trophyList(trophies(200, 1)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(100, 1)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(200, 1)))));
	const size_t again = Http.requestCount();
	open();
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= again + 4 && !VidoState::m_gl_user->IsBusy(); }));
	frames(3);
	EXPECT_EQ((functionIds(again)), (std::vector<int>{87, 87, 86, 86})) << "every icon from the cache";
	EXPECT_NE(S->GetUserGame(1)->trophies[0].icon, nullptr);
}

// Game icon replies whose picture length is negative or runs past the data
// leave the game without icon; the chain goes on. A failed user list stops it.
TEST_F(Trophies, BadIconRepliesAndAFailedListStopTheRightThings)
{
	if (!R)
		GTEST_SKIP();
	games({{1, "A"}, {2, "B"}, {3, "C"}});
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(90, "i|")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(90, "|||" + std::string(40, '9'))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(90, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(87, 9)));
	const size_t from = Http.requestCount();
	open();
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 4 && !VidoState::m_gl_user->IsBusy(); }));
	frames(5);
	EXPECT_EQ((functionIds(from)), (std::vector<int>{90, 90, 90, 87}));
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(S->GetUserGame(i)->icon, nullptr) << i;
}

TEST_F(Trophies, NoGamesFetchesNothingAndTouchesReachOnlyTheBackItem)
{
	if (!R)
		GTEST_SKIP();
	games({});
	const size_t from = Http.requestCount();
	open();
	frames(3);
	EXPECT_FALSE(S->IsLoadingStarted());
	EXPECT_EQ(Http.requestCount(), from);
	swipe(80);
	tap(200, 200);
	EXPECT_EQ(S->GetPosition(), 0);
	EXPECT_EQ(ui(240, 160), colour(kvtest::vidoMenuColour(0))) << "the background alone";
	EXPECT_EQ(ui(12 + 3, 251 + 3), colour(kvtest::vidoMenuColour(8))) << "and the back item";
}

// Swipes turn the carousel step by step within its ends; taps select trophies;
// the grid scrolls only past eight trophies; the centre cover is drawn where
// its translation puts it.
TEST_F(Trophies, CarouselGridAndCover)
{
	if (!R)
		GTEST_SKIP();
	games({{1, "A"}, {2, "B"}});
	for (int pid : {1, 2})
		Dir->write("Vido_Data/Game-" + std::to_string(pid) + ".png", Png);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(1, 9)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(50, 8)))));
	const size_t from = Http.requestCount();
	open();
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 4 && !VidoState::m_gl_user->IsBusy(); }));
	frames(2);
	ASSERT_EQ(S->GetGameTrophies(1)->trophyCount, 8);
	// the centre cover (game 0): frame 147 at (h, 20) with h = -163, seen at x 240 + h
	EXPECT_EQ(ui(77 + 4, 20 + 4), colour(kvtest::vidoMenuColour(147)));

	struct Swipe
	{
		int dx, position, game;
	} swipes[] = {{50, 0, 0}, {70, 0, 0}, {-70, -120, 1}, {-200, -120, 1}, {70, 0, 0}};
	for (const Swipe& s : swipes)
	{
		swipe(s.dx);
		EXPECT_EQ(S->GetPosition(), s.position) << s.dx;
		EXPECT_EQ(S->GetCurrentGame(), s.game) << s.dx;
	}
	// game 0 has 9 trophies: three rows, the grid scrolls between 0 and -74
	finger(200, 200, true);
	R->Update();
	for (int y = 195; y >= 60; y -= 15)
	{
		finger(200, y, true);
		R->Update();
	}
	finger(200, 60, false);
	R->Update();
	EXPECT_EQ(S->GetGridScroll(0), -74);
	tap(100, 140);
	EXPECT_EQ(S->GetSelectedTrophy(0), 4) << "the first of the second row, scrolled up";
	tap(390, 140);
	EXPECT_EQ(S->GetSelectedTrophy(0), 8) << "past the fourth column: the next row's first";
	tap(240, 60);
	EXPECT_EQ(S->GetSelectedTrophy(0), -1) << "the cover outside the grid clears it";
	// game 1 has 8 trophies: no scrolling
	swipe(-70);
	ASSERT_EQ(S->GetCurrentGame(), 1);
	finger(200, 200, true);
	R->Update();
	finger(200, 150, true);
	R->Update();
	finger(200, 150, false);
	R->Update();
	EXPECT_EQ(S->GetGridScroll(1), 0);
}

TEST_F(Trophies, OneGameAlwaysSnapsBack)
{
	if (!R)
		GTEST_SKIP();
	games({{1, "A"}});
	Dir->write("Vido_Data/Game-1.png", Png);
	open();
	for (int dx : {-100, 100, -70})
	{
		swipe(dx);
		EXPECT_EQ(S->GetPosition(), 0);
	}
}

// A list of a million trophies (250,000 rows): the thumb drags the grid to its
// end and the thumb is placed there without overflow, and a frame draws the
// cells of the rows in view, not the whole list.
TEST_F(Trophies, LongListsScrollToTheirEndAndDrawOnlyTheRowsInView)
{
	if (!R)
		GTEST_SKIP();
	games({{1, "A"}});
	Dir->write("Vido_Data/Game-1.png", Png);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, std::string(999999, '|'))));
	// the megabyte's read outlasted the request's time-out on a busy machine
	FreezeClock();
	const size_t from = Http.requestCount();
	open();
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 2 && !VidoState::m_gl_user->IsBusy(); }));
	R->Update();
	ASSERT_EQ(S->GetGameTrophies(0)->trophyCount, 1000000);
	root().Recording = true;
	S->Paint();
	EXPECT_EQ(root().FrameRegions(258), 12) << "three rows of locked trophies";
	root().Record.Regions.clear();
	root().Recording = false;

	// the thumb at the grid's top, dragged below the grid
	finger(385, 130, true);
	R->Update();
	for (int y = 140; y <= 300; y += 40)
	{
		finger(385, y, true);
		R->Update();
	}
	// the pad reports each point a frame late: the end is held one frame more
	R->Update();
	finger(385, 300, false);
	R->Update();
	EXPECT_EQ(S->GetGridScroll(0), 148 - 74 * 250000);
	root().Recording = true;
	S->Paint();
	EXPECT_EQ(root().FrameRegions(258), 8) << "the last two rows";
	int thumbs = 0;
	for (const kvtest::DrawnRegion& r : root().Record.Regions)
		if (r.sx == (98 % 16) * 16 && r.sy == (98 / 16) * 16 && r.y == 134 + 126)
			++thumbs;
	EXPECT_EQ(thumbs, 1) << "the thumb at the end of its track";
	root().Recording = false;
}

// A screen pushed over the trophy screen cancels the chain's request in
// flight; back on top, the screen asks again and the chain goes on.
TEST_F(Trophies, ARequestCancelledByAPushIsAskedAgain)
{
	if (!R)
		GTEST_SKIP();
	games({{1, "A"}});
	Dir->write("Vido_Data/Game-1.png", Png);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, ""), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	open();
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 1; }));
	auto* over = new kvtest::TestScreen(R.get(), VidoState::STATE_FRIENDS);
	ASSERT_TRUE(R->PushVidoState(over));
	over->CancelRequest();
	EXPECT_FALSE(VidoState::m_gl_user->IsBusy());
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(87, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(86, OnlineReplyWriter::trophyList(trophies(1, 2)))));
	R->PopVidoState(true);
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 3 && !VidoState::m_gl_user->IsBusy(); }));
	R->Update();
	EXPECT_EQ((functionIds(from)), (std::vector<int>{87, 87, 86}));
	EXPECT_EQ(S->GetGameTrophies(0)->trophyCount, 2);
}
