#ifndef ONLINE_WEB_QUILLON_USER_H_INCLUDED
#define ONLINE_WEB_QUILLON_USER_H_INCLUDED

// The user component: account requests, the player's own profile and those of
// other players (state, game list, avatar, reputation, best score, stored data),
// avatars, trophies, game icons and, in the game's build, the advertising feed.
// Success replies it understands are read into its record before the observer
// hears of them.

#include "online/web/QuillonRecord.h"
#include "online/web/QuillonWebComponent.h"

#include <memory>
#include <vector>

#if !QUILLON_VIDO
struct rss;
#endif

QUILLON_NAMESPACE_BEGIN

class QuillonUser : public QuillonWebComponent
{
public:
	QuillonUser();
	~QuillonUser() override;

	int OnUpdateSuccess(int fid) override;
	int OnUpdateFailure(int fid) override;

	// Account requests: "u" is the user name given.
#if QUILLON_VIDO
	int sendRegister(char* user, char* password, char* email, char* country, bool emailFlag, char* d, char* language,
		char* udid);
	int sendChangeUserName(char* user, char* password, char* newUser);
#else
	int sendRegister(char* user, char* password, char* email, char* country, bool emailFlag, bool o, char* d);
	int sendChangeUserName(char* user, char* password, char* newUser, bool o);
#endif
	int sendChangePassword(char* user, char* password, char* newPassword, char* verifyPassword);
	int sendChangeEmail(char* user, char* password, char* newEmail);
	int sendRetrievalPassword(char* user);
	int sendGetCountry(char* user, char* name, bool nf);
	int sendChangeCountry(char* user, char* password, char* newCountry);
	int sendGetUsedApp(char* user);

	// Profiles. In the game's build the flag sends the other player's name under
	// "un" (set) or "n" (clear); the community UI's build always uses "n".
#if QUILLON_VIDO
	int sendGetUserUID(char* name);
	int sendGetUserGameList(char* name, int d, int l);
	int sendGetUserState(char* name);
	int sendGetUserStoreData(char* key, char* name);
	int sendGetReputation(char* name);
	int sendPointUserReputation(char* name, int points);
	int sendGetUserBestScore(char* name);
	int sendGetUserInfo(char* name);
	int sendGetUserGameTrophyList(int pid, char* name);
#else
	int sendGetUserUID(char* name, bool flag);
	int sendGetUserGameList(char* name, int d, int l, bool flag);
	int sendGetUserState(char* name, bool flag);
	int sendGetUserStoreData(char* key, char* name, bool flag);
	int sendGetReputation(char* name, bool flag);
	int sendPointUserReputation(char* name, int points, bool flag);
	int sendGetUserBestScore(char* name, bool flag);
	int sendGetUserInfo(char* name, bool flag);
	int sendGetUserGameTrophyList(int pid, char* name, bool flag);
	int sendGetUserAvatar(char* name, bool flag);
	int sendSetUserState(int state);
#endif
	int sendSetUserStoreData(char* key, char* data);
	int sendDelUserStoreData(char* key);
	//! A text absent or an integer -1 is not sent; at least one value is needed.
	int sendUpdateUserInfo(char* email, int emailFlag, char* country, char* firstName, char* lastName, int sex,
		char* birthday);

	// Avatars, trophies, games, advertising and notices.
#if QUILLON_VIDO
	int sendGetUserPhoto(char* name);
	int sendUploadUserPhoto(char* avatarId);
	int sendDownloadAvatar(const char* avatarId);
	int sendDelCustomAvatar(const char* avatarId);
	int sendGetAvatarList();
	int sendGetGameIcon(int pid);
	int sendGetGeneralCondition(const char* language);
	int sendGetAttention();
	int sendGetUserTrophy(char* name);
	int sendSetUserTrophy(int trophies);
#else
	int sendUploadUserAvatar(char* data);
	int sendDownloadUserAvatar(char* key);
	int sendDelUserAvatar(char* key);
	int sendGetUserAvatarList();
	int sendGetGameIcon(int pid, char* productName);
	int sendGetChatWarning();
#endif
	int sendGetTrophyIcon(int trophy);
	int sendAwardTrophy(int* trophies, int count);
	int sendGetGameTrophyList(int pid);
	int sendGetAdvRSS(int pid);
	int sendGetAdvAttachment(int attachment);

