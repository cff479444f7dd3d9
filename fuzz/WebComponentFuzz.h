// Shared by the web component fuzz targets of the two builds of the online
// client (the including unit picks the build): reply bodies through the readers
// of the user, friends, messages and (game build) leaderboard components. The
// first byte picks the component and function id (bits 0-5, modulo the size of
// the table below), an error status (bit 6) and a reply without header (bit 7);
// the rest is the payload. After every reply the lists are checked against
// their cap and every getter is read at the list's edges, each text within its
// room; a broken rule aborts.
#ifndef KV_FUZZ_WEB_COMPONENT_FUZZ_H_INCLUDED
#define KV_FUZZ_WEB_COMPONENT_FUZZ_H_INCLUDED

#include "online/port/QuillonDebug.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonObserver.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"
#if !QUILLON_VIDO
#include "online/web/QuillonLeaderboard.h"
#include "online/xml/Rss.h"
#endif
#include "tests/online/support/QuietObserver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if QUILLON_VIDO
using namespace vido;
#endif

namespace
{
// Hands a reply to a component as its HTTP object would, then lets it read it.
template <class Component>
class Fed : public Component
{
public:
	void feed(std::string& reply)
	{
		this->m_http->SetResponseData(&reply[0], static_cast<int>(reply.size()));
		this->OnUpdateParse();
	}
};

enum Kind
{
	USER,
	FRIENDS,
	MESSAGES,
	LEADERBOARD
};

struct Pick
{
	Kind kind;
	int fid;
};

// One table for both builds, so that a seed picks the same reply in each; a
// component or reply that a build lacks reads nothing there.
const Pick kPicks[] = {{USER, 11}, {USER, 53}, {USER, 58}, {USER, 63}, {USER, 64}, {USER, 65}, {USER, 67},
	{USER, 69}, {USER, 70}, {USER, 71}, {USER, 79}, {USER, 81}, {USER, 84}, {USER, 88}, {USER, 89}, {USER, 90},
	{USER, 99}, {USER, 101}, {USER, 103}, {FRIENDS, 61}, {FRIENDS, 73}, {MESSAGES, 74}, {MESSAGES, 75},
	{MESSAGES, 76}, {MESSAGES, 91}, {MESSAGES, 92}, {MESSAGES, 93}, {LEADERBOARD, 0}, {LEADERBOARD, 12},
	{LEADERBOARD, 13}, {LEADERBOARD, 8888}};

void require(bool rule)
{
	if (!rule)
		std::abort();
}

// A text getter's answer: none, or a terminated text shorter than its room.
void within(const char* text, size_t room)
{
	if (text)
		require(std::strlen(text) < room);
}

// The indexes where a getter's bounds matter.
template <class Visit>
void edges(int count, Visit visit)
{
	for (int i : {-1, 0, count - 1, count, count + 1})
		visit(i);
}

void checkUser(QuillonUser& u)
{
	require(u.getNumberUserGameList() <= kQlMaxListCount);
	require(u.getNumberAvatarList() <= kQlMaxListCount);
	edges(u.getNumberUserGameList(), [&](int i) {
		within(u.getUserGamePID(i), SIZE_MAX);
		within(u.getUserGameName(i), SIZE_MAX);
		u.getUserGameTrophy(i);
	});
	edges(u.getNumberAvatarList(), [&](int i) {
#if QUILLON_VIDO
		within(u.getUserAvatarId(i), 128);
		within(u.getUserAvatarUpdateTime(i), 128);
		u.getUserAvatarState(i);
#else
		within(u.getAvatarKey(i), SIZE_MAX);
		within(u.getAvatarLastUpdate(i), SIZE_MAX);
		u.getAvatarStatus(i);
#endif
	});
	within(u.getCountry(), 128);
#if QUILLON_VIDO
	within(u.getOtherUserName(), 16);
	within(u.getAvatarId(), 128);
	within(u.getOtherUserAvatar(), 64);
	within(u.getOtherUserAvatarTime(), 64);
	within(u.getRegisterUserName(), 17);
	within(u.getAttention(), SIZE_MAX);
#else
	within(u.getOtherUserName(), 32);
	within(u.getStatusText(), SIZE_MAX);
	size_t items = 0;
	for (const channel& c : u.getAdvRSS().channels)
		items += c.items.size();
	require(items < (size_t(1) << 30));
#endif
}

void checkFriends(QuillonUserFriend& f)
{
	const bool list = f.GetName(0) != nullptr;
	if (list)
		require(f.GetFriendsCount() <= kQlMaxListCount);
	edges(f.GetFriendsCount(), [&](int i) {
		within(f.GetUserNumber(i), 128);
		within(f.GetName(i), 128);
		within(f.GetCountry(i), 128);
		within(f.GetCurrentGame(i), 128);
		f.GetReputation(i);
		f.GetBadReputationCount(i);
		f.GetGoodReputationCount(i);
		f.GetState(i);
		f.GetTrophy(i);
		f.GetTotalTrophyScore(i);
#if QUILLON_VIDO
		within(f.GetCurrentLanguage(i), 10);
		within(f.GetAvatarId(i), 64);
		within(f.GetLastUpdateAvatar(i), 32);
#else
		within(f.GetLanguage(i), 3);
		within(f.GetAvatarKey(i), 32);
		within(f.GetAvatarLastUpdate(i), 32);
#endif
	});
}

void checkMessages(QuillonMessage& m)
{
	require(m.getMsgListCount() <= kQlMaxListCount);
	edges(m.getMsgListCount(), [&](int i) {
		m.getMsgID(i);
		m.getMsgType(i);
		m.getMsgReadState(i);
		within(m.getMsgTitle(i), QUILLON_VIDO ? 256 : 128);
		within(m.getMsgSender(i), 128);
		within(m.getMsgSenderNumber(i), 128);
		within(m.getMsgCreatedTime(i), 128);
#if !QUILLON_VIDO
		within(m.getMsgDesUserNumberList(i), 128);
		within(m.getMsgDesUserNameList(i), 128);
		for (int n : {-1, 0, 1, 200})
		{
			char* name = m.getMsgDesUserName(i, n);
			within(name, 16);
			delete[] name;
			char* number = m.getMsgDesUserNumber(i, n);
			within(number, 16);
			delete[] number;
		}
#endif
	});
	m.getCurrentMsgPosition();
	for (int t : {1, 2, 4, 8, 16, 32})
		for (int c = 0; c < 3; ++c)
			m.getMsgCount(t, c);
}

#if !QUILLON_VIDO
void checkLeaderboard(QuillonLeaderboard& l)
{
	require(l.getLeaderboardSize() <= kQlMaxListCount);
	edges(l.getLeaderboardSize(), [&](int i) {
		within(l.getLeaderboardEntryPlayerName(i), 64);
		within(l.getLeaderboardEntryPlayerCountry(i), 64);
		l.getLeaderboardEntryPlayerPosition(i);
		l.getLeaderboardEntryPlayerScore(i);
		l.getLeaderboardEntryPlayerScoreData(i);
		char* name = nullptr;
		int position = 0, score = 0, n = 0;
		int* data = nullptr;
		l.getLeaderboardEntry(i, name, position, score, data, n);
	});
	within(l.getCurrentPlayerLeaderboardCountry(), 64);
}
#endif

// A fresh component per input: the feed only ever grows, and an input should
// replay alone as it ran.
template <class Component, class Check>
void run(std::string& reply, Check check)
{
	static QuietObserver observer;
	Fed<Component> c;
	c.RegisterObserver(&observer);
	c.feed(reply);
	check(c);
	// a second reply read over the first one's lists
	c.feed(reply);
	check(c);
}
} // namespace

inline void fuzzWebComponents(const uint8_t* data, size_t size)
{
	if (size == 0)
		return;
	static const bool quiet = [] {
		QL_DEBUG_SET_ENABLED(false);
		return true;
	}();
	(void)quiet;
	const uint8_t pick = data[0];
	const Pick& p = kPicks[(pick & 0x3F) % (sizeof(kPicks) / sizeof(kPicks[0]))];
	std::string reply;
	if (!(pick & 0x80))
		reply = "f|" + std::to_string(p.fid) + ((pick & 0x40) ? "|r|e|" : "|r|s|");
	reply.append(reinterpret_cast<const char*>(data + 1), size - 1);
	switch (p.kind)
	{
	case USER:
		run<QuillonUser>(reply, checkUser);
		break;
	case FRIENDS:
		run<QuillonUserFriend>(reply, checkFriends);
		break;
	case MESSAGES:
		run<QuillonMessage>(reply, checkMessages);
		break;
	case LEADERBOARD:
#if !QUILLON_VIDO
		run<QuillonLeaderboard>(reply, checkLeaderboard);
#endif
		break;
	}
}

#endif
