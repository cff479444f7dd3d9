#include "online/web/QuillonMessage.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRequestText.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

QUILLON_NAMESPACE_BEGIN

namespace
{
// The type list of the count and header requests: the set bits among the
// lowest `bits` as "1,2,4", ascending.
void appendTypeList(QuillonRequestText& text, int types, int bits)
{
	char list[64] = {};
	int length = 0;
	for (int b = 0; b < bits; ++b)
		if (types & (1 << b))
			length += std::snprintf(list + length, sizeof(list) - static_cast<size_t>(length), "%d,", 1 << b);
	if (length > 0)
		list[length - 1] = 0;
	text.Append("t|%s|", list);
}

int rowOf(int type)
{
	for (int r = 0; r < 6; ++r)
		if (type == 1 << r)
			return r;
	return -1;
}
} // namespace

QuillonMessage::QuillonMessage()
{
#if !QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
#endif
}

QuillonMessage::~QuillonMessage() { clearMessageList(); }

int QuillonMessage::send(int fid, QuillonRequestText& text, const char* trace)
{
	QL_DEBUG_OUT(trace, text.Text());
	return SendText(fid, text);
}

int QuillonMessage::SendGetMessageCount(int types, int r)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 74, GetKGI(), QlText(GetUID()));
	if (types != -1)
	{
		appendTypeList(text, types, 5);
		text.Append("r|%d|", r);
	}
	return send(74, text, "[SendGetMessageCount] %s\n");
}

int QuillonMessage::SendGetMessageHeader(int types, int r, int a, int c)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 75, GetKGI(), QlText(GetUID()));
	if (types != -1)
		appendTypeList(text, types, 6);
	text.Append("r|%d|a|%d|c|%d|", r, a, c);
	return send(75, text, "[SendGetMessageHeader] %s\n");
}

int QuillonMessage::SendReadMessage(int id)
{
	m_currentId = id;
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 76, GetKGI(), QlText(GetUID()), id);
	return send(76, text, "[SendReadMessage] %s\n");
}

int QuillonMessage::SendDeleteMessage(int id)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 78, GetKGI(), QlText(GetUID()), id);
	return send(78, text, "[SendDeleteMessage] %s\n");
}

#if QUILLON_VIDO
int QuillonMessage::SendOnlineMessage(char* to, int type, char* title, char* body, int length)
#else
int QuillonMessage::SendOnlineMessage(char* to, int type, char* title, char* body, int length, bool flag)
#endif
{
	if (!to || !title || !body || length == 0 || type == 1)
	{
		NotifyFailure(77, -100);
		return 0;
	}
#if QUILLON_VIDO
	const bool flag = false;
#endif
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|t|%d|l|%s|o|%s|%s|%s|", 77, GetKGI(), QlText(GetUID()), type, title, body,
		flag ? "un" : "n", to);
	return send(77, text, "[SendOnlineMessage] %s\n");
}

int QuillonMessage::SendGetMySentMessageCount()
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 91, GetKGI(), QlText(GetUID()));
	return send(91, text, "[QuillonMessage::SendGetMySentMessageCount] %s\n");
}

#if QUILLON_VIDO
int QuillonMessage::SendGetMySentMessageHeader(int types, int a, int c)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 92, GetKGI(), QlText(GetUID()));
	if (types != -1)
		appendTypeList(text, types, 5);
	text.Append("a|%d|c|%d|", a, c);
	return send(92, text, "[SendGetMessageHeader] %s\n");
}

int QuillonMessage::SendReadMySentMessage(int id)
{
	m_currentId = id;
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 93, GetKGI(), QlText(GetUID()), id);
	return send(93, text, "[SendReadMessage] %s\n");
}

int QuillonMessage::SendDeleteMySentMessage(int id)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 94, GetKGI(), QlText(GetUID()), id);
	return send(94, text, "[SendDeleteMessage] %s\n");
}
#else
int QuillonMessage::SendGetMySentMessageHeader(int a, int c)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|a|%d|c|%d|", 92, GetKGI(), QlText(GetUID()), a, c);
	return send(92, text, "[SendGetMessageHeader] %s\n");
}

int QuillonMessage::SendReadMySentMessage(int id)
{
	m_currentId = id;
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 93, GetKGI(), QlText(GetUID()), id);
	return send(93, text, "[SendReadMySentMessage] %s\n");
}

int QuillonMessage::SendDelMySentMessage(int id)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|m|%d|", 94, GetKGI(), QlText(GetUID()), id);
	return send(94, text, "[SendDelMySentMessage] %s\n");
}
#endif