	// The record.
	const char* getUserName() const { return m_userName.get(); }
	const char* getPassword() const { return m_password.get(); }
	//! Replaces the stored password with a copy and returns the copy.
	char* setPassword(char* password);
	const char* getEmail() const { return m_email.get(); }
	int getEmailFlag() const { return m_emailFlag ? 1 : 0; }
	const char* getCountry() const { return m_country.get(); }
	double getUserReputation() const { return m_reputation; }
	int getUserBadReputationCount() const { return m_badReputation; }
	int getUserGoodReputationCount() const { return m_goodReputation; }
	const char* getFirstName() const { return m_firstName.get(); }
	const char* getLastName() const { return m_lastName.get(); }
	int getSex() const { return m_sex ? 1 : 0; }
	const char* getBirthday() const { return m_birthday.get(); }
	int getOnlineTime() const { return m_onlineTime; }
	int getTotalTrophy() const { return m_totalTrophy; }
	int getUserBestScore() const { return m_bestScore; }
	int getCurrentUserState() const { return m_state ? 1 : 0; }
	const char* getCurrentGamePID() const { return m_currentGamePID.get(); }
	const char* getCurrentGameName() const { return m_currentGameName.get(); }
	int getCurrentGameTrophy() const { return m_currentGameTrophy; }
	int getNumberUserGameList() const { return static_cast<int>(m_games.size()); }
	const char* getUserGamePID(int index) const;
	const char* getUserGameName(int index) const;
	int getUserGameTrophy(int index) const;
	int getNumberAvatarList() const { return static_cast<int>(m_avatars.size()); }
	const char* getUserData() const { return m_userData.get(); }
	const char* getOtherUserName() const { return m_otherUserName.get(); }
	const char* getGameIconData() const { return m_gameIcon.get(); }
	const char* getGameIconType() const { return m_gameIconType.get(); }
	int getGameIconNumber() const { return m_gameIconNumber; }
	const char* getRegisterUserName() const { return m_registerUserName.get(); }
#if QUILLON_VIDO
	//! The user number as a decimal integer; 0 when there is none.
	int getUserNumber() const;
	void setUserNumber(const char* number);
	void setTotalTrophy(int total) { m_totalTrophy = total; }
	const char* getAvatarId() const { return m_avatarId.get(); }
	//! The current avatar id after a change the service accepted.
	void setAvatarId(const char* id);
	const char* getAvatarUpdateTime() const { return m_avatarTime.get(); }
	const char* getOtherUserAvatar() const { return m_otherAvatar.get(); }
	const char* getOtherUserAvatarTime() const { return m_otherAvatarTime.get(); }
	const char* getAttention() const { return m_attention.get(); }
	int getUserTrophy() const { return m_userTrophy; }
	const char* getUserAvatarId(int index) const;
	const char* getUserAvatarUpdateTime(int index) const;
	int getUserAvatarState(int index) const;
	void clearUserAvatarList() { m_avatars.clear(); }
#else
	const char* getUserNumber() const { return m_userNumber.get(); }
	const char* getStatusText() const { return m_statusText.get(); }
	const char* getUserAvatarKey() const { return m_avatarKey.get(); }
	const char* getUserAvatarLastUpdate() const { return m_avatarLastUpdate.get(); }
	const char* getUserAvatarData() const { return m_avatarData.get(); }
	const char* getAvatarKey(int index) const;
	const char* getAvatarLastUpdate(int index) const;
	int getAvatarStatus(int index) const;
	const char* getChatWarning() const { return m_notice.get(); }
	const char* getTrophyIcon() const { return m_trophyIcon.get(); }
	const char* getAdvAttachment() const { return m_attachment.get(); }
	const char* getUserUID() const { return m_userUID.get(); }
	//! The channels of every feed reply so far.
	const rss& getAdvRSS() const { return *m_rss; }
	void clearAvatarList() { m_avatars.clear(); }
#endif

