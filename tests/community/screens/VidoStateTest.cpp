#include "community/screens/VidoState.h"

#include "community/graphics/CGLImage.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateDisconnect.h"
#include "community/screens/VidoStateFriends.h"
#include "community/screens/VidoStateLogin.h"
#include "community/screens/VidoStateMenu.h"
#include "community/screens/VidoStateMessage.h"
#include "community/screens/VidoStateProfile.h"
#include "community/screens/VidoStateTrophy.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonBuild.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoRootTest.h"
#include "tests/online/support/QuietObserver.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XmppTestServer.h"
#include "tools/content/CommunityArt.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/PngWriter.h"

#include <gloox/client.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using kvtest::OnlineReplyWriter;
using kvtest::TestScreen;

namespace
{

class ScreenBase : public kvtest::VidoRootTest
{
protected:
	void SetUp() override
	{
		vido::QL_DEBUG_SET_ENABLED(false);
		// the class-wide counters start afresh whatever ran before in this process
		VidoState::m_iKeepFailedCount = 0;
		VidoState::m_bLoginFromOtherPlace = false;
		Language = 0;
		VidoRootTest::SetUp();
		if (!R)
			return;
		Dir->write("oconf.bar", "KGI: 77\nQuillonURL: " + Http.url("/service") + "\nQLPHPVerNo: 3\n" + Chat);
		R->Update(); // start-up: the Login screen, which creates the shared components
		ASSERT_NE(VidoState::m_gl_login, nullptr);
	}

	//! Frames of the root until done() holds; false after timeoutMs. The limit
	//! only stops a hang: on a loaded machine software GL draws slowly.
	template <class Done> bool frames(Done done, int timeoutMs = 60000)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
		while (!done())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			R->Update();
		}
		return true;
	}

	//! A keep-alive answered with the reply, delivered to the top screen.
	void keepAlive(const std::string& reply, TestScreen* top)
	{
		Http.setDefault(kvtest::HttpReply(reply));
		Http.answer("f|16|", kvtest::HttpReply(reply));
		const int before = top->Failures;
		const size_t requests = Http.requestCount();
		ASSERT_GT(VidoState::m_gl_login->SendKeepAlive(), 0);
		ASSERT_TRUE(frames([&] { return Http.requestCount() > requests && !VidoState::m_gl_login->IsBusy(); }));
		if (reply.find("|r|s|") == std::string::npos)
		{
			EXPECT_EQ(top->Failures, before + 1);
		}
	}

	kvtest::HttpTestServer Http;
	std::string Chat;
};

} // namespace

TEST_F(ScreenBase, SharesTheComponentsAndRegistersTheTopScreen)
{
	vido::QuillonLogin* const login = VidoState::m_gl_login;
	EXPECT_EQ(VidoState::m_instanceCount, 1);
	auto* menu = new TestScreen(R.get(), VidoState::STATE_MENU);
	ASSERT_TRUE(R->PushVidoState(menu));
	EXPECT_EQ(VidoState::m_gl_login, login) << "a second screen reuses them";
	EXPECT_EQ(login->GetObserver(), menu);
	EXPECT_EQ(VidoState::m_gl_message->GetObserver(), menu);
	auto* top = new TestScreen(R.get(), VidoState::STATE_FRIENDS);
	ASSERT_TRUE(R->PushVidoState(top));
	ASSERT_TRUE(R->PopVidoState(true));
	EXPECT_EQ(login->GetObserver(), menu) << "the screen below becomes the observer again";
	EXPECT_EQ(menu->Switches, 1);
	// the back item pops the screen; go is shown or hidden
	menu->OnMenuItemClicked(VidoState::ID_BACK);
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
	menu->EnableGo(false);
	EXPECT_FALSE(menu->GetMenu()->GetItem(1)->IsVisible());
	EXPECT_STREQ(menu->GetMenu()->GetItem(0)->GetTitle(), "EN 0");
	EXPECT_EQ(menu->GetMenu()->GetItem(0)->GetRect().width, 60);
	R.reset();
	EXPECT_EQ(VidoState::m_instanceCount, 0);
	EXPECT_EQ(VidoState::m_gl_login, nullptr) << "the last screen deletes them";
	EXPECT_EQ(VidoState::m_gl_chat, nullptr);
}

// Failed keep-alives outside the Login screen bring up the disconnect screen at
// the third; a success in between starts the count again.
TEST_F(ScreenBase, ThreeFailedKeepAlivesBringTheDisconnectScreen)
{
	VidoState::m_gl_login->SetUID("42");
	auto* menu = new TestScreen(R.get(), VidoState::STATE_MENU);
	ASSERT_TRUE(R->PushVidoState(menu));
	keepAlive("f|16|r|e|9|", menu);
	keepAlive("f|16|r|e|9|", menu);
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 2);
	EXPECT_EQ(R->GetPendingDisconnect(), nullptr);
	keepAlive("f|16|r|s|t|2000|", menu);
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 0);
	keepAlive("f|16|r|e|9|", menu);
	// a connection that closes at once is a network error, counted too
	Http.setDefault(kvtest::HttpReply("", kvtest::HttpReply::CloseAtOnce));
	const int failures = menu->Failures;
	ASSERT_GT(VidoState::m_gl_login->SendKeepAlive(), 0);
	ASSERT_TRUE(frames([&] { return menu->Failures == failures + 1; }));
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 2);
	EXPECT_EQ(R->GetPendingDisconnect(), nullptr);
	keepAlive("f|16|r|e|9|", menu);
	VidoStateDisconnect* disconnect = R->GetPendingDisconnect();
	ASSERT_NE(disconnect, nullptr);
	EXPECT_STREQ(disconnect->GetMessageBox()->GetText(), vido::GetString(174, -1));
	EXPECT_STREQ(disconnect->GetMessageBox()->GetTitle(), vido::GetString(22, -1));
	R->Update();
	ASSERT_EQ(R->GetCurState(), disconnect);
	EXPECT_EQ(disconnect->GetPrevious(), menu);

	// lifting the finger unwinds to the Login screen without switching it
	for (int i = 0; i < TapFrames; ++i)
	{
		R->handleTouch(100, 100, true);
		R->Update();
	}
	EXPECT_EQ(R->GetCurState(), disconnect) << "a press, held, does nothing";
	R->handleTouch(100, 100, false);
	R->Update();
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
	EXPECT_FALSE(VidoState::m_gl_login->IsLoggedIn());
}

