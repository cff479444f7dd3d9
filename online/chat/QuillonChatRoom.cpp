#include "online/chat/QuillonChatRoom.h"

#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatHandlers.h"
#include "online/port/QuillonPort.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/tag.h>

#include <cstring>

QUILLON_NAMESPACE_BEGIN

const char* const kMucUserNamespace = "http://jabber.org/protocol/muc#user";

const int QuillonTagExtension::kMucUserType = gloox::ExtUser + 41;
const int QuillonTagExtension::kInvitorNameType = gloox::ExtUser + 42;

QuillonMUCRoom::QuillonMUCRoom(gloox::ClientBase* parent, const gloox::JID& nick, gloox::MUCRoomHandler* handler,
	gloox::MUCRoomConfigHandler* configHandler)
	: gloox::MUCRoom(parent, nick, handler, configHandler)
{
}

gloox::Tag* QuillonMUCRoom::invitationTag(const gloox::JID& invitee, const std::string& reason, bool cont,
	const std::string& invitorName) const
{
	if (!m_joined || !m_parent)
		return nullptr;
	gloox::Tag* message = new gloox::Tag("message");
	message->addAttribute("to", m_nick.bare());
	gloox::Tag* x = new gloox::Tag(message, "x");
	x->setXmlns(kMucUserNamespace);
	gloox::Tag* invite = new gloox::Tag(x, "invite");
	invite->addAttribute("to", invitee.bare());
	if (!reason.empty())
		new gloox::Tag(invite, "reason", reason);
	if (cont)
		new gloox::Tag(invite, "continue");
	if (!invitorName.empty())
		new gloox::Tag(message, "invitorName", invitorName);
	return message;
}

void QuillonMUCRoom::invite(const gloox::JID& invitee, const std::string& reason, bool cont,
	const std::string& invitorName)
{
	gloox::Tag* message = invitationTag(invitee, reason, cont, invitorName);
	if (message)
		m_parent->send(message);
}

void QuillonMUCRoom::disconnectLeave(const std::string&)
{
	m_joined = false;
	m_parent = nullptr;
}

QuillonInvitation QuillonReadInvitation(const gloox::Tag* mucUser, const gloox::Tag* invitorName)
{
	QuillonInvitation out;
	if (!mucUser || mucUser->xmlns() != kMucUserNamespace)
		return out;
	const gloox::Tag* invite = mucUser->findChild("invite");
	if (!invite)
		return out;
	out.present = true;
	out.inviter = invite->findAttribute("from");
	if (const gloox::Tag* reason = invite->findChild("reason"))
		out.reason = reason->cdata();
	out.cont = invite->findChild("continue") != nullptr;
	if (const gloox::Tag* password = mucUser->findChild("password"))
		out.password = password->cdata();
	if (invitorName)
		out.invitorName = invitorName->cdata();
	return out;
}

QuillonTagExtension::QuillonTagExtension(int type, const std::string& filter, const gloox::Tag* tag)
	: gloox::StanzaExtension(type), m_filter(filter), m_tag(tag ? tag->clone() : nullptr)
{
}

QuillonTagExtension::~QuillonTagExtension() { delete m_tag; }

gloox::StanzaExtension* QuillonTagExtension::newInstance(const gloox::Tag* tag) const
{
	return new QuillonTagExtension(extensionType(), m_filter, tag);
}

gloox::Tag* QuillonTagExtension::tag() const { return m_tag ? m_tag->clone() : nullptr; }

gloox::StanzaExtension* QuillonTagExtension::clone() const
{
	return new QuillonTagExtension(extensionType(), m_filter, m_tag);
}

void QuillonInvitationReader::Install(gloox::ClientBase* client, QuillonInvitationReader* reader)
{
	client->registerStanzaExtension(new QuillonTagExtension(QuillonTagExtension::kMucUserType,
		std::string("/message/x[@xmlns='") + kMucUserNamespace + "']"));
	client->registerStanzaExtension(new QuillonTagExtension(QuillonTagExtension::kInvitorNameType, "/message/invitorName"));
	client->registerMessageHandler(reader);
}

void QuillonInvitationReader::handleMessage(const gloox::Message& msg, gloox::MessageSession*)
{
	const QuillonTagExtension* user = msg.findExtension<QuillonTagExtension>(QuillonTagExtension::kMucUserType);
	const QuillonTagExtension* name = msg.findExtension<QuillonTagExtension>(QuillonTagExtension::kInvitorNameType);
	const QuillonInvitation invitation =
		QuillonReadInvitation(user ? user->element() : nullptr, name ? name->element() : nullptr);
	if (!invitation.present || !m_handler)
		return;
	m_handler->handleMUCInvitation(msg.from(), gloox::JID(invitation.inviter), invitation.reason, msg.body(),
		invitation.password, invitation.cont, invitation.invitorName);
}

QuillonChatRoom::QuillonChatRoom(QuillonChat* chat, std::string& address, std::string& name, std::string& nick)
	: m_chat(chat), m_client(chat ? chat->GetClient() : nullptr), m_room(nullptr),
	  m_address(QL_API_STRNEW(address.c_str())), m_name(QL_API_STRNEW(name.c_str()))
{
	QuillonChatRoomHandler* handler = chat ? chat->GetRoomHandler() : nullptr;
	m_room = new QuillonMUCRoom(m_client, gloox::JID(address + "/" + nick), handler, handler);
}

