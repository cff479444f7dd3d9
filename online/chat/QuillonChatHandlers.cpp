#include "online/chat/QuillonChatHandlers.h"

#include "online/chat/QuillonChat.h"
#include "online/port/QuillonDebug.h"

#include <gloox/chatstatefilter.h>
#include <gloox/client.h>
#include <gloox/dataform.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>
#include <gloox/mucroom.h>
#include <gloox/tag.h>

QUILLON_NAMESPACE_BEGIN

int QuillonPresenceValue(int libraryPresence)
{
	// the library counts from available (0) to unavailable (5); probes and errors are no presence
	return libraryPresence >= gloox::Presence::Available && libraryPresence <= gloox::Presence::Unavailable
		? libraryPresence + 1
		: 0;
}

QuillonChatSessionHandler::~QuillonChatSessionHandler()
{
	for (auto& entry : m_sessions)
		release(entry.second);
}

void QuillonChatSessionHandler::release(QuillonChatSession& record)
{
	gloox::Client* client = m_chat ? m_chat->GetClient() : nullptr;
	if (record.session && client)
		client->disposeMessageSession(record.session);
	record.session = nullptr;
	record.eventFilter = nullptr;
	record.stateFilter = nullptr;
	delete record.eventHandler;
	record.eventHandler = nullptr;
	delete record.stateHandler;
	record.stateHandler = nullptr;
	delete record.messageHandler;
	record.messageHandler = nullptr;
}

void QuillonChatSessionHandler::setUp(QuillonChatSession& record, gloox::MessageSession* session)
{
	record.session = session;
	record.messageHandler = new QuillonChatMessageHandler(m_chat);
	session->registerMessageHandler(record.messageHandler);
	// the filters belong to the session and go with it
	record.eventFilter = new gloox::MessageEventFilter(session);
	record.eventHandler = new QuillonChatEventHandler(m_chat);
	record.eventFilter->registerMessageEventHandler(record.eventHandler);
	record.stateFilter = new gloox::ChatStateFilter(session);
	record.stateHandler = new QuillonChatStateHandler(m_chat);
	record.stateFilter->registerChatStateHandler(record.stateHandler);
}

void QuillonChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
	const gloox::JID& target = session->target();
	std::string key = target.username() + "@" + target.server();
	QL_DEBUG_OUT("[QuillonChatSessionHandler] handleMessageSession %s\n", QL_DEBUG_SHOWN(key).c_str());
	auto it = m_sessions.find(key);
	if (it == m_sessions.end())
	{
		setUp(m_sessions[key], session);
		if (m_chat)
			m_chat->OnChatSessionCreated(&key[0]);
		return;
	}
	release(it->second);
	setUp(it->second, session);
}

void QuillonChatSessionHandler::SendChatMessage(char* to, char* text)
{
	gloox::Client* client = m_chat ? m_chat->GetClient() : nullptr;
	if (!to || !text || !client)
		return;
	const std::string key = to;
	auto it = m_sessions.find(key);
	if (it == m_sessions.end())
	{
		gloox::JID jid(key);
		jid.setResource("spark");
		gloox::MessageSession* session = new gloox::MessageSession(client, jid, true, 0);
		it = m_sessions.emplace(key, QuillonChatSession()).first;
		setUp(it->second, session);
	}
	QuillonChatSession& record = it->second;
	if (!record.session)
		return;
	record.eventFilter->raiseMessageEvent(gloox::MessageEventDisplayed);
	record.eventFilter->raiseMessageEvent(gloox::MessageEventComposing);
	record.stateFilter->setChatState(gloox::ChatStateComposing);
	record.session->send(text, "Quillon");
}

const QuillonChatSession* QuillonChatSessionHandler::Find(const std::string& key) const
{
	auto it = m_sessions.find(key);
	return it == m_sessions.end() ? nullptr : &it->second;
}

void QuillonChatMessageHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession*)
{
	const std::string subject = msg.subject();
	std::string body = msg.body();
	QL_DEBUG_OUT("[QuillonChatMessageHandler] handleMessage type=%d subject=%s message=%s\n",
		static_cast<int>(msg.subtype()), QL_DEBUG_SHOWN(subject).c_str(), QL_DEBUG_SHOWN(body).c_str());
	if (body.empty())
		return;
	std::string sender = msg.from().username() + "@" + msg.from().server();
	if (m_chat)
		m_chat->OnChatMessageArrived(&sender[0], &body[0]);
}

void QuillonChatEventHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
	QL_DEBUG_OUT("[QuillonChatEventHandler] handleMessageEvent %d from %s\n", static_cast<int>(event),
		QL_DEBUG_SHOWN(from.full()).c_str());
}

void QuillonChatStateHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
	QL_DEBUG_OUT("[QuillonChatStateHandler] handleChatState %d from %s\n", static_cast<int>(state),
		QL_DEBUG_SHOWN(from.full()).c_str());
}

void QuillonChatDiscoverHandler::handleDiscoInfo(const gloox::JID&, const gloox::Disco::Info&, int)
{
	QL_DEBUG_OUT("[QuillonChatDiscoverHandler] handleDiscoInfoResult\n");
}

void QuillonChatDiscoverHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items& items, int)
{
	QL_DEBUG_OUT("[QuillonChatDiscoverHandler] handleDiscoItemsResult\n");
	for (const gloox::Disco::Item* item : items.items())
		if (item && m_chat)
			m_chat->OnChatMUCDiscover(item->jid().full(), item->name());
}

void QuillonChatDiscoverHandler::handleDiscoError(const gloox::JID&, const gloox::Error*, int)
{
	QL_DEBUG_OUT("[QuillonChatDiscoverHandler] handleDiscoError\n");
}

QuillonChatRoomHandler::QuillonChatRoomHandler(QuillonChat* chat, gloox::ClientBase* client)
	: gloox::MUCInvitationHandler(client), m_chat(chat)
{
}

void QuillonChatRoomHandler::handleMUCInvitation(const gloox::JID& room, const gloox::JID& from,
	const std::string& reason, const std::string& body, const std::string& password, bool cont,
	const std::string& inviterName)
{
	QL_DEBUG_OUT("[QuillonChatMUCHandler] handleMUCInvitation\n");
	if (m_chat)
		m_chat->OnChatMUCInvitation(room, from, reason, body, password, cont, inviterName);
}

void QuillonChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
	const gloox::MUCRoomParticipant participant, const gloox::Presence& presence)
{
	const int value = QuillonPresenceValue(presence.presence());
	const std::string name = QL_DEBUG_SHOWN(participant.nick ? participant.nick->resource() : std::string());
	if (value == 1)
		QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCParticipantPresence ! %s is in the room, too\n", name.c_str());
	else if (value == 6)
		QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCParticipantPresence ! %s left the room\n", name.c_str());
	else
		QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCParticipantPresence Presence is %d of %s\n", value, name.c_str());
	if (m_chat)
		m_chat->OnChatMUCParticipantPresence(room, participant, value);
}

void QuillonChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv)
{
	const std::string nick = msg.from().resource();
	const std::string text = msg.body();
	const gloox::DelayedDelivery* delay = msg.when();
	const bool history = delay != nullptr;
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCMessage %s said: '%s' (history: %s, private: %s)\n",
		QL_DEBUG_SHOWN(nick).c_str(), QL_DEBUG_SHOWN(text).c_str(), history ? "yes" : "no", priv ? "yes" : "no");
	if (m_chat)
		m_chat->OnChatMUCMessage(room, nick, text, history, delay ? delay->stamp() : std::string(), priv);
}

void QuillonChatRoomHandler::handleMUCSubject(gloox::MUCRoom*, const std::string& nick, const std::string& subject)
{
	if (nick.empty())
		QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCSubject Subject: %s\n", QL_DEBUG_SHOWN(subject).c_str());
	else
		QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCSubject %s has set the subject to: '%s'\n",
			QL_DEBUG_SHOWN(nick).c_str(), QL_DEBUG_SHOWN(subject).c_str());
}

void QuillonChatRoomHandler::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCError !!!!!!!!got an error: %d\n", static_cast<int>(error));
	// a refused join must reach the screen that waits for the room
	if (m_chat)
		m_chat->OnChatMUCError(room, static_cast<int>(error));
}

void QuillonChatRoomHandler::handleMUCInfo(gloox::MUCRoom*, int features, const std::string& name,
	const gloox::DataForm* infoForm)
{
	std::string xml;
	if (infoForm)
	{
		gloox::Tag* tag = infoForm->tag();
		if (tag)
			xml = tag->xml();
		delete tag;
	}
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCInfo features: %d, name: %s, form xml: %s\n", features,
		QL_DEBUG_SHOWN(name).c_str(), QL_DEBUG_SHOWN(xml).c_str());
}

void QuillonChatRoomHandler::handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList& items)
{
	for (const gloox::Disco::Item* item : items)
		if (item)
			QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCItems %s -- %s is an item here\n",
				QL_DEBUG_SHOWN(item->name()).c_str(), QL_DEBUG_SHOWN(item->jid().full()).c_str());
}

void QuillonChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
	const std::string& reason)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCInviteDecline Invitee %s declined invitation. reason given: %s\n",
		QL_DEBUG_SHOWN(invitee.full()).c_str(), QL_DEBUG_SHOWN(reason).c_str());
	if (m_chat)
		m_chat->OnChatMUCInviteDecline(room, invitee, reason);
}

bool QuillonChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom* room)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCRoomCreation %s didn't exist, beeing created.\n",
		room ? room->name().c_str() : "");
	return true;
}

void QuillonChatRoomHandler::handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCConfigList\n");
}

void QuillonChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCConfigForm\n");
}

void QuillonChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCConfigResult\n");
	if (m_chat)
		m_chat->OnChatMUCConfigResult(room, success, static_cast<int>(operation));
}

void QuillonChatRoomHandler::handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&)
{
	QL_DEBUG_OUT("[QuillonChatRoomHandler] handleMUCRequest\n");
}

QUILLON_NAMESPACE_END
