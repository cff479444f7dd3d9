// Chat rooms without a server: the participant list, the room list, the
// invitation extension's wire form and reader. Community UI build only.
#include "tests/online/support/OnlineTest.h"

#if QUILLON_VIDO
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatHandlers.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"

#include <gloox/client.h>
#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

#include <memory>
#include <string>

using QLT_NS::TempFolder;

namespace
{
class JoinedRoom : public QuillonMUCRoom
{
public:
	using QuillonMUCRoom::QuillonMUCRoom;
	void markJoined() { m_joined = true; }
};

struct TagCatcher : gloox::TagHandler
{
	std::unique_ptr<gloox::Tag> tag;
	void handleTag(gloox::Tag* t) override { tag.reset(t->clone()); }
};

std::unique_ptr<gloox::Tag> parse(const std::string& xml)
{
	TagCatcher catcher;
	gloox::Parser parser(&catcher);
	std::string copy = xml;
	parser.feed(copy);
	return std::move(catcher.tag);
}

QuillonInvitation read(const std::string& xml)
{
	auto tag = parse(xml);
	if (!tag)
		return QuillonInvitation();
	return QuillonReadInvitation(tag->findChild("x", "xmlns", kMucUserNamespace), tag->findChild("invitorName"));
}

std::string participants(QuillonChatRoom& room)
{
	std::string out;
	for (int i = 0; i < room.GetParticipantCount(); ++i)
		out += std::string(out.empty() ? "" : " ") + room.GetParticipant(i)->name + "=" +
			std::to_string(room.GetParticipant(i)->presence);
	return out;
}

QuillonChatRoom* newRoom(QuillonChat& chat, const std::string& address)
{
	std::string a = address, name = address, nick = "me";
	return new QuillonChatRoom(&chat, a, name, nick);
}
} // namespace

// A room's password is a secret: the trace of an invitation says only whether it has one.
QL_TEST(ChatRoom, AnInvitationsTraceHidesTheRoomPassword)
{
	TempFolder folder;
	QuillonChat chat;
	const gloox::JID room("lounge@conference.test.local"), from("lounge@conference.test.local/alice");
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	chat.OnChatMUCInvitation(room, from, "come", "", "s3cret", false, "Alice");
	chat.OnChatMUCInvitation(room, from, "come", "", "", false, "Alice");
	QL_DEBUG_SET_ENABLED(false);
	const std::string trace = testing::internal::GetCapturedStdout();
	EXPECT_EQ(trace.find("s3cret"), std::string::npos) << trace;
	EXPECT_NE(trace.find("reason=come body= password=****\n"), std::string::npos) << trace;
	EXPECT_NE(trace.find("reason=come body= password=\n"), std::string::npos) << trace;
}

QL_TEST(ChatRoom, ParticipantPresenceKeepsTheList)
{
	TempFolder folder;
	QuillonChat chat;
	std::unique_ptr<QuillonChatRoom> room(newRoom(chat, "r@conference.test.local"));
	const struct
	{
		const char* name;
		int presence;
		const char* list;
	} steps[] = {
		{"ann", 1, "ann=1"},
		{"bob", 3, "ann=1"},      // a change for someone not present adds nobody
		{"bob", 1, "ann=1 bob=1"},
		{"ann", 4, "ann=4 bob=1"},
		{"ann", 1, "ann=1 bob=1"}, // present already: only the value changes
		{"bob", 9, "ann=1 bob=1"},
		{"bob", 0, "ann=1 bob=1"},
		{"ann", 5, "bob=1"},
		{"zed", 5, "bob=1"},
	};
	for (const auto& s : steps)
	{
		room->OnParticipantPresence(s.name, s.presence);
		EXPECT_EQ(participants(*room), s.list) << s.name << " " << s.presence;
	}
	EXPECT_EQ(room->FindParticipant("Bob"), nullptr);
	EXPECT_EQ(room->GetParticipant(1), nullptr);
	EXPECT_EQ(room->RemoveParticipant("nobody"), 0);
	EXPECT_EQ(room->RemoveParticipant("bob"), 1);
	EXPECT_EQ(room->GetParticipantCount(), 0);
}

