#include "online/web/QuillonUserFriend.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRecord.h"
#include "online/web/QuillonRequestText.h"

QUILLON_NAMESPACE_BEGIN

QuillonUserFriend::QuillonUserFriend()
{
#if !QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
#endif
}

QuillonUserFriend::~QuillonUserFriend() { clearFriendsList(); }

int QuillonUserFriend::send(int fid, QuillonRequestText& text, const char* trace)
{
	QL_DEBUG_OUT(trace, text.Text());
	return SendText(fid, text);
}

int QuillonUserFriend::sendGetUserFriendsCount()
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 73, GetKGI(), QlText(GetUID()));
	return send(73, text, "QuillonUser::sendGetUserFriendsCount before String2Blob -> buffer = %s\n");
}

int QuillonUserFriend::sendGetUserFriends(int a, int c)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|a|%d|c|%d|", 61, GetKGI(), QlText(GetUID()), a, c);
	return send(61, text, "QuillonUser::sendGetUserFriends before String2Blob -> buffer = %s\n");
}

namespace
{
#if QUILLON_VIDO
// This build always names the other user under "n".
const bool flag = false;
#endif
const char* nameKey(bool set) { return set ? "un" : "n"; }
} // namespace

#if QUILLON_VIDO
int QuillonUserFriend::sendDelUserFriend(char* user)
#else
int QuillonUserFriend::sendDelUserFriend(char* user, bool flag)
#endif
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|%s|%s|", 60, GetKGI(), QlText(GetUID()), nameKey(flag), QlText(user));
	return send(60, text, "QuillonUser::sendDelUserFriend before String2Blob -> buffer = %s\n");
}

#if QUILLON_VIDO
int QuillonUserFriend::sendConfirmUserFriend(char* user, int accept)
#else
int QuillonUserFriend::sendConfirmUserFriend(char* user, int accept, bool flag)
#endif
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|%s|%s|c|%d|", 62, GetKGI(), QlText(GetUID()), nameKey(flag), QlText(user),
		accept ? 1 : 0);
	return send(62, text, "QuillonUser::sendConfirmUserFriend before String2Blob -> buffer = %s\n");
}

#if QUILLON_VIDO
int QuillonUserFriend::sendAddUserFriend(char* user, char* message)
#else
int QuillonUserFriend::sendAddUserFriend(char* user, char* message, bool flag)
#endif
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|%s|%s|", 59, GetKGI(), QlText(GetUID()), nameKey(flag), QlText(user));
	// the message goes straight into the request text, which refuses what does not fit
	if (message)
		text.Append("m|%s|", message);
	return send(59, text, "QuillonUser::sendAddUserFriend before String2Blob -> buffer = %s\n");
}

const QuillonUserFriend::Friend* QuillonUserFriend::at(int index) const
{
	if (index < 0 || index >= m_count || static_cast<size_t>(index) >= m_friends.size())
		return nullptr;
	return &m_friends[static_cast<size_t>(index)];
}

QuillonUserFriend::Friend* QuillonUserFriend::at(int index)
{
	return const_cast<Friend*>(static_cast<const QuillonUserFriend*>(this)->at(index));
}

char* QuillonUserFriend::GetUserNumber(int index)
{
	Friend* f = at(index);
	return f ? f->userNumber : nullptr;
}

char* QuillonUserFriend::GetName(int index)
{
	Friend* f = at(index);
	return f ? f->name : nullptr;
}

char* QuillonUserFriend::GetCountry(int index)
{
	Friend* f = at(index);
	return f ? f->country : nullptr;
}

double QuillonUserFriend::GetReputation(int index) const
{
	const Friend* f = at(index);
	return f ? f->reputation : -1.0;
}

int QuillonUserFriend::GetBadReputationCount(int index) const
{
	const Friend* f = at(index);
	return f ? f->badReputation : -1;
}

int QuillonUserFriend::GetGoodReputationCount(int index) const
{
	const Friend* f = at(index);
	return f ? f->goodReputation : -1;
}

