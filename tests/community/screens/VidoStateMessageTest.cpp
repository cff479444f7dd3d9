#include "community/screens/VidoStateMessage.h"

#include "community/graphics/CVidoFont.h"
#include "community/graphics/StringManager.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUserFriend.h"
#include "online/port/QuillonBuild.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoScreenTest.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using kvtest::OnlineReplyWriter;

TEST(VidoMessageText, DateTextInTheLanguagesOrder)
{
	struct Case
	{
		int language;
		const char* text;
		const char* shown;
	} cases[] = {{0, "2010-03-05 08:07:09", "03/05/2010 08:07:09"}, {1, "2010-03-05 08:07:09", "03/05/2010 08:07:09"},
		{2, "2010-03-05 08:07:09", "05.03.2010 08:07:09"}, {3, "2010-03-05 08:07:09", "05/03/2010 08:07:09"},
		{4, "2010-03-05 08:07:09", "05/03/2010 08:07:09"}, {5, "2010-11-25 18:30:59", "25/11/2010 18:30:59"},
		{6, "2010-03-05 08:07:09", ""}, {0, "2010-03", "03/00/2010 00:00:00"},
		// a number longer than its scratch is cut at 31 characters
		{0, "2010-03-000000000000000000000000000000000000000007 1:2:3", "03/00/2010 01:02:03"}};
	for (const Case& c : cases)
	{
		char out[32] = {};
		VidoStateMessage::GetDateTimeStrByLang(c.text, out, sizeof(out), c.language);
		EXPECT_STREQ(out, c.shown) << c.language << " " << c.text;
	}
	// the size bounds the text
	char small[8];
	std::memset(small, 'x', sizeof(small));
	VidoStateMessage::GetDateTimeStrByLang("2010-03-05 08:07:09", small, 6, 0);
	EXPECT_STREQ(small, "03/05");
	EXPECT_EQ(small[6], 'x');
	char untouched[4] = "abc";
	VidoStateMessage::GetDateTimeStrByLang("", untouched, 4, 0);
	VidoStateMessage::GetDateTimeStrByLang(nullptr, untouched, 4, 0);
	EXPECT_STREQ(untouched, "abc");
}

TEST(VidoMessageText, FirstHttpLink)
{
	struct Case
	{
		const char* text;
		int start, end;
	} cases[] = {{"see HTTP://abcdefg x", 4, 18}, {"abc http://", -1, -1}, {"http://", -1, -1}, {"http:/", -1, -1},
		{"", -1, -1}, {"http://a", 0, 8}, {"x http://b\ty http://c", 2, 10}, {"Http://a.b\nmore", 0, 10},
		{"http:// x", -1, -1}};
	for (const Case& c : cases)
	{
		int start = 9, end = 9;
		VidoStateMessage::checkHttpLink(c.text, start, end);
		EXPECT_EQ(start, c.start) << c.text;
		EXPECT_EQ(end, c.end) << c.text;
	}
}

// RFC 4648's vectors, decoded in place as the screens decode titles and bodies.
TEST(VidoMessageText, Base64DecodedInPlace)
{
	const char* vectors[][2] = {{"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg==", "foob"},
		{"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"}};
	for (const auto& v : vectors)
	{
		char text[16];
		std::strcpy(text, v[0]);
		VidoStateMessage::DecodeInPlace(text);
		EXPECT_STREQ(text, v[1]) << v[0];
	}
	VidoStateMessage::DecodeInPlace(nullptr);
}