TEST_F(ScreenBase, FailuresOnTheLoginScreenNeverCount)
{
	auto* login = R->GetCurState();
	for (int i = 0; i < 4; ++i)
		login->OnNetworkError();
	login->OnRequestTimeout(16);
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 0);
	EXPECT_EQ(R->GetPendingDisconnect(), nullptr);
	// failures of other requests do not count anywhere
	auto* menu = new TestScreen(R.get(), VidoState::STATE_MENU);
	ASSERT_TRUE(R->PushVidoState(menu));
	for (int i = 0; i < 4; ++i)
		menu->OnRequestFailure(15, 9);
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 0);
	// a text edit screen on top is popped before the disconnect screen is made
	auto* edit = new TestScreen(R.get(), VidoState::STATE_EDIT);
	ASSERT_TRUE(R->PushVidoState(edit));
	for (int i = 0; i < 3; ++i)
		menu->OnRequestTimeout(16);
	EXPECT_EQ(VidoState::m_iKeepFailedCount, 3) << "keep-alive time-outs count";
	EXPECT_EQ(R->GetCurState(), menu);
	ASSERT_NE(R->GetPendingDisconnect(), nullptr);
	EXPECT_EQ(R->GetPendingDisconnect()->GetPrevious(), menu);
}

TEST_F(ScreenBase, InvitationsAreDroppedOnLoginAndPopTheTextEditScreen)
{
	R->GetCurState()->OnChatRoomInvitation("r@conference.test.local", "bob@test.local", "", "", "Bob");
	EXPECT_EQ(R->GetPendingInvitation(), nullptr) << "dropped on the Login screen";
	auto* menu = new TestScreen(R.get(), VidoState::STATE_MENU);
	ASSERT_TRUE(R->PushVidoState(menu));
	ASSERT_TRUE(R->PushVidoState(new TestScreen(R.get(), VidoState::STATE_EDIT)));
	vido::QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	menu->OnChatRoomInvitation("r@conference.test.local", "carol@test.local/res", "why", "pw", "");
	vido::QL_DEBUG_SET_ENABLED(false);
	const std::string trace = testing::internal::GetCapturedStdout();
	EXPECT_NE(trace.find("[VidoState] Password: ****\n"), std::string::npos) << "the room's password is a secret\n" << trace;
	EXPECT_EQ(trace.find("pw"), std::string::npos) << trace;
	EXPECT_EQ(R->GetCurState(), menu) << "the text edit screen is popped";
	VidoStateChatInvitation* pending = R->GetPendingInvitation();
	ASSERT_NE(pending, nullptr);
	EXPECT_STREQ(pending->GetInviter(0), "carol") << "the address before its at sign";
	EXPECT_EQ(VidoState::m_gl_login->GetObserver(), menu) << "the screen takes the registration back";
	const std::string longName(300, 'n');
	menu->OnChatRoomInvitation("s@conference.test.local", "dave@test.local", "", "", longName.c_str());
	EXPECT_EQ(R->GetPendingInvitation(), pending) << "one invitation screen collects them";
	ASSERT_EQ(pending->GetInvitationCount(), 2);
	EXPECT_EQ(std::string(pending->GetInviter(1)), longName.substr(0, 127));
	R->Update();
	EXPECT_EQ(R->GetCurState(), pending);
}

TEST_F(ScreenBase, Services)
{
	EXPECT_STREQ(VidoState::GetErrorString(41), "EN 137");
	EXPECT_STREQ(VidoState::GetErrorString(1005), "EN 244");
	EXPECT_STREQ(VidoState::GetErrorString(-2), "EN 136");
	EXPECT_STREQ(VidoState::GetErrorString(27), "EN 136");
	EXPECT_TRUE(VidoState::CheckInput("ab_C9"));
	EXPECT_TRUE(VidoState::CheckInput(""));
	EXPECT_FALSE(VidoState::CheckInput("a-b"));
	EXPECT_TRUE(VidoState::CheckEmail("a@b.c"));
	EXPECT_FALSE(VidoState::CheckEmail("a @b"));
	EXPECT_EQ(VidoState::CountryToIndex(const_cast<char*>("US")), 1);
	EXPECT_EQ(VidoState::CountryToIndex(const_cast<char*>("VE")), 83);
	EXPECT_EQ(VidoState::CountryToIndex(const_cast<char*>("XX")), 1);
	EXPECT_EQ(VidoState::CountryToIndex(nullptr), 1);
	EXPECT_STREQ(VidoState::IndexToCountry(24), "DE");
	EXPECT_STREQ(VidoState::IndexToCountry(0), "");
	EXPECT_STREQ(VidoState::IndexToCountry(84), "");
	vido::_TouchRect r;
	r.Set(10, 10, 5, 5);
	EXPECT_TRUE(r.Contain({10, 10}));
	EXPECT_TRUE(r.Contain({14, 14}));
	EXPECT_FALSE(r.Contain({15, 10}));

	int count = -1;
	char reply[] = "7^First^Do it^10^x|8^Second^^20^";
	TrophyInfo* list = VidoStateTrophy::processTrophyList(reply, static_cast<int>(std::strlen(reply)), count);
	ASSERT_EQ(count, 2);
	EXPECT_EQ(list[0].id, 7);
	EXPECT_STREQ(list[0].name, "First");
	EXPECT_EQ(list[1].points, 20);
	EXPECT_STREQ(list[1].extra, "");
	delete[] list;
	EXPECT_EQ(VidoStateTrophy::processTrophyList(reply, 0, count), nullptr);
	EXPECT_EQ(count, 0);
}

