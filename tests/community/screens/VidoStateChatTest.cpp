#include "community/screens/VidoStateChat.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateFriends.h"
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "tests/community/support/ScreenTest.h"
#include "tests/community/support/TestScreen.h"
#include "tests/online/support/QuietObserver.h"

#include <gloox/dataform.h>
#include <gloox/mucroom.h>

#include <cstdio>
#include <cstring>

using kvtest::OnlineReplyWriter;

namespace
{
const char* const kRoom = "1-alice@conference.test.local";

//! The table's text of the id formatted with one argument, as the screen formats it.
template <class T> std::string text(int id, T arg)
{
	char out[256];
	std::snprintf(out, sizeof(out), vido::GetString(id, -1), arg);
	return out;
}

OnlineReplyWriter::Friend person(const std::string& name, int state)
{
	OnlineReplyWriter::Friend f;
	f.number = "2";
	f.name = name;
	f.country = "FR";
	f.reputation = "1,0,0";
	f.state = state;
	f.language = "DE";
	f.avatarKey = "av" + name;
	f.avatarLastUpdate = "1";
	return f;
}

// alice's community UI with its chat logged in, and bob on a client of his own
class Chat : public kvtest::ScreenTest
{
protected:
	void SetUp() override
	{
		WithChat = true;
		ScreenTest::SetUp();
		if (!R)
			return;
		Menu = new kvtest::TestScreen(R.get(), VidoState::STATE_MENU);
		ASSERT_TRUE(R->PushVidoState(Menu));
		reply(OnlineReplyWriter::userInfo("7", "alice", "", 3, 42));
		VidoState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(served(1));
		ASSERT_TRUE(VidoState::m_gl_chat->Login(const_cast<char*>("alice"), const_cast<char*>("pw")));
		ASSERT_TRUE(frames([&] { return Menu->Connected; })) << Server->log();
	}
	void TearDown() override
	{
		BobRoom.reset();
		Bob.reset();
		ScreenTest::TearDown();
	}
	struct BobObserver : vido::QuietObserver
	{
		void OnChatConnected() override { connected = true; }
		void OnChatRoomConfigResult(const char*, bool success) override { configured = success ? 1 : -1; }
		void OnChatRoomPresence(const char*, const char* nick, int value) override
		{
			if (room)
				room->OnParticipantPresence(nick, value);
		}
		void OnChatRoomInvitation(const char* r, const char*, const char*, const char*, const char*) override
		{
			invitations.push_back(r);
		}
		bool connected = false;
		int configured = 0;
		vido::QuillonChatRoom* room = nullptr;
		std::vector<std::string> invitations;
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
	//! Frames for alice's UI and bob's client together.
	template <class Done> bool both(Done done)
	{
		return frames([&] {
			if (Bob)
				Bob->Update();
			return done();
		});
	}
	//! alice's chat screen in her room "1-alice", joined, with the friends list answered.
	VidoStateChat* openChat(const std::vector<OnlineReplyWriter::Friend>& friends)
	{
		reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList(friends)));
		vido::QuillonChatRoom* room =
			VidoState::m_gl_chat->CreateChatRoom(const_cast<char*>("1-alice"), const_cast<char*>("alice"));
		EXPECT_NE(room, nullptr);
		auto* chat = new VidoStateChat(R.get(), room);
		EXPECT_TRUE(R->PushVidoState(chat));
		EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
		EXPECT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT && chat->IsFriendsKnown(); }))
			<< Server->log();
		return chat;
	}
	void bobJoins(VidoStateChat* chat)
	{
		bobLogsIn();
		BobRoom.reset(Bob->AcceptRoomInvitation(const_cast<char*>(kRoom), const_cast<char*>("bob")));
		ASSERT_NE(BobRoom, nullptr);
		BobSees.room = BobRoom.get();
		ASSERT_TRUE(both([&] { return chat->GetRoom()->GetParticipantCount() == 2; }));
	}
	const VidoStateChat::MsgRecord& lastLine(VidoStateChat* chat) { return chat->GetCurrentRecord()->history.back(); }
	//! Requests whose text begins with the prefix, from request `from` on.
	int asked(const std::string& prefix, size_t from) const
	{
		int n = 0;
		for (size_t i = from; i < Http.requestCount(); ++i)
			n += Http.decoded(i).rfind(prefix, 0) == 0;
		return n;
	}
	//! An invitation screen comes over the chat, cancelling the request in
	//! flight, and is refused: the chat is back on top.
	void anInvitationComesAndIsRefused(VidoStateChat* chat)
	{
		Http.pushFor("f|70|", kvtest::HttpReply(OnlineReplyWriter::failure(70, 9)));
		chat->OnChatRoomInvitation("r1@conference.test.local", "bob@test.local", "", "", "Bob");
		R->Update();
		ASSERT_EQ(R->GetCurState()->State(), VidoState::STATE_CHAT_INVITATION);
		EXPECT_FALSE(VidoState::m_gl_userFriend->IsBusy()) << "the push cancelled the request";
		tap(130, 240); // refuse
	}

	kvtest::TestScreen* Menu = nullptr;
	std::unique_ptr<vido::QuillonChat> Bob;
	std::unique_ptr<vido::QuillonChatRoom> BobRoom;
	BobObserver BobSees;
};
} // namespace

