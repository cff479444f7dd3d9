#include "online/web/QuillonUser.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRequestText.h"

#if !QUILLON_VIDO
#include "online/xml/Rss.h"
#include "online/xml/SlimXml.h"
#endif

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
#if QUILLON_VIDO
// Every reply that names another player keeps the name in 16 bytes.
constexpr int kOtherNameSize = 16;
constexpr int kOtherNameLongSize = 16;
constexpr int kRegisterNameSize = 17;
#else
constexpr int kOtherNameSize = 15;
// user-info and game-list replies keep the name in 32 bytes
constexpr int kOtherNameLongSize = 32;
constexpr int kRegisterNameSize = 15;
#endif

bool isEmpty(const char* payload) { return !payload || !payload[0]; }

bool equals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

//! Field index of the payload, cut to size bytes.
char* field(const char* payload, int index, char* out, int size)
{
	getValue(payload, out, size, index, '|');
	return out;
}

#if QUILLON_VIDO
//! An avatar id handed back to the service: cut to 63 characters, and a custom
//! id (first character 's') at its first '-', where its update time begins.
void avatarIdToSend(const char* id, char (&out)[64])
{
	QlCopyInto(out, sizeof(out), QlText(id));
	if (out[0] == 's')
		if (char* dash = std::strchr(out, '-'))
			*dash = 0;
}
#endif
} // namespace

QuillonUser::QuillonUser()
{
#if !QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
	m_rss.reset(new rss);
#endif
}

QuillonUser::~QuillonUser()
{
	clearUserGameList();
	clearUserState();
	clearUserInformation();
#if QUILLON_VIDO
	clearUserAvatarList();
#else
	clearAvatarList();
#endif
}

// ---------------------------------------------------------------- requests

void QuillonUser::head(QuillonRequestText& text, int fid, bool closed) const
{
	text.Append(closed ? "f|%d|i|%lu|u|%s|" : "f|%d|i|%lu|u|%s", fid, GetKGI(), QlText(GetUID()));
}

int QuillonUser::send(int fid, QuillonRequestText& text, const char* operation, bool post)
{
	QL_DEBUG_OUT("QuillonUser::%s before String2Blob -> buffer = %s\n", operation, text.Text());
	return SendText(fid, text, post);
}

int QuillonUser::sendSecret(int fid, QuillonRequestText& text, QuillonRequestText& shown, const char* operation)
{
	QL_DEBUG_OUT("QuillonUser::%s before String2Blob -> buffer = %s\n", operation, shown.Text());
	m_secretQuery = true;
	const int sent = SendText(fid, text);
	m_secretQuery = false;
	return sent;
}

int QuillonUser::refuse(int fid)
{
	NotifyFailure(fid, -100);
	return 0;
}

#if QUILLON_VIDO
int QuillonUser::sendRegister(char* user, char* password, char* email, char* country, bool emailFlag, char* d,
	char* language, char* udid)
{
	if (!user || !password || !email || !country)
		return refuse(11);
	auto build = [&](QuillonRequestText& text, const char* shownPassword) {
		text.Append("f|%d|i|%lu|u|%s|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", 11, GetKGI(), user, shownPassword, email,
			country, emailFlag ? 1 : 0, QlText(language));
		if (d)
			text.Append("d|%s|", d);
		if (udid)
			text.Append("udid|%s|", udid);
	};
	QuillonRequestText text, shown;
	build(text, password);
	build(shown, kHiddenPassword);
	return sendSecret(11, text, shown, "sendRegister");
}

int QuillonUser::sendChangeUserName(char* user, char* password, char* newUser)
{
	if (!user || !password || !newUser)
		return refuse(14);
	QuillonRequestText text, shown;
	text.Append("f|%d|i|%lu|u|%s|p|%s|nu|%s|o|1", 14, GetKGI(), user, password, newUser);
	shown.Append("f|%d|i|%lu|u|%s|p|%s|nu|%s|o|1", 14, GetKGI(), user, kHiddenPassword, newUser);
	return sendSecret(14, text, shown, "sendChangeUserName");
}
#else
int QuillonUser::sendRegister(char* user, char* password, char* email, char* country, bool emailFlag, bool o, char* d)
{
	if (!user || !password || !email || !country)
		return refuse(11);
	auto build = [&](QuillonRequestText& text, const char* shownPassword) {
		text.Append("f|%d|i|%lu|u|%s|p|%s|e|%s|c|%s|ef|%d|o|%d", 11, GetKGI(), user, shownPassword, email, country,
			emailFlag ? 1 : 0, o ? 1 : 0);
		if (d)
			text.Append("|d|%s|", d);
	};
	QuillonRequestText text, shown;
	build(text, password);
	build(shown, kHiddenPassword);
	return sendSecret(11, text, shown, "sendRegister");
}

