#include "online/web/QuillonUserFriend.h"
#include "tests/online/support/ComponentRig.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <functional>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::OnlineReplyWriter;

namespace
{
typedef ComponentRig<QuillonUserFriend> FriendRig;

char* text(const char* s) { return const_cast<char*>(s); }

const char kTwoFriends[] =
	"x|2|y|7^Ann^FR^4.5,1,9^120^1^Arena^3^fr^k7^2010-05-01|8^Bob^DE^2,0,3^40^0^^1^de^k8^2010-05-02|";

// Every getter of friend i, one line, as the owner sees them.
std::string friendLine(QuillonUserFriend& f, int i)
{
	auto s = [](const char* t) { return t ? std::string(t) : std::string("<none>"); };
	std::string line = s(f.GetUserNumber(i)) + " " + s(f.GetName(i)) + " " + s(f.GetCountry(i)) + " " +
		std::to_string(f.GetReputation(i)) + " " + std::to_string(f.GetBadReputationCount(i)) + " " +
		std::to_string(f.GetGoodReputationCount(i)) + " " + std::to_string(f.GetTotalTrophyScore(i)) + " " +
		std::to_string(f.GetState(i)) + " " + s(f.GetCurrentGame(i)) + " " + std::to_string(f.GetTrophy(i)) + " ";
#if QUILLON_VIDO
	return line + s(f.GetCurrentLanguage(i)) + " " + s(f.GetAvatarId(i)) + " " + s(f.GetLastUpdateAvatar(i));
#else
	return line + s(f.GetLanguage(i)) + " " + s(f.GetAvatarKey(i)) + " " + s(f.GetAvatarLastUpdate(i));
#endif
}

const char kNoFriend[] = "<none> <none> <none> -1.000000 -1 -1 -1 -1 <none> -1 <none> <none> <none>";
} // namespace

QL_TEST(Friends, Requests)
{
	FriendRig rig;
	QuillonUserFriend& f = rig.component;
	const struct
	{
		std::function<int()> call;
		const char* sent;
	} cases[] = {
		{[&] { return f.sendGetUserFriendsCount(); }, "GET f|73|i|77|u|42|"},
		{[&] { return f.sendGetUserFriends(0, 0); }, "GET f|61|i|77|u|42|a|0|c|0|"},
#if QUILLON_VIDO
		{[&] { return f.sendDelUserFriend(text("al")); }, "GET f|60|i|77|u|42|n|al|"},
		{[&] { return f.sendConfirmUserFriend(text("al"), 7); }, "GET f|62|i|77|u|42|n|al|c|1|"},
		{[&] { return f.sendConfirmUserFriend(text("al"), 0); }, "GET f|62|i|77|u|42|n|al|c|0|"},
		{[&] { return f.sendAddUserFriend(text("al"), nullptr); }, "GET f|59|i|77|u|42|n|al|"},
		{[&] { return f.sendAddUserFriend(text("al"), text("hi")); }, "GET f|59|i|77|u|42|n|al|m|hi|"},
#else
		{[&] { return f.sendDelUserFriend(text("al"), true); }, "GET f|60|i|77|u|42|un|al|"},
		{[&] { return f.sendDelUserFriend(text("al"), false); }, "GET f|60|i|77|u|42|n|al|"},
		{[&] { return f.sendConfirmUserFriend(text("al"), 7, false); }, "GET f|62|i|77|u|42|n|al|c|1|"},
		{[&] { return f.sendConfirmUserFriend(text("al"), 0, true); }, "GET f|62|i|77|u|42|un|al|c|0|"},
		{[&] { return f.sendAddUserFriend(text("al"), nullptr, false); }, "GET f|59|i|77|u|42|n|al|"},
		{[&] { return f.sendAddUserFriend(text("al"), text("hi"), true); }, "GET f|59|i|77|u|42|un|al|m|hi|"},
#endif
	};
	for (const auto& c : cases)
		EXPECT_EQ(rig.exchange("f|1|r|s|", c.call), c.sent);

	// a message longer than its old 256-byte piece goes whole; one past the request's room is refused
	const std::string message(600, 'm'), tooLong(kQlRequestTextSize, 'm');
#if QUILLON_VIDO
	EXPECT_EQ(rig.exchange("f|1|r|s|", [&] { return f.sendAddUserFriend(text("al"), text(message.c_str())); }),
		"GET f|59|i|77|u|42|n|al|m|" + message + "|");
	EXPECT_EQ(rig.exchange("f|1|r|s|", [&] { return f.sendAddUserFriend(text("al"), text(tooLong.c_str())); }),
		"refused 59");
#else
	EXPECT_EQ(rig.exchange("f|1|r|s|", [&] { return f.sendAddUserFriend(text("al"), text(message.c_str()), false); }),
		"GET f|59|i|77|u|42|n|al|m|" + message + "|");
	EXPECT_EQ(rig.exchange("f|1|r|s|", [&] { return f.sendAddUserFriend(text("al"), text(tooLong.c_str()), false); }),
		"refused 59");
#endif
}

