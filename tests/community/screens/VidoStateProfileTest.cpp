#include "community/screens/VidoStateProfile.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoImage.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "online/chat/QuillonChat.h"
#include "online/web/QuillonUser.h"
#include "online/port/QuillonBuild.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoScreenTest.h"
#include "tests/support/LineTestServer.h"
#include "tests/support/XmppTestServer.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/PngWriter.h"

#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using kvtest::OnlineReplyWriter;

namespace
{

using kvtest::b64;


std::string avatarPng(uint8_t grey) { return kvtest::writePng(64, 64, 2, std::vector<uint8_t>(64 * 64 * 3, grey)); }

class Profile : public kvtest::VidoScreenTest
{
protected:
	void SetUp() override
	{
		VidoScreenTest::SetUp();
		if (!R)
			return;
		mkdir("Vido_Data", 0755);
		VidoStateMessage::s_newEdit = nullptr;
	}
	//! The user record as the service's user-info reply gives it.
	static std::string userInfo(const std::string& name, const std::string& mail, int flag, const std::string& country,
		const std::string& avatar)
	{
		return OnlineReplyWriter::success(81, "k|7|k|" + name + "|k|" + mail + "|k|" + std::to_string(flag) + "|k|" +
				country + "|k|" + avatar + "|k|2010");
	}
	void loadUser(const std::string& name = "alice", const std::string& mail = "a@b.c", int flag = 1,
		const std::string& country = "FR", const std::string& avatar = "a1")
	{
		Http.push(kvtest::HttpReply(userInfo(name, mail, flag, country, avatar)));
		ASSERT_GT(VidoState::m_gl_user->sendGetUserInfo(nullptr), 0);
		ASSERT_TRUE(frames([&] { return !VidoState::m_gl_user->IsBusy(); }));
		VidoState::m_gl_user->setPassword(const_cast<char*>("pw"));
	}
	//! Opened from the main menu, as the user does: were the login page right
	//! under it, that page would save its own (cleared) login on becoming top.
	void open()
	{
		ASSERT_TRUE(R->PushVidoState(new kvtest::TestScreen(R.get(), VidoState::STATE_MENU)));
		S = new VidoStateProfile(R.get());
		ASSERT_TRUE(R->PushVidoState(S));
	}
	bool settle() { return frames([&] { return S->GetView() != VidoStateProfile::VIEW_WAIT; }); }
	//! The password page filled to change "pw" to "pw2", the service accepting it, and sent.
	void changePassword()
	{
		S->OnMenuItemClicked(VidoStateProfile::ID_PASSWORD);
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_OLD_PASSWORD), "pw");
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_NEW_PASSWORD), "pw2");
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_CONFIRM_PASSWORD), "pw2");
		Http.push(kvtest::HttpReply(OnlineReplyWriter::success(50, "")));
		S->OnMenuItemClicked(VidoStateProfile::ID_CHANGE_PASSWORD);
	}
	//! The save chain of a rename: the new name accepted, the user re-read.
	void renameTo(const std::string& name)
	{
		std::strcpy(S->GetUserName(), name.c_str());
		Http.push(kvtest::HttpReply(OnlineReplyWriter::success(14, "")));
		Http.push(kvtest::HttpReply(userInfo(name, "a@b.c", 1, "FR", "a1")));
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoState::ID_GO);
		ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 2 && !VidoState::m_gl_user->IsBusy(); }));
	}
	bool popped() const { return R->GetCurState() != S; }
	//! Requests of function fid among those from index from on.
	static std::string avatarList(const std::vector<std::pair<std::string, int>>& avatars)
	{
		std::vector<OnlineReplyWriter::Avatar> list;
		for (const auto& a : avatars)
			list.push_back(OnlineReplyWriter::Avatar{a.first, "t", a.second});
		return OnlineReplyWriter::success(103, OnlineReplyWriter::avatarList(list));
	}

	VidoStateProfile* S = nullptr;
};

} // namespace

