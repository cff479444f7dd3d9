#include "community/screens/VidoStateFriends.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoGameInfo.h"
#include "community/screens/VidoStateTrophy.h"
#include "online/port/QuillonBuild.h"
#include "tests/community/support/ScreenTest.h"
#include "tests/community/support/TestScreen.h"
#include "tools/writers/ArchiveWriter.h"

#include <cstring>
#include <unistd.h>

using kvtest::OnlineReplyWriter;
using Friend = kvtest::OnlineReplyWriter::Friend;

namespace
{
Friend person(const std::string& name, int state, const std::string& reputation = "4.5,1,9")
{
	Friend f;
	f.number = "1";
	f.name = name;
	f.country = "DE";
	f.reputation = reputation;
	f.totalTrophyScore = 12;
	f.state = state;
	f.currentGame = "Kelvara";
	f.language = "FR";
	f.avatarKey = "av" + name;
	f.avatarLastUpdate = "1";
	return f;
}

class Friends : public kvtest::ScreenTest
{
protected:
	template <class Send> void serve(const std::string& body, Send send)
	{
		reply(body);
		const size_t n = Http.requestCount();
		send();
		ASSERT_TRUE(served(n + 1));
	}
	void loggedIn(const std::vector<Friend>& friends)
	{
		serve(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42),
			[] { VidoState::m_gl_user->sendGetUserInfo(nullptr); });
		serve(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList(friends)),
			[] { VidoState::m_gl_userFriend->sendGetUserFriends(0, 0); });
	}
	VidoStateFriends* open(char* target = nullptr)
	{
		auto* screen = new VidoStateFriends(R.get(), target);
		EXPECT_TRUE(R->PushVidoState(screen));
		return screen;
	}
	//! The screen with every friend's avatar answered (empty), so that no
	//! download is left to take a reply meant for the test.
	VidoStateFriends* openQuiet(int friends)
	{
		for (int i = 0; i < friends; ++i)
			reply(OnlineReplyWriter::success(101, ""));
		VidoStateFriends* s = open();
		EXPECT_TRUE(frames([&] { return allAvatars(s, friends) && idle(); }));
		return s;
	}
	//! bob's detail page, and on it the vote's panel opened from his reputation.
	VidoStateFriends* onTheVote()
	{
		loggedIn({person("bob", 2)});
		VidoStateFriends* s = openQuiet(1);
		tap(200, 70);
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
		reply(OnlineReplyWriter::reputation(4, 1, 2, "bob"));
		tap(200, 60); // the reputation area
		EXPECT_TRUE(settled(s));
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_EVALUATE);
		return s;
	}
	bool settled(VidoStateFriends* s)
	{
		return frames([&] { return R->GetCurState() != s || s->GetSubState() != VidoStateFriends::FRIENDS_WAIT; });
	}
	//! Every avatar loaded or given up.
	static bool allAvatars(VidoStateFriends* s, int n)
	{
		for (int i = 0; i < n; ++i)
			if (!s->GetAvatar(i))
				return false;
		return true;
	}
};
} // namespace

TEST_F(Friends, ListsFriendsAndFetchesAvatarsOneAtATime)
{
	loggedIn({person("bob", 2), person("carol", 4, "1,0,0"), person("dave", 1)});
	ASSERT_TRUE(kvtest::writeFileBytes("Vido_Data/avcarol.png", png(64, 0x20)));
	reply(OnlineReplyWriter::picture(101, png(64, 0x40)));
	reply(OnlineReplyWriter::success(101, ""));
	const size_t before = Http.requestCount();
	VidoStateFriends* s = open();
	ASSERT_TRUE(frames([&] { return allAvatars(s, 3) && idle(); }));
	ASSERT_EQ(Http.requestCount(), before + 2) << "carol's came from the cache";
	EXPECT_NE(Http.decoded(before).find("avbob"), std::string::npos);
	EXPECT_NE(Http.decoded(before + 1).find("avdave"), std::string::npos);
	EXPECT_FALSE(s->GetAvatar(0)->IsNull());
	EXPECT_TRUE(s->GetAvatar(2)->IsNull()) << "an empty reply gives the default avatar";
	EXPECT_TRUE((access("Vido_Data/avbob.png", F_OK) == 0));
	R->Update();
	EXPECT_EQ(ui(4, 111), frameColour(94));
	EXPECT_EQ(ui(8, 96), frameColour(269)) << "bob's first star";
	EXPECT_EQ(ui(5 + 15 + 3, 146), frameColour(270)) << "carol has one star";

	// carol is busy elsewhere (state 4): no details
	tap(200, 120);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST);
	tap(200, 70);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	EXPECT_EQ(s->GetSelected(), 0);
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(80));

	// an avatar reply for a list that was replaced meanwhile is dropped
	s->ChangeFriendCount(1);
	char stale[] = "dAAAA";
	s->OnRequestSuccess(101, stale, 5);
	EXPECT_EQ(s->GetDownloading(), 2);
	EXPECT_NE(s->GetAvatar(0), nullptr);
}

