#include "community/screens/VidoStateLogin.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoStateEdit.h"
#include "community/screens/VidoStateMenu.h"
#include "community/screens/VidoStateTrophy.h"
#include "online/chat/QuillonChat.h"
#include "tests/community/support/ScreenTest.h"
#include "tests/support/LineTestServer.h"
#include "tools/writers/ArchiveWriter.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using kvtest::OnlineReplyWriter;

namespace
{
std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

//! Binds "trophy.sav" to the account with the given flags set.
void bindTrophies(int account, const std::vector<int>& flags)
{
	ASSERT_TRUE(CVido::BindTrophyAccount(account));
	std::string file = readFile("Vido_Data/trophy.sav");
	ASSERT_EQ(file.size(), 1024u);
	for (int f : flags)
		file[19 + static_cast<size_t>(f)] = 1;
	ASSERT_TRUE(kvtest::writeFileBytes("Vido_Data/trophy.sav", file));
}

class Login : public kvtest::ScreenTest
{
protected:
	VidoStateLogin* login() { return static_cast<VidoStateLogin*>(R->GetCurState()); }
	void fill(const char* name, const char* password)
	{
		std::strcpy(login()->UserName(), name);
		std::strcpy(login()->Password(), password);
	}
	//! alice's name and password typed, and the replies of her login and of the
	//! chain after it, up to the chat.
	void aliceWithTheChain()
	{
		fill("alice", "pw");
		reply(OnlineReplyWriter::login("u1", 1234));
		reply(OnlineReplyWriter::success(99, ""));
		reply(OnlineReplyWriter::success(73, "0|"));
		const int counts[6][3] = {};
		reply(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts)));
		reply(OnlineReplyWriter::trophyList(86, {}));
		reply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42));
		reply(OnlineReplyWriter::advertisement());
	}
};

// The chat server of the login: one that takes the connection and never answers.
class LoginSilentChat : public Login
{
protected:
	void BeforeStart() override
	{
		Silent.reset(new kvtest::LineTestServer(false, "", false));
		Dir->write("oconf.bar", "KGI: 77\nQuillonURL: " + Http.url("/service") + "\nQLPHPVerNo: 3\nChatServer: 127.0.0.1:" +
				std::to_string(Silent->port()) + "\nChatDomian: test.local\n");
	}
	std::unique_ptr<kvtest::LineTestServer> Silent;
};

class LoginChat : public Login
{
protected:
	void SetUp() override
	{
		WithChat = true;
		Login::SetUp();
	}
};
} // namespace