TEST_F(Profile, GoWithNothingChangedOnlyRereadsAndLeaves)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	EXPECT_EQ(S->GetCountry(), 19) << "FR";
	EXPECT_TRUE(S->GetEmailFlag());
	const size_t from = Http.requestCount();
	Http.push(kvtest::HttpReply(userInfo("alice", "a@b.c", 1, "FR", "a1")));
	S->OnMenuItemClicked(VidoState::ID_GO);
	EXPECT_TRUE(S->IsProcess());
	ASSERT_TRUE(frames([&] { return popped(); }));
	EXPECT_EQ(functionIds(from), std::vector<int>{81});
}

// The main page's change buttons say so on their pictures.
TEST_F(Profile, ItsChangeButtonsSaySo)
{
	if (!R)
		GTEST_SKIP();
	open();
	R->Update();
	const int places[5][2] = {{144, 80}, {382, 80}, {382, 139}, {382, 173}, {382, 207}};
	for (const auto& p : places)
		EXPECT_TRUE(captionedButton(p[0], p[1], 79, 26, 137)) << p[0] << ", " << p[1];
}

TEST_F(Profile, ChecksBeforeSaving)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	struct Case
	{
		const char* name;
		const char* mail;
		int error;
	} cases[] = {{"", "a@b.c", 46}, {"alice", "", 54}, {"alice", "a @b.c", 55}, {"al ice", "a@b.c", 1003},
		{"al-ice", "a@b.c", 1003}};
	for (const Case& c : cases)
	{
		std::strcpy(S->GetUserName(), c.name);
		std::strcpy(S->GetEmail(), c.mail);
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoState::ID_GO);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MESSAGE) << c.name << "/" << c.mail;
		EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(c.error));
		tap(240, 160);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
		EXPECT_EQ(Http.requestCount(), from) << "nothing sent";
	}
	// an emptied e-mail clears the flag within a frame; the box cannot be ticked then
	std::strcpy(S->GetEmail(), "");
	R->Update();
	EXPECT_FALSE(S->GetEmailFlag());
	S->OnMenuItemClicked(VidoStateProfile::ID_EMAIL_FLAG);
	EXPECT_FALSE(S->GetEmailFlag());
	std::strcpy(S->GetEmail(), "x@y.z");
	S->OnMenuItemClicked(VidoStateProfile::ID_EMAIL_FLAG);
	EXPECT_TRUE(S->GetEmailFlag());
	// back leaves without saving
	const size_t from = Http.requestCount();
	S->OnMenuItemClicked(VidoState::ID_BACK);
	EXPECT_TRUE(popped());
	EXPECT_EQ(Http.requestCount(), from);
}

TEST_F(Profile, PasswordView)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	struct Case
	{
		const char *old, *fresh, *again;
		std::string text;
	} cases[] = {{"", "n", "n", VidoState::GetErrorString(1001)}, {"PW", "n", "n", vido::GetString(142, -1)},
		{"pw", "", "", VidoState::GetErrorString(1002)}, {"pw", "a b", "a b", VidoState::GetErrorString(1003)},
		{"pw", "new", "other", VidoState::GetErrorString(1000)}};
	for (const Case& c : cases)
	{
		S->OnMenuItemClicked(VidoStateProfile::ID_PASSWORD);
		ASSERT_EQ(S->GetView(), VidoStateProfile::VIEW_PASSWORD);
		EXPECT_FALSE(S->GetMenu()->GetItemById(VidoState::ID_GO)->IsVisible());
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_OLD_PASSWORD), c.old);
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_NEW_PASSWORD), c.fresh);
		std::strcpy(S->GetPasswordField(VidoStateProfile::ID_CONFIRM_PASSWORD), c.again);
		S->OnMenuItemClicked(VidoStateProfile::ID_CHANGE_PASSWORD);
		EXPECT_EQ(std::string(S->GetMessageBox()->GetText()), c.text) << c.old << "/" << c.fresh;
		tap(240, 160);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_PASSWORD);
		S->OnMenuItemClicked(VidoState::ID_BACK);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
	}
	// the same password: the changed notice without a request, back to the main view
	S->OnMenuItemClicked(VidoStateProfile::ID_PASSWORD);
	for (int id : {VidoStateProfile::ID_OLD_PASSWORD, VidoStateProfile::ID_NEW_PASSWORD,
			 VidoStateProfile::ID_CONFIRM_PASSWORD})
		std::strcpy(S->GetPasswordField(id), "pw");
	const size_t from = Http.requestCount();
	S->OnMenuItemClicked(VidoStateProfile::ID_CHANGE_PASSWORD);
	EXPECT_STREQ(S->GetMessageBox()->GetText(), vido::GetString(191, -1));
	tap(240, 160);
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
	EXPECT_TRUE(S->GetMenu()->GetItemById(VidoState::ID_GO)->IsVisible());
	EXPECT_EQ(Http.requestCount(), from);
	// a real change is sent and stored in the saved login
	changePassword();
	ASSERT_TRUE(settle());
	EXPECT_STREQ(VidoState::m_gl_user->getPassword(), "pw2");
	EXPECT_EQ(functionIds(from), std::vector<int>{50});
}

