// Frames of the community UI's chat screen with 8 rooms and a current room of
// 200, 1,000 and 5,000 history lines (screen update and paint, the history
// scrolled to its end), on the headless GL ES 1.1 context and the three packs
// of the writers. The history is never trimmed, so a frame must not grow with
// it: lines are laid out once when they arrive and only the visible ones are
// drawn. No library of Debian does this job; the figures compare the screen
// with itself. Instructions under callgrind:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no ./bench_vido_chat --instructions
// dumps "vido_chat_<lines>_x100" for 100 frames each; bench/app_frame_outside.py
// takes out the cost inside GL and EGL.
#define QUILLON_VIDO 1
#include "bench/support/VidoUi.h"
#include "community/screens/VidoStateChat.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/port/QuillonDebug.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

vido::QuillonChatRoom* room(int n)
{
	std::string name = std::to_string(n) + "-alice", address = name + "@conference.test.local", nick = "alice";
	return new vido::QuillonChatRoom(VidoState::m_gl_chat, address, name, nick);
}

struct Ui : kvbench::VidoUi
{
	VidoStateChat* chat = nullptr;
	int lines = 0;

	bool open()
	{
		vido::QL_DEBUG_SET_ENABLED(false);
		if (!VidoUi::open())
			return false;
		chat = new VidoStateChat(root.get(), room(1));
		if (!root->PushVidoState(chat))
			return false;
		for (int n = 2; n <= 8; ++n)
			chat->AddChatRoom(room(n));
		chat->OnChatRoomConfigResult(chat->GetRoom()->GetJid(), true);
		return chat->RoomCount() == 8 && chat->GetMode() == VidoStateChat::MODE_CHAT;
	}
	//! Grows the current room's history to n lines of one to three rows each.
	void grow(int n)
	{
		const char* const talkers[3] = {"alice", "bob", "carol"};
		for (; lines < n; ++lines)
		{
			std::string text = "\\" + std::to_string(lines % 8) + "\\line " + std::to_string(lines);
			for (int k = 0; k < lines % 3; ++k)
				text += " and some more words to wrap onto a further row of the bubble";
			chat->OnChatRoomMessage(chat->GetRoom()->GetJid(), talkers[lines % 3], text.c_str());
		}
	}
};

Ui& ui()
{
	static Ui u;
	static const bool ok = u.open();
	if (!ok)
		std::fprintf(stderr, "no GL ES context or no chat screen\n");
	return u;
}

void BM_Frame(benchmark::State& state)
{
	Ui& u = ui();
	if (!u.chat)
	{
		state.SkipWithError("no community UI");
		return;
	}
	u.grow(static_cast<int>(state.range(0)));
	for (auto _ : state)
		u.root->Update();
	state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Frame)->Name("vido_chat_frame")->Arg(200)->Arg(1000)->Arg(5000);

int countInstructions()
{
	Ui& u = ui();
	if (!u.chat)
		return 1;
	for (int n : {200, 1000, 5000})
	{
		u.grow(n);
		for (int i = 0; i < 10; ++i)
			u.root->Update();
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		for (int i = 0; i < 100; ++i)
			u.root->Update();
		CALLGRIND_STOP_INSTRUMENTATION;
		const std::string name = "vido_chat_" + std::to_string(n) + "_x100";
		CALLGRIND_DUMP_STATS_AT(name.c_str());
	}
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