// The whole road from the login page to the main menu: the conditions page once
// for a new time stamp, the trophies flagged offline uploaded, the avatar
// fetched and cached, the advertisement read, the chat connected.
TEST_F(LoginChat, LogsInThroughTheConditionsAndTheChainToTheMainMenu)
{
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_EQ(ui(5, 5), frameColour(108));
	EXPECT_EQ(ui(60, 212), frameColour(16)) << "remember-me is checked on the first page";
	bindTrophies(7, {0, 2});
	fill("alice", "pw");
	reply(OnlineReplyWriter::login("u1", 1234, "g2", "7"));
	reply(OnlineReplyWriter::conditions("Terms of use", "g2"));
	tap(250, 280); // log in
	ASSERT_TRUE(frames([&] { return login()->GetSubState() != VidoStateLogin::SUBSTATE_WAIT; }));
	EXPECT_NE(request("f|15|").find("alice"), std::string::npos);
	EXPECT_NE(request("f|98|"), "") << "a new conditions time stamp asks for the conditions";
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_PROTOCOL) << login()->GetErrorCode();
	EXPECT_STREQ(login()->GetConditionsText(), "Terms of use");
	EXPECT_EQ(ui(5, 5), frameColour(96));

	reply(OnlineReplyWriter::success(99, "a|hi|"));
	reply(OnlineReplyWriter::success(73, "3|"));
	const int counts[6][3] = {};
	reply(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts)));
	reply(OnlineReplyWriter::trophyList(86, {{11, "One", "", 5, ""}, {12, "Two", "", 7, ""}, {13, "Three", "", 9, ""}}));
	reply(OnlineReplyWriter::success(85, ""));
	reply(OnlineReplyWriter::userInfo("7", "alice", "av7", 3, 42));
	reply(OnlineReplyWriter::picture(101, png()));
	reply(OnlineReplyWriter::advertisement());
	const size_t before = Http.requestCount();
	tap(400, 290); // accept is disabled until the box is checked
	EXPECT_EQ(Http.requestCount(), before);
	tap(100, 250);
	EXPECT_TRUE(login()->IsConditionsAccepted());
	tap(400, 290);
	EXPECT_EQ(readFile("Vido_Data/gcTime_alice"), "g2");
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_MENU; })) << Server->log();
	EXPECT_NE(request("f|85|").find("t|11,13|"), std::string::npos) << request("f|85|");
	EXPECT_NE(request("f|101|"), "");
	ASSERT_NE(g_pAvatarImage, nullptr);
	EXPECT_FALSE(g_pAvatarImage->IsNull());
	EXPECT_EQ(readFile("Vido_Data/av7.png"), png()) << "the avatar goes to the picture cache";
	EXPECT_STREQ(R->GetAdvertisement().title, "title 0.0");
	EXPECT_STREQ(R->GetAdvertisement().fileType, "fileType ");
	auto* below = static_cast<VidoStateLogin*>(R->GetStackSlot(1));
	EXPECT_EQ(below->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_STREQ(below->UserName(), "") << "the fields are cleared once the chat is up";
	char name[16], password[16];
	int stamp = 0;
	ASSERT_TRUE(CVido::ReadUserInfo(name, 16, password, 16, &stamp));
	EXPECT_STREQ(name, "alice");
	EXPECT_EQ(stamp, 1234);
}

// A login whose profile cannot be saved goes on to the main menu, which tells
// the player; back on top, the login page saves again and, failing, says so.
TEST_F(LoginChat, AProfileNotSavedIsShownOnTheMenuAndTheLoginPage)
{
	// the temporary name is taken by a folder: nothing can be written
	ASSERT_EQ(mkdir("Vido_Data/profile.sav.tmp", 0755), 0);
	VidoStateLogin* page = login();
	aliceWithTheChain();
	page->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_MENU; })) << Server->log();
	auto* menu = static_cast<VidoStateMenu*>(R->GetCurState());
	EXPECT_EQ(menu->GetMode(), VidoStateMenu::MODE_ERROR);
	EXPECT_STREQ(menu->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_SAVE));

	ASSERT_TRUE(R->PopVidoState(true));
	ASSERT_EQ(R->GetCurState(), page);
	EXPECT_EQ(page->GetSubState(), VidoStateLogin::SUBSTATE_ERROR);
	EXPECT_STREQ(page->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_SAVE));
	tap(240, 160);
	EXPECT_EQ(page->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
}