// A failure in the middle of the chain shows its error; the screen stays open.
TEST_F(Profile, FailedStepStopsTheChain)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	std::strcpy(S->GetUserName(), "alice2");
	std::strcpy(S->GetEmail(), "new@b.c");
	const size_t from = Http.requestCount();
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(14, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(82, 60)));
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(frames([&] { return S->GetView() == VidoStateProfile::VIEW_MESSAGE; }));
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(60));
	EXPECT_EQ((functionIds(from)), (std::vector<int>{14, 82}));
	tap(240, 160);
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
	EXPECT_FALSE(popped());
}

// Values longer than the fields are cut when copied; untouched, they are never
// sent as a change. The per-user record moves only under names that fit.
TEST_F(Profile, LongValuesAreCutAndNeverSentUntouched)
{
	if (!R)
		GTEST_SKIP();
	const std::string mail(200, 'm');
	loadUser("alice", mail, 1, "FR", std::string(40, 'v'));
	open();
	EXPECT_EQ(std::strlen(S->GetEmail()), 127u);
	EXPECT_EQ(std::strlen(S->GetAvatarId()), 31u);
	const size_t from = Http.requestCount();
	Http.push(kvtest::HttpReply(userInfo("alice", mail, 1, "FR", "a1")));
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(frames([&] { return popped(); }));
	EXPECT_EQ(functionIds(from), std::vector<int>{81}) << "the cut e-mail is no change";
	R->Update();
	// a character across the field's end is left out whole
	loadUser("alice", std::string(126, 'm') + "\xC3\xA9xyz", 1, "FR", "a1");
	open();
	EXPECT_EQ(std::string(S->GetEmail()), std::string(126, 'm'));
}

TEST_F(Profile, RenameMovesTheUserRecord)
{
	if (!R)
		GTEST_SKIP();
	struct Case
	{
		std::string oldName, newName, oldContent;
		bool moved;
	} cases[] = {{"alice", "carol", "XYZ", true}, {"alice", "dave", "", false}};
	for (const Case& c : cases)
	{
		loadUser(c.oldName);
		Dir->write("Vido_Data/gcTime_" + c.oldName, c.oldContent);
		open();
		std::strcpy(S->GetUserName(), c.newName.c_str());
		Http.push(kvtest::HttpReply(OnlineReplyWriter::success(14, "")));
		Http.push(kvtest::HttpReply(userInfo(c.oldName, "a@b.c", 1, "FR", "a1")));
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoState::ID_GO);
		// renamed, the screen waits for the chat (none here) after the re-read
		ASSERT_TRUE(frames([&] { return Http.requestCount() >= from + 2 && !VidoState::m_gl_user->IsBusy(); }));
		if (c.moved)
		{
			EXPECT_EQ(kvtest::readFileBytes("Vido_Data/gcTime_" + c.newName), c.oldContent);
			EXPECT_EQ(kvtest::readFileBytes("Vido_Data/gcTime_" + c.oldName), c.oldContent.substr(0, 1));
		}
		else
			EXPECT_FALSE(exists("Vido_Data/gcTime_" + c.newName)) << c.newName;
		R->PopVidoState(false);
		R->Update();
	}
}

