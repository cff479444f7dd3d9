#include "community/VidoGameHook.h"

namespace vido
{

namespace
{
GameHook g_hook = {nullptr, nullptr};
} // namespace

void SetGameHook(const GameHook* hook) { g_hook = hook ? *hook : GameHook{nullptr, nullptr}; }

void AutoStartGame(int kind, const char* name)
{
	if (g_hook.autoStartGame)
		g_hook.autoStartGame(kind, name);
}

void EnterLeaderBoard()
{
	if (g_hook.enterLeaderBoard)
		g_hook.enterLeaderBoard();
}

} // namespace vido
