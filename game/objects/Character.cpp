#include "game/objects/Character.h"

void Character::SetMultiPlayerWeaponsAvailable(int playerClass, bool available)
{
	if (available)
		WeaponsClass = playerClass;
}
