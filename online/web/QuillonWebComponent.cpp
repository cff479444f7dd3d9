#include "online/web/QuillonWebComponent.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/port/SSEncDec.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonObserver.h"
#include "online/web/QuillonRequestText.h"

#if QUILLON_VIDO
#include "online/port/QuillonConfigFile.h"
#else
#include "online/web/QuillonSereverConfig.h"
#endif

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
// The "b=" text of a request; false when the encoding cannot be allocated.
bool encodeQuery(const char* request, std::string& query)
{
	char* blob = SSEncDec_String2Blob(request);
	if (!blob)
		return false;
	query = "b=";
	query += blob;
	delete[] blob;
	return true;
}

int functionIdOf(const char* request)
{
	char number[8];
	getValue(request, number, sizeof(number), 1, '|');
	return QL_API_ATOI(number);
}
} // namespace

QuillonWebComponent::QuillonWebComponent()
{
#if QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
#endif
}

QuillonWebComponent::~QuillonWebComponent()
{
	m_startTime = 0;
	m_fid = -1;
}

void QuillonWebComponent::MakeHttp(const char* version)
{
	m_http.reset(new QuillonHttp(m_host.c_str(), version, m_path.c_str()));
}

void QuillonWebComponent::SplitURL()
{
	char* host = nullptr;
	QL_API_PARSE_DATA_NEW(m_url.c_str(), &host, 2, '/');
	m_host = host;
	delete[] host;
	const char* afterThird = QL_API_STRCHRFIND(m_url.c_str(), '/', 3);
	m_path = afterThird ? afterThird - 1 : "";
}

#if QUILLON_VIDO
int QuillonWebComponent::LoadConfig()
{
	QuillonConfigFile file;
	if (!file.Open("oconf.bar"))
	{
		QL_DEBUG_OUT("[QuillonUser] load config - %s not found \n", "oconf.bar");
		return 0;
	}
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (QL_API_STRCMP(key, "KGI") == 0)
			SetKGI(static_cast<unsigned long>(QL_API_ATOI(value)));
		else if (QL_API_STRCMP(key, "QuillonURL") == 0)
			m_url = value;
		else if (QL_API_STRCMP(key, "QLPHPVerNo") == 0)
			m_version = value;
	}
	SplitURL();
	return 1;
}
#else
int QuillonWebComponent::LoadConfig()
{
	m_url = QuillonSereverConfig::GetQuillonURL();
	m_version = QuillonSereverConfig::GetPhpVer();
	SetKGI(static_cast<unsigned long>(QuillonSereverConfig::GetKgi()));
	SplitURL();
	return 1;
}
#endif

void QuillonWebComponent::NotifyNetworkError()
{
	if (m_observer)
		m_observer->OnNetworkError();
}

void QuillonWebComponent::NotifyTimeout(int fid)
{
	if (m_observer)
		m_observer->OnRequestTimeout(fid);
}

void QuillonWebComponent::NotifySuccess(int fid, char* data, int length)
{
	if (m_observer)
		m_observer->OnRequestSuccess(fid, data, length);
}

void QuillonWebComponent::NotifyFailure(int fid, int error)
{
	if (m_observer)
		m_observer->OnRequestFailure(fid, error);
}

int QuillonWebComponent::SendQuery(char* request, bool withVersion)
{
	m_enable = true;
	std::string query;
	const bool encoded = encodeQuery(request, query);
	m_fid = functionIdOf(request);
	m_startTime = QL_API_GET_TIME();
	if (m_secretQuery)
		QL_DEBUG_OUT("SendByGet (%d bytes, not shown)\n", static_cast<int>(query.size()));
	else
		QL_DEBUG_OUT("SendByGet %s\n", query.c_str());
	const int sent = !encoded ? kQlRequestTooLong
		: withVersion         ? m_http->sendByGet(URLOrNull(), query.c_str())
							  : m_http->sendByGetWithNoVer(URLOrNull(), query.c_str());
	if (sent == kQlRequestTooLong)
	{
		const int fid = m_fid;
		Cancel();
		NotifyFailure(fid, -100);
		return 0;
	}
	return 1;
}

int QuillonWebComponent::SendByGet(char* request)
{
#if QUILLON_VIDO
	// the separator goes on a copy: the caller's buffer may have no room for it
	std::string terminated = QlText(request);
	if (!terminated.empty() && terminated.back() != '|')
		terminated += '|';
	return SendQuery(&terminated[0], true);
#else
	return SendQuery(request, true);
#endif
}

int QuillonWebComponent::SendByPost(char* request)
{
	m_enable = true;
	std::string form;
	const bool encoded = encodeQuery(request, form);
#if QUILLON_VIDO
	m_fid = functionIdOf(request);
	m_startTime = QL_API_GET_TIME();
#endif
	QL_DEBUG_OUT("SendByPost buffer length %d\n", static_cast<int>(form.size()));
	if (!encoded || m_http->sendByPost(URLOrNull(), form.c_str()) == kQlRequestTooLong)
	{
		const int fid = functionIdOf(request);
		Cancel();
		NotifyFailure(fid, -100);
		return 0;
	}
	return 1;
}

