#include "community/screens/VidoStateMenu.h"

#include "community/CVido.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoInputBox.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateEdit.h"
#include "community/screens/VidoText.h"
#include "online/port/QuillonBuild.h"
#include "tests/community/support/ScreenTest.h"
#include "tests/community/support/TestScreen.h"

#include <cstring>
#include <sys/stat.h>

using kvtest::OnlineReplyWriter;

namespace
{
class Menu : public kvtest::ScreenTest
{
protected:
	//! A request of a component answered, the reply read into the component.
	template <class Send> void serve(const std::string& body, Send send)
	{
		reply(body);
		const size_t n = Http.requestCount();
		send();
		ASSERT_TRUE(served(n + 1));
	}
	void loggedIn(int newMessages = 0)
	{
		serve(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42),
			[] { VidoState::m_gl_user->sendGetUserInfo(nullptr); });
		int counts[6][3] = {};
		counts[1][1] = newMessages;
		serve(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts)),
			[] { VidoState::m_gl_message->SendGetMessageCount(-1, 1); });
	}
	VidoStateMenu* open()
	{
		auto* menu = new VidoStateMenu(R.get());
		EXPECT_TRUE(R->PushVidoState(menu));
		return menu;
	}
	//! Frames until the screen leaves the waiting mode.
	bool answered(VidoStateMenu* menu)
	{
		return frames([&] { return R->GetCurState() != menu || menu->GetMode() != VidoStateMenu::MODE_WAIT; });
	}
};
} // namespace

TEST_F(Menu, ShowsTheNoticeFirstThenProfileReputationAndTheRefresh)
{
	loggedIn(3);
	VidoStateMenu* menu = open();
	EXPECT_EQ(menu->GetNewMsgCount(), 3);
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_NOTIFY);
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(121));
	tap(20, 20);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN) << "a release outside the box closes it";
	const size_t sent = Http.requestCount();
	frames(2);
	EXPECT_EQ(ui(5, 5), frameColour(111));
	EXPECT_EQ(ui(140, 64), frameColour(113)) << "the first star is lit for reputation 3";
	EXPECT_EQ(ui(140 + 84, 64), frameColour(82)) << "the fifth is not";
	EXPECT_EQ(ui(30, 40), frameColour(224)) << "no avatar yet";

	// the avatar opens the profile
	reply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42));
	press(50, 60);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_WAIT);
	ASSERT_TRUE(answered(menu));
	EXPECT_EQ(request("f|81|").empty(), false);
	ASSERT_EQ(R->GetCurState()->State(), VidoState::STATE_PROFILE);
	release();

	// coming back refreshes reputation, message count and friend count in a chain
	reply(OnlineReplyWriter::reputation(2, 1, 4));
	int counts[6][3] = {};
	reply(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts)));
	reply(OnlineReplyWriter::success(73, "150|"));
	ASSERT_TRUE(R->PopVidoState(true));
	EXPECT_TRUE(menu->IsRefreshing());
	ASSERT_TRUE(answered(menu));
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
	EXPECT_FALSE(menu->IsRefreshing());
	EXPECT_GE(Http.requestCount(), sent + 4);

	// the stars area opens the reputation detail; the next press closes it
	reply(OnlineReplyWriter::reputation(2, 1, 4));
	tap(150, 80);
	ASSERT_TRUE(answered(menu));
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_REPUTATION);
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(34));
	press(300, 300);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
	release();
	// the finger that closes it, held a few frames on the friends button, opens nothing
	reply(OnlineReplyWriter::reputation(2, 1, 4));
	tap(150, 80);
	ASSERT_TRUE(answered(menu));
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_REPUTATION);
	tap(360, 131);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
	EXPECT_EQ(R->GetCurState(), menu) << "no friends screen";

	// after 60 s on the main page the counts are refreshed without the waiting mode
	reply(OnlineReplyWriter::reputation(2, 1, 4));
	reply(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts)));
	reply(OnlineReplyWriter::success(73, "5|"));
	menu->AgeRefresh(61000);
	R->Update();
	EXPECT_TRUE(menu->IsRefreshing());
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
	ASSERT_TRUE(frames([&] { return !menu->IsRefreshing(); }));
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
}

