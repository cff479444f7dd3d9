#include "online/chat/QuillonChat.h"

#include "online/chat/QuillonChatHandlers.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonConfigFile.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonObserver.h"
#include "online/web/QuillonRequestText.h"

#include <gloox/client.h>
#include <gloox/disco.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/rostermanager.h>

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
constexpr char kConfigFile[] = "oconf.bar";

//! The text cut to at most max characters.
std::string cut(std::string text, size_t max)
{
	if (text.size() > max)
		text.resize(max);
	return text;
}

std::string lower(const char* text, size_t max)
{
	std::string out(text ? std::strlen(text) : 0, '\0');
	if (text)
		QuillonChat::ToLower(text, &out[0]);
	return cut(out, max);
}
} // namespace

QuillonChat::QuillonChat()
	: m_chatObserver(nullptr), m_roomObserver(nullptr), m_domain(nullptr), m_roomDomain(nullptr), m_server(nullptr),
	  m_serverPort(-1), m_client(nullptr), m_lastReceive(0), m_sessionHandler(nullptr), m_roomHandler(nullptr),
	  m_discoverHandler(nullptr), m_invitationReader(nullptr), m_connected(false), m_connecting(false), m_loginTime(0),
	  m_lastActivity(0)
{
	LoadConfig();
}

QuillonChat::~QuillonChat()
{
	delete[] m_domain;
	delete[] m_roomDomain;
	delete[] m_server;
	Logout();
}

bool QuillonChat::LoadConfig()
{
	QuillonConfigFile file;
	file.SkipCarriageReturnLines(false);
	if (!file.Open(kConfigFile))
	{
		QL_DEBUG_OUT("[QuillonChat] load config - %s not found \n", kConfigFile);
		return false;
	}
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (std::strcmp(key, "ChatServer") == 0)
			SetServer(value);
		else if (std::strcmp(key, "ChatDomian") == 0)
			SetDomain(value);
		else if (std::strcmp(key, "ChatRoomDomian") == 0)
			SetConferenceDomain(value);
	}
	return true;
}

bool QuillonChat::SetServer(char* server)
{
	delete[] m_server;
	m_server = nullptr;
	m_serverPort = -1;
	if (!server || !server[0])
		return true;
	// "host:port" names a server off the standard port
	std::string host = server;
	const size_t colon = host.rfind(':');
	if (colon != std::string::npos && colon + 1 < host.size() &&
		host.find_first_not_of("0123456789", colon + 1) == std::string::npos && host.size() - colon <= 6)
	{
		m_serverPort = QL_API_ATOI(host.c_str() + colon + 1);
		host.resize(colon);
	}
	if (!host.empty())
		m_server = QL_API_STRNEW(host.c_str());
	return true;
}

bool QuillonChat::SetDomain(char* domain)
{
	delete[] m_domain;
	m_domain = QL_API_STRNEW(domain);
	return true;
}

bool QuillonChat::SetConferenceDomain(char* domain)
{
	delete[] m_roomDomain;
	m_roomDomain = QL_API_STRNEW(domain);
	return true;
}

bool QuillonChat::RegisterChatObserver(QuillonObserver* observer)
{
	m_chatObserver = observer;
	return true;
}

bool QuillonChat::RegisterChatRoomObserver(QuillonObserver* observer)
{
	m_roomObserver = observer;
	return true;
}

gloox::Client* QuillonChat::GetClient() { return m_client; }

void QuillonChat::ToLower(const char* src, char* dst)
{
	if (!src || !dst)
		return;
	for (; *src; ++src, ++dst)
		*dst = (*src >= 'A' && *src <= 'Z') ? static_cast<char>(*src + ('a' - 'A')) : *src;
	*dst = 0;
}

