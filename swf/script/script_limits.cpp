#include "swf/script/script_limits.h"

#include "swf/base/storage_meter.h"
#include "swf/base/vqswf_log.h"
#include "swf/playback/player.h"

#include <cstdarg>
#include <cstdio>

namespace vqswf
{

namespace
{
int s_depth = 0;
int64_t s_budget = 0;
} // namespace

bool script_run::s_stopped = false;
int64_t script_run::s_actions_left = 0;
int64_t script_run::s_memory_bound = 0;

script_run::script_run(player* owner)
{
	if (s_depth++ > 0)
		return;
	s_budget = owner ? owner->get_action_budget() : player::kDefaultActionBudget;
	s_actions_left = s_budget;
	s_memory_bound = owner ? owner->get_script_memory_bound() : player::kDefaultScriptMemoryBound;
	s_stopped = false;
}

script_run::~script_run() { --s_depth; }

bool script_run::step_stops()
{
	// step() counted the action already, unless the scripts were stopped
	if (s_stopped)
		return false;
	if (s_actions_left < 0)
	{
		stop_scripts("error: action budget of %lld exceeded; run ended\n", static_cast<long long>(s_budget));
		return false;
	}
	const int64_t in_use = storage_in_use();
	if (in_use > s_memory_bound)
	{
		stop_scripts("error: script memory of %lld bytes passes its bound of %lld; run ended\n",
		             static_cast<long long>(in_use), static_cast<long long>(s_memory_bound));
		return false;
	}
	return true;
}

bool script_run::spend(int64_t actions)
{
	// work outside any run (the game calling in) spends no run's budget
	if (s_depth == 0)
		return true;
	if (s_stopped)
		return false;
	s_actions_left -= actions;
	if (s_actions_left < 0)
	{
		stop_scripts("error: action budget of %lld exceeded; run ended\n", static_cast<long long>(s_budget));
		return false;
	}
	return true;
}

bool script_run::spend_one_stops()
{
	// as spend(1): a stopped run spends nothing more
	if (s_stopped)
	{
		++s_actions_left;
		return false;
	}
	stop_scripts("error: action budget of %lld exceeded; run ended\n", static_cast<long long>(s_budget));
	return false;
}

bool script_run::stopped() { return script_run::s_stopped; }

int script_run::depth() { return s_depth; }

void stop_scripts(const char* fmt, ...)
{
	if (script_run::s_stopped)
		return;
	script_run::s_stopped = true;
	// far below zero, so that step() sees the stop in its count of actions
	script_run::s_actions_left = INT64_MIN / 2;
	char text[200];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);
	log_error("%s", text);
}

bool script_text_fits(int64_t length)
{
	if (length <= kMaxScriptString)
		return true;
	stop_scripts("error: a script string of %lld bytes passes the cap of %d; run ended\n",
	             static_cast<long long>(length), kMaxScriptString);
	return false;
}

} // namespace vqswf