TEST_F(Menu, BackEndsTheUiAndTheLogoutButtonReturnsToLogin)
{
	loggedIn();
	VidoStateMenu* menu = open();
	VidoState::m_bAutoLogin = true;
	reply(OnlineReplyWriter::success(17, ""));
	tap(430, 40); // log out
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_WAIT);
	ASSERT_TRUE(frames([&] { return R->GetCurState() != menu; }));
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
	EXPECT_FALSE(VidoState::m_bAutoLogin) << "automatic login is switched off";
	EXPECT_FALSE(R->IsFinished());

	menu = open();
	// the leaderboard button is hidden without the root's flag, and takes no touch
	VidoMenuItem* leaderboard = menu->GetItemMenu()->GetItemById(1030);
	ASSERT_NE(leaderboard, nullptr);
	EXPECT_FALSE(leaderboard->IsVisible());
	const size_t before = Http.requestCount();
	tap(400, 295);
	frames(3);
	EXPECT_EQ(Http.requestCount(), before);
	// the back item logs out and ends the community UI, even when the logout fails
	reply(OnlineReplyWriter::failure(17, 9));
	tap(30, 270);
	ASSERT_TRUE(frames([&] { return R->IsFinished(); }));
	EXPECT_EQ(Leaderboards(), 0);
}

TEST_F(Menu, LeaderboardHandsOverToTheGame)
{
	loggedIn();
	VidoStateMenu* menu = open();
	reply(OnlineReplyWriter::success(17, ""));
	menu->OnMenuItemClicked(1030);
	ASSERT_TRUE(frames([&] { return R->IsFinished(); }));
	EXPECT_EQ(Leaderboards(), 1);
}

// An unbound trophy file: the question, then the binding, the game's trophies,
// the game list again and the trophy screen.
TEST_F(Menu, TrophyButtonBindsTheFileAfterTheQuestion)
{
	loggedIn();
	VidoStateMenu* menu = open();
	const std::string longName(300, 'g');
	reply(OnlineReplyWriter::gameList({{5, longName, 3}}));
	tap(350, 40);
	ASSERT_TRUE(answered(menu));
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_QUESTION);
	// "EN 196 %s %s" with the game's name twice, cut to the 256-byte buffer
	const std::string text = menu->GetMessageBox()->GetText();
	EXPECT_EQ(text.size(), 255u);
	EXPECT_EQ(text.rfind("EN 196 ggg", 0), 0u) << text;
	EXPECT_STREQ(menu->GetMessageBox()->GetTitle(), "EN 38");

	reply(OnlineReplyWriter::trophyList(86, {{1, "a", "", 5, ""}}));
	reply(OnlineReplyWriter::gameList({{5, "Kelvara", 3}}));
	tap(300, 200); // accept
	EXPECT_EQ(CVido::ReadTrophyAccount(), 7);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_TROPHY; }));
	EXPECT_NE(request("f|86|"), "");
}

// The profile's request that the service never answers ends at its time-out
// with its text; Back leaves a wait at once and the menu stays.
TEST_F(Menu, ASilentRequestEndsAtItsTimeOutAndBackLeavesTheWait)
{
	loggedIn();
	VidoStateMenu* menu = open();
	Http.push(kvtest::HttpReply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	tap(50, 50); // the avatar: the profile
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_WAIT);
	Age(vido::kQlRequestTimeout + 1);
	ASSERT_TRUE(answered(menu));
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_ERROR);
	EXPECT_STREQ(menu->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
	tap(240, 160);
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);

	Http.push(kvtest::HttpReply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42), kvtest::HttpReply::Silence));
	tap(50, 50);
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_WAIT);
	tap(30, 270);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
	EXPECT_EQ(R->GetCurState(), menu);
	EXPECT_FALSE(VidoState::m_gl_user->IsBusy());
	EXPECT_FALSE(R->IsFinished()) << "leaving the wait is not leaving the UI";
}

