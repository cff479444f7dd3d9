#ifndef ONLINE_CHAT_QUILLON_CHAT_HANDLERS_H_INCLUDED
#define ONLINE_CHAT_QUILLON_CHAT_HANDLERS_H_INCLUDED

// The handlers through which the chat client receives the XMPP library's events:
// each turns library calls into calls of the chat client's forwarding entry
// points and writes the debug lines that let the chat traffic be followed. The
// session handler also owns the one-to-one sessions and sends their messages.

#include "online/port/QuillonBuild.h"

#include <gloox/chatstatehandler.h>
#include <gloox/discohandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

#include <map>
#include <string>

namespace gloox
{
class ChatStateFilter;
class MessageEventFilter;
class MessageSession;
} // namespace gloox

QUILLON_NAMESPACE_BEGIN

class QuillonChat;
class QuillonChatEventHandler;
class QuillonChatStateHandler;
class QuillonChatMessageHandler;

//! The library's presence values as the chat reports them: 0 none, 1 available,
//! 2 free for chat, 3 away, 4 do not disturb, 5 extended away, 6 unavailable.
int QuillonPresenceValue(int libraryPresence);

struct QuillonChatSession
{
	gloox::MessageSession* session = nullptr;
	gloox::MessageEventFilter* eventFilter = nullptr;
	gloox::ChatStateFilter* stateFilter = nullptr;
	QuillonChatEventHandler* eventHandler = nullptr;
	QuillonChatStateHandler* stateHandler = nullptr;
	QuillonChatMessageHandler* messageHandler = nullptr;
};

class QuillonChatSessionHandler : public gloox::MessageSessionHandler
{
public:
	explicit QuillonChatSessionHandler(QuillonChat* chat) : m_chat(chat) {}
	~QuillonChatSessionHandler() override;
	void handleMessageSession(gloox::MessageSession* session) override;
	void SendChatMessage(char* to, char* text);
	//! The partner's record, or null.
	const QuillonChatSession* Find(const std::string& key) const;

	QuillonChatSessionHandler(const QuillonChatSessionHandler&) = delete;
	QuillonChatSessionHandler& operator=(const QuillonChatSessionHandler&) = delete;

private:
	void setUp(QuillonChatSession& record, gloox::MessageSession* session);
	void release(QuillonChatSession& record);

	QuillonChat* m_chat;
	std::map<std::string, QuillonChatSession> m_sessions;
};

class QuillonChatMessageHandler : public gloox::MessageHandler
{
public:
	explicit QuillonChatMessageHandler(QuillonChat* chat) : m_chat(chat) {}
	void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

private:
	QuillonChat* m_chat;
};

class QuillonChatEventHandler : public gloox::MessageEventHandler
{
public:
	explicit QuillonChatEventHandler(QuillonChat* chat) : m_chat(chat) {}
	void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;

private:
	QuillonChat* m_chat;
};

class QuillonChatStateHandler : public gloox::ChatStateHandler
{
public:
	explicit QuillonChatStateHandler(QuillonChat* chat) : m_chat(chat) {}
	void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;

private:
	QuillonChat* m_chat;
};

class QuillonChatDiscoverHandler : public gloox::DiscoHandler
{
public:
	explicit QuillonChatDiscoverHandler(QuillonChat* chat) : m_chat(chat) {}
	void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
	void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
	void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
	QuillonChat* m_chat;
};

class QuillonChatRoomHandler : public gloox::MUCInvitationHandler,
							   public gloox::MUCRoomHandler,
							   public gloox::MUCRoomConfigHandler
{
public:
	QuillonChatRoomHandler(QuillonChat* chat, gloox::ClientBase* client);
	//! The invitation; the last argument is the inviter's display name.
	void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
		const std::string& body, const std::string& password, bool cont, const std::string& inviterName) override;
	void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
		const gloox::Presence& presence) override;
	void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
	void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
	void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
	void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
		const gloox::DataForm* infoForm) override;
	void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;
	void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
	bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
	void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
		gloox::MUCOperation operation) override;
	void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
	void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
	void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

private:
	QuillonChat* m_chat;
};

QUILLON_NAMESPACE_END

#endif