TEST_F(Friends, PickerFillsTheCallersBufferAndReturns)
{
	loggedIn({person("bob", 2), person("abcdefghijklmnopqrstu", 1)});
	auto* caller = new kvtest::TestScreen(R.get(), VidoState::STATE_CHAT);
	ASSERT_TRUE(R->PushVidoState(caller));
	char target[16];
	std::memset(target, 'x', sizeof(target));
	VidoStateFriends* s = open(target);
	tap(430, 30); // where the add-friend button would be
	EXPECT_EQ(R->GetCurState(), s);
	frames(3);
	tap(200, 120);
	ASSERT_EQ(R->GetCurState(), caller);
	EXPECT_STREQ(target, "abcdefghijklmno") << "15 characters at most";
	EXPECT_EQ(caller->Switches, 1);
}

TEST_F(Friends, AddingChecksTheNameFirst)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	struct Case
	{
		const char* name;
		const char* text;
	} const cases[] = {{"ALICE", "EN 175"}, {"b b", VidoState::GetErrorString(67)}, {"Bob", VidoState::GetErrorString(1005)}};
	for (const Case& c : cases)
	{
		const size_t before = Http.requestCount();
		std::strcpy(s->AddFriendName(), c.name);
		R->Update();
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE) << c.name;
		EXPECT_STREQ(s->GetMessageBox()->GetText(), c.text);
		EXPECT_STREQ(s->AddFriendName(), "");
		tap(10, 10);
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST);
		EXPECT_EQ(Http.requestCount(), before);
	}
	reply(OnlineReplyWriter::success(59, ""));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("erin", 1)})));
	reply(OnlineReplyWriter::success(101, ""));
	std::strcpy(s->AddFriendName(), "erin");
	R->Update();
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_WAIT);
	ASSERT_TRUE(settled(s));
	EXPECT_NE(request("f|59|").find("erin"), std::string::npos);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST);
	EXPECT_EQ(s->GetList(VidoStateFriends::SCROLL_FRIENDS).count, 2);
}

// A match with a friend: the list is refreshed, the user logged out and the
// friend's name handed to the game; a friend gone meanwhile gets no invitation.
TEST_F(Friends, PlayHandsTheFriendToTheGame)
{
	loggedIn({person("bob", 2), person("carol", 2)});
	VidoStateFriends* s = openQuiet(2);
	tap(200, 120);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	s->OnMenuItemClicked(1537);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_GAME_SET);
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(272));
	// carol left the list
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2)})));
	s->OnMenuItemClicked(1542);
	ASSERT_TRUE(settled(s));
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE);
	EXPECT_STREQ(s->GetMessageBox()->GetText(), "EN 210");
	EXPECT_TRUE(AutoStarted().empty());
	tap(10, 10);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST);

	tap(200, 70);
	ASSERT_EQ(s->GetSelected(), 0);
	s->OnMenuItemClicked(1537);
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("zed", 1), person("bob", 2)})));
	reply(OnlineReplyWriter::success(17, ""));
	s->OnMenuItemClicked(1542);
	ASSERT_TRUE(frames([&] { return R->IsFinished(); }));
	ASSERT_EQ(AutoStarted().size(), 1u);
	EXPECT_EQ(AutoStarted()[0], "3:bob") << "the friend found at his new place";
}

TEST_F(Friends, AVoteNeedsPressAndReleaseOnOneButton)
{
	VidoStateFriends* s = onTheVote();
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_EVALUATE);
	const size_t before = Http.requestCount();
	press(180, 160);
	hold(180, 165);
	hold(250, 165); // slid off the button (a touch reaches the screen a frame late)
	hold(250, 165);
	release();
	EXPECT_EQ(Http.requestCount(), before);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_EVALUATE);
	reply(OnlineReplyWriter::success(68, ""));
	tap(290, 160);
	ASSERT_TRUE(settled(s));
	EXPECT_NE(request("f|68|"), "");
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE);
	EXPECT_STREQ(s->GetMessageBox()->GetText(), "EN 198");
}