// The picture cache under "Vido_Data": names from the service never lead out of it.
TEST_F(ScreenBase, LocalFilesStayInTheirFolder)
{
	mkdir("Vido_Data", 0755);
	const std::string png = kvtest::writePng(64, 64, 2, std::vector<uint8_t>(64 * 64 * 3, 0x7F));
	EXPECT_TRUE(VidoState::SavePicToLocal("avatar7", png.data(), static_cast<int>(png.size())));
	std::unique_ptr<vido::CGLImage> pic(VidoState::LoadPicFromLocal("avatar7"));
	ASSERT_NE(pic, nullptr);
	EXPECT_FALSE(pic->IsNull());
	std::unique_ptr<vido::CGLImage> empty(VidoState::LoadPicFromLocal(""));
	ASSERT_NE(empty, nullptr);
	EXPECT_TRUE(empty->IsNull());
	EXPECT_EQ(VidoState::LoadPicFromLocal("nobody"), nullptr);
	EXPECT_FALSE(VidoState::SavePicToLocal(nullptr, png.data(), 4));
	EXPECT_FALSE(VidoState::SaveFileToLocal(const_cast<char*>("x"), nullptr, 4));
	EXPECT_FALSE(VidoState::SaveFileToLocal(const_cast<char*>("x"), "abc", 0));

	const std::string tooLong(101, 'n');
	const char* const refused[] = {"../escape", "a/b", "a\\b", "..", "", tooLong.c_str()};
	for (const char* name : refused)
	{
		EXPECT_FALSE(VidoState::SaveFileToLocal(const_cast<char*>(name), "abc", 3)) << name;
		char* data = nullptr;
		int size = -1;
		EXPECT_FALSE(VidoState::LoadFileFromLocal(const_cast<char*>(name), data, size)) << name;
		EXPECT_EQ(data, nullptr);
	}
	EXPECT_NE(access("escape", F_OK), 0) << "nothing was written outside the folder";

	// files above 16 MiB are refused
	ASSERT_TRUE(kvtest::writeFileBytes("Vido_Data/huge", std::string(16 * 1024 * 1024 + 1, 'h')));
	char* data = nullptr;
	int size = 0;
	EXPECT_FALSE(VidoState::LoadFileFromLocal(const_cast<char*>("huge"), data, size));
	ASSERT_TRUE(VidoState::SaveFileToLocal(const_cast<char*>("small"), "abc", 3));
	ASSERT_TRUE(VidoState::LoadFileFromLocal(const_cast<char*>("small"), data, size));
	EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "abc");
	delete[] data;
}

// A write cut short (here by a file size limit, as a full disk would cut it)
// fails and leaves the file the cache held whole: the screens trust a cached
// picture for good and never fetch it again.
TEST_F(ScreenBase, ACutWriteFailsAndKeepsTheCachedFileWhole)
{
	mkdir("Vido_Data", 0755);
	const std::string old(1000, 'o'), fresh(600, 'n');
	ASSERT_TRUE(VidoState::SaveFileToLocal(const_cast<char*>("pic.png"), old.data(), 1000));
	struct rlimit before = {};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
	struct rlimit cut = before;
	cut.rlim_cur = 300;
	std::signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
	const bool saved = VidoState::SaveFileToLocal(const_cast<char*>("pic.png"), fresh.data(), 600);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
	EXPECT_FALSE(saved);
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/pic.png"), old);
	EXPECT_NE(access("Vido_Data/pic.png.tmp", F_OK), 0) << "no temporary file is left behind";
	EXPECT_TRUE(VidoState::SaveFileToLocal(const_cast<char*>("pic.png"), fresh.data(), 600));
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/pic.png"), fresh);
}

namespace
{
//! The community pack's own pictures of the sprite "menu", made once a process.
const kvtest::VidoSheetWriter& packArt()
{
	static kvtest::VidoTypeface face;
	static const bool made = kvtest::vidoTypeface(kvtest::kVidoPackFonts, face);
	static const kvtest::VidoSheetWriter sheet = kvcontent::community::art::menuSheet(face);
	EXPECT_TRUE(made) << "the pack's typeface";
	return sheet;
}

// The chat client of the screens against a real XMPP server, with a second
// user on a client of its own.
class ChatBase : public ScreenBase
{
protected:
	void SetUp() override
	{
		Server.reset(new kvtest::XmppTestServer({"alice", "bob"}));
		ASSERT_TRUE(Server->ready()) << Server->log();
		Chat = "ChatServer: 127.0.0.1:" + std::to_string(Server->port()) +
			"\nChatDomian: test.local\nChatRoomDomian: conference.test.local\n";
		ScreenBase::SetUp();
		Menu = new TestScreen(R.get(), VidoState::STATE_MENU);
		ASSERT_TRUE(R->PushVidoState(Menu));
		ASSERT_TRUE(VidoState::m_gl_chat->Login(const_cast<char*>("alice"), const_cast<char*>("pw")));
		ASSERT_TRUE(frames([&] { return Menu->Connected; })) << Server->log();
	}
	void TearDown() override
	{
		Bob.reset();
		ScreenBase::TearDown();
		Server.reset();
	}
	//! Bob's own client, logged in; its room presences keep his room's list.
	struct BobObserver : vido::QuietObserver
	{
		void OnChatConnected() override { connected = true; }
		void OnChatRoomPresence(const char*, const char* nick, int value) override
		{
			if (room)
				room->OnParticipantPresence(nick, value);
		}
		bool connected = false;
		vido::QuillonChatRoom* room = nullptr;
	};
	void bobLogsIn()
	{
		Bob.reset(new vido::QuillonChat());
		Bob->RegisterChatObserver(&BobSees);
		Bob->RegisterChatRoomObserver(&BobSees);
		ASSERT_TRUE(Bob->Login(const_cast<char*>("bob"), const_cast<char*>("pw")));
		ASSERT_TRUE(frames([&] {
			Bob->Update();
			return BobSees.connected;
		}));
	}

