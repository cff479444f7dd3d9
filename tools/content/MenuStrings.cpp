#include "tools/content/MenuStrings.h"

namespace kvcontent
{

// the menus ask for "str_Menu": the prefix names a table, the file holds its name
const char* const MenuTable = "Menu";

const MenuString MenuStrings[] = {
	{"STR_TITLE", "KELVARA", "KELVARA"},
	{"STR_PLAY", "PLAY", "JOUER"},
	{"STR_OPTIONS", "OPTIONS", "OPTIONS"},
	{"STR_LANGUAGE", "LANGUAGE", "LANGUE"},
	{"STR_BACK", "BACK", "RETOUR"},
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
