#include "online/web/QuillonSereverConfig.h"

#include "online/port/QuillonConfigFile.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFile.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonRequestText.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace
{
const char kConfigFile[] = "oconf.bar";
const char kCacheFile[] = "serverConfig.sav";
// the service's default configuration endpoint
const char kDefaultConfigURL[] = "http://config.kelvara.example/ope/ServerConfig.php";

std::map<std::string, std::string> s_urlMap;
std::string s_configURL = kDefaultConfigURL;
const char s_emptyUrl[] = "";

bool hasRequiredKeys()
{
	return s_urlMap.count("QuillonURL") && s_urlMap.count("type") && s_urlMap.count("QLPHPVerNo");
}

void addPair(const char* key, const char* value)
{
	// the first value of a key wins; empty values are not kept
	if (value[0] && !s_urlMap.count(key))
		s_urlMap.emplace(key, value);
}
} // namespace

bool QuillonSereverConfig::s_isLoadConfig = false;
char QuillonSereverConfig::s_GameVersion[50] = "";
int QuillonSereverConfig::m_webConfig_kgi = 0;

QuillonSereverConfig::QuillonSereverConfig(const char* version)
	: m_cachedDate(new GameDate()), m_currentDate(new GameDate())
{
	s_GameVersion[0] = 0;
	if (version)
	{
		QL_API_STRNCPY(s_GameVersion, version, sizeof(s_GameVersion) - 1);
		s_GameVersion[sizeof(s_GameVersion) - 1] = 0;
	}
	GetCurTimeDate(m_currentDate.get());
	LoadConfig();
	MakeHttp(nullptr);
}

QuillonSereverConfig::~QuillonSereverConfig() = default;

void QuillonSereverConfig::SetConfigURL(const char* url) { s_configURL = url ? url : kDefaultConfigURL; }

void QuillonSereverConfig::ResetForTests()
{
	s_urlMap.clear();
	s_isLoadConfig = false;
	s_GameVersion[0] = 0;
	m_webConfig_kgi = 0;
}

const char* QuillonSereverConfig::GetValue(const char* key)
{
	const auto it = key ? s_urlMap.find(key) : s_urlMap.end();
	return it == s_urlMap.end() ? s_emptyUrl : it->second.c_str();
}

int QuillonSereverConfig::LoadConfig()
{
	QuillonConfigFile file;
	// this reader alone reads on past a line holding only a CR
	file.SkipCarriageReturnLines(true);
	if (!file.Open(kConfigFile))
	{
		QL_DEBUG_OUT("[QuillonSereverConfig] load config - %s not found \n", kConfigFile);
		return 0;
	}
	m_url = s_configURL;
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (QL_API_STRCMP(key, "KGI") == 0)
		{
			m_webConfig_kgi = QL_API_ATOI(value);
			SetKGI(static_cast<unsigned long>(m_webConfig_kgi));
		}
		// the endpoint is a setting of the build's file; the built-in one stands without it
		else if (QL_API_STRCMP(key, "ConfigURL") == 0 && value[0])
			m_url = value;
	}
	const size_t hostStart = m_url.find("//");
	const size_t from = hostStart == std::string::npos ? 0 : hostStart + 2;
	const size_t slash = m_url.find('/', from);
	m_host = m_url.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
	m_path = slash == std::string::npos ? "" : m_url.substr(slash);
	return 1;
}

int QuillonSereverConfig::SendGetServerConfig(int& outcome)
{
	if (GetKGI() == 0 || !s_GameVersion[0])
	{
		outcome = -1;
		return 0;
	}
	if (s_isLoadConfig)
	{
		outcome = 1;
		return 1;
	}
	s_urlMap.clear();
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|v|%s|", 1, GetKGI(), s_GameVersion);
	QL_DEBUG_OUT("[GetWebConfig] before String2Blob -> buffer = %s\n", text.Text());
	outcome = 0;
	return SendQuery(text.Text(), false);
}

bool QuillonSereverConfig::answerFromCache(int fid)
{
	if (fid != 1 || loadConfigFromLocal() != 1)
		return false;
	NotifySuccess(1, nullptr, 0);
	return true;
}

void QuillonSereverConfig::Update()
{
	int fid = -1;
	switch (PollRequest(fid))
	{
	case POLL_TIMEOUT:
		if (!answerFromCache(fid))
			NotifyTimeout(fid);
		break;
	case POLL_ERROR:
		if (!answerFromCache(fid))
			NotifyNetworkError();
		break;
	case POLL_REPLY:
		OnUpdateParse();
		break;
	default:
		break;
	}
}