// Lines with colour prefixes, a one-to-one room with the partner's avatar until
// a third talker speaks, the user's own line only as the room echoes it.
TEST_F(Chat, LinesColoursAndTheOneToOneView)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	EXPECT_EQ(chat->GetCurrentRecord()->history.front().text, "EN 204") << "the welcome line";
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(181));
	reply(OnlineReplyWriter::userPhoto("bob", "avbob"));
	reply(OnlineReplyWriter::picture(101, png()));
	bobJoins(chat);
	ASSERT_TRUE(both([&] { return chat->GetCurrentRecord()->picture != nullptr; }));
	EXPECT_FALSE(chat->GetCurrentRecord()->picture->IsNull());
	EXPECT_TRUE(chat->GetCurrentRecord()->showAvatar);
	EXPECT_TRUE(chat->GetCurrentRecord()->partnerIsFriend);
	EXPECT_EQ(lastLine(chat).text, text(172, "bob")) << "the join line, formatted";

	struct Case
	{
		const char* body;
		int colour;
		const char* text;
	} const cases[] = {{"\\3\\hello", 3, "hello"}, {"plain", 0, "plain"}, {"\\9\\nine", 0, "nine"},
		{"\\5 open", 0, "5 open"}, {"\\-1\\minus", 0, "minus"}, {"\\\\empty", 0, "empty"}};
	for (const Case& c : cases)
	{
		const size_t before = chat->GetCurrentRecord()->history.size();
		BobRoom->SendChatMessage(const_cast<char*>(c.body));
		ASSERT_TRUE(both([&] { return chat->GetCurrentRecord()->history.size() > before; })) << c.body;
		EXPECT_EQ(lastLine(chat).talker, "bob");
		EXPECT_EQ(lastLine(chat).colour, c.colour) << c.body;
		EXPECT_EQ(lastLine(chat).text, c.text) << c.body;
	}
	EXPECT_EQ(chat->GetScroll(), chat->GetMaxScroll()) << "scrolled to the end";

	// the user's own line comes back through the room
	const size_t before = chat->GetCurrentRecord()->history.size();
	std::strcpy(chat->TypedText(), "hi bob");
	chat->OnMenuItemClicked(3072); // send
	EXPECT_STREQ(chat->TypedText(), "");
	EXPECT_EQ(chat->GetCurrentRecord()->history.size(), before);
	ASSERT_TRUE(both([&] { return chat->GetCurrentRecord()->history.size() > before; }));
	EXPECT_EQ(lastLine(chat).talker, "alice");
	R->Update();

	// an empty nick is not stored; a third talker ends the one-to-one view
	chat->OnChatRoomMessage(kRoom, "", "ghost");
	EXPECT_EQ(lastLine(chat).text, "hi bob");
	chat->OnChatRoomMessage("unknown@conference.test.local", "x", "elsewhere");
	EXPECT_EQ(lastLine(chat).text, "hi bob") << "a room not in the list is ignored";
	chat->OnChatRoomMessage(kRoom, "carol", "me too");
	EXPECT_FALSE(chat->GetCurrentRecord()->showAvatar);
	EXPECT_FALSE(lastLine(chat).friendTalker);
	const std::string nick(300, 'n');
	chat->OnChatRoomPresence(kRoom, nick.c_str(), 1);
	EXPECT_EQ(lastLine(chat).text.size(), 63u) << "system lines are cut to 63 characters";

	// the partner leaving ends the one-to-one view and drops the picture
	BobRoom->Leave();
	ASSERT_TRUE(both([&] { return lastLine(chat).text == text(160, "bob"); }));
	EXPECT_EQ(chat->GetCurrentRecord()->picture, nullptr);

	chat->OnChatDisconnect(7);
	EXPECT_EQ(lastLine(chat).text, text(162, 7));
	EXPECT_NE(R->GetPendingDisconnect(), nullptr);
}