// The avatar list that the service never answers ends at its time-out with
// its text; Back leaves a wait at once, back to the main view.
TEST_F(Profile, ASilentRequestEndsAtItsTimeOutAndBackLeavesTheWait)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	for (int round = 0; round < 2; ++round)
	{
		Http.push(kvtest::HttpReply(avatarList({}), kvtest::HttpReply::Silence));
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
		ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
		ASSERT_EQ(S->GetView(), VidoStateProfile::VIEW_WAIT);
		if (round == 0)
		{
			Age(vido::kQlRequestTimeout + 1);
			ASSERT_TRUE(settle());
			EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MESSAGE);
			EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
		}
		else
		{
			tap(30, 270);
			frames(8);
			EXPECT_FALSE(VidoState::m_gl_user->IsBusy());
		}
		tap(240, 160);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN) << round;
		EXPECT_FALSE(popped());
	}
}

// Files the save chain cannot write: the record stays whole under the old name,
// and the player is told before the screen leaves; a changed password that the
// saved login could not take says so instead of the changed notice.
TEST_F(Profile, FilesNotSavedAreKeptAndShown)
{
	if (!R)
		GTEST_SKIP();
	loadUser("alice");
	Dir->write("Vido_Data/gcTime_alice", "XYZ");
	ASSERT_TRUE(CVido::SaveUserInfo(true, "alice", "pw", 0));
	const std::string saved = kvtest::readFileBytes("Vido_Data/profile.sav");
	// the temporary names are taken by folders: nothing can be written
	mkdir("Vido_Data/gcTime_erin.tmp", 0755);
	mkdir("Vido_Data/profile.sav.tmp", 0755);
	open();
	renameTo("erin");
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/gcTime_alice"), "XYZ") << "the only copy is not cut";
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/profile.sav"), saved);
	// the chat is back under the new name: the screen shows what was not saved, then leaves
	S->OnChatConnected();
	EXPECT_FALSE(popped());
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MESSAGE);
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_SAVE));
	tap(240, 160);
	EXPECT_TRUE(popped());
	R->Update();

	open();
	changePassword();
	ASSERT_TRUE(settle());
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_SAVE));
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/profile.sav"), saved);
	tap(240, 160);
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
}

namespace
{
// The chain against a real chat server: renamed, the chat logs in again
// under the new name before the screen leaves.
class ProfileChat : public Profile
{
protected:
	void SetUp() override
	{
		Server.reset(new kvtest::XmppTestServer({"alice", "bob"}));
		ASSERT_TRUE(Server->ready()) << Server->log();
		Chat = "ChatServer: 127.0.0.1:" + std::to_string(Server->port()) +
			"\nChatDomian: test.local\nChatRoomDomian: conference.test.local\n";
		Profile::SetUp();
	}
	void TearDown() override
	{
		Profile::TearDown();
		Server.reset();
	}
	std::unique_ptr<kvtest::XmppTestServer> Server;
};
} // namespace

namespace
{
// The chat of the re-login after a rename: a server that never answers.
class ProfileSilentChat : public Profile
{
protected:
	void SetUp() override
	{
		Silent.reset(new kvtest::LineTestServer(false, "", false));
		Chat = "ChatServer: 127.0.0.1:" + std::to_string(Silent->port()) + "\nChatDomian: test.local\n";
		Profile::SetUp();
	}
	std::unique_ptr<kvtest::LineTestServer> Silent;
};
} // namespace