	void clearUserInformation();
	void clearUserState();
	void clearUserGameList();

	// Readers of the success payloads.
	void processUserInformation(const char* payload);
	void processUserState(const char* payload);
	void processUserGameList(const char* payload);
	void processUserAvatarList(const char* payload);
	void processUserData(const char* payload);
	void processUserReputation(const char* payload);
	void processUserBestScore(const char* payload);
	void processUserAvatar(const char* payload);
	void processUserGameIcon(const char* payload);
#if QUILLON_VIDO
	void processUserTrophy(const char* payload);
	void processUserAttention(const char* payload);
#else
	void processUploadAvatar(const char* payload);
	void processDownloadAvatar(const char* payload);
	void processUserChatWarning(const char* payload);
	void processUserTrophyIcon(const char* payload);
	void processRssAttachment(const char* payload);
	void processGetADV_RSS(const char* payload, int length);
#endif

private:
	struct Game
	{
		QlOwnedText pid;
		QlOwnedText name;
		int trophies = 0;
	};
	struct Avatar
	{
		QlOwnedText key;
		QlOwnedText lastUpdate;
		int status = 0;
	};

	//! The request head "f|fid|i|kgi|u|uid" with the session user id.
	void head(QuillonRequestText& text, int fid, bool closed = true) const;
	//! Sends the text after tracing it as "QuillonUser::<operation> before String2Blob -> buffer = ...".
	int send(int fid, QuillonRequestText& text, const char* operation, bool post = false);
	//! For requests that carry a password: the traced text shows it masked.
	int sendSecret(int fid, QuillonRequestText& text, QuillonRequestText& shown, const char* operation);
	int refuse(int fid);
	//! The name prefix: when field 0 is "n", field 1 is the other player's name;
	//! the index of the reply's first own field.
	int readNamePrefix(const char* payload, int capacity);

	QlOwnedText m_userNumber;
	QlOwnedText m_userName;
	QlOwnedText m_password;
	QlOwnedText m_email;
	bool m_emailFlag = false;
	QlOwnedText m_country;
	double m_reputation = 0.0;
	int m_badReputation = 0;
	int m_goodReputation = 0;
	QlOwnedText m_firstName;
	QlOwnedText m_lastName;
	bool m_sex = false;
	QlOwnedText m_birthday;
	int m_onlineTime = 0;
	int m_totalTrophy = 0;
	int m_bestScore = -1;
	bool m_state = false;
	QlOwnedText m_currentGamePID;
	QlOwnedText m_currentGameName;
	int m_currentGameTrophy = -1;
	std::vector<Game> m_games;
	std::vector<Avatar> m_avatars;
	QlOwnedText m_userData;
	QlOwnedText m_otherUserName;
	QlOwnedText m_gameIcon;
	QlOwnedText m_gameIconType;
	int m_gameIconNumber = 0;
	QlOwnedText m_registerUserName;
#if QUILLON_VIDO
	QlOwnedText m_avatarId;
	QlOwnedText m_avatarTime;
	QlOwnedText m_otherAvatar;
	QlOwnedText m_otherAvatarTime;
	QlOwnedText m_attention;
	int m_userTrophy = 0;
#else
	QlOwnedText m_statusText;
	QlOwnedText m_avatarKey;
	QlOwnedText m_avatarLastUpdate;
	QlOwnedText m_avatarData;
	QlOwnedText m_notice;
	QlOwnedText m_trophyIcon;
	QlOwnedText m_attachment;
	QlOwnedText m_userUID;
	std::unique_ptr<rss> m_rss;
#endif
};

QUILLON_NAMESPACE_END

#endif