TEST_F(Chat, RoomsUpToEightAndLeavingThem)
{
	VidoStateChat* chat = openChat({});
	for (int i = 2; i <= 8; ++i)
	{
		chat->OnMenuItemClicked(3077);
		EXPECT_STREQ(chat->GetRoom()->GetJid(), (std::to_string(i) + "-alice@conference.test.local").c_str());
	}
	EXPECT_EQ(chat->RoomCount(), 8);
	EXPECT_TRUE(chat->IsExist("1-ALICE")) << "names are compared without case";
	EXPECT_FALSE(chat->IsExist("1-alic"));
	chat->OnMenuItemClicked(3077);
	EXPECT_EQ(chat->RoomCount(), 8);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_NOTICE);
	EXPECT_STREQ(chat->GetMessageBox()->GetText(), "EN 206");
	tap(10, 10);
	ASSERT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT; }));

	// leaving the room with the greatest address makes the first current
	chat->OnMenuItemClicked(3076);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_LEAVE_ROOM);
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	EXPECT_EQ(chat->RoomCount(), 7);
	EXPECT_STREQ(chat->GetRoom()->GetJid(), kRoom);
	// a new room takes the lowest free number again
	chat->OnMenuItemClicked(3077);
	EXPECT_STREQ(chat->GetRoom()->GetJid(), "8-alice@conference.test.local");
	for (int i = 0; i < 8; ++i)
	{
		chat->OnMenuItemClicked(3076);
		chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	}
	EXPECT_EQ(R->GetCurState(), Menu) << "leaving the last room leaves the chat";
	EXPECT_EQ(Menu->Switches, 1);
}

TEST_F(Chat, ScrollColourPanelAndTheTalkerColumn)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	for (int i = 0; i < 40; ++i)
		chat->OnChatRoomMessage(kRoom, i % 2 ? "carol" : "alice", ("line " + std::to_string(i)).c_str());
	ASSERT_GT(chat->GetMaxScroll(), 100);
	// inertia: a speed of 17 moves 12, 7, 2 and stops
	chat->SetScroll(0, 17);
	const int expected[] = {12, 19, 21, 21};
	for (int e : expected)
	{
		R->Update();
		EXPECT_EQ(chat->GetScroll(), e);
	}

	// the colour panel: a gap selects nothing, dragging keeps the last cell passed
	tap(30, 290);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_COLOUR);
	R->Update();
	EXPECT_EQ(ui(5, 5), frameColour(284));
	press(135 + 2 * 56 + 10, 132 + 10);
	EXPECT_EQ(chat->GetPendingColour(), 2);
	hold(135 + 2 * 56 + 45, 132 + 10);
	hold(135 + 2 * 56 + 45, 132 + 10); // a gap
	EXPECT_EQ(chat->GetPendingColour(), 2);
	release();
	EXPECT_EQ(chat->GetColour(), 2);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT);

	// tapping a stranger offers a friend request; tapping the user's own line does nothing
	chat->SetScroll(chat->GetMaxScroll(), 0);
	const int maxScroll = chat->GetMaxScroll();
	const auto& tops = chat->GetCurrentRecord()->tops;
	const int last = static_cast<int>(tops.size()) - 1;
	const int yCarol = 70 + tops[static_cast<size_t>(last)] - maxScroll; // line 39 is carol's
	const int yAlice = 70 + tops[static_cast<size_t>(last - 1)] - maxScroll;
	frames(7);
	tap(420, yAlice);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT);
	frames(7);
	tap(420, yCarol);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_ADD_FRIEND);
	EXPECT_EQ(chat->GetMessageBox()->GetText(), text(202, "carol"));
	EXPECT_STREQ(chat->FriendName(), "carol");
	reply(OnlineReplyWriter::success(59, ""));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("carol", 1)})));
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
	ASSERT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT; }));
	EXPECT_NE(request("f|59|").find("carol"), std::string::npos);

	// that wait is over: a later list, here the one asked before an invitation,
	// leaves the question the player has up meanwhile
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("carol", 1)})));
	const size_t from = Http.requestCount();
	chat->OnMenuItemClicked(3075);
	chat->OnMenuItemClicked(3073);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_LEAVE_CHAT);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from && idle(); }));
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_LEAVE_CHAT);
}