// After a rename the chat logs in again; a chat server that never answers ends
// that wait at the chat's time-out, which the screens take as a lost connection.
TEST_F(ProfileSilentChat, TheReloginEndsAtTheChatsTimeOut)
{
	if (!R)
		GTEST_SKIP();
	// the requests before the re-login are not to end at their own time-out on a busy machine
	FreezeClock();
	loadUser("alice");
	open();
	renameTo("carol");
	ASSERT_TRUE(frames([&] { return Silent->waitForClient(1); }));
	frames(5);
	ASSERT_EQ(S->GetView(), VidoStateProfile::VIEW_WAIT);
	Age(vido::QuillonChat::kConnectTimeout + 1);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_DISCONNECT; }));
}

TEST_F(ProfileChat, SaveChainRenamesChangesInfoAndAvatarThenLogsTheChatInAgain)
{
	if (!R)
		GTEST_SKIP();
	loadUser("alice", "a@b.c", 1, "FR", "a1");
	Dir->write("Vido_Data/a2.png", avatarPng(0x40));
	Dir->write("Vido_Data/a1.png", avatarPng(0x20));
	open();
	// the avatar picker: both pictures cached, nothing downloaded
	Http.push(kvtest::HttpReply(avatarList({{"a1", 0}, {"a2", 0}})));
	size_t from = Http.requestCount();
	S->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
	ASSERT_TRUE(settle());
	ASSERT_EQ(S->GetView(), VidoStateProfile::VIEW_AVATAR);
	EXPECT_EQ(S->GetAvatarIndex(), 0);
	frames(2);
	EXPECT_EQ(functionIds(from), std::vector<int>{103}) << "cached pictures are not requested";
	tap(60 + 10, 101 + 56 + 5 + 10); // position 2: second row, first column
	frames(6);
	EXPECT_STREQ(S->GetPickedAvatarId(), "a2");
	S->OnMenuItemClicked(VidoState::ID_GO);
	EXPECT_EQ(S->GetAvatarIndex(), 1);
	S->OnMenuItemClicked(VidoStateProfile::ID_COUNTRY);
	S->OnMenuItemClicked(VidoState::ID_GO);
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
	EXPECT_EQ(S->GetCountry(), 19);
	S->OnMenuItemClicked(VidoStateProfile::ID_EMAIL_FLAG);
	std::strcpy(S->GetUserName(), "bob");

	from = Http.requestCount();
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(14, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(82, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(71, "")));
	Http.push(kvtest::HttpReply(userInfo("bob", "a@b.c", 0, "FR", "a2")));
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(frames([&] { return popped(); })) << Server->log();
	EXPECT_EQ((functionIds(from)), (std::vector<int>{14, 82, 71, 81}));
	const std::string info = Http.decoded(from + 1);
	EXPECT_NE(info.find("|FR|"), std::string::npos) << info;
	EXPECT_NE(Http.decoded(from + 2).find("a2"), std::string::npos);
	EXPECT_STREQ(VidoState::m_gl_user->getAvatarId(), "a2");
	ASSERT_NE(g_pAvatarImage, nullptr);
	EXPECT_FALSE(g_pAvatarImage->IsNull());
	char name[32] = {}, password[32] = {};
	int stamp = 0;
	ASSERT_TRUE(CVido::ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp));
	EXPECT_STREQ(name, "bob") << "the saved login follows the new name";
}