bool QuillonChat::Login(char* user, char* password)
{
	if (!user || !m_domain || !m_domain[0])
	{
		QL_DEBUG_OUT("[QuillonChat] login refused: no user or no domain\n");
		return false;
	}
	if (std::strlen(user) > kMaxName)
	{
		QL_DEBUG_OUT("[QuillonChat] login refused: user name too long\n");
		return false;
	}
	// a second login would leak the first client and its handlers
	if (m_client)
		Logout();
	m_connected = true;
	m_connecting = true;
	m_lastActivity = m_loginTime = QL_API_GET_TIME();
	const std::string address = cut(lower(user, kMaxName) + "@" + m_domain + "/QuillonChat", kMaxAddress);
	m_client = new gloox::Client(gloox::JID(address), password ? password : "", -1);
	m_sessionHandler = new QuillonChatSessionHandler(this);
	m_roomHandler = new QuillonChatRoomHandler(this, m_client);
	m_discoverHandler = new QuillonChatDiscoverHandler(this);
	m_invitationReader = new QuillonInvitationReader(m_roomHandler);
	m_client->setPresence(gloox::Presence::Available, 5, gloox::EmptyString);
	if (m_server)
		m_client->setServer(m_server);
	if (m_serverPort > 0)
		m_client->setPort(m_serverPort);
	m_client->registerConnectionListener(this);
	m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
	m_client->rosterManager()->registerRosterListener(this, false);
	QuillonInvitationReader::Install(m_client, m_invitationReader);
	m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Win32");
	m_client->disco()->setIdentity("client", "quillon");
	m_client->disco()->registerDiscoHandler(m_discoverHandler);
	m_client->setCACerts(gloox::StringList{"/path/to/cacert.crt"});
	// the chat runs without TLS or stream compression
	m_client->setTls(gloox::TLSDisabled);
	m_client->setCompression(false);
	return m_client->connect(false);
}

void QuillonChat::Update()
{
	// only a client that exists is polled
	if (!m_connected || !m_client)
		return;
	m_lastReceive = m_client->recv(10);
	// a server that takes the connection and says nothing would keep the login waiting for good
	if (m_connecting && m_client && QL_API_GET_TIME() - m_loginTime > kConnectTimeout)
	{
		QL_DEBUG_OUT("[QuillonChat] login timed out\n");
		Logout();
		if (m_chatObserver)
			m_chatObserver->OnChatDisconnect(kConnTimedOut);
		return;
	}
	if (m_client && ShouldSendKeepAlive())
		SendKeepAliveMessage();
}

bool QuillonChat::ShouldSendKeepAlive() { return QL_API_GET_TIME() - m_lastActivity > kKeepAlivePeriod; }

void QuillonChat::SendKeepAliveMessage()
{
	if (m_client)
		m_client->whitespacePing();
	m_lastActivity = QL_API_GET_TIME();
}

void QuillonChat::Logout()
{
	delete m_sessionHandler;
	m_sessionHandler = nullptr;
	if (m_client)
	{
		m_client->removeMessageHandler(m_invitationReader);
		m_client->disco()->removeDiscoHandler(m_discoverHandler);
	}
	delete m_roomHandler;
	m_roomHandler = nullptr;
	delete m_discoverHandler;
	m_discoverHandler = nullptr;
	delete m_client;
	m_client = nullptr;
	delete m_invitationReader;
	m_invitationReader = nullptr;
	m_connected = false;
	m_connecting = false;
}

bool QuillonChat::SendChatMessage(char* user, char* text)
{
	// before Login there is no session handler to send through
	if (!m_sessionHandler || !m_client || !user || !text)
		return true;
	m_connected = true;
	std::string address = cut(std::string(user) + "@" + (m_domain ? m_domain : ""), kMaxAddress);
	QL_DEBUG_OUT("[QuillonChat] Send [%s] to [%s]\n", QL_DEBUG_SHOWN(text).c_str(), address.c_str());
	m_sessionHandler->SendChatMessage(&address[0], text);
	m_lastActivity = QL_API_GET_TIME();
	return true;
}

bool QuillonChat::AddBuddy(char* jid, char* name, char* group, char* message)
{
	if (!m_client || !jid)
		return true;
	const std::string n = name ? name : "", g = group ? group : "";
	bool found = false;
	for (_QuillonBuddyRequest& r : m_requests)
	{
		if (r.jid == jid)
		{
			r.name = n;
			r.group = g;
			found = true;
			break;
		}
	}
	if (!found)
		m_requests.push_back({jid, n, g});
	m_client->rosterManager()->subscribe(gloox::JID(jid), n, gloox::StringList{g}, message ? message : "");
	return true;
}

bool QuillonChat::RemoveBuddy(char* jid)
{
	if (m_client && jid)
		m_client->rosterManager()->remove(gloox::JID(jid));
	return true;
}

bool QuillonChat::AcceptBuddyRequest(char* jid, char* name, char* group)
{
	if (!m_client || !jid)
		return true;
	m_client->rosterManager()->ackSubscriptionRequest(gloox::JID(jid), true);
	m_client->rosterManager()->subscribe(gloox::JID(jid), name ? name : "", gloox::StringList{group ? group : ""},
		gloox::EmptyString);
	return true;
}

bool QuillonChat::RejectBuddyRequest(char* jid)
{
	if (m_client && jid)
		m_client->rosterManager()->ackSubscriptionRequest(gloox::JID(jid), false);
	return true;
}