int QuillonWebComponent::SendText(int fid, QuillonRequestText& text, bool post)
{
	if (!text.Fits())
	{
		QL_DEBUG_OUT("request %d does not fit %d bytes, not sent\n", fid, kQlRequestTextSize);
		NotifyFailure(fid, -100);
		return 0;
	}
	return post ? SendByPost(text.Text()) : SendByGet(text.Text());
}

QuillonWebComponent::PollResult QuillonWebComponent::PollRequest(int& fid)
{
	if (!m_enable)
		return POLL_IDLE;
	m_http->UpdateRequest();
	if (m_http->IsInProgress())
	{
#if !QUILLON_VIDO
		if (m_http->IsSendByPost())
			return POLL_BUSY;
#endif
		if (QL_API_GET_TIME() - m_startTime <= kQlRequestTimeout)
			return POLL_BUSY;
		QL_DEBUG_OUT("Http report error: \n");
		fid = m_fid;
		Cancel();
		return POLL_TIMEOUT;
	}
	m_enable = false;
	QL_DEBUG_OUT("QuillonWebComponent::Update(): m_enable is changed to false!!\n");
	if (!m_http->IsErrorOccurred())
		return POLL_REPLY;
	fid = m_fid;
#if QUILLON_VIDO
	QL_DEBUG_OUT("QuillonWebComponent error report \n");
#else
	QL_DEBUG_OUT("Http report error: \n");
	Cancel();
#endif
	return POLL_ERROR;
}

void QuillonWebComponent::Update()
{
	int fid = -1;
	switch (PollRequest(fid))
	{
	case POLL_TIMEOUT:
		NotifyTimeout(fid);
		break;
	case POLL_ERROR:
		NotifyNetworkError();
		break;
	case POLL_REPLY:
		OnUpdateParse();
		break;
	default:
		break;
	}
}

void QuillonWebComponent::Cancel()
{
	m_enable = false;
#if QUILLON_VIDO
	QL_DEBUG_OUT("QuillonWebComponent::Update(): Cancel!!\n");
#else
	QL_DEBUG_OUT("QuillonWebComponent::Cancel(): m_enable is changed to false!!\n");
	m_reply = nullptr;
	m_cursor = nullptr;
	m_replyLength = 0;
#endif
	if (m_http)
		m_http->Cancel();
	m_startTime = 0;
	m_fid = -1;
}

#if QUILLON_VIDO
void QuillonWebComponent::StartResponseParser(char* reply)
{
	m_reply = reply;
	m_cursor = reply;
}
#else
void QuillonWebComponent::StartResponseParser(char* reply, int length)
{
	m_reply = reply;
	m_cursor = reply;
	m_replyLength = length;
}
#endif

char* QuillonWebComponent::GetNextResponseToken(char* out, int outSize)
{
	int n = 0;
	const char* p = m_cursor;
	if (p)
	{
		// a field longer than the buffer is cut; the cursor still passes all of it
		for (; *p && *p != '|'; ++p)
			if (n < outSize - 1)
				out[n++] = *p;
		m_cursor = const_cast<char*>(*p == '|' ? p + 1 : p);
	}
	if (outSize > 0)
		out[n] = 0;
	return out;
}

bool QuillonWebComponent::IsNextResponseStringToken(const char* text)
{
	char token[kQlTokenSize];
	GetNextResponseToken(token, sizeof(token));
	return QL_API_STRCMP(token, text) == 0;
}

bool QuillonWebComponent::IsNextResponseIntToken(int n) { return GetNextResponseIntToken() == n; }

int QuillonWebComponent::GetNextResponseIntToken()
{
	char token[kQlTokenSize];
	return QL_API_ATOI(GetNextResponseToken(token, sizeof(token)));
}

char* QuillonWebComponent::Rest(int& length) const
{
#if QUILLON_VIDO
	length = m_cursor ? QL_API_STRLEN(m_cursor) : 0;
#else
	length = m_cursor ? m_replyLength - static_cast<int>(m_cursor - m_reply) : 0;
	if (length < 0)
		length = 0;
#endif
	return m_cursor;
}

int QuillonWebComponent::OnUpdateParse()
{
#if QUILLON_VIDO
	StartResponseParser(m_http->GetResponse());
	if (!m_cursor)
#else
	StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
	if (!m_cursor || m_replyLength == 0)
#endif
	{
		NotifyNetworkError();
		return 0;
	}
	char token[kQlRequestTextSize];
	GetNextResponseToken(token, sizeof(token));
	if (QL_API_STRCMP(token, "f") != 0 && QL_API_STRCMP(token, "g") != 0)
	{
		NotifyNetworkError();
		return 1;
	}
	const char kind = token[0];
	const int fid = GetFunctionID(kind, GetNextResponseIntToken());
	if (!IsNextResponseStringToken("r"))
	{
		NotifyNetworkError();
		return 1;
	}
	GetNextResponseToken(token, sizeof(token));
	if (QL_API_STRCMP(token, "s") == 0)
		return OnUpdateSuccess(fid);
	if (QL_API_STRCMP(token, "e") == 0)
		return OnUpdateFailure(fid);
	return 1;
}

int QuillonWebComponent::OnUpdateSuccess(int fid)
{
	int length = 0;
	char* rest = Rest(length);
	NotifySuccess(fid, rest, length);
	return 1;
}

int QuillonWebComponent::OnUpdateFailure(int fid)
{
	NotifyFailure(fid, GetNextResponseIntToken());
	return 1;
}

QUILLON_NAMESPACE_END