int QuillonUser::sendChangeUserName(char* user, char* password, char* newUser, bool o)
{
	if (!user || !password || !newUser)
		return refuse(14);
	QuillonRequestText text, shown;
	text.Append("f|%d|i|%lu|u|%s|p|%s|nu|%s|o|%d|", 14, GetKGI(), user, password, newUser, o ? 1 : 0);
	shown.Append("f|%d|i|%lu|u|%s|p|%s|nu|%s|o|%d|", 14, GetKGI(), user, kHiddenPassword, newUser, o ? 1 : 0);
	return sendSecret(14, text, shown, "sendChangeUserName");
}
#endif

int QuillonUser::sendChangePassword(char* user, char* password, char* newPassword, char* verifyPassword)
{
	if (!user || !password || !newPassword || !verifyPassword || QL_API_STRCMP(newPassword, verifyPassword) != 0)
		return refuse(50);
	QuillonRequestText text, shown;
	text.Append("f|%d|i|%lu|u|%s|p|%s|np|%s|vp|%s|", 50, GetKGI(), user, password, newPassword, verifyPassword);
	shown.Append("f|%d|i|%lu|u|%s|p|%s|np|%s|vp|%s|", 50, GetKGI(), user, kHiddenPassword, kHiddenPassword,
		kHiddenPassword);
	return sendSecret(50, text, shown, "sendChangePassword");
}

int QuillonUser::sendChangeEmail(char* user, char* password, char* newEmail)
{
	if (!user || !password || !newEmail)
		return refuse(51);
	QuillonRequestText text, shown;
	text.Append("f|%d|i|%lu|u|%s|p|%s|ne|%s|", 51, GetKGI(), user, password, newEmail);
	shown.Append("f|%d|i|%lu|u|%s|p|%s|ne|%s|", 51, GetKGI(), user, kHiddenPassword, newEmail);
	return sendSecret(51, text, shown, "sendChangeEmail");
}

int QuillonUser::sendRetrievalPassword(char* user)
{
	if (!user)
		return refuse(52);
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 52, GetKGI(), user);
	return send(52, text, "sendRetrievalPassword");
}

int QuillonUser::sendGetCountry(char* user, char* name, bool nf)
{
	if (!user)
		return refuse(53);
	QuillonRequestText text;
	if (name)
		text.Append("f|%d|i|%lu|u|%s|n|%s|nf|%d|", 53, GetKGI(), user, name, nf ? 1 : 0);
	else
		text.Append("f|%d|i|%lu|u|%s|nf|%d|", 53, GetKGI(), user, nf ? 1 : 0);
	return send(53, text, "sendGetCountry");
}

int QuillonUser::sendChangeCountry(char* user, char* password, char* newCountry)
{
	if (!user || !password || !newCountry)
		return refuse(54);
	QuillonRequestText text, shown;
	text.Append("f|%d|i|%lu|u|%s|p|%s|nc|%s|", 54, GetKGI(), user, password, newCountry);
	shown.Append("f|%d|i|%lu|u|%s|p|%s|nc|%s|", 54, GetKGI(), user, kHiddenPassword, newCountry);
	return sendSecret(54, text, shown, "sendChangeCountry");
}

int QuillonUser::sendGetUsedApp(char* user)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 57, GetKGI(), user ? user : QlText(GetUID()));
	return send(57, text, "sendGetUsedApp");
}

namespace
{
// The key of another player's name: "un" for a set flag, else "n".
const char* nameKey(bool flag) { return flag ? "un" : "n"; }
} // namespace

// The community UI's build takes no flag: its requests always name under "n".
#if QUILLON_VIDO
#define QL_NAME_FLAG false
#else
#define QL_NAME_FLAG flag
#endif

