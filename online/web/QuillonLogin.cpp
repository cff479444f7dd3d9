#include "online/web/QuillonLogin.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRequestText.h"

#if !QUILLON_VIDO
#include "online/web/QuillonSereverConfig.h"
#endif

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
#if !QUILLON_VIDO
std::unique_ptr<char[]> zeroText(int size) { return std::unique_ptr<char[]>(new char[size]()); }

// A token of the reply, kept as an owned copy (cut at 255 characters).
std::unique_ptr<char[]> copyOf(const char* token) { return std::unique_ptr<char[]>(QL_API_STRNEW(token)); }
#endif
} // namespace

QuillonLogin::QuillonLogin()
{
#if !QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
#endif
}

QuillonLogin::~QuillonLogin()
{
	m_loggedIn = false;
	m_timeStamp = 0;
	m_keepAliveStamp = 0;
}

void QuillonLogin::Update()
{
	KeepAlive();
	QuillonWebComponent::Update();
}

void QuillonLogin::KeepAlive()
{
	if (ShouldSendKeepAlive())
		SendKeepAlive();
}

bool QuillonLogin::ShouldSendKeepAlive()
{
	return m_loggedIn && QL_API_GET_TIME() - m_keepAliveStamp > kKeepAlivePeriod;
}

#if QUILLON_VIDO
int QuillonLogin::SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d,
	const char* language, const char* udid)
{
	if (!user || !password)
	{
		NotifyFailure(15, -100);
		return 0;
	}
	// the user name field holds 15 characters
	QL_API_STRNCPY(m_userName, user, sizeof(m_userName) - 1);
	m_userName[sizeof(m_userName) - 1] = 0;
	auto build = [&](QuillonRequestText& text, const char* shownPassword) {
		text.Append("f|%d|i|%lu|u|%s|p|%s", 15, GetKGI(), user, shownPassword);
		if (o > 0)
			text.Append("|o|%d", o);
		if (d)
			text.Append("|d|%s", d);
		if (udid)
			text.Append("|udid|%s", udid);
		text.Append("|un|1");
		text.Append("|n|%d|l|%s", n ? 1 : 0, QlText(language));
		text.Append("|t|%d", t);
	};
	QuillonRequestText text;
	build(text, password);
	QuillonRequestText shown;
	build(shown, kHiddenPassword);
	QL_DEBUG_OUT("[Login] %s\n", shown.Text());
	m_secretQuery = true;
	const int sent = SendText(15, text);
	m_secretQuery = false;
	return sent;
}

int QuillonLogin::SendKeepAlive()
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|t|%d|", 16, GetKGI(), QlText(GetUID()), m_timeStamp);
	QL_DEBUG_OUT("SendKeepAlive\n");
	m_keepAliveStamp = QL_API_GET_TIME();
	return SendText(16, text);
}

int QuillonLogin::SendLogout()
{
	m_loggedIn = false;
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|t|%d|", 17, GetKGI(), QlText(GetUID()), m_timeStamp);
	QL_DEBUG_OUT("[Logout] before String2Blob -> buffer = %s\n", text.Text());
	return SendText(17, text);
}

int QuillonLogin::SendGetAPNSInfo()
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 83, GetKGI(), QlText(GetUID()));
	QL_DEBUG_OUT("QuillonLogin::SendGetAPNSInfo\n");
	return SendText(83, text);
}

int QuillonLogin::OnUpdateSuccess(int fid)
{
	char token[kQlTokenSize];
	switch (fid)
	{
	case 15:
		if (!IsNextResponseStringToken("u"))
		{
			NotifyFailure(15, 40);
			return 1;
		}
		SetUID(GetNextResponseToken(token, sizeof(token)));
		if (!IsNextResponseStringToken("t"))
		{
			NotifyFailure(15, 40);
			return 1;
		}
		m_timeStamp = GetNextResponseIntToken();
		m_loggedIn = true;
		break;
	case 16:
		GetNextResponseToken(token, sizeof(token));
		m_timeStamp = GetNextResponseIntToken();
		break;
	case 17:
		m_loggedIn = false;
		break;
	default:
		break;
	}
	return QuillonWebComponent::OnUpdateSuccess(fid);
}
#else
int QuillonLogin::sendHead(int fid, const char* trace, bool stamp)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", fid, GetKGI(), QlText(GetUID()));
	QL_DEBUG_OUT(trace, text.Text());
	if (stamp)
		m_keepAliveStamp = QL_API_GET_TIME();
	return SendText(fid, text);
}

