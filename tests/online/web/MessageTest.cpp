#include "online/web/QuillonMessage.h"
#include "tests/online/support/ComponentRig.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::OnlineReplyWriter;

namespace
{
typedef ComponentRig<QuillonMessage> MessageRig;

char* text(const char* s) { return const_cast<char*>(s); }

std::string orNone(const char* t) { return t ? std::string(t) : std::string("<none>"); }

// Every getter of header i, one line.
std::string headerLine(QuillonMessage& m, int i)
{
	std::string line = std::to_string(m.getMsgID(i)) + " " + std::to_string(m.getMsgType(i)) + " " +
		std::to_string(m.getMsgReadState(i)) + " " + orNone(m.getMsgTitle(i)) + " " + orNone(m.getMsgSender(i)) +
		" " + orNone(m.getMsgSenderNumber(i));
#if !QUILLON_VIDO
	line += " " + orNone(m.getMsgDesUserNumberList(i)) + " " + orNone(m.getMsgDesUserNameList(i)) + " " +
		orNone(m.getMsgCreatedTime(i));
#endif
	return line;
}

std::vector<OnlineReplyWriter::Header> twoHeaders()
{
	OnlineReplyWriter::Header a, b;
	a.id = 11;
	a.type = 4;
	a.title = "Hi";
	a.sender = "ann";
	a.senderNumber = "7";
	a.created = "2010-05-01 10:20:30";
	a.read = 2;
	a.destinationNumbers = "7,8";
	a.destinationNames = "ann,bob";
	b.id = 12;
	b.type = 8;
	b.title = "Play";
	b.sender = "bob";
	b.senderNumber = "8";
	b.created = "2010-05-02 00:00:00";
	b.destinationNumbers = "9";
	b.destinationNames = std::string(30, 'z');
	return {a, b};
}
} // namespace

QL_TEST(Messages, Requests)
{
	MessageRig rig;
	QuillonMessage& m = rig.component;
	const struct
	{
		std::function<int()> call;
		const char* sent;
	} cases[] = {
		{[&] { return m.SendGetMessageCount(-1, 5); }, "GET f|74|i|77|u|42|"},
		// the count request lists the five lowest bits only
		{[&] { return m.SendGetMessageCount(63, 1); }, "GET f|74|i|77|u|42|t|1,2,4,8,16|r|1|"},
		{[&] { return m.SendGetMessageHeader(63, 0, 0, 0); }, "GET f|75|i|77|u|42|t|1,2,4,8,16,32|r|0|a|0|c|0|"},
		{[&] { return m.SendGetMessageHeader(0, 0, 1, 10); }, "GET f|75|i|77|u|42|t||r|0|a|1|c|10|"},
		{[&] { return m.SendGetMessageHeader(-1, 1, 2, 3); }, "GET f|75|i|77|u|42|r|1|a|2|c|3|"},
		{[&] { return m.SendReadMessage(11); }, "GET f|76|i|77|u|42|m|11|"},
		{[&] { return m.SendDeleteMessage(11); }, "GET f|78|i|77|u|42|m|11|"},
		{[&] { return m.SendGetMySentMessageCount(); }, "GET f|91|i|77|u|42|"},
		{[&] { return m.SendReadMySentMessage(12); }, "GET f|93|i|77|u|42|m|12|"},
#if QUILLON_VIDO
		{[&] { return m.SendOnlineMessage(text("bob"), 2, text("T"), text("B"), 1); },
			"GET f|77|i|77|u|42|t|2|l|T|o|B|n|bob|"},
		{[&] { return m.SendOnlineMessage(text("bob"), 1, text("T"), text("B"), 1); }, "refused 77"},
		{[&] { return m.SendOnlineMessage(text("bob"), 2, text("T"), text("B"), 0); }, "refused 77"},
		{[&] { return m.SendOnlineMessage(nullptr, 2, text("T"), text("B"), 1); }, "refused 77"},
		{[&] { return m.SendGetMySentMessageHeader(-1, 0, 5); }, "GET f|92|i|77|u|42|a|0|c|5|"},
		{[&] { return m.SendGetMySentMessageHeader(63, 0, 5); }, "GET f|92|i|77|u|42|t|1,2,4,8,16|a|0|c|5|"},
		{[&] { return m.SendDeleteMySentMessage(12); }, "GET f|94|i|77|u|42|m|12|"},
#else
		{[&] { return m.SendOnlineMessage(text("bob"), 8, text("T"), text("B"), 1, false); },
			"GET f|77|i|77|u|42|t|8|l|T|o|B|n|bob|"},
		{[&] { return m.SendOnlineMessage(text("bob"), 2, text("T"), text("B"), 1, true); },
			"GET f|77|i|77|u|42|t|2|l|T|o|B|un|bob|"},
		{[&] { return m.SendOnlineMessage(text("bob"), 1, text("T"), text("B"), 1, false); }, "refused 77"},
		{[&] { return m.SendOnlineMessage(text("bob"), 2, text("T"), text("B"), 0, false); }, "refused 77"},
		{[&] { return m.SendOnlineMessage(text("bob"), 2, nullptr, text("B"), 1, false); }, "refused 77"},
		{[&] { return m.SendGetMySentMessageHeader(0, 5); }, "GET f|92|i|77|u|42|a|0|c|5|"},
		{[&] { return m.SendDelMySentMessage(12); }, "GET f|94|i|77|u|42|m|12|"},
#endif
	};
	for (const auto& c : cases)
		EXPECT_EQ(rig.exchange("f|1|r|s|", c.call), c.sent);
	EXPECT_EQ(m.getCurrentMsgID(), 12);
}