// Participants are names compared without regard to case: a line from "Bob"
// keeps the one-to-one view with bob, and inviting "BOB" sends nothing. An
// avatar request that fails at once (a nick too long to send) gives the empty
// picture rather than waiting for good.
TEST_F(Chat, ParticipantsWithoutRegardToCaseAndAnAvatarThatFailsAtOnce)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	Http.pushFor("f|70|", kvtest::HttpReply(OnlineReplyWriter::failure(70, 9)));
	bobJoins(chat);
	ASSERT_TRUE(chat->GetCurrentRecord()->showAvatar);
	ASSERT_TRUE(frames([&] { return chat->GetCurrentRecord()->picture != nullptr; }));
	chat->OnChatRoomMessage(kRoom, "Bob", "hi");
	EXPECT_TRUE(chat->GetCurrentRecord()->showAvatar) << "Bob is bob";
	BobSees.invitations.clear();
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("BOB", 2)})));
	chat->OnMenuItemClicked(3075);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_FRIENDS && idle(); }));
	std::strcpy(chat->InviteName(), "BOB");
	ASSERT_TRUE(R->PopVidoState(true));
	frames(10);
	EXPECT_TRUE(BobSees.invitations.empty()) << "already in the room";

	// a second room of two whose partner's nick is too long for a request
	const std::string longNick(1200, 'z');
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({})));
	chat->OnMenuItemClicked(3077);
	VidoStateChat::ChatRoomInfo* record = chat->GetCurrentRecord();
	ASSERT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT; }));
	chat->GetRoom()->OnParticipantPresence(longNick.c_str(), 1);
	ASSERT_EQ(chat->GetRoom()->GetParticipantCount(), 2);
	ASSERT_TRUE(frames([&] { return record->picture != nullptr; }, 20000)) << "the failed request is not awaited";
	EXPECT_TRUE(record->picture->IsNull());
}

// A room that refuses the join ends the wait with a notice: here bob sits in
// alice's room under her name. Her screen drops the room and, with no room
// left, leaves when the notice is dismissed.
TEST_F(Chat, ARefusedJoinEndsTheWaitWithANotice)
{
	bobLogsIn();
	BobRoom.reset(Bob->AcceptRoomInvitation(const_cast<char*>(kRoom), const_cast<char*>("alice")));
	ASSERT_NE(BobRoom, nullptr);
	BobSees.room = BobRoom.get();
	ASSERT_TRUE(both([&] { return BobRoom->GetParticipantCount() == 1; }));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({})));
	vido::QuillonChatRoom* room =
		VidoState::m_gl_chat->CreateChatRoom(const_cast<char*>("1-alice"), const_cast<char*>("alice"));
	auto* chat = new VidoStateChat(R.get(), room);
	ASSERT_TRUE(R->PushVidoState(chat));
	ASSERT_TRUE(both([&] { return chat->GetMode() != VidoStateChat::MODE_WAIT; })) << Server->log();
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_NOTICE);
	EXPECT_STREQ(chat->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_ROOM_JOIN));
	EXPECT_EQ(chat->RoomCount(), 0);
	tap(240, 160);
	EXPECT_EQ(R->GetCurState(), Menu);
}

// A room that never answers the join: the wait ends at the join's time-out.
TEST_F(Chat, ASilentJoinEndsAtItsTimeOut)
{
	VidoStateChat* chat = openChat({});
	// a join sent to an address no room answers for is dropped without a word
	vido::QuillonChatRoom* silent =
		VidoState::m_gl_chat->AcceptRoomInvitation(const_cast<char*>("ghost@test.local"), const_cast<char*>("alice"));
	ASSERT_NE(silent, nullptr);
	chat->AddChatRoom(silent);
	frames(10);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
	Age(VidoStateChat::JOIN_TIMEOUT + 1000);
	R->Update();
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_NOTICE);
	EXPECT_STREQ(chat->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
	EXPECT_EQ(chat->RoomCount(), 1);
	EXPECT_STREQ(chat->GetRoom()->GetJid(), kRoom) << "the room joined before is current again";
	tap(240, 160);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT);
	EXPECT_EQ(R->GetCurState(), chat);
}

// While a room is being joined the page waits: a finger's tap, held a few
// frames, on New room, Invite, Leave room, Colour or the text field does
// nothing; Leave chat, the way out, still takes it.
TEST_F(Chat, WhileARoomJoinsOnlyLeaveChatTakesATap)
{
	// the joins are to stay unanswered, not end at their time-out on a busy machine
	FreezeClock();
	VidoStateChat* chat = openChat({});
	const struct
	{
		const char* button;
		int x, y;
	} buttons[] = {{"invite", 33, 110}, {"new room", 33, 157}, {"leave room", 33, 204}, {"colour", 32, 292},
		{"text field", 232, 292}};
	int n = 0;
	for (const auto& b : buttons)
	{
		// a room of its own that never answers the join: the page waits for it
		const std::string ghost = "ghost" + std::to_string(n++) + "@test.local";
		chat->AddChatRoom(
			VidoState::m_gl_chat->AcceptRoomInvitation(const_cast<char*>(ghost.c_str()), const_cast<char*>("alice")));
		ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
		const int rooms = chat->RoomCount();
		const size_t from = Http.requestCount();
		tap(b.x, b.y);
		frames(5);
		EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT) << b.button;
		EXPECT_EQ(chat->RoomCount(), rooms) << b.button;
		EXPECT_EQ(R->GetCurState(), chat) << b.button;
		EXPECT_EQ(asked("f|61|", from), 0) << b.button << ": no friends list asked for an invitation";
		while (R->GetCurState() != chat && R->PopVidoState(false))
			R->Update();
	}
	tap(33, 250);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_LEAVE_CHAT);
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	EXPECT_EQ(R->GetCurState(), Menu);
}