int QuillonUserFriend::GetState(int index) const
{
	const Friend* f = at(index);
	return f ? f->state : -1;
}

char* QuillonUserFriend::GetCurrentGame(int index)
{
	Friend* f = at(index);
	return f ? f->currentGame : nullptr;
}

int QuillonUserFriend::GetTrophy(int index) const
{
	const Friend* f = at(index);
	return f ? f->trophy : -1;
}

int QuillonUserFriend::GetTotalTrophyScore(int index) const
{
	const Friend* f = at(index);
	return f ? f->totalTrophyScore : -1;
}

#if QUILLON_VIDO
char* QuillonUserFriend::GetCurrentLanguage(int index)
#else
char* QuillonUserFriend::GetLanguage(int index)
#endif
{
	Friend* f = at(index);
	return f ? f->language : nullptr;
}

#if QUILLON_VIDO
char* QuillonUserFriend::GetAvatarId(int index)
#else
char* QuillonUserFriend::GetAvatarKey(int index)
#endif
{
	Friend* f = at(index);
	return f ? f->avatarKey : nullptr;
}

#if QUILLON_VIDO
char* QuillonUserFriend::GetLastUpdateAvatar(int index)
#else
char* QuillonUserFriend::GetAvatarLastUpdate(int index)
#endif
{
	Friend* f = at(index);
	return f ? f->avatarLastUpdate : nullptr;
}

void QuillonUserFriend::clearFriendsList()
{
	m_friends.clear();
	m_friends.shrink_to_fit();
	m_count = 0;
}

void QuillonUserFriend::processFriendsList(char* payload)
{
	clearFriendsList();
	if (!payload || !payload[0])
		return;
	QuillonFieldCursor fields(payload);
	char head[256];
	fields.Skip();
	fields.Next(head, sizeof(head));
	// the count comes from the reply and sizes the list: bounded before use
	const int count = QlBoundListCount(QL_API_ATOI(head), "QuillonUserFriend");
	fields.Skip();
	m_count = count;
	if (count == 0)
		return;
	m_friends.resize(static_cast<size_t>(count));
	char record[512];
	char part[256];
	char number[128];
	for (Friend& f : m_friends)
	{
		fields.Next(record, sizeof(record));
		QuillonFieldCursor sub(record, '^');
		sub.Next(f.userNumber, sizeof(f.userNumber));
		sub.Next(f.name, sizeof(f.name));
		sub.Next(f.country, sizeof(f.country));
		sub.Next(part, sizeof(part));
		getValue(part, number, sizeof(number), 0, ',');
		f.reputation = QL_API_ATOF(number);
		getValue(part, number, sizeof(number), 1, ',');
		f.badReputation = QL_API_ATOI(number);
		getValue(part, number, sizeof(number), 2, ',');
		f.goodReputation = QL_API_ATOI(number);
		f.totalTrophyScore = QL_API_ATOI(sub.Next(number, sizeof(number)));
		f.state = QL_API_ATOI(sub.Next(number, sizeof(number)));
		sub.Next(f.currentGame, sizeof(f.currentGame));
		f.trophy = QL_API_ATOI(sub.Next(number, sizeof(number)));
		sub.Next(f.language, sizeof(f.language));
		sub.Next(f.avatarKey, sizeof(f.avatarKey));
		sub.Next(f.avatarLastUpdate, sizeof(f.avatarLastUpdate));
#if QUILLON_VIDO
		QlAdjustAvatarId(f.avatarKey, sizeof(f.avatarKey), f.avatarLastUpdate);
#endif
	}
}

int QuillonUserFriend::OnUpdateSuccess(int fid)
{
	int length = 0;
	char* payload = Rest(length);
	if (fid == 73)
	{
		clearFriendsList();
		char count[8];
		getValue(payload, count, sizeof(count), 0, '|');
		m_count = QL_API_ATOI(count);
	}
	else if (fid == 61)
		processFriendsList(payload);
	return QuillonWebComponent::OnUpdateSuccess(fid);
}

QUILLON_NAMESPACE_END