TEST_F(Login, RegistrationChecksComeInOrder)
{
	reply(OnlineReplyWriter::conditions("", "g1"));
	tap(370, 280); // register: the conditions first
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	ASSERT_TRUE(served(1));
	EXPECT_EQ(last().rfind("f|98|", 0), 0u);
	R->Update();
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_PROTOCOL);
	EXPECT_EQ(login()->GetThumbLength(), 0) << "an empty text has no thumb";
	login()->OnMenuItemClicked(518);
	login()->OnMenuItemClicked(519);
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_REGISTER);

	struct Case
	{
		const char *name, *password, *confirm, *email;
		int error;
	} const cases[] = {{"", "a", "a", "m@x", 46}, {"a b", "", "", "", 1003}, {"bob", "p-w", "p-w", "m@x", 1003},
		{"bob", "", "pw", "m@x", 1004}, {"bob", "pw", "px", "m@x", 1000}, {"bob", "pw", "pw", "", 54},
		{"bob", "pw", "pw", "m @x", 55}};
	for (const Case& c : cases)
	{
		std::strcpy(login()->UserName(), c.name);
		std::strcpy(login()->Password(), c.password);
		std::strcpy(login()->Confirm(), c.confirm);
		std::strcpy(login()->Email(), c.email);
		login()->OnMenuItemClicked(512);
		EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR) << c.name;
		EXPECT_EQ(login()->GetErrorCode(), c.error) << c.name << "/" << c.password << "/" << c.email;
		EXPECT_STREQ(login()->GetMessageBox()->GetText(), VidoState::GetErrorString(c.error));
		// a release returns to the page with the fields as typed
		login()->HandleEvent({0, vido::_event::RELEASE, 10, 10});
		ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_REGISTER);
		EXPECT_STREQ(login()->UserName(), c.name);
	}
	EXPECT_EQ(Http.requestCount(), 1u) << "nothing was sent";

	// the e-mail flag follows the address
	login()->OnMenuItemClicked(517);
	EXPECT_TRUE(login()->GetEmailFlag());
	login()->Email()[0] = '\0';
	R->Update();
	EXPECT_FALSE(login()->GetEmailFlag());

	std::strcpy(login()->Email(), "m@x");
	reply(OnlineReplyWriter::success(11, ""));
	login()->OnMenuItemClicked(512);
	ASSERT_TRUE(served(2));
	EXPECT_EQ(last().rfind("f|11|", 0), 0u);
	EXPECT_NE(last().find("|US|"), std::string::npos) << "the country defaults to US: " << last();
	R->Update();
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR);
	EXPECT_EQ(readFile("Vido_Data/gcTime_bob"), "g1");
	// No keeps the fields and returns to the login page
	login()->OnMenuItemClicked(CVidoMessageBox::ID_DECLINE);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_STREQ(login()->UserName(), "bob");
}

// A failure shows the message over the page it came from; a reply that arrives
// after it is dropped; the reply's tokens are read into bounded buffers.
TEST_F(Login, FailuresLateRepliesAndLongTokens)
{
	fill("carol", "pw");
	reply(OnlineReplyWriter::failure(15, 46));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(served(1));
	R->Update();
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR);
	EXPECT_EQ(login()->GetPrevSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_EQ(login()->GetRequestStart(), -1);
	char late[] = "u|1|t|2|";
	login()->OnRequestSuccess(15, late, 8);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR) << "a reply after the failure is dropped";
	tap(10, 10);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_STREQ(login()->UserName(), "carol") << "the typed fields stay";

	// a time stamp and a user number far over their 128-byte buffers
	const std::string stamp(300, 's'), number(300, '9');
	reply(OnlineReplyWriter::login("u1", 5, stamp, number));
	reply(OnlineReplyWriter::failure(98, 41));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return login()->GetSubState() == VidoStateLogin::SUBSTATE_ERROR; }));
	EXPECT_NE(request("f|98|"), "");
	EXPECT_FALSE(login()->IsConditionsPending()) << "the failure ends the wait for them";
	ASSERT_NE(login()->GetConditionsTime(), nullptr);
	EXPECT_EQ(std::string(login()->GetConditionsTime()), stamp.substr(0, 127));
	EXPECT_STREQ(login()->GetMessageBox()->GetText(), VidoState::GetErrorString(41));
}

// The service out of reach: the error shows in its box over the login page,
// opaque, so that its title stands on the box and not over the page's fields.
TEST_F(Login, TheOfflineErrorShowsInItsBox)
{
	fill("carol", "pw");
	Http.push(kvtest::HttpReply("", kvtest::HttpReply::CloseAtOnce));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return login()->GetSubState() == VidoStateLogin::SUBSTATE_ERROR; }));
	R->Update();
	const vido::_TouchRect box = login()->GetMessageBox()->GetBox();
	ASSERT_EQ(box.x, 99);
	ASSERT_EQ(box.y, 85);
	// the box's left strip, over the user name field, and its bottom strip hold no text
	int covered = 0, seen = 0;
	auto look = [&](int x, int y) {
		++seen;
		covered += ui(x, y) == frameColour(20);
	};
	for (int y = box.y; y < box.y + box.height; y += 3)
		for (int x = box.x; x < box.x + 16; x += 3)
			look(x, y);
	for (int y = box.y + box.height - 20; y < box.y + box.height; y += 3)
		for (int x = box.x; x < box.x + box.width; x += 3)
			look(x, y);
	EXPECT_EQ(covered, seen);
}