// A failed reply ends the chain that waited for it: the friends button's game
// list fails, and the trophy button's list then opens the trophies' question,
// not the friends screen.
TEST_F(Menu, AFailureEndsTheChainThatWaitedForIt)
{
	loggedIn();
	VidoStateMenu* menu = open();
	reply(OnlineReplyWriter::failure(63, 9));
	tap(360, 131); // friends
	ASSERT_TRUE(answered(menu));
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_ERROR);
	tap(240, 160);
	const size_t from = Http.requestCount();
	reply(OnlineReplyWriter::gameList({{5, "Kelvara", 3}}));
	tap(350, 40); // trophies
	ASSERT_TRUE(answered(menu));
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_QUESTION);
	for (size_t i = from; i < Http.requestCount(); ++i)
		EXPECT_NE(Http.decoded(i).rfind("f|61|", 0), 0u) << "no friends list";
}

// A trophy file that cannot be written: the player is told, and the question
// is not asked again in its place; nothing is sent.
TEST_F(Menu, AFailedBindingIsShownNotAskedAgain)
{
	loggedIn();
	VidoStateMenu* menu = open();
	reply(OnlineReplyWriter::gameList({{5, "Kelvara", 3}}));
	tap(350, 40);
	ASSERT_TRUE(answered(menu));
	ASSERT_EQ(menu->GetMode(), VidoStateMenu::MODE_QUESTION);
	// the temporary name is taken by a folder: nothing can be written
	mkdir("Vido_Data/trophy.sav.tmp", 0755);
	const size_t from = Http.requestCount();
	tap(300, 200); // accept
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_ERROR);
	EXPECT_STREQ(menu->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_SAVE));
	EXPECT_EQ(CVido::ReadTrophyAccount(), -1);
	frames(10);
	EXPECT_EQ(Http.requestCount(), from);
	tap(240, 160);
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_MAIN);
}

// Message headers of type 2 carry their titles in Base64: they are decoded in place.
TEST_F(Menu, MessageTitlesAreDecodedBeforeTheMessageScreen)
{
	loggedIn();
	VidoStateMenu* menu = open();
	OnlineReplyWriter::Header h2, h1;
	h2.id = 1;
	h2.type = 2;
	h2.title = OnlineReplyWriter::base64("Hello there");
	h1.id = 2;
	h1.type = 1;
	h1.title = "plain";
	reply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({h2, h1})));
	tap(430, 120);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_MESSAGE; }));
	EXPECT_STREQ(VidoState::m_gl_message->getMsgTitle(0), "Hello there");
	EXPECT_STREQ(VidoState::m_gl_message->getMsgTitle(1), "plain");
	(void)menu;
}

TEST(VidoText, FormatsOnlyWithTheExpectedConversions)
{
	struct Case
	{
		const char *format, *expected, *out;
	} const cases[] = {{"%d new", "d", "7 new"}, {"x %s", "s", "x bob"}, {"%s and %s", "ss", "bob and bob"},
		{"100%% %d", "d", "100% 7"}, {"%n oops", "d", "%n oops"}, {"%s only", "d", "%s only"},
		{"%d %d", "d", "%d %d"}, {"%10s", "s", "%10s"}, {"none", "d", "none"}, {"%", "d", "%"}};
	for (const Case& c : cases)
	{
		char out[64];
		if (std::strcmp(c.expected, "d") == 0)
			vido::FormatText(out, sizeof(out), c.format, c.expected, 7);
		else
			vido::FormatText(out, sizeof(out), c.format, c.expected, "bob", "bob");
		EXPECT_STREQ(out, c.out) << c.format;
	}
	char small[8];
	vido::FormatText(small, sizeof(small), "%s!", "s", "a long nick");
	EXPECT_STREQ(small, "a long ");
}