// A press outside the vote's or the match's panel closes it: the finger, held a
// few frames there over the detail page's message button, taps nothing of
// the page it did not go down on.
TEST_F(Friends, AFingerThatClosesAPanelTapsNothingUnderIt)
{
	VidoStateFriends* s = onTheVote();
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_EVALUATE);
	const size_t before = Http.requestCount();
	tap(150, 280); // outside the vote's panel, on the message button
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	EXPECT_EQ(R->GetCurState(), s) << "no message screen";
	s->OnMenuItemClicked(1537);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_GAME_SET);
	tap(150, 280); // outside the match's panel, on the message button
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	EXPECT_EQ(R->GetCurState(), s) << "no message screen";
	EXPECT_EQ(Http.requestCount(), before);
}

// The list's add button and the detail page's four buttons show what they do
// on their pictures: a plus, and the words of the match, the chat, the
// message and the games in common.
TEST_F(Friends, ItsButtonsSayWhatTheyDo)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	R->Update();
	EXPECT_TRUE(captionedButton(408, 2, 58, 60, 128)) << "add";
	tap(200, 70);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	R->Update();
	const struct
	{
		const char* button;
		int x, y, frame;
	} buttons[] = {{"match", 105, 175, 37}, {"chat", 277, 175, 38}, {"message", 105, 242, 39}, {"games", 277, 242, 40}};
	for (const auto& b : buttons)
		EXPECT_TRUE(captionedButton(b.x, b.y, 165, 64, b.frame)) << b.button;
}

TEST_F(Friends, AFlickComesToRestOnARow)
{
	std::vector<Friend> many;
	for (int i = 0; i < 12; ++i)
		many.push_back(person("f" + std::to_string(i), 1));
	loggedIn(many);
	VidoStateFriends* s = openQuiet(12);
	press(200, 240);
	hold(200, 230);
	hold(200, 200);
	hold(200, 170);
	hold(200, 140);
	release();
	frames(60);
	const auto& list = s->GetList(VidoStateFriends::SCROLL_FRIENDS);
	EXPECT_GT(list.offset, 0);
	EXPECT_EQ(list.offset % 50, 0);
	EXPECT_EQ(list.velocity, 0);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST) << "a drag is no tap";
}

namespace
{
OnlineReplyWriter::Trophy trophy(int id) { return {id, "T" + std::to_string(id), "", 1, ""}; }
} // namespace