namespace
{

OnlineReplyWriter::Header header(int id, int type, const std::string& title, const std::string& sender, int read = 0)
{
	OnlineReplyWriter::Header h;
	h.id = id;
	h.type = type;
	h.title = title;
	h.sender = sender;
	h.senderNumber = "9";
	h.created = "2010-03-05 08:07:09";
	h.read = read;
	return h;
}

using kvtest::b64;

class Messages : public kvtest::VidoScreenTest
{
protected:
	void SetUp() override
	{
		VidoScreenTest::SetUp();
		VidoStateMessage::s_newEdit = nullptr;
		VidoStateMessage::s_newFriends = nullptr;
	}
	//! The inbox received and the screen opened on it, as the main menu does.
	void openInbox(const std::vector<OnlineReplyWriter::Header>& headers, char* name = nullptr)
	{
		if (!headers.empty() || !name)
		{
			Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(headers))));
			const size_t n = Http.requestCount();
			ASSERT_GT(VidoState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0), 0);
			ASSERT_TRUE(frames([&] { return Http.requestCount() > n && !VidoState::m_gl_message->IsBusy(); }));
		}
		S = new VidoStateMessage(R.get(), name);
		ASSERT_TRUE(R->PushVidoState(S));
	}
	//! Frames until the screen leaves the waiting sub-state.
	bool settle() { return frames([&] { return S->GetSubState() != VidoStateMessage::SUB_WAIT; }); }
	//! A tap on a list row (0 first, at scroll 0).
	void tapRow(int row) { tap(200, 50 + 46 * row + 20); }

	VidoStateMessage* S = nullptr;
};

//! A text entry screen stand-in: it writes its text into the buffer and leaves.
std::string g_typed;
VidoState* typing(VidoStateHandler* handler, const char*, char* buffer, bool, int max)
{
	std::snprintf(buffer, static_cast<size_t>(max) + 1, "%s", g_typed.c_str());
	return nullptr;
}
std::string g_picked;
VidoState* picking(VidoStateHandler*, char* buffer)
{
	std::snprintf(buffer, VidoStateMessage::PICKED_NAME_SIZE, "%s", g_picked.c_str());
	return nullptr;
}

} // namespace

// Read, reply and send from the inbox: the row is chosen by two taps, read,
// answered to its sender; the send reloads the inbox, then the notice shows.
TEST_F(Messages, ReadReplyAndSendFromTheInbox)
{
	if (!R)
		GTEST_SKIP();
	openInbox({header(5, 2, b64("Hello"), "alice"), header(6, 2, b64("Second"), "bob", 1)});
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
	EXPECT_EQ(S->GetSelectedRow(), 0);
	EXPECT_EQ(S->GetNewMsgCount(), 1);

	tapRow(1);
	EXPECT_EQ(S->GetSelectedRow(), 1) << "the first tap selects";
	const size_t before = Http.requestCount();
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(76, b64("Visit http://x.y now"))));
	OnlineReplyWriter::Friend alice;
	alice.name = "alice";
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({alice}))));
	tapRow(1);
	ASSERT_TRUE(settle());
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_READ);
	EXPECT_STREQ(VidoState::m_gl_message->getMsgBody(), "Visit http://x.y now");
	EXPECT_EQ(S->GetLinkStart(), 6);
	EXPECT_EQ(S->GetLinkEnd(), 16);
	const std::string sent = requestsFrom(before);
	EXPECT_NE(sent.find("f|76|"), std::string::npos) << sent;
	EXPECT_NE(sent.find("m|6|"), std::string::npos) << sent;
	EXPECT_NE(sent.find("f|61|"), std::string::npos) << sent;
	VidoMenu* read = S->GetSubMenu(VidoStateMessage::SUB_READ);
	EXPECT_TRUE(read->GetItemById(VidoStateMessage::ID_REPLY)->IsVisible());
	EXPECT_TRUE(read->GetItemById(VidoStateMessage::ID_ADD_FRIEND)->IsVisible()) << "bob is no friend";

	S->OnMenuItemClicked(VidoStateMessage::ID_REPLY);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE);
	EXPECT_STREQ(S->GetRecipient(), "bob");
	std::strcpy(S->GetBody(), "first line that is long enough to be cut\nsecond");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(77, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({}))));
	const size_t sendAt = Http.requestCount();
	S->OnMenuItemClicked(VidoState::ID_GO);
	EXPECT_STREQ(S->GetTitle(), "first line that is long enough ") << "31 characters of the first line";
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_NOTICE; }));
	EXPECT_STREQ(S->GetMessageBox()->GetTitle(), vido::GetString(241, -1));
	EXPECT_STREQ(S->GetMessageBox()->GetText(), vido::GetString(178, -1));
	const std::string send = requestsFrom(sendAt);
	EXPECT_NE(send.find("f|77|"), std::string::npos);
	EXPECT_NE(send.find("|n|bob|"), std::string::npos) << send;
	EXPECT_NE(send.find(b64("first line that is long enough ")), std::string::npos) << send;
	EXPECT_NE(send.find("f|75|"), std::string::npos) << "the inbox is reloaded first";
	tap(240, 160);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
}