namespace
{
class Edit : public kvtest::ScreenTest
{
protected:
	kvtest::TestScreen* caller = nullptr;
	void SetUp() override
	{
		ScreenTest::SetUp();
		if (!R)
			return;
		caller = new kvtest::TestScreen(R.get(), VidoState::STATE_MENU);
		ASSERT_TRUE(R->PushVidoState(caller));
	}
	VidoStateEdit* edit(char* buffer, bool masked, unsigned max)
	{
		auto* e = new VidoStateEdit(R.get(), const_cast<char*>("Title"), buffer, masked, max, false);
		EXPECT_TRUE(R->PushVidoState(e));
		return e;
	}
};
} // namespace

TEST_F(Edit, WorksOnABoundedCopyAndWritesItBackOnOk)
{
	char buffer[32] = "abcdefghijklmnopqrstuvwxyz";
	VidoStateEdit* e = edit(buffer, false, 15);
	EXPECT_STREQ(e->GetText(), "abcdefghijklmno") << "a longer caller text is cut to the maximum";
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(294));
	EXPECT_EQ(ui(15, 93), frameColour(295)) << "the screen's own back button";
	// Back leaves the caller's buffer as it was
	tap(20, 100);
	EXPECT_EQ(R->GetCurState(), caller);
	EXPECT_STREQ(buffer, "abcdefghijklmnopqrstuvwxyz");
	EXPECT_EQ(caller->Switches, 1);
	e = edit(buffer, false, 15);
	e->OnMenuItemClicked(1);
	EXPECT_STREQ(buffer, "abcdefghijklmno");
	EXPECT_EQ(caller->Switches, 2);

	// a maximum over 510 is held to 510
	std::vector<char> big(800, 'x');
	big.back() = '\0';
	e = edit(big.data(), false, 700);
	EXPECT_EQ(e->GetMaxLength(), 510u);
	EXPECT_EQ(std::strlen(e->GetText()), 510u);
	char shown[512];
	e->GetShownText(shown, sizeof(shown));
	EXPECT_EQ(std::strlen(shown), 511u) << "the text and the cursor";
}

// A star a character (a character of UTF-8 is one star); the last one typed
// shows whole for 21 frames; the cursor blinks.
TEST_F(Edit, MasksAllButTheLastCharacterForTwentyOneFrames)
{
	const struct
	{
		const char* text;
		int frame;
		const char* shown;
	} cases[] = {{"abc", 0, "**c-"}, {"abc", 15, "**c"}, {"abc", 21, "***"}, {"a\xC3\xA9", 0, "*\xC3\xA9-"},
		{"a\xC3\xA9", 30, "**-"}};
	for (const auto& c : cases)
	{
		char buffer[16];
		std::strcpy(buffer, c.text);
		VidoStateEdit* e = edit(buffer, true, 15);
		VidoState::m_frameCount = c.frame;
		char shown[512];
		e->GetShownText(shown, sizeof(shown));
		EXPECT_STREQ(shown, c.shown) << c.text << " at " << c.frame;
		e->GetShownText(shown, 1);
		EXPECT_STREQ(shown, "") << "no room even for the cursor";
	}
}

// A caller's text is cut at the maximum by whole characters.
TEST_F(Edit, CutsAtTheMaximumByWholeCharacters)
{
	char buffer[16] = "caf\xC3\xA9" "s";
	EXPECT_STREQ(edit(buffer, false, 4)->GetText(), "caf");
	EXPECT_STREQ(edit(buffer, false, 5)->GetText(), "caf\xC3\xA9");
}

