#ifndef ONLINE_WEB_QUILLON_SEREVER_CONFIG_H_INCLUDED
#define ONLINE_WEB_QUILLON_SEREVER_CONFIG_H_INCLUDED

// The server configuration of the game's build: the game id from "oconf.bar",
// the service's key/value configuration (function id 1) in a process-wide map,
// and its cache file "serverConfig.sav", the fallback when the service does not
// answer.

#include "online/web/QuillonWebComponent.h"

#if QUILLON_VIDO
#error "the server configuration belongs to the game's build of the online client"
#endif

struct GameDate
{
	int year; //!< years since 1900
	int day;  //!< day of the year, 0 to 365
};

class QuillonSereverConfig : public QuillonWebComponent
{
public:
	explicit QuillonSereverConfig(const char* version);
	~QuillonSereverConfig() override;

	void Update() override;
	int OnUpdateSuccess(int fid) override;
	int OnUpdateFailure(int fid) override;
	//! Reads the game id from "oconf.bar" and aims at the configuration endpoint (the
	//! file's "ConfigURL", else the built-in one); 0 when the file is missing
	//! (nothing is set then).
	int LoadConfig() override;

	//! outcome -1: nothing sent (no game id or version), result 0; 1: the
	//! configuration is already held, result 1; 0: the request went out, result 1.
	int SendGetServerConfig(int& outcome);
	void GetCurTimeDate(GameDate* date);
	bool isOutOfDate(int days);
	int SaveServerConfig();
	//! 1 once the cache file has given a complete configuration.
	int loadConfigFromLocal();
	const GameDate& GetCachedDate() const { return *m_cachedDate; }

	//! The configuration's value for the key, or the empty text.
	static const char* GetValue(const char* key);
	static const char* GetQuillonURL() { return GetValue("QuillonURL"); }
	static const char* GetPhpVer() { return GetValue("QLPHPVerNo"); }
	static const char* GetwebURLType() { return GetValue("type"); }
	static const char* GetGameMinVersion() { return GetValue("min"); }
	static const char* GetGameLatestVersion() { return GetValue("latest"); }
	static const char* GetChatServer() { return GetValue("ChatServer"); }
	static const char* GetChatDomain() { return GetValue("ChatDomain"); }
	static const char* GetChatRoomDomain() { return GetValue("ChatRoomDomain"); }
	static const char* GetQuillonMPURL() { return GetValue("QuillMPURL"); }
	static const char* GetQuillonDWURL() { return GetValue("QuillDWURL"); }
	static int GetKgi() { return m_webConfig_kgi; }
	static const char* GetGameVersion() { return s_GameVersion; }

	//! The configuration endpoint, "/ope/ServerConfig.php" on the service's host.
	//! Tests aim it at their own server before they make the component.
	static void SetConfigURL(const char* url);
	//! Forgets the process-wide configuration, for programs that run many cases.
	static void ResetForTests();

	//! True once a complete configuration is held; never reset.
	static bool s_isLoadConfig;

private:
	static char s_GameVersion[50];
	static int m_webConfig_kgi;

	//! Reads key/value token pairs into the map until an empty key.
	void readPairs(bool storeConfigured);
	//! On a time-out or network error of the configuration request, a complete
	//! cache file stands in for the reply.
	bool answerFromCache(int fid);

	std::unique_ptr<GameDate> m_cachedDate;
	std::unique_ptr<GameDate> m_currentDate;
};

#endif