bool QuillonChatRoom::clientAlive() const { return m_chat && m_client && m_chat->GetClient() == m_client; }

QuillonChatRoom::~QuillonChatRoom()
{
	// with the chat's client gone (or replaced by a later login), the room must not reach back into it
	if (!clientAlive())
		m_room->disconnectLeave(gloox::EmptyString);
	delete m_room;
	delete[] m_name;
	delete[] m_address;
	for (_QuillonChatRoomParticipant* p : m_participants)
	{
		delete[] p->name;
		delete p;
	}
}

void QuillonChatRoom::Join()
{
	if (clientAlive() && m_room->attached())
		m_room->join();
}

int QuillonChatRoom::SendChatMessage(char* text)
{
	if (text && clientAlive() && m_room->joined() && m_room->attached())
		m_room->send(text);
	return 1;
}

void QuillonChatRoom::Invite(char* user, char* reason, const char* inviterName)
{
	if (!user || !clientAlive())
		return;
	const char* domain = m_chat->GetDomain();
	std::string invitee = std::string(user) + "@" + (domain ? domain : "");
	// the invitee's address has room for 127 characters
	if (invitee.size() > 127)
		invitee.resize(127);
	m_room->invite(gloox::JID(invitee), reason ? reason : "", false, inviterName ? inviterName : "");
}

void QuillonChatRoom::Decline(char* address, char* inviter, char* nick)
{
	gloox::Client* client = m_chat ? m_chat->GetClient() : nullptr;
	if (!client || !address || !inviter)
		return;
	gloox::Message* message = gloox::MUCRoom::declineInvitation(
		gloox::JID(std::string(address) + "/" + (nick ? nick : "")), gloox::JID(inviter), gloox::EmptyString);
	if (!message)
		return;
	client->send(*message);
	delete message;
}

void QuillonChatRoom::Leave()
{
	if (clientAlive() && m_chat->IsConnected())
		m_room->leave(gloox::EmptyString);
	else
		m_room->disconnectLeave(gloox::EmptyString);
}

_QuillonChatRoomParticipant* QuillonChatRoom::GetParticipant(int index)
{
	if (index < 0 || index >= GetParticipantCount())
		return nullptr;
	return m_participants[static_cast<size_t>(index)];
}

_QuillonChatRoomParticipant* QuillonChatRoom::FindParticipant(const char* name)
{
	if (!name)
		return nullptr;
	for (_QuillonChatRoomParticipant* p : m_participants)
		if (std::strcmp(p->name, name) == 0)
			return p;
	return nullptr;
}

int QuillonChatRoom::RemoveParticipant(const char* name)
{
	if (!name)
		return 0;
	for (auto it = m_participants.begin(); it != m_participants.end(); ++it)
	{
		if (std::strcmp((*it)->name, name) == 0)
		{
			delete[](*it)->name;
			delete *it;
			m_participants.erase(it);
			return 1;
		}
	}
	return 0;
}

void QuillonChatRoom::OnParticipantPresence(const char* name, int presence)
{
	if (!name || presence < 1 || presence > 5)
		return;
	if (presence == 5)
	{
		RemoveParticipant(name);
		return;
	}
	_QuillonChatRoomParticipant* p = FindParticipant(name);
	if (p)
	{
		p->presence = presence;
		return;
	}
	if (presence != 1)
		return;
	p = new _QuillonChatRoomParticipant;
	p->name = QL_API_STRNEW(name);
	p->presence = 1;
	m_participants.push_back(p);
}

void QuillonChatRoom::SetName(char* name)
{
	delete[] m_name;
	m_name = QL_API_STRNEW(name);
}

QuillonChatRoomList::~QuillonChatRoomList() { Clear(); }

QuillonChatRoom* QuillonChatRoomList::Get(int index)
{
	if (index < 0 || index >= Count())
		return nullptr;
	auto it = m_rooms.begin();
	std::advance(it, index);
	return it->second;
}

QuillonChatRoom* QuillonChatRoomList::Find(const char* key)
{
	if (!key)
		return nullptr;
	auto it = m_rooms.find(key);
	return it == m_rooms.end() ? nullptr : it->second;
}

int QuillonChatRoomList::Add(const char* key, QuillonChatRoom* room)
{
	if (!key)
		return 0;
	QuillonChatRoom*& slot = m_rooms[key];
	// a displaced room would otherwise stay registered with the library, unowned
	if (slot && slot != room)
		delete slot;
	slot = room;
	return 1;
}

QuillonChatRoom* QuillonChatRoomList::Remove(const char* key)
{
	if (!key)
		return nullptr;
	auto it = m_rooms.find(key);
	if (it == m_rooms.end())
		return nullptr;
	delete it->second;
	it = m_rooms.erase(it);
	if (m_rooms.empty())
		return nullptr;
	return it == m_rooms.end() ? m_rooms.begin()->second : it->second;
}

void QuillonChatRoomList::Clear()
{
	for (auto& entry : m_rooms)
		delete entry.second;
	m_rooms.clear();
}

QUILLON_NAMESPACE_END
