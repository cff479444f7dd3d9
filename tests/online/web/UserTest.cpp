#include "online/port/QuillonDebug.h"
#include "online/web/QuillonUser.h"
#include "tests/online/support/ComponentRig.h"
#include "tools/writers/OnlineReplyWriter.h"

#if !QUILLON_VIDO
#include "online/xml/Rss.h"
#include "tools/writers/RssWriter.h"
#endif

#include <functional>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::OnlineReplyWriter;

namespace
{
typedef ComponentRig<QuillonUser> UserRig;

struct RequestCase
{
	std::function<int(QuillonUser&)> call;
	std::string sent;
};

void expectRequests(const std::vector<RequestCase>& cases)
{
	UserRig rig;
	for (size_t i = 0; i < cases.size(); ++i)
		EXPECT_EQ(rig.exchange("f|1|r|s|", [&] { return cases[i].call(rig.component); }), cases[i].sent)
			<< "case " << i;
}

char* text(const char* s) { return const_cast<char*>(s); }

const char kUserInfo[] = "k|7|k|p1|k|m1|k|1|k|FR|k|a1|k|t1|k|5|k|B|k|C|k|0|k|1990|k|12|k|3";
} // namespace

QL_TEST(User, AccountRequestsAndTheirRefusals)
{
	const std::string data(3000, 'D');
	int one[] = {12};
	int three[] = {1, 2, 3};
	std::vector<int> many(100, 1000000);
	std::string manyList;
	for (size_t i = 0; i < many.size(); ++i)
		manyList += (i ? "," : "") + std::to_string(many[i]);
	std::vector<RequestCase> cases = {
		{[](QuillonUser& u) { return u.sendChangePassword(text("bob"), text("pw"), text("n1"), text("n1")); },
			"GET f|50|i|77|u|bob|p|pw|np|n1|vp|n1|"},
		{[](QuillonUser& u) { return u.sendChangePassword(text("bob"), text("pw"), text("n1"), text("n2")); }, "refused 50"},
		{[](QuillonUser& u) { return u.sendChangePassword(text("bob"), nullptr, text("n1"), text("n1")); }, "refused 50"},
		{[](QuillonUser& u) { return u.sendChangeEmail(text("bob"), text("pw"), text("e2")); },
			"GET f|51|i|77|u|bob|p|pw|ne|e2|"},
		{[](QuillonUser& u) { return u.sendChangeEmail(text("bob"), text("pw"), nullptr); }, "refused 51"},
		{[](QuillonUser& u) { return u.sendRetrievalPassword(text("abc")); }, "GET f|52|i|77|u|abc|"},
		{[](QuillonUser& u) { return u.sendRetrievalPassword(nullptr); }, "refused 52"},
		{[](QuillonUser& u) { return u.sendGetCountry(text("bob"), text("al"), true); }, "GET f|53|i|77|u|bob|n|al|nf|1|"},
		{[](QuillonUser& u) { return u.sendGetCountry(text("bob"), nullptr, false); }, "GET f|53|i|77|u|bob|nf|0|"},
		{[](QuillonUser& u) { return u.sendGetCountry(nullptr, text("al"), false); }, "refused 53"},
		{[](QuillonUser& u) { return u.sendChangeCountry(text("bob"), text("pw"), text("DE")); },
			"GET f|54|i|77|u|bob|p|pw|nc|DE|"},
		{[](QuillonUser& u) { return u.sendChangeCountry(nullptr, text("pw"), text("DE")); }, "refused 54"},
		{[](QuillonUser& u) { return u.sendGetUsedApp(nullptr); }, "GET f|57|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUsedApp(text("al")); }, "GET f|57|i|77|u|al|"},
		{[](QuillonUser& u) { return u.sendSetUserStoreData(text("k1"), text("v")); }, "POST f|66|i|77|u|42|k|k1|d|v|"},
		// absent data is sent as the empty text
		{[](QuillonUser& u) { return u.sendSetUserStoreData(text("k1"), nullptr); }, "POST f|66|i|77|u|42|k|k1|d||"},
		{[](QuillonUser& u) { return u.sendSetUserStoreData(nullptr, text("v")); }, "refused 66"},
		{[](QuillonUser& u) { return u.sendDelUserStoreData(text("k1")); }, "GET f|72|i|77|u|42|k|k1|"},
		{[](QuillonUser& u) { return u.sendDelUserStoreData(nullptr); }, "refused 72"},
		{[](QuillonUser& u) { return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); },
			"refused 82"},
		{[](QuillonUser& u) { return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, 0, nullptr); },
			QUILLON_VIDO ? "GET f|82|i|77|u|42|sex|0|" : "GET f|82|i|77|u|42|sex|0"},
		{[](QuillonUser& u) {
			 return u.sendUpdateUserInfo(text("e"), 1, text("FR"), text("A"), text("B"), 1, text("1990"));
		 },
			"GET f|82|i|77|u|42|email|e|email_flag|1|country|FR|firstname|A|lastname|B|sex|1|birthday|1990|"},
		{[](QuillonUser& u) { return u.sendGetTrophyIcon(4); }, "GET f|84|i|77|u|42|t|4|"},
		{[&](QuillonUser& u) { return u.sendAwardTrophy(one, 1); }, "GET f|85|i|77|u|42|t|12|"},
		{[&](QuillonUser& u) { return u.sendAwardTrophy(three, 3); }, "GET f|85|i|77|u|42|t|1,2,3|"},
		// longer than the list's old 256 bytes: the request text takes it whole
		{[&](QuillonUser& u) { return u.sendAwardTrophy(many.data(), static_cast<int>(many.size())); },
			"GET f|85|i|77|u|42|t|" + manyList + "|"},
		{[&](QuillonUser& u) { return u.sendAwardTrophy(three, 0); }, "refused 85"},
		{[](QuillonUser& u) { return u.sendAwardTrophy(nullptr, 2); }, "refused 85"},
		{[](QuillonUser& u) { return u.sendGetGameTrophyList(-1); }, "GET f|86|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetGameTrophyList(5); }, "GET f|86|i|77|u|42|p|5|"},
		{[](QuillonUser& u) { return u.sendGetAdvRSS(-1); }, "POST f|88|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetAdvRSS(3); }, "POST f|88|i|77|u|42|p|3|"},
		{[](QuillonUser& u) { return u.sendGetAdvAttachment(9); }, "GET f|89|i|77|u|42|a|9|"},
		// a request that does not fit its buffer is refused whole
		{[&](QuillonUser& u) { return u.sendRetrievalPassword(text(data.c_str())); }, "refused 52"},
	};
	expectRequests(cases);
}

QL_TEST(User, ProfileRequestsNameTheOtherPlayerAsTheBuildDoes)
{
	std::vector<RequestCase> cases = {
#if QUILLON_VIDO
		{[](QuillonUser& u) { return u.sendGetUserUID(text("al")); }, "GET f|58|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserUID(nullptr); }, "refused 58"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(text("al"), 1, 2); }, "GET f|63|i|77|u|42|d|1|l|2|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(nullptr, 0, 0); }, "GET f|63|i|77|u|42|d|0|l|0|"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(nullptr, 0, -1); }, "refused 63"},
		{[](QuillonUser& u) { return u.sendGetUserState(nullptr); }, "GET f|64|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserState(text("al")); }, "GET f|64|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserStoreData(text("k1"), text("al")); }, "GET f|65|i|77|u|42|k|k1|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserStoreData(nullptr, text("al")); }, "refused 65"},
		{[](QuillonUser& u) { return u.sendGetReputation(text("al")); }, "GET f|67|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(text("al"), 1); }, "GET f|68|i|77|u|42|n|al|r|1|"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(text("al"), 3); }, "refused 68"},
		{[](QuillonUser& u) { return u.sendGetUserBestScore(text("al")); }, "GET f|69|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserInfo(nullptr); }, "GET f|81|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserInfo(text("al")); }, "GET f|81|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserGameTrophyList(5, text("al")); }, "GET f|87|i|77|u|42|p|5|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserGameTrophyList(-1, nullptr); }, "GET f|87|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserTrophy(nullptr); }, "GET f|79|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserTrophy(text("al")); }, "GET f|79|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendSetUserTrophy(3); }, "GET f|80|i|77|u|42|d|3|"},