	//! Alice's chat screen on top, in the room of that name, talking.
	VidoStateChat* chatIn(const char* roomName)
	{
		vido::QuillonChatRoom* room = VidoState::m_gl_chat->CreateChatRoom(const_cast<char*>(roomName), const_cast<char*>("alice"));
		EXPECT_NE(room, nullptr);
		if (!room)
			return nullptr;
		auto* chat = new VidoStateChat(R.get(), room);
		EXPECT_TRUE(R->PushVidoState(chat));
		EXPECT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT; })) << Server->log();
		return chat;
	}

	std::unique_ptr<kvtest::XmppTestServer> Server;
	std::unique_ptr<vido::QuillonChat> Bob;
	BobObserver BobSees;
	TestScreen* Menu = nullptr;
};

//! A friend as the service lists him, online.
OnlineReplyWriter::Friend onlineFriend(const std::string& name)
{
	OnlineReplyWriter::Friend f;
	f.number = "8";
	f.name = name;
	f.country = "FR";
	f.reputation = "4,1,2";
	f.state = 2;
	f.currentGame = "Kelvara";
	f.language = "EN";
	f.avatarKey = "av" + name;
	f.avatarLastUpdate = "1";
	return f;
}

// The same on the community pack's own pictures, long to draw: its boxes show
// what a player sees of them.
class BoxesOnThePack : public ChatBase
{
protected:
	void SetUp() override
	{
		MenuSheet = &packArt();
		ChatBase::SetUp();
	}
};
} // namespace

TEST_F(ChatBase, InvitationsWaitAndRoomTrafficReachesTheChatScreenBelow)
{
	bobLogsIn();
	std::unique_ptr<vido::QuillonChatRoom> lounge(Bob->CreateChatRoom(const_cast<char*>("lounge"), const_cast<char*>("bob")));
	ASSERT_NE(lounge, nullptr);
	BobSees.room = lounge.get();
	ASSERT_TRUE(frames([&] {
		Bob->Update();
		return lounge->GetParticipantCount() > 0;
	}));
	lounge->Invite(const_cast<char*>("alice"), const_cast<char*>("come in"), "Bob B");
	ASSERT_TRUE(frames([&] {
		Bob->Update();
		return R->GetCurState()->State() == VidoState::STATE_CHAT_INVITATION;
	}));
	auto* invitation = static_cast<VidoStateChatInvitation*>(R->GetCurState());
	ASSERT_EQ(invitation->GetInvitationCount(), 1);
	EXPECT_STREQ(invitation->GetRoom(0), "lounge@conference.test.local");
	EXPECT_STREQ(invitation->GetInviter(0), "Bob B");
	EXPECT_EQ(invitation->GetLastState(), Menu);

	// alice joins; her chat screen lies under another screen, which gets the traffic
	ASSERT_TRUE(R->PopVidoState(false));
	vido::QuillonChatRoom* joined =
		VidoState::m_gl_chat->AcceptRoomInvitation(const_cast<char*>("lounge@conference.test.local"), const_cast<char*>("alice"));
	ASSERT_NE(joined, nullptr);
	auto* chat = new VidoStateChat(R.get(), joined);
	ASSERT_TRUE(R->PushVidoState(chat));
	auto* above = new TestScreen(R.get(), VidoState::STATE_FRIENDS);
	ASSERT_TRUE(R->PushVidoState(above));
	ASSERT_TRUE(frames([&] {
		Bob->Update();
		return chat->GetRoom()->GetParticipantCount() >= 2 && lounge->GetParticipantCount() >= 2;
	}));
	lounge->SendChatMessage(const_cast<char*>("hello alice"));
	ASSERT_TRUE(frames([&] {
		Bob->Update();
		return chat->GetRecord("lounge@conference.test.local")->history.back().text == "hello alice";
	}));
	EXPECT_EQ(chat->GetRecord("lounge@conference.test.local")->history.back().talker, "bob");
	EXPECT_EQ(R->GetCurState(), above);
}

TEST_F(ChatBase, AStreamConflictShowsTheOtherPlaceText)
{
	// the same account logs in elsewhere: the server ends alice's stream with a conflict
	vido::QuillonChat elsewhere;
	ASSERT_TRUE(elsewhere.Login(const_cast<char*>("alice"), const_cast<char*>("pw")));
	ASSERT_TRUE(frames([&] {
		elsewhere.Update();
		return R->GetCurState()->State() == VidoState::STATE_DISCONNECT;
	})) << Server->log();
	auto* disconnect = static_cast<VidoStateDisconnect*>(R->GetCurState());
	EXPECT_STREQ(disconnect->GetMessageBox()->GetText(), vido::GetString(242, -1));
	EXPECT_FALSE(VidoState::m_bLoginFromOtherPlace) << "taken by the screen";
	// a later disconnection shows the plain text
	VidoStateDisconnect again(R.get(), Menu);
	EXPECT_STREQ(again.GetMessageBox()->GetText(), vido::GetString(174, -1));
}

