#ifndef ONLINE_CHAT_QUILLON_CHAT_ROOM_H_INCLUDED
#define ONLINE_CHAT_QUILLON_CHAT_ROOM_H_INCLUDED

// Multi-user chat rooms of the community UI's chat: a room with its own
// participant list, the list of rooms the user is in, and the room-invitation
// extension: an invitation carries the inviter's display name in an
// "invitorName" element beside the standard invitation, and a room can be left
// locally without sending anything once the chat connection is gone.

#include "online/port/QuillonBuild.h"

#include <gloox/messagehandler.h>
#include <gloox/mucroom.h>
#include <gloox/stanzaextension.h>

#include <map>
#include <string>
#include <vector>

namespace gloox
{
class Client;
class MUCInvitationHandler;
class Tag;
}

QUILLON_NAMESPACE_BEGIN

class QuillonChat;

//! The XEP-0045 user namespace.
extern const char* const kMucUserNamespace;

//! A library room with the two extended operations.
class QuillonMUCRoom : public gloox::MUCRoom
{
public:
	QuillonMUCRoom(gloox::ClientBase* parent, const gloox::JID& nick, gloox::MUCRoomHandler* handler,
		gloox::MUCRoomConfigHandler* configHandler);

	//! The standard invitation with the inviter's display name beside it; nothing
	//! is sent unless the room is joined and attached to a client.
	void invite(const gloox::JID& invitee, const std::string& reason, bool cont, const std::string& invitorName);
	//! Marks the room not joined and detaches it from its client; sends nothing.
	void disconnectLeave(const std::string& message);
	bool joined() const { return m_joined; }
	bool attached() const { return m_parent != nullptr; }
	//! The invitation stanza as sent; null when nothing would be sent.
	gloox::Tag* invitationTag(const gloox::JID& invitee, const std::string& reason, bool cont,
		const std::string& invitorName) const;
};

//! One received invitation, read from a message's elements; missing parts are empty.
struct QuillonInvitation
{
	bool present = false;
	std::string inviter;
	std::string reason;
	std::string password;
	bool cont = false;
	std::string invitorName;
};

//! Reads an invitation from the message's XEP-0045 user element and its
//! "invitorName" element (either may be null); present only when the user
//! element holds an "invite".
QuillonInvitation QuillonReadInvitation(const gloox::Tag* mucUser, const gloox::Tag* invitorName);

//! Keeps a received element whole, so that the invitation reader sees it as sent.
class QuillonTagExtension : public gloox::StanzaExtension
{
public:
	QuillonTagExtension(int type, const std::string& filter, const gloox::Tag* tag = nullptr);
	~QuillonTagExtension() override;
	const std::string& filterString() const override { return m_filter; }
	gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override;
	gloox::Tag* tag() const override;
	gloox::StanzaExtension* clone() const override;
	const gloox::Tag* element() const { return m_tag; }

	static const int kMucUserType;
	static const int kInvitorNameType;

private:
	std::string m_filter;
	gloox::Tag* m_tag;
};

//! Turns messages carrying an invitation into one call of the invitation
//! handler, with the inviter's display name as its last argument.
class QuillonInvitationReader : public gloox::MessageHandler
{
public:
	explicit QuillonInvitationReader(gloox::MUCInvitationHandler* handler) : m_handler(handler) {}
	void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;
	//! Registers the reader and the element extensions it needs with a client.
	static void Install(gloox::ClientBase* client, QuillonInvitationReader* reader);

private:
	gloox::MUCInvitationHandler* m_handler;
};

struct _QuillonChatRoomParticipant
{
	char* name;
	int presence;
};

class QuillonChatRoom
{
public:
	QuillonChatRoom(QuillonChat* chat, std::string& address, std::string& name, std::string& nick);
	~QuillonChatRoom();

	void Join();
	int SendChatMessage(char* text);
	void Invite(char* user, char* reason, const char* inviterName);
	void Decline(char* address, char* inviter, char* nick);
	void Leave();
	int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }
	_QuillonChatRoomParticipant* GetParticipant(int index);
	_QuillonChatRoomParticipant* FindParticipant(const char* name);
	int RemoveParticipant(const char* name);
	void OnParticipantPresence(const char* name, int presence);
	void SetName(char* name);
	const char* GetName() const { return m_name; }
	const char* GetJid() const { return m_address; }
	QuillonMUCRoom* GetRoom() const { return m_room; }

	QuillonChatRoom(const QuillonChatRoom&) = delete;
	QuillonChatRoom& operator=(const QuillonChatRoom&) = delete;

private:
	//! True while the client the room was made on is still the chat's client.
	bool clientAlive() const;

	QuillonChat* m_chat;
	//! The client the library room was made on; the room must not reach it once it is gone.
	gloox::Client* m_client;
	QuillonMUCRoom* m_room;
	char* m_address;
	char* m_name;
	std::vector<_QuillonChatRoomParticipant*> m_participants;
};

class QuillonChatRoomList
{
public:
	QuillonChatRoomList() = default;
	~QuillonChatRoomList();

	int Count() const { return static_cast<int>(m_rooms.size()); }
	QuillonChatRoom* Get(int index);
	QuillonChatRoom* Find(const char* key);
	int Add(const char* key, QuillonChatRoom* room);
	QuillonChatRoom* Remove(const char* key);
	void Clear();

	QuillonChatRoomList(const QuillonChatRoomList&) = delete;
	QuillonChatRoomList& operator=(const QuillonChatRoomList&) = delete;

private:
	std::map<std::string, QuillonChatRoom*> m_rooms;
};

QUILLON_NAMESPACE_END

#endif