// Sending checks the recipient and the body; a name from the service that does
// not fit the recipient is never cut.
TEST_F(Messages, SendChecksAndLongNames)
{
	if (!R)
		GTEST_SKIP();
	const std::string longName(20, 'n');
	openInbox({header(5, 2, b64("T"), longName)});
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(76, b64("hi"))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({}))));
	VidoState::m_gl_message->SendReadMessage(5);
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_READ; }));
	struct Case
	{
		const char* recipient;
		const char* body;
		std::string notice;
	} cases[] = {{"", "text", vido::GetString(179, -1)}, {"a.b", "text", VidoState::GetErrorString(67)},
		{"ann", "", vido::GetString(188, -1)}};
	for (const Case& c : cases)
	{
		S->OnMenuItemClicked(VidoStateMessage::ID_WRITE);
		g_typed = c.recipient;
		VidoStateMessage::s_newEdit = typing;
		tap(200, 75); // the recipient field
		EXPECT_STREQ(S->GetRecipient(), c.recipient);
		std::strcpy(S->GetBody(), c.body);
		S->OnMenuItemClicked(VidoState::ID_GO);
		EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE) << c.recipient;
		EXPECT_EQ(std::string(S->GetMessageBox()->GetText()), c.notice);
		tap(240, 160);
		EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE) << "back to the text";
		EXPECT_STREQ(S->GetBody(), c.body);
	}
	// reply to a sender whose name is longer than the recipient holds
	S->OnMenuItemClicked(VidoStateMessage::ID_REPLY);
	EXPECT_STREQ(S->GetRecipient(), "") << "not cut";
	// a picked friend's name is taken when it fits, refused when it does not
	VidoStateMessage::s_newFriends = picking;
	for (const std::string& name : {std::string("friend"), std::string(40, 'f')})
	{
		g_picked = name;
		OnlineReplyWriter::Friend f;
		f.name = name;
		Http.push(kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({f}))));
		S->OnMenuItemClicked(VidoStateMessage::ID_PICK_RECIPIENT);
		ASSERT_TRUE(settle());
		EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE);
		S->SwitchState(); // the friends screen popped
	}
	EXPECT_STREQ(S->GetRecipient(), "") << "the long name is not cut";
	g_picked = "friend";
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({}))));
	S->OnMenuItemClicked(VidoStateMessage::ID_PICK_RECIPIENT);
	ASSERT_TRUE(settle());
	S->SwitchState();
	EXPECT_STREQ(S->GetRecipient(), "friend");
}