// A request that a pushed screen cancelled is asked again when the chat is on
// top: the friends list for an invitation, silent when an invitation screen
// comes over the chat, is asked again once that screen is gone.
TEST_F(Chat, ARequestCancelledByAPushIsAskedAgain)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(61, ""), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	chat->OnMenuItemClicked(3075);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
	Http.pushFor("f|61|", kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2)}))));
	ASSERT_NO_FATAL_FAILURE(anInvitationComesAndIsRefused(chat));
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_FRIENDS; }));
	EXPECT_EQ(asked("f|61|", from), 2) << "asked, cancelled, asked again";
}

// The same for a friend request to a stranger of the room: the chat waits for
// its answer, then for the friends list that follows it.
TEST_F(Chat, AFriendRequestCancelledByAPushIsAskedAgain)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	chat->OnChatRoomMessage(kRoom, "carol", "hi");
	tap(420, 70 + chat->GetCurrentRecord()->tops.back() - chat->GetScroll());
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_ADD_FRIEND);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(59, ""), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
	Http.pushFor("f|59|", kvtest::HttpReply(OnlineReplyWriter::success(59, "")));
	Http.pushFor("f|61|",
		kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("carol", 1)}))));
	ASSERT_NO_FATAL_FAILURE(anInvitationComesAndIsRefused(chat));
	ASSERT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_CHAT; }))
		<< "the request asked again, then the friends list";
	EXPECT_EQ(R->GetCurState(), chat);
	EXPECT_EQ(asked("f|59|", from), 2) << "asked, cancelled, asked again";
}

// A friend request whose following friends list fails ends in a notice, and
// the return to the chat it waited for is dropped with it: a room opened
// later ends its wait at its join.
TEST_F(Chat, AFailedListAfterAFriendRequestLeavesNoReturnPending)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	chat->OnChatRoomMessage(kRoom, "carol", "hi");
	tap(420, 70 + chat->GetCurrentRecord()->tops.back() - chat->GetScroll());
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_ADD_FRIEND);
	Http.pushFor("f|59|", kvtest::HttpReply(OnlineReplyWriter::success(59, "")));
	Http.pushFor("f|61|", kvtest::HttpReply(OnlineReplyWriter::failure(61, 27)));
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	ASSERT_TRUE(frames([&] { return chat->GetMode() == VidoStateChat::MODE_NOTICE && idle(); }));
	tap(240, 160);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT);

	chat->OnMenuItemClicked(3077);
	ASSERT_EQ(chat->GetMode(), VidoStateChat::MODE_WAIT);
	ASSERT_TRUE(frames([&] { return chat->GetRoom()->GetParticipantCount() == 1; })) << Server->log();
	frames(3);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT) << "the new room's join ends the wait";
}

// Inviting: the friends screen picks the friend; online friends get a room
// invitation, others a message; a friend gone from the list gets nothing; a
// room of twenty blocks inviting.
TEST_F(Chat, InvitingAFriendFromThePicker)
{
	VidoStateChat* chat = openChat({person("bob", 2)});
	bobLogsIn();
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("dan", 1)})));
	chat->OnMenuItemClicked(3075);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_FRIENDS; }));
	ASSERT_NE(chat->InviteName(), nullptr);
	std::strcpy(chat->InviteName(), "bob");
	ASSERT_TRUE(R->PopVidoState(true));
	ASSERT_TRUE(both([&] { return !BobSees.invitations.empty(); }));
	EXPECT_EQ(BobSees.invitations[0], kRoom);
	EXPECT_EQ(chat->InviteName(), nullptr);

	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2), person("dan", 1)})));
	Http.pushFor("f|77|", kvtest::HttpReply(OnlineReplyWriter::success(77, "")));
	chat->OnMenuItemClicked(3075);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_FRIENDS && idle(); }));
	std::strcpy(chat->InviteName(), "dan");
	ASSERT_TRUE(R->PopVidoState(true));
	ASSERT_TRUE(frames([&] { return request("f|77|") != ""; }));
	EXPECT_NE(request("f|77|").find("dan"), std::string::npos) << "an offline friend gets a message";

	const size_t before = Http.requestCount();
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({person("bob", 2)})));
	chat->OnMenuItemClicked(3075);
	ASSERT_TRUE(frames([&] { return R->GetCurState()->State() == VidoState::STATE_FRIENDS && idle(); }));
	std::strcpy(chat->InviteName(), "dan"); // no longer a friend
	ASSERT_TRUE(R->PopVidoState(true));
	frames(5);
	for (size_t i = before; i < Http.requestCount(); ++i)
		EXPECT_NE(Http.decoded(i).rfind("f|77|", 0), 0u) << "nothing is sent for dan";

	for (int i = 0; i < 19; ++i)
		chat->GetRoom()->OnParticipantPresence(("p" + std::to_string(i)).c_str(), 1);
	ASSERT_GE(chat->GetRoom()->GetParticipantCount(), 20);
	chat->OnMenuItemClicked(3075);
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_NOTICE);
	EXPECT_STREQ(chat->GetMessageBox()->GetText(), vido::GetString(192, -1));
}

