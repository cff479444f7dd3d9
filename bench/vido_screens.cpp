// Frames of the community UI's messages screen (100 headers, scrolled by drags
// and their inertia) and trophy screen (5 games of 40 trophies, turned by
// swipes), and the trophy list reader, on the headless GL ES 1.1 context and the
// three packs of the writers. No library of Debian does this job; the figures
// stand alone. Instructions under callgrind, GL and EGL taken out:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no ./bench_vido_screens --instructions
//   bench/app_frame_outside.py callgrind.out.<pid>.1 100   (messages, per frame)
//   bench/app_frame_outside.py callgrind.out.<pid>.2 100   (trophies, per frame)
//   bench/app_frame_outside.py callgrind.out.<pid>.3 4000  (trophy list, per record)
#define QUILLON_VIDO 1
#include "community/CVido.h"
#include "community/screens/VidoStateMessage.h"
#include "community/screens/VidoStateTrophy.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonMessage.h"
#include "online/web/QuillonUser.h"
#include "platform/gl/GLContext.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/VidoResourceWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using kvtest::OnlineReplyWriter;

namespace
{

//! A component that reads a reply handed to it, as its HTTP object would.
template <class Component>
class Fed : public Component
{
public:
	void feed(std::string reply)
	{
		this->m_http->SetResponseData(&reply[0], static_cast<int>(reply.size()));
		this->OnUpdateParse();
	}
};

std::string trophyReply(int first, int count)
{
	std::vector<OnlineReplyWriter::Trophy> list;
	for (int i = 0; i < count; ++i)
		list.push_back(OnlineReplyWriter::Trophy{first + i, "Trophy " + std::to_string(first + i),
			"What the player did to earn it, in a line or two", 10 + i, "x"});
	return OnlineReplyWriter::trophyList(list);
}

struct Ui
{
	std::unique_ptr<platform::GLContext> context;
	std::string folder;
	char oldDir[1024] = {};
	std::unique_ptr<CVido> root;
	Fed<vido::QuillonMessage>* message = nullptr;
	Fed<vido::QuillonUser>* user = nullptr;

	bool open()
	{
		vido::QL_DEBUG_SET_ENABLED(false);
		platform::GLContextConfig c;
		c.width = 320;
		c.height = 480;
		c.redBits = c.greenBits = c.blueBits = c.alphaBits = 8;
		context.reset(platform::GLContext::createHeadless(c));
		if (!context || !getcwd(oldDir, sizeof(oldDir)))
			return false;
		folder = kvtest::makeTempDir();
		for (const auto& pack : kvtest::vidoCommunityPacks())
			kvtest::writeFileBytes(folder + "/" + pack.first, pack.second);
		if (chdir(folder.c_str()) != 0)
			return false;
		root.reset(new CVido(nullptr, nullptr, nullptr, 0, nullptr, false));
		root->Update(); // start-up: the Login screen makes the shared components
		if (root->GetCurStateId() != 4)
			return false;
		// components fed by hand: no service address is configured
		delete VidoState::m_gl_message;
		delete VidoState::m_gl_user;
		VidoState::m_gl_message = message = new Fed<vido::QuillonMessage>();
		VidoState::m_gl_user = user = new Fed<vido::QuillonUser>();
		return true;
	}
	void touch(int x, int y, bool down) { root->handleTouch(static_cast<float>(320 - y), static_cast<float>(x), down); }

	VidoStateMessage* messages()
	{
		std::vector<OnlineReplyWriter::Header> headers;
		for (int i = 0; i < 100; ++i)
		{
			OnlineReplyWriter::Header h;
			h.id = i + 1;
			h.type = 2;
			h.title = "A title that needs two lines of the list to be shown whole";
			h.sender = "sender" + std::to_string(i);
			h.senderNumber = "9";
			h.created = "2010-03-05 08:07:09";
			h.read = i % 2;
			headers.push_back(h);
		}
		message->feed(OnlineReplyWriter::success(75, OnlineReplyWriter::receivedHeaders(headers)));
		auto* screen = new VidoStateMessage(root.get(), nullptr);
		root->PushVidoState(screen);
		return screen;
	}