// A finger that went down on a page, and is still down when a reply or a
// time-out comes, belongs to what it went down on: lifted over the notice that
// came meanwhile, it leaves the notice shown (no one has read it yet), and a
// new tap closes it. The same whether the notice ends a wait or replaces, on
// the same page, the notice or question the finger went down on; on every
// screen. The service and the chat server are real, on loopback: a request
// left unanswered ends at its time-out, the menu's refresh fails by the
// service's answer, the keep-alive by a connection closed at once.
TEST_F(ChatBase, AFingerDownDuringAWaitLeavesTheNoticeItEndsIn)
{
	// what no case answers stays unanswered; the clock moves only when a case moves it
	Http.setDefault(kvtest::HttpReply("", kvtest::HttpReply::Silence));
	FreezeClock();
	auto answered = [&](const std::string& prefix, size_t from) {
		for (size_t i = from; i < Http.requestCount(); ++i)
			if (Http.decoded(i).rfind(prefix, 0) == 0)
				return true;
		return false;
	};
	// the session's keep-alive running, its first one answered
	auto keptAlive = [&] {
		VidoState::m_iKeepFailedCount = 0;
		Http.pushFor("f|16|", kvtest::HttpReply("f|16|r|s|t|2000|"));
		const size_t from = Http.requestCount();
		Age(60000); // whenever the last one went
		VidoState::m_gl_login->SetLoggedIn(true);
		EXPECT_TRUE(frames([&] { return answered("f|16|", from) && !VidoState::m_gl_login->IsBusy(); }));
	};
	// the next keep-alive, whose connection the service closes at once: a network error
	auto keepAliveFails = [&] {
		Http.pushFor("f|16|", kvtest::HttpReply("", kvtest::HttpReply::CloseAtOnce));
		Age(60000);
	};
	auto timeOut = [&] { Age(vido::kQlRequestTimeout + 1); };
	auto onTop = [&](VidoState* s) {
		EXPECT_TRUE(R->PushVidoState(s));
		return s;
	};
	const struct
	{
		const char* name;
		//! The screen, on top, on the page the finger goes down on.
		std::function<VidoState*()> start;
		//! What brings the reply or the time-out, while the finger stays down.
		std::function<void()> end;
		std::function<bool(VidoState*)> noticeShown;
	} cases[] = {
		// waits that end in a notice
		{"messages",
			[&]() -> VidoState* {
				VidoState* s = onTop(new VidoStateMessage(R.get(), nullptr));
				s->OnMenuItemClicked(VidoStateMessage::ID_RELOAD);
				return s;
			},
			timeOut,
			[](VidoState* s) {
				return static_cast<VidoStateMessage*>(s)->GetSubState() == VidoStateMessage::SUB_NOTICE;
			}},
		{"profile",
			[&]() -> VidoState* {
				VidoState* s = onTop(new VidoStateProfile(R.get()));
				s->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
				return s;
			},
			timeOut,
			[](VidoState* s) { return static_cast<VidoStateProfile*>(s)->GetView() == VidoStateProfile::VIEW_MESSAGE; }},
		{"friends",
			[&]() -> VidoState* {
				auto* s = static_cast<VidoStateFriends*>(onTop(new VidoStateFriends(R.get(), nullptr)));
				std::strcpy(s->AddFriendName(), "erin");
				R->Update();
				return s;
			},
			timeOut,
			[](VidoState* s) {
				return static_cast<VidoStateFriends*>(s)->GetSubState() == VidoStateFriends::FRIENDS_MESSAGE;
			}},
		{"chat",
			[&]() -> VidoState* {
				// in the room, then inviting: it waits for the friends list
				VidoStateChat* s = chatIn("1-alice");
				s->OnMenuItemClicked(3075);
				EXPECT_EQ(s->GetMode(), VidoStateChat::MODE_WAIT);
				return s;
			},
			timeOut,
			[](VidoState* s) { return static_cast<VidoStateChat*>(s)->GetMode() == VidoStateChat::MODE_NOTICE; }},
		// notices replaced on the same page
		{"friends: the list asked again after the thanks for a vote fails",
			[&]() -> VidoState* {
				Http.pushFor("f|61|",
					kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({onlineFriend("bob")}))));
				VidoState::m_gl_userFriend->sendGetUserFriends(0, 0);
				EXPECT_TRUE(frames([&] { return !VidoState::m_gl_userFriend->IsBusy(); }));
				Http.pushFor("f|101|", kvtest::HttpReply(OnlineReplyWriter::success(101, "")));
				auto* s = static_cast<VidoStateFriends*>(onTop(new VidoStateFriends(R.get(), nullptr)));
				EXPECT_TRUE(frames([&] { return s->GetAvatar(0) != nullptr; }));
				fingerTap(200, 83); // bob
				Http.pushFor("f|67|", kvtest::HttpReply(OnlineReplyWriter::reputation(4, 1, 2, "bob")));
				fingerTap(200, 60); // his reputation
				EXPECT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_EVALUATE; }));
				Http.pushFor("f|68|", kvtest::HttpReply(OnlineReplyWriter::success(68, "")));
				fingerTap(181, 165); // a good point
				EXPECT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_MESSAGE; }));
				EXPECT_STREQ(s->GetMessageBox()->GetText(), vido::GetString(198, -1)) << "the thanks";
				// read: the list is asked again while the thanks stay up
				const size_t from = Http.requestCount();
				fingerTap(240, 160);
				EXPECT_TRUE(frames([&] { return answered("f|61|", from); }));
				EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_MESSAGE);
				return s;
			},
			timeOut,
			[](VidoState* s) {
				return static_cast<VidoStateFriends*>(s)->GetSubState() == VidoStateFriends::FRIENDS_MESSAGE;
			}},
		{"menu: the refresh fails again over the error of the last one",
			[&]() -> VidoState* {
				auto* s = static_cast<VidoStateMenu*>(onTop(new VidoStateMenu(R.get())));
				Http.pushFor("f|67|", kvtest::HttpReply(OnlineReplyWriter::failure(67, 46)));
				Age(VidoStateMenu::REFRESH_PERIOD + 1);
				EXPECT_TRUE(frames([&] { return s->GetMode() == VidoStateMenu::MODE_ERROR; }));
				EXPECT_STREQ(s->GetMessageBox()->GetText(), VidoState::GetErrorString(46));
				return s;
			},
			[&] {
				// the refresh starts while the finger is down, and the service refuses it
				Http.pushFor("f|67|", kvtest::HttpReply(OnlineReplyWriter::failure(67, 27)));
				Age(VidoStateMenu::REFRESH_PERIOD + 1);
			},
			[](VidoState* s) {
				return static_cast<VidoStateMenu*>(s)->GetMode() == VidoStateMenu::MODE_ERROR &&
					std::strcmp(s->GetMessageBox()->GetText(), VidoState::GetErrorString(27)) == 0;
			}},
		{"chat: a join given up over the notice of a friends list given up",
			[&]() -> VidoState* {
				vido::QuillonChatRoom* room =
					VidoState::m_gl_chat->CreateChatRoom(const_cast<char*>("3-alice"), const_cast<char*>("alice"));
				EXPECT_NE(room, nullptr);
				// its friends list, asked at once, is never answered
				auto* s = static_cast<VidoStateChat*>(onTop(new VidoStateChat(R.get(), room)));
				EXPECT_TRUE(frames([&] { return s->GetMode() == VidoStateChat::MODE_CHAT; })) << Server->log();
				// a room no one answers the join for
				s->AddChatRoom(
					VidoState::m_gl_chat->AcceptRoomInvitation(const_cast<char*>("ghost@test.local"), const_cast<char*>("alice")));
				timeOut();
				EXPECT_TRUE(frames([&] { return s->GetMode() == VidoStateChat::MODE_NOTICE; }));
				EXPECT_EQ(s->RoomCount(), 2) << "the join is still awaited";
				return s;
			},
			[&] { Age(VidoStateChat::JOIN_TIMEOUT - vido::kQlRequestTimeout); },
			[](VidoState* s) {
				return static_cast<VidoStateChat*>(s)->GetMode() == VidoStateChat::MODE_NOTICE &&
					static_cast<VidoStateChat*>(s)->RoomCount() == 1;
			}},
		{"messages: a failure over the question before a message goes",
			[&]() -> VidoState* {
				OnlineReplyWriter::Header h;
				h.id = 5;
				h.title = OnlineReplyWriter::base64("Hello");
				h.sender = "bob";
				h.senderNumber = "8";
				h.created = "2026-12-17 10:00";
				Http.pushFor("f|75|", kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({h}))));
				auto* s = static_cast<VidoStateMessage*>(onTop(new VidoStateMessage(R.get(), nullptr)));
				s->OnMenuItemClicked(VidoStateMessage::ID_RELOAD);
				EXPECT_TRUE(frames([&] { return s->GetSubState() == VidoStateMessage::SUB_INBOX; }));
				keptAlive();
				s->OnMenuItemClicked(VidoStateMessage::ID_DELETE);
				EXPECT_EQ(s->GetSubState(), VidoStateMessage::SUB_NOTICE);
				EXPECT_EQ(s->GetMessageBox()->GetButtonType(), 1) << "the question";
				return s;
			},
			keepAliveFails,
			[](VidoState* s) {
				return static_cast<VidoStateMessage*>(s)->GetSubState() == VidoStateMessage::SUB_NOTICE &&
					s->GetMessageBox()->GetButtonType() == 0;
			}},
		{"profile: a failure over a notice",
			[&]() -> VidoState* {
				VidoState* s = onTop(new VidoStateProfile(R.get()));
				keptAlive();
				s->OnMenuItemClicked(VidoStateProfile::ID_CHANGE_PASSWORD); // nothing typed
				EXPECT_STREQ(s->GetMessageBox()->GetText(), VidoState::GetErrorString(1001));
				return s;
			},
			keepAliveFails,
			[](VidoState* s) {
				return static_cast<VidoStateProfile*>(s)->GetView() == VidoStateProfile::VIEW_MESSAGE &&
					std::strcmp(s->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_NETWORK)) == 0;
			}},
		// last: the screens above it leave
		{"login",
			[&]() -> VidoState* {
				while (R->GetCurState()->State() != VidoState::STATE_LOGIN)
					R->PopVidoState(false);
				auto* s = static_cast<VidoStateLogin*>(R->GetCurState());
				std::strcpy(s->UserName(), "carol");
				std::strcpy(s->Password(), "pw");
				s->OnMenuItemClicked(256);
				return s;
			},
			timeOut,
			[](VidoState* s) {
				return static_cast<VidoStateLogin*>(s)->GetSubState() == VidoStateLogin::SUBSTATE_ERROR;
			}},
	};
	for (const auto& c : cases)
	{
		VidoState* s = c.start();
		R->Update();
		ASSERT_EQ(R->GetCurState(), s) << c.name;
		ASSERT_NE(s->GetMessageBox(), nullptr) << c.name;
		const unsigned before = s->GetMessageBox()->GetNotice();
		// the finger goes down in the middle of the page and stays down
		for (int i = 0; i < 3; ++i)
		{
			finger(240, 160, true);
			R->Update();
		}
		c.end();
		ASSERT_TRUE(frames([&] { return c.noticeShown(s) && s->GetMessageBox()->GetNotice() != before; })) << c.name;
		for (int i = 0; i < 3; ++i)
		{
			finger(240, 160, true);
			R->Update();
		}
		finger(240, 160, false);
		R->Update();
		EXPECT_TRUE(c.noticeShown(s)) << c.name << ": the notice stays after the lift of the finger that went down before it";
		EXPECT_EQ(R->GetCurState(), s) << c.name;
		fingerTap(240, 160);
		EXPECT_FALSE(c.noticeShown(s)) << c.name << ": a tap on the notice closes it";
		VidoState::m_gl_login->SetLoggedIn(false);
		if (s->State() != VidoState::STATE_LOGIN)
			R->PopVidoState(false);
		R->Update();
	}
}