#if QUILLON_VIDO
int QuillonUser::sendGetUserUID(char* name)
#else
int QuillonUser::sendGetUserUID(char* name, bool flag)
#endif
{
	if (!name)
		return refuse(58);
	QuillonRequestText text;
	head(text, 58);
	text.Append("%s|%s|", nameKey(QL_NAME_FLAG), name);
	return send(58, text, "sendGetUserUID");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserGameList(char* name, int d, int l)
#else
int QuillonUser::sendGetUserGameList(char* name, int d, int l, bool flag)
#endif
{
	if (d < 0 || l < 0)
		return refuse(63);
	QuillonRequestText text;
	head(text, 63);
	text.Append("d|%d|l|%d", d, l);
	if (name)
		text.Append("|%s|%s|", nameKey(QL_NAME_FLAG), name);
	return send(63, text, "sendGetUserGameList");
}

namespace
{
// The requests whose head is followed by an optional other player's name.
void headAndName(QuillonRequestText& text, int fid, unsigned long kgi, const char* uid, const char* name, bool flag)
{
	text.Append("f|%d|i|%lu|u|%s", fid, kgi, QlText(uid));
	if (name)
		text.Append("|%s|%s|", nameKey(flag), name);
}
} // namespace

#if QUILLON_VIDO
int QuillonUser::sendGetUserState(char* name)
#else
int QuillonUser::sendGetUserState(char* name, bool flag)
#endif
{
	QuillonRequestText text;
	headAndName(text, 64, GetKGI(), GetUID(), name, QL_NAME_FLAG);
	return send(64, text, "sendGetUserState");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserStoreData(char* key, char* name)
#else
int QuillonUser::sendGetUserStoreData(char* key, char* name, bool flag)
#endif
{
	if (!key)
		return refuse(65);
	QuillonRequestText text;
	head(text, 65);
	text.Append("k|%s", key);
	if (name)
		text.Append("|%s|%s|", nameKey(QL_NAME_FLAG), name);
	return send(65, text, "sendGetUserStoreData");
}

int QuillonUser::sendSetUserStoreData(char* key, char* data)
{
	if (!key)
		return refuse(66);
	QuillonRequestText text;
	head(text, 66);
	text.Append("k|%s|d|%s|", key, QlText(data));
	QL_DEBUG_OUT("QuillonUser::sendSetUserStoreData before String2Blob -> buffer length = %d\n", text.Length());
	return SendText(66, text, true);
}

#if QUILLON_VIDO
int QuillonUser::sendGetReputation(char* name)
#else
int QuillonUser::sendGetReputation(char* name, bool flag)
#endif
{
	QuillonRequestText text;
	headAndName(text, 67, GetKGI(), GetUID(), name, QL_NAME_FLAG);
	return send(67, text, "sendGetReputation");
}

#if QUILLON_VIDO
int QuillonUser::sendPointUserReputation(char* name, int points)
#else
int QuillonUser::sendPointUserReputation(char* name, int points, bool flag)
#endif
{
	if (!name || (points != 1 && points != 5))
		return refuse(68);
	QuillonRequestText text;
	head(text, 68);
	text.Append("%s|%s|r|%d|", nameKey(QL_NAME_FLAG), name, points);
	return send(68, text, "sendPointUserReputation");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserBestScore(char* name)
#else
int QuillonUser::sendGetUserBestScore(char* name, bool flag)
#endif
{
	QuillonRequestText text;
	headAndName(text, 69, GetKGI(), GetUID(), name, QL_NAME_FLAG);
	return send(69, text, "sendGetUserBestScore");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserInfo(char* name)
#else
int QuillonUser::sendGetUserInfo(char* name, bool flag)
#endif
{
	QuillonRequestText text;
	headAndName(text, 81, GetKGI(), GetUID(), name, QL_NAME_FLAG);
	return send(81, text, "sendGetUserInfo");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserGameTrophyList(int pid, char* name)
#else
int QuillonUser::sendGetUserGameTrophyList(int pid, char* name, bool flag)
#endif
{
	QuillonRequestText text;
	head(text, 87, false);
	if (pid != -1)
		text.Append("|p|%d", pid);
	if (name)
		text.Append("|%s|%s|", nameKey(QL_NAME_FLAG), name);
	return send(87, text, "sendGetUserGameTrophyList");
}

#undef QL_NAME_FLAG

int QuillonUser::sendDelUserStoreData(char* key)
{
	if (!key)
		return refuse(72);
	QuillonRequestText text;
	head(text, 72);
	text.Append("k|%s|", key);
	return send(72, text, "sendDelUserStoreData");
}

int QuillonUser::sendUpdateUserInfo(char* email, int emailFlag, char* country, char* firstName, char* lastName,
	int sex, char* birthday)
{
	if (!email && emailFlag == -1 && !country && !firstName && !lastName && sex == -1 && !birthday)
		return refuse(82);
	QuillonRequestText text;
	head(text, 82, false);
	if (email)
		text.Append("|email|%s", email);
	if (emailFlag != -1)
		text.Append("|email_flag|%d", emailFlag);
	if (country)
		text.Append("|country|%s", country);
	if (firstName)
		text.Append("|firstname|%s", firstName);
	if (lastName)
		text.Append("|lastname|%s", lastName);
	if (sex != -1)
		text.Append("|sex|%d", sex);
	if (birthday)
		text.Append("|birthday|%s|", birthday);
	return send(82, text, "sendUpdateUserInfo");
}

#if QUILLON_VIDO
int QuillonUser::sendGetUserPhoto(char* name)
{
	QuillonRequestText text;
	headAndName(text, 70, GetKGI(), GetUID(), name, false);
	return send(70, text, "sendGetUserPhoto");
}

int QuillonUser::sendUploadUserPhoto(char* avatarId)
{
	if (!avatarId)
		return refuse(71);
	// a new picture goes whole; a custom id chosen from the list goes without its time
	char custom[64];
	avatarIdToSend(avatarId, custom);
	const char* id = avatarId[0] == 's' ? custom : avatarId;
	QuillonRequestText text(QL_API_STRLEN(avatarId) + 128);
	head(text, 71);
	text.Append("d|%s|", id);
	QL_DEBUG_OUT("QuillonUser::sendUploadUserPhoto before String2Blob -> buffer length = %d\n", text.Length());
	return SendText(71, text, true);
}

int QuillonUser::sendDownloadAvatar(const char* avatarId)
{
	char id[64];
	avatarIdToSend(avatarId, id);
	QuillonRequestText text;
	head(text, 101);
	text.Append("d|%s", id);
	return send(101, text, "sendDownloadAvatar");
}

int QuillonUser::sendDelCustomAvatar(const char* avatarId)
{
	QuillonRequestText text;
	head(text, 102);
	text.Append("d|%s", QlText(avatarId));
	return send(102, text, "sendDelCustomAvatar");
}

int QuillonUser::sendGetAvatarList()
{
	QuillonRequestText text;
	head(text, 103, false);
	return send(103, text, "sendGetAvatarList");
}

int QuillonUser::sendGetGameIcon(int pid)
{
	QuillonRequestText text;
	head(text, 90);
	if (pid != -1)
		text.Append("p|%d|", pid);
	return send(90, text, "sendGetGameIcon");
}

int QuillonUser::sendGetGeneralCondition(const char* language)
{
	// sent before login: the service's fixed user id stands for the player
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|l|%s|", 98, GetKGI(), "24990", QlText(language));
	return send(98, text, "sendGetGeneralCondition");
}

int QuillonUser::sendGetAttention()
{
	QuillonRequestText text;
	head(text, 99);
	return send(99, text, "sendGetAttention");
}

int QuillonUser::sendGetUserTrophy(char* name)
{
	QuillonRequestText text;
	headAndName(text, 79, GetKGI(), GetUID(), name, false);
	return send(79, text, "sendGetUserTrophy");
}

int QuillonUser::sendSetUserTrophy(int trophies)
{
	QuillonRequestText text;
	head(text, 80);
	text.Append("d|%d|", trophies);
	return send(80, text, "sendSetUserTrophy");
}
#else
int QuillonUser::sendGetUserAvatar(char* name, bool flag)
{
	QuillonRequestText text;
	head(text, 70);
	if (name)
		text.Append("%s|%s|", nameKey(flag), name);
	return send(70, text, "sendGetUserAvatar");
}

int QuillonUser::sendSetUserState(int state)
{
	if (state != 2 && state != 3)
		return refuse(97);
	QuillonRequestText text;
	head(text, 97);
	text.Append("a|%d|", state);
	return send(97, text, "sendSetUserState");
}

int QuillonUser::sendUploadUserAvatar(char* data)
{
	if (!data)
		return refuse(71);
	QuillonRequestText text(QL_API_STRLEN(data) + 128);
	head(text, 71);
	text.Append("d|%s|", data);
	QL_DEBUG_OUT("QuillonUser::sendUploadUserAvatar before String2Blob -> buffer length = %d\n", text.Length());
	return SendText(71, text, true);
}

int QuillonUser::sendDownloadUserAvatar(char* key)
{
	QuillonRequestText text;
	head(text, 101);
	text.Append("d|%s|", QlText(key));
	return send(101, text, "sendDownloadUserAvatar");
}

int QuillonUser::sendDelUserAvatar(char* key)
{
	if (!key)
		return refuse(102);
	QuillonRequestText text;
	head(text, 102);
	text.Append("d|%s|", key);
	return send(102, text, "sendDelUserAvatar");
}

int QuillonUser::sendGetUserAvatarList()
{
	QuillonRequestText text;
	head(text, 103);
	return send(103, text, "sendGetUserAvatarList");
}

int QuillonUser::sendGetGameIcon(int pid, char* productName)
{
	QuillonRequestText text;
	head(text, 90);
	if (pid != -1)
		text.Append("p|%d|", pid);
	if (productName)
		text.Append("pn|%s|", productName);
	return send(90, text, "sendGetGameIcon");
}

int QuillonUser::sendGetChatWarning()
{
	QuillonRequestText text;
	head(text, 99);
	return send(99, text, "sendGetChatWarning");
}
#endif

int QuillonUser::sendGetTrophyIcon(int trophy)
{
	QuillonRequestText text;
	head(text, 84);
	text.Append("t|%d|", trophy);
	return send(84, text, "sendGetTrophyIcon");
}

int QuillonUser::sendAwardTrophy(int* trophies, int count)
{
	if (!trophies || count <= 0)
		return refuse(85);
	QuillonRequestText text;
	head(text, 85);
	text.Append("t|");
	// the list goes straight into the request text, which refuses what does not fit
	for (int i = 0; i < count; ++i)
		text.Append(i ? ",%d" : "%d", trophies[i]);
	text.Append("|");
	return send(85, text, "sendAwardTrophy");
}

int QuillonUser::sendGetGameTrophyList(int pid)
{
	QuillonRequestText text;
	head(text, 86);
	if (pid != -1)
		text.Append("p|%d|", pid);
	return send(86, text, "sendGetGameTrophyList");
}

int QuillonUser::sendGetAdvRSS(int pid)
{
	QuillonRequestText text;
	head(text, 88);
	if (pid != -1)
		text.Append("p|%d|", pid);
	return send(88, text, "sendGetAdvRSS", true);
}

int QuillonUser::sendGetAdvAttachment(int attachment)
{
	QuillonRequestText text;
	head(text, 89);
	text.Append("a|%d|", attachment);
	return send(89, text, "sendGetAdvAttachment");
}

// ---------------------------------------------------------------- record

char* QuillonUser::setPassword(char* password)
{
	m_password = QlKeepWhole(password);
	return m_password.get();
}

const char* QuillonUser::getUserGamePID(int index) const
{
	return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].pid.get() : nullptr;
}

const char* QuillonUser::getUserGameName(int index) const
{
	return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].name.get() : nullptr;
}

int QuillonUser::getUserGameTrophy(int index) const
{
	return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].trophies : -1;
}

#if QUILLON_VIDO
int QuillonUser::getUserNumber() const { return m_userNumber ? QL_API_ATOI(m_userNumber.get()) : 0; }

void QuillonUser::setUserNumber(const char* number) { m_userNumber = QlKeepWhole(number); }

void QuillonUser::setAvatarId(const char* id) { m_avatarId = QlKeepWhole(id); }

const char* QuillonUser::getUserAvatarId(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].key.get() : nullptr;
}

const char* QuillonUser::getUserAvatarUpdateTime(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].lastUpdate.get()
													   : nullptr;
}