TEST_F(Login, ConditionsScrollByDragAndFlick)
{
	std::string words;
	for (int i = 0; i < 400; ++i)
		words += "word ";
	reply(OnlineReplyWriter::conditions(words, "g"));
	login()->OnMenuItemClicked(258);
	ASSERT_TRUE(served(1));
	R->Update();
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_PROTOCOL);
	const int height = login()->GetTextHeight();
	ASSERT_GT(height, 200);
	EXPECT_EQ(login()->GetThumbLength(), 25600 / height);
	// dragging the text up to its end reaches height - 160
	press(200, 210);
	for (int y = 200; y > 70; y -= 10)
		hold(200, y);
	for (int i = 0; i < 20 && login()->GetScrollOffset() < height - 160; ++i)
	{
		hold(200, 200);
		for (int y = 200; y > 70; y -= 10)
			hold(200, y);
	}
	EXPECT_EQ(login()->GetScrollOffset(), height - 160);
	release();
	// back down 60 pixels, then a flick of 20 pixels up (a touch reaches the
	// screen one frame late)
	press(200, 150);
	hold(200, 210);
	hold(200, 190);
	hold(200, 190);
	EXPECT_EQ(login()->GetScrollOffset(), height - 160 - 40);
	release();
	frames(10);
	EXPECT_EQ(login()->GetScrollOffset(), height - 188) << "a flick stops 28 pixels earlier";
	EXPECT_EQ(ui(455, 70), frameColour(95)) << "the track is drawn";
}

// A saved profile with a password logs in at once, over the login page.
class AutoLogin : public Login
{
protected:
	void BeforeStart() override { ASSERT_TRUE(CVido::SaveUserInfo(true, "dave", "pw", 99)); }
};

TEST_F(AutoLogin, StartsWaitingForTheLogin)
{
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	EXPECT_EQ(login()->GetPrevSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_TRUE(login()->IsProcess());
	reply(OnlineReplyWriter::login("u1", 5));
	reply(OnlineReplyWriter::success(99, ""));
	ASSERT_TRUE(frames([&] { return request("f|99|") != ""; }));
	EXPECT_NE(request("f|15|").find("dave"), std::string::npos);
	EXPECT_EQ(request("f|98|"), "") << "no gct token and no stored stamp: no conditions page";
}

TEST(LoginText, XmlContentIsBoundedAndLanguagesAreLookedUp)
{
	struct Case
	{
		const char *text, *name;
		int size;
		const char* expected;
	} const cases[] = {{"<a><title>T</title></a>", "title", 128, "T"},
		{"<titles>S</titles><title>T</title>", "title", 128, "S"}, // a prefix matches
		{"<title>T", "title", 128, ""},                             // no closing element
		{"<title", "title", 128, ""},                               // no '>'
		{"<title>0123456789abc</title>", "title", 10, "012345678"}, // cut to the buffer
		{"<x>y</x>", "", 10, ""}, {"", "title", 10, ""}};
	for (const Case& c : cases)
	{
		char out[128];
		std::memset(out, 'z', sizeof(out));
		getXMLContent(out, c.text, c.name, c.size);
		EXPECT_STREQ(out, c.expected) << c.text;
	}
	EXPECT_EQ(getLangIndexFromServer("EN"), 0);
	EXPECT_EQ(getLangIndexFromServer("FR"), 3);
	EXPECT_EQ(getLangIndexFromServer("ES"), 5);
	EXPECT_EQ(getLangIndexFromServer("XX"), 0);
	EXPECT_EQ(getLangIndexFromServer(nullptr), 0);
}

// A trophy list longer than the file's 1,005 flags looks up only the first 1,005.
TEST_F(Login, TrophyUploadReadsOnlyTheStoredFlags)
{
	VidoState::m_gl_user->setUserNumber("7");
	bindTrophies(7, {1004});
	std::vector<OnlineReplyWriter::Trophy> records;
	for (int i = 0; i < 1100; ++i)
		records.push_back({5000 + i, "t", "", i, ""});
	std::string payload = OnlineReplyWriter::trophyList(86, records).substr(std::strlen("f|86|r|s|"));
	int count = 0;
	TrophyInfo* list = VidoStateTrophy::processTrophyList(&payload[0], static_cast<int>(payload.size()), count);
	ASSERT_EQ(count, 1100);
	EXPECT_EQ(VidoStateLogin::UploadTrophyData(list, count), 1004);
	EXPECT_EQ(list, nullptr) << "the list is released";
	ASSERT_TRUE(served(1));
	EXPECT_NE(last().find("t|6004|"), std::string::npos) << last();
	// an unbound file uploads nothing
	bindTrophies(8, {});
	list = VidoStateTrophy::processTrophyList(&payload[0], static_cast<int>(payload.size()), count);
	EXPECT_EQ(VidoStateLogin::UploadTrophyData(list, count), -1);
	EXPECT_EQ(list, nullptr);
}

// The conditions are shown once per time stamp: a login whose stamp the user's
// "gcTime_" file holds goes straight on.
TEST_F(Login, ConditionsAlreadyAcceptedAreNotShownAgain)
{
	ASSERT_TRUE(kvtest::writeFileBytes("Vido_Data/gcTime_erin", "g5"));
	fill("erin", "pw");
	reply(OnlineReplyWriter::login("u1", 5, "g5", "9"));
	reply(OnlineReplyWriter::success(99, ""));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return request("f|99|") != ""; }));
	EXPECT_EQ(request("f|98|"), "");
	EXPECT_FALSE(login()->IsConditionsPending());
	EXPECT_EQ(VidoState::m_gl_user->getUserNumber(), 9) << "the \"un\" token";
}

