#ifndef KV_TESTS_ONLINE_SUPPORT_QUIET_OBSERVER_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_QUIET_OBSERVER_H_INCLUDED

// An observer that does nothing with any call, for tests, fuzz harnesses and
// benchmarks to override what they watch. Header-only, in the namespace of the
// build it is compiled for.

#include "online/web/QuillonObserver.h"

QUILLON_NAMESPACE_BEGIN

class QuietObserver : public QuillonObserver
{
public:
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
#if QUILLON_VIDO
	void OnMenuItemClicked(int) override {}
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
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char*, const char*, int) override {}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
#endif
};

QUILLON_NAMESPACE_END

#endif