int QuillonMessage::getMsgCount(int type, int column) const
{
	const int row = rowOf(type);
	if (row < 0 || column < 0 || column > 2)
		return -1;
	return m_counts[row][column];
}

const QuillonMessage::Header* QuillonMessage::at(int index) const
{
	if (index < 0 || index >= m_count || static_cast<size_t>(index) >= m_headers.size())
		return nullptr;
	return &m_headers[static_cast<size_t>(index)];
}

QuillonMessage::Header* QuillonMessage::at(int index)
{
	return const_cast<Header*>(static_cast<const QuillonMessage*>(this)->at(index));
}

// A sent list of the game's build carries no types, read flags or senders; the
// community UI's sent list carries senders and read flags.
#if QUILLON_VIDO
#define QL_HAS_SENDERS(kind) ((kind) == RECEIVED || (kind) == SENT)
#else
#define QL_HAS_SENDERS(kind) ((kind) == RECEIVED)
#endif

int QuillonMessage::getMsgID(int index) const
{
	const Header* h = at(index);
	return h ? h->id : -1;
}

int QuillonMessage::getMsgType(int index) const
{
	const Header* h = at(index);
	return h && m_kind == RECEIVED ? h->type : -1;
}

int QuillonMessage::getMsgReadState(int index) const
{
	const Header* h = at(index);
	return h && QL_HAS_SENDERS(m_kind) ? h->read : 0;
}

char* QuillonMessage::getMsgTitle(int index)
{
	Header* h = at(index);
	return h ? h->title : nullptr;
}

char* QuillonMessage::getMsgSender(int index)
{
	Header* h = at(index);
	return h && QL_HAS_SENDERS(m_kind) ? h->sender : nullptr;
}

char* QuillonMessage::getMsgSenderNumber(int index)
{
	Header* h = at(index);
	return h && QL_HAS_SENDERS(m_kind) ? h->senderNumber : nullptr;
}

#undef QL_HAS_SENDERS

const char* QuillonMessage::getMsgCreatedTime(int index)
{
	Header* h = at(index);
	if (!h)
		return nullptr;
#if QUILLON_VIDO
	return convertTime(h->created);
#else
	return h->created;
#endif
}

#if !QUILLON_VIDO
char* QuillonMessage::getMsgDesUserNumberList(int index)
{
	Header* h = at(index);
	return h && m_kind == SENT ? h->desNumbers : nullptr;
}

char* QuillonMessage::getMsgDesUserNameList(int index)
{
	Header* h = at(index);
	return h && m_kind == SENT ? h->desNames : nullptr;
}

char* QuillonMessage::destination(const char* list, int n) const
{
	// entries are cut at 15 characters
	char* entry = new char[16]();
	getValue(list, entry, 16, n, ',');
	return entry;
}

char* QuillonMessage::getMsgDesUserName(int index, int n)
{
	const char* list = getMsgDesUserNameList(index);
	return list ? destination(list, n) : nullptr;
}

char* QuillonMessage::getMsgDesUserNumber(int index, int n)
{
	const char* list = getMsgDesUserNumberList(index);
	return list ? destination(list, n) : nullptr;
}
#endif

int QuillonMessage::getCurrentMsgPosition() const
{
	for (int i = 0; i < m_count && static_cast<size_t>(i) < m_headers.size(); ++i)
		if (m_headers[static_cast<size_t>(i)].id == m_currentId)
			return i;
	return -1;
}

void QuillonMessage::clearMsgCount() { std::memset(m_counts, 0, sizeof(m_counts)); }

void QuillonMessage::clearMessageList()
{
	m_headers.clear();
	m_headers.shrink_to_fit();
	m_count = 0;
	m_kind = NO_LIST;
}

void QuillonMessage::processMsgCount(char* payload)
{
	clearMsgCount();
	if (!payload || !payload[0])
		return;
	QuillonFieldCursor fields(payload);
	char row[32];
	char count[8];
	for (int r = 0; r < 6; ++r)
	{
		fields.Next(row, sizeof(row));
		for (int column = 0; column < 3; ++column)
		{
			getValue(row, count, sizeof(count), column + 1, '^');
			m_counts[r][column] = QL_API_ATOI(count);
		}
	}
}

bool QuillonMessage::startList(char* payload, ListKind kind)
{
	clearMessageList();
	if (!payload || !payload[0])
		return false;
	char number[128];
	getValue(payload, number, sizeof(number), 1, '|');
	// the count comes from the reply and sizes the list: bounded before use
	m_count = QlBoundListCount(QL_API_ATOI(number), "QuillonMessage");
	m_kind = kind;
	m_headers.resize(static_cast<size_t>(m_count));
	return true;
}

