#ifndef ONLINE_CHAT_QUILLON_CHAT_H_INCLUDED
#define ONLINE_CHAT_QUILLON_CHAT_H_INCLUDED

// The community UI's chat client over XMPP: logs the user in, keeps buddies and
// the buddy requests the user sent, carries one-to-one messages, creates, joins
// and declines rooms, keeps the connection alive, and reports every event to the
// chat observer (connection, roster, buddies, messages) or the room observer.
// Polled once per frame; every library callback arrives inside that poll.

#include "online/port/QuillonBuild.h"

#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <string>
#include <vector>

namespace gloox
{
class Client;
class MUCRoom;
struct MUCRoomParticipant;
} // namespace gloox

QUILLON_NAMESPACE_BEGIN

class QuillonChatDiscoverHandler;
class QuillonChatRoom;
class QuillonChatRoomHandler;
class QuillonChatSessionHandler;
class QuillonInvitationReader;
class QuillonObserver;

struct _QuillonBuddyRequest
{
	std::string jid;
	std::string name;
	std::string group;
};

class QuillonChat : public gloox::ConnectionListener, public gloox::RosterListener
{
public:
	//! Quiet time after which the blank keep-alive goes out, in milliseconds.
	static constexpr unsigned kKeepAlivePeriod = 180000;
	//! How long a login may take to connect, in milliseconds, before it is given up.
	static constexpr unsigned kConnectTimeout = 20000;
	//! The disconnection code of a login given up (past the library's codes).
	static constexpr int kConnTimedOut = 100;
	static constexpr size_t kMaxName = 63;
	static constexpr size_t kMaxAddress = 127;
	static constexpr size_t kMaxRoomAddress = 255;

	QuillonChat();
	~QuillonChat() override;

	bool LoadConfig();
	//! An empty or missing text leaves the server unset; "host:port" also sets the port.
	bool SetServer(char* server);
	bool SetDomain(char* domain);
	bool SetConferenceDomain(char* domain);
	bool RegisterChatObserver(QuillonObserver* observer);
	bool RegisterChatRoomObserver(QuillonObserver* observer);
	gloox::Client* GetClient();
	const char* GetDomain() const { return m_domain; }
	QuillonChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }
	QuillonChatSessionHandler* GetSessionHandler() const { return m_sessionHandler; }
	bool IsConnected() const { return m_connected; }
	bool IsError() const { return m_lastReceive != 0; }

	//! Creates the client and handlers and starts a non-blocking connect; false
	//! (nothing made) without a domain or for a name over 63 characters.
	bool Login(char* user, char* password);
	void Update();
	bool ShouldSendKeepAlive();
	void SendKeepAliveMessage();
	void Logout();

	bool SendChatMessage(char* user, char* text);
	bool AddBuddy(char* jid, char* name, char* group, char* message);
	bool RemoveBuddy(char* jid);
	bool AcceptBuddyRequest(char* jid, char* name, char* group);
	bool RejectBuddyRequest(char* jid);
	bool AddGroup(char* first, char* group);
	//! False without a room domain or before Login.
	bool ListChatRoom();
	//! Null without a room domain or before Login.
	QuillonChatRoom* CreateChatRoom(char* name, char* nick);
	//! The invitation's room password, when it has one, goes with the join.
	QuillonChatRoom* AcceptRoomInvitation(char* room, char* nick, const char* password = nullptr);
	bool RejectRoomInvitation(char* room, char* inviter, char* reason);
	static void ToLower(const char* src, char* dst);

	// Entry points of the handlers.
	void OnChatSessionCreated(char* jid);
	void OnChatMessageArrived(char* from, char* body);
	void OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
		const std::string& body, const std::string& password, bool cont, const std::string& inviterName);
	void OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& message, bool history,
		const std::string& when, bool privateMessage);
	void OnChatMUCDiscover(const std::string& jid, const std::string& name);
	void OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant& participant,
		int presence);
	void OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, int operation);
	void OnChatMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason);
	void OnChatMUCError(gloox::MUCRoom* room, int error);

	void onConnect() override;
	void onDisconnect(gloox::ConnectionError e) override;
	bool onTLSConnect(const gloox::CertInfo& info) override;
	void handleItemAdded(const gloox::JID& jid) override;
	void handleItemSubscribed(const gloox::JID& jid) override;
	void handleItemRemoved(const gloox::JID& jid) override;
	void handleItemUpdated(const gloox::JID& jid) override;
	void handleItemUnsubscribed(const gloox::JID& jid) override;
	void handleRoster(const gloox::Roster& roster) override;
	void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
		gloox::Presence::PresenceType presence, const std::string& msg) override;
	void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
		gloox::Presence::PresenceType presence, const std::string& msg) override;
	bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
	bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
	void handleNonrosterPresence(const gloox::Presence& presence) override;
	void handleRosterError(const gloox::IQ& iq) override;

	//! The sent buddy requests not yet answered.
	const std::vector<_QuillonBuddyRequest>& GetBuddyRequests() const { return m_requests; }
	void SetLastActivity(unsigned time) { m_lastActivity = time; }

	QuillonChat(const QuillonChat&) = delete;
	QuillonChat& operator=(const QuillonChat&) = delete;

private:
	//! The room address of the library room: its name, '@' and its service.
	static std::string roomAddress(gloox::MUCRoom* room);
	QuillonChatRoom* openRoom(std::string address, std::string name, char* nick, const char* password = nullptr);

	QuillonObserver* m_chatObserver;
	QuillonObserver* m_roomObserver;
	char* m_domain;
	char* m_roomDomain;
	char* m_server;
	int m_serverPort;
	gloox::Client* m_client;
	int m_lastReceive;
	QuillonChatSessionHandler* m_sessionHandler;
	QuillonChatRoomHandler* m_roomHandler;
	QuillonChatDiscoverHandler* m_discoverHandler;
	QuillonInvitationReader* m_invitationReader;
	std::vector<_QuillonBuddyRequest> m_requests;
	bool m_connected;
	//! A login under way: from Login until the connection is up or lost.
	bool m_connecting;
	unsigned m_loginTime;
	unsigned m_lastActivity;
};

QUILLON_NAMESPACE_END

#endif
