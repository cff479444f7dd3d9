#ifndef KV_TESTS_GAME_SUPPORT_NET_TEST_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_NET_TEST_H_INCLUDED

// Helpers of the multiplayer tests: a message layer that records what it would
// send, and a check that the test runs in a network namespace that holds only lo.

#include "game/net/Comms.h"
#include "tests/game/support/ManualTimer.h"

#include <net/if.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kvtest
{

//! A message layer whose SendData records the datagrams.
class RecordingComms : public Comms
{
public:
	struct Sent
	{
		std::string bytes;
		unsigned char slot;
		bool reliable;
	};

	bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable) override
	{
		SentData.push_back({std::string(reinterpret_cast<char*>(data), length), slot, reliable});
		return true;
	}
	//! Takes what was sent since the last call.
	std::vector<Sent> take()
	{
		std::vector<Sent> out;
		out.swap(SentData);
		return out;
	}

	std::vector<Sent> SentData;
};

//! True when the process's network namespace has no interface but lo.
inline bool LoopbackOnly()
{
	struct if_nameindex* names = if_nameindex();
	if (!names)
		return false;
	bool only = true;
	int count = 0;
	for (struct if_nameindex* n = names; n->if_index; ++n, ++count)
		only = only && std::strcmp(n->if_name, "lo") == 0;
	if_freenameindex(names);
	return only && count == 1;
}

//! True when REQUIRE_NETNS=1 is set (./test.sh sets it): a test that needs a
//! namespace holding only lo then fails without one instead of skipping, so that
//! a run cannot pass without the transport's tests.
inline bool NetnsRequired()
{
	const char* v = std::getenv("REQUIRE_NETNS");
	return v && std::strcmp(v, "1") == 0;
}

} // namespace kvtest

#endif