	VidoStateTrophy* trophies()
	{
		user->feed(OnlineReplyWriter::gameList({{1, "First game", 100}, {2, "Second game", 200}, {3, "Third game", 300},
			{4, "Fourth game", 400}, {5, "Fifth game", 500}}));
		auto* screen = new VidoStateTrophy(root.get());
		root->PushVidoState(screen);
		root->Update(); // the chain starts; its replies are handed over below
		for (int g = 0; g < 5; ++g)
			screen->OnRequestSuccess(90, nullptr, 0);
		for (int g = 0; g < 5; ++g)
		{
			std::string list = trophyReply(1000 * g, 20);
			screen->OnRequestSuccess(87, &list[0], static_cast<int>(list.size()));
		}
		for (int g = 0; g < 5; ++g)
		{
			std::string list = trophyReply(1000 * g, 40);
			screen->OnRequestSuccess(86, &list[0], static_cast<int>(list.size()));
		}
		return screen;
	}

	//! Frame i of a repeating drag: press, moves up, release, then frames of inertia.
	void scrollFrame(int i)
	{
		const int step = i % 24;
		if (step < 8)
			touch(240, 220 - 12 * step, step < 7);
		root->Update();
	}
	//! Frame i of repeating swipes to the left and back.
	void swipeFrame(int i)
	{
		const int step = i % 12, dir = (i / 12) % 4 < 2 ? -1 : 1;
		if (step < 6)
			touch(240 + dir * 20 * step, 100, step < 5);
		root->Update();
	}

	~Ui()
	{
		root.reset();
		if (oldDir[0] && chdir(oldDir) != 0)
			std::perror("chdir");
		if (!folder.empty())
			kvtest::removeTree(folder);
	}
};

void BM_MessagesFrame(benchmark::State& state)
{
	Ui u;
	if (!u.open())
	{
		state.SkipWithError("no community UI");
		return;
	}
	u.messages();
	int i = 0;
	for (auto _ : state)
		u.scrollFrame(i++);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessagesFrame)->Name("vido_screens_messages");

void BM_TrophyFrame(benchmark::State& state)
{
	Ui u;
	if (!u.open())
	{
		state.SkipWithError("no community UI");
		return;
	}
	u.trophies();
	int i = 0;
	for (auto _ : state)
		u.swipeFrame(i++);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrophyFrame)->Name("vido_screens_trophy");

void BM_TrophyList(benchmark::State& state)
{
	std::string reply = trophyReply(1, 40);
	for (auto _ : state)
	{
		int count = 0;
		TrophyInfo* list = VidoStateTrophy::processTrophyList(&reply[0], static_cast<int>(reply.size()), count);
		benchmark::DoNotOptimize(list);
		delete[] list;
	}
	state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_TrophyList)->Name("vido_screens_trophy_list");

int countInstructions()
{
	{
		Ui u;
		if (!u.open())
			return 1;
		u.messages();
		for (int i = 0; i < 24; ++i)
			u.scrollFrame(i);
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		for (int i = 0; i < 100; ++i)
			u.scrollFrame(i);
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT("vido_screens_messages_x100");
	}
	{
		Ui u;
		if (!u.open())
			return 1;
		u.trophies();
		for (int i = 0; i < 24; ++i)
			u.swipeFrame(i);
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		for (int i = 0; i < 100; ++i)
			u.swipeFrame(i);
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT("vido_screens_trophy_x100");
	}
	std::string reply = trophyReply(1, 40);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
	{
		int count = 0;
		delete[] VidoStateTrophy::processTrophyList(&reply[0], static_cast<int>(reply.size()), count);
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("vido_screens_trophy_list_x4000_records");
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
