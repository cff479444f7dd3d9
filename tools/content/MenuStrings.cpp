#include "tools/content/MenuStrings.h"

namespace kvcontent
{

const char* const MenuTable = "str_Menu";

// the next language is a script command's argument, never shown
const MenuString MenuStrings[] = {
	{"STR_PLAY", "PLAY", "JOUER"},
	{"STR_OPTIONS", "OPTIONS", "OPTIONS"},
	{"STR_LANGUAGE", "LANGUAGE", "LANGUE"},
	{"STR_BACK", "BACK", "RETOUR"},
	{"STR_NEXT_LANGUAGE", "French", "English"},
	{"STR_CHOOSE_LANGUAGE", "CHOOSE A LANGUAGE", "CHOISIR UNE LANGUE"},
	{"STR_CREDITS", "MADE BY THE KELVARA PROJECT", "FAIT PAR LE PROJET KELVARA"},
	{"STR_VERSION", "VERSION %v", "VERSION %v"},
};
const int MenuStringCount = sizeof(MenuStrings) / sizeof(MenuStrings[0]);

std::string menuText(const std::string& key, int language)
{
	for (const MenuString& s : MenuStrings)
		if (key == s.key)
			return language == 1 ? s.french : s.english;
	return std::string();
}

} // namespace kvcontent
