#include "game/hud/FlashMenu.h"

FlashMenu::FlashMenu(StateAutomat& machine, const Structs::FlashMenu& record)
	: GameState(machine, record), MovieId(record.field), Popped(false)
{
}
