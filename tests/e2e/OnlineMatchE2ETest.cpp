// Two kelvara processes play an online match against loopback servers, inside
// a network namespace that holds only lo: each logs in from its menus with its
// saved profile (the web service on an HttpTestServer, chat on a prosody), the
// host creates a lobby, the guest finds it and joins, the lobby server (one
// LobbyTestServer a player, driven by this test) launches it and names the game
// server, both games join the game server at that address and load the map on
// the master's settings, the game server ends the match, each shows the result
// page and posts its score, which is read back from the web server and, later,
// through the game's leaderboard page. Each step leaves a frame grab in the e2e
// output folder.

#include "game/net/Comms.h"
#include "game/net/CWlanRiruPre.h"
#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/OnlineServers.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LobbyTestServer.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MatchPages.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/OnlineContent.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tools/writers/MpDatagramWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace onlinematch
{
namespace
{

namespace mp = kvcontent::multiplayer;
namespace on = kvcontent::online;
namespace match = kvcontent::match;
using kvtest::LobbyFrameWriter;
using kvtest::MpDatagramWriter;
using kvtest::script::inTimeOrder;
using kvtest::script::shot;
using kvtest::script::tap;

//! Virtual milliseconds a frame: the scripts replay alike however loaded the machine is.
const int FixedStep = 100;
const int LobbyId = 314;
static_assert(kvtest::OnlineServers::GameId == kvcontent::online::GameId, "the pack's game id is the servers'");

unsigned long long nowMs()
{
	return (unsigned long long)std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now().time_since_epoch())
		.count();
}

// The online game server, outside the game: on 127.0.0.1 at a port of its own,
// it takes the host's part for the phones that join it. It answers the tag,
// numbers each phone from 1, acknowledges what they send reliably, pings them,
// hands every numbered phone the master's settings as match 0, passes player details on
// to the others (each is given them with its next world state: a game takes details
// only once it plays, and one may join after another sent its), and sends the match
// states the test gives it.
class GameServer
{
public:
	GameServer()
	{
		m_socket = socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(a);
		if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
			getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &length) != 0)
			return;
		fcntl(m_socket, F_SETFL, fcntl(m_socket, F_GETFL, 0) | O_NONBLOCK);
		m_port = ntohs(a.sin_port);
		m_pinger = std::thread([this] { pingWhileRunning(); });
	}
	~GameServer()
	{
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_stop = true;
		}
		if (m_pinger.joinable())
			m_pinger.join();
		if (m_socket >= 0)
			close(m_socket);
	}

	unsigned short port() const { return m_port; }
	//! Phones that sent the tag, by their address ("127.0.0.2").
	std::set<std::string> asked() const
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		return m_asked;
	}
	//! Phones numbered so far, and those that were handed the settings.
	int joined() const
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		return m_numbered;
	}
	int settled() const
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		return m_settled;
	}
	//! The number of the phone at that address ("127.0.0.2"), or 0.
	int idOf(const std::string& address) const
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		for (const Phone& p : m_phones)
		{
			char text[INET_ADDRSTRLEN] = {};
			inet_ntop(AF_INET, &p.address.sin_addr, text, sizeof(text));
			if (address == text && p.id > 0)
				return p.id;
		}
		return 0;
	}

	//! Reads and answers whatever the phones sent.
	void pump()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		unsigned char buffer[2048];
		for (;;)
		{
			sockaddr_in from{};
			socklen_t length = sizeof(from);
			const ssize_t n = recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
			if (n < 0)
				break;
			received(std::string(reinterpret_cast<char*>(buffer), (size_t)n), from);
		}
	}

	//! A match state to every numbered phone: players' counters, time left, finished.
	void sendMatchState(const MpDatagramWriter::MatchStats (&players)[4], int timeLeft, bool finished)
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		for (Phone& p : m_phones)
			if (p.id > 0)
				sendReliable(p, MpDatagramWriter::custom(MpDatagramWriter::matchState(players, timeLeft, finished ? 1 : 0)));
	}