void QuillonSereverConfig::readPairs(bool storeConfigured)
{
	char key[kQlRequestTextSize];
	char value[kQlRequestTextSize];
	for (;;)
	{
		GetNextResponseToken(key, sizeof(key));
		if (!key[0])
			break;
		GetNextResponseToken(value, sizeof(value));
		if (!storeConfigured && QL_API_STRCMP(key, "configured") == 0)
			continue;
		addPair(key, value);
	}
}

int QuillonSereverConfig::OnUpdateSuccess(int fid)
{
	if (fid != 1)
		return QuillonWebComponent::OnUpdateSuccess(fid);
	readPairs(false);
	if (!hasRequiredKeys())
	{
		NotifyFailure(1, 40);
		return 1;
	}
	s_isLoadConfig = true;
	SaveServerConfig();
	int length = 0;
	char* rest = Rest(length);
	NotifySuccess(fid, rest, length);
	return 1;
}

int QuillonSereverConfig::OnUpdateFailure(int fid)
{
	const int code = GetNextResponseIntToken();
	if (fid == 1 && code == 101)
		readPairs(true);
	NotifyFailure(fid, code);
	return 1;
}

void QuillonSereverConfig::GetCurTimeDate(GameDate* date)
{
	const std::time_t now = std::time(nullptr);
	std::tm local;
	localtime_r(&now, &local);
	date->year = local.tm_year;
	date->day = local.tm_yday;
}

bool QuillonSereverConfig::isOutOfDate(int days)
{
	return m_cachedDate->year < m_currentDate->year ||
		(m_cachedDate->year == m_currentDate->year && m_cachedDate->day + days < m_currentDate->day);
}

int QuillonSereverConfig::SaveServerConfig()
{
	const int handle = QL_API_FILE_OPEN(kCacheFile, "wb");
	if (!handle)
	{
		QL_DEBUG_OUT("SaveProfile(), Error creating file %s \n", kCacheFile);
		return 0;
	}
	char line[255];
	int n = std::snprintf(line, sizeof(line), "%s: %s\r\n%s: %d\r\n%s: %d-%d\r\n", "GameVer", s_GameVersion, "KGI",
		static_cast<int>(GetKGI()), "Date", m_currentDate->year, m_currentDate->day);
	// the cache is saved only when every line and the close reached the file
	bool written = n > 0 && n < static_cast<int>(sizeof(line)) && QL_API_FILE_WRITE(line, 1, n, handle) == n;
	for (auto it = s_urlMap.rbegin(); it != s_urlMap.rend(); ++it)
	{
		n = std::snprintf(line, sizeof(line), "%s: %s\r\n", it->first.c_str(), it->second.c_str());
		// a pair whose line would not fit the line buffer is left out whole
		if (n < 0 || n >= static_cast<int>(sizeof(line)))
		{
			QL_DEBUG_OUT("[QuillonSereverConfig] %s does not fit a cache line, not saved\n", it->first.c_str());
			continue;
		}
		written = QL_API_FILE_WRITE(line, 1, n, handle) == n && written;
	}
	if (QL_API_FILE_CLOSE(handle) != 0 || !written)
	{
		QL_DEBUG_OUT("SaveProfile(), Error writing file %s \n", kCacheFile);
		// a cut cache would be read back as a complete one
		std::remove(kCacheFile);
		return 0;
	}
	return 1;
}

int QuillonSereverConfig::loadConfigFromLocal()
{
	if (s_isLoadConfig)
		return 1;
	QuillonConfigFile file;
	if (!file.Open(kCacheFile))
	{
		QL_DEBUG_OUT("[QuillonSereverConfig] loadConfigFromLocal - %s not found \n", kCacheFile);
		return 0;
	}
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (QL_API_STRCMP(key, "KGI") == 0)
			continue;
		if (QL_API_STRCMP(key, "Date") == 0)
		{
			char part[8];
			QL_API_PARSE_DATA(value, part, sizeof(part), 0, '-');
			m_cachedDate->year = QL_API_ATOI(part);
			QL_API_PARSE_DATA(value, part, sizeof(part), 1, '-');
			m_cachedDate->day = QL_API_ATOI(part);
			continue;
		}
		addPair(key, value);
	}
	if (!hasRequiredKeys())
		return 0;
	s_isLoadConfig = true;
	return 1;
}
