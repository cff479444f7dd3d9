#ifndef ONLINE_WEB_QUILLON_WEB_COMPONENT_H_INCLUDED
#define ONLINE_WEB_QUILLON_WEB_COMPONENT_H_INCLUDED

// A component that speaks to the web service: it encodes a request text, sends it
// by GET or form POST, polls the transaction once per frame, times it out, reads
// the '|'-separated reply and reports one outcome to its observer.

#include "online/web/QuillonComponent.h"

#include <memory>
#include <string>

QUILLON_NAMESPACE_BEGIN

class QuillonHttp;
class QuillonRequestText;

class QuillonWebComponent : public QuillonComponent
{
public:
	QuillonWebComponent();
	~QuillonWebComponent() override;

	//! Polls the request in flight and delivers its outcome.
	void Update() override;
	//! Encodes the request and sends it by GET; 1 when sent, 0 when refused.
	virtual int SendByGet(char* request);
	virtual int SendByPost(char* request);
	//! Abandons the request in flight without a callback.
	virtual void Cancel();
	//! Reads the reply header and dispatches; 0 when there is no reply to read.
	virtual int OnUpdateParse();
	//! Reports the unread rest of the reply as the payload.
	virtual int OnUpdateSuccess(int fid);
	//! Reads the error code and reports it.
	virtual int OnUpdateFailure(int fid);
#if QUILLON_VIDO
	//! Reads "KGI", "QuillonURL" and "QLPHPVerNo" from "oconf.bar".
	int LoadConfig();
#else
	//! Takes the URL, version and game id from the server configuration.
	virtual int LoadConfig();
#endif

#if QUILLON_VIDO
	void StartResponseParser(char* reply);
#else
	void StartResponseParser(char* reply, int length);
#endif
	//! The characters up to the next '|' (or the end), cut to outSize bytes; the
	//! cursor moves past the whole field. Returns out.
	char* GetNextResponseToken(char* out, int outSize);
	//! Consumes one token whether it matches or not.
	bool IsNextResponseStringToken(const char* text);
	bool IsNextResponseIntToken(int n);
	int GetNextResponseIntToken();
	static int GetFunctionID(char kind, int n) { return kind == 'g' ? n + 500 : n; }

	//! True while a request is in flight.
	bool IsBusy() const { return m_enable; }
	const char* GetURL() const { return m_url.c_str(); }
	const char* GetHost() const { return m_host.c_str(); }
	const char* GetPath() const { return m_path.c_str(); }
	const char* GetVersion() const { return m_version.c_str(); }

protected:
	enum PollResult
	{
		POLL_IDLE,
		POLL_BUSY,
		POLL_TIMEOUT,
		POLL_ERROR,
		POLL_REPLY
	};
	//! One step of the request in flight; for a time-out or an error, fid receives
	//! the request's function id and the request is over.
	PollResult PollRequest(int& fid);
	//! Encodes and sends the request as "b=..." by GET, with or without the
	//! version field; reports -100 and sends nothing when it cannot be sent whole.
	int SendQuery(char* request, bool withVersion);
	//! Sends a built request text, or reports -100 when it did not fit its buffer.
	int SendText(int fid, QuillonRequestText& text, bool post = false);
	//! Splits m_url into host (the third '/'-separated field) and path.
	void SplitURL();
	//! The game's components make their HTTP object after their configuration.
	void MakeHttp(const char* version);
	const char* URLOrNull() const { return m_url.empty() ? nullptr : m_url.c_str(); }
	//! The unread rest of the reply and its length.
	char* Rest(int& length) const;

	void NotifyNetworkError();
	void NotifyTimeout(int fid);
	void NotifySuccess(int fid, char* data, int length);
	void NotifyFailure(int fid, int error);

	std::string m_url;
	std::string m_host;
	std::string m_path;
	std::string m_version;
	std::unique_ptr<QuillonHttp> m_http;
	char* m_reply = nullptr;
	char* m_cursor = nullptr;
	int m_replyLength = 0;
	bool m_enable = false;
	//! The request carries a password: its encoded text, as good as plain, is not traced.
	bool m_secretQuery = false;
	unsigned m_startTime = 0;
	int m_fid = -1;
};

QUILLON_NAMESPACE_END

#endif
