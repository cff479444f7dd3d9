#ifndef VIDO_VIDO_GAME_HOOK_H_INCLUDED
#define VIDO_VIDO_GAME_HOOK_H_INCLUDED

// The two calls of the community UI into the game that hosts it: handing a
// friend's name over for a match, and opening the game's leaderboard. The game
// registers them at start-up; with none registered the calls are skipped.

namespace vido
{

struct GameHook
{
	void (*autoStartGame)(int kind, const char* name);
	void (*enterLeaderBoard)();
};

//! Null removes the hook.
void SetGameHook(const GameHook* hook);
void AutoStartGame(int kind, const char* name);
void EnterLeaderBoard();

} // namespace vido

#endif
