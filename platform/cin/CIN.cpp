#include "platform/cin/CIN.h"

#include <SDL/SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform
{
namespace
{
//! A movie's length in milliseconds: CIN_PLAY_MS when it names one (up to an hour), else 100 ms.
int defaultPlayTime()
{
	const char* text = std::getenv("CIN_PLAY_MS");
	if (!text || !*text)
		return 100;
	char* end = nullptr;
	const long ms = std::strtol(text, &end, 10);
	return *end == 0 && ms >= 0 && ms <= 3600000 ? (int)ms : 100;
}

struct Player
{
	std::vector<CinCall> calls;
	int playTime = defaultPlayTime();
	std::string failure;
	bool log = true;
	std::thread playback;
	std::mutex lock;
	std::condition_variable wake;
	bool stopping = false;

	~Player() { stop(); }

	void stop()
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			stopping = true;
		}
		wake.notify_all();
		if (playback.joinable())
			playback.join();
		stopping = false;
	}
};

Player& player()
{
	static Player p;
	return p;
}

CIN_bool record(const char* name, const std::string& arg = std::string())
{
	Player& p = player();
	if (p.log)
	{
		std::printf("CIN: %s(%s)\n", name, arg.c_str());
		std::fflush(stdout);
	}
	p.calls.push_back(CinCall{name, arg});
	return p.failure == name ? 0 : 1;
}
} // namespace

const std::vector<CinCall>& cinCalls() { return player().calls; }
void clearCinCalls() { player().calls.clear(); }
void setCinPlayTime(int ms) { player().playTime = ms; }
void setCinFailure(const char* call) { player().failure = call ? call : ""; }
void setCinLogging(bool on) { player().log = on; }
} // namespace platform

CIN_bool CIN_Init() { return platform::record("CIN_Init"); }

CIN_bool CIN_LoadCIN(const char* path) { return platform::record("CIN_LoadCIN", path ? path : ""); }

CIN_bool CIN_Play()
{
	platform::Player& p = platform::player();
	p.stop();
	const int ms = p.playTime;
	if (ms <= 0)
	{
		// a movie of no length ends as it starts: its end is queued before the call returns
		SDL_Event end{};
		end.type = SDL_USEREVENT;
		SDL_PushEvent(&end);
		return platform::record("CIN_Play");
	}
	p.playback = std::thread([&p, ms] {
		std::unique_lock<std::mutex> guard(p.lock);
		if (p.wake.wait_for(guard, std::chrono::milliseconds(ms), [&p] { return p.stopping; }))
			return;
		SDL_Event end{};
		end.type = SDL_USEREVENT;
		SDL_PushEvent(&end);
	});
	return platform::record("CIN_Play");
}

CIN_bool CIN_Stop()
{
	platform::player().stop();
	return platform::record("CIN_Stop");
}

void CIN_DeInit() { platform::record("CIN_DeInit"); }
