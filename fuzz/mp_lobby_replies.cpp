// Lobby packets into every lobby callback and push of the online bridge.
// Input: a first byte (bit 0: the bridge holds a lobby client; bit 1: online play
// off), then records: a selector byte, a 16-bit big-endian length and that many
// bytes, handed over as the packet's unread rest. The selector picks the
// callback (its low five bits) and the sub-state before it (bit 5: 11, the
// launched state in which the game server's push is taken).
// Broken rules abort: a list or member list over 255 entries, a chosen room or
// own member that is not an entry of its list, a fixed text field without its
// terminator.
#include "game/net/QuillonManager.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/port/QuillonDebug.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const int kPushTypes[] = {17, 18, 21, 32, 35, 38, 41, 44, 47, 50, 76, 80};

bool terminated(const char* field, size_t size) { return strnlen(field, size) < size; }

void check(const QuillonManager& q)
{
	if (q.LobbyList.size() > QuillonManager::MaxListEntries || q.Members.size() > QuillonManager::MaxListEntries)
		std::abort();
	if (q.SelectedLobby && !q.HoldsLobby(q.SelectedLobby))
		std::abort();
	bool ownFound = !q.OwnMember;
	for (const auto& m : q.Members)
		ownFound = ownFound || m.get() == q.OwnMember;
	if (!ownFound)
		std::abort();
	if (!terminated(q.MasterName, sizeof(q.MasterName)) || !terminated(q.UserName, sizeof(q.UserName)) ||
	    !terminated(q.LobbyTag, sizeof(q.LobbyTag)) || !terminated(q.Password, sizeof(q.Password)))
		std::abort();
}

// The game server's host is resolved by name: only a numeric address may reach
// the resolver, so that no name lookup leaves the machine.
bool numericHost(const std::string& body)
{
	if (body.size() < 2)
		return true;
	const size_t length = static_cast<size_t>(static_cast<uint8_t>(body[0]) << 8 | static_cast<uint8_t>(body[1]));
	if (length == 0 || length > body.size() - 2)
		return true;
	const std::string host = std::string(body.data() + 2, length).c_str();
	in_addr a;
	return host.empty() || inet_pton(AF_INET, host.c_str(), &a) == 1;
}

void deliver(QuillonManager& q, int selector, DataPacket* p)
{
	const int which = selector & 31;
	switch (which)
	{
	case 0: q.OnMPListSessionSuccessWithGameParam(p); break;
	case 1: q.OnMPGetLobbyForFriend(p); break;
	case 2: q.OnMPGetLobbyForName(p); break;
	case 3: q.OnMPCreateSessionSuccess(p); break;
	case 4: q.OnMPJoinSessionSuccess(p); break;
	case 5: q.OnMPRejoinLobbySuccess(p, selector & 64); break;
	case 6: q.OnMPLoginSuccess(p); break;
	case 7: q.OnMPGetLobbyInfo(p); break;
	case 8: q.OnMPSetParamSuccess(37); break;
	case 9: q.OnMPSetParamSuccess(40); break;
	case 10: q.OnMPKickOutPlayerSuccess(); break;
	case 11: q.OnMPLeaveSessionSuccess(); break;
	case 12: q.OnMPStartGameSuccess(p); break;
	case 13: q.OnMPStartGameFailed(16416); break;
	case 14: q.OnMPAutoMatchRequeset(selector & 64 ? 16433 : 0); break;
	case 15: q.OnMPAutoMatchRequesetCancel(); break;
	case 16: q.OnMPDisconnectSuccess(); break;
	case 17: q.OnMPListSessionSuccess(p); break;
	default:
	{
		const int type = kPushTypes[(which - 18) % (sizeof(kPushTypes) / sizeof(kPushTypes[0]))];
		q.OnMPProcessPushMessages(p, type);
		break;
	}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	QL_DEBUG_SET_ENABLED(false);
	QuillonManager q;
	std::snprintf(q.UserName, sizeof(q.UserName), "me");
	std::snprintf(q.Password, sizeof(q.Password), "pw");
	q.OnlineDisabled = data[0] & 2;
	q.Joining = true;
	if (data[0] & 1)
	{
		char address[] = "socket://127.0.0.1:9";
		q.Lobby = new QuillonMPLobby(&q, address);
	}
	size_t at = 1;
	while (at + 3 <= size)
	{
		const int selector = data[at];
		size_t length = static_cast<size_t>(data[at + 1]) << 8 | data[at + 2];
		at += 3;
		if (length > size - at)
			length = size - at;
		const std::string body(reinterpret_cast<const char*>(data + at), length);
		at += length;
		q.OnlineSubState = selector & 32 ? 11 : 9;
		const bool gameServer = (selector & 31) >= 18 && kPushTypes[((selector & 31) - 18) % 12] == 50;
		if (gameServer && !numericHost(body))
			q.OnlineSubState = 9;
		// a chosen room stays chosen until a list reply replaces the rooms
		if (!q.LobbyList.empty() && !q.SelectedLobby)
			q.SelectedLobby = q.LobbyList.front().get();
		DataPacketLobby packet;
		if (!body.empty())
			packet.setMessageBody(reinterpret_cast<unsigned char*>(const_cast<char*>(body.data())),
				static_cast<int>(body.size()));
		deliver(q, selector, &packet);
		check(q);
	}
	q.Update(0);
	return 0;
}
