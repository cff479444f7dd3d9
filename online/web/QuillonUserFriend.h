#ifndef ONLINE_WEB_QUILLON_USER_FRIEND_H_INCLUDED
#define ONLINE_WEB_QUILLON_USER_FRIEND_H_INCLUDED

// The friends component: asks for the number of friends and their list, and
// sends friend requests, their answers and removals. The last list received is
// kept per friend and read by index.

#include "online/web/QuillonWebComponent.h"

#include <vector>

QUILLON_NAMESPACE_BEGIN

class QuillonUserFriend : public QuillonWebComponent
{
public:
	QuillonUserFriend();
	~QuillonUserFriend() override;

	int OnUpdateSuccess(int fid) override;

	int sendGetUserFriendsCount();
	int sendGetUserFriends(int a, int c);
#if QUILLON_VIDO
	int sendDelUserFriend(char* user);
	int sendConfirmUserFriend(char* user, int accept);
	int sendAddUserFriend(char* user, char* message);
#else
	//! The flag names the other user under "un" (set) or "n" (clear).
	int sendDelUserFriend(char* user, bool flag);
	int sendConfirmUserFriend(char* user, int accept, bool flag);
	int sendAddUserFriend(char* user, char* message, bool flag);
#endif

	int GetFriendsCount() const { return m_count; }
	// Outside the list, or with no list: null, or -1 (-1.0 for the reputation).
	char* GetUserNumber(int index);
	char* GetName(int index);
	char* GetCountry(int index);
	double GetReputation(int index) const;
	int GetBadReputationCount(int index) const;
	int GetGoodReputationCount(int index) const;
	int GetState(int index) const;
	char* GetCurrentGame(int index);
	int GetTrophy(int index) const;
	int GetTotalTrophyScore(int index) const;
#if QUILLON_VIDO
	char* GetCurrentLanguage(int index);
	char* GetAvatarId(int index);
	char* GetLastUpdateAvatar(int index);
#else
	char* GetLanguage(int index);
	char* GetAvatarKey(int index);
	char* GetAvatarLastUpdate(int index);
#endif

	void clearFriendsList();
	void processFriendsList(char* payload);

private:
	struct Friend
	{
		char userNumber[128];
		char name[128];
		char country[128];
		double reputation;
		int badReputation;
		int goodReputation;
		int state;
		char currentGame[128];
		int trophy;
		int totalTrophyScore;
		char language[QUILLON_VIDO ? 10 : 3];
		char avatarKey[QUILLON_VIDO ? 64 : 32];
		char avatarLastUpdate[32];
	};

	int send(int fid, QuillonRequestText& text, const char* trace);
	//! The friend at index, or null outside the list.
	const Friend* at(int index) const;
	Friend* at(int index);

	int m_count = 0;
	std::vector<Friend> m_friends;
};

QUILLON_NAMESPACE_END

#endif