private:
	//! Pings every 20 ms from a thread of its own: the games run on a virtual clock
	//! that may pass their 15 s receive time-out in a second or two of ours.
	void pingWhileRunning()
	{
		for (uint32_t counter = 0;; ++counter)
		{
			{
				std::lock_guard<std::mutex> lock(m_mutex);
				if (m_stop)
					return;
				for (Phone& p : m_phones)
					if (p.id > 0)
						send(p, MpDatagramWriter::unreliable(MpDatagramWriter::ping(counter, 0)));
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	}

	struct Phone
	{
		sockaddr_in address;
		bool answered = false;
		bool requested = false;
		int id = 0;
		uint32_t nextSeq = 0;
		std::set<uint32_t> received;
		bool settled = false;
		//! Its player details, and the phones whose details it was given.
		std::string details;
		std::set<int> knows;
	};

	Phone& phone(const sockaddr_in& from)
	{
		for (Phone& p : m_phones)
			if (p.address.sin_addr.s_addr == from.sin_addr.s_addr && p.address.sin_port == from.sin_port)
				return p;
		m_phones.push_back(Phone());
		m_phones.back().address = from;
		return m_phones.back();
	}

	void send(const Phone& p, const std::string& datagram)
	{
		sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&p.address), sizeof(p.address));
	}

	//! The acknowledgement of what came from the phone: its last number and the 32 below it.
	static void acknowledgement(const Phone& p, uint32_t& last, uint32_t& bits)
	{
		last = p.received.empty() ? 0 : *p.received.rbegin();
		bits = 0;
		for (uint32_t seq : p.received)
			if (last - seq <= 31)
				bits |= 1u << (last - seq);
	}

	void sendReliable(Phone& p, const std::string& body)
	{
		uint32_t last = 0, bits = 0;
		acknowledgement(p, last, bits);
		send(p, MpDatagramWriter::reliable(p.nextSeq++, last, bits, body));
	}

	void settle(Phone& p)
	{
		if (m_settings.empty() || p.settled)
			return;
		sendReliable(p, MpDatagramWriter::custom(m_settings));
		p.settled = true;
		++m_settled;
	}

	void received(const std::string& datagram, const sockaddr_in& from)
	{
		Phone& p = phone(from);
		if (datagram == MpDatagramWriter::discoveryRequest())
		{
			char text[INET_ADDRSTRLEN] = {};
			inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
			m_asked.insert(text);
			p.answered = true;
			send(p, MpDatagramWriter::discoveryAnswer(0, "gameserver"));
			return;
		}
		if (!p.answered)
			return;
		if (!p.requested)
		{
			// the first datagram after the answer: the reserved field and the phone's name
			p.requested = true;
			return;
		}
		// messages: flag, sequence number, acknowledgement, bits, type, body
		size_t at = 0;
		while (at + Comms::HeaderSize + 1 <= datagram.size())
		{
			const bool reliable = datagram[at] != 0;
			uint32_t seq = 0;
			std::memcpy(&seq, datagram.data() + at + 1, 4);
			const unsigned type = (unsigned char)datagram[at + Comms::HeaderSize];
			if (type < 1 || type > 6)
				return;
			size_t length = MP_MESSAGES_LENGTHS[type];
			if (type == 6)
				length = at + Comms::HeaderSize + 1 < datagram.size() ? (unsigned char)datagram[at + Comms::HeaderSize + 1] : 0;
			if (length < 1 || at + Comms::HeaderSize + length > datagram.size())
				return;
			const std::string body = datagram.substr(at + Comms::HeaderSize, length);
			at += Comms::HeaderSize + length;
			if (reliable)
			{
				const bool again = !p.received.insert(seq).second;
				uint32_t last = 0, bits = 0;
				acknowledgement(p, last, bits);
				send(p, MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(p.nextSeq, last, bits)));
				if (again)
					continue;
			}
			if (type == 3 && p.id == 0)
			{
				p.id = ++m_numbered;
				sendReliable(p, MpDatagramWriter::connectionId((uint8_t)p.id));
				settle(p);
			}
			else if (type == 6 && body.size() > 2)
				custom(p, body.substr(2));
		}
	}

	void custom(Phone& from, const std::string& payload)
	{
		const int kind = (unsigned char)payload[0];
		if (kind == 0)
			settle(from);
		else if (kind == 1 && m_settings.empty() && payload.size() >= 5)
		{
			// the master's settings, as the first match of the lobby
			m_settings = payload;
			const std::string match = MpDatagramWriter::le32(0);
			m_settings.replace(1, 4, match);
			for (Phone& p : m_phones)
				if (p.id > 0)
					settle(p);
		}
		else if (kind == 2)
		{
			from.details = payload;
			for (Phone& p : m_phones)
				p.knows.erase(from.id);
		}
		else if (kind == 4)
		{
			for (Phone& p : m_phones)
				if (p.id > 0 && &p != &from && !p.details.empty() && from.knows.insert(p.id).second)
					sendReliable(from, MpDatagramWriter::custom(p.details));
		}
	}

	int m_socket = -1;
	unsigned short m_port = 0;
	std::vector<Phone> m_phones;
	std::set<std::string> m_asked;
	std::string m_settings;
	int m_numbered = 0;
	int m_settled = 0;
	mutable std::mutex m_mutex;
	bool m_stop = false;
	std::thread m_pinger;
};