bool QuillonChat::AddGroup(char*, char* group)
{
	if (m_client)
		m_client->rosterManager()->add(gloox::JID(), gloox::EmptyString, gloox::StringList{group ? group : ""});
	return true;
}

bool QuillonChat::ListChatRoom()
{
	if (!m_client || !m_roomDomain || !m_roomDomain[0])
		return false;
	m_client->disco()->getDiscoItems(gloox::JID(m_roomDomain), gloox::EmptyString, m_discoverHandler, 0);
	return true;
}

QuillonChatRoom* QuillonChat::openRoom(std::string address, std::string name, char* nick, const char* password)
{
	std::string n = nick ? nick : "";
	QuillonChatRoom* room = new QuillonChatRoom(this, address, name, n);
	if (password && password[0])
		room->GetRoom()->setPassword(password);
	room->Join();
	return room;
}

QuillonChatRoom* QuillonChat::CreateChatRoom(char* name, char* nick)
{
	if (!m_client || !name || !m_roomDomain || !m_roomDomain[0])
		return nullptr;
	const std::string lowered = lower(name, kMaxName);
	return openRoom(cut(lowered + "@" + m_roomDomain, kMaxRoomAddress), lowered, nick);
}

QuillonChatRoom* QuillonChat::AcceptRoomInvitation(char* room, char* nick, const char* password)
{
	if (!m_client || !room)
		return nullptr;
	const std::string address = lower(room, kMaxName);
	const size_t at = address.find('@');
	return openRoom(address, at == std::string::npos ? address : address.substr(0, at), nick, password);
}

bool QuillonChat::RejectRoomInvitation(char* room, char* inviter, char* reason)
{
	if (!m_client || !room || !inviter)
		return true;
	std::string address = lower(room, kMaxName);
	std::string from = lower(inviter, kMaxName);
	std::string name = address;
	std::string nick;
	QuillonChatRoom temporary(this, address, name, nick);
	temporary.Decline(&address[0], &from[0], reason);
	return true;
}

std::string QuillonChat::roomAddress(gloox::MUCRoom* room)
{
	return room ? cut(room->name() + "@" + room->service(), kMaxRoomAddress) : std::string();
}

void QuillonChat::OnChatSessionCreated(char* jid)
{
	if (m_chatObserver)
		m_chatObserver->OnChatSession(jid);
}

void QuillonChat::OnChatMessageArrived(char* from, char* body)
{
	QL_DEBUG_OUT("[QuillonChat] received [%s] from [%s]\n", QL_DEBUG_SHOWN(body ? body : "").c_str(), from);
	if (m_chatObserver)
		m_chatObserver->OnChatMessage(from, body);
}

void QuillonChat::OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
	const std::string& body, const std::string& password, bool, const std::string& inviterName)
{
	QL_DEBUG_OUT("[QuillonChat] invitation room=%s form %s invitee=%s reason=%s body=%s password=%s\n",
		QL_DEBUG_SHOWN(room.full()).c_str(), QL_DEBUG_SHOWN(inviterName).c_str(), QL_DEBUG_SHOWN(from.full()).c_str(), QL_DEBUG_SHOWN(reason).c_str(),
		// a room's password is a secret: the trace shows only that there is one
		QL_DEBUG_SHOWN(body).c_str(), QlShownPassword(password.c_str()));
	if (m_roomObserver)
		m_roomObserver->OnChatRoomInvitation(room.full().c_str(), from.full().c_str(), reason.c_str(),
			password.c_str(), inviterName.c_str());
}

void QuillonChat::OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& message, bool,
	const std::string&, bool)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomMessage(roomAddress(room).c_str(), nick.c_str(), message.c_str());
}

void QuillonChat::OnChatMUCDiscover(const std::string& jid, const std::string& name)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomFound(jid.c_str(), name.c_str());
}

void QuillonChat::OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant& participant,
	int presence)
{
	static const int kRoomValue[7] = {0, 1, 2, 3, 4, 3, 5};
	if (presence < 1 || presence > 6 || !m_roomObserver)
		return;
	const std::string nick = participant.nick ? participant.nick->resource() : std::string();
	m_roomObserver->OnChatRoomPresence(roomAddress(room).c_str(), nick.c_str(), kRoomValue[presence]);
}

void QuillonChat::OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, int)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomConfigResult(roomAddress(room).c_str(), success);
}

void QuillonChat::OnChatMUCInviteDecline(gloox::MUCRoom*, const gloox::JID&, const std::string&) {}

void QuillonChat::OnChatMUCError(gloox::MUCRoom* room, int error)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomError(roomAddress(room).c_str(), error);
}