// Common games, both users' trophies of each, the full lists, the icons from the
// cache or the service; a second comparison asks only for the friend's list.
TEST_F(Friends, ComparesCommonGamesAndTrophies)
{
	loggedIn({person("bob", 2), person("carol", 2)});
	ASSERT_TRUE(kvtest::writeFileBytes("Vido_Data/Game-2.png", png(64, 0x30)));
	VidoStateFriends* s = openQuiet(2);
	tap(200, 70);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	reply(OnlineReplyWriter::gameList({{1, "A", 1}, {2, "B", 2}, {3, "C", 3}}));
	reply(OnlineReplyWriter::gameList({{2, "B", 5}, {3, "C", 6}, {9, "X", 7}}, "bob"));
	reply(OnlineReplyWriter::trophyList(87, {trophy(21), trophy(22)}));
	reply(OnlineReplyWriter::trophyList(87, {trophy(22), trophy(23)}));
	reply(OnlineReplyWriter::trophyList(87, {}));
	reply(OnlineReplyWriter::trophyList(87, {}));
	reply(OnlineReplyWriter::trophyList(86, {trophy(21), trophy(22), trophy(23), trophy(24)}));
	reply(OnlineReplyWriter::trophyList(86, {trophy(31)}));
	reply(OnlineReplyWriter::success(90, OnlineReplyWriter::gameIcon(OnlineReplyWriter::base64(png(64, 0x50)))));
	s->OnMenuItemClicked(1540);
	ASSERT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_COMPARE && idle(); }));
	ASSERT_EQ(s->GetCommonCount(), 2);
	EXPECT_EQ(s->GetCommonGames()[0].productId, 2);
	EXPECT_STREQ(s->GetCommonGames()[0].name, "B");
	EXPECT_EQ(s->GetGameTotal(0), 4);
	EXPECT_EQ(s->GetHeldCount(0), 3) << "21 and 22 held by the user, 23 by the friend";
	EXPECT_EQ(s->GetHeldCount(1), 0);
	ASSERT_NE(s->GetCommonGames()[0].icon, nullptr) << "from the cache";
	ASSERT_NE(s->GetCommonGames()[1].icon, nullptr) << "from the service";
	EXPECT_TRUE((access("Vido_Data/Game-3.png", F_OK) == 0));
	EXPECT_NE(request("f|87|").find("p|2|"), std::string::npos) << request("f|87|");
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(281));

	// the game's trophies: only those either user holds, their icons one at a time
	reply(OnlineReplyWriter::trophyIcon(png(48, 0x60)));
	reply(OnlineReplyWriter::failure(84, 9));
	reply(OnlineReplyWriter::trophyIcon(png(48, 0x61)));
	tap(200, 175);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE_DETAIL);
	EXPECT_EQ(s->GetList(VidoStateFriends::SCROLL_TROPHIES).count, 3);
	ASSERT_TRUE(frames([&] { return idle() && s->GetCommonGames()[0].trophies[2].icon; }));
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE_DETAIL) << "an icon failure shows nothing";
	EXPECT_NE(s->GetCommonGames()[0].trophies[0].icon, nullptr);
	EXPECT_EQ(s->GetCommonGames()[0].trophies[1].icon, nullptr);
	EXPECT_EQ(s->GetCommonGames()[0].trophies[3].icon, nullptr) << "held by neither: never fetched";
	s->OnMenuItemClicked(0);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE);
	s->OnMenuItemClicked(0);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);

	// carol has no game in common: an empty comparison, only her list asked for
	s->OnMenuItemClicked(0);
	tap(200, 120);
	ASSERT_EQ(s->GetSelected(), 1);
	const size_t before = Http.requestCount();
	reply(OnlineReplyWriter::gameList({{8, "Y", 1}}, "carol"));
	s->OnMenuItemClicked(1540);
	ASSERT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_COMPARE && idle(); }));
	EXPECT_EQ(Http.requestCount(), before + 1);
	EXPECT_NE(Http.decoded(before).find("carol"), std::string::npos);
	EXPECT_EQ(s->GetCommonCount(), 0);
	EXPECT_EQ(s->GetList(VidoStateFriends::SCROLL_GAMES).count, 0);
	R->Update();
}

// An icon that fails is passed over unseen, and leaves the page as it was: a
// finger dragging the trophies drags on through the failure, and a notice up
// when an icon fails stays, unread, with its own text.
TEST_F(Friends, AFailedIconLeavesThePageAndItsNoticeAsTheyWere)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	tap(200, 70);
	std::vector<OnlineReplyWriter::Trophy> six;
	for (int id = 41; id <= 46; ++id)
		six.push_back(trophy(id));
	reply(OnlineReplyWriter::gameList({{3, "C", 3}}));
	reply(OnlineReplyWriter::gameList({{3, "C", 6}}, "bob"));
	reply(OnlineReplyWriter::trophyList(87, six));
	reply(OnlineReplyWriter::trophyList(87, {}));
	reply(OnlineReplyWriter::trophyList(86, six));
	reply(OnlineReplyWriter::failure(90, 9)); // the game's icon
	s->OnMenuItemClicked(1540);
	ASSERT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_COMPARE && idle(); }));
	// the game's six trophies: the first two icons are never answered
	for (int i = 0; i < 2; ++i)
		Http.push(kvtest::HttpReply(OnlineReplyWriter::trophyIcon(png(48, 0x60)), kvtest::HttpReply::Silence));
	for (int i = 0; i < 4; ++i)
		reply(OnlineReplyWriter::trophyIcon(png(48, 0x60)));
	tap(200, 175);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE_DETAIL);
	ASSERT_EQ(s->GetList(VidoStateFriends::SCROLL_TROPHIES).count, 6);
	ASSERT_TRUE(frames([&] { return VidoState::m_gl_user->IsBusy(); }));

	press(200, 250);
	hold(200, 240);
	hold(200, 230);
	const int dragged = s->GetList(VidoStateFriends::SCROLL_TROPHIES).offset;
	ASSERT_GT(dragged, 0);
	Age(vido::kQlRequestTimeout + 1); // the first icon fails at the next frame
	hold(200, 220);
	hold(200, 210);
	EXPECT_GT(s->GetList(VidoStateFriends::SCROLL_TROPHIES).offset, dragged) << "the drag goes on";
	release();
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE_DETAIL);

	// the session's keep-alive fails while the second icon is awaited: its notice shows
	VidoState::m_gl_login->SetLoggedIn(true);
	Http.pushFor("f|16|", kvtest::HttpReply("", kvtest::HttpReply::CloseAtOnce));
	ASSERT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_MESSAGE; }));
	VidoState::m_gl_login->SetLoggedIn(false);
	const std::string notice = s->GetMessageBox()->GetText();
	EXPECT_EQ(notice, VidoState::GetErrorString(VidoState::ERROR_NETWORK));
	const size_t before = Http.requestCount();
	Age(vido::kQlRequestTimeout + 1);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > before; })) << "the next icon is asked for";
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE) << "the notice stays";
	EXPECT_EQ(s->GetMessageBox()->GetText(), notice);
	tap(240, 160);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_COMPARE_DETAIL);
}