QL_TEST(Friends, ReadsTheListAndTheCount)
{
	FriendRig rig;
	QuillonUserFriend& f = rig.component;
	EXPECT_EQ(f.GetFriendsCount(), 0);
	EXPECT_EQ(friendLine(f, 0), kNoFriend);

	rig.receive(OnlineReplyWriter::success(61, kTwoFriends));
	ASSERT_EQ(f.GetFriendsCount(), 2);
	EXPECT_EQ(friendLine(f, 0), "7 Ann FR 4.500000 1 9 120 1 Arena 3 fr k7 2010-05-01");
	EXPECT_EQ(friendLine(f, 1), "8 Bob DE 2.000000 0 3 40 0  1 de k8 2010-05-02");
	for (int outside : {-1, 2, 3})
		EXPECT_EQ(friendLine(f, outside), kNoFriend) << outside;
	EXPECT_EQ(rig.observer.calls.back(), "success 61 " + std::to_string(sizeof(kTwoFriends) - 1) + " " + kTwoFriends);

	// failures keep the list
	rig.receive(OnlineReplyWriter::failure(61, 3));
	EXPECT_EQ(f.GetFriendsCount(), 2);
	EXPECT_STREQ(f.GetName(1), "Bob");

	rig.receive(OnlineReplyWriter::success(73, "5|"));
	EXPECT_EQ(f.GetFriendsCount(), 5);
	EXPECT_EQ(friendLine(f, 0), kNoFriend);

	for (const char* payload : {"", "x|0|y|", "x|-3|y|7^Ann"})
	{
		rig.receive(OnlineReplyWriter::success(61, payload));
		EXPECT_EQ(f.GetFriendsCount(), 0) << payload;
		EXPECT_EQ(friendLine(f, 0), kNoFriend) << payload;
	}
	// records short of the count, and records without their later subfields
	rig.receive(OnlineReplyWriter::success(61, "x|3|y|9^Cy|"));
	ASSERT_EQ(f.GetFriendsCount(), 3);
	EXPECT_EQ(friendLine(f, 0), "9 Cy  0.000000 0 0 0 0  0   ");
	EXPECT_EQ(friendLine(f, 2), "   0.000000 0 0 0 0  0   ");
	f.clearFriendsList();
	EXPECT_EQ(f.GetFriendsCount(), 0);
	EXPECT_EQ(friendLine(f, 0), kNoFriend);
}

QL_TEST(Friends, ReplyCountsAndTextsAreBounded)
{
	FriendRig rig;
	QuillonUserFriend& f = rig.component;
	// a count no list holds: the records present are read, the list stops at the cap
	rig.receive(OnlineReplyWriter::success(61, "x|99999999999|y|1^A|"));
	ASSERT_EQ(f.GetFriendsCount(), kQlMaxListCount);
	EXPECT_STREQ(f.GetName(0), "A");
	EXPECT_STREQ(f.GetName(kQlMaxListCount - 1), "");
	EXPECT_EQ(f.GetName(kQlMaxListCount), nullptr);

	OnlineReplyWriter::Friend big;
	big.number = std::string(150, '1');
	big.name = std::string(150, 'N');
	big.language = "english";
	big.avatarKey = "s" + std::string(70, 'k');
	big.avatarLastUpdate = std::string(40, '9');
	rig.receive(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({big})));
	EXPECT_EQ(std::string(f.GetName(0)), std::string(127, 'N'));
	EXPECT_EQ(std::string(f.GetUserNumber(0)), std::string(127, '1'));
#if QUILLON_VIDO
	EXPECT_STREQ(f.GetCurrentLanguage(0), "english");
	// the id is cut at its room before the time is appended, and the time where the room ends
	EXPECT_EQ(std::string(f.GetAvatarId(0)), big.avatarKey.substr(0, 63));
	EXPECT_EQ(std::string(f.GetLastUpdateAvatar(0)), std::string(31, '9'));
#else
	EXPECT_STREQ(f.GetLanguage(0), "en");
	EXPECT_EQ(std::string(f.GetAvatarKey(0)), big.avatarKey.substr(0, 31));
	EXPECT_EQ(std::string(f.GetAvatarLastUpdate(0)), std::string(31, '9'));
#endif
}

#if QUILLON_VIDO
QL_TEST(Friends, CustomAvatarIdsCarryTheirUpdateTime)
{
	FriendRig rig;
	QuillonUserFriend& f = rig.component;
	OnlineReplyWriter::Friend custom, plain;
	custom.avatarKey = "s12";
	custom.avatarLastUpdate = "2010-05-01 10:20:30";
	plain.avatarKey = "12";
	plain.avatarLastUpdate = "2010-05-01 10:20:30";
	rig.receive(OnlineReplyWriter::success(61, OnlineReplyWriter::friendList({custom, plain})));
	EXPECT_STREQ(f.GetAvatarId(0), "s12-2010-05-01 10@20@30");
	EXPECT_STREQ(f.GetLastUpdateAvatar(0), "2010-05-01 10:20:30");
	EXPECT_STREQ(f.GetAvatarId(1), "12");
}
#endif