QL_TEST(ChatRoom, ListRemovalReturnsTheRoomShownNext)
{
	TempFolder folder;
	QuillonChat chat;
	QuillonChatRoomList list;
	for (const char* key : {"b", "a", "c"})
		list.Add(key, newRoom(chat, key));
	EXPECT_EQ(list.Count(), 3);
	EXPECT_STREQ(list.Get(0)->GetJid(), "a");
	EXPECT_EQ(list.Get(3), nullptr);
	EXPECT_STREQ(list.Remove("b")->GetJid(), "c");
	EXPECT_STREQ(list.Remove("c")->GetJid(), "a");
	EXPECT_EQ(list.Remove("a"), nullptr);
	EXPECT_EQ(list.Remove("a"), nullptr);
	EXPECT_EQ(list.Count(), 0);

	// a room added under a taken key replaces the stored one, which is destroyed
	QuillonChatRoom* first = newRoom(chat, "k");
	list.Add("k", first);
	list.Add("k", first);
	EXPECT_EQ(list.Find("k"), first);
	QuillonChatRoom* second = newRoom(chat, "k2");
	list.Add("k", second);
	EXPECT_EQ(list.Find("k"), second);
	EXPECT_EQ(list.Count(), 1);
}

QL_TEST(ChatRoom, InvitationWireForm)
{
	gloox::Client client(gloox::JID("alice@test.local/QuillonChat"), "pw");
	JoinedRoom room(&client, gloox::JID("lounge@conference.test.local/alice"), nullptr, nullptr);
	EXPECT_EQ(room.invitationTag(gloox::JID("bob@test.local/x"), "come", false, "Alice A"), nullptr);
	room.markJoined();
	struct Case
	{
		const char* reason;
		bool cont;
		const char* name;
		const char* xml;
	};
	const Case cases[] = {
		{"come", false, "Alice A",
			"<message to='lounge@conference.test.local'><x xmlns='http://jabber.org/protocol/muc#user'>"
			"<invite to='bob@test.local'><reason>come</reason></invite></x><invitorName>Alice A</invitorName></message>"},
		{"", false, "",
			"<message to='lounge@conference.test.local'><x xmlns='http://jabber.org/protocol/muc#user'>"
			"<invite to='bob@test.local'/></x></message>"},
		{"", true, "A",
			"<message to='lounge@conference.test.local'><x xmlns='http://jabber.org/protocol/muc#user'>"
			"<invite to='bob@test.local'><continue/></invite></x><invitorName>A</invitorName></message>"},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<gloox::Tag> tag(room.invitationTag(gloox::JID("bob@test.local/x"), c.reason, c.cont, c.name));
		ASSERT_NE(tag, nullptr);
		EXPECT_EQ(tag->xml(), c.xml);
	}
	// a local leave detaches: nothing more is built or sent
	room.disconnectLeave("bye");
	EXPECT_FALSE(room.attached());
	EXPECT_EQ(room.invitationTag(gloox::JID("bob@test.local"), "r", false, "n"), nullptr);
}

QL_TEST(ChatRoom, InvitationReaderTakesEmptyTextsForMissingParts)
{
	const std::string ns = "xmlns='http://jabber.org/protocol/muc#user'";
	QuillonInvitation full = read("<message from='r@c'><x " + ns +
		"><invite from='alice@test.local/Q'><reason>come</reason><continue/></invite><password>pw</password></x>"
		"<invitorName>Alice A</invitorName></message>");
	EXPECT_TRUE(full.present);
	EXPECT_EQ(full.inviter, "alice@test.local/Q");
	EXPECT_EQ(full.reason, "come");
	EXPECT_EQ(full.password, "pw");
	EXPECT_TRUE(full.cont);
	EXPECT_EQ(full.invitorName, "Alice A");

	QuillonInvitation bare = read("<message><x " + ns + "><invite/></x></message>");
	EXPECT_TRUE(bare.present);
	EXPECT_EQ(bare.inviter + bare.reason + bare.password + bare.invitorName, "");
	EXPECT_FALSE(bare.cont);

	// a name without the invitation, a foreign namespace, a decline: no invitation
	EXPECT_FALSE(read("<message><invitorName>A</invitorName></message>").present);
	EXPECT_FALSE(read("<message><x xmlns='other'><invite/></x></message>").present);
	EXPECT_FALSE(read("<message><x " + ns + "><decline/></x></message>").present);
}

QL_TEST(ChatRoom, LibraryPresenceValuesCountFromOne)
{
	const int expected[] = {1, 2, 3, 4, 5, 6, 0, 0, 0};
	for (int p = 0; p < 9; ++p)
		EXPECT_EQ(QuillonPresenceValue(p), expected[p]) << p;
	EXPECT_EQ(QuillonPresenceValue(-1), 0);
}
#endif