int QuillonUser::getUserAvatarState(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].status : -1;
}
#else
const char* QuillonUser::getAvatarKey(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].key.get() : nullptr;
}

const char* QuillonUser::getAvatarLastUpdate(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].lastUpdate.get()
													   : nullptr;
}

int QuillonUser::getAvatarStatus(int index) const
{
	return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].status : 0;
}
#endif

void QuillonUser::clearUserInformation()
{
	m_userNumber.reset();
	m_userName.reset();
	m_email.reset();
	m_country.reset();
	m_firstName.reset();
	m_lastName.reset();
	m_birthday.reset();
#if QUILLON_VIDO
	m_avatarId.reset();
	m_avatarTime.reset();
#else
	m_otherUserName.reset();
	m_avatarKey.reset();
	m_avatarLastUpdate.reset();
#endif
	m_onlineTime = 0;
	m_totalTrophy = 0;
	m_emailFlag = false;
	m_sex = false;
}

void QuillonUser::clearUserState()
{
	m_currentGamePID.reset();
	m_currentGameName.reset();
#if !QUILLON_VIDO
	m_statusText.reset();
	m_otherUserName.reset();
#endif
	m_currentGameTrophy = -1;
	m_state = false;
}

void QuillonUser::clearUserGameList()
{
	m_games.clear();
#if !QUILLON_VIDO
	m_otherUserName.reset();
#endif
}