// A friend request opened from the inbox: reload, read, the yes/no box; the
// answer goes out and the inbox reloads.
TEST_F(Messages, FriendRequestAnsweredFromItsBox)
{
	if (!R)
		GTEST_SKIP();
	openInbox({header(8, 4, "Add me?", "carol")});
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({header(8, 4, "Add me?", "carol")}))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(76, "Carol wants to be friends")));
	const size_t before = Http.requestCount();
	tapRow(0);
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_NOTICE; }));
	EXPECT_EQ(S->GetMessageBox()->GetButtonType(), 1);
	EXPECT_STREQ(S->GetMessageBox()->GetText(), "Carol wants to be friends");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(62, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({}))));
	tap(276 + 10, 182 + 10); // yes
	for (int i = 0; i < 8; ++i)
		R->Update();
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_INBOX; }));
	const std::string sent = requestsFrom(before);
	EXPECT_LT(sent.find("f|75|"), sent.find("f|76|"));
	EXPECT_NE(sent.find("f|62|"), std::string::npos) << sent;
	EXPECT_NE(sent.find("|n|carol|c|1|"), std::string::npos) << sent;
	EXPECT_EQ(S->GetSelectedRow(), -1) << "the empty list";
	// delete with an empty list asks nothing
	S->OnMenuItemClicked(VidoStateMessage::ID_DELETE);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
}

// A failure shows its error in a notice that returns where the request came from;
// a message id missing from the list reads as no message.
TEST_F(Messages, FailuresReturnToTheirViewAndMissingIdsReadAsNothing)
{
	if (!R)
		GTEST_SKIP();
	openInbox({header(5, 2, b64("T"), "dave"), header(6, 2, b64("U"), "erin")});
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(92, 65)));
	S->OnMenuItemClicked(VidoStateMessage::ID_SENT_LIST);
	ASSERT_TRUE(settle());
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE);
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(65));
	tap(10, 10);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
	// a failed send with error 58 shows the text of 67; keep-alive failures show nothing
	S->OnMenuItemClicked(VidoStateMessage::ID_WRITE);
	g_typed = "bob";
	VidoStateMessage::s_newEdit = typing;
	tap(200, 75);
	std::strcpy(S->GetBody(), "text");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(77, 58)));
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(settle());
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(67));
	tap(10, 10);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE);
	EXPECT_STREQ(S->GetBody(), "text") << "the text stays";
	S->OnRequestFailure(16, 9);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE);

	// a read reply for an id that is not in the list: no sender, type 0
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(76, "body")));
	VidoState::m_gl_message->SendReadMessage(99);
	ASSERT_TRUE(frames([&] { return !VidoState::m_gl_message->IsBusy(); }));
	EXPECT_EQ(VidoState::m_gl_message->getCurrentMsgPosition(), -1);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE) << "type 0 asks as a question";
	S->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX) << "no friend answer for no message";
	S->OnMenuItemClicked(VidoStateMessage::ID_REPLY);
	EXPECT_STREQ(S->GetRecipient(), "");
}