int QuillonLogin::SendLogin(const char* user, const char* password, int o, const char* d, const char* language)
{
	if (!user || !password)
	{
		NotifyFailure(15, -100);
		return 0;
	}
	if (language)
		m_language.reset(QL_API_STRNEW(language));
	const char* version = QuillonSereverConfig::GetGameVersion();
	auto build = [&](QuillonRequestText& text, const char* shownPassword) {
		text.Append("f|%d|i|%lu|u|%s|p|%s|", 15, GetKGI(), user, shownPassword);
		if (o > 0)
			text.Append("o|%d|", o);
		if (d)
			text.Append("d|%s|", d);
		text.Append("un|%d|", 1);
		text.Append("n|%d|", 1);
		if (language)
			text.Append("l|%s|", language);
		if (m_timeStamp > 0)
			text.Append("t|%d|", m_timeStamp);
		if (version[0])
			text.Append("ver|%s|", version);
	};
	QuillonRequestText text;
	build(text, password);
	QuillonRequestText shown;
	build(shown, kHiddenPassword);
	QL_DEBUG_OUT("[Login] %s\n", shown.Text());
	m_secretQuery = true;
	const int sent = SendText(15, text);
	m_secretQuery = false;
	return sent;
}

int QuillonLogin::SendKeepAlive() { return sendHead(16, "SendKeepAlive -> buffer = %s\n", true); }

int QuillonLogin::SendLogout()
{
	m_loggedIn = false;
	return sendHead(17, "[Logout] before String2Blob -> buffer = %s\n", false);
}

int QuillonLogin::SendGetAPNSInfo(int t)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|t|%d|", 83, GetKGI(), QlText(GetUID()), t);
	QL_DEBUG_OUT("QuillonLogin::SendGetAPNSInfo -> buffer = %s\n", text.Text());
	return SendText(83, text);
}

int QuillonLogin::SendGetProductInfo(const char* language)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|", 95, GetKGI(), QlText(GetUID()));
	if (language)
		text.Append("l|%s|", language);
	QL_DEBUG_OUT("QuillonLogin::SendGetProductInfo -> buffer = %s\n", text.Text());
	return SendText(95, text);
}

int QuillonLogin::SendGetGeneralConditions(const char* language)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|l|%s|", 98, GetKGI(), QlText(GetUID()), QlText(language));
	QL_DEBUG_OUT("QuillonLogin::SendGetGeneralConditions -> buffer = %s\n", text.Text());
	return SendText(98, text, true);
}

int QuillonLogin::SendGetLobbyServer() { return sendHead(107, "SendGetLobbyServer -> buffer = %s\n", true); }

int QuillonLogin::SendGameInvitationGetLobbyServer(const char* cn)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|cn|%s|", 108, GetKGI(), QlText(GetUID()), QlText(cn));
	QL_DEBUG_OUT("SendGameInvitationGetLobbyServer -> buffer = %s\n", text.Text());
	m_keepAliveStamp = QL_API_GET_TIME();
	return SendText(108, text);
}