// ---------------------------------------------------------------- replies

int QuillonUser::readNamePrefix(const char* payload, int capacity)
{
	char token[kQlTokenSize];
	if (!equals(field(payload, 0, token, sizeof(token)), "n"))
		return 0;
	m_otherUserName = QlKeep(field(payload, 1, token, sizeof(token)), capacity);
	return 2;
}

void QuillonUser::processUserInformation(const char* payload)
{
	clearUserInformation();
	if (isEmpty(payload))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(readNamePrefix(payload, kOtherNameLongSize) + 1);
	char token[kQlTokenSize];
	// the values stand behind their keys, every second field
	auto value = [&]() {
		fields.Next(token, sizeof(token));
		fields.Skip();
		return token;
	};
	m_userNumber = QlKeep(value(), 16);
	m_userName = QlKeep(value(), 16);
	m_email = QlKeep(value(), 128);
	m_emailFlag = QL_API_ATOI(value()) != 0;
	m_country = QlKeep(value(), 128);
#if QUILLON_VIDO
	char id[128];
	QlCopyInto(id, sizeof(id), value());
	m_avatarTime = QlKeep(value(), 128);
	QlAdjustAvatarId(id, sizeof(id), m_avatarTime.get());
	m_avatarId = QlKeepWhole(id);
#else
	m_avatarKey = QlKeep(value(), 128);
	m_avatarLastUpdate = QlKeep(value(), 128);
#endif
	m_reputation = QL_API_ATOI(value());
	m_firstName = QlKeep(value(), 128);
	m_lastName = QlKeep(value(), 128);
	m_sex = QL_API_ATOI(value()) != 0;
	m_birthday = QlKeep(value(), 128);
	m_onlineTime = QL_API_ATOI(value());
	m_totalTrophy = QL_API_ATOI(value());
}

