#ifndef KV_TESTS_E2E_ONLINESERVERS_H_INCLUDED
#define KV_TESTS_E2E_ONLINESERVERS_H_INCLUDED

// The online services on loopback for the e2e tests that log a kelvara process
// in: the web service (configuration, login, country, lobby server address,
// scores) on an HttpTestServer, an XMPP server (prosody) for chat, and the
// "oconf.bar" that points a game at them. Each player logs in under a user id
// of its own and is sent to the lobby server the test names for it.

#include "tests/support/HttpTestServer.h"
#include "tests/support/XmppTestServer.h"

#include <memory>
#include <string>
#include <vector>

namespace kvtest
{

struct OnlineServers
{
	//! The chat accounts (password "pw"); none starts no XMPP server.
	explicit OnlineServers(const std::vector<std::string>& chatUsers = {})
	{
		if (!chatUsers.empty())
			chat.reset(new XmppTestServer(chatUsers));
		web.setDefault(HttpReply("f|16|r|s|t|1001|"));
		// games starting side by side on a loaded machine send long after they connect
		web.setRequestWait(30000);
	}

	//! The web service's address, which the configuration hands out.
	std::string serviceUrl() const { return web.url("/svc/ws.php"); }

	//! The line of the online configuration file that aims a game at this web server's configuration.
	std::string configLine() const { return "ConfigURL: " + web.url("/ope/ServerConfig.php") + "\n"; }
	//! The game's whole online configuration file: its game id and that line.
	std::string oconf() const { return "KGI: " + std::to_string(GameId) + "\n" + configLine(); }

	//! A game's configuration request is answered with the service's address (and the chat's).
	void serveConfiguration(int games)
	{
		std::string reply = "f|1|r|s|QuillonURL|" + serviceUrl() + "|type|1|QLPHPVerNo|3|";
		if (chat && chat->ready())
			reply += "ChatServer|127.0.0.1:" + std::to_string(chat->port()) + "|ChatDomain|" + XmppTestServer::kDomain +
				"|ChatRoomDomain|" + XmppTestServer::kRoomDomain + "|";
		for (int i = 0; i < games; ++i)
			web.pushFor("f|1|", HttpReply(reply));
	}

	//! The user's login is taken under the user id, and the lobby server at
	//! lobbyAddress ("socket://host:port") is named to it.
	void acceptLogin(const std::string& user, int userId, const std::string& lobbyAddress)
	{
		const std::string prefix = "|i|" + std::to_string(GameId) + "|u|";
		const std::string uid = std::to_string(userId);
		web.pushFor("f|15" + prefix + user + "|", HttpReply("f|15|r|s|u|" + uid + "|t|1000|"));
		web.pushFor("f|53" + prefix, HttpReply("f|53|r|s|FR|"));
		web.pushFor("f|107" + prefix + uid + "|", HttpReply("f|107|r|s|" + lobbyAddress.substr(9) + "|"));
		web.pushFor("g|101" + prefix + uid + "|", HttpReply("g|101|r|s|"));
	}

	//! The decoded requests whose text begins with prefix, in order.
	std::vector<std::string> requestsFor(const std::string& prefix) const
	{
		std::vector<std::string> out;
		for (const std::string& raw : web.requests())
		{
			const std::string text = HttpTestServer::decodedRequest(raw);
			if (text.rfind(prefix, 0) == 0)
				out.push_back(text);
		}
		return out;
	}

	static constexpr int GameId = 77;
	HttpTestServer web;
	std::unique_ptr<XmppTestServer> chat;
};

} // namespace kvtest

#endif