void QuillonMessage::processMsgHeaderList(char* payload)
{
	if (!startList(payload, RECEIVED))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(3);
	char record[256];
	char number[128];
	for (Header& h : m_headers)
	{
		QuillonFieldCursor sub(fields.Next(record, sizeof(record)), '^');
		h.id = QL_API_ATOI(sub.Next(number, sizeof(number)));
		h.type = QL_API_ATOI(sub.Next(number, sizeof(number)));
		sub.Next(h.title, sizeof(h.title));
		sub.Next(h.sender, sizeof(h.sender));
		sub.Next(h.senderNumber, sizeof(h.senderNumber));
		sub.Next(h.created, sizeof(h.created));
		h.read = QL_API_ATOI(sub.Next(number, sizeof(number))) != 0 ? 1 : 0;
	}
}

#if QUILLON_VIDO
void QuillonMessage::processSentMsgHeaderList(char* payload)
{
	if (!startList(payload, SENT))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(3);
	char record[256];
	char number[128];
	for (Header& h : m_headers)
	{
		QuillonFieldCursor sub(fields.Next(record, sizeof(record)), '^');
		h.id = QL_API_ATOI(sub.Next(number, sizeof(number)));
		sub.Next(h.title, sizeof(h.title));
		sub.Next(h.senderNumber, sizeof(h.senderNumber));
		sub.Next(h.sender, sizeof(h.sender));
		sub.Next(h.created, sizeof(h.created));
		h.read = QL_API_ATOI(sub.Next(number, sizeof(number))) != 0 ? 1 : 0;
	}
}
#else
void QuillonMessage::processMySentMsgHeaderList(char* payload)
{
	if (!startList(payload, SENT))
		return;
	QuillonFieldCursor fields(payload);
	fields.Seek(3);
	char record[256];
	char number[128];
	for (Header& h : m_headers)
	{
		QuillonFieldCursor sub(fields.Next(record, sizeof(record)), '^');
		h.id = QL_API_ATOI(sub.Next(number, sizeof(number)));
		sub.Next(h.title, sizeof(h.title));
		sub.Next(h.desNumbers, sizeof(h.desNumbers));
		sub.Next(h.desNames, sizeof(h.desNames));
		sub.Next(h.created, sizeof(h.created));
	}
}
#endif

int QuillonMessage::OnUpdateSuccess(int fid)
{
	int length = 0;
	char* payload = Rest(length);
	switch (fid)
	{
	case 74:
		processMsgCount(payload);
		break;
	case 75:
		processMsgHeaderList(payload);
		break;
	case 76:
	case 93:
		m_body = QlKeepWhole(QlText(payload));
		break;
	case 91:
	{
#if QUILLON_VIDO
		processMsgCount(payload);
#else
		char count[16];
		getValue(payload, count, sizeof(count), 0, '|');
		m_sentCount = QL_API_ATOI(count);
#endif
		break;
	}
	case 92:
#if QUILLON_VIDO
		processSentMsgHeaderList(payload);
#else
		processMySentMsgHeaderList(payload);
#endif
		break;
	default:
		break;
	}
	return QuillonWebComponent::OnUpdateSuccess(fid);
}

#if QUILLON_VIDO
char ret[128];

namespace
{
int clampToInt(long long value)
{
	return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
} // namespace

const char* convertTime(const char* text)
{
	if (!text)
		return text;
	// zeroed first: a text without the six numbers leaves nothing undefined behind
	int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
	if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 6)
		return text;
	std::tm t;
	std::memset(&t, 0, sizeof(t));
	t.tm_year = clampToInt(static_cast<long long>(year) - 1900);
	t.tm_mon = clampToInt(static_cast<long long>(month) - 1);
	t.tm_mday = day;
	t.tm_hour = hour;
	t.tm_min = minute;
	t.tm_sec = second;
	t.tm_isdst = -1;
	t.tm_zone = "UTC";
	std::mktime(&t);
	// the zone's offset, found for that moment, moves the UTC time into local time
	t.tm_sec = clampToInt(static_cast<long long>(t.tm_sec) + t.tm_gmtoff);
	t.tm_gmtoff = 0;
	std::mktime(&t);
	if (std::strftime(ret, sizeof(ret), "%F %T", &t) == 0)
		ret[0] = 0;
	return ret;
}
#endif

QUILLON_NAMESPACE_END