#else
		{[](QuillonUser& u) { return u.sendGetUserUID(text("al"), true); }, "GET f|58|i|77|u|42|un|al|"},
		{[](QuillonUser& u) { return u.sendGetUserUID(text("al"), false); }, "GET f|58|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserUID(nullptr, true); }, "refused 58"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(text("al"), 1, 2, false); }, "GET f|63|i|77|u|42|d|1|l|2|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(nullptr, 0, 0, true); }, "GET f|63|i|77|u|42|d|0|l|0"},
		{[](QuillonUser& u) { return u.sendGetUserGameList(nullptr, -1, 0, true); }, "refused 63"},
		{[](QuillonUser& u) { return u.sendGetUserState(nullptr, true); }, "GET f|64|i|77|u|42"},
		{[](QuillonUser& u) { return u.sendGetUserState(text("al"), true); }, "GET f|64|i|77|u|42|un|al|"},
		{[](QuillonUser& u) { return u.sendGetUserStoreData(text("k1"), text("al"), false); },
			"GET f|65|i|77|u|42|k|k1|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserStoreData(text("k1"), nullptr, false); }, "GET f|65|i|77|u|42|k|k1"},
		{[](QuillonUser& u) { return u.sendGetUserStoreData(nullptr, text("al"), false); }, "refused 65"},
		{[](QuillonUser& u) { return u.sendGetReputation(text("al"), true); }, "GET f|67|i|77|u|42|un|al|"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(text("al"), 5, false); }, "GET f|68|i|77|u|42|n|al|r|5|"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(text("al"), 1, true); }, "GET f|68|i|77|u|42|un|al|r|1|"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(text("al"), 3, true); }, "refused 68"},
		{[](QuillonUser& u) { return u.sendPointUserReputation(nullptr, 5, true); }, "refused 68"},
		{[](QuillonUser& u) { return u.sendGetUserBestScore(nullptr, false); }, "GET f|69|i|77|u|42"},
		{[](QuillonUser& u) { return u.sendGetUserInfo(nullptr, false); }, "GET f|81|i|77|u|42"},
		{[](QuillonUser& u) { return u.sendGetUserInfo(text("al"), true); }, "GET f|81|i|77|u|42|un|al|"},
		{[](QuillonUser& u) { return u.sendGetUserAvatar(text("al"), false); }, "GET f|70|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendGetUserAvatar(nullptr, false); }, "GET f|70|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserGameTrophyList(5, text("al"), true); }, "GET f|87|i|77|u|42|p|5|un|al|"},
		{[](QuillonUser& u) { return u.sendGetUserGameTrophyList(-1, nullptr, false); }, "GET f|87|i|77|u|42"},
		{[](QuillonUser& u) { return u.sendSetUserState(2); }, "GET f|97|i|77|u|42|a|2|"},
		{[](QuillonUser& u) { return u.sendSetUserState(4); }, "refused 97"},