// Icon replies that do not fit what they announce give no icon and loading goes on;
// a reply for a position the current arrays do not have is dropped.
// The comparison's game list that the service never answers ends at its time-out
// with its text; Back leaves a wait at once, back to the friend's page.
TEST_F(Friends, ASilentRequestEndsAtItsTimeOutAndBackLeavesTheWait)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	tap(200, 70);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	for (int round = 0; round < 2; ++round)
	{
		Http.push(kvtest::HttpReply(OnlineReplyWriter::reputation(3, 0, 2), kvtest::HttpReply::Silence));
		const size_t from = Http.requestCount();
		s->OnMenuItemClicked(1540);
		ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
		ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_WAIT);
		if (round == 0)
		{
			Age(vido::kQlRequestTimeout + 1);
			ASSERT_TRUE(settled(s));
			EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE);
			EXPECT_STREQ(s->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
			tap(240, 160);
		}
		else
		{
			tap(30, 270);
			EXPECT_FALSE(VidoState::m_gl_user->IsBusy());
		}
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL) << round;
		EXPECT_EQ(R->GetCurState(), s);
	}
}

// A match with a friend waits for the friends list; when that list fails, a
// later list starts no match.
TEST_F(Friends, AFailedListStartsNothingLater)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	tap(200, 70);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	s->OnMenuItemClicked(1537);
	reply(OnlineReplyWriter::failure(61, 9));
	s->OnMenuItemClicked(1541); // one round with bob
	ASSERT_TRUE(settled(s));
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE);
	tap(240, 160);
	Http.pushFor("f|17|", kvtest::HttpReply(OnlineReplyWriter::success(17, "")));
	serve(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2)})),
		[] { VidoState::m_gl_userFriend->sendGetUserFriends(0, 0); });
	frames(10);
	EXPECT_EQ(request("f|17|"), "") << "no logout for a match";
	EXPECT_TRUE(AutoStarted().empty());
	EXPECT_FALSE(R->IsFinished());
}

// A screen pushed over a comparison page cancels the icon in flight, the
// game's on the games page and a trophy's on a game's page; back on top, the
// page asks for it again.
TEST_F(Friends, AComparisonIconCancelledByAPushIsAskedAgain)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	tap(200, 70);
	reply(OnlineReplyWriter::gameList({{3, "C", 3}}));
	reply(OnlineReplyWriter::gameList({{3, "C", 6}}, "bob"));
	reply(OnlineReplyWriter::trophyList(87, {trophy(31)}));
	reply(OnlineReplyWriter::trophyList(87, {}));
	reply(OnlineReplyWriter::trophyList(86, {trophy(31)}));
	struct Page
	{
		int page;
		const char* request;
		std::string icon;
	} const pages[] = {{VidoStateFriends::FRIENDS_COMPARE, "f|90|",
						   OnlineReplyWriter::success(90, OnlineReplyWriter::gameIcon(OnlineReplyWriter::base64(png(64, 0x50))))},
		{VidoStateFriends::FRIENDS_COMPARE_DETAIL, "f|84|", OnlineReplyWriter::trophyIcon(png(48, 0x60))}};
	for (const Page& p : pages)
	{
		const bool games = p.page == VidoStateFriends::FRIENDS_COMPARE;
		auto icon = [&] { return games ? s->GetCommonGames()[0].icon : s->GetCommonGames()[0].trophies[0].icon; };
		auto asked = [&](size_t from) {
			int n = 0;
			for (size_t i = from; i < Http.requestCount(); ++i)
				n += Http.decoded(i).rfind(p.request, 0) == 0;
			return n;
		};
		Http.push(kvtest::HttpReply(p.icon, kvtest::HttpReply::Silence));
		const size_t from = Http.requestCount();
		if (games)
			s->OnMenuItemClicked(1540);
		else
			tap(200, 175);
		ASSERT_TRUE(frames([&] { return asked(from) == 1; })) << p.request;
		ASSERT_EQ(s->GetSubState(), p.page);
		ASSERT_EQ(icon(), nullptr);
		ASSERT_TRUE(R->PushVidoState(new kvtest::TestScreen(R.get(), VidoState::STATE_MESSAGE)));
		reply(p.icon);
		R->PopVidoState(true);
		ASSERT_TRUE(frames([&] { return icon() != nullptr; })) << p.request;
		EXPECT_EQ(asked(from), 2) << p.request << ": asked, cancelled, asked again";
	}
}