// The sent list: loaded with its titles decoded, a message read from a scrolled
// list with its link placed where the text is drawn (at the text's top), and
// deleted with the sent-message request, after which the sent list reloads.
TEST_F(Messages, SentListLoadsReadsAndDeletes)
{
	if (!R)
		GTEST_SKIP();
	openInbox({header(1, 2, b64("In"), "dave")});
	std::vector<OnlineReplyWriter::Header> sent;
	for (int i = 0; i < 6; ++i)
		sent.push_back(header(20 + i, 2, b64("Sent " + std::to_string(i)), "me"));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(92, OnlineReplyWriter::communitySentHeaders(sent))));
	S->OnMenuItemClicked(VidoStateMessage::ID_SENT_LIST);
	ASSERT_TRUE(settle());
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_SENT);
	ASSERT_EQ(VidoState::m_gl_message->getMsgListCount(), 6);
	EXPECT_STREQ(VidoState::m_gl_message->getMsgTitle(3), "Sent 3");

	// two rows down, row 3 lies at y 110 to 156: chosen by two taps
	S->ChangeOffset(92);
	ASSERT_EQ(S->GetScrollOffset(), 92);
	tap(200, 120);
	EXPECT_EQ(S->GetSelectedRow(), 3);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(93, b64("see http://a.b now"))));
	const size_t readAt = Http.requestCount();
	tap(200, 120);
	ASSERT_TRUE(settle());
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_READ);
	EXPECT_NE(requestsFrom(readAt).find("f|93|"), std::string::npos) << requestsFrom(readAt);
	EXPECT_STREQ(VidoState::m_gl_message->getMsgBody(), "see http://a.b now");
	EXPECT_FALSE(S->GetSubMenu(VidoStateMessage::SUB_READ)->GetItemById(VidoStateMessage::ID_REPLY)->IsVisible());
	EXPECT_EQ(S->GetScrollOffset(), 0);
	ASSERT_EQ(S->GetLinkStart(), 4);
	EXPECT_EQ(S->GetLinkRect()[1], 115) << "the link lies on the text's first line, where it is drawn";
	EXPECT_TRUE(S->IsTouchInLinkArea(S->GetLinkRect()[0] + 2, 117));

	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(94, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(92, OnlineReplyWriter::communitySentHeaders({sent[0]}))));
	const size_t deleteAt = Http.requestCount();
	S->OnMenuItemClicked(VidoStateMessage::ID_DELETE_READ);
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE);
	S->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_SENT && Http.requestCount() >= deleteAt + 2; }));
	const std::string done = requestsFrom(deleteAt);
	EXPECT_LT(done.find("f|94|"), done.find("f|92|")) << done;
	EXPECT_NE(done.find("|23|"), std::string::npos) << "the message read is deleted: " << done;
	EXPECT_EQ(VidoState::m_gl_message->getMsgListCount(), 1);
}

// Flags that wait for a reply end with its failure: a network error over the
// delete question, then a friend request answered yes, deletes nothing; a
// failed reload before a friend request leaves no read armed for the next
// reload; a failed reload after a send shows no sent notice at the next one.
// Leaving a text view with speed does not slide the reloaded inbox.
TEST_F(Messages, FailuresDisarmWhatWaitedAndSpeedDoesNotCarryOver)
{
	if (!R)
		GTEST_SKIP();
	const auto request = header(8, 4, "Add me?", "carol");
	std::vector<OnlineReplyWriter::Header> list = {request};
	for (int i = 0; i < 6; ++i)
		list.push_back(header(30 + i, 2, b64("t"), "s"));
	openInbox(list);
	S->OnMenuItemClicked(VidoStateMessage::ID_DELETE);
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE);
	S->OnNetworkError();
	tap(10, 10);
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);

	// the friend request: its reload fails
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(75, 65)));
	tapRow(0);
	ASSERT_TRUE(settle());
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE);
	tap(10, 10);
	// a plain reload opens nothing by itself
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(list))));
	const size_t reloadAt = Http.requestCount();
	S->OnMenuItemClicked(VidoStateMessage::ID_RELOAD);
	ASSERT_TRUE(settle());
	frames(5);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
	EXPECT_EQ(requestsFrom(reloadAt).find("f|76|"), std::string::npos) << requestsFrom(reloadAt);
	// read it as the user does, and answer yes: the answer goes out, nothing is deleted
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(list))));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(76, "Carol wants to be friends")));
	tapRow(0);
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_NOTICE; }));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(62, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(list))));
	const size_t answerAt = Http.requestCount();
	S->OnMenuItemClicked(CVidoMessageBox::ID_ACCEPT);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > answerAt && !VidoState::m_gl_userFriend->IsBusy(); }));
	const std::string answer = requestsFrom(answerAt);
	EXPECT_NE(answer.find("f|62|"), std::string::npos) << answer;
	EXPECT_EQ(answer.find("f|78|"), std::string::npos) << answer;
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_INBOX; }));

	// a send whose reload fails: the next reload shows no sent notice
	S->OnMenuItemClicked(VidoStateMessage::ID_WRITE);
	g_typed = "bob";
	VidoStateMessage::s_newEdit = typing;
	tap(200, 75);
	std::strcpy(S->GetBody(), "text");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(77, "")));
	Http.push(kvtest::HttpReply(OnlineReplyWriter::failure(75, 65)));
	S->OnMenuItemClicked(VidoState::ID_GO);
	ASSERT_TRUE(frames([&] { return S->GetSubState() == VidoStateMessage::SUB_NOTICE; }));
	EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(65));
	tap(10, 10);
	S->OnMenuItemClicked(VidoState::ID_BACK);
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(list))));
	// the text view is left with speed: the reloaded inbox stays at its top
	S->SetVelocity(3);
	ASSERT_TRUE(settle());
	frames(20);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX);
	EXPECT_EQ(S->GetScrollOffset(), 0);
}