QL_TEST(Messages, ReadsCountsBodiesAndHeaders)
{
	MessageRig rig;
	QuillonMessage& m = rig.component;
	EXPECT_EQ(m.getCurrentMsgID(), -1);
	EXPECT_EQ(m.getMsgBody(), nullptr);

	rig.receive(OnlineReplyWriter::success(74, "x^0^0^0|x^5^2^0|x^1^1^0|x^0^0^0|x^0^0^0|x^0^0^9|"));
	int newMessages = 0;
	for (int type = 1; type <= 32; type <<= 1)
		newMessages += m.getMsgCount(type, 1);
	EXPECT_EQ(newMessages, 3);
	EXPECT_EQ(m.getMsgCount(2, 0), 5);
	EXPECT_EQ(m.getMsgCount(32, 2), 9);
	EXPECT_EQ(m.getMsgCount(64, 0), -1);
	EXPECT_EQ(m.getMsgCount(3, 0), -1);
	EXPECT_EQ(m.getMsgCount(1, 3), -1);
	EXPECT_EQ(m.getMsgCount(1, -1), -1);

	rig.receive(OnlineReplyWriter::success(91, "4|"));
#if QUILLON_VIDO
	// read as a count reply: it replaces the table
	EXPECT_EQ(m.getMsgCount(2, 0), 0);
#else
	EXPECT_EQ(m.getMySentMsgCount(), 4);
	EXPECT_EQ(m.getMsgCount(2, 0), 5);
#endif

	rig.exchange(OnlineReplyWriter::success(76, ""), [&] { return m.SendReadMessage(12); });
	EXPECT_STREQ(m.getMsgBody(), "");
	rig.receive(OnlineReplyWriter::success(93, "Hello|there"));
	EXPECT_STREQ(m.getMsgBody(), "Hello|there");

	const auto headers = twoHeaders();
	rig.receive(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(headers)));
	ASSERT_EQ(m.getMsgListCount(), 2);
#if QUILLON_VIDO
	EXPECT_EQ(headerLine(m, 0), "11 4 1 Hi ann 7");
	EXPECT_EQ(headerLine(m, 1), "12 8 0 Play bob 8");
#else
	EXPECT_EQ(headerLine(m, 0), "11 4 1 Hi ann 7 <none> <none> 2010-05-01 10:20:30");
	EXPECT_EQ(headerLine(m, 1), "12 8 0 Play bob 8 <none> <none> 2010-05-02 00:00:00");
	EXPECT_EQ(m.getMsgDesUserName(0, 0), nullptr);
#endif
	EXPECT_EQ(m.getCurrentMsgPosition(), 1);
	for (int outside : {-1, 2})
		EXPECT_EQ(headerLine(m, outside), headerLine(m, 99));
	EXPECT_EQ(m.getMsgCreatedTime(2), nullptr);

	// a failed reply keeps the list
	rig.receive(OnlineReplyWriter::failure(75, 1));
	EXPECT_EQ(m.getMsgListCount(), 2);

	// a sent list replaces it
#if QUILLON_VIDO
	rig.receive(OnlineReplyWriter::success(92, OnlineReplyWriter::communitySentHeaders(headers)));
	EXPECT_EQ(headerLine(m, 0), "11 -1 1 Hi ann 7");
#else
	rig.receive(OnlineReplyWriter::success(92, OnlineReplyWriter::sentHeaders(headers)));
	EXPECT_EQ(headerLine(m, 0), "11 -1 0 Hi <none> <none> 7,8 ann,bob 2010-05-01 10:20:30");
	const struct
	{
		int index, n;
		bool names;
		const char* entry;
	} entries[] = {
		{0, 1, true, "bob"}, {0, 0, false, "7"}, {0, 2, true, ""}, {1, 0, true, "zzzzzzzzzzzzzzz"}, {2, 0, true, nullptr},
	};
	for (const auto& e : entries)
	{
		std::unique_ptr<char[]> got(e.names ? m.getMsgDesUserName(e.index, e.n) : m.getMsgDesUserNumber(e.index, e.n));
		EXPECT_STREQ(got.get(), e.entry);
	}
