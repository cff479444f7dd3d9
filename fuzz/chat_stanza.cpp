// Bytes as the chat server's stream through the XMPP library's parser into the
// chat client's readers: every message element through the invitation reader
// (the XEP-0045 user element and the inviter's name), every room-list answer
// (a disco#items query) through the discover handler into the room observer.
// Missing parts must come out as empty texts; a broken rule aborts.
#define QUILLON_VIDO 1
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatHandlers.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonObserver.h"

#include <gloox/disco.h>
#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vido;

namespace
{
class RoomReader : public QuillonObserver
{
public:
	size_t rooms = 0;
	void OnMenuItemClicked(int) override {}
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
	void OnChatConnected() override {}
	void OnChatDisconnect(int) override {}
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char*, const char*, const char*, const char*, const char*) override {}
	void OnChatRoomMessage(const char*, const char*, const char*) override {}
	void OnChatRoomFound(const char* jid, const char* name) override
	{
		if (!jid || !name)
			std::abort();
		++rooms;
	}
	void OnChatRoomPresence(const char*, const char*, int) override {}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
};

class Reader : public gloox::TagHandler
{
public:
	explicit Reader(QuillonChatDiscoverHandler& disco) : m_disco(disco) {}
	void handleTag(gloox::Tag* tag) override { read(tag, 0); }

private:
	void read(const gloox::Tag* tag, int depth)
	{
		if (!tag || depth > 8)
			return;
		if (tag->name() == "message")
		{
			const gloox::Tag* x = tag->findChild("x", "xmlns", kMucUserNamespace);
			const QuillonInvitation i = QuillonReadInvitation(x, tag->findChild("invitorName"));
			// no invitation without an invite element, and nothing read from one that is absent
			if (i.present != (x && x->findChild("invite")))
				std::abort();
			if (!i.present && (!i.inviter.empty() || !i.reason.empty() || !i.password.empty() || !i.invitorName.empty()))
				std::abort();
		}
		if (tag->name() == "query")
		{
			gloox::Disco::Items prototype;
			gloox::StanzaExtension* items = prototype.newInstance(tag);
			if (items)
				m_disco.handleDiscoItems(gloox::JID(), *static_cast<gloox::Disco::Items*>(items), 0);
			delete items;
		}
		for (const gloox::Tag* child : tag->children())
			read(child, depth + 1);
	}

	QuillonChatDiscoverHandler& m_disco;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool quiet = [] {
		QL_DEBUG_SET_ENABLED(false);
		return true;
	}();
	(void)quiet;
	RoomReader rooms;
	QuillonChat chat;
	chat.RegisterChatRoomObserver(&rooms);
	QuillonChatDiscoverHandler disco(&chat);
	Reader reader(disco);
	gloox::Parser parser(&reader);
	std::string text(reinterpret_cast<const char*>(data), size);
	parser.feed(text);
	return 0;
}