namespace
{
class Invitation : public Chat
{
protected:
	//! alice's chat screen with its eight rooms open, on top.
	VidoStateChat* fullChat()
	{
		reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({})));
		vido::QuillonChatRoom* room =
			VidoState::m_gl_chat->CreateChatRoom(const_cast<char*>("1-alice"), const_cast<char*>("alice"));
		auto* chat = new VidoStateChat(R.get(), room);
		EXPECT_TRUE(R->PushVidoState(chat));
		for (int i = 2; i <= 8; ++i)
			chat->OnMenuItemClicked(3077);
		EXPECT_EQ(chat->RoomCount(), 8);
		return chat;
	}
	VidoStateChatInvitation* invite(const char* room, const char* inviter, const char* sender = "bob@test.local")
	{
		R->GetCurState()->OnChatRoomInvitation(room, sender, "come", "", inviter);
		return R->GetPendingInvitation();
	}
};
} // namespace

TEST_F(Invitation, NewestFirstAndRefusingTheLastPops)
{
	invite("r1@conference.test.local", "Bob");
	invite("r2@conference.test.local", "Carl");
	VidoStateChatInvitation* screen = invite("r3@conference.test.local", "Dora");
	ASSERT_NE(screen, nullptr);
	R->Update();
	ASSERT_EQ(R->GetCurState(), screen);
	EXPECT_EQ(screen->GetInvitationCount(), 3);
	EXPECT_EQ(screen->GetLastState(), Menu);
	EXPECT_EQ(ui(99 + 3, 75 + 3), frameColour(103)) << "the invitation's panel";
	EXPECT_EQ(ui(99 + 278, 75 + 196), frameColour(103));
	for (int n = 3; n >= 1; --n)
	{
		EXPECT_EQ(screen->GetInvitationCount(), n);
		EXPECT_STREQ(screen->GetRoom(n - 1), ("r" + std::to_string(n) + "@conference.test.local").c_str());
		tap(130, 240); // refuse
	}
	EXPECT_EQ(R->GetCurState(), Menu);
	EXPECT_EQ(Menu->Switches, 1);
	R->Update();
	EXPECT_EQ(R->GetPendingInvitation(), nullptr);
	// the fifty-first is dropped
	VidoStateChatInvitation* again = invite("r@conference.test.local", "A");
	for (int i = 1; i < 50; ++i)
		EXPECT_TRUE(again->PushInvitation("r", "a", "", "s"));
	EXPECT_FALSE(again->PushInvitation("r", "a", "", "s"));
}

TEST_F(Invitation, AGameInvitationHandsTheInviterToTheGame)
{
	VidoStateChatInvitation* screen = invite("-gameinv-42@conference.test.local", "abcdefghijklmnopqrstu@x");
	EXPECT_TRUE(VidoStateChatInvitation::IsGameInvitation("-gameinv-42"));
	EXPECT_FALSE(VidoStateChatInvitation::IsGameInvitation("room-gameinv-"));
	reply(OnlineReplyWriter::failure(70, 9)); // the inviter's picture
	R->Update();
	ASSERT_EQ(R->GetCurState(), screen);
	ASSERT_TRUE(frames([&] { return screen->GetPicture() && idle(); }));
	EXPECT_TRUE(screen->GetPicture()->IsNull());
	reply(OnlineReplyWriter::success(17, ""));
	tap(340, 240); // accept
	EXPECT_TRUE(screen->IsLeavingForGame());
	ASSERT_TRUE(frames([&] { return R->IsFinished(); }));
	ASSERT_EQ(AutoStarted().size(), 1u);
	EXPECT_EQ(AutoStarted()[0], "2:abcdefghijklmno");
}