// Downloads: missing pictures are fetched one after another and cached; a tap
// on a picture not yet in does nothing; states 1 and 2 and long ids refuse.
TEST_F(Profile, AvatarDownloadsAndTheRulesOfATap)
{
	if (!R)
		GTEST_SKIP();
	loadUser("alice", "a@b.c", 1, "FR", "none");
	open();
	const std::string longId(40, 'l');
	Http.push(kvtest::HttpReply(avatarList({{"d1", 0}, {"d2", 1}, {"d3", 2}, {longId, 0}})));
	const std::string png = avatarPng(0x55);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(101, "x" + b64(png))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(101, "x" + b64(png.substr(0, 40)))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(101, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(101, "x" + b64(png))));
	const size_t from = Http.requestCount();
	S->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
	ASSERT_TRUE(settle());
	EXPECT_EQ(S->GetAvatarIndex(), -1);
	EXPECT_EQ(S->GetDownloadIndex(), 0);
	// position 1 is not in yet: the tap, held a few frames, does nothing (given
	// straight to the screen: no frame may bring the picture in meanwhile)
	const int kinds[] = {vido::_event::PRESS, vido::_event::HOLD, vido::_event::HOLD, vido::_event::RELEASE};
	for (int kind : kinds)
		S->HandleEvent(vido::_event{kind == vido::_event::PRESS, kind, 70, 111});
	EXPECT_FALSE(S->IsFlying());
	ASSERT_TRUE(frames([&] { return S->GetAvatarImage(3) != nullptr; }));
	EXPECT_EQ((functionIds(from)), (std::vector<int>{103, 101, 101, 101, 101}));
	EXPECT_EQ(kvtest::readFileBytes("Vido_Data/d1.png"), png);
	EXPECT_FALSE(S->GetAvatarImage(0)->IsNull());
	EXPECT_TRUE(S->GetAvatarImage(1)->IsNull()) << "a cut PNG is an empty picture";
	EXPECT_TRUE(S->GetAvatarImage(2)->IsNull()) << "no data";
	struct TapCase
	{
		int x, y;
		int text;
	} taps[] = {{60 + 10, 101 + 61 + 5, 212}, {60 + 76 + 10, 101 + 10, 213}};
	for (const TapCase& t : taps)
	{
		tap(t.x, t.y);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MESSAGE);
		EXPECT_STREQ(S->GetMessageBox()->GetText(), vido::GetString(t.text, -1));
		tap(240, 20);
		EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_AVATAR);
	}
	tap(60 + 76 + 10, 101 + 61 + 5); // position 4: the id that does not fit
	frames(5);
	EXPECT_FALSE(S->IsFlying());
	EXPECT_EQ(S->GetSelection(), 0);
	// a held press chooses nothing
	finger(70, 111, true);
	frames(25);
	finger(70, 111, false);
	frames(5);
	EXPECT_EQ(S->GetSelection(), 0);
	tap(70, 111);
	frames(6);
	EXPECT_EQ(S->GetSelection(), 1);
	EXPECT_STREQ(S->GetPickedAvatarId(), "d1");

	// a new, shorter list leaves no index past it; a stray download reply is dropped
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_EQ(S->GetAvatarIndex(), 0);
	Http.push(kvtest::HttpReply(avatarList({})));
	S->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
	ASSERT_TRUE(settle());
	EXPECT_EQ(S->GetAvatarCount(), 0);
	EXPECT_EQ(S->GetAvatarIndex(), -1);
	S->OnRequestSuccess(101, const_cast<char*>("xAAAA"), 5);
	S->OnMenuItemClicked(VidoState::ID_BACK);
	R->Update();
}

TEST_F(Profile, PicturesTooLargeOrNotPngAreRefused)
{
	if (!R)
		GTEST_SKIP();
	const int side = vido::GetMaxImageSide() + 1;
	Dir->write("Vido_Data/wide.png", kvtest::writePng(side, 1, 0, std::vector<uint8_t>(static_cast<size_t>(side), 9)));
	Dir->write("Vido_Data/text.png", "not a picture");
	std::unique_ptr<vido::CGLImage> wide(VidoState::LoadPicFromLocal("wide"));
	EXPECT_TRUE(!wide || wide->IsNull());
	std::unique_ptr<vido::CGLImage> text(VidoState::LoadPicFromLocal("text"));
	ASSERT_NE(text, nullptr);
	EXPECT_TRUE(text->IsNull());
}