int QuillonLogin::OnUpdateSuccess(int fid)
{
	char token[kQlTokenSize];
	int length = 0;
	switch (fid)
	{
	case 15:
		if (!IsNextResponseStringToken("u"))
		{
			NotifyFailure(15, 40);
			return 1;
		}
		SetUID(GetNextResponseToken(token, sizeof(token)));
		if (!IsNextResponseStringToken("t"))
		{
			NotifyFailure(15, 40);
			return 1;
		}
		m_timeStamp = GetNextResponseIntToken();
		// optional values, positional: each test eats one token
		if (IsNextResponseStringToken("un"))
			m_loginUserName = copyOf(GetNextResponseToken(token, sizeof(token)));
		if (IsNextResponseStringToken("n"))
			m_loginN = copyOf(GetNextResponseToken(token, sizeof(token)));
		if (IsNextResponseStringToken("gct"))
			m_gcTime = copyOf(GetNextResponseToken(token, sizeof(token)));
		m_loggedIn = true;
		break;
	case 16:
		GetNextResponseToken(token, sizeof(token));
		m_timeStamp = GetNextResponseIntToken();
		break;
	case 17:
		m_loggedIn = false;
		break;
	case 83:
		processApplePushServer(Rest(length));
		break;
	case 95:
		processGetProductInfo(Rest(length));
		break;
	case 98:
	{
		m_generalConditions.reset();
		m_gcTime.reset();
		Rest(length);
		if (IsNextResponseStringToken("d"))
		{
			// as long as the payload: the conditions are never cut
			std::unique_ptr<char[]> text(new char[static_cast<size_t>(length) + 1]);
			GetNextResponseToken(text.get(), length + 1);
			m_generalConditions = std::move(text);
		}
		if (IsNextResponseStringToken("t"))
			m_gcTime = copyOf(GetNextResponseToken(token, sizeof(token)));
		break;
	}
	default:
		break;
	}
	return QuillonWebComponent::OnUpdateSuccess(fid);
}

void QuillonLogin::processApplePushServer(const char* payload)
{
	if (!payload || !payload[0])
		return;
	m_apnsIP = zeroText(32);
	m_apnsFeedbackIP = zeroText(32);
	m_apnsPublicPem = zeroText(256);
	m_apnsPrivatePem = zeroText(256);
	m_apnsPassword = zeroText(256);
	char number[16];
	getValue(payload, m_apnsIP.get(), 32, 0, '|');
	getValue(payload, number, sizeof(number), 1, '|');
	m_apnsPort = QL_API_ATOI(number);
	getValue(payload, m_apnsFeedbackIP.get(), 32, 2, '|');
	getValue(payload, number, sizeof(number), 3, '|');
	m_apnsFeedbackPort = QL_API_ATOI(number);
	getValue(payload, m_apnsPublicPem.get(), 256, 4, '|');
	getValue(payload, m_apnsPrivatePem.get(), 256, 5, '|');
	getValue(payload, m_apnsPassword.get(), 256, 6, '|');
}

void QuillonLogin::processGetProductInfo(const char* payload)
{
	if (!payload || !payload[0])
		return;
	clearProductInfo();
	size_t count = 1;
	for (const char* p = payload; *p; ++p)
		count += *p == '|';
	// the count comes from the reply: a list no game has is cut rather than allocated
	if (count > static_cast<size_t>(kMaxProducts))
	{
		QL_DEBUG_OUT("QuillonLogin: %d products kept of a longer list\n", kMaxProducts);
		count = kMaxProducts;
	}
	m_products.reserve(count);
	const char* field = payload;
	for (size_t i = 0; i < count; ++i)
	{
		// one pass over the payload: entry i is its '|'-separated field i, cut at 511 characters
		const char* end = std::strchr(field, '|');
		const size_t length = end ? static_cast<size_t>(end - field) : std::strlen(field);
		char entry[512];
		const size_t kept = length < sizeof(entry) ? length : sizeof(entry) - 1;
		std::memcpy(entry, field, kept);
		entry[kept] = 0;
		field = end ? end + 1 : field + length;

		char number[16];
		char name[256];
		Product product;
		getValue(entry, number, sizeof(number), 0, '^');
		product.kgi = QL_API_ATOI(number);
		getValue(entry, number, sizeof(number), 1, '^');
		product.id = QL_API_ATOI(number);
		getValue(entry, name, sizeof(name), 2, '^');
		product.name = name;
		m_products.push_back(std::move(product));
	}
}

int QuillonLogin::getProductKGI(int index) const
{
	return index >= 0 && index < getProductListCount() ? m_products[static_cast<size_t>(index)].kgi : -1;
}

int QuillonLogin::getProductID(int index) const
{
	return index >= 0 && index < getProductListCount() ? m_products[static_cast<size_t>(index)].id : -1;
}

const char* QuillonLogin::getProductName(int index) const
{
	return index >= 0 && index < getProductListCount() ? m_products[static_cast<size_t>(index)].name.c_str()
													   : nullptr;
}
#endif

QUILLON_NAMESPACE_END