// The logout before a match that the service never answers: Back hands over at once.
TEST_F(Invitation, BackDoesNotWaitForTheLogoutBeforeAMatch)
{
	VidoStateChatInvitation* screen = invite("-gameinv-7", "bob@test.local");
	Http.pushFor("f|70|", kvtest::HttpReply(OnlineReplyWriter::failure(70, 9)));
	R->Update();
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(17, ""), kvtest::HttpReply::Silence));
	screen->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	ASSERT_TRUE(screen->IsLeavingForGame());
	tap(30, 270);
	ASSERT_EQ(AutoStarted().size(), 1u);
	EXPECT_EQ(AutoStarted()[0], "2:bob");
	EXPECT_TRUE(R->IsFinished());
}

TEST_F(Invitation, GameNamesStopAtTheAtSignAndTouchesWaitForTheLogout)
{
	VidoStateChatInvitation* screen = invite("-gameinv-1", "bob@test.local");
	R->Update();
	screen->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	tap(130, 240);
	tap(340, 240);
	EXPECT_EQ(screen->GetInvitationCount(), 1) << "touches are ignored while leaving";
	screen->OnRequestFailure(17, 9);
	ASSERT_EQ(AutoStarted().size(), 1u);
	EXPECT_EQ(AutoStarted()[0], "2:bob");
}

// Accepting with no chat screen: a chat screen for the room, and the other
// invitations on a fresh invitation screen above it, which the root now holds.
TEST_F(Invitation, AcceptingHandsTheRestToAFreshScreen)
{
	invite("r1@conference.test.local", "Bob");
	invite("r2@conference.test.local", "Carl");
	VidoStateChatInvitation* first = invite("r3@conference.test.local", "Dora");
	R->Update();
	ASSERT_EQ(R->GetCurState(), first);
	first->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	auto* fresh = dynamic_cast<VidoStateChatInvitation*>(R->GetCurState());
	ASSERT_NE(fresh, nullptr);
	ASSERT_NE(fresh, first);
	EXPECT_EQ(fresh->GetInvitationCount(), 2);
	EXPECT_STREQ(fresh->GetRoom(1), "r2@conference.test.local") << "newest on top";
	EXPECT_EQ(R->GetPendingInvitation(), fresh);
	EXPECT_EQ(first->GetInvitationCount(), 0);
	VidoStateChat* chat = R->GetChatState();
	ASSERT_NE(chat, nullptr);
	EXPECT_STREQ(chat->GetRoom()->GetJid(), "r3@conference.test.local");
	// a later invitation joins the fresh screen
	chat->OnChatRoomInvitation("r4@conference.test.local", "eve@test.local", "", "", "Eve");
	EXPECT_EQ(fresh->GetInvitationCount(), 3);

	// accepting with the chat screen on the stack adds the room to it
	fresh->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	EXPECT_EQ(chat->RoomCount(), 2);
	EXPECT_TRUE(chat->IsInRoom("r4@conference.test.local"));
	EXPECT_EQ(fresh->GetInvitationCount(), 2);
	// a room already open is not joined twice
	fresh->PushInvitation("r4@conference.test.local", "Eve", "", "eve@test.local");
	fresh->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	EXPECT_EQ(chat->RoomCount(), 2);

	// the empty screen pops itself once it is top again
	fresh->OnMenuItemClicked(VidoStateChatInvitation::ID_REFUSE);
	fresh->OnMenuItemClicked(VidoStateChatInvitation::ID_REFUSE);
	EXPECT_EQ(R->GetCurState(), chat);
	R->Update();
	EXPECT_EQ(R->GetPendingInvitation(), nullptr);
	chat->OnMenuItemClicked(3073);
	chat->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	EXPECT_EQ(R->GetCurState(), Menu) << "the empty screen under the chat pops as soon as it is top";
}

TEST_F(Invitation, AFullChatScreenDeclinesWithANotice)
{
	VidoStateChat* chat = fullChat();
	ASSERT_EQ(chat->RoomCount(), 8);
	VidoStateChatInvitation* screen = invite("r9@conference.test.local", "Bob");
	R->Update();
	ASSERT_EQ(R->GetCurState(), screen);
	screen->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	EXPECT_TRUE(screen->IsNoticeShown());
	EXPECT_STREQ(screen->GetMessageBox()->GetText(), "EN 206");
	EXPECT_EQ(chat->RoomCount(), 8);
	press(200, 200);
	EXPECT_EQ(R->GetCurState(), chat) << "one press removes the last invitation and pops";
	release();
}