namespace
{
// The current game: '^' fields product id, name and trophies.
void readGame(const char* text, QlOwnedText& pid, QlOwnedText& name, int& trophies)
{
	char part[128];
	getValue(text, part, sizeof(part), 0, '^');
	pid = QlKeep(part, 128);
	getValue(text, part, sizeof(part), 1, '^');
	name = QlKeep(part, 128);
	getValue(text, part, 8, 2, '^');
	trophies = QL_API_ATOI(part);
}
} // namespace

void QuillonUser::processUserState(const char* payload)
{
	clearUserState();
	if (isEmpty(payload))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(readNamePrefix(payload, kOtherNameSize));
	char token[kQlTokenSize];
#if QUILLON_VIDO
	if (!equals(fields.Next(token, sizeof(token)), "t"))
		return;
	m_state = QL_API_ATOI(fields.Next(token, sizeof(token))) != 1;
	if (!m_state || !equals(fields.Next(token, sizeof(token)), "a"))
		return;
#else
	if (equals(fields.Next(token, sizeof(token)), "t"))
		m_state = QL_API_ATOI(fields.Next(token, sizeof(token))) != 1;
	fields.Skip();
	m_statusText = QlKeep(fields.Next(token, sizeof(token)), 16);
	if (!m_state || !equals(fields.Next(token, sizeof(token)), "a"))
		return;
#endif
	readGame(fields.Next(token, sizeof(token)), m_currentGamePID, m_currentGameName, m_currentGameTrophy);
}

void QuillonUser::processUserGameList(const char* payload)
{
	clearUserGameList();
	if (isEmpty(payload))
		return;
	const int start = readNamePrefix(payload, kOtherNameLongSize);
	const int count = QlBoundListCount(QlCountFields(payload, '|') - (start ? 1 : 0), "QuillonUser game list");
	m_games.resize(static_cast<size_t>(count));
	QuillonFieldCursor fields(payload);
	fields.Seek(start);
	char entry[512];
	for (Game& game : m_games)
		readGame(fields.Next(entry, sizeof(entry)), game.pid, game.name, game.trophies);
}

