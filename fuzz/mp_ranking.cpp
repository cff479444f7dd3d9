// Ranking replies into the game's leaderboard and bytes as the game's
// "profile.sav" into the online bridge. Input: a first byte (0: a leaders reply,
// 1: a reply around the player, both through the component's reply path; 2: the
// profile file), then the text or the file's bytes.
// Broken rules abort: a ranking over the list bound, a name over 127
// characters, a profile field without its terminator.
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "online/port/QuillonBuild.h"
#include "online/port/QuillonDebug.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

char g_folder[] = "/tmp/kv_mp_ranking_XXXXXX";

void removeFolder()
{
	std::remove(QuillonManager::ProfileFile);
	rmdir(g_folder);
}

QuillonManager* bridge()
{
	static QuillonManager* q = [] {
		QL_DEBUG_SET_ENABLED(false);
		// the profile is read from the working folder: a folder of the fuzzer's own
		if (!mkdtemp(g_folder) || chdir(g_folder) != 0)
			std::abort();
		std::atexit(removeFolder);
		return new QuillonManager();
	}();
	return q;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	QuillonManager* q = bridge();
	const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
	if (data[0] % 3 == 2)
	{
		FILE* f = std::fopen(QuillonManager::ProfileFile, "wb");
		if (!f || std::fwrite(rest.data(), 1, rest.size(), f) != rest.size() || std::fclose(f) != 0)
			std::abort();
		q->LoadProfile();
		if (strnlen(q->UserName, sizeof(q->UserName)) >= sizeof(q->UserName) ||
		    strnlen(q->Password, sizeof(q->Password)) >= sizeof(q->Password))
			std::abort();
		return 0;
	}
	KelvaraLeaderboard board;
	std::string reply = rest;
	board.StartResponseParser(&reply[0], static_cast<int>(reply.size()));
	board.OnUpdateSuccess(data[0] % 3 == 0 ? KelvaraLeaderboard::kLeadersReply : KelvaraLeaderboard::kAroundReply);
	if (!board.ReplyReceived || board.Rows.size() > static_cast<size_t>(kQlMaxListCount))
		std::abort();
	for (const KelvaraLeaderboard::Entry& e : board.Rows)
		if (e.name.size() > static_cast<size_t>(KelvaraLeaderboard::kNameLength))
			std::abort();
	return 0;
}
