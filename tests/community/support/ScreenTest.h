#ifndef KV_TESTS_COMMUNITY_SCREENTEST_H_INCLUDED
#define KV_TESTS_COMMUNITY_SCREENTEST_H_INCLUDED

// The community UI's root with its Login screen on a headless GL context, its
// service on a loopback HTTP server scripted per test and, where a test asks for
// it, a real XMPP server with the users alice and bob. Touches are given in the
// UI's landscape coordinates; a tap is a finger's, held for some frames.

#include "community/VidoGameHook.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoState.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "online/web/QuillonUserFriend.h"
#include "tests/community/support/VidoRootTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XmppTestServer.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/PngWriter.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kvtest
{

class ScreenTest : public VidoRootTest
{
protected:
	//! Set before SetUp for a test that chats.
	bool WithChat = false;

	void SetUp() override
	{
		// KV_VIDO_TRACE=1 shows the client's trace lines of a failing test
		vido::QL_DEBUG_SET_ENABLED(std::getenv("KV_VIDO_TRACE") != nullptr);
		VidoState::m_iKeepFailedCount = 0;
		VidoState::m_bLoginFromOtherPlace = false;
		VidoState::m_bAutoLogin = false;
		Language = 0;
		static const vido::GameHook hook = {&ScreenTest::autoStart, &ScreenTest::leaderboard};
		vido::SetGameHook(&hook);
		AutoStarted().clear();
		Leaderboards() = 0;
		std::string chat;
		if (WithChat)
		{
			Server.reset(new XmppTestServer({"alice", "bob"}));
			ASSERT_TRUE(Server->ready()) << Server->log();
			chat = "ChatServer: 127.0.0.1:" + std::to_string(Server->port()) +
				"\nChatDomian: test.local\nChatRoomDomian: conference.test.local\n";
		}
		VidoRootTest::SetUp();
		if (!R)
			return;
		mkdir("Vido_Data", 0755);
		// the login component keeps the session alive from the first frame after a
		// login, on its own clock: its answer takes none of the scripted replies
		Http.setDefault(HttpReply("f|16|r|s|t|2000|"));
		Http.answer("f|16|", HttpReply("f|16|r|s|t|2000|"));
		Dir->write("oconf.bar", "KGI: 77\nQuillonURL: " + Http.url("/service") + "\nQLPHPVerNo: 3\n" + chat);
		BeforeStart();
		R->Update();
		ASSERT_NE(VidoState::m_gl_login, nullptr);
	}
	void TearDown() override
	{
		VidoRootTest::TearDown();
		Server.reset();
		vido::SetGameHook(nullptr);
	}
	//! Files a test needs before the Login screen is made.
	virtual void BeforeStart() {}

	//! Frames of the root until done() holds; false after timeoutMs. The limit
	//! only stops a hang: on a loaded machine software GL draws slowly.
	template <class Done> bool frames(Done done, int timeoutMs = 60000)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
		while (!done())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			R->Update();
		}
		return true;
	}
	void frames(int n)
	{
		for (int i = 0; i < n; ++i)
			R->Update();
	}
	static bool idle()
	{
		return !VidoState::m_gl_login->IsBusy() && !VidoState::m_gl_user->IsBusy() &&
			!VidoState::m_gl_userFriend->IsBusy() && !VidoState::m_gl_message->IsBusy();
	}
	//! Frames until n requests were answered.
	bool served(size_t n) { return frames([&] { return Http.requestCount() >= n && idle(); }); }
	//! The first request whose text begins with the prefix ("f|85|"), or "".
	std::string request(const std::string& prefix) const
	{
		for (size_t i = 0; i < Http.requestCount(); ++i)
			if (Http.decoded(i).rfind(prefix, 0) == 0)
				return Http.decoded(i);
		return std::string();
	}
	//! The decoded text of the last request.
	std::string last() const { return Http.requestCount() ? Http.decoded(Http.requestCount() - 1) : std::string(); }
	void reply(const std::string& body) { Http.push(HttpReply(body)); }

	// One frame per touch event, at the UI's landscape point: the parts of a
	// finger's touch, for tests of a drag or of what one phase does.
	void press(int x, int y)
	{
		finger(x, y, true);
		R->Update();
	}
	void hold(int x, int y) { press(x, y); }
	void release()
	{
		R->handleTouch(0, 0, false);
		R->Update();
	}
	//! A keyboard key tapped by a finger: it types at the release.
	void key(int x, int y) { fingerTap(x, y); }
	//! A finger's tap, then the frames a menu takes to deliver the click: the
	//! root updates a screen before it hands it the frame's touch, and a menu
	//! clicks an item once it has been selected for more than CLICK_FRAMES updates.
	void tap(int x, int y)
	{
		fingerTap(x, y);
		frames(VidoMenu::CLICK_FRAMES + 1);
	}

	static std::string png(int side = 64, uint8_t level = 0x7F)
	{
		return writePng(side, side, 2, std::vector<uint8_t>(static_cast<size_t>(side * side * 3), level));
	}
	static std::vector<std::string>& AutoStarted()
	{
		static std::vector<std::string> names;
		return names;
	}
	static int& Leaderboards()
	{
		static int n = 0;
		return n;
	}
	static void autoStart(int kind, const char* name)
	{
		AutoStarted().push_back(std::to_string(kind) + ":" + (name ? name : ""));
	}
	static void leaderboard() { ++Leaderboards(); }

	RGBA frameColour(int frame) const { return colour(vidoMenuColour(frame)); }

	HttpTestServer Http;
	std::unique_ptr<XmppTestServer> Server;
};

} // namespace kvtest

#endif