#endif
	EXPECT_EQ(m.getCurrentMsgPosition(), 1);
	rig.exchange(OnlineReplyWriter::success(76, "x"), [&] { return m.SendReadMessage(99); });
	EXPECT_EQ(m.getCurrentMsgPosition(), -1);

	for (const char* payload : {"", "x|0|y|", "x|-5|y|1^2^T"})
	{
		rig.receive(OnlineReplyWriter::success(75, payload));
		EXPECT_EQ(m.getMsgListCount(), 0) << payload;
		EXPECT_EQ(m.getMsgTitle(0), nullptr) << payload;
	}
}

QL_TEST(Messages, HeaderCountsAndTextsAreBounded)
{
	MessageRig rig;
	QuillonMessage& m = rig.component;
	rig.receive(OnlineReplyWriter::success(75, "x|2147483647|y|1^2^T|"));
	ASSERT_EQ(m.getMsgListCount(), kQlMaxListCount);
	EXPECT_STREQ(m.getMsgTitle(0), "T");
	EXPECT_STREQ(m.getMsgTitle(kQlMaxListCount - 1), "");

	OnlineReplyWriter::Header h;
	h.title = std::string(300, 't');
	rig.receive(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders({h})));
	// a record is read through 256 bytes, the title kept in its own room
	EXPECT_EQ(std::string(m.getMsgTitle(0)), std::string(QUILLON_VIDO ? 251 : 127, 't'));
	rig.receive(OnlineReplyWriter::success(74, "x^123456789^2|"));
	EXPECT_EQ(m.getMsgCount(1, 0), 1234567);
	EXPECT_EQ(m.getMsgCount(1, 1), 2);
}

#if QUILLON_VIDO
namespace
{
// The zone for the test's life.
struct Zone
{
	std::string previous;
	bool had;
	explicit Zone(const char* tz)
	{
		const char* old = std::getenv("TZ");
		had = old != nullptr;
		if (had)
			previous = old;
		setenv("TZ", tz, 1);
		tzset();
	}
	~Zone()
	{
		if (had)
			setenv("TZ", previous.c_str(), 1);
		else
			unsetenv("TZ");
		tzset();
	}
};

// The local time of a UTC moment, through the library's own conversion.
std::string localOf(int year, int month, int day, int hour, int minute, int second)
{
	std::tm t = {};
	t.tm_year = year - 1900;
	t.tm_mon = month - 1;
	t.tm_mday = day;
	t.tm_hour = hour;
	t.tm_min = minute;
	t.tm_sec = second;
	const time_t utc = timegm(&t);
	std::tm local;
	localtime_r(&utc, &local);
	char text[64];
	std::strftime(text, sizeof(text), "%F %T", &local);
	return text;
}
} // namespace

QL_TEST(Messages, CreationTimesAreShownInLocalTime)
{
	const struct
	{
		const char* zone;
		int year, month, day, hour, minute, second;
	} cases[] = {
		{"UTC-2", 2010, 5, 1, 10, 20, 30},
		{"UTC-2", 2010, 12, 31, 23, 0, 0},
		{"CET-1CEST,M3.5.0,M10.5.0/3", 2010, 7, 1, 12, 0, 0},
		{"CET-1CEST,M3.5.0,M10.5.0/3", 2010, 1, 15, 23, 30, 5},
		{"EST5EDT,M3.2.0,M11.1.0", 2011, 8, 1, 2, 0, 0},
	};
	for (const auto& c : cases)
	{
		Zone zone(c.zone);
		char created[64];
		std::snprintf(created, sizeof(created), "%d-%d-%d %d:%d:%d", c.year, c.month, c.day, c.hour, c.minute,
			c.second);
		EXPECT_EQ(std::string(convertTime(created)), localOf(c.year, c.month, c.day, c.hour, c.minute, c.second))
			<< c.zone << " " << created;
	}
	Zone zone("UTC-2");
	EXPECT_STREQ(convertTime("2010-05-01 10:20:30"), "2010-05-01 12:20:30");
	EXPECT_EQ(convertTime("2010-05-01 10:20:30"), ret);
	// a text without the six numbers comes back as it is
	for (const char* odd : {"", "yesterday", "2010-05-01", "2010-05-01 10:20"})
		EXPECT_EQ(convertTime(odd), odd);
	EXPECT_EQ(convertTime(nullptr), nullptr);
	// numbers at the ends of their range come out as some text, never past ret
	EXPECT_NE(convertTime("-2147483648-2147483647-1 2147483647:-2147483648:2147483647"), nullptr);

	MessageRig rig;
	rig.receive(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(twoHeaders())));
	EXPECT_STREQ(rig.component.getMsgCreatedTime(0), "2010-05-01 12:20:30");
}
#endif