// Every box laid over a page that a tap outside closes has the button that
// closes it, in its top right corner, drawn where its touch is taken: a
// finger's tap there closes the box and does nothing else. The menu's new
// messages and its reputation, a friend's vote and the kind of a match with
// him, the chat's text colours.
TEST_F(BoxesOnThePack, EveryBoxClosesByItsButton)
{
	Http.setDefault(kvtest::HttpReply("", kvtest::HttpReply::Silence));
	auto asked = [&](const std::string& prefix, size_t from) {
		for (size_t i = from; i < Http.requestCount(); ++i)
			if (Http.decoded(i).rfind(prefix, 0) == 0)
				return true;
		return false;
	};
	auto onTop = [&](VidoState* s) {
		EXPECT_TRUE(R->PushVidoState(s));
		R->Update();
		return s;
	};
	// bob's page on the friends screen
	auto friendPage = [&]() -> VidoStateFriends* {
		Http.pushFor("f|61|", kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({onlineFriend("bob")}))));
		VidoState::m_gl_userFriend->sendGetUserFriends(0, 0);
		EXPECT_TRUE(frames([&] { return !VidoState::m_gl_userFriend->IsBusy(); }));
		Http.pushFor("f|101|", kvtest::HttpReply(OnlineReplyWriter::success(101, "")));
		auto* s = static_cast<VidoStateFriends*>(onTop(new VidoStateFriends(R.get(), nullptr)));
		EXPECT_TRUE(frames([&] { return s->GetAvatar(0) != nullptr && !VidoState::m_gl_user->IsBusy(); }));
		fingerTap(200, 83);
		EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_DETAIL);
		return s;
	};
	// a button's picture over the area: its edge just inside each side and
	// not just outside, and the white cross in its middle
	auto showsButton = [&](const vido::_TouchRect& r) -> ::testing::AssertionResult {
		const kvtest::RGBA edge = colour(kvcontent::community::art::Blue.edge);
		const int mx = r.x + r.width / 2, my = r.y + r.height / 2;
		const int inside[4][2] = {{r.x, my}, {r.x + r.width - 1, my}, {mx, r.y}, {mx, r.y + r.height - 1}};
		const int outside[4][2] = {{r.x - 3, my}, {r.x + r.width + 2, my}, {mx, r.y - 3}, {mx, r.y + r.height + 2}};
		for (int i = 0; i < 4; ++i)
		{
			if (!kvtest::near(ui(inside[i][0], inside[i][1]), edge, 8))
				return ::testing::AssertionFailure() << "no edge at " << inside[i][0] << ", " << inside[i][1] << ": "
													 << ui(inside[i][0], inside[i][1]);
			if (kvtest::near(ui(outside[i][0], outside[i][1]), edge, 8))
				return ::testing::AssertionFailure() << "the picture runs on at " << outside[i][0] << ", " << outside[i][1];
		}
		const kvtest::RGBA mid = ui(mx, my);
		if (std::min({mid.r, mid.g, mid.b}) < 200)
			return ::testing::AssertionFailure() << "no cross in its middle: " << mid;
		return ::testing::AssertionSuccess();
	};
	// the page as drawn, left in <build>/community_pictures/box_<picture>.png for a look
	auto keep = [&](const std::string& picture) {
		const std::vector<kvtest::RGBA> portrait = readPixels();
		std::vector<uint8_t> rgb;
		rgb.reserve(480 * 320 * 3);
		for (int y = 0; y < 320; ++y)
			for (int x = 0; x < 480; ++x)
			{
				// ui(x, y) is the portrait pixel (319 - y, 479 - x), rows counted from the bottom
				const kvtest::RGBA& p = portrait[static_cast<size_t>((479 - x) * 320 + 319 - y)];
				rgb.insert(rgb.end(), {p.r, p.g, p.b});
			}
		mkdir(KV_COMMUNITY_OUTPUT_DIR, 0755);
		EXPECT_TRUE(kvtest::writeFileBytes(std::string(KV_COMMUNITY_OUTPUT_DIR) + "/box_" + picture + ".png",
			kvtest::writePng(480, 320, 2, rgb)));
	};
	vido::_TouchRect notice, reputation, match, colours;
	notice.Set(99, 64, 282, 200);
	reputation.Set(99, 75, 280, 165);
	match.Set(69, 59, 344, 194);
	colours.Set(100, 59, 282, 200);
	const struct
	{
		const char* name;
		//! The picture left of the box.
		const char* picture;
		vido::_TouchRect box;
		//! The screen on top, showing the box.
		std::function<VidoState*()> open;
		std::function<bool(VidoState*)> closed;
		//! A request the box's other touches would send.
		const char* notAsked;
	} cases[] = {
		{"the menu's new messages", "menu_notice", notice,
			[&]() -> VidoState* {
				int counts[6][3] = {};
				counts[1][1] = 2;
				Http.pushFor("f|74|", kvtest::HttpReply(OnlineReplyWriter::success(74, OnlineReplyWriter::messageCounts(counts))));
				VidoState::m_gl_message->SendGetMessageCount(-1, 1);
				EXPECT_TRUE(frames([&] { return !VidoState::m_gl_message->IsBusy(); }));
				auto* s = static_cast<VidoStateMenu*>(onTop(new VidoStateMenu(R.get())));
				EXPECT_EQ(s->GetMode(), VidoStateMenu::MODE_NOTIFY);
				return s;
			},
			[](VidoState* s) { return static_cast<VidoStateMenu*>(s)->GetMode() == VidoStateMenu::MODE_MAIN; }, "f|75|"},
		{"the menu's reputation", "menu_reputation", reputation,
			[&]() -> VidoState* {
				auto* s = static_cast<VidoStateMenu*>(onTop(new VidoStateMenu(R.get())));
				s->OnMenuItemClicked(CVidoMessageBox::ID_DECLINE); // past the new messages' notice
				Http.pushFor("f|67|", kvtest::HttpReply(OnlineReplyWriter::reputation(3, 0, 2)));
				fingerTap(190, 82); // the stars
				EXPECT_TRUE(frames([&] { return s->GetMode() == VidoStateMenu::MODE_REPUTATION; }));
				return s;
			},
			[](VidoState* s) { return static_cast<VidoStateMenu*>(s)->GetMode() == VidoStateMenu::MODE_MAIN; }, "f|"},
		{"a friend's vote", "friend_vote", reputation,
			[&]() -> VidoState* {
				VidoStateFriends* s = friendPage();
				Http.pushFor("f|67|", kvtest::HttpReply(OnlineReplyWriter::reputation(4, 1, 2, "bob")));
				fingerTap(200, 60);
				EXPECT_TRUE(frames([&] { return s->GetSubState() == VidoStateFriends::FRIENDS_EVALUATE; }));
				return s;
			},
			[](VidoState* s) {
				return static_cast<VidoStateFriends*>(s)->GetSubState() == VidoStateFriends::FRIENDS_DETAIL;
			},
			"f|68|"},
		{"a match's kind", "friend_match", match,
			[&]() -> VidoState* {
				VidoStateFriends* s = friendPage();
				s->OnMenuItemClicked(1537);
				EXPECT_EQ(s->GetSubState(), VidoStateFriends::FRIENDS_GAME_SET);
				return s;
			},
			[](VidoState* s) {
				return static_cast<VidoStateFriends*>(s)->GetSubState() == VidoStateFriends::FRIENDS_DETAIL;
			},
			"f|61|"},
		{"the chat's colours", "chat_colours", colours,
			[&]() -> VidoState* {
				VidoStateChat* s = chatIn("1-alice");
				s->OnMenuItemClicked(3074);
				EXPECT_EQ(s->GetMode(), VidoStateChat::MODE_COLOUR);
				return s;
			},
			[](VidoState* s) {
				return static_cast<VidoStateChat*>(s)->GetMode() == VidoStateChat::MODE_CHAT &&
					static_cast<VidoStateChat*>(s)->GetColour() == 0;
			},
			"f|59|"},
	};
	for (const auto& c : cases)
	{
		VidoState* s = c.open();
		ASSERT_EQ(R->GetCurState(), s) << c.name;
		ASSERT_FALSE(c.closed(s)) << c.name;
		const vido::_TouchRect close = vido::CloseButton(c.box);
		ASSERT_TRUE(c.box.Contain({close.x, close.y}) && c.box.Contain({close.x + close.width - 1, close.y + close.height - 1}))
			<< c.name << ": the button lies in its box";
		// the pack's picture of the box shows the button where its touch is
		// taken: a press anywhere closes the menu's reputation, so only the
		// picture tells its button
		R->Update();
		keep(c.picture);
		EXPECT_TRUE(showsButton(close)) << c.name;
		const size_t from = Http.requestCount();
		fingerTap(close.x + close.width / 2, close.y + close.height / 2);
		for (int i = 0; i <= VidoMenu::CLICK_FRAMES; ++i)
			R->Update();
		EXPECT_TRUE(c.closed(s)) << c.name;
		EXPECT_EQ(R->GetCurState(), s) << c.name;
		EXPECT_FALSE(asked(c.notAsked, from)) << c.name;
		R->PopVidoState(false);
		R->Update();
	}
}