void QuillonChat::onConnect()
{
	QL_DEBUG_OUT("[QuillonChat] Connected!!!\n");
	m_connecting = false;
	if (m_chatObserver)
		m_chatObserver->OnChatConnected();
}

void QuillonChat::onDisconnect(gloox::ConnectionError e)
{
	QL_DEBUG_OUT("[QuillonChat] Disconnected: %d\n", static_cast<int>(e));
	m_connected = false;
	m_connecting = false;
	if (e == gloox::ConnAuthenticationFailed && m_client)
		QL_DEBUG_OUT("[QuillonChat] auth failed. reason: %d\n", static_cast<int>(m_client->authError()));
	if (m_chatObserver)
		m_chatObserver->OnChatDisconnect(static_cast<int>(e));
}

bool QuillonChat::onTLSConnect(const gloox::CertInfo& info)
{
	QL_DEBUG_OUT("[QuillonChat] status: %d\nissuer: %s\npeer: %s\nprotocol: %s\nmac: %s\ncipher: %s\ncompression: %s\n",
		info.status, info.issuer.c_str(), info.server.c_str(), info.protocol.c_str(), info.mac.c_str(),
		info.cipher.c_str(), info.compression.c_str());
	return true;
}

void QuillonChat::handleItemAdded(const gloox::JID& jid) { QL_DEBUG_OUT("[QuillonChat] added %s\n", jid.bare().c_str()); }

void QuillonChat::handleItemSubscribed(const gloox::JID& jid)
{
	QL_DEBUG_OUT("[QuillonChat] subscribed %s\n", jid.bare().c_str());
	if (m_chatObserver)
		m_chatObserver->OnChatAddBuddy(jid.full().c_str());
}

void QuillonChat::handleItemRemoved(const gloox::JID& jid)
{
	QL_DEBUG_OUT("[QuillonChat] removed %s\n", jid.bare().c_str());
	if (m_chatObserver)
		m_chatObserver->OnChatRemoveBuddy(jid.full().c_str());
}

void QuillonChat::handleItemUpdated(const gloox::JID& jid)
{
	QL_DEBUG_OUT("[QuillonChat] updated %s\n", jid.bare().c_str());
}

void QuillonChat::handleItemUnsubscribed(const gloox::JID& jid)
{
	QL_DEBUG_OUT("[QuillonChat] unsubscribed %s\n", jid.bare().c_str());
}

void QuillonChat::handleRoster(const gloox::Roster&) {}

void QuillonChat::handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
	gloox::Presence::PresenceType presence, const std::string&)
{
	const int value = QuillonPresenceValue(presence);
	const std::string jid = item.jidJID().full();
	QL_DEBUG_OUT("[QuillonChat] presence received: %s/%s -- %d\n", jid.c_str(), QL_DEBUG_SHOWN(resource).c_str(), value);
	if (!m_chatObserver)
		return;
	for (const std::string& group : item.groups())
		m_chatObserver->OnChatRosterPresence(jid.c_str(), item.name().c_str(), group.c_str(), value);
}

void QuillonChat::handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
	gloox::Presence::PresenceType presence, const std::string&)
{
	QL_DEBUG_OUT("[QuillonChat] self presence received: %s/%s -- %d\n", item.jidJID().full().c_str(),
		QL_DEBUG_SHOWN(resource).c_str(), QuillonPresenceValue(presence));
}

bool QuillonChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
	const std::string bare = jid.bare();
	QL_DEBUG_OUT("[QuillonChat] subscription: %s\n", bare.c_str());
	for (auto it = m_requests.begin(); it != m_requests.end(); ++it)
	{
		if (it->jid != bare)
			continue;
		// the user asked this one first: accepted without asking
		const _QuillonBuddyRequest request = *it;
		m_requests.erase(it);
		std::string a = request.jid, n = request.name, g = request.group;
		AcceptBuddyRequest(&a[0], &n[0], &g[0]);
		return true;
	}
	if (m_chatObserver)
		m_chatObserver->OnChatBuddyRequest(bare.c_str(), msg.c_str());
	return true;
}

bool QuillonChat::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
	QL_DEBUG_OUT("[QuillonChat] unsubscription: %s\n", jid.bare().c_str());
	return true;
}

void QuillonChat::handleNonrosterPresence(const gloox::Presence& presence)
{
	QL_DEBUG_OUT("[QuillonChat] received presence from entity not in the roster: %s\n",
		QL_DEBUG_SHOWN(presence.from().full()).c_str());
}

void QuillonChat::handleRosterError(const gloox::IQ&) { QL_DEBUG_OUT("[QuillonChat] an roster-related error occured\n"); }

QUILLON_NAMESPACE_END