// The chain ends by connecting to the chat: a chat server that never answers
// holds the page only until the chat's time-out, which then shows its text.
TEST_F(LoginSilentChat, AChatServerThatNeverAnswersEndsInTheTimeOutsText)
{
	aliceWithTheChain();
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return request("f|88|") != "" && idle(); }));
	ASSERT_TRUE(Silent->waitForClient());
	frames(5);
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	Age(vido::QuillonChat::kConnectTimeout + 1);
	R->Update();
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR);
	EXPECT_STREQ(login()->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
	tap(240, 160);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
}

// A login that the service never answers ends at the request's time-out with
// its text; Back leaves a wait at once, back to the page as it was typed.
TEST_F(Login, ASilentRequestEndsAtItsTimeOutAndBackLeavesTheWait)
{
	fill("carol", "pw");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::login("u1", 5), kvtest::HttpReply::Silence));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= 1; }));
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	Age(vido::kQlRequestTimeout + 1);
	ASSERT_TRUE(frames([&] { return login()->GetSubState() != VidoStateLogin::SUBSTATE_WAIT; }));
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_ERROR);
	EXPECT_STREQ(login()->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
	tap(240, 160);
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);

	Http.push(kvtest::HttpReply(OnlineReplyWriter::login("u1", 5), kvtest::HttpReply::Silence));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return Http.requestCount() >= 2; }));
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	R->Update();
	EXPECT_EQ(ui(12 + 3, 251 + 3), frameColour(8)) << "the back item shows over the wait";
	tap(30, 270);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
	EXPECT_STREQ(login()->UserName(), "carol") << "the typed fields stay";
	EXPECT_FALSE(VidoState::m_gl_login->IsBusy()) << "the login asked is dropped";
	EXPECT_EQ(R->GetCurState(), login()) << "the screen stays";
}