// A reload that the service never answers ends at its time-out with its text;
// Back leaves a wait at once, back to the view the request came from.
TEST_F(Messages, ASilentRequestEndsAtItsTimeOutAndBackLeavesTheWait)
{
	if (!R)
		GTEST_SKIP();
	openInbox({header(5, 2, b64("T"), "dave")});
	for (int round = 0; round < 2; ++round)
	{
		Http.push(kvtest::HttpReply(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({})),
			kvtest::HttpReply::Silence));
		const size_t from = Http.requestCount();
		S->OnMenuItemClicked(VidoStateMessage::ID_SENT_LIST);
		ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
		ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_WAIT);
		if (round == 0)
		{
			Age(vido::kQlRequestTimeout + 1);
			ASSERT_TRUE(settle());
			EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_NOTICE);
			EXPECT_STREQ(S->GetMessageBox()->GetText(), VidoState::GetErrorString(VidoState::ERROR_TIMEOUT));
			tap(10, 10);
		}
		else
		{
			tap(30, 270);
			frames(8);
			EXPECT_FALSE(VidoState::m_gl_message->IsBusy());
		}
		EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_INBOX) << round;
		EXPECT_EQ(R->GetCurState(), S);
	}
}

// Send tapped again, by a finger held for a few frames, while the first send
// waits for the service sends nothing more: the wait takes no touch but Back.
TEST_F(Messages, SendTappedAgainWhileTheFirstWaitsSendsOnce)
{
	if (!R)
		GTEST_SKIP();
	static char bob[] = "bob";
	openInbox({}, bob);
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE);
	std::strcpy(S->GetBody(), "hello");
	Http.push(kvtest::HttpReply(OnlineReplyWriter::success(77, ""), kvtest::HttpReply::Silence));
	const size_t from = Http.requestCount();
	const int send[2] = {406 + 30, 251 + 20};
	tap(send[0], send[1]);
	ASSERT_TRUE(frames([&] { return Http.requestCount() > from; }));
	ASSERT_EQ(S->GetSubState(), VidoStateMessage::SUB_WAIT);
	tap(send[0], send[1]);
	frames(VidoMenu::CLICK_FRAMES + 5);
	const std::vector<int> sent = functionIds(from);
	EXPECT_EQ(std::count(sent.begin(), sent.end(), 77), 1) << requestsFrom(from);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WAIT);
	tap(30, 270);
	frames(VidoMenu::CLICK_FRAMES + 1);
	EXPECT_EQ(S->GetSubState(), VidoStateMessage::SUB_WRITE) << "back leaves the wait";
}