// Someone who comes into the room, or a late answer to the room's set-up, ends
// the wait for the room's join and nothing else: a notice, a question, the text
// colours and the wait for the friends list before an invitation stay up.
TEST_F(ChatBase, SomeoneComingInEndsTheWaitForTheRoomAndNothingElse)
{
	Http.setDefault(kvtest::HttpReply("", kvtest::HttpReply::Silence));
	bobLogsIn();
	VidoStateChat* chat = chatIn("5-alice");
	ASSERT_TRUE(chat && chat->GetMode() == VidoStateChat::MODE_CHAT);
	const struct
	{
		const char* name;
		std::function<void()> open, close;
		int mode;
	} pages[] = {
		{"the colours", [&] { chat->OnMenuItemClicked(3074); }, [&] { fingerTap(30, 30); }, VidoStateChat::MODE_COLOUR},
		{"the question before the room is left", [&] { chat->OnMenuItemClicked(3076); },
			[&] { chat->OnMenuItemClicked(CVidoMessageBox::ID_DECLINE); }, VidoStateChat::MODE_LEAVE_ROOM},
		{"a notice",
			[&] {
				Http.pushFor("f|61|", kvtest::HttpReply(OnlineReplyWriter::failure(61, 27)));
				chat->OnMenuItemClicked(3075);
				EXPECT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_NOTICE; }));
			},
			[&] { fingerTap(240, 160); }, VidoStateChat::MODE_NOTICE},
		// the list's reply never comes here; leaving is asked, and declined
		{"the wait for the friends list before an invitation", [&] { chat->OnMenuItemClicked(3075); },
			[&] {
				chat->OnMenuItemClicked(3073);
				chat->OnMenuItemClicked(CVidoMessageBox::ID_DECLINE);
			},
			VidoStateChat::MODE_WAIT},
	};
	for (const auto& p : pages)
	{
		p.open();
		ASSERT_EQ(chat->GetMode(), p.mode) << p.name;
		std::unique_ptr<vido::QuillonChatRoom> bobIn(
			Bob->AcceptRoomInvitation(const_cast<char*>("5-alice@conference.test.local"), const_cast<char*>("bob")));
		ASSERT_NE(bobIn, nullptr);
		ASSERT_TRUE(frames([&] {
			Bob->Update();
			return chat->GetRoom()->GetParticipantCount() == 2;
		})) << p.name << "\n" << Server->log();
		EXPECT_EQ(chat->GetMode(), p.mode) << p.name << " stays up";
		chat->OnChatRoomConfigResult(chat->GetRoom()->GetJid(), true);
		EXPECT_EQ(chat->GetMode(), p.mode) << p.name << " stays up after a late answer to the room's set-up";
		bobIn->Leave();
		ASSERT_TRUE(frames([&] {
			Bob->Update();
			return chat->GetRoom()->GetParticipantCount() == 1;
		})) << p.name;
		p.close();
		EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT) << p.name;
	}
}