// The country picker: it opens on page 0; drags and flicks turn pages; a tap
// flies the flag to the slot in three frames and it pops back into its cell.
TEST_F(Profile, CountryPickerPagesFliesAndPaints)
{
	if (!R)
		GTEST_SKIP();
	loadUser("alice", "a@b.c", 1, "VE", "a1");
	open();
	S->OnMenuItemClicked(VidoStateProfile::ID_COUNTRY);
	ASSERT_EQ(S->GetView(), VidoStateProfile::VIEW_COUNTRY);
	EXPECT_EQ(S->GetPage(), 0);
	EXPECT_EQ(S->GetSelection(), 83);
	EXPECT_EQ(S->GetPageCount(), 11);
	R->Update();
	// flags at their page positions: entry i at 57 + (i / 2) * 96, 101 + 78 * (i % 2)
	auto flagColour = [](int f) { return colour(kvtest::vidoMenuColour(255 - (f % 16) - (f / 16) * 16)); };
	EXPECT_EQ(ui(57 + 2, 101 + 2), flagColour(1));
	EXPECT_EQ(ui(57 + 96 + 2, 101 + 78 + 2), flagColour(4));

	// a slow drag past half the band, held still before lifting: next page
	finger(400, 120, true);
	R->Update();
	for (int x = 390; x >= 200; x -= 10)
	{
		finger(x, 120, true);
		R->Update();
	}
	frames(3);
	finger(200, 120, false);
	R->Update();
	EXPECT_EQ(S->GetPage(), 1);
	ASSERT_TRUE(frames([&] { return S->GetScrollX() == -438; }));
	// a short slow drag springs back
	finger(300, 120, true);
	R->Update();
	for (int x = 290; x >= 220; x -= 10)
	{
		finger(x, 120, true);
		R->Update();
	}
	frames(3);
	finger(220, 120, false);
	R->Update();
	EXPECT_EQ(S->GetPage(), 1);
	ASSERT_TRUE(frames([&] { return S->GetScrollX() == -438; }));
	// a quick flick of a few pixels turns one page
	finger(300, 120, true);
	R->Update();
	finger(280, 120, true);
	R->Update();
	finger(260, 120, true);
	R->Update();
	finger(260, 120, false);
	R->Update();
	EXPECT_EQ(S->GetPage(), 2);
	ASSERT_TRUE(frames([&] { return S->GetScrollX() == -2 * 438; }));

	// the arrows page, but not from the last page onwards
	tap(30, 150);
	EXPECT_EQ(S->GetPage(), 1);
	ASSERT_TRUE(frames([&] { return S->GetScrollX() == -438; }));

	// a tap on the first entry of page 1 (country 9): three frames of flight
	tap(57 + 10, 101 + 10);
	ASSERT_TRUE(S->IsFlying());
	EXPECT_EQ(S->GetTarget(), 8);
	int frames_ = 0;
	while (S->IsFlying() && frames_ < 10)
	{
		R->Update();
		++frames_;
	}
	EXPECT_LE(frames_, 4);
	EXPECT_EQ(S->GetSelection(), 9);
	EXPECT_TRUE(S->IsPopping());
	EXPECT_EQ(S->GetScale(), 0.f);
	ASSERT_TRUE(frames([&] { return !S->IsPopping(); }));
	EXPECT_EQ(S->GetTarget(), -1);
	S->OnMenuItemClicked(VidoState::ID_GO);
	EXPECT_EQ(S->GetCountry(), 9);
	EXPECT_EQ(S->GetView(), VidoStateProfile::VIEW_MAIN);
}

// The avatar picker's pages count the position 0 that is never drawn: nine
// avatars fill one page, ten need two. Cached pictures are not fetched.
TEST_F(Profile, AvatarPagesCountTheEmptyPosition)
{
	if (!R)
		GTEST_SKIP();
	loadUser();
	open();
	for (int n : {9, 10})
	{
		std::vector<std::pair<std::string, int>> list;
		for (int i = 0; i < n; ++i)
		{
			const std::string id = "c" + std::to_string(i);
			Dir->write("Vido_Data/" + id + ".png", avatarPng(static_cast<uint8_t>(i * 20)));
			list.push_back({id, 0});
		}
		Http.push(kvtest::HttpReply(avatarList(list)));
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoStateProfile::ID_AVATAR);
		ASSERT_TRUE(settle());
		EXPECT_EQ(S->GetPageCount(), n == 9 ? 1 : 2) << n;
		EXPECT_EQ(functionIds(from), std::vector<int>{103});
		S->OnMenuItemClicked(VidoState::ID_BACK);
	}
}
