#ifndef ONLINE_WEB_QUILLON_MESSAGE_H_INCLUDED
#define ONLINE_WEB_QUILLON_MESSAGE_H_INCLUDED

// The messages component: message counts per type, the headers of received and
// of sent messages, the body of one message, deleting and sending messages. It
// keeps the last count table, the last header list (of either kind) and the
// last body.

#include "online/web/QuillonRecord.h"
#include "online/web/QuillonWebComponent.h"

#include <vector>

QUILLON_NAMESPACE_BEGIN

class QuillonMessage : public QuillonWebComponent
{
public:
	QuillonMessage();
	~QuillonMessage() override;

	int OnUpdateSuccess(int fid) override;

	//! types -1 asks for every type; otherwise its bits 1 to 16 are listed.
	int SendGetMessageCount(int types, int r);
	//! types -1 asks for every type; otherwise its bits 1 to 32 are listed.
	int SendGetMessageHeader(int types, int r, int a, int c);
	//! id becomes the current message id.
	int SendReadMessage(int id);
	int SendDeleteMessage(int id);
#if QUILLON_VIDO
	//! Refused (-100 under 77) when a text is absent, length is 0 or type is 1.
	int SendOnlineMessage(char* to, int type, char* title, char* body, int length);
	int SendGetMySentMessageHeader(int types, int a, int c);
	int SendDeleteMySentMessage(int id);
#else
	//! Refused (-100 under 77) when a text is absent, length is 0 or type is 1;
	//! the flag names the recipient under "un" (set) or "n" (clear).
	int SendOnlineMessage(char* to, int type, char* title, char* body, int length, bool flag);
	int SendGetMySentMessageHeader(int a, int c);
	int SendDelMySentMessage(int id);
	int getMySentMsgCount() const { return m_sentCount; }
#endif
	int SendGetMySentMessageCount();
	int SendReadMySentMessage(int id);

	//! Count column (0 to 2) of the row of type (1, 2, 4, 8, 16 or 32); -1 otherwise.
	int getMsgCount(int type, int column) const;
	int getMsgListCount() const { return m_count; }
	int getMsgID(int index) const;
	int getMsgType(int index) const;
	int getMsgReadState(int index) const;
	char* getMsgTitle(int index);
	char* getMsgSender(int index);
	char* getMsgSenderNumber(int index);
	const char* getMsgCreatedTime(int index);
#if !QUILLON_VIDO
	char* getMsgDesUserNumberList(int index);
	char* getMsgDesUserNameList(int index);
	//! Entry n of the destinations as a new 16-byte text (released with delete[]);
	//! null when index is outside a sent list.
	char* getMsgDesUserName(int index, int n);
	char* getMsgDesUserNumber(int index, int n);
#endif
	char* getMsgBody() { return m_body.get(); }
	int getCurrentMsgID() const { return m_currentId; }
	//! The first index whose message id is the current one; -1 when none.
	int getCurrentMsgPosition() const;

	void clearMsgCount();
	void clearMessageList();
	void processMsgCount(char* payload);
	void processMsgHeaderList(char* payload);
#if QUILLON_VIDO
	void processSentMsgHeaderList(char* payload);
#else
	void processMySentMsgHeaderList(char* payload);
#endif

private:
	enum ListKind
	{
		NO_LIST,
		RECEIVED,
		SENT
	};
	struct Header
	{
		int id;
		int type;
		char read;
		char title[QUILLON_VIDO ? 256 : 128];
		char sender[128];
		char senderNumber[128];
		char desNumbers[128];
		char desNames[128];
		char created[128];
	};

	int send(int fid, QuillonRequestText& text, const char* trace);
	//! Makes the list of the reply's count and returns the first header field's index.
	bool startList(char* payload, ListKind kind);
	Header* at(int index);
	const Header* at(int index) const;
#if !QUILLON_VIDO
	char* destination(const char* list, int n) const;
#endif

	int m_counts[6][3] = {};
	int m_sentCount = 0;
	ListKind m_kind = NO_LIST;
	int m_count = 0;
	std::vector<Header> m_headers;
	int m_currentId = -1;
	QlOwnedText m_body;
};

#if QUILLON_VIDO
//! The text of the last convertTime.
extern char ret[128];
//! A creation time "year-month-day hour:minute:second" written in UTC, in local
//! time and the same form; a text without the six numbers comes back unchanged.
const char* convertTime(const char* text);
#endif

QUILLON_NAMESPACE_END

#endif