#endif
	};
	expectRequests(cases);
}

QL_TEST(User, RegistrationAndRequestsOfThisBuild)
{
	const std::string picture = "\"" + std::string(3000, 'B');
	const std::string longId = "s" + std::string(100, '1');
	std::vector<RequestCase> cases = {
#if QUILLON_VIDO
		{[](QuillonUser& u) {
			 return u.sendRegister(text("bob"), text("pw"), text("m@x"), text("FR"), true, nullptr, nullptr, nullptr);
		 },
			"GET f|11|i|77|u|bob|p|pw|e|m@x|c|FR|ef|1|o|1|l||"},
		{[](QuillonUser& u) {
			 return u.sendRegister(text("bob"), text("pw"), text("m@x"), text("FR"), false, text("dd"), text("en"),
				 text("U1"));
		 },
			"GET f|11|i|77|u|bob|p|pw|e|m@x|c|FR|ef|0|o|1|l|en|d|dd|udid|U1|"},
		{[](QuillonUser& u) {
			 return u.sendRegister(text("bob"), text("pw"), text("m@x"), nullptr, true, nullptr, nullptr, nullptr);
		 },
			"refused 11"},
		{[](QuillonUser& u) { return u.sendChangeUserName(text("bob"), text("pw"), text("rob")); },
			"GET f|14|i|77|u|bob|p|pw|nu|rob|o|1|"},
		{[](QuillonUser& u) { return u.sendChangeUserName(text("bob"), text("pw"), nullptr); }, "refused 14"},
		{[](QuillonUser& u) { return u.sendGetUserPhoto(nullptr); }, "GET f|70|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetUserPhoto(text("al")); }, "GET f|70|i|77|u|42|n|al|"},
		{[](QuillonUser& u) { return u.sendUploadUserPhoto(text("s7-1230")); }, "POST f|71|i|77|u|42|d|s7|"},
		{[](QuillonUser& u) { return u.sendUploadUserPhoto(text("a5-x")); }, "POST f|71|i|77|u|42|d|a5-x|"},
		{[&](QuillonUser& u) { return u.sendUploadUserPhoto(text(picture.c_str())); },
			"POST f|71|i|77|u|42|d|" + picture + "|"},
		{[&](QuillonUser& u) { return u.sendUploadUserPhoto(text(longId.c_str())); },
			"POST f|71|i|77|u|42|d|" + longId.substr(0, 63) + "|"},
		{[](QuillonUser& u) { return u.sendUploadUserPhoto(nullptr); }, "refused 71"},
		{[](QuillonUser& u) { return u.sendDownloadAvatar("s7-1230"); }, "GET f|101|i|77|u|42|d|s7|"},
		{[](QuillonUser& u) { return u.sendDownloadAvatar("a5-x"); }, "GET f|101|i|77|u|42|d|a5-x|"},
		{[&](QuillonUser& u) { return u.sendDownloadAvatar(picture.c_str()); },
			"GET f|101|i|77|u|42|d|" + picture.substr(0, 63) + "|"},
		// an absent id is the empty text: the request then ends in its own separator
		{[](QuillonUser& u) { return u.sendDownloadAvatar(nullptr); }, "GET f|101|i|77|u|42|d|"},
		{[](QuillonUser& u) { return u.sendDelCustomAvatar("s7-1230"); }, "GET f|102|i|77|u|42|d|s7-1230|"},
		{[](QuillonUser& u) { return u.sendDelCustomAvatar(nullptr); }, "GET f|102|i|77|u|42|d|"},
		{[](QuillonUser& u) { return u.sendGetAvatarList(); }, "GET f|103|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetGameIcon(-1); }, "GET f|90|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetGameIcon(4); }, "GET f|90|i|77|u|42|p|4|"},
		{[](QuillonUser& u) { return u.sendGetAttention(); }, "GET f|99|i|77|u|42|"},
		// before login as after it: the fixed user id of the service
		{[](QuillonUser& u) { return u.sendGetGeneralCondition("en"); }, "GET f|98|i|77|u|24990|l|en|"},
#else
		{[](QuillonUser& u) {
			 return u.sendRegister(text("bob"), text("pw"), text("m@x"), text("FR"), true, false, nullptr);
		 },
			"GET f|11|i|77|u|bob|p|pw|e|m@x|c|FR|ef|1|o|0"},
		{[](QuillonUser& u) {
			 return u.sendRegister(text("bob"), text("pw"), text("m@x"), text("FR"), false, true, text("dd"));
		 },
			"GET f|11|i|77|u|bob|p|pw|e|m@x|c|FR|ef|0|o|1|d|dd|"},
		{[](QuillonUser& u) { return u.sendRegister(nullptr, text("pw"), text("m@x"), text("FR"), true, true, nullptr); },
			"refused 11"},
		{[](QuillonUser& u) { return u.sendChangeUserName(text("bob"), text("pw"), text("rob"), true); },
			"GET f|14|i|77|u|bob|p|pw|nu|rob|o|1|"},
		{[](QuillonUser& u) { return u.sendChangeUserName(text("bob"), nullptr, text("rob"), true); }, "refused 14"},
		{[&](QuillonUser& u) { return u.sendUploadUserAvatar(text(picture.c_str())); },
			"POST f|71|i|77|u|42|d|" + picture + "|"},
		{[](QuillonUser& u) { return u.sendUploadUserAvatar(nullptr); }, "refused 71"},
		{[](QuillonUser& u) { return u.sendDownloadUserAvatar(text("k1")); }, "GET f|101|i|77|u|42|d|k1|"},
		{[](QuillonUser& u) { return u.sendDownloadUserAvatar(nullptr); }, "GET f|101|i|77|u|42|d||"},
		{[](QuillonUser& u) { return u.sendDelUserAvatar(text("k1")); }, "GET f|102|i|77|u|42|d|k1|"},
		{[](QuillonUser& u) { return u.sendDelUserAvatar(nullptr); }, "refused 102"},
		{[](QuillonUser& u) { return u.sendGetUserAvatarList(); }, "GET f|103|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetGameIcon(-1, nullptr); }, "GET f|90|i|77|u|42|"},
		{[](QuillonUser& u) { return u.sendGetGameIcon(4, text("Game")); }, "GET f|90|i|77|u|42|p|4|pn|Game|"},
		{[](QuillonUser& u) { return u.sendGetChatWarning(); }, "GET f|99|i|77|u|42|"},
#endif
	};
	expectRequests(cases);
}

QL_TEST(User, PasswordsNeverReachTheTrace)
{
	UserRig rig;
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	rig.exchange("f|50|r|s|", [&] {
		return rig.component.sendChangePassword(text("bob"), text("secret1"), text("secret2"), text("secret2"));
	});
	rig.exchange("f|51|r|s|", [&] { return rig.component.sendChangeEmail(text("bob"), text("secret1"), text("e")); });
	QL_DEBUG_SET_ENABLED(false);
	const std::string trace = testing::internal::GetCapturedStdout();
	EXPECT_EQ(trace.find("secret"), std::string::npos) << trace;
	EXPECT_NE(trace.find("QuillonUser::sendChangePassword before String2Blob -> buffer = f|50|i|77|u|bob|p|****|np|****|vp|****|"),
		std::string::npos)
		<< trace;
	EXPECT_EQ(rig.server.decoded(0), "f|50|i|77|u|bob|p|secret1|np|secret2|vp|secret2|");
}

QL_TEST(User, ReadsTheUserInformation)
{
	for (const std::string prefix : {"", "n|p2|"})
	{
		UserRig rig;
		rig.receive(OnlineReplyWriter::success(81, prefix + kUserInfo));
		QuillonUser& u = rig.component;
#if QUILLON_VIDO
		EXPECT_EQ(u.getUserNumber(), 7);
		EXPECT_STREQ(u.getAvatarId(), "a1");
		EXPECT_STREQ(u.getAvatarUpdateTime(), "t1");
#else
		EXPECT_STREQ(u.getUserNumber(), "7");
		EXPECT_STREQ(u.getUserAvatarKey(), "a1");
		EXPECT_STREQ(u.getUserAvatarLastUpdate(), "t1");
#endif
		EXPECT_STREQ(u.getUserName(), "p1");
		EXPECT_STREQ(u.getEmail(), "m1");
		EXPECT_EQ(u.getEmailFlag(), 1);
		EXPECT_STREQ(u.getCountry(), "FR");
		EXPECT_EQ(u.getUserReputation(), 5.0);
		EXPECT_STREQ(u.getFirstName(), "B");
		EXPECT_STREQ(u.getLastName(), "C");
		EXPECT_EQ(u.getSex(), 0);
		EXPECT_STREQ(u.getBirthday(), "1990");
		EXPECT_EQ(u.getOnlineTime(), 12);
		EXPECT_EQ(u.getTotalTrophy(), 3);
		EXPECT_STREQ(u.getOtherUserName(), prefix.empty() ? nullptr : "p2");
		// the observer hears of the reply after the record holds it
		EXPECT_EQ(rig.observer.calls.back(), "success 81 " + std::to_string(prefix.size() + sizeof(kUserInfo) - 1) +
				" " + prefix + kUserInfo);

		u.clearUserInformation();
		EXPECT_EQ(u.getUserName(), nullptr);
		EXPECT_EQ(u.getTotalTrophy(), 0);
		EXPECT_EQ(u.getUserReputation(), 5.0);
	}
}

QL_TEST(User, ReplyValuesAreCutAtTheirCapacity)
{
	UserRig rig;
	const std::string name(40, 'N'), mail(300, 'M'), other(40, 'O');
	rig.receive(OnlineReplyWriter::success(81, "n|" + other + "|k|7|k|" + name + "|k|" + mail + "|k|1"));
	EXPECT_EQ(std::string(rig.component.getUserName()), name.substr(0, 15));
	EXPECT_EQ(std::string(rig.component.getEmail()), mail.substr(0, 127));
	EXPECT_EQ(std::string(rig.component.getOtherUserName()), other.substr(0, QUILLON_VIDO ? 15 : 31));
	rig.receive(OnlineReplyWriter::success(69, "n|" + other + "|12"));
	EXPECT_EQ(std::string(rig.component.getOtherUserName()), other.substr(0, QUILLON_VIDO ? 15 : 14));
	EXPECT_EQ(rig.component.getUserBestScore(), 12);
	// a character across the capacity is left out whole
	rig.receive(OnlineReplyWriter::success(81, "n|x|k|7|k|" + std::string(14, 'N') + "\xC3\xA9|k|" + std::string(126, 'M') +
		"\xE2\x82\xAC|k|1"));
	EXPECT_EQ(std::string(rig.component.getUserName()), std::string(14, 'N'));
	EXPECT_EQ(std::string(rig.component.getEmail()), std::string(126, 'M'));
	// the game list's count follows from the payload's length: bounded
	std::string many;
	for (int i = 0; i < 5000; ++i)
		many += "1^A^1|";
	rig.receive(OnlineReplyWriter::success(63, many));
	EXPECT_EQ(rig.component.getNumberUserGameList(), kQlMaxListCount);
	EXPECT_STREQ(rig.component.getUserGameName(kQlMaxListCount - 1), "A");
}

QL_TEST(User, ReadsStateGameListsReputationAndScores)
{
	UserRig rig;
	QuillonUser& u = rig.component;
	EXPECT_EQ(u.getUserBestScore(), -1);
	EXPECT_EQ(u.getCurrentGameTrophy(), -1);

#if QUILLON_VIDO
	rig.receive(OnlineReplyWriter::success(64, "x|2|a|12^G^7"));
	EXPECT_EQ(u.getCurrentUserState(), 0);
	EXPECT_EQ(u.getCurrentGamePID(), nullptr);
	rig.receive(OnlineReplyWriter::success(64, "t|2|a|12^G^7"));
#else
	rig.receive(OnlineReplyWriter::success(64, "t|1|k|away"));
	EXPECT_EQ(u.getCurrentUserState(), 0);
	EXPECT_STREQ(u.getStatusText(), "away");
	EXPECT_EQ(u.getCurrentGamePID(), nullptr);
	rig.receive(OnlineReplyWriter::success(64, "t|2|k|busy|a|12^G^7"));
	EXPECT_STREQ(u.getStatusText(), "busy");
#endif
	EXPECT_EQ(u.getCurrentUserState(), 1);
	EXPECT_STREQ(u.getCurrentGamePID(), "12");
	EXPECT_STREQ(u.getCurrentGameName(), "G");
	EXPECT_EQ(u.getCurrentGameTrophy(), 7);

	rig.receive(OnlineReplyWriter::success(63, "1^A^3|2^B^0"));
	ASSERT_EQ(u.getNumberUserGameList(), 2);
	EXPECT_STREQ(u.getUserGamePID(1), "2");
	EXPECT_STREQ(u.getUserGameName(0), "A");
	EXPECT_EQ(u.getUserGameTrophy(0), 3);
	for (int outside : {-1, 2, 3})
	{
		EXPECT_EQ(u.getUserGamePID(outside), nullptr);
		EXPECT_EQ(u.getUserGameName(outside), nullptr);
		EXPECT_EQ(u.getUserGameTrophy(outside), -1);
	}
	// a failed reply keeps the list
	rig.receive(OnlineReplyWriter::failure(63, 5));
	EXPECT_EQ(u.getNumberUserGameList(), 2);
	rig.receive(OnlineReplyWriter::success(63, "n|p2|1^A^3|2^B^0"));
	ASSERT_EQ(u.getNumberUserGameList(), 3);
	EXPECT_STREQ(u.getUserGamePID(2), "");
	EXPECT_EQ(u.getUserGameTrophy(2), 0);
	EXPECT_STREQ(u.getOtherUserName(), "p2");

	rig.receive(OnlineReplyWriter::success(67, "4.5,2,9"));
	EXPECT_EQ(u.getUserReputation(), 4.5);
	EXPECT_EQ(u.getUserBadReputationCount(), 2);
	EXPECT_EQ(u.getUserGoodReputationCount(), 9);
	// an empty reputation payload changes nothing; the other-user name still goes
	rig.receive(OnlineReplyWriter::success(67, ""));
	EXPECT_EQ(u.getUserReputation(), 4.5);
	EXPECT_EQ(u.getOtherUserName(), nullptr);

	rig.receive(OnlineReplyWriter::success(69, "n|p3|1234"));
	EXPECT_EQ(u.getUserBestScore(), 1234);
	EXPECT_STREQ(u.getOtherUserName(), "p3");

	const std::string stored(3000, 'S');
	rig.receive(OnlineReplyWriter::success(65, "n|p4|" + stored + "|more"));
	EXPECT_EQ(std::string(u.getUserData()), stored);
	rig.receive(OnlineReplyWriter::success(53, "x|DE"));
	EXPECT_STREQ(u.getCountry(), "DE");
	rig.receive(OnlineReplyWriter::success(90, "d|ICON|t|pngpngpng|n|5"));
	EXPECT_STREQ(u.getGameIconData(), "ICON");
	EXPECT_STREQ(u.getGameIconType(), "pngpngp");
	EXPECT_EQ(u.getGameIconNumber(), 5);

	rig.receive(OnlineReplyWriter::failure(11, 48) + "u|" + std::string(30, 'T') + "|");
	EXPECT_EQ(std::string(u.getRegisterUserName()), std::string(QUILLON_VIDO ? 16 : 14, 'T'));
	EXPECT_EQ(rig.observer.calls.back(), "failure 11 48");
	rig.receive(OnlineReplyWriter::failure(11, 47) + "u|other|");
	EXPECT_EQ(std::string(u.getRegisterUserName()), std::string(QUILLON_VIDO ? 16 : 14, 'T'));
}

#if QUILLON_VIDO
QL_TEST(User, CustomAvatarIdsCarryTheirUpdateTime)
{
	UserRig rig;
	QuillonUser& u = rig.component;
	rig.receive(OnlineReplyWriter::success(70, "d|s7|t|1230"));
	EXPECT_STREQ(u.getAvatarId(), "s7-1230");
	EXPECT_STREQ(u.getAvatarUpdateTime(), "1230");
	rig.receive(OnlineReplyWriter::success(70, "n|p2|d|s7|t|12:30"));
	EXPECT_STREQ(u.getOtherUserName(), "p2");
	EXPECT_STREQ(u.getOtherUserAvatar(), "s7-12@30");
	EXPECT_STREQ(u.getOtherUserAvatarTime(), "12:30");
	EXPECT_STREQ(u.getAvatarId(), "s7-1230");
	// an id with its time is cut at the id's room
	rig.receive(OnlineReplyWriter::success(70, "d|s" + std::string(50, '1') + "|t|" + std::string(50, '2')));
	EXPECT_EQ(std::string(u.getAvatarId()), "s" + std::string(50, '1') + "-" + std::string(11, '2'));

	rig.receive(OnlineReplyWriter::success(81, "k|7|k|p1|k|m|k|0|k|FR|k|s9|k|2010-05-01 10:20"));
	EXPECT_STREQ(u.getAvatarId(), "s9-2010-05-01 10@20");

	rig.receive(OnlineReplyWriter::success(103, "a5^0910^1|s7^1230^0"));
	ASSERT_EQ(u.getNumberAvatarList(), 2);
	EXPECT_STREQ(u.getUserAvatarId(0), "a5");
	EXPECT_STREQ(u.getUserAvatarUpdateTime(0), "0910");
	EXPECT_EQ(u.getUserAvatarState(0), 1);
	EXPECT_STREQ(u.getUserAvatarId(1), "s7-1230");
	EXPECT_EQ(u.getUserAvatarState(2), -1);
	EXPECT_EQ(u.getUserAvatarId(-1), nullptr);
	u.clearUserAvatarList();
	EXPECT_EQ(u.getNumberAvatarList(), 0);

	rig.receive(OnlineReplyWriter::success(79, "n|p5|7"));
	EXPECT_EQ(u.getUserTrophy(), 7);
	EXPECT_EQ(u.getAttention(), nullptr);
	rig.receive(OnlineReplyWriter::success(99, "Be|careful"));
	EXPECT_STREQ(u.getAttention(), "Be|careful");
	u.setUserNumber("31");
	EXPECT_EQ(u.getUserNumber(), 31);
	u.setTotalTrophy(9);
	EXPECT_EQ(u.getTotalTrophy(), 9);
	EXPECT_STREQ(u.setPassword(text("pw")), "pw");
	EXPECT_STREQ(u.getPassword(), "pw");
}
#else
QL_TEST(User, ReadsAvatarsNoticesAndIcons)
{
	UserRig rig;
	QuillonUser& u = rig.component;
	const struct
	{
		int fid;
		const char* payload;
		const char* key;
		const char* lastUpdate;
	} avatars[] = {
		{70, "d|k1|t|t1", "k1", "t1"},
		{70, "n|p2|d|k1|t|t1", "k1", "t1"},
		{70, "x|t|t1", nullptr, "t1"},
		{70, "", nullptr, nullptr},
		{71, "avatar|k1|lastupdate|t1", "k1", "t1"},
		{71, "x|k1", nullptr, nullptr},
	};
	for (const auto& c : avatars)
	{
		rig.receive(OnlineReplyWriter::success(c.fid, c.payload));
		EXPECT_STREQ(u.getUserAvatarKey(), c.key) << c.payload;
		EXPECT_STREQ(u.getUserAvatarLastUpdate(), c.lastUpdate) << c.payload;
	}
	rig.receive(OnlineReplyWriter::success(101, "n|p2|DATA"));
	EXPECT_STREQ(u.getUserAvatarData(), "DATA");
	EXPECT_STREQ(u.getOtherUserName(), "p2");
	rig.receive(OnlineReplyWriter::success(101, "RAW"));
	EXPECT_STREQ(u.getUserAvatarData(), "RAW");

	rig.receive(OnlineReplyWriter::success(103, "k1^u1^2|k2^u2^0"));
	ASSERT_EQ(u.getNumberAvatarList(), 2);
	EXPECT_STREQ(u.getAvatarKey(1), "k2");
	EXPECT_STREQ(u.getAvatarLastUpdate(0), "u1");
	EXPECT_EQ(u.getAvatarStatus(0), 2);
	EXPECT_EQ(u.getAvatarStatus(2), 0);
	EXPECT_EQ(u.getAvatarKey(-1), nullptr);

	const struct
	{
		int fid;
		std::function<const char*()> get;
	} wholes[] = {
		{99, [&] { return u.getChatWarning(); }},
		{84, [&] { return u.getTrophyIcon(); }},
		{89, [&] { return u.getAdvAttachment(); }},
		{58, [&] { return u.getUserUID(); }},
	};
	for (const auto& c : wholes)
	{
		rig.receive(OnlineReplyWriter::success(c.fid, "a|b|c"));
		EXPECT_STREQ(c.get(), "a|b|c") << c.fid;
	}
	// an empty user-id reply keeps the empty text, the others nothing
	rig.receive(OnlineReplyWriter::success(58, ""));
	EXPECT_STREQ(u.getUserUID(), "");
	rig.receive(OnlineReplyWriter::success(99, ""));
	EXPECT_EQ(u.getChatWarning(), nullptr);
}

QL_TEST(User, AdvertisingFeedsAccumulateChannels)
{
	UserRig rig;
	kvtest::RssWriter feed;
	feed.items = 2;
	rig.receive(OnlineReplyWriter::success(88, feed.build()));
	rig.receive(OnlineReplyWriter::success(88, feed.build()));
	// a reply without an rss element adds nothing
	rig.receive(OnlineReplyWriter::success(88, "<feed><channel/></feed>"));
	const rss& r = rig.component.getAdvRSS();
	ASSERT_EQ(r.channels.size(), 2u);
	EXPECT_EQ(r.channels[1].title, "Channel 0");
	ASSERT_EQ(r.channels[1].items.size(), 2u);
	EXPECT_EQ(r.channels[1].items[1].width, "width 0.1");
	EXPECT_EQ(r.channels[0].description, "About &amp; more 0");
}
#endif