// The password retrieval waits for the service: Go, tapped again by a finger
// held for a few frames, asks nothing more; Back leaves the wait.
TEST_F(Login, RetrievalsGoTappedAgainWhileItWaitsAsksOnce)
{
	tap(437, 270); // forgot password
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_FORGET);
	std::strcpy(login()->UserName(), "carol");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(52, ""), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	const int go[2] = {406 + 30, 251 + 20};
	tap(go[0], go[1]);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	tap(go[0], go[1]);
	frames(5);
	int asked = 0;
	for (size_t i = from; i < Http.requestCount(); ++i)
		asked += Http.decoded(i).rfind("f|52|", 0) == 0;
	EXPECT_EQ(asked, 1);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	tap(30, 270);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_FORGET);
}

// The retrieval's notice goes at a press: the finger, held a few frames over
// the password field of the page under it, does not open that field.
TEST_F(Login, TheFingerThatDismissesTheRetrievalsNoticeOpensNothing)
{
	tap(437, 270); // forgot password
	ASSERT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_FORGET);
	std::strcpy(login()->UserName(), "carol");
	reply(OnlineReplyWriter::success(52, ""));
	login()->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(frames([&] { return login()->GetSubState() == VidoStateLogin::SUBSTATE_ERROR; }));
	ASSERT_STREQ(login()->GetMessageBox()->GetText(), vido::GetString(186, -1));
	VidoStateLogin* page = login();
	tap(240, 175); // over the password field
	EXPECT_EQ(R->GetCurState(), page) << "no text entry for the password";
	EXPECT_EQ(page->GetSubState(), VidoStateLogin::SUBSTATE_LOGIN);
}

// A new player who presses "log in" with nothing typed is asked for a name,
// then for the password; the login goes out once both are there.
TEST_F(Login, LoggingInWithNothingTypedAsksForTheNameThenThePassword)
{
	const size_t from = Http.requestCount();
	VidoStateLogin* page = login();
	tap(250, 280); // log in
	auto* edit = dynamic_cast<VidoStateEdit*>(R->GetCurState());
	ASSERT_NE(edit, nullptr) << "asked for the name";
	EXPECT_STREQ(edit->GetTitle(), vido::GetString(4, -1));
	EXPECT_FALSE(edit->IsMasked());
	std::strcpy(page->UserName(), "erin"); // as the keyboard's OK writes it
	edit->OnMenuItemClicked(VidoState::ID_BACK);
	R->Update();
	ASSERT_EQ(R->GetCurState(), page);
	tap(250, 280);
	edit = dynamic_cast<VidoStateEdit*>(R->GetCurState());
	ASSERT_NE(edit, nullptr) << "asked for the password";
	EXPECT_STREQ(edit->GetTitle(), vido::GetString(5, -1));
	EXPECT_TRUE(edit->IsMasked());
	std::strcpy(page->Password(), "pw");
	edit->OnMenuItemClicked(VidoState::ID_BACK);
	R->Update();
	EXPECT_EQ(Http.requestCount(), from) << "no login with an empty name or password";
	tap(250, 280);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_WAIT);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	EXPECT_NE(request("f|15|").find("erin"), std::string::npos);
}

// The conditions a login waits for are no longer pending once it failed:
// accepting the conditions of a registration then goes on to the registration.
TEST_F(Login, AFailedLoginLeavesNoConditionsPending)
{
	fill("erin", "pw");
	reply(OnlineReplyWriter::login("u1", 5, "g9", "9"));
	reply(OnlineReplyWriter::failure(98, 9));
	login()->OnMenuItemClicked(256);
	ASSERT_TRUE(frames([&] { return login()->GetSubState() == VidoStateLogin::SUBSTATE_ERROR; }));
	EXPECT_FALSE(login()->IsConditionsPending());
	tap(10, 10);
	reply(OnlineReplyWriter::conditions("Terms", "g9"));
	tap(370, 280); // register: the conditions first
	ASSERT_TRUE(frames([&] { return login()->GetSubState() == VidoStateLogin::SUBSTATE_PROTOCOL; }));
	login()->OnMenuItemClicked(518);
	login()->OnMenuItemClicked(519);
	EXPECT_EQ(login()->GetSubState(), VidoStateLogin::SUBSTATE_REGISTER);
}
