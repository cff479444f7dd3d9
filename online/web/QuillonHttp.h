#ifndef ONLINE_WEB_QUILLON_HTTP_H_INCLUDED
#define ONLINE_WEB_QUILLON_HTTP_H_INCLUDED

// The HTTP/1.1 client object of a web component: writes the request for the form
// asked for, runs one socket transaction for it and keeps the reply body.

#include "online/net/QuillonSocket.h"

#include <memory>
#include <string>

QUILLON_NAMESPACE_BEGIN

//! Result of a send whose request text would exceed kQlMaxGetRequest: nothing is sent.
constexpr int kQlRequestTooLong = -100;

class QuillonHttp : public QuillonSocketObserver
{
public:
	//! host may carry a port ("host:port"); the socket connects there, port 80 without one.
	QuillonHttp(const char* host, const char* version, const char* path);

	char* GetRequestData() override;
	int GetRequestLength() override;
	void SetResponseData(char* data, int length) override;
#if !QUILLON_VIDO
	void SetResponseLen(int length) override;
#endif
	virtual ~QuillonHttp();

	// Sends: 1 when the transaction started, 0 for an absent URL or query (nothing
	// changes), kQlRequestTooLong when the request would not fit.
	int sendByGet(const char* url, const char* query);
	int sendByGetWithNoVer(const char* url, const char* query);
	//! The version field is appended to a copy of body; the caller's text is left alone.
	int sendByPost(const char* url, const char* body);
#if !QUILLON_VIDO
	int sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* filename);
	int downloadFile(const char* host, const char* path, const char* cookie, const char* referer, long from, long to);
#endif

	void UpdateRequest();
	bool IsInProgress();
	bool IsErrorOccurred();
	bool IsSendByPost() const { return m_post; }
	//! The body followed by a zero byte; null before the first reply.
	char* GetResponse() { return m_reply.get(); }
#if !QUILLON_VIDO
	int GetResponseLen() const { return m_replyLength; }
#endif
	void Cancel();
	void Start();

	QuillonHttp(const QuillonHttp&) = delete;
	QuillonHttp& operator=(const QuillonHttp&) = delete;

private:
	int sendGet(const char* url, const char* query, bool withVersion);
	//! Replaces the request and starts its transaction.
	void begin(std::string request, bool post);
	void releaseReply();
	const char* version() const;

#if QUILLON_VIDO
	// the component's texts, which outlive this object
	const char* m_host;
	const char* m_version;
	const char* m_path;
#else
	std::string m_host;
	std::string m_version;
	std::string m_path;
	int m_replyLength = 0;
#endif
	//! The socket's peer: the host without its port. Declared before the socket,
	//! which may keep a pointer to it.
	std::string m_peerName;
	std::string m_request;
	std::string m_postData;
	bool m_post = false;
	std::unique_ptr<char[]> m_reply;
	std::unique_ptr<QuillonSocket> m_socket;
};

QUILLON_NAMESPACE_END

#endif
