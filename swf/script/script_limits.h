#ifndef VQSWF_SCRIPT_SCRIPT_LIMITS_H_INCLUDED
#define VQSWF_SCRIPT_SCRIPT_LIMITS_H_INCLUDED

#include "swf/base/storage_meter.h"

#include <cstdint>

namespace vqswf
{

class player;

//! The longest text a script may build: making a longer one stops the scripts.
const int kMaxScriptString = 1 << 20;

//! One run of byte code of either machine. Runs nest (calls, frame calls,
//! getters, calls from one machine into the other); the outermost takes its
//! player's action budget and bound on script memory, and every nested run
//! spends from them. When a limit is reached (the budget, the memory bound or
//! the cap on a text's length) every run in progress ends, the first reason
//! is logged, and the next outermost run starts afresh: the movie plays on.
class script_run
{
public:
	explicit script_run(player* owner);
	~script_run();
	script_run(const script_run&) = delete;
	script_run& operator=(const script_run&) = delete;

	//! Counts one action or instruction; false once the scripts are stopped.
	static bool step()
	{
		// inline: it runs once per action; stopping leaves no actions, so one test covers both
		if (--s_actions_left >= 0 && storage_in_use() <= s_memory_bound)
			return true;
		return step_stops();
	}
	//! Counts work an action does beyond itself, in actions' worth (the
	//! items of a push, the locals a lookup passes, the text a conversion
	//! copies), so that the budget bounds time; false once stopped.
	static bool spend(int64_t actions);
	//! spend(1) inside a run, inline: a push's every item after its first.
	static bool spend_one()
	{
		// a stopped run's count lies far below zero, so one test covers both
		if (--s_actions_left >= 0)
			return true;
		return spend_one_stops();
	}
	//! Counts the step of the action after this one, performed together with
	//! it, when that step would pass; false, counting nothing, when it would
	//! stop the scripts (the action is then performed on its own).
	static bool step_ahead()
	{
		if (s_actions_left < 1 || storage_in_use() > s_memory_bound)
			return false;
		--s_actions_left;
		return true;
	}
	//! step() for an action that follows one which allocated nothing, when the
	//! step before that one passed: the storage in use cannot have grown past
	//! the bound since, so only the budget is counted and tested.
	static bool step_after_plain()
	{
		if (--s_actions_left >= 0)
			return true;
		return step_stops();
	}
	//! step_ahead() on the same ground as step_after_plain().
	static bool step_ahead_after_plain()
	{
		if (s_actions_left < 1)
			return false;
		--s_actions_left;
		return true;
	}
	//! Whether a limit ended the runs in progress.
	static bool stopped();
	//! Runs in progress, of both machines.
	static int depth();

private:
	friend void stop_scripts(const char* fmt, ...);

	//! The rare end of step(): a limit was met, or the scripts were stopped.
	static bool step_stops();
	//! The rare end of spend_one(): the budget ran out, or the scripts were stopped.
	static bool spend_one_stops();

	static bool s_stopped;
	static int64_t s_actions_left;
	static int64_t s_memory_bound;
};

//! Ends every run in progress; the first reason of an outermost run is logged
//! (printf form).
void stop_scripts(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
//! Whether a script may make a text of that many bytes; a longer one stops
//! the scripts and answers false.
bool script_text_fits(int64_t length);

} // namespace vqswf

#endif