// Typing on the real keyboard into a 15-character field: the 16th key is
// refused and the keyboard is set back to the working text, without restarting
// the reveal of the last character; the OK button writes the text back.
TEST_F(Edit, TheKeyboardTypesUpToTheMaximumAndRefusesTheNextKey)
{
	char buffer[16] = "";
	VidoStateEdit* e = edit(buffer, false, 15);
	const vido::_TouchRect r = e->GetInputBox()->GetKeyRect(0);
	const int x = r.x + r.width / 2, y = r.y + r.height / 2;
	for (int i = 0; i < 15; ++i)
	{
		VidoState::m_frameCount = 100;
		key(x, y);
		EXPECT_EQ(VidoState::m_frameCount, 0) << "each accepted key restarts the reveal";
	}
	const std::string typed = e->GetText();
	ASSERT_EQ(typed.size(), 15u);
	EXPECT_EQ(typed, std::string(15, typed[0]));
	VidoState::m_frameCount = 100;
	key(x, y);
	EXPECT_EQ(e->GetText(), typed);
	EXPECT_EQ(std::string(e->GetInputBox()->getInputBoxString()), typed) << "the keyboard is set back";
	EXPECT_GT(VidoState::m_frameCount, 100);
	EXPECT_STREQ(buffer, "") << "nothing reaches the caller before OK";
	tap(406 + 10, 90 + 10);
	EXPECT_EQ(R->GetCurState(), caller);
	EXPECT_EQ(std::string(buffer), typed);
}

// A screen that the full stack refuses is dropped, and the screen on top gets
// the services back: the dropped one had registered itself when it was made.
TEST_F(Edit, ARefusedScreenHandsTheServicesBackToTheTopScreen)
{
	kvtest::TestScreen* top = caller;
	for (auto* next = new kvtest::TestScreen(R.get(), VidoState::STATE_MENU); vido::PushOrDelete(R.get(), next);
		 next = new kvtest::TestScreen(R.get(), VidoState::STATE_MENU))
		top = next;
	ASSERT_EQ(R->GetCurState(), top);
	char buffer[16] = "";
	EXPECT_FALSE(vido::PushOrDelete(R.get(), new VidoStateEdit(R.get(), const_cast<char*>("Title"), buffer, false, 15, false)));
	reply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42));
	VidoState::m_gl_user->sendGetUserInfo(nullptr);
	ASSERT_TRUE(served(1)) << "the reply is delivered to the top screen, not to the dropped one";
	EXPECT_EQ(R->GetCurState(), top);
}

// Nothing of the service is polled while the keyboard is up.
TEST_F(Edit, PollsNothingWhileShown)
{
	char buffer[16] = "";
	edit(buffer, false, 15);
	reply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42));
	VidoState::m_gl_user->sendGetUserInfo(nullptr);
	frames(30);
	EXPECT_TRUE(VidoState::m_gl_user->IsBusy());
	EXPECT_EQ(Http.requestCount(), 0u) << "the request is not even driven out";
	// the screen below cancels what is still pending when it becomes top again
	R->PopVidoState(true);
	EXPECT_FALSE(VidoState::m_gl_user->IsBusy());
	frames(10);
	EXPECT_EQ(Http.requestCount(), 0u);
}

TEST(GameHook, CallsReachTheGameOnlyWhenItRegistered)
{
	static std::string seen;
	seen.clear();
	vido::SetGameHook(nullptr);
	vido::AutoStartGame(1, "bob");
	vido::EnterLeaderBoard();
	EXPECT_EQ(seen, "") << "skipped without a hook";
	static const vido::GameHook hook = {[](int kind, const char* name) { seen += std::to_string(kind) + name; },
		[] { seen += "|board"; }};
	vido::SetGameHook(&hook);
	vido::AutoStartGame(3, "bob");
	vido::EnterLeaderBoard();
	vido::SetGameHook(nullptr);
	EXPECT_EQ(seen, "3bob|board");
}