// The notice goes at a press: the finger, held a few frames where the next
// invitation's Accept lies, does not accept it. And a screen that comes on top
// while a finger is down gets none of that touch: an invitation pushed under a
// held finger is not accepted by its release.
TEST_F(Invitation, AHeldFingerAnswersOnlyThePageItWentDownOn)
{
	VidoStateChat* chat = fullChat();
	ASSERT_EQ(chat->RoomCount(), 8);
	invite("r8@conference.test.local", "Bob");
	VidoStateChatInvitation* screen = invite("r9@conference.test.local", "Carl");
	R->Update();
	ASSERT_EQ(R->GetCurState(), screen);
	screen->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	ASSERT_TRUE(screen->IsNoticeShown());
	tap(340, 240); // where Accept lies
	EXPECT_FALSE(screen->IsNoticeShown()) << "the next invitation is shown, not accepted";
	EXPECT_EQ(screen->GetInvitationCount(), 1);
	EXPECT_EQ(chat->RoomCount(), 8);

	// refused: the chat is on top; a finger goes down on it, and an invitation
	// comes over it while the finger stays on the place of its Accept
	tap(130, 240);
	ASSERT_EQ(R->GetCurState(), chat);
	R->Update();
	finger(340, 240, true);
	R->Update();
	VidoStateChatInvitation* late = invite("r10@conference.test.local", "Dora");
	ASSERT_NE(late, nullptr);
	for (int i = 0; i < 8; ++i)
		R->Update();
	ASSERT_EQ(R->GetCurState(), late);
	finger(340, 240, false);
	frames(VidoMenu::CLICK_FRAMES + 2);
	EXPECT_EQ(late->GetInvitationCount(), 1) << "not answered";
	EXPECT_FALSE(late->IsNoticeShown());
	EXPECT_EQ(R->GetCurState(), late);
}

// Without a chat connection an accepted room invitation joins nothing: the
// screen goes on as after a refusal.
// A room that asks for a password: joined with the invitation's password;
// an invitation without it is refused by the room, which ends the wait.
TEST_F(Invitation, APasswordRoomIsJoinedWithTheInvitationsPassword)
{
	const char* const room = "locked@conference.test.local";
	bobLogsIn();
	BobRoom.reset(Bob->AcceptRoomInvitation(const_cast<char*>(room), const_cast<char*>("bob")));
	BobSees.room = BobRoom.get();
	ASSERT_TRUE(both([&] { return BobRoom->GetParticipantCount() == 1; }));
	auto* form = new gloox::DataForm(gloox::TypeSubmit);
	form->addField(gloox::DataFormField::TypeHidden, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
	form->addField(gloox::DataFormField::TypeBoolean, "muc#roomconfig_passwordprotectedroom", "1");
	form->addField(gloox::DataFormField::TypeTextPrivate, "muc#roomconfig_roomsecret", "secret");
	BobRoom->GetRoom()->setRoomConfig(form);
	ASSERT_TRUE(both([&] { return BobSees.configured != 0; }));
	ASSERT_EQ(BobSees.configured, 1) << Server->log();

	reply(OnlineReplyWriter::failure(70, 9));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({})));
	R->GetCurState()->OnChatRoomInvitation(room, "bob@test.local", "come", "", "Bob");
	R->Update();
	R->GetPendingInvitation()->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	VidoStateChat* chat = R->GetChatState();
	ASSERT_NE(chat, nullptr);
	ASSERT_TRUE(both([&] { return chat->GetMode() != VidoStateChat::MODE_WAIT; }));
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_NOTICE) << "no password: refused";
	EXPECT_EQ(chat->RoomCount(), 0);
	tap(240, 160);
	ASSERT_EQ(R->GetCurState(), Menu);
	R->Update();

	reply(OnlineReplyWriter::failure(70, 9));
	reply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({})));
	R->GetCurState()->OnChatRoomInvitation(room, "bob@test.local", "come", "secret", "Bob");
	R->Update();
	R->GetPendingInvitation()->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	chat = R->GetChatState();
	ASSERT_NE(chat, nullptr);
	ASSERT_TRUE(both([&] { return chat->GetMode() != VidoStateChat::MODE_WAIT; }));
	EXPECT_EQ(chat->GetMode(), VidoStateChat::MODE_CHAT) << "joined with the password";
	EXPECT_TRUE(both([&] { return BobRoom->GetParticipantCount() == 2; }));
}

TEST_F(Invitation, AcceptingWithoutAConnectionJoinsNothing)
{
	VidoState::m_gl_chat->Logout();
	R->GetCurState()->OnChatRoomInvitation("r1@conference.test.local", "bob@test.local", "", "", "Bob");
	VidoStateChatInvitation* screen = R->GetPendingInvitation();
	ASSERT_NE(screen, nullptr);
	R->Update();
	ASSERT_EQ(R->GetCurState(), screen);
	screen->OnMenuItemClicked(VidoStateChatInvitation::ID_ACCEPT);
	EXPECT_EQ(R->GetCurState(), Menu);
	EXPECT_EQ(R->GetChatState(), nullptr);
}
