#ifndef ONLINE_WEB_QUILLON_OBSERVER_H_INCLUDED
#define ONLINE_WEB_QUILLON_OBSERVER_H_INCLUDED

// The observer of the web components. Every request ends in at most one of the
// four request outcomes. In the community UI's build the same interface also
// carries the chat client's and the menus' callbacks.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class QuillonObserver
{
public:
#if QUILLON_VIDO
	virtual void OnMenuItemClicked(int id) = 0;
#endif
	//! The transaction failed or the reply is not readable.
	virtual void OnNetworkError() = 0;
	//! No complete reply within the request time-out.
	virtual void OnRequestTimeout(int fid) = 0;
	//! data is the payload after the success token; it stays valid until the
	//! component's next request.
	virtual void OnRequestSuccess(int fid, char* data, int length) = 0;
	virtual void OnRequestFailure(int fid, int error) = 0;
#if QUILLON_VIDO
	virtual void OnChatConnected() = 0;
	virtual void OnChatDisconnect(int error) = 0;
	virtual void OnChatRoster(const char* jid, const char* name, const char* group, int subscription) = 0;
	virtual void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) = 0;
	virtual void OnChatSession(char* jid) = 0;
	virtual void OnChatMessage(char* from, char* body) = 0;
	virtual void OnChatAddBuddy(const char* jid) = 0;
	virtual void OnChatRemoveBuddy(const char* jid) = 0;
	virtual void OnChatBuddyRequest(const char* jid, const char* message) = 0;
	virtual void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
		const char* inviterName) = 0;
	virtual void OnChatRoomMessage(const char* room, const char* nick, const char* message) = 0;
	virtual void OnChatRoomFound(const char* jid, const char* name) = 0;
	virtual void OnChatRoomPresence(const char* room, const char* nick, int value) = 0;
	virtual void OnChatRoomInvitationDecline(const char* room, const char* from, const char* reason) = 0;
	virtual void OnChatRoomConfigResult(const char* room, bool success) = 0;
	//! The room answered with an error: a join refused (nick taken, members
	//! only, password, full, banned) or a later stanza refused. error is the
	//! library's stanza error value.
	virtual void OnChatRoomError(const char*, int) {}
#else
	virtual void OnDownloadError(int) {}
#endif

protected:
	~QuillonObserver() = default;
};

QUILLON_NAMESPACE_END

#endif
