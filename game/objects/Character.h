#ifndef GAME_OBJECTS_CHARACTER_H_INCLUDED
#define GAME_OBJECTS_CHARACTER_H_INCLUDED

//! The player's character, as far as the settings reach it.
class Character
{
public:
	//! Gives the character the weapons of a multiplayer class.
	void SetMultiPlayerWeaponsAvailable(int playerClass, bool available);

	//! the class whose weapons it was given last; -1 none
	int WeaponsClass = -1;
};

#endif
