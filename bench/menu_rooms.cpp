// The online room list as the menus poll it every frame: "MPKVOFindServer" on
// the list page of the command movie, over a lobby reply of 1,000 rooms and a
// friends list of 100 names, on the null driver. Two lists: one of open rooms
// (the ten entries fill from the first rooms), and the costly one, where the
// rooms are full or private to strangers and only the last ten are shown, so
// that every room is looked at and every private one is matched against every
// friend. No library of Debian does this job; the figures stand alone.
//
// Instructions per poll, repeatable, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_menu_rooms --instructions
// dumps 100 polls of each list as "open_x100" and "hidden_x100".
#include "bench/support/GameShell.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/net/QuillonManager.h"
#include "game/text/StringMgr.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/web/QuillonUserFriend.h"
#include "swf/playback/character.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tools/writers/MenuCommandFixtures.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kRooms = 1000;
const int kFriends = 100;

std::string strings()
{
	kvtest::LanguageFileWriter language;
	language.table("Other").string("x", kvtest::LanguageFileWriter::text8("x"));
	language.table("Menu");
	for (int i = 0; i < 0x110; ++i)
		language.string("k" + std::to_string(i), kvtest::LanguageFileWriter::text8("t" + std::to_string(i)));
	return language.build();
}

std::string friendName(int i) { return "Friend" + std::to_string(i); }

//! A room list reply: open rooms, or rooms nobody here may see but the last ten (friends' private rooms).
std::string rooms(bool hidden)
{
	kvtest::LobbyFrameWriter w;
	w.i32(kRooms);
	for (int i = 0; i < kRooms; ++i)
	{
		std::string master = "Player" + std::to_string(i);
		int players = 1 + i % 3;
		std::string params = "0|1|10|5|0|0|0";
		if (hidden && i >= kRooms - 10)
		{
			master = friendName(i % kFriends);
			params = "0|1|10|5|0|0|1";
		}
		else if (hidden && i % 2)
			players = 4;
		else if (hidden)
			params = "0|1|10|5|0|0|1";
		w.i32(i + 1).text(master).text("x").u8(1).u8(2).u8(3).u8(4).i32(players).i32(0).text(params);
	}
	return w.message();
}

struct Rooms
{
	Rooms()
	    : Shell({{-1, "data/text_en_lang", strings()}, {412, "data/font.ttf", std::string()},
	             {MenuManager::kFrontEndMovie, "data/menu.swf", kvtest::commandmenus::commandMenu().build()}})
	{
		// the font is DejaVu Sans, linked rather than copied
		std::remove("data/font.ttf");
		if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/font.ttf") != 0)
			std::abort();
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		Menus = new MenuManager();
		Menus->LoadSWF(MenuManager::kFrontEndMovie);
		Menus->PushMenu(Menus->GetMenuByName("menu_multiplayerlist"));
		Bridge = new QuillonManager();
		Bridge->OnConfigLoaded();
		Bridge->OnlineDisabled = false;
		// a lobby client that never reaches a server
		Bridge->Lobby = new QuillonMPLobby(Bridge, const_cast<char*>("socket://127.0.0.1:9"));
		std::vector<kvtest::OnlineReplyWriter::Friend> list;
		for (int i = 0; i < kFriends; ++i)
		{
			kvtest::OnlineReplyWriter::Friend f;
			f.number = std::to_string(i + 1);
			f.name = friendName(i);
			f.country = "FR";
			f.reputation = "1,0,0";
			list.push_back(f);
		}
		std::string payload = kvtest::OnlineReplyWriter::friendList(list);
		Bridge->Friends->processFriendsList(&payload[0]);
		if (Bridge->Friends->GetFriendsCount() != kFriends)
			std::abort();
	}
	~Rooms()
	{
		delete Bridge;
		delete Menus;
	}

	void reply(bool hidden)
	{
		std::string bytes = rooms(hidden);
		DataPacketLobby packet;
		packet.setMessageBody(reinterpret_cast<unsigned char*>(&bytes[0]), (int)bytes.size());
		Bridge->OnMPListSessionSuccessWithGameParam(&packet);
		if (Bridge->LobbyList.size() != (size_t)kRooms)
			std::abort();
	}

	void poll() { Menus->GetMenuFX()->FSCommand("MPKVOFindServer", "srv"); }

	//! The entries shown (an entry of a room holds "validServer" "true").
	int shown()
	{
		MenuFX* movie = Menus->GetMenuFX();
		int n = 0;
		for (int i = 0; i < MenuBase::kListEntries; ++i)
		{
			char path[16];
			std::snprintf(path, sizeof(path), "srv%02d", i + 1);
			vqswf::character* entry = movie->Find(path, movie->GetFlashRoot());
			vqswf::as_value v;
			n += entry && entry->get_member("validServer", &v) && std::strcmp(v.to_string(), "true") == 0;
		}
		return n;
	}

	kvbench::GameShell Shell;
	MenuManager* Menus = nullptr;
	QuillonManager* Bridge = nullptr;
};

Rooms& rooms()
{
	static Rooms r;
	return r;
}

void BM_FindServer(benchmark::State& state)
{
	Rooms& r = rooms();
	r.reply(state.range(0) != 0);
	for (auto _ : state)
		r.poll();
	state.counters["shown"] = r.shown();
}

int countInstructions()
{
	Rooms& r = rooms();
	for (bool hidden : {false, true})
	{
		r.reply(hidden);
		r.poll();
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		for (int i = 0; i < 100; ++i)
			r.poll();
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT(hidden ? "hidden_x100" : "open_x100");
		std::printf("%s: %d rooms, %d friends, %d entries shown; divide the dump's instructions by 100\n",
		            hidden ? "hidden" : "open", kRooms, kFriends, r.shown());
	}
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	rooms(); // set up before any timing
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	benchmark::RegisterBenchmark("FindServer/open", BM_FindServer)->Arg(0);
	benchmark::RegisterBenchmark("FindServer/hidden", BM_FindServer)->Arg(1);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
