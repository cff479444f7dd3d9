#include "online/web/QuillonHttp.h"

#include "online/net/QuillonSocketFactory.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
// The text between the second and the third '/' of a URL, a port included.
std::string hostOfUrl(const char* url)
{
	char* field = nullptr;
	QL_API_PARSE_DATA_NEW(url, &field, 2, '/');
	std::string host = field;
	delete[] field;
	return host;
}

inline std::string text(const char* s) { return s ? s : ""; }

const char kTooLong[] = "QuillonHttp: request longer than %d bytes, not sent\n";
} // namespace

QuillonHttp::QuillonHttp(const char* host, const char* version, const char* path)
	:
#if QUILLON_VIDO
	  m_host(host), m_version(version), m_path(path),
#else
	  m_host(text(host)), m_version(text(version)), m_path(text(path)),
#endif
	  m_peerName(text(host))
{
	// "host:port" names the peer and its port; the whole text stays the Host line's
	int port = 80;
	const size_t colon = m_peerName.find(':');
	if (colon != std::string::npos)
	{
		const int given = QL_API_ATOI(m_peerName.c_str() + colon + 1);
		if (given > 0 && given <= 65535)
			port = given;
		m_peerName.erase(colon);
	}
	m_socket.reset(QuillonSocketFactory::GetSocket(m_peerName.empty() ? nullptr : m_peerName.c_str(), port, this));
}

QuillonHttp::~QuillonHttp()
{
	if (m_socket)
		m_socket->Cancel();
}

char* QuillonHttp::GetRequestData() { return m_post ? &m_postData[0] : &m_request[0]; }

int QuillonHttp::GetRequestLength()
{
#if QUILLON_VIDO
	if (m_post)
		return QL_API_STRLEN(m_postData.c_str());
#else
	if (m_post)
		return static_cast<int>(m_postData.size());
#endif
	return static_cast<int>(m_request.size());
}

void QuillonHttp::SetResponseData(char* data, int length)
{
	if (length < 0)
		length = 0;
	m_reply.reset(new char[static_cast<size_t>(length) + 1]);
	if (length > 0)
		std::memcpy(m_reply.get(), data, static_cast<size_t>(length));
	// the zero byte lets the reply reader stop at the end
	m_reply[length] = 0;
#if !QUILLON_VIDO
	m_replyLength = length;
#endif
}

#if !QUILLON_VIDO
void QuillonHttp::SetResponseLen(int length) { m_replyLength = length; }
#endif

void QuillonHttp::releaseReply()
{
	m_reply.reset();
#if !QUILLON_VIDO
	m_replyLength = 0;
#endif
}

void QuillonHttp::begin(std::string request, bool post)
{
	if (post)
		m_postData = std::move(request);
	else
		m_request = std::move(request);
	m_post = post;
	releaseReply();
	Start();
	releaseReply();
}

int QuillonHttp::sendGet(const char* url, const char* query, bool withVersion)
{
	QL_DEBUG_OUT("QuillonHttp::sendByGet()\n");
	if (!url || !query)
	{
		QL_DEBUG_OUT("QuillonHttp::sendByGet() invalid parameters\n");
		return 0;
	}
	std::string request = "GET ";
	request.append(url).append("?").append(query);
	if (withVersion)
		request.append("&v=").append(version());
	request.append(" HTTP/1.1\r\nHost: ").append(hostOfUrl(url)).append("\r\n\r\n");
	// a URL or query that grows without end is not sent
	if (request.size() > static_cast<size_t>(kQlMaxGetRequest))
	{
		QL_DEBUG_OUT(kTooLong, kQlMaxGetRequest);
		return kQlRequestTooLong;
	}
	m_request.clear();
	begin(std::move(request), false);
	return 1;
}

int QuillonHttp::sendByGet(const char* url, const char* query) { return sendGet(url, query, true); }

int QuillonHttp::sendByGetWithNoVer(const char* url, const char* query) { return sendGet(url, query, false); }