struct Player
{
	const char* who;
	const char* name;
	const char* password;
	int userId;
	const char* address;
	const char* tag;
};
const Player Host{"host", "alice", "pw-alice", 42, "127.0.0.2", "TAGA"};
const Player Guest{"guest", "bob", "pw-bob", 43, "127.0.0.3", "TAGB"};

class OnlineMatch : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (!kvtest::LoopbackOnly())
		{
			if (kvtest::NetnsRequired())
				FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
			GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
		}
		Dir = kvtest::makeTempDir();
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}
	void TearDown() override
	{
		if (!Dir.empty())
			kvtest::removeTree(Dir);
	}

	static std::string out(const std::string& name) { return std::string(KV_E2E_OUTPUT_DIR) + "/" + name; }

	//! A player's game: the program in <who>/game beside its own content folder, with
	//! the saved profile (name and password, remembered), the match's limits in its
	//! save, the online configuration naming the loopback servers, on its own address.
	std::unique_ptr<kvtest::ChildProcess> start(const Player& p, const std::string& script, int scoreLimit, int timeLimit)
	{
		const std::string folder = Dir + "/" + p.who;
		const std::string content = folder + "/game/content";
		mkdir(folder.c_str(), 0755);
		mkdir((folder + "/game").c_str(), 0755);
		EXPECT_EQ(symlink(KV_KELVARA_PROGRAM, (folder + "/game/kelvara").c_str()), 0);
		std::string error;
		EXPECT_TRUE(kvtest::putContentPack(content, &error)) << error;
		kvtest::SaveFileWriter save;
		save.name = p.name;
		save.modelId = 0;
		save.secondValue = scoreLimit;
		save.thirdValue = timeLimit;
		EXPECT_TRUE(kvtest::writeFileBytes(content + "/" + kvcontent::SaveFilePath, save.build()));
		EXPECT_TRUE(kvtest::writeFileBytes(content + "/profile.sav", kvtest::profileFile(true, p.name, p.password)));
		// the pack's own online configuration, aimed at the loopback web server
		const std::string oconf = kvtest::readFileBytes(content + "/" + on::ConfigFile);
		EXPECT_NE(oconf, "");
		EXPECT_TRUE(kvtest::writeFileBytes(content + "/" + on::ConfigFile, oconf + Servers.configLine()));
		EXPECT_TRUE(kvtest::writeFileBytes(folder + "/script.txt", script));
		std::unique_ptr<kvtest::ChildProcess> game(new kvtest::ChildProcess());
		const bool started = game->start(folder + "/game/kelvara",
			{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"KELVARA_INPUT_SCRIPT", folder + "/script.txt"},
				{"KELVARA_FIXED_STEP", std::to_string(FixedStep)}, {CWlanRiruPre::LocalAddressVariable, p.address},
				{"KELVARA_SCREENSHOT", out(std::string("online_") + p.who + "_now.png")}},
			folder + "/out.txt", folder + "/err.txt");
		EXPECT_TRUE(started) << p.who;
		return game;
	}

	//! Both players: to the online login, log in; the host creates a lobby and
	//! starts it, the guest finds it and joins. A frame grab of each page. The
	//! login takes a few web and lobby round trips, answered in real time: 8 s of
	//! the virtual clock (80 frames) are left for it, and 13 s for the lobby list.
	static std::string hostScript()
	{
		std::string s = tap(9000, mp::Online) + tap(11000, mp::Login) + tap(19000, on::Create) + tap(23000, on::Start);
		s += shot(10500, KV_E2E_OUTPUT_DIR, "online_host_login.png") + shot(18500, KV_E2E_OUTPUT_DIR, "online_host_lobby.png") +
			shot(22500, KV_E2E_OUTPUT_DIR, "online_host_room.png") + shot(23500, KV_E2E_OUTPUT_DIR, "online_host_started.png");
		return inTimeOrder(s);
	}
	static std::string guestScript()
	{
		std::string s = tap(9000, mp::Online) + tap(11000, mp::Login) + tap(19000, on::Find) + tap(32000, on::JoinFirst);
		s += shot(31500, KV_E2E_OUTPUT_DIR, "online_guest_lobbies.png") + shot(33500, KV_E2E_OUTPUT_DIR, "online_guest_room.png");
		return inTimeOrder(s);
	}
	//! A player back later: logs in and opens the leaderboard from the lobby page
	//! (once more later, should the login have taken longer; the second tap falls
	//! on the board's rows, where it does nothing).
	static std::string viewerScript()
	{
		return tap(9000, mp::Online) + tap(11000, mp::Login) + tap(19000, match::OpenLeaderboard) +
			tap(27000, match::OpenLeaderboard);
	}

	//! Polls the servers until done() holds or the time is up; false then. The limit only
	//! stops a hang: a busy machine may run the games' frames many times slower than
	//! their virtual clock.
	bool until(const std::function<bool()>& done, int timeoutMs = 300000)
	{
		const unsigned long long end = nowMs() + (unsigned long long)timeoutMs;
		while (nowMs() < end)
		{
			pump();
			if (done())
				return true;
			for (kvtest::ChildProcess* g : Games)
				if (!g->running())
					return done();
			usleep(10000);
		}
		return done();
	}
	static bool says(kvtest::ChildProcess& game, const std::string& text) { return game.output().find(text) != std::string::npos; }

	//! A frame grab of what the game shows now (SIGUSR1), kept in the output folder as name.
	bool grab(kvtest::ChildProcess& game, const Player& p, const std::string& name)
	{
		return kvtest::script::grabNow(game, out(std::string("online_") + p.who + "_now.png"), out(name));
	}

	//! The types of the frames a lobby server received, its client's keep-alives (type 9) left out.
	static std::vector<int> requests(const kvtest::LobbyTestServer& l)
	{
		std::vector<int> types;
		for (size_t i = 0; i < l.frameCount(); ++i)
			if (l.frameType(i) != 9)
				types.push_back(l.frameType(i));
		return types;
	}
	//! The n-th of those frames, whole.
	static std::string request(const kvtest::LobbyTestServer& l, size_t n)
	{
		const std::vector<std::string> frames = l.frames();
		for (size_t i = 0; i < frames.size(); ++i)
			if (l.frameType(i) != 9 && n-- == 0)
				return frames[i];
		return "";
	}

	//! The lobby server's part, step by step: connection and login for each, the
	//! host's lobby, the guest's list and join, then, once the host started and
	//! both are ready, the launch and the game server's address.
	void pump()
	{
		Game.pump();
		HostAsked = requests(HostLobby);
		GuestAsked = requests(GuestLobby);
		const size_t host = HostAsked.size(), guest = GuestAsked.size();
		if (Games.size() == 2)
		{
			HostStarted = HostStarted || says(*Games[0], "screenshot written: " + out("online_host_started.png"));
			GuestInRoom = GuestInRoom || says(*Games[1], "screenshot written: " + out("online_guest_room.png"));
		}
		// the player back later only logs in
		const size_t viewer = requests(ViewerLobby).size();
		for (int i = 0; i < 3; ++i)
		{
			kvtest::LobbyTestServer& l = i == 2 ? ViewerLobby : i ? GuestLobby : HostLobby;
			const Player& p = i == 1 ? Guest : Host;
			const size_t asked = i == 2 ? viewer : i ? guest : host;
			if (Answered[i] == 0 && asked >= 1)
				Answered[i] += l.send(LobbyFrameWriter(2).frame());
			if (Answered[i] == 1 && asked >= 2)
				Answered[i] += l.send(LobbyFrameWriter(6).i32(0).text("x").text(p.tag).frame());
		}
		if (Answered[0] == 2 && host >= 3)
			Answered[0] += HostLobby.send(LobbyFrameWriter(12).i32(0).i32(LobbyId).frame());
		if (Answered[1] == 2 && Answered[0] >= 3 && guest >= 3)
		{
			const uint8_t bytes[4] = {0, 0, 0, 0};
			LobbyFrameWriter list(97);
			list.i32(0).i32(1).lobby(LobbyId, Host.name, "", bytes, 1, 0, RoomParams);
			Answered[1] += GuestLobby.send(list.frame());
		}
		if (Answered[1] == 3 && guest >= 4)
		{
			LobbyFrameWriter members(16);
			members.i32(0).i32(2).member(Host.name, Host.tag, 3, "0").member(Guest.name, Guest.tag, 2, "0");
			Answered[1] += GuestLobby.send(members.frame());
			HostLobby.send(LobbyFrameWriter::memberPush(17, Guest.name, Guest.tag, 2, "0"));
		}
		// ready: both set their status, and the host's start was tapped (and the guest's
		// room seen) before the launch
		if (Answered[0] == 3 && Answered[1] == 4 && host >= 4 && guest >= 5 && HostStarted && GuestInRoom)
		{
			Answered[0] += HostLobby.send(LobbyFrameWriter::reply(40, 0));
			Answered[1] += GuestLobby.send(LobbyFrameWriter::reply(40, 0));
		}
		if (Answered[0] == 4 && host >= 5)
		{
			Answered[0] += HostLobby.send(LobbyFrameWriter::reply(43, 0));
			Answered[1] += GuestLobby.send(LobbyFrameWriter(44).frame());
		}
		if (Answered[0] == 5 && Answered[1] == 6 && Launched)
		{
			for (kvtest::LobbyTestServer* l : {&HostLobby, &GuestLobby})
				l->send(LobbyFrameWriter::gameServerPush("127.0.0.1", 1, (int16_t)Game.port(), LobbyId));
			Answered[0] = Answered[1] = 7;
		}
		// A game whose reply waits on the other's progress is held (SIGSTOP) meanwhile: its
		// lobby's reply time-out and its script's next taps run on its own virtual clock, which
		// stands still while it is held, however far a busy machine lets the other fall behind.
		// The guest waits for the list until the host's lobby exists; the host, started, waits
		// in its room until the guest is in it too.
		if (Games.size() == 2)
		{
			hold(*Games[0], Held[0], HostStarted && !GuestInRoom);
			hold(*Games[1], Held[1], guest >= 3 && Answered[1] < 3);
		}
	}
	static void hold(kvtest::ChildProcess& game, bool& held, bool wait)
	{
		if (wait != held && game.signal(wait ? SIGSTOP : SIGCONT))
			held = wait;
	}

	std::string Dir;
	kvtest::OnlineServers Servers{{Host.name, Guest.name}};
	kvtest::LobbyTestServer HostLobby, GuestLobby, ViewerLobby;
	GameServer Game;
	std::vector<kvtest::ChildProcess*> Games;
	int Answered[3] = {0, 0, 0};
	//! What each player asked of its lobby server so far, by type.
	std::vector<int> HostAsked, GuestAsked;
	bool HostStarted = false;
	bool GuestInRoom = false;
	//! whether pump() holds the host and the guest
	bool Held[2] = {false, false};
	bool Launched = false;
	//! The room as the list shows it: map 0, mode 0, score limit 3, time limit 5, public
	std::string RoomParams = "0|0|3|5|0|0|0";
};