// A flick's last velocity of 12 scrolls by 12, 7 and 2, then by 1 until the
// offset rests on a whole row; a short list does not scroll.
TEST_F(Messages, InertiaSettlesOnWholeRows)
{
	if (!R)
		GTEST_SKIP();
	std::vector<OnlineReplyWriter::Header> many;
	for (int i = 0; i < 10; ++i)
		many.push_back(header(i + 1, 2, b64("t"), "s"));
	openInbox(many);
	S->ChangeOffset(0);
	S->SetVelocity(12);
	std::vector<int> steps;
	int last = S->GetScrollOffset();
	for (int i = 0; i < 60 && (S->GetVelocity() != 0); ++i)
	{
		S->UpdateAnimation();
		steps.push_back(S->GetScrollOffset() - last);
		last = S->GetScrollOffset();
	}
	ASSERT_GE(steps.size(), 4u);
	EXPECT_EQ(steps[0], 12);
	EXPECT_EQ(steps[1], 7);
	EXPECT_EQ(steps[2], 2);
	for (size_t i = 3; i < steps.size(); ++i)
		EXPECT_EQ(steps[i], 1) << i;
	EXPECT_EQ(S->GetScrollOffset(), 46);
	S->ChangeOffset(10000);
	EXPECT_EQ(S->GetScrollOffset(), 6 * 46) << "at most (count - 4) rows";

	// a drag of the list scrolls it and chooses no row
	S->ChangeOffset(0);
	finger(200, 200, true);
	R->Update();
	finger(200, 150, true);
	R->Update();
	R->Update();
	EXPECT_EQ(S->GetScrollOffset(), 50);
	finger(200, 150, false);
	R->Update();
	EXPECT_EQ(S->GetSelectedRow(), 0);

	// a text of 12 lines scrolls within its font's range; a font whose spacing
	// leaves no range scrolls nothing
	S->OnMenuItemClicked(VidoStateMessage::ID_WRITE);
	std::strcpy(S->GetBody(), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
	R->Update();
	ASSERT_GT(S->GetBodyLines(), 7);
	S->ChangeOffset(1000);
	const int lh = R->GetFont(6)->GetLineHeight(), sp = R->GetFont(6)->GetLineSpacing();
	EXPECT_EQ(S->GetScrollOffset(), lh * (S->GetBodyLines() - 7) - sp);
	EXPECT_EQ(S->GetThumbPos(), 154);
	R->GetFont(6)->SetLineSpacing(-lh - 20);
	S->ChangeOffset(30);
	EXPECT_EQ(S->GetScrollOffset(), 0);
	EXPECT_EQ(S->GetThumbPos(), 0);
	R->GetFont(6)->SetLineSpacing(sp);
}

// Sub-states drawn: the list with its arrows, the notice over the list, the
// waiting frames while a request runs.
TEST_F(Messages, PaintsListsNoticesAndTheKeyboardFreeWritingView)
{
	if (!R)
		GTEST_SKIP();
	std::vector<OnlineReplyWriter::Header> five;
	for (int i = 0; i < 5; ++i)
		five.push_back(header(i + 1, 2, b64("t"), "s", i % 2));
	openInbox(five);
	R->Update();
	EXPECT_EQ(ui(2, 2), colour(kvtest::vidoMenuColour(154))) << "the down arrow over the header";
	EXPECT_EQ(ui(470, 10), colour(kvtest::vidoMenuColour(0))) << "the background";
	EXPECT_EQ(ui(2, 50 + 2), colour(kvtest::vidoMenuColour(271))) << "the selected row's highlight";
	EXPECT_EQ(ui(20 + 2, 62 + 2), colour(kvtest::vidoMenuColour(151))) << "unread icon";
	EXPECT_EQ(ui(255 + 2, 250 + 2), colour(kvtest::vidoMenuColour(156))) << "the write button";
	S->ChangeOffset(46);
	R->Update();
	EXPECT_EQ(ui(2, 2), colour(kvtest::vidoMenuColour(152))) << "the down arrow is gone, the up arrow drawn";
	EXPECT_EQ(ui(2, 14), colour(kvtest::vidoMenuColour(127)));
	S->OnMenuItemClicked(VidoStateMessage::ID_DELETE);
	R->Update();
	EXPECT_EQ(ui(99 + 3, 75 + 3), colour(kvtest::vidoMenuColour(132)));
	EXPECT_EQ(ui(276 + 3, 182 + 3), colour(kvtest::vidoMenuColour(133))) << "the yes item";
}