void QuillonUser::processUserAvatarList(const char* payload)
{
	m_avatars.clear();
	if (isEmpty(payload))
		return;
	const int count = QlBoundListCount(QlCountFields(payload, '|'), "QuillonUser avatar list");
	m_avatars.resize(static_cast<size_t>(count));
	QuillonFieldCursor fields(payload);
#if QUILLON_VIDO
	char entry[256];
	char id[128];
	char time[128];
	char state[8];
	for (Avatar& avatar : m_avatars)
	{
		fields.Next(entry, sizeof(entry));
		getValue(entry, id, sizeof(id), 0, '^');
		getValue(entry, time, sizeof(time), 1, '^');
		getValue(entry, state, sizeof(state), 2, '^');
		QlAdjustAvatarId(id, sizeof(id), time);
		avatar.key = QlKeepWhole(id);
		avatar.lastUpdate = QlKeepWhole(time);
		avatar.status = QL_API_ATOI(state);
	}
#else
	char entry[128];
	char part[32];
	for (Avatar& avatar : m_avatars)
	{
		fields.Next(entry, sizeof(entry));
		getValue(entry, part, sizeof(part), 0, '^');
		avatar.key = QlKeep(part, 32);
		getValue(entry, part, sizeof(part), 1, '^');
		avatar.lastUpdate = QlKeep(part, 32);
		getValue(entry, part, sizeof(part), 2, '^');
		avatar.status = QL_API_ATOI(part);
	}
#endif
}

void QuillonUser::processUserData(const char* payload)
{
	m_userData.reset();
	if (isEmpty(payload))
		return;
	// as long as the payload: the stored data is never cut
	char* data = nullptr;
	QL_API_PARSE_DATA_NEW(payload, &data, readNamePrefix(payload, kOtherNameSize), '|');
	m_userData.reset(data);
}

void QuillonUser::processUserReputation(const char* payload)
{
	if (isEmpty(payload))
		return;
	char token[512];
	field(payload, readNamePrefix(payload, kOtherNameSize), token, sizeof(token));
	char part[128];
	getValue(token, part, sizeof(part), 0, ',');
	m_reputation = QL_API_ATOF(part);
	getValue(token, part, sizeof(part), 1, ',');
	m_badReputation = QL_API_ATOI(part);
	getValue(token, part, sizeof(part), 2, ',');
	m_goodReputation = QL_API_ATOI(part);
}

void QuillonUser::processUserBestScore(const char* payload)
{
	if (isEmpty(payload))
		return;
	char token[kQlTokenSize];
	m_bestScore = QL_API_ATOI(field(payload, readNamePrefix(payload, kOtherNameSize), token, sizeof(token)));
}

#if QUILLON_VIDO
void QuillonUser::processUserAvatar(const char* payload)
{
	m_otherAvatar.reset();
	m_otherAvatarTime.reset();
	if (isEmpty(payload))
		return;
	char token[kQlTokenSize];
	char id[64];
	char time[64];
	if (equals(field(payload, 0, token, sizeof(token)), "n"))
	{
		m_otherUserName = QlKeep(field(payload, 1, token, sizeof(token)), kOtherNameSize);
		field(payload, 3, id, sizeof(id));
		field(payload, 5, time, sizeof(time));
		QlAdjustAvatarId(id, sizeof(id), time);
		m_otherAvatar = QlKeepWhole(id);
		m_otherAvatarTime = QlKeepWhole(time);
		return;
	}
	field(payload, 1, id, sizeof(id));
	field(payload, 3, time, sizeof(time));
	QlAdjustAvatarId(id, sizeof(id), time);
	m_avatarId = QlKeepWhole(id);
	m_avatarTime = QlKeepWhole(time);
}

void QuillonUser::processUserTrophy(const char* payload)
{
	if (isEmpty(payload))
		return;
	char token[kQlTokenSize];
	m_userTrophy = QL_API_ATOI(field(payload, readNamePrefix(payload, kOtherNameSize), token, sizeof(token)));
}

void QuillonUser::processUserAttention(const char* payload)
{
	m_attention.reset();
	if (!isEmpty(payload))
		m_attention = QlKeepWhole(payload);
}
#else
void QuillonUser::processUserAvatar(const char* payload)
{
	m_avatarKey.reset();
	m_avatarLastUpdate.reset();
	if (isEmpty(payload))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(readNamePrefix(payload, kOtherNameSize));
	char token[kQlTokenSize];
	if (equals(fields.Next(token, sizeof(token)), "d"))
		m_avatarKey = QlKeep(fields.Next(token, sizeof(token)), 32);
	if (equals(fields.Next(token, sizeof(token)), "t"))
		m_avatarLastUpdate = QlKeep(fields.Next(token, sizeof(token)), 32);
}

void QuillonUser::processUploadAvatar(const char* payload)
{
	m_avatarKey.reset();
	m_avatarLastUpdate.reset();
	if (isEmpty(payload))
		return;
	QuillonFieldCursor fields(payload);
	char token[kQlTokenSize];
	if (equals(fields.Next(token, sizeof(token)), "avatar"))
		m_avatarKey = QlKeep(fields.Next(token, sizeof(token)), 32);
	if (equals(fields.Next(token, sizeof(token)), "lastupdate"))
		m_avatarLastUpdate = QlKeep(fields.Next(token, sizeof(token)), 32);
}