int QuillonHttp::sendByPost(const char* url, const char* body)
{
	QL_DEBUG_OUT("QuillonHttp::sendByPost()\n");
	if (!url || !body)
	{
		QL_DEBUG_OUT("QuillonHttp::sendByPost() invalid parameters\n");
		return 0;
	}
	std::string form = body;
	form.append("&v=").append(version());
	std::string request = "POST ";
	request.append(url)
		.append(" HTTP/1.1\r\nHost: ")
		.append(hostOfUrl(url))
		.append("\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: ")
		.append(std::to_string(form.size()))
		.append("\r\n\r\n");
	if (request.size() > static_cast<size_t>(kQlMaxGetRequest))
	{
		QL_DEBUG_OUT(kTooLong, kQlMaxGetRequest);
		return kQlRequestTooLong;
	}
	m_request.clear();
	begin(request + form, true);
	return 1;
}

#if !QUILLON_VIDO
int QuillonHttp::sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* filename)
{
	if (!url || !query || length < 0 || (length > 0 && !data))
		return 0;
	const std::string boundary = "KV_HTTP_POST_AVI";
	std::string body = "------" + boundary +
		"\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + text(filename) +
		"\"\r\nContent-Type: video/avi\r\n\r\n";
	body.append(data ? data : "", static_cast<size_t>(length));
	body.append("\r\n------" + boundary + "--\r\n");
	std::string request = "POST ";
	request.append(url)
		.append("?")
		.append(query)
		.append("&v=")
		.append(version())
		.append(" HTTP/1.1\r\nHost: ")
		.append(hostOfUrl(url))
		.append("\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=----" + boundary +
			"\r\nContent-length: ")
		.append(std::to_string(body.size()))
		.append("\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n");
	if (request.size() > static_cast<size_t>(kQlMaxGetRequest))
	{
		QL_DEBUG_OUT(kTooLong, kQlMaxGetRequest);
		return kQlRequestTooLong;
	}
	request += body;
	length = static_cast<int>(request.size());
	begin(std::move(request), true);
	return 1;
}

int QuillonHttp::downloadFile(const char* host, const char* path, const char* cookie, const char* referer, long from,
	long to)
{
	QL_DEBUG_OUT("QuillonHttp::downloadFile()\n");
	std::string request = "GET ";
	request.append(text(path)).append(" HTTP/1.1").append("\r\n");
	request.append("Host:").append(text(host)).append("\r\n");
	if (referer)
		request.append("Referer:").append(referer).append("\r\n");
	request.append("Accept:*/*").append("\r\n");
	request.append("User-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)").append("\r\n");
	request.append("Connection:Keep-Alive").append("\r\n");
	if (cookie)
		request.append("Set Cookie:0").append(cookie).append("\r\n");
	if (from > 0)
	{
		char number[20];
		request.append("Range: bytes=").append(QL_API_ITOA(static_cast<int>(from), number, 10)).append("-");
		if (to > from)
			request.append(QL_API_ITOA(static_cast<int>(to), number, 10));
		request.append("\r\n");
	}
	request.append("\r\n");
	if (request.size() > static_cast<size_t>(kQlMaxGetRequest))
	{
		QL_DEBUG_OUT(kTooLong, kQlMaxGetRequest);
		return kQlRequestTooLong;
	}
	begin(std::move(request), false);
	return 1;
}
#endif

const char* QuillonHttp::version() const
{
#if QUILLON_VIDO
	return m_version ? m_version : "";
#else
	return m_version.c_str();
#endif
}

void QuillonHttp::UpdateRequest() { m_socket->Run(); }

bool QuillonHttp::IsInProgress() { return m_socket->IsInProgress(); }

bool QuillonHttp::IsErrorOccurred() { return m_socket->IsErrorOccurred(); }

void QuillonHttp::Cancel()
{
	m_socket->Cancel();
#if !QUILLON_VIDO
	m_postData.clear();
	releaseReply();
#endif
}

void QuillonHttp::Start() { m_socket->Start(); }

QUILLON_NAMESPACE_END