TEST_F(Friends, MalformedAndStaleIconRepliesAreDropped)
{
	loggedIn({person("bob", 2)});
	VidoStateFriends* s = openQuiet(1);
	tap(200, 70);
	reply(OnlineReplyWriter::gameList({{2, "B", 2}, {3, "C", 3}}));
	reply(OnlineReplyWriter::gameList({{2, "B", 5}, {3, "C", 6}}, "bob"));
	for (int i = 0; i < 4; ++i)
		reply(OnlineReplyWriter::trophyList(87, {}));
	reply(OnlineReplyWriter::trophyList(86, {}));
	reply(OnlineReplyWriter::trophyList(86, {}));
	reply(OnlineReplyWriter::success(90, "d|QUJD|png|1234567890|")); // length token over 9 characters
	reply(OnlineReplyWriter::success(90, "d|Q|png|400|"));             // span below zero
	s->OnMenuItemClicked(1540);
	ASSERT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_COMPARE && idle(); }));
	ASSERT_EQ(s->GetCommonCount(), 2);
	EXPECT_EQ(s->GetCommonGames()[0].icon, nullptr);
	EXPECT_EQ(s->GetCommonGames()[1].icon, nullptr);
	const std::string icon = OnlineReplyWriter::gameIcon(OnlineReplyWriter::base64(png()));
	s->OnRequestSuccess(90, const_cast<char*>(icon.c_str()), static_cast<int>(icon.size()));
	EXPECT_EQ(s->GetCommonGames()[1].icon, nullptr) << "loading is over: the reply is stale";
	char list[] = "1^a^^1^";
	s->OnRequestSuccess(86, list, 7);
	s->OnRequestSuccess(87, list, 7);
	s->OnRequestSuccess(84, list, 7);
}

// Deleting asks first and refreshes the list; a chat invitation to a friend who
// is not online goes as a message, written in the friend's language.
TEST_F(Friends, DeleteAndTheOfflineChatInvitation)
{
	loggedIn({person("bob", 1), person("carol", 2)});
	VidoStateFriends* s = openQuiet(2);
	tap(200, 70);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);

	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 1), person("carol", 2)})));
	// the message and the refreshed list's first avatar are asked for at once
	Http.pushFor("f|77|", kvtest::HttpReply(OnlineReplyWriter::success(77, "")));
	reply(OnlineReplyWriter::success(101, "")); // the refreshed list's avatars
	reply(OnlineReplyWriter::success(101, ""));
	s->OnMenuItemClicked(1538);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_WAIT);
	ASSERT_TRUE(frames([&] { return request("f|77|") != "" && idle(); }));
	const std::string message = request("f|77|");
	EXPECT_NE(message.find("|" + OnlineReplyWriter::base64("FR 166") + "|"), std::string::npos) << message;
	EXPECT_NE(message.find("|" + OnlineReplyWriter::base64("FR 159") + "|"), std::string::npos);
	EXPECT_NE(message.find("|n|bob|"), std::string::npos);
	ASSERT_TRUE(frames([&] { return allAvatars(s, 2) && idle(); }));
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);

	s->OnMenuItemClicked(1536);
	ASSERT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DELETE);
	EXPECT_STREQ(s->GetMessageBox()->GetText(), "EN 37");
	R->Update();
	s->OnMenuItemClicked(CVidoMessageBox::ID_DECLINE);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
	s->OnMenuItemClicked(1536);
	reply(OnlineReplyWriter::success(60, ""));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("carol", 2)})));
	s->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	ASSERT_TRUE(settled(s));
	EXPECT_NE(request("f|60|").find("bob"), std::string::npos);
	EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_LIST);
	EXPECT_EQ(s->GetList(VidoStateFriends::SCROLL_FRIENDS).count, 1);
}