//! A field's number in a posted score ("...|kill|2|..."); -1 without it.
int postedField(const std::string& score, const std::string& key)
{
	const size_t at = score.find("|" + key + "|");
	return at == std::string::npos ? -1 : std::atoi(score.c_str() + at + key.size() + 2);
}

//! The frame's 16-bit colour depth rounds what was drawn.
const int Rounding = 8;
kvtest::RGBA rgba(const kvcontent::Rgb& c) { return kvtest::RGBA{c.r, c.g, c.b, 255}; }
const kvtest::RGBA White{255, 255, 255, 255};
const kvtest::RGBA Orange{255, 174, 7, 255};

std::string matchLine(const char* name)
{
	return "Gameplay: match on world " + std::to_string(mp::MapIds().descriptor) + ", mode 0, score limit " +
		std::to_string(mp::ScoreLimit) + ", time limit " + std::to_string(mp::TimeLimit) + ", as " + name + "\n";
}

TEST_F(OnlineMatch, TwoGamesLogInMeetInALobbyPlayOnTheGameServerItNamesAndPostTheirScores)
{
	ASSERT_NE(Game.port(), 0);
	ASSERT_TRUE(Servers.chat && Servers.chat->ready()) << (Servers.chat ? Servers.chat->log() : "");
	Servers.serveConfiguration(2);
	Servers.acceptLogin(Host.name, Host.userId, HostLobby.address());
	Servers.acceptLogin(Guest.name, Guest.userId, GuestLobby.address());

	std::unique_ptr<kvtest::ChildProcess> host = start(Host, hostScript(), mp::ScoreLimit, mp::TimeLimit);
	// the guest's own save holds other limits: the master's come through the game server
	std::unique_ptr<kvtest::ChildProcess> guest = start(Guest, guestScript(), 10, 7);
	Games = {host.get(), guest.get()};
	const unsigned long long began = nowMs();
	auto report = [&] {
		auto types = [](const std::vector<int>& asked) {
			std::string t;
			for (int type : asked)
				t += " " + std::to_string(type);
			return t;
		};
		return "after " + std::to_string(nowMs() - began) + " ms; game server: " + std::to_string(Game.joined()) +
			" numbered, " + std::to_string(Game.settled()) + " settled; lobby answers " + std::to_string(Answered[0]) +
			"/" + std::to_string(Answered[1]) + "; host asked" + types(HostAsked) + ", guest asked" + types(GuestAsked) +
			(HostStarted ? "; host started" : "") + (GuestInRoom ? "; guest in room" : "") +
			"\nhost:\n" + host->output() + host->errors() +
			"\nguest:\n" + guest->output() + guest->errors();
	};

	// logged in from the menus with the saved profiles: each lobby server took its user id
	ASSERT_TRUE(until([&] { return Answered[0] >= 2 && Answered[1] >= 2; })) << report();
	EXPECT_NE(request(HostLobby, 1).find(std::to_string(Host.userId)), std::string::npos);
	EXPECT_NE(request(GuestLobby, 1).find(std::to_string(Guest.userId)), std::string::npos);
	const std::vector<std::string> logins = Servers.requestsFor("f|15|");
	ASSERT_EQ(logins.size(), 2u);
	for (const Player* p : {&Host, &Guest})
		EXPECT_TRUE(logins[0].find(std::string("|u|") + p->name + "|p|" + p->password + "|") != std::string::npos ||
			logins[1].find(std::string("|u|") + p->name + "|p|" + p->password + "|") != std::string::npos)
			<< p->name << ": the saved password went to the service";

	// the host creates its lobby; the guest lists it and joins
	ASSERT_TRUE(until([&] { return Answered[0] >= 3; })) << report();
	EXPECT_NE(request(HostLobby, 2).find("|0|3|5|"), std::string::npos) << "the lobby carries the host's match settings";
	ASSERT_TRUE(until([&] { return Answered[1] >= 4; })) << report();

	// the host's start, then the launch: the lobby names the game server to both (the host
	// waits in its room, held by pump(), until the guest is in it too)
	ASSERT_TRUE(until([&] { return HostStarted && Answered[0] >= 5; })) << report();
	ASSERT_GE(HostAsked.size(), 5u);
	EXPECT_EQ(HostAsked[4], 42) << "the master launched";
	Launched = true;
	ASSERT_TRUE(until([&] { return Game.asked().size() == 2; })) << report();
	EXPECT_EQ(Game.asked(), (std::set<std::string>{Host.address, Guest.address}));

	// both join it and load the map on the master's settings
	ASSERT_TRUE(until([&] { return says(*host, matchLine(Host.name)) && says(*guest, matchLine(Guest.name)); })) << report();
	EXPECT_EQ(Game.joined(), 2);
	EXPECT_EQ(Game.settled(), 2);
	EXPECT_EQ(Game.idOf(Host.address) + Game.idOf(Guest.address), 3) << "numbered 1 and 2";
	// the level in place of the menus
	for (const Player* p : {&Host, &Guest})
	{
		const std::string name = std::string("online_") + p->who + "_match.png";
		ASSERT_TRUE(grab(p == &Host ? *host : *guest, *p, name)) << report();
		EXPECT_FALSE(kvtest::script::showsButton(out(name), on::Start)) << name;
	}

	// the game server ends the match: each posts its own counts
	const MpDatagramWriter::MatchStats playing[4] = {{0, 0, 0, 0}, {0, 2, 1, 1}, {0, 1, 0, 2}, {0, 0, 0, 0}};
	Game.sendMatchState(playing, 60000, false);
	until([&] { return false; }, 2000);
	Game.sendMatchState(playing, 0, true);
	ASSERT_TRUE(until([&] { return Servers.requestsFor("g|101|").size() == 2; })) << report();
	std::set<std::string> scores;
	for (const std::string& s : Servers.requestsFor("g|101|"))
		scores.insert(s.substr(0, s.find("|point|")));
	// the game server numbered the phones in the order they asked
	const std::string id1 = std::to_string(Game.idOf(Guest.address) == 1 ? Guest.userId : Host.userId);
	const std::string id2 = std::to_string(Game.idOf(Guest.address) == 1 ? Host.userId : Guest.userId);
	EXPECT_EQ(scores, (std::set<std::string>{"g|101|i|77|u|" + id1 + "|l|0|sl|1|mp|1|kill|2|death|1|hs|1",
						  "g|101|i|77|u|" + id2 + "|l|0|sl|1|mp|1|kill|1|death|2|hs|0"}))
		<< "read back from the leaderboard server";

	// each shows the result page: the rows best first, its own name white, the other's orange
	const bool hostFirst = Game.idOf(Host.address) == 1;
	const Player& best = hostFirst ? Host : Guest;
	const Player& next = hostFirst ? Guest : Host;
	for (const Player* p : {&Host, &Guest})
	{
		kvtest::ChildProcess& game = p == &Host ? *host : *guest;
		ASSERT_TRUE(until([&] { return says(game, "Gameplay: result row 2: "); })) << report();
		EXPECT_TRUE(says(game, std::string("Gameplay: result row 1: ") + best.name + ", kills 2, deaths 1, points "))
			<< game.output();
		EXPECT_TRUE(says(game, std::string("Gameplay: result row 2: ") + next.name + ", kills 1, deaths 2, points "))
			<< game.output();
		// grabbed until the page's show animation has filled the margin right of the table
		// with its colour
		const std::string name = std::string("online_") + p->who + "_ended.png";
		auto margin = [&] {
			return kvtest::script::Grab(out(name)).countIn(rgba(match::StatsColour), Rounding, 464, 90, 480, 240);
		};
		for (int i = 0; i < 100 && (i == 0 || margin() <= 16 * 150 * 9 / 10); ++i)
			ASSERT_TRUE(grab(game, *p, name)) << report();
		const kvtest::script::Grab g(out(name));
		ASSERT_TRUE(g.ok()) << name;
		EXPECT_GT(margin(), 16 * 150 * 9 / 10) << name;
		auto nameColour = [&](int row, const kvtest::RGBA& c) {
			const int top = match::RowTop + (row - 1) * match::RowHeight;
			return g.countIn(c, 16, match::NameX, top, match::NameX + match::NameWidth, top + match::RowHeight);
		};
		const int own = p == &best ? 1 : 2, other = 3 - own;
		EXPECT_GT(nameColour(own, White), 10) << name << ": its own row";
		EXPECT_EQ(nameColour(own, Orange), 0) << name;
		EXPECT_GT(nameColour(other, Orange), 10) << name << ": the other's row";
		EXPECT_EQ(nameColour(other, White), 0) << name;
		EXPECT_EQ(nameColour(3, White) + nameColour(3, Orange), 0) << name << ": two players, two rows";
		// the title's line under the heading names the winner
		EXPECT_GT(g.countIn(White, Rounding, 200, 38, 280, 58), 20) << name << ": the winner line";
		// the names' letters, not boxes: a missing glyph's box outlines the 16 px em, about 35 pixels a
		// letter, where these letters light fewer than 20
		const Player& otherPlayer = p == &Host ? Guest : Host;
		EXPECT_LT(nameColour(own, White), 20 * static_cast<int>(std::strlen(p->name))) << name;
		EXPECT_LT(nameColour(other, Orange), 20 * static_cast<int>(std::strlen(otherPlayer.name))) << name;
	}

	// no password in the clear on either side
	for (kvtest::ChildProcess* g : Games)
		for (const Player* p : {&Host, &Guest})
		{
			EXPECT_EQ(g->output().find(p->password), std::string::npos) << g->output();
			EXPECT_EQ(g->errors().find(p->password), std::string::npos);
		}

	// what each step showed
	EXPECT_TRUE(kvtest::script::showsButton(out("online_host_login.png"), mp::Login));
	EXPECT_TRUE(kvtest::script::showsButton(out("online_host_lobby.png"), on::Create));
	EXPECT_TRUE(kvtest::script::showsButton(out("online_host_room.png"), on::Start));
	EXPECT_TRUE(kvtest::script::showsButton(out("online_guest_lobbies.png"), on::JoinFirst));
	EXPECT_TRUE(kvtest::script::showsButton(out("online_guest_room.png"), on::Start));

	for (kvtest::ChildProcess* g : Games)
	{
		EXPECT_TRUE(g->signal(SIGTERM));
		EXPECT_TRUE(g->finish(120000)) << "ends by itself after SIGTERM";
		EXPECT_TRUE(WIFEXITED(g->status()) && WEXITSTATUS(g->status()) == 0) << g->status() << "\n" << report();
		EXPECT_EQ(kvtest::sanitizerReportIn(g->errors()), "") << g->errors();
	}

	// the host's player, back later, opens the leaderboard from the lobby page: the
	// service ranks the posted scores, and the page shows them as posted
	std::vector<kvtest::OnlineReplyWriter::GameRank> ranks;
	for (const std::string& s : Servers.requestsFor("g|101|"))
	{
		kvtest::OnlineReplyWriter::GameRank r;
		r.name = postedField(s, "u") == Host.userId ? Host.name : Guest.name;
		r.matches = postedField(s, "mp");
		r.kills = postedField(s, "kill");
		r.deaths = postedField(s, "death");
		r.headshots = postedField(s, "hs");
		r.points = postedField(s, "point");
		ranks.push_back(r);
	}
	std::sort(ranks.begin(), ranks.end(), [](const kvtest::OnlineReplyWriter::GameRank& a,
											  const kvtest::OnlineReplyWriter::GameRank& b) { return a.points > b.points; });
	std::vector<std::string> rows;
	for (size_t i = 0; i < ranks.size(); ++i)
	{
		ranks[i].rank = (int)i + 1;
		char line[160];
		std::snprintf(line, sizeof(line),
			"Leaderboard: row %d: %d, %s, matches %d, kills %d, deaths %d, headshots %d, efficiency %.01f, points %d\n",
			ranks[i].rank, ranks[i].rank, ranks[i].name.c_str(), ranks[i].matches, ranks[i].kills, ranks[i].deaths,
			ranks[i].headshots, ranks[i].kills * 100.0 / std::max(1, ranks[i].deaths), ranks[i].points);
		rows.push_back(line);
	}
	ASSERT_EQ(rows.size(), 2u);
	Servers.serveConfiguration(1);
	Servers.acceptLogin(Host.name, Host.userId, ViewerLobby.address());
	Servers.web.pushFor("g|112|", kvtest::HttpReply(kvtest::OnlineReplyWriter::success(
									  112, kvtest::OnlineReplyWriter::gameRankPage(ranks, nullptr), 'g')));
	Player again = Host;
	again.who = "again";
	std::unique_ptr<kvtest::ChildProcess> viewer = start(again, viewerScript(), mp::ScoreLimit, mp::TimeLimit);
	Games = {viewer.get()};
	ASSERT_TRUE(until([&] { return says(*viewer, "Leaderboard: row 2: "); }))
		<< viewer->output() << viewer->errors();
	for (const std::string& row : rows)
		EXPECT_TRUE(says(*viewer, row)) << row << viewer->output();
	const std::vector<std::string> asked = Servers.requestsFor("g|112|");
	ASSERT_FALSE(asked.empty());
	EXPECT_EQ(asked[0].rfind("g|112|i|77|u|" + std::to_string(Host.userId) + "|", 0), 0u) << asked[0];
	ASSERT_TRUE(grab(*viewer, again, "online_leaderboard.png")) << viewer->output();
	const kvtest::script::Grab board(out("online_leaderboard.png"));
	ASSERT_TRUE(board.ok());
	EXPECT_TRUE(kvtest::script::showsButton(out("online_leaderboard.png"), match::ShowLeaders));
	// the two rows' texts over the page's colour, and nothing in the third
	auto entryText = [&](int entry) {
		const int top = match::BoardTop + (entry - 1) * match::BoardRowHeight;
		return board.countIn(White, 16, 0, top, 480, top + match::BoardRowHeight);
	};
	EXPECT_GT(entryText(1), 20);
	EXPECT_GT(entryText(2), 20);
	EXPECT_EQ(entryText(3), 0);
	EXPECT_TRUE(viewer->signal(SIGTERM));
	EXPECT_TRUE(viewer->finish(120000)) << "ends by itself after SIGTERM";
	EXPECT_TRUE(WIFEXITED(viewer->status()) && WEXITSTATUS(viewer->status()) == 0) << viewer->output();
	EXPECT_EQ(kvtest::sanitizerReportIn(viewer->errors()), "") << viewer->errors();
}

} // namespace
} // namespace onlinematch