void QuillonUser::processDownloadAvatar(const char* payload)
{
	m_avatarData.reset();
	if (isEmpty(payload))
		return;
	char token[kQlTokenSize];
	int at = 0;
	if (equals(field(payload, 0, token, sizeof(token)), "n"))
	{
		m_otherUserName = QlKeep(field(payload, 1, token, sizeof(token)), kOtherNameSize);
		at = 2;
	}
	char* data = nullptr;
	QL_API_PARSE_DATA_NEW(payload, &data, at, '|');
	m_avatarData.reset(data);
}

void QuillonUser::processUserChatWarning(const char* payload)
{
	m_notice.reset();
	if (!isEmpty(payload))
		m_notice = QlKeepWhole(payload);
}

void QuillonUser::processUserTrophyIcon(const char* payload)
{
	m_trophyIcon.reset();
	if (!isEmpty(payload))
		m_trophyIcon = QlKeepWhole(payload);
}

void QuillonUser::processRssAttachment(const char* payload)
{
	m_attachment.reset();
	if (!isEmpty(payload))
		m_attachment = QlKeepWhole(payload);
}

void QuillonUser::processGetADV_RSS(const char* payload, int length)
{
	if (!payload || length < 0)
		return;
	// the document's result is not looked at: a cut feed gives what it holds
	slim::XmlDocument document;
	document.loadFromMemory(payload, static_cast<size_t>(length));
	if (const slim::XmlNode* node = document.findChild("rss"))
		m_rss->read(node);
}
#endif

void QuillonUser::processUserGameIcon(const char* payload)
{
	m_gameIcon.reset();
	if (isEmpty(payload))
		return;
	char* data = nullptr;
	QL_API_PARSE_DATA_NEW(payload, &data, 1, '|');
	m_gameIcon.reset(data);
	char token[32];
	m_gameIconType = QlKeep(field(payload, 3, token, 8), 8);
	m_gameIconNumber = QL_API_ATOI(field(payload, 5, token, sizeof(token)));
}

int QuillonUser::OnUpdateSuccess(int fid)
{
	int length = 0;
	char* payload = Rest(length);
	char token[128];
	switch (fid)
	{
	case 63:
	case 64:
	case 65:
	case 67:
	case 69:
	case 70:
#if QUILLON_VIDO
	case 79:
#endif
	case 81:
		m_otherUserName.reset();
		break;
	default:
		break;
	}
	switch (fid)
	{
	case 53:
		m_country = QlKeep(field(payload, 1, token, sizeof(token)), 128);
		break;
	case 63:
		processUserGameList(payload);
		break;
	case 64:
		processUserState(payload);
		break;
	case 65:
		processUserData(payload);
		break;
	case 67:
		processUserReputation(payload);
		break;
	case 69:
		processUserBestScore(payload);
		break;
	case 70:
		processUserAvatar(payload);
		break;
	case 81:
		processUserInformation(payload);
		break;
	case 90:
		processUserGameIcon(payload);
		break;
	case 103:
		processUserAvatarList(payload);
		break;
#if QUILLON_VIDO
	case 79:
		processUserTrophy(payload);
		break;
	case 99:
		processUserAttention(payload);
		break;
#else
	case 58:
		m_userUID = QlKeepWhole(QlText(payload));
		break;
	case 71:
		processUploadAvatar(payload);
		break;
	case 84:
		processUserTrophyIcon(payload);
		break;
	case 88:
		processGetADV_RSS(payload, length);
		break;
	case 89:
		processRssAttachment(payload);
		break;
	case 99:
		processUserChatWarning(payload);
		break;
	case 101:
		processDownloadAvatar(payload);
		break;
#endif
	default:
		break;
	}
	return QuillonWebComponent::OnUpdateSuccess(fid);
}

int QuillonUser::OnUpdateFailure(int fid)
{
	const int code = GetNextResponseIntToken();
	if (fid == 11 && code == 48 && IsNextResponseStringToken("u"))
	{
		char token[kQlTokenSize];
		m_registerUserName = QlKeep(GetNextResponseToken(token, sizeof(token)), kRegisterNameSize);
	}
	NotifyFailure(fid, code);
	return 1;
}

QUILLON_NAMESPACE_END
